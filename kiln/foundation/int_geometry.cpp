#include "kiln/foundation/int_geometry.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/rect_edges.h"
#include "kiln/foundation/saturate.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace
{

constexpr std::int32_t TILE_EDGE = 128;

// 32-bit machine arithmetic: results wrap instead of being undefined.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t WrapMul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Truncating division; a zero divisor gives 0 rather than a trap, and the one overflowing
// quotient wraps as the processor's would.
std::int32_t SafeDiv(std::int32_t a, std::int32_t b)
{
    if (b == 0)
    {
        return 0;
    }
    if (b == -1)
    {
        return WrapSub(0, a);
    }
    return a / b;
}

std::int32_t ShiftLeftValue(std::int32_t v, int n)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << (n & 31));
}

std::int32_t ShiftRightValue(std::int32_t v, int n)
{
    return v >> (n & 31);
}

std::int32_t WrapValue(std::int32_t v, std::int32_t m)
{
    if (m <= 0)
    {
        return 0;
    }
    if (v >= 0)
    {
        return v % m;
    }
    const std::int64_t r = (-static_cast<std::int64_t>(v)) % m;
    return r > 0 ? static_cast<std::int32_t>(m - r) : 0;
}

} // namespace

CIntPoint CIntPoint::Add(CIntPoint a, CIntPoint b)
{
    return CIntPoint(WrapAdd(a.x, b.x), WrapAdd(a.y, b.y));
}

CIntPoint CIntPoint::AddScalar(CIntPoint p, std::int32_t n)
{
    return CIntPoint(WrapAdd(p.x, n), WrapAdd(p.y, n));
}

CIntPoint CIntPoint::AddScalar(std::int32_t n, CIntPoint p)
{
    return AddScalar(p, n);
}

CIntPoint CIntPoint::Subtract(CIntPoint a, CIntPoint b)
{
    return CIntPoint(WrapSub(a.x, b.x), WrapSub(a.y, b.y));
}

CIntPoint CIntPoint::SubtractScalar(CIntPoint p, std::int32_t n)
{
    return CIntPoint(WrapSub(p.x, n), WrapSub(p.y, n));
}

CIntPoint CIntPoint::SubtractFromScalar(std::int32_t n, CIntPoint p)
{
    return CIntPoint(WrapSub(n, p.x), WrapSub(n, p.y));
}

CIntPoint CIntPoint::Negate(CIntPoint p)
{
    return CIntPoint(WrapSub(0, p.x), WrapSub(0, p.y));
}

CIntPoint CIntPoint::Multiply(CIntPoint a, CIntPoint b)
{
    return CIntPoint(WrapMul(a.x, b.x), WrapMul(a.y, b.y));
}

CIntPoint CIntPoint::MultiplyScalar(CIntPoint p, std::int32_t n)
{
    return CIntPoint(WrapMul(p.x, n), WrapMul(p.y, n));
}

CIntPoint CIntPoint::MultiplyScalar(std::int32_t n, CIntPoint p)
{
    return MultiplyScalar(p, n);
}

CIntPoint CIntPoint::Divide(CIntPoint a, CIntPoint b)
{
    return CIntPoint(SafeDiv(a.x, b.x), SafeDiv(a.y, b.y));
}

CIntPoint CIntPoint::DivideScalar(CIntPoint p, std::int32_t n)
{
    return CIntPoint(SafeDiv(p.x, n), SafeDiv(p.y, n));
}

CIntPoint CIntPoint::WrapToGrid(CIntPoint p, CIntPoint m)
{
    return CIntPoint(WrapValue(p.x, m.x), WrapValue(p.y, m.y));
}

CIntPoint CIntPoint::WrapToGrid(CIntPoint p, std::int32_t m)
{
    return WrapToGrid(p, CIntPoint(m, m));
}

CIntPoint CIntPoint::ShiftLeft(CIntPoint p, int n)
{
    return CIntPoint(ShiftLeftValue(p.x, n), ShiftLeftValue(p.y, n));
}

