#include "kiln/tiles/tile_memory.h"

#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_services.h"

#include "kiln/foundation/messages.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{

constexpr std::array<int, TILE_SIZE> RowOffsets()
{
    std::array<int, TILE_SIZE> offsets{};
    for (int y = 0; y < TILE_SIZE; ++y)
        offsets[y] = y * TILE_SIZE;
    return offsets;
}

} // namespace

// A constant, so that pixel addresses are valid with or without a tile memory.
constexpr std::array<int, TILE_SIZE> g_tileRowOffsets = RowOffsets();

CServiceSlot<ITileMemoryClient> g_tileMemoryClientService("tile memory client");

namespace
{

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
        if (CTileMemory* memory = CTileMemory::Current())
            memory->m_outstandingLocks -= m_lockCount;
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

int CTile::ObtainBlock(CTileMemory* memory)
{
    m_block = memory->PopSpareBlock();
    if (!m_block)
        m_block = memory->AllocBlock();
    if (m_block)
        return 1;

    CTile* victim = memory->TakeOldestTile();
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
    CTileMemory* const memory = CTileMemory::Current();
    if (!memory)
    {
        // Without a tile memory only pixels already held can be pinned.
        if (!m_block)
            return 0;
        ++m_lockCount;
        return 1;
    }
    ++memory->m_outstandingLocks;
    if (m_lockCount > 0)
    {
        ++m_lockCount;
        return 1;
    }
    if (m_block)
    {
        ++m_lockCount;
        memory->Unlink(this);
        return 1;
    }
    if (!ObtainBlock(memory))
    {
        --memory->m_outstandingLocks;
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
        memory->ReleaseBlock(m_block);
        m_block = nullptr;
        --memory->m_outstandingLocks;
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
    CTileMemory* const memory = CTileMemory::Current();
    if (memory)
        --memory->m_outstandingLocks;
    --m_lockCount;
    if (m_lockCount == 0 && memory)
        memory->LinkNewest(this);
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
    CTileMemory* const memory = CTileMemory::Current();
    if (!memory)
        return 0;
    if (m_storedCopy)
    {
        if (!memory->m_swapFiles.WriteSlot(m_storedCopy, m_block->m_pixels))
            return 0;
    }
    else
    {
        // The new slot is a record. Its share of the budget waits until the pixels are stored:
        // taken now, it could evict this very tile in the middle of its own write.
        bool outer = !memory->m_settlingRecords;
        memory->m_settlingRecords = true;
        CSwapSlot* slot = memory->m_swapFiles.WriteNewSlot(m_block->m_pixels);
        if (outer)
            memory->m_settlingRecords = false;
        if (!slot)
            return 0;
        m_storedCopy = slot;
    }
    ClearDirty();
    memory->SettleRecordBlocks();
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
    if (CTileMemory* memory = CTileMemory::Current())
        memory->LinkNewest(this);
}

void CTile::Unlink()
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->Unlink(this);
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

CTileMemory::CTileMemory() : m_previous(s_current)
{
    s_current = this;
    UpdateCurrentProductTable();
}

CTileMemory::~CTileMemory()
{
    // The level resources are tiles of this memory: they go while it is still the current one.
    m_levelResources.Free();
    Shutdown();
    m_contrastTables.Free();
    FreeProductTable();
    ForgetIdleTiles();
    s_current = m_previous;
    UpdateCurrentProductTable();
}

void CTileMemory::LinkNewest(CTile* tile)
{
    Unlink(tile);
    tile->m_older = m_lruNewest;
    tile->m_newer = nullptr;
    if (m_lruNewest)
        m_lruNewest->m_newer = tile;
    m_lruNewest = tile;
    if (!m_lruOldest)
        m_lruOldest = tile;
    ++m_lruCount;
}

void CTileMemory::Unlink(CTile* tile)
{
    if (!tile->m_newer && !tile->m_older && m_lruNewest != tile)
        return;
    if (tile->m_newer)
        tile->m_newer->m_older = tile->m_older;
    else
        m_lruNewest = tile->m_older;
    if (tile->m_older)
        tile->m_older->m_newer = tile->m_newer;
    else
        m_lruOldest = tile->m_newer;
    tile->m_newer = nullptr;
    tile->m_older = nullptr;
    --m_lruCount;
}

void CTileMemory::ForgetIdleTiles()
{
    CTile* tile = m_lruNewest;
    while (tile)
    {
        CTile* older = tile->m_older;
        tile->m_newer = nullptr;
        tile->m_older = nullptr;
        tile = older;
    }
    m_lruNewest = nullptr;
    m_lruOldest = nullptr;
    m_lruCount = 0;
}

std::int64_t CTileMemory::RecordBlocksWanted() const
{
    // Records made before this memory existed are freed into its count too.
    const std::int64_t limit = std::max<std::int64_t>(m_recordBlockLimit, 0);
    return std::clamp<std::int64_t>(m_recordBytes / TILE_BLOCK_BYTES, 0, limit);
}

// Brings the blocks the records take in line with their bytes. Evicting a tile may make a swap
// slot, a record itself: the nested call only counts, and this loop takes its share.
void CTileMemory::SettleRecordBlocks()
{
    if (!m_running || m_settlingRecords)
        return;
    m_settlingRecords = true;
    long wanted = RecordBlocksWanted();
    while (m_recordBlocks < wanted)
    {
        if (m_blocksLeft > 0)
            --m_blocksLeft;
        else if (!FreeOneBlockToHeap())
            ++m_recordBlocksOwed;
        ++m_recordBlocks;
        wanted = RecordBlocksWanted();
    }
    while (m_recordBlocks > wanted)
    {
        if (m_recordBlocksOwed > 0)
            --m_recordBlocksOwed;
        else
            ++m_blocksLeft;
        --m_recordBlocks;
    }
    m_settlingRecords = false;
}

int CTileMemory::FreeOneBlockToHeap()
{
    return FreeMemoryForAllocation();
}

std::array<CTile**, 8> CTileMemory::WorkTileSlots()
{
    return {&m_brushWorkTile,   &m_textureWorkTile, &m_levelWorkTile,   &m_maskWorkTile,
            &m_jobWorkTiles[0], &m_jobWorkTiles[1], &m_jobWorkTiles[2], &m_jobWorkTiles[3]};
}

void CTileMemory::DeleteWorkTiles()
{
    for (CTile** slot : WorkTileSlots())
    {
        if (*slot)
        {
            (*slot)->Unlock();
            (*slot)->Delete(1);
            *slot = nullptr;
        }
    }
}

void CTileMemory::FreePackBuffer()
{
    if (m_packBuffer)
        m_packMemory.Unlock();
    m_packMemory.Free();
    m_packBuffer = nullptr;
}

int CTileMemory::InitBlockPool(long budgetKB)
{
    FreeSpareBlocks();
    m_blocksLeft = budgetKB > 0 ? budgetKB / 16 : 0;
    m_recordBlockLimit = m_blocksLeft * 3 / 4;
    return 1;
}

CTileBlock* CTileMemory::AllocBlock()
{
    if (m_blocksLeft <= 0)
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
    --m_blocksLeft;
    NotifyTileMemoryChanged();
    return block;
}

void CTileMemory::ReleaseBlock(CTileBlock* block)
{
    if (!block)
        return;
    if (!m_running)
    {
        // A tile that outlives the memory manager gives its block straight back to the heap.
        FreeBlockToHeap(block);
        return;
    }
    if (m_recordBlocksOwed > 0)
    {
        // The records took this block's share of the budget while it was locked.
        --m_recordBlocksOwed;
        FreeBlockToHeap(block);
        return;
    }
    block->m_next = m_spareBlocks;
    m_spareBlocks = block;
    ++m_spareBlockCount;
    NotifyTileMemoryChanged();
}

CTileBlock* CTileMemory::PopSpareBlock()
{
    CTileBlock* block = m_spareBlocks;
    if (!block)
        return nullptr;
    m_spareBlocks = block->m_next;
    block->m_next = nullptr;
    --m_spareBlockCount;
    NotifyTileMemoryChanged();
    return block;
}

void CTileMemory::FreeSpareBlocks()
{
    bool any = m_spareBlocks != nullptr;
    while (m_spareBlocks)
    {
        CTileBlock* next = m_spareBlocks->m_next;
        FreeBlockToHeap(m_spareBlocks);
        m_spareBlocks = next;
    }
    m_spareBlockCount = 0;
    if (any)
        NotifyTileMemoryChanged();
}

CTile* CTileMemory::TakeOldestTile()
{
    CTile* tile = m_lruOldest;
    if (!tile)
        return nullptr;
    Unlink(tile);
    if (!tile->m_block)
        ReportSystemError();
    return tile;
}

void* CTileMemory::AllocRecord(std::size_t bytes)
{
    void* block = MemAlloc(bytes);
    if (block)
    {
        m_recordBytes += HeapFootprint(bytes);
        SettleRecordBlocks();
    }
    return block;
}

void CTileMemory::FreeRecord(void* block, std::size_t bytes)
{
    if (!block)
        return;
    MemFree(block);
    m_recordBytes -= HeapFootprint(bytes);
    SettleRecordBlocks();
}

int CTileMemory::FreeMemoryForAllocation()
{
    if (m_spareBlocks)
    {
        CTileBlock* block = m_spareBlocks;
        m_spareBlocks = block->m_next;
        --m_spareBlockCount;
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

int CTileMemory::PurgeIdleTile()
{
    if (m_lruCount <= IDLE_TILE_LIMIT)
        return 1;
    CTile* tile = m_lruOldest;
    if (!tile)
        return 1;
    if (!tile->m_block)
    {
        Unlink(tile);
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
    ReleaseBlock(tile->m_block);
    tile->m_block = nullptr;
    Unlink(tile);
    return 1;
}

int CTileMemory::Init(long budgetKB, const char* primarySwapPath, const char* secondarySwapPath)
{
    ForgetIdleTiles();
    m_outstandingLocks = 0;

    if (!m_packMemory.Allocate(TILE_PACK_BUFFER_BYTES))
        return 0;
    m_packBuffer = static_cast<std::uint8_t*>(m_packMemory.Lock());
    if (!m_packBuffer)
    {
        m_packMemory.Free();
        return 0;
    }

    m_running = true;
    InitBlockPool(budgetKB);
    m_recordBlocks = 0;
    m_recordBlocksOwed = 0;
    SettleRecordBlocks();
    if (!m_swapFiles.Open(primarySwapPath, secondarySwapPath))
    {
        Shutdown();
        return 0;
    }
    for (CTile** slot : WorkTileSlots())
    {
        *slot = NewLockedTile();
        if (!*slot)
        {
            Shutdown();
            return 0;
        }
    }
    return 1;
}

void CTileMemory::Shutdown()
{
    DeleteWorkTiles();
    FreeSpareBlocks();
    m_blocksLeft = 0;
    m_recordBlocks = 0;
    m_recordBlocksOwed = 0;
    m_running = false;
    m_swapFiles.Close();
    m_cmykScreenTable.Free();
    FreePackBuffer();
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

// --- the current tile memory -----------------------------------------------------------------

int InitTileMemory(long budgetKB, const char* primarySwapPath, const char* secondarySwapPath)
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->Init(budgetKB, primarySwapPath, secondarySwapPath) : 0;
}

void ShutdownTileMemory()
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->Shutdown();
}

int FreeMemoryForAllocation()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->FreeMemoryForAllocation() : 0;
}

int PurgeIdleTile()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->PurgeIdleTile() : 1;
}

CTile* TakeOldestTile()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->TakeOldestTile() : nullptr;
}

int HasIdleTiles()
{
    return GetIdleTileCount() > 0;
}

int GetIdleTileCount()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetIdleTileCount() : 0;
}

