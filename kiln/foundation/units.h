// Lengths in the program's units at a resolution, image-size limits, fixed-point points, the
// checks and conversions of numbers typed into dialog fields, and small text helpers.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"

#include <cstdint>

// LengthUnit: 1 inch = 2.54 cm = 6 picas = 72 points.
constexpr int UNIT_PIXELS = 0;
constexpr int UNIT_INCHES = 1;
constexpr int UNIT_CENTIMETERS = 2;
constexpr int UNIT_PICAS = 3;
constexpr int UNIT_POINTS = 4;
constexpr int UNIT_PERCENT = 5;

// Pixel sizes of objects lie in [MIN_PIXEL_SIZE, MAX_PIXEL_SIZE].
constexpr int MIN_PIXEL_SIZE = 1;
constexpr int MAX_PIXEL_SIZE = 32767;

// Longest number text that the checks look at.
constexpr int NUMBER_TEXT_LENGTH = 1023;

// Longest object name made by AppendCopySuffix; its buffer holds this plus the NUL.
constexpr int OBJECT_NAME_LENGTH = 32;

// What a resolution counts pixels per. Documents, their records and the file formats' readers
// and writers all speak this one; each file format turns it into its own encoding (and back)
// where it writes and reads the file.
enum ResolutionUnit : int
{
    RES_PER_INCH = 0,
    RES_PER_CM = 1,
};

// A resolution not above 0 counts as 0.001. perCm RES_PER_CM: the resolution is per centimetre.
void NormalizeResolution(double resolution, int perCm, double* ppi, double* ppcm);
double ConvertUnits(int fromUnit, int toUnit, double resolution, int perCm, double value);
// The unit's name into a 256-byte buffer; an unknown unit leaves it unchanged.
void GetUnitName(int unit, char* buffer);
// 1 when width and height both lie within the pixel limits; otherwise the offending sizes are
// set to the nearest limit (in the unit) and 0 is returned.
int ClampPixelSize(double* width, double* height, double resolution, int unit, int perCm);
// Megabytes of an image of that size: 3 bytes a pixel for bytesFlag 0 (RGB), 4 for 1 (CMYK),
// else 1.
double ImageSizeMB(double width, double height, double resolution, int bytesFlag, int unit,
                   int perCm);
// 1 when the value lies within the bounds; otherwise set to the bound it crossed, and 0.
int ClampReal(double* value, double minimum, double maximum);

// Points in 1/256 pixel.
CIntPoint RealToFixedPoint(const CRealPoint& point);
CRealPoint FixedToRealPoint(const CIntPoint& point);

// Number text of dialog fields.
int IsIntegerText(const char* text);
int IsIntInRange(const char* text, int minimum, int maximum);
int IsLongInRange(const char* text, long minimum, long maximum);
int IsDecimalText(const char* text);
char GetDecimalSeparator();
// Stands in a separator as a locale would, for tests on machines without such a locale; 0 goes
// back to the run-time locale's.
void SetDecimalSeparatorOverride(char separator);
void DecimalToDot(char* text);
void DotToDecimal(char* text);

// Text.
int EqualsNoCase(const char* a, const char* b);
void ToLowerInPlace(char* text);
void ToUpperInPlace(char* text);
// The name of a duplicated object: the name cut so that " copy" fits in OBJECT_NAME_LENGTH
// characters, then " copy". The buffer holds OBJECT_NAME_LENGTH + 1 bytes.
void AppendCopySuffix(char* name);
int CountBits(std::uint32_t value);
void SwapInts(std::int8_t& a, std::int8_t& b);
void SwapInts(std::int16_t& a, std::int16_t& b);
void SwapInts(std::int32_t& a, std::int32_t& b);
void SwapInts(std::int64_t& a, std::int64_t& b);

// Shows what was drawn on the screen (GdiFlush), then spins until GetTickCount has moved on by
// the given milliseconds; handles no messages.
void BusyWait(long milliseconds);
