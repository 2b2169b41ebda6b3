// Objects composited into a composite image through its tile maps, and the object merges.
#include "kiln/testing/object_engine_fixture.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/bit_matrix.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/kernels/blend_modes.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"

#include <vector>

namespace
{

class CompositingTest : public CEngineFixture
{
protected:
    // A composite image of the given size: one level, with its tile maps.
    CObjectLayer* MakeComposite(int width, int height, int mode = COLOR_MODE_RGB)
    {
        CObjectLayer* composite = MakeObject(width, height, mode, GetModeChannelCount(mode), 0);
        EXPECT_TRUE(composite->InitLevelTileMaps());
        return composite;
    }
    // A Direct-mode object whose channels hold constant values, placed at a position.
    CObjectLayer* Solid(int width, int height, CIntPoint at, std::vector<int> values,
                        int mode = COLOR_MODE_RGB, int kiln = 0)
    {
        CObjectLayer* object =
            MakeObject(width, height, mode, static_cast<int>(values.size()), kiln);
        object->SetPositionAtLevel(at, 0);
        for (std::size_t c = 0; c < values.size(); ++c)
        {
            int v = values[c];
            PaintLevel(object->GetLevel0(), static_cast<int>(c), [v](int, int) { return v; });
        }
        return object;
    }
    int Render(CObjectLayer* composite, CPointerList& objects, const CColor& background,
               int* budget = nullptr, int showMask = 0, int matte = -1)
    {
        int cancelled = 0;
        CTiledImage* level = composite->GetLevel0();
        CLevelCompositor compositor(level);
        compositor.InvalidateRect(level->GetPixelRect(), true);
        return compositor.RenderRect(level->GetPixelRect(), &objects, 0, background, showMask, 0,
                                     &cancelled, nullptr, budget, matte);
    }
    CPointerList m_list;
    void TearDown() override
    {
        m_list.RemoveAll(false);
        CEngineFixture::TearDown();
    }
};

CIntRect UpdateRect(CTiledImage* level, int column, int row)
{
    return CIntRect::UnpackTileRect(level->GetChangeRectRow(row)[column]);
}

TEST_F(CompositingTest, InvalidatedRectanglesGrowUntilRenderedThenAreReplaced)
{
    CObjectLayer* composite = MakeComposite(300, 200);
    CTiledImage* level = composite->GetLevel0();
    CLevelCompositor compositor(level);
    ASSERT_TRUE(compositor.HasMaps());
    // Made pending over the whole tile; rendering an empty composition sets every bit.
    EXPECT_EQ(compositor.CountPendingTiles(level->GetPixelRect()), 2 * 6);
    int cancelled = 0;
    ASSERT_TRUE(compositor.RenderRect(level->GetPixelRect(), &m_list, 0, CColor(1, 2, 3, 0), 0, 0,
                                      &cancelled, nullptr, nullptr, -1));
    EXPECT_EQ(compositor.CountPendingTiles(level->GetPixelRect()), 0);
    EXPECT_EQ(LevelPixel(level, 299, 199, 2), 3);

    compositor.InvalidateRect(CIntRect(140, 10, 150, 20), false);
    EXPECT_EQ(UpdateRect(level, 1, 0), CIntRect(12, 10, 22, 20));
    EXPECT_FALSE(compositor.IsCompositePending(1, 0));
    compositor.InvalidateRect(CIntRect(130, 30, 135, 40), true);
    EXPECT_EQ(UpdateRect(level, 1, 0), CIntRect(2, 10, 22, 40)) << "the union";
    EXPECT_TRUE(compositor.IsCompositePending(1, 0));
    EXPECT_EQ(compositor.CountPendingTiles(CIntRect(0, 0, 300, 200)), 2);
    ASSERT_TRUE(compositor.RenderRect(level->GetPixelRect(), &m_list, 0, CColor(1, 2, 3, 0), 0, 0,
                                      &cancelled, nullptr, nullptr, -1));
    compositor.InvalidateRect(CIntRect(200, 100, 210, 150), false);
    EXPECT_EQ(UpdateRect(level, 1, 0), CIntRect(72, 100, 82, 128)) << "replaced, not merged";
    EXPECT_EQ(UpdateRect(level, 1, 1), CIntRect(72, 0, 82, 22));

    // Outside the level: nothing counts and nothing is done.
    EXPECT_EQ(compositor.CountPendingTiles(CIntRect(400, 0, 500, 100)), 0);
    EXPECT_TRUE(compositor.RenderRect(CIntRect(400, 0, 500, 100), &m_list, 0, CColor(), 0, 0,
                                      &cancelled, nullptr, nullptr, -1));

    compositor.MarkTilesInRect(CIntRect(130, 0, 131, 200));
    EXPECT_EQ(compositor.CountPendingTiles(level->GetPixelRect()), 0);
    compositor.InvalidateTileRowSpan(1, 1, 5, true);
    EXPECT_EQ(compositor.CountPendingTiles(level->GetPixelRect()), 2 * 2);
    compositor.ResetTileState(false);
    EXPECT_EQ(compositor.CountPendingTiles(level->GetPixelRect()), 6 + 2);
    EXPECT_EQ(UpdateRect(level, 0, 0), CIntRect(0, 0, 128, 128));

    // Discarding tiles outside a rectangle drops their stacks and makes them pending.
    ASSERT_TRUE(compositor.RenderRect(level->GetPixelRect(), &m_list, 0, CColor(1, 2, 3, 0), 0, 0,
                                      &cancelled, nullptr, nullptr, -1));
    compositor.DiscardTilesOutside(CIntRect(0, 0, 100, 100));
    EXPECT_TRUE(level->HasTile(0, 0));
    EXPECT_FALSE(level->HasTile(1, 0));
    EXPECT_FALSE(level->HasTile(2, 1));
    EXPECT_FALSE(compositor.IsCompositePending(0, 0));
    EXPECT_TRUE(compositor.IsCompositePending(2, 1));
    compositor.DiscardAllTiles();
    EXPECT_FALSE(level->HasTile(0, 0));
    EXPECT_TRUE(compositor.IsCompositePending(0, 0));
}

TEST_F(CompositingTest, SevenModesOverTheBackground)
{
    struct Case
    {
        BlendMode mode;
        int opacity;
        int expected; // for background 200 under object 100 in each channel
    };
    const Case cases[] = {
        {BLEND_MODE_BLEND, 255, 100},
        {BLEND_MODE_BLEND, 128, T(200, 127) + T(100, 128)},
        {BLEND_MODE_ADD, 255, 255},
        {BLEND_MODE_ADD, 20, 200 + T(100, 20)},
        {BLEND_MODE_SUBTRACT, 255, 100},
        {BLEND_MODE_SUBTRACT, 128, 200 - T(100, 128)},
        {BLEND_MODE_DIFFERENCE, 255, 100},
        {BLEND_MODE_MULTIPLY, 255, T(200, 100)},
        {BLEND_MODE_MULTIPLY, 128, T(200, 127) + T(T(200, 100), 128)},
        {BLEND_MODE_MINIMUM, 255, 100},
        {BLEND_MODE_MINIMUM, 128, T(100, 128)},
        {BLEND_MODE_MAXIMUM, 255, 200},
        {BLEND_MODE_MAXIMUM, 128, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.opacity);
        CObjectLayer* composite = MakeComposite(200, 150);
        CObjectLayer* object = Solid(100, 100, CIntPoint(50, 30), {100, 100, 100});
        object->SetBlendMode(c.mode);
        object->SetOpacity(static_cast<std::uint8_t>(c.opacity));
        m_list.RemoveAll(false);
        ASSERT_TRUE(m_list.Append(object));
        ASSERT_TRUE(Render(composite, m_list, CColor(200, 200, 200, 0)));
        for (int ch = 0; ch < 3; ++ch)
        {
            EXPECT_EQ(LevelPixel(composite->GetLevel0(), 60, 40, ch), c.expected) << ch;
            EXPECT_EQ(LevelPixel(composite->GetLevel0(), 149, 129, ch), c.expected) << ch;
            EXPECT_EQ(LevelPixel(composite->GetLevel0(), 150, 40, ch), 200) << "outside";
            EXPECT_EQ(LevelPixel(composite->GetLevel0(), 49, 40, ch), 200) << "outside";
        }
    }
}

TEST_F(CompositingTest, AddModeShowsTheBackgroundWhereTheObjectIsZero)
{
    CObjectLayer* composite = MakeComposite(256, 256);
    CObjectLayer* object = Solid(256, 256, CIntPoint(0, 0), {0, 0, 0});
    PaintLevel(object->GetLevel0(), 1, [](int x, int) { return x < 128 ? 0 : 60; });
    object->SetBlendMode(BLEND_MODE_ADD);
    ASSERT_TRUE(m_list.Append(object));
    ASSERT_TRUE(Render(composite, m_list, CColor(10, 20, 30, 0)));
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 5, 5, 0), 10);
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 5, 5, 1), 20);
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 200, 5, 1), 80);
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 200, 5, 2), 30);
}

