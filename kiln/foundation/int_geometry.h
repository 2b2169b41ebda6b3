// Integer geometry: pixel positions, offsets, sizes, tile positions and half-open rectangles.
// Plain values, copied by value in the innermost loops; no heap memory, no virtual operations.
#pragma once

#include <cstdint>
#include <iosfwd>

class CRealPoint;
class CRealRect;

// Packed tile rectangle words. 0 is the empty rectangle and the whole tile packs to 0x7F7F.
// The one-pixel rectangle at a tile's origin would pack to 0 by the plain bit layout, so it
// takes a word of its own that no rectangle inside a tile can produce (a left edge of 128 with
// a width); its low seven bits of each field still read 0, 0, 0, 0.
constexpr std::uint32_t PACKED_EMPTY_TILE_RECT = 0x00000000u;
constexpr std::uint32_t PACKED_FULL_TILE_RECT = 0x00007F7Fu;
constexpr std::uint32_t PACKED_ORIGIN_PIXEL_RECT = 0x80000000u;

class CIntPoint
{
public:
    std::int32_t x;
    std::int32_t y;

    constexpr CIntPoint() : x(0), y(0) {}
    constexpr CIntPoint(std::int32_t px, std::int32_t py) : x(px), y(py) {}

    void Set(std::int32_t px, std::int32_t py)
    {
        x = px;
        y = py;
    }
    void Assign(const CIntPoint& p) { *this = p; }

    static CIntPoint Add(CIntPoint a, CIntPoint b);
    static CIntPoint AddScalar(CIntPoint p, std::int32_t n);
    static CIntPoint AddScalar(std::int32_t n, CIntPoint p);
    static CIntPoint Subtract(CIntPoint a, CIntPoint b);
    static CIntPoint SubtractScalar(CIntPoint p, std::int32_t n);
    static CIntPoint SubtractFromScalar(std::int32_t n, CIntPoint p);
    static CIntPoint Negate(CIntPoint p);
    static CIntPoint Multiply(CIntPoint a, CIntPoint b);
    static CIntPoint MultiplyScalar(CIntPoint p, std::int32_t n);
    static CIntPoint MultiplyScalar(std::int32_t n, CIntPoint p);
    static CIntPoint Divide(CIntPoint a, CIntPoint b);
    static CIntPoint DivideScalar(CIntPoint p, std::int32_t n);
    static CIntPoint WrapToGrid(CIntPoint p, CIntPoint m);
    static CIntPoint WrapToGrid(CIntPoint p, std::int32_t m);

    static bool Equals(CIntPoint a, CIntPoint b) { return a.x == b.x && a.y == b.y; }
    static bool NotEquals(CIntPoint a, CIntPoint b) { return !Equals(a, b); }
    static bool IsLessThan(CIntPoint a, CIntPoint b) { return a.x < b.x && a.y < b.y; }
    static bool IsLessOrEqual(CIntPoint a, CIntPoint b) { return a.x <= b.x && a.y <= b.y; }
    static bool IsGreaterThan(CIntPoint a, CIntPoint b) { return a.x > b.x && a.y > b.y; }
    static bool IsGreaterOrEqual(CIntPoint a, CIntPoint b) { return a.x >= b.x && a.y >= b.y; }

    static CIntPoint ShiftLeft(CIntPoint p, int n);
    static CIntPoint ShiftRight(CIntPoint p, int n);
    static CIntPoint ScaleDownPow2(CIntPoint p, int n);
    static CIntPoint ScaleUpPow2(CIntPoint p, int n);
    static std::int32_t LengthSquared(CIntPoint p);
    static CIntPoint RotateAbout(CIntPoint p, CIntPoint centre, double angle);
    static void Swap(CIntPoint& a, CIntPoint& b);

    // Each coordinate truncated towards zero.
    static CIntPoint FromRealPoint(const CRealPoint& p);

    // Stream form: x then y, signed 32-bit little-endian. 1 when both were transferred.
    int Read(int file);
    int Write(int file) const;
    // "(x y)" for diagnostics.
    void Print(std::ostream& stream) const;
};

inline bool operator==(CIntPoint a, CIntPoint b)
{
    return CIntPoint::Equals(a, b);
}
inline bool operator!=(CIntPoint a, CIntPoint b)
{
    return !CIntPoint::Equals(a, b);
}
inline CIntPoint operator+(CIntPoint a, CIntPoint b)
{
    return CIntPoint::Add(a, b);
}
inline CIntPoint operator-(CIntPoint a, CIntPoint b)
{
    return CIntPoint::Subtract(a, b);
}
inline CIntPoint operator-(CIntPoint p)
{
    return CIntPoint::Negate(p);
}

