// The "scrollbar" class: horizontal and vertical scroll-bar controls with arrows that repeat
// while held, page areas, a thumb that tracks the mouse, keyboard scrolling when focused, and
// the SBM_ messages behind SetScrollInfo and its kin with SB_CTL. The control never moves by
// itself: its parent hears WM_HSCROLL or WM_VSCROLL and sets the new position.
#include <algorithm>

#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/user/wm_frame.h"
#include "platform/win32/user/wm_hooks.h"

namespace w32
{

namespace
{

constexpr UINT_PTR REPEAT_TIMER = 1;
constexpr UINT FIRST_REPEAT_MS = 400;
constexpr UINT REPEAT_MS = 50;

struct CScrollControl
{
    CScrollBarState m_state;
    int m_pressed = -1; // SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN or SB_THUMBTRACK
    bool m_inside = false;
    int m_grab = 0;
    POINT m_last{};
};

CControlStore<CScrollControl>& Store()
{
    static auto* store = new CControlStore<CScrollControl>();
    return *store;
}

bool IsVertical(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0;
}

bool IsSizeBox(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}

RECT Bar(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

int TopPosition(const CScrollBarState& s)
{
    return s.m_max - std::max(0, static_cast<int>(s.m_page) - 1);
}

void ClampPosition(CScrollBarState& s)
{
    int span = s.m_max - s.m_min + 1;
    if (span < 0)
        span = 0;
    if (s.m_page > static_cast<UINT>(span))
        s.m_page = static_cast<UINT>(span);
    s.m_pos = std::clamp(s.m_pos, s.m_min, std::max(s.m_min, TopPosition(s)));
}

int PartAt(HWND hwnd, CScrollControl* sc, POINT p)
{
    RECT bar = Bar(hwnd);
    if (!PtInRect(&bar, p))
        return -1;
    bool vertical = IsVertical(hwnd);
    CScrollGeometry g = ScrollGeometry(sc->m_state, bar, vertical);
    int along = vertical ? p.y - bar.top : p.x - bar.left;
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    if (along < g.m_arrow)
        return SB_LINEUP;
    if (along >= length - g.m_arrow)
        return SB_LINEDOWN;
    if (g.m_thumbLength > 0 && along >= g.m_thumbStart && along < g.m_thumbStart + g.m_thumbLength)
        return SB_THUMBTRACK;
    if (g.m_thumbLength > 0 && along < g.m_thumbStart)
        return SB_PAGEUP;
    return SB_PAGEDOWN;
}

void Tell(HWND hwnd, int code, int pos)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    SendMessageA(parent, IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(pos)), (LPARAM)hwnd);
}

bool ArrowEnabled(CScrollControl* sc, int part)
{
    if (sc->m_state.m_max <= sc->m_state.m_min)
        return false;
    if (part == SB_LINEUP)
        return !(sc->m_state.m_disabledArrows & ESB_DISABLE_LTUP);
    if (part == SB_LINEDOWN)
        return !(sc->m_state.m_disabledArrows & ESB_DISABLE_RTDN);
    return sc->m_state.m_disabledArrows != ESB_DISABLE_BOTH;
}

void Paint(HWND hwnd, CScrollControl* sc)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    RECT bar = Bar(hwnd);
    if (IsSizeBox(hwnd))
    {
        FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
        HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ old = SelectObject(dc, shadow);
        for (int i = 3; i < std::min(bar.right, bar.bottom); i += 4)
        {
            MoveToEx(dc, bar.right - 1, bar.bottom - 1 - i, nullptr);
            LineTo(dc, bar.right - 1 - i, bar.bottom - 1);
        }
        SelectObject(dc, old);
        DeleteObject(shadow);
    }
    else
    {
        int pressed = sc->m_inside ? sc->m_pressed : -1;
        CScrollBarState shown = sc->m_state;
        if (!IsWindowEnabled(hwnd))
            shown.m_disabledArrows = ESB_DISABLE_BOTH;
        DrawScrollBar(dc, bar, shown, IsVertical(hwnd), pressed);
        if (GetFocus() == hwnd)
        {
            CScrollGeometry g = ScrollGeometry(shown, bar, IsVertical(hwnd));
            if (g.m_thumbLength > 0)
            {
                RECT thumb = IsVertical(hwnd)
                                 ? RECT{bar.left, bar.top + g.m_thumbStart, bar.right,
                                        bar.top + g.m_thumbStart + g.m_thumbLength}
                                 : RECT{bar.left + g.m_thumbStart, bar.top,
                                        bar.left + g.m_thumbStart + g.m_thumbLength, bar.bottom};
                InflateRect(&thumb, -2, -2);
                DrawFocusRect(dc, &thumb);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
}

int TrackPosition(HWND hwnd, CScrollControl* sc, POINT p)
{
    RECT bar = Bar(hwnd);
    bool vertical = IsVertical(hwnd);
    CScrollBarState fixed = sc->m_state;
    fixed.m_tracking = false;
    CScrollGeometry g = ScrollGeometry(fixed, bar, vertical);
    int along = vertical ? p.y - bar.top : p.x - bar.left;
    int room = g.m_trackLength - g.m_thumbLength;
    int start = std::clamp(along - sc->m_grab, g.m_trackStart, g.m_trackStart + std::max(0, room));
    if (room <= 0)
        return sc->m_state.m_min;
    return sc->m_state.m_min +
           static_cast<int>(static_cast<long long>(start - g.m_trackStart) * g.m_movable / room);
}

// The scroll code of a key for this bar, -1 for a key it ignores.
int KeyCode(HWND hwnd, UINT vk)
{
    bool vertical = IsVertical(hwnd);
    switch (vk)
    {
    case VK_UP:
        return vertical ? SB_LINEUP : -1;
    case VK_DOWN:
        return vertical ? SB_LINEDOWN : -1;
    case VK_LEFT:
        return vertical ? -1 : SB_LINELEFT;
    case VK_RIGHT:
        return vertical ? -1 : SB_LINERIGHT;
    case VK_PRIOR:
        return SB_PAGEUP;
    case VK_NEXT:
        return SB_PAGEDOWN;
    case VK_HOME:
        return SB_TOP;
    case VK_END:
        return SB_BOTTOM;
    default:
        return -1;
    }
}

// A held page area repeats only while the thumb has not yet reached the pointer.
bool PageStillApplies(HWND hwnd, CScrollControl* sc)
{
    return PartAt(hwnd, sc, sc->m_last) == sc->m_pressed;
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        Store().Make(hwnd);
    CScrollControl* sc = Store().Find(hwnd);
    if (!sc)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    CScrollBarState& s = sc->m_state;
    switch (message)
    {
    case WM_CREATE:
        s.m_min = 0;
        s.m_max = 0;
        s.m_pos = 0;
        return 0;
    case WM_NCDESTROY:
        Store().Drop(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, sc);
        return 0;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (message == WM_SETFOCUS)
            DialogNoteFocus(hwnd);
        Redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        if (IsSizeBox(hwnd))
            return 0;
        if ((GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP) && GetFocus() != hwnd)
            SetFocus(hwnd);
        if (!(sc = Store().Find(hwnd)))
            return 0;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int part = PartAt(hwnd, sc, p);
        if (part < 0 || !ArrowEnabled(sc, part))
            return 0;
        sc->m_pressed = part;
        sc->m_inside = true;
        sc->m_last = p;
        SetCapture(hwnd);
        if (part == SB_THUMBTRACK)
        {
            RECT bar = Bar(hwnd);
            CScrollGeometry g = ScrollGeometry(s, bar, IsVertical(hwnd));
            int along = IsVertical(hwnd) ? p.y - bar.top : p.x - bar.left;
            sc->m_grab = along - g.m_thumbStart;
            s.m_tracking = true;
            s.m_trackPos = s.m_pos;
            Redraw(hwnd);
            return 0;
        }
        Redraw(hwnd);
        Tell(hwnd, part, 0);
        if ((sc = Store().Find(hwnd)) && sc->m_pressed >= 0)
            SetTimer(hwnd, REPEAT_TIMER, FIRST_REPEAT_MS, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
    {
        if (sc->m_pressed < 0)
            return 0;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        sc->m_last = p;
        if (sc->m_pressed == SB_THUMBTRACK)
        {
            int pos = TrackPosition(hwnd, sc, p);
            if (pos != s.m_trackPos)
            {
                s.m_trackPos = pos;
                Redraw(hwnd);
                Tell(hwnd, SB_THUMBTRACK, pos);
            }
            return 0;
        }
        bool inside = PartAt(hwnd, sc, p) == sc->m_pressed;
        if (inside != sc->m_inside)
        {
            sc->m_inside = inside;
            Redraw(hwnd);
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam != REPEAT_TIMER)
            return 0;
        if (sc->m_pressed < 0 || sc->m_pressed == SB_THUMBTRACK)
        {
            KillTimer(hwnd, REPEAT_TIMER);
            return 0;
        }
        SetTimer(hwnd, REPEAT_TIMER, REPEAT_MS, nullptr);
        if (sc->m_inside && PageStillApplies(hwnd, sc))
            Tell(hwnd, sc->m_pressed, 0);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    {
        if (sc->m_pressed < 0)
            return 0;
        if (message == WM_CAPTURECHANGED && (HWND)lParam == hwnd)
            return 0;
        int part = sc->m_pressed;
        sc->m_pressed = -1;
        KillTimer(hwnd, REPEAT_TIMER);
        if (message == WM_LBUTTONUP && GetCapture() == hwnd)
            ReleaseCapture();
        if (!(sc = Store().Find(hwnd)))
            return 0;
        if (part == SB_THUMBTRACK)
        {
            int pos = sc->m_state.m_trackPos;
            sc->m_state.m_tracking = false;
            Redraw(hwnd);
            Tell(hwnd, SB_THUMBPOSITION, pos);
        }
        else
            Redraw(hwnd);
        Tell(hwnd, SB_ENDSCROLL, 0);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    {
        int code = KeyCode(hwnd, static_cast<UINT>(wParam));
        if (code >= 0)
            Tell(hwnd, message == WM_KEYDOWN ? code : SB_ENDSCROLL, 0);
        return 0;
    }
    case SBM_SETPOS:
    {
        int old = s.m_pos;
        s.m_pos = static_cast<int>(wParam);
        ClampPosition(s);
        if (lParam && s.m_pos != old)
            Redraw(hwnd);
        return old;
    }
    case SBM_GETPOS:
        return s.m_pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    {
        int old = s.m_pos;
        s.m_min = static_cast<int>(wParam);
        s.m_max = static_cast<int>(lParam);
        ClampPosition(s);
        if (message == SBM_SETRANGEREDRAW)
            Redraw(hwnd);
        return old;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = s.m_min;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = s.m_max;
        return 0;
    case SBM_SETSCROLLINFO:
    {
        const SCROLLINFO* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info)
            return s.m_pos;
        if (info->fMask & SIF_RANGE)
        {
            s.m_min = info->nMin;
            s.m_max = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            s.m_page = info->nPage;
        if (info->fMask & SIF_POS)
            s.m_pos = info->nPos;
        ClampPosition(s);
        if ((info->fMask & SIF_DISABLENOSCROLL) && (info->fMask & (SIF_RANGE | SIF_PAGE)))
        {
            int span = s.m_max - s.m_min + 1;
            bool needless =
                s.m_max <= s.m_min || (s.m_page > 0 && static_cast<int>(s.m_page) >= span);
            s.m_disabledArrows = needless ? ESB_DISABLE_BOTH : 0;
        }
        if (wParam)
            Redraw(hwnd);
        return s.m_pos;
    }
    case SBM_GETSCROLLINFO:
    {
        SCROLLINFO* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info)
            return FALSE;
        if (info->fMask & SIF_RANGE)
        {
            info->nMin = s.m_min;
            info->nMax = s.m_max;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = s.m_page;
        if (info->fMask & SIF_POS)
            info->nPos = s.m_pos;
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = s.m_tracking ? s.m_trackPos : s.m_pos;
        return TRUE;
    }
    case SBM_ENABLE_ARROWS:
        s.m_disabledArrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
        Redraw(hwnd);
        return TRUE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterScrollBarClass()
{
    RegisterControlClass("ScrollBar", ScrollBarProc, IDC_ARROW);
}

} // namespace w32
