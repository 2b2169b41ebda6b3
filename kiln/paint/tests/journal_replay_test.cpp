// A live stroke recorded in a Kiln-mode object's journal: its level rebuilt from the journal
// alone gives the pixels painted live, the other levels get the stroke, and undo and redo take
// it out and put it back.
#include "kiln/color/color_modes.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/object_transform.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/nib_services.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class CNoTextureShell final : public IDabStrokeShell
{
public:
    int GetMinTabletPressure() override { return 0; }
    CTexturePattern* FindStrokeTexture(CPointerList*, int, std::int32_t* selector,
                                       int* inverted) override
    {
        *selector = -1;
        *inverted = 0;
        return nullptr;
    }
    CTile* GetTexturePiece(CTexturePattern*, std::int32_t, CIntPoint, CIntPoint) override
    {
        return nullptr;
    }
};

class JournalReplayTest : public CEngineFixture
{
protected:
    void RegisterMore() override { ASSERT_TRUE(RegisterStrokeOperations()); }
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
        g_dabStrokeShellService.Install(&m_shell);
    }
    void TearDown() override
    {
        m_objects.clear();
        g_dabStrokeShellService.Remove();
        g_strokeDabRendererService.Remove();
        g_brushFootprintService.Remove();
        g_brushEngineService.Remove();
        FreeDabScratchTiles();
        CEngineFixture::TearDown();
    }

    static std::vector<std::uint8_t> Pixels(CTiledImage* level)
    {
        std::vector<std::uint8_t> all;
        for (int row = 0; row < level->GetTileRows(); ++row)
            for (int column = 0; column < level->GetTileColumns(); ++column)
                for (int c = 0; c < 3; ++c)
                {
                    CTileChannelSet* state = level->GetStateAt(CIntPoint(column, row), 0);
                    CTile* plane = state ? state->GetPlane(c) : nullptr;
                    const std::vector<std::uint8_t> p =
                        plane ? kiln_test::PixelsOf(plane) : std::vector<std::uint8_t>();
                    all.insert(all.end(), p.begin(), p.end());
                }
        return all;
    }

    // A soft anti-aliased 15-pixel brush stroked at level 0 from (20.3, 30.6) to (200.7, 90.2).
    void PaintStroke(CObjectLayer* object)
    {
        CBrushDescriptor d;
        const int params[BRUSH_PARAM_COUNT] = {0, 1, 15, 100, 100, 0, 60, 1, 100, 20, 0,
                                               0, 0, 0,  20,  1,   0, 80, 0, 0,   0,  0};
        for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
            d.SetParam(i, params[i]);
        CBrushNib nib(d, 1);
        ASSERT_TRUE(nib.EnsureDabCaches());
        ASSERT_TRUE(object->RecordCheckpoint(0));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        const CColor color(std::uint16_t(30), std::uint16_t(90), std::uint16_t(200),
                           std::uint16_t(0));
        CStrokeSample sample{};
        sample.m_point = CRealPoint(20.3, 30.6);
        CTiledImage* level = object->GetLevel(0);
        const CIntRect range(0, 0, level->GetTileColumns() - 1, level->GetTileRows() - 1);
        ASSERT_TRUE(nib.BeginDabStroke(object->GetBrushTable(), object, nullptr, 0, &color,
                                       COLOR_MODE_RGB, 128, &sample, &range, PAINT_BRUSH,
                                       MASK_MODE_NORMAL, 0));
        for (int i = 0; i <= 24; ++i)
        {
            sample.m_point = CRealPoint(20.3 + i * 7.516, 30.6 + i * 2.483);
            int variant = 0;
            ASSERT_TRUE(nib.StampSample(&sample, &variant)) << i;
        }
        const CIntRect refresh(0, 0, 256, 256);
        ASSERT_TRUE(nib.EndDabStroke(nullptr, &refresh));
    }

    CNoTextureShell m_shell;
};

TEST_F(JournalReplayTest, TheLevelRebuiltFromTheJournalIsTheLiveOne)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3, 1, CColor(255, 255, 255, 0));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    const std::vector<std::uint8_t> before = Pixels(object->GetLevel(0));
    PaintStroke(object);
    if (HasFatalFailure())
        return;
    CTiledImage* level = object->GetLevel(0);
    const std::vector<std::uint8_t> live = Pixels(level);
    ASSERT_NE(live, before) << "the stroke painted";
    EXPECT_LT(LevelPixel(level, 110, 60, 0), 128);

    level->ReleaseAllTiles();
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_TRUE(Pixels(level) == live) << "replayed from the journal alone";
}

TEST_F(JournalReplayTest, TheOtherLevelsReplayTheStroke)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3, 1, CColor(255, 255, 255, 0));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    PaintStroke(object);
    if (HasFatalFailure())
        return;
    for (int l = 1; l <= 3; ++l)
    {
        ASSERT_TRUE(UpdateLevelTiles(object, l)) << l;
        CTiledImage* level = object->GetLevel(l);
        // The stroke's middle, (110, 60) at level 0, and a corner it never reaches are
        // told apart by the red channel: the paint has little red, the canvas is white.
        EXPECT_LT(LevelPixel(level, 110 >> l, 60 >> l, 0), 160) << "level " << l;
        EXPECT_NE(LevelPixel(level, 110 >> l, 60 >> l, 2), LevelPixel(level, 110 >> l, 60 >> l, 0));
        EXPECT_EQ(LevelPixel(level, 250 >> l, 250 >> l, 0), LevelPixel(level, 5 >> l, 250 >> l, 0))
            << "level " << l;
    }
}

TEST_F(JournalReplayTest, UndoTakesTheStrokeOutAndRedoPutsItBack)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3, 1, CColor(255, 255, 255, 0));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    const std::vector<std::uint8_t> before = Pixels(object->GetLevel(0));
    PaintStroke(object);
    if (HasFatalFailure())
        return;
    const std::vector<std::uint8_t> live = Pixels(object->GetLevel(0));
    ASSERT_TRUE(object->Undo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_TRUE(Pixels(object->GetLevel(0)) == before);
    ASSERT_TRUE(object->Redo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_TRUE(Pixels(object->GetLevel(0)) == live);
}

} // namespace
