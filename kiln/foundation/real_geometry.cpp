#include "kiln/foundation/real_geometry.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/rect_edges.h"
#include "kiln/foundation/saturate.h"

#include <algorithm>
#include <cmath>
#include <ostream>

CIntPoint CIntPoint::FromRealPoint(const CRealPoint& p)
{
    return CIntPoint(SaturateToInt32(p.x), SaturateToInt32(p.y));
}

CIntRect::CIntRect(const CRealRect& r)
    : left(SaturateToInt32(r.left)), top(SaturateToInt32(r.top)), bottom(SaturateToInt32(r.bottom)),
      right(SaturateToInt32(r.right))
{
}

CIntPoint CRealPoint::ToIntPointFloor() const
{
    return CIntPoint(SaturateToInt32(std::floor(x)), SaturateToInt32(std::floor(y)));
}

double CRealPoint::Length(CRealPoint p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

double CRealPoint::AngleTo(CRealPoint a, CRealPoint b)
{
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

CRealPoint CRealPoint::RotateAbout(CRealPoint p, CRealPoint centre, double angle)
{
    const double s = std::sin(angle);
    const double k = std::cos(angle);
    return CRealPoint(k * p.x - s * p.y + ((1.0 - k) * centre.x + s * centre.y),
                      k * p.y + s * p.x + ((1.0 - k) * centre.y - s * centre.x));
}

CRealPoint CRealPoint::ScaleDownPow2(CRealPoint p, int n)
{
    return CRealPoint(std::ldexp(p.x, -n), std::ldexp(p.y, -n));
}

CRealPoint CRealPoint::ScaleUpPow2(CRealPoint p, int n)
{
    return CRealPoint(std::ldexp(p.x, n), std::ldexp(p.y, n));
}

void CRealPoint::Swap(CRealPoint& a, CRealPoint& b)
{
    const CRealPoint t = a;
    a = b;
    b = t;
}

int CRealPoint::Read(int file)
{
    double px = 0.0;
    double py = 0.0;
    if (!FileReadFixed(file, &px, ORDER_LITTLE_ENDIAN) ||
        !FileReadFixed(file, &py, ORDER_LITTLE_ENDIAN))
    {
        return 0;
    }
    Set(px, py);
    return 1;
}

int CRealPoint::Write(int file) const
{
    return FileWriteFixed(file, x, ORDER_LITTLE_ENDIAN) &&
                   FileWriteFixed(file, y, ORDER_LITTLE_ENDIAN)
               ? 1
               : 0;
}

void CRealPoint::Print(std::ostream& stream) const
{
    stream << "(" << x << " " << y << ")";
}

CRealRect::CRealRect(CRealPoint p, CRealPoint q)
    : left(std::min(p.x, q.x)), top(std::min(p.y, q.y)), bottom(std::max(p.y, q.y)),
      right(std::max(p.x, q.x))
{
}

CIntRect CRealRect::ToIntRectOutward() const
{
    return CIntRect(SaturateToInt32(std::floor(left)), SaturateToInt32(std::floor(top)),
                    SaturateToInt32(std::ceil(right)), SaturateToInt32(std::ceil(bottom)));
}

void CRealRect::MoveBy(double dx, double dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

CRealRect CRealRect::Offset(const CRealRect& r, CRealPoint p)
{
    CRealRect moved = r;
    moved.MoveBy(p);
    return moved;
}

CRealRect CRealRect::Subtract(const CRealRect& r, CRealPoint p)
{
    return Offset(r, CRealPoint::Negate(p));
}

CRealRect CRealRect::Inflate(double dx, double dy) const
{
    return CRealRect(left - dx, top - dy, right + dx, bottom + dy);
}

bool CRealRect::Equals(const CRealRect& a, const CRealRect& b)
{
    return EdgesEqual(a, b);
}

bool CRealRect::ContainsRect(const CRealRect& r) const
{
    return EdgesContain(*this, r);
}

CRealRect CRealRect::Intersect(const CRealRect& a, const CRealRect& b)
{
    return EdgesIntersect(a, b);
}

bool CRealRect::Intersects(const CRealRect& a, const CRealRect& b)
{
    return Intersect(a, b).IsNotEmpty();
}

CRealRect CRealRect::Union(const CRealRect& a, const CRealRect& b)
{
    return EdgesUnion(a, b);
}

CRealRect CRealRect::UnionNonEmpty(const CRealRect& a, const CRealRect& b)
{
    return EdgesUnionNonEmpty(a, b);
}

CRealRect CRealRect::ScaleDownPow2(const CRealRect& r, int n)
{
    return CRealRect(CRealPoint::ScaleDownPow2(r.TopLeft(), n),
                     CRealPoint::ScaleDownPow2(r.BottomRight(), n));
}

CRealRect CRealRect::ScaleUpPow2(const CRealRect& r, int n)
{
    return CRealRect(CRealPoint::ScaleUpPow2(r.TopLeft(), n),
                     CRealPoint::ScaleUpPow2(r.BottomRight(), n));
}

void CRealRect::Print(std::ostream& stream) const
{
    stream << "(" << left << " " << top << " " << right << " " << bottom << ")";
}

CQuad::CQuad(CIntPoint size)
{
    SetFromRect(CIntRect(CIntPoint(0, 0), size));
}

void CQuad::SetFromRect(const CIntRect& r)
{
    // Corners on the rectangle's outer pixels, not on its half-open edges.
    m_corners[0] = CRealPoint(r.left, r.top);
    m_corners[1] = CRealPoint(r.left, static_cast<double>(r.bottom) - 1.0);
    m_corners[2] =
        CRealPoint(static_cast<double>(r.right) - 1.0, static_cast<double>(r.bottom) - 1.0);
    m_corners[3] = CRealPoint(static_cast<double>(r.right) - 1.0, r.top);
}

CQuad CQuad::Offset(const CQuad& q, CRealPoint p)
{
    CQuad moved;
    for (int i = 0; i < 4; ++i)
    {
        moved.m_corners[i] = CRealPoint::Add(q.m_corners[i], p);
    }
    return moved;
}

CQuad CQuad::Subtract(const CQuad& q, CRealPoint p)
{
    return Offset(q, CRealPoint::Negate(p));
}

CRealRect CQuad::GetBounds() const
{
    CRealRect bounds(m_corners[0], m_corners[0]);
    for (int i = 1; i < 4; ++i)
    {
        bounds = CRealRect::Union(bounds, CRealRect(m_corners[i], m_corners[i]));
    }
    return bounds;
}

CRealPoint CQuad::GetCenter() const
{
    CRealPoint sum;
    for (const CRealPoint& corner : m_corners)
    {
        sum = CRealPoint::Add(sum, corner);
    }
    return CRealPoint::DivideScalar(sum, 4.0);
}

CRealPoint CQuad::GetMinCorner() const
{
    return GetBounds().TopLeft();
}

void CQuad::GetCornerHandles(CIntRect handles[4]) const
{
    for (int i = 0; i < 4; ++i)
    {
        handles[i].MakeHandleRect(m_corners[i].ToIntPointFloor());
    }
}

void CQuad::Print(std::ostream& stream) const
{
    stream << "[ ";
    for (const CRealPoint& corner : m_corners)
    {
        corner.Print(stream);
        stream << " ";
    }
    stream << "]";
}

std::ostream& operator<<(std::ostream& stream, const CRealPoint& p)
{
    p.Print(stream);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const CRealRect& r)
{
    r.Print(stream);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const CQuad& q)
{
    q.Print(stream);
    return stream;
}
