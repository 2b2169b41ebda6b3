// The operation classes that carry kernels into the replay, with small kernels of the test's own
// registered at free positions: which planes each class hands over, and when.
#include "kiln/testing/object_engine_fixture.h"

#include "kiln/color/color_modes.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/padded_tile.h"

#include <set>
#include <vector>

namespace
{

// What the kernels saw, cleared by each test.
struct CCalls
{
    std::vector<int> channels;
    std::vector<int> modelCounts; // planes handed to a model kernel, by kernel kind * 10 + count
    int corner = -1;
};
CCalls g_calls;

int AddOneKernel(CTile* plane, CTile*, CTileJob*, int channel)
{
    g_calls.channels.push_back(channel);
    return plane->Scale(128);
}

int ChannelModel(CTile** planes, CTile*, CTileJob*)
{
    g_calls.modelCounts.push_back(10 + 1);
    return planes[0]->Invert();
}

int RgbModel(CTile** planes, CTile*, CTileJob*)
{
    g_calls.modelCounts.push_back(20 + 3);
    for (int c = 0; c < 3; ++c)
        if (!planes[c]->Invert())
            return 0;
    return 1;
}

int CmykModel(CTile** planes, CTile*, CTileJob*)
{
    g_calls.modelCounts.push_back(30 + 4);
    return planes[3]->Invert();
}

// Copies the source's centre, and notes the source's top-left border pixel.
int PaddedCopy(CPaddedTile* destination, CPaddedTile* source, CTile*, CTileJob*)
{
    g_calls.corner = source->GetPixel(-1, -1);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            *destination->GetPixelPtr(x, y) =
                static_cast<std::uint8_t>(255 - source->GetPixel(x, y));
    return 1;
}

int PaddedModel(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask, CTileJob* job)
{
    g_calls.modelCounts.push_back(40);
    for (int c = 0; c < 3; ++c)
        PaddedCopy(destinations[c], sources[c], mask, job);
    return 1;
}

int PaddedChannel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    g_calls.modelCounts.push_back(50);
    return PaddedCopy(destination, source, mask, job);
}

int DistortPrepare(CTileJob*, void** data)
{
    *data = MemAlloc(16);
    return *data != nullptr;
}

// Reads from the mirrored column, as of the record.
int DistortMap(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes, CTileJob* job,
               void*)
{
    CTiledImage* level = job->GetImage();
    return cursors->ReadPixels(CIntPoint(level->GetWidth() - 1 - point.x, point.y), level, indexes,
                               job->GetHistoryIndex());
}

class PixelOperationsTest : public CEngineFixture
{
protected:
    void RegisterMore() override
    {
        RegisterOperationFactory(OP_POSTERIZE,
                                 []() -> CTileOperation*
                                 { return new CPixelCallbackOperation(AddOneKernel); });
        RegisterOperationFactory(
            OP_TINT,
            []() -> CTileOperation*
            { return new CModelCallbackOperation(ChannelModel, RgbModel, CmykModel); });
        RegisterOperationFactory(OP_MOSAIC,
                                 []() -> CTileOperation*
                                 { return new CPaddedTileOperation(128, PaddedCopy); });
        RegisterOperationFactory(
            OP_UNSHARP_MASK,
            []() -> CTileOperation*
            { return new CNeighbourhoodOperation(128, PaddedModel, PaddedModel, PaddedChannel); });
        RegisterOperationFactory(OP_RIPPLE,
                                 []() -> CTileOperation*
                                 { return new CDistortOperation(DistortPrepare, DistortMap); });
        g_calls = CCalls();
    }
    static int Pattern(int c, int x, int y) { return (x + 2 * y + 50 * c) & 255; }
    CObjectLayer* Patterned(int width, int height, int mode, int channels)
    {
        CObjectLayer* object = MakeObject(width, height, mode, channels, 1);
        for (int c = 0; c < channels; ++c)
            PaintLevel(object->GetLevel0(), c, [c](int x, int y) { return Pattern(c, x, y); });
        return object;
    }
    static void Select(CObjectLayer* object, const std::set<int>& channels)
    {
        CTiledImage* level = object->GetLevel0();
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int c = 0; c < level->GetTileColumns(); ++c)
            {
                CTileChannelSet* state = level->GetState(c, r, 0);
                for (int i = 0; i < state->GetChannelCount(); ++i)
                    state->SetChannelSelected(i, channels.count(i) != 0);
            }
    }
    // Which kernel variants an operation calls for a colour mode and a channel selection.
    struct CallCase
    {
        const char* name;
        int mode;
        int channels;
        std::set<int> selected;
        std::vector<int> calls;
    };
    template <std::size_t N>
    void ExpectModelCalls(const CallCase (&cases)[N], OperationId id, int p0, int p1, int p2)
    {
        for (const CallCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            g_calls = CCalls();
            CObjectLayer* object = Patterned(100, 100, c.mode, c.channels);
            Select(object, c.selected);
            ASSERT_TRUE(object->RecordInts(id, p0, p1, p2));
            ASSERT_TRUE(UpdateLevelTiles(object, 0));
            EXPECT_EQ(g_calls.modelCounts, c.calls);
        }
    }
};

