// CTile: one 128 x 128 plane of 8-bit pixels under the tile memory's budget, its pixel
// operations and its stream record, and the memory manager's operations on the current tile
// memory (tile_memory.h).
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/memory.h"
#include "kiln/tiles/tile_geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int TILE_SIZE = 128;
constexpr int TILE_BLOCK_BYTES = 16384;
constexpr int TILE_PACK_BUFFER_BYTES = 32768;
constexpr int IDLE_TILE_LIMIT = 192;

// Kinds of the tile stream record.
enum TileStreamKind
{
    TILE_STREAM_RAW = 0,
    TILE_STREAM_PACKED = 1,
    TILE_STREAM_SOLID = 2,
};

// Flag bits of a tile.
constexpr std::uint8_t TILE_FLAG_DIRTY = 0x01;
constexpr std::uint8_t TILE_FLAG_SOLID = 0x02;
constexpr std::uint8_t TILE_FLAG_FILE_BACKED = 0x04;

// Resident pixels: 16,384 bytes from MemAlloc, and the link of the spare pool.
struct CTileBlock
{
    std::uint8_t* m_pixels;
    CTileBlock* m_next;
};

// Where a tile's pixels are kept while it is not resident: a slot of a swap file, or for a
// file-backed tile the position of its stream record in an open document file.
struct CSwapSlot
{
    std::int64_t m_offset;
    int m_file;
    CSwapSlot* m_next;
};

// The heap blocks of the tile records (tiles, channel sets, state stacks, their arrays and the
// swap slots). Their memory comes out of the tile budget: while the tile memory runs, every
// 16 KB of records takes one block from the budget, evicting the oldest idle tile when none is
// left, and gives it back when the records go; they take three quarters of the budget at the
// most. `bytes` of the free must be those of the alloc.
void* AllocTileRecord(std::size_t bytes);
void FreeTileRecord(void* block, std::size_t bytes);
// Heap bytes the records hold now (with the heap's header and rounding), and the budget blocks
// they take.
std::int64_t GetTileRecordBytes();
int GetTileRecordBlocks();

class CTileMemory;

// Tiles live in the counted heap; a failed allocation gives null, never an exception.
class CTile : public CCountedAllocation
{
public:
    static void* operator new(std::size_t size) noexcept { return AllocTileRecord(size); }
    static void operator delete(void* block, std::size_t size) noexcept
    {
        FreeTileRecord(block, size);
    }

    CTile();
    ~CTile();
    CTile(const CTile&) = delete;
    CTile& operator=(const CTile&) = delete;

    // Life and locking.
    void Delete(int freeFlag);
    int Lock();
    int Unlock();
    void MarkDirty();
    void ClearDirty() { m_flags &= static_cast<std::uint8_t>(~TILE_FLAG_DIRTY); }
    void SetSolidFlag(bool on);
    void SetSolidValue(std::uint8_t value) { m_solidValue = value; }
    std::uint8_t GetSolidValue() const { return m_solidValue; }
    bool IsSolid() const { return (m_flags & TILE_FLAG_SOLID) != 0; }
    bool IsDirty() const { return (m_flags & TILE_FLAG_DIRTY) != 0; }
    bool IsFileBacked() const { return (m_flags & TILE_FLAG_FILE_BACKED) != 0; }
    bool IsSolidZero() const { return IsSolid() && m_solidValue == 0; }
    bool IsSolidFull() const { return IsSolid() && m_solidValue == 255; }
    bool IsLocked() const { return m_lockCount > 0; }
    bool IsResident() const { return m_block != nullptr; }
    int GetLockCount() const { return m_lockCount; }
    CSwapSlot* GetStoredCopy() const { return m_storedCopy; }
    CIntPoint GetSize() const { return CIntPoint(TILE_SIZE, TILE_SIZE); }
    CIntRect GetBounds() const { return CIntRect(0, 0, TILE_SIZE, TILE_SIZE); }
    void DropFileRecord();
    int DetachFromFile();
    void ReleaseMemory();
    void MakeSolid(std::uint8_t value);
    int CollapseIfUniform();
    bool IsUniform(std::uint8_t* value) const;
    int SaveToSwap();
    int LoadStoredCopy();
    void LinkNewest();
    void Unlink();

    // Pixel access; the tile must be locked and coordinates are not range-tested.
    std::uint8_t* GetData() const { return m_block->m_pixels; }
    std::uint8_t* GetRowPtr(int y) const;
    std::uint8_t* GetPixelPtr(int x, int y) const;
    std::uint8_t* GetPixelPtrAt(CIntPoint p) const { return GetPixelPtr(p.x, p.y); }
    std::uint8_t GetPixel(int x, int y) const { return *GetPixelPtr(x, y); }
    std::uint8_t GetPixelAt(CIntPoint p) const { return *GetPixelPtr(p.x, p.y); }
    void SetPixel(int x, int y, std::uint8_t value) { *GetPixelPtr(x, y) = value; }
    void SetPixelAt(CIntPoint p, std::uint8_t value) { *GetPixelPtr(p.x, p.y) = value; }

