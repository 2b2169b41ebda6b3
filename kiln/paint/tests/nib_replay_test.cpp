#include "kiln/paint/brush_nib.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/object_transform.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/mask_brush_settings.h"
#include "kiln/paint/nib_services.h"
#include "kiln/paint/texture_set.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/state_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using kiln_test::LevelPixel;

CBrushDescriptor RoundBrush(int size, int antiAliased = 1)
{
    CBrushDescriptor d;
    d.SetParam(BRUSH_PARAM_ANTI_ALIASING, antiAliased);
    d.SetParam(BRUSH_PARAM_SIZE, size);
    d.SetParam(BRUSH_PARAM_MIN_SIZE, 100);
    d.SetParam(BRUSH_PARAM_ASPECT, 100);
    d.SetParam(BRUSH_PARAM_NUM_SIZES, 1);
    d.SetParam(BRUSH_PARAM_OPACITY, 100);
    d.SetParam(BRUSH_PARAM_CONCENTRATION, 100);
    return d;
}

const std::uint16_t BLACK[4] = {0, 0, 0, 0};

class NibReplayTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        if (HasFatalFailure())
            return;
        BuildFalloffTable();
        ASSERT_TRUE(CreateDabScratchTiles());
        g_brushEngineService.Install(&GetNibBrushEngine());
        g_brushFootprintService.Install(&GetNibFootprints());
        g_strokeDabRendererService.Install(&GetNibDabRenderer());
    }
    void TearDown() override
    {
        // The objects' brush tables give their nibs back through the engine.
        m_objects.clear();
        g_strokeDabRendererService.Remove();
        g_brushFootprintService.Remove();
        g_brushEngineService.Remove();
        FreeDabScratchTiles();
        CEngineFixture::TearDown();
    }

    // A white RGB object of one level.
    CObjectLayer* White(int width, int height, int kiln = 0)
    {
        CObjectLayer* object =
            MakeObject(width, height, COLOR_MODE_RGB, 3, kiln, CColor(255, 255, 255, 0));
        for (int c = 0; c < 3; ++c)
            PaintLevel(object->GetLevel(0), c, [](int, int) { return 255; });
        return object;
    }
    static int Replay(CBrushNib& nib, CObjectLayer* object, CIntPoint tile, CRealPoint p,
                      int level = 0, const std::uint16_t* color = BLACK,
                      std::uint8_t concentration = 255, int paintMode = PAINT_BRUSH,
                      int maskMode = MASK_MODE_NORMAL, int colorMode = COLOR_MODE_RGB)
    {
        return nib.ReplayDab(object, tile, p, 0, color, level, colorMode, -1, concentration, 255, 0,
                             maskMode, paintMode, CIntPoint(0, 0), 0);
    }
    static std::vector<int> Row(CTiledImage* level, int y, int x0, int x1, int c = 0)
    {
        std::vector<int> row;
        for (int x = x0; x < x1; ++x)
            row.push_back(LevelPixel(level, x, y, c));
        return row;
    }
    static std::vector<std::uint8_t> Plane(CTiledImage* level, CIntPoint tile, int c)
    {
        CTileChannelSet* state = level->GetStateAt(tile, 0);
        CTile* plane = c < 0 ? state->GetMaskPlane() : state->GetPlane(c);
        return plane ? kiln_test::PixelsOf(plane) : std::vector<std::uint8_t>();
    }
};

TEST_F(NibReplayTest, WorkedExamplePaintsTheSecondTileOnly)
{
    CObjectLayer* object = White(256, 128);
    CBrushNib nib(RoundBrush(10), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    CTiledImage* level = object->GetLevel(0);
    // Tile (0, 0) is missed: tileRect - base = (-130, -5)-(-2, 123).
    EXPECT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(130.25, 5.5)), 1);
    EXPECT_EQ(Row(level, 10, 120, 128), std::vector<int>(8, 255));
    ASSERT_EQ(Replay(nib, object, CIntPoint(1, 0), CRealPoint(130.25, 5.5)), 1);
    // The piece lands at (2, 5) of tile (1, 0) and is 11 x 11: level x 130 to 140, y 5 to 15.
    EXPECT_EQ(LevelPixel(level, 135, 10), 0) << "the dab's middle, full coverage";
    EXPECT_EQ(LevelPixel(level, 129, 10), 255);
    EXPECT_EQ(LevelPixel(level, 141, 10), 255);
    EXPECT_EQ(LevelPixel(level, 135, 4), 255);
    EXPECT_EQ(LevelPixel(level, 135, 16), 255);
    EXPECT_EQ(LevelPixel(level, 135, 10, 2), 0) << "every colour channel";
}

