#include "kiln/plugins/component_pool.h"

#include <win32.h>

#include <cstring>
#include <new>

// Block: next (pointer) at 0, size (uint32) at 8, runs from 12 to size - 4, where a 0 header
// ends them. Separate block: next and previous (pointers), 4 spare bytes, the 0 header at 20,
// the memory from 24.
namespace
{

constexpr std::uint32_t RUNS_OFFSET = 12;
constexpr std::uint32_t BLOCK_OVERHEAD = 16; // link, size and the end header
constexpr std::uint32_t SEPARATE_OFFSET = 24;
constexpr std::uint32_t MIN_BLOCK_SIZE = 64;

std::int32_t Header(const unsigned char* run)
{
    std::int32_t h;
    std::memcpy(&h, run, 4);
    return h;
}
void SetHeader(unsigned char* run, std::int32_t h)
{
    std::memcpy(run, &h, 4);
}

void* SystemAlloc(std::size_t bytes)
{
    return reinterpret_cast<void*>(GlobalAlloc(GPTR, bytes));
}
void SystemFree(void* block)
{
    GlobalFree(reinterpret_cast<HGLOBAL>(block));
}

std::uint32_t RoundUp8(std::uint32_t n)
{
    return (n + 7u) & ~7u;
}

} // namespace

struct OvoPool::Block
{
    Block* next;
    std::uint32_t size;
};
struct OvoPool::Separate
{
    Separate* next;
    Separate* previous;
};
static_assert(sizeof(void*) == 8 || sizeof(void*) == 4, "pointer width");

OvoPool* OvoPool::Create(std::uint32_t blockSize, std::uint32_t largeThreshold)
{
    if (blockSize == 0)
        blockSize = DEFAULT_BLOCK_SIZE;
    if (largeThreshold == 0)
        largeThreshold = DEFAULT_LARGE_THRESHOLD;
    blockSize = blockSize < MIN_BLOCK_SIZE ? MIN_BLOCK_SIZE : RoundUp8(blockSize);
    // The pool itself comes from the system too (and goes back there at its last release).
    void* memory = SystemAlloc(sizeof(OvoPool));
    return memory ? new (memory) OvoPool(blockSize, largeThreshold) : nullptr;
}

OvoPool::OvoPool(std::uint32_t blockSize, std::uint32_t largeThreshold)
    : m_blockSize(blockSize), m_largeThreshold(largeThreshold)
{
}

OvoPool::~OvoPool()
{
    while (m_blocks)
    {
        Block* next = m_blocks->next;
        SystemFree(m_blocks);
        m_blocks = next;
    }
    while (m_separate)
    {
        Separate* next = m_separate->next;
        SystemFree(m_separate);
        m_separate = next;
    }
}

OvoResult OvoPool::QueryInterface(const OvoGuid&, void** out)
{
    if (out)
        *out = nullptr;
    return OVO_E_NO_INTERFACE;
}

std::uint32_t OvoPool::AddRef()
{
    return ++m_count;
}

std::uint32_t OvoPool::Release()
{
    const std::uint32_t count = --m_count;
    if (count == 0)
    {
        this->OvoPool::~OvoPool();
        SystemFree(this);
    }
    return count;
}

void* OvoPool::AllocSeparate(std::uint32_t need, std::uint32_t size)
{
    (void)need;
    auto* base = static_cast<unsigned char*>(SystemAlloc(SEPARATE_OFFSET + std::size_t(size)));
    if (!base)
        return nullptr;
    auto* separate = reinterpret_cast<Separate*>(base);
    separate->previous = nullptr;
    separate->next = m_separate;
    if (m_separate)
        m_separate->previous = separate;
    m_separate = separate;
    SetHeader(base + SEPARATE_OFFSET - 4, 0);
    return base + SEPARATE_OFFSET;
}

void* OvoPool::Carve(unsigned char* run, std::uint32_t need, std::uint32_t size, unsigned char* end)
{
    const std::uint32_t r = static_cast<std::uint32_t>(Header(run));
    unsigned char* used = run;
    if (r < need + 8)
    {
        SetHeader(run, -static_cast<std::int32_t>(r));
    }
    else
    {
        SetHeader(run, static_cast<std::int32_t>(r - need));
        m_rover = run;
        m_roverEnd = end;
        used = run + (r - need);
        SetHeader(used, -static_cast<std::int32_t>(need));
    }
    std::memset(used + 4, 0, size);
    return used + 4;
}

