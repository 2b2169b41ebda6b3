// A generated stroke recorded into an image object and replayed at several levels through the
// stroke operations: the first execution of a dynamic dab writes its drawn values back into the
// object's journal once, and every later level and tile paints the same dab.
#include "kiln/document/brush_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/testing/object_engine_fixture.h"

#include "kiln/color/color_modes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// The brushes of these tests: a footprint at the size scale and the values their dynamics
// draw; a nib is a copy of its brush.
struct CFakeBrush
{
    CIntPoint footprint{10, 10};
    std::uint8_t variant = 3;
    std::uint8_t concentration = 90;
    std::uint8_t blackness = 40;
};

CFakeBrush* Fake(const void* p)
{
    return static_cast<CFakeBrush*>(const_cast<void*>(p));
}

struct CDab
{
    int level;
    CIntPoint tile;
    CRealPoint point;
    std::uint16_t color[4];
    int variant, concentration, blackness;
};

class CFakeBrushEngine final : public IBrushEngine, public IStrokeDabRenderer
{
public:
    CBrushNib* MakeNib(const CBrushDescriptor* d, int) override
    {
        return reinterpret_cast<CBrushNib*>(new CFakeBrush(*Fake(d)));
    }
    void DeleteNib(CBrushNib* nib) override { delete Fake(nib); }
    int BuildDabCaches(CBrushNib*) override { return 1; }
    void ReleaseDabCaches(CBrushNib*) override {}
    CBrushDescriptor* GetDescriptor(CBrushNib* nib) override
    {
        return reinterpret_cast<CBrushDescriptor*>(nib);
    }
    int DescriptorsEqual(const CBrushDescriptor* a, const CBrushDescriptor* b) override
    {
        return Fake(a)->footprint == Fake(b)->footprint;
    }
    void PremultiplyTransform(CBrushDescriptor*, const CMatrix2x2&) override {}
    long DabCacheTiles(CBrushNib*) override { return 0; }
    CBrushDescriptor* NewDescriptor() override
    {
        return reinterpret_cast<CBrushDescriptor*>(new CFakeBrush);
    }
    void DeleteDescriptor(CBrushDescriptor* d) override { delete Fake(d); }
    int ReadDescriptor(CBrushDescriptor*, int) override { return 0; }
    int WriteDescriptor(const CBrushDescriptor*, int) override { return 0; }

    int GetSizeScale(CBrushNib*) override { return 0; }
    CIntPoint GetFootprint(CBrushNib* nib, int) override { return Fake(nib)->footprint; }
    int GetParam(CBrushNib*, int index) override { return index == 17 ? 100 : 0; }
    int PrepareStroke(CBrushNib*) override
    {
        ++prepared;
        return 1;
    }
    int RenderDab(CBrushNib*, IHistoryObject*, CIntPoint tile, CRealPoint point,
                  std::uint8_t variant, const std::uint16_t* color, int level, int,
                  std::int32_t, std::uint8_t concentration, std::uint8_t, std::uint8_t blackness,
                  int, int, CIntPoint, int) override
    {
        CDab dab{level, tile, point, {}, variant, concentration, blackness};
        std::memcpy(dab.color, color, sizeof dab.color);
        dabs.push_back(dab);
        return 1;
    }
    void VaryDabColor(CBrushNib*, std::uint16_t* out, const std::uint16_t* color, int) override
    {
        ++draws;
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<std::uint16_t>(color[i] + 7);
    }
    std::uint8_t VaryDabSize(CBrushNib* nib) override
    {
        ++draws;
        return Fake(nib)->variant;
    }
    std::uint8_t VaryDabConcentration(CBrushNib* nib) override
    {
        ++draws;
        return Fake(nib)->concentration;
    }
    std::uint8_t VaryDabBlackness(CBrushNib* nib) override
    {
        ++draws;
        return Fake(nib)->blackness;
    }
    int SampleAreaColor(CBrushNib*, IHistoryObject*, CIntPoint, CRealPoint, int, int,
                        std::uint16_t*) override
    {
        return 0;
    }

    std::vector<CDab> dabs;
    int draws = 0;
    int prepared = 0;
};

