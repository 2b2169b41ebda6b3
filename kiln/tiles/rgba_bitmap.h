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
    CIntRect GetBounds() const { return CIntRect(0, 0, m_size.x, m_size.y); }
    // Nested lock of the pixel memory; false when it fails.
    bool Lock();
    void Unlock();
    bool IsLocked() const { return m_lockCount > 0; }
    // The pixel's first byte (blue) in the locked memory; not range-tested.
    std::uint8_t* PixelAddress(CIntPoint point) const
    {
        return m_pixels + static_cast<std::size_t>(point.y) * GetRowBytes() + point.x * 4;
    }

    // Copies size.y bottom-up 24-bit DIB rows (blue, green, red; rowBytes apart) of size.x
    // pixels into the picture at `at` as top-down rows, clipped to the picture; each pixel's
    // fourth byte stays. False when the picture cannot be locked.
    bool PutDibRows(const std::uint8_t* rows, int rowBytes, CIntPoint size, CIntPoint at);
    // Writes picture rows firstRow .. firstRow + rowCount - 1 into a bottom-up 24-bit DIB band
    // of the picture's width (rowBytes apart): the band's last row in memory is firstRow.
    // Rows outside the picture are left alone. False when the picture cannot be locked.
    bool WriteDibBand(std::uint8_t* band, int rowBytes, int firstRow, int rowCount);

private:
    CIntPoint m_size;
    CMovableBlock m_memory;
    std::uint8_t* m_pixels;
    int m_lockCount;
};
