// The gradient shapes: the axis of a gradient between two points at a tile's resolution level,
// and each pixel's position 0..255 in one of the nine shapes the gradient editor offers.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"

#include <cstdint>

class CTileJob;

enum GradientShape : std::int32_t
{
    GRADIENT_SHAPE_LINE = 0,
    GRADIENT_SHAPE_ELLIPSE = 1,
    GRADIENT_SHAPE_RECTANGLE = 2,
    GRADIENT_SHAPE_CONE = 3,
    GRADIENT_SHAPE_DIAMOND = 4,
    GRADIENT_SHAPE_HYPERBOLA = 5,
    GRADIENT_SHAPE_PINCH = 6,
    GRADIENT_SHAPE_SATIN = 7,
    GRADIENT_SHAPE_FOLDS = 8,
};

constexpr int GRADIENT_SHAPE_COUNT = 9;

// The axis of the gradient from start to end (full-resolution object pixels) on a level, and
// the offset of the tile's origin from the midpoint of the two points at that level.
void GradientAxisSetupAt(int level, CIntPoint tilePosition, CRealPoint start, CRealPoint end,
                         double* ux, double* uy, double* dx, double* dy, double* half,
                         CIntPoint* tileOffset);
void GradientAxisSetup(CTileJob* job, CRealPoint start, CRealPoint end, double* ux, double* uy,
                       double* dx, double* dy, double* half, CIntPoint* tileOffset);

// The position 0..255 of a pixel at (X, Y) / 1024 from the midpoint; UX, UY the unit direction
// times 1024, H the half length times 1024, EX and EY the extents times 1024. Extents below a
// pixel count as one pixel, and products are taken wide, so that no pixel of a level divides
// by zero or overflows. A shape outside 0..8 gives 0.
int GradientShapeValue(int shape, std::int32_t x, std::int32_t y, std::int32_t ux, std::int32_t uy,
                       double h, std::int32_t ex, std::int32_t ey);