// Half-open rectangle: columns left .. right - 1, rows top .. bottom - 1. The fields lie in the
// order left, top, bottom, right; everything that takes or gives them uses left, top, right,
// bottom. Nothing normalises except the two-point constructor and the power-of-two scalings.
class CIntRect
{
public:
    std::int32_t left;
    std::int32_t top;
    std::int32_t bottom;
    std::int32_t right;

    constexpr CIntRect() : left(0), top(0), bottom(0), right(0) {}
    constexpr CIntRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
        : left(l), top(t), bottom(b), right(r)
    {
    }
    CIntRect(CIntPoint p, CIntPoint q);
    // Each edge truncated towards zero.
    explicit CIntRect(const CRealRect& r);

    void Assign(const CIntRect& r) { *this = r; }
    void Set(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetEmpty() { Set(0, 0, 0, 0); }

    std::int32_t GetLeft() const { return left; }
    std::int32_t GetTop() const { return top; }
    std::int32_t GetRight() const { return right; }
    std::int32_t GetBottom() const { return bottom; }
    std::int32_t Left() const { return left; }
    std::int32_t Top() const { return top; }
    std::int32_t Right() const { return right; }
    std::int32_t Bottom() const { return bottom; }
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    CIntPoint TopLeft() const { return CIntPoint(left, top); }
    CIntPoint BottomRight() const { return CIntPoint(right, bottom); }
    CIntPoint GetSize() const { return CIntPoint::Subtract(BottomRight(), TopLeft()); }

    void MoveBy(std::int32_t dx, std::int32_t dy);
    void MoveBy(CIntPoint p) { MoveBy(p.x, p.y); }
    static CIntRect Add(const CIntRect& r, CIntPoint p);
    static CIntRect Add(CIntPoint p, const CIntRect& r) { return Add(r, p); }
    static CIntRect Subtract(const CIntRect& r, CIntPoint p);
    CIntRect Inflate(std::int32_t dx, std::int32_t dy) const;
    void MakeHandleRect(CIntPoint p);

    bool IsEmpty() const { return !(left < right && top < bottom); }
    bool IsNotEmpty() const { return !IsEmpty(); }
    bool IsFullTile() const;
    static bool Equals(const CIntRect& a, const CIntRect& b);
    static bool NotEquals(const CIntRect& a, const CIntRect& b) { return !Equals(a, b); }
    // The right and bottom edges count as inside.
    bool ContainsPoint(CIntPoint p) const { return ContainsPoint(p.x, p.y); }
    bool ContainsPoint(std::int32_t x, std::int32_t y) const
    {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
    bool ContainsRect(const CIntRect& r) const;

    static CIntRect Intersect(const CIntRect& a, const CIntRect& b);
    static bool Intersects(const CIntRect& a, const CIntRect& b);
    static CIntRect Union(const CIntRect& a, const CIntRect& b);
    static CIntRect UnionNonEmpty(const CIntRect& a, const CIntRect& b);
    static CIntRect UnionPoint(const CIntRect& r, CIntPoint p);
    static CIntRect ShiftLeft(const CIntRect& r, int n);
    static CIntRect ShiftRight(const CIntRect& r, int n);
    static CIntRect ScaleDownPow2(const CIntRect& r, int n);
    static CIntRect ScaleUpPow2(const CIntRect& r, int n);

    // A rectangle inside one tile (edges 0..128) as one word; see PACKED_ORIGIN_PIXEL_RECT.
    static std::uint32_t PackTileRect(const CIntRect& r);
    static CIntRect UnpackTileRect(std::uint32_t word);

    // Stream form: left, top, right, bottom, signed 32-bit little-endian. 1 when all four
    // were transferred.
    int Read(int file);
    int Write(int file) const;
    // "(left top right bottom)" for diagnostics.
    void Print(std::ostream& stream) const;
};

inline bool operator==(const CIntRect& a, const CIntRect& b)
{
    return CIntRect::Equals(a, b);
}
inline bool operator!=(const CIntRect& a, const CIntRect& b)
{
    return !CIntRect::Equals(a, b);
}

std::ostream& operator<<(std::ostream& stream, const CIntPoint& p);
std::ostream& operator<<(std::ostream& stream, const CIntRect& r);
