// The buffer procedures handed to filter and acquire modules: movable global blocks under the
// program's count of live blocks.
#pragma once

#include "kiln/plugins/plugin_interface.h"

// The block filter modules get (the filter record points at it) and the acquire modules' own
// copy; FillPlugInBufferProcs fills both (version 2, five procedures).
extern PlugInBufferProcs g_plugInBufferProcs;
extern PlugInBufferProcs g_acquireBufferProcs;
void FillPlugInBufferProcs(PlugInBufferProcs* procs);

std::int16_t FilterAllocateBuffer(std::int32_t size, PIBufferID* bufferID);
void* FilterLockBuffer(PIBufferID bufferID, PIBoolean moveHigh);
void FilterUnlockBuffer(PIBufferID bufferID);
void FilterFreeBuffer(PIBufferID bufferID);
// Half the available virtual memory, in kilobytes.
std::int32_t FilterBufferSpace();
