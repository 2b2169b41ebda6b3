// Real geometry: sub-pixel positions, vectors and factors, real rectangles and the four corners
// of a rectangle after a linear transform. Plain values without heap memory.
#pragma once

#include "kiln/foundation/int_geometry.h"

#include <iosfwd>

class CMatrix2x2;

class CRealPoint
{
public:
    double x;
    double y;

    constexpr CRealPoint() : x(0.0), y(0.0) {}
    constexpr CRealPoint(double px, double py) : x(px), y(py) {}
    // Exact.
    constexpr CRealPoint(CIntPoint p) : x(p.x), y(p.y) {}

    void Set(double px, double py)
    {
        x = px;
        y = py;
    }
    void Assign(const CRealPoint& p) { *this = p; }

    // (floor x, floor y).
    CIntPoint ToIntPointFloor() const;

    static CRealPoint Add(CRealPoint a, CRealPoint b) { return CRealPoint(a.x + b.x, a.y + b.y); }
    static CRealPoint Subtract(CRealPoint a, CRealPoint b)
    {
        return CRealPoint(a.x - b.x, a.y - b.y);
    }
    static CRealPoint AddScalar(CRealPoint p, double s) { return CRealPoint(p.x + s, p.y + s); }
    static CRealPoint AddScalar(double s, CRealPoint p) { return AddScalar(p, s); }
    static CRealPoint SubtractScalar(CRealPoint p, double s)
    {
        return CRealPoint(p.x - s, p.y - s);
    }
    static CRealPoint SubtractFromScalar(double s, CRealPoint p)
    {
        return CRealPoint(s - p.x, s - p.y);
    }
    static CRealPoint Negate(CRealPoint p) { return CRealPoint(-p.x, -p.y); }
    static CRealPoint Multiply(CRealPoint a, CRealPoint b)
    {
        return CRealPoint(a.x * b.x, a.y * b.y);
    }
    static CRealPoint Divide(CRealPoint a, CRealPoint b)
    {
        return CRealPoint(a.x / b.x, a.y / b.y);
    }
    static CRealPoint MultiplyScalar(CRealPoint p, double s)
    {
        return CRealPoint(p.x * s, p.y * s);
    }
    static CRealPoint ScalarMultiply(double s, CRealPoint p) { return MultiplyScalar(p, s); }
    static CRealPoint DivideScalar(CRealPoint p, double s) { return CRealPoint(p.x / s, p.y / s); }
    static double Dot(CRealPoint a, CRealPoint b) { return a.x * b.x + a.y * b.y; }
    static double Length(CRealPoint p);
    static double LengthSquared(CRealPoint p) { return p.x * p.x + p.y * p.y; }
    // Signed angle from vector a to vector b, -pi .. pi.
    static double AngleTo(CRealPoint a, CRealPoint b);
    static double SlopeTo(CRealPoint a, CRealPoint b) { return (b.y - a.y) / (b.x - a.x); }
    static double InverseSlopeTo(CRealPoint a, CRealPoint b) { return (b.x - a.x) / (b.y - a.y); }
    static CRealPoint RotateAbout(CRealPoint p, CRealPoint centre, double angle);

    static bool Equals(CRealPoint a, CRealPoint b) { return a.x == b.x && a.y == b.y; }
    static bool NotEquals(CRealPoint a, CRealPoint b) { return !Equals(a, b); }
    static bool IsLessThan(CRealPoint a, CRealPoint b) { return a.x < b.x && a.y < b.y; }
    static bool IsLessOrEqual(CRealPoint a, CRealPoint b) { return a.x <= b.x && a.y <= b.y; }
    static bool IsGreaterThan(CRealPoint a, CRealPoint b) { return a.x > b.x && a.y > b.y; }
    static bool IsGreaterOrEqual(CRealPoint a, CRealPoint b) { return a.x >= b.x && a.y >= b.y; }

    static CRealPoint ScaleDownPow2(CRealPoint p, int n);
    static CRealPoint ScaleUpPow2(CRealPoint p, int n);
    static void Swap(CRealPoint& a, CRealPoint& b);

    // Stream form: x then y as 24.8 fixed point, little-endian. 1 when both were transferred.
    int Read(int file);
    int Write(int file) const;
    void Print(std::ostream& stream) const;
};

inline bool operator==(CRealPoint a, CRealPoint b)
{
    return CRealPoint::Equals(a, b);
}
inline bool operator!=(CRealPoint a, CRealPoint b)
{
    return !CRealPoint::Equals(a, b);
}
inline CRealPoint operator+(CRealPoint a, CRealPoint b)
{
    return CRealPoint::Add(a, b);
}
inline CRealPoint operator-(CRealPoint a, CRealPoint b)
{
    return CRealPoint::Subtract(a, b);
}
inline CRealPoint operator-(CRealPoint p)
{
    return CRealPoint::Negate(p);
}

