// The sorted tables of the operation registry and the compound operations: entries of an id and
// an owned object, kept in id order in one counted block that grows 32 entries at a time.
#pragma once

#include "kiln/foundation/memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

template <class Entry>
int GrowIdTable(Entry*& entries, int count, int& capacity)
{
    if (count < capacity)
        return 1;
    int grown = capacity + 32;
    auto* block = static_cast<Entry*>(MemAlloc(sizeof(Entry) * static_cast<std::size_t>(grown)));
    if (!block)
        return 0;
    if (count > 0)
        std::memcpy(block, entries, sizeof(Entry) * static_cast<std::size_t>(count));
    MemFree(entries);
    entries = block;
    capacity = grown;
    return 1;
}

// Puts the object at its id's place; a table that cannot grow deletes it and gives 0.
template <class Entry, class Object>
int InsertById(Entry*& entries, int& count, int& capacity, std::int32_t id, Object* object)
{
    if (!GrowIdTable(entries, count, capacity))
    {
        delete object;
        return 0;
    }
    int at = 0;
    while (at < count && entries[at].m_id < id)
        ++at;
    std::memmove(entries + at + 1, entries + at,
                 sizeof(Entry) * static_cast<std::size_t>(count - at));
    entries[at].m_id = id;
    entries[at].m_operation = object;
    ++count;
    return 1;
}

// The index of the id, or -1.
template <class Entry>
int FindIdIndex(const Entry* entries, int count, std::int32_t id)
{
    int low = 0;
    int high = count - 1;
    while (low <= high)
    {
        int middle = (high - low) / 2 + low;
        if (entries[middle].m_id == id)
            return middle;
        if (entries[middle].m_id < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}
