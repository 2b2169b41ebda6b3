#include "kiln/kernels/noise_blur.h"

#include "kiln/color/color_conversion.h"
#include "kiln/foundation/memory.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/tiles/padded_tile.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/tiles/vector_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

// One a thread: every kernel that draws seeds it from its tile first, so a tile's grain is the
// same whichever worker runs it and in whatever order.
thread_local std::uint32_t g_filterRandomState = 1;

int SeedOf(const CFilterTileContext& context)
{
    return context.m_tilePos.x + context.m_tilePos.y;
}

} // namespace

CFilterTileContext MakeFilterContext(const CTileJob* job)
{
    CFilterTileContext context;
    if (!job)
        return context;
    context.m_level = job->GetLevel();
    context.m_tilePos = job->GetTilePos();
    context.m_validRect = job->GetValidRect();
    context.m_colorMode = job->GetColorMode();
    if (CTiledImage* image = job->GetImage())
        context.m_levelSize = image->GetPixelSize();
    for (int i = 0; i < CFilterTileContext::PARAM_COUNT; ++i)
        context.m_params[i] = job->GetIntParam(i);
    return context;
}

const std::uint8_t* GetFilterMaskRow(CTile* mask, int y)
{
    return mask ? mask->GetPixelPtr(0, y) : nullptr;
}

void CopyPaddedCenter(CPaddedTile* destination, const CPaddedTile* source)
{
    for (int y = 0; y < TILE_SIZE; ++y)
        std::memcpy(destination->GetPixelPtr(0, y), source->GetPixelPtr(0, y), TILE_SIZE);
}

bool IsInsideJobLevel(CTileJob* job, CIntPoint p)
{
    CTiledImage* level = job->GetImage();
    return level && level->ContainsPixel(p);
}

CIntPoint GetJobLevelCenter(CTileJob* job)
{
    CTiledImage* level = job->GetImage();
    CIntPoint size = level ? level->GetPixelSize() : CIntPoint(0, 0);
    return CIntPoint(size.x / 2, size.y / 2);
}

CLockedPlanes::CLockedPlanes(CTile* const* tiles, int count) : m_tiles(tiles), m_count(count)
{
    m_locked = LockTiles(tiles, count) != 0;
}

CLockedPlanes::~CLockedPlanes()
{
    if (!m_locked)
        return;
    for (int c = 0; c < m_count; ++c)
        m_tiles[c]->MarkDirty();
    UnlockTiles(m_tiles, m_count);
}

void SeedFilterRandom(std::uint32_t seed)
{
    g_filterRandomState = seed;
}

int DrawFilterRandom()
{
    g_filterRandomState = g_filterRandomState * 214013u + 2531011u;
    return static_cast<int>((g_filterRandomState >> 16) & 0x7FFF);
}

std::uint32_t GetFilterRandomState()
{
    return g_filterRandomState;
}

int HalveForLevel(int value, int level)
{
    for (int i = 0; i < level; ++i)
        if (value > 1)
            value >>= 1;
    return value;
}

int FillGrayPadded(CPaddedTile* gray, CPaddedTile* const* sources, int count, int margin)
{
    if (count != 3)
        return gray->FillFromColorPlanes(sources, count == 4 ? COLOR_MODE_CMYK : COLOR_MODE_RGB,
                                         margin);
    int m = std::min(margin, gray->GetBorder());
    for (int c = 0; c < 3; ++c)
    {
        if (!sources[c] || !sources[c]->IsValid())
            return 0;
        m = std::min(m, sources[c]->GetBorder());
    }
    gray->Clear();
    if (m < 0)
        return 1;
    const int n = TILE_SIZE + 2 * m;
    for (int y = -m; y < TILE_SIZE + m; ++y)
    {
        const std::uint8_t* r = sources[0]->GetPixelPtr(-m, y);
        const std::uint8_t* g = sources[1]->GetPixelPtr(-m, y);
        const std::uint8_t* b = sources[2]->GetPixelPtr(-m, y);
        std::uint8_t* out = gray->GetPixelPtr(-m, y);
        // The RGB grey of the colour conversions: (30 R + 59 G + 11 B) / 100.
        for (int x = 0; x < n; ++x)
            out[x] = static_cast<std::uint8_t>((30 * r[x] + 59 * g[x] + 11 * b[x]) / 100);
    }
    return 1;
}

