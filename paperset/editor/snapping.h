// The view's two snapping operations (CPapersetView::SnapCoordinate and
// CPapersetView::SnapMoveSelection), which the selection's dragging code reaches through the
// view: an edge near a guideline jumps onto it; otherwise, with the grid on, values and moves
// go in grid steps. The view builds a CSnapContext from its own members for each call: its
// guideline set, m_snapOn, m_snapSize, its m_snapMark accumulators, the GuideSnap tolerance
// and its scale.
#pragma once

#include "guidelines.h"
#include "view_scale.h"

#include <mfc.h>

class CSelection;

// Off any page: the coordinate of the other axis in the guideline tests of snapping.
constexpr int SNAP_FAR_AWAY = 10000;

class CSnapContext {
public:
    CSnapContext(const CGuidelineSet& guides, BOOL gridOn, const CDoublePoint& gridInches, CPoint& snapMark,
                 double guideTolerance, const CViewScale& scale);

    // The grid step in pixels, at least 1 on each axis.
    CSize GridStep() const { return GridStepPixels(m_gridInches, m_scale); }

    // One coordinate in page pixels snapped: onto a guideline of its kind (horizontal: a y
    // against horizontal guidelines) within the snap tolerance, else down to the grid toward
    // zero when the grid is on, else unchanged.
    int SnapCoordinate(int value, BOOL horizontal) const;

    // Moves the selection's trackers from where they are to the proposed rectangle R (the
    // trackers' rectangle moved by the drag, page pixels like the trackers and the guidelines):
    // edges near guidelines snap onto them; else with the grid off the move is taken as it is;
    // with the grid on a selection on the grid moves in whole steps as the accumulators fill,
    // and one off the grid first moves onto it. `pointer` goes to MoveTrackers unchanged.
    void SnapMoveSelection(CSelection& selection, const CRect& proposed, BOOL pointer);

private:
    // Index of the guideline of that kind within the snap tolerance of the point, or -1.
    int GuideAt(CPoint point, BOOL horizontal) const;

    const CGuidelineSet& m_guides;
    BOOL m_gridOn;
    CDoublePoint m_gridInches;
    CPoint& m_snapMark;
    double m_guideTolerance;
    CViewScale m_scale;
};
