// Device contexts: creation and release, saved states, attributes, coordinates and clipping.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/device_dc.h"
#include "platform/win32/gdi/gdi_objects.h"
#include "platform/win32/gdi/paint.h"
#include "platform/win32/gdi/raster.h"

namespace w32
{

namespace
{

WindowDcQuery g_windowDcQuery = nullptr;

long long RoundDiv(long long num, long long den)
{
    if (den < 0)
    {
        num = -num;
        den = -den;
    }
    if (num >= 0)
        return (num + den / 2) / den;
    return -((-num + den / 2) / den);
}

int ClampInt(long long v)
{
    if (v > 0x7FFFFFFF)
        return 0x7FFFFFFF;
    if (v < -0x7FFFFFFF - 1)
        return -0x7FFFFFFF - 1;
    return static_cast<int>(v);
}

void SelectDefaults(DeviceContext* dc)
{
    dc->SetPen(static_cast<HPEN>(StockObject(BLACK_PEN)));
    dc->SetBrush(static_cast<HBRUSH>(StockObject(WHITE_BRUSH)));
    dc->SetFont(static_cast<HFONT>(StockObject(SYSTEM_FONT)));
    dc->SetPalette(static_cast<HPALETTE>(StockObject(DEFAULT_PALETTE)));
    dc->m_state.text.textColor = RGB(0, 0, 0);
    dc->m_state.text.bkColor = RGB(255, 255, 255);
    dc->m_state.text.bkMode = OPAQUE;
}

HDC MakeScreenDc(bool common)
{
    auto dc = std::make_unique<DeviceContext>(DeviceContext::DcKind::Screen);
    dc->m_common = common;
    SelectDefaults(dc.get());
    return AddDeviceContext(std::move(dc));
}

Region UnionOf(const std::vector<RECT>& rects)
{
    // Sorting by top keeps most unions appending at the end.
    std::vector<RECT> sorted = rects;
    std::sort(sorted.begin(), sorted.end(),
              [](const RECT& a, const RECT& b)
              { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    Region region;
    for (const RECT& r : sorted)
        region = Region::Combine(region, Region(r), RGN_OR);
    return region;
}

HDC OpenWindowDcImpl(HWND hwnd, bool wholeWindow, const std::vector<RECT>* clipScreen)
{
    if (!hwnd || !g_windowDcQuery)
        return nullptr;
    WindowDcGeometry geometry{};
    geometry.clip = clipScreen;
    if (!g_windowDcQuery(hwnd, wholeWindow, &geometry))
        return nullptr;
    auto dc = std::make_unique<DeviceContext>(DeviceContext::DcKind::Window);
    dc->m_window = hwnd;
    dc->m_common = true;
    dc->m_origin = geometry.origin;
    dc->m_hasVisible = true;
    dc->m_visible = UnionOf(geometry.visible);
    if (clipScreen)
        dc->m_visible = Region::Combine(dc->m_visible, UnionOf(*clipScreen), RGN_AND);
    SelectDefaults(dc.get());
    return AddDeviceContext(std::move(dc));
}

int ClipComplexity(DeviceContext* dc)
{
    return dc->Clip().Complexity();
}

// The region a clip operation starts from when the DC has none yet: everything.
Region CurrentClipOrAll(DeviceContext* dc)
{
    return dc->m_state.hasClip ? dc->m_state.clip : Region(UnlimitedRect());
}

} // namespace

DeviceContext::DeviceContext(DcKind kind) : m_kind(kind)
{
}

DeviceContext::~DeviceContext()
{
    SetPen(nullptr);
    SetBrush(nullptr);
    SetFont(nullptr);
    SetPalette(nullptr);
    if (BitmapObject* bitmap = FindBitmap(m_bitmap))
    {
        if (bitmap->m_dc == this)
            bitmap->m_dc = nullptr;
        if (bitmap->m_selectCount > 0)
            --bitmap->m_selectCount;
    }
}

Surface* DeviceContext::Target()
{
    if (m_kind == DcKind::Memory)
    {
        BitmapObject* bitmap = FindBitmap(m_bitmap);
        return bitmap ? &bitmap->m_surface : nullptr;
    }
    return &ScreenSurface();
}

const Region& DeviceContext::Clip()
{
    bool onScreen = m_kind != DcKind::Memory;
    if (m_clipValid && (!onScreen || m_clipScreenStamp == ScreenStamp()))
        return m_clipCache;
    Surface* surface = Target();
    if (!surface)
        m_clipCache.Clear();
    else
    {
        Region r(0, 0, surface->m_width, surface->m_height);
        if (m_hasVisible)
            r = Region::Combine(r, m_visible, RGN_AND);
        if (m_state.hasClip)
        {
            Region clip = m_state.clip;
            clip.Offset(m_origin.x, m_origin.y);
            r = Region::Combine(r, clip, RGN_AND);
        }
        m_clipCache = std::move(r);
    }
    m_clipValid = true;
    m_clipScreenStamp = ScreenStamp();
    return m_clipCache;
}

void DeviceContext::SetPen(HPEN pen)
{
    if (GdiObject* old = FindGdiObject(m_state.pen))
        old->m_selectCount = std::max(0, old->m_selectCount - 1);
    m_state.pen = pen;
    if (GdiObject* now = FindGdiObject(pen))
        ++now->m_selectCount;
}

void DeviceContext::SetBrush(HBRUSH brush)
{
    if (GdiObject* old = FindGdiObject(m_state.brush))
        old->m_selectCount = std::max(0, old->m_selectCount - 1);
    m_state.brush = brush;
    if (GdiObject* now = FindGdiObject(brush))
        ++now->m_selectCount;
}

void DeviceContext::SetFont(HFONT font)
{
    if (GdiObject* old = FindGdiObject(m_state.text.font))
        old->m_selectCount = std::max(0, old->m_selectCount - 1);
    m_state.text.font = font;
    if (GdiObject* now = FindGdiObject(font))
        ++now->m_selectCount;
}

void DeviceContext::SetPalette(HPALETTE palette)
{
    if (GdiObject* old = FindGdiObject(m_state.palette))
        old->m_selectCount = std::max(0, old->m_selectCount - 1);
    m_state.palette = palette;
    if (GdiObject* now = FindGdiObject(palette))
        ++now->m_selectCount;
}

void DeviceContext::RestoreState(size_t index)
{
    DcState saved = m_saved[index];
    m_saved.resize(index);
    // An object deleted while only a saved state named it gives way to the default.
    HPEN pen = FindPen(saved.pen) ? saved.pen : static_cast<HPEN>(StockObject(BLACK_PEN));
    HBRUSH brush =
        FindBrush(saved.brush) ? saved.brush : static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
    HFONT font = FindGdiObject(saved.text.font, GdiKind::Font)
                     ? saved.text.font
                     : static_cast<HFONT>(StockObject(SYSTEM_FONT));
    HPALETTE palette = FindPalette(saved.palette)
                           ? saved.palette
                           : static_cast<HPALETTE>(StockObject(DEFAULT_PALETTE));
    saved.pen = m_state.pen;
    saved.brush = m_state.brush;
    saved.text.font = m_state.text.font;
    saved.palette = m_state.palette;
    m_state = saved;
    SetPen(pen);
    SetBrush(brush);
    SetFont(font);
    SetPalette(palette);
    InvalidateClip();
}

bool DeviceContext::Scales() const
{
    const DcState& s = m_state;
    return s.mapMode != MM_TEXT &&
           (s.windowExt.cx != s.viewportExt.cx || s.windowExt.cy != s.viewportExt.cy);
}

POINT DeviceContext::ToDevice(POINT p) const
{
    const DcState& s = m_state;
    long long x = static_cast<long long>(p.x) - s.windowOrg.x;
    long long y = static_cast<long long>(p.y) - s.windowOrg.y;
    if (Scales())
    {
        x = RoundDiv(x * s.viewportExt.cx, s.windowExt.cx);
        y = RoundDiv(y * s.viewportExt.cy, s.windowExt.cy);
    }
    return POINT{ClampInt(x + s.viewportOrg.x), ClampInt(y + s.viewportOrg.y)};
}

POINT DeviceContext::ToLogical(POINT p) const
{
    const DcState& s = m_state;
    long long x = static_cast<long long>(p.x) - s.viewportOrg.x;
    long long y = static_cast<long long>(p.y) - s.viewportOrg.y;
    if (Scales())
    {
        x = RoundDiv(x * s.windowExt.cx, s.viewportExt.cx);
        y = RoundDiv(y * s.windowExt.cy, s.viewportExt.cy);
    }
    return POINT{ClampInt(x + s.windowOrg.x), ClampInt(y + s.windowOrg.y)};
}

int DeviceContext::WidthToDevice(int width) const
{
    if (!Scales())
        return width;
    long long w =
        RoundDiv(static_cast<long long>(width) * m_state.viewportExt.cx, m_state.windowExt.cx);
    return ClampInt(w);
}

int DeviceContext::HeightToDevice(int height) const
{
    if (!Scales())
        return height;
    long long h =
        RoundDiv(static_cast<long long>(height) * m_state.viewportExt.cy, m_state.windowExt.cy);
    return ClampInt(h);
}

RECT DeviceContext::RectToDevice(const RECT& r) const
{
    POINT a = ToDevice(POINT{r.left, r.top});
    POINT b = ToDevice(POINT{r.right, r.bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void DeviceContext::UpdateIsotropic()
{
    DcState& s = m_state;
    if (s.mapMode != MM_ISOTROPIC || s.windowExt.cx == 0 || s.windowExt.cy == 0)
        return;
    // Keep one scale on both axes, the smaller one; the viewport's signs stay.
    double ax = std::abs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
    double ay = std::abs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
    if (ax > ay)
        s.viewportExt.cx = ClampInt(std::llround((s.viewportExt.cx < 0 ? -1 : 1) * ay *
                                                 std::abs(static_cast<double>(s.windowExt.cx))));
    else if (ay > ax)
        s.viewportExt.cy = ClampInt(std::llround((s.viewportExt.cy < 0 ? -1 : 1) * ax *
                                                 std::abs(static_cast<double>(s.windowExt.cy))));
    if (s.viewportExt.cx == 0)
        s.viewportExt.cx = 1;
    if (s.viewportExt.cy == 0)
        s.viewportExt.cy = 1;
}

COLORREF DeviceContext::ResolveColorref(COLORREF color)
{
    COLORREF rgb = color & 0xFFFFFF;
    if ((color >> 24) == 0x01)
    {
        PaletteObject* palette = FindPalette(m_state.palette);
        if (!palette)
            palette = FindPalette(StockObject(DEFAULT_PALETTE));
        rgb = palette ? palette->EntryColor(color & 0xFFFF) : 0;
    }
    if (Monochrome())
        rgb = MonoPixel(PixelFromColorref(rgb)) ? RGB(255, 255, 255) : 0;
    return rgb;
}

uint32_t DeviceContext::ResolveColor(COLORREF color)
{
    return PixelFromColorref(ResolveColorref(color));
}

// ----- dc.h -----

TextState& DcTextState(DeviceContext* dc)
{
    return dc->m_state.text;
}
POINT DcCurrentPosition(DeviceContext* dc)
{
    return dc->m_state.currentPos;
}
void DcSetCurrentPosition(DeviceContext* dc, POINT logical)
{
    dc->m_state.currentPos = logical;
}
POINT DcLogicalToDevice(DeviceContext* dc, POINT logical)
{
    return dc->ToDevice(logical);
}
POINT DcDeviceToLogical(DeviceContext* dc, POINT device)
{
    return dc->ToLogical(device);
}
int DcLogicalWidthToDevice(DeviceContext* dc, int width)
{
    return dc->WidthToDevice(width);
}
int DcLogicalHeightToDevice(DeviceContext* dc, int height)
{
    return dc->HeightToDevice(height);
}

void DcPaintMask(DeviceContext* dc, int x, int y, int w, int h, const uint8_t* mask, int pitch,
                 COLORREF color)
{
    Surface* surface = dc->Target();
    if (!surface || !mask || w <= 0 || h <= 0)
        return;
    uint32_t pixel = dc->ResolveColor(color);
    long long sx = static_cast<long long>(x) + dc->m_origin.x;
    long long sy = static_cast<long long>(y) + dc->m_origin.y;
    RECT area{ClampInt(sx), ClampInt(sy), ClampInt(sx + w), ClampInt(sy + h)};
    bool changed = false;
    for (const RECT& c : dc->Clip().Rects())
    {
        RECT r = RectIntersection(c, area);
        if (RectIsEmpty(r))
            continue;
        for (int yy = r.top; yy < r.bottom; ++yy)
        {
            const uint8_t* m = mask + static_cast<long long>(yy - sy) * pitch + (r.left - sx);
            uint32_t* p = surface->Row(yy) + r.left;
            for (int xx = r.left; xx < r.right; ++xx, ++m, ++p)
                if (*m)
                {
                    *p = pixel;
                    changed = true;
                }
        }
    }
    if (changed)
        surface->MarkChanged();
}

void DcFillDeviceRect(DeviceContext* dc, const RECT& deviceRect, COLORREF color)
{
    BrushInk ink;
    ink.mode = BrushInk::InkMode::Solid;
    ink.color = dc->ResolveColor(color);
    PaintInkRect(dc, deviceRect, ink, R2_COPYPEN);
}

bool DcGetClipBoxDevice(DeviceContext* dc, RECT* out)
{
    const Region& clip = dc->Clip();
    RECT box = clip.Box();
    if (clip.IsEmpty())
    {
        *out = RECT{0, 0, 0, 0};
        return false;
    }
    *out = RECT{box.left - dc->m_origin.x, box.top - dc->m_origin.y, box.right - dc->m_origin.x,
                box.bottom - dc->m_origin.y};
    return true;
}

int DcLogPixelsY(DeviceContext* dc)
{
    return GetDeviceCaps(dc->m_handle, LOGPIXELSY);
}

// ----- window DCs -----

void SetWindowDcQuery(WindowDcQuery query)
{
    g_windowDcQuery = query;
}

HDC OpenWindowDc(HWND hwnd, bool wholeWindow, const RECT* extraClipScreen)
{
    if (!extraClipScreen)
        return OpenWindowDcImpl(hwnd, wholeWindow, nullptr);
    std::vector<RECT> clip{*extraClipScreen};
    return OpenWindowDcImpl(hwnd, wholeWindow, &clip);
}

HDC OpenWindowDcClipped(HWND hwnd, bool wholeWindow, const std::vector<RECT>& clipScreen)
{
    return OpenWindowDcImpl(hwnd, wholeWindow, &clipScreen);
}

} // namespace w32

using namespace w32;

HDC WINAPI GetDC(HWND hwnd)
{
    if (!hwnd)
        return MakeScreenDc(true);
    return OpenWindowDcImpl(hwnd, false, nullptr);
}

HDC WINAPI GetWindowDC(HWND hwnd)
{
    if (!hwnd)
        return MakeScreenDc(true);
    return OpenWindowDcImpl(hwnd, true, nullptr);
}

int WINAPI ReleaseDC(HWND, HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !dc->m_common)
        return 0;
    RemoveDeviceContext(hdc);
    return 1;
}

HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devmode)
{
    auto isDisplay = [](LPCSTR name)
    {
        if (!name)
            return false;
        const char* d = "DISPLAY";
        for (; *name && *d; ++name, ++d)
            if (std::toupper(static_cast<unsigned char>(*name)) != *d)
                return false;
        return *name == 0 && *d == 0;
    };
    if (isDisplay(driver) || (!driver && isDisplay(device)))
        return MakeScreenDc(false);
    if (PrinterDcFactory factory = GetPrinterDcFactory())
        return factory(driver, device, port, devmode);
    return nullptr;
}

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    if (hdc && !DcFromHandle(hdc))
        return nullptr;
    auto dc = std::make_unique<DeviceContext>(DeviceContext::DcKind::Memory);
    SelectDefaults(dc.get());
    HBITMAP bitmap = DefaultDcBitmap();
    dc->m_bitmap = bitmap;
    if (BitmapObject* b = FindBitmap(bitmap))
        ++b->m_selectCount;
    return AddDeviceContext(std::move(dc));
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || dc->m_common)
        return FALSE;
    ReleaseDeviceDc(hdc, false);
    RemoveDeviceContext(hdc);
    ReleaseDeviceDc(hdc, true);
    return TRUE;
}

int WINAPI SaveDC(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return 0;
    dc->m_saved.push_back(dc->m_state);
    return static_cast<int>(dc->m_saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int savedDc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || savedDc == 0)
        return FALSE;
    long long index = savedDc < 0 ? static_cast<long long>(dc->m_saved.size()) + savedDc
                                  : static_cast<long long>(savedDc) - 1;
    if (index < 0 || index >= static_cast<long long>(dc->m_saved.size()))
        return FALSE;
    dc->RestoreState(static_cast<size_t>(index));
    return TRUE;
}

HWND WINAPI WindowFromDC(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->m_window : nullptr;
}

// ----- attributes -----

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->m_state.text.textColor;
    dc->m_state.text.textColor = color;
    return old;
}

