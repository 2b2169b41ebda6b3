// What the menu files share among themselves: layout and drawing of bars and drop-downs, the
// menu loop, system menus.
#pragma once

#include <string>

#include <win32.h>

#include "platform/win32/user/menu_model.h"

namespace w32
{

HMENU BuildMenuFromTemplate(const MenuTemplateItem* items, size_t count);

// An item changed or was added or removed: an open drop-down showing the menu is laid out and
// painted again.
void MenuContentChanged(HMENU menu);
// The menu is about to go: a menu loop showing it ends first.
void MenuAboutToBeDestroyed(HMENU menu);

// Layout. Bar items get window coordinates inside `bar`; the result is the bar's height.
HFONT MenuFont();
int LayoutMenuBar(HWND hwnd, CMenu* menu, const RECT& bar);
void PaintMenuBar(HWND hwnd, HMENU menu, HDC dc, const RECT& bar);
// The bar item under a screen point, -1 for none.
int MenuBarItemAt(HWND hwnd, CMenu* menu, POINT screen);
// Pop-up items get client coordinates; the result is the drop-down's size.
SIZE LayoutPopup(CMenu* menu);
void PaintPopup(HDC dc, CMenu* menu);
int PopupItemAt(CMenu* menu, POINT client);

// The window class of drop-downs ("#32768").
const char* PopupMenuClassName();
void EnsurePopupMenuClass();

// The menu loop.
enum class MenuStart
{
    Mouse,    // a press on a bar item
    Keyboard, // Alt or F10 alone: the bar is highlighted, nothing dropped
    Mnemonic, // Alt+letter: the letter's drop-down opens
};
void TrackMenuBar(HWND hwnd, MenuStart start, POINT screen, UINT key);
void TrackSystemMenu(HWND hwnd, bool byMouse);
bool MenuLoopActive();

// System menus: the per-window copy, refreshed to the window's state before it shows.
HMENU SystemMenuOf(HWND hwnd, bool create);
void UpdateSystemMenu(HWND hwnd, HMENU menu);
// A menu is going: drops it from the system-menu table when it is one.
void ForgetSystemMenu(HMENU menu);
void InstallMenuHooks();

} // namespace w32
