// The arithmetic of the view's mouse code (CPapersetView's mouse and keyboard handlers call
// these with their own points, scroll position and page origin): page pixels of a client point,
// the hover code, the edges a resize handle sets and the auto-scroll step.
#pragma once

#include <mfc.h>

// Every mouse point as page pixels: the client point plus the scroll position less the page
// origin.
CPoint ClientToPagePixels(CPoint client, CPoint scroll, CPoint pageOrigin);

// The hover code from the selection's handle hit (1-10, 0 for none) and the guideline hit test
// (GUIDE_HIT_HORIZONTAL gives 11, GUIDE_HIT_VERTICAL 12).
int GetHoverCode(int handleCode, int guideHit);

// One mouse move while a resize handle is dragged: which tracker edges are set to what, and the
// next drag point. A corner follows only the horizontal motion and changes width and height by
// the same amount.
struct CResizeStep {
    BOOL setLeft = FALSE, setTop = FALSE, setRight = FALSE, setBottom = FALSE;
    int left = 0, top = 0, right = 0, bottom = 0;
    CPoint next;
};
CResizeStep ComputeResizeStep(int handle, CPoint dragPoint, CPoint point);

// AutoScroll's step for a client point: (0, 0) inside the client rectangle (its right and
// bottom edges count as inside); outside, the distance past the edge when `exact`, else 15
// pixels toward the point, per axis.
CSize ComputeAutoScroll(CPoint point, const CRect& client, BOOL exact);
