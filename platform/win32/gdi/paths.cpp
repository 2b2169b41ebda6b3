// Paths: the path bracket, figures of lines and Beziers, and filling, stroking and clipping
// with a finished path. Bezier curves outside a path are drawn here too.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/font_engine.h"
#include "platform/win32/gdi/gdi_objects.h"
#include "platform/win32/gdi/paint.h"
#include "platform/win32/gdi/path.h"
#include "platform/win32/gdi/raster.h"
#include "platform/win32/gdi/text_layout.h"

namespace w32
{

namespace
{

// How far a flattened curve may stray from the true one, in pixels.
constexpr double FLATNESS = 0.2;
// Lines per Bezier segment at most, whatever its size.
constexpr int MAX_CURVE_LINES = 1024;
// Points of one path at most: text of a few thousand glyphs fits with room to spare.
constexpr size_t MAX_PATH_POINTS = 1u << 22;
// Lines a flattened path may hold; curves beyond it become single lines.
constexpr size_t MAX_FLAT_POINTS = 1u << 23;

LONG ClampCoord(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<LONG>(
        std::lround(std::clamp(v, -double(RASTER_COORD_LIMIT), double(RASTER_COORD_LIMIT))));
}

void AddPoint(DcPath& path, POINT p, BYTE type)
{
    if (path.points.size() >= MAX_PATH_POINTS)
        return;
    path.points.push_back(p);
    path.types.push_back(type);
}

// Starts a figure at the current position unless one is already going on.
void EnsureFigure(DeviceContext* dc)
{
    DcPath& path = dc->m_path;
    if (!path.newFigure && !path.types.empty())
        return;
    AddPoint(path, dc->ToDevice(dc->m_state.currentPos), PT_MOVETO);
    path.newFigure = false;
}

// Points of a cubic Bezier after its start, as lines no further than FLATNESS from the curve.
void FlattenBezier(PointD p0, PointD p1, PointD p2, PointD p3, std::vector<PointD>& out,
                   size_t budget = MAX_FLAT_POINTS)
{
    double ddx = std::max(std::fabs(p0.x - 2 * p1.x + p2.x), std::fabs(p1.x - 2 * p2.x + p3.x));
    double ddy = std::max(std::fabs(p0.y - 2 * p1.y + p2.y), std::fabs(p1.y - 2 * p2.y + p3.y));
    double dd = std::hypot(ddx, ddy);
    int n = 1;
    if (std::isfinite(dd) && dd > 0)
        n = static_cast<int>(std::clamp(std::ceil(std::sqrt(0.75 * dd / FLATNESS)), 1.0,
                                        double(MAX_CURVE_LINES)));
    if (out.size() + static_cast<size_t>(n) > budget)
        n = 1;
    for (int i = 1; i <= n; ++i)
    {
        double t = static_cast<double>(i) / n, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back(PointD{a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                             a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

struct FlatFigure
{
    std::vector<PointD> points;
    bool closed = false;
};

PointD ToD(POINT p)
{
    return PointD{static_cast<double>(p.x), static_cast<double>(p.y)};
}

// The figures of a path with their curves turned into lines.
std::vector<FlatFigure> FlattenFigures(const DcPath& path)
{
    std::vector<FlatFigure> figures;
    const size_t n = path.points.size();
    size_t flatPoints = 0;
    for (size_t i = 0; i < n; ++i)
    {
        BYTE type = path.types[i] & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO || figures.empty())
        {
            if (!figures.empty())
                flatPoints += figures.back().points.size();
            figures.push_back(FlatFigure{});
            figures.back().points.push_back(ToD(path.points[i]));
        }
        else if (type == PT_BEZIERTO && i + 2 < n)
        {
            std::vector<PointD>& points = figures.back().points;
            size_t room = flatPoints < MAX_FLAT_POINTS ? MAX_FLAT_POINTS - flatPoints : 0;
            FlattenBezier(points.back(), ToD(path.points[i]), ToD(path.points[i + 1]),
                          ToD(path.points[i + 2]), points, room);
            i += 2;
        }
        else
        {
            figures.back().points.push_back(ToD(path.points[i]));
        }
        if (path.types[i] & PT_CLOSEFIGURE)
            figures.back().closed = true;
    }
    return figures;
}

// The area of a finished path with the DC's polygon fill mode; open figures count as closed.
bool PathArea(DeviceContext* dc, const RECT& limit, Region* out)
{
    std::vector<std::vector<PointD>> contours;
    for (FlatFigure& f : FlattenFigures(dc->m_path))
        if (f.points.size() >= 3)
            contours.push_back(std::move(f.points));
    *out = Region();
    if (contours.empty())
        return true;
    return RasterizePolygons(contours, dc->m_state.polyFillMode == WINDING, limit, out);
}

bool FillLimit(DeviceContext* dc, RECT* limit)
{
    return DcGetClipBoxDevice(dc, limit);
}

void FillFinishedPath(DeviceContext* dc)
{
    RECT limit;
    if (!FillLimit(dc, &limit))
        return;
    Region area;
    PathArea(dc, limit, &area);
    BrushInk ink = MakeBrushInk(dc, dc->m_state.brush, false);
    if (ink.mode != BrushInk::InkMode::Null)
        PaintInkRegion(dc, area, ink, dc->m_state.rop2);
}

void StrokeFinishedPath(DeviceContext* dc)
{
    std::vector<std::vector<POINT>> figures;
    std::vector<bool> closed;
    for (const FlatFigure& f : FlattenFigures(dc->m_path))
    {
        std::vector<POINT> pts;
        for (const PointD& p : f.points)
        {
            POINT q{ClampCoord(p.x), ClampCoord(p.y)};
            if (pts.empty() || pts.back().x != q.x || pts.back().y != q.y)
                pts.push_back(q);
        }
        if (f.closed && pts.size() > 2 && pts.front().x == pts.back().x &&
            pts.front().y == pts.back().y)
            pts.pop_back();
        figures.push_back(std::move(pts));
        closed.push_back(f.closed);
    }
    StrokeDeviceFigures(dc, figures, closed);
}

DeviceContext* FinishedPathDc(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || dc->m_path.state != DcPath::PathState::Closed)
        return nullptr;
    return dc;
}

// Points on an ellipse in a device box: angle counterclockwise on screen from the right.
struct EllipseFrame
{
    double cx, cy, a, b;

    explicit EllipseFrame(const RECT& box)
    {
        cx = (static_cast<double>(box.left) + box.right - 1) / 2;
        cy = (static_cast<double>(box.top) + box.bottom - 1) / 2;
        a = std::max(0.0, (static_cast<double>(box.right) - box.left - 1) / 2);
        b = std::max(0.0, (static_cast<double>(box.bottom) - box.top - 1) / 2);
    }
    PointD At(double t) const { return PointD{cx + a * std::cos(t), cy - b * std::sin(t)}; }
    PointD Tangent(double t) const { return PointD{-a * std::sin(t), -b * std::cos(t)}; }
};

POINT Rounded(PointD p)
{
    return POINT{ClampCoord(p.x), ClampCoord(p.y)};
}

} // namespace

bool PathRecording(DeviceContext* dc)
{
    return dc && dc->m_path.state == DcPath::PathState::Open;
}

void PathLineTo(DeviceContext* dc, POINT device)
{
    EnsureFigure(dc);
    AddPoint(dc->m_path, device, PT_LINETO);
}

void PathBezierTo(DeviceContext* dc, POINT control1, POINT control2, POINT end)
{
    EnsureFigure(dc);
    AddPoint(dc->m_path, control1, PT_BEZIERTO);
    AddPoint(dc->m_path, control2, PT_BEZIERTO);
    AddPoint(dc->m_path, end, PT_BEZIERTO);
}

void PathAddFigure(DeviceContext* dc, const std::vector<POINT>& device, bool closed)
{
    if (device.empty())
        return;
    DcPath& path = dc->m_path;
    AddPoint(path, device[0], PT_MOVETO);
    for (size_t i = 1; i < device.size(); ++i)
        AddPoint(path, device[i], PT_LINETO);
    if (closed && !path.types.empty())
        path.types.back() |= PT_CLOSEFIGURE;
    // Whatever comes next starts from the current position, which this figure did not move.
    path.newFigure = true;
}

void PathAddBezierFigure(DeviceContext* dc, const std::vector<POINT>& device, bool closed)
{
    if (device.empty())
        return;
    DcPath& path = dc->m_path;
    AddPoint(path, device[0], PT_MOVETO);
    for (size_t i = 1; i + 2 < device.size(); i += 3)
        for (size_t k = 0; k < 3; ++k)
            AddPoint(path, device[i + k], PT_BEZIERTO);
    if (closed && !path.types.empty())
        path.types.back() |= PT_CLOSEFIGURE;
    path.newFigure = true;
}

void PathAddArc(DeviceContext* dc, const RECT& box, double startAngle, double sweep, bool connect)
{
    DcPath& path = dc->m_path;
    EllipseFrame e(box);
    PointD start = e.At(startAngle);
    if (connect)
        PathLineTo(dc, Rounded(start));
    else
    {
        AddPoint(path, Rounded(start), PT_MOVETO);
        path.newFigure = false;
    }
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) /
                                                        (std::numbers::pi / 2) - 1e-9)));
    double step = sweep / pieces;
    // Control points at 4/3 tan(step / 4) of the tangent: the usual cubic fit of an arc.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i)
    {
        double t0 = startAngle + step * i, t1 = t0 + step;
        PointD p0 = e.At(t0), p1 = e.At(t1), d0 = e.Tangent(t0), d1 = e.Tangent(t1);
        AddPoint(path, Rounded(PointD{p0.x + k * d0.x, p0.y + k * d0.y}), PT_BEZIERTO);
        AddPoint(path, Rounded(PointD{p1.x - k * d1.x, p1.y - k * d1.y}), PT_BEZIERTO);
        AddPoint(path, Rounded(p1), PT_BEZIERTO);
    }
}

