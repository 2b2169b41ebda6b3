#include "platform/win32/gdi/region.h"

#include <algorithm>
#include <limits>

namespace w32
{

namespace
{

struct Band
{
    int top;
    int bottom;
    size_t begin;
    size_t end;
};

std::vector<Band> BandsOf(const std::vector<RECT>& rects)
{
    std::vector<Band> bands;
    size_t i = 0;
    while (i < rects.size())
    {
        size_t j = i;
        while (j < rects.size() && rects[j].top == rects[i].top)
            ++j;
        bands.push_back(Band{rects[i].top, rects[i].bottom, i, j});
        i = j;
    }
    return bands;
}

struct Span
{
    int x0;
    int x1;
};

bool Keep(int mode, bool a, bool b)
{
    switch (mode)
    {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    case RGN_DIFF:
        return a && !b;
    default:
        return false;
    }
}

// Combines two sorted, non-overlapping span lists.
void CombineSpans(const RECT* a, size_t na, const RECT* b, size_t nb, int mode,
                  std::vector<Span>& out)
{
    out.clear();
    size_t ia = 0, ib = 0;
    bool inA = false, inB = false;
    bool inside = false;
    int start = 0;
    while (ia < na * 2 || ib < nb * 2)
    {
        // Each rectangle gives two edges: its left (even step) and its right (odd step).
        int xa = ia < na * 2 ? ((ia & 1) ? a[ia / 2].right : a[ia / 2].left)
                             : std::numeric_limits<int>::max();
        int xb = ib < nb * 2 ? ((ib & 1) ? b[ib / 2].right : b[ib / 2].left)
                             : std::numeric_limits<int>::max();
        int x = std::min(xa, xb);
        while (ia < na * 2 && ((ia & 1) ? a[ia / 2].right : a[ia / 2].left) == x)
        {
            inA = !(ia & 1);
            ++ia;
        }
        while (ib < nb * 2 && ((ib & 1) ? b[ib / 2].right : b[ib / 2].left) == x)
        {
            inB = !(ib & 1);
            ++ib;
        }
        bool now = Keep(mode, inA, inB);
        if (now && !inside)
        {
            start = x;
            inside = true;
        }
        else if (!now && inside)
        {
            if (!out.empty() && out.back().x1 == start)
                out.back().x1 = x;
            else if (x > start)
                out.push_back(Span{start, x});
            inside = false;
        }
    }
}

// Appends a band, merging it into the previous band when that one touches it and holds the
// same spans.
void AppendBand(std::vector<RECT>& rects, size_t& lastBandStart, bool& haveBand, int top,
                int bottom, const std::vector<Span>& spans)
{
    if (spans.empty() || bottom <= top)
        return;
    if (haveBand)
    {
        size_t count = rects.size() - lastBandStart;
        if (rects[lastBandStart].bottom == top && count == spans.size())
        {
            bool same = true;
            for (size_t i = 0; i < count && same; ++i)
                same = rects[lastBandStart + i].left == spans[i].x0 &&
                       rects[lastBandStart + i].right == spans[i].x1;
            if (same)
            {
                for (size_t i = lastBandStart; i < rects.size(); ++i)
                    rects[i].bottom = bottom;
                return;
            }
        }
    }
    lastBandStart = rects.size();
    haveBand = true;
    for (const Span& s : spans)
        rects.push_back(RECT{s.x0, top, s.x1, bottom});
}

int SaturatedAdd(int a, int d)
{
    long long v = static_cast<long long>(a) + d;
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace

Region::Region(const RECT& rect)
{
    if (!RectIsEmpty(rect))
        m_rects.push_back(rect);
}

Region::Region(int left, int top, int right, int bottom) : Region(RECT{left, top, right, bottom})
{
}

RECT Region::Box() const
{
    if (m_rects.empty())
        return RECT{0, 0, 0, 0};
    RECT box{m_rects.front().left, m_rects.front().top, m_rects.front().right,
             m_rects.back().bottom};
    for (const RECT& r : m_rects)
    {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
    }
    return box;
}

int Region::Complexity() const
{
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(int x, int y) const
{
    // First rectangle whose band ends below y.
    auto it = std::upper_bound(m_rects.begin(), m_rects.end(), y,
                               [](int yy, const RECT& r) { return yy < r.bottom; });
    for (; it != m_rects.end() && it->top <= y; ++it)
    {
        if (x < it->left)
            return false;
        if (x < it->right)
            return true;
    }
    return false;
}

bool Region::IntersectsRect(const RECT& rect) const
{
    if (RectIsEmpty(rect))
        return false;
    for (const RECT& r : m_rects)
    {
        if (r.top >= rect.bottom)
            break;
        if (r.bottom > rect.top && r.left < rect.right && r.right > rect.left)
            return true;
    }
    return false;
}

void Region::Offset(int dx, int dy)
{
    for (RECT& r : m_rects)
    {
        r.left = SaturatedAdd(r.left, dx);
        r.right = SaturatedAdd(r.right, dx);
        r.top = SaturatedAdd(r.top, dy);
        r.bottom = SaturatedAdd(r.bottom, dy);
    }
    // Saturation can squash rectangles to nothing; drop those and rebuild the bands.
    bool squashed = false;
    for (const RECT& r : m_rects)
        squashed = squashed || RectIsEmpty(r);
    if (squashed)
    {
        // Squashed rectangles may now touch or overlap in a band: unite them one by one.
        std::vector<RECT> rects;
        rects.swap(m_rects);
        for (const RECT& r : rects)
            if (!RectIsEmpty(r))
                *this = Combine(*this, Region(r), RGN_OR);
    }
}

Region Region::Combine(const Region& a, const Region& b, int mode)
{
    Region result;
    std::vector<Band> bandsA = BandsOf(a.m_rects);
    std::vector<Band> bandsB = BandsOf(b.m_rects);
    std::vector<int> ys;
    ys.reserve((bandsA.size() + bandsB.size()) * 2);
    for (const Band& band : bandsA)
    {
        ys.push_back(band.top);
        ys.push_back(band.bottom);
    }
    for (const Band& band : bandsB)
    {
        ys.push_back(band.top);
        ys.push_back(band.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Span> spans;
    size_t ia = 0, ib = 0;
    size_t lastBandStart = 0;
    bool haveBand = false;
    for (size_t k = 0; k + 1 < ys.size(); ++k)
    {
        int y0 = ys[k], y1 = ys[k + 1];
        while (ia < bandsA.size() && bandsA[ia].bottom <= y0)
            ++ia;
        while (ib < bandsB.size() && bandsB[ib].bottom <= y0)
            ++ib;
        const RECT* ra = nullptr;
        size_t na = 0;
        if (ia < bandsA.size() && bandsA[ia].top <= y0)
        {
            ra = a.m_rects.data() + bandsA[ia].begin;
            na = bandsA[ia].end - bandsA[ia].begin;
        }
        const RECT* rb = nullptr;
        size_t nb = 0;
        if (ib < bandsB.size() && bandsB[ib].top <= y0)
        {
            rb = b.m_rects.data() + bandsB[ib].begin;
            nb = bandsB[ib].end - bandsB[ib].begin;
        }
        if (na == 0 && nb == 0)
            continue;
        CombineSpans(ra, na, rb, nb, mode, spans);
        AppendBand(result.m_rects, lastBandStart, haveBand, y0, y1, spans);
    }
    return result;
}

Region Region::Intersected(const RECT& rect) const
{
    return Combine(*this, Region(rect), RGN_AND);
}

bool Region::operator==(const Region& other) const
{
    if (m_rects.size() != other.m_rects.size())
        return false;
    for (size_t i = 0; i < m_rects.size(); ++i)
    {
        const RECT& a = m_rects[i];
        const RECT& b = other.m_rects[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}

void RegionBuilder::AddSpan(int y, int x0, int x1)
{
    AddBandSpan(y, y + 1, x0, x1);
}

void RegionBuilder::AddBandSpan(int y0, int y1, int x0, int x1)
{
    if (x1 <= x0 || y1 <= y0)
        return;
    if (!m_haveRow || y0 != m_rowTop || y1 != m_rowBottom)
    {
        FlushRow();
        m_rowTop = y0;
        m_rowBottom = y1;
        m_haveRow = true;
    }
    m_row.push_back(Span{x0, x1});
}

void RegionBuilder::FlushRow()
{
    if (!m_haveRow)
        return;
    std::sort(m_row.begin(), m_row.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    std::vector<w32::Span> merged;
    for (const Span& s : m_row)
    {
        if (!merged.empty() && s.x0 <= merged.back().x1)
            merged.back().x1 = std::max(merged.back().x1, s.x1);
        else
            merged.push_back(w32::Span{s.x0, s.x1});
    }
    // Rows given out of order would break the banding; a later row that overlaps the previous
    // band is clipped to start below it.
    int top = m_rowTop;
    if (m_haveBand && top < m_rects.back().bottom)
        top = m_rects.back().bottom;
    AppendBand(m_rects, m_lastBandStart, m_haveBand, top, m_rowBottom, merged);
    m_row.clear();
    m_haveRow = false;
}

Region RegionBuilder::Finish()
{
    FlushRow();
    Region region;
    region.m_rects = std::move(m_rects);
    m_rects.clear();
    m_haveBand = false;
    m_lastBandStart = 0;
    return region;
}

} // namespace w32
