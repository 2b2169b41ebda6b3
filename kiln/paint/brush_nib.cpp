// CBrushNib: construction, upkeep, tables, accessors and the sub-pixel placement.
#include "kiln/paint/brush_nib.h"

#include "kiln/foundation/matrix.h"
#include "kiln/foundation/memory.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/dab_cache.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <cmath>

CBrushNib::CBrushNib(const CBrushDescriptor& descriptor, int kilnMode)
    : m_kilnMode(kilnMode ? 1 : 0), m_descriptor(new CBrushDescriptor(descriptor))
{
    m_fringeTable = static_cast<std::uint8_t*>(MemAlloc(256));
    m_textureTable = static_cast<std::uint8_t*>(MemAlloc(256));
    BuildTables();
}

CBrushNib::~CBrushNib()
{
    FreeDabCaches();
    delete m_descriptor;
    MemFree(m_fringeTable);
    MemFree(m_textureTable);
}

void CBrushNib::SetDescriptor(const CBrushDescriptor& descriptor)
{
    if (!m_descriptor)
        return;
    if (m_descriptor->DabShapeDiffers(descriptor))
        FreeDabCaches();
    const bool tablesDiffer = m_descriptor->TablesDiffer(descriptor);
    *m_descriptor = descriptor;
    if (tablesDiffer)
        BuildTables();
}

int CBrushNib::EnsureDabCaches()
{
    if (!m_descriptor)
        return 0;
    const int levels = GetCacheLevelCount();
    if (!m_coverageCache)
        m_coverageCache = new CDabCache(m_descriptor, GetParam(BRUSH_PARAM_SOFT_EDGE), 1, levels);
    if (!m_fringeProfileCache)
        m_fringeProfileCache = new CDabCache(m_descriptor, 100, 0, levels);
    if (!m_coverageCache || !m_fringeProfileCache || !m_coverageCache->IsValid() ||
        !m_fringeProfileCache->IsValid())
        return 0;
    const int level = GetSizeScale();
    return m_coverageCache->EnsureLevel(level) && m_fringeProfileCache->EnsureLevel(level);
}

int CBrushNib::RebuildDabCaches()
{
    FreeDabCaches();
    if (!m_descriptor)
        return 0;
    const int levels = GetCacheLevelCount();
    m_coverageCache = new CDabCache(m_descriptor, GetParam(BRUSH_PARAM_SOFT_EDGE), 1, levels);
    m_fringeProfileCache = new CDabCache(m_descriptor, 100, 0, levels);
    if (m_coverageCache && m_fringeProfileCache && m_coverageCache->IsValid() &&
        m_fringeProfileCache->IsValid())
        return 1;
    FreeDabCaches();
    return 0;
}

void CBrushNib::FreeDabCaches()
{
    delete m_coverageCache;
    m_coverageCache = nullptr;
    delete m_fringeProfileCache;
    m_fringeProfileCache = nullptr;
}

void CBrushNib::BuildTables()
{
    if (!m_fringeTable || !m_textureTable || !m_descriptor)
        return;
    const int f = static_cast<std::uint8_t>(GetParam(BRUSH_PARAM_FRINGE) * 255 / 100);
    const int t = static_cast<std::uint8_t>(GetParam(BRUSH_PARAM_TEXTURE) * 255 / 100);
    if (f >= 128)
    {
        const int l = 2 * (255 - f) + 1;
        for (int i = 0; i < 256; ++i)
            m_fringeTable[i] = static_cast<std::uint8_t>(i <= l ? i * 255 / l : 255);
    }
    else
    {
        const int k = f * 255 / 127;
        for (int i = 0; i < 256; ++i)
            m_fringeTable[i] = static_cast<std::uint8_t>(i * k / 255);
    }
    for (int i = 0; i < 256; ++i)
        m_textureTable[i] = static_cast<std::uint8_t>(255 - ProductOf(255 - i, t));
}

int CBrushNib::PrepareStroke()
{
    if (!m_fringeTable || !m_textureTable)
        return 0;
    return 1;
}