// --- Add Noise ---

int AddNoiseTile(CTile* tile, CTile* mask, const CFilterTileContext& context)
{
    SeedFilterRandom(static_cast<std::uint32_t>(SeedOf(context)));
    // A record with no amount (only a damaged document holds one) changes nothing; an amount
    // beyond 255 moves no value further than 255 does.
    int a = std::min(HalveForLevel(context.Param(0), context.m_level), 255);
    if (a <= 0)
        return 1;
    int n = 2 * a;
    if (!tile->Lock())
        return 0;
    std::uint8_t* p = tile->GetData();
    const std::uint8_t* m = mask ? mask->GetData() : nullptr;
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        if (m && m[i] == 0)
            continue;
        int w = ClampFilterByte(p[i] + DrawFilterRandomBelow(n) - a);
        p[i] = m ? MixThroughMask(p[i], w, m[i]) : static_cast<std::uint8_t>(w);
    }
    tile->MarkDirty();
    tile->Unlock();
    return 1;
}

// --- HLS Noise ---

int HlsNoiseColorTiles(CTile* const* tiles, int count, CTile* mask,
                       const CFilterTileContext& context)
{
    SeedFilterRandom(static_cast<std::uint32_t>(SeedOf(context)));
    // Amounts beyond the dialog's 0..100 would only wrap the hue further or saturate.
    int p0 = std::clamp(context.Param(0), 0, 360);
    int p1 = std::clamp(context.Param(1), 0, 100);
    int p2 = std::clamp(context.Param(2), 0, 100);
    int hs = HalveForLevel((p0 * 65535 / 360) >> 4, context.m_level);
    int ls = HalveForLevel((p1 * 65535 / 100) >> 4, context.m_level);
    int ss = HalveForLevel((p2 * 65535 / 100) >> 4, context.m_level);
    if (!LockTiles(tiles, count))
        return 0;
    const std::uint8_t* m = mask ? mask->GetData() : nullptr;
    std::uint8_t* planes[4] = {};
    for (int c = 0; c < count; ++c)
        planes[c] = tiles[c]->GetData();
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        std::uint16_t h, l, s;
        if (count == 4)
            CmykToHls(planes[0][i], planes[1][i], planes[2][i], planes[3][i], &h, &l, &s);
        else
            RgbToHls(planes[0][i], planes[1][i], planes[2][i], &h, &l, &s);
        int hh = h, ll = l, sv = s;
        if (hs > 0)
        {
            hh = (DrawFilterRandomBelow(2 * hs) - hs) * 16 + hh;
            if (hh > 65535)
                hh -= 65535;
            else if (hh < 0)
                hh += 65535;
        }
        if (ls > 0)
            ll = ClampFilterWord((DrawFilterRandomBelow(2 * ls) - ls) * 16 + ll);
        if (ss > 0)
            sv = ClampFilterWord((DrawFilterRandomBelow(2 * ss) - ss) * 16 + sv);
        std::uint16_t out[4] = {};
        if (count == 4)
            HlsToCmyk(static_cast<std::uint16_t>(hh), static_cast<std::uint16_t>(ll),
                      static_cast<std::uint16_t>(sv), &out[0], &out[1], &out[2], &out[3]);
        else
            HlsToRgb(static_cast<std::uint16_t>(hh), static_cast<std::uint16_t>(ll),
                     static_cast<std::uint16_t>(sv), &out[0], &out[1], &out[2]);
        for (int c = 0; c < count; ++c)
            planes[c][i] = MaskMix(planes[c][i], out[c] & 255, m, i);
    }
    for (int c = 0; c < count; ++c)
        tiles[c]->MarkDirty();
    UnlockTiles(tiles, count);
    return 1;
}

