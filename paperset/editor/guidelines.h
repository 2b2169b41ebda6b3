// The view's guidelines (CPapersetView::m_guides): horizontal and vertical lines over the page
// in 1/10000 inch from the page's top or left edge, hit, drawn, dragged, added at the margins
// and removed. They belong to the view, not to the project, and are never stored in files. The
// view's HitTestGuideline, DrawGuidelines, DrawGuidelineFeedback, BeginGuidelineDrag and its
// three guideline commands call the members below with its own scale and positions.
#pragma once

#include "view_scale.h"

#include "paperset/model/geometry.h"

#include <mfc.h>

class CDrawable;

// Hover and hit codes of the view for the two kinds of guideline.
enum { GUIDE_HIT_NONE = 0, GUIDE_HIT_HORIZONTAL = 1, GUIDE_HIT_VERTICAL = 2 };
enum { HOVER_HORZ_GUIDE = 11, HOVER_VERT_GUIDE = 12 };

// 0.125 inch: how near the pointer must be to pick a guideline up.
constexpr double GUIDE_HIT_TOLERANCE = 0.125;
// Preference/GuideSnap is in 1/100000 inch.
constexpr int GUIDE_SNAP_DEFAULT = 12500;

class CGuidelineSet {
public:
    CGuidelineSet();

    // Appends a guideline at trunc(inches x 10000); a negative position is refused (FALSE),
    // since positions are unsigned.
    BOOL Add(double inches, BOOL horizontal);
    // Adds one of the kind being dragged at a position in page pixels.
    BOOL AddAtPixel(int pixels, const CViewScale& scale);
    // Nothing for an index outside the guidelines of that kind.
    void Remove(BOOL horizontal, int index);
    // Both counts become 0; the arrays keep their storage.
    void RemoveAll();

    int GetCount(BOOL horizontal) const { return int(horizontal ? m_horzCount : m_vertCount); }
    // In 1/10000 inch.
    DWORD GetValue(BOOL horizontal, int index) const;
    double GetInches(BOOL horizontal, int index) const { return GetValue(horizontal, index) * 0.0001; }
    BOOL HasAny() const { return m_horzCount != 0 || m_vertCount != 0; }

    // Point in pixels relative to the page origin. GUIDE_HIT_HORIZONTAL or GUIDE_HIT_VERTICAL
    // with *index set, or GUIDE_HIT_NONE; horizontal guidelines are tested first and the first
    // one within the tolerance wins. The tolerance is `snapTolerance` inches when snap is set,
    // else GUIDE_HIT_TOLERANCE. Hidden guidelines are never hit.
    int HitTest(CPoint point, int* index, BOOL snap, double snapTolerance, const CViewScale& scale) const;

    // Every guideline as a blue dotted line across the client rectangle, when shown. The page
    // offset is the view's in inches; the scroll position in pixels.
    void Draw(CDC* dc, const CRect& client, const CDoublePoint& pageOffset, CPoint scroll,
              const CViewScale& scale) const;
    // The line of the guideline being dragged, with the caller's pen and mix mode; `origin` is
    // the page origin in pixels minus the scroll position. Nothing when no drag runs.
    void DrawFeedback(CDC* dc, const CRect& client, CPoint origin) const;

    // Starts dragging a new guideline: shows the guidelines and returns the view's hover code
    // of the kind (its cursor); the view clears its selection and enters its guide mode.
    int BeginDrag(BOOL horizontal);
    // Whether a drag position in pixels lies on a page of the given pixel size.
    BOOL IsOnPage(int position, CSize pagePixels) const;

    DWORD m_shown;
    LONG m_dragPos;
    DWORD m_horzCount;
    DWORD m_vertCount;
    CDWordArray m_horz;
    CDWordArray m_vert;
    LONG m_dragHorizontal;
    LONG m_menuIndex;
};

// The snap tolerance in inches from Preference/GuideSnap.
double GetGuideSnapTolerance();

// Add Guidelines at Margins: vertical guidelines at the page rectangle's left and right edges
// inside the page's internal margins, then horizontal ones at its top and bottom; sets
// Settings/AddedMarginGuides. Nothing without a page.
void AddGuidelinesAtMargins(CGuidelineSet& guides, CDrawable* page);
// Its update rule: enabled while Settings/AddedMarginGuides is 0.
BOOL CanAddGuidelinesAtMargins();
// Remove All Guidelines: both counts 0 and Settings/AddedMarginGuides 0.
void RemoveAllGuidelines(CGuidelineSet& guides);
// Its update rule.
BOOL CanRemoveAllGuidelines(const CGuidelineSet& guides);
// Remove Guideline of the context menu: the guideline under the menu, of the kind the right
// button found; the menu index is cleared.
void RemoveMenuGuideline(CGuidelineSet& guides);
