// The menu engine: menus and their items behind the HMENU handles, and the look-ups the Win32
// menu calls share (by command through every pop-up, or by position).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <win32.h>

namespace w32
{

// Flags an item keeps; the rest of a call's flags only say how to find or change the item.
constexpr UINT MENU_ITEM_TYPE_FLAGS =
    MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP;
constexpr UINT MENU_ITEM_STATE_FLAGS =
    MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

// Deeper nesting than this is refused: no real menu comes near it, and it bounds every walk.
constexpr int MAX_MENU_DEPTH = 16;
constexpr size_t MAX_MENU_ITEMS = 4096;

struct CMenuItem
{
    UINT m_flags = 0;
    UINT_PTR m_id = 0;
    HMENU m_popup = nullptr;
    std::string m_text;
    HBITMAP m_bitmap = nullptr;
    ULONG_PTR m_data = 0; // owner-drawn data; the MDI child for HBMMENU_SYSTEM
    RECT m_rect{};        // laid out: bar items in window coordinates, pop-up items in client
};

struct CMenu
{
    HMENU m_handle = nullptr;
    bool m_isPopup = false;
    bool m_isSystem = false; // a window's system menu
    std::vector<CMenuItem> m_items;
    // While shown as a drop-down:
    HWND m_window = nullptr;
    int m_selected = -1;
};

struct CItemRef
{
    CMenu* m_menu = nullptr;
    size_t m_index = 0;

    CMenuItem& Item() const { return m_menu->m_items[m_index]; }
};

class CMenuTable
{
public:
    static CMenuTable& Get();

    HMENU Create(bool popup);
    CMenu* Find(HMENU menu);
    // Destroys the menu and, depth first, the pop-ups its items hold.
    bool Destroy(HMENU menu);
    // By position (MF_BYPOSITION) in this menu, or by command id through the menu and its
    // pop-ups, depth first, the first match.
    bool Locate(HMENU menu, UINT item, UINT flags, CItemRef* out);
    // True when `menu` is `inside` or is reached from it through pop-ups: making it a pop-up
    // of `inside` would close a loop.
    bool Reaches(HMENU from, HMENU target, int depth = 0);
    // The menu whose items hold `popup`, and the position; false when none does.
    bool FindParent(HMENU popup, CItemRef* out);
    size_t Count() const { return m_menus.size(); }

private:
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> m_menus;
    uintptr_t m_next = 0x40010;
};

// The text without '&' prefixes, the shortcut part cut off at '\t'.
std::string MenuLabel(const std::string& text);
std::string MenuShortcut(const std::string& text);
// The mnemonic character (lower-cased ASCII, or the first byte) after a single '&', 0 for none.
unsigned char MenuMnemonic(const std::string& text);

// Items that can be highlighted (everything but separators).
inline bool IsSelectable(const CMenuItem& item)
{
    return !(item.m_flags & MF_SEPARATOR);
}
inline bool IsEnabled(const CMenuItem& item)
{
    return !(item.m_flags & (MF_GRAYED | MF_DISABLED));
}

} // namespace w32
