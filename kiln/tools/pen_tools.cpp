// The pen tools' presses over the current path collection.
#include "kiln/tools/pen_tools.h"

#include "kiln/document/path_collection.h"

#include <cstdint>
#include <initializer_list>

namespace
{

CIntPoint Truncated(CRealPoint p)
{
    return CIntPoint(static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
}

bool InsideImageBox(const CAnchorPoint& anchor, CIntPoint p)
{
    const CIntRect box = anchor.GetImageBox();
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// The loops of the presses: a step for every change of the cursor's image position until the
// button is released. The select-node loops also let the background refresh run on every pass
// and scroll the view when the cursor leaves the content rectangle; the paths (and the
// feedback, when there is one) are erased before the scroll and drawn again after it.
struct CTrackLoop
{
    IPenToolWindow* window = nullptr;
    CPathCollection* collection = nullptr;
    CIntRect* clip = nullptr;
    bool selectNode = false;
    void (*feedback)(void* context) = nullptr;
    void* context = nullptr;

    template <class TStep>
    void Run(CIntPoint click, TStep step)
    {
        CRealPoint last = window->ViewPointToImageReal(click);
        while (window->IsLeftButtonDown())
        {
            const CIntPoint cursor = window->GetCursorPosition();
            if (selectNode)
                Scroll(cursor);
            const CRealPoint image = window->ViewPointToImageReal(cursor);
            if (image != last)
            {
                step(cursor, image, image - last);
                last = image;
            }
            if (selectNode)
                window->RefreshStep(feedback, context);
        }
    }

    void Scroll(CIntPoint cursor)
    {
        const CIntPoint delta = window->GetAutoScrollDelta(cursor);
        if (delta == CIntPoint(0, 0))
            return;
        if (feedback)
            feedback(context);
        collection->DrawAll(window, *clip);
        window->ScrollBy(delta);
        *clip = window->GetContentRect();
        collection->DrawAll(window, *clip);
        if (feedback)
            feedback(context);
    }
};

CTrackLoop MakeLoop(IPenToolWindow* window, CPathCollection* collection, CIntRect* clip,
                    bool selectNode)
{
    CTrackLoop loop;
    loop.window = window;
    loop.collection = collection;
    loop.clip = clip;
    loop.selectNode = selectNode;
    return loop;
}

void DragNewHandlesIn(IPenToolWindow* window, CIntPoint click, int pathIndex, int anchorIndex,
                      CIntRect* clip, bool selectNode)
{
    CPathCollection* collection = window->GetCurrentPathCollection();
    CPath* path = collection ? collection->GetPath(pathIndex) : nullptr;
    CAnchorPoint* anchor = path ? path->GetAnchor(anchorIndex) : nullptr;
    if (!anchor)
        return;
    const CRealPoint a0 = anchor->GetAnchor();
    bool started = false;
    MakeLoop(window, collection, clip, selectNode)
        .Run(click,
             [&](CIntPoint, CRealPoint image, CRealPoint)
             {
                 if (!started)
                 {
                     // A press that stays in the box is a click: the anchor stays a corner.
                     // Leaving it only starts the drag.
                     started = !InsideImageBox(*anchor, Truncated(image));
                     return;
                 }
                 const bool alt = window->IsAltDown();
                 const CRealPoint d = image - a0;
                 path->DrawAroundAnchor(window, *clip, anchorIndex);
                 anchor->SetOutHandle(d);
                 if (!alt)
                     anchor->SetInHandle(-d);
                 path->DrawAroundAnchor(window, *clip, anchorIndex);
             });
}

void DragAnchorHandleIn(IPenToolWindow* window, CIntPoint click, int pathIndex, int anchorIndex,
                        CIntRect* clip)
{
    CPathCollection* collection = window->GetCurrentPathCollection();
    CPath* path = collection ? collection->GetPath(pathIndex) : nullptr;
    CAnchorPoint* anchor = path ? path->GetAnchor(anchorIndex) : nullptr;
    if (!anchor)
        return;
    const CRealPoint a0 = anchor->GetAnchor();
    const int dragged = anchor->NearerHandle(window->ViewPointToImageReal(click));
    MakeLoop(window, collection, clip, true)
        .Run(click,
             [&](CIntPoint, CRealPoint image, CRealPoint)
             {
                 const CRealPoint d = image - a0;
                 path->DrawAroundAnchor(window, *clip, anchorIndex);
                 const CRealPoint other =
                     dragged == PART_IN_HANDLE ? anchor->GetOutHandle() : anchor->GetInHandle();
                 CRealPoint turned = other;
                 const double length = CRealPoint::Length(d);
                 if (anchor->GetKind() == ANCHOR_SYMMETRICAL && length != 0.0)
                     turned = CRealPoint::MultiplyScalar(-d, CRealPoint::Length(other) / length);
                 if (dragged == PART_IN_HANDLE)
                 {
                     anchor->SetInHandle(d);
                     anchor->SetOutHandle(turned);
                 }
                 else
                 {
                     anchor->SetOutHandle(d);
                     anchor->SetInHandle(turned);
                 }
                 anchor->SetShown(1);
                 path->DrawAroundAnchor(window, *clip, anchorIndex);
             });
}

// The neighbours' handles facing an anchor: the previous anchor's out-handle and the next
// anchor's in-handle, the last anchor coming before anchor 0 on a closed path.
int PreviousAnchor(const CPath& path, int i)
{
    if (i > 0)
        return i - 1;
    return path.IsClosed() && path.GetCount() > 1 ? path.GetCount() - 1 : -1;
}

int NextAnchor(const CPath& path, int i)
{
    if (i + 1 < path.GetCount())
        return i + 1;
    return path.IsClosed() && path.GetCount() > 1 ? 0 : -1;
}

void SetHandleFlag(IPenToolWindow* window, CAnchorPoint* anchor, bool in, bool shown)
{
    anchor->Draw(window);
    if (in)
        anchor->SetShowInHandle(1);
    else
        anchor->SetShowOutHandle(1);
    if (shown)
        anchor->SetShown(1);
    anchor->Draw(window);
}

// An anchor at p into segment s, the handles of both halves fitted to the old curve. The
// anchors whose handles change are erased before and drawn after, so that what shows of them
// stays right. False (nothing changed) out of memory.
bool SplitSegment(IPenToolWindow* window, CPath* path, int s, double t, CRealPoint p,
                  const CIntRect& clip, bool selectNew)
{
    const CRealPoint q1 = path->PointAt(s, t / 3.0);
    const CRealPoint q2 = path->PointAt(s, 2.0 * t / 3.0);
    const CRealPoint q3 = path->PointAt(s, t + (1.0 - t) / 3.0);
    const CRealPoint q4 = path->PointAt(s, t + 2.0 * (1.0 - t) / 3.0);
    CAnchorPoint* start = path->GetAnchor(s);
    CAnchorPoint* end = path->GetAnchor(path->SegmentEnd(s));
    path->DrawSegment(window, clip, s);
    start->Draw(window);
    if (end != start)
        end->Draw(window);
    const bool inserted = path->InsertAnchor(p, s + 1);
    if (inserted)
    {
        if (selectNew)
            path->GetAnchor(s + 1)->SetSelected(1);
        path->FitSplitHandles(s, q1, q2);
        path->FitSplitHandles(s + 1, q3, q4);
    }
    start->Draw(window);
    if (end != start)
        end->Draw(window);
    if (!inserted)
    {
        path->DrawSegment(window, clip, s);
        return false;
    }
    path->DrawAroundAnchor(window, clip, s + 1);
    return true;
}

// The first active path with a segment under the click whose only selected anchor is not one
// of its ends (a click there extends the path instead).
bool HitSplittableSegment(IPenToolWindow* window, const CPathCollection& collection,
                          CIntPoint click, int* pathIndex, int* segment, double* t)
{
    for (int i = 0; i < collection.GetCount(); ++i)
    {
        const CPath* path = collection.GetPath(i);
        if (!path->IsActive() || path->OnlyFirstSelected() || path->OnlyLastSelected())
            continue;
        if (path->HitCurve(click, window, segment, t))
        {
            *pathIndex = i;
            return true;
        }
    }
    return false;
}

void ClosePath(IPenToolWindow* window, CPathCollection* collection, int pathIndex, int hit,
               const CIntRect& clip, bool shift)
{
    CPath* path = collection->GetPath(pathIndex);
    collection->UnshowAnchors(window);
    collection->SelectPath(pathIndex, shift);
    path->SetActive(0);
    path->DrawAroundAnchor(window, clip, hit);
    path->SetClosed(1);
    path->SetEnded(1);
    path->SetActive(1);
    path->GetAnchor(hit)->SetSelected(1);
    path->DrawAroundAnchor(window, clip, hit);
    collection->ShowAllAnchors(window);
    SetHandleFlag(window, path->GetAnchor(1), true, false);
    SetHandleFlag(window, path->GetAnchor(path->GetCount() - 1), false, false);
}

void PenSplit(IPenToolWindow* window, CPathCollection* collection, CIntPoint click, int pathIndex,
              int s, double t, CRealPoint p, CIntRect* clip, bool shift)
{
    CPath* path = collection->GetPath(pathIndex);
    collection->UnshowAnchors(window);
    collection->SelectPath(pathIndex, shift);
    if (!SplitSegment(window, path, s, t, p, *clip, true))
    {
        collection->ShowAllAnchors(window);
        window->ReportSystemError();
        return;
    }
    collection->ShowAllAnchors(window);
    DragNewHandlesIn(window, click, pathIndex, s + 1, clip, false);
}

void PenExtend(IPenToolWindow* window, CPathCollection* collection, CIntPoint click, CRealPoint p,
               CIntRect* clip, bool shift)
{
    int pathIndex = 0, anchorIndex = 0;
    if (!collection->AddAnchorToExtendablePath(p, &pathIndex, &anchorIndex))
    {
        window->ReportSystemError();
        return;
    }
    CPath* path = collection->GetPath(pathIndex);
    collection->UnshowAnchors(window);
    path->SetActive(0);
    collection->SelectPath(pathIndex, shift);
    CAnchorPoint* neighbour = nullptr;
    if (anchorIndex == 0 && path->GetCount() >= 2)
    {
        neighbour = path->GetAnchor(1);
        SetHandleFlag(window, neighbour, true, true);
    }
    else if (anchorIndex > 0)
    {
        neighbour = path->GetAnchor(anchorIndex - 1);
        SetHandleFlag(window, neighbour, false, true);
    }
    path->GetAnchor(anchorIndex)->SetSelected(1);
    path->DrawAroundAnchor(window, *clip, anchorIndex);
    DragNewHandlesIn(window, click, pathIndex, anchorIndex, clip, false);
    if (neighbour)
    {
        neighbour->Draw(window);
        neighbour->SetShown(0);
        neighbour->SetShowInHandle(0);
        neighbour->SetShowOutHandle(0);
    }
    collection->ShowAllAnchors(window);
    collection->UpdateThumbnail();
}

void DeleteAnchor(IPenToolWindow* window, CPathCollection* collection, int pathIndex, int k,
                  const CIntRect& clip)
{
    CPath* path = collection->GetPath(pathIndex);
    const int n = path->GetCount();
    path->DrawAroundAnchor(window, clip, k);
    if (n >= 3)
    {
        const bool opens = path->IsClosed() && n == 3;
        int joined = k;
        collection->RemoveAnchor(pathIndex, &joined);
        if (opens)
            path->SetClosed(0);
        else
            path->DrawSegment(window, clip, joined);
        return;
    }
    if (n == 2)
        path->DrawAnchor(window, 1 - k);
    collection->RemovePath(pathIndex);
}

// The band's XOR outline, also drawn again where a refresh step repainted.
struct CRubberBand
{
    IPenToolWindow* window = nullptr;
    CIntRect* clip = nullptr;
    CIntRect band;

    static void Draw(void* context)
    {
        auto* self = static_cast<CRubberBand*>(context);
        IPenToolWindow* w = self->window;
        w->BeginPathDrawing();
        w->SaveDrawState();
        w->IntersectClip(*self->clip);
        w->DrawXorRect(w->ImageRectToView(self->band));
        w->RestoreDrawState();
        w->EndPathDrawing();
    }
};

void RubberBand(IPenToolWindow* window, CPathCollection* collection, CIntPoint click,
                CIntRect* clip, bool shift)
{
    if (!shift)
        collection->HideAnchors(window);
    const CIntPoint start = window->ViewPointToImage(click);
    CRubberBand band;
    band.window = window;
    band.clip = clip;
    band.band = CIntRect(start, start);
    CRubberBand::Draw(&band);
    CTrackLoop loop = MakeLoop(window, collection, clip, true);
    loop.feedback = &CRubberBand::Draw;
    loop.context = &band;
    loop.Run(click,
             [&](CIntPoint cursor, CRealPoint, CRealPoint)
             {
                 const CIntRect next(start, window->ViewPointToImage(cursor));
                 if (next.left == band.band.left && next.top == band.band.top &&
                     next.right == band.band.right && next.bottom == band.band.bottom)
                     return;
                 CRubberBand::Draw(&band);
                 band.band = next;
                 CRubberBand::Draw(&band);
             });
    CRubberBand::Draw(&band);
    collection->SelectAnchorsInRect(window, window->ImageRectToView(band.band), shift);
}

void ReshapeSegment(IPenToolWindow* window, CPathCollection* collection, CIntPoint click,
                    int pathIndex, int s, double t, CIntRect* clip)
{
    CPath* path = collection->GetPath(pathIndex);
    collection->SelectPath(pathIndex, false);
    CAnchorPoint* a = path->GetAnchor(s);
    CAnchorPoint* b = path->GetAnchor(path->SegmentEnd(s));
    SetHandleFlag(window, a, false, true);
    SetHandleFlag(window, b, true, true);
    const bool forceMidpoint = a->IsStraightJoin(*b);
    auto drawParts = [&]
    {
        path->DrawSegment(window, *clip, s);
        a->Draw(window);
        b->Draw(window);
    };
    MakeLoop(window, collection, clip, true)
        .Run(click,
             [&](CIntPoint, CRealPoint image, CRealPoint)
             {
                 drawParts();
                 a->ReshapeThrough(*b, t, image, forceMidpoint);
                 drawParts();
             });
    for (CAnchorPoint* anchor : {a, b})
    {
        anchor->Draw(window);
        anchor->SetShown(0);
        anchor->SetShowInHandle(0);
        anchor->SetShowOutHandle(0);
    }
}

void MoveActivePaths(IPenToolWindow* window, CPathCollection* collection, CIntPoint click,
                     int pathIndex, CIntRect* clip, bool shift)
{
    collection->SelectPath(pathIndex, shift);
    bool first = true;
    MakeLoop(window, collection, clip, true)
        .Run(click,
             [&](CIntPoint, CRealPoint, CRealPoint delta)
             {
                 // With Alt the copies move and the paths they were made from stay.
                 if (first && window->IsAltDown())
                     collection->DuplicateActivePaths(window, *clip);
                 first = false;
                 collection->DrawActive(window, *clip);
                 collection->OffsetActivePaths(delta);
                 collection->DrawActive(window, *clip);
             });
}

} // namespace

namespace pen_tools
{

void DragNewHandles(IPenToolWindow* window, CIntPoint click, int path, int anchor)
{
    CIntRect clip = window->GetContentRect();
    DragNewHandlesIn(window, click, path, anchor, &clip, false);
}

void DragAnchorHandle(IPenToolWindow* window, CIntPoint click, int path, int anchor)
{
    CIntRect clip = window->GetContentRect();
    DragAnchorHandleIn(window, click, path, anchor, &clip);
}

void SelectAnchorOnClick(IPenToolWindow* window, int pathIndex, int anchorIndex)
{
    CPathCollection* collection = window->GetCurrentPathCollection();
    CPath* path = collection ? collection->GetPath(pathIndex) : nullptr;
    CAnchorPoint* anchor = path ? path->GetAnchor(anchorIndex) : nullptr;
    if (!anchor)
        return;
    if (window->IsShiftDown())
    {
        anchor->Draw(window);
        anchor->SetSelected(!anchor->IsSelected());
        anchor->SetShown(1);
        anchor->Draw(window);
        return;
    }
    const bool wasSelected = anchor->IsSelected() != 0;
    if (!path->HasSelected() || !wasSelected)
        collection->HideAnchors(window);
    // Already selected: the group stays as it is, to be dragged by any of its anchors.
    if (wasSelected)
        return;
    anchor->Draw(window);
    anchor->SetSelected(1);
    anchor->SetShown(1);
    const int previous = PreviousAnchor(*path, anchorIndex);
    const int next = NextAnchor(*path, anchorIndex);
    if (previous >= 0 && previous != anchorIndex)
        SetHandleFlag(window, path->GetAnchor(previous), false, false);
    if (next >= 0 && next != anchorIndex)
        SetHandleFlag(window, path->GetAnchor(next), true, false);
    anchor->Draw(window);
}

void PenToolPress(IPenToolWindow* window, CIntPoint click)
{
    if (!window->GetCurrentPathCollection() && !window->AddPathCollection())
    {
        window->ReportSystemError();
        return;
    }
    CPathCollection* collection = window->GetCurrentPathCollection();
    if (!collection || !window->RecordPathUndo())
    {
        window->ReportSystemError();
        return;
    }
    const CRealPoint p = window->ViewPointToImageReal(click);
    CIntRect clip = window->GetContentRect();
    const bool shift = window->IsShiftDown();
    int pathIndex = 0, anchorIndex = 0, segment = 0;
    double t = 0.0;
    if (collection->HitFirstAnchorOfActivePaths(click, window, &pathIndex, &anchorIndex) ||
        collection->HitLastAnchorOfActivePaths(click, window, &pathIndex, &anchorIndex))
        ClosePath(window, collection, pathIndex, anchorIndex, clip, shift);
    else if (HitSplittableSegment(window, *collection, click, &pathIndex, &segment, &t))
        PenSplit(window, collection, click, pathIndex, segment, t, p, &clip, shift);
    else
        PenExtend(window, collection, click, p, &clip, shift);
    window->RefreshMenuState();
}

void AddNodeToolPress(IPenToolWindow* window, CIntPoint click)
{
    CPathCollection* collection = window->GetCurrentPathCollection();
    if (!collection || !window->RecordPathUndo())
    {
        window->ReportSystemError();
        return;
    }
    const CIntRect clip = window->GetContentRect();
    int pathIndex = 0, index = 0;
    double t = 0.0;
    if (!window->IsAltDown())
    {
        // A split that cannot have its anchor leaves the segment as it was.
        if (collection->HitCurve(click, window, &pathIndex, &index, &t))
            SplitSegment(window, collection->GetPath(pathIndex), index, t,
                         window->ViewPointToImageReal(click), clip, false);
    }
    else
    {
        AnchorPart part = PART_ANCHOR;
        if (collection->HitAnchor(click, window, true, &pathIndex, &index, &part))
            DeleteAnchor(window, collection, pathIndex, index, clip);
    }
    window->RefreshMenuState();
}

void SelectNodeToolPress(IPenToolWindow* window, CIntPoint click)
{
    CPathCollection* collection = window->GetCurrentPathCollection();
    if (!collection || !window->RecordPathUndo())
        return;
    window->BeginPathDrawing();
    CIntRect clip = window->GetContentRect();
    const bool alt = window->IsAltDown();
    const bool control = window->IsControlDown();
    const bool shift = window->IsShiftDown();
    int pathIndex = 0, index = 0;
    AnchorPart part = PART_ANCHOR;
    double t = 0.0;
    const bool anchorHit =
        collection->HitAnchor(click, window, !alt && !control, &pathIndex, &index, &part) &&
        collection->GetPath(pathIndex)->IsActive();
    if (anchorHit && part == PART_ANCHOR)
    {
        SelectAnchorOnClick(window, pathIndex, index);
        CPath* path = collection->GetPath(pathIndex);
        if (control)
        {
            path->SetActive(1);
            path->ShowAllAnchors(window);
        }
        else if (path->GetAnchor(index)->IsShown())
        {
            path->SetActive(1);
            if (alt)
                DragNewHandlesIn(window, click, pathIndex, index, &clip, true);
            else
                MakeLoop(window, collection, &clip, true)
                    .Run(click,
                         [&](CIntPoint, CRealPoint, CRealPoint delta)
                         {
                             collection->DrawSelectedParts(window, clip);
                             collection->OffsetSelectedAnchors(delta);
                             collection->DrawSelectedParts(window, clip);
                         });
            collection->ShowAllAnchors(window);
        }
    }
    else if (anchorHit)
    {
        SelectAnchorOnClick(window, pathIndex, index);
        collection->GetPath(pathIndex)->SetActive(1);
        DragAnchorHandleIn(window, click, pathIndex, index, &clip);
    }
    else if (!collection->HitCurve(click, window, &pathIndex, &index, &t))
    {
        RubberBand(window, collection, click, &clip, shift);
        window->EndPathDrawing();
        window->RefreshMenuState();
        return;
    }
    else
    {
        collection->UnshowAnchors(window);
        if (alt && collection->GetPath(pathIndex)->IsActive())
            ReshapeSegment(window, collection, click, pathIndex, index, t, &clip);
        else
            MoveActivePaths(window, collection, click, pathIndex, &clip, shift);
        collection->ShowAllAnchors(window);
    }
    collection->UpdateThumbnail();
    window->EndPathDrawing();
    window->RefreshMenuState();
}

bool DeletePathSelection(IPenToolWindow* window)
{
    if (!window->GetCurrentPathCollection() || !window->RecordPathUndo())
        return false;
    CPathCollection* collection = window->GetCurrentPathCollection();
    collection->DeleteSelection(window, window->GetContentRect());
    window->RefreshMenuState();
    collection->UpdateThumbnail();
    return true;
}

} // namespace pen_tools
