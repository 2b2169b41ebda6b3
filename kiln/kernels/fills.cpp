#include "kiln/kernels/fills.h"

#include "kiln/color/color_conversion.h"
#include "kiln/kernels/blend_modes.h"
#include "kiln/kernels/gradients.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/kernels/noise_blur.h"
#include "kiln/operations/history_object.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t ReadI32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

double ReadDouble(const std::uint8_t* p)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}

void WriteU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void WriteI32(std::uint8_t* p, std::int32_t v)
{
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

void WriteDouble(std::uint8_t* p, double v)
{
    auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Gradient geometry of one call, set up once.
struct CGradientGeometry
{
    CIntPoint m_offset;
    std::int32_t m_ux, m_uy, m_ex, m_ey;
    double m_h;
};

int TruncateToInt(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
}

CGradientGeometry SetUpGeometry(const CGradientRecord& record, int level, CIntPoint tilePosition)
{
    double ux, uy, dx, dy, half;
    CGradientGeometry g;
    GradientAxisSetupAt(level, tilePosition, record.m_start, record.m_end, &ux, &uy, &dx, &dy,
                        &half, &g.m_offset);
    g.m_ux = TruncateToInt(ux * 1024);
    g.m_uy = TruncateToInt(uy * 1024);
    g.m_h = half * 1024;
    g.m_ex = std::abs(TruncateToInt(dx * 1024)) + 1;
    g.m_ey = std::abs(TruncateToInt(dy * 1024)) + 1;
    return g;
}

// A pixel's distance from the midpoint in 1/1024 pixel. Beyond two million pixels (only the
// points of a damaged record lie so far) the distance is held where it still fits 32 bits;
// every shape has long saturated there.
std::int32_t ShapeCoordinate(int offset, int i)
{
    constexpr long long LIMIT = INT32_MAX / 1024;
    long long v = std::clamp<long long>(static_cast<long long>(offset) + i, -LIMIT, LIMIT);
    return static_cast<std::int32_t>(v * 1024);
}

// Shape positions of one tile row.
void ShapeRow(const CGradientRecord& record, const CGradientGeometry& g, int y, std::uint8_t* row)
{
    std::int32_t py = ShapeCoordinate(g.m_offset.y, y);
    for (int x = 0; x < TILE_SIZE; ++x)
        row[x] = static_cast<std::uint8_t>(
            GradientShapeValue(record.m_shape, ShapeCoordinate(g.m_offset.x, x), py, g.m_ux, g.m_uy,
                               g.m_h, g.m_ex, g.m_ey));
}

bool IsBlendModeValid(int mode)
{
    return mode >= 0 && mode < BLEND_MODE_COUNT;
}

// The record's tables from the job object's store into the set; 0 when they cannot be had.
int FetchRecordTables(CTileJob* job, const CGradientRecord& record, CChannelLutSet* set)
{
    IHistoryObject* object = job->GetObject();
    CLookupTableStore* store = object ? object->GetLookupTables() : nullptr;
    if (!store || !set->IsValid())
        return 0;
    return store->GetTables(set->GetTables(), set->GetCount(), record.m_tableIndexes);
}

} // namespace

int CGradientRecord::GetTableCount() const
{
    int n = GetModeChannelCount(m_colorMode);
    return n > 0 ? n + 1 : 0;
}

int ParseGradientRecord(const std::uint8_t* bytes, CGradientRecord* record)
{
    if (!bytes)
        return 0;
    for (int i = 0; i < 5; ++i)
        record->m_tableIndexes[i] = static_cast<std::int16_t>(ReadU16(bytes + 2 * i));
    record->m_colorMode = ReadI32(bytes + 68);
    record->m_shape = ReadI32(bytes + 72);
    record->m_blendMode = ReadI32(bytes + 76);
    record->m_opacity = static_cast<std::int16_t>(ReadU16(bytes + 80));
    record->m_start = CRealPoint(ReadDouble(bytes + 88), ReadDouble(bytes + 96));
    record->m_end = CRealPoint(ReadDouble(bytes + 104), ReadDouble(bytes + 112));
    return 1;
}

void WriteGradientRecord(const CGradientRecord& record, std::uint8_t* bytes)
{
    std::fill(bytes, bytes + GRADIENT_RECORD_BYTES, std::uint8_t(0));
    for (int i = 0; i < 5; ++i)
        WriteU16(bytes + 2 * i, static_cast<std::uint16_t>(record.m_tableIndexes[i]));
    WriteI32(bytes + 68, record.m_colorMode);
    WriteI32(bytes + 72, record.m_shape);
    WriteI32(bytes + 76, record.m_blendMode);
    WriteU16(bytes + 80, static_cast<std::uint16_t>(record.m_opacity));
    WriteDouble(bytes + 88, record.m_start.x);
    WriteDouble(bytes + 96, record.m_start.y);
    WriteDouble(bytes + 104, record.m_end.x);
    WriteDouble(bytes + 112, record.m_end.y);
}

int ParseFillRecord(const std::uint8_t* bytes, CFillRecord* record)
{
    if (!bytes)
        return 0;
    for (int i = 0; i < 4; ++i)
        record->m_values[i] = ReadU16(bytes + 2 * i);
    record->m_opacity = static_cast<std::int16_t>(ReadU16(bytes + 8));
    return 1;
}

void WriteFillRecord(const CFillRecord& record, std::uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        WriteU16(bytes + 2 * i, record.m_values[i]);
    WriteU16(bytes + 8, static_cast<std::uint16_t>(record.m_opacity));
}

// --- gradient map ---

int GradientMapTiles(CTile* const* tiles, int count, CTile* mask, const CGradientRecord& record,
                     const std::uint8_t* const* tables)
{
    // Tables made in another mode than the tile's do not fit its channels.
    if (record.GetTableCount() != count + 1)
        return 1;
    CLockedPlanes locks(tiles, count);
    if (!locks.IsLocked())
        return 0;
    std::uint8_t* p[4] = {};
    for (int c = 0; c < count; ++c)
        p[c] = tiles[c]->GetData();
    const std::uint8_t* m = mask ? mask->GetData() : nullptr;
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        std::uint16_t g;
        if (count == 4)
            CmykToGray(p[0][i], p[1][i], p[2][i], p[3][i], &g);
        else
            RgbToGray(p[0][i], p[1][i], p[2][i], &g);
        g &= 255;
        for (int c = 0; c < count; ++c)
            p[c][i] = MaskMix(p[c][i], tables[c][g], m, i);
    }
    return 1;
}

