// Lines and shapes with GDI's integer rules, rectangles of USER's drawing helpers, single pixels
// and flood fills.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/win32/gdi/gdi_objects.h"
#include "platform/win32/gdi/paint.h"
#include "platform/win32/gdi/path.h"
#include "platform/win32/gdi/raster.h"

namespace w32
{

namespace
{

constexpr double PI = 3.14159265358979323846;
// Dash phases wrap at a multiple of every built-in pattern length (6 and 24).
constexpr long long PHASE_WRAP = 3LL << 29;

// Dash patterns of the cosmetic styles, in pixels: on, off, on, off ...
const DWORD DASH[] = {18, 6};
const DWORD DOT[] = {3, 3};
const DWORD DASHDOT[] = {9, 6, 3, 6};
const DWORD DASHDOTDOT[] = {9, 3, 3, 3, 3, 3};
const DWORD ALTERNATE_DOTS[] = {1, 1};

struct Pen
{
    bool null = true;
    bool geometric = false;
    int width = 1;
    uint32_t color = 0;
    UINT style = 0; // full style bits
    const DWORD* pattern = nullptr;
    size_t patternLength = 0;
    bool insideFrame = false;
    // Wide pens made by ExtCreatePen keep their dash style: on and off lengths in pixels.
    std::vector<double> dashes;
};

// Dash lengths of a wide geometric pen, in pen widths: on, off, on, off ...
std::vector<double> GeometricDashes(const PenObject& object, int width)
{
    std::vector<double> units;
    switch (object.Style())
    {
    case PS_DASH:
        units = {3, 1};
        break;
    case PS_DOT:
        units = {1, 1};
        break;
    case PS_DASHDOT:
        units = {3, 1, 1, 1};
        break;
    case PS_DASHDOTDOT:
        units = {3, 1, 1, 1, 1, 1};
        break;
    case PS_USERSTYLE:
    {
        // User styles are lengths of their own, not multiples of the width.
        std::vector<double> lengths(object.m_userStyle.begin(), object.m_userStyle.end());
        double total = 0;
        for (double v : lengths)
            total += v;
        return total > 0 ? lengths : std::vector<double>{};
    }
    default:
        return {};
    }
    for (double& u : units)
        u *= width;
    return units;
}

Pen ResolvePen(DeviceContext* dc)
{
    Pen pen;
    PenObject* object = FindPen(dc->m_state.pen);
    if (!object)
        object = FindPen(StockObject(BLACK_PEN));
    if (!object || object->Style() == PS_NULL)
        return pen;
    pen.null = false;
    pen.style = object->m_style;
    pen.color = dc->ResolveColor(object->m_dcPen ? dc->m_state.dcPenColor : object->m_color);
    pen.insideFrame = object->Style() == PS_INSIDEFRAME;
    if (object->Geometric())
    {
        int w = std::abs(dc->WidthToDevice(object->m_width));
        if (w > 1)
        {
            // Wide pens of CreatePen draw solid, whatever their dash style; those of
            // ExtCreatePen are dashed in proportion to their width.
            pen.geometric = true;
            pen.width = w;
            if (object->m_extended)
                pen.dashes = GeometricDashes(*object, w);
            return pen;
        }
    }
    switch (object->Style())
    {
    case PS_DASH:
        pen.pattern = DASH;
        pen.patternLength = 2;
        break;
    case PS_DOT:
        pen.pattern = DOT;
        pen.patternLength = 2;
        break;
    case PS_DASHDOT:
        pen.pattern = DASHDOT;
        pen.patternLength = 4;
        break;
    case PS_DASHDOTDOT:
        pen.pattern = DASHDOTDOT;
        pen.patternLength = 6;
        break;
    case PS_ALTERNATE:
        pen.pattern = ALTERNATE_DOTS;
        pen.patternLength = 2;
        break;
    case PS_USERSTYLE:
        if (!object->m_userStyle.empty())
        {
            pen.pattern = object->m_userStyle.data();
            pen.patternLength = object->m_userStyle.size();
        }
        break;
    default:
        break;
    }
    return pen;
}

struct PenPixel
{
    int x;
    int y;
    bool on;
};

// Where in the dash pattern the pixel at `phase` falls.
bool DashOn(const Pen& pen, long long phase)
{
    if (!pen.pattern)
        return true;
    long long total = 0;
    for (size_t i = 0; i < pen.patternLength; ++i)
        total += std::max<DWORD>(pen.pattern[i], 0);
    if (total <= 0)
        return true;
    long long p = phase % total;
    for (size_t i = 0; i < pen.patternLength; ++i)
    {
        if (p < static_cast<long long>(pen.pattern[i]))
            return (i & 1) == 0;
        p -= pen.pattern[i];
    }
    return true;
}

// The pixels of cosmetic segments through device points, each segment without its end pixel.
void TraceCosmetic(const std::vector<POINT>& pts, bool closed, const Pen& pen, int* phase,
                   const RECT& limit, std::vector<PenPixel>& out)
{
    size_t segments = closed ? pts.size() : (pts.empty() ? 0 : pts.size() - 1);
    for (size_t i = 0; i < segments; ++i)
    {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % pts.size()];
        long long length = std::max(std::llabs(static_cast<long long>(b.x) - a.x),
                                    std::llabs(static_cast<long long>(b.y) - a.y));
        long long base = *phase;
        ForEachLinePixelIn(a.x, a.y, b.x, b.y, limit,
                           [&](int x, int y, long long step)
                           {
                               if (y >= limit.top && y < limit.bottom && x >= limit.left &&
                                   x < limit.right)
                                   out.push_back(PenPixel{x, y, DashOn(pen, base + step)});
                           });
        // The dash pattern goes on where the next segment starts.
        *phase = static_cast<int>((base + length) % PHASE_WRAP);
    }
}

Region RegionOfPixels(std::vector<PenPixel> pixels)
{
    std::sort(pixels.begin(), pixels.end(),
              [](const PenPixel& a, const PenPixel& b)
              { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    RegionBuilder builder;
    for (const PenPixel& p : pixels)
        builder.AddSpan(p.y, p.x, p.x + 1);
    return builder.Finish();
}

void PaintPenPixels(DeviceContext* dc, const std::vector<PenPixel>& pixels, const Pen& pen)
{
    PixelPainter painter(dc);
    if (!painter.Valid())
        return;
    int rop2 = dc->m_state.rop2;
    bool opaqueGaps = dc->m_state.text.bkMode == OPAQUE;
    uint32_t bk = dc->ResolveColor(dc->m_state.text.bkColor);
    for (const PenPixel& p : pixels)
    {
        if (p.on)
            painter.Plot(p.x, p.y, pen.color, rop2);
        else if (opaqueGaps)
            painter.Plot(p.x, p.y, bk, rop2);
    }
}

void PaintSolidRegion(DeviceContext* dc, const Region& region, uint32_t color, int rop2)
{
    BrushInk ink;
    ink.mode = BrushInk::InkMode::Solid;
    ink.color = color;
    PaintInkRegion(dc, region, ink, rop2);
}

// The device area worth computing: the clip box with a margin for pens and outlines.
bool DrawLimit(DeviceContext* dc, int margin, RECT* limit)
{
    RECT box;
    if (!DcGetClipBoxDevice(dc, &box))
        return false;
    int m = std::min(margin, RASTER_COORD_LIMIT) + 2;
    auto clampLimit = [](long long v)
    {
        return static_cast<LONG>(
            std::min<long long>(RASTER_COORD_LIMIT, std::max<long long>(-RASTER_COORD_LIMIT, v)));
    };
    *limit = RECT{clampLimit(static_cast<long long>(box.left) - m),
                  clampLimit(static_cast<long long>(box.top) - m),
                  clampLimit(static_cast<long long>(box.right) + m),
                  clampLimit(static_cast<long long>(box.bottom) + m)};
    return true;
}

std::vector<POINT> ToDevice(DeviceContext* dc, const POINT* points, size_t count)
{
    std::vector<POINT> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = dc->ToDevice(points[i]);
    return out;
}

std::vector<PointD> ToPointsD(const std::vector<POINT>& pts)
{
    std::vector<PointD> out;
    out.reserve(pts.size());
    for (const POINT& p : pts)
        out.push_back(PointD{static_cast<double>(p.x), static_cast<double>(p.y)});
    return out;
}

// Dashes farther apart than this along one stroke are drawn solid: too fine to see, too many
// to compute.
constexpr double MAX_DASHES = 1e5;

// Regions joined pairwise, so that many small ones cost no more than their sum.
Region UnionOf(std::vector<Region> parts)
{
    if (parts.empty())
        return Region();
    while (parts.size() > 1)
    {
        std::vector<Region> next;
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(Region::Combine(parts[i], parts[i + 1], RGN_OR));
        if (parts.size() % 2)
            next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    return std::move(parts.front());
}

// A wide dashed stroke: each dash drawn with the pen's caps, kept inside its nominal length
// so that square and round caps do not close the gaps.
Region StrokeDashed(const std::vector<POINT>& device, bool closed, const Pen& pen,
                    const RECT& limit)
{
    std::vector<PointD> pts = ToPointsD(device);
    if (closed && !pts.empty())
        pts.push_back(pts.front());
    std::vector<double> at{0};
    for (size_t i = 1; i < pts.size(); ++i)
        at.push_back(at.back() + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y));
    double length = at.back();
    double period = 0;
    for (double d : pen.dashes)
        period += d;
    if (length <= 0 || period <= 0 || length / period > MAX_DASHES)
        return StrokePolyline(pts, false, pen.width, pen.style, limit);
    auto pointAt = [&](double d, size_t* segment)
    {
        size_t i = *segment;
        while (i + 2 < at.size() && at[i + 1] < d)
            ++i;
        *segment = i;
        double span = at[i + 1] - at[i];
        double t = span > 0 ? (d - at[i]) / span : 0;
        return PointD{pts[i].x + t * (pts[i + 1].x - pts[i].x),
                      pts[i].y + t * (pts[i + 1].y - pts[i].y)};
    };
    bool flat = (pen.style & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT;
    double inset = flat ? 0 : pen.width / 2.0;
    std::vector<Region> parts;
    size_t segment = 0;
    size_t k = 0;
    for (double d = 0; d < length; d += pen.dashes[k], k = (k + 1) % pen.dashes.size())
    {
        if (k % 2 == 1 || pen.dashes[k] <= 0)
            continue;
        double d0 = d + inset, d1 = std::min(length, d + pen.dashes[k]) - inset;
        if (d1 < d0)
            d0 = d1 = (d + std::min(length, d + pen.dashes[k])) / 2;
        size_t first = segment;
        std::vector<PointD> dash{pointAt(d0, &first)};
        size_t last = first;
        PointD end = pointAt(d1, &last);
        for (size_t i = first + 1; i <= last; ++i)
            dash.push_back(pts[i]);
        if (d1 - d0 < 1e-3)
        {
            // A dot: a short piece along the line, so that its cap lies the line's way.
            PointD a = pts[last], b = pts[last + 1];
            double len = std::hypot(b.x - a.x, b.y - a.y);
            end = len > 0 ? PointD{dash.front().x + (b.x - a.x) / len * 1e-3,
                                   dash.front().y + (b.y - a.y) / len * 1e-3}
                          : dash.front();
        }
        dash.push_back(end);
        segment = first;
        parts.push_back(StrokePolyline(dash, false, pen.width, pen.style, limit));
    }
    return UnionOf(std::move(parts));
}

// Draws open or closed lines through device points with the DC's pen.
void StrokeLines(DeviceContext* dc, const std::vector<POINT>& pts, bool closed, int* phase)
{
    Pen pen = ResolvePen(dc);
    if (pen.null || pts.size() < 2)
        return;
    RECT limit;
    if (!DrawLimit(dc, pen.width, &limit))
        return;
    if (pen.geometric)
    {
        Region stroke = pen.dashes.empty()
                            ? StrokePolyline(ToPointsD(pts), closed, pen.width, pen.style, limit)
                            : StrokeDashed(pts, closed, pen, limit);
        PaintSolidRegion(dc, stroke, pen.color, dc->m_state.rop2);
        return;
    }
    std::vector<PenPixel> pixels;
    TraceCosmetic(pts, closed, pen, phase, limit, pixels);
    PaintPenPixels(dc, pixels, pen);
}

// A filled shape: the brush over `interior` less the pen, then the pen.
void PaintShape(DeviceContext* dc, const Region& interior, const Region& penArea,
                const std::vector<PenPixel>* penPixels, const Pen& pen)
{
    BrushInk ink = MakeBrushInk(dc, dc->m_state.brush, false);
    int rop2 = dc->m_state.rop2;
    if (ink.mode != BrushInk::InkMode::Null)
        PaintInkRegion(dc, Region::Combine(interior, penArea, RGN_DIFF), ink, rop2);
    if (pen.null)
        return;
    if (penPixels)
        PaintPenPixels(dc, *penPixels, pen);
    else
        PaintSolidRegion(dc, penArea, pen.color, rop2);
}

void NormaliseBox(DeviceContext* dc, int left, int top, int right, int bottom, RECT* box)
{
    *box = dc->RectToDevice(RECT{left, top, right, bottom});
}

// What every shape drawn in a bounding box starts from.
struct BoxShape
{
    DeviceContext* dc = nullptr;
    RECT box{};
    Pen pen;
    RECT limit{};
};

// False when there is nothing to draw: no DC (shape->dc stays null), an empty box or no
// visible area.
bool BeginBoxShape(HDC hdc, int left, int top, int right, int bottom, BoxShape* shape)
{
    shape->dc = DcFromHandle(hdc);
    if (!shape->dc)
        return false;
    NormaliseBox(shape->dc, left, top, right, bottom, &shape->box);
    if (RectIsEmpty(shape->box))
        return false;
    shape->pen = ResolvePen(shape->dc);
    return DrawLimit(shape->dc, shape->pen.width, &shape->limit);
}

// The box the pen's centre line runs around: PS_INSIDEFRAME keeps a wide pen inside the
// bounding box.
RECT PathBox(const RECT& box, const Pen& pen)
{
    if (!pen.insideFrame || pen.width <= 1)
        return box;
    int w = pen.width;
    RECT r{box.left + w / 2, box.top + w / 2, box.right - (w - 1) / 2, box.bottom - (w - 1) / 2};
    if (r.right <= r.left)
        r.right = r.left + 1;
    if (r.bottom <= r.top)
        r.bottom = r.top + 1;
    return r;
}

// Outer and inner boxes of a wide pen around a path box.
RECT OuterBox(const RECT& p, int w)
{
    return RECT{p.left - w / 2, p.top - w / 2, p.right + (w - 1) / 2, p.bottom + (w - 1) / 2};
}
RECT InnerBox(const RECT& p, int w)
{
    return RECT{p.left + (w - 1) / 2 + 1, p.top + (w - 1) / 2 + 1, p.right - 1 - w / 2,
                p.bottom - 1 - w / 2};
}

enum class ArcKind
{
    Arc,
    Pie,
    Chord
};

// The arc's angles on screen (counterclockwise positive) from start to end.
void ArcAngles(DeviceContext* dc, const RECT& box, POINT start, POINT end, double* a0,
               double* sweep)
{
    double cx = (static_cast<double>(box.left) + box.right - 1) / 2;
    double cy = (static_cast<double>(box.top) + box.bottom - 1) / 2;
    double s = std::atan2(-(start.y - cy), start.x - cx);
    double e = std::atan2(-(end.y - cy), end.x - cx);
    bool clockwise = dc->m_state.arcDirection == AD_CLOCKWISE;
    // A mapping that flips one axis turns the direction round on the device.
    const DcState& st = dc->m_state;
    if (dc->Scales() && (static_cast<long long>(st.viewportExt.cx) * st.windowExt.cx < 0) !=
                            (static_cast<long long>(st.viewportExt.cy) * st.windowExt.cy < 0))
        clockwise = !clockwise;
    if (clockwise)
        std::swap(s, e);
    double d = e - s;
    while (d <= 1e-12)
        d += 2 * PI;
    while (d > 2 * PI + 1e-12)
        d -= 2 * PI;
    if (start.x == end.x && start.y == end.y)
        d = 2 * PI;
    *a0 = s;
    *sweep = d;
}

POINT PointOnEllipse(const RECT& box, double angle)
{
    double cx = (static_cast<double>(box.left) + box.right - 1) / 2;
    double cy = (static_cast<double>(box.top) + box.bottom - 1) / 2;
    double a = std::max(0.0, (static_cast<double>(box.right) - box.left - 1) / 2);
    double b = std::max(0.0, (static_cast<double>(box.bottom) - box.top - 1) / 2);
    double c = std::cos(angle), s = std::sin(angle);
    double k = 0;
    if (a > 0 && b > 0)
        k = 1 / std::sqrt((c / a) * (c / a) + (s / b) * (s / b));
    return POINT{static_cast<LONG>(std::lround(cx + k * c)),
                 static_cast<LONG>(std::lround(cy - k * s))};
}

void AddLinePixels(POINT a, POINT b, std::vector<PenPixel>& out)
{
    ForEachLinePixel(a.x, a.y, b.x, b.y,
                     [&](int x, int y)
                     {
                         out.push_back(PenPixel{x, y, true});
                         return true;
                     });
    out.push_back(PenPixel{b.x, b.y, true});
}

// An arc, pie or chord as path figures: Bezier pieces of the ellipse, closed through the
// centre or across.
void RecordArcShape(DeviceContext* dc, const RECT& box, POINT start, POINT end, ArcKind kind)
{
    double a0, sweep;
    ArcAngles(dc, box, start, end, &a0, &sweep);
    if (kind == ArcKind::Pie)
    {
        POINT centre{static_cast<LONG>(std::lround((box.left + box.right - 1) / 2.0)),
                     static_cast<LONG>(std::lround((box.top + box.bottom - 1) / 2.0))};
        PathAddFigure(dc, {centre}, false);
        dc->m_path.newFigure = false;
        PathAddArc(dc, box, a0, sweep, true);
    }
    else
        PathAddArc(dc, box, a0, sweep, false);
    if (kind != ArcKind::Arc)
        PathCloseFigure(dc);
    dc->m_path.newFigure = true;
}

BOOL DrawArcShape(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart,
                  int xEnd, int yEnd, ArcKind kind)
{
    if (DeviceContext* recording = DcFromHandle(hdc); PathRecording(recording))
    {
        RECT box = recording->RectToDevice(RECT{left, top, right, bottom});
        if (!RectIsEmpty(box))
            RecordArcShape(recording, box, recording->ToDevice(POINT{xStart, yStart}),
                           recording->ToDevice(POINT{xEnd, yEnd}), kind);
        return TRUE;
    }
    BoxShape shape;
    if (!BeginBoxShape(hdc, left, top, right, bottom, &shape))
        return shape.dc ? TRUE : FALSE;
    const auto& [dc, box, pen, limit] = shape;
    POINT start = dc->ToDevice(POINT{xStart, yStart});
    POINT end = dc->ToDevice(POINT{xEnd, yEnd});
    double a0, sweep;
    ArcAngles(dc, box, start, end, &a0, &sweep);
    PointD centre{(static_cast<double>(box.left) + box.right - 1) / 2,
                  (static_cast<double>(box.top) + box.bottom - 1) / 2};
    double reach = std::max(box.right - box.left, box.bottom - box.top) + pen.width + 4.0;
    Region sector = SectorRegion(centre, a0, sweep, reach, limit);
    RECT path = PathBox(box, pen);
    POINT p0 = PointOnEllipse(path, a0);
    POINT p1 = PointOnEllipse(path, a0 + sweep);
    POINT c{static_cast<LONG>(std::lround(centre.x)), static_cast<LONG>(std::lround(centre.y))};

    Region penArea;
    std::vector<PenPixel> penPixels;
    if (!pen.null)
    {
        if (pen.geometric)
        {
            Region ring = Region::Combine(
                EllipseRegion(OuterBox(path, pen.width).left, OuterBox(path, pen.width).top,
                              OuterBox(path, pen.width).right, OuterBox(path, pen.width).bottom,
                              limit),
                EllipseRegion(InnerBox(path, pen.width).left, InnerBox(path, pen.width).top,
                              InnerBox(path, pen.width).right, InnerBox(path, pen.width).bottom,
                              limit),
                RGN_DIFF);
            penArea = Region::Combine(ring, sector, RGN_AND);
            std::vector<PointD> lines;
            if (kind == ArcKind::Pie)
                lines = {{double(p1.x), double(p1.y)},
                         {double(c.x), double(c.y)},
                         {double(p0.x), double(p0.y)}};
            else if (kind == ArcKind::Chord)
                lines = {{double(p1.x), double(p1.y)}, {double(p0.x), double(p0.y)}};
            if (!lines.empty())
                penArea = Region::Combine(
                    penArea, StrokePolyline(lines, false, pen.width, pen.style, limit), RGN_OR);
        }
        else
        {
            Region outline = Region::Combine(
                OutlineOf(EllipseRegion(path.left, path.top, path.right, path.bottom, limit)),
                sector, RGN_AND);
            for (const RECT& r : outline.Rects())
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                        penPixels.push_back(PenPixel{x, y, true});
            if (kind == ArcKind::Pie)
            {
                AddLinePixels(c, p0, penPixels);
                AddLinePixels(c, p1, penPixels);
            }
            else if (kind == ArcKind::Chord)
                AddLinePixels(p0, p1, penPixels);
            std::vector<PenPixel> visible;
            for (const PenPixel& p : penPixels)
                if (p.x >= limit.left && p.x < limit.right && p.y >= limit.top &&
                    p.y < limit.bottom)
                    visible.push_back(p);
            penArea = RegionOfPixels(visible);
            // Each pixel once, so that XOR pens stay reversible.
            penPixels.clear();
            for (const RECT& r : penArea.Rects())
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                        penPixels.push_back(PenPixel{x, y, true});
        }
    }
    if (kind == ArcKind::Arc)
    {
        if (!pen.null)
            PaintSolidRegion(dc, penArea, pen.color, dc->m_state.rop2);
        return TRUE;
    }
    Region filled = pen.null
                        ? EllipseRegion(box.left, box.top, box.right - 1, box.bottom - 1, limit)
                        : EllipseRegion(path.left, path.top, path.right, path.bottom, limit);
    if (kind == ArcKind::Pie)
        filled = Region::Combine(filled, sector, RGN_AND);
    else
    {
        double mid = a0 + sweep / 2;
        PointD side{centre.x + reach * std::cos(mid), centre.y - reach * std::sin(mid)};
        if (sweep < 2 * PI - 1e-9)
            filled = Region::Combine(filled,
                                     HalfPlaneRegion(PointD{double(p0.x), double(p0.y)},
                                                     PointD{double(p1.x), double(p1.y)}, side,
                                                     reach, limit),
                                     RGN_AND);
    }
    PaintShape(dc, filled, penArea, nullptr, pen);
    return TRUE;
}

} // namespace

void StrokeDeviceFigures(DeviceContext* dc, const std::vector<std::vector<POINT>>& figures,
                         const std::vector<bool>& closed)
{
    for (size_t i = 0; i < figures.size(); ++i)
    {
        int phase = 0;
        StrokeLines(dc, figures[i], i < closed.size() && closed[i], &phase);
    }
}

} // namespace w32

using namespace w32;

BOOL WINAPI LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (PathRecording(dc))
    {
        PathLineTo(dc, dc->ToDevice(POINT{x, y}));
        dc->m_state.currentPos = POINT{x, y};
        return TRUE;
    }
    std::vector<POINT> pts{dc->ToDevice(dc->m_state.currentPos), dc->ToDevice(POINT{x, y})};
    StrokeLines(dc, pts, false, &dc->m_stylePhase);
    dc->m_state.currentPos = POINT{x, y};
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    if (PathRecording(dc))
    {
        PathAddFigure(dc, ToDevice(dc, points, static_cast<size_t>(count)), false);
        return TRUE;
    }
    int phase = 0;
    StrokeLines(dc, ToDevice(dc, points, static_cast<size_t>(count)), false, &phase);
    return TRUE;
}

BOOL WINAPI PolylineTo(HDC hdc, const POINT* points, DWORD count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || count == 0 || count > 0x7FFFFFFF)
        return FALSE;
    if (PathRecording(dc))
    {
        for (DWORD i = 0; i < count; ++i)
            PathLineTo(dc, dc->ToDevice(points[i]));
        dc->m_state.currentPos = points[count - 1];
        return TRUE;
    }
    std::vector<POINT> pts{dc->ToDevice(dc->m_state.currentPos)};
    for (DWORD i = 0; i < count; ++i)
        pts.push_back(dc->ToDevice(points[i]));
    StrokeLines(dc, pts, false, &dc->m_stylePhase);
    dc->m_state.currentPos = points[count - 1];
    return TRUE;
}

