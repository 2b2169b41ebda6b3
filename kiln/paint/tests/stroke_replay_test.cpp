// Strokes painted live and recorded, and strokes generated along lines, replayed from the
// journal at levels 0 to 3: the replay gives the painted pixels, and undo and redo step the
// tiles back and forth.
#include "kiln/color/color_modes.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/object_strokes.h"
#include "kiln/document/object_transform.h"
#include "kiln/document/path_collection.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/testing/engine_test_support.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/testing/paint_test_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

struct CBrushCase
{
    const char* name;
    int params[BRUSH_PARAM_COUNT];
};

// Size 20, aspect 100, one size, concentration 100, spacing 25, one tip.
const CBrushCase BRUSHES[] = {
    {"hard round", {0, 0, 20, 1, 100, 0, 0, 1, 100, 25, 0, 0, 0, 0, 0, 1, 0, 100, 50, 0, 0, 0}},
    {"soft anti-aliased round",
     {0, 1, 20, 1, 100, 0, 60, 1, 100, 25, 0, 0, 0, 0, 0, 1, 0, 100, 50, 0, 0, 0}},
    {"soft half concentration",
     {0, 1, 20, 1, 100, 0, 100, 1, 50, 25, 0, 0, 0, 0, 0, 1, 0, 100, 50, 0, 0, 0}},
};

using Pixels = std::vector<int>;

class StrokeReplayTest : public CEngineFixture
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
    }
    void TearDown() override
    {
        m_objects.clear();
        m_nib.reset();
        FreeDabScratchTiles();
        CEngineFixture::TearDown();
    }

    void MakeBrush(const CBrushCase& brush, int level)
    {
        m_descriptor = std::make_unique<CBrushDescriptor>();
        for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
            m_descriptor->SetParam(i, brush.params[i]);
        // The brush is measured on the level it paints.
        m_descriptor->SetSizeScale(level);
        m_current.m_brush = m_descriptor.get();
        m_nib = std::make_unique<CBrushNib>(*m_descriptor, 1);
        ASSERT_TRUE(m_nib->EnsureDabCaches());
    }
    CObjectLayer* MakeCanvas()
    {
        return MakeObject(512, 384, COLOR_MODE_RGB, 3, 1, CColor(30, 60, 90, 0));
    }

    // Live dabs at the points of the level, as the dispatcher opens a stroke.
    void PaintLive(CObjectLayer* object, int level, const std::vector<CRealPoint>& points)
    {
        ASSERT_TRUE(object->RecordCheckpoint(1));
        // The painted tiles stand at the step the stroke opens.
        ASSERT_TRUE(UpdateLevelTiles(object, level));
        CTiledImage* image = object->GetLevel(level);
        const CIntRect range(0, 0, image->GetTileColumns() - 1, image->GetTileRows() - 1);
        CStrokeSample sample;
        sample.m_point = points.front();
        ASSERT_TRUE(m_nib->BeginDabStroke(object->GetBrushTable(), object, nullptr, level,
                                          &m_current.m_color, COLOR_MODE_RGB, 255, &sample, &range,
                                          PAINT_BRUSH, MASK_MODE_NORMAL, 0));
        for (const CRealPoint& p : points)
        {
            sample.m_point = p;
            int variant = -1;
            ASSERT_TRUE(m_nib->StampSample(&sample, &variant));
        }
        const CIntRect refresh(0, 0, 512, 384);
        ASSERT_TRUE(m_nib->EndDabStroke(nullptr, &refresh));
    }

    static Pixels Read(CObjectLayer* object, int level)
    {
        CTiledImage* image = object->GetLevel(level);
        Pixels pixels;
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < image->GetHeight(); ++y)
                for (int x = 0; x < image->GetWidth(); ++x)
                    pixels.push_back(LevelPixel(image, x, y, c));
        return pixels;
    }
    // The level's tiles made again from the object's history alone.
    static Pixels Replay(CObjectLayer* object, int level)
    {
        object->DiscardLevelTiles(level);
        EXPECT_TRUE(UpdateLevelTiles(object, level));
        return Read(object, level);
    }
    static int CountDiffering(const Pixels& a, const Pixels& b)
    {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n +
               static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    }
    // The positions of the object's generated dab records.
    static std::vector<CRealPoint> GeneratedDabs(CObjectLayer* object)
    {
        std::vector<CRealPoint> dabs;
        COperationJournal* journal = object->GetJournal();
        COperationRegistry* registry = GetOperationRegistry();
        for (int i = 0; i < journal->GetCount(); ++i)
        {
            std::uint8_t bytes[MAX_RECORD_BYTES];
            int position = 0;
            int length = 0;
            EXPECT_TRUE(journal->GetRecord(i, &position, bytes, &length));
            if (registry->GetIdAt(position) == OP_DYNAMIC_STROKE)
                dabs.push_back(DecodeDabPoint(bytes));
        }
        return dabs;
    }

    kiln_test::CTestStrokeBrushes& m_current = kiln_test::PaintTestServices().m_strokeBrushes;
    std::unique_ptr<CBrushDescriptor> m_descriptor;
    std::unique_ptr<CBrushNib> m_nib;
};

