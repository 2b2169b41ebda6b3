// The Edit menu and the right-button menu of the view: delete, cut, copy, paste and duplicate
// through the view's own clipboard of clones, the one-level undo by the snapshot's action code,
// the select-all commands, object Edit, and the context menu 133. While the in-place text edit
// is open the clipboard commands go to it instead.
#include "paperset_view.h"

#include "paperset/editor/main_frame.h"

#include "paperset/model/group.h"
#include "paperset/model/project.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"

namespace
{

// The snapshot's action codes this file sets or undoes; the other commands set theirs.
enum {
    UNDO_DELETE = 1,
    UNDO_GEOMETRY = 2,
    UNDO_PASTE = 3,
    UNDO_GROUP = 4,
    UNDO_UNGROUP = 5,
    UNDO_CHANGE = 6,
};


// Pasted objects land this many screen pixels right of and below the copied ones.
constexpr int PASTE_OFFSET = 10;

int ClearBindingOf(CDrawable* object, void* data)
{
    (void)data;
    if (object->IsKindOf(RUNTIME_CLASS(CText)))
        static_cast<CText*>(object)->ClearBinding();
    return 1;
}

// Clones keep the parent of the object they were copied from; in the clipboard that parent
// may be a page of a project long gone, so they keep none until a page takes them.
void DetachClones(CSelection& clipboard)
{
    for (POSITION pos = clipboard.m_children.GetHeadPosition(); pos;)
        static_cast<CDrawable*>(clipboard.m_children.GetNext(pos))->SetParent(nullptr);
}

// The menu's items updated through the view's command route as a frame updates its menus:
// an item whose command nobody handles is greyed. The menu tracked for the view gets no such
// update of its own.
void UpdateMenuItems(CMenu* menu, CCmdTarget* target)
{
    CCmdUI state;
    state.m_pMenu = menu;
    state.m_nIndexMax = menu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++)
    {
        UINT id = menu->GetMenuItemID(int(state.m_nIndex));
        if (id == 0)
            continue;
        if (id == UINT(-1))
        {
            if (CMenu* sub = menu->GetSubMenu(int(state.m_nIndex)))
                UpdateMenuItems(sub, target);
            continue;
        }
        state.m_nID = id;
        state.m_pSubMenu = nullptr;
        state.DoUpdate(target, TRUE);
    }
}

void GrayItem(CMenu* menu, UINT id)
{
    menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
}

BOOL IsObject(CDrawable* object, void* wanted)
{
    return object == wanted;
}

// Found by address among the page's objects; the pointer itself is never followed, so a stale
// one is safe to ask about.
BOOL IsOnPage(CProject* page, const void* object)
{
    return object && page->FindFirst(IsObject, const_cast<void*>(object), TRUE) != nullptr;
}

// The group on the page that holds every object of a Group snapshot, or none. The objects are
// looked for by address, never reached through the snapshot's pointers.
CGroup* GroupHoldingSources(CSelection& snapshot, CProject* page)
{
    for (POSITION pos = page->m_children.GetHeadPosition(); pos;)
    {
        CGroup* candidate = dynamic_cast<CGroup*>(static_cast<CDrawable*>(page->m_children.GetNext(pos)));
        if (!candidate)
            continue;
        BOOL holdsAll = TRUE;
        for (POSITION src = snapshot.m_sources.GetHeadPosition(); src && holdsAll;)
            holdsAll = candidate->HasChild(static_cast<CDrawable*>(snapshot.m_sources.GetNext(src)));
        if (holdsAll)
            return candidate;
    }
    return nullptr;
}

