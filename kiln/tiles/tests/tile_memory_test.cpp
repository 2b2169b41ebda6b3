#include "tile_test_support.h"

#include <fcntl.h>

#include <memory>

namespace
{

using TilePtr = std::unique_ptr<CTile>;

std::vector<TilePtr> MakeTiles(int n)
{
    std::vector<TilePtr> tiles;
    for (int i = 0; i < n; ++i)
        tiles.emplace_back(new CTile);
    return tiles;
}

// Replaces a descriptor by one that refuses reads and writes until the returned guard restores
// it.
class CBrokenDescriptor
{
public:
    explicit CBrokenDescriptor(int fd) : m_fd(fd), m_saved(::dup(fd))
    {
        int broken = ::open("/dev/null", O_RDONLY);
        ::dup2(broken, fd);
        ::close(broken);
    }
    ~CBrokenDescriptor()
    {
        ::dup2(m_saved, m_fd);
        ::close(m_saved);
    }

private:
    int m_fd;
    int m_saved;
};

class TileMemoryTest : public CTileMemoryTest
{
};

TEST_F(TileMemoryTest, NewTileIsSolidZeroAndFirstLockGivesZerosMarkedDirty)
{
    TilePtr tile(new CTile);
    EXPECT_TRUE(tile->IsSolidZero());
    EXPECT_FALSE(tile->IsResident());
    ASSERT_TRUE(tile->Lock());
    EXPECT_FALSE(tile->IsSolid());
    EXPECT_TRUE(tile->IsDirty());
    std::uint8_t value = 1;
    EXPECT_TRUE(tile->IsUniform(&value));
    EXPECT_EQ(value, 0);
    tile->Unlock();
    EXPECT_EQ(GetIdleTileCount(), 1);

    // Evicted unchanged, it is uniform and goes back to solid 0 without touching the swap file.
    ASSERT_TRUE(FreeMemoryForAllocation());
    EXPECT_TRUE(tile->IsSolidZero());
    EXPECT_FALSE(tile->IsResident());
    EXPECT_EQ(tile->GetStoredCopy(), nullptr);
    EXPECT_EQ(GetSwapGrowthBytes(), 0);
    EXPECT_EQ(GetIdleTileCount(), 0);
}

TEST_F(TileMemoryTest, NestedLocksEnterTheIdleListOnlyAfterTheLastUnlock)
{
    TilePtr tile(new CTile);
    int before = GetOutstandingTileLocks();
    ASSERT_TRUE(tile->Lock());
    ASSERT_TRUE(tile->Lock());
    EXPECT_EQ(tile->GetLockCount(), 2);
    EXPECT_EQ(GetOutstandingTileLocks(), before + 2);
    EXPECT_EQ(tile->Unlock(), 1);
    EXPECT_EQ(GetIdleTileCount(), 0);
    EXPECT_EQ(tile->Unlock(), 0);
    EXPECT_EQ(GetIdleTileCount(), 1);
    EXPECT_EQ(GetOutstandingTileLocks(), before);
    // An unlock too many changes nothing.
    EXPECT_EQ(tile->Unlock(), 0);
    EXPECT_EQ(GetIdleTileCount(), 1);
    EXPECT_EQ(GetOutstandingTileLocks(), before);
}

TEST_F(TileMemoryTest, OneTileMoreThanTheBudgetSwapsTheFirstAndReadsItBackClean)
{
    int n = GetTileBlocksLeft();
    ASSERT_EQ(n, 64);
    std::vector<TilePtr> tiles = MakeTiles(n + 1);
    for (int i = 0; i <= n; ++i)
        FillPattern(tiles[i].get(), i);
    EXPECT_EQ(GetTileBlocksLeft(), 0);
    EXPECT_EQ(GetSwapGrowthBytes(), TILE_BLOCK_BYTES);
    EXPECT_FALSE(tiles[0]->IsResident());
    EXPECT_NE(tiles[0]->GetStoredCopy(), nullptr);
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(tiles[i]->IsResident());

    ASSERT_TRUE(tiles[0]->Lock());
    EXPECT_FALSE(tiles[0]->IsDirty());
    tiles[0]->Unlock();
    EXPECT_TRUE(HasPattern(tiles[0].get(), 0));
    // Reading the first back evicted the second, which was dirty.
    EXPECT_FALSE(tiles[1]->IsResident());
    EXPECT_EQ(GetSwapGrowthBytes(), 2 * TILE_BLOCK_BYTES);
    EXPECT_TRUE(HasPattern(tiles[1].get(), 1));
}

TEST_F(TileMemoryTest, CleanTilesAreNotWrittenAgainAndDirtyOnesReuseTheirSlot)
{
    int n = GetTileBlocksLeft();
    std::vector<TilePtr> tiles = MakeTiles(n + 1);
    for (int i = 0; i <= n; ++i)
        FillPattern(tiles[i].get(), i);
    CSwapSlot* slot = tiles[0]->GetStoredCopy();
    ASSERT_NE(slot, nullptr);
    long offset = slot->m_offset;

    // Read back clean, then evicted again: no new write.
    ASSERT_TRUE(HasPattern(tiles[0].get(), 0));
    long grown = GetSwapGrowthBytes();
    for (int i = 2; i <= n; ++i)
        ASSERT_TRUE(HasPattern(tiles[i].get(), i));
    ASSERT_TRUE(HasPattern(tiles[1].get(), 1));
    EXPECT_FALSE(tiles[0]->IsResident());
    EXPECT_EQ(tiles[0]->GetStoredCopy(), slot);
    EXPECT_EQ(GetSwapGrowthBytes(), grown);

    // Changed after the read, it is rewritten into the same slot.
    FillPattern(tiles[0].get(), 99);
    for (int i = 1; i <= n; ++i)
        ASSERT_TRUE(tiles[i]->Lock());
    EXPECT_FALSE(tiles[0]->IsResident());
    EXPECT_EQ(tiles[0]->GetStoredCopy(), slot);
    EXPECT_EQ(slot->m_offset, offset);
    for (int i = 1; i <= n; ++i)
        tiles[i]->Unlock();
    EXPECT_TRUE(HasPattern(tiles[0].get(), 99));
}

TEST_F(TileMemoryTest, UniformVictimsBecomeSolidInsteadOfBeingWritten)
{
    int n = GetTileBlocksLeft();
    std::vector<TilePtr> tiles = MakeTiles(n + 1);
    ASSERT_TRUE(tiles[0]->Lock());
    std::fill(tiles[0]->GetData(), tiles[0]->GetData() + TILE_BLOCK_BYTES, 77);
    tiles[0]->MarkDirty();
    tiles[0]->Unlock();
    for (int i = 1; i <= n; ++i)
        FillPattern(tiles[i].get(), i);
    EXPECT_TRUE(tiles[0]->IsSolid());
    EXPECT_EQ(tiles[0]->GetSolidValue(), 77);
    EXPECT_EQ(GetSwapGrowthBytes(), 0);
}

TEST_F(TileMemoryTest, LockFailsWhenEveryBlockIsHeld)
{
    int n = GetTileBlocksLeft();
    std::vector<TilePtr> held = MakeTiles(n);
    for (auto& tile : held)
        ASSERT_TRUE(tile->Lock());
    TilePtr extra(new CTile);
    int locks = GetOutstandingTileLocks();
    EXPECT_FALSE(extra->Lock());
    EXPECT_EQ(GetOutstandingTileLocks(), locks);
    EXPECT_TRUE(extra->IsSolidZero());
    for (auto& tile : held)
        tile->Unlock();
    EXPECT_TRUE(extra->Lock());
    extra->Unlock();
}

TEST_F(TileMemoryTest, LockTilesUndoesItsLocksWhenTheThirdFails)
{
    int n = GetTileBlocksLeft();
    std::vector<TilePtr> held = MakeTiles(n - 2);
    for (auto& tile : held)
        ASSERT_TRUE(tile->Lock());
    std::vector<TilePtr> three = MakeTiles(3);
    CTile* raw[3] = {three[0].get(), three[1].get(), three[2].get()};
    EXPECT_FALSE(LockTiles(raw, 3));
    for (CTile* tile : raw)
        EXPECT_EQ(tile->GetLockCount(), 0);
    EXPECT_FALSE(LockTilePair(three[0].get(), nullptr));
    for (auto& tile : held)
        tile->Unlock();
    EXPECT_TRUE(LockTiles(raw, 3));
    UnlockTiles(raw, 3);
}

TEST_F(TileMemoryTest, AFailedSwapWriteFailsTheLockAndKeepsTheVictimsPixels)
{
    int n = GetTileBlocksLeft();
    std::vector<TilePtr> tiles = MakeTiles(n);
    for (int i = 0; i < n; ++i)
        FillPattern(tiles[i].get(), i);
    TilePtr extra(new CTile);
    {
        CBrokenDescriptor broken(GetPrimarySwapFile());
        EXPECT_FALSE(extra->Lock());
        EXPECT_TRUE(tiles[0]->IsResident());
        EXPECT_TRUE(tiles[0]->IsDirty());
        // The victim went back to the idle list, so it is not lost for later evictions.
        EXPECT_EQ(GetIdleTileCount(), n);
    }
    ASSERT_TRUE(extra->Lock());
    extra->Unlock();
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(HasPattern(tiles[i].get(), i));
}

TEST_F(TileMemoryTest, ASwapThatCannotGrowFailsTheLockAndIsExplainedOnce)
{
    int n = GetTileBlocksLeft();
    std::vector<TilePtr> tiles = MakeTiles(n);
    for (int i = 0; i < n; ++i)
        FillPattern(tiles[i].get(), i);
    TilePtr extra(new CTile);
    SetSwapSizeLimit(0);
    EXPECT_FALSE(extra->Lock());
    EXPECT_TRUE(tiles[0]->IsResident());
    EXPECT_TRUE(tiles[0]->IsDirty());
    EXPECT_EQ(GetUnstoredSwapTiles(), 1);
    EXPECT_TRUE(m_boxes.empty()) << "the lock itself says nothing";

    EXPECT_EQ(ReportSwapShortfall(), 1);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Insufficient Swap disk space to complete "
                                                "operation. An additional 16 K is required"});
    EXPECT_EQ(GetUnstoredSwapTiles(), 0);
    EXPECT_EQ(ReportSwapShortfall(), 0) << "once per shortfall";
    EXPECT_EQ(m_boxes.size(), 1u);

    SetSwapSizeLimit(-1);
    ASSERT_TRUE(extra->Lock());
    extra->Unlock();
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(HasPattern(tiles[i].get(), i));
    EXPECT_EQ(ReportSwapShortfall(), 0);
}

