// The view's mouse and keyboard: the mouse-mode machine (picking, moving, resizing and rotating
// through the selection's trackers, the rubber band, the guideline drag and the insert band),
// the cursors, auto-scrolling, the keyboard commands with arrow-key moves and Tab navigation,
// scrolling, and the guidelines drawn and dragged on the view with their commands.
#include "paperset_view.h"

#include "paperset/editor/cursors.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/guidelines.h"
#include "paperset/editor/snapping.h"
#include "paperset/editor/view_layout.h"
#include "paperset/editor/view_mouse.h"
#include "paperset/model/project.h"
#include "paperset/model/text_object.h"
#include "paperset/model/tracker.h"
#include "paperset/resources/resource_ids.h"

// Set while the Shift key is down (its key down and key up).
BOOL g_shiftDown = FALSE;

namespace
{
UINT ArrowCursorId()
{
    return (UINT)(ULONG_PTR)IDC_ARROW;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The selection's host

CPapersetView::CInputSelectionHost::CInputSelectionHost(CPapersetView* view) : m_view(view)
{
    SetSelectionHost(this);
}

CPapersetView::CInputSelectionHost::~CInputSelectionHost()
{
    if (GetSelectionHost() == this)
        SetSelectionHost(nullptr);
}

CRect CPapersetView::CInputSelectionHost::SnapRect(const CRect& rect, int flag)
{
    m_view->SnapMoveSelection(rect, flag != 0);
    return m_view->m_selection.GetTrackersRect(0, 0);
}

int CPapersetView::CInputSelectionHost::SnapCoordinate(int value, BOOL horizontal, BOOL* snapping)
{
    // The selection names the axis of the edge (left and right are on the horizontal axis);
    // an x snaps against the vertical guidelines, a y against the horizontal ones.
    int snapped = m_view->SnapCoordinate(value, !horizontal);
    if (snapping)
        *snapping = m_view->m_snapOn || snapped != value;
    return snapped;
}

void CPapersetView::CInputSelectionHost::ShowTrackers(BOOL show)
{
    m_view->DrawSelectionTrackers(show);
}

int CPapersetView::CInputSelectionHost::MovePointer(CPoint offset)
{
    return m_view->CorrectPointer(offset) ? 1 : 0;
}

CPoint CPapersetView::CInputSelectionHost::GetScrollPosition()
{
    return m_view->m_hWnd ? m_view->CScrollView::GetScrollPosition() : CPoint(0, 0);
}

void CPapersetView::CInputSelectionHost::SetModified()
{
    m_view->SetModified();
}

// ---------------------------------------------------------------------------------------------
// Helpers

CPoint CPapersetView::ClientToPage(CPoint point)
{
    return ClientToPagePixels(point, CScrollView::GetScrollPosition(), GetPageOriginPixels());
}

void CPapersetView::HidePopOutBars()
{
    if (m_pSideBarSync)
        m_pSideBarSync->HideFloatingPalettes();
}

void CPapersetView::TakeGeometrySnapshot(const char* label)
{
    m_undoCopy.Assign(m_selection);
    m_undoCopy.m_action = 2;
    m_undoCopy.m_label = label;
}

BOOL CPapersetView::CorrectPointer(CPoint offset)
{
    if (ReadProfileInt("Debug", "MouseFix", 0) == 0)
        return FALSE;
    POINT pos;
    if (!::GetCursorPos(&pos))
        return FALSE;
    return ::SetCursorPos(pos.x + offset.x, pos.y + offset.y);
}

BOOL CPapersetView::IsTopLevelSelection()
{
    CDrawable* first = m_selection.GetFirstChild();
    return first != nullptr && first->m_parent == GetCurrentProjectPage();
}

void CPapersetView::DrawBand(CDC* dc, const CRect& rect)
{
    CPoint origin = GetPageOriginPixels() - CScrollView::GetScrollPosition();
    POINT points[5] = {{rect.left + origin.x, rect.top + origin.y},
                       {rect.right + origin.x, rect.top + origin.y},
                       {rect.right + origin.x, rect.bottom + origin.y},
                       {rect.left + origin.x, rect.bottom + origin.y},
                       {rect.left + origin.x, rect.top + origin.y}};
    dc->Polyline(points, 5);
}

CDrawable* CPapersetView::ResolveHit(CDrawable* hit, BOOL deselect)
{
    if (deselect)
    {
        ClearSelection();
        m_mode = MODE_IDLE;
    }
    if (!hit)
        return nullptr;
    return hit->Edit(this, deselect);
}

// ---------------------------------------------------------------------------------------------
// Mouse messages

BOOL CPapersetView::PreTranslateMessage(MSG* pMsg)
{
    BOOL result = CScrollView::PreTranslateMessage(pMsg);
    switch (pMsg->message)
    {
    case WM_KEYDOWN:
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: HidePopOutBars(); break;
    default: break;
    }
    return result;
}

void CPapersetView::OnLButtonDown(UINT nFlags, CPoint point)
{
    HidePopOutBars();
    if (!m_pProject)
        return;
    CPoint page = ClientToPage(point);
    // The double click that follows takes this press.
    MSG waiting;
    if (::PeekMessageA(&waiting, m_hWnd, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE))
        return;
    LButtonDownAt(nFlags, page);
}

void CPapersetView::LButtonDownAt(UINT flags, CPoint point)
{
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    // An empty place of the page: a guideline under the press is picked up, else a rubber
    // band starts from nothing selected.
    auto pressOnEmpty = [&]()
    {
        if (PickUpGuideAt(point))
            return;
        ClearSelection();
        SetCapture();
        m_bandRect = CRect(point, point);
        m_mode = MODE_BAND;
    };
    auto startDrag = [&](int mode, const char* label)
    {
        m_mode = mode;
        TakeGeometrySnapshot(label);
        m_dragPoint = point;
        SetCapture();
    };

    switch (m_mode)
    {
    case MODE_IDLE:
    case MODE_PICKED:
    case MODE_MOVE:
    case MODE_RESIZE:
    case MODE_ROTATE:
        if (CDrawable* obj = ResolveHit(page->HitTest(point), FALSE))
        {
            SelectObject(obj, int(flags));
            m_mode = MODE_PICKED;
        }
        else
            pressOnEmpty();
        break;
    case MODE_SELECT:
        switch (m_hoverCode)
        {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: startDrag(MODE_RESIZE, "Resize"); break;
        case 9: startDrag(MODE_ROTATE, "Rotate"); break;
        default:
            if (CDrawable* obj = ResolveHit(page->HitTest(point), FALSE))
            {
                if (obj->HasTracker())
                    startDrag(MODE_MOVE, "Move");
                else
                {
                    SelectObject(obj, int(flags));
                    m_mode = MODE_PICKED;
                }
            }
            else
                pressOnEmpty();
            break;
        }
        break;
    case MODE_BAND: break;
    case MODE_GUIDE: m_mode = m_selection.CountObjects() ? MODE_SELECT : MODE_IDLE; break;
    case MODE_INSERT_ARMED:
        SetCapture();
        m_bandRect = CRect(point, point);
        m_mode = MODE_INSERT_BAND;
        break;
    default: break;
    }
}

void CPapersetView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_pProject)
        return;
    // Dragging past the window's edge scrolls; the next mouse message takes the move up.
    if (m_zoomLevel != ZOOM_FIT && m_mode == MODE_MOVE && AutoScroll(FALSE, point))
        return;
    CPoint page = ClientToPage(point);
    if (m_mode == MODE_MOVE)
    {
        CPoint d = page - m_dragPoint;
        if (d == CPoint(0, 0))
            ::MessageBeep(0);
        CorrectPointer(CPoint(-d.x, -d.y));
    }
    MouseMoveAt(nFlags, page);
}