TEST_F(PixelOperationsTest, PixelCallbacksSeeEverySelectedChannel)
{
    CObjectLayer* object = Patterned(100, 100, COLOR_MODE_RGB, 4);
    Select(object, {0, 2, 3});
    ASSERT_TRUE(object->RecordInts(OP_POSTERIZE, 2));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(g_calls.channels, std::vector<int>({0, 2, 3}));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 50, 50, 3), T(Pattern(3, 50, 50), 128));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 50, 50, 1), Pattern(1, 50, 50));
}

TEST_F(PixelOperationsTest, ModelCallbacksByModeAndSelection)
{
    const CallCase cases[] = {
        {"rgb with an extra channel: the colour kernel alone",
         COLOR_MODE_RGB,
         4,
         {0, 1, 2, 3},
         {23}},
        {"rgb with red alone", COLOR_MODE_RGB, 3, {0}, {11}},
        {"rgb with red and the extra", COLOR_MODE_RGB, 4, {0, 3}, {11, 11}},
        {"cmyk", COLOR_MODE_CMYK, 4, {0, 1, 2, 3}, {34}},
        {"grey", COLOR_MODE_GRAY, 1, {0}, {11}},
        {"indexed", COLOR_MODE_INDEXED, 1, {0}, {11}},
        {"nothing selected", COLOR_MODE_RGB, 3, {}, {}},
    };
    ExpectModelCalls(cases, OP_TINT, 1, 2, 3);
}

TEST_F(PixelOperationsTest, UnselectedTilesAreSkippedAndSpareStatesMarked)
{
    for (int id : {OP_POSTERIZE, OP_TINT, OP_MOSAIC, OP_UNSHARP_MASK, OP_RIPPLE})
    {
        SCOPED_TRACE(id);
        g_calls = CCalls();
        CObjectLayer* object = Patterned(100, 100, COLOR_MODE_RGB, 3);
        PaintLevel(object->GetLevel0(), -1, [](int, int) { return 0; });
        object->GetLevel0()->GetState(0, 0, 0)->GetMaskPlane()->MakeSolid(0);
        ASSERT_TRUE(object->RecordInts(id, 1, 1, 1));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        EXPECT_TRUE(g_calls.channels.empty());
        EXPECT_TRUE(g_calls.modelCounts.empty());
        EXPECT_EQ(g_calls.corner, -1);
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 10, 10, 0), Pattern(0, 10, 10));
        bool spare = id == OP_MOSAIC || id == OP_UNSHARP_MASK || id == OP_RIPPLE;
        CTileStateStack* stack = object->GetLevel0()->GetTileStackAt(CIntPoint(0, 0));
        if (spare)
        {
            EXPECT_EQ(stack->GetSpareStamp(), 0) << "the spare state marked current at the record";
        }
    }
}

