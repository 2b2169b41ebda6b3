// Regions as y-x banded rectangle lists: rectangles sorted by band and then by left edge; the
// rectangles of one band share top and bottom and neither overlap nor touch; two touching bands
// never hold the same spans (they are merged). Right and bottom edges are excluded.
#pragma once

#include <cstdint>
#include <vector>

#include <win32.h>

namespace w32
{

class Region
{
public:
    Region() = default;
    explicit Region(const RECT& rect);
    Region(int left, int top, int right, int bottom);

    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    // The bounding box; all zero when empty.
    RECT Box() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    bool Contains(int x, int y) const;
    bool IntersectsRect(const RECT& rect) const;
    // Moves the region; coordinates saturate at the 32-bit range.
    void Offset(int dx, int dy);
    void Clear() { m_rects.clear(); }

    // RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF.
    static Region Combine(const Region& a, const Region& b, int mode);
    Region Intersected(const RECT& rect) const;

    bool operator==(const Region& other) const;

private:
    friend class RegionBuilder;
    std::vector<RECT> m_rects;
};

// Builds a region from horizontal spans given row by row with y never decreasing. Spans within a
// row may overlap and come in any order.
class RegionBuilder
{
public:
    // Pixels x0 .. x1-1 of row y (nothing when x1 <= x0).
    void AddSpan(int y, int x0, int x1);
    // The same spans on rows y0 .. y1-1.
    void AddBandSpan(int y0, int y1, int x0, int x1);
    Region Finish();

private:
    void FlushRow();

    struct Span
    {
        int x0;
        int x1;
    };
    std::vector<RECT> m_rects;
    std::vector<Span> m_row;
    int m_rowTop = 0;
    int m_rowBottom = 0;
    bool m_haveRow = false;
    size_t m_lastBandStart = 0;
    bool m_haveBand = false;
};

// Helpers on RECT with right and bottom excluded.
inline bool RectIsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}
inline RECT RectIntersection(const RECT& a, const RECT& b)
{
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (RectIsEmpty(r))
        r = RECT{0, 0, 0, 0};
    return r;
}

} // namespace w32
