// The Effects pop-up made of the filter registry and the command map that turns its ids back
// into (category, entry). The map is made and freed on the user-interface thread only.
#include "kiln/plugins/filter_menu.h"

#include <cstdint>
#include <cstring>

#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/module_scan.h"
#include "kiln/plugins/plugin_host.h"
#include "kiln/resources/string_ids.h"

namespace
{

// After File, Edit, View, Select and Modify; a maximised document's system menu comes first.
constexpr int EFFECTS_MENU_POSITION = 5;
constexpr int MENU_TEXT_SIZE = 256;

struct CEffectsCommandMap
{
    std::int32_t* categories = nullptr;
    std::int32_t* entries = nullptr;
    int count = 0;
};

CEffectsCommandMap g_map;

int EffectsMenuPosition()
{
    IPlugInHost* host = g_plugInHost.Require();
    HWND client = host ? host->GetMdiClient() : nullptr;
    HWND first = client ? GetWindow(client, GW_CHILD) : nullptr;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (first && GetWindowPlacement(first, &placement) && placement.showCmd == SW_SHOWMAXIMIZED)
        return EFFECTS_MENU_POSITION + 1;
    return EFFECTS_MENU_POSITION;
}

bool IsEffectsTitle(HMENU menuBar, int position, const char* title)
{
    char text[MENU_TEXT_SIZE] = "";
    GetMenuStringA(menuBar, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
    return GetSubMenu(menuBar, position) && std::strcmp(text, title) == 0;
}

void ClearCommandIds(CFilterCategoryList& registry)
{
    for (int c = 0; c < registry.GetCategoryCount(); ++c)
        for (int i = 0; CPlugInEntry* entry = registry.GetFilter(c, i); ++i)
            entry->SetCommandId(0);
}

// The sub-menu of one category; its entries take the next command ids.
HMENU BuildCategoryMenu(const CFilterCategory& category, int* counter)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (int i = 0; CPlugInEntry* entry = category.GetEntry(i); ++i)
    {
        const int id = EFFECTS_FIRST_COMMAND_ID + (*counter)++;
        AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), entry->GetName());
        entry->SetCommandId(id);
    }
    return menu;
}

// Position k holds the category and entry of command id 12000 + k; without both arrays no id
// maps.
void MakeCommandMap(const CFilterCategoryList& registry, int count)
{
    if (count <= 0)
        return;
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(std::int32_t);
    auto* categories = static_cast<std::int32_t*>(MemAlloc(bytes));
    auto* entries = static_cast<std::int32_t*>(MemAlloc(bytes));
    if (!categories || !entries)
    {
        MemFree(categories);
        MemFree(entries);
        return;
    }
    for (int c = 0; c < registry.GetCategoryCount(); ++c)
        for (int i = 0; const CPlugInEntry* entry = registry.GetFilter(c, i); ++i)
        {
            const int k = entry->GetCommandId() - EFFECTS_FIRST_COMMAND_ID;
            if (k >= 0 && k < count)
            {
                categories[k] = c;
                entries[k] = i;
            }
        }
    g_map.categories = categories;
    g_map.entries = entries;
    g_map.count = count;
}

} // namespace

void BuildEffectsMenu(HMENU menuBar)
{
    FreeEffectsCommandMap();
    CFilterCategoryList* registry = g_filterRegistry.Require();
    if (!registry)
        return;
    ClearCommandIds(*registry);
    if (registry->GetCategoryCount() == 0)
        return;
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    char text[MENU_TEXT_SIZE] = "";
    LoadResString(IDS_LAST_PLUG_IN, text, sizeof(text));
    AppendMenuA(popup, MF_STRING | MF_GRAYED, EFFECTS_LAST_PLUG_IN_UNSET, text);
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    int counter = 0;
    for (int c = 0; c < registry->GetCategoryCount(); ++c)
    {
        const CFilterCategory* category = registry->GetCategory(c);
        if (HMENU menu = BuildCategoryMenu(*category, &counter))
            AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), category->GetName());
    }
    // The menu resource may hold an empty Effects pop-up that keeps the places of the menus
    // after it; the built one takes its place, else it goes in at its position.
    char title[MENU_TEXT_SIZE] = "";
    LoadResString(IDS_EFFECTS_MENU, title, sizeof(title));
    const int position = EffectsMenuPosition();
    const UINT flags = MF_BYPOSITION | MF_POPUP | MF_STRING;
    const BOOL placed =
        menuBar && (IsEffectsTitle(menuBar, position, title)
                        ? ModifyMenuA(menuBar, static_cast<UINT>(position), flags,
                                      reinterpret_cast<UINT_PTR>(popup), title)
                        : InsertMenuA(menuBar, static_cast<UINT>(position), flags,
                                      reinterpret_cast<UINT_PTR>(popup), title));
    if (!placed)
    {
        DestroyMenu(popup);
        ClearCommandIds(*registry);
        return;
    }
    MakeCommandMap(*registry, counter);
}

int MapEffectsCommand(int commandId, int* category, int* index)
{
    if (!g_map.categories || !g_map.entries)
        return 0;
    const long long k = static_cast<long long>(commandId) - EFFECTS_FIRST_COMMAND_ID;
    if (k < 0 || k >= g_map.count)
        return 0;
    if (category)
        *category = g_map.categories[k];
    if (index)
        *index = g_map.entries[k];
    return 1;
}

void SetLastFilterMenuItem(HMENU menuBar, const CPlugInEntry& entry)
{
    HMENU popup = menuBar ? GetSubMenu(menuBar, EffectsMenuPosition()) : nullptr;
    if (!popup)
        return;
    char text[PIPL_TEXT_SIZE] = "";
    std::size_t n = 0;
    for (const char* in = entry.GetName(); *in && n + 1 < sizeof(text); ++in)
        if (*in != '&')
            text[n++] = *in;
    text[n] = '\0';
    ModifyMenuA(popup, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED,
                static_cast<UINT_PTR>(entry.GetCommandId()), text);
}

void FreeEffectsCommandMap()
{
    MemFree(g_map.categories);
    MemFree(g_map.entries);
    g_map = CEffectsCommandMap();
}
