#include "kiln/kernels/polygon_scanner.h"

#include "kiln/foundation/global_memory.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <limits>

namespace
{

// Crossings far outside the tile only need to stay outside it.
std::int32_t ClampToInt32(__int128 v)
{
    constexpr std::int32_t limit = std::numeric_limits<std::int32_t>::max() / 2;
    if (v > limit)
        return limit;
    if (v < -limit)
        return -limit;
    return static_cast<std::int32_t>(v);
}

// The point where an edge crosses the scan line at s (24.8), in the cross coordinate.
std::int32_t Crossing(std::int64_t start, std::int64_t startCross, std::int64_t slope,
                      std::int64_t s, std::int64_t origin)
{
    __int128 product = static_cast<__int128>(s - start) * slope;
    return ClampToInt32(startCross + (product >> 8) - origin);
}

void InsertionSort(std::int32_t* values, int n)
{
    for (int i = 1; i < n; ++i)
    {
        std::int32_t v = values[i];
        int j = i - 1;
        while (j >= 0 && values[j] > v)
        {
            values[j + 1] = values[j];
            --j;
        }
        values[j + 1] = v;
    }
}

// Spans whose crossings lie wholly left of pixel -1 or at or beyond pixel 128 paint nothing.
bool SpanReachesTile(std::int64_t first, std::int64_t last)
{
    return last >= -256 && first < 32768;
}

} // namespace

CPolygonScanner::~CPolygonScanner()
{
    if (m_block.IsAllocated())
    {
        if (m_edges)
            m_block.Unlock();
        m_block.Free();
    }
    m_edges = nullptr;
    m_count = 0;
}

int CPolygonScanner::Allocate(int count)
{
    if (count <= 0 || m_block.IsAllocated())
        return 0;
    m_block.Allocate(sizeof(CPolygonEdge) * static_cast<std::size_t>(count));
    if (!m_block.IsAllocated())
        return 0;
    m_count = count;
    return 1;
}

int CPolygonScanner::Lock()
{
    if (!m_block.IsAllocated())
        return 0;
    if (m_edges)
        return 1;
    m_edges = static_cast<CPolygonEdge*>(m_block.Lock());
    return m_edges ? 1 : 0;
}

void CPolygonScanner::Unlock()
{
    if (m_block.IsAllocated() && m_edges)
    {
        m_block.Unlock();
        m_edges = nullptr;
    }
}

void CPolygonScanner::BuildEdges(const CPolygon& polygon, bool columns)
{
    const int n = polygon.GetCount();
    for (int i = 0; i < n; ++i)
    {
        CIntPoint s = polygon.GetPoint(i);
        CIntPoint e = polygon.GetPoint((i + 1) % n);
        if (columns)
        {
            // The same edges with x and y exchanged.
            std::swap(s.x, s.y);
            std::swap(e.x, e.y);
        }
        if (e.y < s.y)
            std::swap(s, e);
        CPolygonEdge& edge = m_edges[i];
        edge.m_parallel = s.y == e.y ? 1 : 0;
        edge.m_slope = edge.m_parallel ? 0
                                       : (static_cast<std::int64_t>(e.x) - s.x) * 256 /
                                             (static_cast<std::int64_t>(e.y) - s.y);
        edge.m_start = s;
        edge.m_end = e;
    }
    // Ordered by the start's scan coordinate; equal keys keep polygon order.
    for (int i = 1; i < n; ++i)
    {
        CPolygonEdge edge = m_edges[i];
        int j = i - 1;
        while (j >= 0 && m_edges[j].m_start.y > edge.m_start.y)
        {
            m_edges[j + 1] = m_edges[j];
            --j;
        }
        m_edges[j + 1] = edge;
    }
}