// An opaque object over another: the one below is neither replayed nor composited.
TEST_F(CompositingTest, AnOpaqueTopObjectCullsTheOneBelow)
{
    CObjectLayer* composite = MakeComposite(300, 300);
    CObjectLayer* bottom = Solid(300, 300, CIntPoint(0, 0), {40, 50, 60}, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(bottom->RecordInts(OP_INVERT));
    CObjectLayer* top = Solid(200, 200, CIntPoint(100, 100), {7, 8, 9});
    ASSERT_TRUE(m_list.Append(bottom));
    ASSERT_TRUE(m_list.Append(top));
    ASSERT_TRUE(Render(composite, m_list, CColor(1, 1, 1, 0)));
    CTiledImage* below = bottom->GetLevel0();
    // Tile (2, 2) lies wholly under the top object; tile (0, 0) not at all.
    // Composite tiles (1, 1) to (2, 2) lie wholly under the top object.
    EXPECT_EQ(below->GetTileStampAt(2, 2), 0) << "not replayed under the opaque object";
    EXPECT_EQ(below->GetTileStampAt(1, 1), 0);
    EXPECT_EQ(below->GetTileStampAt(0, 0), bottom->GetJournal()->GetCount());
    EXPECT_EQ(below->GetTileStampAt(0, 1), bottom->GetJournal()->GetCount());
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 280, 280, 0), 7);
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 130, 130, 1), 8);
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 10, 10, 0), 255 - 40);
    // Tile (0, 1) is only partly covered: both objects show there.
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 110, 140, 1), 8);
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 90, 140, 1), 255 - 50);

    // The opaque test itself.
    EXPECT_TRUE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(100, 100, 300, 300), top, 0));
    EXPECT_FALSE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(99, 100, 300, 300), top, 0));
    EXPECT_FALSE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(), top, 0));
    top->SetOpacity(254);
    EXPECT_FALSE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(100, 100, 300, 300), top, 0));
    top->SetOpacity(255);
    top->SetBlendMode(BLEND_MODE_MULTIPLY);
    EXPECT_FALSE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(100, 100, 300, 300), top, 0));
    top->SetBlendMode(BLEND_MODE_BLEND);
    // The selection mask is no composite mask; a coverage channel that is not full is.
    PaintLevel(top->GetLevel0(), -1, [](int x, int) { return x == 5 ? 254 : 255; });
    EXPECT_TRUE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(100, 100, 300, 300), top, 0));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            top->GetLevel0()->GetState(c, r, 0)->SetChannelBit0(0, true);
    EXPECT_FALSE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(100, 100, 300, 300), top, 0));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            top->GetLevel0()->GetState(c, r, 0)->SetChannelBit0(0, false);
    EXPECT_TRUE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(100, 100, 300, 300), top, 0));
    top->GetLevel0()->GetState(1, 1, 0)->SetChannelBit3(2, false);
    EXPECT_FALSE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(100, 100, 300, 300), top, 0))
        << "every colour channel must be shown";
    top->GetLevel0()->GetState(1, 1, 0)->SetChannelBit3(2, true);
    top->SetVisible(0);
    EXPECT_FALSE(CLevelCompositor::IsObjectOpaqueOver(CIntRect(100, 100, 300, 300), top, 0));
}

