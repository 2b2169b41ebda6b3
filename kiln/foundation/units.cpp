#include "kiln/foundation/units.h"

#include "kiln/foundation/messages.h"
#include "kiln/foundation/saturate.h"
#include "kiln/resources/string_table.h"

#include <win32.h>

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr double CM_PER_INCH = 2.54;

char g_decimalSeparatorOverride = 0;

bool IsLengthUnit(int unit)
{
    return unit >= UNIT_PIXELS && unit <= UNIT_POINTS;
}

// A copy of a number text of at most NUMBER_TEXT_LENGTH characters.
std::string NumberCopy(const char* text)
{
    if (!text)
        return std::string();
    return std::string(text, strnlen(text, NUMBER_TEXT_LENGTH));
}

// Optional sign, then digits and at most `points` '.' characters; a lone sign fails.
bool IsSignedDigits(const std::string& text, int points)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    if (at == 1 && text.size() == 1)
        return false;
    int seen = 0;
    for (; at < text.size(); ++at)
    {
        char c = text[at];
        if (c == '.')
        {
            if (++seen > points)
                return false;
        }
        else if (c < '0' || c > '9')
        {
            return false;
        }
    }
    return true;
}

void ReplaceAll(char* text, char from, char to)
{
    if (!text || from == to)
        return;
    for (; *text; ++text)
        if (*text == from)
            *text = to;
}

template <typename T>
void Exchange(T& a, T& b)
{
    T t = a;
    a = b;
    b = t;
}

} // namespace

void NormalizeResolution(double resolution, int perCm, double* ppi, double* ppcm)
{
    if (!(resolution > 0.0))
        resolution = 0.001;
    double inch;
    double cm;
    if (perCm == RES_PER_CM)
    {
        cm = resolution;
        inch = resolution * CM_PER_INCH;
    }
    else
    {
        inch = resolution;
        cm = resolution / CM_PER_INCH;
    }
    if (ppi)
        *ppi = inch;
    if (ppcm)
        *ppcm = cm;
}

double ConvertUnits(int fromUnit, int toUnit, double resolution, int perCm, double value)
{
    double ppi;
    double ppcm;
    NormalizeResolution(resolution, perCm, &ppi, &ppcm);
    if (fromUnit == toUnit || !IsLengthUnit(fromUnit) || !IsLengthUnit(toUnit))
        return toUnit == UNIT_PIXELS ? std::trunc(value) : value;

    double v = value;
    double result = v;
    switch (fromUnit)
    {
    case UNIT_PIXELS:
        switch (toUnit)
        {
        case UNIT_INCHES:
            result = v / ppi;
            break;
        case UNIT_CENTIMETERS:
            result = v / ppcm;
            break;
        case UNIT_PICAS:
            result = v * 6 / ppi;
            break;
        case UNIT_POINTS:
            result = v * 72 / ppi;
            break;
        }
        break;
    case UNIT_INCHES:
        switch (toUnit)
        {
        case UNIT_PIXELS:
            result = v * ppi;
            break;
        case UNIT_CENTIMETERS:
            result = v * CM_PER_INCH;
            break;
        case UNIT_PICAS:
            result = v * 6;
            break;
        case UNIT_POINTS:
            result = v * 72;
            break;
        }
        break;
    case UNIT_CENTIMETERS:
        switch (toUnit)
        {
        case UNIT_PIXELS:
            result = v * ppcm;
            break;
        case UNIT_INCHES:
            result = v / CM_PER_INCH;
            break;
        case UNIT_PICAS:
            result = v * 6 / CM_PER_INCH;
            break;
        case UNIT_POINTS:
            result = v * 72 / CM_PER_INCH;
            break;
        }
        break;
    case UNIT_PICAS:
        switch (toUnit)
        {
        case UNIT_PIXELS:
            result = v * ppi / 6;
            break;
        case UNIT_INCHES:
            result = v / 6;
            break;
        case UNIT_CENTIMETERS:
            result = v * CM_PER_INCH / 6;
            break;
        case UNIT_POINTS:
            result = v * 12;
            break;
        }
        break;
    case UNIT_POINTS:
        switch (toUnit)
        {
        case UNIT_PIXELS:
            result = v * ppi / 72;
            break;
        case UNIT_INCHES:
            result = v / 72;
            break;
        case UNIT_CENTIMETERS:
            result = v * CM_PER_INCH / 72;
            break;
        case UNIT_PICAS:
            result = v / 12;
            break;
        }
        break;
    }
    return toUnit == UNIT_PIXELS ? std::trunc(result) : result;
}

void GetUnitName(int unit, char* buffer)
{
    static const UINT names[] = {IDS_UNIT_PIXELS, IDS_UNIT_INCHES, IDS_UNIT_CENTIMETERS,
                                 IDS_UNIT_PICAS,  IDS_UNIT_POINTS, IDS_UNIT_PERCENT};
    if (!buffer || unit < 0 || unit > UNIT_PERCENT)
        return;
    LoadResString(names[unit], buffer, 256);
}