TEST_F(NibReplayTest, ADabTouchingTheTileByOneColumnChangesOnlyThatColumn)
{
    CObjectLayer* object = White(256, 128);
    CBrushDescriptor square = RoundBrush(10, 0);
    square.SetParam(BRUSH_PARAM_SHAPE, 1);
    CBrushNib nib(square, 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    CTiledImage* level = object->GetLevel(0);
    // Footprint 10 from x = 119: only its last column, x = 128, lies in tile (1, 0).
    ASSERT_EQ(Replay(nib, object, CIntPoint(1, 0), CRealPoint(119.0, 20.0)), 1);
    EXPECT_EQ(LevelPixel(level, 128, 25), 0);
    EXPECT_EQ(LevelPixel(level, 129, 25), 255);
    EXPECT_EQ(LevelPixel(level, 127, 25), 255) << "tile (0, 0) was not the job";
}

TEST_F(NibReplayTest, ReplayingTheSameDabsOnFreshTilesGivesTheSamePixels)
{
    CBrushDescriptor d = RoundBrush(23);
    d.SetParam(BRUSH_PARAM_SOFT_EDGE, 60);
    const CRealPoint dabs[] = {{10.3, 7.9}, {14.75, 9.1}, {20.5, 12.25}, {118.6, 100.2}};
    std::vector<std::uint8_t> first;
    for (int pass = 0; pass < 2; ++pass)
    {
        CObjectLayer* object = White(256, 256);
        CBrushNib nib(d, 0);
        ASSERT_TRUE(nib.RebuildDabCaches());
        for (const CRealPoint& p : dabs)
            for (int ty = 0; ty < 2; ++ty)
                for (int tx = 0; tx < 2; ++tx)
                    ASSERT_EQ(Replay(nib, object, CIntPoint(tx, ty), p, 0, BLACK, 150), 1);
        std::vector<std::uint8_t> pixels;
        for (int ty = 0; ty < 2; ++ty)
            for (int tx = 0; tx < 2; ++tx)
                for (int c = 0; c < 3; ++c)
                {
                    const std::vector<std::uint8_t> plane =
                        Plane(object->GetLevel(0), CIntPoint(tx, ty), c);
                    pixels.insert(pixels.end(), plane.begin(), plane.end());
                }
        if (pass == 0)
            first = pixels;
        else
            EXPECT_TRUE(pixels == first);
    }
    // The dab at (118.6, 100.2) crosses into the tiles to the right and below.
    ASSERT_FALSE(first.empty());
}

TEST_F(NibReplayTest, CoarseLevelsKeepAFootprintOfAtLeastOnePixel)
{
    CObjectLayer* object = White(1024, 1024, 1);
    ASSERT_GE(object->GetLevelCount(), 4);
    CBrushNib nib(RoundBrush(2), 1);
    ASSERT_TRUE(nib.RebuildDabCaches());
    EXPECT_EQ(nib.GetFootprint(3), CIntPoint(1, 1));
    CTiledImage* level = object->GetLevel(3);
    ASSERT_TRUE(level->GetOrCreateTile(0, 0, 3, COLOR_MODE_RGB));
    PaintLevel(level, 0, [](int, int) { return 255; });
    // The dab at (80, 80) of level 0 is at (10, 10) of level 3: a 2 x 2 area with the margin.
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(10.0, 10.0), 3), 1);
    int changed = 0;
    for (int y = 8; y < 14; ++y)
        for (int x = 8; x < 14; ++x)
            changed += LevelPixel(level, x, y) != 255;
    EXPECT_GE(changed, 1);
    EXPECT_LE(changed, 4);
}

