// The non-client area in the classic look: frame, caption with its boxes, menu bar strip,
// client edge and window scroll bars; hit testing; the window scroll bar calls; DrawEdge.
#include <algorithm>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_frame.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

int FrameThickness(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_THICKFRAME)))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if ((style & WS_BORDER) || !(style & (WS_CHILD | WS_POPUP)))
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

static bool HasCaption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

int MenuBarHeightFor(CWindowState* w, int width)
{
    if (!w || (w->m_style & WS_CHILD) || !w->m_menu)
        return 0;
    const MenuHooks& hooks = GetMenuHooks();
    if (hooks.m_barHeight)
        return hooks.m_barHeight(w->m_handle, w->m_menu, width);
    return GetSystemMetrics(SM_CYMENU);
}

CFrameLayout ComputeFrameLayout(CWindowState* w, const RECT& window)
{
    CFrameLayout f{};
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    f.m_window = WmMakeRect(0, 0, width, height);
    int b = FrameThickness(w->m_style, w->m_exStyle);
    f.m_border = b;
    RECT inner = WmMakeRect(b, b, std::max(b, width - b), std::max(b, height - b));
    if (HasCaption(w->m_style))
    {
        bool tool = (w->m_exStyle & WS_EX_TOOLWINDOW) != 0;
        int ch = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
        f.m_caption = WmMakeRect(inner.left, inner.top, inner.right, inner.top + ch - 1);
        inner.top = std::min(inner.bottom, inner.top + ch);
        int bh = f.m_caption.bottom - f.m_caption.top - 4;
        int bw = bh + 2;
        int right = f.m_caption.right - 2;
        int top = f.m_caption.top + 2;
        if (w->m_style & WS_SYSMENU)
        {
            f.m_close = WmMakeRect(right - bw, top, right, top + bh);
            right = f.m_close.left - 2;
            if (!tool)
                f.m_sysBox = WmMakeRect(f.m_caption.left + 2, f.m_caption.top + 1,
                                        f.m_caption.left + 2 + 16, f.m_caption.top + 1 + 16);
            if ((w->m_style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && !tool)
            {
                f.m_max = WmMakeRect(right - bw, top, right, top + bh);
                f.m_min = WmMakeRect(f.m_max.left - bw, top, f.m_max.left, top + bh);
            }
        }
    }
    if (w->m_style & WS_MINIMIZE)
    {
        f.m_client = WmMakeRect(inner.left, inner.top, inner.left, inner.top);
        return f;
    }
    int menu = MenuBarHeightFor(w, inner.right - inner.left);
    if (menu > 0)
    {
        f.m_menuBar = WmMakeRect(inner.left, inner.top, inner.right,
                                 std::min(inner.bottom, inner.top + menu));
        inner.top = f.m_menuBar.bottom;
    }
    int edge = (w->m_exStyle & WS_EX_CLIENTEDGE) ? 2 : (w->m_exStyle & WS_EX_STATICEDGE) ? 1 : 0;
    if (edge)
    {
        f.m_clientEdge = inner;
        inner = WmMakeRect(inner.left + edge, inner.top + edge,
                           std::max(inner.left + edge, inner.right - edge),
                           std::max(inner.top + edge, inner.bottom - edge));
    }
    int sb = GetSystemMetrics(SM_CXVSCROLL);
    if ((w->m_style & WS_VSCROLL) && inner.right - inner.left >= sb)
    {
        f.m_vscroll = WmMakeRect(inner.right - sb, inner.top, inner.right, inner.bottom);
        inner.right -= sb;
    }
    if ((w->m_style & WS_HSCROLL) && inner.bottom - inner.top >= sb)
    {
        f.m_hscroll = WmMakeRect(inner.left, inner.bottom - sb, inner.right, inner.bottom);
        inner.bottom -= sb;
        if (!WmRectEmpty(f.m_vscroll))
        {
            f.m_vscroll.bottom = inner.bottom;
            f.m_sizeBox =
                WmMakeRect(inner.right, inner.bottom, inner.right + sb, inner.bottom + sb);
        }
    }
    f.m_client = inner;
    return f;
}

RECT ComputeClientFromWindow(CWindowState* w, const RECT& window)
{
    CFrameLayout f = ComputeFrameLayout(w, window);
    return WmRectOffset(f.m_client, window.left, window.top);
}

RECT MenuBarRect(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return WmMakeRect(0, 0, 0, 0);
    return ComputeFrameLayout(w, w->m_window).m_menuBar;
}

LRESULT NonClientHitTest(HWND hwnd, POINT screen)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return HTNOWHERE;
    RECT wr = WindowRectOnScreen(w);
    if (!WmRectContains(wr, screen))
        return HTNOWHERE;
    POINT p{screen.x - wr.left, screen.y - wr.top};
    CFrameLayout f = ComputeFrameLayout(w, w->m_window);
    if (w->m_style & WS_MINIMIZE)
        return WmRectContains(f.m_sysBox, p) ? HTSYSMENU : HTCAPTION;
    if (WmRectContains(f.m_client, p))
        return HTCLIENT;
    int b = f.m_border;
    bool inBorder =
        p.x < b || p.y < b || p.x >= f.m_window.right - b || p.y >= f.m_window.bottom - b;
    if (inBorder)
    {
        if (!(w->m_style & WS_THICKFRAME) || (w->m_style & WS_MAXIMIZE))
            return HTBORDER;
        int corner = GetSystemMetrics(SM_CYCAPTION) + b;
        bool left = p.x < corner, right = p.x >= f.m_window.right - corner;
        bool top = p.y < corner, bottom = p.y >= f.m_window.bottom - corner;
        if (p.y < b)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= f.m_window.bottom - b)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < b)
            return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (WmRectContains(f.m_caption, p))
    {
        if (WmRectContains(f.m_sysBox, p))
            return HTSYSMENU;
        if (WmRectContains(f.m_close, p))
            return HTCLOSE;
        if (WmRectContains(f.m_max, p))
            return HTMAXBUTTON;
        if (WmRectContains(f.m_min, p))
            return HTMINBUTTON;
        return HTCAPTION;
    }
    if (WmRectContains(f.m_menuBar, p))
        return HTMENU;
    if (WmRectContains(f.m_vscroll, p))
        return HTVSCROLL;
    if (WmRectContains(f.m_hscroll, p))
        return HTHSCROLL;
    if (WmRectContains(f.m_sizeBox, p))
        return (w->m_style & WS_THICKFRAME) && !(w->m_style & WS_MAXIMIZE) ? HTGROWBOX : HTBORDER;
    return HTBORDER;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void FillSolid(HDC dc, const RECT& r, int sysColor)
{
    if (!WmRectEmpty(r))
        FillRect(dc, &r, GetSysColorBrush(sysColor));
}