void CPapersetView::MouseMoveAt(UINT flags, CPoint point)
{
    (void)flags;
    switch (m_mode)
    {
    case MODE_IDLE: m_hoverCode = GetHoverCode(0, HitTestGuideline(point, nullptr, FALSE)); break;
    case MODE_PICKED:
        // The press becomes a move; the trackers start following on the next motion.
        m_mode = MODE_MOVE;
        TakeGeometrySnapshot("Move");
        m_dragPoint = point;
        SetCursorById(ArrowCursorId());
        SetCapture();
        break;
    case MODE_MOVE:
    {
        CPoint d = point - m_dragPoint;
        m_dragPoint = point;
        SetCursorById(ArrowCursorId());
        MoveSelectionBy(d, TRUE);
        break;
    }
    case MODE_SELECT:
        m_hoverCode = GetHoverCode(m_selection.HitTestHandles(point), HitTestGuideline(point, nullptr, FALSE));
        break;
    case MODE_RESIZE:
    {
        if (m_selection.CountObjects() != 1)
            break;
        CResizeStep step = ComputeResizeStep(m_hoverCode, m_dragPoint, point);
        if (step.setLeft)
            m_selection.SetTrackerLeft(step.left);
        if (step.setTop)
            m_selection.SetTrackerTop(step.top);
        if (step.setRight)
            m_selection.SetTrackerRight(step.right);
        if (step.setBottom)
            m_selection.SetTrackerBottom(step.bottom);
        m_dragPoint = step.next;
        break;
    }
    case MODE_ROTATE:
        if (m_selection.CountObjects() != 1)
            break;
        DrawSelectionTrackers(FALSE);
        m_selection.RotateTracker(point);
        DrawSelectionTrackers(TRUE);
        break;
    case MODE_BAND:
    case MODE_INSERT_BAND:
    {
        CClientDC dc(this);
        dc.SetROP2(R2_NOT);
        DrawBand(&dc, m_bandRect);
        m_bandRect.right = point.x;
        m_bandRect.bottom = point.y;
        DrawBand(&dc, m_bandRect);
        dc.SetROP2(R2_COPYPEN);
        break;
    }
    case MODE_GUIDE:
    {
        CClientDC dc(this);
        dc.SetROP2(R2_NOT);
        DrawGuidelineFeedback(&dc);
        m_guides.m_dragPos = m_guides.m_dragHorizontal != 0 ? point.y : point.x;
        DrawGuidelineFeedback(&dc);
        dc.SetROP2(R2_COPYPEN);
        break;
    }
    default: break;
    }
}

