// CTiledImage: tiles resampled from a source level through an inverse transform, their coverage,
// and the transparency of a tile.
#include "kiln/tiles/tiled_image.h"

#include "kiln/color/color_modes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

std::int32_t ToFixed(double v)
{
    double scaled = std::trunc(v * 256.0);
    if (!(scaled == scaled))
        return 0;
    if (scaled > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (scaled < static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

// One source tile held locked while the sampling stays inside it: its current state's planes
// for channels -1 (the mask) .. n - 1.
class CSourceCache
{
public:
    CSourceCache(CTiledImage* level, int first, int count)
        : m_level(level), m_first(first), m_count(count), m_tile(-1, -1), m_planes{}
    {
    }
    ~CSourceCache() { Release(); }

    // The plane of channel k (k >= first) of the source tile (column, row), or null for a
    // channel the tile lacks; false when the tile cannot be made or locked.
    bool Select(CIntPoint tile)
    {
        if (tile == m_tile)
            return true;
        Release();
        CTileStateStack* stack = m_level->GetTileStackAt(tile);
        if (!stack)
            return false;
        CTileChannelSet* state = stack->GetState(0);
        for (int k = m_first; k < m_count; ++k)
        {
            CTile* plane = nullptr;
            if (k >= 0 && k < state->GetChannelCount())
            {
                if (!state->EnsurePlane(k))
                    return false;
                plane = state->GetPlane(k);
            }
            else if (k < 0)
                plane = state->GetMaskPlane();
            if (plane && !plane->Lock())
                return false;
            m_planes[k - m_first] = plane;
        }
        m_tile = tile;
        return true;
    }

    // The byte at a pixel offset; a missing channel reads 0 and a missing mask 255.
    std::uint8_t Sample(int k, int offset) const
    {
        CTile* plane = m_planes[k - m_first];
        if (!plane)
            return k < 0 ? 255 : 0;
        return plane->GetData()[offset];
    }

private:
    void Release()
    {
        for (int i = 0; i < m_count - m_first; ++i)
        {
            if (m_planes[i])
                m_planes[i]->Unlock();
            m_planes[i] = nullptr;
        }
        m_tile = CIntPoint(-1, -1);
    }

    CTiledImage* m_level;
    int m_first;
    int m_count;
    CIntPoint m_tile;
    CTile* m_planes[MAX_TILE_CHANNELS + 1];
};

} // namespace

void CTiledImage::SetTransform(CIntPoint sourceSize, const CMatrix2x2& matrix, int bilinear)
{
    m_bilinear = bilinear;
    m_matrix = matrix;
    CMatrix2x2 inverse = CMatrix2x2::Inverse(matrix);
    // The quad runs over the outer pixel centres, so that a flip or a quarter turn lands every
    // source pixel on a target pixel and keeps the edge rows and columns.
    const double right = sourceSize.x - 1.0, bottom = sourceSize.y - 1.0;
    CRealPoint centre(right / 2.0, bottom / 2.0);
    const CRealPoint corners[4] = {CRealPoint(0, 0), CRealPoint(0, bottom),
                                   CRealPoint(right, bottom), CRealPoint(right, 0)};
    CRealPoint minimum;
    for (int i = 0; i < 4; ++i)
    {
        CRealPoint q = CMatrix2x2::Transform(matrix, CRealPoint::Subtract(corners[i], centre));
        if (i == 0 || q.x < minimum.x)
            minimum.x = q.x;
        if (i == 0 || q.y < minimum.y)
            minimum.y = q.y;
    }
    CRealPoint t = CRealPoint::Add(centre, CMatrix2x2::Transform(inverse, minimum));
    m_inverse[0] = ToFixed(inverse.a11);
    m_inverse[1] = ToFixed(inverse.a12);
    m_inverse[2] = ToFixed(t.x);
    m_inverse[3] = ToFixed(inverse.a21);
    m_inverse[4] = ToFixed(inverse.a22);
    m_inverse[5] = ToFixed(t.y);
}

CTileStateStack* CTiledImage::CreateTransformedTile(int column, int row)
{
    return MakeTransformedTile(column, row, m_bilinear != 0);
}

CTileStateStack* CTiledImage::MakeTransformedTile(int column, int row, bool bilinear)
{
    auto* stack = new CTileStateStack(m_planeCount, m_colorMode, m_statesPerTile);
    if (!stack)
        return nullptr;
    if (!stack->IsValid() || !stack->EnsureAllPlanes())
    {
        delete stack;
        return nullptr;
    }
    CTileChannelSet* state = stack->GetState(0);
    int first = 0;
    CTileChannelSet* templ = m_sourceTemplate ? m_sourceTemplate->GetState(0) : nullptr;
    if (templ)
    {
        state->CopyHeader(*templ);
        if (templ->GetMaskPlane())
        {
            if (!state->EnsureMaskPlane(255))
            {
                delete stack;
                return nullptr;
            }
            first = -1;
        }
    }
    int n = state->GetChannelCount();
    CTile* targets[MAX_TILE_CHANNELS + 1];
    for (int k = first; k < n; ++k)
        targets[k - first] = state->GetPlane(k);
    if (!LockTiles(targets, n - first))
    {
        delete stack;
        return nullptr;
    }

    const std::int64_t a11 = m_inverse[0], a12 = m_inverse[1], tx = m_inverse[2];
    const std::int64_t a21 = m_inverse[3], a22 = m_inverse[4], ty = m_inverse[5];
    const std::int64_t x0 = static_cast<std::int64_t>(column) * TILE_SIZE;
    const std::int64_t y0 = static_cast<std::int64_t>(row) * TILE_SIZE;
    const int w = m_sourceLevel->GetWidth();
    const int h = m_sourceLevel->GetHeight();
    bool ok = true;

    if (!bilinear)
    {
        CSourceCache cache(m_sourceLevel, first, n);
        std::int64_t rowX = a11 * x0 + a12 * y0 + tx;
        std::int64_t rowY = a21 * x0 + a22 * y0 + ty;
        for (int y = 0; y < TILE_SIZE && ok; ++y, rowX += a12, rowY += a22)
        {
            std::int64_t sx = rowX;
            std::int64_t sy = rowY;
            for (int x = 0; x < TILE_SIZE; ++x, sx += a11, sy += a21)
            {
                int offset = y * TILE_SIZE + x;
                if (sx < 0 || sx >= static_cast<std::int64_t>(w) * 256 || sy < 0 ||
                    sy >= static_cast<std::int64_t>(h) * 256)
                {
                    for (int k = first; k < n; ++k)
                        targets[k - first]->GetData()[offset] = 0;
                    continue;
                }
                if (!cache.Select(
                        CIntPoint(static_cast<int>(sx >> 15), static_cast<int>(sy >> 15))))
                {
                    ok = false;
                    break;
                }
                int source = static_cast<int>(((sy >> 8) & 127) * 128 + ((sx >> 8) & 127));
                for (int k = first; k < n; ++k)
                    targets[k - first]->GetData()[offset] = cache.Sample(k, source);
            }
        }
    }
    else
    {
        CSourceCache caches[4] = {
            CSourceCache(m_sourceLevel, first, n), CSourceCache(m_sourceLevel, first, n),
            CSourceCache(m_sourceLevel, first, n), CSourceCache(m_sourceLevel, first, n)};
        std::int64_t rowX = a11 * x0 + a12 * y0 + tx;
        std::int64_t rowY = a21 * x0 + a22 * y0 + ty;
        for (int y = 0; y < TILE_SIZE && ok; ++y, rowX += a12, rowY += a22)
        {
            std::int64_t sx = rowX;
            std::int64_t sy = rowY;
            for (int x = 0; x < TILE_SIZE && ok; ++x, sx += a11, sy += a21)
            {
                std::int64_t ix = sx >> 8;
                std::int64_t iy = sy >> 8;
                int fx = static_cast<int>(sx & 255);
                int fy = static_cast<int>(sy & 255);
                bool inside[4];
                int offsets[4];
                for (int q = 0; q < 4; ++q)
                {
                    std::int64_t nx = ix + (q & 1);
                    std::int64_t ny = iy + (q >> 1);
                    // The edge pixel is repeated one pixel outward.
                    if (nx == -1)
                        nx = 0;
                    else if (nx == w)
                        nx = w - 1;
                    if (ny == -1)
                        ny = 0;
                    else if (ny == h)
                        ny = h - 1;
                    inside[q] = nx >= 0 && nx < w && ny >= 0 && ny < h;
                    offsets[q] = 0;
                    if (!inside[q])
                        continue;
                    if (!caches[q].Select(
                            CIntPoint(static_cast<int>(nx >> 7), static_cast<int>(ny >> 7))))
                    {
                        ok = false;
                        break;
                    }
                    offsets[q] = static_cast<int>((ny & 127) * 128 + (nx & 127));
                }
                if (!ok)
                    break;
                int offset = y * TILE_SIZE + x;
                for (int k = first; k < n; ++k)
                {
                    int p[4];
                    for (int q = 0; q < 4; ++q)
                        p[q] = inside[q] ? caches[q].Sample(k, offsets[q]) : 0;
                    int top = p[0] + (((p[1] - p[0]) * fx) >> 8);
                    int bottom = p[2] + (((p[3] - p[2]) * fx) >> 8);
                    int value = top + (((bottom - top) * fy) >> 8);
                    targets[k - first]->GetData()[offset] = static_cast<std::uint8_t>(value & 255);
                }
            }
        }
    }

    for (int k = first; k < n; ++k)
        targets[k - first]->MarkDirty();
    UnlockTiles(targets, n - first);
    if (!ok)
    {
        delete stack;
        return nullptr;
    }
    m_tiles[row][column] = stack;
    return stack;
}

CTile* CTiledImage::GetCoverageTile(int column, int row)
{
    if (!m_coverage || !IsTileInGrid(column, row) || !m_sourceLevel)
        return nullptr;
    if (CTile* existing = m_coverage[row][column])
        return existing;
    CTile* tile = NewLockedTile();
    if (!tile)
        return nullptr;
    const std::int64_t a11 = m_inverse[0], a12 = m_inverse[1], tx = m_inverse[2];
    const std::int64_t a21 = m_inverse[3], a22 = m_inverse[4], ty = m_inverse[5];
    const std::int64_t x0 = static_cast<std::int64_t>(column) * TILE_SIZE;
    const std::int64_t y0 = static_cast<std::int64_t>(row) * TILE_SIZE;
    const std::int64_t w = m_sourceLevel->GetWidth();
    const std::int64_t h = m_sourceLevel->GetHeight();
    std::uint8_t* out = tile->GetData();
    std::int64_t rowX = a11 * x0 + a12 * y0 + tx;
    std::int64_t rowY = a21 * x0 + a22 * y0 + ty;
    for (int y = 0; y < TILE_SIZE; ++y, rowX += a12, rowY += a22)
    {
        std::int64_t sx = rowX;
        std::int64_t sy = rowY;
        for (int x = 0; x < TILE_SIZE; ++x, sx += a11, sy += a21)
        {
            int value;
            if (!m_bilinear)
                value = (sx >= 0 && sx < w * 256 && sy >= 0 && sy < h * 256) ? 255 : 0;
            else
            {
                std::int64_t ix = sx >> 8;
                std::int64_t iy = sy >> 8;
                int fx = static_cast<int>(sx & 255);
                int fy = static_cast<int>(sy & 255);
                int p[4];
                for (int q = 0; q < 4; ++q)
                {
                    std::int64_t nx = ix + (q & 1);
                    std::int64_t ny = iy + (q >> 1);
                    p[q] = (nx >= 0 && nx < w && ny >= 0 && ny < h) ? 255 : 0;
                }
                int top = p[0] + (((p[1] - p[0]) * fx) >> 8);
                int bottom = p[2] + (((p[3] - p[2]) * fx) >> 8);
                value = (top + (((bottom - top) * fy) >> 8)) & 255;
            }
            out[y * TILE_SIZE + x] = static_cast<std::uint8_t>(value);
        }
    }
    tile->MarkDirty();
    tile->Unlock();
    m_coverage[row][column] = tile;
    return tile;
}

int CTiledImage::ApplyCoverageTiles()
{
    if (!m_coverage)
        return 1;
    for (int r = 0; r < m_gridSize.y; ++r)
        for (int c = 0; c < m_gridSize.x; ++c)
        {
            CTile* coverage = m_coverage[r][c];
            CTileChannelSet* state = GetState(c, r, 0);
            if (!coverage || !state)
                return 0;
            int channel = state->GetLastBit0Channel();
            if (channel >= 0)
            {
                if (!state->EnsurePlane(channel) || !state->GetPlane(channel)->MultiplyBy(coverage))
                    return 0;
                continue;
            }
            if (state->GetChannelCount() >= MAX_TILE_CHANNELS)
            {
                coverage->Delete(1);
                m_coverage[r][c] = nullptr;
                continue;
            }
            if (!state->AddChannelWithPlane(coverage))
                return 0;
            m_coverage[r][c] = nullptr;
        }
    FreeCoverageGrid();
    return 1;
}

int CTiledImage::GetTileAlpha(int column, int row, CTile** alpha, const CIntRect& rect)
{
    return GetTileAlphaInto(column, row, alpha, rect, GetLevelWorkTile());
}

bool CTiledImage::TileAlphaNeedsWorkTile(int column, int row)
{
    CTileChannelSet* state = GetState(column, row, 0);
    return state && state->CountBit0() + (m_coverage ? 1 : 0) > 1;
}

int CTiledImage::GetTileAlphaInto(int column, int row, CTile** alpha, const CIntRect& rect,
                                  CTile* work)
{
    *alpha = nullptr;
    CTileChannelSet* state = GetState(column, row, 0);
    if (!state)
        return 0;
    int k = state->CountBit0() + (m_coverage ? 1 : 0);
    if (k == 0)
        return 1;
    int lowest = -1;
    for (int i = 0; i < state->GetChannelCount(); ++i)
        if (state->TestChannelBit0(i))
        {
            lowest = i;
            break;
        }
    if (k == 1)
    {
        if (m_coverage)
            *alpha = GetCoverageTile(column, row);
        else if (state->EnsurePlane(lowest))
            *alpha = state->GetPlane(lowest);
        return *alpha != nullptr;
    }
    if (!work)
        return 0;
    bool first = true;
    for (int i = 0; i < state->GetChannelCount(); ++i)
    {
        if (!state->TestChannelBit0(i))
            continue;
        if (!state->EnsurePlane(i))
            return 0;
        CTile* plane = state->GetPlane(i);
        if (!(first ? work->CopyFromRect(plane, rect) : work->MultiplyByInRect(plane, rect)))
            return 0;
        first = false;
    }
    if (m_coverage)
    {
        CTile* coverage = GetCoverageTile(column, row);
        if (!coverage)
            return 0;
        if (!(first ? work->CopyFromRect(coverage, rect) : work->MultiplyByInRect(coverage, rect)))
            return 0;
    }
    *alpha = work;
    return 1;
}

int CTiledImage::IsTileOpaqueInRect(int column, int row, const CIntRect& rect)
{
    CTileChannelSet* state = GetState(column, row, 0);
    if (!state)
        return 1;
    int n = std::min(GetModeChannelCount(state->GetColorMode()), state->GetChannelCount());
    for (int c = 0; c < n; ++c)
        if (!state->TestChannelBit3(c))
            return 0;
    CTile* alpha = nullptr;
    if (!GetTileAlpha(column, row, &alpha, rect))
        return 0;
    if (!alpha || alpha->IsSolidFull())
        return 1;
    return alpha->IsRegionEqual(255, rect) ? 1 : 0;
}