static void Line(HDC dc, int x0, int y0, int x1, int y1, int sysColor)
{
    FillSolid(dc, WmMakeRect(x0, y0, x1, y1), sysColor);
}

HFONT CaptionFont()
{
    static HFONT font =
        CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    return font;
}

HFONT DialogFont()
{
    static HFONT font =
        CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    return font;
}

// The glyph of a caption box or scroll arrow, drawn with 1-pixel strokes centred in r.
enum class Glyph
{
    Close,
    Minimize,
    Maximize,
    Restore,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
};

static void DrawGlyph(HDC dc, const RECT& r, Glyph g, int color)
{
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    switch (g)
    {
    case Glyph::Close:
        for (int i = -3; i <= 3; ++i)
        {
            Line(dc, cx + i - 1, cy + i, cx + i + 1, cy + i + 1, color);
            Line(dc, cx - i - 1, cy + i, cx - i + 1, cy + i + 1, color);
        }
        break;
    case Glyph::Minimize:
        Line(dc, cx - 4, cy + 2, cx + 2, cy + 4, color);
        break;
    case Glyph::Maximize:
        Line(dc, cx - 5, cy - 4, cx + 4, cy - 2, color);
        Line(dc, cx - 5, cy - 2, cx - 4, cy + 4, color);
        Line(dc, cx + 3, cy - 2, cx + 4, cy + 4, color);
        Line(dc, cx - 5, cy + 3, cx + 4, cy + 4, color);
        break;
    case Glyph::Restore:
        Line(dc, cx - 2, cy - 5, cx + 4, cy - 3, color);
        Line(dc, cx + 3, cy - 3, cx + 4, cy + 1, color);
        Line(dc, cx - 5, cy - 2, cx + 1, cy, color);
        Line(dc, cx - 5, cy, cx - 4, cy + 4, color);
        Line(dc, cx, cy, cx + 1, cy + 4, color);
        Line(dc, cx - 5, cy + 3, cx + 1, cy + 4, color);
        break;
    case Glyph::ArrowUp:
        for (int i = 0; i < 4; ++i)
            Line(dc, cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i, color);
        break;
    case Glyph::ArrowDown:
        for (int i = 0; i < 4; ++i)
            Line(dc, cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i, color);
        break;
    case Glyph::ArrowLeft:
        for (int i = 0; i < 4; ++i)
            Line(dc, cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1, color);
        break;
    case Glyph::ArrowRight:
        for (int i = 0; i < 4; ++i)
            Line(dc, cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1, color);
        break;
    }
}

