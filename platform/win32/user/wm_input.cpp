// Input: host events into key and mouse state, then into messages for the window under the
// cursor or with the focus; focus, activation and capture.
#include <algorithm>
#include <cstdlib>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_harness_internal.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

void SetKey(BYTE* state, UINT vk, bool down)
{
    if (vk > 255)
        return;
    if (down)
    {
        if (!(state[vk] & 0x80))
            state[vk] ^= 0x01; // every press toggles
        state[vk] |= 0x80;
    }
    else
        state[vk] &= static_cast<BYTE>(~0x80);
}

void SetKeyWithSides(BYTE* state, UINT vk, bool down)
{
    SetKey(state, vk, down);
    auto generic = [&](UINT g, UINT l, UINT r)
    {
        if (vk == l || vk == r)
            SetKey(state, g, (state[l] & 0x80) || (state[r] & 0x80));
        else if (vk == g)
        {
            SetKey(state, l, down);
        }
    };
    generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    generic(VK_MENU, VK_LMENU, VK_RMENU);
}

UINT ButtonVk(int button)
{
    switch (button)
    {
    case 1:
        return VK_RBUTTON;
    case 2:
        return VK_MBUTTON;
    default:
        return VK_LBUTTON;
    }
}

WPARAM MouseKeyFlags()
{
    const BYTE* s = Wm().m_keyState;
    WPARAM f = 0;
    if (s[VK_LBUTTON] & 0x80)
        f |= MK_LBUTTON;
    if (s[VK_RBUTTON] & 0x80)
        f |= MK_RBUTTON;
    if (s[VK_MBUTTON] & 0x80)
        f |= MK_MBUTTON;
    if (s[VK_SHIFT] & 0x80)
        f |= MK_SHIFT;
    if (s[VK_CONTROL] & 0x80)
        f |= MK_CONTROL;
    return f;
}

POINT ClampToScreen(POINT p)
{
    CWindowManager& wm = Wm();
    Surface& s = ScreenSurface();
    RECT limit = WmMakeRect(0, 0, s.m_width, s.m_height);
    if (wm.m_clipCursorOn)
        limit = WmRectIntersect(limit, wm.m_clipCursor);
    if (WmRectEmpty(limit))
        return p;
    p.x = std::clamp<LONG>(p.x, limit.left, limit.right - 1);
    p.y = std::clamp<LONG>(p.y, limit.top, limit.bottom - 1);
    return p;
}

void PushInput(const MSG& m, bool coalesceMoves)
{
    auto& q = Wm().m_input;
    if (coalesceMoves && !q.empty())
    {
        MSG& last = q.back();
        if (last.message == m.message && last.hwnd == m.hwnd)
        {
            last = m;
            return;
        }
    }
    q.push_back(m);
}

