#include "kiln/paint/brush_dynamics.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/color_values.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/paint_random.h"
#include "kiln/paint/tablet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

constexpr double PI = 3.14159265358979323846;
// Products of 16-bit colour ranges and tablet pressures leave 32 bits.
using Wide = long long;
constexpr Wide K = 65535;

struct CRow
{
    Wide p, s, h, v, r;
};

// The row's entries, with the mouse's speed standing in for pressure where asked.
CRow RowOf(const CBrushDescriptor& d, int target, const CDynamicsInput& in, bool speedFallback)
{
    CRow row{d.GetDynamics(target, DYN_SOURCE_PRESSURE), d.GetDynamics(target, DYN_SOURCE_SPEED),
             d.GetDynamics(target, DYN_SOURCE_HORIZONTAL),
             d.GetDynamics(target, DYN_SOURCE_VERTICAL), d.GetDynamics(target, DYN_SOURCE_RANDOM)};
    if (speedFallback && (!in.tablet || in.rawPressure == 0) && row.s == 0)
        row.s = row.p;
    return row;
}

CDynamicsInput SampleInput(int pressure, int speed, int horizontal, int vertical,
                           int pressureRange, int rawPressure)
{
    CDynamicsInput in;
    in.pressure = pressure;
    in.speed = speed;
    in.horizontal = horizontal;
    in.vertical = vertical;
    in.pressureRange = pressureRange;
    in.rawPressure = rawPressure;
    in.tablet = IsTabletActive();
    return in;
}

bool HasPressure(const CDynamicsInput& in)
{
    return in.pressureRange != 0 && in.pressure != 0;
}

Wide DrawBelow(DynamicsRandom draw, Wide n)
{
    return n != 0 ? draw() % n : 0;
}

Wide Clamp(Wide v, Wide low, Wide high)
{
    return std::max(low, std::min(high, v));
}

std::uint8_t ComputeByteDynamic(const CBrushDescriptor& d, int param, int target,
                                const CDynamicsInput& in, DynamicsRandom draw)
{
    CRow row = RowOf(d, target, in, true);
    Wide base = static_cast<std::uint8_t>(static_cast<Wide>(d.GetParam(param)) * 255 / 100);
    Wide p = HasPressure(in) ? in.pressure * ((255 - base) * row.p / 100) / in.pressureRange : 0;
    Wide sp = (base * row.s / 100) * in.speed / 255;
    Wide hz = (base * row.h / 100) * std::abs(in.horizontal) / 100;
    Wide vt = (base * row.v / 100) * std::abs(in.vertical) / 100;
    Wide rnd = DrawBelow(draw, (255 - base) * row.r / 100);
    return static_cast<std::uint8_t>(Clamp(base + p - sp + rnd - hz - vt, 0, 255));
}

} // namespace

int ComputeSizeVariant(const CBrushDescriptor& d, const CDynamicsInput& in, DynamicsRandom draw)
{
    bool angleOnly = d.HasAngleOnlyDynamics();
    CRow row = RowOf(d, angleOnly ? DYN_TARGET_ANGLE : DYN_TARGET_SIZE, in, true);
    Wide n = static_cast<Wide>(d.GetParam(BRUSH_PARAM_NUM_SIZES)) - 1;
    Wide rnd = DrawBelow(draw, n * row.r / 100);
    Wide t = 0;
    if (in.pressureRange != 0 && in.rawPressure != 0)
    {
        t = in.pressure * (n * row.p / 100) / in.pressureRange;
        if (!angleOnly)
            t = n * row.p / 100 - t;
    }
    Wide u = 0;
    Wide v = 0;
    if (angleOnly)
    {
        Wide dx = in.horizontal * row.h;
        Wide dy = in.vertical * row.v;
        if (dx != 0 || dy != 0)
        {
            // The stroke direction folded into a half turn picks the rotation.
            double theta = std::fmod(std::atan2(static_cast<double>(-dy),
                                                static_cast<double>(dx)) + 2.0 * PI, PI);
            v = static_cast<Wide>(theta / PI * static_cast<double>(n));
        }
    }
    else
    {
        u = n * row.v / 100 * std::abs(in.vertical) / 100;
        v = n * row.h / 100 * std::abs(in.horizontal) / 100;
    }
    Wide index = rnd + t + u + v + (n * row.s / 100) * in.speed / 255;
    return static_cast<int>(std::max<Wide>(0, std::min(n, index)));
}

std::uint8_t ComputeConcentration(const CBrushDescriptor& d, const CDynamicsInput& in,
                                  DynamicsRandom draw)
{
    return ComputeByteDynamic(d, BRUSH_PARAM_CONCENTRATION, DYN_TARGET_CONCENTRATION, in, draw);
}

std::uint8_t ComputeBlackness(const CBrushDescriptor& d, const CDynamicsInput& in,
                              DynamicsRandom draw)
{
    return ComputeByteDynamic(d, BRUSH_PARAM_BLACKNESS, DYN_TARGET_BLACKNESS, in, draw);
}

