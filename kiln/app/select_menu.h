// The Select menu's handler: the selection commands of the active document, their enabling,
// and the Load and Store submenus rebuilt from the channels of the topmost selected object at
// every menu update. Also the application's side of what the Select commands and the Objects
// palette's commands ask of windows, palettes and dialogs.
#pragma once

#include <win32.h>

#include "kiln/app/application.h"
#include "kiln/app/command_rows.h"
#include "kiln/foundation/service_slot.h"
#include "kiln/resources/command_ids.h"

class ISelectionShell;

constexpr int SELECTION_SLOTS = 32;

// The modal Feather dialog of the editor dialogs: it asks for the radius (the FeatherRadius
// setting) and feathers the active document's selection. The editor dialogs install it.
class IFeatherDialog
{
public:
    virtual void ShowFeatherDialog() = 0;

protected:
    ~IFeatherDialog() = default;
};

extern CServiceSlot<IFeatherDialog> g_featherDialogService;

class CSelectMenuHandler final : public CMenuHandler
{
public:
    // 1 for every Select id (also when the command only beeped), 0 for any other.
    int HandleCommand(CApplication* app, int commandId) override;
    // Rebuilds the submenus greyed, then greys the Select commands.
    void DisableMenu(CApplication* app) override;
    // Rebuilds the submenus, then enables the commands that apply.
    void UpdateMenu(CApplication* app) override;

    // The Load and Store submenus at positions 10, 11 and 12 (a separator) of the Select menu;
    // grey greys every item made.
    void RebuildSelectionMenus(CApplication* app, int grey);
    void GreySelectMenu();
    void EnableSelectMenu(CApplication* app);

    HMENU GetLoadMenu() const { return m_loadMenu; }
    HMENU GetStoreMenu() const { return m_storeMenu; }

private:
    HMENU m_loadMenu = nullptr;
    HMENU m_storeMenu = nullptr;
};

// The handler the application starts with.
CSelectMenuHandler* GetSelectMenuHandler();

// What the Select menu's enabling depends on: the active document window's composition.
struct CSelectMenuState
{
    bool m_selected = false;  // any object selected
    bool m_hasMask = false;
    bool m_maskInView = false;
    int m_maskMode = 0;
    bool m_kilnMode = false;
    bool m_maskSettings = false;
    bool m_currentPath = false;
};

// The Select menu's rows (the Load and Store items aside): what the handler dispatches
// through and greys and enables from.
using CSelectCommandRow = CCommandRow<CSelectMenuState>;
const CSelectCommandRow* GetSelectMenuRows(std::size_t* count);

// The Select menu of the menu bar: pop-up 3, or 4 when a maximised document window puts its
// own item in front (10 items or more).
int GetSelectMenuPosition(int menuBarItemCount);

ISelectionShell& GetApplicationSelectionShell();
