// Where the menus, accelerators and MDI parts of the layer plug into the window manager core.
// Each hook is a plain function pointer; a null hook means "no such part": the core then keeps
// an empty menu bar strip SM_CYMENU high and ignores menu keys and clicks.
#pragma once

#include <win32.h>

namespace w32
{

// Height of the menu bar of a top-level window whose menu is `menu`, laid out for a window
// `width` pixels wide (a bar may wrap onto several rows).
using MenuBarHeightHook = int (*)(HWND hwnd, HMENU menu, int width);
// Paints the menu bar into `bar` (window coordinates of `dc`, a whole-window DC).
using MenuBarPaintHook = void (*)(HWND hwnd, HMENU menu, HDC dc, const RECT& bar);
// Runs the menu loop for a top-level window. From the mouse (SC_MOUSEMENU, `fromMouse` true):
// `screen` is the press on the menu bar (HTMENU) or on the system-menu box (HTSYSMENU) and `key`
// is 0. From the keyboard (SC_KEYMENU, `fromMouse` false): `key` is the character typed with
// Alt, or 0 for Alt or F10 alone, and `hit` is HTMENU (or HTSYSMENU for Alt+Space).
using MenuTrackHook = void (*)(HWND hwnd, int hit, POINT screen, UINT key, bool fromMouse);
// A menu handle stored by SetMenu was destroyed or replaced; lets the menus part drop caches.
using MenuChangedHook = void (*)(HWND hwnd, HMENU oldMenu, HMENU newMenu);
// Loads the class menu named in WNDCLASS.lpszMenuName when CreateWindowExA gets no menu.
using LoadClassMenuHook = HMENU (*)(HINSTANCE instance, LPCSTR name);

struct MenuHooks
{
    MenuBarHeightHook m_barHeight = nullptr;
    MenuBarPaintHook m_paintBar = nullptr;
    MenuTrackHook m_track = nullptr;
    MenuChangedHook m_changed = nullptr;
    LoadClassMenuHook m_loadClassMenu = nullptr;
};

void SetMenuHooks(const MenuHooks& hooks);
const MenuHooks& GetMenuHooks();

// Windows of other running processes of the same program (the inter-process part). A null hook
// means no such part: only this process's windows exist.
// FindWindowA found no window of its own: a window of another process, or null.
using RemoteFindHook = HWND (*)(LPCSTR className, LPCSTR windowName);
// SendMessageA or PostMessageA to a handle that is no window of this process. Returns false
// when the handle is no other process's window either.
using RemoteMessageHook = bool (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool post,
                                   LRESULT* result);
// Serves what other processes ask of this one; called whenever the program looks for messages.
using RemotePollHook = void (*)();

struct RemoteHooks
{
    RemoteFindHook m_find = nullptr;
    RemoteMessageHook m_message = nullptr;
    RemotePollHook m_poll = nullptr;
};

void SetRemoteHooks(const RemoteHooks& hooks);
const RemoteHooks& GetRemoteHooks();

// Defined by the menus, MDI and inter-process parts; the window manager calls it once when it
// starts, so that their hooks and system classes are in place before any window exists. It
// then starts the parts added below.
void StartWindowManagerParts();

// A part of the layer above the window manager (the dialog manager and its controls) that starts
// with it and is reset with the harness. The part adds itself; adding one twice adds it once,
// and a part added after the start is started at once.
struct WindowManagerPart
{
    void (*m_start)() = nullptr;
    void (*m_harnessReset)() = nullptr;
};
void AddWindowManagerPart(const WindowManagerPart& part);
void ResetWindowManagerPartsForHarness();

// Registers a class that every module finds by name (as "MDICLIENT", "button", "edit" are on
// Windows). UnregisterClassA never removes it. Registering the same name again replaces the
// procedure and the rest of the record. Returns the class atom, 0 on failure.
ATOM RegisterSystemClass(const WNDCLASSEXA& wndClass);

// The menu bar's rectangle in window coordinates (empty when the window has no bar).
RECT MenuBarRect(HWND hwnd);
// Repaints the non-client area now (after the menus part changed the bar's look).
void RedrawFrame(HWND hwnd);

} // namespace w32
