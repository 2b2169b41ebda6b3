#include "arrange.h"

#include "paperset/model/container.h"
#include "paperset/model/project.h"
#include "paperset/model/selection.h"
#include "paperset/model/tracker.h"

namespace
{
CRect Unite(const CRect& a, const CRect& b)
{
    CRect united;
    UnionRect(&united, &a, &b);
    return united;
}

CRect AlignSelection(CSelection& selection, CSelection& undoCopy, CDrawable* page, AlignRequest request,
                     CPoint scroll)
{
    CRect before = selection.GetInvalidRect(scroll.x, scroll.y);
    undoCopy.Assign(selection);
    undoCopy.m_action = 2;
    undoCopy.m_label = "Align";
    selection.ForEachSelected(AlignObjectCallback, &request);
    if (page)
        page->UpdateOutput();
    selection.ForEachSelected(SyncTrackerCallback, nullptr);
    CRect after = selection.GetInvalidRect(scroll.x, scroll.y);
    return Unite(before, after);
}
} // namespace

void AlignObjectCallback(CDrawable* object, void* data)
{
    const AlignRequest* request = static_cast<const AlignRequest*>(data);
    if (request->reference == nullptr)
    {
        object->AlignTo(request->kind, CDoubleRect(request->value, request->value, request->value, request->value));
        return;
    }
    if (request->reference == object)
        return;
    CDoubleRect r = request->reference->IsKindOf(RUNTIME_CLASS(CProject)) ? request->reference->GetPageRect()
                                                                          : GetPageRectOf(request->reference);
    object->AlignTo(request->kind, r);
}

void SyncTrackerCallback(CDrawable* object, void*)
{
    CDoubleRect q = object->GetOutputRect();
    if (CTracker* tracker = object->GetTracker())
    {
        tracker->SetRect(CRect(RoundHalfUp(q.left), RoundHalfUp(q.top), RoundHalfUp(q.right), RoundHalfUp(q.bottom)));
        tracker->SetAngle(object->GetAngle());
    }
    CRgn outline;
    object->MakeOutlineRgn(outline);
}

CRect AlignSelectionToValue(CSelection& selection, CSelection& undoCopy, CDrawable* page, double value, int kind,
                            CPoint scroll)
{
    return AlignSelection(selection, undoCopy, page, AlignRequest{value, nullptr, kind}, scroll);
}

CRect AlignSelectionToObject(CSelection& selection, CSelection& undoCopy, CDrawable* page, CDrawable* reference,
                             int kind, CPoint scroll)
{
    return AlignSelection(selection, undoCopy, page, AlignRequest{0.0, reference, kind}, scroll);
}

CRect AlignSelectionEdge(CSelection& selection, CSelection& undoCopy, CDrawable* page, int kind, CPoint scroll)
{
    if (selection.CountObjects() == 1 && page != nullptr)
    {
        CDoubleRect p = page->GetPageRect();
        double value = kind == ALIGN_LEFT ? p.left : kind == ALIGN_TOP ? p.top : kind == ALIGN_RIGHT ? p.right : p.bottom;
        return AlignSelectionToValue(selection, undoCopy, page, value, kind, scroll);
    }
    return AlignSelectionToObject(selection, undoCopy, page, selection.GetFirstChild(), kind, scroll);
}

CRect CenterSelection(CSelection& selection, CSelection& undoCopy, CDrawable* page, int kind, CPoint scroll)
{
    CDrawable* reference = page;
    if (kind != ALIGN_CENTER && selection.CountObjects() >= 2)
        reference = selection.GetFirstChild();
    return AlignSelectionToObject(selection, undoCopy, page, reference, kind, scroll);
}

namespace
{
CRect Reorder(CSelection& selection, CSelection& undoCopy, BOOL front, CPoint scroll)
{
    if (front)
        selection.BringForward(TRUE);
    else
        selection.SendBackward(TRUE);
    // A snapshot owns its clones; a list of references (never passed here) would not.
    if (undoCopy.m_role == SELECTION_LIVE)
        undoCopy.m_children.RemoveAll();
    else
        undoCopy.DeleteAll();
    undoCopy.m_sources.RemoveAll();
    return selection.GetInvalidRect(scroll.x, scroll.y);
}
} // namespace

CRect BringSelectionToFront(CSelection& selection, CSelection& undoCopy, CPoint scroll)
{
    return Reorder(selection, undoCopy, TRUE, scroll);
}

CRect SendSelectionToBack(CSelection& selection, CSelection& undoCopy, CPoint scroll)
{
    return Reorder(selection, undoCopy, FALSE, scroll);
}

BOOL CanArrangeSelection(CSelection& selection)
{
    return selection.CountObjects() != 0;
}