// The window under the point that takes the mouse, descending from the top-level windows. A
// window that answers HTTRANSPARENT passes the point on to the siblings beneath it (and, when none
// takes it, to its parent), so a group box drawn over its radio buttons leaves them clickable.
HWND HitTestChildren(CWindowState* level, POINT pt, LRESULT& hit, int depth)
{
    if (depth > 64)
        return nullptr;
    std::vector<HWND> children = level->m_children; // a hit test may change the tree
    for (HWND h : children)
    {
        CWindowState* c = FindWindowState(h);
        if (!c || !(c->m_style & WS_VISIBLE) || !WmRectContains(WindowRectOnScreen(c), pt))
            continue;
        if ((c->m_style & WS_DISABLED) && (c->m_style & WS_CHILD))
            continue;
        if (WmRectContains(ClientRectOnScreen(c), pt) && !(c->m_style & WS_MINIMIZE))
        {
            HWND inner = HitTestChildren(c, pt, hit, depth + 1);
            if (inner)
                return inner;
            if (!FindWindowState(h))
                continue;
        }
        LRESULT answer = SendTo(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (answer != HTTRANSPARENT && FindWindowState(h))
        {
            hit = answer;
            return h;
        }
    }
    return nullptr;
}

HWND MouseTargetAt(POINT pt, LRESULT& hit)
{
    CWindowManager& wm = Wm();
    CWindowState* desktop = FindWindowState(wm.m_desktop);
    HWND h = desktop ? HitTestChildren(desktop, pt, hit, 0) : nullptr;
    if (h)
        return h;
    hit = SendTo(wm.m_desktop, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    return wm.m_desktop;
}

void CookMouse(const CRawInput& raw)
{
    CWindowManager& wm = Wm();
    const HostEvent& e = raw.m_event;
    POINT pt = e.m_point;
    HWND hwnd = nullptr;
    LRESULT hit = HTCLIENT;
    if (e.m_kind == HostEventKind::Wheel)
    {
        hwnd = wm.m_focus ? wm.m_focus : wm.m_active;
        if (!hwnd)
            return;
        MSG m{};
        m.hwnd = hwnd;
        m.message = WM_MOUSEWHEEL;
        m.wParam = MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(static_cast<short>(e.m_wheel)));
        m.lParam = MAKELPARAM(pt.x, pt.y);
        m.time = e.m_time;
        m.pt = pt;
        PushInput(m, false);
        return;
    }
    if (wm.m_capture && FindWindowState(wm.m_capture))
        hwnd = wm.m_capture;
    else
    {
        hwnd = MouseTargetAt(pt, hit);
        if (!hwnd || !FindWindowState(hwnd))
            return;
    }
    int button = e.m_button;
    UINT clientBase[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                             {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                             {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
    int b = std::clamp(button, 0, 2);
    UINT message = WM_MOUSEMOVE;
    bool down = e.m_kind == HostEventKind::ButtonDown;
    if (down)
        message = clientBase[b][0];
    else if (e.m_kind == HostEventKind::ButtonUp)
        message = clientBase[b][1];

    CWindowState* w = FindWindowState(hwnd);
    HWND top = TopLevelOf(hwnd);
    CWindowState* topState = FindWindowState(top);
    bool disabled = (w->m_style & WS_DISABLED) || (topState && (topState->m_style & WS_DISABLED));
    if (!wm.m_capture && (disabled || hit == HTERROR))
    {
        SendTo(hwnd, WM_SETCURSOR, (WPARAM)hwnd, MAKELPARAM(HTERROR, message));
        if (down && topState)
        {
            HWND popup = GetWindow(top, GW_ENABLEDPOPUP);
            if (popup)
                SetActive(popup, true);
        }
        return;
    }

    if (!wm.m_capture)
    {
        SendTo(hwnd, WM_SETCURSOR, (WPARAM)hwnd, MAKELPARAM(hit, message));
        if (!FindWindowState(hwnd))
            return;
    }

    if (down)
    {
        if (!wm.m_capture && top && top != wm.m_active && top != wm.m_desktop)
        {
            LRESULT ma = SendTo(hwnd, WM_MOUSEACTIVATE, (WPARAM)top, MAKELPARAM(hit, message));
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0)
                SetActive(top, true);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT)
                return;
            if (!FindWindowState(hwnd))
                return;
        }
        // Parents hear of presses in their children (the MDI client activates its child so).
        for (HWND c = hwnd;;)
        {
            CWindowState* cs = FindWindowState(c);
            if (!cs || !(cs->m_style & WS_CHILD) || (cs->m_exStyle & WS_EX_NOPARENTNOTIFY))
                break;
            HWND parent = cs->m_parent;
            CWindowState* ps = FindWindowState(parent);
            if (!ps || parent == wm.m_desktop)
                break;
            POINT o = ClientOriginOnScreen(ps);
            SendTo(parent, WM_PARENTNOTIFY, MAKEWPARAM(message, 0),
                   MAKELPARAM(pt.x - o.x, pt.y - o.y));
            c = parent;
        }
        if (!(w = FindWindowState(hwnd)))
            return;
        // Double clicks: same window, button and area, close in time and place.
        bool wantsDouble = hit != HTCLIENT || (w->m_class->m_style & CS_DBLCLKS);
        int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        int cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        bool isDouble = wantsDouble && wm.m_lastClickHwnd == hwnd && wm.m_lastClickButton == b &&
                        wm.m_lastClickHit == static_cast<int>(hit) &&
                        e.m_time - wm.m_lastClickTime <= wm.m_doubleClickTime &&
                        std::abs(pt.x - wm.m_lastClickPoint.x) <= cx &&
                        std::abs(pt.y - wm.m_lastClickPoint.y) <= cy;
        if (isDouble)
        {
            message = clientBase[b][2];
            wm.m_lastClickHwnd = nullptr;
        }
        else
        {
            wm.m_lastClickHwnd = hwnd;
            wm.m_lastClickButton = b;
            wm.m_lastClickHit = static_cast<int>(hit);
            wm.m_lastClickTime = e.m_time;
            wm.m_lastClickPoint = pt;
        }
    }

    MSG m{};
    m.hwnd = hwnd;
    m.time = e.m_time;
    m.pt = pt;
    if (hit == HTCLIENT || wm.m_capture)
    {
        POINT o = ClientOriginOnScreen(w);
        m.message = message;
        m.wParam = MouseKeyFlags();
        m.lParam = MAKELPARAM(pt.x - o.x, pt.y - o.y);
    }
    else
    {
        m.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = MAKELPARAM(pt.x, pt.y);
    }
    wm.m_mouseWindow = hwnd;
    PushInput(m, message == WM_MOUSEMOVE);
}

void CookKey(const CRawInput& raw)
{
    CWindowManager& wm = Wm();
    const HostEvent& e = raw.m_event;
    bool down = e.m_kind == HostEventKind::KeyDown;
    UINT vk = e.m_vk;
    if (down)
    {
        if (e.m_text.empty())
            wm.m_keyText.erase(vk);
        else
            wm.m_keyText[vk] = e.m_text;
        // Alt+key is no longer Alt alone, even when an accelerator takes the key before
        // DefWindowProcA sees it.
        if (vk != VK_MENU && vk != VK_LMENU && vk != VK_RMENU && vk != VK_F10)
            wm.m_menuKeyAlone = false;
    }
    HWND hwnd = wm.m_focus;
    bool noFocus = !hwnd || !FindWindowState(hwnd);
    if (noFocus)
        hwnd = wm.m_active;
    if (!hwnd || !FindWindowState(hwnd))
        return;
    bool alt = (wm.m_keyState[VK_MENU] & 0x80) != 0;
    bool ctrl = (wm.m_keyState[VK_CONTROL] & 0x80) != 0;
    bool sys = noFocus || vk == VK_F10 || vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU ||
               (alt && !ctrl);
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    DWORD lParam = 1 | ((e.m_scan & 0xFF) << 16);
    if (e.m_extended)
        lParam |= 1u << 24;
    if (alt && !ctrl)
        lParam |= 1u << 29;
    if (raw.m_wasDown || !down)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = vk;
    m.lParam = static_cast<LPARAM>(lParam);
    m.time = e.m_time;
    m.pt = wm.m_cursorPos;
    PushInput(m, false);
}

} // namespace

void TakeInputEvent(const HostEvent& e)
{
    CWindowManager& wm = Wm();
    if (e.m_kind == HostEventKind::ScreenResized)
    {
        ApplyScreenSize(e.m_point.x, e.m_point.y);
        return;
    }
    if (e.m_kind == HostEventKind::CloseRequested)
    {
        // Closing the screen asks the program's main window to close, as its close box would.
        HWND target = wm.m_active ? GetAncestor(wm.m_active, GA_ROOTOWNER) : nullptr;
        if (!target)
        {
            for (HWND h : FindWindowState(wm.m_desktop)->m_children)
            {
                CWindowState* c = FindWindowState(h);
                if (c && (c->m_style & WS_VISIBLE) && !c->m_owner)
                {
                    target = h;
                    break;
                }
            }
        }
        if (target)
            PostMessageA(target, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    CRawInput raw;
    raw.m_event = e;
    switch (e.m_kind)
    {
    case HostEventKind::MouseMove:
    case HostEventKind::ButtonDown:
    case HostEventKind::ButtonUp:
    case HostEventKind::Wheel:
        raw.m_event.m_point = ClampToScreen(e.m_point);
        wm.m_cursorPos = raw.m_event.m_point;
        if (e.m_kind == HostEventKind::ButtonDown || e.m_kind == HostEventKind::ButtonUp)
            SetKey(wm.m_keyState, ButtonVk(e.m_button), e.m_kind == HostEventKind::ButtonDown);
        break;
    case HostEventKind::KeyDown:
    case HostEventKind::KeyUp:
        raw.m_wasDown = e.m_vk < 256 && (wm.m_keyState[e.m_vk] & 0x80);
        SetKeyWithSides(wm.m_keyState, e.m_vk, e.m_kind == HostEventKind::KeyDown);
        break;
    default:
        break;
    }
    std::copy(std::begin(wm.m_keyState), std::end(wm.m_keyState), std::begin(wm.m_asyncState));
    wm.m_raw.push_back(raw);
}

bool CookRawInput(HWND, UINT, UINT)
{
    CWindowManager& wm = Wm();
    bool any = false;
    while (!wm.m_raw.empty())
    {
        CRawInput raw = wm.m_raw.front();
        wm.m_raw.pop_front();
        any = true;
        if (raw.m_event.m_kind == HostEventKind::KeyDown ||
            raw.m_event.m_kind == HostEventKind::KeyUp)
            CookKey(raw);
        else
            CookMouse(raw);
    }
    return any;
}

// True when raising the window would not change the z-order.
static bool IsAtTopOfSiblings(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    CWindowState* p = w ? FindWindowState(w->m_parent) : nullptr;
    if (!p)
        return true;
    for (HWND h : p->m_children)
    {
        if (h == hwnd)
            return true;
        CWindowState* s = FindWindowState(h);
        bool sameGroup = s && ((s->m_exStyle & WS_EX_TOPMOST) == (w->m_exStyle & WS_EX_TOPMOST));
        if (sameGroup && (s->m_style & WS_VISIBLE))
            return false;
    }
    return true;
}

void SetActive(HWND hwnd, bool byMouse)
{
    CWindowManager& wm = Wm();
    if (hwnd)
    {
        hwnd = TopLevelOf(hwnd);
        if (!hwnd || hwnd == wm.m_desktop)
            hwnd = nullptr;
    }
    HWND old = wm.m_active;
    if (old == hwnd)
        return;
    if (hwnd && !IsAtTopOfSiblings(hwnd))
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (old && FindWindowState(old))
    {
        SendTo(old, WM_NCACTIVATE, FALSE, (LPARAM)hwnd);
        SendTo(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), (LPARAM)hwnd);
    }
    if (hwnd && !FindWindowState(hwnd))
        hwnd = nullptr;
    wm.m_active = hwnd;
    if (!old && hwnd)
        SendTo(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    else if (old && !hwnd && FindWindowState(old))
        SendTo(old, WM_ACTIVATEAPP, FALSE, 0);
    if (!hwnd)
    {
        if (wm.m_focus)
            SetFocus(nullptr);
        return;
    }
    SendTo(hwnd, WM_NCACTIVATE, TRUE, (LPARAM)old);
    if (wm.m_active != hwnd)
        return;
    SendTo(hwnd, WM_ACTIVATE, MAKEWPARAM(byMouse ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd)),
           (LPARAM)old);
    if (wm.m_active == hwnd && FindWindowState(hwnd))
    {
        if (!wm.m_focus || TopLevelOf(wm.m_focus) != hwnd)
            SetFocus(hwnd);
    }
}

void ActivateSomeOtherWindow(HWND leaving)
{
    CWindowManager& wm = Wm();
    CWindowState* l = FindWindowState(leaving);
    HWND next = nullptr;
    if (l && l->m_owner)
    {
        CWindowState* o = FindWindowState(l->m_owner);
        if (o && (o->m_style & WS_VISIBLE) && !(o->m_style & WS_DISABLED))
            next = l->m_owner;
    }
    if (!next)
    {
        CWindowState* desktop = FindWindowState(wm.m_desktop);
        for (HWND h : desktop->m_children)
        {
            CWindowState* c = FindWindowState(h);
            if (!c || h == leaving || c->m_destroying)
                continue;
            if ((c->m_style & WS_VISIBLE) && !(c->m_style & WS_DISABLED) &&
                !(c->m_exStyle & WS_EX_TOOLWINDOW))
            {
                next = h;
                break;
            }
        }
    }
    if (wm.m_active == leaving || !wm.m_active)
        SetActive(next, false);
}

} // namespace w32

using namespace w32;

HWND WINAPI SetFocus(HWND hwnd)
{
    EnsureWindowManager();
    CWindowManager& wm = Wm();
    HWND old = wm.m_focus;
    if (hwnd)
    {
        CWindowState* w = FindWindowState(hwnd);
        if (!w || hwnd == wm.m_desktop)
        {
            SetLastError(1400);
            return nullptr;
        }
        for (CWindowState* a = w; a && a->m_handle != wm.m_desktop;
             a = FindWindowState(a->m_parent))
            if (a->m_style & WS_MINIMIZE)
                return nullptr;
        HWND top = TopLevelOf(hwnd);
        if (top != wm.m_active)
        {
            SetActive(top, false);
            if (!FindWindowState(hwnd) || TopLevelOf(hwnd) != wm.m_active)
                return nullptr;
            old = wm.m_focus;
        }
    }
    if (old == hwnd)
        return old;
    wm.m_focus = hwnd;
    if (old && FindWindowState(old))
        SendTo(old, WM_KILLFOCUS, (WPARAM)hwnd, 0);
    if (hwnd && wm.m_focus == hwnd && FindWindowState(hwnd))
        SendTo(hwnd, WM_SETFOCUS, (WPARAM)old, 0);
    return FindWindowState(old) ? old : nullptr;
}

HWND WINAPI GetFocus()
{
    return Wm().m_focus;
}

HWND WINAPI SetActiveWindow(HWND hwnd)
{
    EnsureWindowManager();
    HWND old = Wm().m_active;
    if (hwnd && !FindWindowState(hwnd))
    {
        SetLastError(1400);
        return nullptr;
    }
    SetActive(hwnd, false);
    return old;
}

HWND WINAPI GetActiveWindow()
{
    return Wm().m_active;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd)
{
    if (!FindWindowState(hwnd))
        return FALSE;
    SetActive(hwnd, false);
    return TRUE;
}

HWND WINAPI GetForegroundWindow()
{
    return Wm().m_active;
}

HWND WINAPI SetCapture(HWND hwnd)
{
    EnsureWindowManager();
    CWindowManager& wm = Wm();
    HWND old = wm.m_capture;
    if (hwnd && !FindWindowState(hwnd))
        return old;
    wm.m_capture = hwnd;
    if (old && old != hwnd && FindWindowState(old))
        SendTo(old, WM_CAPTURECHANGED, 0, (LPARAM)hwnd);
    return old;
}

BOOL WINAPI ReleaseCapture()
{
    CWindowManager& wm = Wm();
    HWND old = wm.m_capture;
    wm.m_capture = nullptr;
    if (old && FindWindowState(old))
        SendTo(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture()
{
    return Wm().m_capture;
}

SHORT WINAPI GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    BYTE s = Wm().m_keyState[virtualKey];
    return static_cast<SHORT>(((s & 0x80) ? 0xFF80 : 0) | (s & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    // A loop that polls instead of pumping still sees the keys move.
    PumpHost(1);
    BYTE s = Wm().m_asyncState[virtualKey];
    return static_cast<SHORT>((s & 0x80) ? 0x8000 : 0);
}

BOOL WINAPI GetKeyboardState(LPBYTE keyState)
{
    if (!keyState)
        return FALSE;
    std::copy(std::begin(Wm().m_keyState), std::end(Wm().m_keyState), keyState);
    return TRUE;
}

UINT WINAPI MapVirtualKeyA(UINT code, UINT mapType)
{
    switch (mapType)
    {
    case MAPVK_VK_TO_CHAR:
    {
        UINT c = CharacterForKey(code, false, false);
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    }
    case MAPVK_VK_TO_VSC:
    case MAPVK_VSC_TO_VK:
        return code; // the layer's scan codes are the virtual keys
    default:
        return 0;
    }
}

UINT WINAPI GetDoubleClickTime()
{
    return Wm().m_doubleClickTime;
}

BOOL WINAPI SetDoubleClickTime(UINT ms)
{
    Wm().m_doubleClickTime = ms ? ms : 500;
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    PumpHost(1);
    *point = Wm().m_cursorPos;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y)
{
    EnsureWindowManager();
    CWindowManager& wm = Wm();
    POINT p = ClampToScreen(POINT{x, y});
    wm.m_cursorPos = p;
    CRawInput raw;
    raw.m_event.m_kind = HostEventKind::MouseMove;
    raw.m_event.m_point = p;
    raw.m_event.m_time = GetTickCount();
    wm.m_raw.push_back(raw);
    return TRUE;
}

BOOL WINAPI ClipCursor(const RECT* rect)
{
    EnsureWindowManager();
    CWindowManager& wm = Wm();
    if (!rect)
    {
        wm.m_clipCursorOn = false;
        return TRUE;
    }
    Surface& s = ScreenSurface();
    RECT r = WmRectIntersect(*rect, WmMakeRect(0, 0, s.m_width, s.m_height));
    if (WmRectEmpty(r))
        return FALSE;
    wm.m_clipCursor = r;
    wm.m_clipCursorOn = true;
    wm.m_cursorPos = ClampToScreen(wm.m_cursorPos);
    return TRUE;
}

BOOL WINAPI GetClipCursor(LPRECT rect)
{
    if (!rect)
        return FALSE;
    CWindowManager& wm = Wm();
    Surface& s = ScreenSurface();
    *rect = wm.m_clipCursorOn ? wm.m_clipCursor : WmMakeRect(0, 0, s.m_width, s.m_height);
    return TRUE;
}

BOOL WINAPI SwapMouseButton(BOOL)
{
    return FALSE;
}
