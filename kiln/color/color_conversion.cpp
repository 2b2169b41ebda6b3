#include "kiln/color/color_conversion.h"

#include "kiln/color/color_table.h"
#include "kiln/color/separation_tables.h"

#include <algorithm>
#include <cstdint>

using u16 = std::uint16_t;

namespace
{

u16 ToU16(std::int64_t v)
{
    return static_cast<u16>(v);
}

// The hue of RgbToHsb and Rgb16ToHsb, by the order of the three values.
u16 HsbHue(std::int64_t r, std::int64_t g, std::int64_t b)
{
    if (g <= r)
    {
        if (b <= g)
            return ToU16((g - b) * HUE_60 / (r - b));
        if (b <= r)
            return ToU16(HUE_FULL_TURN - (b - g) * HUE_60 / (r - g));
        return ToU16(HUE_240 + (r - g) * HUE_60 / (b - g));
    }
    if (b >= g)
        return ToU16(HUE_240 - (g - r) * HUE_60 / (b - r));
    if (b <= r)
        return ToU16(HUE_120 - (r - b) * HUE_60 / (g - b));
    return ToU16(HUE_120 + (b - r) * HUE_60 / (g - r));
}

// The hue steps of RgbToHls and Rgb16ToHls.
u16 HlsHue(std::int64_t r, std::int64_t g, std::int64_t b, std::int64_t max, std::int64_t min)
{
    std::int64_t span = max - min;
    std::int64_t rc = (max - r) * HUE_60 / span;
    std::int64_t gc = (max - g) * HUE_60 / span;
    std::int64_t bc = (max - b) * HUE_60 / span;
    std::int64_t h;
    if (r == max)
        h = bc - gc;
    else if (g == max)
        h = HUE_120 + rc - bc;
    else
        h = HUE_240 + gc - rc;
    if (h < 0)
        h += HUE_FULL_TURN;
    return ToU16(h);
}

// The pure hue of HsbToRgb for full = 255 (8-bit) or 65535 (16-bit). Sector 6 (hues 65532 to
// 65534) is taken as sector 5, and a hue just below a sector's start formula (21844, 32766,
// 43688 and the like, where 10922 per sector falls short) counts from that start, so no
// unsigned difference wraps.
void PureHue(std::uint32_t h, std::uint32_t full, std::uint32_t* r, std::uint32_t* g,
             std::uint32_t* b)
{
    if (h == HUE_FULL_TURN)
        h = 0;
    std::uint32_t sector = std::min<std::uint32_t>(h / HUE_60, 5);
    auto ramp = [h, full](std::uint32_t start)
    { return h > start ? (h - start) * full / HUE_60 : 0u; };
    switch (sector)
    {
    case 0:
        *r = full, *g = h * full / HUE_60, *b = 0;
        break;
    case 1:
        *r = full - std::min(full, ramp(HUE_60)), *g = full, *b = 0;
        break;
    case 2:
        *r = 0, *g = full, *b = std::min(full, ramp(HUE_120));
        break;
    case 3:
        *r = 0, *g = full - std::min(full, ramp(HUE_180)), *b = full;
        break;
    case 4:
        *r = std::min(full, ramp(HUE_240)), *g = 0, *b = full;
        break;
    default:
        *r = full, *g = 0, *b = full - std::min(full, ramp(HUE_300));
        break;
    }
}

void HsbToRgbScaled(u16 h, u16 s, u16 v, std::uint32_t full, u16* r, u16* g, u16* b)
{
    std::uint32_t pr, pg, pb;
    PureHue(h, full, &pr, &pg, &pb);
    std::uint32_t sat = s, value = v;
    auto shade = [sat, value, full](std::uint32_t c)
    {
        std::uint64_t tinted =
            (std::uint64_t(sat) * c + std::uint64_t(full) * (65535 - sat)) / 65535;
        return static_cast<u16>(value * tinted / 65535);
    };
    *r = shade(pr);
    *g = shade(pg);
    *b = shade(pb);
}

// One routine per ordered pair of modes 0..8, on four 16-bit channels.
using PairFn = void (*)(const u16* s, u16* d);

void Widen3(u16* d)
{
    for (int i = 0; i < 3; ++i)
        d[i] = WidenChannel(d[i]);
}

void Widen4(u16* d)
{
    for (int i = 0; i < 4; ++i)
        d[i] = WidenChannel(d[i]);
}

// From RGB.
void RgbCmyk(const u16* s, u16* d)
{
    RgbToCmyk(s[0], s[1], s[2], &d[0], &d[1], &d[2], &d[3]);
}
void RgbGray(const u16* s, u16* d)
{
    RgbToGray(s[0], s[1], s[2], &d[0]);
}
void RgbHls(const u16* s, u16* d)
{
    RgbToHls(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void RgbHsb(const u16* s, u16* d)
{
    RgbToHsb(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void RgbYiq(const u16* s, u16* d)
{
    RgbToYiq(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void RgbRgb16(const u16* s, u16* d)
{
    for (int i = 0; i < 3; ++i)
        d[i] = WidenChannel(s[i]);
}
void RgbCmyk16(const u16* s, u16* d)
{
    RgbCmyk(s, d);
    Widen4(d);
}
void RgbGray16(const u16* s, u16* d)
{
    RgbGray(s, d);
    d[0] = WidenChannel(d[0]);
}

// From CMYK.
void CmykRgb(const u16* s, u16* d)
{
    CmykToRgb(s[0], s[1], s[2], s[3], &d[0], &d[1], &d[2]);
}
void CmykGray(const u16* s, u16* d)
{
    CmykToGray(s[0], s[1], s[2], s[3], &d[0]);
}
void CmykHls(const u16* s, u16* d)
{
    CmykToHls(s[0], s[1], s[2], s[3], &d[0], &d[1], &d[2]);
}
void CmykHsb(const u16* s, u16* d)
{
    u16 rgb[3];
    CmykToRgb(s[0], s[1], s[2], s[3], &rgb[0], &rgb[1], &rgb[2]);
    RgbToHsb(rgb[0], rgb[1], rgb[2], &d[0], &d[1], &d[2]);
}
void CmykYiq(const u16* s, u16* d)
{
    CmykToYiq(s[0], s[1], s[2], s[3], &d[0], &d[1], &d[2]);
}
void CmykRgb16(const u16* s, u16* d)
{
    CmykRgb(s, d);
    Widen3(d);
}
void CmykCmyk16(const u16* s, u16* d)
{
    for (int i = 0; i < 4; ++i)
        d[i] = WidenChannel(s[i]);
}
void CmykGray16(const u16* s, u16* d)
{
    CmykGray(s, d);
    d[0] = WidenChannel(d[0]);
}

// From grey.
void GrayRgb(const u16* s, u16* d)
{
    GrayToRgb(s[0], &d[0], &d[1], &d[2]);
}
void GrayCmyk(const u16* s, u16* d)
{
    RgbToCmyk(s[0], s[0], s[0], &d[0], &d[1], &d[2], &d[3]);
}
void GrayHls(const u16* s, u16* d)
{
    RgbToHls(s[0], s[0], s[0], &d[0], &d[1], &d[2]);
}
void GrayHsb(const u16* s, u16* d)
{
    RgbToHsb(s[0], s[0], s[0], &d[0], &d[1], &d[2]);
}
void GrayYiq(const u16* s, u16* d)
{
    GrayToYiq(s[0], &d[0], &d[1], &d[2]);
}
void GrayRgb16(const u16* s, u16* d)
{
    GrayRgb(s, d);
    Widen3(d);
}
void GrayCmyk16(const u16* s, u16* d)
{
    GrayCmyk(s, d);
    Widen4(d);
}
void GrayGray16(const u16* s, u16* d)
{
    d[0] = WidenChannel(s[0]);
}

// From HLS.
void HlsRgb(const u16* s, u16* d)
{
    HlsToRgb(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void HlsCmyk(const u16* s, u16* d)
{
    HlsToCmyk(s[0], s[1], s[2], &d[0], &d[1], &d[2], &d[3]);
}
void HlsGray(const u16* s, u16* d)
{
    u16 rgb[3];
    HlsToRgb(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToGray(rgb[0], rgb[1], rgb[2], &d[0]);
}
void HlsHsb(const u16* s, u16* d)
{
    u16 rgb[3];
    HlsToRgb(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToHsb(rgb[0], rgb[1], rgb[2], &d[0], &d[1], &d[2]);
}
void HlsYiq(const u16* s, u16* d)
{
    u16 rgb[3];
    HlsToRgb(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToYiq(rgb[0], rgb[1], rgb[2], &d[0], &d[1], &d[2]);
}
void HlsRgb16(const u16* s, u16* d)
{
    HlsToRgb16(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void HlsCmyk16(const u16* s, u16* d)
{
    u16 rgb[3];
    HlsToRgb16(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToCmyk(NarrowChannel(rgb[0]), NarrowChannel(rgb[1]), NarrowChannel(rgb[2]), &d[0], &d[1],
              &d[2], &d[3]);
    Widen4(d);
}
void HlsGray16(const u16* s, u16* d)
{
    u16 rgb[3];
    HlsToRgb16(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    Rgb16ToGray16(rgb[0], rgb[1], rgb[2], &d[0]);
}

// From HSB.
void HsbRgb(const u16* s, u16* d)
{
    HsbToRgb(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void HsbCmyk(const u16* s, u16* d)
{
    u16 rgb[3];
    HsbToRgb(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToCmyk(rgb[0], rgb[1], rgb[2], &d[0], &d[1], &d[2], &d[3]);
}
void HsbGray(const u16* s, u16* d)
{
    u16 rgb[3];
    HsbToRgb(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToGray(rgb[0], rgb[1], rgb[2], &d[0]);
}
void HsbHls(const u16* s, u16* d)
{
    u16 rgb[3];
    HsbToRgb(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToHls(rgb[0], rgb[1], rgb[2], &d[0], &d[1], &d[2]);
}
void HsbYiq(const u16* s, u16* d)
{
    u16 rgb[3];
    HsbToRgb(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToYiq(rgb[0], rgb[1], rgb[2], &d[0], &d[1], &d[2]);
}
void HsbRgb16(const u16* s, u16* d)
{
    HsbToRgb16(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void HsbCmyk16(const u16* s, u16* d)
{
    u16 rgb[3];
    HsbToRgb16(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToCmyk(NarrowChannel(rgb[0]), NarrowChannel(rgb[1]), NarrowChannel(rgb[2]), &d[0], &d[1],
              &d[2], &d[3]);
    Widen4(d);
}
void HsbGray16(const u16* s, u16* d)
{
    u16 rgb[3];
    HsbToRgb16(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    Rgb16ToGray16(rgb[0], rgb[1], rgb[2], &d[0]);
}

// From YIQ.
void YiqRgb(const u16* s, u16* d)
{
    YiqToRgb(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void YiqCmyk(const u16* s, u16* d)
{
    YiqToCmyk(s[0], s[1], s[2], &d[0], &d[1], &d[2], &d[3]);
}
void YiqGray(const u16* s, u16* d)
{
    YiqToGray(s[0], s[1], s[2], &d[0]);
}
void YiqHls(const u16* s, u16* d)
{
    u16 rgb[3];
    YiqToRgb(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToHls(rgb[0], rgb[1], rgb[2], &d[0], &d[1], &d[2]);
}
void YiqHsb(const u16* s, u16* d)
{
    u16 rgb[3];
    YiqToRgb(s[0], s[1], s[2], &rgb[0], &rgb[1], &rgb[2]);
    RgbToHsb(rgb[0], rgb[1], rgb[2], &d[0], &d[1], &d[2]);
}
void YiqRgb16(const u16* s, u16* d)
{
    YiqRgb(s, d);
    Widen3(d);
}
void YiqCmyk16(const u16* s, u16* d)
{
    YiqCmyk(s, d);
    Widen4(d);
}
void YiqGray16(const u16* s, u16* d)
{
    YiqGray(s, d);
    d[0] = WidenChannel(d[0]);
}

// From RGB16.
void Rgb16Rgb(const u16* s, u16* d)
{
    for (int i = 0; i < 3; ++i)
        d[i] = NarrowChannel(s[i]);
}
void Rgb16Cmyk(const u16* s, u16* d)
{
    RgbToCmyk(NarrowChannel(s[0]), NarrowChannel(s[1]), NarrowChannel(s[2]), &d[0], &d[1], &d[2],
              &d[3]);
}
void Rgb16Gray(const u16* s, u16* d)
{
    RgbToGray(NarrowChannel(s[0]), NarrowChannel(s[1]), NarrowChannel(s[2]), &d[0]);
}
void Rgb16Hls(const u16* s, u16* d)
{
    Rgb16ToHls(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void Rgb16Hsb(const u16* s, u16* d)
{
    Rgb16ToHsb(s[0], s[1], s[2], &d[0], &d[1], &d[2]);
}
void Rgb16Yiq(const u16* s, u16* d)
{
    RgbToYiq(NarrowChannel(s[0]), NarrowChannel(s[1]), NarrowChannel(s[2]), &d[0], &d[1], &d[2]);
}
void Rgb16Cmyk16(const u16* s, u16* d)
{
    Rgb16Cmyk(s, d);
    Widen4(d);
}
void Rgb16Gray16(const u16* s, u16* d)
{
    Rgb16ToGray16(s[0], s[1], s[2], &d[0]);
}

// From CMYK16: every chain narrows first.
void Cmyk16Rgb(const u16* s, u16* d)
{
    CmykToRgb(NarrowChannel(s[0]), NarrowChannel(s[1]), NarrowChannel(s[2]), NarrowChannel(s[3]),
              &d[0], &d[1], &d[2]);
}
void Cmyk16Cmyk(const u16* s, u16* d)
{
    for (int i = 0; i < 4; ++i)
        d[i] = NarrowChannel(s[i]);
}
void Cmyk16Gray(const u16* s, u16* d)
{
    CmykToGray(NarrowChannel(s[0]), NarrowChannel(s[1]), NarrowChannel(s[2]), NarrowChannel(s[3]),
               &d[0]);
}
void Cmyk16Hls(const u16* s, u16* d)
{
    u16 rgb[3];
    Cmyk16Rgb(s, rgb);
    Rgb16ToHls(WidenChannel(rgb[0]), WidenChannel(rgb[1]), WidenChannel(rgb[2]), &d[0], &d[1],
               &d[2]);
}
void Cmyk16Hsb(const u16* s, u16* d)
{
    u16 rgb[3];
    Cmyk16Rgb(s, rgb);
    Rgb16ToHsb(WidenChannel(rgb[0]), WidenChannel(rgb[1]), WidenChannel(rgb[2]), &d[0], &d[1],
               &d[2]);
}
void Cmyk16Yiq(const u16* s, u16* d)
{
    // Widening and narrowing again in between leaves the 8-bit values as they were.
    u16 rgb[3];
    Cmyk16Rgb(s, rgb);
    RgbToYiq(rgb[0], rgb[1], rgb[2], &d[0], &d[1], &d[2]);
}
void Cmyk16Rgb16(const u16* s, u16* d)
{
    Cmyk16Rgb(s, d);
    Widen3(d);
}
void Cmyk16Gray16(const u16* s, u16* d)
{
    Cmyk16Gray(s, d);
    d[0] = WidenChannel(d[0]);
}

// From Gray16.
void Gray16Rgb(const u16* s, u16* d)
{
    GrayToRgb(NarrowChannel(s[0]), &d[0], &d[1], &d[2]);
}
void Gray16Cmyk(const u16* s, u16* d)
{
    u16 v = NarrowChannel(s[0]);
    RgbToCmyk(v, v, v, &d[0], &d[1], &d[2], &d[3]);
}
void Gray16Gray(const u16* s, u16* d)
{
    d[0] = NarrowChannel(s[0]);
}
void Gray16Hls(const u16* s, u16* d)
{
    u16 v = NarrowChannel(s[0]);
    RgbToHls(v, v, v, &d[0], &d[1], &d[2]);
}
void Gray16Hsb(const u16* s, u16* d)
{
    u16 v = NarrowChannel(s[0]);
    RgbToHsb(v, v, v, &d[0], &d[1], &d[2]);
}
void Gray16Yiq(const u16* s, u16* d)
{
    u16 v = NarrowChannel(s[0]);
    RgbToYiq(v, v, v, &d[0], &d[1], &d[2]);
}
void Gray16Rgb16(const u16* s, u16* d)
{
    d[0] = d[1] = d[2] = s[0];
}
void Gray16Cmyk16(const u16* s, u16* d)
{
    Gray16Cmyk(s, d);
    Widen4(d);
}

constexpr int CONVERTIBLE_MODES = 9;

// Rows are the source mode, columns the target; the diagonal is a copy in ConvertColorArray.
const PairFn g_pairTable[CONVERTIBLE_MODES][CONVERTIBLE_MODES] = {
    {nullptr, RgbCmyk, RgbGray, RgbHls, RgbHsb, RgbYiq, RgbRgb16, RgbCmyk16, RgbGray16},
    {CmykRgb, nullptr, CmykGray, CmykHls, CmykHsb, CmykYiq, CmykRgb16, CmykCmyk16, CmykGray16},
    {GrayRgb, GrayCmyk, nullptr, GrayHls, GrayHsb, GrayYiq, GrayRgb16, GrayCmyk16, GrayGray16},
    {HlsRgb, HlsCmyk, HlsGray, nullptr, HlsHsb, HlsYiq, HlsRgb16, HlsCmyk16, HlsGray16},
    {HsbRgb, HsbCmyk, HsbGray, HsbHls, nullptr, HsbYiq, HsbRgb16, HsbCmyk16, HsbGray16},
    {YiqRgb, YiqCmyk, YiqGray, YiqHls, YiqHsb, nullptr, YiqRgb16, YiqCmyk16, YiqGray16},
    {Rgb16Rgb, Rgb16Cmyk, Rgb16Gray, Rgb16Hls, Rgb16Hsb, Rgb16Yiq, nullptr, Rgb16Cmyk16,
     Rgb16Gray16},
    {Cmyk16Rgb, Cmyk16Cmyk, Cmyk16Gray, Cmyk16Hls, Cmyk16Hsb, Cmyk16Yiq, Cmyk16Rgb16, nullptr,
     Cmyk16Gray16},
    {Gray16Rgb, Gray16Cmyk, Gray16Gray, Gray16Hls, Gray16Hsb, Gray16Yiq, Gray16Rgb16, Gray16Cmyk16,
     nullptr},
};

bool IsConvertible(ColorMode mode)
{
    return mode >= 0 && mode < CONVERTIBLE_MODES;
}

} // namespace

void ConvertColorArray(ColorMode sourceMode, const u16* source, ColorMode targetMode, u16* target)
{
    if (!IsConvertible(sourceMode) || !IsConvertible(targetMode))
        return;
    if (sourceMode == targetMode)
    {
        std::copy(source, source + 4, target);
        return;
    }
    // Through a copy so that source and target may be the same array.
    u16 in[4] = {source[0], source[1], source[2], source[3]};
    g_pairTable[sourceMode][targetMode](in, target);
}

void ConvertColor(ColorMode sourceMode, const CColor& source, ColorMode targetMode, CColor* target)
{
    if (!target || !IsConvertible(sourceMode) || !IsConvertible(targetMode))
        return;
    u16 in[4], out[4];
    source.GetValues(in);
    target->GetValues(out);
    ConvertColorArray(sourceMode, in, targetMode, out);
    target->SetValues(out);
}

void RgbToGray(u16 r, u16 g, u16 b, u16* gray)
{
    *gray = ToU16((30 * r + 59 * g + 11 * b) / 100);
}

void RgbToHls(u16 r, u16 g, u16 b, u16* h, u16* l, u16* s)
{
    // Above 255 the saturation's divisor 510 - max - min could reach zero.
    r = std::min<u16>(r, 255);
    g = std::min<u16>(g, 255);
    b = std::min<u16>(b, 255);
    int max = std::max({r, g, b});
    int min = std::min({r, g, b});
    u16 lightness = ToU16(std::int64_t(max + min) * 65535 / 510);
    *l = lightness;
    if (max == min)
    {
        *h = 0;
        *s = 0;
        return;
    }
    if (lightness <= 32767)
        *s = ToU16(std::int64_t(max - min) * 65535 / (max + min));
    else
        *s = ToU16(std::int64_t(max - min) * 65535 / (510 - max - min));
    *h = HlsHue(r, g, b, max, min);
}

void Rgb16ToHls(u16 r, u16 g, u16 b, u16* h, u16* l, u16* s)
{
    std::int64_t max = std::max({r, g, b});
    std::int64_t min = std::min({r, g, b});
    u16 lightness = ToU16((max + min) * 65535 / 131070);
    *l = lightness;
    if (max == min)
    {
        *h = 0;
        *s = 0;
        return;
    }
    if (lightness <= 32767)
        *s = ToU16((max - min) * 65535 / (max + min));
    else
        *s = ToU16((max - min) * 65535 / (131070 - max - min));
    *h = HlsHue(r, g, b, max, min);
}

void RgbToHsb(u16 r, u16 g, u16 b, u16* h, u16* s, u16* v)
{
    if (r == g && g == b)
    {
        *v = ToU16(std::int64_t(r) * 65535 / 255);
        *h = 0;
        *s = 0;
        return;
    }
    std::int64_t max = std::max({r, g, b});
    std::int64_t min = std::min({r, g, b});
    *v = ToU16(max * 65535 / 255);
    *s = ToU16((max - min) * 65535 / max);
    *h = HsbHue(r, g, b);
}

void Rgb16ToHsb(u16 r, u16 g, u16 b, u16* h, u16* s, u16* v)
{
    if (r == g && g == b)
    {
        *v = r;
        *h = 0;
        *s = 0;
        return;
    }
    std::int64_t max = std::max({r, g, b});
    std::int64_t min = std::min({r, g, b});
    *v = ToU16(max);
    *s = ToU16((max - min) * 65535 / max);
    *h = HsbHue(r, g, b);
}

int HueSegment(int a, int b, int h)
{
    if (h > HUE_FULL_TURN)
        h -= HUE_FULL_TURN;
    if (h < 0)
        h += HUE_FULL_TURN;
    std::int64_t span = std::int64_t(b) - a;
    if (h < HUE_60)
        return static_cast<int>(a + span * h / HUE_60);
    if (h < HUE_180)
        return b;
    if (h < HUE_240)
        return static_cast<int>(a + span * (HUE_240 - h) / HUE_60);
    return a;
}

namespace
{

// m1 and m2 of HlsToRgb, unsigned.
void HlsBounds(u16 l, u16 s, int* m1, int* m2)
{
    std::uint32_t L = l, S = s, high;
    if (L <= 32767)
        high = L * (S + 65535) / 65535;
    else
        high = L + S - L * S / 65535;
    *m2 = static_cast<int>(high);
    *m1 = static_cast<int>(2 * L) - static_cast<int>(high);
}

} // namespace

void HlsToRgb(u16 h, u16 l, u16 s, u16* r, u16* g, u16* b)
{
    if (s == 0)
    {
        *r = *g = *b = ToU16(std::uint32_t(l) * 255 / 65535);
        return;
    }
    int m1, m2;
    HlsBounds(l, s, &m1, &m2);
    *r = ToU16(std::int64_t(HueSegment(m1, m2, h + HUE_120)) * 255 / 65535);
    *g = ToU16(std::int64_t(HueSegment(m1, m2, h)) * 255 / 65535);
    *b = ToU16(std::int64_t(HueSegment(m1, m2, h - HUE_120)) * 255 / 65535);
}

void HlsToRgb16(u16 h, u16 l, u16 s, u16* r, u16* g, u16* b)
{
    if (s == 0)
    {
        *r = *g = *b = l;
        return;
    }
    int m1, m2;
    HlsBounds(l, s, &m1, &m2);
    // The falling ramp starts 10923 steps before 43690 but divides by 10922, so it passes its
    // top by a few steps; held at full scale rather than wrapped to almost nothing.
    auto channel = [](int v) { return static_cast<u16>(std::clamp(v, 0, 65535)); };
    *r = channel(HueSegment(m1, m2, h + HUE_120));
    *g = channel(HueSegment(m1, m2, h));
    *b = channel(HueSegment(m1, m2, h - HUE_120));
}

void HsbToRgb(u16 h, u16 s, u16 v, u16* r, u16* g, u16* b)
{
    HsbToRgbScaled(h, s, v, 255, r, g, b);
}

void HsbToRgb16(u16 h, u16 s, u16 v, u16* r, u16* g, u16* b)
{
    HsbToRgbScaled(h, s, v, 65535, r, g, b);
}

void Rgb16ToGray16(u16 r, u16 g, u16 b, u16* gray)
{
    *gray = ToU16((30 * std::int64_t(r) + 59 * std::int64_t(g) + 11 * std::int64_t(b)) / 100);
}

void CmykToGray(u16 c, u16 m, u16 y, u16 k, u16* gray)
{
    u16 r, g, b;
    CmykToRgb(c, m, y, k, &r, &g, &b);
    RgbToGray(r, g, b, gray);
}

void CmykToHls(u16 c, u16 m, u16 y, u16 k, u16* h, u16* l, u16* s)
{
    u16 r, g, b;
    CmykToRgb(c, m, y, k, &r, &g, &b);
    RgbToHls(r, g, b, h, l, s);
}

void CmykToYiq(u16 c, u16 m, u16 y, u16 k, u16* yy, u16* i, u16* q)
{
    u16 r, g, b;
    CmykToRgb(c, m, y, k, &r, &g, &b);
    RgbToYiq(r, g, b, yy, i, q);
}

void HlsToCmyk(u16 h, u16 l, u16 s, u16* c, u16* m, u16* y, u16* k)
{
    u16 r, g, b;
    HlsToRgb(h, l, s, &r, &g, &b);
    RgbToCmyk(r, g, b, c, m, y, k);
}

void YiqToCmyk(u16 yy, u16 i, u16 q, u16* c, u16* m, u16* y, u16* k)
{
    u16 r, g, b;
    YiqToRgb(yy, i, q, &r, &g, &b);
    RgbToCmyk(r, g, b, c, m, y, k);
}

void YiqToGray(u16 yy, u16 i, u16 q, u16* gray)
{
    u16 r, g, b;
    YiqToRgb(yy, i, q, &r, &g, &b);
    RgbToGray(r, g, b, gray);
}

void GrayToRgb(u16 v, u16* r, u16* g, u16* b)
{
    *r = *g = *b = v;
}

void GrayToYiq(u16 v, u16* yy, u16* i, u16* q)
{
    RgbToYiq(v, v, v, yy, i, q);
}

std::uint8_t ColorToGrayByte(ColorMode mode, const CColor& color)
{
    CColor gray;
    ConvertColor(mode, color, COLOR_MODE_GRAY, &gray);
    return static_cast<std::uint8_t>(gray.GetChannel(0) & 255);
}

std::uint8_t ByteChannelsToGray(ColorMode mode, const std::uint8_t* bytes)
{
    u16 in[4] = {0, 0, 0, 0}, out[4] = {0, 0, 0, 0};
    int count = GetModeChannelCount(mode);
    for (int i = 0; i < count; ++i)
        in[i] = bytes[i];
    ConvertColorArray(mode, in, COLOR_MODE_GRAY, out);
    return static_cast<std::uint8_t>(out[0] & 255);
}

std::uint16_t WordChannelsToGray(ColorMode mode, const u16* values)
{
    u16 in[4] = {0, 0, 0, 0}, out[4] = {0, 0, 0, 0};
    int count = GetModeChannelCount(mode);
    for (int i = 0; i < count; ++i)
        in[i] = values[i];
    ConvertColorArray(mode, in, COLOR_MODE_GRAY, out);
    return out[0];
}

std::uint8_t PlanarBytesToGray(ColorMode mode, const std::uint8_t* const* planes)
{
    u16 in[4] = {0, 0, 0, 0}, out[4] = {0, 0, 0, 0};
    int count = GetModeChannelCount(mode);
    for (int i = 0; i < count; ++i)
        in[i] = *planes[i];
    ConvertColorArray(mode, in, COLOR_MODE_GRAY, out);
    return static_cast<std::uint8_t>(out[0] & 255);
}

void ColorToRgbValues(ColorMode mode, const CColor& color, int* r, int* g, int* b)
{
    CColor rgb;
    ConvertColor(mode, color, COLOR_MODE_RGB, &rgb);
    *r = rgb.GetChannel(0);
    *g = rgb.GetChannel(1);
    *b = rgb.GetChannel(2);
}

void ColorToHlsValues(ColorMode mode, const CColor& color, u16* h, u16* l, u16* s)
{
    CColor hls;
    ConvertColor(mode, color, COLOR_MODE_HLS, &hls);
    *h = hls.GetChannel(0);
    *l = hls.GetChannel(1);
    *s = hls.GetChannel(2);
}

void ChannelsToHls(ColorMode mode, const u16* values, u16* h, u16* l, u16* s)
{
    u16 in[4] = {0, 0, 0, 0}, out[4] = {0, 0, 0, 0};
    int count = GetModeChannelCount(mode);
    for (int i = 0; i < count; ++i)
        in[i] = values[i];
    ConvertColorArray(mode, in, COLOR_MODE_HLS, out);
    *h = out[0];
    *l = out[1];
    *s = out[2];
}

void RgbColorForMode(const CColor& rgb, int mode, const CColorTable* table, CColor* out)
{
    if (mode != COLOR_MODE_INDEXED)
    {
        ConvertColor(COLOR_MODE_RGB, rgb, static_cast<ColorMode>(mode), out);
        return;
    }
    const int index =
        table ? table->FindNearest(rgb.GetChannel(0), rgb.GetChannel(1), rgb.GetChannel(2)) : 0;
    out->SetChannel(0, static_cast<std::uint16_t>(index));
}