int HlsNoiseChannelTile(CTile* tile, CTile* mask, const CFilterTileContext& context)
{
    // Seeded from the tile position like the colour variants, so that every replay of the
    // record gives the same grain.
    SeedFilterRandom(static_cast<std::uint32_t>(SeedOf(context)));
    int a = std::min(HalveForLevel(context.Param(1), context.m_level), 255);
    if (a <= 0)
        return 1;
    if (!mask && tile->IsSolid() && !tile->IsLocked())
    {
        tile->SetSolidValue(
            ClampFilterByte(tile->GetSolidValue() + DrawFilterRandomBelow(2 * a) - a));
        tile->MarkDirty();
        return 1;
    }
    if (!tile->Lock())
        return 0;
    std::uint8_t* p = tile->GetData();
    const std::uint8_t* m = mask ? mask->GetData() : nullptr;
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        p[i] = MaskMix(p[i], ClampFilterByte(p[i] + DrawFilterRandomBelow(2 * a) - a), m, i);
    tile->MarkDirty();
    tile->Unlock();
    return 1;
}

// --- Gaussian passes ---

namespace
{

// The tent sums of a pass run down `count` rows of `lanes` independent lines side by side, so
// that every step is one loop across a row: `p` is the first lane at the first output row and
// rows lie `step` bytes apart (r rows above and below are read); output row t goes to
// out + t * outStep.
KILN_VECTOR_CLONES
void TentRows(const std::uint8_t* p, std::ptrdiff_t step, int lanes, int count, int r,
              std::uint8_t* out, std::ptrdiff_t outStep)
{
    std::int32_t weighted[TILE_SIZE], left[TILE_SIZE], right[TILE_SIZE];
    const CExactReciprocal reciprocal(static_cast<std::uint32_t>((r + 1) * (r + 1)));
    const std::uint32_t multiplier = reciprocal.m_multiplier;
    const int shift = reciprocal.m_shift;
    for (int x = 0; x < lanes; ++x)
        weighted[x] = left[x] = right[x] = 0;
    for (int i = 0; i <= 2 * r; ++i)
    {
        const std::uint8_t* row = p + (i - r) * step;
        const int w = i < r ? i + 1 : 2 * r - i + 1;
        for (int x = 0; x < lanes; ++x)
            weighted[x] += w * row[x];
        if (i <= r)
            for (int x = 0; x < lanes; ++x)
                left[x] += row[x];
        else
            for (int x = 0; x < lanes; ++x)
                right[x] += row[x];
    }
    for (int t = 0; t < count; ++t)
    {
        std::uint8_t* o = out + t * outStep;
        for (int x = 0; x < lanes; ++x)
            o[x] = static_cast<std::uint8_t>(
                (std::uint64_t(static_cast<std::uint32_t>(weighted[x])) * multiplier) >> shift);
        if (t + 1 >= count)
            break;
        const std::uint8_t* entering = p + (t + r + 1) * step;
        const std::uint8_t* next = p + (t + 1) * step;
        const std::uint8_t* leaving = p + (t - r) * step;
        for (int x = 0; x < lanes; ++x)
        {
            weighted[x] += right[x] + entering[x] - left[x];
            right[x] += entering[x] - next[x];
            left[x] += next[x] - leaving[x];
        }
    }
}

// The tent sums along one row: a tent of radius r is a box of r + 1 pixels ending at the pixel
// followed by one starting there, and each box is a difference of running totals, so only the
// totals run pixel after pixel. `p` is the row's first output pixel; r pixels either side are
// read.
KILN_VECTOR_CLONES
void TentAlongRow(const std::uint8_t* p, int width, int r, std::uint8_t* out)
{
    constexpr int MAX_SPAN = TILE_SIZE + 2 * 128 + 1;
    std::int32_t totals[MAX_SPAN], boxes[MAX_SPAN], boxTotals[MAX_SPAN];
    const CExactReciprocal reciprocal(static_cast<std::uint32_t>((r + 1) * (r + 1)));
    const std::uint32_t multiplier = reciprocal.m_multiplier;
    const int shift = reciprocal.m_shift;
    const std::uint8_t* first = p - r;
    const int span = width + 2 * r;
    totals[0] = 0;
    for (int i = 0; i < span; ++i)
        totals[i + 1] = totals[i] + first[i];
    // boxes[m]: the r + 1 pixels ending at output pixel m.
    const int boxCount = width + r;
    for (int m = 0; m < boxCount; ++m)
        boxes[m] = totals[m + r + 1] - totals[m];
    boxTotals[0] = 0;
    for (int m = 0; m < boxCount; ++m)
        boxTotals[m + 1] = boxTotals[m] + boxes[m];
    for (int x = 0; x < width; ++x)
    {
        const std::uint32_t weighted =
            static_cast<std::uint32_t>(boxTotals[x + r + 1] - boxTotals[x]);
        out[x] = static_cast<std::uint8_t>((std::uint64_t(weighted) * multiplier) >> shift);
    }
}

} // namespace

int GaussianPassPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                       const CFilterTileContext& context, int vertical)
{
    CopyPaddedCenter(destination, source);
    int r = std::min(HalveForLevel(context.Param(0), context.m_level), source->GetBorder());
    if (r <= 0)
        return 1;
    const CIntRect& vr = context.m_validRect;
    const int width = vr.right - vr.left, height = vr.bottom - vr.top;
    if (width <= 0 || height <= 0)
        return 1;
    const int stride = source->GetStride();
    // The blurred valid rectangle, row-major, before the mask mixes it in.
    alignas(32) std::uint8_t blurred[TILE_SIZE * TILE_SIZE];
    if (vertical)
        TentRows(source->GetPixelPtr(vr.left, vr.top), stride, width, height, r, blurred,
                 TILE_SIZE);
    else
        for (int y = 0; y < height; ++y)
            TentAlongRow(source->GetPixelPtr(vr.left, vr.top + y), width, r,
                         blurred + y * TILE_SIZE);
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* b = blurred + y * TILE_SIZE;
        std::uint8_t* out = destination->GetPixelPtr(vr.left, vr.top + y);
        if (!mask)
        {
            std::memcpy(out, b, static_cast<std::size_t>(width));
            continue;
        }
        const std::uint8_t* in = source->GetPixelPtr(vr.left, vr.top + y);
        const std::uint8_t* m = mask->GetPixelPtr(vr.left, vr.top + y);
        for (int x = 0; x < width; ++x)
            out[x] = MixThroughMask(in[x], b[x], m[x]);
    }
    return 1;
}

// The running sums one pixel after another: the reference the fast pass is checked against.

