// Live strokes of the dab core on small objects, with the records watched through a sink.
#include "kiln/color/color_modes.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/compositing.h"
#include "kiln/foundation/bit_matrix.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/dab_cache.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/nib_services.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/tiles/channel_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

struct CRecord
{
    int id;
    std::vector<std::uint8_t> bytes;
};

// The journal of a stroke as the core writes it: appended records, rewrites in place, dabs.
class CRecordingSink final : public IStrokeRecordSink
{
public:
    int Append(int id, const void* data, int length) override
    {
        if (m_failAppends)
            return -1;
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_records.push_back({id, std::vector<std::uint8_t>(p, p + length)});
        return static_cast<int>(m_records.size()) - 1;
    }
    int Rewrite(int step, const void* data, int length) override
    {
        if (step < 0 || step >= static_cast<int>(m_records.size()) ||
            static_cast<int>(m_records[step].bytes.size()) != length)
            return 0;
        std::memcpy(m_records[step].bytes.data(), data, length);
        return 1;
    }
    int RecordDab(const CLiveDabRecord& dab) override
    {
        m_dabs.push_back(dab);
        m_records.push_back({OP_STROKE, {}});
        return 1;
    }

    std::vector<CRecord> m_records;
    std::vector<CLiveDabRecord> m_dabs;
    bool m_failAppends = false;
};

// No tablet; a texture of one value everywhere when asked for.
class CFakeShell final : public IDabStrokeShell
{
public:
    int GetMinTabletPressure() override { return 0; }
    CTexturePattern* FindStrokeTexture(CPointerList*, int, std::int32_t* selector,
                                       int* inverted) override
    {
        *selector = m_texture ? 0 : -1;
        *inverted = 0;
        return m_texture ? reinterpret_cast<CTexturePattern*>(&m_marker) : nullptr;
    }
    CTile* GetTexturePiece(CTexturePattern*, std::int32_t, CIntPoint, CIntPoint) override
    {
        return m_textureTile;
    }

    int m_texture = 0;
    int m_marker = 0;
    CTile* m_textureTile = nullptr;
};

std::int32_t ReadInt(const std::vector<std::uint8_t>& b, int at)
{
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

class DabStrokeTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        if (HasFatalFailure())
            return;
        BuildFalloffTable();
        ASSERT_TRUE(CreateDabScratchTiles());
        SetStrokeRecordSink(&m_sink);
        g_dabStrokeShellService.Install(&m_shell);
        g_brushEngineService.Install(&GetNibBrushEngine());
        m_descriptor = std::make_unique<CBrushDescriptor>();
        // A hard round brush, 20 pixels, one tip, full concentration, no dynamics.
        const int params[BRUSH_PARAM_COUNT] = {0, 0, 20, 1, 100, 0, 0,   1,  100, 25, 0,
                                               0, 0, 0,  0, 1,   0, 100, 50, 0,   0,  0};
        for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
            m_descriptor->SetParam(i, params[i]);
    }
    void TearDown() override
    {
        m_nib.reset();
        // The objects' brush tables give their nibs back through the brush engine.
        m_objects.clear();
        g_dabStrokeShellService.Remove();
        g_brushEngineService.Remove();
        SetStrokeRecordSink(nullptr);
        FreeDabScratchTiles();
        CCompositionFixture::TearDown();
    }

    CBrushNib* MakeNib(int kiln)
    {
        m_nib = std::make_unique<CBrushNib>(*m_descriptor, kiln);
        EXPECT_TRUE(m_nib->EnsureDabCaches());
        return m_nib.get();
    }

    int Begin(CObjectLayer* target, CObjectLayer* source, CRealPoint at, int mode, int maskMode,
              const CColor& color = CColor(255, 255, 255, 0), int colorMode = COLOR_MODE_RGB)
    {
        m_sample.m_point = at;
        CTiledImage* level = target->GetLevel(0);
        const CIntRect range(0, 0, level->GetTileColumns() - 1, level->GetTileRows() - 1);
        return m_nib->BeginDabStroke(target->GetBrushTable(), target, source, 0, &color, colorMode,
                                     255, &m_sample, &range, mode, maskMode, 0);
    }

    int Stamp(CRealPoint at)
    {
        m_sample.m_point = at;
        int variant = -1;
        return m_nib->StampSample(&m_sample, &variant);
    }

    int CountRecords(int id) const
    {
        int n = 0;
        for (const CRecord& r : m_sink.m_records)
            n += r.id == id;
        return n;
    }

    CRecordingSink m_sink;
    CFakeShell m_shell;
    std::unique_ptr<CBrushDescriptor> m_descriptor;
    std::unique_ptr<CBrushNib> m_nib;
    CStrokeSample m_sample;
};

} // namespace