TEST_F(CompositingTest, GrayPrimaryDrawsOneShownChannelInGrey)
{
    SetGrayPrimary(1);
    CObjectLayer* composite = MakeComposite(128, 128);
    CObjectLayer* object = Solid(128, 128, CIntPoint(0, 0), {10, 90, 200});
    for (int c : {0, 2})
        object->GetLevel0()->GetState(0, 0, 0)->SetChannelBit3(c, false);
    ASSERT_TRUE(m_list.Append(object));
    ASSERT_TRUE(Render(composite, m_list, CColor(0, 0, 0, 0)));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(LevelPixel(composite->GetLevel0(), 64, 64, c), 90) << c;

    // Off, the green channel routes into green alone.
    SetGrayPrimary(0);
    CObjectLayer* again = MakeComposite(128, 128);
    ASSERT_TRUE(Render(again, m_list, CColor(0, 0, 0, 0)));
    EXPECT_EQ(LevelPixel(again->GetLevel0(), 64, 64, 0), 0);
    EXPECT_EQ(LevelPixel(again->GetLevel0(), 64, 64, 1), 90);
    SetGrayPrimary(1);
}

TEST_F(CompositingTest, IndexedObjectsCopyIndexesAndSkipTheMatte)
{
    CObjectLayer* composite = MakeComposite(128, 128, COLOR_MODE_INDEXED);
    CObjectLayer* object = MakeObject(128, 128, COLOR_MODE_INDEXED, 1);
    PaintLevel(object->GetLevel0(), 0, [](int x, int) { return x < 64 ? 5 : 9; });
    ASSERT_TRUE(m_list.Append(object));
    ASSERT_TRUE(Render(composite, m_list, CColor(3, 0, 0, 0), nullptr, 0, 9));
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 10, 10, 0), 5);
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 100, 10, 0), 3) << "the matte index shows through";
}