TEST_F(NibReplayTest, QuickMaskPaintsOnlyTheMaskPlane)
{
    CObjectLayer* object = White(128, 128);
    CTiledImage* level = object->GetLevel(0);
    ASSERT_TRUE(level->GetTileStackAt(CIntPoint(0, 0))->EnsureMaskPlane(0));
    const std::vector<std::uint8_t> red = Plane(level, CIntPoint(0, 0), 0);
    CBrushNib nib(RoundBrush(12), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    const std::uint16_t white[4] = {255, 255, 255, 0};
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(40.0, 40.0), 0, white, 255,
                     PAINT_BRUSH, MASK_MODE_QUICK),
              1);
    EXPECT_EQ(LevelPixel(level, 46, 46, -1), 255) << "the mask takes the grey of the colour";
    EXPECT_EQ(LevelPixel(level, 30, 46, -1), 0);
    EXPECT_TRUE(Plane(level, CIntPoint(0, 0), 0) == red);
}

TEST_F(NibReplayTest, QuickMaskWithoutAMaskPlaneFails)
{
    CObjectLayer* object = White(128, 128);
    CBrushNib nib(RoundBrush(12), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    EXPECT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(40.0, 40.0), 0, BLACK, 255,
                     PAINT_BRUSH, MASK_MODE_QUICK),
              0);
}

TEST_F(NibReplayTest, IndexedImagesTakeTheIndexOrKeepTheirOwn)
{
    CObjectLayer* object = MakeObject(128, 128, COLOR_MODE_INDEXED, 1, 0, CColor(3, 0, 0, 0));
    PaintLevel(object->GetLevel(0), 0, [](int, int) { return 3; });
    CBrushDescriptor d = RoundBrush(10);
    d.SetParam(BRUSH_PARAM_SOFT_EDGE, 100);
    CBrushNib nib(d, 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    const std::uint16_t index[4] = {5, 0, 0, 0};
    // A low concentration does not weaken the index (no blending in indexed images).
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(20.0, 20.0), 0, index, 10,
                     PAINT_BRUSH, MASK_MODE_NORMAL, COLOR_MODE_INDEXED),
              1);
    CTiledImage* level = object->GetLevel(0);
    EXPECT_EQ(LevelPixel(level, 25, 25), 5);
    EXPECT_EQ(LevelPixel(level, 20, 25), 3) << "the soft rim's coverage is below one half";
    for (int y = 18; y < 34; ++y)
        for (int x = 18; x < 34; ++x)
        {
            const int v = LevelPixel(level, x, y);
            EXPECT_TRUE(v == 3 || v == 5) << x << ", " << y;
        }
}

