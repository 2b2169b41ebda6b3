// The display renderers: the tiles of a level under a DIB area drawn at 1:1, magnified or
// reduced, as 24-bit colour or as dithered indices of the display palette.
#include "kiln/kernels/display_render.h"

#include "kiln/color/cmyk_screen_table.h"
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/kernels/ordered_dither.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstddef>

namespace
{

// What the renderers share of a RenderToDib call.
struct CDibTarget
{
    std::uint8_t* m_bits;
    int m_stride;
    CIntPoint m_size;
    CIntPoint m_screenPoint;
    CIntPoint m_origin;
    int m_zoom;
    int m_colorMode;
    const CColor* m_fill;
    const CColorTable* m_table;
    // The CMYK values of the working set for the screen; null for other modes, and when the
    // table cannot be had (CmykToRgb then gives the same bytes pixel by pixel).
    const CCmykScreenTable* m_cmyk;
};

// A plane of zeros, for the inks and primaries that type 2 leaves out.
const std::uint8_t ZERO_ROW[TILE_SIZE] = {};

std::uint8_t ClampByte(std::uint16_t v)
{
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

int ColorPlaneCount(int mode)
{
    switch (mode)
    {
    case COLOR_MODE_RGB:
        return 3;
    case COLOR_MODE_CMYK:
        return 4;
    case COLOR_MODE_GRAY:
    case COLOR_MODE_INDEXED:
        return 1;
    default:
        return 0;
    }
}

// Zoomed space: a level pixel p covers zoomed points [Up(p), Up(p + 1)); a zoomed point shows
// the level pixel Down(X).
struct CZoom
{
    int z;
    long long Down(long long X) const { return z >= 0 ? X >> z : X << -z; }
    // The first zoomed point whose level pixel is at or after p.
    long long Up(long long p) const
    {
        return z >= 0 ? p << z : (p + (1LL << -z) - 1) >> -z;
    }
};

// One tile's share of the DIB area.
struct CPart
{
    int dibX;
    int dibY;
    int width;
    int height;
    // Zoomed-space top-left (a level pixel at 1:1).
    long long zoomedX;
    long long zoomedY;
    // The tile's planes, row 0 column 0 of the part's first source pixel; null for an absent
    // tile.
    const std::uint8_t* planes[MAX_TILE_CHANNELS];
    int planeCount;
    int sourceX;
};

// The DIB row of part row r.
std::uint8_t* DibRow(const CDibTarget& t, const CPart& part, int r, int bytesPerPixel)
{
    const std::size_t row = static_cast<std::size_t>(t.m_size.y - 1 - (part.dibY + r));
    return t.m_bits + static_cast<std::size_t>(t.m_stride) * row +
           static_cast<std::size_t>(part.dibX) * bytesPerPixel;
}

// The source rows of part row r: each plane pointer moved to its row in the tile.
int SourceRowOffset(const CZoom& zoom, const CPart& part, int r)
{
    return static_cast<int>(zoom.Down(part.zoomedY + r) & (TILE_SIZE - 1)) * TILE_SIZE +
           part.sourceX;
}

// A part with the planes of its tile locked (none for an absent tile).
struct CLockedPart
{
    CPart part;
    CTile* tiles[MAX_TILE_CHANNELS];
};

// Locks the planes of tile (column, row) into p; 0 when they cannot be locked.
int LockPart(CTiledImage* level, int column, int row, CLockedPart* p)
{
    CPart& part = p->part;
    part.planeCount = 0;
    CTileChannelSet* state = level->IsTileInGrid(column, row) && level->HasTile(column, row)
                                 ? level->GetState(column, row, 0)
                                 : nullptr;
    int n = state ? std::min(state->GetChannelCount(), MAX_TILE_CHANNELS) : 0;
    for (int k = 0; k < n; ++k)
        if (!(p->tiles[k] = state->GetPlane(k)))
            n = 0;
    if (n == 0)
        return 1;
    if (!LockTiles(p->tiles, n))
        return 0;
    for (int k = 0; k < n; ++k)
        part.planes[k] = p->tiles[k]->GetData();
    part.planeCount = n;
    return 1;
}

// The most parts one batch of a walk holds locked at once: a band of a wide window, also
// reduced by 4.
constexpr int MAX_BATCH_PARTS = 64;

// Tiles row by row from the top, left to right, handed to `render(parts, count)` in batches of
// up to `batchLimit` locked parts, which are unlocked after it. 0 when a tile's planes cannot be
// locked (the parts before it are drawn first); a batch that holds the memory another tile
// needs is drawn and let go before that tile is tried once more on its own.
template <class RenderBatch>
int WalkTiles(CTiledImage* level, const CDibTarget& t, int batchLimit, RenderBatch render)
{
    CLockedPart batch[MAX_BATCH_PARTS];
    int count = 0;
    auto flush = [&]()
    {
        if (count == 0)
            return;
        render(static_cast<const CLockedPart*>(batch), count);
        for (int i = 0; i < count; ++i)
            if (batch[i].part.planeCount > 0)
                UnlockTiles(batch[i].tiles, batch[i].part.planeCount);
        count = 0;
    };
    batchLimit = std::clamp(batchLimit, 1, MAX_BATCH_PARTS);
    const CZoom zoom{t.m_zoom};
    const long long ax0 = t.m_origin.x, ay0 = t.m_origin.y;
    const long long ax1 = ax0 + t.m_size.x, ay1 = ay0 + t.m_size.y;
    const long long firstColumn = zoom.Down(ax0) >> 7, lastColumn = zoom.Down(ax1 - 1) >> 7;
    const long long firstRow = zoom.Down(ay0) >> 7, lastRow = zoom.Down(ay1 - 1) >> 7;
    for (long long row = firstRow; row <= lastRow; ++row)
    {
        const long long y0 = std::max(ay0, zoom.Up(row * TILE_SIZE));
        const long long y1 = std::min(ay1, zoom.Up((row + 1) * TILE_SIZE));
        if (y0 >= y1)
            continue;
        for (long long column = firstColumn; column <= lastColumn; ++column)
        {
            const long long x0 = std::max(ax0, zoom.Up(column * TILE_SIZE));
            const long long x1 = std::min(ax1, zoom.Up((column + 1) * TILE_SIZE));
            if (x0 >= x1)
                continue;
            CPart part;
            part.dibX = static_cast<int>(x0 - ax0);
            part.dibY = static_cast<int>(y0 - ay0);
            part.width = static_cast<int>(x1 - x0);
            part.height = static_cast<int>(y1 - y0);
            part.zoomedX = x0;
            part.zoomedY = y0;
            part.sourceX = static_cast<int>(zoom.Down(x0) & (TILE_SIZE - 1));
            part.planeCount = 0;
            const int c = static_cast<int>(column), r = static_cast<int>(row);
            batch[count].part = part;
            if (!LockPart(level, c, r, &batch[count]))
            {
                flush();
                batch[0].part = part;
                if (!LockPart(level, c, r, &batch[0]))
                    return 0;
            }
            if (++count == batchLimit)
                flush();
        }
    }
    flush();
    return 1;
}

// One part after the other on the calling thread.
template <class Render>
int WalkTilesInTurn(CTiledImage* level, const CDibTarget& t, Render render)
{
    return WalkTiles(level, t, 1,
                     [&](const CLockedPart* parts, int count)
                     {
                         for (int i = 0; i < count; ++i)
                             render(parts[i].part);
                     });
}

// The parts of each batch shared out over the worker pool. A part writes only its own pixels of
// the DIB and reads only its own locked planes and tables nobody changes meanwhile, so the
// DIB is the same whatever the number of workers.
template <class Render>
int WalkTilesOnPool(CTiledImage* level, const CDibTarget& t, Render render)
{
    CWorkerPool& pool = GetTilePassPool();
    if (pool.GetWorkerCount() == 1)
        return WalkTilesInTurn(level, t, render);
    return WalkTiles(level, t, MAX_BATCH_PARTS,
                     [&](const CLockedPart* parts, int count)
                     {
                         if (count == 1)
                             render(parts[0].part);
                         else
                             pool.Run(count, [&](int i) { render(parts[i].part); });
                     });
}

// The fill colour as red, green, blue; white without one.
void FillRgb(const CDibTarget& t, std::uint8_t rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 255;
    if (!t.m_fill)
        return;
    if (t.m_colorMode == COLOR_MODE_INDEXED)
    {
        if (t.m_table)
        {
            const std::uint8_t* e = t.m_table->GetEntry(t.m_fill->GetChannel(0) & 255);
            std::copy(e, e + 3, rgb);
        }
        return;
    }
    int value[3] = {255, 255, 255};
    ColorToRgbValues(t.m_colorMode, *t.m_fill, &value[0], &value[1], &value[2]);
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<std::uint8_t>(std::clamp(value[c], 0, 255));
}

void ApplyGamma(std::uint8_t* bgr, int n)
{
    const std::uint8_t(*gamma)[256] = GetGammaTables();
    for (int i = 0; i < n; ++i, bgr += 3)
    {
        bgr[0] = gamma[2][bgr[0]];
        bgr[1] = gamma[1][bgr[1]];
        bgr[2] = gamma[0][bgr[2]];
    }
}

void Fill24(const CDibTarget& t, const CPart& part)
{
    std::uint8_t rgb[3];
    FillRgb(t, rgb);
    if (IsGammaEnabled())
        for (int c = 0; c < 3; ++c)
            rgb[c] = GetGammaTables()[c][rgb[c]];
    for (int r = 0; r < part.height; ++r)
    {
        std::uint8_t* out = DibRow(t, part, r, 3);
        for (int i = 0; i < part.width; ++i, out += 3)
        {
            out[0] = rgb[2];
            out[1] = rgb[1];
            out[2] = rgb[0];
        }
    }
}

void Fill8(const CDibTarget& t, const CPart& part)
{
    std::uint8_t rgb[3];
    FillRgb(t, rgb);
    for (int r = 0; r < part.height; ++r)
        DitherConstantRow(DibRow(t, part, r, 1), t.m_screenPoint.x + part.dibX,
                          t.m_screenPoint.y + part.dibY + r, part.width, rgb[0], rgb[1], rgb[2]);
}

// What a 24-bit row shows of the tile's planes.
enum class Show
{
    Rgb,
    Cmyk,
    Gray,
    Indexed,
    // One channel as grey; CMYK ink shown dark.
    ChannelGray,
    InkGray,
    // One RGB channel in its primary; one CMYK ink in its own colour.
    Primary,
    Ink,
    Nothing,
};

struct CRowSource
{
    Show show;
    const std::uint8_t* p[4];
    int primary;
    const CColorTable* table;
    const CCmykScreenTable* cmyk;
};

// The 24-bit row writer of one geometry: `sample(n, put)` calls put(i, out) with source pixel
// indexes in order, put writing three bytes.
template <class Sample>
void WriteRow24(const CRowSource& s, std::uint8_t* out, int n, Sample sample)
{
    const std::uint8_t* const* p = s.p;
    switch (s.show)
    {
    case Show::Rgb:
        sample(out, n,
               [p](long i, std::uint8_t* o)
               {
                   o[0] = p[2][i];
                   o[1] = p[1][i];
                   o[2] = p[0][i];
               });
        break;
    case Show::Cmyk:
    case Show::Ink:
        if (const CCmykScreenTable* cmyk = s.cmyk)
        {
            sample(out, n,
                   [p, cmyk](long i, std::uint8_t* o)
                   { cmyk->ConvertToBgr(p[0][i], p[1][i], p[2][i], p[3][i], o); });
            break;
        }
        sample(out, n,
               [p](long i, std::uint8_t* o)
               {
                   std::uint16_t r, g, b;
                   CmykToRgb(p[0][i], p[1][i], p[2][i], p[3][i], &r, &g, &b);
                   o[0] = ClampByte(b);
                   o[1] = ClampByte(g);
                   o[2] = ClampByte(r);
               });
        break;
    case Show::Gray:
    case Show::ChannelGray:
        sample(out, n, [p](long i, std::uint8_t* o) { o[0] = o[1] = o[2] = p[0][i]; });
        break;
    case Show::InkGray:
        sample(out, n,
               [p](long i, std::uint8_t* o)
               { o[0] = o[1] = o[2] = static_cast<std::uint8_t>(255 - p[0][i]); });
        break;
    case Show::Primary:
    {
        const int k = 2 - s.primary;
        sample(out, n,
               [p, k](long i, std::uint8_t* o)
               {
                   o[0] = o[1] = o[2] = 0;
                   o[k] = p[0][i];
               });
        break;
    }
    case Show::Indexed:
    {
        const CColorTable* table = s.table;
        sample(out, n,
               [p, table](long i, std::uint8_t* o)
               {
                   const std::uint8_t* e = table->GetEntry(p[0][i]);
                   o[0] = e[2];
                   o[1] = e[1];
                   o[2] = e[0];
               });
        break;
    }
    case Show::Nothing:
        break;
    }
}

auto Stepped(int step)
{
    return [step](std::uint8_t* out, int n, auto put)
    {
        long source = 0;
        for (int i = 0; i < n; ++i, source += step, out += 3)
            put(source, out);
    };
}

// Each source pixel `factor` times, the first one factor - phase times.
auto Repeated(int phase, int factor)
{
    return [phase, factor](std::uint8_t* out, int n, auto put)
    {
        if (n <= 0)
            return;
        long source = 0;
        std::uint8_t bgr[3];
        put(source, bgr);
        int k = phase;
        for (int i = 0; i < n; ++i, out += 3)
        {
            out[0] = bgr[0];
            out[1] = bgr[1];
            out[2] = bgr[2];
            if (++k == factor)
            {
                k = 0;
                if (i + 1 < n)
                    put(++source, bgr);
            }
        }
    };
}

// The row source of a tile in mode `mode`; type and channel as RenderDib1to1 takes them (0 for
// every other member).
CRowSource MakeRowSource(const CPart& part, int mode, const CColorTable* table,
                         const CCmykScreenTable* cmyk, int type, int channel)
{
    CRowSource s{Show::Nothing, {ZERO_ROW, ZERO_ROW, ZERO_ROW, ZERO_ROW}, 0, table, cmyk};
    const int colorPlanes = ColorPlaneCount(mode);
    if (colorPlanes == 0 || part.planeCount < colorPlanes)
        return s;
    auto plane = [&part](int k)
    { return k >= 0 && k < part.planeCount ? part.planes[k] : nullptr; };
    if ((mode == COLOR_MODE_RGB || mode == COLOR_MODE_CMYK) && type != 0)
    {
        const std::uint8_t* one = plane(channel);
        if (!one)
            return s;
        const bool cmyk = mode == COLOR_MODE_CMYK;
        if (type == 2 && channel < colorPlanes)
        {
            s.show = cmyk ? Show::Ink : Show::Primary;
            s.primary = channel;
            if (cmyk)
                s.p[channel] = one;
            else
                s.p[0] = one;
        }
        else
        {
            // A channel without a colour of its own (alpha, a spot plane) shows as grey.
            s.show = cmyk && channel < colorPlanes ? Show::InkGray : Show::ChannelGray;
            s.p[0] = one;
        }
        return s;
    }
    for (int k = 0; k < colorPlanes; ++k)
        s.p[k] = part.planes[k];
    switch (mode)
    {
    case COLOR_MODE_RGB:
        s.show = Show::Rgb;
        break;
    case COLOR_MODE_CMYK:
        s.show = Show::Cmyk;
        break;
    case COLOR_MODE_GRAY:
        s.show = Show::Gray;
        break;
    default:
        // Without a table an index can only be shown as its grey value.
        s.show = table ? Show::Indexed : Show::Gray;
        break;
    }
    return s;
}

// Moves every plane pointer of the row source by `offset` bytes.
CRowSource AtOffset(CRowSource s, int offset)
{
    for (auto& p : s.p)
        if (p != ZERO_ROW)
            p += offset;
    return s;
}

// The 24-bit members' body: every part of every tile, rows through `write`.
template <class Write>
int Render24(CTiledImage* level, const CDibTarget& t, int type, int channel, Write write)
{
    const CZoom zoom{t.m_zoom};
    const bool gamma = IsGammaEnabled() != 0;
    auto render = [&](const CPart& part)
    {
        if (part.planeCount == 0)
        {
            Fill24(t, part);
            return;
        }
        const CRowSource source =
            MakeRowSource(part, t.m_colorMode, t.m_table, t.m_cmyk, type, channel);
        if (source.show == Show::Nothing)
            return;
        for (int r = 0; r < part.height; ++r)
        {
            std::uint8_t* out = DibRow(t, part, r, 3);
            const int offset = SourceRowOffset(zoom, part, r);
            write(part, AtOffset(source, offset), out, offset);
            if (gamma)
                ApplyGamma(out, part.width);
        }
    };
    // Only the CMYK conversion costs enough per pixel to be worth the workers.
    if (t.m_colorMode == COLOR_MODE_CMYK)
        return WalkTilesOnPool(level, t, render);
    return WalkTilesInTurn(level, t, render);
}

// The 8-bit members' body: each row of a part handed to the dither routine of the mode, with
// `dither(routineKind, ...)` choosing the geometry's form.
struct CDitherRow
{
    std::uint8_t* out;
    int x;
    int y;
    int n;
    const std::uint8_t* const* p;
};

template <class Dither>
int Render8(CTiledImage* level, const CDibTarget& t, Dither dither)
{
    const CZoom zoom{t.m_zoom};
    const int mode = t.m_colorMode;
    const int colorPlanes = ColorPlaneCount(mode);
    auto render = [&](const CPart& part)
    {
        if (part.planeCount == 0)
        {
            Fill8(t, part);
            return;
        }
        if (colorPlanes == 0 || part.planeCount < colorPlanes)
            return;
        for (int r = 0; r < part.height; ++r)
        {
            const int offset = SourceRowOffset(zoom, part, r);
            const std::uint8_t* p[4] = {};
            for (int k = 0; k < colorPlanes; ++k)
                p[k] = part.planes[k] + offset;
            CDitherRow row{DibRow(t, part, r, 1), t.m_screenPoint.x + part.dibX,
                           t.m_screenPoint.y + part.dibY + r, part.width, p};
            dither(part, row);
        }
    };
    if (mode == COLOR_MODE_CMYK)
        return WalkTilesOnPool(level, t, render);
    return WalkTilesInTurn(level, t, render);
}

// `count` CMYK pixels of a dithered row, every `step`-th from the first, made red, green and
// blue through the screen table for the planar dither, which then gives the bytes the CMYK
// dither would.
struct CRgbRow
{
    std::uint8_t r[TILE_SIZE];
    std::uint8_t g[TILE_SIZE];
    std::uint8_t b[TILE_SIZE];

    CRgbRow(const CCmykScreenTable& table, const CDitherRow& d, int count, int step)
    {
        count = std::min(count, TILE_SIZE);
        const std::uint8_t* const* p = d.p;
        long source = 0;
        for (int i = 0; i < count; ++i, source += step)
        {
            std::uint8_t bgr[3];
            table.ConvertToBgr(p[0][source], p[1][source], p[2][source], p[3][source], bgr);
            r[i] = bgr[2];
            g[i] = bgr[1];
            b[i] = bgr[0];
        }
    }
};

int RenderDib1to1(CTiledImage* level, const CDibTarget& t, int type, int channel, int alphaFlag)
{
    const int colorPlanes = ColorPlaneCount(t.m_colorMode);
    const bool overWhite = alphaFlag && !IsGammaEnabled();
    const bool typed = t.m_colorMode == COLOR_MODE_RGB || t.m_colorMode == COLOR_MODE_CMYK;
    return Render24(level, t, typed ? type : 0, channel,
                    [&](const CPart& part, const CRowSource& source, std::uint8_t* out, int offset)
                    {
                        WriteRow24(source, out, part.width, Stepped(1));
                        if (!overWhite || part.planeCount <= colorPlanes)
                            return;
                        const std::uint8_t* a = part.planes[colorPlanes] + offset;
                        for (int i = 0; i < part.width; ++i, out += 3)
                        {
                            const int alpha = a[i];
                            if (alpha == 255)
                                continue;
                            for (int c = 0; c < 3; ++c)
                                out[c] = alpha == 0 ? 255
                                                    : static_cast<std::uint8_t>(
                                                          ProductOf(alpha, out[c]) + 255 - alpha);
                        }
                    });
}

int RenderDibMagnified(CTiledImage* level, const CDibTarget& t)
{
    const int factor = 1 << t.m_zoom;
    return Render24(level, t, 0, 0,
                    [&](const CPart& part, const CRowSource& source, std::uint8_t* out, int)
                    {
                        const int phase = static_cast<int>(part.zoomedX & (factor - 1));
                        WriteRow24(source, out, part.width, Repeated(phase, factor));
                    });
}

int RenderDibReduced(CTiledImage* level, const CDibTarget& t)
{
    const int step = 1 << -t.m_zoom;
    return Render24(level, t, 0, 0,
                    [&](const CPart& part, const CRowSource& source, std::uint8_t* out, int)
                    { WriteRow24(source, out, part.width, Stepped(step)); });
}

int RenderDib1to1Dithered(CTiledImage* level, const CDibTarget& t)
{
    const CColorTable* table = t.m_table;
    switch (t.m_colorMode)
    {
    case COLOR_MODE_RGB:
        return Render8(level, t, [](const CPart&, const CDitherRow& d)
                       { DitherRowPlanar(d.out, d.x, d.y, d.n, d.p[0], d.p[1], d.p[2]); });
    case COLOR_MODE_CMYK:
        if (const CCmykScreenTable* cmyk = t.m_cmyk)
            return Render8(level, t,
                           [cmyk](const CPart&, const CDitherRow& d)
                           {
                               const CRgbRow rgb(*cmyk, d, d.n, 1);
                               DitherRowPlanar(d.out, d.x, d.y, d.n, rgb.r, rgb.g, rgb.b);
                           });
        return Render8(level, t, [](const CPart&, const CDitherRow& d)
                       { DitherRowCmyk(d.out, d.x, d.y, d.n, d.p[0], d.p[1], d.p[2], d.p[3]); });
    case COLOR_MODE_INDEXED:
        if (table)
            return Render8(level, t, [table](const CPart&, const CDitherRow& d)
                           { DitherRowIndexed(d.out, d.x, d.y, d.n, d.p[0], *table); });
        [[fallthrough]];
    default:
        return Render8(level, t, [](const CPart&, const CDitherRow& d)
                       { DitherRowGray(d.out, d.x, d.y, d.n, d.p[0]); });
    }
}

int RenderDibMagnifiedDithered(CTiledImage* level, const CDibTarget& t)
{
    const CColorTable* table = t.m_table;
    const int m = 1 << t.m_zoom;
    auto phaseOf = [m](const CPart& part) { return static_cast<int>(part.zoomedX & (m - 1)); };
    switch (t.m_colorMode)
    {
    case COLOR_MODE_RGB:
        return Render8(level, t,
                       [&](const CPart& part, const CDitherRow& d)
                       {
                           DitherRowPlanarRepeat(d.out, d.x, d.y, d.n, d.p[0], d.p[1], d.p[2],
                                                 phaseOf(part), m);
                       });
    case COLOR_MODE_CMYK:
        if (const CCmykScreenTable* cmyk = t.m_cmyk)
            return Render8(level, t,
                           [&](const CPart& part, const CDitherRow& d)
                           {
                               // The source pixels the row repeats: one more each m outputs.
                               const int phase = phaseOf(part);
                               const CRgbRow rgb(*cmyk, d, (phase + d.n - 1) / m + 1, 1);
                               DitherRowPlanarRepeat(d.out, d.x, d.y, d.n, rgb.r, rgb.g, rgb.b,
                                                     phase, m);
                           });
        return Render8(level, t,
                       [&](const CPart& part, const CDitherRow& d)
                       {
                           DitherRowCmykRepeat(d.out, d.x, d.y, d.n, d.p[0], d.p[1], d.p[2],
                                               d.p[3], phaseOf(part), m);
                       });
    case COLOR_MODE_INDEXED:
        if (table)
            return Render8(level, t,
                           [&](const CPart& part, const CDitherRow& d)
                           {
                               DitherRowIndexedRepeat(d.out, d.x, d.y, d.n, d.p[0], *table,
                                                      phaseOf(part), m);
                           });
        [[fallthrough]];
    default:
        return Render8(level, t, [&](const CPart& part, const CDitherRow& d)
                       { DitherRowGrayRepeat(d.out, d.x, d.y, d.n, d.p[0], phaseOf(part), m); });
    }
}

int RenderDibReducedDithered(CTiledImage* level, const CDibTarget& t)
{
    const CColorTable* table = t.m_table;
    const int n = 1 << -t.m_zoom;
    switch (t.m_colorMode)
    {
    case COLOR_MODE_RGB:
        return Render8(level, t, [n](const CPart&, const CDitherRow& d)
                       { DitherRowPlanarStep(d.out, d.x, d.y, d.n, d.p[0], d.p[1], d.p[2], n); });
    case COLOR_MODE_CMYK:
        if (const CCmykScreenTable* cmyk = t.m_cmyk)
            return Render8(level, t,
                           [n, cmyk](const CPart&, const CDitherRow& d)
                           {
                               const CRgbRow rgb(*cmyk, d, d.n, n);
                               DitherRowPlanar(d.out, d.x, d.y, d.n, rgb.r, rgb.g, rgb.b);
                           });
        return Render8(level, t,
                       [n](const CPart&, const CDitherRow& d) {
                           DitherRowCmykStep(d.out, d.x, d.y, d.n, d.p[0], d.p[1], d.p[2], d.p[3],
                                             n);
                       });
    case COLOR_MODE_INDEXED:
        if (table)
            return Render8(level, t, [n, table](const CPart&, const CDitherRow& d)
                           { DitherRowIndexedStep(d.out, d.x, d.y, d.n, d.p[0], *table, n); });
        [[fallthrough]];
    default:
        return Render8(level, t, [n](const CPart&, const CDitherRow& d)
                       { DitherRowGrayStep(d.out, d.x, d.y, d.n, d.p[0], n); });
    }
}

// The screen table of the current tile memory brought up to the working set, for a CMYK level;
// null otherwise.
const CCmykScreenTable* CmykScreenTableFor(int colorMode)
{
    CTileMemory* memory = CTileMemory::Current();
    if (colorMode != COLOR_MODE_CMYK || !memory)
        return nullptr;
    CCmykScreenTable& table = memory->GetCmykScreenTable();
    return table.Update(g_separationTables.m_cmyToRgb) ? &table : nullptr;
}

} // namespace

int RenderToDib(CTiledImage* level, std::uint8_t* bits, int stride, CIntPoint size,
                CIntPoint screenPoint, CIntPoint origin, int zoom, int paletteFlag, int skipFlag,
                int colorMode, const CColor* fillColor, const CColorTable* colorTable, int type,
                int channel, int alphaFlag)
{
    if (skipFlag || size.x <= 0 || size.y <= 0)
        return 1;
    if (!bits)
        return 0;
    const CDibTarget t{bits,      stride,    size,      screenPoint,
                       origin,    zoom,      colorMode, fillColor,
                       colorTable, CmykScreenTableFor(colorMode)};
    if (zoom == 0)
        return paletteFlag ? RenderDib1to1Dithered(level, t)
                           : RenderDib1to1(level, t, type, channel, alphaFlag);
    if (zoom > 0)
        return paletteFlag ? RenderDibMagnifiedDithered(level, t) : RenderDibMagnified(level, t);
    return paletteFlag ? RenderDibReducedDithered(level, t) : RenderDibReduced(level, t);
}