CIntPoint CIntPoint::ShiftRight(CIntPoint p, int n)
{
    return CIntPoint(ShiftRightValue(p.x, n), ShiftRightValue(p.y, n));
}

CIntPoint CIntPoint::ScaleDownPow2(CIntPoint p, int n)
{
    return n >= 0 ? ShiftRight(p, n) : ShiftLeft(p, -n);
}

CIntPoint CIntPoint::ScaleUpPow2(CIntPoint p, int n)
{
    return n >= 0 ? ShiftLeft(p, n) : ShiftRight(p, -n);
}

std::int32_t CIntPoint::LengthSquared(CIntPoint p)
{
    return WrapAdd(WrapMul(p.x, p.x), WrapMul(p.y, p.y));
}

CIntPoint CIntPoint::RotateAbout(CIntPoint p, CIntPoint centre, double angle)
{
    const double s = std::sin(angle);
    const double k = std::cos(angle);
    const double x = k * p.x - s * p.y + ((1.0 - k) * centre.x + s * centre.y);
    const double y = k * p.y + s * p.x + ((1.0 - k) * centre.y - s * centre.x);
    return CIntPoint(SaturateToInt32(x), SaturateToInt32(y));
}

void CIntPoint::Swap(CIntPoint& a, CIntPoint& b)
{
    const CIntPoint t = a;
    a = b;
    b = t;
}

int CIntPoint::Read(int file)
{
    std::int32_t px = 0;
    std::int32_t py = 0;
    if (!FileReadInt32(file, &px, ORDER_LITTLE_ENDIAN) ||
        !FileReadInt32(file, &py, ORDER_LITTLE_ENDIAN))
    {
        return 0;
    }
    Set(px, py);
    return 1;
}

int CIntPoint::Write(int file) const
{
    return FileWriteInt32(file, x, ORDER_LITTLE_ENDIAN) &&
                   FileWriteInt32(file, y, ORDER_LITTLE_ENDIAN)
               ? 1
               : 0;
}

void CIntPoint::Print(std::ostream& stream) const
{
    stream << "(" << x << " " << y << ")";
}

std::ostream& operator<<(std::ostream& stream, const CIntPoint& p)
{
    p.Print(stream);
    return stream;
}

CIntRect::CIntRect(CIntPoint p, CIntPoint q)
    : left(std::min(p.x, q.x)), top(std::min(p.y, q.y)), bottom(std::max(p.y, q.y)),
      right(std::max(p.x, q.x))
{
}

void CIntRect::MoveBy(std::int32_t dx, std::int32_t dy)
{
    left = WrapAdd(left, dx);
    right = WrapAdd(right, dx);
    top = WrapAdd(top, dy);
    bottom = WrapAdd(bottom, dy);
}

CIntRect CIntRect::Add(const CIntRect& r, CIntPoint p)
{
    CIntRect moved = r;
    moved.MoveBy(p);
    return moved;
}

CIntRect CIntRect::Subtract(const CIntRect& r, CIntPoint p)
{
    return Add(r, CIntPoint::Negate(p));
}

CIntRect CIntRect::Inflate(std::int32_t dx, std::int32_t dy) const
{
    return CIntRect(WrapSub(left, dx), WrapSub(top, dy), WrapAdd(right, dx), WrapAdd(bottom, dy));
}

void CIntRect::MakeHandleRect(CIntPoint p)
{
    Set(WrapSub(p.x, 3), WrapSub(p.y, 3), WrapAdd(p.x, 3), WrapAdd(p.y, 3));
}

bool CIntRect::IsFullTile() const
{
    return left == 0 && top == 0 && right == TILE_EDGE && bottom == TILE_EDGE;
}

bool CIntRect::Equals(const CIntRect& a, const CIntRect& b)
{
    return EdgesEqual(a, b);
}

bool CIntRect::ContainsRect(const CIntRect& r) const
{
    return EdgesContain(*this, r);
}

CIntRect CIntRect::Intersect(const CIntRect& a, const CIntRect& b)
{
    return EdgesIntersect(a, b);
}

