// The seven blend modes and the kernels that put one tile plane onto another: an object's
// channel onto a composite channel, a constant colour through a coverage plane, indexed planes
// without mixing, and single pixels of the gradient fills. Every opacity, mask, coverage and
// routing weight is a byte, 0 none and 255 full; all mixing goes through the product table.
#pragma once

#include "kiln/foundation/int_geometry.h"

#include <cstdint>

class CTile;

enum BlendMode : std::int32_t
{
    BLEND_MODE_BLEND = 0,
    BLEND_MODE_ADD = 1,
    BLEND_MODE_SUBTRACT = 2,
    BLEND_MODE_DIFFERENCE = 3,
    BLEND_MODE_MULTIPLY = 4,
    BLEND_MODE_MINIMUM = 5,
    BLEND_MODE_MAXIMUM = 6,
};

constexpr int BLEND_MODE_COUNT = 7;

// Who locks the planes. A kernel given the caller's locks locks and unlocks nothing, so that it
// may run on a worker thread: the caller has locked every plane it reads pixels of (a solid
// source, coverage or mask is read as its value and stays unlocked), has dropped the
// destination's file record, and leaves a destination unlocked only where it is solid, the
// span covers it whole and source and mask are solid or absent (that call then stays on the
// caller's thread: it makes the destination one value). A plane left unlocked otherwise makes
// the kernel return 0.
enum PlaneLocking
{
    PLANES_LOCKED_BY_KERNEL,
    PLANES_LOCKED_BY_CALLER,
};

// Placement shared by the tile kernels: rect lies in the source tile's own pixels (0..128), the
// offset is the source origin in destination pixels, and the mask is read at source
// coordinates. Only the destination side is clipped. Each kernel marks the destination dirty
// whatever happens (a mode outside 0..6 excepted, which does nothing at all) and returns 0 only
// when a tile cannot be locked, after unlocking what it locked and before writing a pixel.

// The source plane mixed into the destination; a is the routing weight of the source channel
// for this destination channel, b the combined channel and object opacity.
int CompositeTile(CTile* destination, CTile* source, CTile* mask, const CIntRect& rect,
                  CIntPoint offset, std::uint8_t a, std::uint8_t b, BlendMode mode,
                  PlaneLocking locking = PLANES_LOCKED_BY_KERNEL);

// The constant a painted through the source read as coverage (255 - coverage with the invert
// flag) at opacity b.
int CompositeColorTile(CTile* destination, CTile* coverage, CTile* mask, const CIntRect& rect,
                       CIntPoint offset, std::uint8_t a, std::uint8_t b, int invert, BlendMode mode,
                       PlaneLocking locking = PLANES_LOCKED_BY_KERNEL);

// Whole values copied without mixing (colour-table indexes): nothing below opacity 128, pixels
// equal to the transparent index t (-1 none) skipped, and with a mask only where the effective
// mask value is above 127.
int CompositeTileHard(CTile* destination, CTile* source, CTile* mask, const CIntRect& rect,
                      CIntPoint offset, std::uint8_t a, int t,
                      PlaneLocking locking = PLANES_LOCKED_BY_KERNEL);

// One pixel: old d, new s, weight m, mode 0..6.
std::uint8_t BlendPixel(std::uint8_t d, std::uint8_t s, BlendMode mode, std::uint8_t m);