TEST_F(NibReplayTest, StampWithItsSourceOutsideTheImagePaintsNothing)
{
    CObjectLayer* object = White(128, 128);
    PaintLevel(object->GetLevel(0), 0, [](int x, int) { return x; });
    CBrushNib nib(RoundBrush(10), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    const std::vector<std::uint8_t> before = Plane(object->GetLevel(0), CIntPoint(0, 0), 0);
    ASSERT_EQ(nib.ReplayDab(object, CIntPoint(0, 0), CRealPoint(10.0, 10.0), 0, BLACK, 0,
                            COLOR_MODE_RGB, -1, 255, 255, 0, MASK_MODE_NORMAL, PAINT_STAMP,
                            CIntPoint(-500, 0), 0),
              1);
    EXPECT_TRUE(Plane(object->GetLevel(0), CIntPoint(0, 0), 0) == before);
    // With a source 40 pixels to the right the dab's middle copies it.
    ASSERT_EQ(nib.ReplayDab(object, CIntPoint(0, 0), CRealPoint(10.0, 10.0), 0, BLACK, 0,
                            COLOR_MODE_RGB, -1, 255, 255, 0, MASK_MODE_NORMAL, PAINT_STAMP,
                            CIntPoint(40, 0), 0),
              1);
    EXPECT_EQ(LevelPixel(object->GetLevel(0), 15, 15), 55);
}

TEST_F(NibReplayTest, MaskBrushNeedsItsSettings)
{
    CObjectLayer* object = White(128, 128);
    CTiledImage* level = object->GetLevel(0);
    ASSERT_TRUE(level->GetTileStackAt(CIntPoint(0, 0))->EnsureMaskPlane(128));
    CBrushNib nib(RoundBrush(10), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    CDabReplayRequest request{};
    request.object = object;
    request.position = CRealPoint(20.0, 20.0);
    request.colorMode = COLOR_MODE_RGB;
    request.textureSelector = -1;
    request.concentration = 255;
    request.opacity = 255;
    request.maskMode = MASK_MODE_QUICK;
    request.paintMode = PAINT_MASK_BRUSH;
    EXPECT_EQ(nib.ReplayDab(request), 0) << "no settings, no invented mask";
    // One mask colour, white: the white pixels are at distance 0 and get 0.
    CMaskBrushSettings settings{};
    settings.m_colors[0][0] = settings.m_colors[0][1] = settings.m_colors[0][2] = 255;
    settings.m_colorCount = 1;
    settings.m_tolerance = 50;
    settings.m_feather = 100;
    request.maskSettings = &settings;
    ASSERT_EQ(nib.ReplayDab(request), 1);
    EXPECT_EQ(LevelPixel(level, 25, 25, -1), 0);
    EXPECT_EQ(LevelPixel(level, 5, 25, -1), 128);
}

TEST_F(NibReplayTest, TheRecordedMaskBrushTakesTheObjectsSettings)
{
    CObjectLayer* object = White(128, 128);
    CTiledImage* level = object->GetLevel(0);
    ASSERT_TRUE(level->GetTileStackAt(CIntPoint(0, 0))->EnsureMaskPlane(128));
    CMaskBrushSettings settings{};
    settings.m_colors[0][0] = settings.m_colors[0][1] = settings.m_colors[0][2] = 255;
    settings.m_colorCount = 1;
    settings.m_tolerance = 50;
    settings.m_feather = 100;
    std::uint8_t record[MASK_BRUSH_SETTINGS_BYTES];
    settings.Write(record);
    object->SetMaskBrushSettings(record);
    CBrushNib nib(RoundBrush(10), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    ASSERT_EQ(GetNibDabRenderer().RenderDab(&nib, object, CIntPoint(0, 0), CRealPoint(20.0, 20.0),
                                            0, BLACK, 0, COLOR_MODE_RGB, -1, 255, 255, 0,
                                            MASK_MODE_QUICK, PAINT_MASK_BRUSH, CIntPoint(0, 0), 0),
              1);
    EXPECT_EQ(LevelPixel(level, 25, 25, -1), 0);
    EXPECT_EQ(LevelPixel(level, 5, 25, -1), 128);
}

TEST_F(NibReplayTest, MaskBrushOnColourPlanesNotMadeYet)
{
    // A fresh object has no colour planes until something writes them.
    CObjectLayer* object = MakeObject(128, 128, COLOR_MODE_RGB, 3, 0, CColor(0, 0, 0, 0));
    CTiledImage* level = object->GetLevel(0);
    ASSERT_TRUE(level->GetTileStackAt(CIntPoint(0, 0))->EnsureMaskPlane(128));
    CBrushNib nib(RoundBrush(10), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    CMaskBrushSettings settings{};
    settings.m_colorCount = 1; // black
    settings.m_tolerance = 50;
    settings.m_feather = 100;
    CDabReplayRequest request{};
    request.object = object;
    request.position = CRealPoint(20.0, 20.0);
    request.colorMode = COLOR_MODE_RGB;
    request.textureSelector = -1;
    request.concentration = 255;
    request.opacity = 255;
    request.maskMode = MASK_MODE_QUICK;
    request.paintMode = PAINT_MASK_BRUSH;
    request.maskSettings = &settings;
    ASSERT_EQ(nib.ReplayDab(request), 1);
    EXPECT_EQ(LevelPixel(level, 25, 25, -1), 0);
}

TEST_F(NibReplayTest, EraseFromUndoPullsBackToThePreviousState)
{
    CObjectLayer* object = White(128, 128);
    CTiledImage* level = object->GetLevel(0);
    CTileStateStack* stack = level->GetTileStackAt(CIntPoint(0, 0));
    ASSERT_TRUE(stack->GetCapacity() >= 2 || stack->SetCapacity(2));
    ASSERT_TRUE(stack->PushShared());
    CBrushNib nib(RoundBrush(12), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(30.0, 30.0)), 1);
    ASSERT_EQ(LevelPixel(level, 36, 36), 0);
    // Half strength: half way back to the white of the step's start.
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(30.0, 30.0), 0, BLACK, 128,
                     PAINT_ERASE_FROM_UNDO),
              1);
    EXPECT_EQ(LevelPixel(level, 36, 36), ProductOf(255, 128));
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(30.0, 30.0), 0, BLACK, 255,
                     PAINT_ERASE_FROM_UNDO),
              1);
    EXPECT_EQ(LevelPixel(level, 36, 36), 255);
}