// Same field order and emptiness rule as CIntRect; set and given as left, top, right, bottom.
class CRealRect
{
public:
    double left;
    double top;
    double bottom;
    double right;

    constexpr CRealRect() : left(0.0), top(0.0), bottom(0.0), right(0.0) {}
    constexpr CRealRect(double l, double t, double r, double b)
        : left(l), top(t), bottom(b), right(r)
    {
    }
    CRealRect(CRealPoint p, CRealPoint q);
    // Exact, edge for edge.
    constexpr CRealRect(const CIntRect& r)
        : left(r.left), top(r.top), bottom(r.bottom), right(r.right)
    {
    }

    // (floor left, floor top, ceil right, ceil bottom): the smallest covering integer rectangle.
    CIntRect ToIntRectOutward() const;

    void Assign(const CRealRect& r) { *this = r; }
    void Set(double l, double t, double r, double b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetEmpty() { Set(0.0, 0.0, 0.0, 0.0); }

    double GetLeft() const { return left; }
    double GetTop() const { return top; }
    double GetRight() const { return right; }
    double GetBottom() const { return bottom; }
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    CRealPoint TopLeft() const { return CRealPoint(left, top); }
    CRealPoint BottomRight() const { return CRealPoint(right, bottom); }
    CRealPoint GetSize() const { return CRealPoint::Subtract(BottomRight(), TopLeft()); }

    void MoveBy(double dx, double dy);
    void MoveBy(CRealPoint p) { MoveBy(p.x, p.y); }
    static CRealRect Offset(const CRealRect& r, CRealPoint p);
    static CRealRect Offset(CRealPoint p, const CRealRect& r) { return Offset(r, p); }
    static CRealRect Subtract(const CRealRect& r, CRealPoint p);
    CRealRect Inflate(double dx, double dy) const;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool IsNotEmpty() const { return !IsEmpty(); }
    static bool Equals(const CRealRect& a, const CRealRect& b);
    static bool NotEquals(const CRealRect& a, const CRealRect& b) { return !Equals(a, b); }
    bool ContainsPoint(CRealPoint p) const { return ContainsPoint(p.x, p.y); }
    bool ContainsPoint(double x, double y) const
    {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
    bool ContainsRect(const CRealRect& r) const;

    static CRealRect Intersect(const CRealRect& a, const CRealRect& b);
    static bool Intersects(const CRealRect& a, const CRealRect& b);
    static CRealRect Union(const CRealRect& a, const CRealRect& b);
    static CRealRect UnionNonEmpty(const CRealRect& a, const CRealRect& b);
    static CRealRect ScaleDownPow2(const CRealRect& r, int n);
    static CRealRect ScaleUpPow2(const CRealRect& r, int n);

    void Print(std::ostream& stream) const;
};

inline bool operator==(const CRealRect& a, const CRealRect& b)
{
    return CRealRect::Equals(a, b);
}
inline bool operator!=(const CRealRect& a, const CRealRect& b)
{
    return !CRealRect::Equals(a, b);
}

// Corner 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right of the untransformed rectangle.
class CQuad
{
public:
    CRealPoint m_corners[4];

    CQuad() = default;
    // Corners on the outer pixels of the rectangle.
    explicit CQuad(const CIntRect& r) { SetFromRect(r); }
    // The rectangle spanned by (0, 0) and the size.
    explicit CQuad(CIntPoint size);

    void Assign(const CQuad& q) { *this = q; }
    void SetFromRect(const CIntRect& r);

    static CQuad Offset(const CQuad& q, CRealPoint p);
    static CQuad Offset(const CQuad& q, CIntPoint p) { return Offset(q, CRealPoint(p)); }
    static CQuad Subtract(const CQuad& q, CRealPoint p);
    static CQuad Subtract(const CQuad& q, CIntPoint p) { return Subtract(q, CRealPoint(p)); }
    // Every corner through CMatrix2x2::Transform.
    static CQuad Transform(const CMatrix2x2& matrix, const CQuad& q);

    CRealRect GetBounds() const;
    CRealPoint GetCenter() const;
    CRealPoint GetMinCorner() const;
    // The 6 x 6 handle squares of the four corners, in corner order.
    void GetCornerHandles(CIntRect handles[4]) const;

    void Print(std::ostream& stream) const;
};

std::ostream& operator<<(std::ostream& stream, const CRealPoint& p);
std::ostream& operator<<(std::ostream& stream, const CRealRect& r);
std::ostream& operator<<(std::ostream& stream, const CQuad& q);