void DrawButtonFace(HDC dc, const RECT& r, bool pressed)
{
    RECT box = r;
    FillSolid(dc, box, COLOR_BTNFACE);
    DrawEdge(dc, &box, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

static void DrawBox(HDC dc, const RECT& r, Glyph g, bool pressed, bool enabled)
{
    if (WmRectEmpty(r))
        return;
    DrawButtonFace(dc, r, pressed);
    RECT inner = pressed ? WmRectOffset(r, 1, 1) : r;
    if (!enabled)
    {
        DrawGlyph(dc, WmRectOffset(inner, 1, 1), g, COLOR_BTNHIGHLIGHT);
        DrawGlyph(dc, inner, g, COLOR_BTNSHADOW);
    }
    else
        DrawGlyph(dc, inner, g, COLOR_BTNTEXT);
}

static HBRUSH TrackBrush()
{
    static HBRUSH brush = nullptr;
    if (!brush)
    {
        // A one-pixel checker of highlight and face, the classic scroll track.
        static const WORD bits[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
        brush = CreatePatternBrush(bitmap);
        DeleteObject(bitmap);
    }
    return brush;
}

CScrollGeometry ScrollGeometry(const CScrollBarState& s, const RECT& bar, bool vertical)
{
    CScrollGeometry g{};
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    int arrow = vertical ? std::min(bar.right - bar.left, length / 2)
                         : std::min(bar.bottom - bar.top, length / 2);
    g.m_arrow = arrow;
    g.m_trackStart = arrow;
    g.m_trackLength = std::max(0, length - 2 * arrow);
    int range = s.m_max - s.m_min;
    g.m_enabled = range > 0 && s.m_disabledArrows != ESB_DISABLE_BOTH;
    if (!g.m_enabled || g.m_trackLength < 8)
    {
        g.m_thumbLength = 0;
        return g;
    }
    int thumb;
    int movable;
    if (s.m_page > 0)
    {
        int span = range + 1;
        thumb = std::max(
            8, static_cast<int>(static_cast<long long>(g.m_trackLength) * s.m_page / span));
        movable = span - static_cast<int>(s.m_page);
    }
    else
    {
        thumb = std::min(g.m_trackLength, vertical ? bar.right - bar.left : bar.bottom - bar.top);
        movable = range;
    }
    thumb = std::min(thumb, g.m_trackLength);
    g.m_thumbLength = thumb;
    g.m_movable = std::max(0, movable);
    int room = g.m_trackLength - thumb;
    g.m_thumbStart =
        g.m_trackStart +
        (g.m_movable > 0 ? static_cast<int>(static_cast<long long>(
                                                (s.m_tracking ? s.m_trackPos : s.m_pos) - s.m_min) *
                                            room / g.m_movable)
                         : 0);
    return g;
}

void DrawScrollBar(HDC dc, const RECT& bar, const CScrollBarState& s, bool vertical,
                   int pressedPart)
{
    if (WmRectEmpty(bar))
        return;
    CScrollGeometry g = ScrollGeometry(s, bar, vertical);
    RECT first, second, track;
    if (vertical)
    {
        first = WmMakeRect(bar.left, bar.top, bar.right, bar.top + g.m_arrow);
        second = WmMakeRect(bar.left, bar.bottom - g.m_arrow, bar.right, bar.bottom);
        track = WmMakeRect(bar.left, first.bottom, bar.right, second.top);
    }
    else
    {
        first = WmMakeRect(bar.left, bar.top, bar.left + g.m_arrow, bar.bottom);
        second = WmMakeRect(bar.right - g.m_arrow, bar.top, bar.right, bar.bottom);
        track = WmMakeRect(first.right, bar.top, second.left, bar.bottom);
    }
    bool firstOn = g.m_enabled && !(s.m_disabledArrows & ESB_DISABLE_LTUP);
    bool secondOn = g.m_enabled && !(s.m_disabledArrows & ESB_DISABLE_RTDN);
    DrawBox(dc, first, vertical ? Glyph::ArrowUp : Glyph::ArrowLeft, pressedPart == SB_LINEUP,
            firstOn);
    DrawBox(dc, second, vertical ? Glyph::ArrowDown : Glyph::ArrowRight, pressedPart == SB_LINEDOWN,
            secondOn);
    if (!WmRectEmpty(track))
    {
        COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
        COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        FillRect(dc, &track, TrackBrush());
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
    }
    if (g.m_thumbLength > 0)
    {
        RECT thumb = vertical ? WmMakeRect(bar.left, bar.top + g.m_thumbStart, bar.right,
                                           bar.top + g.m_thumbStart + g.m_thumbLength)
                              : WmMakeRect(bar.left + g.m_thumbStart, bar.top,
                                           bar.left + g.m_thumbStart + g.m_thumbLength, bar.bottom);
        DrawButtonFace(dc, thumb, false);
    }
}

void PaintFrame(HWND hwnd, int pressedHit)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !w->m_parent || !IsReallyVisible(w))
        return;
    CFrameLayout f = ComputeFrameLayout(w, w->m_window);
    // The DC covers the frame alone, so that drawing it says nothing of the client area.
    CRectSet frame(WindowRectOnScreen(w));
    frame.Subtract(ClientRectOnScreen(w));
    if (frame.IsEmpty())
        return;
    HDC dc = OpenWindowDcClipped(hwnd, true, frame.Rects());
    if (!dc)
        return;
    if (!WmRectEmpty(f.m_client))
        ExcludeClipRect(dc, f.m_client.left, f.m_client.top, f.m_client.right, f.m_client.bottom);
    RECT r = f.m_window;
    bool active = w->m_ncActive;
    int b = f.m_border;
    if (b >= 3)
    {
        RECT edge = r;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_ADJUST);
        int fill = active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
        if (!(w->m_style & WS_THICKFRAME))
            fill = COLOR_BTNFACE;
        for (int i = 2; i < b; ++i)
        {
            Line(dc, i, i, r.right - i, i + 1, fill);
            Line(dc, i, r.bottom - i - 1, r.right - i, r.bottom - i, fill);
            Line(dc, i, i, i + 1, r.bottom - i, fill);
            Line(dc, r.right - i - 1, i, r.right - i, r.bottom - i, fill);
        }
    }
    else if (b == 1)
    {
        Line(dc, 0, 0, r.right, 1, COLOR_WINDOWFRAME);
        Line(dc, 0, r.bottom - 1, r.right, r.bottom, COLOR_WINDOWFRAME);
        Line(dc, 0, 0, 1, r.bottom, COLOR_WINDOWFRAME);
        Line(dc, r.right - 1, 0, r.right, r.bottom, COLOR_WINDOWFRAME);
    }
    if (!WmRectEmpty(f.m_caption))
    {
        FillSolid(dc, f.m_caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        Line(dc, f.m_caption.left, f.m_caption.bottom, f.m_caption.right, f.m_caption.bottom + 1,
             COLOR_BTNFACE);
        int textLeft = f.m_caption.left + 2;
        if (!WmRectEmpty(f.m_sysBox))
        {
            HICON icon = w->m_icons[ICON_SMALL]    ? w->m_icons[ICON_SMALL]
                         : w->m_class->m_iconSmall ? w->m_class->m_iconSmall
                                                   : w->m_class->m_icon;
            if (!icon)
                icon = LoadIconA(nullptr, IDI_APPLICATION);
            DrawSmallIcon(dc, f.m_sysBox.left, f.m_sysBox.top, icon);
            textLeft = f.m_sysBox.right + 2;
        }
        int textRight = !WmRectEmpty(f.m_min)     ? f.m_min.left
                        : !WmRectEmpty(f.m_close) ? f.m_close.left
                                                  : f.m_caption.right;
        RECT text = WmMakeRect(textLeft, f.m_caption.top, textRight - 2, f.m_caption.bottom);
        if (!w->m_text.empty() && !WmRectEmpty(text))
        {
            HGDIOBJ oldFont = SelectObject(dc, CaptionFont());
            int oldMode = SetBkMode(dc, TRANSPARENT);
            COLORREF oldColor = SetTextColor(
                dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
            DrawTextA(dc, w->m_text.c_str(), -1, &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            SetTextColor(dc, oldColor);
            SetBkMode(dc, oldMode);
            SelectObject(dc, oldFont);
        }
        bool maximized = (w->m_style & WS_MAXIMIZE) != 0;
        bool minimized = (w->m_style & WS_MINIMIZE) != 0;
        DrawBox(dc, f.m_close, Glyph::Close, pressedHit == HTCLOSE,
                !(w->m_class->m_style & CS_NOCLOSE));
        DrawBox(dc, f.m_max, maximized ? Glyph::Restore : Glyph::Maximize,
                pressedHit == HTMAXBUTTON, (w->m_style & WS_MAXIMIZEBOX) != 0);
        DrawBox(dc, f.m_min, minimized ? Glyph::Restore : Glyph::Minimize,
                pressedHit == HTMINBUTTON, (w->m_style & WS_MINIMIZEBOX) != 0);
    }
    if (!WmRectEmpty(f.m_menuBar))
    {
        const MenuHooks& hooks = GetMenuHooks();
        if (hooks.m_paintBar)
            hooks.m_paintBar(hwnd, w->m_menu, dc, f.m_menuBar);
        else
            FillSolid(dc, f.m_menuBar, COLOR_MENU);
    }
    if (!WmRectEmpty(f.m_clientEdge))
    {
        RECT edge = f.m_clientEdge;
        if (w->m_exStyle & WS_EX_CLIENTEDGE)
            DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        else
            DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
    if ((w = FindWindowState(hwnd)))
    {
        DrawScrollBar(dc, f.m_vscroll, w->m_scroll[SB_VERT], true, -1);
        DrawScrollBar(dc, f.m_hscroll, w->m_scroll[SB_HORZ], false, -1);
        FillSolid(dc, f.m_sizeBox, COLOR_BTNFACE);
    }
    ReleaseDC(hwnd, dc);
}

void RedrawFrame(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !IsReallyVisible(w))
        return;
    PaintFrame(hwnd, 0);
}

} // namespace w32

using namespace w32;

BOOL WINAPI DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    if (!dc || !rect)
        return FALSE;
    RECT r = *rect;
    auto lines = [&](int topLeft, int bottomRight)
    {
        if (flags & BF_MONO)
            topLeft = bottomRight = COLOR_WINDOWFRAME;
        if (flags & BF_TOP)
            Line(dc, r.left, r.top, r.right, r.top + 1, topLeft);
        if (flags & BF_LEFT)
            Line(dc, r.left, r.top, r.left + 1, r.bottom, topLeft);
        if (flags & BF_BOTTOM)
            Line(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
        if (flags & BF_RIGHT)
            Line(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
        if (flags & BF_TOP)
            r.top++;
        if (flags & BF_LEFT)
            r.left++;
        if (flags & BF_BOTTOM)
            r.bottom--;
        if (flags & BF_RIGHT)
            r.right--;
    };
    bool flat = (flags & BF_FLAT) != 0;
    if (edge & BDR_RAISEDOUTER)
        lines(flat ? COLOR_BTNSHADOW : COLOR_3DLIGHT, flat ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER)
        lines(COLOR_BTNSHADOW, flat ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER)
        lines(flat ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT, flat ? COLOR_BTNFACE : COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER)
        lines(flat ? COLOR_BTNFACE : COLOR_3DDKSHADOW, flat ? COLOR_BTNFACE : COLOR_3DLIGHT);
    if (flags & BF_MIDDLE)
        FillSolid(dc, r, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    int b = FrameThickness(style, exStyle);
    int top = b;
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (menu)
        top += GetSystemMetrics(SM_CYMENU);
    int edge = (exStyle & WS_EX_CLIENTEDGE) ? 2 : (exStyle & WS_EX_STATICEDGE) ? 1 : 0;
    rect->left -= b + edge;
    rect->right += b + edge;
    rect->top -= top + edge;
    rect->bottom += b + edge;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

// ---------------------------------------------------------------------------------------------
// Window scroll bars

static CScrollBarState* BarState(HWND hwnd, int bar)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT))
        return nullptr;
    return &w->m_scroll[bar];
}

static void ShowBarStyle(HWND hwnd, int bar, bool show)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH)
        bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH)
        bits |= WS_VSCROLL;
    DWORD style = show ? (w->m_style | bits) : (w->m_style & ~bits);
    if (style == w->m_style)
        return;
    w->m_style = style;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int WINAPI SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info)
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, (LPARAM)info));
    CScrollBarState* s = BarState(hwnd, bar);
    if (!s)
        return 0;
    if (info->fMask & SIF_RANGE)
    {
        s->m_min = info->nMin;
        s->m_max = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        s->m_page = info->nPage;
    if (info->fMask & SIF_POS)
        s->m_pos = info->nPos;
    int span = s->m_max - s->m_min + 1;
    if (span < 0)
        span = 0;
    if (s->m_page > static_cast<UINT>(span))
        s->m_page = static_cast<UINT>(span);
    int top = s->m_max - std::max(0, static_cast<int>(s->m_page) - 1);
    s->m_pos = std::clamp(s->m_pos, s->m_min, std::max(s->m_min, top));
    if (info->fMask & (SIF_RANGE | SIF_PAGE))
    {
        bool needless =
            s->m_max <= s->m_min || (s->m_page > 0 && static_cast<int>(s->m_page) >= span);
        if (needless)
        {
            if (info->fMask & SIF_DISABLENOSCROLL)
                s->m_disabledArrows = ESB_DISABLE_BOTH;
            else
                ShowBarStyle(hwnd, bar, false);
        }
        else
        {
            s->m_disabledArrows = 0;
            ShowBarStyle(hwnd, bar, true);
        }
    }
    if (!(s = BarState(hwnd, bar)))
        return 0;
    int pos = s->m_pos;
    if (redraw)
        RedrawFrame(hwnd);
    return pos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!info)
        return FALSE;
    if (bar == SB_CTL)
        return SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, (LPARAM)info) != 0;
    CScrollBarState* s = BarState(hwnd, bar);
    if (!s)
        return FALSE;
    if (info->fMask & SIF_RANGE)
    {
        info->nMin = s->m_min;
        info->nMax = s->m_max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s->m_page;
    if (info->fMask & SIF_POS)
        info->nPos = s->m_pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s->m_trackPos;
    return TRUE;
}