TEST_F(DabStrokeTest, DirectModePaintsAndWritesNoRecord)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3);
    MakeNib(0);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_BRUSH, MASK_MODE_NORMAL));
    ASSERT_TRUE(Stamp(CRealPoint(50, 50)));
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    EXPECT_TRUE(m_sink.m_records.empty());
    CTiledImage* level = object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(LevelPixel(level, 60, 60, c), 255) << c;
        EXPECT_EQ(LevelPixel(level, 40, 40, c), 0) << c;
    }
    CIntRect bounds;
    m_nib->GetSampleBounds(&bounds);
    const CIntPoint footprint = m_nib->GetFootprint(0);
    EXPECT_EQ(bounds, CIntRect(50, 50, 50 + footprint.x, 50 + footprint.y));
}

TEST_F(DabStrokeTest, EleventhDabOpensASecondBoundsGroup)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3, 1);
    MakeNib(1);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(10, 10), PAINT_BRUSH, MASK_MODE_NORMAL));
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(Stamp(CRealPoint(10 + i, 10))) << i;
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));

    // PARAMS, BOUNDS, 10 dabs, BOUNDS, 1 dab, NONE.
    const std::vector<CRecord>& r = m_sink.m_records;
    ASSERT_EQ(r.size(), 15u);
    EXPECT_EQ(r[0].id, OP_STROKE_PARAMS);
    EXPECT_EQ(r[1].id, OP_STROKE_BOUNDS);
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(r[i].id, OP_STROKE) << i;
    EXPECT_EQ(r[12].id, OP_STROKE_BOUNDS);
    EXPECT_EQ(r[13].id, OP_STROKE);
    EXPECT_EQ(r[14].id, OP_NONE);
    EXPECT_TRUE(r[14].bytes.empty());
    ASSERT_EQ(r[0].bytes.size(), 56u);
    ASSERT_EQ(r[1].bytes.size(), 20u);

    const CIntPoint f = m_nib->GetFootprint(m_nib->GetSizeScale());
    // The first group: dabs at x = 10 .. 19.
    EXPECT_EQ(ReadInt(r[1].bytes, 0), 10);
    EXPECT_EQ(ReadInt(r[1].bytes, 4), 10);
    EXPECT_EQ(ReadInt(r[1].bytes, 8), 10 + f.y);
    EXPECT_EQ(ReadInt(r[1].bytes, 12), 19 + f.x);
    EXPECT_EQ(ReadInt(r[1].bytes, 16), 10);
    // The second: the 11th dab alone.
    EXPECT_EQ(ReadInt(r[12].bytes, 0), 20);
    EXPECT_EQ(ReadInt(r[12].bytes, 12), 20 + f.x);
    EXPECT_EQ(ReadInt(r[12].bytes, 16), 1);

    // The params: the whole stroke, 13 records after it, no texture, brush 0, brush mode, the
    // colour, mask mode 0, the brush's variation flags; unused bytes 0.
    const std::vector<std::uint8_t>& p = r[0].bytes;
    EXPECT_EQ(ReadInt(p, 0), 10);
    EXPECT_EQ(ReadInt(p, 12), 20 + f.x);
    EXPECT_EQ(ReadInt(p, 16), 13);
    EXPECT_EQ(ReadInt(p, 20), -1);
    EXPECT_EQ(ReadInt(p, 24), 0);
    EXPECT_EQ(ReadInt(p, 28), 0);
    EXPECT_EQ(p[32] | (p[33] << 8), 0);
    EXPECT_EQ(p[34], 0);
    EXPECT_EQ(p[35], 0);
    EXPECT_EQ(ReadInt(p, 36), PAINT_BRUSH);
    EXPECT_EQ(p[40], 255);
    EXPECT_EQ(ReadInt(p, 48), 0);
    EXPECT_EQ(p[52], m_nib->GetVariationFlags());
    EXPECT_EQ(p[53] | p[54] | p[55], 0);
    // The dabs carry their unfloored positions.
    ASSERT_EQ(m_sink.m_dabs.size(), 11u);
    EXPECT_DOUBLE_EQ(m_sink.m_dabs[10].position.x, 20.0);
    EXPECT_EQ(object->GetBrushTable()->GetCount(), 1);
}

