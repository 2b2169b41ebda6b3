#include "kiln/foundation/bit_matrix.h"

#include "kiln/foundation/memory.h"

#include <cstring>
#include <limits>
#include <ostream>

CBitMatrix::CBitMatrix(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0 || width > std::numeric_limits<std::int32_t>::max() - 7)
    {
        return;
    }
    m_width = width;
    m_height = height;
    m_rows = static_cast<std::uint8_t**>(
        MemAlloc(sizeof(std::uint8_t*) * static_cast<std::size_t>(height)));
    if (!m_rows)
    {
        Release();
        return;
    }
    for (std::int32_t y = 0; y < height; ++y)
    {
        // MemAlloc clears the bytes, so every bit starts 0.
        m_rows[y] = static_cast<std::uint8_t*>(MemAlloc(static_cast<std::size_t>(RowBytes())));
        if (!m_rows[y])
        {
            Release();
            return;
        }
    }
}

CBitMatrix::~CBitMatrix()
{
    Release();
}

void CBitMatrix::Release()
{
    if (m_rows)
    {
        for (std::int32_t y = 0; y < m_height; ++y)
        {
            MemFree(m_rows[y]);
        }
        MemFree(m_rows);
    }
    m_rows = nullptr;
    m_width = 0;
    m_height = 0;
}

int CBitMatrix::GetBit(std::int32_t x, std::int32_t y) const
{
    if (!m_rows || x < 0 || x >= m_width || y < 0 || y >= m_height)
    {
        return 0;
    }
    return (m_rows[y][x / 8] >> (7 - x % 8)) & 1;
}

void CBitMatrix::SetBit(std::int32_t x, std::int32_t y, int value)
{
    if (!m_rows || x < 0 || x >= m_width || y < 0 || y >= m_height)
    {
        return;
    }
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
    if (value)
    {
        m_rows[y][x / 8] |= mask;
    }
    else
    {
        m_rows[y][x / 8] &= static_cast<std::uint8_t>(~mask);
    }
}

void CBitMatrix::Fill(std::uint8_t value)
{
    if (!m_rows)
    {
        return;
    }
    for (std::int32_t y = 0; y < m_height; ++y)
    {
        std::memset(m_rows[y], value, static_cast<std::size_t>(RowBytes()));
    }
}

void CBitMatrix::ClearAll()
{
    Fill(0x00);
}

void CBitMatrix::SetAll()
{
    Fill(0xFF);
}

int CBitMatrix::CopyFrom(const CBitMatrix& other)
{
    if (!m_rows || !other.m_rows || m_width != other.m_width || m_height != other.m_height)
    {
        return 0;
    }
    if (&other != this)
    {
        for (std::int32_t y = 0; y < m_height; ++y)
        {
            std::memcpy(m_rows[y], other.m_rows[y], static_cast<std::size_t>(RowBytes()));
        }
    }
    return 1;
}

void CBitMatrix::Print(std::ostream& stream) const
{
    stream << "Boolean Table " << m_width << " " << m_height << "\n";
    for (std::int32_t y = 0; y < m_height; ++y)
    {
        for (std::int32_t x = 0; x < m_width; ++x)
        {
            stream << GetBit(x, y) << " ";
        }
        stream << "\n";
    }
}
