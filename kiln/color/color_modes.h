// Colour modes of kiln: numbering, channel counts and names, the colours every mode starts from,
// dialog units and the colour distances of tolerance tests.
#pragma once

#include "kiln/foundation/color_values.h"

#include <cstdint>

class CPointerList;

// A signed 32-bit mode number 0..9; documents use RGB, CMYK, Grayscale and Indexed 256 only.
using ColorMode = std::int32_t;

constexpr ColorMode COLOR_MODE_RGB = 0;
constexpr ColorMode COLOR_MODE_CMYK = 1;
constexpr ColorMode COLOR_MODE_GRAY = 2;
constexpr ColorMode COLOR_MODE_HLS = 3;
constexpr ColorMode COLOR_MODE_HSB = 4;
constexpr ColorMode COLOR_MODE_YIQ = 5;
constexpr ColorMode COLOR_MODE_RGB16 = 6;
constexpr ColorMode COLOR_MODE_CMYK16 = 7;
constexpr ColorMode COLOR_MODE_GRAY16 = 8;
constexpr ColorMode COLOR_MODE_INDEXED = 9;
constexpr int COLOR_MODE_COUNT = 10;

// Fixed points of the hue circle, where 65535 is a full turn.
constexpr int HUE_60 = 10922;
constexpr int HUE_120 = 21845;
constexpr int HUE_180 = 32767;
constexpr int HUE_240 = 43690;
constexpr int HUE_300 = 54612;
constexpr int HUE_FULL_TURN = 65535;

// Channel count of a mode (3, 4, 1, 3, 3, 3, 3, 4, 1, 1); 0 for a value outside 0..9.
int GetModeChannelCount(ColorMode mode);
// The most channels any mode has: 4.
int GetMaxChannelCount();

// The largest stored channel value of a mode: 255 for RGB, CMYK, Grayscale and Indexed 256,
// 65535 for the others (and for a value outside 0..9).
int GetModeChannelMaximum(ColorMode mode);
// Clamps the mode's channels of a colour read from a file to that range, so that a damaged
// record cannot carry values its mode never holds into the conversions.
void BoundColorToMode(CColor& color, ColorMode mode);

// The mode's display name into a caller's buffer; the LoadResString result. A value outside
// 0..9 gives an empty text and 0.
int GetColorModeName(ColorMode mode, char* buffer, int size);
// The name of channel `channel` (0-based) of the mode; an empty text and 0 for a channel the
// mode does not have.
int GetChannelName(ColorMode mode, int channel, char* buffer, int size);

// The mode's black, white, all-zero and primary colour. YIQ black and white keep I and Q at
// their neutral value 32767, so that they convert to RGB black and white.
CColor MakeBlackColor(ColorMode mode);
CColor MakeWhiteColor(ColorMode mode);
CColor MakeZeroColor(ColorMode mode);
CColor MakePrimaryColor(ColorMode mode);
// Pure red converted into the mode (all 0 for Indexed 256).
CColor MakeRedColor(ColorMode mode);
CColor& MakeZeroColorInPlace(CColor& color, ColorMode mode);

// The unit colour list for the mode's channel count; null for a value outside 0..9.
CPointerList* GetColorListForMode(ColorMode mode);

// Dialog units <-> stored values for GetModeChannelCount(mode) values, in place. CMYK shows
// percent, HLS and HSB degrees and percent, YIQ signed components; other modes are unchanged.
void UiUnitsToColor(ColorMode mode, std::int32_t* values);
void ColorToUiUnits(ColorMode mode, std::int32_t* values);
// The same on a colour's channels (the results' low 16 bits are stored back).
void UiUnitsToColorInPlace(ColorMode mode, CColor& color);
void ColorToUiUnitsInPlace(ColorMode mode, CColor& color);

// Tolerance distance of two RGB colours (0..255 channels): by hue for saturated pairs, by
// lightness for greyish ones, blended in between.
int ComputeRgbDistance(int r1, int g1, int b1, int r2, int g2, int b2);
// Both colours shown through the separation model, then ComputeRgbDistance.
int ComputeCmykDistance(int c1, int m1, int y1, int k1, int c2, int m2, int y2, int k2);
int ComputeGrayDistance(int a, int b);
// Largest minus smallest of three values.
int RangeOfThree(int a, int b, int c);
