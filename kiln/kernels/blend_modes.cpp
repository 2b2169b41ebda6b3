#include "kiln/kernels/blend_modes.h"

#include "kiln/kernels/tile_walk.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/vector_support.h"

#include <algorithm>
#include <cstdlib>

namespace
{

using namespace tile_walk;

inline int T(int a, int b)
{
    return ProductTable()[(a << 8) | b];
}

bool IsKnownMode(BlendMode mode)
{
    return mode >= BLEND_MODE_BLEND && mode <= BLEND_MODE_MAXIMUM;
}

// --- CompositeTile ---------------------------------------------------------------------------

// The per-pixel rule of a mode once the solid-mask cases are folded into constants; m is the
// mask value (255 where there is no mask).
template <class Rule>
int CompositeWithRule(bool callerLocked, CTile* destination, CTile* source, CTile* mask,
                      const Placement& place, Rule rule)
{
    CPlaneLocks locks(callerLocked);
    CPlaneAccess s;
    CPlaneAccess m;
    if (!locks.Open(destination, source, mask, place, &s, &m))
        return 0;
    RunRule(destination, locks, s, m, place, rule);
    return 1;
}

// The hot spans without a mask as whole rows, so that each processor gets its own vector
// code; the arithmetic is the rules' own.
KILN_VECTOR_CLONES void MixRows(std::uint8_t* d, const std::uint8_t* s, int columns, int rows,
                                unsigned k)
{
    for (int y = 0; y < rows; ++y, d += TILE_SIZE, s += TILE_SIZE)
        for (int x = 0; x < columns; ++x)
            d[x] = MixArith(d[x], s[x], k);
}

KILN_VECTOR_CLONES void MultiplyRows(std::uint8_t* d, const std::uint8_t* s, int columns, int rows,
                                     unsigned a)
{
    if (a == 255)
    {
        // The product with 255 is the value itself: one product a pixel.
        for (int y = 0; y < rows; ++y, d += TILE_SIZE, s += TILE_SIZE)
            for (int x = 0; x < columns; ++x)
                d[x] = ProductArith(d[x], s[x]);
        return;
    }
    for (int y = 0; y < rows; ++y, d += TILE_SIZE, s += TILE_SIZE)
        for (int x = 0; x < columns; ++x)
            d[x] = ProductArith(d[x], ProductArith(a, s[x]));
}

KILN_VECTOR_CLONES void MultiplyMixRows(std::uint8_t* d, const std::uint8_t* s, int columns,
                                        int rows, unsigned a, unsigned k)
{
    for (int y = 0; y < rows; ++y, d += TILE_SIZE, s += TILE_SIZE)
        for (int x = 0; x < columns; ++x)
            d[x] = MixArith(d[x], ProductArith(d[x], ProductArith(a, s[x])), k);
}

// A rule without a mask whose pixel-by-pixel span runs as `rows` when source and destination
// both hold pixels.
template <class Rule, class Rows>
int CompositeWithRows(bool callerLocked, CTile* destination, CTile* source, const Placement& place,
                      Rule rule, Rows rows)
{
    CPlaneLocks locks(callerLocked);
    CPlaneAccess s;
    CPlaneAccess m;
    if (!locks.Open(destination, source, nullptr, place, &s, &m))
        return 0;
    if (!locks.IsSolidDestination() && s.kind == CPlaneAccess::PIXELS)
        rows(locks.DestinationPtr(), s.pixels, place.columns, place.rows);
    else
        RunRule(destination, locks, s, m, place, rule);
    return 1;
}

int CompositeTileBody(bool callerLocked, CTile* destination, CTile* source, CTile* mask,
                      const CIntRect& rect, CIntPoint offset, int a, int b, BlendMode mode)
{
    const Placement place = Place(rect, offset);
    if (place.IsEmpty())
        return 1;
    int c = T(a, b);
    if (mode == BLEND_MODE_MULTIPLY ? a == 0 : c == 0)
        return 1;

    // A solid mask is one weight for the whole span.
    bool pixelMask = mask && !mask->IsSolid();
    int t = mask && mask->IsSolid() ? mask->GetSolidValue() : 255;
    CTile* readMask = pixelMask ? mask : nullptr;
    const std::uint8_t* tc = ProductTable() + (c << 8);

    switch (mode)
    {
    case BLEND_MODE_BLEND:
    {
        if (pixelMask)
        {
            if (c == 255)
                return CompositeWithRule(callerLocked, destination, source, readMask, place,
                                         [](int d, int s, int m) { return MixArith(d, s, m); });
            return CompositeWithRule(callerLocked, destination, source, readMask, place,
                                     [c](int d, int s, int m)
                                     { return MixArith(d, s, (m * c) >> 8); });
        }
        // The solid-mask weight is a table product, not the shift of a mask holding pixels.
        int k = mask ? (c == 255 ? t : T(t, c)) : c;
        if (k == 0)
            return 1;
        if (k == 255)
            return CompositeWithRule(callerLocked, destination, source, nullptr, place, CopyRule{});
        const unsigned uk = static_cast<unsigned>(k);
        return CompositeWithRows(
            callerLocked, destination, source, place,
            [k](int d, int s, int) { return MixArith(d, s, k); },
            [uk](std::uint8_t* d, const std::uint8_t* s, int columns, int rows)
            { MixRows(d, s, columns, rows, uk); });
    }
    case BLEND_MODE_ADD:
    case BLEND_MODE_SUBTRACT:
    case BLEND_MODE_DIFFERENCE:
    case BLEND_MODE_MAXIMUM:
    {
        // These scale the source by the weight (and by the mask).
        if (!pixelMask)
        {
            int w = T(c, t);
            if (w == 0)
                return 1;
            const unsigned uw = static_cast<unsigned>(w);
            switch (mode)
            {
            case BLEND_MODE_ADD:
                return CompositeWithRule(callerLocked, destination, source, nullptr, place,
                                         [uw](int d, int s, int)
                                         { return std::min(255, d + ProductArith(uw, s)); });
            case BLEND_MODE_SUBTRACT:
                return CompositeWithRule(callerLocked, destination, source, nullptr, place,
                                         [uw](int d, int s, int)
                                         { return std::max(0, d - ProductArith(uw, s)); });
            case BLEND_MODE_DIFFERENCE:
                return CompositeWithRule(callerLocked, destination, source, nullptr, place,
                                         [uw](int d, int s, int)
                                         { return std::abs(d - ProductArith(uw, s)); });
            default:
                return CompositeWithRule(callerLocked, destination, source, nullptr, place,
                                         [uw](int d, int s, int)
                                         { return std::max(d, int(ProductArith(uw, s))); });
            }
        }
        switch (mode)
        {
        case BLEND_MODE_ADD:
            return CompositeWithRule(callerLocked, destination, source, readMask, place,
                                     [tc](int d, int s, int m)
                                     { return std::min(255, d + T(s, tc[m])); });
        case BLEND_MODE_SUBTRACT:
            return CompositeWithRule(callerLocked, destination, source, readMask, place,
                                     [tc](int d, int s, int m)
                                     { return std::max(0, d - T(s, tc[m])); });
        case BLEND_MODE_DIFFERENCE:
            return CompositeWithRule(callerLocked, destination, source, readMask, place,
                                     [tc](int d, int s, int m)
                                     { return std::abs(d - T(s, tc[m])); });
        default:
            return CompositeWithRule(callerLocked, destination, source, readMask, place,
                                     [tc](int d, int s, int m)
                                     { return std::max(d, T(s, tc[m])); });
        }
    }
    case BLEND_MODE_MULTIPLY:
    {
        // The product with the routing-weighted source, mixed in by the opacity and the mask.
        const unsigned ua = a;
        if (!pixelMask)
        {
            int k = mask ? (b == 255 ? t : T(t, b)) : b;
            if (k == 0)
                return 1;
            if (k == 255)
                return CompositeWithRows(
                    callerLocked, destination, source, place,
                    [ua](int d, int s, int) { return ProductArith(d, ProductArith(ua, s)); },
                    [ua](std::uint8_t* d, const std::uint8_t* s, int columns, int rows)
                    { MultiplyRows(d, s, columns, rows, ua); });
            const unsigned uk = static_cast<unsigned>(k);
            return CompositeWithRows(
                callerLocked, destination, source, place,
                [ua, k](int d, int s, int)
                { return MixArith(d, ProductArith(d, ProductArith(ua, s)), k); },
                [ua, uk](std::uint8_t* d, const std::uint8_t* s, int columns, int rows)
                { MultiplyMixRows(d, s, columns, rows, ua, uk); });
        }
        if (b == 255)
            return CompositeWithRule(
                callerLocked, destination, source, readMask, place,
                [ua](int d, int s, int m)
                { return MixArith(d, ProductArith(d, ProductArith(ua, s)), m); });
        const unsigned ub = b;
        return CompositeWithRule(
            callerLocked, destination, source, readMask, place,
            [ua, ub](int d, int s, int m)
            { return MixArith(d, ProductArith(d, ProductArith(ua, s)), ProductArith(ub, m)); });
    }
    case BLEND_MODE_MINIMUM:
    {
        // Only the mask mixes the result; the weight scales the source.
        if (!pixelMask)
        {
            if (t == 0)
                return 1;
            if (t == 255)
                return CompositeWithRule(callerLocked, destination, source, nullptr, place,
                                         [tc](int d, int s, int)
                                         { return std::min(d, int(tc[s])); });
            return CompositeWithRule(callerLocked, destination, source, nullptr, place,
                                     [tc, t](int d, int s, int)
                                     { return MixThroughMask(d, std::min(d, int(tc[s])), t); });
        }
        return CompositeWithRule(callerLocked, destination, source, readMask, place,
                                 [tc](int d, int s, int m)
                                 { return MixThroughMask(d, std::min(d, int(tc[s])), m); });
    }
    default:
        return 1;
    }
}

// --- CompositeColorTile ----------------------------------------------------------------------

// The paint of value a at weight k, k taken from the coverage g and the mask m.
template <class Weight>
int ColorWithWeight(bool callerLocked, CTile* destination, CTile* coverage, CTile* mask,
                    const Placement& place, int a, int invert, BlendMode mode, Weight weight)
{
    const int flip = invert ? 255 : 0;
    const std::uint8_t* ta = ProductTable() + a;
    // T(k, a) read as ta[k << 8].
    switch (mode)
    {
    case BLEND_MODE_BLEND:
        return CompositeWithRule(callerLocked, destination, coverage, mask, place,
                                 [=](int d, int s, int m)
                                 { return MixThroughMask(d, a, weight(s ^ flip, m)); });
    case BLEND_MODE_ADD:
        return CompositeWithRule(callerLocked, destination, coverage, mask, place,
                                 [=](int d, int s, int m)
                                 { return std::min(255, d + ta[weight(s ^ flip, m) << 8]); });
    case BLEND_MODE_SUBTRACT:
        return CompositeWithRule(callerLocked, destination, coverage, mask, place,
                                 [=](int d, int s, int m)
                                 { return std::max(0, d - ta[weight(s ^ flip, m) << 8]); });
    case BLEND_MODE_DIFFERENCE:
        return CompositeWithRule(callerLocked, destination, coverage, mask, place,
                                 [=](int d, int s, int m)
                                 { return std::abs(d - ta[weight(s ^ flip, m) << 8]); });
    case BLEND_MODE_MULTIPLY:
        return CompositeWithRule(callerLocked, destination, coverage, mask, place,
                                 [=](int d, int s, int m)
                                 { return T(d, ta[weight(s ^ flip, m) << 8]); });
    case BLEND_MODE_MINIMUM:
        return CompositeWithRule(callerLocked, destination, coverage, mask, place,
                                 [=](int d, int s, int m)
                                 { return std::min(d, int(ta[weight(s ^ flip, m) << 8])); });
    default:
        return CompositeWithRule(callerLocked, destination, coverage, mask, place,
                                 [=](int d, int s, int m)
                                 { return std::max(d, int(ta[weight(s ^ flip, m) << 8])); });
    }
}

int CompositeColorTileBody(bool callerLocked, CTile* destination, CTile* coverage, CTile* mask,
                           const CIntRect& rect, CIntPoint offset, int a, int b, int invert,
                           BlendMode mode)
{
    const Placement place = Place(rect, offset);
    if (place.IsEmpty() || b == 0 || (mode != BLEND_MODE_BLEND && a == 0))
        return 1;
    if (b == 255)
    {
        if (!mask)
            return ColorWithWeight(callerLocked, destination, coverage, nullptr, place, a, invert,
                                   mode, [](int g, int) { return g; });
        return ColorWithWeight(callerLocked, destination, coverage, mask, place, a, invert, mode,
                               [](int g, int m) { return T(g, m); });
    }
    if (!mask)
        return ColorWithWeight(callerLocked, destination, coverage, nullptr, place, a, invert, mode,
                               [b](int g, int) { return (g * b) >> 8; });
    return ColorWithWeight(callerLocked, destination, coverage, mask, place, a, invert, mode,
                           [b](int g, int m) { return (m * g * b) >> 16; });
}

// --- CompositeTileHard -----------------------------------------------------------------------

int CompositeTileHardBody(bool callerLocked, CTile* destination, CTile* source, CTile* mask,
                          const CIntRect& rect, CIntPoint offset, int a, int t)
{
    const Placement place = Place(rect, offset);
    if (place.IsEmpty() || a < 128)
        return 1;
    if (source->IsSolid() && source->GetSolidValue() == t)
        return 1;
    if (mask && mask->IsSolid())
    {
        // One test for the whole tile.
        if (T(mask->GetSolidValue(), a) <= 127)
            return 1;
        mask = nullptr;
    }
    bool testIndex = t >= 0 && t <= 255 && !source->IsSolid();
    if (!testIndex && !mask)
        return CompositeWithRule(callerLocked, destination, source, nullptr, place, CopyRule{});
    if (!mask)
        return CompositeWithRule(callerLocked, destination, source, nullptr, place,
                                 [t](int d, int s, int) { return s != t ? s : d; });
    // The effective mask value passes above 127.
    const std::uint8_t* tm = ProductTable() + (a << 8);
    if (!testIndex)
    {
        if (a == 255)
            return CompositeWithRule(callerLocked, destination, source, mask, place,
                                     [](int d, int s, int m) { return m > 127 ? s : d; });
        return CompositeWithRule(callerLocked, destination, source, mask, place,
                                 [tm](int d, int s, int m) { return tm[m] > 127 ? s : d; });
    }
    return CompositeWithRule(callerLocked, destination, source, mask, place,
                             [tm, t](int d, int s, int m)
                             { return s != t && tm[m] > 127 ? s : d; });
}

} // namespace

