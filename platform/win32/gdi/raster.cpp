#include "platform/win32/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace w32
{

namespace
{

constexpr double PI = 3.14159265358979323846;
// Rows a polygon may be converted one by one before the conversion gives up.
constexpr long long MAX_SLOPED_ROWS = 1LL << 23;

struct Edge
{
    double xa, ya, xb, yb; // ya < yb
    int dir;
    int firstRow;
    int lastRow;
    bool vertical;

    double XAt(double y) const { return xa + ((y - ya) * (xb - xa)) / (yb - ya); }
};

int ClampToInt(double v, int lo, int hi)
{
    if (!(v > lo))
        return lo;
    if (v > hi)
        return hi;
    return static_cast<int>(v);
}

struct Crossing
{
    double x;
    int dir;
};

void EmitSpans(std::vector<Crossing>& crossings, bool winding, const RECT& limit, int y0, int y1,
               RegionBuilder& builder)
{
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    auto emit = [&](double xl, double xr)
    {
        int x0 = ClampToInt(std::ceil(xl - 0.5), limit.left, limit.right);
        int x1 = ClampToInt(std::ceil(xr - 0.5), limit.left, limit.right);
        builder.AddBandSpan(y0, y1, x0, x1);
    };
    if (!winding)
    {
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            emit(crossings[i].x, crossings[i + 1].x);
        return;
    }
    int count = 0;
    double start = 0;
    for (const Crossing& c : crossings)
    {
        int before = count;
        count += c.dir;
        if (before == 0 && count != 0)
            start = c.x;
        else if (before != 0 && count == 0)
            emit(start, c.x);
    }
}

double SignedArea(const std::vector<PointD>& contour)
{
    double area = 0;
    for (size_t i = 0; i < contour.size(); ++i)
    {
        const PointD& a = contour[i];
        const PointD& b = contour[(i + 1) % contour.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Adds a contour in edge space with a fixed orientation, so that non-zero filling unites all.
void AddOriented(std::vector<std::vector<PointD>>& contours, std::vector<PointD> contour)
{
    if (contour.size() < 3)
        return;
    if (SignedArea(contour) < 0)
        std::reverse(contour.begin(), contour.end());
    contours.push_back(std::move(contour));
}

PointD ToEdge(PointD p)
{
    return PointD{p.x + 0.5, p.y + 0.5};
}

void AddDisc(std::vector<std::vector<PointD>>& contours, PointD centre, double radius)
{
    if (radius <= 0)
        return;
    int n = 8;
    if (radius > 0.2)
        n = std::max(8,
                     static_cast<int>(std::ceil(PI / std::acos(std::max(0.0, 1 - 0.05 / radius)))));
    n = std::min(n, 720);
    std::vector<PointD> disc;
    PointD c = ToEdge(centre);
    for (int i = 0; i < n; ++i)
    {
        double a = 2 * PI * i / n;
        disc.push_back(PointD{c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    AddOriented(contours, std::move(disc));
}

void EllipseRowSpan(double cx, double cy, double a, double b, int y, int* x0, int* x1)
{
    double dy = y - cy;
    double q = 1 - (dy / b) * (dy / b);
    if (q < 0)
    {
        *x0 = *x1 = 0;
        return;
    }
    double h = a * std::sqrt(q);
    *x0 = static_cast<int>(std::ceil(cx - h - 1e-9));
    *x1 = static_cast<int>(std::floor(cx + h + 1e-9)) + 1;
}

} // namespace

bool RasterizePolygons(const std::vector<std::vector<PointD>>& contours, bool winding,
                       const RECT& limit, Region* out)
{
    std::vector<Edge> edges;
    for (const std::vector<PointD>& contour : contours)
    {
        for (size_t i = 0; i < contour.size(); ++i)
        {
            PointD a = contour[i];
            PointD b = contour[(i + 1) % contour.size()];
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
                !std::isfinite(b.y) || a.y == b.y)
                continue;
            Edge e;
            e.dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y)
                std::swap(a, b);
            e.xa = a.x;
            e.ya = a.y;
            e.xb = b.x;
            e.yb = b.y;
            e.vertical = a.x == b.x;
            double first = std::ceil(a.y - 0.5);
            double last = std::ceil(b.y - 0.5) - 1;
            first = std::max(first, static_cast<double>(limit.top));
            last = std::min(last, static_cast<double>(limit.bottom) - 1);
            if (last < first)
                continue;
            e.firstRow = static_cast<int>(first);
            e.lastRow = static_cast<int>(last);
            edges.push_back(e);
        }
    }
    RegionBuilder builder;
    if (edges.empty())
    {
        *out = builder.Finish();
        return true;
    }
    std::vector<int> events;
    events.reserve(edges.size() * 2);
    for (const Edge& e : edges)
    {
        events.push_back(e.firstRow);
        events.push_back(e.lastRow + 1);
    }
    std::sort(events.begin(), events.end());
    events.erase(std::unique(events.begin(), events.end()), events.end());
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });

    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    size_t next = 0;
    long long slopedRows = 0;
    for (size_t k = 0; k + 1 < events.size(); ++k)
    {
        int y0 = events[k], y1 = events[k + 1];
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](const Edge* e) { return e->lastRow < y0; }),
                     active.end());
        while (next < edges.size() && edges[next].firstRow <= y0)
        {
            if (edges[next].lastRow >= y0)
                active.push_back(&edges[next]);
            ++next;
        }
        if (active.empty())
            continue;
        bool allVertical = true;
        for (const Edge* e : active)
            allVertical = allVertical && e->vertical;
        if (allVertical)
        {
            crossings.clear();
            for (const Edge* e : active)
                crossings.push_back(Crossing{e->xa, e->dir});
            EmitSpans(crossings, winding, limit, y0, y1, builder);
            continue;
        }
        slopedRows += y1 - y0;
        if (slopedRows > MAX_SLOPED_ROWS)
            return false;
        for (int y = y0; y < y1; ++y)
        {
            double yc = y + 0.5;
            crossings.clear();
            for (const Edge* e : active)
                crossings.push_back(Crossing{e->XAt(yc), e->dir});
            EmitSpans(crossings, winding, limit, y, y + 1, builder);
        }
    }
    *out = builder.Finish();
    return true;
}

