#include "kiln/tiles/padded_tile.h"

#include "kiln/color/color_conversion.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/tiles/vector_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CPaddedTile::CPaddedTile(int border) : m_data(nullptr), m_border(border)
{
    if (border < 0)
    {
        m_border = 0;
        return;
    }
    m_memory.Allocate(static_cast<std::size_t>(GetSize()));
    if (!m_memory.IsAllocated())
        return;
    m_data = static_cast<std::uint8_t*>(m_memory.Lock());
    if (!m_data)
        m_memory.Free();
}

CPaddedTile::~CPaddedTile()
{
    if (m_memory.IsAllocated())
    {
        if (m_data)
            m_memory.Unlock();
        m_memory.Free();
    }
}

void CPaddedTile::Clear()
{
    FillMemoryChunked(m_data, 0, GetSize());
}

void CPaddedTile::FillWhite()
{
    FillMemoryChunked(m_data, 255, GetSize());
}

int CPaddedTile::CopyFrom(const CPaddedTile& other)
{
    if (other.m_border != m_border || !other.IsValid() || !IsValid())
        return 0;
    CopyMemoryChunked(m_data, other.m_data, GetSize());
    return 1;
}

bool CPaddedTile::IsUniform(std::uint8_t* value) const
{
    std::uint8_t first = m_data[0];
    if (value)
        *value = first;
    int size = GetSize();
    for (int i = 1; i < size; ++i)
        if (m_data[i] != first)
            return false;
    return true;
}

bool CPaddedTile::IsInteriorUniform(std::uint8_t* value) const
{
    std::uint8_t first = *GetPixelPtr(0, 0);
    if (value)
        *value = first;
    for (int y = 0; y < TILE_SIZE; ++y)
    {
        const std::uint8_t* row = GetPixelPtr(0, y);
        for (int x = 0; x < TILE_SIZE; ++x)
            if (row[x] != first)
                return false;
    }
    return true;
}

CIntRect CPaddedTile::AreaOf(int i, int j, const CIntRect& r) const
{
    CIntRect moved(r.left + TILE_SIZE * i, r.top + TILE_SIZE * j, r.right + TILE_SIZE * i,
                   r.bottom + TILE_SIZE * j);
    CIntRect buffer(-m_border, -m_border, TILE_SIZE + m_border, TILE_SIZE + m_border);
    return CIntRect::Intersect(moved, buffer);
}

