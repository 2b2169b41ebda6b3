// Window positions: SetWindowPos and everything built on it (showing, moving, z-order,
// minimising and maximising, placement), coordinate mapping and hit searches.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{
void LinkAtTop(CWindowState* w);
void RelinkZOrder(CWindowState* w, HWND insertAfter);
int FrameThickness(DWORD style, DWORD exStyle);

// Internal WINDOWPOS flags (the values Windows itself uses): the client area kept its size or
// its place; the window was minimised, maximised or restored.
constexpr UINT SWP_NOCLIENTSIZE_ = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE_ = 0x1000;
constexpr UINT SWP_STATECHANGED_ = 0x8000;

void GetMinMaxInfo(HWND hwnd, MINMAXINFO* info)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !info)
        return;
    int inset = FrameThickness(w->m_style, w->m_exStyle);
    RECT area;
    if (IsTopLevel(w))
    {
        Surface& s = ScreenSurface();
        area = WmMakeRect(0, 0, s.m_width, s.m_height);
    }
    else
    {
        CWindowState* p = FindWindowState(w->m_parent);
        area = p ? WmMakeRect(0, 0, p->m_client.right - p->m_client.left,
                              p->m_client.bottom - p->m_client.top)
                 : WmMakeRect(0, 0, 0, 0);
    }
    info->ptReserved = POINT{0, 0};
    info->ptMaxSize.x = area.right - area.left + 2 * inset;
    info->ptMaxSize.y = area.bottom - area.top + 2 * inset;
    info->ptMaxPosition.x = area.left - inset;
    info->ptMaxPosition.y = area.top - inset;
    info->ptMinTrackSize.x = GetSystemMetrics(SM_CXMINTRACK);
    info->ptMinTrackSize.y = GetSystemMetrics(SM_CYMINTRACK);
    info->ptMaxTrackSize.x = GetSystemMetrics(SM_CXMAXTRACK);
    info->ptMaxTrackSize.y = GetSystemMetrics(SM_CYMAXTRACK);
    if (w->m_maxPos.x != -1 || w->m_maxPos.y != -1)
        info->ptMaxPosition = w->m_maxPos;
    SendTo(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)info);
}

// Where the next minimised window of a parent goes: slots along the bottom of its client area,
// left to right, skipping slots other minimised siblings hold.
static POINT IconSlot(CWindowState* w)
{
    int cw = GetSystemMetrics(SM_CXMINIMIZED);
    int ch = GetSystemMetrics(SM_CYMINIMIZED);
    int spacing = GetSystemMetrics(SM_CXMINSPACING);
    RECT area;
    CWindowState* p = FindWindowState(w->m_parent);
    if (!p)
        return POINT{0, 0};
    area = WmMakeRect(0, 0, p->m_client.right - p->m_client.left,
                      p->m_client.bottom - p->m_client.top);
    int perRow = std::max(1, static_cast<int>(area.right / std::max(1, spacing)));
    for (int slot = 0; slot < 1000; ++slot)
    {
        POINT pt{(slot % perRow) * spacing, area.bottom - ch - (slot / perRow) * (ch + 2)};
        bool taken = false;
        for (HWND h : p->m_children)
        {
            CWindowState* s = FindWindowState(h);
            if (s && s != w && (s->m_style & WS_MINIMIZE) && s->m_window.left == pt.x &&
                s->m_window.top == pt.y)
                taken = true;
        }
        if (!taken)
            return pt;
    }
    (void)cw;
    return POINT{0, area.bottom - ch};
}