void* OvoPool::WalkBlock(Block* block, std::uint32_t need, std::uint32_t size)
{
    unsigned char* base = reinterpret_cast<unsigned char*>(block);
    unsigned char* end = base + block->size - 4;
    unsigned char* p = base + RUNS_OFFSET;
    while (p < end)
    {
        std::int32_t h = Header(p);
        if (h == 0)
            break;
        if (h < 0)
        {
            p += -static_cast<std::int64_t>(h);
            continue;
        }
        // Free runs that follow are merged; a rover inside the merged run is forgotten, since
        // its header no longer starts a run.
        unsigned char* q = p + h;
        while (q < end && Header(q) > 0)
        {
            if (q == m_rover)
                m_rover = nullptr;
            h += Header(q);
            SetHeader(q, 0);
            q = p + h;
        }
        SetHeader(p, h);
        if (static_cast<std::uint32_t>(h) >= need)
            return Carve(p, need, size, end);
        p = q;
    }
    return nullptr;
}

OvoPool::Block* OvoPool::NewBlock()
{
    auto* base = static_cast<unsigned char*>(SystemAlloc(m_blockSize));
    if (!base)
        return nullptr;
    auto* block = reinterpret_cast<Block*>(base);
    block->next = m_blocks;
    block->size = m_blockSize;
    SetHeader(base + RUNS_OFFSET, static_cast<std::int32_t>(m_blockSize - BLOCK_OVERHEAD));
    SetHeader(base + m_blockSize - 4, 0);
    m_blocks = block;
    return block;
}

void* OvoPool::Alloc(std::uint32_t size)
{
    if (size > MAX_ALLOCATION)
        return nullptr;
    // Runs are multiples of 8 so that every address stays 8-byte aligned.
    const std::uint32_t need = RoundUp8(size + 4);
    if (need >= m_largeThreshold || need > m_blockSize - BLOCK_OVERHEAD)
    {
        if (void* p = AllocSeparate(need, size))
            return p;
        if (need > m_blockSize - BLOCK_OVERHEAD)
            return nullptr;
    }
    if (m_rover && Header(m_rover) > 0 && static_cast<std::uint32_t>(Header(m_rover)) >= need)
    {
        unsigned char* run = m_rover;
        m_rover = nullptr;
        std::int32_t h = Header(run);
        unsigned char* q = run + h;
        while (q < m_roverEnd && Header(q) > 0)
        {
            h += Header(q);
            SetHeader(q, 0);
            q = run + h;
        }
        SetHeader(run, h);
        return Carve(run, need, size, m_roverEnd);
    }
    for (Block* block = m_blocks; block; block = block->next)
        if (void* p = WalkBlock(block, need, size))
            return p;
    if (Block* block = NewBlock())
        return WalkBlock(block, need, size);
    return AllocSeparate(need, size);
}

void OvoPool::Free(void* address)
{
    if (!address)
        return;
    unsigned char* run = static_cast<unsigned char*>(address) - 4;
    const std::int32_t h = Header(run);
    if (h < 0)
    {
        SetHeader(run, -h);
        return;
    }
    if (h == 0)
    {
        auto* separate =
            reinterpret_cast<Separate*>(static_cast<unsigned char*>(address) - SEPARATE_OFFSET);
        if (separate->previous)
            separate->previous->next = separate->next;
        else
            m_separate = separate->next;
        if (separate->next)
            separate->next->previous = separate->previous;
        SystemFree(separate);
    }
    // A positive header is a run freed already.
}

bool OvoPool::Owns(const void* address) const
{
    const auto* a = static_cast<const unsigned char*>(address);
    for (const Block* block = m_blocks; block; block = block->next)
    {
        const auto* base = reinterpret_cast<const unsigned char*>(block);
        if (a >= base + RUNS_OFFSET && a < base + block->size)
            return true;
    }
    return false;
}

int OvoPool::GetBlockCount() const
{
    int n = 0;
    for (const Block* block = m_blocks; block; block = block->next)
        ++n;
    return n;
}

std::int32_t OvoPool::RunHeaderOf(const void* address)
{
    return Header(static_cast<const unsigned char*>(address) - 4);
}
