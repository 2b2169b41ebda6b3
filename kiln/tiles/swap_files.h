// The two swap files that hold evicted tiles in 16,384-byte slots, and the swap-space check
// that commands ask before they make many new tile states.
#pragma once

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/service_slot.h"

#include "kiln/tiles/tile.h"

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
    long GetGrowthBytes() const;
    long GetCapacityTiles() const;
    long GetUnstoredTiles() const { return m_unstoredTiles; }
    // The unstored tiles since the last call, counted again from 0.
    long TakeUnstoredTiles();
    void SetSizeLimit(long long bytes) { m_sizeLimit = bytes; }
    int GetFreeSlotCount() const { return m_freeSlotCount; }
    int GetPrimaryFile() const { return m_primary.m_handle; }
    int GetSecondaryFile() const { return m_secondary.m_handle; }
    const char* GetPrimaryPath() const { return m_primary.m_path; }
    const char* GetSecondaryPath() const { return m_secondary.m_path; }

private:
    // The end of a file's slots is kept here rather than asked of the file, so that a write
    // that failed half-way never shifts later slots off the 16,384-byte grid.
    struct CFile
    {
        char* m_path = nullptr;
        int m_handle = NO_FILE;
        long m_end = 0;
    };

    static void CloseFile(CFile* file);
    bool AppendSlot(CFile* file, const std::uint8_t* pixels, long* offset);

    CFile m_primary;
    CFile m_secondary;
    CSwapSlot* m_freeSlots = nullptr;
    int m_freeSlotCount = 0;
    long m_appendedSlots = 0;
    // Bytes both files may hold together; negative: as much as the disk takes.
    long long m_sizeLimit = -1;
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

long GetSwapGrowthBytes();
long GetSwapCapacityTiles();
long GetAvailableSwapTiles();
int CheckSwapSpace(long neededTiles, long availableTiles);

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
void SetSwapSizeLimit(long long bytes);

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
