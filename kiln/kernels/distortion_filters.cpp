#include "kiln/kernels/distortion_filters.h"

#include "kiln/color/color_conversion.h"
#include "kiln/foundation/memory.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/operations/history_object.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KILN_BYTE_SHUFFLE 1
#endif

namespace
{

constexpr double PI = 3.141592653589793;

// Amplitudes beyond a million pixels move every pixel off any level; the clamp keeps the
// products inside int.
int RippleAmplitude(CTileJob* job)
{
    return std::clamp(job->GetIntParam(0), -1000000, 1000000);
}

} // namespace

double RippleFrequency(int wavelength)
{
    return 6.283185307179586 / std::max(wavelength, 1);
}

CIntPoint RippleSourcePoint(CIntPoint p, int amplitude, double frequency, CIntPoint center)
{
    int s = static_cast<int>(std::sin((p.y - center.y) * frequency) * amplitude);
    return CIntPoint(p.x + s, p.y + s);
}

CIntPoint WaveSourcePoint(CIntPoint p, int amplitude, double frequency, CIntPoint center)
{
    int s = static_cast<int>(std::sin((p.y - center.y) * frequency) * amplitude);
    return CIntPoint(p.x + s, p.y);
}

CIntPoint WhirlpoolSourcePoint(CIntPoint p, double twist, double reach, CIntPoint center)
{
    if (!(reach > 0))
        return p;
    double dx = static_cast<double>(p.x) - center.x;
    double dy = static_cast<double>(p.y) - center.y;
    double r2 = dx * dx + dy * dy;
    double theta = twist - r2 * twist * 2 / reach;
    double c = std::cos(theta), s = std::sin(theta);
    double x = c * p.x - s * p.y + (1 - c) * center.x + s * center.y;
    double y = c * p.y + s * p.x + (1 - c) * center.y - s * center.x;
    // Far outside the level the point is only tested and never read.
    x = std::clamp(x, -2.0e9, 2.0e9);
    y = std::clamp(y, -2.0e9, 2.0e9);
    return CIntPoint(static_cast<int>(x), static_cast<int>(y));
}

int RipplePrepare(CTileJob* job, void** data)
{
    *data = nullptr;
    auto* d = static_cast<CRippleData*>(MemAlloc(sizeof(CRippleData)));
    if (!d)
        return 0;
    d->m_cache.Begin(job);
    d->m_frequency = RippleFrequency(job->GetIntParam(1));
    d->m_center = GetJobLevelCenter(job);
    *data = d;
    return 1;
}

int RippleMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                   CTileJob* job, void* data)
{
    auto* d = static_cast<CRippleData*>(data);
    CIntPoint source = RippleSourcePoint(point, RippleAmplitude(job), d->m_frequency, d->m_center);
    return d->m_cache.StoreSource(point, source, IsInsideJobLevel(job, source), cursors, indexes);
}

int WavePrepare(CTileJob* job, void** data)
{
    return RipplePrepare(job, data);
}

int WaveMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                 CTileJob* job, void* data)
{
    auto* d = static_cast<CRippleData*>(data);
    CIntPoint source = WaveSourcePoint(point, RippleAmplitude(job), d->m_frequency, d->m_center);
    return d->m_cache.StoreSource(point, source, IsInsideJobLevel(job, source), cursors, indexes);
}

int WhirlpoolPrepare(CTileJob* job, void** data)
{
    *data = nullptr;
    auto* d = static_cast<CWhirlpoolData*>(MemAlloc(sizeof(CWhirlpoolData)));
    if (!d)
        return 0;
    d->m_cache.Begin(job);
    d->m_center = GetJobLevelCenter(job);
    // Wide: the square of a large level's half-diagonal does not fit 32 bits.
    d->m_reach = static_cast<double>(d->m_center.x) * d->m_center.x +
                 static_cast<double>(d->m_center.y) * d->m_center.y;
    d->m_twist = -static_cast<double>(job->GetIntParam(0)) * PI / 180;
    *data = d;
    return 1;
}

int WhirlpoolMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                      CTileJob* job, void* data)
{
    auto* d = static_cast<CWhirlpoolData*>(data);
    CIntPoint source = WhirlpoolSourcePoint(point, d->m_twist, d->m_reach, d->m_center);
    return d->m_cache.StoreSource(point, source, IsInsideJobLevel(job, source), cursors, indexes);
}

// --- tables ---

void MakePosterizeTable(int levels, std::uint8_t* table)
{
    int l = std::clamp(levels, 2, 255);
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(static_cast<int>(i / (256.0 / l)) * 255 / (l - 1));
}

void MakeSolarizeTable(std::uint8_t* table)
{
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(i < 128 ? 255 - 2 * i : 2 * i - 256);
}

void MakeSelectiveColorTable(int strength, std::uint8_t* table)
{
    double e = std::pow(2.718, std::clamp(strength, -10000, 10000) / 100.0);
    double x = 0;
    for (int i = 0; i < 256; ++i)
    {
        double v = std::min(255.0, 255 * std::pow(x, 1 / e));
        table[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
        x += 1.0 / 255;
    }
}

namespace
{

// Eight lookups a word: the loads and stores stop being one byte each.
void MapBytesByWords(std::uint8_t* p, int count, const std::uint8_t* table)
{
    for (int i = 0; i < count; i += 8)
    {
        std::uint64_t in;
        std::memcpy(&in, p + i, 8);
        std::uint64_t out = 0;
        for (int k = 0; k < 8; ++k)
            out |= static_cast<std::uint64_t>(table[(in >> (8 * k)) & 255]) << (8 * k);
        std::memcpy(p + i, &out, 8);
    }
}

#ifdef KILN_BYTE_SHUFFLE
// Without a 256-entry byte permute the table is sixteen rows of sixteen: every row is looked up
// by the low nibble with a byte shuffle, then the high nibble picks among the rows bit by bit,
// each bit moved to the top of its byte, where a blend reads it. count is a multiple of 32.
__attribute__((target("avx2"))) void MapBytesByRows(std::uint8_t* p, int count,
                                                    const std::uint8_t* table)
{
    __m256i rows[16];
    for (int j = 0; j < 16; ++j)
        rows[j] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * j)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    for (int i = 0; i < count; i += 32)
    {
        auto* at = reinterpret_cast<__m256i*>(p + i);
        const __m256i x = _mm256_loadu_si256(at);
        const __m256i low = _mm256_and_si256(x, nibble);
        __m256i pick[8];
        // Bit 4 of each byte shifted to bit 7 within its own byte: a 16-bit shift carries the
        // low byte's bits into the high byte's low bits only.
        const __m256i bit4 = _mm256_slli_epi16(x, 3);
        for (int k = 0; k < 8; ++k)
            pick[k] = _mm256_blendv_epi8(_mm256_shuffle_epi8(rows[2 * k], low),
                                         _mm256_shuffle_epi8(rows[2 * k + 1], low), bit4);
        const __m256i bit5 = _mm256_slli_epi16(x, 2);
        for (int k = 0; k < 4; ++k)
            pick[k] = _mm256_blendv_epi8(pick[2 * k], pick[2 * k + 1], bit5);
        const __m256i bit6 = _mm256_slli_epi16(x, 1);
        for (int k = 0; k < 2; ++k)
            pick[k] = _mm256_blendv_epi8(pick[2 * k], pick[2 * k + 1], bit6);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(pick[0], pick[1], x));
    }
}

const bool g_byteShuffle = __builtin_cpu_supports("avx2");
#endif

} // namespace

void MapBytesThroughTable(std::uint8_t* p, int count, const std::uint8_t* table, bool vector)
{
    int done = 0;
#ifdef KILN_BYTE_SHUFFLE
    if (vector && g_byteShuffle)
    {
        done = count & ~31;
        MapBytesByRows(p, done, table);
    }
#else
    (void)vector;
#endif
    const int words = (count - done) & ~7;
    MapBytesByWords(p + done, words, table);
    for (int i = done + words; i < count; ++i)
        p[i] = table[p[i]];
}

