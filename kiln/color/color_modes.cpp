#include "kiln/color/color_modes.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/messages.h"
#include "kiln/resources/string_ids.h"

#include <algorithm>
#include <cstdlib>

namespace
{

const int g_modeChannelCounts[COLOR_MODE_COUNT] = {3, 4, 1, 3, 3, 3, 3, 4, 1, 1};

const unsigned g_modeNameIds[COLOR_MODE_COUNT] = {
    IDS_MODE_RGB, IDS_MODE_CMYK, IDS_MODE_GRAY, IDS_MODE_HLS,  IDS_MODE_HSB,
    IDS_MODE_YIQ, IDS_MODE_RGB,  IDS_MODE_CMYK, IDS_MODE_GRAY, IDS_MODE_INDEXED};

// First channel-name id of each mode; the mode's channels follow in order.
const unsigned g_channelNameIds[COLOR_MODE_COUNT] = {3066, 3069, 3073, 3077, 3080,
                                                     3074, 3066, 3069, 3073, IDS_MODE_INDEXED};

// Neutral I and Q of the YIQ encoding (RgbToYiq of any grey).
constexpr std::uint16_t YIQ_NEUTRAL = 32767;

bool IsValidMode(ColorMode mode)
{
    return mode >= 0 && mode < COLOR_MODE_COUNT;
}

CColor MakeColor(int c0, int c1, int c2, int c3)
{
    return CColor(c0, c1, c2, c3);
}

// Dialog-unit arithmetic is 32-bit with truncating division; products are formed wide so that
// stored values handed in by mistake cannot overflow.
std::int32_t Scale(std::int64_t v, std::int64_t multiplier, std::int64_t divisor)
{
    return static_cast<std::int32_t>(v * multiplier / divisor);
}

} // namespace

int GetModeChannelCount(ColorMode mode)
{
    return IsValidMode(mode) ? g_modeChannelCounts[mode] : 0;
}

int GetMaxChannelCount()
{
    return 4;
}

int GetModeChannelMaximum(ColorMode mode)
{
    switch (mode)
    {
    case COLOR_MODE_RGB:
    case COLOR_MODE_CMYK:
    case COLOR_MODE_GRAY:
    case COLOR_MODE_INDEXED:
        return 255;
    default:
        return 65535;
    }
}

void BoundColorToMode(CColor& color, ColorMode mode)
{
    int maximum = GetModeChannelMaximum(mode);
    for (int c = 0; c < GetModeChannelCount(mode); ++c)
        if (color.GetChannel(c) > maximum)
            color.SetChannel(c, static_cast<std::uint16_t>(maximum));
}

int GetColorModeName(ColorMode mode, char* buffer, int size)
{
    return LoadResString(IsValidMode(mode) ? g_modeNameIds[mode] : 0, buffer, size);
}

