#include "kiln/foundation/units.h"

#include <gtest/gtest.h>

#include <win32.h>

#include <clocale>
#include <cstring>
#include <string>

namespace
{

TEST(UnitsTest, NormalizeResolution)
{
    struct Case
    {
        double resolution;
        int perCm;
        double ppi;
        double ppcm;
    };
    const Case cases[] = {
        {300, 0, 300, 300 / 2.54},
        {100, 1, 254, 100},
        {0, 0, 0.001, 0.001 / 2.54},
        {-5, 1, 0.001 * 2.54, 0.001},
    };
    for (const Case& c : cases)
    {
        double ppi = 0;
        double ppcm = 0;
        NormalizeResolution(c.resolution, c.perCm, &ppi, &ppcm);
        EXPECT_DOUBLE_EQ(ppi, c.ppi) << c.resolution;
        EXPECT_DOUBLE_EQ(ppcm, c.ppcm) << c.resolution;
    }
}

TEST(UnitsTest, ConvertUnits)
{
    struct Case
    {
        int from;
        int to;
        double resolution;
        int perCm;
        double value;
        double expected;
    };
    const Case cases[] = {
        {UNIT_INCHES, UNIT_PIXELS, 300, 0, 1, 300},
        {UNIT_CENTIMETERS, UNIT_PIXELS, 300, 0, 2.5, 295}, // 295.27 truncated
        {UNIT_POINTS, UNIT_PICAS, 300, 0, 12, 1},
        {UNIT_PIXELS, UNIT_INCHES, 0, 0, 100, 100000}, // resolution 0 counts as 0.001
        {UNIT_PIXELS, UNIT_CENTIMETERS, 100, 1, 250, 2.5},
        {UNIT_PIXELS, UNIT_PICAS, 72, 0, 72, 6},
        {UNIT_PIXELS, UNIT_POINTS, 144, 0, 144, 72},
        {UNIT_INCHES, UNIT_CENTIMETERS, 1, 0, 2, 5.08},
        {UNIT_INCHES, UNIT_PICAS, 1, 0, 2, 12},
        {UNIT_INCHES, UNIT_POINTS, 1, 0, 2, 144},
        {UNIT_CENTIMETERS, UNIT_INCHES, 1, 0, 5.08, 2},
        {UNIT_CENTIMETERS, UNIT_PICAS, 1, 0, 2.54, 6},
        {UNIT_CENTIMETERS, UNIT_POINTS, 1, 0, 2.54, 72},
        {UNIT_PICAS, UNIT_PIXELS, 300, 0, 1, 50},
        {UNIT_PICAS, UNIT_INCHES, 1, 0, 3, 0.5},
        {UNIT_PICAS, UNIT_CENTIMETERS, 1, 0, 6, 2.54},
        {UNIT_PICAS, UNIT_POINTS, 1, 0, 2, 24},
        {UNIT_POINTS, UNIT_PIXELS, 300, 0, 36, 150},
        {UNIT_POINTS, UNIT_PIXELS, 100, 0, 1, 1}, // 1.388... truncated
        {UNIT_POINTS, UNIT_INCHES, 1, 0, 36, 0.5},
        {UNIT_POINTS, UNIT_CENTIMETERS, 1, 0, 72, 2.54},
        // Unchanged: the same unit, Percent, or a unit outside 0 to 5; truncated into pixels.
        {UNIT_PERCENT, UNIT_PIXELS, 300, 0, 12.7, 12},
        {UNIT_PIXELS, UNIT_PERCENT, 300, 0, 12.7, 12.7},
        {UNIT_INCHES, UNIT_INCHES, 300, 0, 1.25, 1.25},
        {UNIT_PIXELS, UNIT_PIXELS, 300, 0, -3.9, -3},
        {9, UNIT_INCHES, 300, 0, 4.5, 4.5},
        {UNIT_INCHES, -1, 300, 0, 4.5, 4.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ConvertUnits(c.from, c.to, c.resolution, c.perCm, c.value), c.expected, 1e-9)
            << c.from << " -> " << c.to << " of " << c.value;
}

TEST(UnitsTest, ClampPixelSize)
{
    struct Case
    {
        double width;
        double height;
        double resolution;
        int unit;
        int result;
        double clampedWidth;
        double clampedHeight;
    };
    const Case cases[] = {
        {40000, 100, 72, UNIT_PIXELS, 0, 32767, 100},
        {32767, 32767, 72, UNIT_PIXELS, 1, 32767, 32767},
        {1, 1, 72, UNIT_PIXELS, 1, 1, 1},
        {0.5, 10, 72, UNIT_PIXELS, 0, 1, 10},
        {10, 0, 72, UNIT_PIXELS, 0, 10, 1},
        {1000, 0.001, 72, UNIT_INCHES, 0, 32767 / 72.0, 1 / 72.0},
        {2, 3, 300, UNIT_INCHES, 1, 2, 3},
    };
    for (const Case& c : cases)
    {
        double width = c.width;
        double height = c.height;
        EXPECT_EQ(ClampPixelSize(&width, &height, c.resolution, c.unit, 0), c.result) << c.width;
        EXPECT_DOUBLE_EQ(width, c.clampedWidth);
        EXPECT_DOUBLE_EQ(height, c.clampedHeight);
    }
}

TEST(UnitsTest, ImageSizeMBAndClampReal)
{
    EXPECT_DOUBLE_EQ(ImageSizeMB(1000, 1000, 72, 0, UNIT_PIXELS, 0), 3.0);
    EXPECT_DOUBLE_EQ(ImageSizeMB(1, 1, 1000, 1, UNIT_INCHES, 0), 4.0);
    EXPECT_DOUBLE_EQ(ImageSizeMB(6, 6, 1000, 2, UNIT_PICAS, 0), 1.0);
    EXPECT_DOUBLE_EQ(ImageSizeMB(72, 72, 1000, 2, UNIT_POINTS, 0), 1.0);
    EXPECT_NEAR(ImageSizeMB(1, 1, 1000, 2, UNIT_CENTIMETERS, 1), 1.0, 1e-12);

    double value = 5;
    EXPECT_EQ(ClampReal(&value, 0, 10), 1);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(ClampReal(&value, 6, 10), 0);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(ClampReal(&value, 0, 2), 0);
    EXPECT_EQ(value, 2);
}

TEST(UnitsTest, FixedPointPoints)
{
    CIntPoint fixed = RealToFixedPoint(CRealPoint(1.999, -1.999));
    EXPECT_EQ(fixed.x, 511);
    EXPECT_EQ(fixed.y, -511);
    CRealPoint real = FixedToRealPoint(CIntPoint(384, -128));
    EXPECT_DOUBLE_EQ(real.x, 1.5);
    EXPECT_DOUBLE_EQ(real.y, -0.5);
    EXPECT_EQ(RealToFixedPoint(CRealPoint(1e10, 0)).x, INT32_MAX);
}

TEST(UnitsTest, UnitNames)
{
    const char* names[] = {"Pixels", "Inches", "Centimeters", "Picas", "Points", "Percent"};
    for (int unit = 0; unit <= UNIT_PERCENT; ++unit)
    {
        char buffer[256] = "";
        GetUnitName(unit, buffer);
        EXPECT_STREQ(buffer, names[unit]);
    }
    char buffer[256] = "unchanged";
    GetUnitName(6, buffer);
    GetUnitName(-1, buffer);
    EXPECT_STREQ(buffer, "unchanged");
}

TEST(UnitsTest, NumberTexts)
{
    struct Case
    {
        const char* text;
        int integer;
        int decimal;
    };
    const Case cases[] = {
        {"", 1, 1},    {"-", 0, 0},     {"+", 0, 0},   {"-12", 1, 1}, {"+7", 1, 1},
        {"1.5", 0, 1}, {"1.5.2", 0, 0}, {".", 0, 1},   {"12a", 0, 0}, {" 1", 0, 0},
        {"--1", 0, 0}, {"1-", 0, 0},    {"-.5", 0, 1}, {"007", 1, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsIntegerText(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(IsDecimalText(c.text), c.decimal) << '"' << c.text << '"';
    }
    EXPECT_EQ(IsIntegerText(nullptr), 1);

    EXPECT_EQ(IsIntInRange("5", 1, 10), 1);
    EXPECT_EQ(IsIntInRange("", 0, 10), 1) << "empty reads as 0";
    EXPECT_EQ(IsIntInRange("", 1, 10), 0);
    EXPECT_EQ(IsIntInRange("11", 1, 10), 0);
    EXPECT_EQ(IsIntInRange("-1", 0, 10), 0);
    EXPECT_EQ(IsIntInRange("4294967301", 0, 10), 0) << "no wrap into the range";
    EXPECT_EQ(IsIntInRange("1.0", 0, 10), 0);
    EXPECT_EQ(IsLongInRange("32767", 1, 32767), 1);
    EXPECT_EQ(IsLongInRange("99999999999999999999999", 0, 100), 0);
}

TEST(UnitsTest, DecimalSeparatorOfTheLocale)
{
    EXPECT_EQ(GetDecimalSeparator(), '.') << "the C locale";
    char text[] = "1.5";
    DecimalToDot(text);
    DotToDecimal(text);
    EXPECT_STREQ(text, "1.5");

    SetDecimalSeparatorOverride(',');
    EXPECT_EQ(GetDecimalSeparator(), ',');
    struct Case
    {
        const char* text;
        int decimal;
    };
    const Case cases[] = {{"1,5", 1}, {"1,5,0", 0}, {"-,5", 1}, {",", 1},
                          {"1.5", 1}, {"1,5.0", 0}, {"1a", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IsDecimalText(c.text), c.decimal) << c.text;
    char typed[] = "2,25";
    DecimalToDot(typed);
    EXPECT_STREQ(typed, "2.25");
    DotToDecimal(typed);
    EXPECT_STREQ(typed, "2,25");
    SetDecimalSeparatorOverride(0);
    EXPECT_EQ(GetDecimalSeparator(), '.');

    // A real locale with a decimal comma, where the machine has one.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
        {
            EXPECT_EQ(GetDecimalSeparator(), ',');
            EXPECT_EQ(IsDecimalText("1,5"), 1);
            break;
        }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(UnitsTest, TextHelpers)
{
    EXPECT_EQ(EqualsNoCase("Kiln.INI", "kiln.ini"), 1);
    EXPECT_EQ(EqualsNoCase("abc", "abd"), 0);
    EXPECT_EQ(EqualsNoCase("abc", "ab"), 0);
    EXPECT_EQ(EqualsNoCase("", ""), 1);
    EXPECT_EQ(EqualsNoCase("\xC3\x89", "\xC3\xA9"), 0) << "only A to Z fold";

    char text[] = "MiXeD 1";
    ToLowerInPlace(text);
    EXPECT_STREQ(text, "mixed 1");
    ToUpperInPlace(text);
    EXPECT_STREQ(text, "MIXED 1");

    EXPECT_EQ(CountBits(0), 0);
    EXPECT_EQ(CountBits(0xFFFFFFFFu), 32);
    EXPECT_EQ(CountBits(0x80000001u), 2);

    std::int32_t a = 1, b = 2;
    SwapInts(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    std::int8_t c = -1, d = 5;
    SwapInts(c, d);
    EXPECT_EQ(c, 5);
    std::int16_t e = 300, f = -300;
    SwapInts(e, f);
    EXPECT_EQ(e, -300);
    std::int64_t g = 1LL << 40, h = 3;
    SwapInts(g, h);
    EXPECT_EQ(h, 1LL << 40);
}

TEST(UnitsTest, CopySuffixFitsThirtyTwoCharacters)
{
    struct Case
    {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"Layer", "Layer copy"},
        {std::string(30, 'a'), std::string(27, 'a') + " copy"},
        {std::string(27, 'b'), std::string(27, 'b') + " copy"},
        {"", " copy"},
        // A two-byte character across the cut goes whole.
        {std::string(26, 'c') + "\xC3\xA9" + "zz", std::string(26, 'c') + " copy"},
    };
    for (const Case& c : cases)
    {
        char name[OBJECT_NAME_LENGTH + 1 + 8] = {};
        std::strncpy(name, c.name.c_str(), OBJECT_NAME_LENGTH + 8);
        AppendCopySuffix(name);
        EXPECT_EQ(std::string(name), c.expected);
        EXPECT_LE(std::strlen(name), std::size_t(OBJECT_NAME_LENGTH));
    }
}

// On the stopped virtual clock a wait for no time or less can only end by not waiting at all;
// on the real clock a wait lasts at least its length.
TEST(UnitsTest, BusyWaitLastsItsLengthAndNoTimeForNoneOrLess)
{
    w32::SetTestClock(true);
    const DWORD stopped = GetTickCount();
    BusyWait(0);
    BusyWait(-5);
    EXPECT_EQ(GetTickCount(), stopped);
    w32::SetTestClock(false);

    const DWORD start = GetTickCount();
    BusyWait(20);
    EXPECT_GE(GetTickCount() - start, 20u);
}

} // namespace