// Edges are held with the scan coordinate in y whichever pass runs; the column pass exchanged
// the coordinates while building them.
void CPolygonScanner::PaintRows(int n, CTile* tile, CIntPoint origin, int v, int combine,
                                std::int32_t* crossings)
{
    const bool keepLarger = combine != 0;
    for (int r = 0; r < TILE_SIZE; ++r)
    {
        const std::int64_t y = static_cast<std::int64_t>(origin.y) + r * 256;
        int count = 0;
        for (int i = 0; i < n && m_edges[i].m_start.y < y; ++i)
        {
            const CPolygonEdge& edge = m_edges[i];
            if (edge.m_end.y >= y && !edge.m_parallel)
                crossings[count++] =
                    Crossing(edge.m_start.y, edge.m_start.x, edge.m_slope, y, origin.x);
        }
        if (count & 1)
            --count;
        InsertionSort(crossings, count);
        for (int k = 0; k + 1 < count; k += 2)
            if (SpanReachesTile(crossings[k], crossings[k + 1]))
                tile->RowSpan(r, crossings[k] / 256.0, crossings[k + 1] / 256.0, v, keepLarger);
    }
    // Horizontal edges last, so that in overwrite mode their rows keep the full value over
    // the ends that the crossings of the edges ending there painted.
    for (int i = 0; i < n; ++i)
    {
        const CPolygonEdge& edge = m_edges[i];
        if (!edge.m_parallel)
            continue;
        std::int64_t row = (static_cast<std::int64_t>(edge.m_start.y) - origin.y + 64) >> 8;
        if (row < 0 || row >= TILE_SIZE)
            continue;
        std::int64_t x0 =
            static_cast<std::int64_t>(std::min(edge.m_start.x, edge.m_end.x)) - origin.x;
        std::int64_t x1 =
            static_cast<std::int64_t>(std::max(edge.m_start.x, edge.m_end.x)) - origin.x;
        // Horizontal edges are rounded out to whole pixels.
        x0 &= ~static_cast<std::int64_t>(255);
        x1 = (x1 + 255) & ~static_cast<std::int64_t>(255);
        if (SpanReachesTile(x0, x1))
            tile->RowSpan(static_cast<int>(row), static_cast<double>(x0) / 256.0,
                          static_cast<double>(x1) / 256.0, v, keepLarger);
    }
}

void CPolygonScanner::PaintColumns(int n, CTile* tile, CIntPoint origin, int v,
                                   std::int32_t* crossings)
{
    for (int i = 0; i < n; ++i)
    {
        const CPolygonEdge& edge = m_edges[i];
        if (!edge.m_parallel)
            continue;
        // m_start.y holds x here.
        std::int64_t column = (static_cast<std::int64_t>(edge.m_start.y) - origin.x + 64) >> 8;
        if (column < 0 || column >= TILE_SIZE)
            continue;
        std::int64_t y0 =
            static_cast<std::int64_t>(std::min(edge.m_start.x, edge.m_end.x)) - origin.y;
        std::int64_t y1 =
            static_cast<std::int64_t>(std::max(edge.m_start.x, edge.m_end.x)) - origin.y;
        if (SpanReachesTile(y0, y1))
            tile->MaxColumnSpan(static_cast<int>(column), static_cast<double>(y0) / 256.0,
                                static_cast<double>(y1) / 256.0, v);
    }
    for (int c = 0; c < TILE_SIZE; ++c)
    {
        const std::int64_t x = static_cast<std::int64_t>(origin.x) + c * 256;
        int count = 0;
        for (int i = 0; i < n && m_edges[i].m_start.y < x; ++i)
        {
            const CPolygonEdge& edge = m_edges[i];
            if (edge.m_end.y >= x && !edge.m_parallel)
                crossings[count++] =
                    Crossing(edge.m_start.y, edge.m_start.x, edge.m_slope, x, origin.y);
        }
        if (count & 1)
            --count;
        InsertionSort(crossings, count);
        for (int k = 0; k + 1 < count; k += 2)
            if (SpanReachesTile(crossings[k], crossings[k + 1]))
                tile->MaxColumnSpan(c, crossings[k] / 256.0, crossings[k + 1] / 256.0, v);
    }
}

int CPolygonScanner::FillPolygon(const CPolygon& polygon, CTile* tile, CIntPoint origin,
                                 std::uint8_t v, int combine)
{
    const int n = polygon.GetCount();
    if (!m_edges || n > m_count)
        return 0;
    if (n < 2)
        return 1;
    HGLOBAL buffer = AllocGlobal(sizeof(std::int32_t) * static_cast<std::size_t>(n));
    if (!buffer)
        return 0;
    auto* crossings = static_cast<std::int32_t*>(LockGlobal(buffer));
    if (!crossings)
    {
        FreeGlobal(&buffer);
        return 0;
    }
    // The column pass rebuilds the same records with x and y exchanged.
    BuildEdges(polygon, false);
    PaintRows(n, tile, origin, v, combine, crossings);
    BuildEdges(polygon, true);
    PaintColumns(n, tile, origin, v, crossings);
    UnlockGlobal(buffer);
    FreeGlobal(&buffer);
    return 1;
}