int GetChannelName(ColorMode mode, int channel, char* buffer, int size)
{
    if (!IsValidMode(mode) || channel < 0 || channel >= g_modeChannelCounts[mode])
    {
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return LoadResString(g_channelNameIds[mode] + static_cast<unsigned>(channel), buffer, size);
}

CColor MakeBlackColor(ColorMode mode)
{
    switch (mode)
    {
    case COLOR_MODE_CMYK:
        return MakeColor(0, 0, 0, 255);
    case COLOR_MODE_YIQ:
        return MakeColor(0, YIQ_NEUTRAL, YIQ_NEUTRAL, 0);
    case COLOR_MODE_CMYK16:
        return MakeColor(65535, 65535, 65535, 0);
    default:
        return CColor();
    }
}

CColor MakeWhiteColor(ColorMode mode)
{
    switch (mode)
    {
    case COLOR_MODE_RGB:
        return MakeColor(255, 255, 255, 0);
    case COLOR_MODE_GRAY:
        return MakeColor(255, 0, 0, 0);
    case COLOR_MODE_HLS:
        return MakeColor(0, 65535, 0, 0);
    case COLOR_MODE_HSB:
        return MakeColor(0, 0, 65535, 0);
    case COLOR_MODE_YIQ:
        return MakeColor(65535, YIQ_NEUTRAL, YIQ_NEUTRAL, 0);
    case COLOR_MODE_RGB16:
        return MakeColor(65535, 65535, 65535, 0);
    case COLOR_MODE_GRAY16:
        return MakeColor(65535, 0, 0, 0);
    default: // CMYK, CMYK16: no ink; Indexed 256 and other values: all 0
        return CColor();
    }
}

CColor MakeZeroColor(ColorMode)
{
    return CColor();
}

CColor MakePrimaryColor(ColorMode mode)
{
    switch (mode)
    {
    case COLOR_MODE_CMYK:
        return MakeColor(0, 0, 0, 255);
    case COLOR_MODE_INDEXED:
        return MakeColor(255, 0, 0, 0);
    default:
        return IsValidMode(mode) ? MakeWhiteColor(mode) : CColor();
    }
}

CColor MakeRedColor(ColorMode mode)
{
    CColor red(255, 0, 0, 0);
    CColor result;
    ConvertColor(COLOR_MODE_RGB, red, mode, &result);
    return result;
}

CColor& MakeZeroColorInPlace(CColor& color, ColorMode mode)
{
    color = MakeZeroColor(mode);
    return color;
}

CPointerList* GetColorListForMode(ColorMode mode)
{
    int count = GetModeChannelCount(mode);
    if (count <= 0)
        return nullptr;
    return &g_unitColorLists[count - 1];
}

void UiUnitsToColor(ColorMode mode, std::int32_t* values)
{
    switch (mode)
    {
    case COLOR_MODE_CMYK:
        for (int i = 0; i < 4; ++i)
            values[i] = Scale(values[i], 255, 100);
        break;
    case COLOR_MODE_HLS:
    case COLOR_MODE_HSB:
        values[0] = Scale(values[0], 65535, 359);
        values[1] = Scale(values[1], 65535, 100);
        values[2] = Scale(values[2], 65535, 100);
        break;
    case COLOR_MODE_YIQ:
        values[0] = Scale(values[0], 65535, 255);
        values[1] = Scale(std::int64_t(values[1]) + 153, 65535, 306);
        values[2] = Scale(std::int64_t(values[2]) + 132, 65535, 264);
        break;
    default:
        break;
    }
}

void ColorToUiUnits(ColorMode mode, std::int32_t* values)
{
    switch (mode)
    {
    case COLOR_MODE_CMYK:
        for (int i = 0; i < 4; ++i)
            values[i] = Scale(values[i], 100, 255);
        break;
    case COLOR_MODE_HLS:
    case COLOR_MODE_HSB:
        values[0] = Scale(values[0], 359, 65535);
        values[1] = Scale(values[1], 100, 65535);
        values[2] = Scale(values[2], 100, 65535);
        break;
    case COLOR_MODE_YIQ:
        values[0] = Scale(values[0], 255, 65535);
        values[1] = Scale(values[1], 306, 65535) - 153;
        values[2] = Scale(values[2], 264, 65535) - 132;
        break;
    default:
        break;
    }
}

namespace
{

void ConvertInPlace(ColorMode mode, CColor& color, void (*convert)(ColorMode, std::int32_t*))
{
    int count = GetModeChannelCount(mode);
    std::int32_t values[4] = {0, 0, 0, 0};
    for (int i = 0; i < count; ++i)
        values[i] = color.GetChannel(i);
    convert(mode, values);
    for (int i = 0; i < count; ++i)
        color.SetChannel(i, static_cast<std::uint16_t>(values[i]));
}

} // namespace

void UiUnitsToColorInPlace(ColorMode mode, CColor& color)
{
    ConvertInPlace(mode, color, UiUnitsToColor);
}

void ColorToUiUnitsInPlace(ColorMode mode, CColor& color)
{
    ConvertInPlace(mode, color, ColorToUiUnits);
}

int ComputeRgbDistance(int r1, int g1, int b1, int r2, int g2, int b2)
{
    auto clampByte = [](int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 255)); };
    std::uint16_t h1, s1, v1, h2, s2, v2;
    RgbToHsb(clampByte(r1), clampByte(g1), clampByte(b1), &h1, &s1, &v1);
    RgbToHsb(clampByte(r2), clampByte(g2), clampByte(b2), &h2, &s2, &v2);

    int d, e;
    if (h2 > h1)
    {
        d = h2 - h1;
        e = h1 + 65535 - h2;
    }
    else
    {
        d = h1 - h2;
        e = h2 + 65535 - h1;
    }
    int hue = std::min(d, e) * 1530 / 65535;
    int light = std::abs((r1 + g1 + b1) - (r2 + g2 + b2)) * 2 / 3;

    int m = std::min<int>(s1, s2);
    if (m > 26214)
        return hue;
    if (m < 13107)
        return light;
    int w = (m - 13107) * 255 / 13107;
    return ((255 - w) * light + w * hue) / 255;
}

int ComputeCmykDistance(int c1, int m1, int y1, int k1, int c2, int m2, int y2, int k2)
{
    auto channel = [](int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 255)); };
    std::uint16_t r1, g1, b1, r2, g2, b2;
    CmykToRgb(channel(c1), channel(m1), channel(y1), channel(k1), &r1, &g1, &b1);
    CmykToRgb(channel(c2), channel(m2), channel(y2), channel(k2), &r2, &g2, &b2);
    return ComputeRgbDistance(r1, g1, b1, r2, g2, b2);
}

int ComputeGrayDistance(int a, int b)
{
    return std::abs(a - b);
}

int RangeOfThree(int a, int b, int c)
{
    return std::max({a, b, c}) - std::min({a, b, c});
}
