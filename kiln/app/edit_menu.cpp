// The Edit menu's commands and enabling.
#include "kiln/app/edit_menu.h"

#include "kiln/app/window_procs.h"
#include "kiln/document/image_document.h"

#include <algorithm>

const int EDIT_MENU_COMMANDS[] = {10151, 10152, 10154, 10155, 10156, 10157, 10159, 10161, 10162};
const int EDIT_MENU_COMMAND_COUNT = sizeof(EDIT_MENU_COMMANDS) / sizeof(EDIT_MENU_COMMANDS[0]);

namespace
{

CEditMenuHandler g_editMenu;

bool IsEditCommand(int id)
{
    return std::find(EDIT_MENU_COMMANDS, EDIT_MENU_COMMANDS + EDIT_MENU_COMMAND_COUNT, id) !=
           EDIT_MENU_COMMANDS + EDIT_MENU_COMMAND_COUNT;
}

} // namespace

CEditMenuHandler* GetEditMenuHandler()
{
    return &g_editMenu;
}

int CEditMenuHandler::HandleCommand(CApplication* app, int commandId)
{
    if (!IsEditCommand(commandId))
        return 0;
    if (!app || !app->GetActiveDocument())
    {
        SoundBeep();
        return 1;
    }
    if (commandId == ID_EDIT_UNDO)
        app->UndoDocument();
    else if (commandId == ID_EDIT_REDO)
        app->RedoDocument();
    else
        // The object commands are not there yet; their items are grey.
        SoundBeep();
    return 1;
}

void CEditMenuHandler::DisableMenu(CApplication*)
{
    for (int i = 0; i < EDIT_MENU_COMMAND_COUNT; ++i)
        CApplicationBase::SetMenuEnabled(EDIT_MENU_COMMANDS[i], 0);
}

void CEditMenuHandler::UpdateMenu(CApplication* app)
{
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    if (!document || !document->GetView())
        return;
    CApplicationBase::SetMenuEnabled(ID_EDIT_UNDO, document->CanUndo() ? 1 : 0);
    CApplicationBase::SetMenuEnabled(ID_EDIT_REDO, document->CanRedo() ? 1 : 0);
}

void CApplication::UndoDocument()
{
    if (CImageDocument* document = GetActiveDocument())
    {
        document->Undo();
        RefreshMenus();
    }
}

void CApplication::RedoDocument()
{
    if (CImageDocument* document = GetActiveDocument())
    {
        document->Redo();
        RefreshMenus();
    }
}