// Changes the minimised/maximised state bits and computes the new window rectangle. Returns
// false when the window is already in that state.
bool MinMaximize(HWND hwnd, int command, RECT* newRect)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return false;
    bool minimized = (w->m_style & WS_MINIMIZE) != 0;
    bool maximized = (w->m_style & WS_MAXIMIZE) != 0;
    switch (command)
    {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
    {
        if (minimized)
            return false;
        if (!maximized)
            w->m_normal = w->m_window;
        w->m_restoreToMaximized = maximized;
        POINT at = w->m_minPos.x != -1 || w->m_minPos.y != -1 ? w->m_minPos : IconSlot(w);
        w->m_minPos = at;
        w->m_style = (w->m_style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        *newRect = WmMakeRect(at.x, at.y, at.x + GetSystemMetrics(SM_CXMINIMIZED),
                              at.y + GetSystemMetrics(SM_CYMINIMIZED));
        return true;
    }
    case SW_MAXIMIZE:
    {
        if (maximized)
            return false;
        if (!minimized)
            w->m_normal = w->m_window;
        MINMAXINFO info{};
        GetMinMaxInfo(hwnd, &info);
        if (!(w = FindWindowState(hwnd)))
            return false;
        w->m_style = (w->m_style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        *newRect = WmMakeRect(info.ptMaxPosition.x, info.ptMaxPosition.y,
                              info.ptMaxPosition.x + info.ptMaxSize.x,
                              info.ptMaxPosition.y + info.ptMaxSize.y);
        return true;
    }
    case SW_RESTORE:
    default:
        if (minimized && w->m_restoreToMaximized)
        {
            // Back to maximised; the normal rectangle saved before stays.
            w->m_restoreToMaximized = false;
            MINMAXINFO info{};
            GetMinMaxInfo(hwnd, &info);
            if (!(w = FindWindowState(hwnd)))
                return false;
            w->m_style = (w->m_style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            *newRect = WmMakeRect(info.ptMaxPosition.x, info.ptMaxPosition.y,
                                  info.ptMaxPosition.x + info.ptMaxSize.x,
                                  info.ptMaxPosition.y + info.ptMaxSize.y);
            return true;
        }
        if (!minimized && !maximized)
            return false;
        w->m_style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        *newRect = w->m_normal;
        return true;
    }
}

static bool InTree(HWND root, HWND hwnd)
{
    for (CWindowState* w = FindWindowState(hwnd); w; w = FindWindowState(w->m_parent))
        if (w->m_handle == root)
            return true;
    return false;
}

} // namespace w32

using namespace w32;

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    CWindowManager& wm = Wm();
    CWindowState* w = FindWindowState(hwnd);
    if (!w || hwnd == wm.m_desktop)
    {
        SetLastError(1400);
        return FALSE;
    }
    bool visible = (w->m_style & WS_VISIBLE) != 0;
    if (visible)
        flags &= ~SWP_SHOWWINDOW;
    else
        flags &= ~SWP_HIDEWINDOW;
    if (cx < 0)
        cx = 0;
    if (cy < 0)
        cy = 0;
    RECT oldWindow = w->m_window;
    RECT oldClient = w->m_client;
    if (oldWindow.right - oldWindow.left == cx && oldWindow.bottom - oldWindow.top == cy)
        flags |= SWP_NOSIZE;
    if (oldWindow.left == x && oldWindow.top == y)
        flags |= SWP_NOMOVE;
    if (insertAfter == hwnd)
        flags |= SWP_NOZORDER;
    if ((w->m_style & WS_CHILD) && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST))
        insertAfter = HWND_TOP;

    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING))
    {
        SendTo(hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
        if (!(w = FindWindowState(hwnd)))
            return FALSE;
        flags = wp.flags;
    }
    RECT newWindow = oldWindow;
    if (!(flags & SWP_NOMOVE))
        newWindow = WmRectOffset(newWindow, wp.x - oldWindow.left, wp.y - oldWindow.top);
    if (!(flags & SWP_NOSIZE))
    {
        newWindow.right = newWindow.left + std::max(0, wp.cx);
        newWindow.bottom = newWindow.top + std::max(0, wp.cy);
    }
    RECT newClient =
        WmRectOffset(oldClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
    if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED) || !(flags & SWP_NOMOVE))
    {
        NCCALCSIZE_PARAMS params;
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &wp;
        SendTo(hwnd, WM_NCCALCSIZE, TRUE, (LPARAM)&params);
        if (!(w = FindWindowState(hwnd)))
            return FALSE;
        newClient = params.rgrc[0];
    }

    CRectSet oldArea = visible ? VisibleScreenArea(w, true, false) : CRectSet();
    POINT oldOrigin = ClientOriginOnScreen(w);
    bool zChanged = false;
    if (!(flags & SWP_NOZORDER))
    {
        if (insertAfter == HWND_TOPMOST)
            w->m_exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            w->m_exStyle &= ~WS_EX_TOPMOST;
        CWindowState* p = FindWindowState(w->m_parent);
        std::vector<HWND> before = p ? p->m_children : std::vector<HWND>();
        RelinkZOrder(w, insertAfter);
        zChanged = p && before != p->m_children;
        // Owned windows stay above their owner.
        if (IsTopLevel(w) && !(flags & SWP_NOOWNERZORDER) &&
            (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST))
        {
            std::vector<HWND> owned;
            for (HWND h : p->m_children)
            {
                CWindowState* o = FindWindowState(h);
                if (o && o->m_owner == hwnd)
                    owned.push_back(h);
            }
            for (auto it = owned.rbegin(); it != owned.rend(); ++it)
                RelinkZOrder(FindWindowState(*it), HWND_TOP);
        }
    }
    w->m_window = newWindow;
    w->m_client = newClient;
    if (flags & SWP_SHOWWINDOW)
        w->m_style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->m_style &= ~WS_VISIBLE;
    bool nowVisible = (w->m_style & WS_VISIBLE) != 0;
    const bool savesBits = IsTopLevel(w) && (w->m_class->m_style & CS_SAVEBITS);
    if (savesBits && visible && nowVisible &&
        (newWindow.left != oldWindow.left || newWindow.top != oldWindow.top ||
         newWindow.right != oldWindow.right || newWindow.bottom != oldWindow.bottom))
        ForgetSavedBits(hwnd); // the copy no longer lies under the window
    if (savesBits && !visible && nowVisible && !(flags & SWP_NOREDRAW))
        SaveBitsUnder(w);
    CRectSet newArea = nowVisible ? VisibleScreenArea(w, true, false) : CRectSet();
    POINT newOrigin = ClientOriginOnScreen(w);

    bool sizeChanged = (newClient.right - newClient.left != oldClient.right - oldClient.left) ||
                       (newClient.bottom - newClient.top != oldClient.bottom - oldClient.top);
    bool frameChanged = !(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED) ||
                        (flags & SWP_SHOWWINDOW) || sizeChanged;
    if (!(flags & SWP_NOREDRAW))
    {
        CRectSet exposed = oldArea;
        exposed.Subtract(newArea);
        if (visible && !nowVisible && !exposed.IsEmpty())
            exposed = RestoreBitsUnder(w, exposed);
        if (!exposed.IsEmpty())
            InvalidateScreenArea(exposed, nullptr);
        if (nowVisible && IsReallyVisible(w))
        {
            UINT classStyle = w->m_class->m_style;
            bool widthChanged =
                newClient.right - newClient.left != oldClient.right - oldClient.left;
            bool heightChanged =
                newClient.bottom - newClient.top != oldClient.bottom - oldClient.top;
            bool redrawAll = (flags & SWP_SHOWWINDOW) || oldOrigin.x != newOrigin.x ||
                             oldOrigin.y != newOrigin.y ||
                             (widthChanged && (classStyle & CS_HREDRAW)) ||
                             (heightChanged && (classStyle & CS_VREDRAW)) ||
                             newWindow.left - oldWindow.left != newClient.left - oldClient.left ||
                             newWindow.top - oldWindow.top != newClient.top - oldClient.top;
            if (redrawAll)
                InvalidateWholeWindow(hwnd, true);
            else
            {
                CRectSet gained = newArea;
                gained.Subtract(oldArea);
                if (!gained.IsEmpty())
                {
                    // Only this window's tree shows the newly uncovered parts.
                    POINT o = ClientOriginOnScreen(w);
                    gained.Offset(-o.x, -o.y);
                    AddUpdate(w, gained, true, true, true);
                }
                if (frameChanged)
                    w->m_frameUpdate = true;
            }
        }
    }
    else if (frameChanged && nowVisible)
        w->m_frameUpdate = true;
    if (!nowVisible)
        ForgetSavedBits(hwnd);
    (void)zChanged;

    if (!(flags & SWP_NOACTIVATE) && (w->m_style & WS_VISIBLE))
    {
        if (IsTopLevel(w))
        {
            if (wm.m_active != hwnd && !(w->m_style & WS_DISABLED))
                SetActive(hwnd, false);
        }
        else
            SendTo(hwnd, WM_CHILDACTIVATE, 0, 0);
        if (!(w = FindWindowState(hwnd)))
            return TRUE;
    }

    wp.hwnd = hwnd;
    wp.x = newWindow.left;
    wp.y = newWindow.top;
    wp.cx = newWindow.right - newWindow.left;
    wp.cy = newWindow.bottom - newWindow.top;
    wp.flags = flags;
    if (!sizeChanged && !(flags & SWP_STATECHANGED_))
        wp.flags |= SWP_NOCLIENTSIZE_;
    if (newClient.left == oldClient.left && newClient.top == oldClient.top)
        wp.flags |= SWP_NOCLIENTMOVE_;
    SendTo(hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
    if (flags & SWP_HIDEWINDOW)
    {
        if (wm.m_active == hwnd)
            ActivateSomeOtherWindow(hwnd);
        if (wm.m_focus && InTree(hwnd, wm.m_focus))
        {
            CWindowState* self = FindWindowState(hwnd);
            HWND parent = self && (self->m_style & WS_CHILD) ? self->m_parent : nullptr;
            SetFocus(parent);
        }
        if (wm.m_capture && InTree(hwnd, wm.m_capture))
            ReleaseCapture();
    }
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!repaint)
        flags |= SWP_NOREDRAW;
    return SetWindowPos(hwnd, nullptr, x, y, width, height, flags);
}