int CPaddedTile::CopyTileRegion(int i, int j, CTile* tile, const CIntRect& rect)
{
    if (!tile)
        return 0;
    if (tile->IsSolid())
    {
        FillRegion(i, j, tile->GetSolidValue(), rect);
        return 1;
    }
    // Only the part of the rectangle that lies inside the tile has pixels to copy.
    CIntRect inside = CIntRect::Intersect(rect, CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
    CIntRect area = AreaOf(i, j, inside);
    if (area.IsEmpty())
        return 1;
    if (!tile->Lock())
        return 0;
    int width = area.Width();
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(GetPixelPtr(area.left, y),
                    tile->GetPixelPtr(area.left - TILE_SIZE * i, y - TILE_SIZE * j),
                    static_cast<std::size_t>(width));
    tile->Unlock();
    return 1;
}

int CPaddedTile::CopyTileAt(int i, int j, CTile* tile)
{
    return CopyTileRegion(i, j, tile, CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
}

void CPaddedTile::FillRegion(int i, int j, std::uint8_t value, const CIntRect& rect)
{
    CIntRect area = AreaOf(i, j, CIntRect::Intersect(rect, CIntRect(0, 0, TILE_SIZE, TILE_SIZE)));
    if (area.IsEmpty())
        return;
    for (int y = area.top; y < area.bottom; ++y)
        std::memset(GetPixelPtr(area.left, y), value, static_cast<std::size_t>(area.Width()));
}

void CPaddedTile::FillTileAt(int i, int j, std::uint8_t value)
{
    FillRegion(i, j, value, CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
}

int CPaddedTile::ReplicateRowFromTile(int i, int j, CTile* tile, int row)
{
    if (!tile || row < 0 || row >= TILE_SIZE)
        return 0;
    if (tile->IsSolid())
    {
        FillTileAt(i, j, tile->GetSolidValue());
        return 1;
    }
    if (!tile->Lock())
        return 0;
    if (i == 0 && (j == -1 || j == 1))
    {
        int first = j < 0 ? -m_border : TILE_SIZE;
        for (int y = first; y < first + m_border; ++y)
            std::memcpy(GetPixelPtr(0, y), tile->GetRowPtr(row), TILE_SIZE);
    }
    tile->Unlock();
    return 1;
}

int CPaddedTile::ReplicateColumnFromTile(int i, int j, CTile* tile, int column)
{
    if (!tile || column < 0 || column >= TILE_SIZE)
        return 0;
    if (tile->IsSolid())
    {
        FillTileAt(i, j, tile->GetSolidValue());
        return 1;
    }
    if (!tile->Lock())
        return 0;
    if (j == 0 && (i == -1 || i == 1))
    {
        int first = i < 0 ? -m_border : TILE_SIZE;
        for (int y = 0; y < TILE_SIZE; ++y)
            std::memset(GetPixelPtr(first, y), tile->GetPixel(column, y),
                        static_cast<std::size_t>(m_border));
    }
    tile->Unlock();
    return 1;
}

namespace
{

// Columns (or rows) [from, to) of the neighbour at offset i (-1, 0, 1) within r of the tile.
void ReachSpan(int i, int r, int* from, int* to)
{
    *from = i < 0 ? TILE_SIZE - r : 0;
    *to = i > 0 ? r : TILE_SIZE;
}

} // namespace

int CPaddedTile::GatherFrom(const CPaddedSources& sources)
{
    const int r = sources.m_reach;
    CTile* centre = sources.m_planes[1][1];
    if (!IsValid() || r < 0 || r > m_border || !centre)
        return 0;
    const bool centreSolid = !sources.m_locked[1][1];
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
        {
            CIntRect needed;
            ReachSpan(i, r, &needed.left, &needed.right);
            ReachSpan(j, r, &needed.top, &needed.bottom);
            CIntRect area = AreaOf(i, j, needed);
            if (area.IsEmpty())
                continue;
            CTile* plane = sources.m_planes[j + 1][i + 1];
            const std::size_t width = static_cast<std::size_t>(area.Width());
            if (plane && !sources.m_locked[j + 1][i + 1])
            {
                FillRegion(i, j, plane->GetSolidValue(), needed);
                continue;
            }
            if (plane)
            {
                for (int y = area.top; y < area.bottom; ++y)
                    std::memcpy(GetPixelPtr(area.left, y),
                                plane->GetPixelPtr(area.left - TILE_SIZE * i, y - TILE_SIZE * j),
                                width);
                continue;
            }
            // Beyond the image: its edge pixels repeated, the corners' beyond its corners.
            if (i == 0 || j == 0)
            {
                const int edgeX = i < 0 ? 0 : TILE_SIZE - 1;
                const int edgeY = j < 0 ? 0 : TILE_SIZE - 1;
                for (int y = area.top; y < area.bottom; ++y)
                {
                    std::uint8_t* out = GetPixelPtr(area.left, y);
                    if (centreSolid)
                        std::memset(out, centre->GetSolidValue(), width);
                    else if (j != 0)
                        std::memcpy(out, centre->GetPixelPtr(area.left, edgeY), width);
                    else
                        std::memset(out, centre->GetPixel(edgeX, y), width);
                }
                continue;
            }
            const std::uint8_t corner =
                centreSolid ? centre->GetSolidValue()
                            : centre->GetPixel(i < 0 ? 0 : TILE_SIZE - 1, j < 0 ? 0 : TILE_SIZE - 1);
            FillRegion(i, j, corner, needed);
        }
    return 1;
}

bool CPaddedTile::StoreInteriorInto(CTile* tile, std::uint8_t* value) const
{
    if (IsInteriorUniform(value))
        return true;
    for (int y = 0; y < TILE_SIZE; ++y)
        std::memcpy(tile->GetRowPtr(y), GetPixelPtr(0, y), TILE_SIZE);
    return false;
}

int CPaddedTile::FillFromColorPlanes(CPaddedTile* const* planes, int colorMode, int margin)
{
    int count = GetModeChannelCount(colorMode);
    if (count <= 0 || count > 4)
        return 0;
    int m = std::min(margin, m_border);
    for (int k = 0; k < count; ++k)
    {
        if (!planes[k] || !planes[k]->IsValid())
            return 0;
        m = std::min(m, planes[k]->m_border);
    }
    Clear();
    if (m < 0)
        return 1;
    for (int y = -m; y < TILE_SIZE + m; ++y)
        for (int x = -m; x < TILE_SIZE + m; ++x)
        {
            std::uint8_t bytes[4] = {0, 0, 0, 0};
            for (int k = 0; k < count; ++k)
                bytes[k] = planes[k]->GetPixel(x, y);
            *GetPixelPtr(x, y) = ByteChannelsToGray(colorMode, bytes);
        }
    return 1;
}

namespace
{

// The box blur of radius r of `source` (stride `stride`, r rows and columns readable around the
// 128 x 128 interior) into `out`: each pass's running sums kept as differences of running
// totals along a row and as column sums carried down the rows, so that the loops run across
// rows; the quotients by 2r + 1 are the integer division's.
KILN_VECTOR_CLONES
void BoxBlurPlane(const std::uint8_t* source, std::ptrdiff_t stride, int r, std::uint8_t* out,
                  std::ptrdiff_t outStride)
{
    constexpr int MAX_RADIUS = 127;
    const int n = 2 * r + 1;
    const CExactReciprocal reciprocal(static_cast<std::uint32_t>(n));
    const std::uint32_t multiplier = reciprocal.m_multiplier;
    const int shift = reciprocal.m_shift;
    // The horizontal pass of rows -r .. 127 + r, row-major.
    alignas(32) std::uint8_t rows[(TILE_SIZE + 2 * MAX_RADIUS) * TILE_SIZE];
    std::int32_t totals[TILE_SIZE + 2 * MAX_RADIUS + 1];
    for (int y = -r; y < TILE_SIZE + r; ++y)
    {
        const std::uint8_t* p = source + y * stride - r;
        totals[0] = 0;
        for (int i = 0; i < TILE_SIZE + 2 * r; ++i)
            totals[i + 1] = totals[i] + p[i];
        std::uint8_t* row = rows + (y + r) * TILE_SIZE;
        for (int x = 0; x < TILE_SIZE; ++x)
            row[x] = static_cast<std::uint8_t>(
                (std::uint64_t(static_cast<std::uint32_t>(totals[x + n] - totals[x])) *
                 multiplier) >>
                shift);
    }
    std::int32_t sums[TILE_SIZE];
    for (int x = 0; x < TILE_SIZE; ++x)
        sums[x] = 0;
    for (int i = 0; i < n; ++i)
        for (int x = 0; x < TILE_SIZE; ++x)
            sums[x] += rows[i * TILE_SIZE + x];
    for (int y = 0; y < TILE_SIZE; ++y)
    {
        std::uint8_t* o = out + y * outStride;
        for (int x = 0; x < TILE_SIZE; ++x)
            o[x] = static_cast<std::uint8_t>(
                (std::uint64_t(static_cast<std::uint32_t>(sums[x])) * multiplier) >> shift);
        if (y + 1 >= TILE_SIZE)
            break;
        const std::uint8_t* entering = rows + (y + 2 * r + 1) * TILE_SIZE;
        const std::uint8_t* leaving = rows + y * TILE_SIZE;
        for (int x = 0; x < TILE_SIZE; ++x)
            sums[x] += entering[x] - leaving[x];
    }
}

} // namespace

int CPaddedTile::BoxBlurFrom(const CPaddedTile& source, int radius)
{
    int r = radius;
    if (r < 0 || r > 127 || source.m_border < r || !source.IsValid() || !IsValid())
        return 0;
    BoxBlurPlane(source.GetPixelPtr(0, 0), source.GetStride(), r, GetPixelPtr(0, 0), GetStride());
    return 1;
}

// Sums slid one pixel at a time: the reference of the form above.
int CPaddedTile::BoxBlurFromScalar(const CPaddedTile& source, int radius)
{
    int r = radius;
    if (r < 0 || r > 127 || source.m_border < r || !source.IsValid())
        return 0;
    CPaddedTile* temp = new CPaddedTile(128);
    if (!temp || !temp->IsValid())
    {
        delete temp;
        return 0;
    }
    int n = 2 * r + 1;
    for (int y = -r; y < TILE_SIZE + r; ++y)
    {
        int s = 0;
        for (int x = -r; x <= r; ++x)
            s += source.GetPixel(x, y);
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            *temp->GetPixelPtr(x, y) = static_cast<std::uint8_t>(s / n);
            if (x + 1 < TILE_SIZE)
                s += source.GetPixel(x + r + 1, y) - source.GetPixel(x - r, y);
        }
    }
    for (int x = 0; x < TILE_SIZE; ++x)
    {
        int s = 0;
        for (int y = -r; y <= r; ++y)
            s += temp->GetPixel(x, y);
        for (int y = 0; y < TILE_SIZE; ++y)
        {
            *GetPixelPtr(x, y) = static_cast<std::uint8_t>(s / n);
            if (y + 1 < TILE_SIZE)
                s += temp->GetPixel(x, y + r + 1) - temp->GetPixel(x, y - r);
        }
    }
    delete temp;
    return 1;
}

int CPaddedTile::EmbossFrom(const CPaddedTile& source, int dx, int dy, int amount)
{
    return EmbossMaskedFrom(source, nullptr, dx, dy, amount);
}

int CPaddedTile::EmbossMaskedFrom(const CPaddedTile& source, CTile* mask, int dx, int dy,
                                  int amount)
{
    if (!source.IsValid() || std::abs(dx) > source.m_border || std::abs(dy) > source.m_border)
        return 0;
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            int d =
                amount * (source.GetPixel(x - dx, y - dy) - source.GetPixel(x + dx, y + dy)) / 100;
            int e = std::clamp(d + 128, 0, 255);
            int m = mask ? mask->GetPixel(x, y) : 255;
            int v = source.GetPixel(x, y);
            int out;
            if (m == 0)
                out = v;
            else if (m == 255)
                out = e;
            else
                out = (255 - m) * v / 255 + e * m / 255;
            *GetPixelPtr(x, y) = static_cast<std::uint8_t>(out);
        }
    return 1;
}

int CPaddedTile::TraceEdges(CIntPoint origin, CPointBuffer* buffer)
{
    if (m_border < 1 || !buffer)
        return 0;
    if (IsUniform(nullptr))
        return 1;
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            if (GetPixel(x, y) < 128)
                continue;
            std::uint8_t flags = 0;
            if (GetPixel(x, y - 1) < 128)
                flags |= 1;
            if (GetPixel(x, y + 1) < 128)
                flags |= 2;
            if (GetPixel(x - 1, y) < 128)
                flags |= 4;
            if (GetPixel(x + 1, y) < 128)
                flags |= 8;
            if (flags && !buffer->Append(CIntPoint(origin.x + x, origin.y + y), flags))
                return 0;
        }
    return 1;
}