Region EllipseRegion(int left, int top, int right, int bottom, const RECT& limit)
{
    RegionBuilder builder;
    if (right <= left || bottom <= top)
        return builder.Finish();
    double cx = (static_cast<double>(left) + right - 1) / 2;
    double cy = (static_cast<double>(top) + bottom - 1) / 2;
    double a = (static_cast<double>(right) - left) / 2;
    double b = (static_cast<double>(bottom) - top) / 2;
    int y0 = std::max(top, static_cast<int>(limit.top));
    int y1 = std::min(bottom, static_cast<int>(limit.bottom));
    for (int y = y0; y < y1; ++y)
    {
        int x0, x1;
        EllipseRowSpan(cx, cy, a, b, y, &x0, &x1);
        builder.AddSpan(y, std::max(x0, static_cast<int>(limit.left)),
                        std::min(x1, static_cast<int>(limit.right)));
    }
    return builder.Finish();
}

Region RoundRectRegion(int left, int top, int right, int bottom, int ellipseWidth,
                       int ellipseHeight, const RECT& limit)
{
    RegionBuilder builder;
    if (right <= left || bottom <= top)
        return builder.Finish();
    int ew = std::min(std::abs(ellipseWidth), right - left);
    int eh = std::min(std::abs(ellipseHeight), bottom - top);
    if (ew <= 1 || eh <= 1)
        return Region(left, top, right, bottom).Intersected(limit);
    double a = ew / 2.0, b = eh / 2.0;
    double cxLeft = left + (ew - 1) / 2.0;
    double cxRight = right - ew + (ew - 1) / 2.0;
    double cyTop = top + (eh - 1) / 2.0;
    double cyBottom = bottom - eh + (eh - 1) / 2.0;
    int y0 = std::max(top, static_cast<int>(limit.top));
    int y1 = std::min(bottom, static_cast<int>(limit.bottom));
    for (int y = y0; y < y1; ++y)
    {
        int x0 = left, x1 = right;
        double cy = y < cyTop ? cyTop : (y > cyBottom ? cyBottom : 0);
        if (y < cyTop || y > cyBottom)
        {
            int l0, l1, r0, r1;
            EllipseRowSpan(cxLeft, cy, a, b, y, &l0, &l1);
            EllipseRowSpan(cxRight, cy, a, b, y, &r0, &r1);
            x0 = l0;
            x1 = r1;
        }
        builder.AddSpan(y, std::max(x0, static_cast<int>(limit.left)),
                        std::min(x1, static_cast<int>(limit.right)));
    }
    return builder.Finish();
}

