#include "kiln/foundation/color_values.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/stream_bounds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CPointerList g_unitColorLists[4];

namespace
{

template <class TValue>
std::int32_t ChannelDistance(const std::uint16_t channels[4], const TValue* values, int n)
{
    std::int32_t sum = 0;
    const int count = std::clamp(n, 0, 4);
    for (int i = 0; i < count; ++i)
    {
        sum +=
            std::abs(static_cast<std::int32_t>(channels[i]) - static_cast<std::int32_t>(values[i]));
    }
    return sum;
}

int WeightOf(std::int32_t sum, int tolerance)
{
    const std::int64_t t = 3 * static_cast<std::int64_t>(tolerance);
    if (t <= 0 || sum >= t)
    {
        return 0;
    }
    const std::int64_t w = (t - sum) * 255 / t;
    return static_cast<int>(std::min<std::int64_t>(w, 255));
}

} // namespace

CColor::~CColor() = default;

void CColor::GetValues(std::uint16_t values[4]) const
{
    std::copy(m_values, m_values + 4, values);
}

void CColor::SetValues(const std::uint16_t values[4])
{
    std::copy(values, values + 4, m_values);
}

void CColor::GetValuesAsInts(int values[4]) const
{
    for (int i = 0; i < 4; ++i)
    {
        values[i] = m_values[i];
    }
}

void CColor::ToBytes(std::uint8_t bytes[4]) const
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<std::uint8_t>(m_values[i] & 0xFF);
    }
}

void CColor::SetFromBytes(const std::uint8_t bytes[4])
{
    for (int i = 0; i < 4; ++i)
    {
        m_values[i] = bytes[i];
    }
}

void CColor::FillBytes(std::uint8_t b)
{
    for (std::uint16_t& value : m_values)
    {
        value = static_cast<std::uint16_t>(b * 257);
    }
}

bool CColor::Equals(const CColor& a, const CColor& b)
{
    return std::equal(a.m_values, a.m_values + 4, b.m_values);
}

bool CColor::IsNear(const std::uint16_t* values, int tolerance, int n) const
{
    return static_cast<std::int64_t>(ChannelDistance(m_values, values, n)) <
           static_cast<std::int64_t>(tolerance) * n;
}

bool CColor::IsNear(const std::uint8_t* values, int tolerance, int n) const
{
    return static_cast<std::int64_t>(ChannelDistance(m_values, values, n)) <
           static_cast<std::int64_t>(tolerance) * n;
}

int CColor::NearWeight(const std::uint16_t* values, int tolerance, int n) const
{
    return WeightOf(ChannelDistance(m_values, values, n), tolerance);
}

int CColor::NearWeight(const std::uint8_t* values, int tolerance, int n) const
{
    return WeightOf(ChannelDistance(m_values, values, n), tolerance);
}

int CColor::Read(int file)
{
    for (std::uint16_t& value : m_values)
    {
        if (!FileReadUInt16(file, &value, ORDER_LITTLE_ENDIAN))
        {
            return 0;
        }
    }
    return 1;
}

int CColor::Write(int file) const
{
    for (std::uint16_t value : m_values)
    {
        if (!FileWriteUInt16(file, value, ORDER_LITTLE_ENDIAN))
        {
            return 0;
        }
    }
    return 1;
}

CByteColor::~CByteColor() = default;

CNamedColor::CNamedColor(const char* name, const CColor& color)
{
    SetName(name);
    SetColor(color);
}

CNamedColor::~CNamedColor()
{
    MemFree(m_name);
}

void CNamedColor::SetName(const char* text)
{
    MemFree(m_name);
    m_name = nullptr;
    if (text)
    {
        const std::size_t length = std::strlen(text);
        m_name = static_cast<char*>(MemAlloc(length + 1));
        if (m_name)
        {
            std::memcpy(m_name, text, length + 1);
        }
    }
}

int CNamedColor::Read(int file)
{
    std::int32_t length = 0;
    if (!FileReadInt32(file, &length, ORDER_LITTLE_ENDIAN) || !FitsInFile(file, length))
    {
        return 0;
    }
    MemFree(m_name);
    m_name = nullptr;
    if (length > 0)
    {
        m_name = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length) + 1));
        if (!m_name || !FileReadBlock(file, m_name, length))
        {
            return 0;
        }
    }
    return m_color.Read(file);
}

int CNamedColor::Write(int file) const
{
    const std::size_t length = m_name ? std::strlen(m_name) : 0;
    if (length > 0x7FFFFFFF)
    {
        return 0;
    }
    if (!FileWriteInt32(file, static_cast<std::int32_t>(length), ORDER_LITTLE_ENDIAN))
    {
        return 0;
    }
    if (length > 0 && !FileWriteBlock(file, m_name, static_cast<long>(length)))
    {
        return 0;
    }
    return m_color.Write(file);
}

CNamedColor* CPointerList::GetNamedColorAt(int i) const
{
    return ItemAs<CNamedColor>(GetAt(i));
}

int CPointerList::ReadNamedColorList(int file)
{
    return ReadItems(file, [&]() { return ReadMember<CNamedColor>(file); });
}

int CPointerList::WriteNamedColorList(int file) const
{
    return WriteItems<CNamedColor>(file, [&](CNamedColor& item) { return item.Write(file); });
}

int BuildUnitColorLists()
{
    for (int i = 0; i < 4; ++i)
    {
        g_unitColorLists[i].RemoveAll(true);
        // Inserting at the front in descending channel order leaves each list ascending.
        for (int k = i; k >= 0; --k)
        {
            CColor unit;
            unit.SetChannel(k, 255);
            if (!InsertColorAt(g_unitColorLists[i], unit, 0))
            {
                return 0;
            }
        }
    }
    return 1;
}

void FreeUnitColorLists()
{
    for (CPointerList& list : g_unitColorLists)
    {
        list.RemoveAll(true);
    }
}

int InsertColorAt(CPointerList& list, const CColor& color, int position)
{
    CColor* copy = new CColor(color);
    if (!copy)
    {
        return 0;
    }
    if (!list.InsertAt(copy, position))
    {
        delete copy;
        return 0;
    }
    return 1;
}

int AppendColor(CPointerList& list, const CColor& color)
{
    return InsertColorAt(list, color, list.GetCount());
}

CColor GetColorAt(const CPointerList& list, int i)
{
    const CColor* color = static_cast<const CColor*>(static_cast<CBaseObject*>(list.GetAt(i)));
    return color ? *color : CColor();
}