void CPapersetView::OnLButtonUp(UINT nFlags, CPoint point)
{
    HidePopOutBars();
    if (!m_pProject)
        return;
    LButtonUpAt(nFlags, ClientToPage(point));
}

void CPapersetView::LButtonUpAt(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    switch (m_mode)
    {
    case MODE_PICKED: m_mode = MODE_SELECT; break;
    case MODE_MOVE:
    case MODE_RESIZE:
    case MODE_ROTATE:
        FinishTracking();
        ::ReleaseCapture();
        break;
    case MODE_BAND:
    case MODE_INSERT_BAND:
    {
        ::ReleaseCapture();
        {
            CClientDC dc(this);
            dc.SetROP2(R2_NOT);
            DrawBand(&dc, m_bandRect);
            dc.SetROP2(R2_COPYPEN);
        }
        m_bandRect.NormalizeRect();
        if (m_mode == MODE_INSERT_BAND)
        {
            PlacePendingObject(m_bandRect);
            break;
        }
        // Only whole top-level objects inside the band; what a group holds goes with it.
        CProject* page = GetCurrentProjectPage();
        if (page)
        {
            for (POSITION pos = page->m_children.GetHeadPosition(); pos;)
            {
                CDrawable* obj = static_cast<CDrawable*>(page->m_children.GetNext(pos));
                if (obj->m_parent != page || !obj->IsVisible() || obj->IsProject() || obj->IsKindOf(RUNTIME_CLASS(CAnnotationText)))
                    continue;
                CRect r = obj->GetPixelRect();
                CRect inside;
                inside.IntersectRect(&r, &m_bandRect);
                if (inside == r && !r.IsRectEmpty())
                    m_selection.AddToSelection(obj);
            }
        }
        DrawSelectionTrackers(TRUE);
        m_mode = m_selection.CountObjects() ? MODE_SELECT : MODE_IDLE;
        break;
    }
    case MODE_GUIDE:
    {
        ::ReleaseCapture();
        CProject* page = GetCurrentProjectPage();
        if (page)
        {
            CDoubleRect inches = page->GetPageRect();
            CViewScale scale = GetViewScale();
            CSize pagePixels(scale.PxTrunc(inches.right - inches.left), scale.PxTrunc(inches.bottom - inches.top));
            if (m_guides.IsOnPage(m_guides.m_dragPos, pagePixels))
            {
                CClientDC dc(this);
                CPen pen(PS_DOT, 1, RGB(0, 0, 255));
                CPen* old = dc.SelectObject(&pen);
                dc.SetROP2(R2_MERGEPENNOT);
                DrawGuidelineFeedback(&dc);
                dc.SetROP2(R2_COPYPEN);
                dc.SelectObject(old);
                m_guides.AddAtPixel(m_guides.m_dragPos, scale);
            }
        }
        m_mode = MODE_IDLE;
        m_hoverCode = 0;
        m_guides.m_dragPos = -1;
        RedrawRect(FALSE, CRect(0, 0, 0, 0));
        break;
    }
    default: break;
    }
}

