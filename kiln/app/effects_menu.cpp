#include "kiln/app/effects_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/builtin_filter_commands.h"
#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/kernels/builtin_filters.h"
#include "kiln/resources/string_ids.h"

using namespace w32;

namespace
{

constexpr char LAST_PLUG_IN_TEXT[] = "Last Plug-in";
constexpr char EFFECTS_MENU_TEXT[] = "Effe&cts";

struct CEffectCategory
{
    std::string m_name;
    std::vector<CEffectEntry> m_entries;
};

std::vector<CEffectCategory>& Categories()
{
    static std::vector<CEffectCategory> categories;
    return categories;
}

int EntryCount()
{
    int n = 0;
    for (const CEffectCategory& c : Categories())
        n += static_cast<int>(c.m_entries.size());
    return n;
}

std::vector<CEffectsCommandRow>& Rows()
{
    static std::vector<CEffectsCommandRow> rows;
    return rows;
}

void RunEffectsRow(CApplication& app, int id)
{
    int category = 0;
    int index = 0;
    if (LookupEffectsCommand(id, &category, &index))
        app.RunEffectsCommand(category, index);
}

// An entry goes with its category's sub-menu, which follows "Last Plug-in" and the separator.
constexpr int FIRST_CATEGORY_POSITION = 2;

bool IsEffectsRowEnabled(const CEffectsMenuState& state, int id)
{
    int category = 0;
    int index = 0;
    return LookupEffectsCommand(id, &category, &index) &&
           EffectsItemState(state, FIRST_CATEGORY_POSITION + category);
}

CEffectsCommandRow MakeEffectsRow(int id)
{
    return CEffectsCommandRow{id, RunEffectsRow, IsEffectsRowEnabled, true};
}

HMENU EffectsPopup()
{
    return Shell().m_menu ? GetSubMenu(Shell().m_menu, GetEffectsMenuPosition()) : nullptr;
}

// The row that stands for the item at the position: the first entry of its category.
const CEffectsCommandRow* RowAtPosition(int position)
{
    const CEffectEntry* entry = GetEffectsEntry(position - FIRST_CATEGORY_POSITION, 0);
    if (!entry)
        return nullptr;
    std::size_t count = 0;
    const CEffectsCommandRow* rows = GetEffectsMenuRows(&count);
    return FindCommandRow(rows, count, entry->m_commandId);
}

} // namespace

int GetEffectsFilterCount()
{
    return EntryCount();
}

int AddEffectsFilter(const char* category, const char* menuText, const char* modulePath,
                     int index, EffectCallback callback, const char*)
{
    if (!category || !menuText)
        return 0;
    std::vector<CEffectCategory>& all = Categories();
    auto it = std::find_if(all.begin(), all.end(),
                           [category](const CEffectCategory& c) { return c.m_name == category; });
    if (it == all.end())
        it = all.insert(all.end(), CEffectCategory{category, {}});
    CEffectEntry entry;
    std::snprintf(entry.m_menuText, sizeof entry.m_menuText, "%s", menuText);
    std::snprintf(entry.m_modulePath, sizeof entry.m_modulePath, "%s",
                  modulePath ? modulePath : "");
    entry.m_index = index;
    entry.m_callback = callback;
    it->m_entries.push_back(entry);
    return 1;
}

void ClearEffectsEntries()
{
    Categories().clear();
    Rows().clear();
}

int GetEffectsCategoryCount()
{
    return static_cast<int>(Categories().size());
}

const char* GetEffectsCategoryName(int category)
{
    if (category < 0 || category >= GetEffectsCategoryCount())
        return nullptr;
    return Categories()[static_cast<std::size_t>(category)].m_name.c_str();
}

const CEffectEntry* GetEffectsEntry(int category, int index)
{
    if (category < 0 || category >= GetEffectsCategoryCount())
        return nullptr;
    const std::vector<CEffectEntry>& entries =
        Categories()[static_cast<std::size_t>(category)].m_entries;
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return nullptr;
    return &entries[static_cast<std::size_t>(index)];
}

