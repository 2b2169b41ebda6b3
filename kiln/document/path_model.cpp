#include "kiln/document/path_collection.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/stream_bounds.h"
#include "kiln/tiles/tiled_image.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr long PATH_RECORD_MIN_BYTES = 12; // anchor count, closed, ended
constexpr std::int32_t ANCHOR_INT_COUNT = ANCHOR_RECORD_BYTES / 4;

CRealPoint Cubic(CRealPoint p0, CRealPoint p1, CRealPoint p2, CRealPoint p3, double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3.0 * t * u * u, c = 3.0 * t * t * u, d = t * t * t;
    return CRealPoint(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                      a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

bool IsZero(CRealPoint p)
{
    return p.x == 0.0 && p.y == 0.0;
}

bool NearZero(double v)
{
    return v > -0.001 && v < 0.001;
}

bool ReadFlag(int file, std::int32_t* flag)
{
    std::int32_t v = 0;
    if (!FileReadInt32(file, &v, ORDER_LITTLE_ENDIAN))
        return false;
    *flag = v != 0 ? 1 : 0;
    return true;
}

// Pixels are truncated, not rounded, as the record stores them.
CIntPoint FloorPoint(double x, double y)
{
    return CIntPoint(static_cast<std::int32_t>(std::floor(x)),
                     static_cast<std::int32_t>(std::floor(y)));
}

void DrawThumbnailLine(CPathThumbnail* thumbnail, CIntPoint a, CIntPoint b, std::uint8_t v)
{
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int n = dx > dy ? dx : dy;
    for (int k = 0; k <= n; ++k)
    {
        const double f = n ? static_cast<double>(k) / n : 0.0;
        thumbnail->SetPixel(static_cast<int>(std::lround(a.x + (b.x - a.x) * f)),
                            static_cast<int>(std::lround(a.y + (b.y - a.y) * f)), v);
    }
}

bool WriteText(int file, const char* text)
{
    return FileWrite(file, text, static_cast<long>(std::strlen(text))) != 0;
}

void FormatCoordinate(char* out, std::size_t size, double v)
{
    std::snprintf(out, size, "%6.5f", v);
}

} // namespace

bool PathCoordinateToRecord(double v, double resolution, std::int32_t* stored)
{
    if (!std::isfinite(v) || !(resolution > 0.0))
        return false;
    const double whole = std::trunc(v);
    const double scaled = std::trunc(whole * resolution / 72.0);
    if (!(std::fabs(scaled) < 2147483648.0))
        return false;
    const std::int64_t units = static_cast<std::int64_t>(scaled) * 65536;
    if (units < INT32_MIN || units > INT32_MAX)
        return false;
    *stored = static_cast<std::int32_t>(units);
    return true;
}

double PathCoordinateFromRecord(std::int32_t stored, double resolution)
{
    return stored / 65536.0 / resolution * 72.0;
}

// --- CPathThumbnail ---

void CPathThumbnail::Clear()
{
    std::memset(m_planes, 255, sizeof m_planes);
}

void CPathThumbnail::SetPixel(int x, int y, std::uint8_t v)
{
    if (x < 0 || y < 0 || x >= SIDE || y >= SIDE)
        return;
    for (int p = 0; p < 3; ++p)
        m_planes[p][y][x] = v;
}

// --- CAnchorPoint ---

CAnchorPoint::~CAnchorPoint() = default;

CRealPoint CAnchorPoint::PointOnSegment(const CAnchorPoint& next, double t) const
{
    return Cubic(m_anchor, GetOutHandleEnd(), next.GetInHandleEnd(), next.m_anchor, t);
}

bool CAnchorPoint::HasStraightHandlesTo(const CAnchorPoint& next) const
{
    return IsZero(m_outHandle) && IsZero(next.m_inHandle);
}

int CAnchorPoint::StepsForDistance(double d)
{
    const double pieces = std::trunc(d / 5.0);
    if (!(pieces > 10.0))
        return 10;
    // A damaged or enormous path must not ask for more points than a polygon can hold.
    return pieces > 1.0e6 ? 1000000 : static_cast<int>(pieces);
}

int CAnchorPoint::GetLevelSteps(const CAnchorPoint& next, int level) const
{
    if (HasStraightHandlesTo(next))
        return 1;
    const CRealPoint a = CRealPoint::ScaleDownPow2(m_anchor, level);
    const CRealPoint b = CRealPoint::ScaleDownPow2(next.m_anchor, level);
    return StepsForDistance(CRealPoint::Length(b - a));
}

CIntRect CAnchorPoint::GetImageBox() const
{
    const std::int32_t x = static_cast<std::int32_t>(m_anchor.x);
    const std::int32_t y = static_cast<std::int32_t>(m_anchor.y);
    return CIntRect(x - 3, y - 3, x + 3, y + 3);
}

int CAnchorPoint::NearerHandle(CRealPoint point) const
{
    const double in = CRealPoint::LengthSquared(GetInHandleEnd() - point);
    const double out = CRealPoint::LengthSquared(GetOutHandleEnd() - point);
    return in < out ? PART_IN_HANDLE : PART_OUT_HANDLE;
}

bool CAnchorPoint::IsStraightJoin(const CAnchorPoint& next) const
{
    return (NearZero(m_outHandle.x) && NearZero(m_outHandle.y)) ||
           (NearZero(next.m_inHandle.x) && NearZero(next.m_inHandle.y));
}

bool CAnchorPoint::HasZeroHandleCoordinate() const
{
    return NearZero(m_inHandle.x) || NearZero(m_inHandle.y) || NearZero(m_outHandle.x) ||
           NearZero(m_outHandle.y);
}

void CAnchorPoint::ReshapeThrough(CAnchorPoint& next, double t, CRealPoint target,
                                  bool forceMidpoint)
{
    const double u = 1.0 - t;
    const CRealPoint a = CRealPoint::MultiplyScalar(m_outHandle, 3.0 * t * u * u);
    const CRealPoint b = CRealPoint::MultiplyScalar(next.m_inHandle, 3.0 * t * t * u);
    const CRealPoint base =
        CRealPoint::MultiplyScalar(m_anchor, u * u * u + 3.0 * t * u * u) +
        CRealPoint::MultiplyScalar(next.m_anchor, 3.0 * t * t * u + t * t * t);
    const CRealPoint pq = target - base;
    const double det = a.x * b.y - a.y * b.x;
    if (forceMidpoint || std::fabs(det) < 0.001)
    {
        const CRealPoint middle = CRealPoint::MultiplyScalar(m_anchor + next.m_anchor, 0.5);
        const CRealPoint v = CRealPoint::MultiplyScalar(target, 2.0) - middle;
        m_outHandle = CRealPoint::MultiplyScalar(v - m_anchor, 0.5);
        next.m_inHandle = CRealPoint::MultiplyScalar(v - next.m_anchor, 0.5);
        return;
    }
    m_outHandle = CRealPoint::MultiplyScalar(m_outHandle, (pq.x * b.y - pq.y * b.x) / det);
    next.m_inHandle = CRealPoint::MultiplyScalar(next.m_inHandle, (pq.y * a.x - pq.x * a.y) / det);
}

bool CAnchorPoint::ControlBoxIntersects(const CAnchorPoint& next, int level,
                                        const CRealRect& rect) const
{
    const CRealPoint p[4] = {m_anchor, GetOutHandleEnd(), next.GetInHandleEnd(), next.m_anchor};
    CRealRect box(p[0], p[0]);
    for (const CRealPoint& q : p)
        box = CRealRect::Union(box, CRealRect(q, q));
    box = CRealRect::ScaleDownPow2(box, level);
    return CRealRect::Intersect(box, rect).IsNotEmpty();
}

void CAnchorPoint::Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2,
                             CRealPoint o2)
{
    auto map = [&](CRealPoint p)
    { return CMatrix2x2::Transform(m2, CMatrix2x2::Transform(m1, p) + o1) + o2; };
    const CRealPoint anchor = map(m_anchor);
    const CRealPoint in = map(GetInHandleEnd());
    const CRealPoint out = map(GetOutHandleEnd());
    m_anchor = anchor;
    m_inHandle = in - anchor;
    m_outHandle = out - anchor;
}

