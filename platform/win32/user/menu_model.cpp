// The menu engine's handle table and look-ups.
#include "platform/win32/user/menu_model.h"

#include <cctype>

namespace w32
{

CMenuTable& CMenuTable::Get()
{
    static CMenuTable* table = new CMenuTable();
    return *table;
}

HMENU CMenuTable::Create(bool popup)
{
    auto menu = std::make_unique<CMenu>();
    // Menu handles live far from window handles so that one is never taken for the other.
    menu->m_handle = reinterpret_cast<HMENU>(0x20000000 + m_next);
    m_next += 4;
    menu->m_isPopup = popup;
    HMENU handle = menu->m_handle;
    m_menus[handle] = std::move(menu);
    return handle;
}

CMenu* CMenuTable::Find(HMENU menu)
{
    if (!menu)
        return nullptr;
    auto it = m_menus.find(menu);
    return it == m_menus.end() ? nullptr : it->second.get();
}

bool CMenuTable::Destroy(HMENU menu)
{
    auto it = m_menus.find(menu);
    if (it == m_menus.end())
        return false;
    std::unique_ptr<CMenu> gone = std::move(it->second);
    m_menus.erase(it);
    for (CMenuItem& item : gone->m_items)
    {
        if ((item.m_flags & MF_POPUP) && item.m_popup)
            Destroy(item.m_popup);
    }
    return true;
}

static bool LocateById(CMenuTable& table, CMenu* menu, UINT id, int depth, CItemRef* out)
{
    if (!menu || depth > MAX_MENU_DEPTH)
        return false;
    for (size_t i = 0; i < menu->m_items.size(); ++i)
    {
        CMenuItem& item = menu->m_items[i];
        if (item.m_flags & MF_POPUP)
        {
            if (LocateById(table, table.Find(item.m_popup), id, depth + 1, out))
                return true;
            continue;
        }
        if (static_cast<UINT>(item.m_id) == id)
        {
            out->m_menu = menu;
            out->m_index = i;
            return true;
        }
    }
    return false;
}

bool CMenuTable::Locate(HMENU handle, UINT item, UINT flags, CItemRef* out)
{
    CMenu* menu = Find(handle);
    if (!menu)
        return false;
    if (flags & MF_BYPOSITION)
    {
        if (item >= menu->m_items.size())
            return false;
        out->m_menu = menu;
        out->m_index = item;
        return true;
    }
    return LocateById(*this, menu, item, 0, out);
}

bool CMenuTable::Reaches(HMENU from, HMENU target, int depth)
{
    if (from == target)
        return true;
    CMenu* menu = Find(from);
    if (!menu || depth > MAX_MENU_DEPTH)
        return depth > MAX_MENU_DEPTH;
    for (const CMenuItem& item : menu->m_items)
    {
        if ((item.m_flags & MF_POPUP) && Reaches(item.m_popup, target, depth + 1))
            return true;
    }
    return false;
}

bool CMenuTable::FindParent(HMENU popup, CItemRef* out)
{
    for (auto& entry : m_menus)
    {
        CMenu* menu = entry.second.get();
        for (size_t i = 0; i < menu->m_items.size(); ++i)
        {
            const CMenuItem& item = menu->m_items[i];
            if ((item.m_flags & MF_POPUP) && item.m_popup == popup)
            {
                out->m_menu = menu;
                out->m_index = i;
                return true;
            }
        }
    }
    return false;
}

std::string MenuLabel(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == '\t')
            break;
        if (c == '&')
        {
            if (i + 1 < text.size() && text[i + 1] == '&')
            {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string MenuShortcut(const std::string& text)
{
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

unsigned char MenuMnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] == '\t')
            return 0;
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&')
        {
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i + 1]);
        return static_cast<unsigned char>(c < 0x80 ? std::tolower(c) : c);
    }
    return 0;
}

} // namespace w32
