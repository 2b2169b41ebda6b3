// Recording, undo and redo, and the replay of an object's history through the engine.
#include "kiln/document/object_layer.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/memory.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/tiles/state_stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using engine_test::CEngineTest;
using engine_test::JournalIds;
using engine_test::LevelPixel;

struct CExecution
{
    int id;
    CIntPoint tile;
    int index;
    bool operator==(const CExecution& o) const
    {
        return id == o.id && tile == o.tile && index == o.index;
    }
};

std::vector<CExecution> g_log;
int g_failNext = 0;
// Which tile lists the list-failing operation cannot allocate.
enum
{
    FAIL_NO_LIST = 0,
    FAIL_INPUT_LIST = 1,
    FAIL_DEPENDENT_LIST = 2
};
int g_failLists = FAIL_NO_LIST;

// Adds one to pixel (0, 0) of channel 0 of the tile and logs the execution.
class CCountingOperation : public CTileOperation
{
public:
    CCountingOperation(int id, int interruptible) : m_id(id), m_interruptible(interruptible) {}
    int Execute(CTileJob* job, int, int*) override
    {
        if (!job->KeepSpareState())
            return 0;
        CTile* plane = job->GetChannelTile(0);
        if (!plane || !plane->Lock())
            return 0;
        plane->SetPixel(0, 0, static_cast<std::uint8_t>(plane->GetPixel(0, 0) + 1));
        plane->MarkDirty();
        plane->Unlock();
        if (g_failNext > 0)
        {
            --g_failNext;
            return 0;
        }
        g_log.push_back({m_id, job->GetTilePos(), job->GetHistoryIndex()});
        return 1;
    }
    int IsInterruptible() override { return m_interruptible; }

private:
    int m_id;
    int m_interruptible;
};

// Reads its eight neighbours as of its record: they must all stand at its index.
class CNeighbourOperation : public CCountingOperation
{
public:
    CNeighbourOperation() : CCountingOperation(OP_MOTION_BLUR, 1) {}
    int Execute(CTileJob* job, int interruptible, int* cancelled) override
    {
        CIntPoint t = job->GetTilePos();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                CIntPoint p(t.x + dx, t.y + dy);
                if (job->GetImage()->IsTileInGrid(p) && !job->GetHistoryTile(p, 0))
                    return 0;
            }
        return CCountingOperation::Execute(job, interruptible, cancelled);
    }
    int NeedsSpareState() override { return 1; }
    int GetInputTiles(CTileJob* job, CIntPoint** list, int* count) override
    {
        return ListNeighbourTiles(job, list, count);
    }
    int GetDependentTiles(CTileJob* job, CIntPoint** list, int* count) override
    {
        return ListNeighbourTiles(job, list, count);
    }
    int IsTileLocal() override { return 0; }
};

// Needs the state its group's checkpoint saved.
class CPreviousStateOperation : public CTileOperation
{
public:
    int NeedsPreviousState(const std::uint8_t*, IHistoryObject*) override { return 1; }
};

// Reads the tile to its right as of its record.
class CRightNeighbourOperation : public CTileOperation
{
public:
    int GetInputTiles(CTileJob* job, CIntPoint** list, int* count) override
    {
        auto* points = static_cast<CIntPoint*>(MemAlloc(sizeof(CIntPoint)));
        if (!points)
            return 0;
        points[0] = CIntPoint(job->GetTilePos().x + 1, job->GetTilePos().y);
        *list = points;
        *count = 1;
        return 1;
    }
};

// Reads its eight neighbours like a filter, but its lists cannot be had when told so.
class CListFailingOperation : public CCountingOperation
{
public:
    CListFailingOperation() : CCountingOperation(OP_EMBOSS, 1) {}
    int GetInputTiles(CTileJob* job, CIntPoint** list, int* count) override
    {
        if (g_failLists == FAIL_INPUT_LIST)
            return 0;
        return ListNeighbourTiles(job, list, count);
    }
    int GetDependentTiles(CTileJob* job, CIntPoint** list, int* count) override
    {
        if (g_failLists == FAIL_DEPENDENT_LIST)
            return 0;
        return ListNeighbourTiles(job, list, count);
    }
};