bool CAnchorPoint::Equals(const CAnchorPoint& other) const
{
    return m_anchor == other.m_anchor && m_inHandle == other.m_inHandle &&
           m_outHandle == other.m_outHandle && m_shown == other.m_shown;
}

CAnchorPoint* CAnchorPoint::Clone() const
{
    auto* copy = new CAnchorPoint(m_anchor);
    if (!copy)
        return nullptr;
    copy->m_inHandle = m_inHandle;
    copy->m_outHandle = m_outHandle;
    copy->m_shown = m_shown;
    copy->m_selected = m_selected;
    copy->m_kind = m_kind;
    return copy;
}

int CAnchorPoint::Read(int file, double resolution)
{
    if (!(resolution > 0.0))
        return 0;
    std::int32_t v[ANCHOR_INT_COUNT];
    if (!FileReadInt32Array(file, v, ANCHOR_INT_COUNT, ORDER_LITTLE_ENDIAN))
        return 0;
    if (v[8] != ANCHOR_SYMMETRICAL && v[8] != ANCHOR_CUSP)
        return 0;
    m_anchor.Set(PathCoordinateFromRecord(v[0], resolution),
                 PathCoordinateFromRecord(v[1], resolution));
    m_inHandle.Set(PathCoordinateFromRecord(v[2], resolution),
                   PathCoordinateFromRecord(v[3], resolution));
    m_outHandle.Set(PathCoordinateFromRecord(v[4], resolution),
                    PathCoordinateFromRecord(v[5], resolution));
    m_shown = v[6] != 0 ? 1 : 0;
    m_selected = v[7] != 0 ? 1 : 0;
    m_kind = static_cast<AnchorKind>(v[8]);
    m_showInHandle = 0;
    m_showOutHandle = 0;
    return 1;
}