BOOL WINAPI PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || !counts || polylines == 0)
        return FALSE;
    for (DWORD i = 0; i < polylines; ++i)
        if (counts[i] < 2 || counts[i] > 0x7FFFFFFF)
            return FALSE;
    size_t offset = 0;
    for (DWORD i = 0; i < polylines; ++i)
    {
        if (PathRecording(dc))
        {
            PathAddFigure(dc, ToDevice(dc, points + offset, counts[i]), false);
            offset += counts[i];
            continue;
        }
        int phase = 0;
        StrokeLines(dc, ToDevice(dc, points + offset, counts[i]), false, &phase);
        offset += counts[i];
    }
    return TRUE;
}

namespace
{

BOOL FillPolygons(HDC hdc, const POINT* points, const INT* counts, int polygons)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || !counts || polygons <= 0)
        return FALSE;
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2)
            return FALSE;
    if (PathRecording(dc))
    {
        size_t at = 0;
        for (int i = 0; i < polygons; ++i)
        {
            PathAddFigure(dc, ToDevice(dc, points + at, static_cast<size_t>(counts[i])), true);
            at += static_cast<size_t>(counts[i]);
        }
        return TRUE;
    }
    Pen pen = ResolvePen(dc);
    RECT limit;
    if (!DrawLimit(dc, pen.width, &limit))
        return TRUE;
    std::vector<std::vector<POINT>> device;
    std::vector<std::vector<PointD>> contours;
    size_t offset = 0;
    for (int i = 0; i < polygons; ++i)
    {
        device.push_back(ToDevice(dc, points + offset, static_cast<size_t>(counts[i])));
        std::vector<PointD> contour;
        for (const POINT& p : device.back())
            contour.push_back(PointD{static_cast<double>(p.x), static_cast<double>(p.y)});
        contours.push_back(std::move(contour));
        offset += static_cast<size_t>(counts[i]);
    }
    Region interior;
    RasterizePolygons(contours, dc->m_state.polyFillMode == WINDING, limit, &interior);
    Region penArea;
    std::vector<PenPixel> pixels;
    if (!pen.null)
    {
        if (pen.geometric)
        {
            for (const std::vector<POINT>& d : device)
                penArea = Region::Combine(
                    penArea, StrokePolyline(ToPointsD(d), true, pen.width, pen.style, limit),
                    RGN_OR);
        }
        else
        {
            for (const std::vector<POINT>& d : device)
            {
                int phase = 0;
                TraceCosmetic(d, true, pen, &phase, limit, pixels);
            }
            penArea = RegionOfPixels(pixels);
        }
    }
    PaintShape(dc, interior, penArea, pen.geometric ? nullptr : &pixels, pen);
    return TRUE;
}

} // namespace

BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count)
{
    return FillPolygons(hdc, points, &count, 1);
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons)
{
    return FillPolygons(hdc, points, counts, polygons);
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    if (DeviceContext* recording = DcFromHandle(hdc); PathRecording(recording))
    {
        // The figure runs through the outermost pixels: right and bottom stay excluded.
        RECT b = recording->RectToDevice(RECT{left, top, right, bottom});
        if (!RectIsEmpty(b))
            PathAddFigure(recording,
                          {{b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1},
                           {b.left, b.bottom - 1}},
                          true);
        return TRUE;
    }
    BoxShape shape;
    if (!BeginBoxShape(hdc, left, top, right, bottom, &shape))
        return shape.dc ? TRUE : FALSE;
    const auto& [dc, box, pen, limit] = shape;
    if (pen.null)
    {
        // Without a pen the filled area is one pixel smaller on the right and at the bottom.
        PaintShape(dc, Region(box.left, box.top, box.right - 1, box.bottom - 1), Region(), nullptr,
                   pen);
        return TRUE;
    }
    if (pen.geometric)
    {
        RECT p = PathBox(box, pen);
        std::vector<PointD> corners{{double(p.left), double(p.top)},
                                    {double(p.right - 1), double(p.top)},
                                    {double(p.right - 1), double(p.bottom - 1)},
                                    {double(p.left), double(p.bottom - 1)}};
        Region stroke = StrokePolyline(corners, true, pen.width, pen.style, limit);
        PaintShape(dc, Region(p), stroke, nullptr, pen);
        return TRUE;
    }
    Region all(box);
    Region inner(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    Region border = Region::Combine(all, inner, RGN_DIFF);
    if (!pen.pattern || box.right - box.left <= 2 || box.bottom - box.top <= 2)
    {
        PaintShape(dc, all, border, nullptr, pen);
        return TRUE;
    }
    std::vector<POINT> corners{{box.left, box.top},
                               {box.right - 1, box.top},
                               {box.right - 1, box.bottom - 1},
                               {box.left, box.bottom - 1}};
    std::vector<PenPixel> pixels;
    int phase = 0;
    TraceCosmetic(corners, true, pen, &phase, limit, pixels);
    PaintShape(dc, all, border, &pixels, pen);
    return TRUE;
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    if (DeviceContext* recording = DcFromHandle(hdc); PathRecording(recording))
    {
        RECT b = recording->RectToDevice(RECT{left, top, right, bottom});
        if (RectIsEmpty(b))
            return TRUE;
        int ew = std::min<int>(std::abs(recording->WidthToDevice(width)), b.right - b.left);
        int eh = std::min<int>(std::abs(recording->HeightToDevice(height)), b.bottom - b.top);
        // Four quarter arcs joined by the straight sides, counterclockwise from the top right.
        const RECT corners[4] = {{b.right - ew, b.top, b.right, b.top + eh},
                                 {b.left, b.top, b.left + ew, b.top + eh},
                                 {b.left, b.bottom - eh, b.left + ew, b.bottom},
                                 {b.right - ew, b.bottom - eh, b.right, b.bottom}};
        for (int i = 0; i < 4; ++i)
            PathAddArc(recording, corners[i], i * PI / 2, PI / 2, i > 0);
        PathCloseFigure(recording);
        return TRUE;
    }
    BoxShape shape;
    if (!BeginBoxShape(hdc, left, top, right, bottom, &shape))
        return shape.dc ? TRUE : FALSE;
    const auto& [dc, box, pen, limit] = shape;
    int ew = std::abs(dc->WidthToDevice(width));
    int eh = std::abs(dc->HeightToDevice(height));
    if (pen.null)
    {
        PaintShape(dc,
                   RoundRectRegion(box.left, box.top, box.right - 1, box.bottom - 1, ew, eh, limit),
                   Region(), nullptr, pen);
        return TRUE;
    }
    if (pen.geometric)
    {
        RECT p = PathBox(box, pen);
        RECT o = OuterBox(p, pen.width), i = InnerBox(p, pen.width);
        Region outer = RoundRectRegion(o.left, o.top, o.right, o.bottom, ew + pen.width - 1,
                                       eh + pen.width - 1, limit);
        Region inner =
            RoundRectRegion(i.left, i.top, i.right, i.bottom, std::max(0, ew - pen.width - 1),
                            std::max(0, eh - pen.width - 1), limit);
        PaintShape(dc, inner, Region::Combine(outer, inner, RGN_DIFF), nullptr, pen);
        return TRUE;
    }
    Region filled = RoundRectRegion(box.left, box.top, box.right, box.bottom, ew, eh, limit);
    PaintShape(dc, filled, OutlineOf(filled), nullptr, pen);
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    if (DeviceContext* recording = DcFromHandle(hdc); PathRecording(recording))
    {
        RECT b = recording->RectToDevice(RECT{left, top, right, bottom});
        if (!RectIsEmpty(b))
        {
            PathAddArc(recording, b, 0, 2 * PI, false);
            PathCloseFigure(recording);
        }
        return TRUE;
    }
    BoxShape shape;
    if (!BeginBoxShape(hdc, left, top, right, bottom, &shape))
        return shape.dc ? TRUE : FALSE;
    const auto& [dc, box, pen, limit] = shape;
    if (pen.null)
    {
        PaintShape(dc, EllipseRegion(box.left, box.top, box.right - 1, box.bottom - 1, limit),
                   Region(), nullptr, pen);
        return TRUE;
    }
    if (pen.geometric)
    {
        RECT p = PathBox(box, pen);
        RECT o = OuterBox(p, pen.width), i = InnerBox(p, pen.width);
        Region outer = EllipseRegion(o.left, o.top, o.right, o.bottom, limit);
        Region inner = EllipseRegion(i.left, i.top, i.right, i.bottom, limit);
        PaintShape(dc, inner, Region::Combine(outer, inner, RGN_DIFF), nullptr, pen);
        return TRUE;
    }
    Region filled = EllipseRegion(box.left, box.top, box.right, box.bottom, limit);
    PaintShape(dc, filled, OutlineOf(filled), nullptr, pen);
    return TRUE;
}

BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                int yEnd)
{
    return DrawArcShape(hdc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, ArcKind::Arc);
}

BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                int yEnd)
{
    return DrawArcShape(hdc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, ArcKind::Pie);
}

BOOL WINAPI Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart,
                  int xEnd, int yEnd)
{
    return DrawArcShape(hdc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, ArcKind::Chord);
}

namespace
{

// FillRect and FrameRect take (COLOR_* + 1) in place of a brush.
HBRUSH BrushArgument(HBRUSH brush)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= 31)
        return GetSysColorBrush(static_cast<int>(value - 1));
    return brush;
}

// A logical rectangle on the device, unnormalised: empty when it runs backwards.
RECT DeviceRect(DeviceContext* dc, const RECT& r)
{
    POINT a = dc->ToDevice(POINT{r.left, r.top});
    POINT b = dc->ToDevice(POINT{r.right, r.bottom});
    return RECT{a.x, a.y, b.x, b.y};
}

} // namespace

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcFromHandle(hdc);
    brush = BrushArgument(brush);
    if (!dc || !rect || !FindBrush(brush))
        return 0;
    RECT d = DeviceRect(dc, *rect);
    if (!RectIsEmpty(d))
        PaintInkRect(dc, d, MakeBrushInk(dc, brush, true), R2_COPYPEN);
    return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcFromHandle(hdc);
    brush = BrushArgument(brush);
    if (!dc || !rect || !FindBrush(brush))
        return 0;
    RECT d = DeviceRect(dc, *rect);
    if (RectIsEmpty(d))
        return 1;
    int tx = std::max(1, std::abs(dc->WidthToDevice(1)));
    int ty = std::max(1, std::abs(dc->HeightToDevice(1)));
    Region frame = Region::Combine(
        Region(d), Region(d.left + tx, d.top + ty, d.right - tx, d.bottom - ty), RGN_DIFF);
    PaintInkRegion(dc, frame, MakeBrushInk(dc, brush, true), R2_COPYPEN);
    return 1;
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !rect)
        return FALSE;
    RECT d = DeviceRect(dc, *rect);
    if (!RectIsEmpty(d))
        PaintPatternRop(dc, Region(d), BrushInk(), 0x55);
    return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !rect)
        return FALSE;
    RECT d = DeviceRect(dc, *rect);
    if (RectIsEmpty(d))
        return TRUE;
    // Every other pixel of the border inverted: drawing it twice takes it away.
    Region border = Region::Combine(
        Region(d), Region(d.left + 1, d.top + 1, d.right - 1, d.bottom - 1), RGN_DIFF);
    PixelPainter painter(dc);
    for (const RECT& r : border.Rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (((x + y) & 1) == 0)
                    painter.Plot(x, y, 0, R2_NOT);
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT p = dc->ToDevice(POINT{x, y});
    PixelPainter painter(dc);
    if (!painter.Visible(p.x, p.y))
        return CLR_INVALID;
    COLORREF actual = dc->ResolveColorref(color);
    painter.Plot(p.x, p.y, PixelFromColorref(actual), R2_COPYPEN);
    return actual;
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    return SetPixel(hdc, x, y, color) == CLR_INVALID ? FALSE : TRUE;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT p = dc->ToDevice(POINT{x, y});
    PixelPainter painter(dc);
    if (!painter.Visible(p.x, p.y))
        return CLR_INVALID;
    Surface* s = dc->Target();
    return ColorrefFromPixel(s->Row(p.y + dc->m_origin.y)[p.x + dc->m_origin.x] & PIXEL_MASK);
}