int CBrushNib::UsesTables() const
{
    return GetParam(BRUSH_PARAM_FRINGE) != 0 || GetParam(BRUSH_PARAM_TEXTURE) != 0;
}

int CBrushNib::GetParam(int index) const
{
    return m_descriptor->GetParam(index);
}

int CBrushNib::GetDynamics(int target, int source) const
{
    return m_descriptor->GetDynamics(target, source);
}

int CBrushNib::GetSizeScale() const
{
    return m_descriptor->GetSizeScale();
}

CIntPoint CBrushNib::GetFootprint(int level) const
{
    return m_descriptor->GetFootprint(level);
}

CIntPoint CBrushNib::GetFootprintWith(const CMatrix2x2& matrix, int level) const
{
    return m_descriptor->GetFootprint(matrix, level);
}

std::uint8_t CBrushNib::GetVariationFlags() const
{
    return static_cast<std::uint8_t>(m_descriptor->GetVariationFlags());
}

int CBrushNib::HasColorDynamics() const
{
    return m_descriptor->HasColorDynamics() ? 1 : 0;
}

int CBrushNib::HasDirectionDynamics() const
{
    return m_descriptor->HasDirectionDynamics() ? 1 : 0;
}

int CBrushNib::IsAntiAliased() const
{
    return m_descriptor->IsAntiAliased() ? 1 : 0;
}

int CBrushNib::GetStyle() const
{
    return GetParam(BRUSH_PARAM_STYLE);
}

int CBrushNib::IsStyleBrush() const
{
    return GetStyle() != 0;
}

int CBrushNib::IsOptionA() const
{
    return GetParam(BRUSH_PARAM_OPTION_A) != 0;
}

int CBrushNib::IsOptionB() const
{
    return GetParam(BRUSH_PARAM_OPTION_B) != 0;
}

int CBrushNib::GetFlow() const
{
    return GetParam(BRUSH_PARAM_FLOW);
}

double CBrushNib::GetBaseSpacing() const
{
    return m_descriptor->GetSpacingAtLevel(GetSizeScale());
}

double CBrushNib::GetVariantScale(int k) const
{
    if (!m_descriptor->HasSizeDynamics())
        return 1.0;
    return VariantSizeFactor(k, GetParam(BRUSH_PARAM_NUM_SIZES), GetParam(BRUSH_PARAM_MIN_SIZE));
}

int CBrushNib::GetVariantSpacings(double* array) const
{
    const int n = GetParam(BRUSH_PARAM_NUM_SIZES);
    const double base = GetBaseSpacing();
    for (int k = 0; k < n; ++k)
        array[k] = std::max(1.0, GetVariantScale(k) * base);
    return n;
}

long CBrushNib::GetCacheCellCount(int level) const
{
    long total = 0;
    if (m_coverageCache)
        total += m_coverageCache->GetCellCountAtLevel(level);
    if (m_fringeProfileCache)
        total += m_fringeProfileCache->GetCellCountAtLevel(level);
    return total;
}

long CBrushNib::GetCacheCellCount() const
{
    long total = 0;
    if (m_coverageCache)
        total += m_coverageCache->GetCellCount();
    if (m_fringeProfileCache)
        total += m_fringeProfileCache->GetCellCount();
    return total;
}

CIntRect CBrushNib::GetFootprintRect(int level) const
{
    const CIntPoint footprint = GetFootprint(level);
    return CIntRect(0, 0, footprint.x, footprint.y);
}

CIntPoint CBrushNib::PixelToTile(CIntPoint point)
{
    return CIntPoint(point.x >> 7, point.y >> 7);
}

CIntRect CBrushNib::TileRangeOfRect(const CIntRect& rect)
{
    return CIntRect(rect.left >> 7, rect.top >> 7, (rect.right - 1) >> 7, (rect.bottom - 1) >> 7);
}

int CBrushNib::IsValid() const
{
    return m_descriptor && m_fringeTable && m_textureTable;
}

int CBrushNib::SameDescriptor(const CBrushDescriptor& descriptor) const
{
    return m_descriptor->Equals(descriptor) ? 1 : 0;
}