int CAnchorPoint::Write(int file, double resolution) const
{
    std::int32_t v[ANCHOR_INT_COUNT];
    const double coordinates[6] = {m_anchor.x,   m_anchor.y,    m_inHandle.x,
                                   m_inHandle.y, m_outHandle.x, m_outHandle.y};
    for (int i = 0; i < 6; ++i)
        if (!PathCoordinateToRecord(coordinates[i], resolution, &v[i]))
            return 0;
    v[6] = m_shown ? 1 : 0;
    v[7] = m_selected ? 1 : 0;
    v[8] = m_kind;
    for (std::int32_t value : v)
        if (!FileWriteInt32(file, value, ORDER_LITTLE_ENDIAN))
            return 0;
    return 1;
}

// --- CPath ---

CAnchorList::~CAnchorList()
{
    RemoveAll(true);
}

CPath::~CPath() = default;

CAnchorPoint* CPath::GetAnchor(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return m_anchors.GetAnchorAt<CAnchorPoint>(i);
}

int CPath::GetSegmentCount() const
{
    const int n = GetCount();
    if (n < 2)
        return 0;
    return m_closed ? n : n - 1;
}

bool CPath::InsertAnchorObject(CAnchorPoint* anchor, int i)
{
    if (!anchor || i < 0 || i > GetCount())
        return false;
    return m_anchors.InsertAt(anchor, i) != 0;
}

bool CPath::InsertAnchor(CRealPoint point, int i)
{
    auto* anchor = new CAnchorPoint(point);
    if (!anchor)
        return false;
    if (!InsertAnchorObject(anchor, i))
    {
        delete anchor;
        return false;
    }
    return true;
}

bool CPath::AddAnchor(CRealPoint point, int* index)
{
    const int n = GetCount();
    const int at = n > 1 && GetAnchor(0)->IsSelected() ? 0 : n;
    if (!InsertAnchor(point, at))
        return false;
    if (index)
        *index = at;
    return true;
}

void CPath::RemoveAnchor(int i)
{
    if (i >= 0 && i < GetCount())
        m_anchors.RemoveAt(i, true);
}

bool CPath::CanExtend() const
{
    if (m_ended)
        return false;
    return OnlyFirstSelected() || OnlyLastSelected();
}