// A short curved run of dabs at fractional positions of the records' 1/256 grid, in pixels of
// any level.
std::vector<CRealPoint> StrokePoints()
{
    std::vector<CRealPoint> points;
    for (int i = 0; i < 12; ++i)
        points.emplace_back(5.25 + 2.5 * i, 7.75 + 38 * i * i / 256.0);
    return points;
}

TEST_F(StrokeReplayTest, ALiveStrokeReplaysToThePaintedPixelsAtEveryLevel)
{
    m_current.m_color = CColor(220, 30, 140, 0);
    for (const CBrushCase& brush : BRUSHES)
        for (int level = 0; level <= 3; ++level)
        {
            SCOPED_TRACE(testing::Message() << brush.name << ", level " << level);
            MakeBrush(brush, level);
            CObjectLayer* object = MakeCanvas();
            const Pixels before = Read(object, level);
            PaintLive(object, level, StrokePoints());
            const Pixels painted = Read(object, level);
            ASSERT_GT(CountDiffering(before, painted), 100) << "the stroke paints";
            EXPECT_EQ(CountDiffering(Replay(object, level), painted), 0);
        }
}

TEST_F(StrokeReplayTest, ALiveStrokeOffTheRecordsGridReplaysToThePaintedPixels)
{
    // Positions the records cannot hold exactly (1/256 pixel): the live stroke paints its dabs
    // where the records put them.
    std::vector<CRealPoint> points;
    for (int i = 0; i < 12; ++i)
        points.emplace_back(5.3 + 2.5 * i, 7.75 + 0.15 * i * i);
    m_current.m_color = CColor(220, 30, 140, 0);
    for (const CBrushCase& brush : BRUSHES)
        for (int level = 0; level <= 3; ++level)
        {
            SCOPED_TRACE(testing::Message() << brush.name << ", level " << level);
            MakeBrush(brush, level);
            CObjectLayer* object = MakeCanvas();
            PaintLive(object, level, points);
            const Pixels painted = Read(object, level);
            EXPECT_EQ(CountDiffering(Replay(object, level), painted), 0);
        }
}

TEST_F(StrokeReplayTest, ALiveStrokeIsUndoneAndRedone)
{
    m_current.m_color = CColor(250, 250, 10, 0);
    for (int level = 0; level <= 3; ++level)
    {
        SCOPED_TRACE(testing::Message() << "level " << level);
        MakeBrush(BRUSHES[1], level);
        CObjectLayer* object = MakeCanvas();
        const Pixels before = Read(object, level);
        PaintLive(object, level, StrokePoints());
        const Pixels painted = Read(object, level);
        ASSERT_TRUE(object->Undo());
        ASSERT_TRUE(UpdateLevelTiles(object, level));
        EXPECT_EQ(CountDiffering(Read(object, level), before), 0) << "undone";
        ASSERT_TRUE(object->Redo());
        ASSERT_TRUE(UpdateLevelTiles(object, level));
        EXPECT_EQ(CountDiffering(Read(object, level), painted), 0) << "redone";
        EXPECT_EQ(CountDiffering(Replay(object, level), painted), 0) << "replayed after both";
    }
}