void PathCloseFigure(DeviceContext* dc)
{
    DcPath& path = dc->m_path;
    if (!path.types.empty() && !path.newFigure)
        path.types.back() |= PT_CLOSEFIGURE;
    path.newFigure = true;
}

void PathAddRun(DeviceContext* dc, CRealizedFont& font, const TextRun& run, int originX,
                int originY)
{
    DcPath& path = dc->m_path;
    const double c = std::cos(font.Angle()), s = std::sin(font.Angle());
    std::vector<OutlinePoint> outline;
    for (const RunGlyph& g : run.glyphs)
    {
        if (!font.Outline(g.code, &outline))
            continue;
        const double px = originX + g.pen * c;
        const double py = originY - g.pen * s;
        for (const OutlinePoint& p : outline)
            AddPoint(path, POINT{ClampCoord(px + p.x), ClampCoord(py + p.y)}, p.type);
    }
    path.newFigure = true;
}

} // namespace w32

using namespace w32;

BOOL WINAPI BeginPath(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    dc->m_path.Clear();
    dc->m_path.state = DcPath::PathState::Open;
    return TRUE;
}

BOOL WINAPI EndPath(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!PathRecording(dc))
        return FALSE;
    dc->m_path.state = DcPath::PathState::Closed;
    return TRUE;
}

