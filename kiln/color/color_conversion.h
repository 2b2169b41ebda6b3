// Conversion of colour values between the nine convertible colour modes, and the integer
// routines behind it that per-pixel code calls directly.
#pragma once

#include "kiln/color/color_modes.h"

class CColorTable;

#include <cstdint>

// Converts a colour of one mode into another. Nothing is written when either mode is outside
// 0..8 (Indexed 256 included); equal modes copy all four channels; otherwise only the target
// mode's channels are written, so callers pass a fresh colour.
void ConvertColor(ColorMode sourceMode, const CColor& source, ColorMode targetMode, CColor* target);
// The same on colours held as four 16-bit values.
void ConvertColorArray(ColorMode sourceMode, const std::uint16_t* source, ColorMode targetMode,
                       std::uint16_t* target);

// Base routines: 8-bit RGB channels 0..255 in; HLS, HSB and YIQ channels 0..65535 out.
void RgbToGray(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t* gray);
void RgbToHls(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t* h, std::uint16_t* l,
              std::uint16_t* s);
void RgbToHsb(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t* h, std::uint16_t* s,
              std::uint16_t* v);
void HlsToRgb(std::uint16_t h, std::uint16_t l, std::uint16_t s, std::uint16_t* r, std::uint16_t* g,
              std::uint16_t* b);
void HsbToRgb(std::uint16_t h, std::uint16_t s, std::uint16_t v, std::uint16_t* r, std::uint16_t* g,
              std::uint16_t* b);
// YIQ both ways inline: filters call them once a pixel.
inline void RgbToYiq(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t* y,
                     std::uint16_t* i, std::uint16_t* q)
{
    const int yy = (30 * r + 59 * g + 11 * b) / 100;
    const int ii = (60 * r - 28 * g - 32 * b) / 100;
    const int qq = (21 * r - 52 * g + 31 * b) / 100;
    *y = static_cast<std::uint16_t>(std::int64_t(yy) * 65535 / 255);
    *i = static_cast<std::uint16_t>(std::int64_t(ii + 153) * 65535 / 306);
    *q = static_cast<std::uint16_t>(std::int64_t(qq + 132) * 65535 / 264);
}
inline void YiqToRgb(std::uint16_t y, std::uint16_t i, std::uint16_t q, std::uint16_t* r,
                     std::uint16_t* g, std::uint16_t* b)
{
    const int yy = static_cast<int>(std::int64_t(y) * 255 / 65535);
    const int ii = static_cast<int>(std::int64_t(i) * 306 / 65535) - 153;
    const int qq = static_cast<int>(std::int64_t(q) * 264 / 65535) - 132;
    auto clamp = [](int v) { return static_cast<std::uint16_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    *r = clamp(yy + (95 * ii + 62 * qq) / 100);
    *g = clamp(yy + (-28 * ii - 64 * qq) / 100);
    *b = clamp(yy + (-111 * ii + 173 * qq) / 100);
}
// The piecewise-linear ramp of HlsToRgb.
int HueSegment(int a, int b, int h);

// 16-bit routines (channels 0..65535).
void Rgb16ToHls(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t* h,
                std::uint16_t* l, std::uint16_t* s);
void Rgb16ToHsb(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t* h,
                std::uint16_t* s, std::uint16_t* v);
void HlsToRgb16(std::uint16_t h, std::uint16_t l, std::uint16_t s, std::uint16_t* r,
                std::uint16_t* g, std::uint16_t* b);
void HsbToRgb16(std::uint16_t h, std::uint16_t s, std::uint16_t v, std::uint16_t* r,
                std::uint16_t* g, std::uint16_t* b);
void Rgb16ToGray16(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t* gray);
// An 8-bit channel held in 16 bits (v << 8) and back ((v >> 8) & 255).
inline std::uint16_t WidenChannel(std::uint16_t v)
{
    return static_cast<std::uint16_t>(v << 8);
}
inline std::uint16_t NarrowChannel(std::uint16_t v)
{
    return static_cast<std::uint16_t>((v >> 8) & 255);
}

// Chains of the pair table that kernels call directly.
void CmykToGray(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k,
                std::uint16_t* gray);
void CmykToHls(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k, std::uint16_t* h,
               std::uint16_t* l, std::uint16_t* s);
void CmykToYiq(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k,
               std::uint16_t* yy, std::uint16_t* i, std::uint16_t* q);
void HlsToCmyk(std::uint16_t h, std::uint16_t l, std::uint16_t s, std::uint16_t* c,
               std::uint16_t* m, std::uint16_t* y, std::uint16_t* k);
void YiqToCmyk(std::uint16_t yy, std::uint16_t i, std::uint16_t q, std::uint16_t* c,
               std::uint16_t* m, std::uint16_t* y, std::uint16_t* k);
void YiqToGray(std::uint16_t yy, std::uint16_t i, std::uint16_t q, std::uint16_t* gray);
void GrayToRgb(std::uint16_t v, std::uint16_t* r, std::uint16_t* g, std::uint16_t* b);
void GrayToYiq(std::uint16_t v, std::uint16_t* yy, std::uint16_t* i, std::uint16_t* q);

// Wrappers through ConvertColor into a fresh colour; a mode ConvertColor does not convert
// (Indexed 256) gives 0.
std::uint8_t ColorToGrayByte(ColorMode mode, const CColor& color);
std::uint8_t ByteChannelsToGray(ColorMode mode, const std::uint8_t* bytes);
std::uint16_t WordChannelsToGray(ColorMode mode, const std::uint16_t* values);
// Channel i is the byte planes[i] points at, one pointer per channel plane.
std::uint8_t PlanarBytesToGray(ColorMode mode, const std::uint8_t* const* planes);
void ColorToRgbValues(ColorMode mode, const CColor& color, int* r, int* g, int* b);
void ColorToHlsValues(ColorMode mode, const CColor& color, std::uint16_t* h, std::uint16_t* l,
                      std::uint16_t* s);
void ChannelsToHls(ColorMode mode, const std::uint16_t* values, std::uint16_t* h, std::uint16_t* l,
                   std::uint16_t* s);

// An RGB colour as a document of the mode paints it: converted for the direct modes; for
// Indexed 256 the index of the table's nearest entry (0 without a table) in channel 0. The
// channels the mode does not use are left as the caller had them.
void RgbColorForMode(const CColor& rgb, int mode, const CColorTable* table, CColor* out);