// Skips the next n records on tiles of column 1.
class CSkipOperation : public CTileOperation
{
public:
    int AffectsTile(CTileJob* job) override { return job->GetTilePos().x != 1; }
    int GetSkipCount(CTileJob* job) override { return job->GetIntParam(0); }
};

class HistoryTest : public CEngineTest
{
protected:
    void RegisterFactories() override
    {
        RegisterOperationFactory(OP_ADD_NOISE,
                                 []() -> CTileOperation*
                                 { return new CCountingOperation(OP_ADD_NOISE, 1); });
        RegisterOperationFactory(
            OP_STROKE, []() -> CTileOperation* { return new CCountingOperation(OP_STROKE, 0); });
        RegisterOperationFactory(OP_MOTION_BLUR,
                                 []() -> CTileOperation* { return new CNeighbourOperation; });
        RegisterOperationFactory(OP_PLUGIN_FILTER,
                                 []() -> CTileOperation* { return new CPreviousStateOperation; });
        RegisterOperationFactory(OP_WAVE,
                                 []() -> CTileOperation* { return new CRightNeighbourOperation; });
        RegisterOperationFactory(OP_EMBOSS,
                                 []() -> CTileOperation* { return new CListFailingOperation; });
        RegisterOperationFactory(OP_STROKE_BOUNDS,
                                 []() -> CTileOperation* { return new CSkipOperation; });
        RegisterOperationFactory(OP_GAUSSIAN_PASS_1,
                                 []() -> CTileOperation*
                                 { return new CCountingOperation(OP_GAUSSIAN_PASS_1, 1); });
        RegisterOperationFactory(OP_GAUSSIAN_PASS_2,
                                 []() -> CTileOperation*
                                 { return new CCountingOperation(OP_GAUSSIAN_PASS_2, 1); });
    }
    void SetUp() override
    {
        CEngineTest::SetUp();
        g_log.clear();
        g_failNext = 0;
        g_failLists = FAIL_NO_LIST;
    }
    void Make(int width, int height, int depth, int kilnMode = 0)
    {
        m_object.reset(
            new CObjectLayer(width, height, COLOR_MODE_GRAY, CColor(), 1, depth, kilnMode));
        ASSERT_TRUE(m_object && m_object->IsValid());
    }
    void TearDown() override
    {
        m_object.reset();
        CEngineTest::TearDown();
    }
    std::vector<int> Ids() { return JournalIds(m_object->GetJournal(), m_registry); }
    int Count(CIntPoint tile = CIntPoint(0, 0))
    {
        return LevelPixel(m_object->GetLevel(0), tile.x * 128, tile.y * 128, 0);
    }
    int Replay(int target, CIntPoint tile, int* budget, int interruptible = 0,
               int* cancelled = nullptr)
    {
        int local = 0;
        return m_object->RenderTileByReplay(target, tile, 0, interruptible,
                                            cancelled ? cancelled : &local, nullptr, budget);
    }

    std::unique_ptr<CObjectLayer> m_object;
};

// --- recording ---

TEST_F(HistoryTest, RecordsStoreRegistryPositionsAndMarkTheObjectModified)
{
    Make(100, 100, 3);
    EXPECT_FALSE(m_object->IsModified());
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_SET_CHANNEL_FLAG, 0, 7));
    // An id outside the table records as the operation that does nothing.
    ASSERT_TRUE(m_object->RecordInts(16));
    EXPECT_TRUE(m_object->IsModified());
    EXPECT_EQ(engine_test::JournalPositions(m_object->GetJournal()), (std::vector<int>{4, 47, 0}));
    EXPECT_EQ(m_object->GetHistoryStep(), 2);
    std::uint8_t bytes[MAX_RECORD_BYTES];
    int position = 0;
    int length = 0;
    ASSERT_TRUE(m_object->GetJournal()->GetRecord(1, &position, bytes, &length));
    EXPECT_EQ(length, 8);
    EXPECT_EQ(bytes[4], 7);
    // The operation that does nothing only moves the stamp on.
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 3);
}

