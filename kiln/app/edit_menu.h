// The Edit menu's handler. Undo and Redo of the active document are here; the clipboard,
// clearing, duplicating, filling and stroking come with the object commands, and their items
// stay grey until then, so that their accelerators are refused like any greyed item.
#pragma once

#include "kiln/app/application.h"

constexpr int ID_EDIT_UNDO = 10151;
constexpr int ID_EDIT_REDO = 10152;

class CEditMenuHandler final : public CMenuHandler
{
public:
    int HandleCommand(CApplication* app, int commandId) override;
    void DisableMenu(CApplication* app) override;
    void UpdateMenu(CApplication* app) override;
};

// The handler the application starts with.
CEditMenuHandler* GetEditMenuHandler();

// The Edit menu's command ids, in the menu's order (10162 has no item: the Paths palette sends it).
extern const int EDIT_MENU_COMMANDS[];
extern const int EDIT_MENU_COMMAND_COUNT;