// Whether the snapshot still belongs to the page shown: the objects it restores are on it, and
// for a delete the clones go back to where they were taken from. Every page change and project
// replacement empties the snapshot; this keeps a stale one from ever being used.
BOOL SnapshotFitsPage(CSelection& snapshot, CProject* page)
{
    if (!page)
        return FALSE;
    if (snapshot.m_action == UNDO_UNGROUP)
        return TRUE; // it regroups the live selection
    if (snapshot.m_action == UNDO_GROUP)
        return GroupHoldingSources(snapshot, page) != nullptr;
    if (snapshot.m_action == UNDO_DELETE)
    {
        for (POSITION pos = snapshot.m_children.GetHeadPosition(); pos;)
        {
            CDrawable* parent = static_cast<CDrawable*>(snapshot.m_children.GetNext(pos))->m_parent;
            if (parent != page && !IsOnPage(page, parent))
                return FALSE;
        }
        return TRUE;
    }
    for (POSITION pos = snapshot.m_sources.GetHeadPosition(); pos;)
    {
        if (!IsOnPage(page, snapshot.m_sources.GetNext(pos)))
            return FALSE;
    }
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The in-place edit

BOOL CPapersetView::InPlaceEditHoldsText()
{
    // The control holds its text object exactly while it is shown.
    return m_pInPlaceEdit && m_pInPlaceEdit->GetSafeHwnd() &&
           (m_pInPlaceEdit->GetStyle() & WS_VISIBLE) != 0;
}

BOOL CPapersetView::InPlaceEditHasSelection()
{
    if (!InPlaceEditHoldsText())
        return FALSE;
    DWORD start = 0;
    DWORD end = 0;
    m_pInPlaceEdit->SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return start != end;
}

BOOL CPapersetView::ForwardToInPlaceEdit(UINT message)
{
    if (!InPlaceEditHoldsText())
        return 0;
    BOOL send = message == WM_CLEAR ||
                ((message == WM_COPY || message == WM_CUT) && m_selection.CountObjects() == 0) ||
                (message == WM_PASTE && m_clipboard.CountObjects() == 0);
    if (send)
        m_pInPlaceEdit->SendMessage(message);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Delete, cut, copy, paste, duplicate

void CPapersetView::OnEditDelete()
{
    if (!ForwardToInPlaceEdit(WM_CLEAR))
    {
        if (m_selection.CountObjects() == 0)
            return;
        m_undoCopy.Assign(m_selection);
        m_undoCopy.m_label = "Delete";
        m_undoCopy.m_action = UNDO_DELETE;
        CPoint scroll = CScrollView::GetScrollPosition();
        CRect area = m_selection.GetInvalidRect(scroll.x, scroll.y);
        HideTrackers();
        m_selection.DeleteSelected();
        m_selection.m_children.RemoveAll();
        RedrawRect(TRUE, area);
        m_mode = MODE_IDLE;
    }
    SetModified();
}

void CPapersetView::OnUpdateEditDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.CountObjects() != 0 || InPlaceEditHoldsText());
}

void CPapersetView::OnEditCopy()
{
    if (!ForwardToInPlaceEdit(WM_COPY))
        CopyObjects();
}

void CPapersetView::CopyObjects()
{
    if (m_selection.CountObjects() == 0)
        return;
    m_clipboard.Assign(m_selection);
    DetachClones(m_clipboard);
    // Copies are plain text: no personal field fills them.
    for (POSITION pos = m_clipboard.m_children.GetHeadPosition(); pos;)
        static_cast<CDrawable*>(m_clipboard.m_children.GetNext(pos))->ForEach(ClearBindingOf, nullptr);
}

void CPapersetView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.CountObjects() != 0 || InPlaceEditHasSelection());
}

void CPapersetView::OnEditCut()
{
    if (!ForwardToInPlaceEdit(WM_CUT))
    {
        if (m_selection.CountObjects() == 0)
            return;
        // Cut objects keep their field bindings.
        m_clipboard.Assign(m_selection);
        DetachClones(m_clipboard);
        OnEditDelete();
    }
    SetModified();
}

void CPapersetView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.CountObjects() != 0 || InPlaceEditHasSelection());
}

void CPapersetView::OnEditPaste()
{
    if (!ForwardToInPlaceEdit(WM_PASTE))
        PasteObjects();
    SetModified();
}

void CPapersetView::PasteObjects()
{
    CProject* page = GetCurrentProjectPage();
    if (!page || !m_clipboard.AddAllToPage())
        return;
    // The clones still carry the output rectangles of the page and zoom they were copied at;
    // their trackers must start from where they are drawn now.
    page->UpdateOutput();
    m_clipboard.CreateTrackers();
    m_clipboard.OffsetTrackers(CPoint(PASTE_OFFSET, PASTE_OFFSET));
    m_clipboard.ApplyTrackers();
    // Clones of the pasted objects where they landed: the next paste lands further on.
    CSelection landed(m_clipboard);
    ClearSelection();
    m_selection.AddAll(m_clipboard);
    m_selection.CreateTrackers();
    // The pasted objects belong to the page now.
    m_clipboard.m_children.RemoveAll();
    m_undoCopy.Assign(m_selection);
    m_undoCopy.m_label = "Paste";
    m_undoCopy.m_action = UNDO_PASTE;
    RedrawRect(TRUE, page->GetPixelRect());
    m_mode = MODE_SELECT;
    m_clipboard.Assign(landed);
    DetachClones(m_clipboard);
}