bool CPath::OnlyFirstSelected() const
{
    const int n = GetCount();
    if (n == 0 || !GetAnchor(0)->IsSelected())
        return false;
    for (int i = 1; i < n; ++i)
        if (GetAnchor(i)->IsSelected())
            return false;
    return true;
}

bool CPath::OnlyLastSelected() const
{
    const int n = GetCount();
    if (n == 0 || !GetAnchor(n - 1)->IsSelected())
        return false;
    for (int i = 0; i < n - 1; ++i)
        if (GetAnchor(i)->IsSelected())
            return false;
    return true;
}

bool CPath::HasSelected() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetAnchor(i)->IsSelected())
            return true;
    return false;
}

bool CPath::GetSelectedKind(int* kind) const
{
    bool any = false;
    int shared = 0;
    for (int i = 0; i < GetCount(); ++i)
    {
        const CAnchorPoint* a = GetAnchor(i);
        if (!a->IsSelected())
            continue;
        if (!any)
            shared = a->GetKind();
        else if (shared != a->GetKind())
            shared = 0;
        any = true;
    }
    if (any && kind)
        *kind = shared;
    return any;
}

CRealPoint CPath::PointAt(int i, double t) const
{
    const CAnchorPoint* a = GetAnchor(i);
    if (!a)
        return CRealPoint();
    const int j = i + 1 < GetCount() ? i + 1 : (m_closed ? 0 : -1);
    const CAnchorPoint* b = GetAnchor(j);
    return b ? a->PointOnSegment(*b, t) : a->GetAnchor();
}

void CPath::Offset(CRealPoint v)
{
    for (int i = 0; i < GetCount(); ++i)
        GetAnchor(i)->Offset(v);
}

void CPath::OffsetSelected(CRealPoint v)
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetAnchor(i)->IsSelected())
            GetAnchor(i)->Offset(v);
}

void CPath::SetKindOfSelected(AnchorKind kind)
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetAnchor(i)->IsSelected())
            GetAnchor(i)->SetKind(kind);
}

void CPath::FitSplitHandles(int i, CRealPoint a, CRealPoint b)
{
    CAnchorPoint* start = GetAnchor(i);
    CAnchorPoint* end = GetAnchor(SegmentEnd(i));
    if (!start || !end)
        return;
    const CRealPoint p0 = start->GetAnchor(), p3 = end->GetAnchor();
    const CRealPoint d = p3 - p0;
    const CRealPoint da = a - p0, db = b - p3;
    start->SetOutHandle(CRealPoint(3.0 * da.x - 1.5 * db.x - d.x, 3.0 * da.y - 1.5 * db.y - d.y));
    end->SetInHandle(CRealPoint(3.0 * db.x - 1.5 * da.x + d.x, 3.0 * db.y - 1.5 * da.y + d.y));
}

bool CPath::Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2, CRealPoint o2)
{
    for (int i = 0; i < GetCount(); ++i)
        GetAnchor(i)->Transform(m1, o1, m2, o2);
    return true;
}

bool CPath::AppendFlattenedSegment(CPolygon* polygon, int i, int level) const
{
    const CAnchorPoint* a = GetAnchor(i);
    const CAnchorPoint* b = GetAnchor(SegmentEnd(i));
    const int steps = a->GetLevelSteps(*b, level);
    if (steps == 1)
        return polygon->AddRealPoint(CRealPoint::ScaleDownPow2(b->GetAnchor(), level)) != 0;
    for (int k = 1; k <= steps; ++k)
    {
        const CRealPoint p = a->PointOnSegment(*b, static_cast<double>(k) / steps);
        if (!polygon->AddRealPoint(CRealPoint::ScaleDownPow2(p, level)))
            return false;
    }
    return true;
}

bool CPath::Flatten(CPolygon* polygon) const
{
    return FlattenAtLevel(polygon, nullptr, 0);
}

bool CPath::FlattenAtLevel(CPolygon* polygon, const CObjectLayer*, int level) const
{
    const int segments = GetSegmentCount();
    if (segments == 0)
        return true;
    if (!polygon->AddRealPoint(CObjectLayer::ScalePointToLevel(GetAnchor(0)->GetAnchor(), level)))
        return false;
    for (int i = 0; i < segments; ++i)
        if (!AppendFlattenedSegment(polygon, i, level))
            return false;
    return true;
}

