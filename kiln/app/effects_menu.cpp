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
#include "kiln/operations/filter_registry.h"
#include "kiln/resources/string_ids.h"

using namespace w32;

namespace
{

std::vector<CEffectsCommandRow>& Rows()
{
    static std::vector<CEffectsCommandRow> rows;
    return rows;
}

void RunEffectsRow(CApplication& app, int id)
{
    int category = 0;
    int index = 0;
    if (MapEffectsCommand(id, &category, &index))
        app.RunEffectsCommand(category, index);
}

// An entry goes with its category's sub-menu, which follows "Last Plug-in" and the separator.
constexpr int FIRST_CATEGORY_POSITION = 2;

bool IsEffectsRowEnabled(const CEffectsMenuState& state, int id)
{
    int category = 0;
    int index = 0;
    return MapEffectsCommand(id, &category, &index) &&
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

CFilterCategoryList* Registry()
{
    return g_filterRegistry.Get();
}

const CPlugInEntry* EffectsEntry(int category, int index)
{
    CFilterCategoryList* registry = Registry();
    return registry ? registry->GetFilter(category, index) : nullptr;
}

// The row that stands for the item at the position: the first entry of its category.
const CEffectsCommandRow* RowAtPosition(int position)
{
    const CPlugInEntry* entry = EffectsEntry(position - FIRST_CATEGORY_POSITION, 0);
    if (!entry)
        return nullptr;
    std::size_t count = 0;
    const CEffectsCommandRow* rows = GetEffectsMenuRows(&count);
    return FindCommandRow(rows, count, entry->GetCommandId());
}

// The built-in entries that cannot run here (Colorize without a current gradient) are grey.
void GreyUnavailableEntries(HMENU effects)
{
    CFilterCategoryList* registry = Registry();
    if (!effects || !registry)
        return;
    for (int c = 0; c < registry->GetCategoryCount(); ++c)
    {
        HMENU entries = GetSubMenu(effects, FIRST_CATEGORY_POSITION + c);
        for (int i = 0; const CPlugInEntry* entry = registry->GetFilter(c, i); ++i)
            if (entries && entry->GetCallback())
                EnableMenuItem(entries, static_cast<UINT>(entry->GetCommandId()),
                               MF_BYCOMMAND | (IsBuiltinFilterAvailable(entry->GetCallback())
                                                   ? MF_ENABLED
                                                   : MF_GRAYED));
    }
}

} // namespace

void MakeEffectsMenu(HMENU menuBar)
{
    BuildEffectsMenu(menuBar);
    GreyUnavailableEntries(FindEffectsMenu(menuBar));
}

int StartEffectsMenu(CApplication* app, HMENU menuBar)
{
    const int registered = RegisterBuiltinFilters(app);
    InitFilterPlugIns();
    MakeEffectsMenu(menuBar);
    return registered;
}

HMENU FindEffectsMenu(HMENU menuBar)
{
    if (!menuBar)
        return nullptr;
    char title[64] = "";
    LoadResString(IDS_EFFECTS_MENU, title, sizeof title);
    for (int i = 0; i < GetMenuItemCount(menuBar); ++i)
    {
        char text[64] = "";
        GetMenuStringA(menuBar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::strcmp(text, title) == 0)
            return GetSubMenu(menuBar, i);
    }
    return nullptr;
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
        return s.lastFilterCommand != EFFECTS_LAST_PLUG_IN_UNSET ? 1 : 0;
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
    // The categories the scan added come after the built-in ones.
    const CFilterCategoryList* registry = Registry();
    s.categoryCount = registry ? registry->GetCategoryCount() : 0;
    s.builtInCount = registry ? registry->GetBuiltInCount() : 0;
    s.lastFilterCommand = static_cast<int>(GetMenuItemID(popup, 0));
    // The first item repeats the entry that ran last.
    const CPlugInEntry* last = app->GetLastEffect();
    s.hasLastFilter = last != nullptr;
    s.lastFilterBuiltIn = last && last->GetCallback();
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
    GreyUnavailableEntries(popup);
}

const CEffectsCommandRow* GetEffectsMenuRows(std::size_t* count)
{
    // The ids the registry's entries have now; the table is made again only when they changed,
    // so a row stays where it is while it runs.
    std::vector<int> ids;
    if (const CFilterCategoryList* registry = Registry())
        for (int c = 0; c < registry->GetCategoryCount(); ++c)
            for (int i = 0; const CPlugInEntry* entry = registry->GetFilter(c, i); ++i)
                if (entry->GetCommandId() >= EFFECTS_FIRST_COMMAND_ID)
                    ids.push_back(entry->GetCommandId());
    std::vector<CEffectsCommandRow>& rows = Rows();
    const bool same = std::equal(ids.begin(), ids.end(), rows.begin(), rows.end(),
                                 [](int id, const CEffectsCommandRow& row) { return row.m_id == id; });
    if (!same)
    {
        rows.clear();
        for (int id : ids)
            rows.push_back(MakeEffectsRow(id));
    }
    *count = rows.size();
    return rows.data();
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
        const CPlugInEntry* entry = EffectsEntry(category, index);
        if (entry && entry->GetCallback())
        {
            // A built-in filter begins the edit itself once it knows it records.
            if (document->GetComposition()->CountSelectedObjects())
            {
                entry->GetCallback()();
                m_lastEffect = entry;
                m_lastEffectCategory = category;
                m_lastEffectIndex = index;
                SetLastFilterMenuItem(Shell().m_menu, *entry);
            }
        }
        else if (entry)
            RunPlugInEffect(category, index);
        UpdateMenus();
    }
    m_acquireBusy = 0;
}

void CApplication::RepeatLastEffect()
{
    if (RepeatPlugInEffect())
        return;
    CImageDocument* document = GetActiveDocument();
    const CPlugInEntry* entry = m_lastEffect;
    if (!document || !entry || !entry->GetCallback())
        return;
    if (document->GetComposition()->CountSelectedObjects())
        entry->GetCallback()();
}
