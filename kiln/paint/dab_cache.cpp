// CDabCache: cells by level, row, column and variant, rendered on demand.
#include "kiln/paint/dab_cache.h"

#include "kiln/foundation/matrix.h"
#include "kiln/foundation/memory.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

constexpr double FIXED_POINT_LIMIT = 134217727.0; // 2^27 - 1
constexpr double PI = 3.14159265358979323846;
// Below this determinant the dab has no area: its inverse would be infinite.
constexpr double SINGULAR_DETERMINANT = 1e-12;

bool IsUsableInverse(const CMatrix2x2& m)
{
    return std::isfinite(m.a11) && std::isfinite(m.a12) && std::isfinite(m.a21) &&
           std::isfinite(m.a22);
}

} // namespace

double VariantSizeFactor(int k, int n, int minSizePercent)
{
    if (n < 2 || k <= 0)
        return 1.0;
    const double m = minSizePercent / 100.0;
    const double f = m + (1.0 - m) * std::pow(static_cast<double>(n - 1 - k) / (n - 1), 1.5);
    return std::max(f, MIN_VARIANT_FACTOR);
}

CDabCache::CDabCache(const CBrushDescriptor* descriptor, int softness, int useFalloff,
                     int levelCount)
    : m_cells(nullptr), m_descriptor(descriptor), m_useFalloff(useFalloff),
      m_levelCount(levelCount), m_softness(softness), m_valid(1),
      m_variantCount(std::max(1, descriptor->GetParam(BRUSH_PARAM_NUM_SIZES))), m_grids(nullptr),
      m_areas(nullptr)
{
    if (m_levelCount < 1)
        m_levelCount = 1;
    m_cells = static_cast<CTile***>(MemAlloc(sizeof(CTile**) * m_levelCount));
    m_grids = static_cast<CIntPoint*>(MemAlloc(sizeof(CIntPoint) * m_levelCount));
    m_areas = static_cast<CIntPoint*>(MemAlloc(sizeof(CIntPoint) * m_levelCount));
    if (!m_cells || !m_grids || !m_areas)
    {
        MemFree(m_cells);
        MemFree(m_grids);
        MemFree(m_areas);
        m_cells = nullptr;
        m_grids = nullptr;
        m_areas = nullptr;
        m_valid = 0;
        return;
    }
    const int margin = descriptor->IsAntiAliased() ? 2 : 0;
    for (int level = 0; level < m_levelCount; ++level)
    {
        const CIntPoint footprint = descriptor->GetFootprint(level);
        m_areas[level] = CIntPoint(footprint.x + margin, footprint.y + margin);
        m_grids[level] = TileGridSizeFor(m_areas[level]);
        const long count = static_cast<long>(m_grids[level].x) * m_grids[level].y * m_variantCount;
        m_cells[level] = static_cast<CTile**>(MemAlloc(sizeof(CTile*) * count));
        if (!m_cells[level])
        {
            m_valid = 0;
            continue;
        }
        std::fill(m_cells[level], m_cells[level] + count, nullptr);
    }
}

CDabCache::~CDabCache()
{
    if (m_cells)
    {
        for (int level = 0; level < m_levelCount; ++level)
        {
            if (!m_cells[level])
                continue;
            const long count = GetCellCountAtLevel(level);
            for (long i = 0; i < count; ++i)
            {
                if (m_cells[level][i])
                    m_cells[level][i]->Delete(1);
            }
            MemFree(m_cells[level]);
        }
    }
    MemFree(m_cells);
    MemFree(m_grids);
    MemFree(m_areas);
}

int CDabCache::CellIndex(int level, int column, int row, int variant) const
{
    if (!m_cells || level < 0 || level >= m_levelCount || !m_cells[level])
        return -1;
    const CIntPoint grid = m_grids[level];
    if (column < 0 || column >= grid.x || row < 0 || row >= grid.y || variant < 0 ||
        variant >= m_variantCount)
        return -1;
    return (row * grid.x + column) * m_variantCount + variant;
}

CTile* CDabCache::GetTile(int level, int column, int row, int variant) const
{
    const int i = CellIndex(level, column, row, variant);
    return i < 0 ? nullptr : m_cells[level][i];
}

void CDabCache::SetTile(int level, int column, int row, int variant, CTile* tile)
{
    const int i = CellIndex(level, column, row, variant);
    if (i < 0)
    {
        if (tile)
            tile->Delete(1);
        return;
    }
    if (m_cells[level][i] && m_cells[level][i] != tile)
        m_cells[level][i]->Delete(1);
    m_cells[level][i] = tile;
}