COLORREF WINAPI GetTextColor(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->m_state.text.textColor : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->m_state.text.bkColor;
    dc->m_state.text.bkColor = color;
    return old;
}

COLORREF WINAPI GetBkColor(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->m_state.text.bkColor : CLR_INVALID;
}

namespace
{

// Sets an integer attribute within [lo, hi]; returns the old value or 0.
int SetModeAttribute(HDC hdc, int DcState::*field, int value, int lo, int hi)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || value < lo || value > hi)
        return 0;
    int old = dc->m_state.*field;
    dc->m_state.*field = value;
    return old;
}

int GetModeAttribute(HDC hdc, int DcState::*field)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->m_state.*field : 0;
}

} // namespace

int WINAPI SetBkMode(HDC hdc, int mode)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = dc->m_state.text.bkMode;
    dc->m_state.text.bkMode = mode;
    return old;
}

int WINAPI GetBkMode(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->m_state.text.bkMode : 0;
}

int WINAPI SetROP2(HDC hdc, int mode)
{
    return SetModeAttribute(hdc, &DcState::rop2, mode, 1, 16);
}
int WINAPI GetROP2(HDC hdc)
{
    return GetModeAttribute(hdc, &DcState::rop2);
}
int WINAPI SetPolyFillMode(HDC hdc, int mode)
{
    return SetModeAttribute(hdc, &DcState::polyFillMode, mode, ALTERNATE, WINDING);
}
int WINAPI GetPolyFillMode(HDC hdc)
{
    return GetModeAttribute(hdc, &DcState::polyFillMode);
}
int WINAPI SetStretchBltMode(HDC hdc, int mode)
{
    return SetModeAttribute(hdc, &DcState::stretchMode, mode, BLACKONWHITE, HALFTONE);
}
int WINAPI GetStretchBltMode(HDC hdc)
{
    return GetModeAttribute(hdc, &DcState::stretchMode);
}
int WINAPI SetArcDirection(HDC hdc, int direction)
{
    return SetModeAttribute(hdc, &DcState::arcDirection, direction, AD_COUNTERCLOCKWISE,
                            AD_CLOCKWISE);
}
int WINAPI GetArcDirection(HDC hdc)
{
    return GetModeAttribute(hdc, &DcState::arcDirection);
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->m_state.brushOrg;
    dc->m_state.brushOrg = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT out)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->m_state.brushOrg;
    return TRUE;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->m_state.currentPos;
    dc->m_state.currentPos = POINT{x, y};
    dc->m_stylePhase = 0;
    dc->m_path.newFigure = true;
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT out)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->m_state.currentPos;
    return TRUE;
}