int GetOutstandingTileLocks()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetOutstandingLocks() : 0;
}

int InitTileBlockPool(long budgetKB)
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->InitBlockPool(budgetKB) : 0;
}

CTileBlock* AllocTileBlock()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->AllocBlock() : nullptr;
}

void ReleaseTileBlock(CTileBlock* block)
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->ReleaseBlock(block);
    else if (block)
        FreeBlockToHeap(block);
}

CTileBlock* PopSpareTileBlock()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->PopSpareBlock() : nullptr;
}

void FreeSpareTileBlocks()
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->FreeSpareBlocks();
}

void PreallocateTileBlocks()
{
    CTileMemory* memory = CTileMemory::Current();
    if (!memory)
        return;
    while (CTileBlock* block = memory->AllocBlock())
        memory->ReleaseBlock(block);
}

int GetSpareTileBlockCount()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetSpareBlockCount() : 0;
}

int GetTileBlocksLeft()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetBlocksLeft() : 0;
}

void* AllocTileRecord(std::size_t bytes)
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->AllocRecord(bytes) : MemAlloc(bytes);
}

void FreeTileRecord(void* block, std::size_t bytes)
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->FreeRecord(block, bytes);
    else if (block)
        MemFree(block);
}

std::int64_t GetTileRecordBytes()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetRecordBytes() : 0;
}

int GetTileRecordBlocks()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetRecordBlocks() : 0;
}

std::uint8_t* GetTilePackBuffer()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetPackBuffer() : nullptr;
}

CTile* GetBrushWorkTile()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetBrushWorkTile() : nullptr;
}

CTile* GetTextureWorkTile()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetTextureWorkTile() : nullptr;
}

CTile* GetLevelWorkTile()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetLevelWorkTile() : nullptr;
}

CTile* GetMaskWorkTile()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetMaskWorkTile() : nullptr;
}

CTile* GetJobWorkTile(int index)
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetJobWorkTile(index) : nullptr;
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
        CTileMemory* memory = CTileMemory::Current();
        return memory && memory->IsRunning() ? memory->FreeMemoryForAllocation() : 0;
    }
};

} // namespace

IMemoryReclaimer& GetTileMemoryReclaimer()
{
    static CTileMemoryReclaimer reclaimer;
    return reclaimer;
}