bool CIntRect::Intersects(const CIntRect& a, const CIntRect& b)
{
    return Intersect(a, b).IsNotEmpty();
}

CIntRect CIntRect::Union(const CIntRect& a, const CIntRect& b)
{
    return EdgesUnion(a, b);
}

CIntRect CIntRect::UnionNonEmpty(const CIntRect& a, const CIntRect& b)
{
    return EdgesUnionNonEmpty(a, b);
}

CIntRect CIntRect::UnionPoint(const CIntRect& r, CIntPoint p)
{
    return CIntRect(std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x),
                    std::max(r.bottom, p.y));
}

CIntRect CIntRect::ShiftLeft(const CIntRect& r, int n)
{
    return CIntRect(ShiftLeftValue(r.left, n), ShiftLeftValue(r.top, n), ShiftLeftValue(r.right, n),
                    ShiftLeftValue(r.bottom, n));
}

CIntRect CIntRect::ShiftRight(const CIntRect& r, int n)
{
    return CIntRect(ShiftRightValue(r.left, n), ShiftRightValue(r.top, n),
                    ShiftRightValue(r.right, n), ShiftRightValue(r.bottom, n));
}

CIntRect CIntRect::ScaleDownPow2(const CIntRect& r, int n)
{
    return CIntRect(CIntPoint::ScaleDownPow2(r.TopLeft(), n),
                    CIntPoint::ScaleDownPow2(r.BottomRight(), n));
}

CIntRect CIntRect::ScaleUpPow2(const CIntRect& r, int n)
{
    return CIntRect(CIntPoint::ScaleUpPow2(r.TopLeft(), n),
                    CIntPoint::ScaleUpPow2(r.BottomRight(), n));
}

std::uint32_t CIntRect::PackTileRect(const CIntRect& r)
{
    if (r.IsEmpty())
    {
        return PACKED_EMPTY_TILE_RECT;
    }
    if (r.left == 0 && r.top == 0 && r.right == 1 && r.bottom == 1)
    {
        return PACKED_ORIGIN_PIXEL_RECT;
    }
    const std::uint32_t l = static_cast<std::uint32_t>(r.left);
    const std::uint32_t t = static_cast<std::uint32_t>(r.top);
    const std::uint32_t rr = static_cast<std::uint32_t>(r.right) - 1u;
    const std::uint32_t bb = static_cast<std::uint32_t>(r.bottom) - 1u;
    return (l << 24) | ((t << 16) & 0xFF0000u) | ((rr << 8) & 0xFF00u) | (bb & 0xFFu);
}

CIntRect CIntRect::UnpackTileRect(std::uint32_t word)
{
    if (word == PACKED_EMPTY_TILE_RECT)
    {
        return CIntRect();
    }
    if (word == PACKED_ORIGIN_PIXEL_RECT)
    {
        return CIntRect(0, 0, 1, 1);
    }
    return CIntRect(static_cast<std::int32_t>(word >> 24),
                    static_cast<std::int32_t>((word >> 16) & 0xFFu),
                    static_cast<std::int32_t>((word >> 8) & 0xFFu) + 1,
                    static_cast<std::int32_t>(word & 0xFFu) + 1);
}

int CIntRect::Read(int file)
{
    std::int32_t v[4] = {0, 0, 0, 0};
    for (std::int32_t& value : v)
    {
        if (!FileReadInt32(file, &value, ORDER_LITTLE_ENDIAN))
        {
            return 0;
        }
    }
    Set(v[0], v[1], v[2], v[3]);
    return 1;
}

int CIntRect::Write(int file) const
{
    const std::int32_t v[4] = {left, top, right, bottom};
    for (std::int32_t value : v)
    {
        if (!FileWriteInt32(file, value, ORDER_LITTLE_ENDIAN))
        {
            return 0;
        }
    }
    return 1;
}

void CIntRect::Print(std::ostream& stream) const
{
    stream << "(" << left << " " << top << " " << right << " " << bottom << ")";
}

std::ostream& operator<<(std::ostream& stream, const CIntRect& r)
{
    r.Print(stream);
    return stream;
}