TEST_F(CompositingTest, TheMaskOverlayTintsUnselectedAreas)
{
    SetSelectionColor(CColor(255, 0, 0, 0), COLOR_MODE_RGB);
    SetSelectionColorOpacity(255);
    CObjectLayer* composite = MakeComposite(128, 128);
    CObjectLayer* object = Solid(128, 128, CIntPoint(0, 0), {0, 100, 0});
    PaintLevel(object->GetLevel0(), -1, [](int x, int) { return x < 64 ? 255 : 0; });
    ASSERT_TRUE(m_list.Append(object));
    ASSERT_TRUE(Render(composite, m_list, CColor(0, 0, 0, 0), nullptr, 1));
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 10, 10, 0), 0) << "selected: untinted";
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 100, 10, 0), 255) << "unselected: tinted";
    EXPECT_EQ(LevelPixel(composite->GetLevel0(), 100, 10, 1), 0);
}

TEST_F(CompositingTest, AStepBudgetEndsThePassAndTheNextContinues)
{
    CObjectLayer* composite = MakeComposite(128, 128);
    CObjectLayer* object = Solid(128, 128, CIntPoint(0, 0), {10, 20, 30}, COLOR_MODE_RGB, 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(object->RecordInts(OP_INVERT));
    ASSERT_TRUE(m_list.Append(object));
    CTiledImage* level = composite->GetLevel0();
    CLevelCompositor compositor(level);
    int budget = 1;
    int cancelled = 0;
    ASSERT_TRUE(compositor.RenderRect(level->GetPixelRect(), &m_list, 0, CColor(), 0, 0, &cancelled,
                                      nullptr, &budget, -1));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(level->GetChangeMap()->GetBit(0, 0), 0) << "the update stays pending";
    EXPECT_TRUE(compositor.IsCompositePending(0, 0)) << "and nothing was composited";
    budget = -1;
    ASSERT_TRUE(compositor.RenderRect(level->GetPixelRect(), &m_list, 0, CColor(), 0, 0, &cancelled,
                                      nullptr, &budget, -1));
    EXPECT_EQ(compositor.CountPendingTiles(level->GetPixelRect()), 0);
    EXPECT_EQ(LevelPixel(level, 5, 5, 0), 255 - 10);
}

TEST_F(CompositingTest, RowSpansAndPendingFills)
{
    CObjectLayer* composite = MakeComposite(300, 140);
    CObjectLayer* object = Solid(100, 100, CIntPoint(150, 60), {50, 60, 70});
    ASSERT_TRUE(m_list.Append(object));
    CTiledImage* level = composite->GetLevel0();
    CLevelCompositor compositor(level);
    int cancelled = 0;
    ASSERT_TRUE(compositor.RenderTileRowSpan(0, 0, 2, &m_list, 0, CColor(9, 9, 9, 0), 0, 0,
                                             &cancelled, 0, -1));
    EXPECT_EQ(compositor.CountPendingTiles(CIntRect(0, 0, 300, 128)), 0);
    EXPECT_EQ(compositor.CountPendingTiles(CIntRect(0, 128, 300, 140)), 6);
    EXPECT_EQ(LevelPixel(level, 160, 70, 2), 70);
    EXPECT_EQ(LevelPixel(level, 10, 70, 2), 9);

    // The writers fill the pending tiles first and composite every object tile into them.
    ASSERT_TRUE(compositor.FillPendingTiles(CColor(4, 4, 4, 0)));
    EXPECT_EQ(LevelPixel(level, 10, 135, 0), 4);
    EXPECT_EQ(LevelPixel(level, 160, 130, 0), 4);
    EXPECT_EQ(LevelPixel(level, 160, 70, 0), 50) << "done tiles are not filled";
    ASSERT_TRUE(compositor.CompositeSourceTile(object, 0, CIntPoint(0, 0), -1));
    EXPECT_EQ(LevelPixel(level, 160, 130, 0), 50);
    EXPECT_EQ(LevelPixel(level, 249, 139, 1), 60);
    EXPECT_EQ(LevelPixel(level, 100, 130, 0), 4);
    EXPECT_EQ(compositor.CountPendingTiles(CIntRect(0, 128, 300, 140)), 6) << "no bit changes";
}

TEST_F(CompositingTest, FillTileGivesFurtherChannelsTheGreyValue)
{
    CObjectLayer* object = MakeObject(128, 128, COLOR_MODE_RGB, 5);
    CLevelCompositor compositor(object->GetLevel0());
    CColor color(30, 60, 90, 0);
    ASSERT_TRUE(compositor.FillTile(CIntPoint(0, 0), color));
    CTileChannelSet* state = object->GetLevel0()->GetState(0, 0, 0);
    for (int c = 0; c < 5; ++c)
    {
        ASSERT_NE(state->GetPlane(c), nullptr);
        EXPECT_TRUE(state->GetPlane(c)->IsSolid());
        EXPECT_EQ(state->GetPlane(c)->GetSolidValue(),
                  c < 3 ? color.GetChannel(c) : ColorToGrayByte(COLOR_MODE_RGB, color));
    }
    ASSERT_TRUE(
        compositor.FillTileRect(CIntPoint(0, 0), CColor(1, 2, 3, 0), CIntRect(10, 10, 20, 20)));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 10, 19, 1), 2);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 20, 19, 1), 60);
}