bool CPath::FlattenInTile(CPolygon* polygon, const CObjectLayer*, CIntPoint tile,
                          int level) const
{
    const int n = GetCount();
    if (n == 0)
        return true;
    const CRealRect window(CTiledImage::GetTilePixelRect(tile));
    if (!polygon->AddRealPoint(CObjectLayer::ScalePointToLevel(GetAnchor(0)->GetAnchor(), level)))
        return false;
    for (int i = 0; i < n; ++i)
    {
        const CAnchorPoint* a = GetAnchor(i);
        const CAnchorPoint* b = GetAnchor(SegmentEnd(i));
        if (!a->ControlBoxIntersects(*b, level, window))
        {
            if (!polygon->AddRealPoint(CRealPoint::ScaleDownPow2(b->GetAnchor(), level)))
                return false;
        }
        else if (!AppendFlattenedSegment(polygon, i, level))
        {
            return false;
        }
    }
    return true;
}

CPath* CPath::Clone() const
{
    auto* copy = new CPath;
    if (!copy)
        return nullptr;
    if (!copy->Assign(*this))
    {
        delete copy;
        return nullptr;
    }
    copy->m_active = 1;
    return copy;
}

bool CPath::Assign(const CPath& other)
{
    if (&other == this)
        return true;
    Clear();
    for (int i = 0; i < other.GetCount(); ++i)
    {
        CAnchorPoint* copy = other.GetAnchor(i)->Clone();
        if (!copy || !m_anchors.Append(copy))
        {
            delete copy;
            Clear();
            return false;
        }
    }
    m_closed = other.m_closed;
    m_ended = other.m_ended;
    return true;
}

void CPath::Clear()
{
    m_anchors.RemoveAll(true);
    m_closed = 0;
}

bool CPath::Equals(const CPath& other) const
{
    if (m_closed != other.m_closed || m_ended != other.m_ended || GetCount() != other.GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!GetAnchor(i)->Equals(*other.GetAnchor(i)))
            return false;
    return true;
}

int CPath::Read(int file, double resolution)
{
    Clear();
    m_ended = 0;
    std::int32_t count = 0;
    if (!FileReadInt32(file, &count, ORDER_LITTLE_ENDIAN) || count < 0 ||
        !FitsInFile(file, static_cast<long>(count) * ANCHOR_RECORD_BYTES + 8))
        return 0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        auto* anchor = new CAnchorPoint;
        if (!anchor || !anchor->Read(file, resolution) || !m_anchors.Append(anchor))
        {
            delete anchor;
            Clear();
            return 0;
        }
    }
    if (!ReadFlag(file, &m_closed) || !ReadFlag(file, &m_ended))
    {
        Clear();
        m_ended = 0;
        return 0;
    }
    m_active = 1;
    return 1;
}

int CPath::Write(int file, double resolution) const
{
    if (!FileWriteInt32(file, GetCount(), ORDER_LITTLE_ENDIAN))
        return 0;
    for (int i = 0; i < GetCount(); ++i)
        if (!GetAnchor(i)->Write(file, resolution))
            return 0;
    return FileWriteInt32(file, m_closed ? 1 : 0, ORDER_LITTLE_ENDIAN) &&
           FileWriteInt32(file, m_ended ? 1 : 0, ORDER_LITTLE_ENDIAN);
}

bool CPath::RenderThumbnail(CPathThumbnail* thumbnail, int size, const CRealRect& bounds) const
{
    CPolygon polygon;
    if (!Flatten(&polygon))
        return false;
    const double inner = size - 8;
    auto map = [&](CRealPoint p)
    {
        return FloorPoint(4.0 + (p.x - bounds.left) * inner / bounds.Width(),
                          4.0 + (p.y - bounds.top) * inner / bounds.Height());
    };
    for (std::int32_t i = 0; i + 1 < polygon.GetCount(); ++i)
    {
        const CIntPoint a = map(polygon.GetRealPoint(i));
        const CIntPoint b = map(polygon.GetRealPoint(i + 1));
        thumbnail->SetPixel(a.x, a.y, 64);
        thumbnail->SetPixel(b.x, b.y, 64);
        // Steep and flat pieces alike need their line.
        if (std::abs(b.x - a.x) > 1 || std::abs(b.y - a.y) > 1)
            DrawThumbnailLine(thumbnail, a, b, 64);
    }
    return true;
}