// ----- coordinates -----

int WINAPI SetMapMode(HDC hdc, int mode)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    DcState& s = dc->m_state;
    int old = s.mapMode;
    s.mapMode = mode;
    int dpi = GetDeviceCaps(hdc, LOGPIXELSX);
    int perInch = 0;
    switch (mode)
    {
    case MM_TEXT:
        s.windowExt = SIZE{1, 1};
        s.viewportExt = SIZE{1, 1};
        break;
    case MM_LOMETRIC:
        perInch = 254;
        break;
    case MM_HIMETRIC:
        perInch = 2540;
        break;
    case MM_LOENGLISH:
        perInch = 100;
        break;
    case MM_HIENGLISH:
        perInch = 1000;
        break;
    case MM_TWIPS:
        perInch = 1440;
        break;
    case MM_ISOTROPIC:
        if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC)
        {
            s.windowExt = SIZE{1, 1};
            s.viewportExt = SIZE{1, 1};
        }
        dc->UpdateIsotropic();
        break;
    case MM_ANISOTROPIC:
        if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC)
        {
            s.windowExt = SIZE{1, 1};
            s.viewportExt = SIZE{1, 1};
        }
        break;
    }
    if (perInch)
    {
        // Metric and English modes: y grows upwards.
        s.windowExt = SIZE{perInch, perInch};
        s.viewportExt = SIZE{dpi, -dpi};
    }
    return old;
}