TEST_F(TileMemoryTest, AFailedSwapReadFailsTheLockAndALaterLockReadsAgain)
{
    int n = GetTileBlocksLeft();
    std::vector<TilePtr> tiles = MakeTiles(n + 1);
    for (int i = 0; i <= n; ++i)
        FillPattern(tiles[i].get(), i);
    ASSERT_FALSE(tiles[0]->IsResident());
    CSwapSlot* slot = tiles[0]->GetStoredCopy();
    // A spare block, so that the lock needs no eviction and only the read can fail.
    tiles[n]->Fill(0);
    ASSERT_EQ(GetSpareTileBlockCount(), 1);
    {
        CBrokenDescriptor broken(GetPrimarySwapFile());
        EXPECT_FALSE(tiles[0]->Lock());
        EXPECT_EQ(tiles[0]->GetStoredCopy(), slot);
        EXPECT_FALSE(tiles[0]->IsResident());
    }
    EXPECT_TRUE(HasPattern(tiles[0].get(), 0));
}

class TileMemoryLargeBudgetTest : public CTileMemoryTest
{
protected:
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        if (HasFatalFailure())
            return;
        // The purge tests mean something only with room for one tile past the idle limit.
        ASSERT_GE(GetTileBlocksLeft(), IDLE_TILE_LIMIT + 1);
    }
    long BudgetKB() const override { return (IDLE_TILE_LIMIT + 16 + 8) * 16; }
};