TEST_F(DabStrokeTest, StampStrokeOpensAndClosesWithItsExtent)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3, 1);
    object->SetAnchorA(CIntPoint(100, 40), 0);
    MakeNib(1);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(20, 30), PAINT_STAMP, MASK_MODE_NORMAL));
    ASSERT_TRUE(Stamp(CRealPoint(20, 30)));
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    const std::vector<CRecord>& r = m_sink.m_records;
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(r[0].id, OP_STROKE_EXTENT);
    ASSERT_EQ(r[0].bytes.size(), 24u);
    EXPECT_EQ(r[1].id, OP_STROKE_PARAMS);
    EXPECT_EQ(r[r.size() - 2].id, OP_STROKE_EXTENT);
    EXPECT_EQ(r[r.size() - 2].bytes, r[0].bytes);
    // The dab anchor is the first sample's point plus half the footprint.
    const CIntPoint f = m_nib->GetFootprint(0);
    EXPECT_EQ(ReadInt(r[0].bytes, 16), 100 - (20 + f.x / 2));
    EXPECT_EQ(ReadInt(r[0].bytes, 20), 40 - (30 + f.y / 2));
    EXPECT_EQ(ReadInt(r[1].bytes, 24), ReadInt(r[0].bytes, 16));
    EXPECT_EQ(ReadInt(r[1].bytes, 36), PAINT_STAMP);
    EXPECT_TRUE(object->HasAnchorB());
}

TEST_F(DabStrokeTest, StampCopiesTheSourceAtTheAnchorOffset)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3);
    PaintLevel(object->GetLevel(0), 0, [](int x, int) { return x; });
    PaintLevel(object->GetLevel(0), 1, [](int, int y) { return y; });
    object->SetAnchorA(CIntPoint(100, 40), 0);
    MakeNib(0);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(20, 30), PAINT_STAMP, MASK_MODE_NORMAL));
    // The dab anchor is the first dab's centre, (30, 40): the source lies 70 pixels right.
    EXPECT_EQ(g_dabStroke.m_dabAnchor, CIntPoint(30, 40));
    ASSERT_TRUE(Stamp(CRealPoint(20, 30)));
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    CTiledImage* level = object->GetLevel(0);
    EXPECT_EQ(LevelPixel(level, 30, 40, 0), 100);
    EXPECT_EQ(LevelPixel(level, 30, 40, 1), 40);
    EXPECT_EQ(LevelPixel(level, 26, 36, 0), 96);
    EXPECT_EQ(LevelPixel(level, 26, 36, 1), 36);
    // Outside the dab nothing moved.
    EXPECT_EQ(LevelPixel(level, 5, 5, 0), 5);
}

TEST_F(DabStrokeTest, StampWithItsSourceOutsidePaintsNothing)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3);
    PaintLevel(object->GetLevel(0), 0, [](int x, int y) { return (x + y) & 255; });
    object->SetAnchorA(CIntPoint(-5000, -5000), 0);
    MakeNib(0);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_STAMP, MASK_MODE_NORMAL));
    ASSERT_TRUE(Stamp(CRealPoint(50, 50)));
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    EXPECT_EQ(LevelPixel(object->GetLevel(0), 60, 60, 0), 120);
}

TEST_F(DabStrokeTest, QuickMaskPaintsOnlyTheMaskPlane)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3);
    CTiledImage* level = object->GetLevel(0);
    PaintLevel(level, -1, [](int, int) { return 0; });
    MakeNib(0);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_BRUSH, MASK_MODE_QUICK,
                      CColor(200, 200, 200, 0)));
    ASSERT_TRUE(Stamp(CRealPoint(50, 50)));
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    // The grey value (255 here) goes into the mask; the colour channels stay.
    EXPECT_EQ(LevelPixel(level, 60, 60, -1), 255);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(LevelPixel(level, 60, 60, c), 0) << c;
}

