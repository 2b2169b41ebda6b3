// The root of kiln's heap classes, and the hook that binds every new and delete of them to the
// counted allocator.
#pragma once

#include <cstddef>

// Heap classes take their memory from MemAlloc and give it back through MemFree. The forms
// are non-throwing, so a new expression whose block cannot be had yields null, which the
// callers treat as an ordinary failure.
class CCountedAllocation
{
public:
    static void* operator new(std::size_t size) noexcept;
    static void* operator new[](std::size_t size) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* block) noexcept;
    static void operator delete[](void* block) noexcept;
    static void operator delete(void*, void*) noexcept {}
};

// Any list item can be destroyed through this base.
class CBaseObject : public CCountedAllocation
{
public:
    CBaseObject() = default;
    virtual ~CBaseObject();
};