TEST_F(TileMemoryLargeBudgetTest, PurgeKeeps192IdleTilesAndEvictsTheLeastRecentlyUnlocked)
{
    std::vector<TilePtr> tiles = MakeTiles(IDLE_TILE_LIMIT + 1);
    for (int i = 0; i < IDLE_TILE_LIMIT; ++i)
        FillPattern(tiles[i].get(), i);
    ASSERT_EQ(GetIdleTileCount(), IDLE_TILE_LIMIT);
    EXPECT_TRUE(PurgeIdleTile());
    EXPECT_EQ(GetIdleTileCount(), IDLE_TILE_LIMIT);
    EXPECT_TRUE(tiles[0]->IsResident());

    FillPattern(tiles[IDLE_TILE_LIMIT].get(), IDLE_TILE_LIMIT);
    int spare = GetSpareTileBlockCount();
    EXPECT_TRUE(PurgeIdleTile());
    EXPECT_EQ(GetIdleTileCount(), IDLE_TILE_LIMIT);
    EXPECT_FALSE(tiles[0]->IsResident());
    EXPECT_TRUE(tiles[1]->IsResident());
    EXPECT_EQ(GetSpareTileBlockCount(), spare + 1);
    EXPECT_EQ(GetSwapGrowthBytes(), TILE_BLOCK_BYTES);
    EXPECT_TRUE(HasPattern(tiles[0].get(), 0));
}

