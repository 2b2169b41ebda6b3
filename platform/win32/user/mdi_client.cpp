// The "MDICLIENT" window: its children, activation, the Window menu's list, the maximised
// child's items in the frame's menu bar, and the arrangements (cascade, tile, icons).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/win32/user/mdi_internal.h"
#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/menu_model.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

constexpr int WINDOW_LIST_SIZE = 9;

std::map<HWND, std::unique_ptr<CMdiClient>>& Clients()
{
    static auto* clients = new std::map<HWND, std::unique_ptr<CMdiClient>>();
    return *clients;
}

bool IsMdiChild(HWND hwnd)
{
    return IsWindow(hwnd) && (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

// Drops children that are gone and renumbers the rest.
void Prune(CMdiClient* mdi)
{
    auto& c = mdi->m_children;
    c.erase(std::remove_if(c.begin(), c.end(), [](HWND h) { return !IsWindow(h); }), c.end());
    for (size_t i = 0; i < c.size(); ++i)
        SetWindowLongA(c[i], GWL_ID, static_cast<LONG_PTR>(mdi->m_firstChildId + i));
    if (mdi->m_active && !IsWindow(mdi->m_active))
        mdi->m_active = nullptr;
    if (mdi->m_maximized && !IsWindow(mdi->m_maximized))
        mdi->m_maximized = nullptr;
}

void AddChild(CMdiClient* mdi, HWND child)
{
    if (std::find(mdi->m_children.begin(), mdi->m_children.end(), child) != mdi->m_children.end())
        return;
    mdi->m_children.push_back(child);
    SetWindowLongA(child, GWL_ID,
                   static_cast<LONG_PTR>(mdi->m_firstChildId + mdi->m_children.size() - 1));
}

std::string Title(HWND hwnd)
{
    int n = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
    int got = GetWindowTextA(hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

// The children in z-order, top first.
std::vector<HWND> ZOrder(CMdiClient* mdi)
{
    std::vector<HWND> out;
    for (HWND h = GetWindow(mdi->m_client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    {
        if (std::find(mdi->m_children.begin(), mdi->m_children.end(), h) != mdi->m_children.end())
            out.push_back(h);
    }
    return out;
}

void RemoveBarItems(CMdiClient* mdi)
{
    HMENU handle = mdi->m_mergedInto;
    mdi->m_mergedInto = nullptr;
    CMenu* menu = CMenuTable::Get().Find(handle);
    if (!menu)
        return;
    for (size_t i = menu->m_items.size(); i-- > 0;)
    {
        const CMenuItem& item = menu->m_items[i];
        bool ours =
            (item.m_flags & MF_BITMAP) &&
            (item.m_bitmap == HBMMENU_SYSTEM || item.m_bitmap == HBMMENU_MBAR_MINIMIZE ||
             item.m_bitmap == HBMMENU_MBAR_RESTORE || item.m_bitmap == HBMMENU_MBAR_CLOSE ||
             item.m_bitmap == HBMMENU_MBAR_MINIMIZE_D || item.m_bitmap == HBMMENU_MBAR_CLOSE_D);
        if (ours)
            RemoveMenu(handle, static_cast<UINT>(i), MF_BYPOSITION);
    }
}

void AddBarItems(CMdiClient* mdi, HWND child)
{
    HMENU bar = GetMenu(mdi->m_frame);
    if (!IsMenu(bar))
        return;
    HMENU sys = GetSystemMenu(child, FALSE);
    CMenuTable& table = CMenuTable::Get();
    ULONG_PTR data = reinterpret_cast<ULONG_PTR>(child);
    if (sys && InsertMenuA(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, (UINT_PTR)sys,
                           reinterpret_cast<LPCSTR>(HBMMENU_SYSTEM)))
        table.Find(bar)->m_items[0].m_data = data;
    DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    struct
    {
        UINT m_id;
        HBITMAP m_bitmap;
        bool m_on;
    } boxes[] = {{SC_MINIMIZE, HBMMENU_MBAR_MINIMIZE, (style & WS_MINIMIZEBOX) != 0},
                 {SC_RESTORE, HBMMENU_MBAR_RESTORE, true},
                 {SC_CLOSE, HBMMENU_MBAR_CLOSE, true}};
    for (const auto& box : boxes)
    {
        UINT flags = MF_BITMAP | MF_HELP | (box.m_on ? MF_ENABLED : MF_GRAYED);
        if (AppendMenuA(bar, flags, box.m_id, reinterpret_cast<LPCSTR>(box.m_bitmap)))
            table.Find(bar)->m_items.back().m_data = data;
    }
    mdi->m_mergedInto = bar;
}

void ActivateInternal(CMdiClient* mdi, HWND child, bool oldAlive);

HWND NextToActivate(CMdiClient* mdi, HWND leaving)
{
    for (HWND h : ZOrder(mdi))
    {
        if (h != leaving && IsWindowVisible(h))
            return h;
    }
    return nullptr;
}

// -- arrangements -------------------------------------------------------------------------------

std::vector<HWND> Arrangeable(CMdiClient* mdi, WPARAM flags, bool* haveIcons)
{
    std::vector<HWND> out;
    *haveIcons = false;
    for (HWND h : ZOrder(mdi))
    {
        if (!IsWindowVisible(h))
            continue;
        if (IsIconic(h))
        {
            *haveIcons = true;
            continue;
        }
        if ((flags & MDITILE_SKIPDISABLED) && !IsWindowEnabled(h))
            continue;
        out.push_back(h);
    }
    return out;
}

void RestoreMaximized(CMdiClient* mdi)
{
    if (mdi->m_maximized && IsWindow(mdi->m_maximized))
        ShowWindow(mdi->m_maximized, SW_SHOWNOACTIVATE);
}

// What cascading and tiling share: the maximised child restored, the icons lined up, and the
// windows to place with the area left above the icons. False when there is nothing to place.
bool PrepareArrangement(CMdiClient* mdi, WPARAM flags, std::vector<HWND>* list, RECT* client)
{
    RestoreMaximized(mdi);
    bool icons = false;
    *list = Arrangeable(mdi, flags, &icons);
    if (icons)
        ArrangeIconicWindows(mdi->m_client);
    if (list->empty())
        return false;
    GetClientRect(mdi->m_client, client);
    if (icons)
        client->bottom =
            std::max<LONG>(client->top, client->bottom - GetSystemMetrics(SM_CYMINIMIZED) - 2);
    return true;
}

BOOL Cascade(CMdiClient* mdi, WPARAM flags)
{
    std::vector<HWND> list;
    RECT client;
    if (!PrepareArrangement(mdi, flags, &list, &client))
        return FALSE;
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int n = static_cast<int>(list.size());
    int w = client.right - client.left;
    int h = client.bottom - client.top;
    int cw = std::max(w - step * (n - 1), w / 2);
    int ch = std::max(h - step * (n - 1), h / 2);
    // The bottom of the z-order goes first, top left; the active child ends in front.
    int slot = 0;
    for (auto it = list.rbegin(); it != list.rend(); ++it, ++slot)
    {
        int offset = step * slot;
        if (offset + ch > h || offset + cw > w)
        {
            slot = 0;
            offset = 0;
        }
        SetWindowPos(*it, nullptr, client.left + offset, client.top + offset, cw, ch,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

BOOL Tile(CMdiClient* mdi, WPARAM flags)
{
    std::vector<HWND> list;
    RECT client;
    if (!PrepareArrangement(mdi, flags, &list, &client))
        return FALSE;
    int n = static_cast<int>(list.size());
    int lines = std::max(1, static_cast<int>(std::floor(std::sqrt(static_cast<double>(n)))));
    // lines: rows for vertical tiling (windows side by side), columns for horizontal.
    int groups = (n + lines - 1) / lines;
    bool horizontal = (flags & MDITILE_HORIZONTAL) != 0;
    int w = client.right - client.left;
    int h = client.bottom - client.top;
    int index = 0;
    for (int g = 0; g < groups; ++g)
    {
        // The last groups take one window more when the count does not divide.
        int base = n / groups;
        int extra = n % groups;
        int inGroup = base + (g >= groups - extra ? 1 : 0);
        for (int k = 0; k < inGroup && index < n; ++k, ++index)
        {
            RECT r;
            if (horizontal)
            {
                // Groups are rows stacked top to bottom; windows of a row sit side by side.
                int top = client.top + h * g / groups;
                int bottom = client.top + h * (g + 1) / groups;
                int left = client.left + w * k / inGroup;
                int right = client.left + w * (k + 1) / inGroup;
                r = WmMakeRect(left, top, right, bottom);
            }
            else
            {
                int left = client.left + w * g / groups;
                int right = client.left + w * (g + 1) / groups;
                int top = client.top + h * k / inGroup;
                int bottom = client.top + h * (k + 1) / inGroup;
                r = WmMakeRect(left, top, right, bottom);
            }
            SetWindowPos(list[static_cast<size_t>(index)], nullptr, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return TRUE;
}

BOOL Next(CMdiClient* mdi, HWND from, bool previous)
{
    std::vector<HWND> order;
    for (HWND h : ZOrder(mdi))
        if (IsWindowVisible(h) && IsWindowEnabled(h))
            order.push_back(h);
    if (!from)
        from = mdi->m_active;
    if (order.size() < 2)
        return FALSE;
    auto it = std::find(order.begin(), order.end(), from);
    if (it == order.end())
        return FALSE;
    HWND target;
    if (previous)
        target = order.back() == from ? order[order.size() - 2] : order.back();
    else
    {
        ++it;
        target = it == order.end() ? order.front() : *it;
    }
    MdiActivate(mdi, target);
    // Going forward sends the child that was active to the back, so that repeated steps visit
    // every child.
    if (!previous && IsWindow(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

HWND CreateChild(CMdiClient* mdi, const MDICREATESTRUCTA* cs)
{
    if (!cs || !cs->szClass)
        return nullptr;
    DWORD clientStyle = static_cast<DWORD>(GetWindowLongA(mdi->m_client, GWL_STYLE));
    DWORD style = cs->style;
    if (!(clientStyle & MDIS_ALLCHILDSTYLES))
        style = (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL | WS_VISIBLE |
                          WS_DISABLED | WS_CLIPCHILDREN)) |
                WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    RECT client;
    GetClientRect(mdi->m_client, &client);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int slot = static_cast<int>(mdi->m_children.size() % 8);
    int x = cs->x == CW_USEDEFAULT ? slot * step : cs->x;
    int y = cs->x == CW_USEDEFAULT ? slot * step : cs->y;
    int cx = cs->cx == CW_USEDEFAULT ? std::max<int>(client.right * 3 / 4, 1) : cs->cx;
    int cy = cs->cx == CW_USEDEFAULT ? std::max<int>(client.bottom * 3 / 4, 1) : cs->cy;
    UINT id = mdi->m_firstChildId + static_cast<UINT>(mdi->m_children.size());
    HWND child =
        CreateWindowExA(WS_EX_MDICHILD, cs->szClass, cs->szTitle, style, x, y, cx, cy,
                        mdi->m_client, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                        reinterpret_cast<HINSTANCE>(cs->hOwner), const_cast<MDICREATESTRUCTA*>(cs));
    if (!child)
        return nullptr;
    mdi = MdiClientOf(mdi->m_client);
    if (!mdi)
        return child;
    AddChild(mdi, child);
    if (IsWindowVisible(child) && mdi->m_active != child)
        MdiActivate(mdi, child);
    MdiRefreshWindowMenu(mdi);
    return child;
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CMdiClient* mdi = MdiClientOf(hwnd);
    switch (message)
    {
    case WM_CREATE:
    {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto state = std::make_unique<CMdiClient>();
        state->m_client = hwnd;
        state->m_frame = GetParent(hwnd);
        if (create && create->lpCreateParams)
        {
            auto* ccs = static_cast<CLIENTCREATESTRUCT*>(create->lpCreateParams);
            state->m_windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
            state->m_firstChildId = ccs->idFirstChild;
        }
        Clients()[hwnd] = std::move(state);
        return 0;
    }
    case WM_NCDESTROY:
    {
        if (mdi)
        {
            RemoveBarItems(mdi);
            Clients().erase(hwnd);
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_MDICREATE:
        return mdi ? (LRESULT)CreateChild(mdi, reinterpret_cast<const MDICREATESTRUCTA*>(lParam))
                   : 0;
    case WM_MDIDESTROY:
    {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (!mdi || !IsWindow(child) || GetParent(child) != hwnd)
            return 0;
        MdiChildGone(mdi, child, true);
        DestroyWindow(child);
        if ((mdi = MdiClientOf(hwnd)))
            Prune(mdi), MdiRefreshWindowMenu(mdi);
        return 0;
    }
    case WM_MDIACTIVATE:
        if (mdi && IsMdiChild(reinterpret_cast<HWND>(wParam)))
            MdiActivate(mdi, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE:
        if (!mdi)
            return 0;
        Prune(mdi);
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = mdi->m_active && mdi->m_active == mdi->m_maximized;
        return (LRESULT)mdi->m_active;
    case WM_MDINEXT:
        return mdi ? Next(mdi, reinterpret_cast<HWND>(wParam), lParam != 0) : 0;
    case WM_MDIMAXIMIZE:
        if (IsMdiChild(reinterpret_cast<HWND>(wParam)))
            ShowWindow(reinterpret_cast<HWND>(wParam), SW_SHOWMAXIMIZED);
        return 0;
    case WM_MDIRESTORE:
        if (IsMdiChild(reinterpret_cast<HWND>(wParam)))
            ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
        return 0;
    case WM_MDICASCADE:
        return mdi ? Cascade(mdi, wParam) : FALSE;
    case WM_MDITILE:
        return mdi ? Tile(mdi, wParam) : FALSE;
    case WM_MDIICONARRANGE:
        ArrangeIconicWindows(hwnd);
        return 0;
    case WM_MDISETMENU:
    {
        if (!mdi)
            return 0;
        HMENU frameMenu = reinterpret_cast<HMENU>(wParam);
        HMENU windowMenu = reinterpret_cast<HMENU>(lParam);
        HMENU old = GetMenu(mdi->m_frame);
        if (windowMenu && windowMenu != mdi->m_windowMenu)
        {
            // The list leaves the old Window menu for the new one.
            std::vector<HWND> saved;
            saved.swap(mdi->m_children);
            MdiRefreshWindowMenu(mdi); // with no children it only takes the list away
            mdi->m_children.swap(saved);
            mdi->m_windowMenu = windowMenu;
            mdi->m_listShown = false;
        }
        if (frameMenu && frameMenu != old)
        {
            HWND maximized = mdi->m_maximized;
            RemoveBarItems(mdi);
            SetMenu(mdi->m_frame, frameMenu);
            if (maximized && IsWindow(maximized))
                AddBarItems(mdi, maximized);
        }
        MdiRefreshWindowMenu(mdi);
        return (LRESULT)old;
    }
    case WM_MDIREFRESHMENU:
        if (!mdi)
            return 0;
        MdiRefreshWindowMenu(mdi);
        return (LRESULT)GetMenu(mdi->m_frame);
    case WM_SIZE:
        if (mdi)
        {
            Prune(mdi);
            if (mdi->m_maximized)
            {
                RECT r = MdiMaximizedRect(mdi, mdi->m_maximized);
                SetWindowPos(mdi->m_maximized, nullptr, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
            }
            bool icons = false;
            for (HWND h : mdi->m_children)
                icons = icons || IsIconic(h);
            if (icons)
                ArrangeIconicWindows(hwnd);
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
        if (mdi && mdi->m_active && IsWindow(mdi->m_active))
            SetFocus(mdi->m_active);
        return 0;
    case WM_PARENTNOTIFY:
        if (!mdi)
            return 0;
        switch (LOWORD(wParam))
        {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            HWND child = ChildWindowFromPointEx(hwnd, p, CWP_SKIPINVISIBLE);
            if (child && child != hwnd && IsMdiChild(child) && child != mdi->m_active)
                MdiActivate(mdi, child);
            return 0;
        }
        case WM_DESTROY:
            MdiChildGone(mdi, reinterpret_cast<HWND>(lParam), false);
            return 0;
        default:
            return 0;
        }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void ActivateInternal(CMdiClient* mdi, HWND child, bool oldAlive)
{
    HWND client = mdi->m_client;
    HWND old = mdi->m_active;
    if (old == child)
        return;
    if (child)
        AddChild(mdi, child);
    bool maximizedMode = mdi->m_maximized && mdi->m_maximized == old;
    mdi->m_active = child;
    oldAlive = oldAlive && old && IsWindow(old);
    if (oldAlive)
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    if (child && IsWindow(child))
        SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
    if (oldAlive)
        SendMessageA(old, WM_MDIACTIVATE, (WPARAM)old, (LPARAM)child);
    if (child && IsWindow(child))
    {
        SendMessageA(child, WM_MDIACTIVATE, (WPARAM)old, (LPARAM)child);
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (!(mdi = MdiClientOf(client)))
        return;
    HWND frame = mdi->m_frame;
    if (child && IsWindow(child) && mdi->m_active == child)
    {
        HWND focus = GetFocus();
        bool frameHasFocus = focus && (focus == frame || IsChild(frame, focus));
        if (GetActiveWindow() == frame || frameHasFocus)
            SetFocus(child);
        if (maximizedMode && (GetWindowLongA(child, GWL_STYLE) & WS_MAXIMIZEBOX) &&
            !IsZoomed(child))
            ShowWindow(child, SW_SHOWMAXIMIZED);
    }
    if ((mdi = MdiClientOf(client)))
        MdiRefreshWindowMenu(mdi);
}

} // namespace

CMdiClient* MdiClientOf(HWND client)
{
    auto& clients = Clients();
    auto it = clients.find(client);
    if (it == clients.end())
        return nullptr;
    if (!IsWindow(client))
    {
        clients.erase(it);
        return nullptr;
    }
    return it->second.get();
}

CMdiClient* MdiClientOfChild(HWND child)
{
    return IsWindow(child) ? MdiClientOf(GetParent(child)) : nullptr;
}

CMdiClient* MdiClientOfFrame(HWND frame)
{
    for (auto& entry : Clients())
    {
        if (entry.second->m_frame == frame && IsWindow(entry.first))
            return entry.second.get();
    }
    return nullptr;
}

HWND MdiActiveChildOfFrame(HWND frame)
{
    CMdiClient* mdi = MdiClientOfFrame(frame);
    if (!mdi)
        return nullptr;
    Prune(mdi);
    return mdi->m_active;
}

void EnsureMdiClientClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = MdiClientProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = "MDICLIENT";
    registered = RegisterSystemClass(wc) != 0;
}

void MdiActivate(CMdiClient* mdi, HWND child)
{
    Prune(mdi);
    if (child &&
        std::find(mdi->m_children.begin(), mdi->m_children.end(), child) == mdi->m_children.end() &&
        !(IsMdiChild(child) && GetParent(child) == mdi->m_client))
        return;
    ActivateInternal(mdi, child, true);
}

void MdiChildGone(CMdiClient* mdi, HWND child, bool tellChild)
{
    auto& c = mdi->m_children;
    auto it = std::find(c.begin(), c.end(), child);
    if (it == c.end())
        return;
    HWND client = mdi->m_client;
    bool wasMaximized = mdi->m_maximized == child;
    if (wasMaximized)
    {
        RemoveBarItems(mdi);
        mdi->m_maximized = nullptr;
        MdiUpdateFrameTitle(mdi);
        DrawMenuBar(mdi->m_frame);
    }
    c.erase(it);
    if (mdi->m_active == child)
    {
        HWND next = NextToActivate(mdi, child);
        mdi->m_active = child;
        ActivateInternal(mdi, next, tellChild);
        if (!(mdi = MdiClientOf(client)))
            return;
        if (!next)
            mdi->m_active = nullptr;
        if (wasMaximized && next && IsWindow(next) &&
            (GetWindowLongA(next, GWL_STYLE) & WS_MAXIMIZEBOX))
            ShowWindow(next, SW_SHOWMAXIMIZED);
    }
    if ((mdi = MdiClientOf(client)))
    {
        for (size_t i = 0; i < mdi->m_children.size(); ++i)
            if (IsWindow(mdi->m_children[i]))
                SetWindowLongA(mdi->m_children[i], GWL_ID,
                               static_cast<LONG_PTR>(mdi->m_firstChildId + i));
        MdiRefreshWindowMenu(mdi);
    }
}

void MdiChildSized(CMdiClient* mdi, HWND child, WPARAM type)
{
    AddChild(mdi, child);
    HWND client = mdi->m_client;
    if (type == SIZE_MAXIMIZED)
    {
        if (mdi->m_maximized == child)
            return;
        bool wasMaximizedMode = mdi->m_maximized != nullptr;
        HWND old = mdi->m_maximized;
        RemoveBarItems(mdi);
        mdi->m_maximized = nullptr;
        if (old && IsWindow(old))
            ShowWindow(old, SW_SHOWNOACTIVATE);
        if (!(mdi = MdiClientOf(client)))
            return;
        if (!wasMaximizedMode)
            mdi->m_frameTitle = Title(mdi->m_frame);
        mdi->m_maximized = child;
        AddBarItems(mdi, child);
        MdiUpdateFrameTitle(mdi);
        DrawMenuBar(mdi->m_frame);
        return;
    }
    if (mdi->m_maximized != child)
        return;
    RemoveBarItems(mdi);
    mdi->m_maximized = nullptr;
    MdiUpdateFrameTitle(mdi);
    DrawMenuBar(mdi->m_frame);
}

void MdiUpdateFrameTitle(CMdiClient* mdi)
{
    if (!IsWindow(mdi->m_frame))
        return;
    std::string title = mdi->m_frameTitle;
    if (mdi->m_maximized && IsWindow(mdi->m_maximized))
    {
        std::string child = Title(mdi->m_maximized);
        title = title.empty() ? "[" + child + "]" : title + " - [" + child + "]";
    }
    DefWindowProcA(mdi->m_frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
    RedrawFrame(mdi->m_frame);
}

void MdiRefreshWindowMenu(CMdiClient* mdi)
{
    CMenuTable& table = CMenuTable::Get();
    CMenu* menu = table.Find(mdi->m_windowMenu);
    if (!menu)
    {
        mdi->m_windowMenu = nullptr;
        mdi->m_listShown = false;
        return;
    }
    HMENU handle = mdi->m_windowMenu;
    UINT first = mdi->m_firstChildId;
    for (size_t i = menu->m_items.size(); i-- > 0;)
    {
        const CMenuItem& item = menu->m_items[i];
        UINT id = static_cast<UINT>(item.m_id);
        if (!(item.m_flags & (MF_POPUP | MF_SEPARATOR)) && id >= first &&
            id <= first + WINDOW_LIST_SIZE)
            RemoveMenu(handle, static_cast<UINT>(i), MF_BYPOSITION);
    }
    if (mdi->m_listShown && (menu = table.Find(handle)) && !menu->m_items.empty() &&
        (menu->m_items.back().m_flags & MF_SEPARATOR))
        RemoveMenu(handle, static_cast<UINT>(menu->m_items.size() - 1), MF_BYPOSITION);
    mdi->m_listShown = false;
    std::vector<size_t> listed;
    for (size_t i = 0; i < mdi->m_children.size(); ++i)
    {
        if (IsWindow(mdi->m_children[i]) && IsWindowVisible(mdi->m_children[i]))
            listed.push_back(i);
    }
    if (listed.empty())
        return;
    AppendMenuA(handle, MF_SEPARATOR, 0, nullptr);
    mdi->m_listShown = true;
    for (size_t k = 0; k < listed.size() && k < WINDOW_LIST_SIZE; ++k)
    {
        HWND child = mdi->m_children[listed[k]];
        std::string title;
        for (char ch : Title(child))
        {
            title.push_back(ch);
            if (ch == '&')
                title.push_back('&'); // a title's ampersand is no mnemonic
        }
        std::string text = "&" + std::to_string(k + 1) + " " + title;
        UINT flags = MF_STRING | (child == mdi->m_active ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuA(handle, flags, first + static_cast<UINT>(listed[k]), text.c_str());
    }
    if (listed.size() > WINDOW_LIST_SIZE)
        AppendMenuA(handle, MF_STRING, first + WINDOW_LIST_SIZE, "&More Windows...");
}

RECT MdiMaximizedRect(CMdiClient* mdi, HWND child)
{
    RECT client;
    GetClientRect(mdi->m_client, &client);
    DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE));
    int border = FrameThickness(style, exStyle);
    int caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
    return WmMakeRect(-border, -border - caption, client.right + border, client.bottom + border);
}

} // namespace w32