void CPapersetView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_clipboard.CountObjects() != 0 || InPlaceEditHoldsText());
}

void CPapersetView::OnEditDuplicate()
{
    if (m_selection.CountObjects() == 0)
        return;
    CSelection previous(m_clipboard);
    // Objects only: with the in-place edit open its Copy and Paste would go to the edit, which
    // would then get the system clipboard's text instead of a duplicate.
    CopyObjects();
    PasteObjects();
    m_clipboard.Assign(previous);
    DetachClones(m_clipboard);
    SetModified();
}

void CPapersetView::OnUpdateEditDuplicate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.CountObjects() != 0);
}

// ---------------------------------------------------------------------------------------------
// Undo

void CPapersetView::OnEditUndo()
{
    if (!ForwardToInPlaceEdit(EM_UNDO))
    {
        if (m_undoCopy.CountObjects() == 0)
            return;
        CProject* page = GetCurrentProjectPage();
        if (!SnapshotFitsPage(m_undoCopy, page))
        {
            EmptyUndoSnapshot();
            return;
        }
        if (m_undoCopy.m_action == UNDO_GROUP)
        {
            // Ungroup takes apart the selected group, which need not be the one the snapshot's
            // objects went into: that group is selected first.
            SelectObject(GroupHoldingSources(m_undoCopy, page), 0);
            UngroupSelection();
            // One level: what is left of this snapshot is not undone again.
            if (m_undoCopy.m_action == UNDO_GROUP)
                EmptyUndoSnapshot();
            return;
        }
        if (m_undoCopy.m_action == UNDO_UNGROUP)
        {
            GroupSelection();
            if (m_undoCopy.m_action == UNDO_UNGROUP)
                EmptyUndoSnapshot();
            return;
        }
        ClearSelection();
        BOOL returned = FALSE;
        switch (m_undoCopy.m_action)
        {
        case UNDO_DELETE:
            returned = m_undoCopy.AddAllToPage();
            break;
        case UNDO_GEOMETRY:
            m_undoCopy.RestoreGeometry();
            break;
        case UNDO_PASTE:
            m_undoCopy.DeleteSources();
            break;
        case UNDO_CHANGE:
            m_undoCopy.RestoreAttributes();
            break;
        default:
            break;
        }
        if (page)
            page->UpdateOutput();
        ClearSelection();
        RedrawRect(FALSE, CRect(0, 0, 0, 0));
        // Clones that went back to the page belong to it; the others go with the snapshot.
        if (returned)
            m_undoCopy.m_children.RemoveAll();
        EmptyUndoSnapshot();
        m_undoCopy.m_label.Empty();
        m_mode = MODE_SELECT;
    }
    SetModified();
}

void CPapersetView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    if (InPlaceEditHoldsText())
    {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetText("Undo " + m_undoCopy.m_label);
        return;
    }
    pCmdUI->Enable(m_undoCopy.CountObjects() != 0 && SnapshotFitsPage(m_undoCopy, GetCurrentProjectPage()));
}

// ---------------------------------------------------------------------------------------------
// Select all, object Edit, Highlight

int CPapersetView::SelectTopLevelObject(CDrawable* object, void* view)
{
    if (object->IsKindOf(RUNTIME_CLASS(CProject)))
        return 1;
    // Not inside a group, shown, and no annotation.
    if (object->m_parent == object->GetProject() && object->IsVisible() &&
        !object->IsKindOf(RUNTIME_CLASS(CAnnotationText)))
        static_cast<CPapersetView*>(view)->SelectObject(object, 4);
    return 1;
}

int CPapersetView::SelectTopLevelText(CDrawable* object, void* view)
{
    if (object->IsKindOf(RUNTIME_CLASS(CProject)))
        return 1;
    if (object->IsKindOf(RUNTIME_CLASS(CText)))
        SelectTopLevelObject(object, view);
    return 1;
}

void CPapersetView::OnSelectAllObjects()
{
    ClearSelection();
    if (CProject* page = GetCurrentProjectPage())
        page->ForEach(SelectTopLevelObject, this);
    m_mode = MODE_SELECT;
    if (m_pSideBarSync)
        m_pSideBarSync->HideFloatingPalettes();
}

