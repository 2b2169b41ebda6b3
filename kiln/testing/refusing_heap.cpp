#include "kiln/testing/refusing_heap.h"

#include "kiln/foundation/memory.h"
#include "kiln/testing/engine_services.h"

#include <cstdlib>

namespace kiln_test
{

namespace
{

enum class Mode
{
    None,
    Count,
    Size
};

Mode g_mode = Mode::None;
int g_allowed = 0;
int g_count = 0;
std::size_t g_size = 0;
int g_refusals = 0;

bool Refuses(std::size_t size)
{
    switch (g_mode)
    {
    case Mode::Count:
        if (g_count <= 0)
            return false;
        if (g_allowed > 0)
        {
            --g_allowed;
            return false;
        }
        if (g_count != CRefusingHeap::ALWAYS)
            --g_count;
        return true;
    case Mode::Size:
        return size == g_size;
    case Mode::None:
        break;
    }
    return false;
}

void* Allocate(std::size_t size)
{
    if (Refuses(size))
    {
        ++g_refusals;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

void Release(void* block)
{
    std::free(block);
}

} // namespace

CRefusingHeap::CRefusingHeap(int allowed) : m_previousReclaimer(g_memoryReclaimerService.Get())
{
    Install();
    g_memoryReclaimerService.Install(&g_nothingToReclaim);
    RefuseAfter(allowed);
}

CRefusingHeap::~CRefusingHeap()
{
    Remove();
    g_memoryReclaimerService.Install(m_previousReclaimer);
}

void CRefusingHeap::Install()
{
    Disarm();
    g_refusals = 0;
    SetMemoryHeap(&Allocate, &Release);
}

void CRefusingHeap::Remove()
{
    Disarm();
    SetMemoryHeap(nullptr, nullptr);
}

void CRefusingHeap::RefuseAfter(int allowed, int count)
{
    g_mode = Mode::Count;
    g_allowed = allowed;
    g_count = count;
}

void CRefusingHeap::RefuseSize(std::size_t size)
{
    g_mode = Mode::Size;
    g_size = size;
}

void CRefusingHeap::Disarm()
{
    g_mode = Mode::None;
}

int CRefusingHeap::Refusals()
{
    return g_refusals;
}

} // namespace kiln_test