int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    CScrollBarState* s = BarState(hwnd, bar);
    if (!s)
        return 0;
    int old = s->m_pos;
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int WINAPI GetScrollPos(HWND hwnd, int bar)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
    CScrollBarState* s = BarState(hwnd, bar);
    return s ? s->m_pos : 0;
}

BOOL WINAPI SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (bar == SB_CTL)
    {
        SendMessageA(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos),
                     maxPos);
        return TRUE;
    }
    if (!BarState(hwnd, bar))
        return FALSE;
    SCROLLINFO si{sizeof(si), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos)
{
    if (bar == SB_CTL)
    {
        SendMessageA(hwnd, SBM_GETRANGE, (WPARAM)minPos, (LPARAM)maxPos);
        return TRUE;
    }
    CScrollBarState* s = BarState(hwnd, bar);
    if (!s)
        return FALSE;
    if (minPos)
        *minPos = s->m_min;
    if (maxPos)
        *maxPos = s->m_max;
    return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!FindWindowState(hwnd))
        return FALSE;
    if (bar == SB_CTL)
    {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    ShowBarStyle(hwnd, bar, show != FALSE);
    return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    if (bar == SB_CTL)
        return SendMessageA(hwnd, SBM_ENABLE_ARROWS, arrows, 0) != 0;
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    if (bar == SB_HORZ || bar == SB_BOTH)
        w->m_scroll[SB_HORZ].m_disabledArrows = arrows;
    if (bar == SB_VERT || bar == SB_BOTH)
        w->m_scroll[SB_VERT].m_disabledArrows = arrows;
    RedrawFrame(hwnd);
    return TRUE;
}
