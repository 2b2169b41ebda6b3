// CTileMemory: the one object that keeps kiln's pixels resident under the tile budget, and the
// tables every tile operation shares. The engine's start makes it and its stop deletes it; a test
// makes its own. The tiles and the free functions of tile.h, swap_files.h, product_table.h,
// channel_set.h and tiled_image.h act on the current one.
#pragma once

#include "kiln/color/cmyk_screen_table.h"
#include "kiln/foundation/base_object.h"
#include "kiln/foundation/memory.h"
#include "kiln/tiles/contrast_tables.h"
#include "kiln/tiles/level_globals.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class CTileMemory : public CCountedAllocation
{
public:
    // Becomes the current tile memory, until it is deleted; the one current before comes back
    // then. Nothing is started: Init starts the memory manager.
    CTileMemory();
    // Stops what still runs and frees what is held, without writing any setting.
    ~CTileMemory();
    CTileMemory(const CTileMemory&) = delete;
    CTileMemory& operator=(const CTileMemory&) = delete;

    // The one the tiles use; null when none exists.
    static CTileMemory* Current() { return s_current; }
    // The product table of the current one; null when there is none or it is not built.
    static const std::uint8_t* CurrentProductTable() { return s_productTable; }

    // The memory manager: the packing buffer, the block budget, the swap files and the eight
    // work tiles; 0 when any of them cannot be had, with nothing left running.
    int Init(long budgetKB, const char* primarySwapPath, const char* secondarySwapPath);
    // Deletes the work tiles, frees the spare blocks, closes (and deletes) the swap files and
    // frees the packing buffer.
    void Shutdown();
    bool IsRunning() const { return m_running; }

    int FreeMemoryForAllocation();
    int PurgeIdleTile();
    CTile* TakeOldestTile();
    int GetIdleTileCount() const { return m_lruCount; }
    int GetOutstandingLocks() const { return m_outstandingLocks; }

    int InitBlockPool(long budgetKB);
    CTileBlock* AllocBlock();
    void ReleaseBlock(CTileBlock* block);
    CTileBlock* PopSpareBlock();
    void FreeSpareBlocks();
    int GetSpareBlockCount() const { return m_spareBlockCount; }
    int GetBlocksLeft() const { return static_cast<int>(m_blocksLeft); }

    void* AllocRecord(std::size_t bytes);
    void FreeRecord(void* block, std::size_t bytes);
    std::int64_t GetRecordBytes() const { return m_recordBytes; }
    int GetRecordBlocks() const { return m_recordBlocks; }

    // 32,768 bytes while the memory manager runs, else null.
    std::uint8_t* GetPackBuffer() const { return m_packBuffer; }
    CTile* GetBrushWorkTile() const { return m_brushWorkTile; }
    CTile* GetTextureWorkTile() const { return m_textureWorkTile; }
    CTile* GetLevelWorkTile() const { return m_levelWorkTile; }
    CTile* GetMaskWorkTile() const { return m_maskWorkTile; }
    CTile* GetJobWorkTile(int index) const { return m_jobWorkTiles[index]; }

    // The 256 x 256 product table in locked movable memory; a second build keeps the first.
    int BuildProductTable();
    void FreeProductTable();
    // Null until it is built.
    const std::uint8_t* GetProductTable() const { return m_productTable; }

    CSwapFiles& GetSwapFiles() { return m_swapFiles; }
    CDisplayGamma& GetDisplayGamma() { return m_displayGamma; }
    CSelectionColor& GetSelectionColor() { return m_selectionColor; }
    CContrastTables& GetContrastTables() { return m_contrastTables; }
    CLevelResources& GetLevelResources() { return m_levelResources; }
    // Made by the first CMYK screen drawn, and again when the working separation set changed.
    CCmykScreenTable& GetCmykScreenTable() { return m_cmykScreenTable; }

private:
    friend class CTile;

    // The list of idle resident tiles, newest first.
    void LinkNewest(CTile* tile);
    void Unlink(CTile* tile);
    int FreeOneBlockToHeap();
    std::int64_t RecordBlocksWanted() const;
    void SettleRecordBlocks();
    // The members of the eight work tiles, for what makes and deletes them together.
    std::array<CTile**, 8> WorkTileSlots();
    void DeleteWorkTiles();
    void FreePackBuffer();
    // Tiles still idle when this memory goes leave its list, so that none points into it.
    void ForgetIdleTiles();

    // Follows the current memory and its product table.
    void UpdateCurrentProductTable() const;

    static inline CTileMemory* s_current = nullptr;
    // The blend loops read the table per pixel: one load, as with the instance pointer.
    static inline const std::uint8_t* s_productTable = nullptr;
    CTileMemory* m_previous;

    CTile* m_lruNewest = nullptr;
    CTile* m_lruOldest = nullptr;
    int m_lruCount = 0;
    long m_blocksLeft = 0;
    CTileBlock* m_spareBlocks = nullptr;
    int m_spareBlockCount = 0;
    // Atomic: a worker of a tile pass may lock a tile its owner already holds.
    std::atomic<int> m_outstandingLocks{0};
    CMovableBlock m_packMemory;
    std::uint8_t* m_packBuffer = nullptr;
    bool m_running = false;

    // The records' share of the budget. Blocks they took while every tile was locked are owed:
    // the next blocks to come free go to the heap instead of the spare pool.
    std::int64_t m_recordBytes = 0;
    int m_recordBlocks = 0;
    int m_recordBlocksOwed = 0;
    bool m_settlingRecords = false;
    // The records never take more than three quarters of the budget: an image whose records
    // alone would fill it still gets blocks for its pixels, and its records go beyond the budget
    // instead.
    long m_recordBlockLimit = 0;

    CTile* m_brushWorkTile = nullptr;
    CTile* m_textureWorkTile = nullptr;
    CTile* m_levelWorkTile = nullptr;
    CTile* m_maskWorkTile = nullptr;
    CTile* m_jobWorkTiles[4] = {nullptr, nullptr, nullptr, nullptr};

    CMovableBlock m_productMemory;
    std::uint8_t* m_productTable = nullptr;

    CSwapFiles m_swapFiles;
    CDisplayGamma m_displayGamma;
    CSelectionColor m_selectionColor;
    CContrastTables m_contrastTables;
    CLevelResources m_levelResources;
    CCmykScreenTable m_cmykScreenTable;
};