void CPapersetView::OnUpdateSelectAllObjects(CCmdUI* pCmdUI)
{
    CProject* page = GetCurrentProjectPage();
    pCmdUI->Enable(page && page->GetChildCount() > 0);
}

void CPapersetView::OnSelectAllText()
{
    ClearSelection();
    if (CProject* page = GetCurrentProjectPage())
        page->ForEach(SelectTopLevelText, this);
    m_mode = MODE_SELECT;
}

void CPapersetView::OnUpdateSelectAllText(CCmdUI* pCmdUI)
{
    CProject* page = GetCurrentProjectPage();
    pCmdUI->Enable(page && page->GetChildCount() > 0);
}

void CPapersetView::OnObjectEdit()
{
    CDrawable* first = m_selection.GetFirstChild();
    if (!first)
        return;
    // None back: the object's own editor has started with it.
    if (first->Edit(this, TRUE) == nullptr)
        ClearSelection();
}

void CPapersetView::OnUpdateObjectEdit(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.CountObjects() == 1);
}

void CPapersetView::OnHighlight()
{
    delete m_pPendingObject;
    m_pPendingObject = nullptr;
    m_mode = MODE_IDLE;
}

// ---------------------------------------------------------------------------------------------
// The context menu

CMenu* CPapersetView::PrepareContextMenu(CMenu& menu, CPoint point)
{
    // The click in page pixels.
    CPoint scroll = CScrollView::GetScrollPosition();
    CPoint origin = GetPageOriginPixels();
    CPoint onPage(point.x + scroll.x - origin.x, point.y + scroll.y - origin.y);
    if (!menu.LoadMenu(IDR_CONTEXT_MENU))
        return nullptr;
    CProject* page = GetCurrentProjectPage();
    CDrawable* hit = page ? page->HitTest(onPage) : nullptr;
    int selected = m_selection.CountObjects();
    int popupIndex = CONTEXT_MENU_OBJECTS;
    BOOL grayEdit = FALSE;
    BOOL grayGroup = FALSE;
    BOOL grayUngroup = FALSE;
    if (hit)
    {
        if (hit->HasTracker() && selected > 1)
            grayEdit = grayUngroup = TRUE;
        else
        {
            SelectObject(hit, 0);
            grayGroup = TRUE;
            grayUngroup = !hit->IsKindOf(RUNTIME_CLASS(CGroup));
        }
    }
    else if (selected <= 1)
    {
        int index = -1;
        int kind = m_guides.HitTest(onPage, &index, FALSE, 0.0, GetViewScale());
        if (kind != GUIDE_HIT_NONE)
        {
            m_guides.m_menuIndex = index;
            m_guides.m_dragHorizontal = kind == GUIDE_HIT_HORIZONTAL;
            popupIndex = CONTEXT_MENU_GUIDELINE;
        }
        else
            popupIndex = CONTEXT_MENU_EMPTY_PAGE;
    }
    else
        grayEdit = grayUngroup = TRUE;

    CMenu* popup = menu.GetSubMenu(popupIndex);
    if (!popup)
        return nullptr;
    UpdateMenuItems(popup, this);
    if (grayEdit)
        GrayItem(popup, ID_OBJECT_EDIT);
    if (grayGroup)
        GrayItem(popup, ID_EDIT_GROUP);
    if (grayUngroup)
        GrayItem(popup, ID_EDIT_UNGROUP);
    if (m_clipboard.CountObjects() == 0)
        GrayItem(popup, ID_EDIT_PASTE);
    if (m_undoCopy.CountObjects() == 0)
        GrayItem(popup, ID_EDIT_UNDO);
    if (IsWin31Look())
        GrayItem(popup, ID_INSERT_SHAPE_TEXT);
    return popup;
}

void CPapersetView::ShowContextMenu(CPoint point)
{
    CMenu menu;
    if (CMenu* popup = PrepareContextMenu(menu, point))
    {
        CPoint screen = point;
        ClientToScreen(&screen);
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
    }
    m_mode = MODE_SELECT;
    menu.DestroyMenu();
}

// ---------------------------------------------------------------------------------------------
// The tools bar's pop-out palettes

void CPapersetView::OnSelectionDialog()
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->ShowBlowoutPalette(0);
}

void CPapersetView::OnAlignDialog()
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->ShowBlowoutPalette(1);
}

void CPapersetView::OnLayerDialog()
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->ShowBlowoutPalette(2);
}

void CPapersetView::OnUpdateAlignDialog(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.CountObjects() > 0);
}