BOOL WINAPI BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL WINAPI ShowWindow(HWND hwnd, int command)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || hwnd == Wm().m_desktop)
        return FALSE;
    bool wasVisible = (w->m_style & WS_VISIBLE) != 0;
    UINT flags = 0;
    RECT r = w->m_window;
    bool stateChanged = false;
    switch (command)
    {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        flags = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
        if (hwnd != Wm().m_active)
            flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        [[fallthrough]];
    case SW_SHOWMINIMIZED:
        flags |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        stateChanged = MinMaximize(hwnd, command, &r);
        if (!stateChanged)
            flags |= SWP_NOSIZE | SWP_NOMOVE;
        break;
    case SW_SHOWMAXIMIZED:
        flags |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        stateChanged = MinMaximize(hwnd, SW_MAXIMIZE, &r);
        if (!stateChanged)
            flags |= SWP_NOSIZE | SWP_NOMOVE;
        break;
    case SW_SHOWNA:
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOW:
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
        if (wasVisible)
            flags |= SWP_NOZORDER;
        break;
    case SW_SHOWNOACTIVATE:
        flags = SWP_NOACTIVATE | SWP_NOZORDER;
        [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        flags |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        stateChanged = MinMaximize(hwnd, SW_RESTORE, &r);
        if (!stateChanged)
            flags |= SWP_NOSIZE | SWP_NOMOVE;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(w = FindWindowState(hwnd)))
        return FALSE;
    if ((w->m_style & WS_CHILD) && !(w->m_exStyle & WS_EX_MDICHILD))
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    bool show = command != SW_HIDE;
    if (show != wasVisible)
    {
        SendTo(hwnd, WM_SHOWWINDOW, show, 0);
        if (!FindWindowState(hwnd))
            return wasVisible;
    }
    if (stateChanged)
        flags |= SWP_STATECHANGED_;
    SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
    return wasVisible;
}