BOOL WINAPI AbortPath(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    dc->m_path.Clear();
    return TRUE;
}

BOOL WINAPI CloseFigure(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!PathRecording(dc) || dc->m_path.types.empty())
        return FALSE;
    PathCloseFigure(dc);
    return TRUE;
}

int WINAPI GetPath(HDC hdc, LPPOINT points, LPBYTE types, int count)
{
    DeviceContext* dc = FinishedPathDc(hdc);
    if (!dc || count < 0)
        return -1;
    const DcPath& path = dc->m_path;
    const int size = static_cast<int>(path.points.size());
    if (count == 0)
        return size;
    if (count < size || !points || !types)
        return -1;
    for (int i = 0; i < size; ++i)
    {
        points[i] = dc->ToLogical(path.points[i]);
        types[i] = path.types[i];
    }
    return size;
}

BOOL WINAPI FillPath(HDC hdc)
{
    DeviceContext* dc = FinishedPathDc(hdc);
    if (!dc)
        return FALSE;
    FillFinishedPath(dc);
    dc->m_path.Clear();
    return TRUE;
}

BOOL WINAPI StrokePath(HDC hdc)
{
    DeviceContext* dc = FinishedPathDc(hdc);
    if (!dc)
        return FALSE;
    StrokeFinishedPath(dc);
    dc->m_path.Clear();
    return TRUE;
}

