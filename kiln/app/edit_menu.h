// The Edit menu's handler: undo and redo of the active document, cut, copy and paste through
// the application's object clipboard (and the system clipboard for pictures), clear,
// duplicate, fill and stroking the current path, with the menu's enabling.
#pragma once

#include "kiln/app/application.h"
#include "kiln/foundation/service_slot.h"
#include "kiln/resources/command_ids.h"

class CImageDocument;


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

// The Fill dialog: asks for the fill and applies it to the document's selected objects.
class IFillDialog
{
public:
    virtual void ShowFillDialog(CImageDocument* document) = 0;

protected:
    ~IFillDialog() = default;
};

extern CServiceSlot<IFillDialog> g_fillDialogService;
