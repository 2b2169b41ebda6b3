// The GDI handle table: every pen, brush, font, bitmap, region and palette is a GdiObject owned
// by the table and reached through its handle.
#pragma once

#include <cstddef>
#include <memory>

#include <win32.h>

namespace w32
{

enum class GdiKind
{
    Pen,
    Brush,
    Font,
    Bitmap,
    Region,
    Palette
};

class GdiObject
{
public:
    virtual ~GdiObject();
    virtual GdiKind Kind() const = 0;
    // GetObjectA: with out null, the size of the object's record; otherwise copies at most
    // `size` bytes of it and returns the number copied (0 on failure).
    virtual int GetObjectData(int size, void* out) const = 0;

    // Kept by the table: stock objects are never deleted, and an object selected into a DC
    // cannot be deleted until it is selected out again.
    bool m_stock = false;
    int m_selectCount = 0;
};

// Takes ownership and returns the new handle (null only when the table cannot grow).
HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object);
// The live object behind a handle, or null.
GdiObject* FindGdiObject(HGDIOBJ handle);
// The live object of the given kind, or null.
GdiObject* FindGdiObject(HGDIOBJ handle, GdiKind kind);
// Objects made by the programs and not yet deleted; stock objects are not counted.
size_t LiveGdiObjectCount();
// Live device contexts (memory, screen and window DCs).
size_t LiveDcCount();

// Marks an object made by the layer as a stock object (GetStockObject, system colour brushes).
HGDIOBJ AddStockGdiObject(std::unique_ptr<GdiObject> object);

// The stock fonts, made by the font side: SYSTEM_FONT, ANSI_VAR_FONT, OEM_FIXED_FONT,
// ANSI_FIXED_FONT, DEFAULT_GUI_FONT, SYSTEM_FIXED_FONT, DEVICE_DEFAULT_FONT (null for another
// index). GetStockObject and new DCs use it.
HFONT StockFont(int stockIndex);

} // namespace w32
