#include "kiln/foundation/point_containers.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/pointer_list.h"

#include <cstring>
#include <limits>

CPolygon::~CPolygon()
{
    Clear();
}

void CPolygon::Clear()
{
    PolygonBlock* block = m_firstBlock;
    while (block)
    {
        PolygonBlock* next = block->next;
        delete block;
        block = next;
    }
    m_firstBlock = nullptr;
    m_lastBlock = nullptr;
    m_count = 0;
}

int CPolygon::AddPoint(CIntPoint fixedPoint)
{
    if (m_count == std::numeric_limits<std::int32_t>::max())
    {
        return 0;
    }
    if (m_count % POLYGON_BLOCK_POINTS == 0)
    {
        PolygonBlock* block = new PolygonBlock;
        if (!block)
        {
            return 0;
        }
        if (m_lastBlock)
        {
            m_lastBlock->next = block;
        }
        else
        {
            m_firstBlock = block;
        }
        m_lastBlock = block;
    }
    m_lastBlock->points[m_count % POLYGON_BLOCK_POINTS] = fixedPoint;
    ++m_count;
    return 1;
}

CIntPoint CPolygon::GetPoint(std::int32_t i) const
{
    if (i < 0 || i >= m_count)
    {
        return CIntPoint();
    }
    PolygonBlock* block = m_firstBlock;
    for (std::int32_t k = i / POLYGON_BLOCK_POINTS; k > 0; --k)
    {
        block = block->next;
    }
    return block->points[i % POLYGON_BLOCK_POINTS];
}

void CPolygon::UpdateBounds()
{
    if (m_count == 0)
    {
        m_bounds = CRealRect();
        return;
    }
    // The maximum is the largest point itself, not one beyond it.
    CIntRect span(GetPoint(0), GetPoint(0));
    std::int32_t i = 0;
    for (PolygonBlock* block = m_firstBlock; block; block = block->next)
    {
        for (std::int32_t k = 0; k < POLYGON_BLOCK_POINTS && i < m_count; ++k, ++i)
        {
            span = CIntRect::Union(span, CIntRect(block->points[k], block->points[k]));
        }
    }
    m_bounds = CRealRect(FixedToRealPoint(span.TopLeft()), FixedToRealPoint(span.BottomRight()));
}

int CPolygon::CopyFrom(const CPolygon& other)
{
    if (&other == this)
    {
        return 1;
    }
    Clear();
    int result = 1;
    std::int32_t i = 0;
    for (PolygonBlock* block = other.m_firstBlock; block && result; block = block->next)
    {
        for (std::int32_t k = 0; k < POLYGON_BLOCK_POINTS && i < other.m_count; ++k, ++i)
        {
            if (!AddPoint(block->points[k]))
            {
                result = 0;
                break;
            }
        }
    }
    if (!result)
    {
        Clear();
    }
    m_bounds = other.m_bounds;
    return result;
}

int CPolygon::Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2, CRealPoint o2)
{
    MapPoints(
        [&](CRealPoint p)
        {
            const CRealPoint first = CRealPoint::Add(CMatrix2x2::Transform(m1, p), o1);
            return CRealPoint::Add(CMatrix2x2::Transform(m2, first), o2);
        });
    UpdateBounds();
    return 1;
}

int CPolygon::Read(int file)
{
    Clear();
    std::int32_t n = 0;
    int result = FileReadInt32(file, &n, ORDER_LITTLE_ENDIAN) && n >= 0 ? 1 : 0;
    for (std::int32_t i = 0; result && i < n; ++i)
    {
        CIntPoint point;
        result = point.Read(file) && AddPoint(point) ? 1 : 0;
    }
    if (!result)
    {
        Clear();
    }
    UpdateBounds();
    return result;
}

int CPolygon::Write(int file) const
{
    if (!FileWriteInt32(file, m_count, ORDER_LITTLE_ENDIAN))
    {
        return 0;
    }
    std::int32_t i = 0;
    for (PolygonBlock* block = m_firstBlock; block; block = block->next)
    {
        for (std::int32_t k = 0; k < POLYGON_BLOCK_POINTS && i < m_count; ++k, ++i)
        {
            if (!block->points[k].Write(file))
            {
                return 0;
            }
        }
    }
    return 1;
}

CPolygon* CPointerList::GetPolygonAt(int i) const
{
    return ItemAs<CPolygon>(GetAt(i));
}

int CPointerList::ReadPolygonList(int file)
{
    return ReadItems(file, [&]() { return ReadMember<CPolygon>(file); });
}

int CPointerList::WritePolygonList(int file) const
{
    return WriteItems<CPolygon>(file, [&](CPolygon& item) { return item.Write(file); });
}

int CPointerList::CopyPolygonList(const CPointerList& other)
{
    return CopyItems<CPolygon>(other,
                               [](CPolygon& item)
                               {
                                   CPolygon* copy = new CPolygon;
                                   if (copy && !copy->CopyFrom(item))
                                   {
                                       delete copy;
                                       return static_cast<CPolygon*>(nullptr);
                                   }
                                   return copy;
                               });
}

CPointBuffer::~CPointBuffer()
{
    Clear();
}

