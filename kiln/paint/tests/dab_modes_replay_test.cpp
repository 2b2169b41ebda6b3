// The paint modes other than the plain brush, painted live and replayed from their dab records:
// the same pixels.
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/object_transform.h"
#include "kiln/document/selection_shell.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/mask_brush_settings.h"
#include "kiln/paint/nib_services.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/tiles/state_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

struct CRecordedDab
{
    CRealPoint position;
    int flags;
};

class CDabListSink final : public IStrokeRecordSink
{
public:
    int Append(int, const void*, int) override { return m_steps++; }
    int Rewrite(int, const void*, int) override { return 1; }
    int RecordDab(const CLiveDabRecord& dab) override
    {
        std::vector<std::uint8_t> bytes(32, 0);
        bytes.resize(EncodeStrokeDabRecord(dab, bytes.data()));
        CRealPoint position;
        CDabVariation v;
        // The position as the journal keeps it.
        if (!DecodeStrokeDabRecord(bytes.data(), static_cast<int>(bytes.size()), dab.flags & 0x0F,
                                   &position, &v))
            return 0;
        m_dabs.push_back({position, dab.flags & 0x0F});
        return 1;
    }

    std::vector<CRecordedDab> m_dabs;
    int m_steps = 0;
};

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

// The Mask palette: two mask colours, tolerance 30, feather 80.
class CMaskPaletteShell final : public ISelectionShell
{
public:
    CMaskPaletteShell()
    {
        m_settings.m_colors[0][0] = 200;
        m_settings.m_colors[0][1] = 40;
        m_settings.m_colors[0][2] = 100;
        m_settings.m_colors[1][0] = 20;
        m_settings.m_colors[1][1] = 220;
        m_settings.m_colors[1][2] = 60;
        m_settings.m_colorCount = 2;
        m_settings.m_tolerance = 30;
        m_settings.m_feather = 80;
    }
    void SelectTool(int) override {}
    void SyncPathsToolButtons() override {}
    int GetMaskSettings(int, std::uint8_t* record) override
    {
        m_settings.Write(record);
        return 1;
    }
    CIntRect GetOutlinedObjectsBounds(CDocumentWindow*) override { return CIntRect(); }
    void InvalidateImageRect(CDocumentWindow*, const CIntRect&) override {}
    CIntPoint ScreenPointToImage(CDocumentWindow*, CIntPoint p) override { return p; }
    CImageDocument* GetWindowDocument(CDocumentWindow*) override { return nullptr; }
    void ShowNewObjectDialog(int*, double, int) override {}

    CMaskBrushSettings m_settings{};
};

struct ModeStroke
{
    int paintMode;
    int maskMode;
};

struct ModeCase
{
    const char* name;
    int level;
    int antiAliased;
    int softEdge;
    // A brush stroke first, then the stroke under test, both in one undoable step.
    ModeStroke strokes[2];
    int strokeCount;
};

class DabModesReplayTest : public CEngineFixture, public ::testing::WithParamInterface<ModeCase>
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
        g_dabStrokeShellService.Install(&m_shell);
        SetStrokeRecordSink(&m_sink);
    }
    void TearDown() override
    {
        m_objects.clear();
        SetStrokeRecordSink(nullptr);
        g_dabStrokeShellService.Remove();
        g_strokeDabRendererService.Remove();
        g_brushFootprintService.Remove();
        g_brushEngineService.Remove();
        FreeDabScratchTiles();
        CEngineFixture::TearDown();
    }

    // An RGB object with gradients in its channels and its mask, whose tiles start an
    // undoable step (a state before it, made when a tile is first painted).
    CObjectLayer* Canvas(int levelIndex)
    {
        CObjectLayer* object = MakeObject(384, 384, COLOR_MODE_RGB, 3, 1);
        CTiledImage* level = object->GetLevel(levelIndex);
        const CIntPoint grid = level->GetTileGridSize();
        for (int row = 0; row < grid.y; ++row)
            for (int column = 0; column < grid.x; ++column)
                EXPECT_TRUE(level->GetOrCreateTile(column, row, 3, COLOR_MODE_RGB));
        for (int ch = -1; ch < 3; ++ch)
            PaintLevel(level, ch, [ch](int x, int y) { return (x * 3 + y * 2 + ch * 40) % 256; });
        for (int row = 0; row < grid.y; ++row)
            for (int column = 0; column < grid.x; ++column)
            {
                CTileStateStack* stack = level->GetTileStack(column, row);
                EXPECT_TRUE(stack->GetCapacity() >= 2 || stack->SetCapacity(2));
                EXPECT_TRUE(stack->PushShared());
            }
        return object;
    }
    static std::vector<std::uint8_t> Pixels(CObjectLayer* object, int levelIndex)
    {
        CTiledImage* level = object->GetLevel(levelIndex);
        std::vector<std::uint8_t> all;
        for (int row = 0; row < level->GetTileRows(); ++row)
            for (int column = 0; column < level->GetTileColumns(); ++column)
                for (int ch = -1; ch < 3; ++ch)
                {
                    CTileChannelSet* state = level->GetStateAt(CIntPoint(column, row), 0);
                    CTile* plane = ch < 0 ? state->GetMaskPlane() : state->GetPlane(ch);
                    const std::vector<std::uint8_t> p = kiln_test::PixelsOf(plane);
                    all.insert(all.end(), p.begin(), p.end());
                }
        return all;
    }

    CDabListSink m_sink;
    CNoTextureShell m_shell;
};

