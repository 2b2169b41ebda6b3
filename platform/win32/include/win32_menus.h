// Menus, accelerators and the multiple-document interface (MDI). Menu bars and drop-downs are
// windows of the layer's own window manager; the frame stores a window's menu (SetMenu, GetMenu,
// DrawMenuBar in win32_user.h) and this part lays it out, draws it and runs it.
#pragma once

#include <cstddef>
#include <vector>

#include "win32_types.h"
#include "win32_user.h"

// ---------------------------------------------------------------------------------------------
// Menu item flags
// ---------------------------------------------------------------------------------------------

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L

// Bitmaps the system draws itself in a menu bar (the maximised MDI child's items).
#define HBMMENU_SYSTEM ((HBITMAP)1)
#define HBMMENU_MBAR_RESTORE ((HBITMAP)2)
#define HBMMENU_MBAR_MINIMIZE ((HBITMAP)3)
#define HBMMENU_MBAR_CLOSE ((HBITMAP)5)
#define HBMMENU_MBAR_CLOSE_D ((HBITMAP)6)
#define HBMMENU_MBAR_MINIMIZE_D ((HBITMAP)7)

// TrackPopupMenu
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// Menu messages
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_UNINITMENUPOPUP 0x0125

// WM_MENUCHAR answers (high word)
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// ---------------------------------------------------------------------------------------------
// Accelerators
// ---------------------------------------------------------------------------------------------

#define FVIRTKEY TRUE
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL
{
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
typedef ACCEL* LPACCEL;

// ---------------------------------------------------------------------------------------------
// MDI
// ---------------------------------------------------------------------------------------------

#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230
#define WM_MDIREFRESHMENU 0x0234

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
#define MDITILE_ZORDER 0x0004

#define MDIS_ALLCHILDSTYLES 0x0001

struct CLIENTCREATESTRUCT
{
    HANDLE hWindowMenu;
    UINT idFirstChild;
};
typedef CLIENTCREATESTRUCT* LPCLIENTCREATESTRUCT;

struct MDICREATESTRUCTA
{
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
};
typedef MDICREATESTRUCTA* LPMDICREATESTRUCTA;

// ---------------------------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------------------------

// Menus
HMENU WINAPI CreateMenu();
HMENU WINAPI CreatePopupMenu();
// Destroys the menu and every pop-up it holds.
BOOL WINAPI DestroyMenu(HMENU menu);
BOOL WINAPI IsMenu(HMENU menu);
HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name);
BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// DeleteMenu destroys the pop-up an item opens; RemoveMenu leaves it to the caller.
BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);
// Both return the previous state (MF_CHECKED; MF_GRAYED / MF_DISABLED), or (DWORD)-1 when the
// item does not exist.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The item's flags; for a pop-up item the count of its items in the high byte. (UINT)-1 when
// the item does not exist.
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
int WINAPI GetMenuItemCount(HMENU menu);
// The command id, or (UINT)-1 for a pop-up item or a position past the end.
UINT WINAPI GetMenuItemID(HMENU menu, int position);
// Copies at most maxCount - 1 bytes of the item's text and a NUL, never cutting a UTF-8
// character; returns the bytes copied. With no buffer, returns the text's length.
int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags);
BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);
// The item's rectangle on the screen: an item of the window's menu bar, or of a pop-up that is
// open now.
BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect);
// bRevert FALSE: the window's own copy of the system menu, made on first use. TRUE: drops the
// copy and returns null.
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert);
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd,
                           const RECT* notUsed);
BOOL WINAPI EndMenu();

// Accelerators
HACCEL WINAPI LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count);
BOOL WINAPI DestroyAcceleratorTable(HACCEL table);
int WINAPI CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
int WINAPI TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg);

// MDI
LRESULT WINAPI DefFrameProcA(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI DefMDIChildProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI TranslateMDISysAccel(HWND mdiClient, LPMSG msg);
HWND WINAPI CreateMDIWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND mdiClient, HINSTANCE instance,
                             LPARAM lParam);

namespace w32
{

// One item of a menu resource. A resource is an array of these, depth first: m_level is the
// nesting depth (0 for the items of the bar or of the outermost pop-up), and an item with
// MF_POPUP holds the items that follow it one level deeper. m_flags takes MF_POPUP,
// MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_MENUBREAK, MF_MENUBARBREAK and MF_HELP.
// Texts are UTF-8; '&' marks the mnemonic ("&&" is an ampersand) and '\t' sets off the
// shortcut shown at the right.
struct MenuTemplateItem
{
    int m_level;
    const char* m_text;
    UINT m_id;
    UINT m_flags;
};

// Registers a menu resource (w32::RegisterResource with RT_MENU). The items must outlive the
// program (static data).
void RegisterMenu(HINSTANCE module, LPCSTR name, const MenuTemplateItem* items, size_t count);
// Registers an accelerator resource (RT_ACCELERATOR): an array of ACCEL, static data.
void RegisterAccelerators(HINSTANCE module, LPCSTR name, const ACCEL* entries, size_t count);

// The menus open now, outermost first: the bar (when a bar is being tracked) and each open
// drop-down. Empty when no menu is active. For tests and the harness.
struct OpenMenuInfo
{
    HMENU m_menu = nullptr;
    HWND m_window = nullptr; // the drop-down's window; null for the bar
    int m_selected = -1;     // position of the highlighted item, -1 for none
};
std::vector<OpenMenuInfo> GetOpenMenus();

} // namespace w32