void CPapersetView::FinishTracking()
{
    // The trackers' new places and the objects' old ones, in page pixels.
    CRect area = m_selection.GetInvalidRect(0, 0);
    if (m_selection.CountObjects())
        m_selection.ApplyTrackers();
    DrawSelectionTrackers(FALSE);
    m_mode = MODE_SELECT;
    RedrawRect(TRUE, area);
    m_snapMark[0] = m_snapMark[1] = 0;
}

void CPapersetView::MoveSelectionBy(CPoint offset, BOOL mouse)
{
    m_selection.GetSnappedRect(offset, mouse ? 1 : 0);
}

void CPapersetView::OnRButtonDown(UINT nFlags, CPoint point)
{
    CScrollView::OnRButtonDown(nFlags, point);
    HideInPlaceEdit();
    ShowContextMenu(point);
}

void CPapersetView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    HidePopOutBars();
    if (!m_pProject)
        return;
    CPoint pagePoint = ClientToPage(point);
    CProject* page = GetCurrentProjectPage();
    if (!page || m_mode > MODE_ROTATE)
        return;
    if (CDrawable* obj = ResolveHit(page->HitTest(pagePoint), TRUE))
    {
        SelectObject(obj, int(nFlags));
        m_mode = MODE_PICKED;
    }
}

BOOL CPapersetView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTHSCROLL || nHitTest == HTVSCROLL || m_mode > MODE_INSERT_BAND)
        return CScrollView::OnSetCursor(pWnd, nHitTest, message);
    if (!m_pProject)
        return TRUE;
    UINT id = GetViewCursorId(m_mode, m_hoverCode, m_guides.m_dragHorizontal > 0);
    if (id == 0)
        return CScrollView::OnSetCursor(pWnd, nHitTest, message);
    SetCursorById(id);
    return TRUE;
}

