#include "kiln/dialogs/image_size_model.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ImageSizeModelTest : public ::testing::Test
{
protected:
    void SetUp() override { kiln_test::RemoveSettingsFile(); }
    void TearDown() override
    {
        SetDecimalSeparatorOverride(0);
        kiln_test::RemoveSettingsFile();
    }
    static std::string Width(const CImageSizeModel& m)
    {
        char text[SIZE_TEXT_SIZE];
        m.FormatWidth(text);
        return text;
    }
    static std::string Height(const CImageSizeModel& m)
    {
        char text[SIZE_TEXT_SIZE];
        m.FormatHeight(text);
        return text;
    }
    static std::string Resolution(const CImageSizeModel& m)
    {
        char text[SIZE_TEXT_SIZE];
        m.FormatResolution(text);
        return text;
    }
    static std::string Memory(const CImageSizeModel& m)
    {
        char text[SIZE_TEXT_SIZE];
        m.FormatMemorySize(text);
        return text;
    }
};

TEST_F(ImageSizeModelTest, TypedSidesInPixelsAreCheckedAgainstTheirRange)
{
    struct Case
    {
        const char* text;
        int valid;
        int error;
        double pixelWidth;
    } cases[] = {
        {"1", 1, SIZE_ERROR_NONE, 1},
        {"30000", 1, SIZE_ERROR_NONE, 30000},
        {"0", 0, SIZE_ERROR_INTEGER_RANGE, 1000},
        {"30001", 0, SIZE_ERROR_INTEGER_RANGE, 1000},
        {"12.5", 0, SIZE_ERROR_NOT_A_NUMBER, 0},
        {"abc", 0, SIZE_ERROR_NOT_A_NUMBER, 0},
    };
    for (const Case& c : cases)
    {
        CImageSizeModel m(1000, 500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
        EXPECT_EQ(m.EnterWidthText(c.text), 1) << c.text;
        EXPECT_EQ(m.IsValid(), c.valid) << c.text;
        EXPECT_EQ(m.GetErrorKind(), c.error) << c.text;
        EXPECT_DOUBLE_EQ(m.GetPixelWidth(), c.pixelWidth) << c.text;
        if (!c.valid)
        {
            EXPECT_EQ(Memory(m), "- - -") << c.text;
        }
    }
    CImageSizeModel m(1000, 500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    m.EnterWidthText("0");
    EXPECT_EQ(m.GetMinimum(), 1.0);
    EXPECT_EQ(m.GetMaximum(), 30000.0);
}

TEST_F(ImageSizeModelTest, WorkedValues)
{
    // A width within 0.0001 of the stored one changes nothing.
    CImageSizeModel m(1000, 500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    EXPECT_EQ(m.SetWidth(1000.00005, UNIT_PIXELS), 0);
    EXPECT_EQ(m.EnterWidthText("1000"), 0);
    EXPECT_DOUBLE_EQ(m.GetWidth(UNIT_INCHES), 3.333);

    // 50 percent of 1000 pixels.
    m.SetUnit(UNIT_PERCENT);
    EXPECT_EQ(m.EnterWidthText("50"), 1);
    EXPECT_DOUBLE_EQ(m.GetPixelWidth(), 500);
    EXPECT_DOUBLE_EQ(m.GetWidth(UNIT_PERCENT), 50);
    EXPECT_EQ(Width(m), "50");

    // Fixed aspect 1.5: 1000 pixels wide are 666.666 high.
    CImageSizeModel a(1500, 1000, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    a.SetFixedAspect(1);
    EXPECT_EQ(a.EnterWidthText("1000"), 1);
    EXPECT_DOUBLE_EQ(a.GetPixelHeight(), 666.666);
    EXPECT_EQ(Height(a), "666");
    a.SetUnit(UNIT_INCHES);
    EXPECT_EQ(Width(a), "3.333");
}

TEST_F(ImageSizeModelTest, MemoryTexts)
{
    struct Case
    {
        double width;
        double height;
        int mode;
        char separator;
        const char* text;
    } cases[] = {
        {1000, 1000, COLOR_MODE_RGB, 0, "2.9M"},
        {100, 100, COLOR_MODE_GRAY, 0, "9.8K"},
        {1000, 1000, COLOR_MODE_RGB, ',', "2,9M"},
        // 3,600,000,000 bytes: past 32 bits, never negative.
        {30000, 30000, COLOR_MODE_CMYK, 0, "3433.2M"},
    };
    for (const Case& c : cases)
    {
        SetDecimalSeparatorOverride(c.separator);
        CImageSizeModel m(c.width, c.height, UNIT_PIXELS, 300, RES_PER_INCH, c.mode);
        EXPECT_EQ(Memory(m), c.text);
    }
}

TEST_F(ImageSizeModelTest, ResolutionTextsAndUnits)
{
    CImageSizeModel m(1000, 500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    EXPECT_EQ(Resolution(m), "300");
    m.ChangeResolutionUnit(RES_PER_CM);
    EXPECT_NEAR(m.GetResolution(), 300 / 2.54, 1e-9) << "kept unrounded";
    EXPECT_EQ(Resolution(m), "118.11");
    CImageSizeModel n(1000, 500, UNIT_PIXELS, 300.005, RES_PER_INCH, COLOR_MODE_RGB);
    EXPECT_EQ(Resolution(n), "300");
}

TEST_F(ImageSizeModelTest, ResolutionRanges)
{
    // In pixels the resolution is free up to 9999.999.
    CImageSizeModel m(1000, 500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    EXPECT_EQ(m.EnterResolutionText("10000"), 1);
    EXPECT_EQ(m.IsValid(), 0);
    EXPECT_EQ(m.GetErrorKind(), SIZE_ERROR_REAL_RANGE);
    EXPECT_EQ(m.GetResolution(), 0);
    EXPECT_EQ(Memory(m), "- - -");
    EXPECT_EQ(m.EnterResolutionText("x"), 1);
    EXPECT_EQ(m.GetErrorKind(), SIZE_ERROR_NOT_A_NUMBER);
    EXPECT_EQ(m.EnterResolutionText("150"), 1);
    EXPECT_EQ(m.IsValid(), 1);
    EXPECT_DOUBLE_EQ(m.GetPixelWidth(), 1000) << "pixels stay in Pixels";
    EXPECT_DOUBLE_EQ(m.GetWidth(UNIT_INCHES), 6.666);

    // 10 x 5 inches: between 0.2 and 3000 per inch, so no side passes 1..30000 pixels.
    CImageSizeModel i(3000, 1500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    i.SetUnit(UNIT_INCHES);
    i.EnterResolutionText("3001");
    EXPECT_EQ(i.IsValid(), 0);
    EXPECT_DOUBLE_EQ(i.GetMinimum(), 0.2);
    EXPECT_DOUBLE_EQ(i.GetMaximum(), 3000);
    i.EnterResolutionText("100");
    EXPECT_EQ(i.IsValid(), 1);
    EXPECT_DOUBLE_EQ(i.GetPixelWidth(), 1000) << "the inches stay, the pixels follow";
    EXPECT_DOUBLE_EQ(i.GetWidth(UNIT_INCHES), 10);
}

TEST_F(ImageSizeModelTest, MaintainSizeKeepsThePixelsAndRestoresTheInitialSize)
{
    CImageSizeModel m(3000, 1500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    m.SetUnit(UNIT_INCHES);
    m.EnterWidthText("5");
    EXPECT_DOUBLE_EQ(m.GetPixelWidth(), 1500);
    m.SetFixedAspect(1);
    m.SetMaintainSize(1);
    EXPECT_DOUBLE_EQ(m.GetPixelWidth(), 3000) << "the document's own size again";
    EXPECT_DOUBLE_EQ(m.GetPixelHeight(), 1500);
    EXPECT_EQ(m.GetUnit(), UNIT_INCHES);
    EXPECT_EQ(m.GetFixedAspect(), 1);
    EXPECT_EQ(m.EnterResolutionText("150"), 1);
    EXPECT_DOUBLE_EQ(m.GetPixelWidth(), 3000);
    EXPECT_DOUBLE_EQ(m.GetPixelHeight(), 1500);
    EXPECT_DOUBLE_EQ(m.GetWidth(UNIT_INCHES), 20);
    EXPECT_DOUBLE_EQ(m.GetHeight(UNIT_INCHES), 10);
}

TEST_F(ImageSizeModelTest, OnlyWholeSidesWithinTheLimitsAndAResolutionCanBeApplied)
{
    // A thin image whose follower side falls below one pixel.
    CImageSizeModel thin(3000, 2, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    thin.SetFixedAspect(1);
    EXPECT_EQ(thin.CanApply(), 1);
    thin.EnterWidthText("1000");
    EXPECT_EQ(thin.IsValid(), 1);
    EXPECT_LT(thin.GetPixelHeight(), 1);
    EXPECT_EQ(thin.CanApply(), 0);
    EXPECT_EQ(Memory(thin), "- - -");
    CImageSizeModel m(1000, 500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    m.EnterResolutionText("0");
    EXPECT_EQ(m.CanApply(), 0);
    m.EnterResolutionText("72");
    EXPECT_EQ(m.CanApply(), 1);
}

TEST_F(ImageSizeModelTest, SettingsAndAStoredUnitOutsideTheSixCountsAsPixels)
{
    {
        CImageSizeModel m(1000, 500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
        EXPECT_EQ(m.GetUnit(), UNIT_PIXELS);
        EXPECT_EQ(m.GetFixedAspect(), 0);
        EXPECT_EQ(m.GetResizeObjects(), 1);
        m.SetUnit(UNIT_PICAS);
        m.SetFixedAspect(1);
        m.SetResizeObjects(0);
        m.SaveSettings(0);
    }
    CImageSizeModel again(1000, 500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
    EXPECT_EQ(again.GetUnit(), UNIT_PICAS);
    EXPECT_EQ(again.GetFixedAspect(), 1);
    EXPECT_EQ(again.GetResizeObjects(), 0);
    EXPECT_EQ(Width(again), "20");
    for (int stored : {6, -1, 1000})
    {
        WriteSettingInt(IDS_KEY_RESIZE_UNITS, stored);
        CImageSizeModel m(1000, 500, UNIT_PIXELS, 300, RES_PER_INCH, COLOR_MODE_RGB);
        EXPECT_EQ(m.GetUnit(), UNIT_PIXELS) << stored;
        EXPECT_EQ(Width(m), "1000") << stored;
    }
    // The New Image keys: defaults, then a round trip.
    CImageSizeModel fresh;
    EXPECT_DOUBLE_EQ(fresh.GetPixelWidth(), 300);
    EXPECT_DOUBLE_EQ(fresh.GetPixelHeight(), 400);
    EXPECT_EQ(fresh.GetResolution(), 300);
    fresh.SetUnit(UNIT_INCHES);
    fresh.SaveSettings(1);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(IDS_KEY_NEW_IMAGE_WIDTH, 0), 1);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_NEW_IMAGE_UNITS, 0), UNIT_INCHES);
}

} // namespace
