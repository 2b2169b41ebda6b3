// CRgbaBitmap: a plain 32-bit picture in movable memory, blue, green, red and alpha bytes per
// pixel, rows top to bottom.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/memory.h"

#include <cstdint>

class CRgbaBitmap : public CCountedAllocation
{
public:
    // IsValid tells whether the memory could be had; the pixels start as zeros.
    CRgbaBitmap(int width, int height);
    ~CRgbaBitmap();
    CRgbaBitmap(const CRgbaBitmap&) = delete;
    CRgbaBitmap& operator=(const CRgbaBitmap&) = delete;

    bool IsValid() const { return m_memory.IsAllocated(); }
    // Every pixel (red, green, blue) with alpha 255; false when the memory cannot be locked.
    bool Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    int GetRowBytes() const { return m_size.x * 4; }
    CIntPoint GetSize() const { return m_size; }
    // Nested lock of the pixel memory; false when it fails.
    bool Lock();
    void Unlock();
    bool IsLocked() const { return m_lockCount > 0; }
    // The pixel's first byte (blue) in the locked memory; not range-tested.
    std::uint8_t* PixelAddress(CIntPoint point) const
    {
        return m_pixels + static_cast<std::size_t>(point.y) * GetRowBytes() + point.x * 4;
    }

private:
    CIntPoint m_size;
    CMovableBlock m_memory;
    std::uint8_t* m_pixels;
    int m_lockCount;
};