BOOL WINAPI OpenIcon(HWND hwnd)
{
    if (!IsIconic(hwnd))
        return FALSE;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return TRUE;
}

BOOL WINAPI CloseWindow(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || (w->m_style & WS_CHILD))
        return FALSE;
    ShowWindow(hwnd, SW_MINIMIZE);
    return TRUE;
}

UINT WINAPI ArrangeIconicWindows(HWND parent)
{
    CWindowState* p = FindWindowState(parent ? parent : GetDesktopWindow());
    if (!p)
        return 0;
    std::vector<HWND> icons;
    for (HWND h : p->m_children)
    {
        CWindowState* c = FindWindowState(h);
        if (c && (c->m_style & WS_MINIMIZE) && (c->m_style & WS_VISIBLE))
            icons.push_back(h);
    }
    int spacing = GetSystemMetrics(SM_CXMINSPACING);
    int ch = GetSystemMetrics(SM_CYMINIMIZED);
    int width = p->m_client.right - p->m_client.left;
    int height = p->m_client.bottom - p->m_client.top;
    int perRow = std::max(1, width / std::max(1, spacing));
    // Left to right in the order they were on screen, bottom row first.
    for (size_t i = 0; i < icons.size(); ++i)
    {
        int slot = static_cast<int>(i);
        POINT at{(slot % perRow) * spacing, height - ch - (slot / perRow) * (ch + 2)};
        if (CWindowState* c = FindWindowState(icons[i]))
            c->m_minPos = at;
        SetWindowPos(icons[i], nullptr, at.x, at.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return icons.empty() ? 0 : static_cast<UINT>(ch);
}

BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !placement)
        return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    if ((w->m_style & WS_MINIMIZE) && w->m_restoreToMaximized)
        placement->flags |= WPF_RESTORETOMAXIMIZED;
    if (w->m_style & WS_MINIMIZE)
        placement->showCmd = SW_SHOWMINIMIZED;
    else if (w->m_style & WS_MAXIMIZE)
        placement->showCmd = SW_SHOWMAXIMIZED;
    else
        placement->showCmd = SW_SHOWNORMAL;
    placement->ptMinPosition = w->m_minPos;
    placement->ptMaxPosition = w->m_maxPos;
    placement->rcNormalPosition =
        (w->m_style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->m_normal : w->m_window;
    return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !placement)
        return FALSE;
    w->m_normal = placement->rcNormalPosition;
    if (placement->flags & WPF_SETMINPOSITION)
        w->m_minPos = placement->ptMinPosition;
    w->m_maxPos = placement->ptMaxPosition;
    bool minimized = (w->m_style & WS_MINIMIZE) != 0;
    bool maximized = (w->m_style & WS_MAXIMIZE) != 0;
    UINT show = placement->showCmd;
    bool wantsNormal = show == SW_SHOWNORMAL || show == SW_RESTORE || show == SW_SHOW ||
                       show == SW_SHOWNA || show == SW_SHOWNOACTIVATE || show == SW_HIDE ||
                       show == SW_SHOWDEFAULT;
    if (!minimized && !maximized)
    {
        RECT r = w->m_normal;
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    else if (wantsNormal)
        ShowWindow(hwnd, SW_RESTORE);
    if (!FindWindowState(hwnd))
        return FALSE;
    if (show != SW_SHOW || !IsWindowVisible(hwnd))
        ShowWindow(hwnd, static_cast<int>(show));
    if ((w = FindWindowState(hwnd)) && (w->m_style & WS_MINIMIZE))
        w->m_restoreToMaximized = (placement->flags & WPF_RESTORETOMAXIMIZED) != 0;
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect)
{
    EnsureWindowManager();
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !rect)
    {
        SetLastError(1400);
        return FALSE;
    }
    *rect = WindowRectOnScreen(w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect)
{
    EnsureWindowManager();
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !rect)
    {
        SetLastError(1400);
        return FALSE;
    }
    *rect = WmMakeRect(0, 0, w->m_client.right - w->m_client.left,
                       w->m_client.bottom - w->m_client.top);
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOriginOnScreen(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOriginOnScreen(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT a{0, 0};
    POINT b{0, 0};
    if (from)
    {
        CWindowState* w = FindWindowState(from);
        if (!w)
            return 0;
        a = ClientOriginOnScreen(w);
    }
    if (to)
    {
        CWindowState* w = FindWindowState(to);
        if (!w)
            return 0;
        b = ClientOriginOnScreen(w);
    }
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i)
    {
        points[i].x += dx;
        points[i].y += dy;
    }
    SetLastError(0);
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

namespace w32
{

// The deepest visible window under a screen point. Disabled children are not entered (their
// parent gets the point), as input never reaches a disabled window.
HWND WindowAtPoint(POINT screen, bool skipDisabled)
{
    EnsureWindowManager();
    CWindowState* desktop = FindWindowState(Wm().m_desktop);
    HWND found = nullptr;
    CWindowState* level = desktop;
    for (;;)
    {
        HWND next = nullptr;
        for (HWND h : level->m_children)
        {
            CWindowState* c = FindWindowState(h);
            if (!c || !(c->m_style & WS_VISIBLE))
                continue;
            if (!WmRectContains(WindowRectOnScreen(c), screen))
                continue;
            if (skipDisabled && (c->m_style & WS_DISABLED) && (c->m_style & WS_CHILD))
                continue;
            next = h;
            break;
        }
        if (!next)
            break;
        found = next;
        CWindowState* c = FindWindowState(next);
        if (!WmRectContains(ClientRectOnScreen(c), screen) || (c->m_style & WS_MINIMIZE))
            break;
        level = c;
    }
    return found ? found : Wm().m_desktop;
}

} // namespace w32

HWND WINAPI WindowFromPoint(POINT point)
{
    return WindowAtPoint(point, true);
}

HWND WINAPI ChildWindowFromPointEx(HWND parent, POINT point, UINT flags)
{
    CWindowState* p = FindWindowState(parent);
    if (!p)
        return nullptr;
    RECT client = WmMakeRect(0, 0, p->m_client.right - p->m_client.left,
                             p->m_client.bottom - p->m_client.top);
    if (parent != Wm().m_desktop && !WmRectContains(client, point))
        return nullptr;
    for (HWND h : p->m_children)
    {
        CWindowState* c = FindWindowState(h);
        if (!c)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->m_style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->m_style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->m_exStyle & WS_EX_TRANSPARENT))
            continue;
        if (WmRectContains(c->m_window, point))
            return h;
    }
    return parent;
}

HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point)
{
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

int WINAPI GetSystemMetrics(int index)
{
    EnsureWindowManager();
    Surface& s = ScreenSurface();
    switch (index)
    {
    case SM_CXSCREEN:
        return s.m_width;
    case SM_CYSCREEN:
        return s.m_height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 19;
    case SM_CXFULLSCREEN:
        return s.m_width;
    case SM_CYFULLSCREEN:
        return s.m_height - 19;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXMINSPACING:
        return 160;
    case SM_CYMINSPACING:
        return 24;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 12;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINIMIZED:
        return 24;
    case SM_CXMAXTRACK:
        return s.m_width + 12;
    case SM_CYMAXTRACK:
        return s.m_height + 12;
    case SM_CXMAXIMIZED:
        return s.m_width + 8;
    case SM_CYMAXIMIZED:
        return s.m_height + 8;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_MOUSEWHEELPRESENT:
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Deferred positions

namespace
{
struct DeferredPosition
{
    HWND m_hwnd;
    HWND m_insertAfter;
    int m_x;
    int m_y;
    int m_cx;
    int m_cy;
    UINT m_flags;
};
struct DeferredSet
{
    std::vector<DeferredPosition> m_positions;
};
// Live sets by handle, so that a stale or made-up HDWP is refused rather than followed.
std::unordered_map<HDWP, std::unique_ptr<DeferredSet>>& DeferredSets()
{
    static auto* sets = new std::unordered_map<HDWP, std::unique_ptr<DeferredSet>>();
    return *sets;
}
uintptr_t g_nextDeferredSet = 1;
} // namespace

HDWP WINAPI BeginDeferWindowPos(int numWindows)
{
    if (numWindows < 0)
    {
        SetLastError(87);
        return nullptr;
    }
    HDWP handle = reinterpret_cast<HDWP>(g_nextDeferredSet++);
    auto set = std::make_unique<DeferredSet>();
    set->m_positions.reserve(static_cast<size_t>(std::min(numWindows, 64)));
    DeferredSets()[handle] = std::move(set);
    return handle;
}

HDWP WINAPI DeferWindowPos(HDWP winPosInfo, HWND hwnd, HWND insertAfter, int x, int y, int cx,
                           int cy, UINT flags)
{
    auto& sets = DeferredSets();
    auto it = sets.find(winPosInfo);
    if (it == sets.end())
    {
        SetLastError(6); // ERROR_INVALID_HANDLE
        return nullptr;
    }
    if (!FindWindowState(hwnd) || hwnd == Wm().m_desktop)
    {
        sets.erase(it);
        SetLastError(1400);
        return nullptr;
    }
    it->second->m_positions.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
    return winPosInfo;
}

BOOL WINAPI EndDeferWindowPos(HDWP winPosInfo)
{
    auto& sets = DeferredSets();
    auto it = sets.find(winPosInfo);
    if (it == sets.end())
    {
        SetLastError(6);
        return FALSE;
    }
    std::unique_ptr<DeferredSet> set = std::move(it->second);
    sets.erase(it);
    BOOL ok = TRUE;
    for (const DeferredPosition& p : set->m_positions)
    {
        // A window destroyed by an earlier move's messages is skipped, not an error of the set.
        if (!IsWindow(p.m_hwnd))
            continue;
        if (!SetWindowPos(p.m_hwnd, p.m_insertAfter, p.m_x, p.m_y, p.m_cx, p.m_cy, p.m_flags))
            ok = FALSE;
    }
    return ok;
}