TEST_F(NibReplayTest, EraseFromUndoLeavesChannelsOfAnotherColourMode)
{
    CObjectLayer* object = White(128, 128);
    CTiledImage* level = object->GetLevel(0);
    CTileStateStack* stack = level->GetTileStackAt(CIntPoint(0, 0));
    ASSERT_TRUE(stack->GetCapacity() >= 2 || stack->SetCapacity(2));
    ASSERT_TRUE(stack->PushShared());
    CBrushNib nib(RoundBrush(12), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(30.0, 30.0)), 1);
    level->GetStateAt(CIntPoint(0, 0), 1)->SetColorMode(COLOR_MODE_GRAY);
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(30.0, 30.0), 0, BLACK, 255,
                     PAINT_ERASE_FROM_UNDO),
              1);
    EXPECT_EQ(LevelPixel(level, 36, 36), 0);
}

TEST_F(NibReplayTest, WithoutAStateOfItsOwnEraseFromUndoChangesNothing)
{
    // Only the current state: state 1 is the current state itself.
    CObjectLayer* object = White(128, 128);
    CTiledImage* level = object->GetLevel(0);
    CBrushNib nib(RoundBrush(12), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(30.0, 30.0)), 1);
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(30.0, 30.0), 0, BLACK, 255,
                     PAINT_ERASE_FROM_UNDO),
              1);
    EXPECT_EQ(LevelPixel(level, 36, 36), 0);
}

TEST_F(NibReplayTest, AStyledBrushOverTheSamePlaceReachesAtMostItsFullEffect)
{
    CObjectLayer* object = White(128, 128);
    CBrushDescriptor d = RoundBrush(16);
    d.SetParam(BRUSH_PARAM_STYLE, 1); // Fast
    CBrushNib nib(d, 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    CTiledImage* level = object->GetLevel(0);
    const std::uint16_t grey[4] = {100, 100, 100, 0};
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(30.0, 30.0), 0, grey, 128), 1);
    const std::vector<std::uint8_t> once = Plane(level, CIntPoint(0, 0), 0);
    CTile* coverage = level->GetStateAt(CIntPoint(0, 0), 0)->GetCoveragePlane();
    ASSERT_NE(coverage, nullptr);
    const int middle = kiln_test::PixelOf(coverage, 38, 38);
    EXPECT_EQ(middle, 128) << "T[255][128] accumulated once";
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(30.0, 30.0), 0, grey, 128), 1);
    // Full (254), then marked applied (255) by the style kernel.
    EXPECT_GE(kiln_test::PixelOf(coverage, 38, 38), COVERAGE_FULL_PENDING);
    EXPECT_EQ(LevelPixel(level, 38, 38), 100) << "full coverage paints the colour, no further";
    EXPECT_EQ(LevelPixel(level, 5, 5), 255);
    (void)once;
}