TEST_F(StrokeReplayTest, AGeneratedLineReplaysAsItsDabsPaintedLive)
{
    m_current.m_color = CColor(10, 200, 90, 0);
    for (const CBrushCase& brush : BRUSHES)
        for (int level = 0; level <= 3; ++level)
        {
            SCOPED_TRACE(testing::Message() << brush.name << ", level " << level);
            MakeBrush(brush, level);
            CObjectLayer* line = MakeCanvas();
            const Pixels before = Read(line, level);
            ASSERT_TRUE(line->StrokeLine(CRealPoint(12.5, 20.25), CRealPoint(47.75, 31.5),
                                         COLOR_MODE_RGB, level, 0, nullptr));
            ASSERT_TRUE(UpdateLevelTiles(line, level));
            const Pixels generated = Read(line, level);
            ASSERT_GT(CountDiffering(before, generated), 100) << "the line paints";
            const std::vector<CRealPoint> dabs = GeneratedDabs(line);
            ASSERT_GE(dabs.size(), 5u);

            CObjectLayer* live = MakeCanvas();
            PaintLive(live, level, dabs);
            EXPECT_EQ(CountDiffering(Read(live, level), generated), 0);
            EXPECT_EQ(CountDiffering(Replay(line, level), generated), 0) << "again";
        }
}

TEST_F(StrokeReplayTest, AStrokedPathReplaysAsItsDabsPaintedLive)
{
    m_current.m_color = CColor(90, 20, 240, 0);
    for (int level = 0; level <= 3; ++level)
    {
        SCOPED_TRACE(testing::Message() << "level " << level);
        MakeBrush(BRUSHES[1], level);
        CObjectLayer* stroked = MakeCanvas();
        stroked->SetPositionAtLevel(CIntPoint(16, 8), 0);
        // Document points at level 0, turning a corner.
        CPathCollection paths;
        ASSERT_TRUE(paths.AddAnchorToLastPath(CRealPoint(40, 30)));
        ASSERT_TRUE(paths.AddAnchorToLastPath(CRealPoint(200, 30)));
        ASSERT_TRUE(paths.AddAnchorToLastPath(CRealPoint(200, 150)));
        ASSERT_TRUE(stroked->StrokePaths(&paths, COLOR_MODE_RGB, level, 0));
        ASSERT_TRUE(UpdateLevelTiles(stroked, level));
        const Pixels generated = Read(stroked, level);
        const std::vector<CRealPoint> dabs = GeneratedDabs(stroked);
        ASSERT_GE(dabs.size(), 4u);

        CObjectLayer* live = MakeCanvas();
        PaintLive(live, level, dabs);
        EXPECT_EQ(CountDiffering(Read(live, level), generated), 0);
    }
}

TEST_F(StrokeReplayTest, AGeneratedLineIsUndoneAndRedone)
{
    MakeBrush(BRUSHES[0], 0);
    CObjectLayer* object = MakeCanvas();
    const Pixels before = Read(object, 0);
    ASSERT_TRUE(
        object->StrokeLine(CRealPoint(12, 20), CRealPoint(60, 20), COLOR_MODE_RGB, 0, 0, nullptr));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    const Pixels painted = Read(object, 0);
    ASSERT_TRUE(object->Undo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(CountDiffering(Read(object, 0), before), 0);
    ASSERT_TRUE(object->Redo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(CountDiffering(Read(object, 0), painted), 0);
}

} // namespace
