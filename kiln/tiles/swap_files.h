// The two swap files that hold evicted tiles in 16,384-byte slots, and the swap-space check
// that commands ask before they make many new tile states.
#pragma once

#include "kiln/foundation/service_slot.h"

#include "kiln/tiles/tile.h"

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