CIntPoint CDabCache::GetAreaSize(int level) const
{
    if (!m_areas || level < 0 || level >= m_levelCount)
        return CIntPoint(0, 0);
    return m_areas[level];
}

CIntPoint CDabCache::GetTileGrid(int level) const
{
    if (!m_grids || level < 0 || level >= m_levelCount)
        return CIntPoint(0, 0);
    return m_grids[level];
}

long CDabCache::GetCellCountAtLevel(int level) const
{
    const CIntPoint grid = GetTileGrid(level);
    return static_cast<long>(grid.x) * grid.y * m_variantCount;
}

long CDabCache::GetCellCount() const
{
    long total = 0;
    for (int level = 0; level < m_levelCount; ++level)
        total += GetCellCountAtLevel(level);
    return total;
}

int CDabCache::EnsureLevel(int level)
{
    const CIntPoint grid = GetTileGrid(level);
    for (int row = 0; row < grid.y; ++row)
        for (int column = 0; column < grid.x; ++column)
            for (int variant = 0; variant < m_variantCount; ++variant)
                if (!EnsureCell(level, column, row, variant))
                    return 0;
    return 1;
}

int CDabCache::EnsureCell(int level, int column, int row, int variant)
{
    const int i = CellIndex(level, column, row, variant);
    if (i < 0)
        return 0;
    if (m_cells[level][i])
        return 1;
    CTile* tile = new CTile;
    if (!tile)
        return 0;
    m_cells[level][i] = tile;
    const int shape = m_descriptor->GetParam(BRUSH_PARAM_SHAPE);
    if (shape != 0 && shape != 1)
        return 1;
    if (RenderCell(level, column, row, variant))
        return 1;
    // Dropped, so that a later call renders it again rather than keep an empty cell.
    m_cells[level][i] = nullptr;
    tile->Delete(1);
    return 0;
}

int CDabCache::LockLevel(int level)
{
    const CIntPoint grid = GetTileGrid(level);
    const long count = GetCellCountAtLevel(level);
    if (!m_cells || level < 0 || level >= m_levelCount || !m_cells[level])
        return count == 0;
    (void)grid;
    for (long i = 0; i < count; ++i)
    {
        CTile* tile = m_cells[level][i];
        if (tile && !tile->Lock())
        {
            for (long j = 0; j < i; ++j)
                if (m_cells[level][j])
                    m_cells[level][j]->Unlock();
            return 0;
        }
    }
    return 1;
}

void CDabCache::UnlockLevel(int level)
{
    if (!m_cells || level < 0 || level >= m_levelCount || !m_cells[level])
        return;
    const long count = GetCellCountAtLevel(level);
    for (long i = 0; i < count; ++i)
        if (m_cells[level][i])
            m_cells[level][i]->Unlock();
}

CMatrix2x2 CDabCache::GetVariantTransform(int variant) const
{
    const int numSizes = m_descriptor->GetParam(BRUSH_PARAM_NUM_SIZES);
    const int n = numSizes - 1;
    CMatrix2x2 v;
    CMatrix2x2 r;
    if (variant > 0 && n > 0)
    {
        if (m_descriptor->HasSizeDynamics())
        {
            const double f =
                VariantSizeFactor(variant, numSizes, m_descriptor->GetParam(BRUSH_PARAM_MIN_SIZE));
            v.SetScale(CRealPoint(f, f));
        }
        else if (m_descriptor->HasAngleOnlyDynamics())
            r.SetRotation(-PI * variant / n);
    }
    const CMatrix2x2 s = m_descriptor->BuildShapeTransform();
    const CMatrix2x2 o = m_descriptor->GetTransform();
    return CMatrix2x2::Multiply(o, CMatrix2x2::Multiply(r, CMatrix2x2::Multiply(s, v)));
}