int MapTileThroughTable(CTile* tile, CTile* mask, const std::uint8_t* table)
{
    if (!mask && tile->IsSolid())
    {
        tile->SetSolidValue(table[tile->GetSolidValue()]);
        tile->MarkDirty();
        return 1;
    }
    if (!tile->Lock())
        return 0;
    std::uint8_t* p = tile->GetData();
    const std::uint8_t* m = mask ? mask->GetData() : nullptr;
    if (!m)
        MapBytesThroughTable(p, TILE_BLOCK_BYTES, table);
    else
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
            p[i] = MaskMix(p[i], table[p[i]], m, i);
    tile->MarkDirty();
    tile->Unlock();
    return 1;
}

// --- model kernels ---

namespace
{

const int RGB_REFERENCES[8][3] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                  {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {0, 0, 0}};
const int CMYK_REFERENCES[8][3] = {{0, 255, 255}, {0, 0, 255}, {255, 0, 255}, {255, 0, 0},
                                   {255, 255, 0}, {0, 255, 0}, {0, 0, 0},     {255, 255, 255}};

} // namespace

int SelectiveColorTiles(CTile* const* tiles, int count, CTile* mask,
                        const CFilterTileContext& context)
{
    int reference = context.Param(0);
    // Only the eight corner colours exist; any other index leaves the tile alone.
    if (reference < 0 || reference > 7)
        return 1;
    std::uint8_t tables[4][256];
    for (int c = 0; c < count; ++c)
        MakeSelectiveColorTable(context.Param(1 + c), tables[c]);
    const int* ref = count == 4 ? CMYK_REFERENCES[reference] : RGB_REFERENCES[reference];
    CLockedPlanes locks(tiles, count);
    if (!locks.IsLocked())
        return 0;
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        std::uint8_t* p[4] = {};
        for (int c = 0; c < count; ++c)
            p[c] = tiles[c]->GetPixelPtr(0, y);
        for (int x = vr.left; x < vr.right; ++x)
        {
            int w = count == 4
                        ? ComputeCmykDistance(ref[0], ref[1], ref[2], 0, p[0][x], p[1][x], p[2][x],
                                              p[3][x])
                        : ComputeRgbDistance(ref[0], ref[1], ref[2], p[0][x], p[1][x], p[2][x]);
            if (w >= 255)
                continue;
            if (w < 0)
                w = 0;
            for (int c = 0; c < count; ++c)
            {
                int old = p[c][x];
                int v = ProductOf(255 - w, tables[c][old]) + ProductOf(w, old);
                p[c][x] = MaskMix(old, v, m, x);
            }
        }
    }
    return 1;
}

int TintTiles(CTile* const* tiles, int count, CTile* mask, const CFilterTileContext& context)
{
    std::uint16_t t[3];
    for (int i = 0; i < 3; ++i)
        t[i] = static_cast<std::uint16_t>(std::clamp(context.Param(i), 0, 255));
    std::uint16_t ty, ti, tq;
    if (count == 4)
        CmykToYiq(t[0], t[1], t[2], 0, &ty, &ti, &tq);
    else
        RgbToYiq(t[0], t[1], t[2], &ty, &ti, &tq);
    CLockedPlanes locks(tiles, count);
    if (!locks.IsLocked())
        return 0;
    std::uint8_t* p[4] = {};
    for (int c = 0; c < count; ++c)
        p[c] = tiles[c]->GetData();
    const std::uint8_t* m = mask ? mask->GetData() : nullptr;
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        std::uint16_t yy, ii, qq, out[4] = {};
        if (count == 4)
        {
            CmykToYiq(p[0][i], p[1][i], p[2][i], p[3][i], &yy, &ii, &qq);
            YiqToCmyk(yy, ti, tq, &out[0], &out[1], &out[2], &out[3]);
        }
        else
        {
            RgbToYiq(p[0][i], p[1][i], p[2][i], &yy, &ii, &qq);
            YiqToRgb(yy, ti, tq, &out[0], &out[1], &out[2]);
        }
        for (int c = 0; c < count; ++c)
            p[c][i] = MaskMix(p[c][i], out[c] & 255, m, i);
    }
    return 1;
}

