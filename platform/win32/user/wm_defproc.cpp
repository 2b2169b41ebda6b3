// DefWindowProcA and the mouse loops it runs: moving and sizing, caption boxes, window scroll
// bars; the menu handle of a window.
#include <algorithm>
#include <functional>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_frame.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

constexpr UINT_PTR TRACK_TIMER_ID = 0xFFF0;
constexpr UINT WM_CTLCOLORMSGBOX_ = 0x0132;
constexpr UINT WM_CTLCOLOREDIT_ = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX_ = 0x0134;
constexpr UINT WM_CTLCOLORSTATIC_ = 0x0138;
constexpr UINT SWP_NOCLIENTSIZE_ = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE_ = 0x1000;

enum class TrackEnd
{
    Released,
    Cancelled,
};

// A mouse loop while the left button is down: moves go to onMove with the screen point, the
// track timer to onTimer; every other message is dispatched as usual (painting, timers).
TrackEnd TrackMouse(HWND hwnd, const std::function<void(POINT)>& onMove,
                    const std::function<void()>& onTimer, POINT* releasedAt)
{
    SetCapture(hwnd);
    TrackEnd end = TrackEnd::Cancelled;
    for (;;)
    {
        if (GetCapture() != hwnd || !IsWindow(hwnd))
            break;
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0))
        {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                     (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
        if (mouse)
        {
            if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE)
                onMove(m.pt);
            else if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP)
            {
                if (releasedAt)
                    *releasedAt = m.pt;
                end = TrackEnd::Released;
                break;
            }
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE)
            break;
        if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == TRACK_TIMER_ID)
        {
            if (onTimer)
                onTimer();
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return end;
}