int WINAPI GetMapMode(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->m_state.mapMode : 0;
}

namespace
{

BOOL SetPointAttribute(HDC hdc, POINT DcState::*field, int x, int y, LPPOINT previous, bool offset)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    POINT& p = dc->m_state.*field;
    if (previous)
        *previous = p;
    if (offset)
        p = POINT{ClampInt(static_cast<long long>(p.x) + x),
                  ClampInt(static_cast<long long>(p.y) + y)};
    else
        p = POINT{x, y};
    return TRUE;
}

BOOL GetPointAttribute(HDC hdc, POINT DcState::*field, LPPOINT out)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->m_state.*field;
    return TRUE;
}

BOOL SetExtent(HDC hdc, SIZE DcState::*field, int x, int y, LPSIZE previous)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    SIZE& e = dc->m_state.*field;
    if (previous)
        *previous = e;
    int mode = dc->m_state.mapMode;
    // Extents are fixed outside the two scalable modes.
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return TRUE;
    if (x == 0 || y == 0)
        return FALSE;
    e = SIZE{x, y};
    dc->UpdateIsotropic();
    return TRUE;
}

BOOL GetExtent(HDC hdc, SIZE DcState::*field, LPSIZE out)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->m_state.*field;
    return TRUE;
}

} // namespace

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPointAttribute(hdc, &DcState::windowOrg, x, y, previous, false);
}
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT out)
{
    return GetPointAttribute(hdc, &DcState::windowOrg, out);
}
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPointAttribute(hdc, &DcState::viewportOrg, x, y, previous, false);
}
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT out)
{
    return GetPointAttribute(hdc, &DcState::viewportOrg, out);
}
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPointAttribute(hdc, &DcState::windowOrg, x, y, previous, true);
}
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPointAttribute(hdc, &DcState::viewportOrg, x, y, previous, true);
}
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous)
{
    return SetExtent(hdc, &DcState::windowExt, x, y, previous);
}
BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE out)
{
    return GetExtent(hdc, &DcState::windowExt, out);
}
BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous)
{
    return SetExtent(hdc, &DcState::viewportExt, x, y, previous);
}
BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE out)
{
    return GetExtent(hdc, &DcState::viewportExt, out);
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = dc->ToDevice(points[i]);
    return TRUE;
}

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = dc->ToLogical(points[i]);
    return TRUE;
}

