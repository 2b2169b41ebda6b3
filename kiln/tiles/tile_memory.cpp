#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_services.h"

#include "kiln/foundation/global_memory.h"
#include "kiln/foundation/messages.h"

#include <algorithm>
#include <atomic>
#include <cstring>

int g_tileRowOffsets[TILE_SIZE];
std::uint8_t* g_tilePackBuffer = nullptr;
CTile* g_brushWorkTile = nullptr;
CTile* g_textureWorkTile = nullptr;
CTile* g_levelWorkTile = nullptr;
CTile* g_maskWorkTile = nullptr;
CTile* g_jobWorkTiles[4] = {nullptr, nullptr, nullptr, nullptr};

CServiceSlot<ITileMemoryClient> g_tileMemoryClientService("tile memory client");

namespace
{

CTile* g_lruNewest = nullptr;
CTile* g_lruOldest = nullptr;
int g_lruCount = 0;
long g_tileBlocksLeft = 0;
CTileBlock* g_spareTileBlocks = nullptr;
int g_spareTileBlockCount = 0;
// Atomic: a worker of a tile pass may lock a tile its owner already holds.
std::atomic<int> g_outstandingTileLocks{0};
HGLOBAL g_tilePackHandle = nullptr;
bool g_tileMemoryRunning = false;

// The records' share of the budget. Blocks they took while every tile was locked are owed: the
// next blocks to come free go to the heap instead of the spare pool.
long g_recordBytes = 0;
int g_recordBlocks = 0;
int g_recordBlocksOwed = 0;
bool g_settlingRecords = false;
// The records never take more than three quarters of the budget: an image whose records alone
// would fill it still gets blocks for its pixels, and its records go beyond the budget instead.
long g_recordBlockLimit = 0;

long RecordBlocksWanted()
{
    return std::min(g_recordBytes / TILE_BLOCK_BYTES, g_recordBlockLimit);
}

// Pixel addresses are valid even before the tile memory starts.
const bool g_rowOffsetsReady = []
{
    for (int y = 0; y < TILE_SIZE; ++y)
        g_tileRowOffsets[y] = y * TILE_SIZE;
    return true;
}();

void NotifyTileMemoryChanged()
{
    if (ITileMemoryClient* client = g_tileMemoryClientService.Require())
        client->OnTileMemoryChanged();
}

void FreeBlockToHeap(CTileBlock* block)
{
    MemFree(block->m_pixels);
    MemFree(block);
}

// What a block of n bytes costs the heap: its header, rounded up to the heap's granule.
long HeapFootprint(std::size_t n)
{
    long chunk = static_cast<long>((n + 8 + 15) & ~static_cast<std::size_t>(15));
    return chunk < 32 ? 32 : chunk;
}

int FreeOneBlockToHeap();

// Brings the blocks the records take in line with their bytes. Evicting a tile may make a swap
// slot, a record itself: the nested call only counts, and this loop takes its share.
void SettleRecordBlocks()
{
    if (!g_tileMemoryRunning || g_settlingRecords)
        return;
    g_settlingRecords = true;
    long wanted = RecordBlocksWanted();
    while (g_recordBlocks < wanted)
    {
        if (g_tileBlocksLeft > 0)
            --g_tileBlocksLeft;
        else if (!FreeOneBlockToHeap())
            ++g_recordBlocksOwed;
        ++g_recordBlocks;
        wanted = RecordBlocksWanted();
    }
    while (g_recordBlocks > wanted)
    {
        if (g_recordBlocksOwed > 0)
            --g_recordBlocksOwed;
        else
            ++g_tileBlocksLeft;
        --g_recordBlocks;
    }
    g_settlingRecords = false;
}

CTile** const g_workTileSlots[] = {&g_brushWorkTile,   &g_textureWorkTile, &g_levelWorkTile,
                                   &g_maskWorkTile,    &g_jobWorkTiles[0], &g_jobWorkTiles[1],
                                   &g_jobWorkTiles[2], &g_jobWorkTiles[3]};

void DeleteWorkTiles()
{
    for (CTile** slot : g_workTileSlots)
    {
        if (*slot)
        {
            (*slot)->Unlock();
            (*slot)->Delete(1);
            *slot = nullptr;
        }
    }
}

void FreePackBuffer()
{
    if (g_tilePackHandle)
    {
        UnlockGlobal(g_tilePackHandle);
        FreeGlobal(&g_tilePackHandle);
    }
    g_tilePackBuffer = nullptr;
}

} // namespace