void SysCommandFromBox(HWND hwnd, int hit)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return;
    switch (hit)
    {
    case HTCLOSE:
        if (!(w->m_class->m_style & CS_NOCLOSE))
            SendTo(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case HTMINBUTTON:
        if (w->m_style & WS_MINIMIZE)
            SendTo(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        else if (w->m_style & WS_MINIMIZEBOX)
            SendTo(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case HTMAXBUTTON:
        if (w->m_style & WS_MAXIMIZEBOX)
            SendTo(hwnd, WM_SYSCOMMAND, (w->m_style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
        break;
    default:
        break;
    }
}

void TrackCaptionBox(HWND hwnd, int hit)
{
    bool pressed = true;
    PaintFrame(hwnd, hit);
    POINT up{};
    TrackEnd end = TrackMouse(
        hwnd,
        [&](POINT p)
        {
            bool now = NonClientHitTest(hwnd, p) == hit;
            if (now != pressed)
            {
                pressed = now;
                PaintFrame(hwnd, pressed ? hit : 0);
            }
        },
        nullptr, &up);
    if (!IsWindow(hwnd))
        return;
    PaintFrame(hwnd, 0);
    if (end == TrackEnd::Released && NonClientHitTest(hwnd, up) == hit)
        SysCommandFromBox(hwnd, hit);
}

LRESULT DefaultSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    if ((w->m_style & WS_CHILD) && w->m_parent)
    {
        if (SendTo(w->m_parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (!(w = FindWindowState(hwnd)))
            return FALSE;
    }
    short hit = static_cast<short>(LOWORD(lParam));
    UINT mouse = HIWORD(lParam);
    switch (hit)
    {
    case HTERROR:
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            MessageBeep(0);
        return TRUE;
    case HTCLIENT:
        if (w->m_class->m_cursor)
        {
            SetCursor(w->m_class->m_cursor);
            return TRUE;
        }
        return FALSE;
    case HTLEFT:
    case HTRIGHT:
        SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
        return TRUE;
    case HTTOP:
    case HTBOTTOM:
        SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
        return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTGROWBOX:
        SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
        return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        SetCursor(LoadCursorA(nullptr, IDC_SIZENESW));
        return TRUE;
    default:
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    }
}

LRESULT EraseBackground(HWND hwnd, HDC dc)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !dc)
        return 0;
    HBRUSH brush = w->m_class->m_background;
    if (!brush)
        return 0;
    // (HBRUSH)(COLOR_x + 1) names a system colour.
    ULONG_PTR value = (ULONG_PTR)brush;
    if (value <= COLOR_GRADIENTINACTIVECAPTION + 1)
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush);
    return 1;
}

} // namespace

void TrackMoveSize(HWND hwnd, WPARAM command, POINT start)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || (w->m_style & WS_MAXIMIZE))
        return;
    bool moving = (command & 0xFFF0) == SC_MOVE;
    int edge = static_cast<int>(command & 0x0F);
    if (!moving && (w->m_style & WS_MINIMIZE))
        return;
    if (w->m_style & WS_CHILD)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (!(w = FindWindowState(hwnd)))
        return;
    RECT origin = w->m_window;
    SendTo(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    MINMAXINFO info{};
    GetMinMaxInfo(hwnd, &info);
    auto apply = [&](POINT p)
    {
        int dx = p.x - start.x;
        int dy = p.y - start.y;
        RECT r = origin;
        if (moving)
        {
            r = WmRectOffset(origin, dx, dy);
            SendTo(hwnd, WM_MOVING, 0, (LPARAM)&r);
            SetWindowPos(hwnd, nullptr, r.left, r.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        bool left = edge == 1 || edge == 4 || edge == 7;
        bool right = edge == 2 || edge == 5 || edge == 8;
        bool top = edge == 3 || edge == 4 || edge == 5;
        bool bottom = edge == 6 || edge == 7 || edge == 8;
        if (left)
            r.left = std::clamp<LONG>(origin.left + dx, origin.right - info.ptMaxTrackSize.x,
                                      origin.right - info.ptMinTrackSize.x);
        if (right)
            r.right = std::clamp<LONG>(origin.right + dx, origin.left + info.ptMinTrackSize.x,
                                       origin.left + info.ptMaxTrackSize.x);
        if (top)
            r.top = std::clamp<LONG>(origin.top + dy, origin.bottom - info.ptMaxTrackSize.y,
                                     origin.bottom - info.ptMinTrackSize.y);
        if (bottom)
            r.bottom = std::clamp<LONG>(origin.bottom + dy, origin.top + info.ptMinTrackSize.y,
                                        origin.top + info.ptMaxTrackSize.y);
        SendTo(hwnd, WM_SIZING, static_cast<WPARAM>(edge), (LPARAM)&r);
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    TrackEnd end = TrackMouse(hwnd, apply, nullptr, nullptr);
    if (!IsWindow(hwnd))
        return;
    if (end == TrackEnd::Cancelled)
        SetWindowPos(hwnd, nullptr, origin.left, origin.top, origin.right - origin.left,
                     origin.bottom - origin.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendTo(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return;
    bool vertical = bar == SB_VERT;
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    auto barOnScreen = [&]() -> RECT
    {
        CWindowState* s = FindWindowState(hwnd);
        if (!s)
            return WmMakeRect(0, 0, 0, 0);
        CFrameLayout f = ComputeFrameLayout(s, s->m_window);
        RECT wr = WindowRectOnScreen(s);
        return WmRectOffset(vertical ? f.m_vscroll : f.m_hscroll, wr.left, wr.top);
    };
    RECT rect = barOnScreen();
    CScrollGeometry g = ScrollGeometry(w->m_scroll[bar], rect, vertical);
    if (!g.m_enabled)
        return;
    auto partAt = [&](POINT p) -> int
    {
        RECT r = barOnScreen();
        if (!WmRectContains(r, p))
            return -1;
        CWindowState* s = FindWindowState(hwnd);
        CScrollGeometry now = ScrollGeometry(s->m_scroll[bar], r, vertical);
        int along = vertical ? p.y - r.top : p.x - r.left;
        int length = vertical ? r.bottom - r.top : r.right - r.left;
        if (along < now.m_arrow)
            return SB_LINEUP;
        if (along >= length - now.m_arrow)
            return SB_LINEDOWN;
        if (now.m_thumbLength > 0 && along >= now.m_thumbStart &&
            along < now.m_thumbStart + now.m_thumbLength)
            return SB_THUMBTRACK;
        if (now.m_thumbLength > 0 && along < now.m_thumbStart)
            return SB_PAGEUP;
        return SB_PAGEDOWN;
    };
    int part = partAt(screen);
    if (part < 0)
        return;
    // A greyed arrow is drawn so and does nothing when pressed.
    UINT disabled = w->m_scroll[bar].m_disabledArrows;
    if ((part == SB_LINEUP && (disabled & ESB_DISABLE_LTUP)) ||
        (part == SB_LINEDOWN && (disabled & ESB_DISABLE_RTDN)))
        return;
    if (part == SB_THUMBTRACK)
    {
        int along0 = vertical ? screen.y - rect.top : screen.x - rect.left;
        int grab = along0 - g.m_thumbStart;
        CScrollBarState& s0 = w->m_scroll[bar];
        s0.m_tracking = true;
        s0.m_trackPos = s0.m_pos;
        int lastSent = s0.m_pos;
        auto move = [&](POINT p)
        {
            CWindowState* s = FindWindowState(hwnd);
            if (!s)
                return;
            CScrollBarState& st = s->m_scroll[bar];
            RECT r = barOnScreen();
            int along = vertical ? p.y - r.top : p.x - r.left;
            int room = g.m_trackLength - g.m_thumbLength;
            int start = std::clamp(along - grab, g.m_trackStart, g.m_trackStart + room);
            int pos =
                room > 0
                    ? st.m_min + static_cast<int>(static_cast<long long>(start - g.m_trackStart) *
                                                  g.m_movable / room)
                    : st.m_min;
            st.m_trackPos = pos;
            if (pos != lastSent)
            {
                lastSent = pos;
                RedrawFrame(hwnd);
                SendTo(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(pos)), 0);
            }
        };
        TrackMouse(hwnd, move, nullptr, nullptr);
        if ((w = FindWindowState(hwnd)))
        {
            w->m_scroll[bar].m_tracking = false;
            int pos = w->m_scroll[bar].m_trackPos;
            SendTo(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), 0);
            SendTo(hwnd, message, SB_ENDSCROLL, 0);
            RedrawFrame(hwnd);
        }
        return;
    }
    SendTo(hwnd, message, static_cast<WPARAM>(part), 0);
    SetTimer(hwnd, TRACK_TIMER_ID, 400, nullptr);
    POINT last = screen;
    auto repeat = [&]()
    {
        SetTimer(hwnd, TRACK_TIMER_ID, 50, nullptr);
        if (partAt(last) == part)
            SendTo(hwnd, message, static_cast<WPARAM>(part), 0);
    };
    TrackMouse(
        hwnd, [&](POINT p) { last = p; }, repeat, nullptr);
    if (IsWindow(hwnd))
    {
        KillTimer(hwnd, TRACK_TIMER_ID);
        SendTo(hwnd, message, SB_ENDSCROLL, 0);
    }
}

} // namespace w32

using namespace w32;

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowManager& wm = Wm();
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return 0;
    switch (message)
    {
    case WM_NCCREATE:
    {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->m_text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        if (wParam)
        {
            auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            p->rgrc[0] = ComputeClientFromWindow(w, p->rgrc[0]);
        }
        else if (lParam)
        {
            RECT* r = reinterpret_cast<RECT*>(lParam);
            *r = ComputeClientFromWindow(w, *r);
        }
        return 0;
    case WM_NCHITTEST:
        return NonClientHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        PaintFrame(hwnd, 0);
        return 0;
    case WM_NCACTIVATE:
        w->m_ncActive = wParam != 0;
        RedrawFrame(hwnd);
        return TRUE;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return EraseBackground(hwnd, (HDC)wParam);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefaultTextMessage(hwnd, message, wParam, lParam);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_WINDOWPOSCHANGING:
    {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (wp && !(wp->flags & SWP_NOSIZE) &&
            ((w->m_style & WS_THICKFRAME) || !(w->m_style & (WS_POPUP | WS_CHILD))) &&
            !(w->m_style & (WS_MINIMIZE | WS_MAXIMIZE)))
        {
            MINMAXINFO info{};
            GetMinMaxInfo(hwnd, &info);
            wp->cx = std::clamp<int>(wp->cx, info.ptMinTrackSize.x,
                                     std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
            wp->cy = std::clamp<int>(wp->cy, info.ptMinTrackSize.y,
                                     std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
    {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        if (!(wp->flags & SWP_NOCLIENTMOVE_))
            SendTo(hwnd, WM_MOVE, 0, MAKELPARAM(w->m_client.left, w->m_client.top));
        if (!(wp->flags & SWP_NOCLIENTSIZE_) && (w = FindWindowState(hwnd)))
        {
            WPARAM type = (w->m_style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                          : (w->m_style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
            SendTo(hwnd, WM_SIZE, type,
                   MAKELPARAM(w->m_client.right - w->m_client.left,
                              w->m_client.bottom - w->m_client.top));
        }
        return 0;
    }
    case WM_SETCURSOR:
        return DefaultSetCursor(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        if ((w->m_style & WS_CHILD) && w->m_parent)
        {
            LRESULT r = SendTo(w->m_parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !(w->m_style & WS_MINIMIZE))
            SetFocus(hwnd);
        return 0;
    case WM_CANCELMODE:
        if (wm.m_capture == hwnd)
            ReleaseCapture();
        return 0;
    case WM_NCLBUTTONDOWN:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int hit = static_cast<int>(wParam);
        switch (hit)
        {
        case HTCAPTION:
            SendTo(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
            break;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            SendTo(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
            break;
        case HTGROWBOX:
            SendTo(hwnd, WM_SYSCOMMAND, SC_SIZE + 8, lParam);
            break;
        case HTSYSMENU:
        case HTMENU:
            SendTo(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + hit, lParam);
            break;
        case HTMINBUTTON:
        case HTMAXBUTTON:
        case HTCLOSE:
            if (w->m_style & WS_CHILD)
                SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            TrackCaptionBox(hwnd, hit);
            break;
        case HTVSCROLL:
            SendTo(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam);
            break;
        case HTHSCROLL:
            SendTo(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam);
            break;
        default:
            break;
        }
        (void)p;
        return 0;
    }
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (w->m_style & WS_MAXIMIZEBOX))
            SendTo(hwnd, WM_SYSCOMMAND,
                   (w->m_style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (wParam == HTCAPTION && (w->m_style & WS_MINIMIZE))
            SendTo(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
        else if (wParam == HTSYSMENU && !(w->m_class->m_style & CS_NOCLOSE))
            SendTo(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            return DefWindowProcA(hwnd, WM_NCLBUTTONDOWN, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        SendTo(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION || wParam == HTSYSMENU)
            SendTo(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, lParam);
        return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        if ((w->m_style & WS_CHILD) && w->m_parent)
            return SendTo(w->m_parent, message, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (wParam & 0xFFF0)
        {
        case SC_MOVE:
        case SC_SIZE:
            if (lParam)
                TrackMoveSize(hwnd, wParam, p);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, (w->m_style & WS_CHILD) ? SW_SHOWMINIMIZED : SW_MINIMIZE);
            if (!(w->m_style & WS_CHILD) && wm.m_active == hwnd)
                ActivateSomeOtherWindow(hwnd);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        case SC_CLOSE:
            SendTo(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MOUSEMENU:
        {
            const MenuHooks& hooks = GetMenuHooks();
            int hit = static_cast<int>(wParam & 0x0F);
            if (hooks.m_track)
                hooks.m_track(hit == HTMENU ? TopLevelOf(hwnd) : hwnd, hit, p, 0, true);
            return 0;
        }
        case SC_KEYMENU:
        {
            const MenuHooks& hooks = GetMenuHooks();
            UINT key = static_cast<UINT>(lParam);
            if (hooks.m_track)
                hooks.m_track(key == ' ' ? hwnd : TopLevelOf(hwnd), key == ' ' ? HTSYSMENU : HTMENU,
                              wm.m_cursorPos, key, false);
            return 0;
        }
        case SC_VSCROLL:
            TrackWindowScrollBar(hwnd, SB_VERT, p);
            return 0;
        case SC_HSCROLL:
            TrackWindowScrollBar(hwnd, SB_HORZ, p);
            return 0;
        default:
            return 0;
        }
    }
    case WM_SYSKEYDOWN:
        if (!(lParam & (1 << 30)))
            wm.m_menuKeyAlone = wParam == VK_MENU || wParam == VK_F10;
        if (wParam == VK_F4 && (lParam & (1 << 29)))
        {
            HWND top = TopLevelOf(hwnd);
            SendTo(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_KEYDOWN:
        wm.m_menuKeyAlone = false;
        return 0;
    case WM_SYSKEYUP:
        if ((wParam == VK_MENU || wParam == VK_F10) && wm.m_menuKeyAlone)
        {
            wm.m_menuKeyAlone = false;
            SendTo(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        wm.m_menuKeyAlone = false;
        if (wParam == '\r' && (w->m_style & WS_MINIMIZE))
        {
            SendTo(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            return 0;
        }
        if (lParam & (1 << 29))
            SendTo(wParam == ' ' ? hwnd : TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, wParam);
        else
            MessageBeep(0);
        return 0;
    case WM_CTLCOLORMSGBOX_:
    case WM_CTLCOLOREDIT_:
    case WM_CTLCOLORLISTBOX_:
    case 0x0135: // buttons
    case 0x0136: // dialogs
    case 0x0137: // scroll bars
    case WM_CTLCOLORSTATIC_:
    {
        HDC dc = (HDC)wParam;
        bool window = message == WM_CTLCOLOREDIT_ || message == WM_CTLCOLORLISTBOX_;
        int back = window ? COLOR_WINDOW : message == 0x0137 ? COLOR_SCROLLBAR : COLOR_BTNFACE;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(back));
        return (LRESULT)GetSysColorBrush(back);
    }
    case WM_GETICON:
        return (LRESULT)w->m_icons[wParam == ICON_SMALL ? ICON_SMALL : ICON_BIG];
    case WM_SETICON:
    {
        int which = wParam == ICON_SMALL ? ICON_SMALL : ICON_BIG;
        HICON old = w->m_icons[which];
        w->m_icons[which] = (HICON)lParam;
        RedrawFrame(hwnd);
        return (LRESULT)old;
    }
    case WM_QUERYDRAGICON:
        return (LRESULT)w->m_class->m_icon;
    case WM_SETREDRAW:
        w->m_redrawOff = wParam == 0;
        if (wParam)
            InvalidateWholeWindow(hwnd, true);
        return 0;
    default:
        return 0;
    }
}

HMENU WINAPI GetMenu(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || (w->m_style & WS_CHILD))
        return nullptr;
    return w->m_menu;
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU menu)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || (w->m_style & WS_CHILD))
        return FALSE;
    HMENU old = w->m_menu;
    w->m_menu = menu;
    if (old != menu && GetMenuHooks().m_changed)
        GetMenuHooks().m_changed(hwnd, old, menu);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL WINAPI DrawMenuBar(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || (w->m_style & WS_CHILD))
        return FALSE;
    // The bar may have changed its height (items added, wrapped).
    RECT before = w->m_client;
    RECT computed = ComputeClientFromWindow(w, w->m_window);
    if (!EqualRect(&before, &computed))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        RedrawFrame(hwnd);
    return TRUE;
}