class StrokeReplayTest : public CEngineFixture
{
protected:
    void RegisterMore() override { ASSERT_TRUE(RegisterStrokeOperations()); }
    void SetUp() override
    {
        CEngineFixture::SetUp();
        if (HasFatalFailure())
            return;
        g_brushEngineService.Install(&m_engine);
        g_strokeDabRendererService.Install(&m_engine);
    }
    void TearDown() override
    {
        m_objects.clear();
        g_strokeDabRendererService.Remove();
        g_brushEngineService.Remove();
        CEngineFixture::TearDown();
    }
    // A set-up record and one dynamic dab at (120, 20) - (130, 30), across two tiles of level 0.
    CObjectLayer* RecordGeneratedStroke(int flags)
    {
        CObjectLayer* object = MakeObject(512, 256, COLOR_MODE_RGB, 3, 1);
        CFakeBrush brush;
        int index = object->GetBrushTable()->Add(reinterpret_cast<CBrushDescriptor*>(&brush));
        EXPECT_EQ(0, index);
        CStrokeSetupRecord setup;
        setup.brushIndex = static_cast<std::int16_t>(index);
        setup.color[0] = 100;
        setup.color[1] = 200;
        setup.color[2] = 300;
        setup.variationFlags = static_cast<std::uint8_t>(flags);
        std::uint8_t bytes[STROKE_SETUP_RECORD_BYTES];
        EncodeStrokeSetupRecord(setup, bytes);
        EXPECT_TRUE(object->RecordOperation(OP_STROKE_SETUP, bytes, STROKE_SETUP_RECORD_BYTES));
        std::uint8_t dab[MAX_DAB_RECORD_BYTES];
        int length = EncodeDynamicDabRecord(CRealPoint(120.0, 20.0), flags, dab);
        EXPECT_TRUE(object->RecordOperation(OP_DYNAMIC_STROKE, dab, length));
        m_dabIndex = object->GetJournal()->GetCount() - 1;
        return object;
    }
    std::vector<std::uint8_t> DabRecord(CObjectLayer* object)
    {
        std::uint8_t bytes[MAX_RECORD_BYTES];
        int position = 0;
        int length = 0;
        EXPECT_TRUE(object->GetJournal()->GetRecord(m_dabIndex, &position, bytes, &length));
        return std::vector<std::uint8_t>(bytes, bytes + length);
    }

    CFakeBrushEngine m_engine;
    int m_dabIndex = -1;
};

TEST_F(StrokeReplayTest, DynamicDabDrawsOnceAndEveryLevelPaintsTheSameValues)
{
    CObjectLayer* object = RecordGeneratedStroke(15);
    std::vector<std::uint8_t> record = DabRecord(object);
    ASSERT_EQ(18u, record.size());
    EXPECT_EQ(0, record[6]);

    ASSERT_TRUE(UpdateLevelTiles(object, 2));
    ASSERT_EQ(1u, m_engine.dabs.size());
    EXPECT_EQ(4, m_engine.draws);
    record = DabRecord(object);
    ASSERT_EQ(18u, record.size());
    const std::vector<std::uint8_t> drawn = {1, 107, 0, 207, 0, 51, 1, 7, 0, 3, 90, 40};
    EXPECT_EQ(drawn, std::vector<std::uint8_t>(record.begin() + 6, record.end()));
    // The position stays as recorded.
    EXPECT_EQ(CRealPoint(120.0, 20.0), DecodeDabPoint(record.data()));

    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    ASSERT_TRUE(UpdateLevelTiles(object, 3));
    EXPECT_EQ(4, m_engine.draws);
    ASSERT_EQ(4u, m_engine.dabs.size());
    for (const CDab& dab : m_engine.dabs)
    {
        EXPECT_EQ(107, dab.color[0]);
        EXPECT_EQ(207, dab.color[1]);
        EXPECT_EQ(307, dab.color[2]);
        EXPECT_EQ(3, dab.variant);
        EXPECT_EQ(90, dab.concentration);
        EXPECT_EQ(40, dab.blackness);
    }
    EXPECT_EQ(2, m_engine.dabs[0].level);
    EXPECT_EQ(CRealPoint(30.0, 5.0), m_engine.dabs[0].point);
    EXPECT_EQ(0, m_engine.dabs[1].level);
    EXPECT_EQ(CIntPoint(0, 0), m_engine.dabs[1].tile);
    EXPECT_EQ(CIntPoint(1, 0), m_engine.dabs[2].tile);
    EXPECT_EQ(CRealPoint(120.0, 20.0), m_engine.dabs[2].point);
    EXPECT_EQ(3, m_engine.dabs[3].level);
    EXPECT_EQ(CRealPoint(15.0, 2.5), m_engine.dabs[3].point);
}

TEST_F(StrokeReplayTest, StrokeWithoutVariationsLeavesItsJournalAlone)
{
    CObjectLayer* object = RecordGeneratedStroke(0);
    const std::vector<std::uint8_t> before = DabRecord(object);
    ASSERT_EQ(6u, before.size());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(0, m_engine.draws);
    EXPECT_EQ(before, DabRecord(object));
    ASSERT_EQ(2u, m_engine.dabs.size());
    EXPECT_EQ(100, m_engine.dabs[0].color[0]);
    EXPECT_EQ(255, m_engine.dabs[0].concentration);
    EXPECT_EQ(0, m_engine.dabs[0].blackness);
}

} // namespace