TEST_F(HistoryTest, RecordsWhoseOperationCannotRunHereAreRefused)
{
    Make(100, 100, 3);
    // Registered ids whose operations come with later parts of the program.
    EXPECT_FALSE(m_object->RecordInts(OP_INVERT));
    EXPECT_FALSE(m_object->RecordInts(OP_CONVERT_MODE, 1, 0, 100, 256, 0));
    EXPECT_FALSE(m_object->RecordOperation(OP_SET_CHANNEL_FLAG, nullptr, 257));
    EXPECT_FALSE(m_object->RecordOperationInts(OP_SET_CHANNEL_FLAG, nullptr, -1));
    EXPECT_EQ(m_object->GetHistoryStep(), -1);
}

TEST_F(HistoryTest, NegativeIdsExpandTheirCompoundOperation)
{
    Make(100, 100, 3);
    const std::int32_t p[] = {5};
    ASSERT_TRUE(m_object->RecordOperationInts(OP_COMPOUND_GAUSSIAN_BLUR, p, 1));
    EXPECT_EQ(Ids(), (std::vector<int>{OP_GAUSSIAN_PASS_1, OP_GAUSSIAN_PASS_2}));
    std::uint8_t bytes[MAX_RECORD_BYTES];
    int position = 0;
    int length = 0;
    ASSERT_TRUE(m_object->GetJournal()->GetRecord(1, &position, bytes, &length));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(bytes[0], 5);
    // A negative id the table does not hold records nothing and says so.
    EXPECT_FALSE(m_object->RecordOperationInts(-106, p, 1));
    EXPECT_FALSE(m_object->RecordOperationInts(-1, p, 1));
    EXPECT_EQ(m_object->GetHistoryStep(), 1);
    // Simple Blur weights the centre 11 - p0 and divides by 19 - p0.
    ASSERT_TRUE(m_object->RecordOperationInts(OP_COMPOUND_SIMPLE_BLUR, p, 1));
    ASSERT_TRUE(m_object->GetJournal()->GetRecord(2, &position, bytes, &length));
    EXPECT_EQ(position, m_registry->FindPosition(OP_CONVOLVE_3X3));
    EXPECT_EQ(length, 44);
    EXPECT_EQ(bytes[16], 6);
    EXPECT_EQ(bytes[36], 14);
}

TEST_F(HistoryTest, CompoundStepThatCanNeverExecuteEndsTheExpansion)
{
    Make(100, 100, 3);
    // p0 = 19 makes Simple Blur's divisor 0.
    const std::int32_t p[] = {19};
    EXPECT_FALSE(m_object->RecordOperationInts(OP_COMPOUND_SIMPLE_BLUR, p, 1));
    EXPECT_EQ(m_object->GetHistoryStep(), -1);
    const std::int32_t sharpen[] = {11};
    EXPECT_FALSE(m_object->RecordOperationInts(OP_COMPOUND_SHARPEN, sharpen, 1));
    // An expression naming a parameter that was not given fails too.
    EXPECT_FALSE(m_object->RecordOperationInts(OP_COMPOUND_GAUSSIAN_BLUR, nullptr, 0));
    EXPECT_EQ(m_object->GetHistoryStep(), -1);
}

// --- undo and redo ---

TEST_F(HistoryTest, CheckpointsCountUpToTheUndoDepthLessOne)
{
    const struct
    {
        int depth;
        int checkpoints;
        int undoCount;
    } cases[] = {{1, 3, 0}, {2, 3, 1}, {5, 7, 4}, {5, 2, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.depth * 10 + c.checkpoints);
        Make(100, 100, c.depth);
        for (int i = 0; i < c.checkpoints; ++i)
            ASSERT_TRUE(m_object->RecordCheckpoint(0));
        EXPECT_EQ(m_object->GetUndoCount(), c.undoCount);
        EXPECT_TRUE(m_object->EndsWithCheckpoint());
        EXPECT_FALSE(m_object->HasChangesSinceCheckpoint());
    }
}

