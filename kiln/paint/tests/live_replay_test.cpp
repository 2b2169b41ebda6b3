// A stroke painted live and the same stroke replayed from its dab records give the same pixels.
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/object_transform.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/nib_services.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/paint/style_kernels.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/tiles/state_stack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// The dabs a live stroke records, in their journal bytes.
class CDabBytesSink final : public IStrokeRecordSink
{
public:
    int Append(int id, const void* data, int length) override
    {
        if (id == OP_STROKE_PARAMS)
        {
            const auto* p = static_cast<const std::uint8_t*>(data);
            m_params.assign(p, p + length);
            m_paramsStep = m_steps;
        }
        return m_steps++;
    }
    // The stroke's clone offset in level-0 pixels (params bytes 24 to 31).
    CIntPoint StampOffset() const
    {
        auto at = [this](int i)
        {
            return static_cast<std::int32_t>(m_params[i] | (m_params[i + 1] << 8) |
                                             (m_params[i + 2] << 16) |
                                             (static_cast<std::uint32_t>(m_params[i + 3]) << 24));
        };
        return m_params.size() >= 32 ? CIntPoint(at(24), at(28)) : CIntPoint(0, 0);
    }
    // The params record is completed when the stroke ends.
    int Rewrite(int step, const void* data, int length) override
    {
        if (step == m_paramsStep)
        {
            const auto* p = static_cast<const std::uint8_t*>(data);
            m_params.assign(p, p + length);
        }
        return 1;
    }
    int RecordDab(const CLiveDabRecord& dab) override
    {
        std::vector<std::uint8_t> bytes(32, 0);
        bytes.resize(EncodeStrokeDabRecord(dab, bytes.data()));
        m_dabs.push_back(bytes);
        m_flags = dab.flags & 0x0F;
        return 1;
    }

    std::vector<std::vector<std::uint8_t>> m_dabs;
    std::vector<std::uint8_t> m_params;
    int m_paramsStep = -1;
    int m_flags = 0;
    int m_steps = 0;
};

class CNoTabletShell final : public IDabStrokeShell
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

struct LiveCase
{
    const char* name;
    int colorMode;
    int channels;
    int level;
    int antiAliased;
    int softEdge;
    int concentration;
    int blackness;
    int style;
    int maskMode = MASK_MODE_NORMAL;
    int paintMode = PAINT_BRUSH;
};

class LiveReplayTest : public CEngineFixture, public ::testing::WithParamInterface<LiveCase>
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
        // The objects' brush tables give their nibs back through the engine.
        m_objects.clear();
        SetStrokeRecordSink(nullptr);
        g_dabStrokeShellService.Remove();
        g_strokeDabRendererService.Remove();
        g_brushFootprintService.Remove();
        g_brushEngineService.Remove();
        FreeDabScratchTiles();
        CEngineFixture::TearDown();
    }

    // An object of the case's mode with a gradient in every channel at the case's level.
    CObjectLayer* Canvas(const LiveCase& c)
    {
        CObjectLayer* object = MakeObject(512, 512, c.colorMode, c.channels, 1);
        CTiledImage* level = object->GetLevel(c.level);
        const CIntPoint grid = level->GetTileGridSize();
        for (int row = 0; row < grid.y; ++row)
            for (int column = 0; column < grid.x; ++column)
                EXPECT_TRUE(level->GetOrCreateTile(column, row, c.channels, c.colorMode));
        for (int ch = 0; ch < c.channels; ++ch)
            PaintLevel(level, ch,
                       [ch, &c](int x, int y)
                       {
                           return c.colorMode == COLOR_MODE_INDEXED
                                      ? (x / 7 + y / 5) % 4
                                      : (x * 3 + y * 2 + ch * 40) % 256;
                       });
        if (c.maskMode == MASK_MODE_QUICK)
        {
            for (int row = 0; row < grid.y; ++row)
                for (int column = 0; column < grid.x; ++column)
                    EXPECT_TRUE(level->GetTileStack(column, row)->EnsureMaskPlane(40));
        }
        // The stroke is an undoable step of its own: its tiles get a state before it, as the
        // step's group record gives them.
        for (int row = 0; row < grid.y; ++row)
            for (int column = 0; column < grid.x; ++column)
            {
                CTileStateStack* stack = level->GetTileStack(column, row);
                EXPECT_TRUE(stack->GetCapacity() >= 2 || stack->SetCapacity(2));
                EXPECT_TRUE(stack->PushShared());
                EXPECT_EQ(stack->GetCount(), 2);
            }
        if (c.paintMode == PAINT_STAMP)
            object->SetAnchorA(CIntPoint(300, 260), 0);
        if (c.paintMode == PAINT_ERASE_FROM_UNDO)
        {
            // The step's start keeps the gradient; the current pixels are flat, to erase back.
            for (int row = 0; row < grid.y; ++row)
                for (int column = 0; column < grid.x; ++column)
                    EXPECT_TRUE(level->SavePreviousStateAt(column, row));
            for (int ch = 0; ch < c.channels; ++ch)
                PaintLevel(level, ch, [](int, int) { return 17; });
        }
        return object;
    }
    static std::vector<std::uint8_t> Pixels(CObjectLayer* object, int levelIndex, int channels)
    {
        CTiledImage* level = object->GetLevel(levelIndex);
        std::vector<std::uint8_t> all;
        const CIntPoint grid = level->GetTileGridSize();
        for (int row = 0; row < grid.y; ++row)
            for (int column = 0; column < grid.x; ++column)
                for (int ch = 0; ch < channels; ++ch)
                {
                    CTile* plane = level->GetStateAt(CIntPoint(column, row), 0)->GetPlane(ch);
                    const std::vector<std::uint8_t> p = kiln_test::PixelsOf(plane);
                    all.insert(all.end(), p.begin(), p.end());
                }
        for (int row = 0; row < grid.y; ++row)
            for (int column = 0; column < grid.x; ++column)
                if (CTile* mask = level->GetStateAt(CIntPoint(column, row), 0)->GetMaskPlane())
                {
                    const std::vector<std::uint8_t> p = kiln_test::PixelsOf(mask);
                    all.insert(all.end(), p.begin(), p.end());
                }
        return all;
    }

    CDabBytesSink m_sink;
    CNoTabletShell m_shell;
};