// --- tile life -------------------------------------------------------------------------------

CTile::CTile()
    : m_storedCopy(nullptr), m_block(nullptr), m_newer(nullptr), m_older(nullptr), m_lockCount(0),
      m_flags(TILE_FLAG_SOLID), m_solidValue(0)
{
}

CTile::~CTile()
{
    // An owner that deletes a tile it still holds gives up its locks with it.
    if (m_lockCount > 0)
    {
        g_outstandingTileLocks -= m_lockCount;
        m_lockCount = 0;
    }
    ReleaseMemory();
}

void CTile::Delete(int freeFlag)
{
    ReleaseMemory();
    if (freeFlag & 1)
        delete this;
}

int CTile::ObtainBlock()
{
    m_block = PopSpareTileBlock();
    if (!m_block)
        m_block = AllocTileBlock();
    if (m_block)
        return 1;

    CTile* victim = TakeOldestTile();
    if (!victim || !victim->m_block)
        return 0;
    std::uint8_t value = 0;
    if (victim->IsUniform(&value))
    {
        CTileBlock* block = victim->m_block;
        victim->m_block = nullptr;
        victim->MakeSolid(value);
        m_block = block;
        return 1;
    }
    if (!victim->SaveToSwap())
    {
        // It keeps its pixels; back in the list it stays a candidate for later evictions.
        victim->LinkNewest();
        return 0;
    }
    m_block = victim->m_block;
    victim->m_block = nullptr;
    return 1;
}

int CTile::Lock()
{
    ++g_outstandingTileLocks;
    if (m_lockCount > 0)
    {
        ++m_lockCount;
        return 1;
    }
    if (m_block)
    {
        ++m_lockCount;
        Unlink();
        return 1;
    }
    if (!ObtainBlock())
    {
        --g_outstandingTileLocks;
        return 0;
    }
    if (IsSolid())
    {
        m_flags &= static_cast<std::uint8_t>(~TILE_FLAG_SOLID);
        std::memset(m_block->m_pixels, m_solidValue, TILE_BLOCK_BYTES);
        ++m_lockCount;
        MarkDirty();
        return 1;
    }
    if (!LoadStoredCopy())
    {
        // The stored copy stays, so that a later lock reads it again.
        ReleaseTileBlock(m_block);
        m_block = nullptr;
        --g_outstandingTileLocks;
        return 0;
    }
    ++m_lockCount;
    ClearDirty();
    return 1;
}

int CTile::Unlock()
{
    if (m_lockCount <= 0)
        return 0;
    --g_outstandingTileLocks;
    --m_lockCount;
    if (m_lockCount == 0)
        LinkNewest();
    return m_lockCount;
}

void CTile::MarkDirty()
{
    DropFileRecord();
    m_flags |= TILE_FLAG_DIRTY;
}

void CTile::SetSolidFlag(bool on)
{
    if (on)
        m_flags |= TILE_FLAG_SOLID;
    else
        m_flags &= static_cast<std::uint8_t>(~TILE_FLAG_SOLID);
}

void CTile::DropFileRecord()
{
    if (!IsFileBacked())
        return;
    m_flags &= static_cast<std::uint8_t>(~TILE_FLAG_FILE_BACKED);
    FreeTileRecord(m_storedCopy, sizeof(CSwapSlot));
    m_storedCopy = nullptr;
}

int CTile::DetachFromFile()
{
    if (!IsFileBacked())
        return 1;
    // Without the lock the pixels would still depend on the document file.
    if (!Lock())
        return 0;
    MarkDirty();
    Unlock();
    return 1;
}

