// The Objects palette's reordering, its duplicate and trash buttons, and rows dropped on
// another document's window.
#include "kiln/document/object_palette_commands.h"

#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/selection_shell.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/swap_files.h"

namespace
{

void UpdateMenus()
{
    if (IDocumentShell* shell = g_documentShellService.Get())
        shell->UpdateMenus();
}

} // namespace

void CObjectPaletteCommands::MoveSelectedToRow(int row)
{
    CImageDocument* document = ActiveDocument();
    if (!document)
        return;
    CComposition* c = document->GetComposition();
    document->MoveSelectedObjectsTo(c->GetObjectCount() - row - 1);
    for (int i = 0; i < c->GetObjectCount(); ++i)
        RefreshObject(c->GetObject(i));
}

void CObjectPaletteCommands::DuplicateSelected(int)
{
    if (CImageDocument* document = ActiveDocument())
    {
        document->DuplicateObjects();
        UpdateMenus();
    }
}

void CObjectPaletteCommands::DeleteSelected()
{
    if (CImageDocument* document = ActiveDocument())
    {
        document->DeleteSelectedObjects();
        UpdateMenus();
    }
}

void CObjectPaletteCommands::CopySelectedToWindow(CDocumentWindow* target, CIntPoint screenPoint)
{
    CImageDocument* source = ActiveDocument();
    ISelectionShell* selection = target ? g_selectionShellService.Require() : nullptr;
    CImageDocument* destination = selection ? selection->GetWindowDocument(target) : nullptr;
    if (!source || !destination || !destination->GetComposition())
        return;
    CComposition* from = source->GetComposition();
    CComposition* to = destination->GetComposition();
    CObjectList selected;
    for (int i = 0; i < from->GetObjectCount(); ++i)
        if (from->GetObject(i)->IsSelected() && !selected.Append(from->GetObject(i)))
        {
            selected.RemoveAll(false);
            return;
        }
    CObjectList copies;
    int cancelled = 0;
    const int ok = source->ConvertObjectsMode(
        &selected, from->GetColorMode(), from->IsKilnMode(), from->GetColorTable(), &copies,
        to->GetColorMode(), to->IsKilnMode(), to->GetColorTable(), to->GetResolutionUnit(),
        to->GetResolution(), &cancelled, g_progressService.Get());
    selected.RemoveAll(false);
    if (!ok || cancelled)
    {
        copies.RemoveAll(true);
        return;
    }
    if (!CheckSwapForObjectList(&copies))
    {
        copies.RemoveAll(true);
        return;
    }
    const CIntPoint drop = CIntPoint::ScaleUpPow2(selection->ScreenPointToImage(target, screenPoint),
                                                  to->GetViewLevel());
    CentreObjectsOnPoint(&copies, drop);
    if (to->AddObjectList(&copies))
    {
        if (IDocumentWindows* windows = g_documentWindowsService.Require())
        {
            windows->ResetObjectOutlines(target);
            windows->InvalidateObjects(target, 1);
            windows->RestartRenderJob(target);
            windows->MarkAllRefreshes(target);
        }
    }
    else
        ReportSystemError();
    // What the target did not take stays the list's.
    copies.RemoveAll(true);
}
