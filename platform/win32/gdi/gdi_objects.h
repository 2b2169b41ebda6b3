// The drawing objects behind GDI handles.
#pragma once

#include <memory>
#include <vector>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/gdi/gdi_object.h"
#include "platform/win32/gdi/region.h"

namespace w32
{

class DeviceContext;

class PenObject : public GdiObject
{
public:
    GdiKind Kind() const override { return GdiKind::Pen; }
    int GetObjectData(int size, void* out) const override;

    UINT m_style = PS_SOLID; // with the type, end cap and join bits
    int m_width = 0;
    COLORREF m_color = 0;
    bool m_extended = false; // made by ExtCreatePen: GetObjectA gives an EXTLOGPEN
    bool m_dcPen = false;    // DC_PEN: the colour is the DC's pen colour
    LOGBRUSH m_brush{};
    std::vector<DWORD> m_userStyle;

    UINT Style() const { return m_style & PS_STYLE_MASK; }
    bool Geometric() const { return (m_style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

class BrushObject : public GdiObject
{
public:
    GdiKind Kind() const override { return GdiKind::Brush; }
    int GetObjectData(int size, void* out) const override;

    UINT m_style = BS_SOLID;
    COLORREF m_color = 0;
    int m_hatch = 0;
    HBITMAP m_patternHandle = nullptr;  // as given, reported by GetObjectA
    std::shared_ptr<Surface> m_pattern; // a copy: the bitmap may be deleted afterwards
    bool m_dcBrush = false;             // DC_BRUSH: the colour is the DC's brush colour
};

class BitmapObject : public GdiObject
{
public:
    GdiKind Kind() const override { return GdiKind::Bitmap; }
    int GetObjectData(int size, void* out) const override;

    Surface m_surface;
    int m_bitsPixel = 32;          // 1 (monochrome), 24 or 32 as created
    DeviceContext* m_dc = nullptr; // the memory DC it is selected into

    // Bytes per row of the device-dependent bits (GetBitmapBits): word aligned.
    int WidthBytes() const { return ((m_surface.m_width * m_bitsPixel + 15) / 16) * 2; }
};

class RegionObject : public GdiObject
{
public:
    GdiKind Kind() const override { return GdiKind::Region; }
    int GetObjectData(int size, void* out) const override;

    Region m_region;
};

class PaletteObject : public GdiObject
{
public:
    GdiKind Kind() const override { return GdiKind::Palette; }
    int GetObjectData(int size, void* out) const override;

    std::vector<PALETTEENTRY> m_entries;

    UINT Nearest(COLORREF color) const;
    COLORREF EntryColor(UINT index) const;
};

template <class T>
T* FindObjectAs(HGDIOBJ handle, GdiKind kind)
{
    return static_cast<T*>(FindGdiObject(handle, kind));
}
inline PenObject* FindPen(HGDIOBJ h)
{
    return FindObjectAs<PenObject>(h, GdiKind::Pen);
}
inline BrushObject* FindBrush(HGDIOBJ h)
{
    return FindObjectAs<BrushObject>(h, GdiKind::Brush);
}
inline BitmapObject* FindBitmap(HGDIOBJ h)
{
    return FindObjectAs<BitmapObject>(h, GdiKind::Bitmap);
}
inline RegionObject* FindRegion(HGDIOBJ h)
{
    return FindObjectAs<RegionObject>(h, GdiKind::Region);
}
inline PaletteObject* FindPalette(HGDIOBJ h)
{
    return FindObjectAs<PaletteObject>(h, GdiKind::Palette);
}

// The 1 x 1 monochrome bitmap every new memory DC starts with.
HBITMAP DefaultDcBitmap();
// Stock object by GetStockObject index (fonts through StockFont); null for an unknown index.
HGDIOBJ StockObject(int index);

// Device contexts live in their own table beside the objects.
HDC AddDeviceContext(std::unique_ptr<DeviceContext> dc);
void RemoveDeviceContext(HDC hdc);

// A new bitmap object (pixels cleared to black), or null when the size is refused.
std::unique_ptr<BitmapObject> MakeBitmapObject(int width, int height, int bitsPixel);
// Largest pixel count of one bitmap.
constexpr long long MAX_BITMAP_PIXELS = 1LL << 28;

} // namespace w32