bool CPath::WriteEpsClip(int file, int width, int height) const
{
    const int n = GetCount();
    if (n == 0)
        return true;
    if (width <= 0 || height <= 0)
        return false;
    auto normalise = [&](CRealPoint p)
    { return CRealPoint(p.x / width, (height - 1 - p.y) / height); };
    char line[256];
    char x[64], y[64];
    const CRealPoint first = normalise(GetAnchor(0)->GetAnchor());
    FormatCoordinate(x, sizeof x, first.x);
    FormatCoordinate(y, sizeof y, first.y);
    std::snprintf(line, sizeof line, "%s %s m\r", x, y);
    if (!WriteText(file, line))
        return false;
    for (int i = 0; i < n; ++i)
    {
        const CAnchorPoint* a = GetAnchor(i);
        const CAnchorPoint* b = GetAnchor((i + 1) % n);
        const CRealPoint p[3] = {normalise(a->GetOutHandleEnd()), normalise(b->GetInHandleEnd()),
                                 normalise(b->GetAnchor())};
        line[0] = '\0';
        for (const CRealPoint& q : p)
        {
            FormatCoordinate(x, sizeof x, q.x);
            FormatCoordinate(y, sizeof y, q.y);
            std::strncat(line, x, sizeof line - std::strlen(line) - 1);
            std::strncat(line, " ", sizeof line - std::strlen(line) - 1);
            std::strncat(line, y, sizeof line - std::strlen(line) - 1);
            std::strncat(line, " ", sizeof line - std::strlen(line) - 1);
        }
        std::strncat(line, "c\r", sizeof line - std::strlen(line) - 1);
        if (!WriteText(file, line))
            return false;
    }
    return true;
}

// --- CPathCollection ---

CPathItemList::~CPathItemList()
{
    RemoveAll(true);
}

CPathCollection::CPathCollection()
{
    m_thumbnail = new CPathThumbnail;
    if (m_thumbnail)
        m_thumbnail->Clear();
}

CPathCollection::~CPathCollection()
{
    std::free(m_name);
    delete m_thumbnail;
}

CPath* CPathCollection::GetPath(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return m_paths.GetPathAt<CPath>(i);
}

bool CPathCollection::SetName(const char* text)
{
    char* copy = nullptr;
    if (text)
    {
        copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
        if (!copy)
            return false;
        std::strcpy(copy, text);
    }
    std::free(m_name);
    m_name = copy;
    return true;
}

bool CPathCollection::IsEmpty() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->GetCount() >= 2)
            return false;
    return true;
}

bool CPathCollection::AppendPath(CPath* path)
{
    return path && m_paths.Append(path) != 0;
}

bool CPathCollection::AppendNewPath()
{
    auto* path = new CPath;
    if (!path)
        return false;
    if (!AppendPath(path))
    {
        delete path;
        return false;
    }
    return true;
}

bool CPathCollection::AddAnchorToExtendablePath(CRealPoint point, int* pathIndex,
                                                int* anchorIndex)
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (GetPath(i)->CanExtend())
        {
            if (!GetPath(i)->AddAnchor(point, anchorIndex))
                return false;
            if (pathIndex)
                *pathIndex = i;
            return true;
        }
    }
    if (!AppendNewPath())
        return false;
    const int last = GetCount() - 1;
    if (!GetPath(last)->AddAnchor(point, anchorIndex))
    {
        RemovePath(last);
        return false;
    }
    if (pathIndex)
        *pathIndex = last;
    return true;
}