// ----- clipping -----

int WINAPI SelectClipRgn(HDC hdc, HRGN region)
{
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN region, int mode)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    RegionObject* r = FindRegion(region);
    if (region && !r)
        return ERROR;
    DcState& s = dc->m_state;
    if (mode == RGN_COPY)
    {
        s.hasClip = r != nullptr;
        s.clip = r ? r->m_region : Region();
    }
    else
    {
        if (!r)
            return ERROR;
        s.clip = Region::Combine(CurrentClipOrAll(dc), r->m_region, mode);
        s.hasClip = true;
    }
    dc->InvalidateClip();
    return ClipComplexity(dc);
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return ERROR;
    Region rect(dc->RectToDevice(RECT{left, top, right, bottom}));
    dc->m_state.clip = Region::Combine(CurrentClipOrAll(dc), rect, RGN_AND);
    dc->m_state.hasClip = true;
    dc->InvalidateClip();
    return ClipComplexity(dc);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return ERROR;
    Region rect(dc->RectToDevice(RECT{left, top, right, bottom}));
    dc->m_state.clip = Region::Combine(CurrentClipOrAll(dc), rect, RGN_DIFF);
    dc->m_state.hasClip = true;
    dc->InvalidateClip();
    return ClipComplexity(dc);
}

int WINAPI OffsetClipRgn(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return ERROR;
    if (dc->m_state.hasClip)
    {
        dc->m_state.clip.Offset(dc->WidthToDevice(x), dc->HeightToDevice(y));
        dc->InvalidateClip();
    }
    return ClipComplexity(dc);
}

int WINAPI GetClipBox(HDC hdc, LPRECT box)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !box)
        return ERROR;
    RECT device;
    if (!DcGetClipBoxDevice(dc, &device))
    {
        *box = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    POINT a = dc->ToLogical(POINT{device.left, device.top});
    POINT b = dc->ToLogical(POINT{device.right, device.bottom});
    *box = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return ClipComplexity(dc);
}

int WINAPI GetClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = DcFromHandle(hdc);
    RegionObject* r = FindRegion(region);
    if (!dc || !r)
        return -1;
    if (!dc->m_state.hasClip)
        return 0;
    r->m_region = dc->m_state.clip;
    return 1;
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    POINT p = dc->ToDevice(POINT{x, y});
    return dc->Clip().Contains(p.x + dc->m_origin.x, p.y + dc->m_origin.y) ? TRUE : FALSE;
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !rect)
        return FALSE;
    RECT d = dc->RectToDevice(*rect);
    RECT s{d.left + dc->m_origin.x, d.top + dc->m_origin.y, d.right + dc->m_origin.x,
           d.bottom + dc->m_origin.y};
    return dc->Clip().IntersectsRect(s) ? TRUE : FALSE;
}