TEST_F(HistoryTest, UndoAndRedoAtTheDepthLimits)
{
    // Tile (0, 0) follows every step; tiles (1, 0) to (3, 0) are first computed after the undos
    // and redos and must end in the same state.
    Make(512, 100, 3);
    // Nothing to undo or redo: nothing recorded, success.
    EXPECT_TRUE(m_object->Undo());
    EXPECT_TRUE(m_object->Redo());
    EXPECT_EQ(m_object->GetHistoryStep(), -1);
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(m_object->RecordCheckpoint(0));
        ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
        ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    }
    ASSERT_EQ(m_object->GetUndoCount(), 2);
    ASSERT_TRUE(m_object->Undo());
    ASSERT_TRUE(m_object->Undo());
    EXPECT_EQ(m_object->GetUndoCount(), 0);
    EXPECT_EQ(m_object->GetRedoCount(), 2);
    // The third undo finds nothing left within the depth.
    int step = m_object->GetHistoryStep();
    ASSERT_TRUE(m_object->Undo());
    EXPECT_EQ(m_object->GetRedoCount(), 2);
    EXPECT_EQ(m_object->GetHistoryStep(), step);
    struct CCheck
    {
        int redosBefore;
        CIntPoint freshTile;
        int expected;
    };
    for (CCheck c : {CCheck{0, CIntPoint(1, 0), 2}, CCheck{1, CIntPoint(2, 0), 3},
                     CCheck{1, CIntPoint(3, 0), 4}})
    {
        SCOPED_TRACE(c.expected);
        for (int i = 0; i < c.redosBefore; ++i)
            ASSERT_TRUE(m_object->Redo());
        ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
        ASSERT_TRUE(m_object->UpdateTile(c.freshTile, 0, nullptr));
        EXPECT_EQ(Count(), c.expected);
        EXPECT_EQ(Count(c.freshTile), c.expected);
    }
    EXPECT_EQ(m_object->GetRedoCount(), 0);
    EXPECT_EQ(m_object->GetUndoCount(), 2);
    // With nothing parked a redo records nothing.
    step = m_object->GetHistoryStep();
    ASSERT_TRUE(m_object->Redo());
    EXPECT_EQ(m_object->GetHistoryStep(), step);
}

TEST_F(HistoryTest, ReleaseAllKeepsThePixelsAndTheUndoStates)
{
    Make(256, 100, 3);
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    for (CIntPoint tile : {CIntPoint(0, 0), CIntPoint(1, 0)})
        ASSERT_TRUE(m_object->UpdateTile(tile, 0, nullptr));
    m_object->ReleaseAll();
    EXPECT_EQ(m_object->GetJournal()->GetCount(), 0);
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(1, 0), 0);
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStack(1, 0)->GetStamp(1), 0);
    EXPECT_EQ(Count(CIntPoint(1, 0)), 1) << "the computed pixels are the starting state";
    EXPECT_EQ(m_object->GetUndoCount(), 1);
    // Undo and redo still find the states the tiles kept.
    ASSERT_TRUE(m_object->Undo());
    for (CIntPoint tile : {CIntPoint(0, 0), CIntPoint(1, 0)})
    {
        ASSERT_TRUE(m_object->UpdateTile(tile, 0, nullptr));
        EXPECT_EQ(Count(tile), 0);
    }
    ASSERT_TRUE(m_object->Redo());
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(1, 0), 0, nullptr));
    EXPECT_EQ(Count(CIntPoint(1, 0)), 2);
}

TEST_F(HistoryTest, NewRecordDiscardsTheRedoWithItsUndoRecords)
{
    Make(100, 100, 4);
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    ASSERT_TRUE(m_object->Undo());
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(Count(), 1);
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    EXPECT_EQ(m_object->GetRedoCount(), 0);
    EXPECT_EQ(Ids(), (std::vector<int>{4, OP_ADD_NOISE, 4}));
    // The tile went back to the new end of the history and replays from there.
    EXPECT_LE(m_object->GetLevel(0)->GetTileStampAt(0, 0), 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(Count(), 2);
    ASSERT_TRUE(m_object->Undo());
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(Count(), 1);
}

TEST_F(HistoryTest, UndoOfAStepThatReadsItsNeighboursTakesItOutForGood)
{
    Make(300, 300, 3);
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_MOTION_BLUR));
    int cancelled = 0;
    ASSERT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
    EXPECT_EQ(Count(), 2);
    EXPECT_FALSE(m_object->IsLastStepTileLocal());
    ASSERT_TRUE(m_object->Undo());
    EXPECT_EQ(m_object->GetRedoCount(), 0);
    EXPECT_EQ(m_object->GetUndoCount(), 1);
    EXPECT_EQ(Ids(), (std::vector<int>{4, OP_ADD_NOISE}));
    ASSERT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Count(CIntPoint(2, 2)), 1);
    EXPECT_TRUE(m_object->IsLastStepTileLocal());
}

