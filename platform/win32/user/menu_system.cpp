// System menus: each window's own copy, made on first use, with its items enabled to suit the
// window's state each time it opens.
#include <map>

#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

std::map<HWND, HMENU>& SystemMenus()
{
    static auto* menus = new std::map<HWND, HMENU>();
    return *menus;
}

// Copies of windows that are gone are dropped whenever the table is used.
void DropDeadWindows()
{
    auto& menus = SystemMenus();
    for (auto it = menus.begin(); it != menus.end();)
    {
        if (!IsWindow(it->first))
        {
            HMENU gone = it->second;
            it = menus.erase(it);
            CMenuTable::Get().Destroy(gone);
        }
        else
            ++it;
    }
}

HMENU BuildSystemMenu(HWND hwnd)
{
    HMENU menu = CreatePopupMenu();
    CMenu* m = CMenuTable::Get().Find(menu);
    m->m_isSystem = true;
    bool mdiChild = (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    if (mdiChild)
    {
        AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tCtrl+F4");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    else
        AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

} // namespace

HMENU SystemMenuOf(HWND hwnd, bool create)
{
    DropDeadWindows();
    if (!IsWindow(hwnd))
        return nullptr;
    auto& menus = SystemMenus();
    auto it = menus.find(hwnd);
    if (it != menus.end() && IsMenu(it->second))
        return it->second;
    if (it != menus.end())
        menus.erase(it); // destroyed with a menu that held it as a pop-up
    if (!create)
        return nullptr;
    HMENU menu = BuildSystemMenu(hwnd);
    menus[hwnd] = menu;
    return menu;
}

void UpdateSystemMenu(HWND hwnd, HMENU menu)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !IsMenu(menu))
        return;
    DWORD style = w->m_style;
    bool minimized = (style & WS_MINIMIZE) != 0;
    bool maximized = (style & WS_MAXIMIZE) != 0;
    auto set = [&](UINT id, bool on)
    { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    set(SC_RESTORE, minimized || maximized);
    set(SC_MOVE, !maximized);
    set(SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
    set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
    set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
    set(SC_CLOSE, !(w->m_class && (w->m_class->m_style & CS_NOCLOSE)));
}

void ForgetSystemMenu(HMENU menu)
{
    auto& menus = SystemMenus();
    for (auto it = menus.begin(); it != menus.end(); ++it)
    {
        if (it->second == menu)
        {
            menus.erase(it);
            return;
        }
    }
}

} // namespace w32

using namespace w32;

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!IsWindow(hwnd))
        return nullptr;
    if (revert)
    {
        HMENU old = SystemMenuOf(hwnd, false);
        if (old)
            DestroyMenu(old);
        return nullptr;
    }
    return SystemMenuOf(hwnd, true);
}
