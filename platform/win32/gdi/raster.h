// Scan conversion with GDI's integer rules. Two coordinate spaces meet here:
//  - pixel space: pixel (x, y) is the point (x, y); pens run through pixel centres;
//  - edge space: pixel (x, y) covers [x, x+1) x [y, y+1); polygon fills sample pixel centres
//    (x + 0.5, y + 0.5), and a centre exactly on a right or bottom edge is outside.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win32/gdi/region.h"

namespace w32
{

struct PointD
{
    double x;
    double y;
};

// Calls f(x, y) for every pixel of the cosmetic line from (x0, y0) to (x1, y1), the end point left
// out; nothing for a line of length 0. The major axis steps one pixel at a time and the minor
// coordinate is rounded, halves away from the start.
template <class F>
void ForEachLinePixel(int x0, int y0, int x1, int y1, F&& f)
{
    long long dx = static_cast<long long>(x1) - x0;
    long long dy = static_cast<long long>(y1) - y0;
    long long adx = dx < 0 ? -dx : dx;
    long long ady = dy < 0 ? -dy : dy;
    int sx = dx < 0 ? -1 : 1;
    int sy = dy < 0 ? -1 : 1;
    if (adx >= ady)
    {
        for (long long i = 0; i < adx; ++i)
        {
            long long minor = (2 * i * ady + adx) / (2 * adx);
            if (!f(static_cast<int>(x0 + sx * i), static_cast<int>(y0 + sy * minor)))
                return;
        }
    }
    else
    {
        for (long long i = 0; i < ady; ++i)
        {
            long long minor = (2 * i * adx + ady) / (2 * ady);
            if (!f(static_cast<int>(x0 + sx * minor), static_cast<int>(y0 + sy * i)))
                return;
        }
    }
}

// The same for the pixels whose major coordinate lies inside `bound` (right and bottom
// excluded); f(x, y, i) also gets the pixel's step from the start, so that dash patterns keep
// their phase. Lines far longer than the bound cost no more than the bound.
template <class F>
void ForEachLinePixelIn(int x0, int y0, int x1, int y1, const RECT& bound, F&& f)
{
    long long dx = static_cast<long long>(x1) - x0;
    long long dy = static_cast<long long>(y1) - y0;
    long long adx = dx < 0 ? -dx : dx;
    long long ady = dy < 0 ? -dy : dy;
    bool xMajor = adx >= ady;
    long long steps = xMajor ? adx : ady;
    if (steps == 0)
        return;
    long long start = xMajor ? x0 : y0;
    long long lo = xMajor ? bound.left : bound.top;
    long long hi = xMajor ? bound.right : bound.bottom; // excluded
    int s = (xMajor ? dx : dy) < 0 ? -1 : 1;
    // Steps i with lo <= start + s * i < hi.
    long long first = 0, last = steps - 1;
    if (s > 0)
    {
        first = std::max(first, lo - start);
        last = std::min(last, hi - 1 - start);
    }
    else
    {
        first = std::max(first, start - (hi - 1));
        last = std::min(last, start - lo);
    }
    int sx = dx < 0 ? -1 : 1;
    int sy = dy < 0 ? -1 : 1;
    for (long long i = first; i <= last; ++i)
    {
        if (xMajor)
        {
            long long minor = (2 * i * ady + adx) / (2 * adx);
            f(static_cast<int>(x0 + sx * i), static_cast<int>(y0 + sy * minor), i);
        }
        else
        {
            long long minor = (2 * i * adx + ady) / (2 * ady);
            f(static_cast<int>(x0 + sx * minor), static_cast<int>(y0 + sy * i), i);
        }
    }
}

// The pixel limits a scan conversion may produce; drawing passes its clip box so that huge
// shapes cost no more than their visible part.
constexpr int RASTER_COORD_LIMIT = 1 << 27;
inline RECT UnlimitedRect()
{
    return RECT{-RASTER_COORD_LIMIT, -RASTER_COORD_LIMIT, RASTER_COORD_LIMIT, RASTER_COORD_LIMIT};
}

// Fills closed contours given in edge space, even-odd (ALTERNATE) or non-zero (WINDING).
// False when the shape would need more rows than the limit allows to be computed one by one.
bool RasterizePolygons(const std::vector<std::vector<PointD>>& contours, bool winding,
                       const RECT& limit, Region* out);

// The pixels of an ellipse fitted into [left, right) x [top, bottom): the first and last
// columns and rows of the box are touched, the outside is not. Nothing for an empty box.
Region EllipseRegion(int left, int top, int right, int bottom, const RECT& limit);
// A rectangle [left, right) x [top, bottom) whose corners are quarter ellipses of an
// ellipseWidth x ellipseHeight box.
Region RoundRectRegion(int left, int top, int right, int bottom, int ellipseWidth,
                       int ellipseHeight, const RECT& limit);
// The pixels of a filled set that have a 4-neighbour outside it: the thin outline a one-pixel
// pen draws around the set.
Region OutlineOf(const Region& filled);
// Pixels of `region` within `dx` horizontally and `dy` vertically of its outside (FrameRgn).
Region InnerFrameOf(const Region& region, int dx, int dy);

// The area a geometric pen of `width` covers along pixel-space points; style is the pen style
// with its PS_ENDCAP_* and PS_JOIN_* bits.
Region StrokePolyline(const std::vector<PointD>& points, bool closed, double width, unsigned style,
                      const RECT& limit);

// A wedge from a pixel-space centre: directions from `startAngle` turning counterclockwise on
// screen through `sweep` radians (0 < sweep <= 2 pi), reaching beyond `reach` pixels.
Region SectorRegion(PointD centre, double startAngle, double sweep, double reach,
                    const RECT& limit);
// The pixels on the side of the pixel-space line through a and b that holds `side`, within
// `reach` of the line.
Region HalfPlaneRegion(PointD a, PointD b, PointD side, double reach, const RECT& limit);

} // namespace w32
