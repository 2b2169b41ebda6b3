#include "snapping.h"

#include "paperset/model/selection.h"

#include <cstdlib>

CSnapContext::CSnapContext(const CGuidelineSet& guides, BOOL gridOn, const CDoublePoint& gridInches,
                           CPoint& snapMark, double guideTolerance, const CViewScale& scale)
    : m_guides(guides), m_gridOn(gridOn), m_gridInches(gridInches), m_snapMark(snapMark),
      m_guideTolerance(guideTolerance), m_scale(scale)
{
}

int CSnapContext::GuideAt(CPoint point, BOOL horizontal) const
{
    int index = -1;
    int hit = m_guides.HitTest(point, &index, TRUE, m_guideTolerance, m_scale);
    if (hit == (horizontal ? GUIDE_HIT_HORIZONTAL : GUIDE_HIT_VERTICAL))
        return index;
    return -1;
}

int CSnapContext::SnapCoordinate(int value, BOOL horizontal) const
{
    CPoint probe = horizontal ? CPoint(SNAP_FAR_AWAY, value) : CPoint(value, SNAP_FAR_AWAY);
    int index = GuideAt(probe, horizontal);
    if (index >= 0)
        return m_scale.PxTrunc(m_guides.GetInches(horizontal, index));
    if (m_gridOn)
    {
        CSize step = GridStep();
        int g = horizontal ? step.cy : step.cx;
        return (value / g) * g;
    }
    return value;
}

namespace
{
// The grid move of one axis of a selection on the grid: a whole step once the accumulator
// holds one, two once it holds more than two.
int TakeSteps(LONG& mark, int step)
{
    int magnitude = std::abs(mark);
    if (magnitude < step)
        return 0;
    int move = magnitude > 2 * step ? 2 * step : step;
    if (mark < 0)
        move = -move;
    mark = 0;
    return move;
}

// The move of one axis of a selection off the grid: onto the next grid line in the direction
// of the drag. `r` keeps the sign of the position, as the integer remainder does.
int ToGrid(int delta, int position, int step)
{
    int r = position % step;
    if (delta == 0 || r == 0)
        return delta;
    return delta > 0 ? step - r : -r;
}
} // namespace

void CSnapContext::SnapMoveSelection(CSelection& selection, const CRect& proposed, BOOL pointer)
{
    // The trackers have not moved yet: they are still at `current`, in the same frame as the
    // proposed rectangle. An edge that lands near a guideline is moved onto it from where it
    // is now, so that it reaches the guideline whatever the size of the drag.
    CRect current = selection.GetTrackersRect(0, 0);
    BOOL moved = FALSE;
    int index = GuideAt(CPoint(proposed.left, SNAP_FAR_AWAY), FALSE);
    int edge = current.left;
    if (index < 0)
    {
        index = GuideAt(CPoint(proposed.right, SNAP_FAR_AWAY), FALSE);
        edge = current.right;
    }
    if (index >= 0)
    {
        selection.MoveTrackers(CPoint(m_scale.PxTrunc(m_guides.GetInches(FALSE, index)) - edge, 0), pointer);
        moved = TRUE;
    }
    index = GuideAt(CPoint(SNAP_FAR_AWAY, proposed.top), TRUE);
    edge = current.top;
    if (index < 0)
    {
        index = GuideAt(CPoint(SNAP_FAR_AWAY, proposed.bottom), TRUE);
        edge = current.bottom;
    }
    if (index >= 0)
    {
        selection.MoveTrackers(CPoint(0, m_scale.PxTrunc(m_guides.GetInches(TRUE, index)) - edge), pointer);
        moved = TRUE;
    }
    if (moved)
        return;

    CPoint cur = current.TopLeft();
    int dx = proposed.left - cur.x;
    int dy = proposed.top - cur.y;
    if (!m_gridOn)
    {
        selection.MoveTrackers(CPoint(dx, dy), pointer);
        return;
    }
    CSize step = GridStep();
    if (cur.x % step.cx == 0 && cur.y % step.cy == 0)
    {
        m_snapMark.x += dx;
        m_snapMark.y += dy;
        int mx = TakeSteps(m_snapMark.x, step.cx);
        int my = TakeSteps(m_snapMark.y, step.cy);
        if (mx != 0 || my != 0)
            selection.MoveTrackers(CPoint(mx, my), pointer);
        return;
    }
    dx = ToGrid(dx, cur.x, step.cx);
    dy = ToGrid(dy, cur.y, step.cy);
    m_snapMark = CPoint(0, 0);
    selection.MoveTrackers(CPoint(dx, dy), pointer);
}
