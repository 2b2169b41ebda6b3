// The handle tables, stock objects, selection and deletion rules, pens, brushes and palettes.

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/dib.h"
#include "platform/win32/gdi/gdi_objects.h"

namespace w32
{

namespace
{

struct HandleTables
{
    std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> objects;
    std::unordered_map<uintptr_t, std::unique_ptr<DeviceContext>> dcs;
    uintptr_t next = 0x10000;
    size_t stockCount = 0;
    HGDIOBJ stock[20] = {};
    HGDIOBJ defaultBitmap = nullptr;
};

// Never destroyed: DCs and objects may still be live when the program exits.
HandleTables& Tables()
{
    static HandleTables* tables = new HandleTables;
    return *tables;
}

uintptr_t NextHandle()
{
    HandleTables& t = Tables();
    t.next += 4;
    return t.next;
}

template <class T>
int CopyRecord(const T& record, int size, void* out)
{
    if (!out)
        return static_cast<int>(sizeof(T));
    if (size <= 0)
        return 0;
    int n = std::min(size, static_cast<int>(sizeof(T)));
    std::memcpy(out, &record, static_cast<size_t>(n));
    return n;
}

std::unique_ptr<BrushObject> SolidBrush(COLORREF color)
{
    auto brush = std::make_unique<BrushObject>();
    brush->m_style = BS_SOLID;
    brush->m_color = color;
    return brush;
}

std::unique_ptr<PenObject> SolidPen(UINT style, COLORREF color)
{
    auto pen = std::make_unique<PenObject>();
    pen->m_style = style;
    pen->m_color = color;
    pen->m_width = 0;
    return pen;
}

// The twenty static colours of the default palette.
const PALETTEENTRY DEFAULT_COLORS[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};

std::unique_ptr<GdiObject> MakeStock(int index)
{
    switch (index)
    {
    case WHITE_BRUSH:
        return SolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return SolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return SolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return SolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return SolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH:
    {
        auto brush = std::make_unique<BrushObject>();
        brush->m_style = BS_NULL;
        return brush;
    }
    case WHITE_PEN:
        return SolidPen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
        return SolidPen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
        return SolidPen(PS_NULL, 0);
    case DEFAULT_PALETTE:
    {
        auto palette = std::make_unique<PaletteObject>();
        palette->m_entries.assign(DEFAULT_COLORS, DEFAULT_COLORS + 20);
        return palette;
    }
    case DC_BRUSH:
    {
        auto brush = SolidBrush(RGB(255, 255, 255));
        brush->m_dcBrush = true;
        return brush;
    }
    case DC_PEN:
    {
        auto pen = SolidPen(PS_SOLID, 0);
        pen->m_dcPen = true;
        return pen;
    }
    default:
        return nullptr;
    }
}

} // namespace

GdiObject::~GdiObject() = default;

HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object)
{
    if (!object)
        return nullptr;
    try
    {
        uintptr_t handle = NextHandle();
        Tables().objects.emplace(handle, std::move(object));
        return reinterpret_cast<HGDIOBJ>(handle);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

HGDIOBJ AddStockGdiObject(std::unique_ptr<GdiObject> object)
{
    if (!object)
        return nullptr;
    object->m_stock = true;
    HGDIOBJ handle = AddGdiObject(std::move(object));
    if (handle)
        ++Tables().stockCount;
    return handle;
}

GdiObject* FindGdiObject(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    HandleTables& t = Tables();
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second.get();
}

GdiObject* FindGdiObject(HGDIOBJ handle, GdiKind kind)
{
    GdiObject* object = FindGdiObject(handle);
    return object && object->Kind() == kind ? object : nullptr;
}

size_t LiveGdiObjectCount()
{
    HandleTables& t = Tables();
    return t.objects.size() - t.stockCount;
}

size_t LiveDcCount()
{
    return Tables().dcs.size();
}

HDC AddDeviceContext(std::unique_ptr<DeviceContext> dc)
{
    if (!dc)
        return nullptr;
    try
    {
        uintptr_t handle = NextHandle();
        HDC hdc = reinterpret_cast<HDC>(handle);
        dc->m_handle = hdc;
        Tables().dcs.emplace(handle, std::move(dc));
        return hdc;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void RemoveDeviceContext(HDC hdc)
{
    HandleTables& t = Tables();
    auto it = t.dcs.find(reinterpret_cast<uintptr_t>(hdc));
    if (it == t.dcs.end())
        return;
    // Destroy first: the destructor gives back its selections while the entry still exists.
    std::unique_ptr<DeviceContext> dc = std::move(it->second);
    t.dcs.erase(it);
    dc.reset();
}

DeviceContext* DcFromHandle(HDC hdc)
{
    if (!hdc)
        return nullptr;
    HandleTables& t = Tables();
    auto it = t.dcs.find(reinterpret_cast<uintptr_t>(hdc));
    return it == t.dcs.end() ? nullptr : it->second.get();
}

HGDIOBJ StockObject(int index)
{
    if (index < 0 || index >= 20)
        return nullptr;
    HandleTables& t = Tables();
    if (t.stock[index])
        return t.stock[index];
    switch (index)
    {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        // The font side keeps its own stock fonts.
        return StockFont(index);
    default:
        break;
    }
    t.stock[index] = AddStockGdiObject(MakeStock(index));
    return t.stock[index];
}

HBITMAP DefaultDcBitmap()
{
    HandleTables& t = Tables();
    if (!t.defaultBitmap)
        t.defaultBitmap = AddStockGdiObject(MakeBitmapObject(1, 1, 1));
    return static_cast<HBITMAP>(t.defaultBitmap);
}

std::unique_ptr<BitmapObject> MakeBitmapObject(int width, int height, int bitsPixel)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MAX_BITMAP_PIXELS)
        return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->m_bitsPixel = bitsPixel;
    bitmap->m_surface.m_monochrome = bitsPixel == 1;
    if (!bitmap->m_surface.Resize(width, height, 0))
        return nullptr;
    return bitmap;
}

// ----- object records -----

int PenObject::GetObjectData(int size, void* out) const
{
    if (m_extended)
    {
        // EXTLOGPEN ends in the style entries.
        size_t bytes = offsetof(EXTLOGPEN, elpStyleEntry) +
                       sizeof(DWORD) * std::max<size_t>(1, m_userStyle.size());
        if (!out)
            return static_cast<int>(bytes);
        std::vector<unsigned char> record(bytes, 0);
        EXTLOGPEN head{};
        head.elpPenStyle = m_style;
        head.elpWidth = static_cast<DWORD>(m_width);
        head.elpBrushStyle = m_brush.lbStyle;
        head.elpColor = m_color;
        head.elpHatch = m_brush.lbHatch;
        head.elpNumEntries = static_cast<DWORD>(m_userStyle.size());
        std::memcpy(record.data(), &head, offsetof(EXTLOGPEN, elpStyleEntry));
        if (!m_userStyle.empty())
            std::memcpy(record.data() + offsetof(EXTLOGPEN, elpStyleEntry), m_userStyle.data(),
                        m_userStyle.size() * sizeof(DWORD));
        if (size <= 0)
            return 0;
        int n = std::min(size, static_cast<int>(bytes));
        std::memcpy(out, record.data(), static_cast<size_t>(n));
        return n;
    }
    LOGPEN pen{m_style, POINT{m_width, 0}, m_color};
    return CopyRecord(pen, size, out);
}

int BrushObject::GetObjectData(int size, void* out) const
{
    LOGBRUSH brush{m_style, m_color, 0};
    if (m_style == BS_HATCHED)
        brush.lbHatch = static_cast<ULONG_PTR>(m_hatch);
    else if (m_style == BS_PATTERN)
        brush.lbHatch = reinterpret_cast<ULONG_PTR>(m_patternHandle);
    return CopyRecord(brush, size, out);
}

int BitmapObject::GetObjectData(int size, void* out) const
{
    BITMAP bm{0,
              m_surface.m_width,
              m_surface.m_height,
              WidthBytes(),
              1,
              static_cast<WORD>(m_bitsPixel),
              nullptr};
    return CopyRecord(bm, size, out);
}

int RegionObject::GetObjectData(int, void*) const
{
    return 0;
}

int PaletteObject::GetObjectData(int size, void* out) const
{
    WORD count = static_cast<WORD>(m_entries.size());
    return CopyRecord(count, size, out);
}

UINT PaletteObject::Nearest(COLORREF color) const
{
    UINT best = 0;
    long best2 = -1;
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        const PALETTEENTRY& e = m_entries[i];
        long d = (e.peRed - r) * (e.peRed - r) + (e.peGreen - g) * (e.peGreen - g) +
                 (e.peBlue - b) * (e.peBlue - b);
        if (best2 < 0 || d < best2)
        {
            best2 = d;
            best = static_cast<UINT>(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

COLORREF PaletteObject::EntryColor(UINT index) const
{
    // An index past the end takes the first entry.
    if (m_entries.empty())
        return 0;
    const PALETTEENTRY& e = m_entries[index < m_entries.size() ? index : 0];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

} // namespace w32

using namespace w32;

HGDIOBJ WINAPI GetStockObject(int index)
{
    return StockObject(index);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiObject* obj = FindGdiObject(object);
    if (!dc || !obj)
        return nullptr;
    switch (obj->Kind())
    {
    case GdiKind::Pen:
    {
        HPEN old = dc->m_state.pen;
        dc->SetPen(static_cast<HPEN>(object));
        return old;
    }
    case GdiKind::Brush:
    {
        HBRUSH old = dc->m_state.brush;
        dc->SetBrush(static_cast<HBRUSH>(object));
        return old;
    }
    case GdiKind::Font:
    {
        HFONT old = dc->m_state.text.font;
        dc->SetFont(static_cast<HFONT>(object));
        return old;
    }
    case GdiKind::Bitmap:
    {
        if (dc->m_kind != DeviceContext::DcKind::Memory)
            return nullptr;
        BitmapObject* bitmap = static_cast<BitmapObject*>(obj);
        HBITMAP old = dc->m_bitmap;
        if (old == object)
            return old;
        // A bitmap is in one DC at a time; the stock one may be in many.
        if (!bitmap->m_stock && bitmap->m_dc && bitmap->m_dc != dc)
            return nullptr;
        if (BitmapObject* previous = FindBitmap(old))
        {
            if (previous->m_dc == dc)
                previous->m_dc = nullptr;
            previous->m_selectCount = std::max(0, previous->m_selectCount - 1);
        }
        if (!bitmap->m_stock)
            bitmap->m_dc = dc;
        ++bitmap->m_selectCount;
        dc->m_bitmap = static_cast<HBITMAP>(object);
        dc->InvalidateClip();
        return old;
    }
    case GdiKind::Region:
    {
        int result = SelectClipRgn(hdc, static_cast<HRGN>(object));
        if (result == ERROR)
            return HGDI_ERROR;
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(result));
    }
    case GdiKind::Palette:
    default:
        return nullptr;
    }
}

BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    GdiObject* obj = FindGdiObject(object);
    if (!obj)
        return FALSE;
    if (obj->m_stock)
        return TRUE;
    // Objects still selected into a DC stay; the caller must select them out first.
    if (obj->m_selectCount > 0)
        return FALSE;
    Tables().objects.erase(reinterpret_cast<uintptr_t>(object));
    return TRUE;
}

int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID out)
{
    GdiObject* obj = FindGdiObject(object);
    if (!obj)
        return 0;
    return obj->GetObjectData(size, out);
}

DWORD WINAPI GetObjectType(HGDIOBJ object)
{
    if (DeviceContext* dc = DcFromHandle(static_cast<HDC>(object)))
        return dc->m_kind == DeviceContext::DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    GdiObject* obj = FindGdiObject(object);
    if (!obj)
        return 0;
    switch (obj->Kind())
    {
    case GdiKind::Pen:
        return static_cast<PenObject*>(obj)->m_extended ? OBJ_EXTPEN : OBJ_PEN;
    case GdiKind::Brush:
        return OBJ_BRUSH;
    case GdiKind::Font:
        return OBJ_FONT;
    case GdiKind::Bitmap:
        return OBJ_BITMAP;
    case GdiKind::Region:
        return OBJ_REGION;
    case GdiKind::Palette:
        return OBJ_PAL;
    }
    return 0;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return nullptr;
    switch (type)
    {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return dc->m_state.pen;
    case OBJ_BRUSH:
        return dc->m_state.brush;
    case OBJ_FONT:
        return dc->m_state.text.font;
    case OBJ_PAL:
        return dc->m_state.palette;
    case OBJ_BITMAP:
        return dc->m_kind == DeviceContext::DcKind::Memory ? dc->m_bitmap : nullptr;
    default:
        return nullptr;
    }
}

// ----- pens -----

HPEN WINAPI CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    auto pen = std::make_unique<PenObject>();
    pen->m_width = width < 0 ? -width : width;
    pen->m_color = color;
    pen->m_style = static_cast<UINT>(style);
    if (pen->m_width > 1)
        pen->m_style |= PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND;
    return static_cast<HPEN>(AddGdiObject(std::move(pen)));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen)
        return nullptr;
    return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                         const DWORD* styles)
{
    if (!brush)
        return nullptr;
    DWORD kind = style & PS_STYLE_MASK;
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if ((style & PS_TYPE_MASK) > PS_GEOMETRIC || kind > PS_ALTERNATE)
        return nullptr;
    if (kind == PS_USERSTYLE)
    {
        if (styleCount == 0 || styleCount > 16 || !styles)
            return nullptr;
    }
    else if (styleCount != 0 || styles)
        return nullptr;
    if (!geometric)
    {
        // Cosmetic pens are one pixel wide and solid coloured.
        if (width != 1 || brush->lbStyle != BS_SOLID || kind == PS_INSIDEFRAME)
            return nullptr;
    }
    else if (kind == PS_ALTERNATE || width > 0x7FFFFFFF)
        return nullptr;
    if (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL && brush->lbStyle != BS_HATCHED &&
        brush->lbStyle != BS_PATTERN)
        return nullptr;
    auto pen = std::make_unique<PenObject>();
    pen->m_extended = true;
    pen->m_style = style;
    if (brush->lbStyle == BS_NULL)
        pen->m_style = (style & ~PS_STYLE_MASK) | PS_NULL;
    pen->m_width = static_cast<int>(width);
    pen->m_color = brush->lbColor;
    pen->m_brush = *brush;
    if (kind == PS_USERSTYLE)
        pen->m_userStyle.assign(styles, styles + styleCount);
    return static_cast<HPEN>(AddGdiObject(std::move(pen)));
}