// --- object merges --------------------------------------------------------------------------

TEST_F(CompositingTest, CompositeObjectIntoAnother)
{
    CObjectLayer* target = Solid(300, 200, CIntPoint(10, 10), {100, 100, 100});
    CObjectLayer* other = Solid(150, 150, CIntPoint(200, 100), {20, 40, 60});
    other->SetBlendMode(BLEND_MODE_ADD);
    EXPECT_EQ(target->CountOverlapTiles(other), 1 * 1);
    int cancelled = 1;
    ASSERT_TRUE(target->CompositeObject(other, nullptr, &cancelled, -1));
    EXPECT_EQ(cancelled, 0);
    // Document (200, 100) is target pixel (190, 90).
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 190, 90, 0), 120);
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 299, 199, 2), 160);
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 189, 90, 0), 100);

    // Bounds that only touch give no tiles and change nothing.
    CObjectLayer* touching = Solid(50, 50, CIntPoint(310, 10), {255, 255, 255});
    EXPECT_EQ(target->CountOverlapTiles(touching), 0);
    ASSERT_TRUE(target->CompositeObject(touching, nullptr, &cancelled, -1));
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 299, 10, 0), 100);

    // A larger overlap counts its tiles in the other object's level 0.
    CObjectLayer* big = Solid(400, 300, CIntPoint(0, 0), {1, 1, 1});
    EXPECT_EQ(target->CountOverlapTiles(big), 2 * 3);
}