TEST_P(DabModesReplayTest, ReplayedStrokesEqualTheLiveOnes)
{
    const ModeCase& c = GetParam();
    CBrushDescriptor d;
    const int params[BRUSH_PARAM_COUNT] = {
        0, c.antiAliased, 21, 100, 100, 0, c.softEdge, 1, 100, 20, 0, 0, 0, 0, 0, 1, 0, 80, 0, 1, 0,
        0};
    for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
        d.SetParam(i, params[i]);
    d.SetSizeScale(c.level);
    const CColor color(200, 30, 90, 0);
    // The mask takes the paint colour's grey, which the replay makes from the recorded colour.
    const std::uint16_t grey = WordChannelsToGray(COLOR_MODE_RGB, color.m_values);
    const CRealPoint paths[2][4] = {{{30.3, 31.7}, {45.1, 37.25}, {61.8, 50.6}, {80.45, 67.1}},
                                    {{40.6, 25.2}, {52.9, 40.75}, {66.1, 58.3}, {83.3, 71.9}}};

    CObjectLayer* live = Canvas(c.level);
    live->SetAnchorA(CIntPoint(20 << c.level, 90 << c.level), 0);
    CBrushNib nib(d, 1);
    ASSERT_TRUE(nib.EnsureDabCaches());
    CTiledImage* level = live->GetLevel(c.level);
    const CIntRect range(0, 0, level->GetTileColumns() - 1, level->GetTileRows() - 1);
    const CIntRect refresh(0, 0, 384, 384);
    std::size_t ends[2] = {0, 0};
    CIntPoint stampOffset;
    for (int s = 0; s < c.strokeCount; ++s)
    {
        CStrokeSample sample{};
        sample.m_point = paths[s][0];
        ASSERT_TRUE(nib.BeginDabStroke(live->GetBrushTable(), live, nullptr, c.level, &color,
                                       COLOR_MODE_RGB, grey, &sample, &range,
                                       c.strokes[s].paintMode, c.strokes[s].maskMode, 0));
        if (c.strokes[s].paintMode == PAINT_STAMP)
            stampOffset = CIntPoint::Subtract(g_dabStroke.m_sourceAnchor, g_dabStroke.m_dabAnchor);
        for (const CRealPoint& p : paths[s])
        {
            sample.m_point = p;
            int variant = 0;
            ASSERT_TRUE(nib.StampSample(&sample, &variant));
        }
        ASSERT_TRUE(nib.EndDabStroke(nullptr, &refresh));
        ends[s] = m_sink.m_dabs.size();
    }

    CObjectLayer* replayed = Canvas(c.level);
    CBrushNib replayNib(d, 1);
    ASSERT_TRUE(replayNib.RebuildDabCaches());
    const std::uint16_t strokeColor[4] = {color.GetChannel(0), color.GetChannel(1),
                                          color.GetChannel(2), color.GetChannel(3)};
    CTiledImage* target = replayed->GetLevel(c.level);
    std::size_t first = 0;
    for (int s = 0; s < c.strokeCount; ++s)
    {
        for (std::size_t i = first; i < ends[s]; ++i)
            for (int row = 0; row < target->GetTileRows(); ++row)
                for (int column = 0; column < target->GetTileColumns(); ++column)
                    ASSERT_TRUE(replayNib.ReplayDab(
                        replayed, CIntPoint(column, row), m_sink.m_dabs[i].position, 0, strokeColor,
                        c.level, COLOR_MODE_RGB, -1, 204, 255, 0, c.strokes[s].maskMode,
                        c.strokes[s].paintMode, stampOffset, 0))
                        << i;
        first = ends[s];
    }
    const std::vector<std::uint8_t> a = Pixels(live, c.level);
    const std::vector<std::uint8_t> b = Pixels(replayed, c.level);
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    EXPECT_EQ(differing, 0);
    EXPECT_NE(a, Pixels(Canvas(c.level), c.level)) << "the strokes painted something";
}

