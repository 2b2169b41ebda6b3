// The drawing and hit tests of anchors, paths and path collections in a window that shows
// them.
#include "kiln/document/path_collection.h"
#include "kiln/document/path_view.h"

#include <cmath>
#include <vector>

namespace path_drawing
{

inline bool InBox(CIntPoint click, CIntPoint centre)
{
    return click.x >= centre.x - 3 && click.x <= centre.x + 3 && click.y >= centre.y - 3 &&
           click.y <= centre.y + 3;
}

inline bool InRect(CIntPoint p, const CIntRect& r)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

} // namespace path_drawing

// --- CAnchorPoint ---

int CAnchorPoint::GetViewSteps(const CAnchorPoint& next, IPathView* window, bool straightTest) const
{
    if (straightTest && HasStraightHandlesTo(next))
        return 1;
    const CIntPoint a = window->DocumentPointToView(m_anchor);
    const CIntPoint b = window->DocumentPointToView(next.m_anchor);
    const double dx = b.x - a.x, dy = b.y - a.y;
    return StepsForDistance(std::trunc(std::sqrt(dx * dx + dy * dy)));
}

CIntRect CAnchorPoint::GetViewBox(IPathView* window) const
{
    const CIntPoint p = window->DocumentPointToView(m_anchor);
    return CIntRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
}

bool CAnchorPoint::HitPart(CIntPoint click, IPathView* window, AnchorPart* part,
                           bool preferAnchor) const
{
    const bool anchor = path_drawing::InBox(click, window->DocumentPointToView(m_anchor));
    const bool out = path_drawing::InBox(click, window->DocumentPointToView(GetOutHandleEnd()));
    const bool in = path_drawing::InBox(click, window->DocumentPointToView(GetInHandleEnd()));
    AnchorPart found = PART_ANCHOR;
    if (preferAnchor)
        found = anchor ? PART_ANCHOR : out ? PART_OUT_HANDLE : PART_IN_HANDLE;
    else
        found = out ? PART_OUT_HANDLE : in ? PART_IN_HANDLE : PART_ANCHOR;
    if (!(anchor || out || in))
        return false;
    if (part)
        *part = found;
    return true;
}

namespace path_drawing
{

void DrawHandle(const CAnchorPoint& anchor, IPathView* window, CRealPoint end)
{
    window->SaveDrawState();
    window->SetClip(window->GetClientRect());
    const CIntPoint p = window->DocumentPointToView(anchor.GetAnchor());
    window->ExcludeClip(CIntRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2));
    const CIntPoint e = window->DocumentPointToView(end);
    const CIntRect box(e.x - 2, e.y - 2, e.x + 2, e.y + 2);
    window->DrawXorEllipsePen(box, 2);
    window->ExcludeClip(box);
    window->DrawXorLine(p, e);
    window->RestoreDrawState();
}

} // namespace path_drawing

void CAnchorPoint::DrawInHandle(IPathView* window) const
{
    path_drawing::DrawHandle(*this, window, GetInHandleEnd());
}

void CAnchorPoint::DrawOutHandle(IPathView* window) const
{
    path_drawing::DrawHandle(*this, window, GetOutHandleEnd());
}

void CAnchorPoint::Draw(IPathView* window) const
{
    window->BeginPathDrawing();
    window->SetClip(window->GetContentRect());
    const CIntPoint p = window->DocumentPointToView(m_anchor);
    if (m_selected)
    {
        window->DrawXorRect(GetViewBox(window));
        DrawInHandle(window);
        DrawOutHandle(window);
    }
    else if (m_shown)
    {
        window->InvertRectAt(CIntRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2));
        if (m_showInHandle)
            DrawInHandle(window);
        if (m_showOutHandle)
            DrawOutHandle(window);
    }
    window->EndPathDrawing();
}

// --- CPath ---

