// The device context engine: what a DC draws on, its state and its clipping.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/engine.h"
#include "platform/win32/gdi/path.h"
#include "platform/win32/gdi/region.h"

namespace w32
{

// Everything SaveDC keeps.
struct DcState
{
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HPALETTE palette = nullptr;
    TextState text{};
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT brushOrg{0, 0};
    POINT currentPos{0, 0};
    bool hasClip = false;
    Region clip; // device coordinates
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
};

class DeviceContext
{
public:
    enum class DcKind
    {
        Screen,
        Window,
        Memory
    };

    DeviceContext(DcKind kind);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    DcKind m_kind;
    HDC m_handle = nullptr;
    HWND m_window = nullptr;
    // Made by GetDC, GetWindowDC or OpenWindowDc: given back with ReleaseDC, not DeleteDC.
    bool m_common = false;
    DcState m_state;
    std::vector<DcState> m_saved;
    HBITMAP m_bitmap = nullptr; // memory DCs
    POINT m_origin{0, 0};       // surface position of device (0, 0)
    bool m_hasVisible = false;  // window DCs: m_visible limits drawing
    Region m_visible;           // surface coordinates
    // Where a styled cosmetic pen is in its dash pattern; LineTo continues, MoveToEx restarts.
    int m_stylePhase = 0;
    // The path bracket and the path it holds (device coordinates).
    DcPath m_path;

    // The surface drawn on; null when there is none.
    Surface* Target();
    bool Monochrome() { return Target() && Target()->m_monochrome; }
    // Where drawing may go, in surface coordinates: visible area, surface bounds and the clip
    // region together.
    const Region& Clip();
    void InvalidateClip() { m_clipValid = false; }

    // Selection bookkeeping of the objects in m_state.
    void SetPen(HPEN pen);
    void SetBrush(HBRUSH brush);
    void SetFont(HFONT font);
    void SetPalette(HPALETTE palette);
    // Restores saved state `index` (0-based) and drops it and the states above it.
    void RestoreState(size_t index);

    // Coordinates.
    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
    int WidthToDevice(int width) const;
    int HeightToDevice(int height) const;
    bool Scales() const;
    // A logical rectangle as a normalised device rectangle (right and bottom kept excluded).
    RECT RectToDevice(const RECT& logical) const;
    void UpdateIsotropic();

    // A COLORREF as a pixel of this DC's target (palette indices through the selected palette,
    // black or white on a monochrome target).
    uint32_t ResolveColor(COLORREF color);
    COLORREF ResolveColorref(COLORREF color);

private:
    Region m_clipCache;
    bool m_clipValid = false;
    uint64_t m_clipScreenStamp = 0;
};

// Screen size changes; DCs on the screen compare it with the stamp of their clip cache.
uint64_t ScreenStamp();
// The surface pixel nearest to a colour on a monochrome target.
inline uint32_t MonoPixel(uint32_t pixel)
{
    int sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return sum >= 383 ? 0xFFFFFF : 0;
}

} // namespace w32