TEST_F(HistoryTest, SetUndoLimitShrinksTheStacksAndTheCount)
{
    Make(200, 100, 8);
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(m_object->RecordCheckpoint(0));
        ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    }
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    ASSERT_TRUE(m_object->Undo());
    ASSERT_EQ(m_object->GetUndoCount(), 5);
    ASSERT_EQ(m_object->GetRedoCount(), 1);
    ASSERT_TRUE(m_object->SetUndoLimit(3));
    EXPECT_EQ(m_object->GetUndoCount(), 2);
    EXPECT_EQ(m_object->GetRedoCount(), 0);
    EXPECT_EQ(m_object->GetUndoDepth(), 3);
    CTileStateStack* stack = m_object->GetLevel(0)->GetTileStack(0, 0);
    EXPECT_EQ(stack->GetCapacity(), 3);
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(Count(), 5);
    ASSERT_TRUE(m_object->Undo());
    ASSERT_TRUE(m_object->Undo());
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(Count(), 3);
    EXPECT_FALSE(m_object->SetUndoLimit(0));
}

TEST_F(HistoryTest, DropLastStepTakesBackAnAbandonedStep)
{
    Make(100, 100, 3);
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    ASSERT_EQ(Count(), 2);
    ASSERT_TRUE(m_object->DropLastStep());
    EXPECT_EQ(m_object->GetUndoCount(), 1);
    EXPECT_EQ(Ids(), (std::vector<int>{4, OP_ADD_NOISE}));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(Count(), 1);
}

// --- replay ---

TEST_F(HistoryTest, NeighboursReplayInTheOrderTheEngineFixes)
{
    Make(384, 384, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_MOTION_BLUR));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    int budget = -1;
    // Tile (1, 1) to record 1: record 0 on itself, then record 0 on each neighbour in list
    // order (they are inputs of record 1), then record 1 on itself.
    ASSERT_TRUE(Replay(1, CIntPoint(1, 1), &budget));
    const CIntPoint neighbours[8] = {{0, 0}, {1, 0}, {2, 0}, {0, 1},
                                     {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    std::vector<CExecution> expected = {{OP_ADD_NOISE, {1, 1}, 0}};
    for (CIntPoint n : neighbours)
        expected.push_back({OP_ADD_NOISE, n, 0});
    expected.push_back({OP_MOTION_BLUR, {1, 1}, 1});
    EXPECT_EQ(g_log, expected);
    // Moving on to record 2, the tiles that read (1, 1) as of record 1 run record 1 first, each
    // bringing its own neighbours to record 0 before it.
    g_log.clear();
    ASSERT_TRUE(Replay(2, CIntPoint(1, 1), &budget));
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.back(), (CExecution{OP_ADD_NOISE, {1, 1}, 2}));
    int blurs = 0;
    for (const CExecution& e : g_log)
        blurs += e.id == OP_MOTION_BLUR ? 1 : 0;
    EXPECT_EQ(blurs, 8);
    for (CIntPoint n : neighbours)
        EXPECT_GE(m_object->GetLevel(0)->GetTileStamp(n), 2);
    // Every tile's record 1 saw its neighbours at record 1 (the operation fails otherwise) and
    // each record ran once per tile.
    g_log.clear();
    int cancelled = 0;
    ASSERT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Count(CIntPoint(c, r)), 3);
}