int GaussianPassPaddedScalar(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                             const CFilterTileContext& context, int vertical)
{
    CopyPaddedCenter(destination, source);
    // The window must stay inside the border: radii beyond it are taken as the border.
    int r = std::min(HalveForLevel(context.Param(0), context.m_level), source->GetBorder());
    if (r <= 0)
        return 1;
    const CIntRect& vr = context.m_validRect;
    const int divisor = (r + 1) * (r + 1);
    // Along the pass: step between neighbours and the count of lines across it.
    const int stride = source->GetStride();
    const int step = vertical ? stride : 1;
    int lineStart = vertical ? vr.left : vr.top;
    int lineEnd = vertical ? vr.right : vr.bottom;
    int tStart = vertical ? vr.top : vr.left;
    int tEnd = vertical ? vr.bottom : vr.right;
    for (int line = lineStart; line < lineEnd; ++line)
    {
        int x0 = vertical ? line : tStart;
        int y0 = vertical ? tStart : line;
        const std::uint8_t* p = source->GetPixelPtr(x0, y0);
        std::uint8_t* out = destination->GetPixelPtr(x0, y0);
        // P(t + k) is p[k * step] for the pixel at t = tStart.
        int weighted = 0, left = 0, right = 0;
        for (int i = 0; i <= 2 * r; ++i)
        {
            int w = i < r ? i + 1 : 2 * r - i + 1;
            weighted += w * p[(i - r) * step];
        }
        for (int i = -r; i <= 0; ++i)
            left += p[i * step];
        for (int i = 1; i <= r; ++i)
            right += p[i * step];
        for (int t = tStart; t < tEnd; ++t)
        {
            int s = weighted / divisor;
            int mx = vertical ? line : t;
            int my = vertical ? t : line;
            *out =
                mask ? MixThroughMask(*p, s, mask->GetPixel(mx, my)) : static_cast<std::uint8_t>(s);
            if (t + 1 < tEnd)
            {
                int entering = p[(r + 1) * step];
                weighted += right + entering - left;
                right += entering - p[step];
                left += p[step] - p[-r * step];
            }
            p += step;
            out += step;
        }
    }
    return 1;
}

// --- Diffuse ---

int DiffusePadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                  const CFilterTileContext& context)
{
    CopyPaddedCenter(destination, source);
    int a = context.Param(0);
    for (int i = 0; i < context.m_level; ++i)
        a = a < 2 ? 1 : a >> 1;
    // Displacements stay inside the border; an amount below 1 moves by 1 as on every level.
    a = std::clamp(a, 1, source->GetBorder());
    SeedFilterRandom(static_cast<std::uint32_t>(SeedOf(context)));
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        for (int x = vr.left; x < vr.right; ++x)
        {
            int dx = DrawFilterRandomBelow(2 * a) + x - a;
            int dy = DrawFilterRandomBelow(2 * a) + y - a;
            *destination->GetPixelPtr(x, y) =
                MaskMix(source->GetPixel(x, y), source->GetPixel(dx, dy), m, x);
        }
    }
    return 1;
}

// --- Emboss ---

void EmbossOffsets(int depth, int angle, int* dx, int* dy)
{
    // Depths beyond 85 would reach past the 128-pixel border (85 * 1.5 = 127.5).
    depth = std::clamp(depth, -85, 85);
    double radians = angle * 3.14159 / 180;
    *dx = static_cast<int>(std::cos(radians) * depth * 1.5);
    *dy = static_cast<int>(std::sin(radians) * depth * 1.5);
}

namespace
{

// Contrast is a percentage; the clamp keeps contrast * 255 inside 32 bits.
int EmbossContrast(const CFilterTileContext& context)
{
    return std::clamp(context.Param(2), -8000000, 8000000);
}

} // namespace

int EmbossChannelPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                        const CFilterTileContext& context)
{
    int dx, dy;
    EmbossOffsets(context.Param(0), context.Param(1), &dx, &dy);
    return destination->EmbossMaskedFrom(*source, mask, dx, dy, EmbossContrast(context));
}

int EmbossReach(const CFilterTileContext& context)
{
    int dx, dy;
    EmbossOffsets(context.Param(0), context.Param(1), &dx, &dy);
    return std::max(std::abs(dx), std::abs(dy));
}

void EmbossScratchBorders(const CFilterTileContext& context, int borders[2])
{
    borders[0] = std::max(EmbossReach(context), 1);
    borders[1] = 1;
}

int EmbossColorPadded(CPaddedTile* const* destinations, CPaddedTile* const* sources, int count,
                      CTile* mask, const CFilterTileContext& context)
{
    int borders[2];
    EmbossScratchBorders(context, borders);
    CPaddedTile* gray = new CPaddedTile(borders[0]);
    CPaddedTile* scratch[2] = {gray, nullptr};
    const int ok = gray && gray->IsValid() &&
                   EmbossColorScratch(destinations, sources, count, mask, context, scratch);
    delete gray;
    return ok;
}

