#include "kiln/kernels/tone_kernels.h"

#include "kiln/color/color_conversion.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <cmath>

namespace
{

// Table entries come from doubles that may be anything for extreme parameters.
std::uint8_t TruncateToByte(double t)
{
    if (!(t > 0.0))
        return 0;
    if (t >= 255.0)
        return 255;
    return static_cast<std::uint8_t>(t);
}

// How the selection mask is read: none (255), one value, or the locked pixels.
struct MaskRead
{
    const std::uint8_t* pixels = nullptr;
    int value = 255;

    explicit MaskRead(CTile* mask)
    {
        if (!mask)
            return;
        if (mask->IsSolid())
            value = mask->GetSolidValue();
        else
            pixels = mask->GetData();
    }
    bool IsConstant() const { return pixels == nullptr; }
    int At(int i) const { return pixels ? pixels[i] : value; }
};

// v -> mix(v, f(v), m) over a whole plane.
template <class F>
int MapPlane(CTile* plane, CTile* mask, F f)
{
    if (!plane)
        return 0;
    MaskRead m(mask);
    if (plane->IsSolid() && m.IsConstant())
    {
        int v = plane->GetSolidValue();
        plane->Fill(MixThroughMask(v, f(v), m.value));
        plane->MarkDirty();
        return 1;
    }
    if (!plane->Lock())
        return 0;
    std::uint8_t* p = plane->GetData();
    if (!mask)
    {
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
            p[i] = static_cast<std::uint8_t>(f(p[i]));
    }
    else if (m.IsConstant())
    {
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
            p[i] = MixThroughMask(p[i], f(p[i]), m.value);
    }
    else
    {
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
            p[i] = MixThroughMask(p[i], f(p[i]), m.pixels[i]);
    }
    plane->MarkDirty();
    plane->Unlock();
    return 1;
}

// The colour planes of one pixel position converted together: convert(in, out) takes the N old
// bytes and gives the N new ones. All planes are locked first, so no pixel is left half done.
template <int N, class Convert>
int MapPixels(CTile* const* planes, CTile* mask, Convert convert)
{
    for (int c = 0; c < N; ++c)
        if (!planes[c])
            return 0;
    MaskRead m(mask);
    bool allSolid = m.IsConstant();
    for (int c = 0; c < N && allSolid; ++c)
        allSolid = planes[c]->IsSolid();
    int in[N];
    int out[N];
    if (allSolid)
    {
        for (int c = 0; c < N; ++c)
            in[c] = planes[c]->GetSolidValue();
        convert(in, out);
        for (int c = 0; c < N; ++c)
        {
            planes[c]->Fill(MixThroughMask(in[c], out[c], m.value));
            planes[c]->MarkDirty();
        }
        return 1;
    }
    if (!LockTiles(planes, N))
        return 0;
    std::uint8_t* p[N];
    for (int c = 0; c < N; ++c)
        p[c] = planes[c]->GetData();
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        for (int c = 0; c < N; ++c)
            in[c] = p[c][i];
        convert(in, out);
        int mv = m.At(i);
        for (int c = 0; c < N; ++c)
            p[c][i] = MixThroughMask(in[c], out[c], mv);
    }
    for (int c = 0; c < N; ++c)
        planes[c]->MarkDirty();
    UnlockTiles(planes, N);
    return 1;
}

// A hue delta reduced to one turn, so that a single wrap brings any sum back into 0..65535.
int ReduceHueDelta(long long dh)
{
    return static_cast<int>(dh % 65535);
}

void ShiftHls(std::uint16_t* h, std::uint16_t* l, std::uint16_t* s, int dh, int dl, int ds)
{
    if (dh != 0)
    {
        int v = *h + dh;
        if (v > 65535)
            v -= 65535;
        else if (v < 0)
            v += 65535;
        *h = static_cast<std::uint16_t>(v);
    }
    if (dl != 0)
        *l = static_cast<std::uint16_t>(std::clamp(*l + dl, 0, 65535));
    if (ds != 0)
        *s = static_cast<std::uint16_t>(std::clamp(*s + ds, 0, 65535));
}

} // namespace

// --- tables ------------------------------------------------------------------------------------

void BuildContrastCurveTable(int brightness, int contrast, std::uint8_t* table)
{
    // The base is the constant 2.718, not e.
    const double g = std::pow(2.718, brightness / 100.0);
    const double k = std::pow(2.718, contrast / 100.0);
    for (int i = 0; i < 256; ++i)
    {
        double t = i < 128 ? 128.0 * std::pow(i / 128.0, k)
                           : 128.0 + 128.0 * std::pow((i - 128) / 128.0, 1.0 / k);
        std::uint8_t u = TruncateToByte(t);
        table[i] = TruncateToByte(255.0 * std::pow(u / 255.0, 1.0 / g));
    }
}

void BuildExpToneTable(int strength, std::uint8_t* table)
{
    const double k = std::pow(2.718, strength / 100.0);
    // Accumulated steps, not i / 255: the last entries come out one lower.
    double x = 0.0;
    for (int i = 0; i < 256; ++i)
    {
        table[i] = TruncateToByte(255.0 * std::pow(x, 1.0 / k));
        x += 1.0 / 255.0;
    }
}

// --- pixel work ----------------------------------------------------------------------------

