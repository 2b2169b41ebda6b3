// The rulers' geometry and drawing, for the two ruler bars (CHorzRuler along the top of the
// main frame, CVertRuler at its left) to call from their paint and mouse handlers: the scale
// in inches or centimetres, the zoom label, the red margin markers, the margin drag arithmetic
// and the inverted extent marks of a moving object. Everything takes the ruler's client
// rectangle, the ruler origin (CMainFrame::GetRulerOrigin) and the view's scale explicitly.
#pragma once

#include "view_scale.h"

#include "paperset/model/geometry.h"

#include <mfc.h>

#include <vector>

class CDrawable;

// Preference/Units: the scale is metric when it is exactly 1.
struct CRulerScale {
    double step;     // inches between ticks
    int labelEvery;  // ticks per label
    BOOL metric;
};
CRulerScale GetRulerScale(int units);

struct CRulerTick {
    int position;     // x (horizontal ruler) or y (vertical ruler) in ruler pixels
    int length;       // from the ruler's outer edge inwards
    BOOL labelled;
    CString label;    // "" on an unlabelled tick
    CPoint labelAt;   // where the label's text starts
};

// The ticks of a ruler of depth `depth` (client height of the horizontal ruler, client width of
// the vertical one) over a page length in inches from `origin`. Ticks past `limit` (the ruler's
// far client edge) are left out: they would not show, and a huge page would give millions.
std::vector<CRulerTick> ComputeRulerTicks(BOOL horizontal, int units, double pageLength, int origin, int depth,
                                          int limit, const CViewScale& scale);

// "75%", "100%", "150%" at exactly those reductions, else "Fit to".
CString GetZoomLabel(double reduction);

// Draws the ticks and labels into the ruler's client rectangle with the DC's pen and font.
void DrawRulerScale(CDC* dc, const CRect& client, BOOL horizontal, int units, double pageLength, CPoint origin,
                    const CViewScale& scale);

// The whole ruler paint after the framework's begin paint: nothing without a page or while the
// origin is (0, 0); else the scale with a black pen and the 10-pixel Arial, the zoom label on
// the horizontal ruler, and the two margin markers of its axis.
void PaintRuler(CDC* dc, const CRect& client, BOOL horizontal, CDrawable* page, CPoint origin, int units,
                double reduction, int markerSize, const CViewScale& scale);

// A red-outlined triangle of size `markerSize` filled with the DC's brush: for the horizontal
// ruler pointing up at (position.left, position.bottom), for the vertical ruler pointing left
// at (position.right, position.top).
void DrawMarginMarker(CDC* dc, const CRect& position, BOOL horizontal, int markerSize);

// The margin markers' positions along a ruler: origin + px(low margin) and
// origin + px(page length - high margin).
int GetLowMarkerPosition(int origin, double lowMargin, const CViewScale& scale);
int GetHighMarkerPosition(int origin, double pageLength, double highMargin, const CViewScale& scale);

// The dotted blue line across the view that follows a dragged margin, drawn with R2_NOT so that
// drawing it again takes it away: at px(value) from the page origin (without the scroll
// position), vertical for the horizontal ruler's margins. `dc` is a client DC of the view.
void DrawMarginLine(CDC* dc, const CRect& viewClient, double value, BOOL vertical, CPoint pageOrigin,
                    const CViewScale& scale);

enum { RULER_HIT_LOW = 1, RULER_HIT_HIGH = 2 };
// Which markers a press takes: RULER_HIT_LOW and/or RULER_HIT_HIGH (both when they lie closer
// than two marker sizes), 0 for a press that starts a guideline instead.
int HitTestMarginMarkers(CPoint point, const CRect& client, BOOL horizontal, int lowPosition, int highPosition,
                         int markerSize);

// A dragged margin position snapped toward zero to 1/32 inch; 0 for a position at or below 0.
double SnapMarginPosition(double inches);
// The page's margins after dragging the low (left or top) or high (right or bottom) marker to
// `pointerInches` along the ruler (the pointer less the ruler origin, in inches): snapped, never
// below 0 and stopping 0.125 inch before the opposite margin.
CDoubleRect DragMargin(const CDoubleRect& margins, const CDoublePoint& pageSize, BOOL horizontal, BOOL low,
                       double pointerInches);

// The extent marks of the object being moved or resized, drawn inverted so that drawing them
// again takes them away.
class CRulerExtentMarks {
public:
    CRulerExtentMarks() : m_extentRect(-1, -1, -1, -1) {}

    // `extent` in view pixels, (-1, -1, -1, -1) to take the marks away; `offset` is what moves
    // it into ruler pixels (scroll position, page origin and, for the horizontal ruler, the
    // widths of the tools bar and the vertical ruler).
    void Show(CDC* dc, const CRect& extent, CPoint offset, const CRect& client, BOOL horizontal);
    BOOL IsShown() const { return m_extentRect != CRect(-1, -1, -1, -1); }

    CRect m_extentRect;

private:
    static void DrawMarks(CDC* dc, const CRect& marks, BOOL horizontal);
};
