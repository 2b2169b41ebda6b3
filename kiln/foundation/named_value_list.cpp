#include "kiln/foundation/named_value_list.h"

#include "kiln/foundation/memory.h"

#include <cstring>

CNamedValueList::CNamedValueList(std::int32_t id, const char* name, const std::int32_t* values,
                                 std::int32_t n)
    : m_id(id)
{
    if (Allocate(name, n))
    {
        for (std::int32_t i = 0; i < n; ++i)
        {
            m_values[i] = values[i];
        }
    }
}

CNamedValueList::CNamedValueList(std::int32_t id, const char* name, const NamedValueRecord* records,
                                 std::int32_t n)
    : m_id(id)
{
    if (Allocate(name, n))
    {
        for (std::int32_t i = 0; i < n; ++i)
        {
            m_values[i] = records[i].fields[3];
        }
    }
}

CNamedValueList::~CNamedValueList()
{
    MemFree(m_name);
    MemFree(m_values);
}

int CNamedValueList::Allocate(const char* name, std::int32_t n)
{
    const std::size_t length = name ? std::strlen(name) : 0;
    m_name = static_cast<char*>(MemAlloc(length + 1));
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    // One value at least, so that an empty array is still a block of its own.
    m_values = static_cast<std::int32_t*>(MemAlloc(sizeof(std::int32_t) * (count ? count : 1)));
    if (!m_name || !m_values)
    {
        return 0;
    }
    if (length)
    {
        std::memcpy(m_name, name, length);
    }
    m_valueCount = static_cast<std::int32_t>(count);
    m_valid = 1;
    return 1;
}

std::int32_t CNamedValueList::GetValue(std::int32_t i) const
{
    return i >= 0 && i < m_valueCount ? m_values[i] : 0;
}