TEST_P(LiveReplayTest, ReplayedStrokeEqualsTheLiveOne)
{
    const LiveCase& c = GetParam();
    CBrushDescriptor d;
    const int params[BRUSH_PARAM_COUNT] = {0,           c.antiAliased,
                                           17,          100,
                                           100,         0,
                                           c.softEdge,  1,
                                           100,         20,
                                           0,           0,
                                           0,           0,
                                           c.blackness, 1,
                                           0,           c.concentration,
                                           0,           1,
                                           0,           c.style};
    for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
        d.SetParam(i, params[i]);
    d.SetSizeScale(c.level);

    // Live, at the level the brush is measured on.
    CObjectLayer* live = Canvas(c);
    CBrushNib nib(d, 1);
    ASSERT_TRUE(nib.EnsureDabCaches());
    const CColor color = c.colorMode == COLOR_MODE_INDEXED ? CColor(2, 0, 0, 0)
                         : c.colorMode == COLOR_MODE_CMYK  ? CColor(10, 200, 30, 90)
                                                           : CColor(200, 30, 90, 0);
    CStrokeSample sample{};
    // Sample points off the 1/256-pixel grid of the records: the live dab sits where its
    // record puts it.
    const CRealPoint path[] = {{40.3, 41.7},   {55.1, 47.25},  {71.8, 60.6},   {90.45, 77.1},
                               {120.2, 118.9}, {131.7, 126.4}, {133.0, 140.55}};
    sample.m_point = path[0];
    CTiledImage* level = live->GetLevel(c.level);
    const CIntRect range(0, 0, level->GetTileColumns() - 1, level->GetTileRows() - 1);
    // The grey that paints single channels and the mask, as the replay makes it from the colour.
    const std::uint16_t channels[4] = {color.GetChannel(0), color.GetChannel(1),
                                       color.GetChannel(2), color.GetChannel(3)};
    const std::uint16_t grey = WordChannelsToGray(c.colorMode, channels);
    ASSERT_TRUE(nib.BeginDabStroke(live->GetBrushTable(), live, nullptr, c.level, &color,
                                   c.colorMode, grey, &sample, &range, c.paintMode, c.maskMode, 0));
    for (const CRealPoint& p : path)
    {
        sample.m_point = p;
        int variant = 0;
        ASSERT_TRUE(nib.StampSample(&sample, &variant));
    }
    // In quick mask a style brush paints dab by dab like the Artistic style.
    if (c.style != 0 && c.maskMode == MASK_MODE_NORMAL)
    {
        // The dispatcher's part of a styled stroke: the style kernel over the coverage the
        // dabs gathered, before the stroke ends and the coverage goes.
        const CColor packed = color;
        const int parameters[4] = {255, c.style == 1 ? PackStyleColor(packed) : 0, c.colorMode,
                                   ColorToGrayByte(c.colorMode, packed)};
        for (int row = 0; row < level->GetTileRows(); ++row)
            for (int column = 0; column < level->GetTileColumns(); ++column)
            {
                const CIntPoint tile(column, row);
                ASSERT_TRUE(GetBrushStyleKernels()->ApplyStyle(
                    c.style, level->GetStateAt(tile, 0), level->GetStateAt(tile, 1),
                    CIntRect(0, 0, TILE_SIZE, TILE_SIZE), parameters));
            }
    }
    const CIntRect refresh(0, 0, 512, 512);
    ASSERT_TRUE(nib.EndDabStroke(nullptr, &refresh));
    ASSERT_EQ(m_sink.m_dabs.size(), std::size(path));

    // Replayed from the records' bytes into the same canvas, tile by tile.
    CObjectLayer* replayed = Canvas(c);
    CBrushNib replayNib(d, 1);
    ASSERT_TRUE(replayNib.RebuildDabCaches());
    const std::uint16_t strokeColor[4] = {color.GetChannel(0), color.GetChannel(1),
                                          color.GetChannel(2), color.GetChannel(3)};
    CTiledImage* target = replayed->GetLevel(c.level);
    const CIntPoint levelZeroOffset = m_sink.StampOffset();
    const CIntPoint offset(levelZeroOffset.x >> c.level, levelZeroOffset.y >> c.level);
    for (const std::vector<std::uint8_t>& bytes : m_sink.m_dabs)
    {
        CRealPoint position;
        CDabVariation v;
        ASSERT_TRUE(DecodeStrokeDabRecord(bytes.data(), static_cast<int>(bytes.size()),
                                          m_sink.m_flags, &position, &v));
        const std::uint16_t* dabColor = (m_sink.m_flags & DAB_VARY_COLOR) ? v.color : strokeColor;
        const std::uint8_t concentration =
            (m_sink.m_flags & DAB_VARY_CONCENTRATION)
                ? v.concentration
                : static_cast<std::uint8_t>(c.concentration * 255 / 100);
        const std::uint8_t blackness = (m_sink.m_flags & DAB_VARY_BLACKNESS)
                                           ? v.blackness
                                           : static_cast<std::uint8_t>(c.blackness * 255 / 100);
        for (int row = 0; row < target->GetTileRows(); ++row)
            for (int column = 0; column < target->GetTileColumns(); ++column)
                ASSERT_TRUE(replayNib.ReplayDab(replayed, CIntPoint(column, row), position,
                                                v.variant, dabColor, c.level, c.colorMode, -1,
                                                concentration, 255, blackness, c.maskMode,
                                                c.paintMode, offset, 0));
    }
    const std::vector<std::uint8_t> a = Pixels(live, c.level, c.channels);
    const std::vector<std::uint8_t> b = Pixels(replayed, c.level, c.channels);
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    EXPECT_EQ(differing, 0);
    EXPECT_NE(a, Pixels(Canvas(c), c.level, c.channels)) << "the stroke painted something";
}