int EmbossChannelScratch(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                         const CFilterTileContext& context, CPaddedTile* const*)
{
    return EmbossChannelPadded(destination, source, mask, context);
}

int EmbossColorScratch(CPaddedTile* const* destinations, CPaddedTile* const* sources, int count,
                       CTile* mask, const CFilterTileContext& context, CPaddedTile* const* scratch)
{
    int dx, dy;
    EmbossOffsets(context.Param(0), context.Param(1), &dx, &dy);
    int contrast = EmbossContrast(context);
    int b = std::max(std::abs(dx), std::abs(dy));
    CPaddedTile* gray = scratch[0];
    if (!FillGrayPadded(gray, sources, count, b))
        return 0;
    for (int c = 0; c < count; ++c)
        CopyPaddedCenter(destinations[c], sources[c]);
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        for (int x = vr.left; x < vr.right; ++x)
        {
            int d =
                contrast * (gray->GetPixel(x - dx, y - dy) - gray->GetPixel(x + dx, y + dy)) / 100;
            int e = ClampFilterByte(128 + d);
            for (int c = 0; c < count; ++c)
                *destinations[c]->GetPixelPtr(x, y) = MaskMix(sources[c]->GetPixel(x, y), e, m, x);
        }
    }
    return 1;
}

int GlowingEdgePadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                      const CFilterTileContext& context)
{
    CopyPaddedCenter(destination, source);
    // n + 1 must stay inside the border; the amount is kept where A * 510 fits in 32 bits.
    int amount = std::clamp(context.Param(0), 0, 1000000);
    int radius = std::clamp(context.Param(1), 0, (source->GetBorder() - 1) * 10 + 9);
    for (int i = 0; i < context.m_level; ++i)
    {
        if (radius > 20)
            radius >>= 1;
        else
            amount >>= 1;
    }
    if (amount < 1)
        amount = 1;
    int n = radius / 10;
    int f = (radius % 10) * 64 / 10;
    auto edge = [&](int x, int y, int k)
    {
        int e = source->GetPixel(x - k, y - k) + source->GetPixel(x - k, y + k) -
                source->GetPixel(x + k, y + k) - source->GetPixel(x + k, y - k);
        return std::min(255, amount * std::abs(e) / 50);
    };
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        for (int x = vr.left; x < vr.right; ++x)
        {
            int v = edge(x, y, n);
            if (f > 0)
                v = (edge(x, y, n + 1) - v) * f / 64 + v;
            *destination->GetPixelPtr(x, y) = MaskMix(source->GetPixel(x, y), v, m, x);
        }
    }
    return 1;
}

// --- job forms ---

int AddNoiseKernel(CTile* tile, CTile* mask, CTileJob* job, int)
{
    return AddNoiseTile(tile, mask, MakeFilterContext(job));
}

int HlsNoiseKernelChannel(CTile** tiles, CTile* mask, CTileJob* job)
{
    return HlsNoiseChannelTile(tiles[0], mask, MakeFilterContext(job));
}

int HlsNoiseKernelRgb(CTile** tiles, CTile* mask, CTileJob* job)
{
    return HlsNoiseColorTiles(tiles, 3, mask, MakeFilterContext(job));
}

int HlsNoiseKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job)
{
    return HlsNoiseColorTiles(tiles, 4, mask, MakeFilterContext(job));
}

int GaussianPass1Kernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return GaussianPassPadded(destination, source, mask, MakeFilterContext(job), 1);
}

int GaussianPass2Kernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return GaussianPassPadded(destination, source, mask, MakeFilterContext(job), 0);
}

int GaussianReach(CTileJob* job)
{
    CFilterTileContext context = MakeFilterContext(job);
    return std::max(0, HalveForLevel(context.Param(0), context.m_level));
}