void CTile::ReleaseMemory()
{
    DropFileRecord();
    if (m_block)
    {
        ReleaseTileBlock(m_block);
        m_block = nullptr;
    }
    if (m_storedCopy)
    {
        ReleaseSwapSlot(m_storedCopy);
        m_storedCopy = nullptr;
    }
    Unlink();
}

void CTile::MakeSolid(std::uint8_t value)
{
    if (m_lockCount > 0)
    {
        // A holder keeps its block: the value goes into the pixels instead.
        std::memset(m_block->m_pixels, value, TILE_BLOCK_BYTES);
        MarkDirty();
        return;
    }
    ClearDirty();
    m_flags |= TILE_FLAG_SOLID;
    m_solidValue = value;
    ReleaseMemory();
}

int CTile::CollapseIfUniform()
{
    if (IsSolid() || m_lockCount > 0)
        return 1;
    if (!Lock())
        return 0;
    std::uint8_t value = 0;
    bool uniform = IsUniform(&value);
    Unlock();
    if (uniform)
        MakeSolid(value);
    return 1;
}

bool CTile::IsUniform(std::uint8_t* value) const
{
    const std::uint8_t* p = m_block->m_pixels;
    std::uint8_t first = p[0];
    for (int i = 1; i < TILE_BLOCK_BYTES; ++i)
        if (p[i] != first)
            return false;
    if (value)
        *value = first;
    return true;
}

int CTile::SaveToSwap()
{
    if (!IsDirty())
        return 1;
    if (!m_block)
    {
        ReportSystemError();
        return 0;
    }
    if (m_storedCopy)
    {
        if (!WriteSwapSlot(m_storedCopy, m_block->m_pixels))
            return 0;
    }
    else
    {
        // The new slot is a record. Its share of the budget waits until the pixels are stored:
        // taken now, it could evict this very tile in the middle of its own write.
        bool outer = !g_settlingRecords;
        g_settlingRecords = true;
        CSwapSlot* slot = WriteNewSwapSlot(m_block->m_pixels);
        if (outer)
            g_settlingRecords = false;
        if (!slot)
            return 0;
        m_storedCopy = slot;
    }
    ClearDirty();
    SettleRecordBlocks();
    return 1;
}

int CTile::LoadStoredCopy()
{
    if (!m_storedCopy)
        return 1;
    if (IsFileBacked())
        return ReadFileRecord();
    return ReadSwapSlot(m_storedCopy, m_block->m_pixels);
}

void CTile::LinkNewest()
{
    Unlink();
    m_older = g_lruNewest;
    m_newer = nullptr;
    if (g_lruNewest)
        g_lruNewest->m_newer = this;
    g_lruNewest = this;
    if (!g_lruOldest)
        g_lruOldest = this;
    ++g_lruCount;
}

void CTile::Unlink()
{
    if (!m_newer && !m_older && g_lruNewest != this)
        return;
    if (m_newer)
        m_newer->m_older = m_older;
    else
        g_lruNewest = m_older;
    if (m_older)
        m_older->m_newer = m_newer;
    else
        g_lruOldest = m_newer;
    m_newer = nullptr;
    m_older = nullptr;
    --g_lruCount;
}

std::uint8_t* CTile::GetRowPtr(int y) const
{
    return m_block->m_pixels + g_tileRowOffsets[y];
}

std::uint8_t* CTile::GetPixelPtr(int x, int y) const
{
    return m_block->m_pixels + g_tileRowOffsets[y] + x;
}

// --- several tiles ---------------------------------------------------------------------------

int LockTiles(CTile* const* tiles, int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (!tiles[i] || !tiles[i]->Lock())
        {
            while (--i >= 0)
                tiles[i]->Unlock();
            return 0;
        }
    }
    return 1;
}

int LockTilePair(CTile* a, CTile* b)
{
    if (!a || !b)
        return 0;
    if (!a->Lock())
        return 0;
    if (!b->Lock())
    {
        a->Unlock();
        return 0;
    }
    return 1;
}

