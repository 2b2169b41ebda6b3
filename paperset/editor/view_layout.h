// The view's layout numbers that need no window (CPapersetView calls them with its own
// members): the page rectangle in pixels, the centred page offset and the scroll sizes, the
// page shadow, the snap grid marks, the arrow-key offsets and the zoom levels with their order
// and the fit reduction.
#pragma once

#include "view_scale.h"

#include "paperset/model/geometry.h"

#include <mfc.h>

// The page rectangle (inches, its left and top the page's origin) in screen pixels: from 0, 0 to
// its right and bottom edges converted, each rounded by adding 0.5 and truncating.
CRect GetPagePixelRect(const CDoubleRect& pageRect, const CViewScale& scale);

// CPapersetView::ComputePageOffset: the page centred in an area at least 10% larger than the
// page and at least the client size; the offset of the page's corner in inches.
CDoublePoint ComputePageOffset(const CDoubleRect& pageRect, CSize client, const CViewScale& scale);
// The scroll sizes of a full redraw: the client size, or 110% of the page when larger.
CSize ComputeScrollSize(const CRect& pagePixels, const CRect& client);

// CModelHost::GetPageOriginPixels: the page offset in pixels, each coordinate rounded by adding
// 0.5 and truncating.
CPoint GetPageOriginPixels(const CDoublePoint& pageOffset, const CViewScale& scale);
// DrawScreen's corner of the page bitmap in the window: the page's absolute scale times the page
// offset, truncated.
CPoint GetPageBitmapOrigin(const CDoublePoint& absoluteScale, const CDoublePoint& pageOffset);
// RedrawRect's area of a partial redraw: the rectangle with its left and top edges moved out by
// 2 pixels (in page-bitmap pixels).
CRect GetRedrawArea(const CRect& rect);
// The window rectangle to invalidate for an area of the page bitmap.
CRect PageToWindowRect(const CRect& rect, CPoint scroll, CPoint pageOrigin);

// The page shadow: 2% of the page's pixel width, truncated.
int GetPageShadowWidth(const CRect& pagePixels);
// DrawScreen's shadow below and to the right of the page whose corner is at `origin`, with the
// null pen and a black brush; nothing while the page offset is (0, 0).
void DrawPageShadow(CDC* dc, CPoint origin, const CRect& pagePixels, const CDoublePoint& pageOffset);

// CPapersetView::DrawSnapGrid: red crosses at every grid point of the page bitmap, leaving out
// any closer than 6 pixels to the previous one, only while snapping and its display are on.
// The grid step is at least 1 pixel.
void DrawSnapGrid(CDC* dc, const CRect& pagePixels, const CDoublePoint& gridInches, const CViewScale& scale,
                  BOOL snapOn, BOOL showSnap);

// The arrow-key step: one pixel, or the grid step while snapping.
CSize GetArrowKeyStep(BOOL snapOn, const CDoublePoint& gridInches, const CViewScale& scale);
// The offset of an arrow key pressed `repeat` times; (0, 0) for any other key.
CPoint ArrowKeyOffset(UINT key, int repeat, CSize step);

// m_zoomLevel.
enum ZoomLevel { ZOOM_FIT = 0, ZOOM_75 = 1, ZOOM_100 = 2, ZOOM_150 = 3 };

// CPapersetView::GetFitReduction: 90% of the client over the page at 100%, the smaller of the
// two axes. Without a page, or with an empty one, the letter page 8.5 x 11 inches is fitted.
double GetFitReduction(const CDoubleRect* pageRect, CSize client, int pixelsPerInch);
// The four levels in the order of their reductions, the fit level placed by `fit`.
void GetZoomOrder(double fit, int order[4]);
// The level one step up or down that order; the level itself at either end (or for a level that
// is none of the four).
int GetNextZoomLevel(int level, double fit);
int GetPrevZoomLevel(int level, double fit);
// The reduction a level applies; FALSE for a value that is no level (the zoom then changes
// nothing).
BOOL GetZoomReduction(int level, double fit, double* reduction);
