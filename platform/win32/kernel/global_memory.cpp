// Global memory handles: fixed blocks (the handle is the pointer) and movable blocks (an opaque
// handle with a lock count; an unlocked block may move when it is reallocated).
#include "platform/win32/kernel/kernel_internal.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace
{

// Far below the address space but above anything a 32-bit program could ask for; larger
// requests fail as out of memory instead of reaching the heap.
constexpr SIZE_T MAX_BLOCK_SIZE = SIZE_T(1) << 39;

struct GlobalBlock
{
    void* data = nullptr; // null for a discarded (zero-size) movable block
    SIZE_T size = 0;
    SIZE_T capacity = 0;
    UINT lockCount = 0;
    bool moveable = false;
    bool discardable = false;
    HGLOBAL handle = nullptr;
};

class CGlobalHeap
{
public:
    ~CGlobalHeap()
    {
        for (auto& [handle, block] : m_blocks)
            std::free(block->data);
    }

    GlobalBlock* Find(HGLOBAL handle)
    {
        if (!handle)
            return nullptr;
        auto it = m_blocks.find(handle);
        return it == m_blocks.end() ? nullptr : it->second.get();
    }

    GlobalBlock* FindByData(const void* data)
    {
        if (!data)
            return nullptr;
        auto it = m_byData.find(data);
        return it == m_byData.end() ? nullptr : it->second;
    }

    GlobalBlock* Add(std::unique_ptr<GlobalBlock> block)
    {
        GlobalBlock* raw = block.get();
        if (raw->data)
            m_byData[raw->data] = raw;
        m_blocks[raw->handle] = std::move(block);
        return raw;
    }

    void Remove(GlobalBlock* block)
    {
        if (block->data)
            m_byData.erase(block->data);
        std::free(block->data);
        m_blocks.erase(block->handle);
    }

    // Records a block's new data pointer (and, for a fixed block, its new handle).
    void Rebind(GlobalBlock* block, void* newData)
    {
        if (block->data)
            m_byData.erase(block->data);
        block->data = newData;
        if (newData)
            m_byData[newData] = block;
        if (!block->moveable)
        {
            auto node = m_blocks.extract(block->handle);
            block->handle = static_cast<HGLOBAL>(newData);
            node.key() = block->handle;
            m_blocks.insert(std::move(node));
        }
    }

private:
    std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>> m_blocks;
    std::unordered_map<const void*, GlobalBlock*> m_byData;
};

CGlobalHeap& Heap()
{
    static CGlobalHeap heap;
    return heap;
}

void* AllocateBytes(SIZE_T size, bool zero)
{
    if (size > MAX_BLOCK_SIZE)
        return nullptr;
    SIZE_T bytes = size ? size : 1;
    return zero ? std::calloc(bytes, 1) : std::malloc(bytes);
}

GlobalBlock* FindOrFail(HGLOBAL hMem)
{
    GlobalBlock* block = Heap().Find(hMem);
    if (!block)
        SetLastError(ERROR_INVALID_HANDLE);
    return block;
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    auto block = std::make_unique<GlobalBlock>();
    block->moveable = (uFlags & GMEM_MOVEABLE) != 0;
    block->discardable = block->moveable && (uFlags & GMEM_DISCARDABLE) != 0;
    if (dwBytes > MAX_BLOCK_SIZE)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A zero-size movable block is born discarded: a handle without memory.
    if (dwBytes > 0 || !block->moveable)
    {
        block->data = AllocateBytes(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
        if (!block->data)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        block->size = dwBytes;
        block->capacity = dwBytes;
    }
    block->handle =
        block->moveable ? static_cast<HGLOBAL>(w32::kernel::NewHandleValue()) : block->data;
    return Heap().Add(std::move(block))->handle;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem)
{
    GlobalBlock* block = FindOrFail(hMem);
    if (!block)
        return nullptr;
    if (!block->moveable)
        return block->data;
    if (!block->data || block->size == 0)
    {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    ++block->lockCount;
    return block->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem)
{
    GlobalBlock* block = FindOrFail(hMem);
    if (!block)
        return FALSE;
    if (!block->moveable)
        return TRUE;
    if (block->lockCount == 0)
    {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->lockCount;
    if (block->lockCount == 0)
    {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem)
{
    if (!hMem)
        return nullptr;
    GlobalBlock* block = FindOrFail(hMem);
    if (!block)
        return hMem;
    // A locked block is freed as well, as Windows does.
    Heap().Remove(block);
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem)
{
    GlobalBlock* block = FindOrFail(hMem);
    if (!block)
        return 0;
    return block->size;
}

UINT WINAPI GlobalFlags(HGLOBAL hMem)
{
    GlobalBlock* block = Heap().Find(hMem);
    if (!block)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return GMEM_INVALID_HANDLE;
    }
    UINT flags = block->lockCount > GMEM_LOCKCOUNT ? GMEM_LOCKCOUNT : block->lockCount;
    if (block->discardable)
        flags |= GMEM_DISCARDABLE;
    if (block->moveable && !block->data)
        flags |= GMEM_DISCARDED;
    return flags;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID pMem)
{
    GlobalBlock* block = Heap().FindByData(pMem);
    if (!block)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return block->handle;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    GlobalBlock* block = FindOrFail(hMem);
    if (!block)
        return nullptr;
    if (uFlags & GMEM_MODIFY)
    {
        if (block->moveable)
            block->discardable = (uFlags & GMEM_DISCARDABLE) != 0;
        return block->handle;
    }
    if (dwBytes > MAX_BLOCK_SIZE)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bool zero = (uFlags & GMEM_ZEROINIT) != 0;
    bool mayMove = (block->moveable && block->lockCount == 0) || (uFlags & GMEM_MOVEABLE);

    if (block->moveable && dwBytes == 0 && block->lockCount == 0)
    {
        // Shrinking an unlocked movable block to nothing discards it; the handle lives on.
        void* old = block->data;
        Heap().Rebind(block, nullptr);
        std::free(old);
        block->size = 0;
        block->capacity = 0;
        return block->handle;
    }
    if (!block->data)
    {
        void* fresh = AllocateBytes(dwBytes, zero);
        if (!fresh)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        Heap().Rebind(block, fresh);
        block->size = dwBytes;
        block->capacity = dwBytes;
        return block->handle;
    }
    if (dwBytes <= block->capacity)
    {
        if (zero && dwBytes > block->size)
            std::memset(static_cast<char*>(block->data) + block->size, 0, dwBytes - block->size);
        block->size = dwBytes;
        return block->handle;
    }
    if (!mayMove)
    {
        // A locked movable block or a fixed block grows only in place.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* fresh = AllocateBytes(dwBytes, false);
    if (!fresh)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::memcpy(fresh, block->data, block->size);
    if (zero)
        std::memset(static_cast<char*>(fresh) + block->size, 0, dwBytes - block->size);
    void* old = block->data;
    Heap().Rebind(block, fresh);
    std::free(old);
    block->size = dwBytes;
    block->capacity = dwBytes;
    return block->handle;
}