// --- gradient fill ---

int GradientFillTiles(CTile* const* tiles, int count, CTile* mask, const CGradientRecord& record,
                      const std::uint8_t* const* tables, int level, CIntPoint tilePosition)
{
    if (record.GetTableCount() != count + 1 || !IsBlendModeValid(record.m_blendMode))
        return 1;
    CGradientGeometry g = SetUpGeometry(record, level, tilePosition);
    const std::uint8_t* opacityTable = tables[count];
    const int opacity = record.m_opacity & 255;
    const auto mode = static_cast<BlendMode>(record.m_blendMode);
    CLockedPlanes locks(tiles, count);
    if (!locks.IsLocked())
        return 0;
    std::uint8_t shape[TILE_SIZE];
    for (int y = 0; y < TILE_SIZE; ++y)
    {
        ShapeRow(record, g, y, shape);
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        for (int c = 0; c < count; ++c)
        {
            std::uint8_t* row = tiles[c]->GetPixelPtr(0, y);
            const std::uint8_t* table = tables[c];
            for (int x = 0; x < TILE_SIZE; ++x)
            {
                int p = shape[x];
                std::uint8_t w = ProductOf(opacityTable[p], opacity);
                std::uint8_t v = BlendPixel(row[x], table[p], mode, w);
                row[x] = MaskMix(row[x], v, m, x);
            }
        }
    }
    return 1;
}

int GradientFillChannelTile(CTile* tile, CTile* mask, const CGradientRecord& record,
                            const std::uint8_t* const* tables, int level, CIntPoint tilePosition)
{
    int n = record.GetTableCount() - 1;
    if (n <= 0 || !IsBlendModeValid(record.m_blendMode))
        return 1;
    std::uint8_t ramp[256];
    for (int q = 0; q < 256; ++q)
    {
        std::uint8_t bytes[4] = {0, 0, 0, 0};
        for (int c = 0; c < n && c < 4; ++c)
            bytes[c] = tables[c][q];
        ramp[q] = ByteChannelsToGray(record.m_colorMode, bytes);
    }
    CGradientGeometry g = SetUpGeometry(record, level, tilePosition);
    const std::uint8_t* opacityTable = tables[n];
    const int opacity = record.m_opacity & 255;
    const auto mode = static_cast<BlendMode>(record.m_blendMode);
    if (!tile->Lock())
        return 0;
    std::uint8_t shape[TILE_SIZE];
    for (int y = 0; y < TILE_SIZE; ++y)
    {
        ShapeRow(record, g, y, shape);
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        std::uint8_t* row = tile->GetPixelPtr(0, y);
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            int p = shape[x];
            std::uint8_t w = ProductOf(opacityTable[p], opacity);
            std::uint8_t v = BlendPixel(row[x], ramp[p], mode, w);
            row[x] = MaskMix(row[x], v, m, x);
        }
    }
    tile->MarkDirty();
    tile->Unlock();
    return 1;
}