int DiffuseReach(CTileJob* job)
{
    CFilterTileContext context = MakeFilterContext(job);
    int a = context.Param(0);
    for (int i = 0; i < context.m_level; ++i)
        a = a < 2 ? 1 : a >> 1;
    return std::clamp(a, 1, 128);
}

int EmbossJobReach(CTileJob* job)
{
    return EmbossReach(MakeFilterContext(job));
}

int DiffuseKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return DiffusePadded(destination, source, mask, MakeFilterContext(job));
}

int EmbossKernelChannel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return EmbossChannelPadded(destination, source, mask, MakeFilterContext(job));
}

int EmbossKernelColor(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask, CTileJob* job)
{
    CFilterTileContext context = MakeFilterContext(job);
    int count = context.m_colorMode == COLOR_MODE_CMYK ? 4 : 3;
    return EmbossColorPadded(destinations, sources, count, mask, context);
}

int GlowingEdgeKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return GlowingEdgePadded(destination, source, mask, MakeFilterContext(job));
}

// --- source cache of the mappings ---

void CDistortSourceCache::Begin(CTileJob* job)
{
    CIntRect vr = job->GetValidRect();
    CIntPoint origin = CTiledImage::TileOrigin(job->GetTilePos());
    Begin(job->GetImage(), job->GetHistoryIndex(),
          CIntPoint(origin.x + vr.right - 1, origin.y + vr.bottom - 1));
}

void CDistortSourceCache::Begin(CTiledImage* level, int stamp, CIntPoint lastPixel)
{
    m_level = level;
    m_stamp = stamp;
    m_lastPixel = lastPixel;
    m_count = 0;
    m_next = 0;
}

int CDistortSourceCache::Read(CIntPoint point, int c, std::uint8_t* value)
{
    *value = 0;
    if (!m_level)
        return 1;
    CIntPoint tile = CTiledImage::TileOfPixel(point);
    if (!m_level->IsTileInGrid(tile))
        return 1;
    Entry* entry = nullptr;
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i].m_channel == c && m_entries[i].m_tile == tile)
        {
            entry = &m_entries[i];
            break;
        }
    if (!entry)
    {
        CTile* plane = m_level->GetTilePlaneAtStamp(tile.x, tile.y, c, m_stamp);
        if (plane && !plane->IsSolid() && !plane->Lock())
            return 0;
        if (m_count < ENTRIES)
            entry = &m_entries[m_count++];
        else
        {
            // The oldest entry makes room.
            entry = &m_entries[m_next];
            m_next = (m_next + 1) % ENTRIES;
            if (entry->m_plane)
                entry->m_plane->Unlock();
        }
        entry->m_tile = tile;
        entry->m_channel = c;
        entry->m_plane = plane && !plane->IsSolid() ? plane : nullptr;
        entry->m_value = plane && plane->IsSolid() ? plane->GetSolidValue() : 0;
    }
    *value = entry->m_plane ? entry->m_plane->GetPixelAt(CTiledImage::PixelOffsetInTile(point))
                            : entry->m_value;
    return 1;
}

void CDistortSourceCache::ReleaseAll()
{
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i].m_plane)
            m_entries[i].m_plane->Unlock();
    m_count = 0;
    m_next = 0;
}

int CDistortSourceCache::StoreSource(CIntPoint destination, CIntPoint source, bool inside,
                                     CChannelCursors<CTile>* cursors, const int* indexes)
{
    int result = 1;
    int n = cursors->GetCount();
    for (int i = 0; i < n; ++i)
    {
        std::uint8_t v = 0;
        if (inside && !Read(source, indexes[i], &v))
        {
            result = 0;
            break;
        }
        *cursors->GetCursor(i) = v;
    }
    if (!result || destination == m_lastPixel)
        ReleaseAll();
    return result;
}

// --- lenses ---

double LensExponent(int amount)
{
    return amount > 0 ? 1 + amount / 30.0 : 1 / (1 - amount / 30.0);
}

