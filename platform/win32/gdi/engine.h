// The drawing engine's surfaces: the virtual screen and the pixels behind every bitmap, and the
// window manager's entry into window device contexts.
#pragma once

#include <cstdint>
#include <vector>

#include <win32.h>

namespace w32
{

// 32-bit pixels, top-down rows. A pixel is 0x00RRGGBB in a uint32_t, so its bytes in memory are
// B, G, R and a fourth byte that GDI keeps at 0 (hosts ignore it). m_stride counts pixels, not
// bytes. A monochrome surface holds only 0x000000 and 0xFFFFFF.
struct Surface
{
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0; // pixels per row, >= m_width
    bool m_monochrome = false;
    std::vector<uint32_t> m_pixels;
    // Bumped by every drawing call that changes the surface; a host repaints the screen when the
    // screen's counter moves.
    uint64_t m_changeCount = 0;
    // Only the screen's surface: its drawing is shown as it happens, as a display's would be.
    bool m_isScreen = false;

    uint32_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_stride; }
    const uint32_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_stride; }
    // False (and the surface unchanged) when the pixels cannot be allocated.
    bool Resize(int width, int height, uint32_t fill);
    void MarkChanged();
};

// How the window manager shows the screen: `changed` after drawing changed the screen (it may
// wait a little and show several changes at once), `flush` when GdiFlush asks for everything
// drawn so far to be shown now. Either may be null.
void SetScreenPresenter(void (*changed)(), void (*flush)());
void FlushScreen();

// Converts between COLORREF (0x00BBGGRR) and a surface pixel (0x00RRGGBB).
inline uint32_t PixelFromColorref(COLORREF color)
{
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline COLORREF ColorrefFromPixel(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

// The virtual screen: 1024 x 768 until set, cleared to the desktop colour.
Surface& ScreenSurface();
// Resizes and clears the screen to the desktop colour; open screen DCs follow the new size.
void SetScreenSize(int width, int height);
// Whether SetScreenSize has chosen the screen's size (else it is still the first 1024 x 768).
bool ScreenSizeChosen();
// The tests of the hosts start again from a screen whose size nobody chose.
void ForgetScreenSizeChoice();
// LOGPIXELSX/LOGPIXELSY of the screen (96 by default).
void SetScreenLogPixels(int dpi);
// Reports an 8-bit palette display in GetDeviceCaps (RC_PALETTE, SIZEPALETTE 256, BITSPIXEL 8)
// while the surface stays 32-bit, so that the programs' palette-screen paths can be exercised.
void SetScreenPaletteMode(bool paletteDisplay);
bool ScreenPaletteMode();

// Window DCs. The window manager registers the query; it fills in the origin of the window (or of
// its client area) and the visible parts of it, both in screen coordinates, and returns false for
// a window it does not know.
struct WindowDcGeometry
{
    POINT origin;
    std::vector<RECT> visible;
    // In: the caller's further clip in screen coordinates, or null for none.
    const std::vector<RECT>* clip = nullptr;
};
using WindowDcQuery = bool (*)(HWND hwnd, bool wholeWindow, WindowDcGeometry* out);
void SetWindowDcQuery(WindowDcQuery query);

// A DC of the window's client area (or whole window), further clipped to extraClipScreen when it
// is given (BeginPaint passes the update box). Released with ReleaseDC.
HDC OpenWindowDc(HWND hwnd, bool wholeWindow, const RECT* extraClipScreen);
// The same clipped to a set of screen rectangles (an update region); an empty set draws nothing.
HDC OpenWindowDcClipped(HWND hwnd, bool wholeWindow, const std::vector<RECT>& clipScreen);

// PNG files of a surface or of a bitmap's pixels (8-bit RGB). Written to a temporary file in the
// target's folder and renamed over the target; false on any failure.
bool WriteSurfacePng(const Surface& surface, const char* path);
bool WriteBitmapPng(HBITMAP bitmap, const char* path);

// The pixels of a bitmap (null for a handle that is not a live bitmap).
Surface* BitmapSurface(HBITMAP bitmap);

} // namespace w32
