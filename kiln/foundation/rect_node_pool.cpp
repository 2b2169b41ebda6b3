#include "kiln/foundation/rect_node_pool.h"

RectNode* g_rectNodeFreeList = nullptr;

void ResetRectNodePool()
{
    // Nothing can hold a node of the free list, so emptying it frees them.
    FreeRectNodePool();
}

RectNode* TakeRectNode()
{
    RectNode* node = g_rectNodeFreeList;
    if (node)
    {
        g_rectNodeFreeList = node->next;
        node->next = nullptr;
        return node;
    }
    return new RectNode;
}

void ReturnRectNode(RectNode* node)
{
    if (node)
    {
        node->next = g_rectNodeFreeList;
        g_rectNodeFreeList = node;
    }
}

void FreeRectNodePool()
{
    while (RectNode* node = g_rectNodeFreeList)
    {
        g_rectNodeFreeList = node->next;
        delete node;
    }
}