bool CPath::HitAnchor(CIntPoint click, IPathView* window, bool preferAnchor, int* index,
                      AnchorPart* part) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (GetAnchor(i)->HitPart(click, window, part, preferAnchor))
        {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

bool CPath::HitFirstAnchor(CIntPoint click, IPathView* window, int* index) const
{
    if (GetCount() < 2 || !GetAnchor(0)->HitPart(click, window, nullptr, true))
        return false;
    if (index)
        *index = 0;
    return true;
}

bool CPath::HitLastAnchor(CIntPoint click, IPathView* window, int* index) const
{
    if (GetCount() < 2 || !GetAnchor(GetCount() - 1)->HitPart(click, window, nullptr, true))
        return false;
    if (index)
        *index = GetCount() - 1;
    return true;
}

bool CPath::HitSegment(CIntPoint click, IPathView* window, int i, double* t) const
{
    const CAnchorPoint* a = GetAnchor(i);
    const CAnchorPoint* b = GetAnchor(SegmentEnd(i));
    if (!a || !b)
        return false;
    const int steps = a->GetViewSteps(*b, window, false);
    for (int k = 0; k < steps; ++k)
    {
        const double s = static_cast<double>(k) / steps;
        const CIntPoint p = window->DocumentPointToView(a->PointOnSegment(*b, s));
        const double dx = p.x - click.x, dy = p.y - click.y;
        if (dx * dx + dy * dy <= 16.0)
        {
            if (t)
                *t = s;
            return true;
        }
    }
    return false;
}

bool CPath::HitCurve(CIntPoint click, IPathView* window, int* segment, double* t) const
{
    for (int i = 0; i < GetSegmentCount(); ++i)
    {
        if (HitSegment(click, window, i, t))
        {
            if (segment)
                *segment = i;
            return true;
        }
    }
    return false;
}

void CPath::DrawSegment(IPathView* window, const CIntRect& clip, int i) const
{
    const int n = GetCount();
    if (n < 2 || i < 0 || i >= n || (i == n - 1 && !m_closed))
        return;
    const CAnchorPoint* a = GetAnchor(i);
    const CAnchorPoint* b = GetAnchor(SegmentEnd(i));
    window->BeginPathDrawing();
    window->SaveDrawState();
    window->IntersectClip(clip);
    std::vector<CIntPoint> points;
    const int steps = a->GetViewSteps(*b, window, true);
    if (steps == 1)
    {
        points.push_back(window->DocumentPointToView(a->GetAnchor()));
        points.push_back(window->DocumentPointToView(b->GetAnchor()));
    }
    else
    {
        std::size_t lastInside = 0;
        for (int k = 0; k <= steps; ++k)
        {
            const CIntPoint p =
                window->DocumentPointToView(a->PointOnSegment(*b, static_cast<double>(k) / steps));
            const bool inside = path_drawing::InRect(p, clip);
            if (points.empty() && !inside)
                continue;
            points.push_back(p);
            if (inside)
                lastInside = points.size();
        }
        points.resize(lastInside);
    }
    if (points.size() >= 2)
        window->DrawXorPolyline(points.data(), static_cast<int>(points.size()));
    window->RestoreDrawState();
    window->EndPathDrawing();
}

void CPath::DrawAnchor(IPathView* window, int i) const
{
    if (const CAnchorPoint* a = GetAnchor(i))
        a->Draw(window);
}

void CPath::DrawAll(IPathView* window, const CIntRect& clip) const
{
    for (int i = 0; i < GetSegmentCount(); ++i)
        DrawSegment(window, clip, i);
    for (int i = 0; i < GetCount(); ++i)
        DrawAnchor(window, i);
}

void CPath::DrawAroundAnchor(IPathView* window, const CIntRect& clip, int i) const
{
    if (i > 0)
        DrawSegment(window, clip, i - 1);
    else if (m_closed)
        DrawSegment(window, clip, GetCount() - 1);
    DrawAnchor(window, i);
    DrawSegment(window, clip, i);
}

void CPath::DrawSelectedParts(IPathView* window, const CIntRect& clip) const
{
    const int n = GetCount();
    if (n == 1)
    {
        DrawAnchor(window, 0);
        return;
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        if (GetAnchor(i)->IsSelected() || GetAnchor(i + 1)->IsSelected())
        {
            DrawSegment(window, clip, i);
            DrawAnchor(window, i);
        }
    }
    if (n > 0 && GetAnchor(n - 1)->IsSelected())
        DrawAnchor(window, n - 1);
    if (m_closed && n > 1 && (GetAnchor(0)->IsSelected() || GetAnchor(n - 1)->IsSelected()))
        DrawSegment(window, clip, n - 1);
}

void CPath::ShowAllAnchors(IPathView* window)
{
    for (int i = 0; i < GetCount(); ++i)
    {
        CAnchorPoint* a = GetAnchor(i);
        if (a->IsShown())
            continue;
        a->Draw(window);
        a->SetShowInHandle(0);
        a->SetShowOutHandle(0);
        a->SetShown(1);
        a->Draw(window);
    }
}

void CPath::HideAnchors(IPathView* window)
{
    for (int i = 0; i < GetCount(); ++i)
    {
        CAnchorPoint* a = GetAnchor(i);
        if (!a->IsShown() && !a->IsSelected())
            continue;
        a->Draw(window);
        a->SetShowOutHandle(0);
        a->SetShowInHandle(0);
        a->SetSelected(0);
        a->SetShown(0);
        a->Draw(window);
    }
}

void CPath::UnshowAnchors(IPathView* window)
{
    for (int i = 0; i < GetCount(); ++i)
    {
        CAnchorPoint* a = GetAnchor(i);
        if (!a->IsShown())
            continue;
        a->Draw(window);
        a->SetShown(0);
        a->SetSelected(0);
    }
}

void CPath::SelectAnchorsInRect(IPathView* window, const CIntRect& rect, bool toggle)
{
    const int n = GetCount();
    auto inside = [&](int i)
    { return path_drawing::InRect(window->DocumentPointToView(GetAnchor(i)->GetAnchor()), rect); };
    bool any = false;
    for (int i = 0; i < n && !any; ++i)
        any = inside(i);
    if (any)
        ShowAllAnchors(window);
    for (int i = 0; i < n; ++i)
    {
        if (!inside(i))
            continue;
        const int before = i > 0 ? i - 1 : (m_closed ? n - 1 : -1);
        const int after = i + 1 < n ? i + 1 : (m_closed ? 0 : -1);
        if (before >= 0 && before != i)
        {
            CAnchorPoint* b = GetAnchor(before);
            b->Draw(window);
            b->SetShowOutHandle(1);
            b->Draw(window);
        }
        if (after >= 0 && after != i)
        {
            CAnchorPoint* b = GetAnchor(after);
            b->Draw(window);
            b->SetShowInHandle(1);
            b->Draw(window);
        }
        CAnchorPoint* a = GetAnchor(i);
        a->Draw(window);
        if (toggle)
        {
            a->SetSelected(!a->IsSelected());
            a->SetShown(!a->IsShown());
        }
        else if (!a->IsSelected())
        {
            a->SetSelected(1);
            a->SetShown(1);
        }
        a->Draw(window);
    }
    m_active = any ? 1 : 0;
}

void CPath::DeleteSelectedAnchors(IPathView* window, const CIntRect& clip)
{
    const bool firstAlone = OnlyFirstSelected();
    const bool lastAlone = !firstAlone && OnlyLastSelected();
    for (int i = 0; i < GetCount();)
    {
        if (!GetAnchor(i)->IsSelected())
        {
            ++i;
            continue;
        }
        if (GetCount() < 3)
        {
            if (GetCount() == 2)
                DrawAll(window, clip);
            RemoveAnchor(i);
            continue;
        }
        DrawAroundAnchor(window, clip, i);
        RemoveAnchor(i);
        if (i > 0)
            DrawSegment(window, clip, i - 1);
        else if (m_closed)
            DrawSegment(window, clip, GetCount() - 1);
    }
    const int n = GetCount();
    CAnchorPoint* chosen = nullptr;
    if (firstAlone && n > 1)
        chosen = GetAnchor(0);
    else if (lastAlone && n >= 2)
        chosen = GetAnchor(n - 1);
    if (chosen)
    {
        chosen->Draw(window);
        chosen->SetSelected(1);
        chosen->SetShown(1);
        chosen->Draw(window);
    }
}

void CPath::MakeSelectedSymmetrical(IPathView* window, const CIntRect& clip)
{
    for (int i = 0; i < GetCount(); ++i)
    {
        CAnchorPoint* a = GetAnchor(i);
        if (!a->IsSelected())
            continue;
        a->SetKind(ANCHOR_SYMMETRICAL);
        if (a->HasZeroHandleCoordinate())
            continue;
        DrawAll(window, clip);
        const double length = CRealPoint::Length(a->GetOutHandle());
        const double inLength = CRealPoint::Length(a->GetInHandle());
        if (length != 0.0 && inLength != 0.0)
            a->SetOutHandle(CRealPoint::MultiplyScalar(a->GetInHandle(), -length / inLength));
        DrawAll(window, clip);
    }
}

// --- CPathCollection ---

void CPathCollection::DeleteSelection(IPathView* window, const CIntRect& clip)
{
    for (int i = 0; i < GetCount();)
    {
        CPath* path = GetPath(i);
        if (path->HasSelected())
        {
            path->DeleteSelectedAnchors(window, clip);
            if (path->GetCount() >= 2)
                ++i;
            else
                RemovePath(i);
        }
        else if (path->IsActive())
        {
            path->DrawAll(window, clip);
            RemovePath(i);
        }
        else
        {
            ++i;
        }
    }
}

void CPathCollection::DuplicateActivePaths(IPathView* window, const CIntRect& clip)
{
    const int n = GetCount();
    for (int i = 0; i < n; ++i)
    {
        CPath* path = GetPath(i);
        if (!path->IsActive())
            continue;
        CPath* copy = path->Clone();
        if (!copy || !AppendPath(copy))
        {
            delete copy;
            continue;
        }
        copy->DrawAll(window, clip);
        copy->SetActive(1);
        path->SetActive(0);
    }
}

int CPathCollection::SelectAnchorsInRect(IPathView* window, const CIntRect& rect, bool toggle)
{
    for (int i = 0; i < GetCount(); ++i)
        GetPath(i)->SelectAnchorsInRect(window, rect, toggle);
    return GetCount();
}

bool CPathCollection::HitAnchor(CIntPoint click, IPathView* window, bool preferAnchor, int* path,
                                int* anchor, AnchorPart* part) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->HitAnchor(click, window, preferAnchor, anchor, part))
        {
            if (path)
                *path = i;
            return true;
        }
    return false;
}