TEST_F(TileMemoryLargeBudgetTest, PurgeMakesAUniformIdleTileSolid)
{
    std::vector<TilePtr> tiles = MakeTiles(IDLE_TILE_LIMIT + 1);
    ASSERT_TRUE(tiles[0]->Lock());
    tiles[0]->Unlock();
    for (int i = 1; i <= IDLE_TILE_LIMIT; ++i)
        FillPattern(tiles[i].get(), i);
    EXPECT_TRUE(PurgeIdleTile());
    EXPECT_TRUE(tiles[0]->IsSolidZero());
    EXPECT_EQ(GetSwapGrowthBytes(), 0);
}

TEST_F(TileMemoryTest, FreeMemoryForAllocationGivesTheSpareBlockToTheHeapForGood)
{
    TilePtr tile(new CTile);
    FillPattern(tile.get(), 3);
    tile->Fill(9); // the block goes to the spare pool
    ASSERT_EQ(GetSpareTileBlockCount(), 1);
    int left = GetTileBlocksLeft();
    int liveBefore = g_liveBlocks;
    EXPECT_TRUE(FreeMemoryForAllocation());
    EXPECT_EQ(GetSpareTileBlockCount(), 0);
    EXPECT_EQ(GetTileBlocksLeft(), left);
    EXPECT_EQ(g_liveBlocks, liveBefore - 2);
    // Nothing idle and nothing spare: nothing to give.
    EXPECT_FALSE(FreeMemoryForAllocation());
}

TEST_F(TileMemoryTest, FreeMemoryForAllocationWritesAChangedVictimToSwap)
{
    TilePtr tile(new CTile);
    FillPattern(tile.get(), 5);
    EXPECT_TRUE(FreeMemoryForAllocation());
    EXPECT_FALSE(tile->IsResident());
    EXPECT_EQ(GetSwapGrowthBytes(), TILE_BLOCK_BYTES);
    EXPECT_TRUE(HasPattern(tile.get(), 5));
}