TEST_F(HistoryTest, ReplaysNestedTooDeeplyFailInsteadOfRunningOutOfStack)
{
    // Each record reads the tile to its right: replaying the first tile from scratch nests one
    // level deeper for every record, down the row.
    Make(128 * 120, 1, 1);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(m_object->RecordInts(OP_WAVE));
    int previous = SetReplayNestingLimit(60);
    EXPECT_FALSE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_LT(m_object->GetLevel(0)->GetTileStampAt(0, 0), 100);
    SetReplayNestingLimit(200);
    EXPECT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 100);
    EXPECT_EQ(SetReplayNestingLimit(previous), 200);
}

TEST_F(HistoryTest, DryRunCountsWhatTheReplayExecutes)
{
    Make(384, 256, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_MOTION_BLUR));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    int count = 0;
    ASSERT_TRUE(m_object->CountTileUpdateSteps(CIntPoint(1, 0), 0, &count));
    int budget = -1;
    ASSERT_TRUE(Replay(2, CIntPoint(1, 0), &budget));
    EXPECT_EQ(count, static_cast<int>(g_log.size()));
    // The dry run moves only its own stamps.
    EXPECT_EQ(m_object->GetLevel(0)->GetDryRunStamp(CIntPoint(1, 0)), 3);
    // From the current stamps on, nothing is left to count for that tile.
    m_object->BeginStepCount();
    count = 0;
    ASSERT_TRUE(m_object->CountTileUpdateSteps(CIntPoint(1, 0), 0, &count));
    EXPECT_EQ(count, 0);
}

TEST_F(HistoryTest, BudgetEndsASliceOnlyOnAnInterruptibleRecord)
{
    Make(100, 100, 2);
    // Non-interruptible then interruptible: both run in one slice of 1.
    ASSERT_TRUE(m_object->RecordInts(OP_STROKE));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    int budget = 1;
    ASSERT_TRUE(Replay(1, CIntPoint(0, 0), &budget));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 2);
    // Interruptible then non-interruptible: the slice ends after the first.
    Make(100, 100, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_STROKE));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    budget = 1;
    ASSERT_TRUE(Replay(2, CIntPoint(0, 0), &budget));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 1);
    // A slice of 2 runs the stroke without spending its last unit on it.
    budget = 2;
    ASSERT_TRUE(Replay(2, CIntPoint(0, 0), &budget));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 3);
    EXPECT_EQ(budget, 0);
    // Budget 0 returns at once; -1 never changes.
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    budget = 0;
    ASSERT_TRUE(Replay(3, CIntPoint(0, 0), &budget));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 3);
    budget = -1;
    ASSERT_TRUE(Replay(3, CIntPoint(0, 0), &budget));
    EXPECT_EQ(budget, -1);
    EXPECT_EQ(Count(), 4);
}

TEST_F(HistoryTest, MissingFlagAndBudgetMeanUncancelledAndUnlimited)
{
    Make(100, 100, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RenderTileByReplay(1, CIntPoint(0, 0), 0, 1, nullptr, nullptr, nullptr));
    EXPECT_EQ(Count(), 2);
    ASSERT_TRUE(m_object->UpdateLevel(0, 0, nullptr));
}

TEST_F(HistoryTest, CancelBeforeAnInterruptibleRecordKeepsTheStamp)
{
    Make(100, 100, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_STROKE));
    kiln_test::TestServices().m_progress.m_stopFromPoll = 1;
    int budget = -1;
    int cancelled = 0;
    ASSERT_TRUE(Replay(1, CIntPoint(0, 0), &budget, 1, &cancelled));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 0);
    // Without interruption allowed the poll is not asked.
    ASSERT_TRUE(Replay(1, CIntPoint(0, 0), &budget, 0, &cancelled));
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 2);
}

TEST_F(HistoryTest, SkippedRecordsAdvanceTheStampWithoutWork)
{
    Make(384, 128, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_STROKE_BOUNDS, 2));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    int cancelled = 0;
    ASSERT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
    EXPECT_EQ(Count(CIntPoint(0, 0)), 3);
    EXPECT_EQ(Count(CIntPoint(1, 0)), 1);
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(1, 0), 4);
}

