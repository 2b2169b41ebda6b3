// The colours under a point: the composite, the topmost visible object and the older colour
// of the state one undo step back.
#include "kiln/testing/image_document_fixture.h"

#include "kiln/document/object_layer.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/testing/level_pixels.h"

#include <gtest/gtest.h>

namespace
{

using kiln_test::PaintLevel;

class ColorSamplingTest : public CImageDocumentFixture
{
protected:
    void RegisterMore() override { ASSERT_TRUE(RegisterFilterOperations()); }
    static void Paint(CObjectLayer* object, int r, int g, int b)
    {
        const int values[3] = {r, g, b};
        for (int c = 0; c < 3; ++c)
            PaintLevel(object->GetLevel0(), c, [&](int, int) { return values[c]; });
    }
    static void Replay(CObjectLayer* object)
    {
        int cancelled = 0;
        ASSERT_TRUE(object->UpdateLevel(0, 0, &cancelled));
    }
};

TEST_F(ColorSamplingTest, AnObjectUnderThePointGivesItsColourAndTheOlderStatesColour)
{
    DocumentPtr d = MakeDocument(300, 200);
    CComposition* c = d->GetComposition();
    Paint(c->GetCompositeImage(), 90, 91, 92);
    CObjectLayer* object = AddObject(d.get(), 100, 50, CIntPoint(10, 20));
    Paint(object, 200, 100, 50);
    ASSERT_EQ(d->FillWithColor(CColor(10, 20, 30, 0), COLOR_MODE_RGB, 255), 1);
    Replay(object);

    CColor composite, color, older;
    ASSERT_EQ(c->SampleColorAt(CIntPoint(15, 25), &composite, &color, &older, 1), 1);
    EXPECT_EQ(composite, CColor(90, 91, 92, 0));
    EXPECT_EQ(color, CColor(10, 20, 30, 0));
    EXPECT_EQ(older, CColor(200, 100, 50, 0));
    // The object's far corner and its edges.
    ASSERT_EQ(c->SampleColorAt(CIntPoint(109, 69), &composite, &color, &older, 1), 1);
    EXPECT_EQ(color, CColor(10, 20, 30, 0));

    // Taken back, the object's colour is the older one again and has no older state of its own
    // to offer beyond it.
    ASSERT_TRUE(d->Undo());
    Replay(object);
    ASSERT_EQ(c->SampleColorAt(CIntPoint(15, 25), &composite, &color, &older, 1), 1);
    EXPECT_EQ(color, CColor(200, 100, 50, 0));
}

TEST_F(ColorSamplingTest, WithoutAnObjectTheObjectColourIsBlackAndTheOlderTheComposites)
{
    struct Case
    {
        int mode;
        CColor black;
    };
    const Case cases[] = {
        {COLOR_MODE_RGB, CColor(0, 0, 0, 0)},
        {COLOR_MODE_CMYK, CColor(0, 0, 0, 255)},
    };
    for (const Case& k : cases)
    {
        DocumentPtr d = MakeDocument(300, 200, 0, nullptr, k.mode);
        CComposition* c = d->GetComposition();
        PaintLevel(c->GetCompositeImage()->GetLevel0(), 0, [](int, int) { return 77; });
        CObjectLayer* object = AddObject(d.get(), 40, 40, CIntPoint(0, 0));
        CColor composite(1, 1, 1, 1), color(1, 1, 1, 1), older(1, 1, 1, 1);
        ASSERT_EQ(c->SampleColorAt(CIntPoint(250, 150), &composite, &color, &older, 1), 1);
        EXPECT_EQ(color, k.black) << k.mode;
        EXPECT_EQ(composite.GetChannel(0), 77) << k.mode;
        EXPECT_EQ(older, composite) << k.mode;

        // A hidden object is passed over.
        object->SetVisible(0);
        ASSERT_EQ(c->SampleColorAt(CIntPoint(5, 5), &composite, &color, &older, 1), 1);
        EXPECT_EQ(color, k.black) << k.mode;
    }
}

TEST_F(ColorSamplingTest, TheTopmostVisibleObjectIsSampled)
{
    DocumentPtr d = MakeDocument(300, 200);
    CComposition* c = d->GetComposition();
    CObjectLayer* below = AddObject(d.get(), 60, 60, CIntPoint(0, 0));
    CObjectLayer* above = AddObject(d.get(), 60, 60, CIntPoint(30, 30));
    Paint(below, 1, 2, 3);
    Paint(above, 4, 5, 6);
    CColor composite, color, older;
    ASSERT_EQ(c->SampleColorAt(CIntPoint(40, 40), &composite, &color, &older, 1), 1);
    EXPECT_EQ(color, CColor(4, 5, 6, 0));
    EXPECT_EQ(older, color) << "no older state: the current colour";
    ASSERT_EQ(c->SampleColorAt(CIntPoint(10, 10), &composite, &color, &older, 1), 1);
    EXPECT_EQ(color, CColor(1, 2, 3, 0));
    above->SetVisible(0);
    ASSERT_EQ(c->SampleColorAt(CIntPoint(40, 40), &composite, &color, &older, 1), 1);
    EXPECT_EQ(color, CColor(1, 2, 3, 0));
}

TEST_F(ColorSamplingTest, ALargerSampleAveragesTheSquareAroundThePoint)
{
    DocumentPtr d = MakeDocument(300, 200);
    CComposition* c = d->GetComposition();
    // Left of column 50 dark, from it on light: the 3 x 3 square at (50, 50) holds one dark
    // column.
    PaintLevel(c->GetCompositeImage()->GetLevel0(), 0, [](int x, int) { return x < 50 ? 0 : 90; });
    CColor composite, color, older;
    ASSERT_EQ(c->SampleColorAt(CIntPoint(50, 50), &composite, &color, &older, 1), 1);
    EXPECT_EQ(composite.GetChannel(0), 90);
    ASSERT_EQ(c->SampleColorAt(CIntPoint(50, 50), &composite, &color, &older, 2), 1);
    EXPECT_EQ(composite.GetChannel(0), 60);
}

TEST_F(ColorSamplingTest, APointOutsideEveryTileReadsNothingAndCountsAsRead)
{
    DocumentPtr d = MakeDocument(300, 200);
    CComposition* c = d->GetComposition();
    CColor composite(7, 7, 7, 7), color, older;
    ASSERT_EQ(c->SampleColorAt(CIntPoint(-300, 900), &composite, &color, &older, 1), 1);
    EXPECT_EQ(composite, CColor(7, 7, 7, 7));
    EXPECT_EQ(color, CColor(0, 0, 0, 0));

    CObjectLayer* object = AddObject(d.get(), 20, 20, CIntPoint(5, 5));
    Paint(object, 11, 12, 13);
    CColor direct, second;
    ASSERT_EQ(object->ReadColorAt(CIntPoint(6, 6), 0, &direct, &second, 1, nullptr), 1);
    EXPECT_EQ(direct, CColor(11, 12, 13, 0));
    direct = CColor(3, 3, 3, 3);
    ASSERT_EQ(object->ReadColorAt(CIntPoint(500, 6), 0, &direct, &second, 1, nullptr), 1);
    EXPECT_EQ(direct, CColor(3, 3, 3, 3));
}

} // namespace
