// Counted memory: the one allocator of kiln, movable global handles, chunked block primitives,
// memory status and the free space of the swap drives.
#pragma once

#include "kiln/foundation/service_slot.h"

#include <cstddef>
#include <cstdint>

// Largest number of bytes a chunked copy or fill hands to one primitive call.
constexpr long MEMORY_CHUNK = 32767;

// Diagnostic counters; nothing changes its behaviour on their values.
extern std::int32_t g_liveBlocks;
extern std::int32_t g_liveGlobalHandles;
extern char g_primarySwapDrive[3];
extern char g_secondarySwapDrive[3];

// What MemAlloc asks when the heap refuses: the tile memory's FreeMemoryForAllocation, which
// gives up one block and returns non-zero when it released memory.
class IMemoryReclaimer
{
public:
    virtual int ReleaseForAllocation() = 0;

protected:
    ~IMemoryReclaimer() = default;
};
extern CServiceSlot<IMemoryReclaimer> g_memoryReclaimerService;

// Zero-filled block of `size` bytes, or null. When the heap refuses, the tile memory is asked
// once to give back a block and the heap is asked once more.
void* MemAlloc(std::size_t size);
void MemFree(void* block);

// The run-time heap behind MemAlloc and MemFree. Tests put in a heap that refuses on demand;
// null restores malloc and free.
using HeapAllocFn = void* (*)(std::size_t size);
using HeapFreeFn = void (*)(void* block);
void SetMemoryHeap(HeapAllocFn allocate, HeapFreeFn release);

// A movable block of global memory for large buffers (see global_memory.h for the handles
// themselves): owns its handle, locked while in use; the contents are not cleared.
class CMovableBlock
{
public:
    CMovableBlock() = default;
    ~CMovableBlock() { Free(); }
    CMovableBlock(const CMovableBlock&) = delete;
    CMovableBlock& operator=(const CMovableBlock&) = delete;

    // Replaces the block held by one of `bytes` bytes; 0 when the memory is refused.
    int Allocate(std::size_t bytes);
    void Free();
    // The block's bytes, or null; each Lock wants its Unlock.
    void* Lock();
    void Unlock();
    bool IsAllocated() const { return m_handle != nullptr; }

private:
    void* m_handle = nullptr;
};

// Block primitives; the destination comes first. Overlapping copies behave as moves.
void MoveMemoryBlock(void* destination, const void* source, long count);
void CopyMemoryChunked(void* destination, const void* source, long count);
void FillMemoryBlock(void* destination, int value, long count);
void FillMemoryChunked(void* destination, int value, long count);

// Memory status in KB.
std::uint32_t GetTotalPageFileKB();
std::int32_t GetAvailVirtualKB();

// Swap drives and free disk space in KB (saturating at the largest 32-bit value).
int SetSwapDrive(const char* path, int primary);
std::int32_t GetFreeSwapKB();
std::int32_t GetDriveFreeKB(const char* path);
int IsOnPrimarySwapDrive(const char* path);

// Called last at shut-down; shows nothing. 1 when every block went back, 0 when some leaked.
int CheckLiveBlocksAtExit();
