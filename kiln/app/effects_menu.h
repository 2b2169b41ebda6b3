// The Effects menu of the application: the built-in filters registered, the filter modules
// scanned and the pop-up built from the filter registry (kiln/plugins/filter_menu.h), then the
// enabling of its items and one command row per entry; the filters with parameters open the
// parameter dialog of kiln/dialogs.
#pragma once

#include <win32.h>

#include <cstddef>

#include "kiln/app/command_rows.h"
#include "kiln/plugins/filter_menu.h"

class CApplication;

// Into the registry installed in g_filterRegistry: the built-in filters, then the filter
// modules; then the Effects pop-up built into the menu bar, with the built-in entries that
// cannot run greyed. 1 when the built-in filters registered.
int StartEffectsMenu(CApplication* app, HMENU menuBar);
// The Effects pop-up built from the registry into the menu bar, the entries that cannot run
// greyed.
void MakeEffectsMenu(HMENU menuBar);
// The Effects popup of the frame's menu bar (found by its text), or null.
HMENU FindEffectsMenu(HMENU menuBar);

// ---- the menu's enabling and its rows ----

// What the Effects menu's enabling depends on.
struct CEffectsMenuState
{
    bool hasDocument = false;
    int colorMode = 0;
    int selectedObjects = 0;
    int kilnMode = 0;
    int itemCount = 0;       // of the pop-up
    int categoryCount = 0;   // filter categories
    int builtInCount = 0;    // built-in categories among them
    bool hasLastFilter = false;
    bool lastFilterBuiltIn = false;
    int lastFilterCommand = EFFECTS_LAST_PLUG_IN_UNSET;
};
// Item i of the pop-up: 1 enabled, 0 greyed.
int EffectsItemState(const CEffectsMenuState& state, int index);

// Pop-up 5 of the menu bar, or 6 when a maximised document window adds its items (10 or more).
int GetEffectsMenuPosition(int menuBarItemCount);
int GetEffectsMenuPosition();
void DisableEffectsMenu();
void UpdateEffectsMenu(CApplication* app);

// One row per entry of the menu: its id, the run that runs the entry and the enable rule of the
// entry's category, so that filters that register extend the menu by rows. The rows follow the
// installed registry's numbered entries; the table stays valid until the menu is built again or
// the registry changes.
using CEffectsCommandRow = CCommandRow<CEffectsMenuState>;
const CEffectsCommandRow* GetEffectsMenuRows(std::size_t* count);
// Runs the row of the id; 1 when the id has one, else 0 and routing goes on.
int RunEffectsMenuCommand(CApplication* app, int commandId);