bool CPathCollection::AddAnchorToLastPath(CRealPoint point)
{
    bool appended = false;
    if (GetCount() == 0 || GetPath(GetCount() - 1)->IsEnded())
    {
        if (!AppendNewPath())
            return false;
        appended = true;
    }
    if (!GetPath(GetCount() - 1)->AddAnchor(point, nullptr))
    {
        if (appended)
            RemovePath(GetCount() - 1);
        return false;
    }
    return true;
}

void CPathCollection::RemovePath(int i)
{
    if (i >= 0 && i < GetCount())
        m_paths.RemoveAt(i, true);
}

void CPathCollection::Clear()
{
    std::free(m_name);
    m_name = nullptr;
    m_paths.RemoveAll(true);
}

void CPathCollection::RemoveAnchor(int path, int* anchor)
{
    CPath* p = GetPath(path);
    if (!p || !anchor)
        return;
    p->RemoveAnchor(*anchor);
    *anchor = *anchor > 0 ? *anchor - 1 : p->GetCount() - 1;
}

void CPathCollection::SelectPath(int i, bool toggle)
{
    CPath* path = GetPath(i);
    if (!path)
        return;
    if (toggle)
    {
        path->SetActive(!path->IsActive());
        return;
    }
    if (path->IsActive())
        return;
    for (int k = 0; k < GetCount(); ++k)
        GetPath(k)->SetActive(0);
    path->SetActive(1);
}

int CPathCollection::GetSelectedKind() const
{
    bool any = false;
    int shared = 0;
    for (int i = 0; i < GetCount(); ++i)
    {
        int kind = 0;
        if (!GetPath(i)->GetSelectedKind(&kind))
            continue;
        if (!any)
            shared = kind;
        else if (kind != shared)
            shared = 0;
        any = true;
    }
    return shared;
}

int CPathCollection::SetKindOfSelected(AnchorKind kind)
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->IsActive())
            GetPath(i)->SetKindOfSelected(kind);
    return GetCount();
}

void CPathCollection::Offset(CRealPoint v)
{
    for (int i = 0; i < GetCount(); ++i)
        GetPath(i)->Offset(v);
    m_bounds.MoveBy(v.x, v.y);
}

int CPathCollection::OffsetActivePaths(CRealPoint v)
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPath(i)->IsActive())
            GetPath(i)->Offset(v);
    return GetCount();
}

int CPathCollection::OffsetSelectedAnchors(CRealPoint v)
{
    for (int i = 0; i < GetCount(); ++i)
        GetPath(i)->OffsetSelected(v);
    return GetCount();
}

int CPathCollection::Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2,
                               CRealPoint o2)
{
    for (int i = 0; i < GetCount(); ++i)
        GetPath(i)->Transform(m1, o1, m2, o2);
    return GetCount();
}

namespace
{

// The bounds of every path flattened at level 0, starting from the zero rectangle; paths without
// a point add nothing.
template <class TFlatten>
bool UnitePathBounds(const CPathCollection& collection, CRealRect* bounds, TFlatten flatten)
{
    *bounds = CRealRect();
    bool first = true;
    for (int i = 0; i < collection.GetCount(); ++i)
    {
        CPolygon polygon;
        if (!flatten(*collection.GetPath(i), &polygon))
            return false;
        if (polygon.GetCount() == 0)
            continue;
        polygon.UpdateBounds();
        *bounds = first ? polygon.GetBounds() : CRealRect::Union(*bounds, polygon.GetBounds());
        first = false;
    }
    return true;
}

} // namespace

bool CPathCollection::UpdateBounds(const CObjectLayer* object)
{
    return UnitePathBounds(*this, &m_bounds, [&](const CPath& path, CPolygon* polygon)
                           { return path.FlattenAtLevel(polygon, object, 0); });
}

bool CPathCollection::ComputeBounds(CRealRect* bounds) const
{
    return UnitePathBounds(*this, bounds, [](const CPath& path, CPolygon* polygon)
                           { return path.Flatten(polygon); });
}

bool CPathCollection::UpdateThumbnail()
{
    CRealRect bounds;
    if (!ComputeBounds(&bounds) || !m_thumbnail)
        return false;
    m_thumbnail->Clear();
    if (bounds.Width() > 0.001 && bounds.Height() > 0.001)
        for (int i = 0; i < GetCount(); ++i)
            if (!GetPath(i)->RenderThumbnail(m_thumbnail, PATH_THUMBNAIL_SIZE, bounds))
                return false;
    return true;
}

