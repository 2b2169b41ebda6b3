// The Effects menu over the filters the program has: the filter lists the built-in filters
// register into, the menu made of them (command ids from 12000 up, one sub-menu per category),
// and what the filters ask of the active document: the document host and a parameter dialog.
#pragma once

#include <win32.h>

class CApplication;
class IFilterDocumentHost;
class IFilterMenuLists;
class IFilterParameterDialog;

using EffectCallback = int (*)();

constexpr int FIRST_EFFECTS_COMMAND = 12000;

// One Effects entry: its menu text and what runs it (built-in filters have a callback).
struct CEffectEntry
{
    char m_menuText[64] = "";
    EffectCallback m_callback = nullptr;
    int m_commandId = 0;
};

IFilterMenuLists& GetEffectsFilterLists();
IFilterDocumentHost& GetEffectsDocumentHost();
IFilterParameterDialog& GetEffectsParameterDialog();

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
