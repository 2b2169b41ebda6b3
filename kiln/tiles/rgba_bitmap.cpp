#include "kiln/tiles/rgba_bitmap.h"

#include "kiln/foundation/memory.h"

#include <cstring>

CRgbaBitmap::CRgbaBitmap(int width, int height)
    : m_size(width > 0 ? width : 0, height > 0 ? height : 0), m_pixels(nullptr), m_lockCount(0)
{
    if (m_size.x == 0 || m_size.y == 0)
        return;
    std::size_t bytes = static_cast<std::size_t>(m_size.x) * static_cast<std::size_t>(m_size.y) * 4;
    m_memory.Allocate(bytes);
    if (!m_memory.IsAllocated())
        return;
    if (void* p = m_memory.Lock())
    {
        std::memset(p, 0, bytes);
        m_memory.Unlock();
    }
    else
        m_memory.Free();
}

CRgbaBitmap::~CRgbaBitmap()
{
    if (!m_memory.IsAllocated())
        return;
    while (m_lockCount > 0)
        Unlock();
    m_memory.Free();
}

bool CRgbaBitmap::Lock()
{
    if (!m_memory.IsAllocated())
        return false;
    if (m_lockCount == 0)
    {
        m_pixels = static_cast<std::uint8_t*>(m_memory.Lock());
        if (!m_pixels)
            return false;
    }
    ++m_lockCount;
    return true;
}

void CRgbaBitmap::Unlock()
{
    if (m_lockCount <= 0)
        return;
    if (--m_lockCount == 0)
    {
        m_memory.Unlock();
        m_pixels = nullptr;
    }
}

bool CRgbaBitmap::Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (!Lock())
        return false;
    std::uint8_t* p = m_pixels;
    std::size_t count = static_cast<std::size_t>(m_size.x) * static_cast<std::size_t>(m_size.y);
    for (std::size_t i = 0; i < count; ++i, p += 4)
    {
        p[0] = blue;
        p[1] = green;
        p[2] = red;
        p[3] = 255;
    }
    Unlock();
    return true;
}

bool CRgbaBitmap::PutDibRows(const std::uint8_t* rows, int rowBytes, CIntPoint size, CIntPoint at)
{
    if (!rows || size.x <= 0 || size.y <= 0)
        return true;
    if (!Lock())
        return false;
    for (int r = 0; r < size.y; ++r)
    {
        int y = at.y + r;
        if (y < 0 || y >= m_size.y)
            continue;
        // The DIB's first row in memory is its bottom row.
        const std::uint8_t* source = rows + static_cast<std::size_t>(size.y - 1 - r) * rowBytes;
        for (int c = 0; c < size.x; ++c)
        {
            int x = at.x + c;
            if (x < 0 || x >= m_size.x)
                continue;
            std::uint8_t* p = PixelAddress(CIntPoint(x, y));
            std::memcpy(p, source + c * 3, 3);
        }
    }
    Unlock();
    return true;
}

bool CRgbaBitmap::WriteDibBand(std::uint8_t* band, int rowBytes, int firstRow, int rowCount)
{
    if (!band || rowCount <= 0)
        return true;
    if (!Lock())
        return false;
    for (int r = 0; r < rowCount; ++r)
    {
        int y = firstRow + r;
        if (y < 0 || y >= m_size.y)
            continue;
        std::uint8_t* target = band + static_cast<std::size_t>(rowCount - 1 - r) * rowBytes;
        const std::uint8_t* source = PixelAddress(CIntPoint(0, y));
        for (int x = 0; x < m_size.x; ++x)
            std::memcpy(target + x * 3, source + x * 4, 3);
    }
    Unlock();
    return true;
}