int ThresholdTiles(CTile* const* tiles, int count, CTile* mask, const CFilterTileContext& context)
{
    int t = context.Param(0);
    CLockedPlanes locks(tiles, count);
    if (!locks.IsLocked())
        return 0;
    std::uint8_t* p[4] = {};
    for (int c = 0; c < count; ++c)
        p[c] = tiles[c]->GetData();
    const std::uint8_t* m = mask ? mask->GetData() : nullptr;
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        std::uint16_t yy, ii, qq;
        if (count == 4)
            CmykToYiq(p[0][i], p[1][i], p[2][i], p[3][i], &yy, &ii, &qq);
        else
            RgbToYiq(p[0][i], p[1][i], p[2][i], &yy, &ii, &qq);
        bool white = (yy >> 8) > t;
        for (int c = 0; c < count; ++c)
        {
            int v;
            if (count == 4)
                v = white || c == 3 ? 0 : 255;
            else
                v = white ? 255 : 0;
            p[c][i] = MaskMix(p[c][i], v, m, i);
        }
    }
    return 1;
}

int ThresholdChannelTile(CTile* tile, CTile* mask, const CFilterTileContext& context)
{
    int t = context.Param(0);
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = i > t ? 255 : 0;
    return MapTileThroughTable(tile, mask, table);
}

int ReadChannelTableRecord(const std::uint8_t* record, std::int16_t* indexes)
{
    if (!record)
        return 0;
    for (int i = 0; i < 32; ++i)
        indexes[i] = static_cast<std::int16_t>(record[2 * i] | (record[2 * i + 1] << 8));
    int n = static_cast<std::int16_t>(record[64] | (record[65] << 8));
    return std::clamp(n, 0, 32);
}

// --- job forms ---

int SelectiveColorKernelChannel(CTile**, CTile*, CTileJob*)
{
    return 1;
}

int SelectiveColorKernelRgb(CTile** tiles, CTile* mask, CTileJob* job)
{
    return SelectiveColorTiles(tiles, 3, mask, MakeFilterContext(job));
}

int SelectiveColorKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job)
{
    return SelectiveColorTiles(tiles, 4, mask, MakeFilterContext(job));
}

int PosterizeKernel(CTile* tile, CTile* mask, CTileJob* job, int)
{
    std::uint8_t table[256];
    MakePosterizeTable(job->GetIntParam(0), table);
    return MapTileThroughTable(tile, mask, table);
}

int SolarizeKernel(CTile* tile, CTile* mask, CTileJob*, int)
{
    std::uint8_t table[256];
    MakeSolarizeTable(table);
    return MapTileThroughTable(tile, mask, table);
}

int TintKernelChannel(CTile**, CTile*, CTileJob*)
{
    return 1;
}

int TintKernelRgb(CTile** tiles, CTile* mask, CTileJob* job)
{
    return TintTiles(tiles, 3, mask, MakeFilterContext(job));
}

int TintKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job)
{
    return TintTiles(tiles, 4, mask, MakeFilterContext(job));
}

int ThresholdKernelChannel(CTile** tiles, CTile* mask, CTileJob* job)
{
    return ThresholdChannelTile(tiles[0], mask, MakeFilterContext(job));
}

int ThresholdKernelRgb(CTile** tiles, CTile* mask, CTileJob* job)
{
    return ThresholdTiles(tiles, 3, mask, MakeFilterContext(job));
}

int ThresholdKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job)
{
    return ThresholdTiles(tiles, 4, mask, MakeFilterContext(job));
}

int ApplyChannelTableKernel(CTile* tile, CTile*, CTile* mask, CTileJob* job, int k)
{
    std::int16_t indexes[32];
    int n = ReadChannelTableRecord(job->GetRecordData(), indexes);
    if (k < 0 || k >= n)
        return 1;
    IHistoryObject* object = job->GetObject();
    CLookupTableStore* store = object ? object->GetLookupTables() : nullptr;
    if (!store)
        return 0;
    CChannelLutSet tables(n);
    if (!tables.IsValid() || !store->GetTables(tables.GetTables(), n, indexes))
        return 0;
    return MapTileThroughTable(tile, mask, tables.GetTable(k));
}
