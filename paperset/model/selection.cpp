#include "selection.h"

#include "headline.h"
#include "model_host.h"
#include "tracker.h"

namespace
{
CSelectionHost* g_selectionHost = nullptr;

CContainer* ParentContainer(CDrawable* object)
{
    CDrawable* parent = object->m_parent;
    return parent && parent->IsKindOf(RUNTIME_CLASS(CContainer)) ? static_cast<CContainer*>(parent)
                                                                 : nullptr;
}

int CurrentEdge(const CRect& rect, void (CTracker::*setter)(int))
{
    if (setter == &CTracker::SetLeft)
        return rect.left;
    if (setter == &CTracker::SetRight)
        return rect.right;
    if (setter == &CTracker::SetTop)
        return rect.top;
    return rect.bottom;
}

CRect Unite(const CRect& a, const CRect& b)
{
    CRect united;
    UnionRect(&united, &a, &b);
    return united;
}
} // namespace

void SetSelectionHost(CSelectionHost* host)
{
    g_selectionHost = host;
}

CSelectionHost* GetSelectionHost()
{
    return g_selectionHost;
}

CSelection::CSelection() : m_sources(10), m_action(-1), m_role(-1) {}

CSelection::CSelection(const CContainer& source) : m_sources(10), m_action(-1), m_role(SELECTION_CLIPBOARD)
{
    for (POSITION pos = source.m_children.GetHeadPosition(); pos;)
    {
        const CDrawable* child = static_cast<const CDrawable*>(source.m_children.GetNext(pos));
        if (CDrawable* copy = child->Clone())
            m_children.AddTail(copy);
    }
}

CSelection::~CSelection()
{
    if (m_role == SELECTION_LIVE)
        m_children.RemoveAll();
    m_sources.RemoveAll();
}

CDrawable* CSelection::Clone() const
{
    return nullptr;
}

std::vector<CDrawable*> CSelection::Listed() const
{
    std::vector<CDrawable*> list;
    for (POSITION pos = m_children.GetHeadPosition(); pos;)
        list.push_back(static_cast<CDrawable*>(m_children.GetNext(pos)));
    return list;
}

void CSelection::DrawTracker(CDC* dc, BOOL show)
{
    DrawTrackers(dc, show);
}

void CSelection::DrawTrackers(CDC* dc, BOOL show)
{
    for (CDrawable* object : Listed())
        object->DrawTracker(dc, show);
}

int CSelection::CountObjects()
{
    return m_children.GetCount();
}

void CSelection::Assign(const CContainer& source)
{
    if (m_role == SELECTION_LIVE)
        m_children.RemoveAll();
    DeleteAll();
    CopyFrom(&source);
    for (POSITION pos = source.m_children.GetHeadPosition(); pos;)
    {
        const CDrawable* child = static_cast<const CDrawable*>(source.m_children.GetNext(pos));
        if (CDrawable* copy = child->Clone())
            m_children.AddTail(copy);
    }
    m_sources.RemoveAll();
    if (m_role == SELECTION_SNAPSHOT)
    {
        for (POSITION pos = source.m_children.GetHeadPosition(); pos;)
            m_sources.AddTail(source.m_children.GetNext(pos));
    }
}

void CSelection::Select(CDrawable* obj)
{
    DeselectAll();
    AddToSelection(obj);
}

void CSelection::AddToSelection(CDrawable* obj)
{
    m_children.AddTail(obj);
    obj->CreateTracker();
}

void CSelection::DeselectAll()
{
    for (CDrawable* object : Listed())
        object->DeleteTracker();
    m_children.RemoveAll();
}

void CSelection::CreateTrackers()
{
    for (CDrawable* object : Listed())
        object->CreateTracker();
}

void CSelection::AddAll(const CContainer& source)
{
    for (POSITION pos = source.m_children.GetHeadPosition(); pos;)
        m_children.AddTail(source.m_children.GetNext(pos));
}

void CSelection::ForEachSelected(DrawableCallback fn, void* data)
{
    for (CDrawable* object : Listed())
        fn(object, data);
}

CDrawable* CSelection::GetFirstChild()
{
    return CountObjects() == 0 ? nullptr : static_cast<CDrawable*>(m_children.GetHead());
}

void CSelection::DeleteSelected()
{
    for (CDrawable* object : Listed())
    {
        if (CContainer* parent = ParentContainer(object))
        {
            parent->Remove(object);
            delete object;
        }
    }
}

BOOL CSelection::AddAllToPage()
{
    CDrawable* current = HostCurrentPage();
    CContainer* page = current && current->IsKindOf(RUNTIME_CLASS(CContainer))
                           ? static_cast<CContainer*>(current)
                           : nullptr;
    if (!page || m_children.IsEmpty())
        return FALSE;
    for (CDrawable* object : Listed())
        page->AddTail(object);
    return TRUE;
}

void CSelection::BringForward(BOOL far)
{
    for (CDrawable* object : Listed())
    {
        if (CContainer* parent = ParentContainer(object))
            parent->Reorder(object, TRUE, far);
    }
}

void CSelection::SendBackward(BOOL far)
{
    for (CDrawable* object : Listed())
    {
        if (CContainer* parent = ParentContainer(object))
            parent->Reorder(object, FALSE, far);
    }
}