BOOL WINAPI StrokeAndFillPath(HDC hdc)
{
    DeviceContext* dc = FinishedPathDc(hdc);
    if (!dc)
        return FALSE;
    FillFinishedPath(dc);
    StrokeFinishedPath(dc);
    dc->m_path.Clear();
    return TRUE;
}

BOOL WINAPI FlattenPath(HDC hdc)
{
    DeviceContext* dc = FinishedPathDc(hdc);
    if (!dc)
        return FALSE;
    std::vector<FlatFigure> figures = FlattenFigures(dc->m_path);
    DcPath flat;
    flat.state = DcPath::PathState::Closed;
    for (const FlatFigure& f : figures)
    {
        for (size_t i = 0; i < f.points.size(); ++i)
        {
            POINT p{ClampCoord(f.points[i].x), ClampCoord(f.points[i].y)};
            if (i > 0 && p.x == flat.points.back().x && p.y == flat.points.back().y &&
                i + 1 < f.points.size())
                continue;
            AddPoint(flat, p, i == 0 ? PT_MOVETO : PT_LINETO);
        }
        if (f.closed && !flat.types.empty())
            flat.types.back() |= PT_CLOSEFIGURE;
    }
    dc->m_path = std::move(flat);
    return TRUE;
}

namespace
{

// The area of the finished path as a new region handle, or null.
HRGN FinishedPathRegion(DeviceContext* dc)
{
    Region area;
    if (!PathArea(dc, UnlimitedRect(), &area))
        return nullptr;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RegionObject* object = FindRegion(region);
    if (!object)
        return nullptr;
    object->m_region = std::move(area);
    return region;
}

} // namespace

BOOL WINAPI SelectClipPath(HDC hdc, int mode)
{
    DeviceContext* dc = FinishedPathDc(hdc);
    if (!dc || mode < RGN_AND || mode > RGN_COPY)
        return FALSE;
    HRGN region = FinishedPathRegion(dc);
    if (!region)
        return FALSE;
    int result = ExtSelectClipRgn(hdc, region, mode);
    DeleteObject(region);
    dc->m_path.Clear();
    return result != ERROR ? TRUE : FALSE;
}

HRGN WINAPI PathToRegion(HDC hdc)
{
    DeviceContext* dc = FinishedPathDc(hdc);
    if (!dc)
        return nullptr;
    HRGN region = FinishedPathRegion(dc);
    dc->m_path.Clear();
    return region;
}

BOOL WINAPI PolyBezier(HDC hdc, const POINT* points, DWORD count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || count < 4 || (count - 1) % 3 != 0 || count > MAX_PATH_POINTS)
        return FALSE;
    std::vector<POINT> device(count);
    for (DWORD i = 0; i < count; ++i)
        device[i] = dc->ToDevice(points[i]);
    if (PathRecording(dc))
    {
        PathAddBezierFigure(dc, device, false);
        return TRUE;
    }
    std::vector<PointD> flat{ToD(device[0])};
    for (DWORD i = 1; i + 2 < count; i += 3)
        FlattenBezier(flat.back(), ToD(device[i]), ToD(device[i + 1]), ToD(device[i + 2]), flat);
    std::vector<POINT> line;
    for (const PointD& p : flat)
    {
        POINT q = Rounded(p);
        if (line.empty() || line.back().x != q.x || line.back().y != q.y)
            line.push_back(q);
    }
    StrokeDeviceFigures(dc, {line}, {false});
    return TRUE;
}

BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* points, DWORD count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || count == 0 || count % 3 != 0 || count > MAX_PATH_POINTS)
        return FALSE;
    if (PathRecording(dc))
    {
        for (DWORD i = 0; i < count; i += 3)
            PathBezierTo(dc, dc->ToDevice(points[i]), dc->ToDevice(points[i + 1]),
                         dc->ToDevice(points[i + 2]));
        dc->m_state.currentPos = points[count - 1];
        return TRUE;
    }
    std::vector<POINT> all{dc->m_state.currentPos};
    all.insert(all.end(), points, points + count);
    dc->m_state.currentPos = points[count - 1];
    return PolyBezier(hdc, all.data(), static_cast<DWORD>(all.size()));
}
