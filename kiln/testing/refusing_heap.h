// The heap behind MemAlloc for the allocation-failure paths: blocks from malloc, except the
// requests it is armed to refuse.
#pragma once

#include "kiln/foundation/memory.h"

#include <climits>
#include <cstddef>

namespace kiln_test
{

class CRefusingHeap
{
public:
    static constexpr int ALWAYS = INT_MAX;

    // Installed for the life of the object, refusing every request after the first `allowed`.
    // MemAlloc's reclaimer gives nothing meanwhile, so that a refusal is final.
    explicit CRefusingHeap(int allowed);
    ~CRefusingHeap();
    CRefusingHeap(const CRefusingHeap&) = delete;
    CRefusingHeap& operator=(const CRefusingHeap&) = delete;

    // Installed until Remove, refusing nothing until armed; the refusal count starts at 0.
    static void Install();
    static void Remove();

    // Lets `allowed` requests through, then refuses the next `count`.
    static void RefuseAfter(int allowed, int count = ALWAYS);
    static void RefuseAll() { RefuseAfter(0); }
    // Refuses every request of exactly `size` bytes.
    static void RefuseSize(std::size_t size);
    static void Disarm();
    static int Refusals();

private:
    IMemoryReclaimer* m_previousReclaimer;
};

} // namespace kiln_test
