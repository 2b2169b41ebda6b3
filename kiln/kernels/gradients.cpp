#include "kiln/kernels/gradients.h"

#include "kiln/operations/history_object.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{

// A double truncated to an int, with values no int can hold (and NaN) kept finite.
int Truncate(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
}

int ClampShape(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, 0, 255));
}

int OffsetFromMidpoint(int origin, int s, int e)
{
    long long v = static_cast<long long>(origin) - (static_cast<long long>(s) + e) / 2;
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace

void GradientAxisSetupAt(int level, CIntPoint tilePosition, CRealPoint start, CRealPoint end,
                         double* ux, double* uy, double* dx, double* dy, double* half,
                         CIntPoint* tileOffset)
{
    CIntPoint s = CIntPoint::FromRealPoint(CRealPoint::ScaleDownPow2(start, level));
    CIntPoint e = CIntPoint::FromRealPoint(CRealPoint::ScaleDownPow2(end, level));
    CIntPoint origin = CTiledImage::TileOrigin(tilePosition);
    // Wide: points of a damaged record saturate to the ends of int, and their sum would wrap.
    *tileOffset =
        CIntPoint(OffsetFromMidpoint(origin.x, s.x, e.x), OffsetFromMidpoint(origin.y, s.y, e.y));
    double ddx = static_cast<double>(e.x) - s.x;
    double ddy = static_cast<double>(e.y) - s.y;
    if (ddx > -1 && ddx < 1)
        ddx = 1;
    double r = ddy / (ddx + 0.0001);
    double n = std::sqrt(r * r + 1);
    double vx = 1 / n;
    double vy = r / n;
    if (ddx < 0)
    {
        vx = -vx;
        vy = -vy;
    }
    double hx = ddx / 2, hy = ddy / 2;
    double h =
        std::max({hx * vx + hy * vy, -hx * vx + hy * vy, -hx * vx - hy * vy, hx * vx - hy * vy});
    *ux = vx;
    *uy = vy;
    *dx = ddx;
    *dy = ddy;
    *half = h;
}

void GradientAxisSetup(CTileJob* job, CRealPoint start, CRealPoint end, double* ux, double* uy,
                       double* dx, double* dy, double* half, CIntPoint* tileOffset)
{
    GradientAxisSetupAt(job->GetLevel(), job->GetTilePos(), start, end, ux, uy, dx, dy, half,
                        tileOffset);
}

int GradientShapeValue(int shape, std::int32_t x, std::int32_t y, std::int32_t ux, std::int32_t uy,
                       double h, std::int32_t ex, std::int32_t ey)
{
    const long long X = x, Y = y;
    const double xi = static_cast<double>(x >> 10);
    const double yi = static_cast<double>(y >> 10);
    // Extents below one pixel (a drag along one axis) count as one pixel.
    const double a1 = std::max(ex >> 10, 1);
    const double b1 = std::max(ey >> 10, 1);
    const double a2 = std::max(ex >> 11, 1);
    const double b2 = std::max(ey >> 11, 1);
    const long long EX = std::max(ex, 1);
    const long long EY = std::max(ey, 1);
    switch (shape)
    {
    case GRADIENT_SHAPE_LINE:
    {
        if (!(h != 0))
            return 0;
        long long t = Truncate((static_cast<double>(uy * Y + ux * X)) / h);
        return ClampShape((t + 1024) >> 3);
    }
    case GRADIENT_SHAPE_ELLIPSE:
        return ClampShape(Truncate(255 * (xi * xi / (a2 * a2) + yi * yi / (b2 * b2))));
    case GRADIENT_SHAPE_RECTANGLE:
    {
        double a = static_cast<double>(std::llabs(Y * 2048)) / static_cast<double>(EY);
        double b = static_cast<double>(std::llabs(X * 2048)) / static_cast<double>(EX);
        return ClampShape(static_cast<long long>(Truncate(std::max(a, b))) >> 2);
    }
    case GRADIENT_SHAPE_CONE:
    {
        double rr = std::sqrt(yi * yi + xi * xi + 0.001);
        double w = std::acos(std::clamp(xi / rr, -1.0, 1.0)) / 6.28318;
        if (yi > 0)
            w = 1 - w;
        return ClampShape(Truncate(255 * w));
    }
    case GRADIENT_SHAPE_DIAMOND:
        return ClampShape((((std::llabs(Y) + std::llabs(X)) << 10) / (EY + EX)) >> 1);
    case GRADIENT_SHAPE_HYPERBOLA:
        return ClampShape(Truncate(255 * (xi * xi / (a1 * a1) - yi * yi / (b1 * b1))));
    case GRADIENT_SHAPE_PINCH:
        return ClampShape(Truncate(255 * std::abs(xi) * std::abs(yi) / (a1 * b1)));
    case GRADIENT_SHAPE_SATIN:
    {
        double p = xi / a1, q = yi / b1;
        return ClampShape(Truncate(255 * std::abs(std::sin(q) * (p - q) - std::cos(3 * p)) / 2));
    }
    case GRADIENT_SHAPE_FOLDS:
    {
        double p = xi / a1, q = yi / b1;
        double k = std::cos(3 * p * std::sin(p + std::sin(0.25)) * std::cos(p + q));
        double m = k * (p * std::sin(q) + q) / 2;
        return ClampShape(Truncate(255 * std::abs(std::sin(24 * p * q) * m)));
    }
    default:
        return 0;
    }
}