TEST_F(DabStrokeTest, EndStampsTheTilesAndClearsTheStyleCoverage)
{
    m_descriptor->SetParam(BRUSH_PARAM_STYLE, 2);
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3, 1);
    MakeNib(1);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_BRUSH, MASK_MODE_NORMAL));
    ASSERT_TRUE(Stamp(CRealPoint(50, 50)));
    CTiledImage* level = object->GetLevel(0);
    CTileChannelSet* state = level->GetState(0, 0, 0);
    ASSERT_NE(state->GetCoveragePlane(), nullptr);
    ASSERT_TRUE(state->GetCoveragePlane()->Lock());
    EXPECT_EQ(state->GetCoveragePlane()->GetPixel(60, 60), COVERAGE_FULL_PENDING);
    state->GetCoveragePlane()->Unlock();
    // Style brushes leave the colour channels to the style kernels.
    EXPECT_EQ(LevelPixel(level, 60, 60, 0), 0);
    const int step = object->GetHistoryStep();
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    // Cleared, not dropped: the plane reads 0 again.
    ASSERT_NE(state->GetCoveragePlane(), nullptr);
    ASSERT_TRUE(state->GetCoveragePlane()->Lock());
    EXPECT_EQ(state->GetCoveragePlane()->GetPixel(60, 60), 0);
    state->GetCoveragePlane()->Unlock();
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            EXPECT_EQ(level->GetTileStampAt(col, row), step + 1);
}

TEST_F(DabStrokeTest, TipsAreClampedAndStyleBrushesHaveOne)
{
    m_descriptor->SetParam(BRUSH_PARAM_TIPS, 40);
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3, 1);
    MakeNib(1);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_BRUSH, MASK_MODE_NORMAL));
    EXPECT_EQ(g_dabStroke.m_tipCount, 32);
    // No tip spacing: every tip at the sample point.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(g_dabStroke.m_tipOffset[k], CRealPoint(0, 0)) << k;
    ASSERT_TRUE(Stamp(CRealPoint(50, 50)));
    EXPECT_EQ(m_sink.m_dabs.size(), 32u);
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));

    m_descriptor->SetParam(BRUSH_PARAM_STYLE, 2);
    MakeNib(1);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_BRUSH, MASK_MODE_NORMAL));
    EXPECT_EQ(g_dabStroke.m_tipCount, 1);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
}

TEST_F(DabStrokeTest, ScatterMovesTheNextDab)
{
    m_descriptor->SetDynamics(DYN_TARGET_SCATTER, DYN_SOURCE_RANDOM, 100);
    CObjectLayer* object = MakeObject(512, 512, COLOR_MODE_RGB, 3, 1);
    MakeNib(1);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(200, 200), PAINT_BRUSH, MASK_MODE_NORMAL));
    EXPECT_EQ(g_dabStroke.m_scatter, CRealPoint(0, 0));
    ASSERT_TRUE(Stamp(CRealPoint(200, 200)));
    const CRealPoint drawn = g_dabStroke.m_scatter;
    ASSERT_TRUE(Stamp(CRealPoint(210, 200)));
    ASSERT_EQ(m_sink.m_dabs.size(), 2u);
    // The first dab lies on its sample; the second carries the scatter drawn by the first.
    EXPECT_EQ(m_sink.m_dabs[0].position, CRealPoint(200, 200));
    EXPECT_EQ(m_sink.m_dabs[1].position, CRealPoint(210 + drawn.x, 200 + drawn.y));
    const CIntRect refresh(0, 0, 512, 512);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
}

TEST_F(DabStrokeTest, FailedStartUnlocksTheDabCaches)
{
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3, 1);
    MakeNib(1);
    CTile* cell = m_nib->GetCoverageCache()->GetTile(0, 0, 0, 0);
    CTile* fringe = m_nib->GetFringeProfileCache()->GetTile(0, 0, 0, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(fringe, nullptr);
    const int cellLocks = cell->GetLockCount();
    const int fringeLocks = fringe->GetLockCount();
    // The opening records cannot be appended: the stroke does not start.
    m_sink.m_failAppends = true;
    EXPECT_FALSE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_BRUSH, MASK_MODE_NORMAL));
    EXPECT_EQ(cell->GetLockCount(), cellLocks);
    EXPECT_EQ(fringe->GetLockCount(), fringeLocks);
}

