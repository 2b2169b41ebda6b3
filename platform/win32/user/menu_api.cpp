// The Win32 menu calls over the menu engine: building menus and reading and changing items.
#include <algorithm>
#include <cstring>

#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/menu_model.h"
#include "platform/win32/user/wm_internal.h"

using namespace w32;

namespace
{

constexpr DWORD ERROR_INVALID_MENU_HANDLE_ = 1401;
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND_ = 1456;
constexpr DWORD ERROR_INVALID_PARAMETER_ = 87;

// Fills an item from the flags and the new-item argument of AppendMenuA and its kin. False when
// they do not make a valid item (a pop-up that is no menu, or one that would hold `owner`).
bool MakeItem(HMENU owner, UINT flags, UINT_PTR idNewItem, LPCSTR newItem, CMenuItem* item)
{
    CMenuTable& table = CMenuTable::Get();
    UINT kind = flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR);
    if (kind && (kind & (kind - 1)))
        return false; // more than one kind
    item->m_flags = flags & (MENU_ITEM_TYPE_FLAGS | (MENU_ITEM_STATE_FLAGS & ~MF_DEFAULT));
    item->m_id = idNewItem;
    item->m_popup = nullptr;
    item->m_text.clear();
    item->m_bitmap = nullptr;
    item->m_data = 0;
    if (flags & MF_POPUP)
    {
        HMENU popup = reinterpret_cast<HMENU>(idNewItem);
        if (!table.Find(popup) || table.Reaches(popup, owner))
            return false;
        item->m_popup = popup;
        item->m_id = 0;
    }
    if (flags & MF_SEPARATOR)
    {
        item->m_flags &= ~MF_POPUP;
        item->m_popup = nullptr;
        item->m_id = 0;
    }
    else if (flags & MF_BITMAP)
        item->m_bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
    else if (flags & MF_OWNERDRAW)
        item->m_data = reinterpret_cast<ULONG_PTR>(newItem);
    else if (newItem)
        item->m_text = newItem;
    return true;
}

CMenu* MenuOrFail(HMENU menu)
{
    CMenu* m = CMenuTable::Get().Find(menu);
    if (!m)
        SetLastError(ERROR_INVALID_MENU_HANDLE_);
    return m;
}

bool LocateOrFail(HMENU menu, UINT item, UINT flags, CItemRef* ref)
{
    if (!MenuOrFail(menu))
        return false;
    if (!CMenuTable::Get().Locate(menu, item, flags, ref))
    {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND_);
        return false;
    }
    return true;
}

BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroyPopup)
{
    CItemRef ref;
    if (!LocateOrFail(menu, position, flags, &ref))
        return FALSE;
    CMenuItem item = ref.Item();
    ref.m_menu->m_items.erase(ref.m_menu->m_items.begin() + static_cast<long>(ref.m_index));
    int& selected = ref.m_menu->m_selected;
    if (selected == static_cast<int>(ref.m_index))
        selected = -1;
    else if (selected > static_cast<int>(ref.m_index))
        --selected;
    if (destroyPopup && (item.m_flags & MF_POPUP))
        CMenuTable::Get().Destroy(item.m_popup);
    MenuContentChanged(ref.m_menu->m_handle);
    return TRUE;
}

} // namespace

HMENU WINAPI CreateMenu()
{
    return CMenuTable::Get().Create(false);
}

HMENU WINAPI CreatePopupMenu()
{
    return CMenuTable::Get().Create(true);
}

BOOL WINAPI DestroyMenu(HMENU menu)
{
    if (!MenuOrFail(menu))
        return FALSE;
    MenuAboutToBeDestroyed(menu);
    return CMenuTable::Get().Destroy(menu) ? TRUE : FALSE;
}

BOOL WINAPI IsMenu(HMENU menu)
{
    return CMenuTable::Get().Find(menu) ? TRUE : FALSE;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idNewItem, newItem);
}

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    CMenu* m = MenuOrFail(menu);
    if (!m)
        return FALSE;
    CMenuItem item;
    if (!MakeItem(menu, flags, idNewItem, newItem, &item))
    {
        SetLastError(ERROR_INVALID_PARAMETER_);
        return FALSE;
    }
    CMenu* target = m;
    size_t at = m->m_items.size();
    if (flags & MF_BYPOSITION)
    {
        if (position < m->m_items.size())
            at = position;
    }
    else
    {
        CItemRef ref;
        if (!CMenuTable::Get().Locate(menu, position, MF_BYCOMMAND, &ref))
        {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND_);
            return FALSE;
        }
        target = ref.m_menu;
        at = ref.m_index;
        if ((item.m_flags & MF_POPUP) && CMenuTable::Get().Reaches(item.m_popup, target->m_handle))
        {
            SetLastError(ERROR_INVALID_PARAMETER_);
            return FALSE;
        }
    }
    if (target->m_items.size() >= MAX_MENU_ITEMS)
    {
        SetLastError(ERROR_INVALID_PARAMETER_);
        return FALSE;
    }
    target->m_items.insert(target->m_items.begin() + static_cast<long>(at), item);
    if (target->m_selected >= static_cast<int>(at))
        ++target->m_selected;
    MenuContentChanged(target->m_handle);
    return TRUE;
}

BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    CItemRef ref;
    if (!LocateOrFail(menu, position, flags, &ref))
        return FALSE;
    CMenuItem item;
    if (!MakeItem(ref.m_menu->m_handle, flags, idNewItem, newItem, &item))
    {
        SetLastError(ERROR_INVALID_PARAMETER_);
        return FALSE;
    }
    CMenuItem& old = ref.Item();
    HMENU oldPopup = (old.m_flags & MF_POPUP) ? old.m_popup : nullptr;
    // A highlighted item stays highlighted while its menu is open.
    item.m_flags |= old.m_flags & MF_HILITE;
    item.m_rect = old.m_rect;
    old = item;
    if (oldPopup && oldPopup != item.m_popup)
    {
        MenuAboutToBeDestroyed(oldPopup);
        CMenuTable::Get().Destroy(oldPopup);
    }
    MenuContentChanged(ref.m_menu->m_handle);
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    CItemRef ref;
    if (CMenuTable::Get().Locate(menu, position, flags, &ref) && (ref.Item().m_flags & MF_POPUP))
        MenuAboutToBeDestroyed(ref.Item().m_popup);
    return RemoveItem(menu, position, flags, true);
}

BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return RemoveItem(menu, position, flags, false);
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    CItemRef ref;
    if (!LocateOrFail(menu, item, check, &ref))
        return static_cast<DWORD>(-1);
    CMenuItem& it = ref.Item();
    DWORD previous = it.m_flags & MF_CHECKED;
    it.m_flags = (it.m_flags & ~MF_CHECKED) | (check & MF_CHECKED);
    if (previous != (it.m_flags & MF_CHECKED))
        MenuContentChanged(ref.m_menu->m_handle);
    return previous;
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    CItemRef ref;
    if (!LocateOrFail(menu, item, enable, &ref))
        return -1;
    CMenuItem& it = ref.Item();
    UINT previous = it.m_flags & (MF_GRAYED | MF_DISABLED);
    it.m_flags = (it.m_flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    if (previous != (it.m_flags & (MF_GRAYED | MF_DISABLED)))
        MenuContentChanged(ref.m_menu->m_handle);
    return static_cast<BOOL>(previous);
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags)
{
    CItemRef ref;
    if (!LocateOrFail(menu, item, flags, &ref))
        return static_cast<UINT>(-1);
    const CMenuItem& it = ref.Item();
    UINT state = it.m_flags & (MENU_ITEM_TYPE_FLAGS | MENU_ITEM_STATE_FLAGS);
    if (it.m_flags & MF_POPUP)
    {
        CMenu* popup = CMenuTable::Get().Find(it.m_popup);
        UINT count = popup ? static_cast<UINT>(std::min<size_t>(popup->m_items.size(), 255)) : 0;
        return (count << 8) | (state & 0xFF);
    }
    return state;
}

HMENU WINAPI GetSubMenu(HMENU menu, int position)
{
    CItemRef ref;
    if (position < 0 ||
        !CMenuTable::Get().Locate(menu, static_cast<UINT>(position), MF_BYPOSITION, &ref))
        return nullptr;
    const CMenuItem& it = ref.Item();
    return (it.m_flags & MF_POPUP) ? it.m_popup : nullptr;
}

int WINAPI GetMenuItemCount(HMENU menu)
{
    CMenu* m = MenuOrFail(menu);
    return m ? static_cast<int>(m->m_items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position)
{
    CItemRef ref;
    if (position < 0 ||
        !CMenuTable::Get().Locate(menu, static_cast<UINT>(position), MF_BYPOSITION, &ref))
        return static_cast<UINT>(-1);
    const CMenuItem& it = ref.Item();
    if (it.m_flags & MF_POPUP)
        return static_cast<UINT>(-1);
    return static_cast<UINT>(it.m_id);
}

int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags)
{
    CItemRef ref;
    if (!LocateOrFail(menu, item, flags, &ref))
        return 0;
    const CMenuItem& it = ref.Item();
    if (it.m_flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR))
    {
        if (buffer && maxCount > 0)
            buffer[0] = '\0';
        return 0;
    }
    if (!buffer)
        return static_cast<int>(it.m_text.size());
    return CopyTextOut(it.m_text, buffer, maxCount);
}