BOOL CPapersetView::AutoScroll(BOOL exact, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    CSize d = ComputeAutoScroll(point, client, exact);
    if (d.cx == 0 && d.cy == 0)
        return FALSE;
    DrawSelectionTrackers(FALSE);
    CPoint scroll = CScrollView::GetScrollPosition();
    ScrollToPosition(CPoint(scroll.x + d.cx, scroll.y + d.cy));
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Keyboard

void CPapersetView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* frame = GetParentFrame();
    CProject* page = GetCurrentProjectPage();
    switch (nChar)
    {
    case VK_ADD:
    case VK_SUBTRACT:
        if (page && frame)
        {
            int next = nChar == VK_ADD ? GetNextZoomLevel() : GetPrevZoomLevel();
            if (next != m_zoomLevel)
                frame->SendMessage(WM_COMMAND, nChar == VK_ADD ? ID_ZOOM_UP : ID_ZOOM_DOWN);
        }
        break;
    case VK_RETURN:
        if (m_selection.CountObjects() && frame)
        {
            frame->SendMessage(WM_COMMAND, ID_FORMAT_TEXT_EFFECTS);
            return;
        }
        break;
    case VK_DELETE:
        if (m_selection.CountObjects() && frame)
        {
            frame->SendMessage(WM_COMMAND, ID_EDIT_DELETE);
            return;
        }
        break;
    case VK_ESCAPE:
        ClearSelection();
        m_mode = MODE_IDLE;
        break;
    case VK_SHIFT: g_shiftDown = TRUE; break;
    case VK_TAB: SelectNextObject(!g_shiftDown); break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (page && IsTopLevelSelection())
            MoveSelectionByKey(nChar, nRepCnt);
        break;
    default: break;
    }
    CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPapersetView::MoveSelectionByKey(UINT key, UINT repeat)
{
    CSize step = GetArrowKeyStep(m_snapOn, m_snapSize, GetViewScale());
    CPoint d = ArrowKeyOffset(key, int(repeat ? repeat : 1), step);
    TakeGeometrySnapshot("Move");
    MoveSelectionBy(d, FALSE);
    // Keep the moved selection in view: its centre as a client point.
    CRect trackers = m_selection.GetTrackersRect(0, 0);
    CPoint centre(int((trackers.left + trackers.right) / 2.0 + 0.5), int((trackers.top + trackers.bottom) / 2.0 + 0.5));
    AutoScroll(TRUE, centre + GetPageOriginPixels() - CScrollView::GetScrollPosition());
}

void CPapersetView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_pProject)
        return;
    CWnd* frame = GetParentFrame();
    switch (nChar)
    {
    case VK_SHIFT: g_shiftDown = FALSE; break;
    case VK_PRIOR:
        if (frame)
            frame->SendMessage(WM_COMMAND, ID_PREV_PAGE);
        break;
    case VK_NEXT:
        if (frame)
            frame->SendMessage(WM_COMMAND, ID_NEXT_PAGE);
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // The objects move when the key is released.
        if (IsTopLevelSelection())
            FinishTracking();
        break;
    default: break;
    }
    CScrollView::OnKeyUp(nChar, nRepCnt, nFlags);
}

namespace
{
// Tab visits the page's own objects that show: no project, no annotation, nothing inside a
// group.
BOOL IsTabStop(CDrawable* obj)
{
    return obj != nullptr && !obj->IsProject() && obj->m_parent != nullptr && obj->GetProject() == obj->m_parent &&
           obj->IsVisible() && !obj->IsKindOf(RUNTIME_CLASS(CAnnotationText));
}

BOOL AnyTabStop(CDrawable* obj, void*)
{
    return IsTabStop(obj);
}

struct CTabWalk {
    CDrawable* selected;
    BOOL passed;
};

// The first stop after the selected object in the walk's direction.
BOOL TabStopAfter(CDrawable* obj, void* data)
{
    CTabWalk* walk = static_cast<CTabWalk*>(data);
    if (obj == walk->selected)
    {
        walk->passed = TRUE;
        return FALSE;
    }
    return walk->passed && IsTabStop(obj);
}
} // namespace

BOOL CPapersetView::SelectNextObject(BOOL forward)
{
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return FALSE;
    CDrawable* found = nullptr;
    if (CDrawable* first = m_selection.GetFirstChild())
    {
        CTabWalk walk{first, FALSE};
        found = page->FindFirst(TabStopAfter, &walk, forward);
    }
    if (!found)
        found = page->FindFirst(AnyTabStop, nullptr, forward);
    if (!found)
        return FALSE;
    ClearSelection();
    SelectObject(found, 0);
    DrawSelectionTrackers(TRUE);
    m_mode = MODE_SELECT;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void CPapersetView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ClearSelection();
    m_mode = MODE_IDLE;
    CScrollView::OnHScroll(nSBCode, nPos, pScrollBar);
    CClientDC dc(this);
    DrawGuidelines(&dc);
    RedrawRulers();
}