TEST_F(HistoryTest, SkipCountPastTheEndOfTheHistoryStopsAtItsLastRecord)
{
    Make(384, 128, 2);
    // A damaged guard that claims far more records than the history holds.
    ASSERT_TRUE(m_object->RecordInts(OP_STROKE_BOUNDS, 50));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(1, 0), 0, nullptr));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(1, 0), 2);
    int count = 0;
    m_object->GetLevel(0)->ClearDryRunStamps();
    ASSERT_TRUE(m_object->CountTileUpdateSteps(CIntPoint(1, 0), 0, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_object->GetLevel(0)->GetDryRunStamp(CIntPoint(1, 0)), 2);
    // Work recorded later still reaches the tile.
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(1, 0), 0, nullptr));
    EXPECT_EQ(Count(CIntPoint(1, 0)), 1);
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(1, 0), 3);
}

TEST_F(HistoryTest, TileListsThatCannotBeHadFailTheReplayAndTheDryRun)
{
    struct CCase
    {
        int fail;
        int records;
    };
    // An input list is asked for the record itself; a dependent list only when the tile moves
    // past the record, so that case needs a record after it.
    for (CCase c : {CCase{FAIL_INPUT_LIST, 1}, CCase{FAIL_DEPENDENT_LIST, 2}})
    {
        SCOPED_TRACE(c.fail);
        Make(384, 384, 2);
        g_log.clear();
        ASSERT_TRUE(m_object->RecordInts(OP_EMBOSS));
        if (c.records > 1)
        {
            ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
        }
        g_failLists = c.fail;
        EXPECT_FALSE(m_object->UpdateTile(CIntPoint(1, 1), 0, nullptr));
        int count = 0;
        m_object->GetLevel(0)->ClearDryRunStamps();
        EXPECT_FALSE(m_object->CountTileUpdateSteps(CIntPoint(1, 1), 0, &count));
        // The record that needs the list never ran past it on this tile.
        EXPECT_LE(m_object->GetLevel(0)->GetTileStampAt(1, 1), 1);
        EXPECT_EQ(Count(CIntPoint(1, 1)), c.fail == FAIL_INPUT_LIST ? 0 : 1);
        g_failLists = FAIL_NO_LIST;
        ASSERT_TRUE(m_object->UpdateTile(CIntPoint(1, 1), 0, nullptr));
        EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(1, 1), c.records);
        EXPECT_EQ(Count(CIntPoint(1, 1)), c.records);
    }
}

TEST_F(HistoryTest, TileAtTheEndOfTheHistoryOrOutsideTheGridIsLeftAlone)
{
    Make(100, 100, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    g_log.clear();
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(m_object->UpdateTile(CIntPoint(1, 0), 0, nullptr));
    EXPECT_TRUE(m_object->UpdateTile(CIntPoint(-1, 0), 0, nullptr));
    EXPECT_FALSE(m_object->UpdateTile(CIntPoint(0, 0), 3, nullptr));
}

TEST_F(HistoryTest, FailedExecutionKeepsTheStampAndTheTileAndRunsOnceLater)
{
    Make(100, 100, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    int budget = -1;
    ASSERT_TRUE(Replay(0, CIntPoint(0, 0), &budget));
    g_failNext = 1;
    EXPECT_FALSE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 1);
    EXPECT_EQ(Count(), 1);
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(Count(), 2);
}

TEST_F(HistoryTest, DamagedRecordsFailTheReplayWithoutAdvancingTheStamp)
{
    Make(100, 100, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    // A position beyond the table, and one whose operation this build lacks.
    ASSERT_TRUE(m_object->GetJournal()->Retype(1, 200));
    EXPECT_FALSE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 1);
    ASSERT_TRUE(m_object->GetJournal()->Retype(1, -5));
    EXPECT_FALSE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    ASSERT_TRUE(m_object->GetJournal()->Retype(
        1, static_cast<std::int16_t>(m_registry->FindPosition(OP_INVERT))));
    EXPECT_FALSE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 1);
    // A page whose offsets were overwritten: the record cannot be fetched.
    ASSERT_TRUE(m_object->GetJournal()->Retype(
        1, static_cast<std::int16_t>(m_registry->FindPosition(OP_ADD_NOISE))));
    CTile* page = m_object->GetJournal()->GetFirstPage()->m_page;
    ASSERT_TRUE(page->Lock());
    page->GetData()[2] = 0xFF;
    page->GetData()[3] = 0xFF;
    page->MarkDirty();
    page->Unlock();
    EXPECT_FALSE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(m_object->GetLevel(0)->GetTileStampAt(0, 0), 1);
    EXPECT_EQ(Count(), 1);
}