CRealPoint ComputeScatter(const CBrushDescriptor& d, const CDynamicsInput& in, int range,
                          DynamicsRandom draw)
{
    CRow row = RowOf(d, DYN_TARGET_SCATTER, in, true);
    Wide f = range;
    Wide p = HasPressure(in) ? in.pressure * (f * row.p / 100) / in.pressureRange : 0;
    Wide rnd = DrawBelow(draw, f * row.r / 100);
    Wide u = p + rnd - in.speed * (f * row.s / 100) / 255 -
             f * row.h / 100 * std::abs(in.horizontal) / 100 -
             f * row.v / 100 * std::abs(in.vertical) / 100;
    u = std::max<Wide>(0, std::min(f, u));
    if (u == 0)
        return CRealPoint(0.0, 0.0);
    double x = static_cast<double>(draw() % u) - u / 2.0;
    double y = static_cast<double>(draw() % u) - u / 2.0;
    return CRealPoint(x, y);
}

void ComputeDabColor(const CBrushDescriptor& d, std::uint16_t* out, const CColor& strokeColor,
                     int colorMode, const CDynamicsInput& in, DynamicsRandom draw)
{
    if (!d.HasColorDynamics() || colorMode == COLOR_MODE_INDEXED)
    {
        for (int i = 0; i < 4; ++i)
            out[i] = strokeColor.m_values[i];
        return;
    }
    std::uint16_t h16 = 0;
    std::uint16_t l16 = 0;
    std::uint16_t s16 = 0;
    ColorToHlsValues(colorMode, strokeColor, &h16, &l16, &s16);
    Wide H = h16;
    Wide L = l16;
    Wide S = s16;
    Wide h = std::abs(static_cast<Wide>(in.horizontal));
    Wide v = std::abs(static_cast<Wide>(in.vertical));

    CRow hue = RowOf(d, DYN_TARGET_HUE, in, true);
    Wide X = hue.r * K / 100;
    Wide rnd = X != 0 ? draw() % X - X / 2 : 0;
    rnd += 65536;
    Wide p = HasPressure(in) ? in.pressure * (hue.p * K / 100) / in.pressureRange : 0;
    Wide sp = in.speed * (hue.s * K / 100) / 255;
    Wide hz = (hue.h * K / 100) * h / 100;
    Wide vt = (hue.v * K / 100) * v / 100;
    Wide newH = (H + p + rnd + vt + hz + sp) % 65536;

    CRow sat = RowOf(d, DYN_TARGET_SATURATION, in, false);
    X = sat.r * K / 100;
    rnd = X != 0 ? draw() % X : 0;
    p = HasPressure(in) ? in.pressure * (sat.p * K / 100) / in.pressureRange : 0;
    sp = -(in.speed * (sat.s * K / 100) / 255);
    hz = -((sat.h * K / 100) * h / 100);
    vt = -((sat.v * K / 100) * v / 100);
    Wide newS = Clamp(S + p + rnd + vt + hz + sp, 0, 65535);

    CRow light = RowOf(d, DYN_TARGET_LIGHTNESS, in, false);
    X = light.r * K / 100;
    rnd = X != 0 ? draw() % X - X / 2 : 0;
    // Pressure darkens in proportion to the lightness; speed and direction lighten.
    p = HasPressure(in) ? -(in.pressure * (L * light.p / 100) / in.pressureRange) : 0;
    sp = in.speed * ((K - L) * light.s / 100) / 255;
    hz = ((K - L) * light.h / 100) * h / 100;
    vt = ((K - L) * light.v / 100) * v / 100;
    Wide newL = Clamp(L + vt + hz + sp + p + rnd, 0, 65535);

    CColor hls(static_cast<std::uint16_t>(newH), static_cast<std::uint16_t>(newL),
               static_cast<std::uint16_t>(newS), static_cast<std::uint16_t>(0));
    CColor converted;
    ConvertColor(COLOR_MODE_HLS, hls, colorMode, &converted);
    for (int i = 0; i < 4; ++i)
        out[i] = converted.m_values[i];
}

// --- the nib's dynamics ------------------------------------------------------------------------

int CBrushNib::DynamicSizeVariant(int pressure, int speed, int horizontal, int vertical,
                                  int pressureRange, int rawPressure)
{
    return ComputeSizeVariant(
        *m_descriptor,
        SampleInput(pressure, speed, horizontal, vertical, pressureRange, rawPressure),
        NextPaintRandom);
}

std::uint8_t CBrushNib::DynamicConcentration(int pressure, int speed, int horizontal,
                                             int vertical, int pressureRange, int rawPressure)
{
    return ComputeConcentration(
        *m_descriptor,
        SampleInput(pressure, speed, horizontal, vertical, pressureRange, rawPressure),
        NextPaintRandom);
}

std::uint8_t CBrushNib::DynamicBlackness(int pressure, int speed, int horizontal, int vertical,
                                         int pressureRange, int rawPressure)
{
    return ComputeBlackness(
        *m_descriptor,
        SampleInput(pressure, speed, horizontal, vertical, pressureRange, rawPressure),
        NextPaintRandom);
}

CRealPoint CBrushNib::DynamicScatter(int pressure, int speed, int horizontal, int vertical,
                                     int pressureRange, int range, int rawPressure)
{
    return ComputeScatter(
        *m_descriptor,
        SampleInput(pressure, speed, horizontal, vertical, pressureRange, rawPressure), range,
        NextPaintRandom);
}

void CBrushNib::DynamicColor(std::uint16_t* out, const CColor& strokeColor, int colorMode,
                             int pressure, int speed, int horizontal, int vertical,
                             int pressureRange, int rawPressure)
{
    ComputeDabColor(*m_descriptor, out, strokeColor, colorMode,
                    SampleInput(pressure, speed, horizontal, vertical, pressureRange, rawPressure),
                    NextPaintRandom);
}