bool CPathCollection::HitFirstAnchorOfActivePaths(CIntPoint click, IPathView* window, int* path,
                                                  int* anchor) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->IsActive() && GetPath(i)->HitFirstAnchor(click, window, anchor))
        {
            if (path)
                *path = i;
            return true;
        }
    return false;
}

bool CPathCollection::HitLastAnchorOfActivePaths(CIntPoint click, IPathView* window, int* path,
                                                 int* anchor) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->IsActive() && GetPath(i)->HitLastAnchor(click, window, anchor))
        {
            if (path)
                *path = i;
            return true;
        }
    return false;
}

bool CPathCollection::HitCurve(CIntPoint click, IPathView* window, int* path, int* segment,
                               double* t) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->HitCurve(click, window, segment, t))
        {
            if (path)
                *path = i;
            return true;
        }
    return false;
}

int CPathCollection::MakeSelectedSymmetrical(IPathView* window, const CIntRect& clip)
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->IsActive())
            GetPath(i)->MakeSelectedSymmetrical(window, clip);
    return GetCount();
}

int CPathCollection::DrawAll(IPathView* window, const CIntRect& clip) const
{
    for (int i = 0; i < GetCount(); ++i)
        GetPath(i)->DrawAll(window, clip);
    return GetCount();
}

int CPathCollection::DrawActive(IPathView* window, const CIntRect& clip) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->IsActive())
            GetPath(i)->DrawAll(window, clip);
    return GetCount();
}

int CPathCollection::DrawSelectedParts(IPathView* window, const CIntRect& clip) const
{
    for (int i = 0; i < GetCount(); ++i)
        GetPath(i)->DrawSelectedParts(window, clip);
    return GetCount();
}

int CPathCollection::HideAnchors(IPathView* window)
{
    for (int i = 0; i < GetCount(); ++i)
        GetPath(i)->HideAnchors(window);
    return GetCount();
}

int CPathCollection::UnshowAnchors(IPathView* window)
{
    for (int i = 0; i < GetCount(); ++i)
        GetPath(i)->UnshowAnchors(window);
    return GetCount();
}

int CPathCollection::ShowAllAnchors(IPathView* window)
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->IsActive())
            GetPath(i)->ShowAllAnchors(window);
    return GetCount();
}