TEST_F(HistoryTest, BlockUpdatesBringOnlyTheTilesTheBlockCovers)
{
    Make(512, 512, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->UpdateTilesUnderBlock(0, CIntPoint(-10, 5), CIntPoint(20, 20), 0));
    EXPECT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].tile, CIntPoint(0, 0));
    g_log.clear();
    ASSERT_TRUE(m_object->UpdateTilesUnderBlock(0, CIntPoint(120, 120), CIntPoint(16, 16), 0));
    ASSERT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log[0].tile, CIntPoint(1, 0));
    EXPECT_EQ(g_log[1].tile, CIntPoint(0, 1));
    EXPECT_EQ(g_log[2].tile, CIntPoint(1, 1));
    g_log.clear();
    ASSERT_TRUE(m_object->UpdateTilesUnderBlock(0, CIntPoint(600, 10), CIntPoint(16, 16), 0));
    ASSERT_TRUE(m_object->UpdateTilesUnderBlock(0, CIntPoint(-40, 10), CIntPoint(16, 16), 0));
    EXPECT_TRUE(g_log.empty());
    ASSERT_TRUE(m_object->UpdateTilesInRect(0, CIntRect(300, 300, 400, 310)));
    EXPECT_EQ(g_log.size(), 2u);
}

TEST_F(HistoryTest, CountingStepsInARectRecordsTheTilesTheReplayReaches)
{
    Make(640, 640, 2);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordInts(OP_MOTION_BLUR));
    ASSERT_TRUE(m_object->CountUpdateStepsInRect(CIntRect(256, 256, 300, 300)));
    // Tile (2, 2) reads its neighbours: the range grows by one tile on every side.
    EXPECT_EQ(m_object->GetLevel(0)->GetRequiredTiles(), CIntRect(1, 1, 3, 3));
    EXPECT_TRUE(g_log.empty());
}

// --- the checkpoint rewrite ---

TEST_F(HistoryTest, FullResolutionReplayRewritesAndRestoresTheCheckpoints)
{
    Make(100, 100, 4);
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->BeginFullResolutionReplay());
    EXPECT_EQ(m_object->GetUndoDepth(), 2);
    EXPECT_EQ(Ids(), (std::vector<int>{OP_ADD_NOISE, 15, OP_ADD_NOISE, 15, OP_ADD_NOISE, 14}));
    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
    EXPECT_EQ(Count(), 3);
    ASSERT_TRUE(m_object->EndFullResolutionReplay());
    EXPECT_EQ(m_object->GetUndoDepth(), 4);
    EXPECT_EQ(Ids(), (std::vector<int>{OP_ADD_NOISE, 4, OP_ADD_NOISE, 4, OP_ADD_NOISE, 0}));
}

TEST_F(HistoryTest, GroupsThatReadTheirSavedStateKeepTheirCheckpoint)
{
    Make(100, 100, 2);
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_PLUGIN_FILTER));
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->RecordCheckpoint(0));
    ASSERT_TRUE(m_object->RecordInts(OP_ADD_NOISE));
    ASSERT_TRUE(m_object->BeginFullResolutionReplay());
    // The group after one that kept its state releases it at its start.
    EXPECT_EQ(Ids(),
              (std::vector<int>{4, OP_PLUGIN_FILTER, 14, OP_ADD_NOISE, 15, OP_ADD_NOISE, 14}));
    ASSERT_TRUE(m_object->EndFullResolutionReplay());
    EXPECT_EQ(Ids(), (std::vector<int>{4, OP_PLUGIN_FILTER, 4, OP_ADD_NOISE, 4, OP_ADD_NOISE, 0}));
}

} // namespace