int BuildEffectsMenu(HMENU effects)
{
    if (!effects)
        return 0;
    while (GetMenuItemCount(effects) > 0)
        DeleteMenu(effects, 0, MF_BYPOSITION);
    AppendMenuA(effects, MF_STRING | MF_GRAYED, 0, LAST_PLUG_IN_TEXT);
    AppendMenuA(effects, MF_SEPARATOR, 0, nullptr);
    Rows().clear();
    int id = FIRST_EFFECTS_COMMAND;
    for (CEffectCategory& category : Categories())
    {
        HMENU popup = CreatePopupMenu();
        if (!popup)
            return 0;
        for (CEffectEntry& entry : category.m_entries)
        {
            entry.m_commandId = id++;
            Rows().push_back(MakeEffectsRow(entry.m_commandId));
            const UINT grey =
                entry.m_callback && !IsBuiltinFilterAvailable(entry.m_callback) ? MF_GRAYED : 0;
            AppendMenuA(popup, MF_STRING | grey, static_cast<UINT_PTR>(entry.m_commandId),
                        entry.m_menuText);
        }
        AppendMenuA(effects, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                    category.m_name.c_str());
    }
    return 1;
}

HMENU FindEffectsMenu(HMENU menuBar)
{
    if (!menuBar)
        return nullptr;
    for (int i = 0; i < GetMenuItemCount(menuBar); ++i)
    {
        char text[64] = "";
        GetMenuStringA(menuBar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::strcmp(text, EFFECTS_MENU_TEXT) == 0)
            return GetSubMenu(menuBar, i);
    }
    return nullptr;
}

int LookupEffectsCommand(int commandId, int* category, int* index)
{
    if (commandId < FIRST_EFFECTS_COMMAND)
        return 0;
    for (int c = 0; c < GetEffectsCategoryCount(); ++c)
    {
        const std::vector<CEffectEntry>& entries = Categories()[static_cast<std::size_t>(c)].m_entries;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].m_commandId == commandId)
            {
                *category = c;
                *index = static_cast<int>(i);
                return 1;
            }
    }
    return 0;
}

void SetLastEffectMenuItem(HMENU effects, const CEffectEntry& entry)
{
    if (!effects)
        return;
    char text[sizeof entry.m_menuText] = "";
    char* out = text;
    for (const char* in = entry.m_menuText; *in; ++in)
        if (*in != '&')
            *out++ = *in;
    *out = '\0';
    ModifyMenuA(effects, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED,
                static_cast<UINT_PTR>(entry.m_commandId), text);
}

int StartEffectsMenu(CApplication* app)
{
    ClearEffectsEntries();
    const int registered = RegisterBuiltinFilters(app);
    const int built = BuildEffectsMenu(FindEffectsMenu(Shell().m_menu));
    return registered && built;
}

// ---- the menu's enabling and its rows ----

int GetEffectsMenuPosition(int menuBarItemCount)
{
    return menuBarItemCount >= 10 ? 6 : 5;
}

int GetEffectsMenuPosition()
{
    return GetEffectsMenuPosition(Shell().m_menu ? GetMenuItemCount(Shell().m_menu) : 0);
}

int EffectsItemState(const CEffectsMenuState& s, int index)
{
    if (!s.hasDocument || s.colorMode == 9 || s.selectedObjects < 1)
        return 0;
    if (index == 0)
    {
        if (!s.hasLastFilter || (s.kilnMode && !s.lastFilterBuiltIn))
            return 0;
        return s.lastFilterCommand != ID_LAST_PLUG_IN_UNSET ? 1 : 0;
    }
    if (index < 0 || index >= s.itemCount)
        return 0;
    // In the Kiln mode the plug-in categories, last in the menu, stay grey.
    if (s.kilnMode && !(s.itemCount - index > s.categoryCount - s.builtInCount))
        return 0;
    return 1;
}