int ClampPixelSize(double* width, double* height, double resolution, int unit, int perCm)
{
    int result = 1;
    double* sizes[2] = {width, height};
    for (double* size : sizes)
    {
        if (!size)
            continue;
        double pixels = ConvertUnits(unit, UNIT_PIXELS, resolution, perCm, *size);
        if (pixels < MIN_PIXEL_SIZE)
        {
            *size = ConvertUnits(UNIT_PIXELS, unit, resolution, perCm, MIN_PIXEL_SIZE);
            result = 0;
        }
        else if (pixels > MAX_PIXEL_SIZE)
        {
            *size = ConvertUnits(UNIT_PIXELS, unit, resolution, perCm, MAX_PIXEL_SIZE);
            result = 0;
        }
    }
    return result;
}

double ImageSizeMB(double width, double height, double resolution, int bytesFlag, int unit,
                   int perCm)
{
    double ppi;
    double ppcm;
    NormalizeResolution(resolution, perCm, &ppi, &ppcm);
    double pixels = width * height;
    switch (unit)
    {
    case UNIT_INCHES:
        pixels *= ppi * ppi;
        break;
    case UNIT_CENTIMETERS:
        pixels *= ppcm * ppcm;
        break;
    case UNIT_PICAS:
        pixels *= ppi * ppi / 36;
        break;
    case UNIT_POINTS:
        pixels *= ppi * ppi / 5184;
        break;
    default:
        break;
    }
    double mb = pixels / 1000000.0;
    if (bytesFlag == 0)
        return mb * 3;
    if (bytesFlag == 1)
        return mb * 4;
    return mb;
}

int ClampReal(double* value, double minimum, double maximum)
{
    if (*value < minimum)
    {
        *value = minimum;
        return 0;
    }
    if (*value > maximum)
    {
        *value = maximum;
        return 0;
    }
    return 1;
}

CIntPoint RealToFixedPoint(const CRealPoint& point)
{
    return CIntPoint(SaturateToInt32(point.x * 256.0), SaturateToInt32(point.y * 256.0));
}

CRealPoint FixedToRealPoint(const CIntPoint& point)
{
    return CRealPoint(point.x / 256.0, point.y / 256.0);
}

int IsIntegerText(const char* text)
{
    return IsSignedDigits(NumberCopy(text), 0);
}

int IsIntInRange(const char* text, int minimum, int maximum)
{
    if (!IsIntegerText(text))
        return 0;
    // Parsed wide so that a long run of digits fails the range rather than wrapping.
    long long value = std::strtoll(NumberCopy(text).c_str(), nullptr, 10);
    return value >= minimum && value <= maximum;
}

int IsLongInRange(const char* text, long minimum, long maximum)
{
    if (!IsIntegerText(text))
        return 0;
    std::string copy = NumberCopy(text);
    // strtol saturates, so an overlong run of digits lands outside any narrower range.
    long value = std::strtol(copy.c_str(), nullptr, 10);
    return value >= minimum && value <= maximum;
}

int IsDecimalText(const char* text)
{
    std::string copy = NumberCopy(text);
    DecimalToDot(copy.data());
    return IsSignedDigits(copy, 1);
}

void SetDecimalSeparatorOverride(char separator)
{
    g_decimalSeparatorOverride = separator;
}

char GetDecimalSeparator()
{
    if (g_decimalSeparatorOverride)
        return g_decimalSeparatorOverride;
    const std::lconv* conventions = std::localeconv();
    if (!conventions || !conventions->decimal_point || !conventions->decimal_point[0])
        return '.';
    return conventions->decimal_point[0];
}

void DecimalToDot(char* text)
{
    ReplaceAll(text, GetDecimalSeparator(), '.');
}

void DotToDecimal(char* text)
{
    ReplaceAll(text, '.', GetDecimalSeparator());
}

int EqualsNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    for (;; ++a, ++b)
    {
        char ca = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        char cb = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (ca != cb)
            return 0;
        if (!ca)
            return 1;
    }
}

void ToLowerInPlace(char* text)
{
    if (!text)
        return;
    for (; *text; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

void ToUpperInPlace(char* text)
{
    if (!text)
        return;
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

void AppendCopySuffix(char* name)
{
    if (!name)
        return;
    char suffix[256];
    int suffixLength = LoadResString(IDS_COPY_SUFFIX, suffix, sizeof(suffix));
    if (suffixLength > OBJECT_NAME_LENGTH)
        suffixLength = OBJECT_NAME_LENGTH;
    std::size_t keep = OBJECT_NAME_LENGTH - suffixLength;
    std::size_t length = strnlen(name, keep);
    // Never leave half a UTF-8 character at the cut.
    if (length == keep && name[length] != 0)
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(name + length, suffix, suffixLength);
    name[length + suffixLength] = 0;
}

int CountBits(std::uint32_t value)
{
    int count = 0;
    for (; value; value &= value - 1)
        ++count;
    return count;
}

void SwapInts(std::int8_t& a, std::int8_t& b)
{
    Exchange(a, b);
}

void SwapInts(std::int16_t& a, std::int16_t& b)
{
    Exchange(a, b);
}

void SwapInts(std::int32_t& a, std::int32_t& b)
{
    Exchange(a, b);
}

void SwapInts(std::int64_t& a, std::int64_t& b)
{
    Exchange(a, b);
}

void BusyWait(long milliseconds)
{
    DWORD start = GetTickCount();
    // What was drawn before the wait is seen during it.
    GdiFlush();
    // Unsigned difference, so the wait also ends across the 49-day wrap of the tick count.
    while (static_cast<long>(GetTickCount() - start) < milliseconds)
    {
    }
}
