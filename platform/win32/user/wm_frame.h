// The non-client layout and drawing helpers shared by the frame, the default procedure and the
// message box.
#pragma once

#include "platform/win32/user/wm_internal.h"

namespace w32
{

// Parts of the non-client area in window coordinates; empty rectangles for absent parts.
struct CFrameLayout
{
    RECT m_window;
    int m_border;
    RECT m_caption;
    RECT m_sysBox;
    RECT m_close;
    RECT m_max;
    RECT m_min;
    RECT m_menuBar;
    RECT m_clientEdge;
    RECT m_vscroll;
    RECT m_hscroll;
    RECT m_sizeBox;
    RECT m_client;
};

CFrameLayout ComputeFrameLayout(CWindowState* w, const RECT& window);

// Positions along a scroll bar, from its start: arrows, track, thumb.
struct CScrollGeometry
{
    int m_arrow;
    int m_trackStart;
    int m_trackLength;
    int m_thumbStart;
    int m_thumbLength; // 0: no thumb
    int m_movable;     // positions the thumb can take - 1
    bool m_enabled;
};
CScrollGeometry ScrollGeometry(const CScrollBarState& s, const RECT& bar, bool vertical);
void DrawScrollBar(HDC dc, const RECT& bar, const CScrollBarState& s, bool vertical,
                   int pressedPart);

// pressedHit draws that caption box pushed in (HTCLOSE, HTMINBUTTON, HTMAXBUTTON), 0 for none.
void PaintFrame(HWND hwnd, int pressedHit);
void FillSolid(HDC dc, const RECT& r, int sysColor);
void DrawButtonFace(HDC dc, const RECT& r, bool pressed);
HFONT CaptionFont();
HFONT DialogFont();
void DrawSmallIcon(HDC dc, int x, int y, HICON icon);

} // namespace w32
