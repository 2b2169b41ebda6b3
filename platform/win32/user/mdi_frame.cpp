// The default procedures of MDI frames and children, and the MDI keys (Ctrl+F4, Ctrl+F6).
#include <string>

#include "platform/win32/user/mdi_internal.h"
#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/wm_hooks.h"

using namespace w32;

LRESULT WINAPI DefFrameProcA(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam)
{
    EnsureMdiClientClass();
    CMdiClient* mdi = mdiClient ? MdiClientOf(mdiClient) : nullptr;
    if (!mdi)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message)
    {
    case WM_COMMAND:
    {
        UINT id = LOWORD(wParam);
        UINT first = mdi->m_firstChildId;
        size_t count = mdi->m_children.size();
        if (first && id >= first && id < first + 9 && id - first < count)
        {
            HWND child = mdi->m_children[id - first];
            if (IsWindow(child))
            {
                SendMessageA(mdiClient, WM_MDIACTIVATE, (WPARAM)child, 0);
                if (IsIconic(child))
                    SendMessageA(mdiClient, WM_MDIRESTORE, (WPARAM)child, 0);
            }
            return 0;
        }
        if (first && id == first + 9 && count > 9)
        {
            HWND child = MdiChooseWindow(mdi);
            if (child && IsWindow(child) && (mdi = MdiClientOf(mdiClient)))
            {
                SendMessageA(mdiClient, WM_MDIACTIVATE, (WPARAM)child, 0);
                if (IsIconic(child))
                    SendMessageA(mdiClient, WM_MDIRESTORE, (WPARAM)child, 0);
            }
            return 0;
        }
        // System commands of the maximised child's items reach the child.
        if (id >= 0xF000 && mdi->m_active && IsWindow(mdi->m_active))
            return SendMessageA(mdi->m_active, WM_SYSCOMMAND, wParam, lParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_SETTEXT:
    {
        if (!mdi->m_maximized)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        // While a child is maximised the caption shows both titles; this is the frame's own.
        const char* text = reinterpret_cast<const char*>(lParam);
        mdi->m_frameTitle = text ? text : "";
        MdiUpdateFrameTitle(mdi);
        return TRUE;
    }
    case WM_NCACTIVATE:
        if (mdi->m_active && IsWindow(mdi->m_active))
            SendMessageA(mdi->m_active, WM_NCACTIVATE, wParam, 0);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
        SetFocus(mdiClient);
        return 0;
    case WM_SIZE:
    {
        RECT r;
        GetClientRect(hwnd, &r);
        MoveWindow(mdiClient, 0, 0, r.right, r.bottom, TRUE);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT WINAPI DefMDIChildProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CMdiClient* mdi = MdiClientOfChild(hwnd);
    if (!mdi)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    HWND client = mdi->m_client;
    switch (message)
    {
    case WM_SETTEXT:
    {
        LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
        if ((mdi = MdiClientOf(client)))
        {
            if (mdi->m_maximized == hwnd)
                MdiUpdateFrameTitle(mdi);
            MdiRefreshWindowMenu(mdi);
        }
        return r;
    }
    case WM_CLOSE:
        SendMessageA(client, WM_MDIDESTROY, (WPARAM)hwnd, 0);
        return 0;
    case WM_SETFOCUS:
        if (mdi->m_active != hwnd)
            MdiActivate(mdi, hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHILDACTIVATE:
        if (mdi->m_active != hwnd)
            MdiActivate(mdi, hwnd);
        return 0;
    case WM_GETMINMAXINFO:
    {
        LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        if (info)
        {
            // Maximised, the caption and frame lie outside the client: the frame's bar shows
            // the child's system menu and boxes instead.
            RECT max = MdiMaximizedRect(mdi, hwnd);
            info->ptMaxPosition = POINT{max.left, max.top};
            info->ptMaxSize = POINT{max.right - max.left, max.bottom - max.top};
            if (info->ptMaxTrackSize.x < info->ptMaxSize.x)
                info->ptMaxTrackSize.x = info->ptMaxSize.x;
            if (info->ptMaxTrackSize.y < info->ptMaxSize.y)
                info->ptMaxTrackSize.y = info->ptMaxSize.y;
        }
        return r;
    }
    case WM_SIZE:
        MdiChildSized(mdi, hwnd, wParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
    {
        LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // Only visible children are listed in the Window menu.
        if (wp && (wp->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && (mdi = MdiClientOf(client)))
            MdiRefreshWindowMenu(mdi);
        return r;
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0)
        {
        case SC_NEXTWINDOW:
            SendMessageA(client, WM_MDINEXT, (WPARAM)hwnd, 0);
            return 0;
        case SC_PREVWINDOW:
            SendMessageA(client, WM_MDINEXT, (WPARAM)hwnd, 1);
            return 0;
        case SC_MAXIMIZE:
            if (mdi->m_maximized == hwnd)
                return 0;
            return DefWindowProcA(hwnd, message, wParam, lParam);
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    case WM_DESTROY:
        MdiChildGone(mdi, hwnd, false);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_MENUCHAR:
        // Alt+minus belongs to the child's system menu; other letters to the frame's bar.
        if (wParam == '-')
            return MAKELRESULT(0, MNC_CLOSE);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

BOOL WINAPI TranslateMDISysAccel(HWND mdiClient, LPMSG msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    CMdiClient* mdi = MdiClientOf(mdiClient);
    if (!mdi)
        return FALSE;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (!ctrl || alt)
        return FALSE;
    HWND child = reinterpret_cast<HWND>(SendMessageA(mdiClient, WM_MDIGETACTIVE, 0, 0));
    if (!child || !IsWindowEnabled(child))
        return FALSE;
    WPARAM command;
    switch (msg->wParam)
    {
    case VK_F4:
        command = SC_CLOSE;
        break;
    case VK_F6:
        command = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
        break;
    default:
        return FALSE;
    }
    SendMessageA(child, WM_SYSCOMMAND, command, 0);
    return TRUE;
}

HWND WINAPI CreateMDIWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND mdiClient, HINSTANCE instance,
                             LPARAM lParam)
{
    MDICREATESTRUCTA cs{};
    cs.szClass = className;
    cs.szTitle = windowName;
    cs.hOwner = instance;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = style;
    cs.lParam = lParam;
    return reinterpret_cast<HWND>(
        SendMessageA(mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
}
