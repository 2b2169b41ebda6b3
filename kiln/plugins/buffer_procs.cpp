#include "kiln/plugins/buffer_procs.h"

#include "kiln/foundation/global_memory.h"

PlugInBufferProcs g_plugInBufferProcs = {};
PlugInBufferProcs g_acquireBufferProcs = {};

void FillPlugInBufferProcs(PlugInBufferProcs* procs)
{
    procs->bufferProcsVersion = 2;
    procs->numBufferProcs = 5;
    procs->allocateProc = FilterAllocateBuffer;
    procs->lockProc = FilterLockBuffer;
    procs->unlockProc = FilterUnlockBuffer;
    procs->freeProc = FilterFreeBuffer;
    procs->spaceProc = FilterBufferSpace;
}

std::int16_t FilterAllocateBuffer(std::int32_t size, PIBufferID* bufferID)
{
    if (!bufferID)
        return PLUGIN_MEMORY_FULL;
    *bufferID = nullptr;
    if (size < 0)
        return PLUGIN_MEMORY_FULL;
    HGLOBAL block = AllocGlobal(static_cast<std::size_t>(size));
    if (!block)
        return PLUGIN_MEMORY_FULL;
    *bufferID = block;
    return PLUGIN_NO_ERROR;
}

void* FilterLockBuffer(PIBufferID bufferID, PIBoolean)
{
    return bufferID ? LockGlobal(static_cast<HGLOBAL>(bufferID)) : nullptr;
}

void FilterUnlockBuffer(PIBufferID bufferID)
{
    if (bufferID)
        UnlockGlobal(static_cast<HGLOBAL>(bufferID));
}

void FilterFreeBuffer(PIBufferID bufferID)
{
    if (!bufferID)
        return;
    HGLOBAL block = static_cast<HGLOBAL>(bufferID);
    FreeGlobal(&block);
}

std::int32_t FilterBufferSpace()
{
    return GetAvailVirtualKB() / 2;
}
