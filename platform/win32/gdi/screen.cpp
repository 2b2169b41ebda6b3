// The virtual screen, its device capabilities and the system colours.

#include <algorithm>
#include <new>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/device_dc.h"
#include "platform/win32/gdi/gdi_objects.h"

namespace w32
{

namespace
{

struct ScreenState
{
    Surface surface;
    uint64_t stamp = 1;
    int dpi = 96;
    bool paletteMode = false;
    bool ready = false;
    bool sizeChosen = false;
};

ScreenState& Screen()
{
    static ScreenState* state = new ScreenState;
    return *state;
}

// The classic Windows scheme, as COLORREF.
const COLORREF SYSTEM_COLORS[] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(223, 223, 223), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(192, 192, 192), // 25, unused
    RGB(0, 0, 255),     // COLOR_HOTLIGHT
    RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
};
constexpr int SYSTEM_COLOR_COUNT =
    static_cast<int>(sizeof(SYSTEM_COLORS) / sizeof(SYSTEM_COLORS[0]));

void EnsureScreen()
{
    ScreenState& s = Screen();
    if (s.ready)
        return;
    s.ready = true;
    s.surface.m_isScreen = true;
    s.surface.Resize(1024, 768, PixelFromColorref(SYSTEM_COLORS[COLOR_DESKTOP]));
}

void (*g_screenChanged)() = nullptr;
void (*g_screenFlush)() = nullptr;

} // namespace

void Surface::MarkChanged()
{
    ++m_changeCount;
    if (m_isScreen && g_screenChanged)
        g_screenChanged();
}

void SetScreenPresenter(void (*changed)(), void (*flush)())
{
    g_screenChanged = changed;
    g_screenFlush = flush;
}

void FlushScreen()
{
    if (g_screenFlush)
        g_screenFlush();
}

bool Surface::Resize(int width, int height, uint32_t fill)
{
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > MAX_BITMAP_PIXELS)
        return false;
    try
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, fill);
        m_pixels.swap(pixels);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    m_width = width;
    m_height = height;
    m_stride = width;
    MarkChanged();
    return true;
}

Surface& ScreenSurface()
{
    EnsureScreen();
    return Screen().surface;
}

void SetScreenSize(int width, int height)
{
    EnsureScreen();
    ScreenState& s = Screen();
    if (width <= 0 || height <= 0)
        return;
    if (s.surface.Resize(width, height, PixelFromColorref(SYSTEM_COLORS[COLOR_DESKTOP])))
        ++s.stamp;
    s.sizeChosen = true;
}

uint64_t ScreenStamp()
{
    return Screen().stamp;
}

bool ScreenSizeChosen()
{
    return Screen().sizeChosen;
}

void ForgetScreenSizeChoice()
{
    Screen().sizeChosen = false;
}

void SetScreenLogPixels(int dpi)
{
    if (dpi > 0)
        Screen().dpi = dpi;
}

void SetScreenPaletteMode(bool paletteDisplay)
{
    Screen().paletteMode = paletteDisplay;
}
bool ScreenPaletteMode()
{
    return Screen().paletteMode;
}

} // namespace w32

using namespace w32;

BOOL WINAPI GdiFlush()
{
    FlushScreen();
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    if (!DcFromHandle(hdc))
        return 0;
    if (OutputDevice* device = DeviceOfDc(hdc))
        return device->DeviceCaps(index);
    EnsureScreen();
    ScreenState& s = Screen();
    int width = s.surface.m_width, height = s.surface.m_height;
    bool palette = s.paletteMode;
    switch (index)
    {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return (width * 254 + s.dpi * 5) / (s.dpi * 10);
    case VERTSIZE:
        return (height * 254 + s.dpi * 5) / (s.dpi * 10);
    case HORZRES:
    case DESKTOPHORZRES:
        return width;
    case VERTRES:
    case DESKTOPVERTRES:
        return height;
    case BITSPIXEL:
        return palette ? 8 : 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case NUMFONTS:
        return 0;
    case NUMCOLORS:
        return palette ? 20 : -1;
    case CURVECAPS:
        return 0xFF;
    case LINECAPS:
        return 0xFE;
    case POLYGONALCAPS:
        return 0xFF;
    case TEXTCAPS:
        return 0x7807;
    case CLIPCAPS:
        return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return s.dpi;
    case SIZEPALETTE:
        return palette ? 256 : 0;
    case NUMRESERVED:
        return palette ? 20 : 0;
    case COLORRES:
        return palette ? 18 : 24;
    case VREFRESH:
        return 60;
    default:
        return 0;
    }
}

DWORD WINAPI GetSysColor(int index)
{
    if (index < 0 || index >= SYSTEM_COLOR_COUNT)
        return 0;
    return SYSTEM_COLORS[index];
}

HBRUSH WINAPI GetSysColorBrush(int index)
{
    static HBRUSH brushes[SYSTEM_COLOR_COUNT] = {};
    if (index < 0 || index >= SYSTEM_COLOR_COUNT)
        return nullptr;
    if (!brushes[index])
    {
        auto brush = std::make_unique<BrushObject>();
        brush->m_style = BS_SOLID;
        brush->m_color = SYSTEM_COLORS[index];
        brushes[index] = static_cast<HBRUSH>(AddStockGdiObject(std::move(brush)));
    }
    return brushes[index];
}