void DisableEffectsMenu()
{
    HMENU popup = EffectsPopup();
    if (!popup)
        return;
    const int n = GetMenuItemCount(popup);
    for (int i = 0; i < n; ++i)
        EnableMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
}

void UpdateEffectsMenu(CApplication* app)
{
    HMENU popup = EffectsPopup();
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    if (!popup || !document || !document->GetComposition())
        return;
    CEffectsMenuState s;
    s.hasDocument = true;
    s.colorMode = document->GetColorMode();
    s.selectedObjects = document->GetComposition()->CountSelectedObjects();
    s.kilnMode = document->IsKilnMode();
    s.itemCount = GetMenuItemCount(popup);
    // The plug-in categories come with the plug-in hosting; until then every category is a
    // built-in one.
    s.categoryCount = s.itemCount > 0 ? s.itemCount - 1 : 0;
    s.builtInCount = s.categoryCount;
    s.lastFilterCommand = static_cast<int>(GetMenuItemID(popup, 0));
    // The first item repeats the entry that ran last.
    const auto* last = static_cast<const CEffectEntry*>(app->GetLastEffect());
    s.hasLastFilter = last != nullptr;
    s.lastFilterBuiltIn = last && last->m_callback;
    for (int i = 0; i < s.itemCount; ++i)
    {
        if (i == 0 && !s.hasLastFilter)
            continue;
        // A category's sub-menu follows its entries' rule; the items before the categories
        // have none.
        const CEffectsCommandRow* row = RowAtPosition(i);
        const bool enabled = row ? row->m_enabled(s, row->m_id) : EffectsItemState(s, i) != 0;
        EnableMenuItem(popup, static_cast<UINT>(i),
                       MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    // An entry that waits for the application (Colorize for a current gradient) follows it at
    // every update: the gradient set is made after the menu and changes while kiln runs.
    for (int c = 0; c < s.categoryCount; ++c)
    {
        HMENU entries = GetSubMenu(popup, FIRST_CATEGORY_POSITION + c);
        for (int i = 0; const CEffectEntry* entry = GetEffectsEntry(c, i); ++i)
            if (entries && entry->m_callback)
                EnableMenuItem(entries, static_cast<UINT>(entry->m_commandId),
                               MF_BYCOMMAND | (IsBuiltinFilterAvailable(entry->m_callback)
                                                   ? MF_ENABLED
                                                   : MF_GRAYED));
    }
}

const CEffectsCommandRow* GetEffectsMenuRows(std::size_t* count)
{
    *count = Rows().size();
    return Rows().data();
}

int RunEffectsMenuCommand(CApplication* app, int commandId)
{
    std::size_t count = 0;
    const CEffectsCommandRow* rows = GetEffectsMenuRows(&count);
    return app ? RunCommandRow(rows, count, *app, commandId) : 0;
}

// ---- the application's Effects commands ----

void CApplication::RunEffectsCommand(int category, int index)
{
    m_acquireBusy = 1;
    if (CImageDocument* document = GetActiveDocument())
    {
        DisableMenus();
        const CEffectEntry* entry = GetEffectsEntry(category, index);
        // Plug-in filters (entries without a callback) come with the plug-in hosting. A
        // built-in filter begins the edit itself once it knows it records.
        if (!RunPlugInEffect(category, index) && entry && entry->m_callback &&
            document->GetComposition()->CountSelectedObjects())
        {
            entry->m_callback();
            m_lastEffect = entry;
            m_lastEffectCategory = category;
            m_lastEffectIndex = index;
            SetLastEffectMenuItem(FindEffectsMenu(Shell().m_menu), *entry);
        }
        UpdateMenus();
    }
    m_acquireBusy = 0;
}

void CApplication::RepeatLastEffect()
{
    if (RepeatPlugInEffect())
        return;
    CImageDocument* document = GetActiveDocument();
    const auto* entry = static_cast<const CEffectEntry*>(m_lastEffect);
    if (!document || !entry || !entry->m_callback)
        return;
    if (document->GetComposition()->CountSelectedObjects())
        entry->m_callback();
}