TEST_F(CompositingTest, CopyObjectMask)
{
    CObjectLayer* target = Solid(256, 128, CIntPoint(0, 0), {1, 1, 1});
    CObjectLayer* unmasked = Solid(64, 64, CIntPoint(140, 10), {2, 2, 2});
    ASSERT_TRUE(target->CopyObjectMask(unmasked, nullptr, nullptr));
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 150, 20, -1), 0)
        << "a visited tile gains a zero mask";
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 10, 20, -1), -2) << "an unvisited one does not";

    CObjectLayer* masked = Solid(64, 64, CIntPoint(100, 10), {2, 2, 2});
    PaintLevel(masked->GetLevel0(), -1, [](int x, int y) { return x + y; });
    ASSERT_TRUE(target->CopyObjectMask(masked, nullptr, nullptr));
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 100, 10, -1), 0);
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 130, 20, -1), 30 + 10);
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 163, 73, -1), 63 + 63);
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 90, 20, -1), 0);
}

TEST_F(CompositingTest, MergesStopAtACancel)
{
    kiln_test::TestServices().m_progress.m_stopFromPoll = 1;
    CObjectLayer* target = Solid(400, 128, CIntPoint(0, 0), {10, 10, 10});
    CObjectLayer* other = Solid(400, 128, CIntPoint(0, 0), {20, 20, 20});
    int cancelled = 0;
    ASSERT_TRUE(target->CompositeObject(other, nullptr, &cancelled, -1));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 10, 10, 0), 20) << "the first tile is done";
    EXPECT_EQ(LevelPixel(target->GetLevel0(), 300, 10, 0), 10) << "the rest is not";
}

// --- workers -----------------------------------------------------------------------------------

// Every plane of every tile of a composite level: pixels and whether it is one value.
struct CLevelPlanes
{
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<bool> solid;
};

CLevelPlanes PlanesOf(CTiledImage* level, int channels)
{
    CLevelPlanes planes;
    for (int r = 0; r < level->GetTileRows(); ++r)
        for (int col = 0; col < level->GetTileColumns(); ++col)
            for (int c = 0; c < channels; ++c)
            {
                CTile* plane = level->GetState(col, r, 0)->GetPlane(c);
                planes.solid.push_back(plane && plane->IsSolid());
                planes.pixels.push_back(plane ? kiln_test::PixelsOf(plane)
                                              : std::vector<std::uint8_t>());
            }
    return planes;
}

