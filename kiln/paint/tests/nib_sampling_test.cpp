// The mean of an object's pixels under a dab within one tile.
#include "kiln/paint/brush_nib.h"

#include "kiln/color/color_modes.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/tiles/tile.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class NibSamplingTest : public CEngineFixture
{
protected:
    // A square brush of the size at level 0.
    std::unique_ptr<CBrushNib> MakeNib(int size)
    {
        CBrushDescriptor d;
        d.SetParam(BRUSH_PARAM_SIZE, size);
        d.SetParam(BRUSH_PARAM_ASPECT, 100);
        return std::make_unique<CBrushNib>(d, 1);
    }
    // Channel 0 = x, channel 1 = y, channel 2 = 7 on level 0 (and x on every other level).
    CObjectLayer* MakeRamps(int kiln = 0)
    {
        CObjectLayer* object = MakeObject(300, 200, COLOR_MODE_RGB, 3, kiln);
        for (int level = 0; level < object->GetLevelCount(); ++level)
        {
            PaintLevel(object->GetLevel(level), 0, [](int x, int) { return x; });
            PaintLevel(object->GetLevel(level), 1, [](int, int y) { return y; });
            PaintLevel(object->GetLevel(level), 2, [](int, int) { return 7; });
        }
        return object;
    }
};

TEST_F(NibSamplingTest, TheMeanOfEachChannelUnderTheDabIsTruncated)
{
    struct Case
    {
        CRealPoint dab;
        CIntPoint tile;
        std::int16_t expected[3];
    };
    const Case cases[] = {
        // Pixels 20..29 x 30..39: means 24.5 and 34.5.
        {{20.7, 30.2}, {0, 0}, {24, 34, 7}},
        // Across the tile edge: the left tile holds x 123..127, the right one 128..132.
        {{123, 0}, {0, 0}, {125, 4, 7}},
        {{123, 0}, {1, 0}, {130, 4, 7}},
        // Floored: -3.5 starts at -4, so x and y 0..5 lie under the dab.
        {{-3.5, -3.5}, {0, 0}, {2, 2, 7}},
    };
    CObjectLayer* object = MakeRamps();
    std::unique_ptr<CBrushNib> nib = MakeNib(10);
    for (const Case& k : cases)
    {
        std::int16_t out[3] = {-1, -1, -1};
        ASSERT_TRUE(nib->SampleMeanUnderDab(object, k.tile, k.dab, out, 0, COLOR_MODE_RGB));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out[c], k.expected[c]) << "dab " << k.dab.x << ", channel " << c;
    }
}

TEST_F(NibSamplingTest, ADabAwayFromTheTileWritesNothing)
{
    CObjectLayer* object = MakeRamps();
    std::unique_ptr<CBrushNib> nib = MakeNib(10);
    std::int16_t out[3] = {-1, -1, -1};
    ASSERT_TRUE(nib->SampleMeanUnderDab(object, CIntPoint(1, 0), CRealPoint(20, 20), out, 0,
                                        COLOR_MODE_RGB));
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[2], -1);
}

TEST_F(NibSamplingTest, ADabWiderThanABlockIsAveragedOverBothBlocksTogether)
{
    CObjectLayer* object = MakeRamps();
    // A 200-pixel dab from x = -100: its blocks 0 (x 0..27) and 1 (x 28..99) cover tile 0.
    // Together the mean is 49; block by block it would be 13 and 63.
    std::unique_ptr<CBrushNib> nib = MakeNib(200);
    std::int16_t out[3] = {};
    ASSERT_TRUE(nib->SampleMeanUnderDab(object, CIntPoint(0, 0), CRealPoint(-100, 0), out, 0,
                                        COLOR_MODE_RGB));
    EXPECT_EQ(out[0], 49);
    EXPECT_EQ(out[1], 63) << "rows 0..127";
}

TEST_F(NibSamplingTest, TheFootprintAndTheTileAreThoseOfTheLevel)
{
    CObjectLayer* object = MakeRamps(1);
    std::unique_ptr<CBrushNib> nib = MakeNib(10);
    std::int16_t out[3] = {};
    // At level 1 the footprint is 5 x 5: x 30..34.
    ASSERT_TRUE(nib->SampleMeanUnderDab(object, CIntPoint(0, 0), CRealPoint(30, 0), out, 1,
                                        COLOR_MODE_RGB));
    EXPECT_EQ(out[0], 32);
}

TEST_F(NibSamplingTest, OnlyTheChannelsOfTheColourModeAreSampled)
{
    CObjectLayer* object = MakeRamps();
    std::unique_ptr<CBrushNib> nib = MakeNib(10);
    std::int16_t out[3] = {-1, -1, -1};
    ASSERT_TRUE(nib->SampleMeanUnderDab(object, CIntPoint(0, 0), CRealPoint(20, 30), out, 0,
                                        COLOR_MODE_GRAY));
    EXPECT_EQ(out[0], 24);
    EXPECT_EQ(out[1], -1);
}

TEST_F(NibSamplingTest, WhileAStepIsRecordedThePixelsBeforeItAreSampled)
{
    CObjectLayer* object = MakeObject(100, 100, COLOR_MODE_GRAY, 1, 0);
    PaintLevel(object->GetLevel0(), 0, [](int, int) { return 50; });
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    PaintLevel(object->GetLevel0(), 0, [](int, int) { return 90; });
    std::unique_ptr<CBrushNib> nib = MakeNib(4);
    std::int16_t out = -1;
    ASSERT_EQ(object->GetUndoCount(), 1);
    ASSERT_TRUE(nib->SampleMeanUnderDab(object, CIntPoint(0, 0), CRealPoint(1, 1), &out, 0,
                                        COLOR_MODE_GRAY));
    EXPECT_EQ(out, 50) << "state 1";
    object->SetUndoCount(0);
    ASSERT_TRUE(nib->SampleMeanUnderDab(object, CIntPoint(0, 0), CRealPoint(1, 1), &out, 0,
                                        COLOR_MODE_GRAY));
    EXPECT_EQ(out, 90) << "state 0";
}

TEST_F(NibSamplingTest, MeanOfTileRect)
{
    CObjectLayer* object = MakeRamps();
    CTile* plane = object->GetLevel0()->GetTileStackAt(CIntPoint(0, 0))->GetPlane(0, 0);
    ASSERT_TRUE(plane->Lock());
    std::int16_t out = -1;
    CBrushNib::MeanOfTileRect(&out, 4, 2, plane, 10, 5);
    EXPECT_EQ(out, 11) << "x 10..13";
    CBrushNib::MeanOfTileRect(&out, 0, 2, plane, 10, 5);
    EXPECT_EQ(out, 0) << "an empty rectangle";
    plane->Unlock();
}

} // namespace