const LiveCase LIVE_CASES[] = {
    {"RgbHard", COLOR_MODE_RGB, 3, 0, 0, 0, 100, 0, 0},
    {"RgbSoftAntiAliased", COLOR_MODE_RGB, 3, 0, 1, 70, 60, 0, 0},
    {"RgbBlacknessLevel2", COLOR_MODE_RGB, 3, 2, 1, 30, 80, 40, 0},
    {"CmykBlackness", COLOR_MODE_CMYK, 4, 1, 1, 50, 70, 25, 0},
    {"GreyLevel3", COLOR_MODE_GRAY, 1, 3, 1, 100, 100, 0, 0},
    {"IndexedLowConcentration", COLOR_MODE_INDEXED, 1, 0, 1, 40, 20, 0, 0},
    {"FastStyle", COLOR_MODE_RGB, 3, 0, 1, 50, 70, 0, 1},
    {"SpongeStyleLevel1", COLOR_MODE_RGB, 3, 1, 0, 20, 100, 0, 3},
    {"TintStyleCmyk", COLOR_MODE_CMYK, 4, 0, 1, 60, 90, 0, 5},
    {"QuickMaskRgb", COLOR_MODE_RGB, 3, 1, 1, 50, 80, 0, 0, MASK_MODE_QUICK},
    {"QuickMaskStyleBrush", COLOR_MODE_RGB, 3, 0, 1, 50, 80, 0, 2, MASK_MODE_QUICK},
    {"EraseFromUndoRgb", COLOR_MODE_RGB, 3, 0, 1, 60, 70, 30, 0, MASK_MODE_NORMAL,
     PAINT_ERASE_FROM_UNDO},
    {"EraseFromUndoCmykLevel2", COLOR_MODE_CMYK, 4, 2, 0, 0, 100, 0, 0, MASK_MODE_NORMAL,
     PAINT_ERASE_FROM_UNDO},
    {"StampRgb", COLOR_MODE_RGB, 3, 0, 1, 40, 90, 20, 0, MASK_MODE_NORMAL, PAINT_STAMP},
    {"StampGreyLevel1", COLOR_MODE_GRAY, 1, 1, 0, 0, 100, 0, 0, MASK_MODE_NORMAL, PAINT_STAMP},
};

INSTANTIATE_TEST_SUITE_P(Strokes, LiveReplayTest, ::testing::ValuesIn(LIVE_CASES),
                         [](const ::testing::TestParamInfo<LiveCase>& info)
                         { return std::string(info.param.name); });

} // namespace