int Noise(int x, int y, int c)
{
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                 static_cast<unsigned>(c + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return static_cast<int>((h >> 15) & 255);
}

TEST_F(CompositingTest, AnOpaqueObjectOverAWholeTileReplacesTheBackgroundFill)
{
    CObjectLayer* composite = MakeComposite(256, 128);
    CTiledImage* level = composite->GetLevel0();
    CObjectLayer* object = MakeObject(200, 128, COLOR_MODE_RGB, 3);
    for (int c = 0; c < 3; ++c)
        PaintLevel(object->GetLevel0(), c, [c](int x, int y) { return Noise(x, y, c); });
    ASSERT_TRUE(m_list.Append(object));
    for (int background : {5, 9})
    {
        SCOPED_TRACE(background);
        ASSERT_TRUE(Render(composite, m_list, CColor(background, background, background, 0)));
        int wrong = 0;
        for (int y = 0; y < 128; y += 3)
            for (int x = 0; x < 256; ++x)
                wrong += LevelPixel(level, x, y, 1) != (x < 200 ? Noise(x, y, 1) : background);
        EXPECT_EQ(wrong, 0);
    }
    // A solid object over the whole tile leaves it one value, whatever the tile held before.
    CObjectLayer* patch = Solid(128, 128, CIntPoint(0, 0), {1, 2, 3});
    for (int c = 0; c < 3; ++c)
        ASSERT_TRUE(patch->GetLevel0()->GetState(0, 0, 0)->GetPlane(c)->CollapseIfUniform());
    ASSERT_TRUE(m_list.Append(patch));
    ASSERT_TRUE(Render(composite, m_list, CColor(5, 5, 5, 0)));
    EXPECT_TRUE(level->GetState(0, 0, 0)->GetPlane(2)->IsSolid());
    EXPECT_EQ(LevelPixel(level, 64, 64, 2), 3);
    EXPECT_EQ(LevelPixel(level, 150, 64, 2), Noise(150, 64, 2));
}

TEST_F(CompositingTest, OneWorkerAndFourGiveTheSameTiles)
{
    // Objects off the tile grid, with one and with two transparency channels (the second needs
    // a work tile for their product), a selection shown, and a solid object alone on a tile.
    CObjectLayer* bottom = MakeObject(400, 300, COLOR_MODE_RGB, 3);
    for (int c = 0; c < 3; ++c)
        PaintLevel(bottom->GetLevel0(), c, [c](int x, int y) { return Noise(x, y, c); });
    CObjectLayer* middle = MakeObject(250, 200, COLOR_MODE_RGB, 4);
    middle->SetPositionAtLevel(CIntPoint(37, 53), 0);
    CObjectLayer* top = MakeObject(200, 150, COLOR_MODE_RGB, 5);
    top->SetPositionAtLevel(CIntPoint(170, 101), 0);
    for (CObjectLayer* object : {middle, top})
    {
        CTiledImage* level = object->GetLevel0();
        const int channels = object == middle ? 4 : 5;
        for (int c = 0; c < channels; ++c)
            PaintLevel(level, c, [c](int x, int y) { return Noise(x, y, c + 10); });
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int col = 0; col < level->GetTileColumns(); ++col)
                for (int c = 3; c < channels; ++c)
                    level->GetState(col, r, 0)->SetChannelBit0(c, true);
    }
    PaintLevel(middle->GetLevel0(), -1, [](int x, int y) { return Noise(x, y, 30); });
    CObjectLayer* patch = Solid(128, 128, CIntPoint(512, 0), {11, 22, 33});
    for (int c = 0; c < 3; ++c)
        ASSERT_TRUE(patch->GetLevel0()->GetState(0, 0, 0)->GetPlane(c)->CollapseIfUniform());
    for (CObjectLayer* object : {bottom, middle, top, patch})
        ASSERT_TRUE(m_list.Append(object));
    const int locksBefore = GetOutstandingTileLocks();
    for (int mode = 0; mode < BLEND_MODE_COUNT; ++mode)
    {
        SCOPED_TRACE(mode);
        middle->SetBlendMode(mode);
        middle->SetOpacity(200);
        top->SetBlendMode((mode + 3) % BLEND_MODE_COUNT);
        top->SetOpacity(128);
        std::vector<CLevelPlanes> runs;
        for (int workers : {1, 4})
        {
            SetTilePassWorkers(workers);
            CObjectLayer* composite = MakeComposite(640, 300);
            CTiledImage* level = composite->GetLevel0();
            CLevelCompositor compositor(level);
            ASSERT_TRUE(Render(composite, m_list, CColor(5, 6, 7, 0), nullptr, mode == 2));
            // A partial rectangle again (fills and spans inside tiles), then a row by spans.
            compositor.InvalidateRect(CIntRect(50, 40, 300, 200), true);
            int cancelled = 0;
            ASSERT_TRUE(compositor.RenderRect(level->GetPixelRect(), &m_list, 0, CColor(9, 8, 7, 0),
                                              0, 0, &cancelled, nullptr, nullptr, -1));
            compositor.InvalidateTileRow(2, true);
            ASSERT_TRUE(compositor.RenderTileRowSpan(2, 0, 4, &m_list, 0, CColor(1, 2, 3, 0), 0, 0,
                                                     &cancelled, 1, -1));
            EXPECT_EQ(compositor.CountPendingTiles(level->GetPixelRect()), 0);
            EXPECT_EQ(GetOutstandingTileLocks(), locksBefore);
            runs.push_back(PlanesOf(level, 3));
            // The lone solid object over the solid background stays one value.
            EXPECT_TRUE(level->GetState(4, 0, 0)->GetPlane(1)->IsSolid());
            EXPECT_EQ(LevelPixel(level, 600, 100, 1), 22);
            EXPECT_FALSE(level->GetState(1, 1, 0)->GetPlane(0)->IsSolid());
        }
        EXPECT_EQ(runs[0].pixels, runs[1].pixels);
        EXPECT_EQ(runs[0].solid, runs[1].solid);
    }
    SetTilePassWorkers(0);
}

} // namespace
