// The nodes of the document windows' refresh queue, recycled through one free list so that a
// node is allocated only when the pool is empty.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"

#include <cstdint>

struct RectNode : public CCountedAllocation
{
    CIntRect rect;
    std::int32_t level = 0;
    RectNode* next = nullptr;
};

extern RectNode* g_rectNodeFreeList;

// At start-up, before the first use.
void ResetRectNodePool();
// A free node with its link cleared; a recycled node keeps its rect and level, which the taker
// overwrites. Null when out of memory.
RectNode* TakeRectNode();
void ReturnRectNode(RectNode* node);
// At shut-down: frees every node on the free list.
void FreeRectNodePool();