bool CPathCollection::Assign(const CPathCollection& other)
{
    if (&other == this)
        return true;
    Clear();
    for (int i = 0; i < other.GetCount(); ++i)
    {
        auto* path = new CPath;
        if (!path || !path->Assign(*other.GetPath(i)) || !AppendPath(path))
        {
            delete path;
            Clear();
            return false;
        }
        path->SetActive(other.GetPath(i)->IsActive());
    }
    if (!SetName(other.m_name))
    {
        Clear();
        return false;
    }
    m_bounds = other.m_bounds;
    if (m_thumbnail && other.m_thumbnail)
        *m_thumbnail = *other.m_thumbnail;
    return true;
}

CPathCollection* CPathCollection::Clone() const
{
    auto* copy = new CPathCollection;
    if (!copy)
        return nullptr;
    for (int i = 0; i < GetCount(); ++i)
    {
        CPath* path = GetPath(i)->Clone();
        if (!path || !copy->AppendPath(path))
        {
            delete path;
            delete copy;
            return nullptr;
        }
    }
    copy->m_bounds = m_bounds;
    return copy;
}

bool CPathCollection::Equals(const CPathCollection& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!GetPath(i)->Equals(*other.GetPath(i)))
            return false;
    return true;
}

int CPathCollection::Read(int file, double resolution)
{
    Clear();
    std::int32_t length = 0;
    if (!FileReadInt32(file, &length, ORDER_LITTLE_ENDIAN) || length < 0 ||
        length >= 65536 || !FitsInFile(file, static_cast<long>(length) + 4))
        return 0;
    if (length > 0)
    {
        m_name = static_cast<char*>(std::calloc(static_cast<std::size_t>(length) + 1, 1));
        if (!m_name || !FileRead(file, m_name, length))
        {
            Clear();
            return 0;
        }
    }
    std::int32_t count = 0;
    if (!FileReadInt32(file, &count, ORDER_LITTLE_ENDIAN) || count < 0 ||
        !FitsInFile(file, static_cast<long>(count) * PATH_RECORD_MIN_BYTES))
    {
        Clear();
        return 0;
    }
    for (std::int32_t i = 0; i < count; ++i)
    {
        auto* path = new CPath;
        if (!path || !path->Read(file, resolution) || !AppendPath(path))
        {
            delete path;
            Clear();
            return 0;
        }
    }
    UpdateThumbnail();
    return 1;
}

int CPathCollection::Write(int file, double resolution) const
{
    const std::size_t length = m_name ? std::strlen(m_name) : 0;
    if (length >= 65536)
        return 0;
    if (!FileWriteInt32(file, static_cast<std::int32_t>(length), ORDER_LITTLE_ENDIAN))
        return 0;
    if (length > 0 && !FileWrite(file, m_name, static_cast<long>(length)))
        return 0;
    if (!FileWriteInt32(file, GetCount(), ORDER_LITTLE_ENDIAN))
        return 0;
    for (int i = 0; i < GetCount(); ++i)
        if (!GetPath(i)->Write(file, resolution))
            return 0;
    return 1;
}

int CPathCollection::ReadPathFile(const char* path)
{
    int file = NO_FILE;
    if (!path || !FileOpen(&file, path, OPEN_READ))
        return 0;
    int result = Read(file, PATH_RECORD_RESOLUTION);
    // The file is the one record and nothing after it.
    long length = 0, position = 0;
    if (result && !(FileGetLength(file, &length) && FileTell(file, &position) && length == position))
    {
        Clear();
        result = 0;
    }
    FileClose(file);
    return result;
}

int CPathCollection::WritePathFile(const char* path) const
{
    return ReplaceFileThrough(path, [&](int file) { return Write(file, PATH_RECORD_RESOLUTION); });
}

bool CPathCollection::WriteEpsClip(int file, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!GetPath(i)->WriteEpsClip(file, width, height))
            return false;
    return true;
}