// A style brush that takes the channel path still paints textured, so it needs the fringe
// profile the textured kernels read.
TEST_F(DabStrokeTest, TexturedStyleBrushOnTheChannelPathTakesTheFringeProfile)
{
    struct Case
    {
        const char* name;
        int colorMode;
        int channels;
        int maskMode;
        int channel;
        int painted;
    };
    // Quick mask writes the grey value into the mask; the indexed document the colour's index.
    const Case cases[] = {
        {"quick mask", COLOR_MODE_RGB, 3, MASK_MODE_QUICK, -1, 255},
        {"indexed", COLOR_MODE_INDEXED, 1, MASK_MODE_NORMAL, 0, 5},
    };
    m_descriptor->SetParam(BRUSH_PARAM_STYLE, 2);
    m_descriptor->SetParam(BRUSH_PARAM_FRINGE, 50);
    m_descriptor->SetParam(BRUSH_PARAM_ANTI_ALIASING, 1);
    std::unique_ptr<CTile> texture(new CTile);
    ASSERT_TRUE(texture->Lock());
    texture->Fill(128);
    m_shell.m_texture = 1;
    m_shell.m_textureTile = texture.get();
    for (const Case& c : cases)
    {
        CObjectLayer* object = MakeObject(256, 256, c.colorMode, c.channels);
        PaintLevel(object->GetLevel(0), c.channel, [](int, int) { return 0; });
        MakeNib(0);
        ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50.5, 50.5), PAINT_BRUSH, c.maskMode,
                          CColor(5, 0, 0, 0), c.colorMode))
            << c.name;
        EXPECT_EQ(g_dabStroke.m_hasTexture, 1) << c.name;
        ASSERT_TRUE(Stamp(CRealPoint(50.5, 50.5))) << c.name;
        EXPECT_NE(g_dabStroke.m_fringeTile, nullptr) << c.name;
        const CIntRect refresh(0, 0, 256, 256);
        ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh)) << c.name;
        // The dab's centre passes the fringe gate and is painted.
        EXPECT_EQ(LevelPixel(object->GetLevel(0), 61, 61, c.channel), c.painted) << c.name;
    }
    texture->Unlock();
}

TEST_F(DabStrokeTest, ReplayDuringALiveStrokeLeavesItsTablesAlone)
{
    m_descriptor->SetParam(BRUSH_PARAM_FRINGE, 50);
    m_descriptor->SetParam(BRUSH_PARAM_TEXTURE, 30);
    std::unique_ptr<CTile> texture(new CTile);
    ASSERT_TRUE(texture->Lock());
    texture->Fill(100);
    m_shell.m_texture = 1;
    m_shell.m_textureTile = texture.get();
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3);
    MakeNib(0);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_BRUSH, MASK_MODE_NORMAL));
    ASSERT_EQ(g_dabStroke.m_hasTexture, 1);
    std::uint8_t fringe[256];
    std::uint8_t strength[256];
    std::memcpy(fringe, g_dabStroke.m_fringeTable, sizeof fringe);
    std::memcpy(strength, g_dabStroke.m_textureTable, sizeof strength);
    EXPECT_EQ(std::memcmp(fringe, m_nib->GetFringeTable(), sizeof fringe), 0);

    // Another brush's recorded dab replays into another object in the middle of the stroke.
    CBrushDescriptor other(*m_descriptor);
    other.SetParam(BRUSH_PARAM_FRINGE, 0);
    other.SetParam(BRUSH_PARAM_TEXTURE, 90);
    CBrushNib otherNib(other, 0);
    ASSERT_TRUE(otherNib.EnsureDabCaches());
    ASSERT_NE(std::memcmp(otherNib.GetTextureTable(), strength, sizeof strength), 0);
    CObjectLayer* elsewhere = MakeObject(256, 256, COLOR_MODE_RGB, 3);
    CDabReplayRequest request{};
    request.object = elsewhere;
    request.tile = CIntPoint(0, 0);
    request.position = CRealPoint(10, 10);
    request.color[0] = 255;
    request.textureSelector = -1;
    request.concentration = 255;
    request.opacity = 255;
    request.colorMode = COLOR_MODE_RGB;
    EXPECT_TRUE(otherNib.ReplayDab(request));

    EXPECT_EQ(g_dabStroke.m_hasTexture, 1);
    EXPECT_EQ(std::memcmp(fringe, g_dabStroke.m_fringeTable, sizeof fringe), 0);
    EXPECT_EQ(std::memcmp(strength, g_dabStroke.m_textureTable, sizeof strength), 0);
    ASSERT_TRUE(Stamp(CRealPoint(50, 50)));
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    texture->Unlock();
}