TEST_F(TileMemoryTest, TheAllocatorRetriesOnceThroughTheTileMemory)
{
    EXPECT_EQ(g_memoryReclaimerService.Get(), &GetTileMemoryReclaimer());
    TilePtr tile(new CTile);
    FillPattern(tile.get(), 1);
    tile->Fill(1);
    ASSERT_EQ(GetSpareTileBlockCount(), 1);

    // The heap refuses once: the spare block is given up and the second request succeeds.
    CRefusingHeap::RefuseAfter(0, 1);
    void* block = MemAlloc(1000);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(GetSpareTileBlockCount(), 0);
    MemFree(block);

    // With nothing to give up there is no second request.
    int refusals = CRefusingHeap::Refusals();
    CRefusingHeap::RefuseAfter(0, 1);
    EXPECT_EQ(MemAlloc(1000), nullptr);
    EXPECT_EQ(CRefusingHeap::Refusals(), refusals + 1);
    CRefusingHeap::Disarm();
}

TEST_F(TileMemoryTest, FileBackedTilesDropTheirRecordWhenMarkedDirty)
{
    TilePtr tile(new CTile);
    ASSERT_TRUE(tile->Lock());
    ASSERT_TRUE(tile->SetFileRecord(5, 100));
    EXPECT_TRUE(tile->IsFileBacked());
    EXPECT_FALSE(tile->IsDirty());
    tile->MarkDirty();
    EXPECT_FALSE(tile->IsFileBacked());
    EXPECT_EQ(tile->GetStoredCopy(), nullptr);
    tile->Unlock();
}

TEST_F(TileMemoryTest, WorkTilesStayLockedForTheWholeRun)
{
    CTile* work[] = {GetBrushWorkTile(), GetTextureWorkTile(), GetLevelWorkTile(),
                     GetMaskWorkTile(),  GetJobWorkTile(0),    GetJobWorkTile(1),
                     GetJobWorkTile(2),  GetJobWorkTile(3)};
    for (CTile* tile : work)
    {
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->GetLockCount(), 1);
    }
    EXPECT_EQ(GetTileBlocksLeft(), 64);
}

TEST_F(TileMemoryTest, DeletingAHeldTileGivesBackItsBlockAndLocks)
{
    int locks = GetOutstandingTileLocks();
    CTile* tile = new CTile;
    ASSERT_TRUE(tile->Lock());
    tile->Delete(1);
    EXPECT_EQ(GetOutstandingTileLocks(), locks);
    EXPECT_EQ(GetSpareTileBlockCount(), 1);
    EXPECT_EQ(GetIdleTileCount(), 0);
}

TEST_F(TileMemoryTest, ChangesOfThePoolAreReportedToTheApplication)
{
    int& changes = kiln_test::TilesTestServices().m_tileMemoryClient.m_changes;
    changes = 0;
    TilePtr tile(new CTile);
    ASSERT_TRUE(tile->Lock()); // a new block
    tile->Unlock();
    tile->Fill(0); // back to the pool
    EXPECT_EQ(changes, 2);
}

class TileMemoryStartTest : public CTileMemoryTest
{
protected:
    bool StartsTileMemory() const override { return false; }
};

TEST_F(TileMemoryStartTest, APrimarySwapFileThatCannotBeMadeFailsTheStartCleanly)
{
    std::string bad = m_scratch.File("missing/deeper/Kiln.swp");
    int liveBlocks = g_liveBlocks;
    int liveHandles = g_liveGlobalHandles;
    EXPECT_FALSE(InitTileMemory(1024, bad.c_str(), bad.c_str()));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Could not open primary swap file '" +
                              PrivateFolder(m_scratch.File("missing/deeper")) + "/" +
                              ProcessSwapName("Kiln.swp") + "'\nThe folder kiln-" +
                              std::to_string(geteuid()) +
                              " cannot be used: No such file or directory");
    EXPECT_EQ(GetTilePackBuffer(), nullptr);
    EXPECT_EQ(GetBrushWorkTile(), nullptr);
    EXPECT_EQ(GetTileMemoryReclaimer().ReleaseForAllocation(), 0) << "nothing to give";
    EXPECT_EQ(g_liveBlocks, liveBlocks);
    EXPECT_EQ(g_liveGlobalHandles, liveHandles);
}

