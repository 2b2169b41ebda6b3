// The Effects menu over the filters the program has: the filter lists the built-in filters
// register into and the menu made of them (command ids from 12000 up, one sub-menu per
// category); the filters with parameters open the parameter dialog of kiln/dialogs.
#pragma once

#include <win32.h>

#include <cstddef>

#include "kiln/app/command_rows.h"

class CApplication;
class CImageDocument;
struct CFilterParamSpec;

using EffectCallback = int (*)();

constexpr int FIRST_EFFECTS_COMMAND = 12000;
// The Effects menu's first item before a filter has run.
constexpr int ID_LAST_PLUG_IN_UNSET = 65535;

// One Effects entry: its menu text, the module path and index it was added with, and what runs
// it (built-in filters have a callback).
struct CEffectEntry
{
    char m_menuText[64] = "";
    char m_modulePath[MAX_PATH] = "";
    int m_index = 0;
    EffectCallback m_callback = nullptr;
    int m_commandId = 0;
};

// The number of entries the filter lists hold.
int GetEffectsFilterCount();
// Adds an entry to its category, which is made when it is new; 0 without a category or a menu
// text.
int AddEffectsFilter(const char* category, const char* menuText, const char* modulePath,
                     int index, EffectCallback callback, const char* entryName);

// Forgets every entry (the application's end, and tests).
void ClearEffectsEntries();
int GetEffectsCategoryCount();
const char* GetEffectsCategoryName(int category);
// Null when there is no such entry.
const CEffectEntry* GetEffectsEntry(int category, int index);

// Fills the popup: the greyed "Last Plug-in" item, a separator and a sub-menu per category.
// 1 on success.
int BuildEffectsMenu(HMENU effects);
// The Effects popup of the frame's menu bar (found by its text), or null.
HMENU FindEffectsMenu(HMENU menuBar);
// 1 when the id is one of the Effects entries, with its category and index.
int LookupEffectsCommand(int commandId, int* category, int* index);
// The first item takes the entry's text (ampersands removed) and its command id, greyed.
void SetLastEffectMenuItem(HMENU effects, const CEffectEntry& entry);

// The built-in filters registered and the frame's Effects popup filled; 1 on success.
int StartEffectsMenu(CApplication* app);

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
    int lastFilterCommand = ID_LAST_PLUG_IN_UNSET;
};
// Item i of the pop-up: 1 enabled, 0 greyed.
int EffectsItemState(const CEffectsMenuState& state, int index);

// Pop-up 5 of the menu bar, or 6 when a maximised document window adds its items (10 or more).
int GetEffectsMenuPosition(int menuBarItemCount);
int GetEffectsMenuPosition();
void DisableEffectsMenu();
void UpdateEffectsMenu(CApplication* app);

// One row per entry, added as the menu numbers the entries: its id, the run that runs the
// entry and the enable rule of the entry's category, so that filters that register extend the
// menu by rows. The rows last until the entries are forgotten or the menu is built again.
using CEffectsCommandRow = CCommandRow<CEffectsMenuState>;
const CEffectsCommandRow* GetEffectsMenuRows(std::size_t* count);
// Runs the row of the id; 1 when the id has one, else 0 and routing goes on.
int RunEffectsMenuCommand(CApplication* app, int commandId);