Region OutlineOf(const Region& filled)
{
    Region inner = filled;
    const int shifts[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : shifts)
    {
        Region moved = filled;
        moved.Offset(s[0], s[1]);
        inner = Region::Combine(inner, moved, RGN_AND);
    }
    return Region::Combine(filled, inner, RGN_DIFF);
}

Region InnerFrameOf(const Region& region, int dx, int dy)
{
    Region eroded = region;
    for (int i = 1; i <= dx; ++i)
    {
        Region left = region, right = region;
        left.Offset(-i, 0);
        right.Offset(i, 0);
        eroded = Region::Combine(Region::Combine(eroded, left, RGN_AND), right, RGN_AND);
    }
    Region erodedX = eroded;
    for (int j = 1; j <= dy; ++j)
    {
        Region up = erodedX, down = erodedX;
        up.Offset(0, -j);
        down.Offset(0, j);
        eroded = Region::Combine(Region::Combine(eroded, up, RGN_AND), down, RGN_AND);
    }
    return Region::Combine(region, eroded, RGN_DIFF);
}

Region StrokePolyline(const std::vector<PointD>& input, bool closed, double width, unsigned style,
                      const RECT& limit)
{
    std::vector<PointD> pts;
    for (const PointD& p : input)
        if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y)
            pts.push_back(p);
    if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
        pts.pop_back();
    double hw = width / 2;
    unsigned cap = style & PS_ENDCAP_MASK;
    unsigned join = style & PS_JOIN_MASK;
    std::vector<std::vector<PointD>> contours;
    Region result;
    if (pts.empty())
        return result;
    if (pts.size() == 1)
    {
        if (cap == PS_ENDCAP_ROUND)
            AddDisc(contours, pts[0], hw);
        else if (cap == PS_ENDCAP_SQUARE)
        {
            PointD c = ToEdge(pts[0]);
            AddOriented(contours, {{c.x - hw, c.y - hw},
                                   {c.x + hw, c.y - hw},
                                   {c.x + hw, c.y + hw},
                                   {c.x - hw, c.y + hw}});
        }
        RasterizePolygons(contours, true, limit, &result);
        return result;
    }
    size_t segments = closed ? pts.size() : pts.size() - 1;
    auto direction = [&](size_t i)
    {
        const PointD& p = pts[i];
        const PointD& q = pts[(i + 1) % pts.size()];
        double len = std::hypot(q.x - p.x, q.y - p.y);
        return PointD{(q.x - p.x) / len, (q.y - p.y) / len};
    };
    for (size_t i = 0; i < segments; ++i)
    {
        PointD p = pts[i];
        PointD q = pts[(i + 1) % pts.size()];
        PointD d = direction(i);
        if (!closed && cap == PS_ENDCAP_SQUARE)
        {
            if (i == 0)
                p = PointD{p.x - d.x * hw, p.y - d.y * hw};
            if (i + 1 == segments)
                q = PointD{q.x + d.x * hw, q.y + d.y * hw};
        }
        PointD n{-d.y * hw, d.x * hw};
        PointD ep = ToEdge(p), eq = ToEdge(q);
        AddOriented(contours, {{ep.x + n.x, ep.y + n.y},
                               {eq.x + n.x, eq.y + n.y},
                               {eq.x - n.x, eq.y - n.y},
                               {ep.x - n.x, ep.y - n.y}});
    }
    // Joins at the inner vertices (every vertex of a closed figure).
    size_t firstJoin = closed ? 0 : 1;
    size_t lastJoin = closed ? pts.size() : pts.size() - 1;
    for (size_t v = firstJoin; v < lastJoin; ++v)
    {
        PointD c = pts[v];
        if (join == PS_JOIN_ROUND)
        {
            AddDisc(contours, c, hw);
            continue;
        }
        size_t prev = (v + pts.size() - 1) % pts.size();
        PointD d1 = direction(prev);
        PointD d2 = direction(v);
        double cross = d1.x * d2.y - d1.y * d2.x;
        if (std::fabs(cross) < 1e-12)
            continue;
        PointD ec = ToEdge(c);
        for (int side = -1; side <= 1; side += 2)
        {
            PointD n1{-d1.y * hw * side, d1.x * hw * side};
            PointD n2{-d2.y * hw * side, d2.x * hw * side};
            PointD a{ec.x + n1.x, ec.y + n1.y};
            PointD b{ec.x + n2.x, ec.y + n2.y};
            bool mitred = false;
            if (join == PS_JOIN_MITER)
            {
                // Where the two offset edges meet: a + t d1 = b - s d2.
                double t = ((b.x - a.x) * d2.y - (b.y - a.y) * d2.x) / cross;
                PointD m{a.x + t * d1.x, a.y + t * d1.y};
                double ratio = std::hypot(m.x - ec.x, m.y - ec.y) / hw;
                if (ratio <= 10)
                {
                    AddOriented(contours, {ec, a, m, b});
                    mitred = true;
                }
            }
            if (!mitred)
                AddOriented(contours, {ec, a, b});
        }
    }
    if (!closed && cap == PS_ENDCAP_ROUND)
    {
        AddDisc(contours, pts.front(), hw);
        AddDisc(contours, pts.back(), hw);
    }
    RasterizePolygons(contours, true, limit, &result);
    return result;
}