TEST_F(TileMemoryStartTest, ShutdownReleasesEverythingTheStartMade)
{
    int liveBlocks = g_liveBlocks;
    int liveHandles = g_liveGlobalHandles;
    ASSERT_TRUE(InitTileMemory(1024, PrimaryPath().c_str(), PrimaryPath().c_str()));
    std::string made = GetPrimarySwapPath();
    EXPECT_TRUE(std::filesystem::exists(made));
    ShutdownTileMemory();
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_EQ(g_liveBlocks, liveBlocks);
    EXPECT_EQ(g_liveGlobalHandles, liveHandles);
    EXPECT_EQ(GetTileMemoryReclaimer().ReleaseForAllocation(), 0) << "nothing to give";
}

TEST_F(TileMemoryStartTest, ATileOutlivingTheTileMemoryGivesItsMemoryToTheHeap)
{
    int liveBlocks = g_liveBlocks;
    ASSERT_TRUE(InitTileMemory(1024, PrimaryPath().c_str(), PrimaryPath().c_str()));
    CTile* tile = new CTile;
    FillPattern(tile, 1);
    ShutdownTileMemory();
    tile->Delete(1);
    EXPECT_EQ(g_liveBlocks, liveBlocks);
}

TEST_F(TileMemoryStartTest, ATileMemoryMadeInsideAnotherIsCurrentUntilItIsDeleted)
{
    ASSERT_EQ(CTileMemory::Current(), &m_tileMemory);
    ASSERT_TRUE(InitTileMemory(1024, PrimaryPath().c_str(), PrimaryPath().c_str()));
    const int outerBlocksLeft = GetTileBlocksLeft();
    const std::string outerSwap = GetPrimarySwapPath();
    {
        CTileMemory inner;
        EXPECT_EQ(CTileMemory::Current(), &inner);
        EXPECT_FALSE(inner.IsRunning());
        EXPECT_EQ(GetTileBlocksLeft(), 0) << "the inner memory has no budget of its own yet";
        EXPECT_EQ(GetTilePackBuffer(), nullptr);
        EXPECT_EQ(GetPrimarySwapPath(), nullptr);
        ASSERT_TRUE(inner.BuildProductTable());
        EXPECT_EQ(ProductOf(200, 128), 100);
    }
    EXPECT_EQ(CTileMemory::Current(), &m_tileMemory);
    EXPECT_EQ(GetTileBlocksLeft(), outerBlocksLeft);
    EXPECT_EQ(GetPrimarySwapPath(), outerSwap);
    EXPECT_NE(GetTilePackBuffer(), nullptr);
    ShutdownTileMemory();
}

TEST_F(TileMemoryStartTest, DeletingATileMemoryLeavesNoSwapFileOrBlockBehind)
{
    const int liveBlocks = g_liveBlocks;
    const int liveHandles = g_liveGlobalHandles;
    std::string made;
    {
        CTileMemory inner;
        ASSERT_TRUE(inner.Init(1024, PrimaryPath().c_str(), PrimaryPath().c_str()));
        made = GetPrimarySwapPath();
        std::vector<TilePtr> tiles = MakeTiles(3);
        for (TilePtr& tile : tiles)
            FillPattern(tile.get(), 7);
        EXPECT_EQ(GetIdleTileCount(), 3);
        tiles.clear();
        EXPECT_TRUE(std::filesystem::exists(made));
    }
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_EQ(g_liveBlocks, liveBlocks);
    EXPECT_EQ(g_liveGlobalHandles, liveHandles);
}

// --- the records' share of the budget ---------------------------------------------------------

int CountResident(const std::vector<TilePtr>& tiles)
{
    int n = 0;
    for (const TilePtr& tile : tiles)
        n += tile->IsResident() ? 1 : 0;
    return n;
}

// Bare tiles, records themselves, until the records take `more` blocks beyond those they take now.
std::vector<TilePtr> RecordsForMoreBlocks(int more)
{
    std::vector<TilePtr> records;
    int target = GetTileRecordBlocks() + more;
    while (GetTileRecordBlocks() < target)
        records.emplace_back(new CTile);
    return records;
}

