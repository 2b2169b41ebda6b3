// Movable global memory handles under kiln's live count, and the free-space figure of the disk
// calls: the parts of counted memory that speak the platform's types.
#pragma once

#include <win32.h>

#include "kiln/foundation/memory.h"

HGLOBAL AllocGlobal(std::size_t bytes);
void FreeGlobal(HGLOBAL* handle);
void* LockGlobal(HGLOBAL handle);
BOOL UnlockGlobal(HGLOBAL handle);

// Free KB from the three figures of GetDiskFreeSpaceA, saturated at the largest signed 32-bit
// value.
std::int32_t FreeClustersToKB(DWORD freeClusters, DWORD bytesPerSector, DWORD sectorsPerCluster);