PointBlock* CPointBuffer::FirstBlock() const
{
    PointBlock* block = m_block;
    while (block && block->previous)
    {
        block = block->previous;
    }
    return block;
}

int CPointBuffer::Append(CIntPoint point, std::uint8_t flag)
{
    if (!m_block)
    {
        m_block = new PointBlock;
        if (!m_block)
        {
            return 0;
        }
        m_position = 0;
    }
    else if (m_position >= POINT_BLOCK_POINTS)
    {
        if (!m_block->following)
        {
            PointBlock* block = new PointBlock;
            if (!block)
            {
                return 0;
            }
            block->previous = m_block;
            m_block->following = block;
        }
        m_block = m_block->following;
        m_position = 0;
    }
    m_block->points[m_position] = point;
    m_block->flags[m_position] = flag;
    ++m_position;
    ++m_count;
    return 1;
}

void CPointBuffer::Reset()
{
    m_block = FirstBlock();
    m_position = 0;
    m_count = 0;
}

void CPointBuffer::Rewind()
{
    m_block = FirstBlock();
    m_position = 0;
}

void CPointBuffer::Next(CIntPoint* point, std::uint8_t* flag)
{
    if (m_block && m_position >= POINT_BLOCK_POINTS && m_block->following)
    {
        m_block = m_block->following;
        m_position = 0;
    }
    if (!m_block || m_position >= POINT_BLOCK_POINTS)
    {
        // Read past the end: nothing to give.
        *point = CIntPoint();
        *flag = 0;
        return;
    }
    *point = m_block->points[m_position];
    *flag = m_block->flags[m_position];
    ++m_position;
}

CIntRect CPointBuffer::GetBounds()
{
    Rewind();
    CIntRect span;
    for (std::int32_t i = 0; i < m_count; ++i)
    {
        CIntPoint point;
        std::uint8_t flag = 0;
        Next(&point, &flag);
        span = i == 0 ? CIntRect(point, point) : CIntRect::UnionPoint(span, point);
    }
    return span.Inflate(1, 1);
}

void CPointBuffer::Clear()
{
    PointBlock* block = FirstBlock();
    while (block)
    {
        PointBlock* following = block->following;
        delete block;
        block = following;
    }
    m_block = nullptr;
    m_position = 0;
    m_count = 0;
}

CPointArray::~CPointArray()
{
    Clear();
}

int CPointArray::Append(CIntPoint point)
{
    if (m_count >= m_capacity)
    {
        constexpr std::int32_t GROWTH = 128;
        if (m_capacity > std::numeric_limits<std::int32_t>::max() - GROWTH)
        {
            return 0;
        }
        const std::int32_t capacity = m_capacity + GROWTH;
        CIntPoint* points = static_cast<CIntPoint*>(
            MemAlloc(sizeof(CIntPoint) * static_cast<std::size_t>(capacity)));
        if (!points)
        {
            return 0;
        }
        if (m_count > 0)
        {
            std::memcpy(points, m_points, sizeof(CIntPoint) * static_cast<std::size_t>(m_count));
        }
        MemFree(m_points);
        m_points = points;
        m_capacity = capacity;
    }
    m_points[m_count++] = point;
    return 1;
}

CIntPoint CPointArray::GetAt(std::int32_t i) const
{
    return i >= 0 && i < m_count ? m_points[i] : CIntPoint();
}

void CPointArray::SetCount(std::int32_t n)
{
    if (n >= 0 && n <= m_count)
    {
        m_count = n;
    }
}

void CPointArray::Clear()
{
    MemFree(m_points);
    m_points = nullptr;
    m_count = 0;
    m_capacity = 0;
}

int CCoordStack::Init()
{
    Free();
    m_block = new CoordBlock;
    m_position = 0;
    return m_block ? 1 : 0;
}

int CCoordStack::Push(std::int32_t x, std::int32_t y)
{
    if (!m_block)
    {
        return 0;
    }
    if (m_position >= COORD_BLOCK_ENTRIES)
    {
        if (!m_block->following)
        {
            CoordBlock* block = new CoordBlock;
            if (!block)
            {
                return 0;
            }
            block->previous = m_block;
            m_block->following = block;
        }
        m_block = m_block->following;
        m_position = 0;
    }
    m_block->x[m_position] = x;
    m_block->y[m_position] = y;
    ++m_position;
    return 1;
}

void CCoordStack::Pop(std::int32_t* x, std::int32_t* y)
{
    if (!IsNotEmpty())
    {
        *x = 0;
        *y = 0;
        return;
    }
    if (m_position == 0)
    {
        m_block = m_block->previous;
        m_position = COORD_BLOCK_ENTRIES;
    }
    --m_position;
    *x = m_block->x[m_position];
    *y = m_block->y[m_position];
}

bool CCoordStack::IsNotEmpty() const
{
    return m_block && (m_position > 0 || m_block->previous);
}

void CCoordStack::Rewind()
{
    while (m_block && m_block->previous)
    {
        m_block = m_block->previous;
    }
    m_position = 0;
}

void CCoordStack::Free()
{
    Rewind();
    CoordBlock* block = m_block;
    while (block)
    {
        CoordBlock* following = block->following;
        delete block;
        block = following;
    }
    m_block = nullptr;
    m_position = 0;
}
