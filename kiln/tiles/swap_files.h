// The two swap files that hold evicted tiles in 16,384-byte slots, and the swap-space check
// that commands ask before they make many new tile states.
#pragma once

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/service_slot.h"

#include "kiln/tiles/tile.h"

#include <cstdint>

// The bookkeeping of the two swap files' slots: where each file's slots end, how many were
// added since the files were opened, and the limit both may reach together. It touches no
// file, so sizes far past 2 GB can be checked without writing them; every size is 64-bit.
class CSwapSlotBook
{
public:
    static constexpr int PRIMARY = 0;
    static constexpr int SECONDARY = 1;

    // The offset of a new slot at the end of `file`; false when the size limit or the range of
    // offsets leaves no room for one.
    bool NextSlotOffset(int file, std::int64_t* offset) const;
    // A slot was written at the end of `file`.
    void AddSlot(int file);
    std::int64_t GetEnd(int file) const { return m_ends[file]; }
    // What both files hold together, and what they grew by since they were opened.
    std::int64_t GetHeldBytes() const { return m_ends[PRIMARY] + m_ends[SECONDARY]; }
    std::int64_t GetGrowthBytes() const { return m_appendedSlots * TILE_BLOCK_BYTES; }
    std::int64_t GetAppendedSlots() const { return m_appendedSlots; }
    // Negative: as much as the disk takes.
    void SetSizeLimit(std::int64_t bytes) { m_sizeLimit = bytes; }
    // A file closed: its slots start again at 0.
    void ClearFile(int file) { m_ends[file] = 0; }
    // The files opened afresh: nothing added yet.
    void ClearGrowth() { m_appendedSlots = 0; }

private:
    std::int64_t m_ends[2] = {0, 0};
    std::int64_t m_appendedSlots = 0;
    std::int64_t m_sizeLimit = -1;
};

// The two swap files of one tile memory: where each was made, its descriptor and the end of its
// slots, the free list of slots, and what the files could not take. The tile memory owns one;
// the functions below reach that of the current tile memory.
class CSwapFiles
{
public:
    CSwapFiles() = default;
    // Closes and deletes whatever is still open.
    ~CSwapFiles() { Close(); }
    CSwapFiles(const CSwapFiles&) = delete;
    CSwapFiles& operator=(const CSwapFiles&) = delete;

    int Open(const char* primaryPath, const char* secondaryPath);
    void Close();
    CSwapSlot* WriteNewSlot(const std::uint8_t* pixels);
    int WriteSlot(CSwapSlot* slot, const std::uint8_t* pixels);
    void ReleaseSlot(CSwapSlot* slot);
    std::int64_t GetGrowthBytes() const { return m_book.GetGrowthBytes(); }
    std::int64_t GetCapacityTiles() const;
    long GetUnstoredTiles() const { return m_unstoredTiles; }
    // The unstored tiles since the last call, counted again from 0.
    long TakeUnstoredTiles();
    void SetSizeLimit(std::int64_t bytes) { m_book.SetSizeLimit(bytes); }
    const CSwapSlotBook& GetSlotBook() const { return m_book; }
    int GetFreeSlotCount() const { return m_freeSlotCount; }
    int GetPrimaryFile() const { return m_primary.m_handle; }
    int GetSecondaryFile() const { return m_secondary.m_handle; }
    const char* GetPrimaryPath() const { return m_primary.m_path; }
    const char* GetSecondaryPath() const { return m_secondary.m_path; }

private:
    struct CFile
    {
        char* m_path = nullptr;
        int m_handle = NO_FILE;
        // CSwapSlotBook::PRIMARY or SECONDARY.
        int m_index = 0;
    };

    void CloseFile(CFile* file);
    bool AppendSlot(CFile* file, const std::uint8_t* pixels, std::int64_t* offset);

    CFile m_primary{nullptr, NO_FILE, CSwapSlotBook::PRIMARY};
    CFile m_secondary{nullptr, NO_FILE, CSwapSlotBook::SECONDARY};
    CSwapSlot* m_freeSlots = nullptr;
    int m_freeSlotCount = 0;
    // The end of each file's slots is kept here rather than asked of the file, so that a write
    // that failed half-way never shifts later slots off the 16,384-byte grid.
    CSwapSlotBook m_book;
    // Tile images the files could not take since the last report.
    long m_unstoredTiles = 0;
};

// Creates both swap files; 1 when the primary is open. Each file is made afresh in a private
// per-user folder inside the folder of its path, so a file left by a crashed run is replaced.
int OpenSwapFiles(const char* primaryPath, const char* secondaryPath);
// Closes and deletes both files and frees the free list; slots held by tiles are left alone.
void CloseSwapFiles();

CSwapSlot* WriteNewSwapSlot(const std::uint8_t* pixels);
int WriteSwapSlot(CSwapSlot* slot, const std::uint8_t* pixels);
int ReadSwapSlot(CSwapSlot* slot, std::uint8_t* pixels);
void ReleaseSwapSlot(CSwapSlot* slot);

std::int64_t GetSwapGrowthBytes();
std::int64_t GetSwapCapacityTiles();
std::int64_t GetAvailableSwapTiles();
int CheckSwapSpace(std::int64_t neededTiles, std::int64_t availableTiles);

// Tile images the swap files could not take since the last report: a new slot that neither
// file could grow for, or a slot that could not be rewritten. The lock that needed the room
// failed; its caller stops, and whoever reports the failure asks ReportSwapShortfall first.
long GetUnstoredSwapTiles();
// After such failures: message 1047 or 1048 with the tiles that found no room (plus, when the
// disk itself is short, the room the open documents lack) and 1, whatever the swap check
// option says; the count starts again. Otherwise 0 and no message.
int ReportSwapShortfall();

// For tests: the two files refuse to grow past this many bytes together, as on a full disk;
// a negative value lifts the limit.
void SetSwapSizeLimit(std::int64_t bytes);

// What the swap layer holds, for the Info display and for checks.
int GetFreeSwapSlotCount();
int GetPrimarySwapFile();
int GetSecondarySwapFile();
const char* GetPrimarySwapPath();
const char* GetSecondarySwapPath();

// The swap paths from the settings SwapPrimary and SwapSeconday (default: the temporary
// folder), each followed by "Kiln.swp". Buffers hold at least size bytes.
int BuildSwapPaths(char* primary, char* secondary, int size);

// The guards over tile counts alone (the documents' guards are theirs): 1 when there is room,
// 0 after message 1047 or 1048. A pyramid of levels halving from size; one per rectangle with
// counts[i] + 1 planes.
int CheckSwapForPyramid(CIntPoint size, int planes, int levels);
int CheckSwapForPyramids(int n, const CIntRect* rects, const int* counts);