    // Combining with a source tile; 1 on success, 0 when a lock fails.
    int AddSaturating(CTile* source);
    int AddWithOffset(CTile* source, int offset);
    int SubtractWithOffset(CTile* source, int offset);
    int Difference(CTile* source);
    int Maximum(CTile* source);
    int Minimum(CTile* source);
    int MultiplyBy(CTile* source);
    int BlendConstant(CTile* source, int weight);
    int BlendMasked(CTile* source, CTile* mask);
    int MergeThroughMask(CTile* source, CTile* mask);
    int AddSaturatingInRect(CTile* source, const CIntRect& rect);
    int MaximumInRect(CTile* source, const CIntRect& rect);
    int MinimumInRect(CTile* source, const CIntRect& rect);
    int MultiplyByInRect(CTile* source, const CIntRect& rect);
    int CopyFromRect(CTile* source, const CIntRect& rect);
    int FillRect(std::uint8_t value, const CIntRect& rect);

    // One-tile operations.
    int CopyFrom(CTile* source);
    int Fill(std::uint8_t value);
    int Clear() { return Fill(0); }
    int FillWhite() { return Fill(255); }
    int Invert();
    int Scale(int v);
    int FlipHorizontal();
    int FlipVertical();
    int Rotate90(bool clockwise);
    int ConvertToGray(CTile** planes, int colorMode);
    int ReduceQuadrants(CTile* const sources[4]);
    int ReduceIntoTopLeft(CTile* source);
    int ReduceIntoAllQuadrants(CTile* source);
    int EnlargeBlock(CTile* source, int column, int row, int k);
    int ShiftHorizontal(CTile* first, CTile* second, int a);
    int ShiftVertical(CTile* first, CTile* second, int a);
    int ExtendEdges(const CIntRect& rect);
    int GetNonZeroBounds(CIntRect* bounds);
    bool IsRegionEqual(std::uint8_t value, const CIntRect& rect);
    void MaxColumnSpan(int column, double y0, double y1, int c);
    void RowSpan(int row, double x0, double x1, int c, bool maxFlag);

    // The tile stream record.
    int WriteStream(int file, int packFlag);
    int ReadStream(int file);
    int ReadFileRecord();
    int SetFileRecord(int file, std::int64_t offset);

private:
    friend class CTileMemory;

    template <typename Rule>
    int Combine(CTile* source, Rule rule);
    template <typename Rule>
    int CombineInRect(CTile* source, const CIntRect& rect, Rule rule);
    int ObtainBlock(CTileMemory* memory);

    // Pointers first and the small fields packed behind them: every tile position of every
    // level has its records, so padding here is paid that many times.
    CSwapSlot* m_storedCopy;
    CTileBlock* m_block;
    CTile* m_newer;
    CTile* m_older;
    std::int16_t m_lockCount;
    std::uint8_t m_flags;
    std::uint8_t m_solidValue;
};

// A new tile, locked; null when the record or its block cannot be had.
CTile* NewLockedTile();

// Locking several tiles; on a failure the locks already taken in the call are undone.
int LockTiles(CTile* const* tiles, int n);
int LockTilePair(CTile* a, CTile* b);
void UnlockTiles(CTile* const* tiles, int n);
void UnlockTilePair(CTile* a, CTile* b);

// The memory manager of the current tile memory; without one, nothing runs and nothing is
// kept.
int InitTileMemory(long budgetKB, const char* primarySwapPath, const char* secondarySwapPath);
void ShutdownTileMemory();
int FreeMemoryForAllocation();
// FreeMemoryForAllocation as MemAlloc's reclaimer; it gives nothing while no tile memory runs.
IMemoryReclaimer& GetTileMemoryReclaimer();
int PurgeIdleTile();
CTile* TakeOldestTile();
int HasIdleTiles();
int GetIdleTileCount();
int GetOutstandingTileLocks();
int InitTileBlockPool(long budgetKB);
CTileBlock* AllocTileBlock();
void ReleaseTileBlock(CTileBlock* block);
CTileBlock* PopSpareTileBlock();
void FreeSpareTileBlocks();
void PreallocateTileBlocks();
int GetSpareTileBlockCount();
int GetTileBlocksLeft();

// Run-length packing of a locked tile into the packing buffer, and its reverse. Unpacking checks
// the runs: 0 when they overrun or fall short of the tile or the length.
int PackTileRuns(CTile* tile);
int UnpackTileRuns(CTile* tile, int length);

// Entry y is y * TILE_SIZE.
extern const std::array<int, TILE_SIZE> g_tileRowOffsets;

// The packing buffer of the tile stream record and the work tiles, created and locked by the
// start of the memory manager and deleted by its end; null while it does not run.
std::uint8_t* GetTilePackBuffer();
CTile* GetBrushWorkTile();
CTile* GetTextureWorkTile();
CTile* GetLevelWorkTile();
CTile* GetMaskWorkTile();
// index 0..3.
CTile* GetJobWorkTile(int index);