int CDabCache::RenderCell(int level, int column, int row, int variant)
{
    CTile* tile = GetTile(level, column, row, variant);
    if (!tile || !tile->Lock())
        return 0;
    tile->Fill(0);
    const int round = m_descriptor->GetParam(BRUSH_PARAM_SHAPE) == 0;
    const int s8 = (m_softness * 256) / 100;
    const double s = m_softness / 100.0;
    const CIntPoint area = GetAreaSize(level);
    const int hx = (area.x * 16) / 2;
    const int hy = (area.y * 16) / 2;
    const double cx = area.x / 2.0;
    const double cy = area.y / 2.0;

    const CMatrix2x2 m = GetVariantTransform(variant);
    const bool identity = m.IsIdentity();
    CMatrix2x2 inv;
    if (!identity)
    {
        // A singular transform (size or aspect 0) leaves an empty dab.
        if (std::fabs(m.Determinant()) < SINGULAR_DETERMINANT)
        {
            tile->MarkDirty();
            tile->Unlock();
            return 1;
        }
        inv = CMatrix2x2::Inverse(m);
        if (!IsUsableInverse(inv))
        {
            tile->MarkDirty();
            tile->Unlock();
            return 1;
        }
    }
    const double a = std::trunc(256.0 * inv.a11);
    const double b = std::trunc(256.0 * inv.a12);
    const double c = std::trunc(256.0 * inv.a21);
    const double d = std::trunc(256.0 * inv.a22);

    const int size = m_descriptor->GetSizeAtLevel(level);
    const double radius = round ? std::max(size - 2, 0) / 2.0 : std::max(size - 1, 0) / 2.0;
    const int r16 = static_cast<int>(16.0 * radius);

    const int left = column * TILE_SIZE;
    const int top = row * TILE_SIZE;
    const int right = std::min(left + TILE_SIZE, area.x);
    const int bottom = std::min(top + TILE_SIZE, area.y);

    const double ex = (std::fabs(a) * 16.0 * right + std::fabs(b) * 16.0 * bottom) / 256.0;
    const double ey = (std::fabs(c) * 16.0 * right + std::fabs(d) * 16.0 * bottom) / 256.0;
    bool useDoubles = ex >= FIXED_POINT_LIMIT || ey >= FIXED_POINT_LIMIT;
    if (round && !useDoubles)
    {
        const double r2 = static_cast<double>(r16) * r16;
        useDoubles = r2 >= FIXED_POINT_LIMIT || ex * ex >= FIXED_POINT_LIMIT ||
                     ey * ey >= FIXED_POINT_LIMIT || ex * ex + ey * ey > FIXED_POINT_LIMIT;
    }

    auto fixedAt = [&](int dx, int dy)
    {
        return round ? RoundDabCoverageFixed(dx, dy, r16, s8, m_useFalloff)
                     : SquareDabCoverageFixed(dx, dy, r16, s8);
    };
    auto doubleAt = [&](double dx, double dy)
    {
        return round ? RoundDabCoverage(dx, dy, radius, s, m_useFalloff)
                     : SquareDabCoverage(dx, dy, radius, s);
    };

    if (!useDoubles)
    {
        const long long ia = static_cast<long long>(a);
        const long long ib = static_cast<long long>(b);
        const long long ic = static_cast<long long>(c);
        const long long id = static_cast<long long>(d);
        auto mapped = [&](int x16, int y16)
        {
            const int u = static_cast<int>((ib * y16 + ia * x16) >> 8);
            const int v = static_cast<int>((id * y16 + ic * x16) >> 8);
            return fixedAt(u, v);
        };
        for (int y = top; y < bottom; ++y)
        {
            std::uint8_t* out = tile->GetRowPtr(y - top);
            if (identity)
            {
                for (int x = left; x < right; ++x)
                    out[x - left] =
                        static_cast<std::uint8_t>(fixedAt(16 * x - hx + 8, 16 * y - hy + 8));
                continue;
            }
            const int y0 = 16 * y - hy;
            const int y1 = 16 * (y + 1) - hy;
            int topLeft = mapped(16 * left - hx, y0);
            int bottomLeft = mapped(16 * left - hx, y1);
            for (int x = left; x < right; ++x)
            {
                const int x1 = 16 * (x + 1) - hx;
                const int topRight = mapped(x1, y0);
                const int bottomRight = mapped(x1, y1);
                out[x - left] =
                    static_cast<std::uint8_t>((topLeft + bottomLeft + topRight + bottomRight) >> 2);
                topLeft = topRight;
                bottomLeft = bottomRight;
            }
        }
    }
    else
    {
        for (int y = top; y < bottom; ++y)
        {
            std::uint8_t* out = tile->GetRowPtr(y - top);
            for (int x = left; x < right; ++x)
            {
                if (identity)
                {
                    out[x - left] = static_cast<std::uint8_t>(doubleAt(x + 0.5 - cx, y + 0.5 - cy));
                    continue;
                }
                int sum = 0;
                for (int corner = 0; corner < 4; ++corner)
                {
                    const double dx = x + (corner & 1) - cx;
                    const double dy = y + (corner >> 1) - cy;
                    sum += doubleAt(inv.a11 * dx + inv.a12 * dy, inv.a21 * dx + inv.a22 * dy);
                }
                out[x - left] = static_cast<std::uint8_t>(sum / 4);
            }
        }
    }
    tile->MarkDirty();
    tile->Unlock();
    return 1;
}
