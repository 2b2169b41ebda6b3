// The File menu's handler: its commands, and its items greyed and enabled with the rest of the
// menus. The commands on documents arrive with the documents' windows; until then their items
// stay grey and an accelerator for them is refused like the greyed item.
#pragma once

#include "kiln/app/application.h"

class CFileMenuHandler final : public CMenuHandler
{
public:
    int HandleCommand(CApplication* app, int commandId) override;
    void DisableMenu(CApplication* app) override;
    void UpdateMenu(CApplication* app) override;
};

// The File menu's command ids, in the menu's order (acquire items aside).
extern const int FILE_MENU_COMMANDS[];
extern const int FILE_MENU_COMMAND_COUNT;
