#include "kiln/app/rulers.h"

#include "kiln/ui/window.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

constexpr int LABEL_HEIGHT = 9;
constexpr int LABEL_WIDTH = 50;
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

// v x 2^n for either sign of n.
long ScaleByPowerOfTwo(long v, int n)
{
    return n >= 0 ? v * (1L << n) : v >> -n;
}

void PixelTicks(int rel, int corner, int origin, int length, std::vector<RulerTick>* ticks)
{
    if (rel <= 0)
    {
        const int m = -rel;
        const long l = static_cast<long>(corner) - origin;
        const long step = 5L << m;
        const long major = 50L << m;
        long a = (l + step - 1) / step * step;
        const long last = a + (static_cast<long>(length) << m);
        for (; a <= last; a += step)
        {
            const int kind = a % major == 0         ? RULER_TICK_MAJOR
                             : a % (major / 2) == 0 ? RULER_TICK_MIDDLE
                                                    : RULER_TICK_MINOR;
            ticks->push_back({static_cast<int>((a - l) >> m), kind, a});
        }
        return;
    }
    // Magnified: every 8 screen pixels, a minor tick on each image pixel's edge.
    const long l = (static_cast<long>(corner) << rel) - (static_cast<long>(origin) << rel);
    const long onePixel = 1L << rel;
    long u = (l + 7) / 8 * 8;
    const long last = u + length;
    for (; u <= last; u += 8)
    {
        if (u % 64 == 0)
            ticks->push_back({static_cast<int>(u - l), RULER_TICK_MAJOR, u >> rel});
        else if (u % onePixel == 0)
            ticks->push_back({static_cast<int>(u - l), RULER_TICK_MINOR, 0});
    }
}

void UnitTicks(const RulerScale& scale, int corner, int origin, int length,
               std::vector<RulerTick>* ticks)
{
    const RulerUnitStep s = ComputeRulerUnitStep(scale);
    const long l = static_cast<long>(corner) - origin;
    long i = static_cast<long>(std::trunc(l / s.step)) + 1;
    long a = static_cast<long>(std::trunc(i * s.step));
    const long last = a + ScaleByPowerOfTwo(length, -scale.rel);
    for (; a <= last; ++i, a = static_cast<long>(std::trunc(i * s.step + 0.5)))
    {
        const int kind = i % s.majorEvery == 0    ? RULER_TICK_MAJOR
                         : i % s.middleEvery == 0 ? RULER_TICK_MIDDLE
                                                  : RULER_TICK_MINOR;
        const long label = kind == RULER_TICK_MAJOR ? i / s.majorEvery * s.multiplier : 0;
        ticks->push_back({static_cast<int>(ScaleByPowerOfTwo(a - l, scale.rel)), kind, label});
    }
}

int TickLength(int kind)
{
    return kind == RULER_TICK_MAJOR    ? RULER_BAND
           : kind == RULER_TICK_MIDDLE ? RULER_MIDDLE_LENGTH
                                       : RULER_MINOR_LENGTH;
}

void FillBand(CWindow& window, const CIntRect& band, const CIntRect& update)
{
    const CIntRect r = CIntRect::Intersect(band, update);
    if (r.IsNotEmpty())
        window.FillRectColor(r, WHITE);
}

} // namespace

RulerUnitStep ComputeRulerUnitStep(const RulerScale& scale)
{
    RulerUnitStep s{};
    if (scale.unit == RULER_CENTIMETRES)
        s = {scale.ppcm / 10, 1, 10, 5};
    else
        s = {scale.ppi / 8, 1, 8, 4};
    // A resolution of nothing still gives a step that ends the loop.
    if (!(s.step > 0))
        s.step = 1.0 / 1024;
    const double screenPerPixel = std::ldexp(1.0, scale.rel);
    while (screenPerPixel * s.step < 5)
    {
        s.step *= 2;
        s.multiplier *= 2;
    }
    return s;
}

void ComputeRulerTicks(const RulerScale& scale, int corner, int origin, int length,
                       std::vector<RulerTick>* ticks)
{
    ticks->clear();
    if (length < 0)
        return;
    if (scale.unit == RULER_PIXELS)
        PixelTicks(scale.rel, corner, origin, length, ticks);
    else
        UnitTicks(scale, corner, origin, length, ticks);
}

void DrawRulerBands(CWindow& window, const CIntRect& c, const CIntRect& update,
                    const RulerScale& scale, CIntPoint corner, CIntPoint origin)
{
    const int t = RULER_BAND;
    FillBand(window, CIntRect(c.left, c.top, c.left + t, c.bottom), update);
    FillBand(window, CIntRect(c.left, c.top, c.right, c.top + t), update);
    window.DrawLine(CIntPoint(c.left + t, c.top), CIntPoint(c.left + t, c.bottom), BLACK);
    window.DrawLine(CIntPoint(c.left, c.top + t), CIntPoint(c.right, c.top + t), BLACK);
    window.DrawLine(CIntPoint(c.left + t - 1, c.top), CIntPoint(c.left + t - 1, c.top + t - 1),
                    BLACK);
    window.DrawLine(CIntPoint(c.left, c.top + t - 1), CIntPoint(c.left + t - 1, c.top + t - 1),
                    BLACK);
    const int q = t * 3 / 5;
    window.DrawXorDottedLine(CIntPoint(c.left + q, c.top), CIntPoint(c.left + q, c.top + t - 2));
    window.DrawXorDottedLine(CIntPoint(c.left, c.top + q), CIntPoint(c.left + t - 2, c.top + q));

    std::vector<RulerTick> ticks;
    char text[24];
    ComputeRulerTicks(scale, corner.x, origin.x, c.Width() - t, &ticks);
    for (const RulerTick& tick : ticks)
    {
        const int x = c.left + t + tick.offset;
        window.DrawLine(CIntPoint(x, c.top + t), CIntPoint(x, c.top + t - TickLength(tick.kind)),
                        BLACK);
        if (tick.kind != RULER_TICK_MAJOR)
            continue;
        std::snprintf(text, sizeof text, "%ld", tick.label);
        window.DrawLabelText(text, CIntRect(x + 2, c.top, x + 2 + LABEL_WIDTH, c.top + 10), BLACK,
                             DT_LEFT | DT_SINGLELINE, false, false, LABEL_HEIGHT);
    }
    ComputeRulerTicks(scale, corner.y, origin.y, c.Height() - t, &ticks);
    for (const RulerTick& tick : ticks)
    {
        const int y = c.top + t + tick.offset;
        window.DrawLine(CIntPoint(c.left + t, y), CIntPoint(c.left + t - TickLength(tick.kind), y),
                        BLACK);
        if (tick.kind != RULER_TICK_MAJOR)
            continue;
        // Read downwards, one character a line; the narrow band leaves no room for a sign.
        std::snprintf(text, sizeof text, "%ld", std::labs(tick.label));
        for (int k = 0; text[k]; ++k)
        {
            const char one[2] = {text[k], 0};
            const int top = y + 3 + k * LABEL_HEIGHT;
            window.DrawLabelText(one, CIntRect(c.left + 2, top, c.left + 12, top + LABEL_HEIGHT),
                                 BLACK, DT_LEFT | DT_SINGLELINE, false, false, LABEL_HEIGHT);
        }
    }
}