void CSelection::RestoreGeometry()
{
    POSITION clonePos = m_children.GetHeadPosition();
    POSITION sourcePos = m_sources.GetHeadPosition();
    while (clonePos && sourcePos)
    {
        CDrawable* clone = static_cast<CDrawable*>(m_children.GetNext(clonePos));
        CDrawable* source = static_cast<CDrawable*>(m_sources.GetNext(sourcePos));
        source->SetBounds(clone->GetBounds());
        source->SetOffset(clone->GetOffset());
        source->SetScale(clone->GetScale());
        source->SetAngle(clone->GetAngle());
    }
}

void CSelection::RestoreAttributes()
{
    POSITION clonePos = m_children.GetHeadPosition();
    POSITION sourcePos = m_sources.GetHeadPosition();
    while (clonePos && sourcePos)
    {
        CDrawable* clone = static_cast<CDrawable*>(m_children.GetNext(clonePos));
        CDrawable* source = static_cast<CDrawable*>(m_sources.GetNext(sourcePos));
        source->CopyAttributes(clone);
        source->CopyTypeAttributes(clone);
        // Text Effects changes the internal margins and a shaped text's shape as well.
        source->SetMargins(clone->GetMargins());
        if (source->IsKindOf(RUNTIME_CLASS(CHeadline)) && clone->IsKindOf(RUNTIME_CLASS(CHeadline)))
            static_cast<CHeadline*>(source)->CopyShape(static_cast<CHeadline*>(clone));
    }
    RestoreGeometry();
}

void CSelection::DeleteSources()
{
    POSITION clonePos = m_children.GetHeadPosition();
    while (clonePos && !m_sources.IsEmpty())
    {
        m_children.GetNext(clonePos);
        CDrawable* source = static_cast<CDrawable*>(m_sources.RemoveHead());
        if (CContainer* parent = ParentContainer(source))
        {
            parent->Remove(source);
            delete source;
        }
    }
    m_sources.RemoveAll();
}

CRect CSelection::GetTrackersRect(int dx, int dy)
{
    CRect result(0, 0, 0, 0);
    for (CDrawable* object : Listed())
        result = Unite(result, object->GetTrackerPixelRect());
    result.OffsetRect(dx, dy);
    return result;
}

CRect CSelection::GetInvalidRect(int dx, int dy)
{
    CRect result = Unite(GetTrackersRect(dx, dy), GetPixelRect());
    result.right += 1;
    result.bottom += 1;
    return result;
}

CRect CSelection::GetSnappedRect(CPoint offset, int flag)
{
    // Trackers are kept in page pixels, the frame the view snaps in: the scroll position does
    // not enter.
    CRect rect = GetTrackersRect(0, 0);
    CSelectionHost* host = GetSelectionHost();
    if (!host)
        return rect;
    rect.OffsetRect(offset.x, offset.y);
    return host->SnapRect(rect, flag);
}

int CSelection::HitTestHandles(CPoint point)
{
    std::vector<CDrawable*> list = Listed();
    if (list.size() == 1)
    {
        CTracker* tracker = list[0]->GetTracker();
        return tracker ? tracker->HitTest(point) : HANDLE_NONE;
    }
    for (CDrawable* object : list)
    {
        CTracker* tracker = object->GetTracker();
        if (tracker && tracker->HitTest(point) == HANDLE_MOVE)
            return HANDLE_MOVE;
    }
    return HANDLE_NONE;
}

void CSelection::RotateTracker(CPoint point)
{
    CDrawable* first = GetFirstChild();
    if (first && first->GetTracker())
        first->GetTracker()->AngleFromPoint(point);
}

void CSelection::OffsetTrackers(CPoint offset)
{
    for (CDrawable* object : Listed())
    {
        if (CTracker* tracker = object->GetTracker())
            tracker->OffsetBy(offset.x, offset.y);
    }
}

int CSelection::MoveTrackers(CPoint offset, BOOL movePointer)
{
    CSelectionHost* host = GetSelectionHost();
    if (host)
        host->ShowTrackers(FALSE);
    OffsetTrackers(offset);
    if (host)
        host->ShowTrackers(TRUE);
    if (movePointer && host)
        return host->MovePointer(offset);
    return 0;
}

void CSelection::ApplyTrackers()
{
    for (CDrawable* object : Listed())
    {
        if (CTracker* tracker = object->GetTracker())
            tracker->ApplyTo(object);
        if (CSelectionHost* host = GetSelectionHost())
            host->SetModified();
    }
}

void CSelection::SetTrackerEdge(int value, BOOL horizontal, void (CTracker::*setter)(int))
{
    CDrawable* first = GetFirstChild();
    CTracker* tracker = first ? first->GetTracker() : nullptr;
    if (!tracker)
        return;
    CSelectionHost* host = GetSelectionHost();
    int edge = value;
    if (host)
    {
        // While snapping the edge goes where the snapping puts it; an edge already there stays.
        BOOL snapping = FALSE;
        int snapped = host->SnapCoordinate(value, horizontal, &snapping);
        if (snapping)
            edge = snapped;
        if (edge == CurrentEdge(tracker->GetRect(), setter))
            return;
        host->ShowTrackers(FALSE);
    }
    (tracker->*setter)(edge);
    if (host)
        host->ShowTrackers(TRUE);
}

void CSelection::SetTrackerLeft(int value)
{
    SetTrackerEdge(value, TRUE, &CTracker::SetLeft);
}

void CSelection::SetTrackerRight(int value)
{
    SetTrackerEdge(value, TRUE, &CTracker::SetRight);
}

void CSelection::SetTrackerTop(int value)
{
    SetTrackerEdge(value, FALSE, &CTracker::SetTop);
}

void CSelection::SetTrackerBottom(int value)
{
    SetTrackerEdge(value, FALSE, &CTracker::SetBottom);
}