int CBrushNib::RenderSubpixelDab(CDabCache* cache, CTile* destination, int level, int column,
                                 int row, int variant, int x0, int y0, int w, int h, CRealPoint p)
{
    if (!cache || !destination)
        return 0;
    if (w <= 0 || h <= 0)
        return 1;
    CTile* cells[4] = {cache->GetTile(level, column, row, variant), nullptr, nullptr, nullptr};
    if (!cells[0])
        return 0;
    const bool lastColumn = x0 + w >= TILE_SIZE;
    const bool lastRow = y0 + h >= TILE_SIZE;
    if (lastColumn)
        cells[1] = cache->GetTile(level, column + 1, row, variant);
    if (lastRow)
        cells[2] = cache->GetTile(level, column, row + 1, variant);
    if (lastColumn && lastRow)
        cells[3] = cache->GetTile(level, column + 1, row + 1, variant);
    if ((lastColumn && !cells[1]) || (lastRow && !cells[2]) || (lastColumn && lastRow && !cells[3]))
        return 0;
    int locked = 0;
    for (; locked < 4; ++locked)
    {
        if (cells[locked] && !cells[locked]->Lock())
            break;
    }
    if (locked < 4)
    {
        for (int i = 0; i < locked; ++i)
            if (cells[i])
                cells[i]->Unlock();
        return 0;
    }

    const double fx = p.x - std::floor(p.x);
    const double fy = p.y - std::floor(p.y);
    const int wa = static_cast<int>(fx * fy * 255.0);
    const int wb = static_cast<int>((1.0 - fx) * fy * 255.0);
    const int wc = static_cast<int>(fx * (1.0 - fy) * 255.0);
    const int wd = static_cast<int>((1.0 - fx) * (1.0 - fy) * 255.0);
    const std::uint8_t* table = ProductTable();
    const std::uint8_t* ta = table + (wa << 8);
    const std::uint8_t* tb = table + (wb << 8);
    const std::uint8_t* tc = table + (wc << 8);
    const std::uint8_t* td = table + (wd << 8);

    // Source pixel (x, y) with x and y in 0..128: column and row 128 are the neighbours'.
    auto source = [&](int x, int y) -> int
    {
        const int i = (x >= TILE_SIZE ? 1 : 0) + (y >= TILE_SIZE ? 2 : 0);
        return cells[i]->GetPixel(x & (TILE_SIZE - 1), y & (TILE_SIZE - 1));
    };
    auto mix = [&](int s00, int s10, int s01, int s11) -> std::uint8_t
    {
        if ((s00 & s10 & s01 & s11) == 255)
            return 255;
        return static_cast<std::uint8_t>(ta[s00] + tb[s10] + tc[s01] + td[s11]);
    };

    const int mainRight = lastColumn ? x0 + w - 1 : x0 + w;
    const int mainBottom = lastRow ? y0 + h - 1 : y0 + h;
    CTile* const cell = cells[0];
    for (int y = y0; y < mainBottom; ++y)
    {
        const std::uint8_t* s0 = cell->GetRowPtr(y);
        const std::uint8_t* s1 = cell->GetRowPtr(y + 1);
        std::uint8_t* out = destination->GetRowPtr(y);
        for (int x = x0; x < mainRight; ++x)
            out[x] = mix(s0[x], s0[x + 1], s1[x], s1[x + 1]);
    }
    if (lastColumn)
    {
        const int x = TILE_SIZE - 1;
        for (int y = y0; y < mainBottom; ++y)
            destination->GetRowPtr(y)[x] =
                mix(source(x, y), source(x + 1, y), source(x, y + 1), source(x + 1, y + 1));
    }
    if (lastRow)
    {
        const int y = TILE_SIZE - 1;
        std::uint8_t* out = destination->GetRowPtr(y);
        const int right = lastColumn ? x0 + w : mainRight;
        for (int x = x0; x < right; ++x)
            out[x] = mix(source(x, y), source(x + 1, y), source(x, y + 1), source(x + 1, y + 1));
    }
    destination->MarkDirty();
    for (int i = 3; i >= 0; --i)
        if (cells[i])
            cells[i]->Unlock();
    return 1;
}