int MapPlaneThroughTable(CTile* plane, CTile* mask, const std::uint8_t* table)
{
    return MapPlane(plane, mask, [table](int v) { return table[v]; });
}

int MapPlaneRectThroughTable(CTile* destination, CTile* source, CTile* mask, int left, int top,
                             int right, int bottom, const std::uint8_t* table)
{
    if (!destination || !source)
        return 0;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, TILE_SIZE);
    bottom = std::min(bottom, TILE_SIZE);
    if (right <= left || bottom <= top)
        return 1;
    bool whole = left == 0 && top == 0 && right == TILE_SIZE && bottom == TILE_SIZE;
    if (destination == source && whole)
        return MapPlaneThroughTable(destination, mask, table);
    MaskRead m(mask);
    bool sourceValue = source->IsSolid() && source != destination;
    if (!destination->Lock())
        return 0;
    if (!sourceValue && !source->Lock())
    {
        destination->Unlock();
        return 0;
    }
    for (int y = top; y < bottom; ++y)
    {
        std::uint8_t* d = destination->GetRowPtr(y);
        const std::uint8_t* s = sourceValue ? nullptr : source->GetRowPtr(y);
        for (int x = left; x < right; ++x)
        {
            int v = s ? s[x] : source->GetSolidValue();
            d[x] = MixThroughMask(v, table[v], m.At(y * TILE_SIZE + x));
        }
    }
    destination->MarkDirty();
    if (!sourceValue)
        source->Unlock();
    destination->Unlock();
    return 1;
}

int InvertPlane(CTile* plane, CTile* mask)
{
    if (!plane)
        return 0;
    if (!mask)
    {
        int result = plane->Invert();
        plane->MarkDirty();
        return result;
    }
    return MapPlane(plane, mask, [](int v) { return 255 - v; });
}

int FillPlaneThroughMask(CTile* plane, CTile* mask, std::uint8_t f)
{
    if (!plane)
        return 0;
    if (!mask)
    {
        int result = plane->Fill(f);
        plane->MarkDirty();
        return result;
    }
    return MapPlane(plane, mask, [f](int) { return f; });
}

int AddToPlane(CTile* plane, CTile* mask, int delta)
{
    delta = std::clamp(delta, -255, 255);
    return MapPlane(plane, mask, [delta](int v) { return std::clamp(v + delta, 0, 255); });
}

int ApplyLumaTableRgb(CTile* const* planes, CTile* mask, const std::uint8_t* table)
{
    return MapPixels<3>(planes, mask,
                        [table](const int* in, int* out)
                        {
                            std::uint16_t y, i, q, r, g, b;
                            RgbToYiq(static_cast<std::uint16_t>(in[0]),
                                     static_cast<std::uint16_t>(in[1]),
                                     static_cast<std::uint16_t>(in[2]), &y, &i, &q);
                            y = static_cast<std::uint16_t>(table[y >> 8] << 8);
                            YiqToRgb(y, i, q, &r, &g, &b);
                            out[0] = r;
                            out[1] = g;
                            out[2] = b;
                        });
}

int ApplyLumaTableCmyk(CTile* const* planes, CTile* mask, const std::uint8_t* table)
{
    return MapPixels<4>(planes, mask,
                        [table](const int* in, int* out)
                        {
                            std::uint16_t y, i, q, c, m, yy, k;
                            CmykToYiq(static_cast<std::uint16_t>(in[0]),
                                      static_cast<std::uint16_t>(in[1]),
                                      static_cast<std::uint16_t>(in[2]),
                                      static_cast<std::uint16_t>(in[3]), &y, &i, &q);
                            y = static_cast<std::uint16_t>(table[y >> 8] << 8);
                            YiqToCmyk(y, i, q, &c, &m, &yy, &k);
                            out[0] = c;
                            out[1] = m;
                            out[2] = yy;
                            out[3] = k;
                        });
}

int ShiftHlsRgb(CTile* const* planes, CTile* mask, int dh, int dl, int ds)
{
    dh = ReduceHueDelta(dh);
    return MapPixels<3>(planes, mask,
                        [=](const int* in, int* out)
                        {
                            std::uint16_t h, l, s, r, g, b;
                            RgbToHls(static_cast<std::uint16_t>(in[0]),
                                     static_cast<std::uint16_t>(in[1]),
                                     static_cast<std::uint16_t>(in[2]), &h, &l, &s);
                            ShiftHls(&h, &l, &s, dh, dl, ds);
                            HlsToRgb(h, l, s, &r, &g, &b);
                            out[0] = r;
                            out[1] = g;
                            out[2] = b;
                        });
}

int ShiftHlsCmyk(CTile* const* planes, CTile* mask, int dh, int dl, int ds)
{
    dh = ReduceHueDelta(dh);
    return MapPixels<4>(planes, mask,
                        [=](const int* in, int* out)
                        {
                            std::uint16_t h, l, s, c, m, y, k;
                            CmykToHls(static_cast<std::uint16_t>(in[0]),
                                      static_cast<std::uint16_t>(in[1]),
                                      static_cast<std::uint16_t>(in[2]),
                                      static_cast<std::uint16_t>(in[3]), &h, &l, &s);
                            ShiftHls(&h, &l, &s, dh, dl, ds);
                            HlsToCmyk(h, l, s, &c, &m, &y, &k);
                            out[0] = c;
                            out[1] = m;
                            out[2] = y;
                            out[3] = k;
                        });
}