// ----- brushes -----

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(AddGdiObject(SolidBrush(color)));
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto brush = std::make_unique<BrushObject>();
    brush->m_style = BS_HATCHED;
    brush->m_hatch = hatch;
    brush->m_color = color;
    return static_cast<HBRUSH>(AddGdiObject(std::move(brush)));
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap)
{
    BitmapObject* source = FindBitmap(bitmap);
    if (!source)
        return nullptr;
    auto brush = std::make_unique<BrushObject>();
    brush->m_style = BS_PATTERN;
    brush->m_patternHandle = bitmap;
    try
    {
        brush->m_pattern = std::make_shared<Surface>(source->m_surface);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return static_cast<HBRUSH>(AddGdiObject(std::move(brush)));
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush)
        return nullptr;
    switch (logBrush->lbStyle)
    {
    case BS_SOLID:
        return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL:
        return static_cast<HBRUSH>(StockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(logBrush->lbHatch), logBrush->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    case BS_DIBPATTERNPT:
    {
        // lbHatch points at a packed DIB; lbColor says how its colour table is read.
        const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(logBrush->lbHatch);
        DibFormat format;
        if (!info || !ParseDibFormat(info, logBrush->lbColor & 0xFFFF, nullptr, &format))
            return nullptr;
        auto brush = std::make_unique<BrushObject>();
        brush->m_style = BS_DIBPATTERNPT;
        brush->m_color = logBrush->lbColor;
        try
        {
            brush->m_pattern = std::make_shared<Surface>();
            if (!brush->m_pattern->Resize(format.width, format.height, 0))
                return nullptr;
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
        const uint8_t* bits = reinterpret_cast<const uint8_t*>(info) + format.bitsOffset;
        for (int y = 0; y < format.height; ++y)
            ConvertDibRow(format, DibRowPointer(format, bits, y), 0, format.width,
                          brush->m_pattern->Row(y));
        return static_cast<HBRUSH>(AddGdiObject(std::move(brush)));
    }
    default:
        return nullptr;
    }
}

// ----- palettes -----

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0)
        return nullptr;
    auto object = std::make_unique<PaletteObject>();
    try
    {
        object->m_entries.assign(palette->palPalEntry,
                                 palette->palPalEntry + palette->palNumEntries);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return static_cast<HPALETTE>(AddGdiObject(std::move(object)));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !FindPalette(palette))
        return nullptr;
    HPALETTE old = dc->m_state.palette;
    dc->SetPalette(palette);
    return old;
}