// --- fill colour ---

namespace
{

int FillPlane(CTile* tile, CTile* mask, int f, int a)
{
    if (a == 0)
        return 1;
    if (!mask && tile->IsSolid())
    {
        int v = tile->GetSolidValue();
        tile->SetSolidValue(
            static_cast<std::uint8_t>(a == 255 ? f : ProductOf(v, 255 - a) + ProductOf(f, a)));
        tile->MarkDirty();
        return 1;
    }
    if (!tile->Lock())
        return 0;
    std::uint8_t* p = tile->GetData();
    if (!mask && a == 255)
    {
        std::memset(p, f, TILE_BLOCK_BYTES);
        tile->MarkDirty();
        tile->Unlock();
        return 1;
    }
    const std::uint8_t* m = mask ? mask->GetData() : nullptr;
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        if (a == 255)
        {
            p[i] = MaskMix(p[i], f, m, i);
            continue;
        }
        int k = m ? ProductOf(m[i], a) : a;
        if (k > 0)
            p[i] = static_cast<std::uint8_t>(ProductOf(p[i], 255 - k) + ProductOf(f, k));
    }
    tile->MarkDirty();
    tile->Unlock();
    return 1;
}

} // namespace

int FillColorTiles(CTile* const* tiles, int count, CTile* mask, const CFillRecord& record)
{
    int a = record.m_opacity & 255;
    for (int c = 0; c < count && c < 4; ++c)
        if (!FillPlane(tiles[c], mask, record.m_values[c] & 255, a))
            return 0;
    return 1;
}

int FillColorChannelTile(CTile* tile, CTile* mask, const CFillRecord& record, int colorMode)
{
    int a = record.m_opacity & 255;
    int f;
    if (colorMode == COLOR_MODE_INDEXED)
    {
        f = record.m_values[0] & 255;
        a = 255;
    }
    else
        f = WordChannelsToGray(colorMode, record.m_values) & 255;
    return FillPlane(tile, mask, f, a);
}

// --- job forms ---

namespace
{

template <class Run>
int WithGradientTables(CTileJob* job, Run run)
{
    CGradientRecord record;
    if (!ParseGradientRecord(job->GetRecordData(), &record))
        return 0;
    int n = record.GetTableCount();
    if (n <= 0)
        return 0;
    CChannelLutSet set(n);
    if (!FetchRecordTables(job, record, &set))
        return 0;
    return run(record, const_cast<const std::uint8_t* const*>(set.GetTables()));
}

} // namespace

int GradientMapKernelChannel(CTile**, CTile*, CTileJob*)
{
    return 1;
}

int GradientMapKernelRgb(CTile** tiles, CTile* mask, CTileJob* job)
{
    return WithGradientTables(job,
                              [&](const CGradientRecord& record, const std::uint8_t* const* tables)
                              { return GradientMapTiles(tiles, 3, mask, record, tables); });
}

int GradientMapKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job)
{
    return WithGradientTables(job,
                              [&](const CGradientRecord& record, const std::uint8_t* const* tables)
                              { return GradientMapTiles(tiles, 4, mask, record, tables); });
}

int FillColorKernelChannel(CTile** tiles, CTile* mask, CTileJob* job)
{
    CFillRecord record;
    if (!ParseFillRecord(job->GetRecordData(), &record))
        return 0;
    return FillColorChannelTile(tiles[0], mask, record, job->GetColorMode());
}

int FillColorKernelColor(CTile** tiles, CTile* mask, CTileJob* job)
{
    CFillRecord record;
    if (!ParseFillRecord(job->GetRecordData(), &record))
        return 0;
    return FillColorTiles(tiles, job->GetColorMode() == COLOR_MODE_CMYK ? 4 : 3, mask, record);
}

int GradientFillKernelChannel(CTile** tiles, CTile* mask, CTileJob* job)
{
    return WithGradientTables(job,
                              [&](const CGradientRecord& record, const std::uint8_t* const* tables)
                              {
                                  return GradientFillChannelTile(tiles[0], mask, record, tables,
                                                                 job->GetLevel(),
                                                                 job->GetTilePos());
                              });
}

int GradientFillKernelColor(CTile** tiles, CTile* mask, CTileJob* job)
{
    int count = job->GetColorMode() == COLOR_MODE_CMYK ? 4 : 3;
    return WithGradientTables(job,
                              [&](const CGradientRecord& record, const std::uint8_t* const* tables)
                              {
                                  return GradientFillTiles(tiles, count, mask, record, tables,
                                                           job->GetLevel(), job->GetTilePos());
                              });
}