TEST_F(TileMemoryTest, RecordsTakeTheirShareOfTheBudgetAndGiveItBack)
{
    int left = GetTileBlocksLeft();
    long bytes = GetTileRecordBytes();
    std::vector<TilePtr> records = RecordsForMoreBlocks(3);
    EXPECT_EQ(GetTileBlocksLeft(), left - 3);
    EXPECT_EQ(GetTileRecordBlocks(), GetTileRecordBytes() / TILE_BLOCK_BYTES);
    records.clear();
    EXPECT_EQ(GetTileRecordBytes(), bytes);
    EXPECT_EQ(GetTileBlocksLeft(), left);
}

TEST_F(TileMemoryTest, WithTheBudgetSpentRecordsEvictIdleTilesWhosePixelsStay)
{
    std::vector<TilePtr> tiles;
    while (GetTileBlocksLeft() > 0)
    {
        tiles.emplace_back(new CTile);
        FillPattern(tiles.back().get(), static_cast<int>(tiles.size()));
    }
    int resident = CountResident(tiles);
    std::vector<TilePtr> records = RecordsForMoreBlocks(2);
    EXPECT_EQ(CountResident(tiles), resident - 2);
    EXPECT_EQ(GetSpareTileBlockCount(), 0);
    EXPECT_GT(GetSwapGrowthBytes(), 0);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        EXPECT_TRUE(HasPattern(tiles[i].get(), static_cast<int>(i + 1))) << i;
    records.clear();
    EXPECT_EQ(GetTileRecordBlocks(), GetTileRecordBytes() / TILE_BLOCK_BYTES);
}

TEST_F(TileMemoryTest, WhileEveryTileIsLockedTheRecordsShareIsPaidByTheNextFreedBlock)
{
    std::vector<TilePtr> tiles;
    while (GetTileBlocksLeft() > 0)
    {
        tiles.emplace_back(new CTile);
        ASSERT_TRUE(tiles.back()->Lock());
    }
    ASSERT_EQ(GetIdleTileCount(), 0);
    int spare = GetSpareTileBlockCount();
    std::vector<TilePtr> records = RecordsForMoreBlocks(1);
    EXPECT_EQ(GetTileRecordBlocks(), GetTileRecordBytes() / TILE_BLOCK_BYTES);
    // The first block to come free goes to the heap; the next one to the spare pool.
    tiles.pop_back();
    EXPECT_EQ(GetSpareTileBlockCount(), spare);
    tiles.pop_back();
    EXPECT_EQ(GetSpareTileBlockCount(), spare + 1);
    // Nothing is owed any more: what the records give back goes to the budget again.
    int share = GetTileBlocksLeft() + GetTileRecordBlocks();
    records.clear();
    EXPECT_EQ(GetTileRecordBlocks(), GetTileRecordBytes() / TILE_BLOCK_BYTES);
    EXPECT_EQ(GetTileBlocksLeft() + GetTileRecordBlocks(), share);
}

TEST_F(TileMemoryTest, RecordsLeaveAQuarterOfTheBudgetToThePixels)
{
    int limit = static_cast<int>(BudgetKB() / 16 * 3 / 4);
    std::vector<TilePtr> records;
    while (GetTileRecordBytes() / TILE_BLOCK_BYTES < limit + 2)
        records.emplace_back(new CTile);
    EXPECT_EQ(GetTileRecordBlocks(), limit);
    std::vector<TilePtr> tiles = MakeTiles(4);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        FillPattern(tiles[i].get(), static_cast<int>(i));
    for (std::size_t i = 0; i < tiles.size(); ++i)
        EXPECT_TRUE(HasPattern(tiles[i].get(), static_cast<int>(i))) << i;
    records.clear();
    EXPECT_EQ(GetTileRecordBlocks(), GetTileRecordBytes() / TILE_BLOCK_BYTES);
}

} // namespace