TEST_F(DabModesReplayTest, MaskBrushStrokeReplaysWithTheSettingsItRecorded)
{
    CMaskPaletteShell palette;
    g_selectionShellService.Install(&palette);
    CBrushDescriptor d;
    const int params[BRUSH_PARAM_COUNT] = {0, 1, 21, 100, 100, 0, 40,  1, 100, 20, 0,
                                           0, 0, 0,  0,   1,   0, 100, 0, 1,   0,  0};
    for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
        d.SetParam(i, params[i]);
    const CColor color(255, 255, 255, 0);
    const CRealPoint path[] = {{30.3, 31.7}, {45.1, 37.25}, {61.8, 50.6}, {80.45, 67.1}};
    CObjectLayer* live = Canvas(0);
    CBrushNib nib(d, 1);
    ASSERT_TRUE(nib.EnsureDabCaches());
    CTiledImage* level = live->GetLevel(0);
    const CIntRect range(0, 0, level->GetTileColumns() - 1, level->GetTileRows() - 1);
    CStrokeSample sample{};
    sample.m_point = path[0];
    ASSERT_TRUE(nib.BeginDabStroke(live->GetBrushTable(), live, nullptr, 0, &color, COLOR_MODE_RGB,
                                   255, &sample, &range, PAINT_MASK_BRUSH, MASK_MODE_QUICK, 0));
    // What the stroke's first record carries for its replay.
    std::uint8_t record[MASK_SETTINGS_BYTES];
    std::memcpy(record, g_dabStroke.m_maskSettings, sizeof record);
    for (const CRealPoint& p : path)
    {
        sample.m_point = p;
        int variant = 0;
        ASSERT_TRUE(nib.StampSample(&sample, &variant));
    }
    const CIntRect refresh(0, 0, 384, 384);
    ASSERT_TRUE(nib.EndDabStroke(nullptr, &refresh));
    g_selectionShellService.Remove();

    CObjectLayer* replayed = Canvas(0);
    replayed->SetMaskBrushSettings(record);
    CBrushNib replayNib(d, 1);
    ASSERT_TRUE(replayNib.RebuildDabCaches());
    const std::uint16_t strokeColor[4] = {255, 255, 255, 0};
    CTiledImage* target = replayed->GetLevel(0);
    for (const CRecordedDab& dab : m_sink.m_dabs)
        for (int row = 0; row < target->GetTileRows(); ++row)
            for (int column = 0; column < target->GetTileColumns(); ++column)
                ASSERT_TRUE(replayNib.ReplayDab(replayed, CIntPoint(column, row), dab.position, 0,
                                                strokeColor, 0, COLOR_MODE_RGB, -1, 255, 255, 0,
                                                MASK_MODE_QUICK, PAINT_MASK_BRUSH, CIntPoint(), 0));
    const std::vector<std::uint8_t> a = Pixels(live, 0);
    EXPECT_EQ(a, Pixels(replayed, 0));
    EXPECT_NE(a, Pixels(Canvas(0), 0)) << "the stroke painted something";
}

const ModeCase MODE_CASES[] = {
    {"EraseFromUndo",
     0,
     1,
     60,
     {{PAINT_BRUSH, MASK_MODE_NORMAL}, {PAINT_ERASE_FROM_UNDO, MASK_MODE_NORMAL}},
     2},
    {"EraseFromUndoLevel1",
     1,
     0,
     0,
     {{PAINT_BRUSH, MASK_MODE_NORMAL}, {PAINT_ERASE_FROM_UNDO, MASK_MODE_NORMAL}},
     2},
    {"QuickMaskBrush",
     0,
     1,
     40,
     {{PAINT_BRUSH, MASK_MODE_QUICK}, {PAINT_BRUSH, MASK_MODE_QUICK}},
     1},
    {"QuickMaskErase",
     0,
     1,
     40,
     {{PAINT_BRUSH, MASK_MODE_QUICK}, {PAINT_ERASE_FROM_UNDO, MASK_MODE_QUICK}},
     2},
    {"Stamp", 0, 1, 50, {{PAINT_STAMP, MASK_MODE_NORMAL}, {PAINT_STAMP, MASK_MODE_NORMAL}}, 1},
    {"StampLevel2", 2, 0, 0, {{PAINT_STAMP, MASK_MODE_NORMAL}, {PAINT_STAMP, MASK_MODE_NORMAL}}, 1},
    {"QuickMaskStamp",
     0,
     1,
     30,
     {{PAINT_STAMP, MASK_MODE_QUICK}, {PAINT_STAMP, MASK_MODE_QUICK}},
     1},
};

INSTANTIATE_TEST_SUITE_P(Modes, DabModesReplayTest, ::testing::ValuesIn(MODE_CASES),
                         [](const ::testing::TestParamInfo<ModeCase>& info)
                         { return std::string(info.param.name); });

} // namespace
