// The filter modules (".8BF") found at start-up and the Effects menu made of the filter
// registry: command ids from 12000 up, turned back into (category, entry) by the command map.
#pragma once

#include <win32.h>

class CPlugInEntry;

constexpr int EFFECTS_FIRST_COMMAND_ID = 12000;
// The id of the Effects menu's first item before any filter has run.
constexpr int EFFECTS_LAST_PLUG_IN_UNSET = 0xFFFF;

// The start-up scan into the registry installed in g_filterRegistry; the last add result.
int InitFilterPlugIns();
// The folder ends with a separator; the last add result.
int ScanFilterFolder(const char* folder, bool recurse);

// The Effects pop-up built from the registry and inserted into the menu bar; the command map
// made. No pop-up when the registry has no category.
void BuildEffectsMenu(HMENU menuBar);
// 1 and both outputs when 12000 <= id < 12000 + the number of entries in the menu, else 0.
int MapEffectsCommand(int commandId, int* category, int* index);
// The Effects pop-up's first item takes the entry's name (without "&") and command id, greyed.
void SetLastFilterMenuItem(HMENU menuBar, const CPlugInEntry& entry);
void FreeEffectsCommandMap();