void UnlockTiles(CTile* const* tiles, int n)
{
    for (int i = 0; i < n; ++i)
        if (tiles[i])
            tiles[i]->Unlock();
}

void UnlockTilePair(CTile* a, CTile* b)
{
    if (a)
        a->Unlock();
    if (b)
        b->Unlock();
}

// --- the memory manager ----------------------------------------------------------------------

int InitTileBlockPool(long budgetKB)
{
    FreeSpareTileBlocks();
    g_tileBlocksLeft = budgetKB > 0 ? budgetKB / 16 : 0;
    g_recordBlockLimit = g_tileBlocksLeft * 3 / 4;
    return 1;
}

CTileBlock* AllocTileBlock()
{
    if (g_tileBlocksLeft <= 0)
        return nullptr;
    auto* block = static_cast<CTileBlock*>(MemAlloc(sizeof(CTileBlock)));
    if (!block)
        return nullptr;
    block->m_pixels = static_cast<std::uint8_t*>(MemAlloc(TILE_BLOCK_BYTES));
    if (!block->m_pixels)
    {
        MemFree(block);
        return nullptr;
    }
    block->m_next = nullptr;
    --g_tileBlocksLeft;
    NotifyTileMemoryChanged();
    return block;
}

void ReleaseTileBlock(CTileBlock* block)
{
    if (!block)
        return;
    if (!g_tileMemoryRunning)
    {
        // A tile that outlives the tile memory gives its block straight back to the heap.
        FreeBlockToHeap(block);
        return;
    }
    if (g_recordBlocksOwed > 0)
    {
        // The records took this block's share of the budget while it was locked.
        --g_recordBlocksOwed;
        FreeBlockToHeap(block);
        return;
    }
    block->m_next = g_spareTileBlocks;
    g_spareTileBlocks = block;
    ++g_spareTileBlockCount;
    NotifyTileMemoryChanged();
}

CTileBlock* PopSpareTileBlock()
{
    CTileBlock* block = g_spareTileBlocks;
    if (!block)
        return nullptr;
    g_spareTileBlocks = block->m_next;
    block->m_next = nullptr;
    --g_spareTileBlockCount;
    NotifyTileMemoryChanged();
    return block;
}

void FreeSpareTileBlocks()
{
    bool any = g_spareTileBlocks != nullptr;
    while (g_spareTileBlocks)
    {
        CTileBlock* next = g_spareTileBlocks->m_next;
        FreeBlockToHeap(g_spareTileBlocks);
        g_spareTileBlocks = next;
    }
    g_spareTileBlockCount = 0;
    if (any)
        NotifyTileMemoryChanged();
}

void PreallocateTileBlocks()
{
    while (CTileBlock* block = AllocTileBlock())
        ReleaseTileBlock(block);
}

int GetSpareTileBlockCount()
{
    return g_spareTileBlockCount;
}

int GetTileBlocksLeft()
{
    return static_cast<int>(g_tileBlocksLeft);
}

CTile* TakeOldestTile()
{
    CTile* tile = g_lruOldest;
    if (!tile)
        return nullptr;
    tile->Unlink();
    if (!tile->m_block)
        ReportSystemError();
    return tile;
}

namespace
{

int FreeOneBlockToHeap()
{
    return FreeMemoryForAllocation();
}

} // namespace

void* AllocTileRecord(std::size_t bytes)
{
    void* block = MemAlloc(bytes);
    if (block)
    {
        g_recordBytes += HeapFootprint(bytes);
        SettleRecordBlocks();
    }
    return block;
}

void FreeTileRecord(void* block, std::size_t bytes)
{
    if (!block)
        return;
    MemFree(block);
    g_recordBytes -= HeapFootprint(bytes);
    SettleRecordBlocks();
}

long GetTileRecordBytes()
{
    return g_recordBytes;
}

int GetTileRecordBlocks()
{
    return g_recordBlocks;
}