void CPapersetView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ClearSelection();
    m_mode = MODE_IDLE;
    CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
    CClientDC dc(this);
    DrawGuidelines(&dc);
    RedrawRulers();
}

// ---------------------------------------------------------------------------------------------
// Guidelines and snapping

int CPapersetView::HitTestGuideline(CPoint point, int* index, BOOL snap)
{
    return m_guides.HitTest(point, index, snap, GetGuideSnapTolerance(), GetViewScale());
}

void CPapersetView::DrawGuidelines(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    m_guides.Draw(dc, client, m_pageOffset, CScrollView::GetScrollPosition(), GetViewScale());
}

void CPapersetView::DrawGuidelineFeedback(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    m_guides.DrawFeedback(dc, client, GetPageOriginPixels() - CScrollView::GetScrollPosition());
}

void CPapersetView::BeginGuidelineDrag(BOOL horizontal)
{
    ClearSelection();
    m_mode = MODE_GUIDE;
    m_hoverCode = m_guides.BeginDrag(horizontal);
    // The drag runs to the release wherever the pointer goes.
    SetCapture();
}

BOOL CPapersetView::PickUpGuideAt(CPoint point)
{
    int index = -1;
    int hit = HitTestGuideline(point, &index, FALSE);
    if (hit == GUIDE_HIT_NONE)
        return FALSE;
    BOOL horizontal = hit == GUIDE_HIT_HORIZONTAL;
    m_guides.Remove(horizontal, index);
    BeginGuidelineDrag(horizontal);
    // The line follows from where it was taken, so that a click without motion puts it back
    // at the press rather than dropping it.
    m_guides.m_dragPos = horizontal ? point.y : point.x;
    RedrawRect(FALSE, CRect(0, 0, 0, 0));
    CClientDC dc(this);
    dc.SetROP2(R2_NOT);
    DrawGuidelineFeedback(&dc);
    dc.SetROP2(R2_COPYPEN);
    return TRUE;
}

void CPapersetView::SnapMoveSelection(const CRect& rect, BOOL pointer)
{
    CPoint mark(m_snapMark[0], m_snapMark[1]);
    CSnapContext snap(m_guides, m_snapOn, m_snapSize, mark, GetGuideSnapTolerance(), GetViewScale());
    snap.SnapMoveSelection(m_selection, rect, pointer);
    m_snapMark[0] = mark.x;
    m_snapMark[1] = mark.y;
}

int CPapersetView::SnapCoordinate(int value, BOOL horizontal)
{
    CPoint mark(m_snapMark[0], m_snapMark[1]);
    CSnapContext snap(m_guides, m_snapOn, m_snapSize, mark, GetGuideSnapTolerance(), GetViewScale());
    return snap.SnapCoordinate(value, horizontal);
}

void CPapersetView::OnAddGuidelinesAtMargins()
{
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    AddGuidelinesAtMargins(m_guides, page);
    CClientDC dc(this);
    DrawScreen(&dc);
}

void CPapersetView::OnUpdateAddGuidelinesAtMargins(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetCurrentProjectPage() != nullptr && CanAddGuidelinesAtMargins());
}

void CPapersetView::OnRemoveAllGuidelines()
{
    RemoveAllGuidelines(m_guides);
    RedrawRect(FALSE, CRect(0, 0, 0, 0));
}

void CPapersetView::OnUpdateRemoveAllGuidelines(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanRemoveAllGuidelines(m_guides));
}

void CPapersetView::OnRemoveGuideline()
{
    RemoveMenuGuideline(m_guides);
    RedrawRect(FALSE, CRect(0, 0, 0, 0));
}