namespace
{

double LensScale(double r, double k)
{
    if (r > 1)
        r = 1;
    else if (r < 0.01)
        r = 0.01;
    return std::pow(r, k) / r;
}

} // namespace

CIntPoint CylinderSourcePoint(CIntPoint p, double k, CIntPoint center)
{
    int dx = p.x - center.x;
    double r = center.x != 0 ? std::abs(dx) / static_cast<double>(center.x) : 1.0;
    double s = LensScale(r, k);
    return CIntPoint(static_cast<int>(dx * s + center.x), p.y);
}

CIntPoint FishEyeSourcePoint(CIntPoint p, double k, CIntPoint center)
{
    int dx = p.x - center.x;
    int dy = p.y - center.y;
    // A centre coordinate of 0 means a level one pixel across, where that offset is 0 too.
    double cx2 = static_cast<double>(center.x) * center.x;
    double cy2 = static_cast<double>(center.y) * center.y;
    double tx = cx2 > 0 ? static_cast<double>(dx) * dx / cx2 : 0.0;
    double ty = cy2 > 0 ? static_cast<double>(dy) * dy / cy2 : 0.0;
    double r = std::sqrt(ty + tx + 0.01);
    double s = LensScale(r, k);
    return CIntPoint(static_cast<int>(dx * s + center.x), static_cast<int>(dy * s + center.y));
}

namespace
{

template <class T>
int PrepareLens(CTileJob* job, void** data)
{
    *data = nullptr;
    T* params = static_cast<T*>(MemAlloc(sizeof(T)));
    if (!params)
        return 0;
    params->m_cache.Begin(job);
    params->m_k = LensExponent(job->GetIntParam(0));
    params->m_center = GetJobLevelCenter(job);
    *data = params;
    return 1;
}

} // namespace

int CylinderPrepare(CTileJob* job, void** data)
{
    return PrepareLens<CylinderParams>(job, data);
}

int CylinderMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                     CTileJob* job, void* data)
{
    CylinderParams* params = static_cast<CylinderParams*>(data);
    CIntPoint source = CylinderSourcePoint(point, params->m_k, params->m_center);
    return params->m_cache.StoreSource(point, source, IsInsideJobLevel(job, source), cursors,
                                       indexes);
}

int FishEyePrepare(CTileJob* job, void** data)
{
    if (!PrepareLens<FishEyeParams>(job, data))
        return 0;
    FishEyeParams* params = static_cast<FishEyeParams*>(*data);
    params->m_centerXSquared = static_cast<double>(params->m_center.x) * params->m_center.x;
    params->m_centerYSquared = static_cast<double>(params->m_center.y) * params->m_center.y;
    return 1;
}

int FishEyeMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                    CTileJob* job, void* data)
{
    FishEyeParams* params = static_cast<FishEyeParams*>(data);
    CIntPoint source = FishEyeSourcePoint(point, params->m_k, params->m_center);
    return params->m_cache.StoreSource(point, source, IsInsideJobLevel(job, source), cursors,
                                       indexes);
}

int MirrorPrepare(CTileJob*, void** data)
{
    *data = nullptr;
    return 1;
}

// The mirror axis lies on the level's last column (row), so that column 0 reads the last
// column rather than one beyond the level.
int MirrorHorizontalMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                             CTileJob* job, void*)
{
    CTiledImage* level = job->GetImage();
    if (!level)
        return 0;
    CIntPoint source(level->GetWidth() - 1 - point.x, point.y);
    return cursors->ReadPixels(source, level, indexes, job->GetHistoryIndex());
}

int MirrorVerticalMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                           CTileJob* job, void*)
{
    CTiledImage* level = job->GetImage();
    if (!level)
        return 0;
    CIntPoint source(point.x, level->GetHeight() - 1 - point.y);
    return cursors->ReadPixels(source, level, indexes, job->GetHistoryIndex());
}