int FreeMemoryForAllocation()
{
    if (g_spareTileBlocks)
    {
        CTileBlock* block = g_spareTileBlocks;
        g_spareTileBlocks = block->m_next;
        --g_spareTileBlockCount;
        FreeBlockToHeap(block);
        NotifyTileMemoryChanged();
        return 1;
    }
    CTile* victim = TakeOldestTile();
    if (!victim || !victim->m_block)
        return 0;
    std::uint8_t value = 0;
    bool uniform = victim->IsUniform(&value);
    if (!uniform && !victim->SaveToSwap())
    {
        victim->LinkNewest();
        return 0;
    }
    FreeBlockToHeap(victim->m_block);
    victim->m_block = nullptr;
    if (uniform)
        victim->MakeSolid(value);
    return 1;
}

int PurgeIdleTile()
{
    if (g_lruCount <= IDLE_TILE_LIMIT)
        return 1;
    CTile* tile = g_lruOldest;
    if (!tile)
        return 1;
    if (!tile->m_block)
    {
        tile->Unlink();
        ReportSystemError();
        return 0;
    }
    std::uint8_t value = 0;
    if (tile->IsUniform(&value))
    {
        tile->MakeSolid(value);
        return 1;
    }
    if (!tile->SaveToSwap())
        return 0;
    ReleaseTileBlock(tile->m_block);
    tile->m_block = nullptr;
    tile->Unlink();
    return 1;
}

int HasIdleTiles()
{
    return g_lruCount > 0;
}

int GetIdleTileCount()
{
    return g_lruCount;
}

int GetOutstandingTileLocks()
{
    return g_outstandingTileLocks;
}

int InitTileMemory(long budgetKB, const char* primarySwapPath, const char* secondarySwapPath)
{
    (void)g_rowOffsetsReady;
    for (int y = 0; y < TILE_SIZE; ++y)
        g_tileRowOffsets[y] = y * TILE_SIZE;
    g_lruNewest = nullptr;
    g_lruOldest = nullptr;
    g_lruCount = 0;
    g_outstandingTileLocks = 0;

    g_tilePackHandle = AllocGlobal(TILE_PACK_BUFFER_BYTES);
    if (!g_tilePackHandle)
        return 0;
    g_tilePackBuffer = static_cast<std::uint8_t*>(LockGlobal(g_tilePackHandle));
    if (!g_tilePackBuffer)
    {
        FreeGlobal(&g_tilePackHandle);
        return 0;
    }

    g_tileMemoryRunning = true;
    InitTileBlockPool(budgetKB);
    g_recordBlocks = 0;
    g_recordBlocksOwed = 0;
    SettleRecordBlocks();
    if (!OpenSwapFiles(primarySwapPath, secondarySwapPath))
    {
        ShutdownTileMemory();
        return 0;
    }
    for (CTile** slot : g_workTileSlots)
    {
        *slot = NewLockedTile();
        if (!*slot)
        {
            ShutdownTileMemory();
            return 0;
        }
    }
    return 1;
}

CTile* NewLockedTile()
{
    CTile* tile = new CTile;
    if (tile && !tile->Lock())
    {
        tile->Delete(1);
        tile = nullptr;
    }
    return tile;
}

void ShutdownTileMemory()
{
    DeleteWorkTiles();
    FreeSpareTileBlocks();
    g_tileBlocksLeft = 0;
    g_recordBlocks = 0;
    g_recordBlocksOwed = 0;
    g_tileMemoryRunning = false;
    CloseSwapFiles();
    FreePackBuffer();
}

namespace
{

// While the tile memory runs, an allocation that the heap refuses may take a block from the
// tiles; before and after, there is nothing to give.
class CTileMemoryReclaimer final : public IMemoryReclaimer
{
public:
    int ReleaseForAllocation() override
    {
        return g_tileMemoryRunning ? FreeMemoryForAllocation() : 0;
    }
};

} // namespace

IMemoryReclaimer& GetTileMemoryReclaimer()
{
    static CTileMemoryReclaimer reclaimer;
    return reclaimer;
}