TEST_F(NibReplayTest, ReplayLeavesTheLiveStrokesTablesAlone)
{
    CDabStrokeState saved = g_dabStroke;
    std::memset(g_dabStroke.m_fringeTable, 77, sizeof g_dabStroke.m_fringeTable);
    std::memset(g_dabStroke.m_textureTable, 33, sizeof g_dabStroke.m_textureTable);
    g_dabStroke.m_hasTexture = 1;
    CObjectLayer* object = White(128, 128);
    CBrushDescriptor d = RoundBrush(10);
    d.SetParam(BRUSH_PARAM_FRINGE, 80);
    d.SetParam(BRUSH_PARAM_TEXTURE, 40);
    CBrushNib nib(d, 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    EXPECT_EQ(nib.PrepareStroke(), 1);
    ASSERT_EQ(Replay(nib, object, CIntPoint(0, 0), CRealPoint(20.0, 20.0)), 1);
    for (int i = 0; i < 256; ++i)
    {
        EXPECT_EQ(g_dabStroke.m_fringeTable[i], 77);
        EXPECT_EQ(g_dabStroke.m_textureTable[i], 33);
    }
    EXPECT_EQ(g_dabStroke.m_hasTexture, 1);
    g_dabStroke = saved;
}

TEST_F(NibReplayTest, TheStrokeOperationsRendererPassesTheModesThrough)
{
    // strokeMode is the mask mode and strokeKind the paint mode of the stroke state.
    CObjectLayer* object = White(128, 128);
    CTiledImage* level = object->GetLevel(0);
    ASSERT_TRUE(level->GetTileStackAt(CIntPoint(0, 0))->EnsureMaskPlane(0));
    CBrushNib nib(RoundBrush(12), 0);
    ASSERT_TRUE(nib.RebuildDabCaches());
    const std::uint16_t white[4] = {255, 255, 255, 0};
    IStrokeDabRenderer& renderer = GetNibDabRenderer();
    ASSERT_EQ(renderer.RenderDab(&nib, object, CIntPoint(0, 0), CRealPoint(40.0, 40.0), 0, white, 0,
                                 COLOR_MODE_RGB, -1, 255, 255, 0, MASK_MODE_QUICK, PAINT_BRUSH,
                                 CIntPoint(0, 0), 0),
              1);
    EXPECT_EQ(LevelPixel(level, 46, 46, -1), 255);
    EXPECT_EQ(LevelPixel(level, 46, 46, 0), 255);
    EXPECT_EQ(renderer.GetFootprint(&nib, 0), CIntPoint(12, 12));
}

TEST_F(NibReplayTest, TheBrushTableMakesNibsThroughTheEngine)
{
    CObjectBrushTable table(1);
    const CBrushDescriptor d = RoundBrush(9);
    const int index = table.Add(&d);
    ASSERT_GE(index, 0);
    CBrushNib* nib = table.GetAt(index);
    ASSERT_NE(nib, nullptr);
    EXPECT_EQ(nib->GetParam(BRUSH_PARAM_SIZE), 9);
    EXPECT_TRUE(nib->IsKilnMode());
    EXPECT_EQ(table.Find(&d), index);
    EXPECT_EQ(GetNibFootprints().GetFootprint(nib, 0), CIntPoint(9, 9));
    const CRealPoint half = GetNibFootprints().GetDabHalfExtent(nib, CMatrix2x2(2, 0, 0, 1), 0);
    EXPECT_DOUBLE_EQ(half.x, 9.0);
    EXPECT_DOUBLE_EQ(half.y, 4.5);
    // A brush already moved by an object transform: the new matrix comes on top of its own.
    CBrushDescriptor moved = RoundBrush(9);
    moved.SetTransform(CMatrix2x2(1, 0, 0, 3));
    CBrushNib movedNib(moved, 1);
    const CRealPoint both =
        GetNibFootprints().GetDabHalfExtent(&movedNib, CMatrix2x2(2, 0, 0, 1), 0);
    EXPECT_DOUBLE_EQ(both.x, 9.0);
    EXPECT_DOUBLE_EQ(both.y, 13.5);
}

} // namespace

namespace
{

// A texture of 128 x 128 texels, t(x, y) = (3x + y) mod 256, as the current texture.
class TexturedReplayTest : public NibReplayTest
{
protected:
    void SetUp() override
    {
        NibReplayTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(StartPatternTile());
        CTexturePattern* pattern = new CTexturePattern(CIntPoint(128, 128));
        ASSERT_TRUE(pattern->IsValid());
        CTile* texels = pattern->GetTile(0, 0);
        ASSERT_TRUE(texels->Lock());
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                texels->SetPixel(x, y, static_cast<std::uint8_t>(Texel(x, y)));
        texels->MarkDirty();
        texels->Unlock();
        m_set = new CTextureSet;
        ASSERT_TRUE(m_set->AppendEntry(new CTextureEntry(pattern, nullptr, "Grain")));
        m_set->SetCurrentIndex(0);
        m_set->SetModified(0);
        SetTextureSet(m_set);
    }
    void TearDown() override
    {
        SetTextureSet(nullptr);
        delete m_set;
        StopPatternTile();
        NibReplayTest::TearDown();
    }
    static int Texel(int x, int y) { return (3 * x + y) & 255; }

