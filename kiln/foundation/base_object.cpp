#include "kiln/foundation/base_object.h"

#include "kiln/foundation/memory.h"

void* CCountedAllocation::operator new(std::size_t size) noexcept
{
    return MemAlloc(size);
}

void* CCountedAllocation::operator new[](std::size_t size) noexcept
{
    return MemAlloc(size);
}

void CCountedAllocation::operator delete(void* block) noexcept
{
    MemFree(block);
}

void CCountedAllocation::operator delete[](void* block) noexcept
{
    MemFree(block);
}

CBaseObject::~CBaseObject() = default;
