// Containers of points that other parts fill in their inner loops. CPolygon, CPointBuffer and
// CCoordStack grow in blocks that never move and keep emptied blocks for reuse; CPointArray
// reallocates as it grows.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/foundation/units.h"

#include <cstdint>

class CMatrix2x2;

constexpr std::int32_t POLYGON_BLOCK_POINTS = 256;
constexpr std::int32_t POINT_BLOCK_POINTS = 512;
constexpr std::int32_t COORD_BLOCK_ENTRIES = 2000;

struct PolygonBlock : public CCountedAllocation
{
    CIntPoint points[POLYGON_BLOCK_POINTS];
    PolygonBlock* next = nullptr;
};

// An outline in 1/256 pixel at the owning object's full resolution.
class CPolygon : public CBaseObject
{
public:
    CPolygon() = default;
    CPolygon(const CPolygon&) = delete;
    CPolygon& operator=(const CPolygon&) = delete;
    ~CPolygon() override;

    // Frees every block; the bounds stay as they were.
    void Clear();
    int AddPoint(CIntPoint fixedPoint);
    int AddRealPoint(CRealPoint point) { return AddPoint(RealToFixedPoint(point)); }
    std::int32_t GetCount() const { return m_count; }
    // Point i in fixed point, i below the count; (0, 0) outside it.
    CIntPoint GetPoint(std::int32_t i) const;
    CRealPoint GetRealPoint(std::int32_t i) const { return FixedToRealPoint(GetPoint(i)); }
    CRealRect GetBounds() const { return m_bounds; }
    void UpdateBounds();
    int CopyFrom(const CPolygon& other);
    // Every point p (in pixels) becomes m2 (m1 p + o1) + o2.
    int Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2, CRealPoint o2);

    // Conversions to and from a coarser level through the owning object's point scaling
    // (ScalePointToLevel, ScalePointFromLevel, LocalToDocument, GetBoundsAtLevel).
    template <class TObject>
    void ScaleToLevel(TObject* object, int level)
    {
        MapPoints([&](CRealPoint p) { return object->ScalePointToLevel(p, level); });
    }
    template <class TObject>
    void ScaleFromLevel(TObject* object, int level)
    {
        MapPoints([&](CRealPoint p) { return object->ScalePointFromLevel(p, level); });
    }
    // The open polyline through the points as XOR lines in a window that gives
    // ImagePointToView and DrawXorLine; the count.
    template <class TWindow, class TObject>
    std::int32_t DrawXor(TWindow* window, TObject* object, int level) const
    {
        if (m_count < 2)
        {
            return m_count;
        }
        CIntPoint previous = window->ImagePointToView(ToDocument(object, GetPoint(0), level));
        for (std::int32_t i = 1; i < m_count; ++i)
        {
            const CIntPoint next = window->ImagePointToView(ToDocument(object, GetPoint(i), level));
            window->DrawXorLine(previous, next);
            previous = next;
        }
        return m_count;
    }
    // 1 when a point, taken to the level and into document coordinates, lies inside the
    // object's bounds at that level (edges included).
    template <class TObject>
    int AnyPointInObject(TObject* object, int level) const
    {
        const CIntRect bounds = object->GetBoundsAtLevel(level);
        for (std::int32_t i = 0; i < m_count; ++i)
        {
            if (bounds.ContainsPoint(ToDocument(object, GetPoint(i), level)))
            {
                return 1;
            }
        }
        return 0;
    }

    // Stream form: a signed 32-bit count n, then n points of two signed 32-bit values. The
    // bounds are recomputed after every read, failed or not.
    int Read(int file);
    int Write(int file) const;

private:
    template <class TMap>
    void MapPoints(TMap map)
    {
        std::int32_t i = 0;
        for (PolygonBlock* block = m_firstBlock; block; block = block->next)
        {
            for (std::int32_t k = 0; k < POLYGON_BLOCK_POINTS && i < m_count; ++k, ++i)
            {
                block->points[k] = RealToFixedPoint(map(FixedToRealPoint(block->points[k])));
            }
        }
    }
    template <class TObject>
    static CIntPoint ToDocument(TObject* object, CIntPoint fixedPoint, int level)
    {
        const CRealPoint atLevel = object->ScalePointToLevel(FixedToRealPoint(fixedPoint), level);
        return object->LocalToDocument(CIntPoint::FromRealPoint(atLevel), level);
    }

    PolygonBlock* m_firstBlock = nullptr;
    // The block that takes the next point, so that appending does not walk the chain.
    PolygonBlock* m_lastBlock = nullptr;
    std::int32_t m_count = 0;
    CRealRect m_bounds;
};

struct PointBlock : public CCountedAllocation
{
    CIntPoint points[POINT_BLOCK_POINTS];
    std::uint8_t flags[POINT_BLOCK_POINTS];
    PointBlock* previous = nullptr;
    PointBlock* following = nullptr;
};

// Outline pixels of a mask with a flag byte each (edge bits: 1 above, 2 below, 4 left, 8 right
// outside the mask). One position is shared by filling and reading.
class CPointBuffer : public CCountedAllocation
{
public:
    CPointBuffer() = default;
    CPointBuffer(const CPointBuffer&) = delete;
    CPointBuffer& operator=(const CPointBuffer&) = delete;
    virtual ~CPointBuffer();

    int Append(CIntPoint point, std::uint8_t flag);
    // Back to the first block with count 0, keeping the blocks for reuse.
    void Reset();
    // Back to the first block for a reading pass; the count stays.
    void Rewind();
    // The entry at the position; the caller reads at most GetCount entries.
    void Next(CIntPoint* point, std::uint8_t* flag);
    std::int32_t GetCount() const { return m_count; }
    // The points' span inflated by 1; (-1, -1, 1, 1) when empty.
    CIntRect GetBounds();
    void Clear();

private:
    PointBlock* FirstBlock() const;

    std::int32_t m_count = 0;
    std::int32_t m_position = 0;
    PointBlock* m_block = nullptr;
};

// A growable array laid out as consecutive x, y pairs for the system's polyline drawing.
class CPointArray : public CBaseObject
{
public:
    CPointArray() = default;
    CPointArray(const CPointArray&) = delete;
    CPointArray& operator=(const CPointArray&) = delete;
    ~CPointArray() override;

    // Grows by 128 entries when full; 0 with the array unchanged when that fails.
    int Append(CIntPoint point);
    // Point i, i below the count; (0, 0) outside it.
    CIntPoint GetAt(std::int32_t i) const;
    CIntPoint* GetData() const { return m_points; }
    std::int32_t GetCount() const { return m_count; }
    // Drops trailing points; n is kept within 0 .. count.
    void SetCount(std::int32_t n);
    void Clear();

private:
    CIntPoint* m_points = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
};

struct CoordBlock : public CCountedAllocation
{
    std::int32_t x[COORD_BLOCK_ENTRIES];
    std::int32_t y[COORD_BLOCK_ENTRIES];
    CoordBlock* previous = nullptr;
    CoordBlock* following = nullptr;
};

// The point stack of the seed fill. Unusable until Init.
class CCoordStack
{
public:
    CCoordStack() = default;
    CCoordStack(const CCoordStack&) = delete;
    CCoordStack& operator=(const CCoordStack&) = delete;
    ~CCoordStack() { Free(); }

    int Init();
    int Push(std::int32_t x, std::int32_t y);
    // Only called when IsNotEmpty.
    void Pop(std::int32_t* x, std::int32_t* y);
    bool IsNotEmpty() const;
    void Rewind();
    void Free();

private:
    std::int32_t m_position = 0;
    CoordBlock* m_block = nullptr;
};