Region SectorRegion(PointD centre, double startAngle, double sweep, double reach, const RECT& limit)
{
    Region result;
    if (sweep >= 2 * PI - 1e-12)
        return Region(limit);
    if (sweep <= 0)
        return result;
    // A hair wider on both sides, so that pixels right on the end rays belong to the wedge.
    startAngle -= 1e-7;
    sweep = std::min(sweep + 2e-7, 2 * PI);
    PointD c = ToEdge(centre);
    double radius = reach / std::cos(PI / 16) + 2;
    int steps = std::max(1, static_cast<int>(std::ceil(sweep / (PI / 8))));
    std::vector<PointD> wedge{c};
    for (int k = 0; k <= steps; ++k)
    {
        double a = startAngle + sweep * k / steps;
        wedge.push_back(PointD{c.x + radius * std::cos(a), c.y - radius * std::sin(a)});
    }
    RasterizePolygons({wedge}, false, limit, &result);
    return result;
}

Region HalfPlaneRegion(PointD a, PointD b, PointD side, double reach, const RECT& limit)
{
    Region result;
    double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len == 0)
        return Region(limit);
    PointD u{(b.x - a.x) / len, (b.y - a.y) / len};
    PointD n{-u.y, u.x};
    if ((side.x - a.x) * n.x + (side.y - a.y) * n.y < 0)
        n = PointD{-n.x, -n.y};
    double r = reach * 2 + 4;
    PointD ea = ToEdge(a), eb = ToEdge(b);
    std::vector<PointD> quad{{ea.x - u.x * r, ea.y - u.y * r},
                             {eb.x + u.x * r, eb.y + u.y * r},
                             {eb.x + u.x * r + n.x * r, eb.y + u.y * r + n.y * r},
                             {ea.x - u.x * r + n.x * r, ea.y - u.y * r + n.y * r}};
    RasterizePolygons({quad}, false, limit, &result);
    return result;
}

} // namespace w32