int CompositeTile(CTile* destination, CTile* source, CTile* mask, const CIntRect& rect,
                  CIntPoint offset, std::uint8_t a, std::uint8_t b, BlendMode mode,
                  PlaneLocking locking)
{
    if (!IsKnownMode(mode))
        return 1;
    int result = CompositeTileBody(locking == PLANES_LOCKED_BY_CALLER, destination, source, mask,
                                   rect, offset, a, b, mode);
    destination->MarkDirty();
    return result;
}

int CompositeColorTile(CTile* destination, CTile* coverage, CTile* mask, const CIntRect& rect,
                       CIntPoint offset, std::uint8_t a, std::uint8_t b, int invert, BlendMode mode,
                       PlaneLocking locking)
{
    if (!IsKnownMode(mode))
        return 1;
    int result = CompositeColorTileBody(locking == PLANES_LOCKED_BY_CALLER, destination, coverage,
                                        mask, rect, offset, a, b, invert, mode);
    destination->MarkDirty();
    return result;
}

int CompositeTileHard(CTile* destination, CTile* source, CTile* mask, const CIntRect& rect,
                      CIntPoint offset, std::uint8_t a, int t, PlaneLocking locking)
{
    int result = CompositeTileHardBody(locking == PLANES_LOCKED_BY_CALLER, destination, source,
                                       mask, rect, offset, a, t);
    destination->MarkDirty();
    return result;
}

std::uint8_t BlendPixel(std::uint8_t d, std::uint8_t s, BlendMode mode, std::uint8_t m)
{
    int blended = T(s, m) + T(d, 255 - m);
    int scaled = T(s, m);
    int v;
    switch (mode)
    {
    case BLEND_MODE_BLEND:
        v = blended;
        break;
    case BLEND_MODE_ADD:
        v = d + scaled;
        break;
    case BLEND_MODE_SUBTRACT:
        v = d - scaled;
        break;
    case BLEND_MODE_DIFFERENCE:
        // The old value minus the blended one, not the absolute difference.
        v = d - blended;
        break;
    case BLEND_MODE_MULTIPLY:
        v = T(d, scaled + 255 - m);
        break;
    case BLEND_MODE_MINIMUM:
        v = std::min<int>(d, blended);
        break;
    case BLEND_MODE_MAXIMUM:
        v = std::max<int>(d, blended);
        break;
    default:
        v = d;
        break;
    }
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}
