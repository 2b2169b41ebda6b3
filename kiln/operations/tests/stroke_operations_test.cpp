#include "kiln/operations/stroke_operations.h"

#include "kiln/operations/operation_registry.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/testing/engine_test_support.h"
#include "kiln/testing/history_object_fixture.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace
{

using engine_test::CEngineTest;
using kiln_test::CTestHistoryObject;

// A brush as the fake renderer sees it, handed through the operations as the engine's opaque
// nib.
struct CFakeBrush
{
    int sizeScale = 0;
    CIntPoint footprint = CIntPoint(10, 10);
    int params[22] = {};
    CDabVariation drawn;
    int prepared = 0;
};

CBrushNib* Nib(CFakeBrush* b)
{
    return reinterpret_cast<CBrushNib*>(b);
}
CFakeBrush* Fake(CBrushNib* n)
{
    return reinterpret_cast<CFakeBrush*>(n);
}

struct CRenderCall
{
    CFakeBrush* brush;
    CIntPoint tile;
    CRealPoint point;
    int variant;
    std::uint16_t color[4];
    int level;
    int colorMode;
    std::int32_t selector;
    int concentration, opacity, blackness;
    int strokeMode, strokeKind;
    CIntPoint cloneOffset;
    int finalFlag;
};

class CFakeRenderer final : public IStrokeDabRenderer
{
public:
    int GetSizeScale(CBrushNib* nib) override { return Fake(nib)->sizeScale; }
    CIntPoint GetFootprint(CBrushNib* nib, int level) override
    {
        EXPECT_EQ(Fake(nib)->sizeScale, level);
        return Fake(nib)->footprint;
    }
    int GetParam(CBrushNib* nib, int index) override { return Fake(nib)->params[index]; }
    int PrepareStroke(CBrushNib* nib) override
    {
        ++Fake(nib)->prepared;
        return 1;
    }
    int RenderDab(CBrushNib* nib, IHistoryObject*, CIntPoint tile, CRealPoint point,
                  std::uint8_t variant, const std::uint16_t* color, int level, int colorMode,
                  std::int32_t selector, std::uint8_t concentration, std::uint8_t opacity,
                  std::uint8_t blackness, int strokeMode, int strokeKind, CIntPoint cloneOffset,
                  int finalFlag) override
    {
        CRenderCall c{Fake(nib), tile,         point,      variant,    {},          level,
                      colorMode, selector,     concentration, opacity, blackness,   strokeMode,
                      strokeKind, cloneOffset, finalFlag};
        std::memcpy(c.color, color, sizeof c.color);
        calls.push_back(c);
        return renderResult;
    }
    // The colour variation marks its input so that a test sees what it was given.
    void VaryDabColor(CBrushNib* nib, std::uint16_t* out, const std::uint16_t* color,
                      int colorMode) override
    {
        ++varied;
        lastColorMode = colorMode;
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<std::uint16_t>(color[i] + Fake(nib)->drawn.color[i]);
    }
    std::uint8_t VaryDabSize(CBrushNib* nib) override
    {
        ++varied;
        return Fake(nib)->drawn.variant;
    }
    std::uint8_t VaryDabConcentration(CBrushNib* nib) override
    {
        ++varied;
        return Fake(nib)->drawn.concentration;
    }
    std::uint8_t VaryDabBlackness(CBrushNib* nib) override
    {
        ++varied;
        return Fake(nib)->drawn.blackness;
    }
    int SampleAreaColor(CBrushNib*, IHistoryObject*, CIntPoint, CRealPoint, int, int,
                        std::uint16_t* out) override
    {
        ++sampled;
        std::memcpy(out, sample, sizeof sample);
        return sampleResult;
    }

    std::vector<CRenderCall> calls;
    int renderResult = 1;
    int varied = 0;
    int lastColorMode = -1;
    int sampled = 0;
    int sampleResult = 1;
    std::uint16_t sample[4] = {1000, 2000, 3000, 4000};
};

// An object with four levels and the stroke state; its journal is a map of record bytes that
// RecordStrokeStep rewrites.
class CStrokeTestObject final : public CTestHistoryObject, public IStrokeObject
{
public:
    CStrokeTestObject(int width, int height)
        : CTestHistoryObject(width, height, COLOR_MODE_RGB, CColor(), 4, 2)
    {
        for (int level = 1; level < 4; ++level)
            m_levels.emplace_back(new CTiledImage(width >> level, height >> level, 4,
                                                  COLOR_MODE_RGB, CColor(), 2));
    }
    CTiledImage* GetLevel(int level) const override
    {
        return level == 0 ? CTestHistoryObject::GetLevel(0) : m_levels[level - 1].get();
    }
    int GetLevelCount() const override { return 4; }

    void SetTextureSelector(std::int32_t v) override { selector = v; }
    std::int32_t GetTextureSelector() const override { return selector; }
    void SetBrushIndex(std::int16_t v) override { brushIndex = v; }
    std::int16_t GetBrushIndex() const override { return brushIndex; }
    void SetStrokeKind(std::int32_t v) override { kind = v; }
    std::int32_t GetStrokeKind() const override { return kind; }
    void SetPaintColor(const CColor& c) override { color = c; }
    CColor GetPaintColor() const override { return color; }
    void SetStrokeMode(std::int32_t v) override { mode = v; }
    std::int32_t GetStrokeMode() const override { return mode; }
    void SetVariationFlags(std::uint8_t v) override { flags = v; }
    std::uint8_t GetVariationFlags() const override { return flags; }
    void SetSampleColor(std::int32_t v) override { sampleColor = v; }
    std::int32_t GetSampleColor() const override { return sampleColor; }
    void SetCloneOffset(CIntPoint p) override { cloneOffset = p; }
    CIntPoint GetCloneOffset() const override { return cloneOffset; }
    CBrushNib* GetStrokeBrush(int index) const override
    {
        return index >= 0 && index < static_cast<int>(brushes.size()) ? Nib(brushes[index])
                                                                       : nullptr;
    }
    int RecordStrokeStep(int index, const std::uint8_t* bytes, int length) override
    {
        ++rewrites;
        if (failRewrite)
            return 0;
        std::vector<std::uint8_t>& record = journal[index];
        EXPECT_GE(static_cast<int>(record.size()), length);
        std::memcpy(record.data(), bytes, static_cast<size_t>(length));
        return 1;
    }

    std::int32_t selector = 0;
    std::int16_t brushIndex = 0;
    std::int32_t kind = 0;
    CColor color;
    std::int32_t mode = 0;
    std::uint8_t flags = 0;
    std::int32_t sampleColor = 0;
    CIntPoint cloneOffset;
    std::vector<CFakeBrush*> brushes;
    std::map<int, std::vector<std::uint8_t>> journal;
    int rewrites = 0;
    int failRewrite = 0;

private:
    std::vector<std::unique_ptr<CTiledImage>> m_levels;
};

class StrokeOperationsTest : public CEngineTest
{
protected:
    void RegisterFactories() override { ASSERT_TRUE(RegisterStrokeOperations()); }
    void SetUp() override
    {
        CEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_object.reset(new CStrokeTestObject(600, 400));
        ASSERT_TRUE(m_object->IsValid());
        m_brush.params[8] = 50;   // opacity
        m_brush.params[14] = 20;  // blackness
        m_brush.params[17] = 100; // concentration
        m_object->brushes.push_back(&m_brush);
        g_strokeDabRendererService.Install(&m_renderer);
    }
    void TearDown() override
    {
        g_strokeDabRendererService.Remove();
        m_object.reset();
        CEngineTest::TearDown();
    }

    CTileOperation* Operation(OperationId id)
    {
        return m_registry->GetOperation(m_registry->FindPosition(id));
    }
    // A record of the journal at an index, padded to the record buffer.
    const std::uint8_t* Store(int index, const std::uint8_t* bytes, int length)
    {
        std::vector<std::uint8_t>& record = m_object->journal[index];
        record.assign(MAX_RECORD_BYTES, 0);
        std::memcpy(record.data(), bytes, static_cast<size_t>(length));
        m_lengths[index] = length;
        return record.data();
    }
    std::unique_ptr<CTileJob> Job(OperationId id, int index, int level, CIntPoint tile)
    {
        return std::make_unique<CTileJob>(m_object.get(), level, tile, index,
                                          m_object->journal[index].data(), Operation(id),
                                          m_lengths[index]);
    }

    std::unique_ptr<CStrokeTestObject> m_object;
    CFakeBrush m_brush;
    CFakeRenderer m_renderer;
    std::map<int, int> m_lengths;
};

TEST_F(StrokeOperationsTest, TheSixOperationsAreRegistered)
{
    for (OperationId id : {OP_STROKE_BOUNDS, OP_STROKE_PARAMS, OP_STROKE_SETUP, OP_STROKE,
                           OP_DYNAMIC_STROKE, OP_STROKE_EXTENT})
    {
        ASSERT_NE(nullptr, Operation(id)) << id;
        EXPECT_EQ(id == OP_STROKE_EXTENT ? 1 : 0, Operation(id)->IsInterruptible()) << id;
    }
    const std::uint8_t zeros[MAX_RECORD_BYTES] = {};
    EXPECT_EQ(1, Operation(OP_STROKE_PARAMS)->IsRecordExecutable(zeros, 56));
    EXPECT_EQ(0, Operation(OP_STROKE_PARAMS)->IsRecordExecutable(zeros, 55));
    EXPECT_EQ(0, Operation(OP_STROKE_BOUNDS)->IsRecordExecutable(zeros, 19));
    EXPECT_EQ(0, Operation(OP_STROKE_SETUP)->IsRecordExecutable(zeros, 27));
    EXPECT_EQ(0, Operation(OP_STROKE_EXTENT)->IsRecordExecutable(zeros, 23));
    EXPECT_EQ(1, Operation(OP_STROKE)->IsRecordExecutable(zeros, 6));
    EXPECT_EQ(0, Operation(OP_DYNAMIC_STROKE)->IsRecordExecutable(zeros, 5));
}

TEST(StrokeRectTest, LevelScalingRoundsOutwards)
{
    EXPECT_EQ(CIntRect(1, 1, 3, 3), ScaleStrokeRect(CIntRect(10, 10, 21, 21), 3));
    EXPECT_EQ(CIntRect(10, 10, 21, 21), ScaleStrokeRect(CIntRect(10, 10, 21, 21), 0));
    EXPECT_EQ(CIntRect(-2, -2, 1, 1), ScaleStrokeRect(CIntRect(-5, -5, 3, 3), 2));
}

TEST_F(StrokeOperationsTest, BoundsGuardsSkipTilesOutsideAtEveryLevel)
{
    CStrokeBoundsRecord bounds;
    bounds.bounds = CIntRect(100, 100, 300, 140);
    bounds.count = 7;
    std::uint8_t bytes[STROKE_BOUNDS_RECORD_BYTES];
    EncodeStrokeBoundsRecord(bounds, bytes);
    Store(1, bytes, STROKE_BOUNDS_RECORD_BYTES);
    CStrokeParamsRecord params;
    params.bounds = bounds.bounds;
    params.count = 9;
    std::uint8_t paramBytes[STROKE_PARAMS_RECORD_BYTES];
    EncodeStrokeParamsRecord(params, paramBytes);
    Store(2, paramBytes, STROKE_PARAMS_RECORD_BYTES);

    struct Case
    {
        int level;
        CIntPoint tile;
        int affects;
    };
    const Case cases[] = {
        {0, {0, 0}, 1}, {0, {2, 0}, 1}, {0, {3, 0}, 0}, {0, {1, 1}, 1}, {0, {1, 2}, 0},
        // (50, 50) - (150, 70)
        {1, {0, 0}, 1}, {1, {1, 0}, 1}, {1, {2, 0}, 0}, {1, {0, 1}, 0},
        // (25, 25) - (75, 35) and (12, 12) - (38, 18)
        {2, {0, 0}, 1}, {2, {1, 0}, 0}, {3, {0, 0}, 1}, {3, {1, 1}, 0},
    };
    for (const Case& c : cases)
    {
        auto job = Job(OP_STROKE_BOUNDS, 1, c.level, c.tile);
        EXPECT_EQ(c.affects, job->AffectsTile()) << c.level << " " << c.tile;
        EXPECT_EQ(7, job->GetSkipCount());
        auto paramsJob = Job(OP_STROKE_PARAMS, 2, c.level, c.tile);
        EXPECT_EQ(c.affects, paramsJob->AffectsTile()) << c.level << " " << c.tile;
        EXPECT_EQ(9, paramsJob->GetSkipCount());
    }
}

TEST_F(StrokeOperationsTest, ParamsRecordLoadsTheStrokeStateAndPreparesTheBrush)
{
    m_brush.params[21] = 0;
    CStrokeParamsRecord r;
    r.bounds = CIntRect(0, 0, 50, 50);
    r.textureSelector = 0x40000001;
    r.stampOffset = CIntPoint(-5, 7);
    r.brushIndex = 0;
    r.paintMode = 3;
    r.color[0] = 11;
    r.color[3] = 44;
    r.maskMode = 2;
    r.variationFlags = 0x13;
    std::uint8_t bytes[STROKE_PARAMS_RECORD_BYTES];
    EncodeStrokeParamsRecord(r, bytes);
    Store(2, bytes, STROKE_PARAMS_RECORD_BYTES);
    auto job = Job(OP_STROKE_PARAMS, 2, 1, CIntPoint(0, 0));
    ASSERT_EQ(1, job->Execute(0, nullptr));
    EXPECT_EQ(0x40000001, m_object->selector);
    EXPECT_EQ(0, m_object->brushIndex);
    EXPECT_EQ(3, m_object->kind);
    EXPECT_EQ(CColor(11, 0, 0, 44), m_object->color);
    EXPECT_EQ(2, m_object->mode);
    EXPECT_EQ(0x13, m_object->flags);
    EXPECT_EQ(CIntPoint(-5, 7), m_object->cloneOffset);
    EXPECT_EQ(1, m_brush.prepared);

    // Without a brush at the index the preparation is skipped and the record still succeeds.
    r.brushIndex = 4;
    EncodeStrokeParamsRecord(r, bytes);
    Store(2, bytes, STROKE_PARAMS_RECORD_BYTES);
    ASSERT_EQ(1, Job(OP_STROKE_PARAMS, 2, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    EXPECT_EQ(4, m_object->brushIndex);
    EXPECT_EQ(1, m_brush.prepared);
}

TEST_F(StrokeOperationsTest, ParamsRecordNeedsThePreviousStateOfErasingStampingAndStyles)
{
    struct Case
    {
        int paintMode, brushIndex, style;
        int needs;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 0}, {3, 0, 0, 1},
        {0, 0, 4, 1}, {0, 5, 4, 0}, {2, 0, 4, 0},
    };
    for (const Case& c : cases)
    {
        m_brush.params[21] = c.style;
        CStrokeParamsRecord r;
        r.paintMode = c.paintMode;
        r.brushIndex = static_cast<std::int16_t>(c.brushIndex);
        std::uint8_t bytes[STROKE_PARAMS_RECORD_BYTES];
        EncodeStrokeParamsRecord(r, bytes);
        EXPECT_EQ(c.needs, Operation(OP_STROKE_PARAMS)->NeedsPreviousState(bytes, m_object.get()))
            << c.paintMode << " " << c.brushIndex << " " << c.style;
    }
}

TEST_F(StrokeOperationsTest, SetupRecordLoadsTheStateOfAGeneratedStroke)
{
    m_object->kind = 3;
    m_object->cloneOffset = CIntPoint(9, 9);
    CStrokeSetupRecord r;
    r.textureSelector = -1;
    r.brushIndex = 0;
    r.colorSampling = 1;
    r.color[1] = 500;
    r.maskMode = 1;
    r.variationFlags = 4;
    std::uint8_t bytes[STROKE_SETUP_RECORD_BYTES];
    EncodeStrokeSetupRecord(r, bytes);
    Store(3, bytes, STROKE_SETUP_RECORD_BYTES);
    // Every tile runs it: there is no guard.
    auto job = Job(OP_STROKE_SETUP, 3, 2, CIntPoint(1, 1));
    EXPECT_EQ(1, job->AffectsTile());
    ASSERT_EQ(1, job->Execute(0, nullptr));
    EXPECT_EQ(-1, m_object->selector);
    EXPECT_EQ(0, m_object->kind);
    EXPECT_EQ(1, m_object->sampleColor);
    EXPECT_EQ(CColor(0, 500, 0, 0), m_object->color);
    EXPECT_EQ(1, m_object->mode);
    EXPECT_EQ(4, m_object->flags);
    EXPECT_EQ(CIntPoint(9, 9), m_object->cloneOffset);
    EXPECT_EQ(1, m_brush.prepared);
}

// A live dab with size scale 1 and a 10 x 10 footprint at (60, 10): level-0 pixels
// (120, 20) - (140, 40), across the first two tiles of level 0.
class StrokeDabTest : public StrokeOperationsTest
{
protected:
    void SetUp() override
    {
        StrokeOperationsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_brush.sizeScale = 1;
        m_object->color = CColor(100, 200, 300, 400);
        m_object->selector = 77;
        m_object->mode = 2;
        m_object->kind = 0;
        m_object->cloneOffset = CIntPoint(-5, 7);
    }
    void StoreLiveDab(int index, int flags)
    {
        CLiveDabRecord dab{};
        dab.position = CRealPoint(60.0, 10.0);
        dab.color[0] = 1;
        dab.color[1] = 2;
        dab.color[2] = 3;
        dab.color[3] = 4;
        dab.variant = 5;
        dab.concentration = 6;
        dab.blackness = 7;
        dab.flags = static_cast<std::uint8_t>(flags);
        std::uint8_t bytes[MAX_DAB_RECORD_BYTES];
        Store(index, bytes, EncodeStrokeDabRecord(dab, bytes));
    }
};

TEST_F(StrokeDabTest, LiveDabWithoutVariationsTakesTheStrokeDefaults)
{
    m_object->flags = 0;
    StoreLiveDab(7, 0);
    ASSERT_EQ(1, Job(OP_STROKE, 7, 0, CIntPoint(1, 0))->Execute(0, nullptr));
    ASSERT_EQ(1u, m_renderer.calls.size());
    const CRenderCall& c = m_renderer.calls[0];
    EXPECT_EQ(&m_brush, c.brush);
    EXPECT_EQ(CIntPoint(1, 0), c.tile);
    EXPECT_EQ(CRealPoint(120.0, 20.0), c.point);
    EXPECT_EQ(0, c.variant);
    EXPECT_EQ(CColor(100, 200, 300, 400), CColor(c.color[0], c.color[1], c.color[2], c.color[3]));
    EXPECT_EQ(0, c.level);
    EXPECT_EQ(COLOR_MODE_RGB, c.colorMode);
    EXPECT_EQ(77, c.selector);
    EXPECT_EQ(255, c.concentration);
    EXPECT_EQ(127, c.opacity);
    EXPECT_EQ(51, c.blackness);
    EXPECT_EQ(2, c.strokeMode);
    EXPECT_EQ(0, c.strokeKind);
    EXPECT_EQ(CIntPoint(-5, 7), c.cloneOffset);
    EXPECT_EQ(0, c.finalFlag);
}

TEST_F(StrokeDabTest, LiveDabSkipsTilesItMissesAtEachLevel)
{
    m_object->flags = 0;
    StoreLiveDab(7, 0);
    struct Case
    {
        int level;
        CIntPoint tile;
        bool renders;
        CRealPoint point;
    };
    const Case cases[] = {
        {0, {0, 0}, true, {120.0, 20.0}},  {0, {1, 0}, true, {120.0, 20.0}},
        {0, {2, 0}, false, {}},            {0, {0, 1}, false, {}},
        {1, {0, 0}, true, {60.0, 10.0}},   {1, {1, 0}, false, {}},
        {2, {0, 0}, true, {30.0, 5.0}},    {3, {0, 0}, true, {15.0, 2.5}},
        {3, {1, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        m_renderer.calls.clear();
        EXPECT_EQ(1, Job(OP_STROKE, 7, c.level, c.tile)->Execute(0, nullptr));
        ASSERT_EQ(c.renders ? 1u : 0u, m_renderer.calls.size()) << c.level << " " << c.tile;
        if (c.renders)
        {
            EXPECT_EQ(c.point, m_renderer.calls[0].point) << c.level;
            EXPECT_EQ(c.level, m_renderer.calls[0].level);
        }
    }
    // The clone offset shifts arithmetically: (-5, 7) >> 3.
    m_renderer.calls.clear();
    Job(OP_STROKE, 7, 3, CIntPoint(0, 0))->Execute(0, nullptr);
    ASSERT_EQ(1u, m_renderer.calls.size());
    EXPECT_EQ(CIntPoint(-1, 0), m_renderer.calls[0].cloneOffset);
}

TEST_F(StrokeDabTest, LiveDabTakesTheRecordedVariationsAndTheFinalFlag)
{
    m_object->flags = 15 | DAB_SHIFT_HELD;
    m_object->kind = 3;
    StoreLiveDab(7, 15);
    ASSERT_EQ(17, m_lengths[7]);
    ASSERT_EQ(1, Job(OP_STROKE, 7, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    ASSERT_EQ(1u, m_renderer.calls.size());
    const CRenderCall& c = m_renderer.calls[0];
    EXPECT_EQ(CColor(1, 2, 3, 4), CColor(c.color[0], c.color[1], c.color[2], c.color[3]));
    EXPECT_EQ(5, c.variant);
    EXPECT_EQ(6, c.concentration);
    EXPECT_EQ(7, c.blackness);
    EXPECT_EQ(3, c.strokeKind);
    EXPECT_EQ(1, c.finalFlag);
}

TEST_F(StrokeDabTest, StyleBrushPaintsWithTheStrokeColourWhenBrushing)
{
    m_brush.params[21] = 5;
    m_object->flags = DAB_VARY_COLOR;
    StoreLiveDab(7, DAB_VARY_COLOR);
    ASSERT_EQ(1, Job(OP_STROKE, 7, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    m_object->kind = 3;
    ASSERT_EQ(1, Job(OP_STROKE, 7, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    ASSERT_EQ(2u, m_renderer.calls.size());
    EXPECT_EQ(100, m_renderer.calls[0].color[0]);
    EXPECT_EQ(1, m_renderer.calls[1].color[0]);
}

TEST_F(StrokeDabTest, DabWithoutABrushFails)
{
    m_object->brushIndex = 1;
    StoreLiveDab(7, 0);
    EXPECT_EQ(0, Job(OP_STROKE, 7, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    EXPECT_TRUE(m_renderer.calls.empty());
    // A record shorter than the stroke's flags call for is not read.
    m_object->brushIndex = 0;
    m_object->flags = 15;
    EXPECT_EQ(0, Job(OP_STROKE, 7, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    EXPECT_TRUE(m_renderer.calls.empty());
}

class DynamicDabTest : public StrokeDabTest
{
protected:
    void StoreDynamicDab(int index, int flags)
    {
        std::uint8_t bytes[MAX_DAB_RECORD_BYTES];
        Store(index, bytes, EncodeDynamicDabRecord(CRealPoint(60.0, 10.0), flags, bytes));
    }
    void SetUp() override
    {
        StrokeDabTest::SetUp();
        if (HasFatalFailure())
            return;
        m_brush.drawn.color[0] = 1;
        m_brush.drawn.color[1] = 1;
        m_brush.drawn.color[2] = 1;
        m_brush.drawn.color[3] = 1;
        m_brush.drawn.variant = 3;
        m_brush.drawn.concentration = 90;
        m_brush.drawn.blackness = 40;
    }
};

TEST_F(DynamicDabTest, WithoutVariationsNothingIsDrawnOrWrittenBack)
{
    m_object->flags = 0;
    StoreDynamicDab(8, 0);
    ASSERT_EQ(6, m_lengths[8]);
    ASSERT_EQ(1, Job(OP_DYNAMIC_STROKE, 8, 0, CIntPoint(1, 0))->Execute(0, nullptr));
    EXPECT_EQ(0, m_renderer.varied);
    EXPECT_EQ(0, m_object->rewrites);
    ASSERT_EQ(1u, m_renderer.calls.size());
    const CRenderCall& c = m_renderer.calls[0];
    EXPECT_EQ(100, c.color[0]);
    EXPECT_EQ(0, c.variant);
    EXPECT_EQ(255, c.concentration);
    EXPECT_EQ(51, c.blackness);
    EXPECT_EQ(CIntPoint(0, 0), c.cloneOffset);
    EXPECT_EQ(0, c.finalFlag);
}

TEST_F(DynamicDabTest, FirstExecutionDrawsOnceAndEveryLevelRepeatsIt)
{
    m_object->flags = 15;
    StoreDynamicDab(8, 15);
    ASSERT_EQ(18, m_lengths[8]);
    // First at level 2, then at level 0 on both tiles the dab touches.
    ASSERT_EQ(1, Job(OP_DYNAMIC_STROKE, 8, 2, CIntPoint(0, 0))->Execute(0, nullptr));
    EXPECT_EQ(4, m_renderer.varied);
    EXPECT_EQ(COLOR_MODE_RGB, m_renderer.lastColorMode);
    EXPECT_EQ(1, m_object->rewrites);
    const std::vector<std::uint8_t>& record = m_object->journal[8];
    EXPECT_EQ(1, record[6]);
    EXPECT_EQ(101, record[7]);
    EXPECT_EQ(3, record[15]);
    EXPECT_EQ(90, record[16]);
    EXPECT_EQ(40, record[17]);
    ASSERT_EQ(1, Job(OP_DYNAMIC_STROKE, 8, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    ASSERT_EQ(1, Job(OP_DYNAMIC_STROKE, 8, 0, CIntPoint(1, 0))->Execute(0, nullptr));
    EXPECT_EQ(4, m_renderer.varied);
    EXPECT_EQ(1, m_object->rewrites);
    ASSERT_EQ(3u, m_renderer.calls.size());
    for (const CRenderCall& c : m_renderer.calls)
    {
        EXPECT_EQ(CColor(101, 201, 301, 401),
                  CColor(c.color[0], c.color[1], c.color[2], c.color[3]));
        EXPECT_EQ(3, c.variant);
        EXPECT_EQ(90, c.concentration);
        EXPECT_EQ(40, c.blackness);
    }
    EXPECT_EQ(CRealPoint(30.0, 5.0), m_renderer.calls[0].point);
    EXPECT_EQ(CRealPoint(120.0, 20.0), m_renderer.calls[1].point);
}

TEST_F(DynamicDabTest, TilesTheDabMissesLeaveTheRecordUntouched)
{
    m_object->flags = 15;
    StoreDynamicDab(8, 15);
    ASSERT_EQ(1, Job(OP_DYNAMIC_STROKE, 8, 0, CIntPoint(2, 2))->Execute(0, nullptr));
    EXPECT_EQ(0, m_renderer.varied);
    EXPECT_EQ(0, m_object->rewrites);
    EXPECT_EQ(0, m_object->journal[8][6]);
}

TEST_F(DynamicDabTest, OnlyTheFlaggedFieldsAreDrawn)
{
    m_object->flags = DAB_VARY_CONCENTRATION;
    StoreDynamicDab(8, DAB_VARY_CONCENTRATION);
    ASSERT_EQ(8, m_lengths[8]);
    ASSERT_EQ(1, Job(OP_DYNAMIC_STROKE, 8, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    EXPECT_EQ(1, m_renderer.varied);
    EXPECT_EQ(1, m_object->journal[8][6]);
    EXPECT_EQ(90, m_object->journal[8][7]);
    ASSERT_EQ(1u, m_renderer.calls.size());
    EXPECT_EQ(100, m_renderer.calls[0].color[0]);
    EXPECT_EQ(0, m_renderer.calls[0].variant);
    EXPECT_EQ(90, m_renderer.calls[0].concentration);
    EXPECT_EQ(51, m_renderer.calls[0].blackness);
}

TEST_F(DynamicDabTest, FailedRewriteDrawsNothingAndLeavesTheMarkForTheNextExecution)
{
    m_object->flags = 15;
    StoreDynamicDab(8, 15);
    m_object->failRewrite = 1;
    EXPECT_EQ(0, Job(OP_DYNAMIC_STROKE, 8, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    EXPECT_TRUE(m_renderer.calls.empty());
    EXPECT_EQ(0, m_object->journal[8][6]);
    m_object->failRewrite = 0;
    EXPECT_EQ(1, Job(OP_DYNAMIC_STROKE, 8, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    EXPECT_EQ(2, m_object->rewrites);
    EXPECT_EQ(1, m_object->journal[8][6]);
    EXPECT_EQ(1u, m_renderer.calls.size());
}

TEST_F(DynamicDabTest, SampledColourStartsTheColourVariation)
{
    m_object->flags = DAB_VARY_COLOR;
    m_object->sampleColor = 1;
    StoreDynamicDab(8, DAB_VARY_COLOR);
    ASSERT_EQ(1, Job(OP_DYNAMIC_STROKE, 8, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    EXPECT_EQ(1, m_renderer.sampled);
    ASSERT_EQ(1u, m_renderer.calls.size());
    EXPECT_EQ(CColor(1001, 2001, 3001, 4001),
              CColor(m_renderer.calls[0].color[0], m_renderer.calls[0].color[1],
                     m_renderer.calls[0].color[2], m_renderer.calls[0].color[3]));

    // A failed sampling fails the execution, and the journal keeps its record.
    StoreDynamicDab(9, DAB_VARY_COLOR);
    m_renderer.sampleResult = 0;
    EXPECT_EQ(0, Job(OP_DYNAMIC_STROKE, 9, 0, CIntPoint(0, 0))->Execute(0, nullptr));
    EXPECT_EQ(0, m_object->journal[9][6]);
    EXPECT_EQ(1, m_object->rewrites);
    EXPECT_EQ(1u, m_renderer.calls.size());
}

// Stamp extent (100, 100) - (300, 200) copying from 200 pixels to the left.
class StrokeExtentTest : public StrokeOperationsTest
{
protected:
    void SetUp() override
    {
        StrokeOperationsTest::SetUp();
        if (HasFatalFailure())
            return;
        CStrokeExtentRecord r;
        r.bounds = CIntRect(100, 100, 300, 200);
        r.offset = CIntPoint(-200, 0);
        std::uint8_t bytes[STROKE_EXTENT_RECORD_BYTES];
        EncodeStrokeExtentRecord(r, bytes);
        Store(12, bytes, STROKE_EXTENT_RECORD_BYTES);
    }
    std::vector<CIntPoint> Tiles(bool inputs, int level, CIntPoint tile)
    {
        auto job = Job(OP_STROKE_EXTENT, 12, level, tile);
        CIntPoint* list = nullptr;
        int count = -1;
        EXPECT_EQ(1, inputs ? job->GetInputTiles(&list, &count)
                            : job->GetDependentTiles(&list, &count));
        std::vector<CIntPoint> tiles(list, list + (list ? count : 0));
        MemFree(list);
        return tiles;
    }
    int AtOffset(int level, CIntPoint tile)
    {
        auto job = Job(OP_STROKE_EXTENT, 12, level, tile);
        return static_cast<CStrokeExtentOperation*>(Operation(OP_STROKE_EXTENT))
            ->AffectsTileAtOffset(job.get());
    }
};

TEST_F(StrokeExtentTest, AffectsTheTilesOfTheBoundsAndOfTheirSource)
{
    EXPECT_EQ(1, Job(OP_STROKE_EXTENT, 12, 0, CIntPoint(1, 0))->AffectsTile());
    EXPECT_EQ(0, Job(OP_STROKE_EXTENT, 12, 0, CIntPoint(3, 0))->AffectsTile());
    EXPECT_EQ(0, AtOffset(0, CIntPoint(1, 0)));
    EXPECT_EQ(1, AtOffset(0, CIntPoint(0, 0)));
    EXPECT_EQ(1, AtOffset(0, CIntPoint(0, 1)));
    // Level 1: (50, 50) - (150, 100), offset -100.
    EXPECT_EQ(1, AtOffset(1, CIntPoint(0, 0)));
    EXPECT_EQ(0, AtOffset(1, CIntPoint(1, 0)));
}

TEST_F(StrokeExtentTest, InputTilesAreWhereTheTileReadsFrom)
{
    EXPECT_EQ(std::vector<CIntPoint>({{0, 0}}), Tiles(true, 0, CIntPoint(1, 0)));
    EXPECT_EQ(std::vector<CIntPoint>({{0, 1}, {1, 1}}), Tiles(true, 0, CIntPoint(2, 1)));
    // Moved off the level: nothing to read.
    EXPECT_TRUE(Tiles(true, 0, CIntPoint(0, 0)).empty());
}

TEST_F(StrokeExtentTest, DependentTilesAreTheTilesThatReadThisOne)
{
    // (200, 0) - (328, 128) within the bounds: (200, 100) - (300, 128).
    EXPECT_EQ(std::vector<CIntPoint>({{1, 0}, {2, 0}}), Tiles(false, 0, CIntPoint(0, 0)));
    EXPECT_TRUE(Tiles(false, 0, CIntPoint(1, 0)).empty());
    // Level 1: (100, 0) - (228, 128) within (50, 50) - (150, 100).
    EXPECT_EQ(std::vector<CIntPoint>({{0, 0}, {1, 0}}), Tiles(false, 1, CIntPoint(0, 0)));
}

} // namespace