    // A hard 20-pixel dab at (10, 10) whose strength is the texture value: Texture 100 makes
    // the texture table the identity, Fringe 0 lets every pixel through.
    int ReplayTextured(CObjectLayer* object, std::int32_t selector, const CBrushDescriptor& d)
    {
        CBrushNib nib(d, 0);
        if (!nib.RebuildDabCaches())
            return 0;
        return nib.ReplayDab(object, CIntPoint(0, 0), CRealPoint(10.0, 10.0), 0, BLACK, 0,
                             COLOR_MODE_RGB, selector, 255, 255, 0, MASK_MODE_NORMAL, PAINT_BRUSH,
                             CIntPoint(0, 0), 0);
    }
    static CBrushDescriptor GrainBrush()
    {
        CBrushDescriptor d = RoundBrush(20, 0);
        d.SetParam(BRUSH_PARAM_TEXTURE, 100);
        return d;
    }

    CTextureSet* m_set = nullptr;
};

TEST_F(TexturedReplayTest, TheTextureScalesTheStrength)
{
    CObjectLayer* object = White(128, 128);
    const std::int32_t selector = m_set->GetSelector(object->GetTextureNames());
    ASSERT_NE(selector, NO_TEXTURE);
    ASSERT_EQ(ReplayTextured(object, selector, GrainBrush()), 1);
    CTiledImage* level = object->GetLevel(0);
    for (int y = 16; y < 24; ++y)
        for (int x = 16; x < 24; ++x)
            ASSERT_EQ(LevelPixel(level, x, y), 255 - Texel(x, y)) << x << ", " << y;
}

TEST_F(TexturedReplayTest, TheInvertBitReadsTheTextureUpsideDown)
{
    CObjectLayer* object = White(128, 128);
    const std::int32_t selector = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(m_set->GetSelector(object->GetTextureNames())) |
        TEXTURE_SELECTOR_INVERT);
    ASSERT_EQ(ReplayTextured(object, selector, GrainBrush()), 1);
    EXPECT_EQ(LevelPixel(object->GetLevel(0), 20, 20), Texel(20, 20));
}

TEST_F(TexturedReplayTest, ATextureAnchoredAtACoarserLevelIsEnlarged)
{
    CObjectLayer* object = White(128, 128);
    const std::int32_t selector = m_set->GetSelector(object->GetTextureNames()) |
                                  TEXTURE_SELECTOR_SCALE | (1 << TEXTURE_SELECTOR_LEVEL_SHIFT);
    ASSERT_EQ(ReplayTextured(object, selector, GrainBrush()), 1);
    for (int x = 16; x < 24; ++x)
        EXPECT_EQ(LevelPixel(object->GetLevel(0), x, 20), 255 - Texel(x / 2, 10)) << x;
}

TEST_F(TexturedReplayTest, WithoutFringeAndTextureTheTextureIsNotUsed)
{
    CObjectLayer* object = White(128, 128);
    const std::int32_t selector = m_set->GetSelector(object->GetTextureNames());
    ASSERT_EQ(ReplayTextured(object, selector, RoundBrush(20, 0)), 1);
    EXPECT_EQ(LevelPixel(object->GetLevel(0), 20, 20), 0);
    EXPECT_EQ(LevelPixel(object->GetLevel(0), 17, 21), 0);
}

TEST_F(TexturedReplayTest, TheReplayUsesItsOwnBrushsTablesNotTheLiveStrokes)
{
    // A live stroke in progress with other tables: everything gated off, no strength.
    const CDabStrokeState saved = g_dabStroke;
    std::memset(g_dabStroke.m_fringeTable, 255, sizeof g_dabStroke.m_fringeTable);
    std::memset(g_dabStroke.m_textureTable, 0, sizeof g_dabStroke.m_textureTable);
    g_dabStroke.m_hasTexture = 1;
    CObjectLayer* object = White(128, 128);
    const std::int32_t selector = m_set->GetSelector(object->GetTextureNames());
    ASSERT_EQ(ReplayTextured(object, selector, GrainBrush()), 1);
    EXPECT_EQ(LevelPixel(object->GetLevel(0), 20, 20), 255 - Texel(20, 20));
    EXPECT_EQ(g_dabStroke.m_fringeTable[7], 255);
    g_dabStroke = saved;
}

} // namespace
