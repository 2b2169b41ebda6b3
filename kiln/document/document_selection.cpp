// The document's half of the Select menu: each command guards, clears or records the document
// undo, runs one selection operation of the composition and refreshes the window.
#include "kiln/document/image_document.h"

#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/selection_shell.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/progress.h"
#include "kiln/kernels/color_range.h"
#include "kiln/tiles/swap_files.h"

#include <win32.h>

CServiceSlot<ISelectionShell> g_selectionShellService("selection shell");

namespace
{

bool KeyDown(int virtualKey)
{
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// The refreshes of one command, each done only when its window and services exist.
class CSelectionRefresh
{
public:
    explicit CSelectionRefresh(CDocumentWindow* window)
        : m_window(window), m_windows(window ? g_documentWindowsService.Require() : nullptr),
          m_selection(window ? g_selectionShellService.Require() : nullptr)
    {
    }
    void ResetOutlines()
    {
        if (m_windows)
            m_windows->ResetObjectOutlines(m_window);
    }
    void DrawOutlines()
    {
        if (m_windows)
            m_windows->DrawObjectOutlines(m_window);
    }
    void RepaintNow()
    {
        if (m_windows)
            m_windows->RepaintNow(m_window);
    }
    void RestartRender()
    {
        if (m_windows)
            m_windows->RestartRenderJob(m_window);
    }
    void InvalidateSelected()
    {
        if (m_windows)
            m_windows->InvalidateObjects(m_window, 1);
    }
    void MenuFlag()
    {
        if (m_windows)
            m_windows->SetMenuRefreshPending(m_window);
    }
    void AllFlags()
    {
        if (m_windows)
            m_windows->MarkAllRefreshes(m_window);
    }
    void ViewFlag()
    {
        if (m_windows)
            m_windows->SetViewRefreshPending(m_window);
    }
    // The visible part of the view at the view level, or the whole level without a window.
    CIntRect VisibleArea(const CComposition& composition) const
    {
        return m_windows ? m_windows->GetVisibleImageRect(m_window)
                         : composition.GetViewLevelRect();
    }
    ISelectionShell* Selection() const { return m_selection; }

private:
    CDocumentWindow* m_window;
    IDocumentWindows* m_windows;
    ISelectionShell* m_selection;
};

// Select All, Inverse and Feather end alike.
void RefreshMaskChange(CComposition* c, CSelectionRefresh& refresh)
{
    refresh.ResetOutlines();
    c->UpdateCompositeForAllObjects(c->GetMaskMode() != 0 ? 1 : 0);
    refresh.RepaintNow();
    refresh.RestartRender();
    refresh.ViewFlag();
    refresh.MenuFlag();
}

// The drop between its outlines; the undo record is already made. A drop that fails or stops
// puts its targets back itself, so its record goes: an undo would step them back once more.
template <class TDrop>
int RunDrop(CImageDocument* document, TDrop drop, bool allFlags)
{
    CSelectionRefresh refresh(document->GetView());
    refresh.DrawOutlines();
    int cancelled = 0;
    const int ok = drop(&cancelled);
    if (ok && !cancelled)
    {
        refresh.RestartRender();
        refresh.MenuFlag();
    }
    else
        document->ClearUndo();
    refresh.DrawOutlines();
    if (allFlags)
        refresh.AllFlags();
    else
        refresh.ViewFlag();
    return ok;
}

} // namespace

int CImageDocument::Float()
{
    CSelectionRefresh refresh(m_window);
    const CIntRect area = refresh.VisibleArea(*m_composition);
    RecordFloatUndo();
    int cancelled = 0;
    const int ok = IsKilnMode()
                       ? m_composition->FloatSelectionKiln(area, &cancelled)
                       : m_composition->FloatSelectionDirect(g_progressService.Get(), &cancelled);
    if (ok && !cancelled)
    {
        refresh.ResetOutlines();
        if (ISelectionShell* selection = refresh.Selection())
        {
            selection->SyncPathsToolButtons();
            selection->SelectTool(0);
        }
        if (IsKilnMode())
            refresh.RepaintNow();
    }
    refresh.AllFlags();
    if (IDocumentShell* shell = g_documentShellService.Get())
        shell->UpdateMenus();
    return ok;
}

int CImageDocument::DropObjects()
{
    if (IsKilnMode() || !CommitTransforms())
        return 1;
    if (!RecordDropObjectsUndo())
    {
        ClearUndo();
        return 0;
    }
    return RunDrop(this, [this](int* cancelled) { return m_composition->DropObjects(cancelled); },
                   true);
}

int CImageDocument::DropSelection()
{
    if (IsKilnMode() || !CommitTransforms())
        return 1;
    RecordDropSelectionUndo();
    return RunDrop(this,
                   [this](int* cancelled) { return m_composition->DropSelection(cancelled); },
                   false);
}

int CImageDocument::SelectAll()
{
    if (m_composition->GetObjectCount() == 0 || m_composition->CountSelectedObjects() == 0 ||
        !CommitTransforms() || !CheckSwapForSelectedMasks(this))
        return 1;
    BeginObjectEdit();
    const int ok = m_composition->SelectAllInSelected();
    CSelectionRefresh refresh(m_window);
    RefreshMaskChange(m_composition, refresh);
    return ok;
}

int CImageDocument::SelectNone()
{
    if (!CommitTransforms() || !CheckSwapForSelectedMasks(this))
        return 1;
    BeginObjectEdit();
    const int ok = m_composition->RemoveMaskOfSelected();
    CSelectionRefresh refresh(m_window);
    if (m_composition->GetMaskMode() != 0)
    {
        // Without a selection the fast mask has nothing to show.
        m_composition->SetMaskMode(0);
        m_composition->UpdateCompositeForAllObjects(1);
        if (IDocumentShell* shell = g_documentShellService.Get())
            shell->SetMaskModeButton(0);
        refresh.RepaintNow();
    }
    else
    {
        refresh.ResetOutlines();
        refresh.InvalidateSelected();
    }
    refresh.RestartRender();
    refresh.MenuFlag();
    return ok;
}

int CImageDocument::InvertSelection()
{
    if (!CommitTransforms() || !CheckSwapForSelectedMasks(this))
        return 1;
    BeginObjectEdit();
    const int ok = m_composition->InvertMaskOfSelected();
    CSelectionRefresh refresh(m_window);
    RefreshMaskChange(m_composition, refresh);
    return ok;
}

int CImageDocument::FeatherSelection(int radius)
{
    if (!CommitTransforms() || !CheckSwapForFilterRun(this))
        return 1;
    BeginObjectEdit();
    const int ok = m_composition->FeatherSelected(radius);
    CSelectionRefresh refresh(m_window);
    RefreshMaskChange(m_composition, refresh);
    return ok;
}

int CImageDocument::AutoSelect()
{
    if (m_composition->CountSelectedObjects() == 0 || !CommitTransforms() ||
        !CheckSwapForSelectedMasks(this))
        return 1;
    CSelectionRefresh refresh(m_window);
    std::uint8_t record[COLOR_RANGE_RECORD_BYTES] = {};
    ISelectionShell* selection = g_selectionShellService.Require();
    if (!selection || !selection->GetMaskSettings(GetColorMode(), record))
        return 1;
    BeginObjectEdit();
    const int ok = m_composition->SelectColorRangeInSelected(record);
    refresh.ResetOutlines();
    if (m_composition->GetMaskMode() != 0)
    {
        m_composition->UpdateCompositeForMaskedObjects(1);
        refresh.RepaintNow();
    }
    else
    {
        refresh.RepaintNow();
        refresh.ViewFlag();
    }
    refresh.MenuFlag();
    refresh.RestartRender();
    return ok;
}

int CImageDocument::SelectFromPath()
{
    if (m_composition->GetObjectCount() == 0 || !CommitTransforms() ||
        !CheckSwapForSelectedMasks(this))
        return 1;
    CPathCollection* path = m_composition->GetCurrentPathEntry();
    if (!path || path->IsEmpty())
        return 1;
    BeginObjectEdit();
    const int ok = m_composition->MaskSelectedFromPath(KeyDown(VK_SHIFT) ? 1 : 0);
    CSelectionRefresh refresh(m_window);
    refresh.RestartRender();
    refresh.RepaintNow();
    if (m_composition->GetMaskMode() == 0)
        refresh.ViewFlag();
    refresh.MenuFlag();
    return ok;
}

int CImageDocument::LoadSelection(int slot)
{
    CObjectLayer* top = m_composition->GetTopSelectedObject();
    if (!top || !CommitTransforms() || !CheckSwapForObject(this, top))
        return 1;
    BeginObjectEdit();
    const int mode = KeyDown(VK_SHIFT) ? 1 : KeyDown(VK_CONTROL) ? 2 : 0;
    const int fast = m_composition->GetMaskMode() != 0;
    int ok;
    if (fast)
        ok = m_composition->CheckpointSelectedObjects(0) &&
             m_composition->ChannelToMaskOfTop(slot, mode);
    else
    {
        m_composition->UpdateCompositeForObject(top, 0);
        ok = top->RecordCheckpoint(0) && top->RecordChannelToMask(slot, mode);
    }
    m_composition->UpdateCompositeForObject(top, 1);
    CSelectionRefresh refresh(m_window);
    refresh.RepaintNow();
    refresh.RestartRender();
    refresh.MenuFlag();
    if (!fast)
        refresh.ViewFlag();
    return ok ? 1 : 0;
}

int CImageDocument::StoreSelection(int slot)
{
    BeginObjectEdit();
    int ok = 1;
    if (m_composition->AnySelectedChangedSinceCheckpoint())
        ok = m_composition->CheckpointSelectedObjects(0);
    if (ok)
        ok = m_composition->MaskToChannelOfTop(slot);
    CSelectionRefresh refresh(m_window);
    refresh.RepaintNow();
    refresh.RestartRender();
    refresh.AllFlags();
    return ok ? 1 : 0;
}