TEST_F(DabStrokeTest, BleedMixesThePixelsUnderTheDabIntoTheCarriedColour)
{
    m_descriptor->SetParam(BRUSH_PARAM_BLEED, 50);
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3);
    MakeNib(0);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_BRUSH, MASK_MODE_NORMAL));
    // White over black: 255 x 128 / 255 + 0 at the start.
    EXPECT_EQ(g_dabStroke.m_carriedColor[0][0], 128);
    ASSERT_TRUE(Stamp(CRealPoint(50, 50)));
    // (255 x 12 + 128 x 255 + 0 x 127) / 394.
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(g_dabStroke.m_carriedColor[0][ch], 90) << ch;
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    EXPECT_EQ(LevelPixel(object->GetLevel(0), 60, 60, 0), 90);
}

TEST_F(DabStrokeTest, IndexedDocumentsCarryTheTipColourWhateverTheBleed)
{
    m_descriptor->SetParam(BRUSH_PARAM_BLEED, 50);
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_INDEXED, 1);
    MakeNib(0);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50, 50), PAINT_BRUSH, MASK_MODE_NORMAL,
                      CColor(7, 0, 0, 0), COLOR_MODE_INDEXED));
    ASSERT_TRUE(Stamp(CRealPoint(50, 50)));
    EXPECT_EQ(g_dabStroke.m_carriedColor[0][0], g_dabStroke.m_tipColor[0][0]);
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    EXPECT_EQ(LevelPixel(object->GetLevel(0), 60, 60, 0), 7);
}

TEST_F(DabStrokeTest, RecordedDabsArePaintedWhereTheirRecordsPutThem)
{
    m_descriptor->SetParam(BRUSH_PARAM_ANTI_ALIASING, 1);
    CObjectLayer* object = MakeObject(256, 256, COLOR_MODE_RGB, 3, 1);
    MakeNib(1);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(50.3, 7.77), PAINT_BRUSH, MASK_MODE_NORMAL));
    ASSERT_TRUE(Stamp(CRealPoint(50.3, 7.77)));
    const CIntRect refresh(0, 0, 256, 256);
    ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    ASSERT_EQ(m_sink.m_dabs.size(), 1u);
    // trunc(v x 256) / 256: 12876 / 256 and 1989 / 256.
    EXPECT_DOUBLE_EQ(m_sink.m_dabs[0].position.x, 12876 / 256.0);
    EXPECT_DOUBLE_EQ(m_sink.m_dabs[0].position.y, 1989 / 256.0);
    // The stroke's bounds follow the painted position.
    EXPECT_DOUBLE_EQ(g_dabStroke.m_strokeBounds.bottom, 1989 / 256.0 + m_nib->GetFootprint(0).y);
}

TEST_F(DabStrokeTest, EndMarksTheStrokeForRecompositingAtEveryLevel)
{
    CompositionPtr composition = MakeComposition(512, 512, COLOR_MODE_RGB, 1);
    CObjectLayer* composite = composition->GetCompositeImage();
    ASSERT_TRUE(CLevelCompositor(composite->GetLevel(0)).HasMaps());
    // Every composite tile up to date.
    for (int n = 0; n < composite->GetLevelCount(); ++n)
    {
        CTiledImage* level = composite->GetLevel(n);
        for (int row = 0; row < level->GetTileRows(); ++row)
            for (int col = 0; col < level->GetTileColumns(); ++col)
            {
                level->GetChangeMap()->SetBit(col, row, 1);
                level->GetCompositeChangeMap()->SetBit(col, row, 1);
            }
    }
    CObjectLayer* object = MakeObject(512, 512, COLOR_MODE_RGB, 3, 1);
    MakeNib(1);
    ASSERT_TRUE(Begin(object, nullptr, CRealPoint(300, 300), PAINT_BRUSH, MASK_MODE_NORMAL));
    ASSERT_TRUE(Stamp(CRealPoint(300, 300)));
    const CIntRect refresh(290, 290, 330, 330);
    ASSERT_TRUE(m_nib->EndDabStroke(composition.get(), &refresh));
    // Every level waits for the stroke's rectangle to be composited again; at the stroke's own
    // level the refreshed tiles count as brought up to date, leaving the composite map.
    const CIntRect dab(300, 300, 320, 320);
    EXPECT_EQ(CLevelCompositor(composite->GetLevel(0)).CountPendingTiles(dab), 1);
    EXPECT_EQ(CLevelCompositor(composite->GetLevel(2)).CountPendingTiles(CIntRect(75, 75, 80, 80)),
              2);
    // Tiles away from the stroke stay as they were.
    EXPECT_EQ(CLevelCompositor(composite->GetLevel(0)).CountPendingTiles(CIntRect(0, 0, 100, 100)),
              0);
}
