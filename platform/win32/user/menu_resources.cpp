// Menu resources: the depth-first item arrays programs register, turned into menus by
// LoadMenuA.
#include <vector>

#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/menu_model.h"

namespace w32
{

namespace
{

constexpr UINT TEMPLATE_FLAGS = MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED |
                                MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP;

} // namespace

void RegisterMenu(HINSTANCE module, LPCSTR name, const MenuTemplateItem* items, size_t count)
{
    RegisterResource(module, RT_MENU, name, items, count * sizeof(MenuTemplateItem));
}

// Builds a menu bar from template items; null (and nothing left behind) when they are malformed:
// an unknown flag, a level that skips one or follows a plain item, nesting past the limit.
HMENU BuildMenuFromTemplate(const MenuTemplateItem* items, size_t count)
{
    if (!items || count == 0 || count > MAX_MENU_ITEMS)
        return nullptr;
    HMENU root = CreateMenu();
    std::vector<HMENU> open{root}; // open[level] receives items of that level
    for (size_t i = 0; i < count; ++i)
    {
        const MenuTemplateItem& t = items[i];
        bool bad = t.m_level < 0 || static_cast<size_t>(t.m_level) >= open.size() ||
                   (t.m_flags & ~TEMPLATE_FLAGS) ||
                   ((t.m_flags & MF_POPUP) && (t.m_flags & MF_SEPARATOR)) ||
                   ((t.m_flags & MF_POPUP) && t.m_level + 1 >= MAX_MENU_DEPTH);
        if (bad)
        {
            DestroyMenu(root);
            SetLastError(13); // ERROR_INVALID_DATA
            return nullptr;
        }
        open.resize(static_cast<size_t>(t.m_level) + 1);
        HMENU into = open.back();
        const char* text = t.m_text ? t.m_text : "";
        if (t.m_flags & MF_POPUP)
        {
            HMENU popup = CreatePopupMenu();
            AppendMenuA(into, (t.m_flags & ~MF_POPUP) | MF_POPUP | MF_STRING, (UINT_PTR)popup,
                        text);
            open.push_back(popup);
        }
        else if (t.m_flags & MF_SEPARATOR)
            AppendMenuA(into, MF_SEPARATOR | (t.m_flags & (MF_MENUBREAK | MF_MENUBARBREAK)), 0,
                        nullptr);
        else
            AppendMenuA(into, t.m_flags | MF_STRING, t.m_id, text);
    }
    return root;
}

} // namespace w32

using namespace w32;

HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name)
{
    const void* data = nullptr;
    size_t size = 0;
    if (!name || !FindResourceData(instance, RT_MENU, name, &data, &size))
    {
        SetLastError(1814); // ERROR_RESOURCE_NAME_NOT_FOUND
        return nullptr;
    }
    if (!data || size == 0 || size % sizeof(MenuTemplateItem) != 0)
    {
        SetLastError(13);
        return nullptr;
    }
    return BuildMenuFromTemplate(static_cast<const MenuTemplateItem*>(data),
                                 size / sizeof(MenuTemplateItem));
}