namespace
{

// The display's palette when the screen plays an 8-bit palette device: static colours at both
// ends, realised entries in between.
struct SystemPalette
{
    PALETTEENTRY entries[256];
    SystemPalette()
    {
        for (int i = 0; i < 256; ++i)
            entries[i] = PALETTEENTRY{0, 0, 0, 0};
        for (int i = 0; i < 10; ++i)
        {
            entries[i] = DEFAULT_COLORS[i];
            entries[246 + i] = DEFAULT_COLORS[10 + i];
        }
    }
};

SystemPalette& TheSystemPalette()
{
    static SystemPalette palette;
    return palette;
}

bool SameEntry(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

} // namespace

UINT WINAPI RealizePalette(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return GDI_ERROR;
    PaletteObject* palette = FindPalette(dc->m_state.palette);
    if (!palette || palette->m_stock || !ScreenPaletteMode())
        return 0;
    // Entries not yet in the system palette take the free slots 10 .. 245 in order. Realising
    // the same palette again without a change maps nothing new.
    static HPALETTE lastRealized = nullptr;
    SystemPalette& system = TheSystemPalette();
    UINT changed = 0;
    UINT mapped = 0;
    int slot = 10;
    for (const PALETTEENTRY& e : palette->m_entries)
    {
        if (slot > 245)
            break;
        bool present = false;
        if (!(e.peFlags & PC_NOCOLLAPSE))
            for (int i = 0; i < 256 && !present; ++i)
                present = SameEntry(system.entries[i], e);
        if (present)
            continue;
        if (!SameEntry(system.entries[slot], e))
            ++changed;
        system.entries[slot] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
        ++slot;
        ++mapped;
    }
    if (dc->m_state.palette == lastRealized && changed == 0)
        return 0;
    lastRealized = dc->m_state.palette;
    return mapped;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF color)
{
    PaletteObject* object = FindPalette(palette);
    return object ? object->Nearest(color) : CLR_INVALID;
}

UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries)
{
    PaletteObject* object = FindPalette(palette);
    if (!object)
        return 0;
    UINT size = static_cast<UINT>(object->m_entries.size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    UINT n = std::min(count, size - start);
    std::copy(object->m_entries.begin() + start, object->m_entries.begin() + start + n, entries);
    return n;
}

UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    PaletteObject* object = FindPalette(palette);
    if (!object || object->m_stock || !entries)
        return 0;
    UINT size = static_cast<UINT>(object->m_entries.size());
    if (start >= size)
        return 0;
    UINT n = std::min(count, size - start);
    std::copy(entries, entries + n, object->m_entries.begin() + start);
    return n;
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries)
{
    if (!DcFromHandle(hdc) || !ScreenPaletteMode())
        return 0;
    if (!entries)
        return 256;
    if (start >= 256)
        return 0;
    UINT n = std::min(count, 256 - start);
    std::copy(TheSystemPalette().entries + start, TheSystemPalette().entries + start + n, entries);
    return n;
}

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->ResolveColorref(color) : CLR_INVALID;
}