TEST_F(PixelOperationsTest, PaddedTilesRepeatTheEdgesOfTheImage)
{
    CObjectLayer* object = Patterned(300, 200, COLOR_MODE_GRAY, 1);
    ASSERT_TRUE(object->RecordInts(OP_MOSAIC, 1, 1));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 0, 0, 0), 255 - Pattern(0, 0, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 299, 199, 0), 255 - Pattern(0, 299, 199));
    // Each tile is inverted once, its border from the neighbours as of the record.
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 130, 130, 0), 255 - Pattern(0, 130, 130));

    // The top-left tile's corner border repeats its top-left pixel.
    CObjectLayer* corner = Patterned(100, 100, COLOR_MODE_GRAY, 1);
    g_calls = CCalls();
    ASSERT_TRUE(corner->RecordInts(OP_MOSAIC, 1, 1));
    ASSERT_TRUE(UpdateLevelTiles(corner, 0));
    EXPECT_EQ(g_calls.corner, Pattern(0, 0, 0));
}

TEST_F(PixelOperationsTest, NeighbourhoodPassesByMode)
{
    const CallCase cases[] = {
        {"rgb all and an extra", COLOR_MODE_RGB, 4, {0, 1, 2, 3}, {40, 50}},
        {"rgb one colour channel", COLOR_MODE_RGB, 3, {1}, {50}},
        {"grey", COLOR_MODE_GRAY, 1, {0}, {50}},
        {"indexed: channel 0 by neither", COLOR_MODE_INDEXED, 2, {0, 1}, {50}},
    };
    ExpectModelCalls(cases, OP_UNSHARP_MASK, 1, 1, 1);
}

TEST_F(PixelOperationsTest, DistortWritesOnlyTheValidRectangle)
{
    CObjectLayer* object = Patterned(200, 100, COLOR_MODE_GRAY, 1);
    // Pixels outside the level in the last tile column hold a mark of their own.
    CTile* plane = object->GetLevel0()->GetState(1, 0, 0)->GetPlane(0);
    ASSERT_TRUE(plane->Lock());
    plane->SetPixel(100, 10, 7);
    plane->Unlock();
    ASSERT_TRUE(object->RecordInts(OP_RIPPLE, 1, 1));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    for (int x : {0, 57, 128, 199})
        EXPECT_EQ(LevelPixel(object->GetLevel0(), x, 10, 0), Pattern(0, 199 - x, 10)) << x;
    EXPECT_EQ(PixelOf(plane, 100, 10), 7) << "beyond the image edge nothing is written";

    // Through a mask: where the mask is 0 the old pixel stays.
    CObjectLayer* masked = Patterned(100, 100, COLOR_MODE_GRAY, 1);
    PaintLevel(masked->GetLevel0(), -1, [](int x, int) { return x < 50 ? 255 : 0; });
    ASSERT_TRUE(masked->RecordInts(OP_RIPPLE, 1, 1));
    ASSERT_TRUE(UpdateLevelTiles(masked, 0));
    EXPECT_EQ(LevelPixel(masked->GetLevel0(), 10, 5, 0), Pattern(0, 89, 5));
    EXPECT_EQ(LevelPixel(masked->GetLevel0(), 60, 5, 0), Pattern(0, 60, 5));

    // No selected channel: nothing happens.
    CObjectLayer* none = Patterned(100, 100, COLOR_MODE_GRAY, 1);
    Select(none, {});
    ASSERT_TRUE(none->RecordInts(OP_RIPPLE, 1, 1));
    ASSERT_TRUE(UpdateLevelTiles(none, 0));
    EXPECT_EQ(LevelPixel(none->GetLevel0(), 10, 5, 0), Pattern(0, 10, 5));
}

} // namespace
