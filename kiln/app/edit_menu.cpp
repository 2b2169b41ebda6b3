// The Edit menu's commands and enabling.
#include "kiln/app/edit_menu.h"

#include "kiln/app/shell_globals.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/system_clipboard.h"
#include "kiln/foundation/messages.h"

#include <iterator>

CServiceSlot<IFillDialog> g_fillDialogService("fill dialog");

namespace
{

CEditMenuHandler g_editMenu;

void RunUndo(CApplication& app, int) { app.UndoDocument(); }
void RunRedo(CApplication& app, int) { app.RedoDocument(); }
void RunCut(CApplication& app, int) { app.CutObjects(); }
void RunCopy(CApplication& app, int) { app.CopyObjects(); }
void RunPaste(CApplication& app, int) { app.PasteObjects(); }
void RunClear(CApplication& app, int) { app.ClearActiveDocument(); }
void RunDuplicate(CApplication& app, int)
{
    if (!app.GetActiveDocument()->DuplicateObjects())
        ReportSystemError();
}
void RunFill(CApplication& app, int) { app.ShowFill(); }
void RunStrokePath(CApplication& app, int) { app.StrokePath(); }

bool CanUndo(const CEditMenuState& s, int) { return s.m_canUndo; }
bool CanRedo(const CEditMenuState& s, int) { return s.m_canRedo; }
bool HasSelection(const CEditMenuState& s, int) { return s.m_selected; }
bool CanPaste(const CEditMenuState& s, int) { return s.m_pasteable; }
bool HasCurrentPath(const CEditMenuState& s, int) { return s.m_currentPath; }

// In the menu's order; Stroke Path has no item: the Paths palette sends it.
const CEditCommandRow EDIT_ROWS[] = {
    {ID_EDIT_UNDO, RunUndo, CanUndo, true},
    {ID_EDIT_REDO, RunRedo, CanRedo, true},
    {ID_EDIT_CUT, RunCut, HasSelection, true},
    {ID_EDIT_COPY, RunCopy, HasSelection, true},
    {ID_EDIT_PASTE, RunPaste, CanPaste, true},
    {ID_EDIT_CLEAR, RunClear, HasSelection, true},
    {ID_EDIT_DUPLICATE, RunDuplicate, HasSelection, true},
    {ID_EDIT_FILL, RunFill, HasSelection, true},
    {ID_EDIT_STROKE_PATH, RunStrokePath, HasCurrentPath, true},
};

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

const CEditCommandRow* GetEditMenuRows(std::size_t* count)
{
    if (count)
        *count = std::size(EDIT_ROWS);
    return EDIT_ROWS;
}

int CEditMenuHandler::HandleCommand(CApplication* app, int commandId)
{
    const CEditCommandRow* row = FindCommandRow(EDIT_ROWS, std::size(EDIT_ROWS), commandId);
    if (!row || !row->m_run)
        return 0;
    if (!app || !app->GetActiveDocument())
    {
        // Duplicate alone has nothing to say without a document.
        if (commandId != ID_EDIT_DUPLICATE)
            SoundBeep();
        return 1;
    }
    row->m_run(*app, commandId);
    return 1;
}

void CEditMenuHandler::DisableMenu(CApplication*)
{
    GreyCommandRows(EDIT_ROWS, std::size(EDIT_ROWS));
}

void CEditMenuHandler::UpdateMenu(CApplication* app)
{
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    if (!document || !document->GetView())
        return;
    CComposition* c = document->GetComposition();
    const CObjectList* clipboard = app->GetClipboardObjects();
    CEditMenuState state;
    state.m_canUndo = document->CanUndo();
    state.m_canRedo = document->CanRedo();
    state.m_selected = c->CountSelectedObjects() > 0;
    state.m_pasteable = (clipboard && clipboard->GetCount() > 0) || ClipboardHasImage();
    state.m_currentPath = c->GetCurrentPathEntry() != nullptr;
    EnableCommandRows(EDIT_ROWS, std::size(EDIT_ROWS), state);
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
    if (IFillDialog* dialog = g_fillDialogService.Require())
        dialog->ShowFillDialog(document);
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