BOOL WINAPI LineDDA(int xStart, int yStart, int xEnd, int yEnd, LINEDDAPROC proc, LPARAM data)
{
    if (!proc)
        return FALSE;
    ForEachLinePixel(xStart, yStart, xEnd, yEnd,
                     [&](int x, int y)
                     {
                         proc(x, y, data);
                         return true;
                     });
    return TRUE;
}

BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE))
        return FALSE;
    Surface* surface = dc->Target();
    if (!surface)
        return FALSE;
    POINT p = dc->ToDevice(POINT{x, y});
    const Region& clip = dc->Clip();
    int sx = p.x + dc->m_origin.x, sy = p.y + dc->m_origin.y;
    if (!clip.Contains(sx, sy))
        return FALSE;
    uint32_t target = dc->ResolveColor(color);
    auto fillable = [&](int px, int py)
    {
        uint32_t v = surface->Row(py)[px] & PIXEL_MASK;
        return type == FLOODFILLSURFACE ? v == target : v != target;
    };
    if (!fillable(sx, sy))
        return FALSE;
    RECT box = clip.Box();
    int bw = box.right - box.left, bh = box.bottom - box.top;
    std::vector<bool> seen(static_cast<size_t>(bw) * bh, false);
    auto mark = [&](int px, int py) -> std::vector<bool>::reference
    { return seen[static_cast<size_t>(py - box.top) * bw + (px - box.left)]; };
    auto open = [&](int px, int py)
    {
        return px >= box.left && px < box.right && py >= box.top && py < box.bottom &&
               !mark(px, py) && clip.Contains(px, py) && fillable(px, py);
    };
    struct Seed
    {
        int x;
        int y;
    };
    std::vector<Seed> stack{{sx, sy}};
    std::vector<RECT> runs;
    while (!stack.empty())
    {
        Seed s = stack.back();
        stack.pop_back();
        if (!open(s.x, s.y))
            continue;
        int l = s.x, r = s.x;
        while (open(l - 1, s.y))
            --l;
        while (open(r + 1, s.y))
            ++r;
        for (int i = l; i <= r; ++i)
            mark(i, s.y) = true;
        runs.push_back(RECT{l, s.y, r + 1, s.y + 1});
        for (int dy = -1; dy <= 1; dy += 2)
        {
            int ny = s.y + dy;
            bool inRun = false;
            for (int i = l; i <= r; ++i)
            {
                bool o = open(i, ny);
                if (o && !inRun)
                    stack.push_back(Seed{i, ny});
                inRun = o;
            }
        }
    }
    std::sort(runs.begin(), runs.end(),
              [](const RECT& a, const RECT& b)
              { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    RegionBuilder builder;
    for (const RECT& run : runs)
        builder.AddSpan(run.top - dc->m_origin.y, run.left - dc->m_origin.x,
                        run.right - dc->m_origin.x);
    PaintInkRegion(dc, builder.Finish(), MakeBrushInk(dc, dc->m_state.brush, false), R2_COPYPEN);
    return TRUE;
}

BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color)
{
    return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER);
}
