// The Edit menu's commands and enabling.
#include "kiln/app/edit_menu.h"

#include "kiln/app/shell_globals.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/system_clipboard.h"
#include "kiln/foundation/messages.h"

#include <algorithm>

const int EDIT_MENU_COMMANDS[] = {ID_EDIT_UNDO,      ID_EDIT_REDO,  ID_EDIT_CUT,
                                  ID_EDIT_COPY,      ID_EDIT_PASTE, ID_EDIT_CLEAR,
                                  ID_EDIT_DUPLICATE, ID_EDIT_FILL,  ID_EDIT_STROKE_PATH};
const int EDIT_MENU_COMMAND_COUNT = sizeof(EDIT_MENU_COMMANDS) / sizeof(EDIT_MENU_COMMANDS[0]);

CServiceSlot<IFillDialog> g_fillDialogService("fill dialog");

namespace
{

CEditMenuHandler g_editMenu;

bool IsEditCommand(int id)
{
    return std::find(EDIT_MENU_COMMANDS, EDIT_MENU_COMMANDS + EDIT_MENU_COMMAND_COUNT, id) !=
           EDIT_MENU_COMMANDS + EDIT_MENU_COMMAND_COUNT;
}

// The frame menu shows the item grey: an accelerator or a Ribbon button then does nothing.
bool IsItemGrey(int id)
{
    return GetMenuState(Shell().m_menu, static_cast<UINT>(id), MF_BYCOMMAND) == MF_GRAYED;
}

int HasSelectedObject(CImageDocument* document)
{
    return document->GetComposition()->CountSelectedObjects() > 0;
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
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    if (!document)
    {
        // Duplicate alone has nothing to say without a document.
        if (commandId != ID_EDIT_DUPLICATE)
            SoundBeep();
        return 1;
    }
    switch (commandId)
    {
    case ID_EDIT_UNDO: app->UndoDocument(); break;
    case ID_EDIT_REDO: app->RedoDocument(); break;
    case ID_EDIT_CUT: app->CutObjects(); break;
    case ID_EDIT_COPY: app->CopyObjects(); break;
    case ID_EDIT_PASTE: app->PasteObjects(); break;
    case ID_EDIT_CLEAR: app->ClearActiveDocument(); break;
    case ID_EDIT_DUPLICATE:
        if (!document->DuplicateObjects())
            ReportSystemError();
        break;
    case ID_EDIT_FILL: app->ShowFill(); break;
    case ID_EDIT_STROKE_PATH: app->StrokePath(); break;
    default: break;
    }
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
    CComposition* c = document->GetComposition();
    const int selected = c->CountSelectedObjects() > 0 ? 1 : 0;
    const CObjectList* clipboard = app->GetClipboardObjects();
    const int paste = (clipboard && clipboard->GetCount() > 0) || ClipboardHasImage();
    CApplicationBase::SetMenuEnabled(ID_EDIT_UNDO, document->CanUndo() ? 1 : 0);
    CApplicationBase::SetMenuEnabled(ID_EDIT_REDO, document->CanRedo() ? 1 : 0);
    CApplicationBase::SetMenuEnabled(ID_EDIT_CUT, selected);
    CApplicationBase::SetMenuEnabled(ID_EDIT_COPY, selected);
    CApplicationBase::SetMenuEnabled(ID_EDIT_PASTE, paste ? 1 : 0);
    CApplicationBase::SetMenuEnabled(ID_EDIT_CLEAR, selected);
    CApplicationBase::SetMenuEnabled(ID_EDIT_DUPLICATE, selected);
    // Until the dialogs bring the Fill dialog, Fill is grey.
    CApplicationBase::SetMenuEnabled(ID_EDIT_FILL,
                                     selected && g_fillDialogService.IsInstalled() ? 1 : 0);
    CApplicationBase::SetMenuEnabled(ID_EDIT_STROKE_PATH, c->GetCurrentPathEntry() ? 1 : 0);
}

void CApplication::UndoDocument()
{
    if (CImageDocument* document = GetActiveDocument())
    {
        document->Undo();
        RefreshMenus();
    }
    else
        SoundBeep();
}

void CApplication::RedoDocument()
{
    if (CImageDocument* document = GetActiveDocument())
    {
        document->Redo();
        RefreshMenus();
    }
    else
        SoundBeep();
}

namespace
{

// Cut and Copy: the document's objects into the application clipboard.
template <class TTake>
void TakeIntoClipboard(CApplication* app, int itemId, TTake take)
{
    CImageDocument* document = app->GetActiveDocument();
    if (IsItemGrey(itemId) || !document || document->GetComposition()->GetObjectCount() == 0 ||
        !app->GetClipboardObjects())
    {
        SoundBeep();
        return;
    }
    int mode = app->GetClipboardColorMode();
    if (!take(document, app->GetClipboardObjects(), &mode))
        ReportSystemError();
    app->SetClipboardColorMode(mode);
    app->SetClipboardColorTable(document->GetComposition()->GetColorTable());
    CObjectList* clipboard = app->GetClipboardObjects();
    // File > New then proposes the size of what was taken.
    if (clipboard->GetCount() == 1)
        clipboard->GetObjectAt(0)->StoreSizeForNewImage();
    app->RefreshMenus();
}

} // namespace

void CApplication::CutObjects()
{
    TakeIntoClipboard(this, ID_EDIT_CUT,
                      [](CImageDocument* d, CObjectList* list, int* mode)
                      { return d->Cut(list, mode); });
}

void CApplication::CopyObjects()
{
    TakeIntoClipboard(this, ID_EDIT_COPY,
                      [](CImageDocument* d, CObjectList* list, int* mode)
                      { return d->CopyToClipboard(list, mode); });
}

void CApplication::PasteObjects()
{
    CImageDocument* document = GetActiveDocument();
    if (!document)
    {
        SoundBeep();
        return;
    }
    if (ClipboardHasImage() && !document->IsKilnMode())
        PasteFromClipboard(document);
    else if (!document->Paste(GetClipboardObjects(), GetClipboardColorMode(),
                              GetClipboardColorTable()))
        ReportSystemError();
    RefreshMenus();
}

void CApplication::ClearActiveDocument()
{
    if (CImageDocument* document = GetActiveDocument())
    {
        document->Clear();
        RefreshMenus();
    }
    else
        SoundBeep();
}

void CApplication::ShowFill()
{
    CImageDocument* document = GetActiveDocument();
    if (!document || !HasSelectedObject(document))
    {
        SoundBeep();
        return;
    }
    // Until the dialogs bring the Fill dialog, the command is refused like a grey one.
    if (IFillDialog* dialog = g_fillDialogService.Get())
        dialog->ShowFillDialog(document);
    else
        SoundBeep();
}

void CApplication::StrokePath()
{
    CImageDocument* document = GetActiveDocument();
    if (!document || !document->GetComposition()->GetCurrentPathEntry())
    {
        SoundBeep();
        return;
    }
    if (!document->StrokeCurrentPath())
        ReportSystemError();
}
