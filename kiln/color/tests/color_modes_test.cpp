#include "kiln/color/color_modes.h"

#include "kiln/color/tests/color_test_support.h"
#include "kiln/foundation/pointer_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace
{

using Channels = std::array<int, 4>;

Channels ChannelsOf(const CColor& color)
{
    return {color.GetChannel(0), color.GetChannel(1), color.GetChannel(2), color.GetChannel(3)};
}

TEST(ColorModesTest, ChannelCountsOfEveryModeAndOfInvalidValues)
{
    const int expected[COLOR_MODE_COUNT] = {3, 4, 1, 3, 3, 3, 3, 4, 1, 1};
    for (ColorMode mode = 0; mode < COLOR_MODE_COUNT; ++mode)
        EXPECT_EQ(GetModeChannelCount(mode), expected[mode]) << "mode " << mode;
    EXPECT_EQ(GetModeChannelCount(-1), 0);
    EXPECT_EQ(GetModeChannelCount(10), 0);
    EXPECT_EQ(GetMaxChannelCount(), 4);
}

TEST(ColorModesTest, ModeNamesShareTheIdsOfTheirEightBitModes)
{
    const char* expected[COLOR_MODE_COUNT] = {
        "RGB", "CMYK", "Grayscale", "HLS", "HSB", "YIQ", "RGB", "CMYK", "Grayscale", "Indexed 256"};
    char name[64];
    for (ColorMode mode = 0; mode < COLOR_MODE_COUNT; ++mode)
    {
        int length = GetColorModeName(mode, name, sizeof name);
        EXPECT_STREQ(name, expected[mode]);
        EXPECT_EQ(length, static_cast<int>(std::string(expected[mode]).size()));
    }
    for (ColorMode invalid : {-1, 10, 1000})
    {
        std::strcpy(name, "stale");
        EXPECT_EQ(GetColorModeName(invalid, name, sizeof name), 0);
        EXPECT_STREQ(name, "");
    }
}

TEST(ColorModesTest, ChannelNames)
{
    struct Case
    {
        ColorMode mode;
        int channel;
        const char* name;
    };
    const Case cases[] = {
        {COLOR_MODE_RGB, 0, "Red"},
        {COLOR_MODE_RGB, 2, "Blue"},
        {COLOR_MODE_CMYK, 0, "Cyan"},
        {COLOR_MODE_CMYK, 3, "Black"},
        {COLOR_MODE_GRAY, 0, "Gray"},
        {COLOR_MODE_HLS, 0, "H"},
        {COLOR_MODE_HLS, 1, "L"},
        {COLOR_MODE_HLS, 2, "S"},
        {COLOR_MODE_HSB, 1, "S"},
        {COLOR_MODE_HSB, 2, "B"},
        {COLOR_MODE_YIQ, 0, "Y"},
        {COLOR_MODE_YIQ, 1, "I"},
        {COLOR_MODE_YIQ, 2, "Q"},
        {COLOR_MODE_RGB16, 1, "Green"},
        {COLOR_MODE_CMYK16, 2, "Yellow"},
        {COLOR_MODE_GRAY16, 0, "Gray"},
        {COLOR_MODE_INDEXED, 0, "Indexed 256"},
        // Channels the mode does not have, and invalid modes, name nothing.
        {COLOR_MODE_RGB, 3, ""},
        {COLOR_MODE_GRAY, 1, ""},
        {COLOR_MODE_CMYK, -1, ""},
        {12, 0, ""},
    };
    for (const Case& c : cases)
    {
        char name[64] = "stale";
        GetChannelName(c.mode, c.channel, name, sizeof name);
        EXPECT_STREQ(name, c.name) << "mode " << c.mode << " channel " << c.channel;
    }
}

TEST(ColorModesTest, ColourMakersOfEveryMode)
{
    struct Case
    {
        ColorMode mode;
        Channels black, white, primary;
    };
    const Case cases[] = {
        {COLOR_MODE_RGB, {0, 0, 0, 0}, {255, 255, 255, 0}, {255, 255, 255, 0}},
        {COLOR_MODE_CMYK, {0, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 255}},
        {COLOR_MODE_GRAY, {0, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}},
        {COLOR_MODE_HLS, {0, 0, 0, 0}, {0, 65535, 0, 0}, {0, 65535, 0, 0}},
        {COLOR_MODE_HSB, {0, 0, 0, 0}, {0, 0, 65535, 0}, {0, 0, 65535, 0}},
        {COLOR_MODE_YIQ, {0, 32767, 32767, 0}, {65535, 32767, 32767, 0}, {65535, 32767, 32767, 0}},
        {COLOR_MODE_RGB16, {0, 0, 0, 0}, {65535, 65535, 65535, 0}, {65535, 65535, 65535, 0}},
        {COLOR_MODE_CMYK16, {65535, 65535, 65535, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {COLOR_MODE_GRAY16, {0, 0, 0, 0}, {65535, 0, 0, 0}, {65535, 0, 0, 0}},
        {COLOR_MODE_INDEXED, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}},
        {42, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ChannelsOf(MakeBlackColor(c.mode)), c.black) << "mode " << c.mode;
        EXPECT_EQ(ChannelsOf(MakeWhiteColor(c.mode)), c.white) << "mode " << c.mode;
        EXPECT_EQ(ChannelsOf(MakePrimaryColor(c.mode)), c.primary) << "mode " << c.mode;
        EXPECT_EQ(ChannelsOf(MakeZeroColor(c.mode)), (Channels{0, 0, 0, 0}));
        CColor color(1, 2, 3, 4);
        EXPECT_EQ(&MakeZeroColorInPlace(color, c.mode), &color);
        EXPECT_EQ(ChannelsOf(color), (Channels{0, 0, 0, 0}));
    }
}

TEST(ColorModesTest, RedOfAMode)
{
    EXPECT_EQ(ChannelsOf(MakeRedColor(COLOR_MODE_RGB)), (Channels{255, 0, 0, 0}));
    EXPECT_EQ(ChannelsOf(MakeRedColor(COLOR_MODE_RGB16)), (Channels{65280, 0, 0, 0}));
    EXPECT_EQ(ChannelsOf(MakeRedColor(COLOR_MODE_HSB)), (Channels{0, 65535, 65535, 0}));
    EXPECT_EQ(ChannelsOf(MakeRedColor(COLOR_MODE_GRAY)), (Channels{76, 0, 0, 0}));
    EXPECT_EQ(ChannelsOf(MakeRedColor(COLOR_MODE_INDEXED)), (Channels{0, 0, 0, 0}));
}

TEST(ColorModesTest, UnitColourListFollowsTheChannelCount)
{
    ASSERT_EQ(BuildUnitColorLists(), 1);
    for (ColorMode mode = 0; mode < COLOR_MODE_COUNT; ++mode)
    {
        CPointerList* list = GetColorListForMode(mode);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), GetModeChannelCount(mode)) << "mode " << mode;
    }
    EXPECT_EQ(GetColorListForMode(-3), nullptr);
    EXPECT_EQ(GetColorListForMode(COLOR_MODE_COUNT), nullptr);
    FreeUnitColorLists();
}

TEST(ColorModesTest, DialogUnitsBothWays)
{
    struct Case
    {
        ColorMode mode;
        Channels stored, ui;
    };
    // Each case converts `stored` to `ui`.
    const Case toUi[] = {
        {COLOR_MODE_YIQ, {65535, 0, 0, 0}, {255, -153, -132, 0}},
        {COLOR_MODE_YIQ, {65535, 32767, 32767, 0}, {255, -1, -1, 0}},
        {COLOR_MODE_CMYK, {255, 128, 0, 1}, {100, 50, 0, 0}},
        {COLOR_MODE_HLS, {65535, 65535, 32768, 7}, {359, 100, 50, 7}},
        {COLOR_MODE_HSB, {10922, 0, 65535, 0}, {59, 0, 100, 0}},
        {COLOR_MODE_RGB, {255, 12, 0, 9}, {255, 12, 0, 9}},
        {COLOR_MODE_INDEXED, {200, 0, 0, 0}, {200, 0, 0, 0}},
    };
    for (const Case& c : toUi)
    {
        std::int32_t values[4] = {c.stored[0], c.stored[1], c.stored[2], c.stored[3]};
        ColorToUiUnits(c.mode, values);
        EXPECT_EQ((Channels{values[0], values[1], values[2], values[3]}), c.ui) << c.mode;
    }
    // And `ui` back to `stored`.
    const Case fromUi[] = {
        {COLOR_MODE_YIQ, {65535, 0, 0, 0}, {255, -153, -132, 0}},
        {COLOR_MODE_YIQ, {32896, 32767, 32767, 0}, {128, 0, 0, 0}},
        {COLOR_MODE_CMYK, {127, 255, 0, 2}, {50, 100, 0, 1}},
        {COLOR_MODE_HLS, {65535, 65535, 0, 0}, {359, 100, 0, 0}},
        {COLOR_MODE_HSB, {10952, 32767, 6553, 0}, {60, 50, 10, 0}},
        {COLOR_MODE_GRAY16, {300, 0, 0, 0}, {300, 0, 0, 0}},
    };
    for (const Case& c : fromUi)
    {
        std::int32_t values[4] = {c.ui[0], c.ui[1], c.ui[2], c.ui[3]};
        UiUnitsToColor(c.mode, values);
        EXPECT_EQ((Channels{values[0], values[1], values[2], values[3]}), c.stored) << c.mode;
    }
}

TEST(ColorModesTest, DialogUnitsInPlaceOnAColour)
{
    CColor cmyk(50, 100, 0, 25);
    UiUnitsToColorInPlace(COLOR_MODE_CMYK, cmyk);
    EXPECT_EQ(ChannelsOf(cmyk), (Channels{127, 255, 0, 63}));
    ColorToUiUnitsInPlace(COLOR_MODE_CMYK, cmyk);
    EXPECT_EQ(ChannelsOf(cmyk), (Channels{49, 100, 0, 24}));

    CColor hsb(180, 50, 100, 9);
    UiUnitsToColorInPlace(COLOR_MODE_HSB, hsb);
    EXPECT_EQ(ChannelsOf(hsb), (Channels{32858, 32767, 65535, 9}));
}

TEST(ColorModesTest, ColoursReadFromFilesAreBoundToTheirModesRange)
{
    struct Case
    {
        ColorMode mode;
        CColor stored;
        CColor bounded;
    } cases[] = {
        {COLOR_MODE_RGB, CColor(510, 7, 65535, 900), CColor(255, 7, 255, 900)},
        {COLOR_MODE_CMYK, CColor(256, 255, 0, 1000), CColor(255, 255, 0, 255)},
        {COLOR_MODE_GRAY, CColor(300, 300, 300, 300), CColor(255, 300, 300, 300)},
        {COLOR_MODE_INDEXED, CColor(999, 1, 2, 3), CColor(255, 1, 2, 3)},
        {COLOR_MODE_HLS, CColor(65535, 510, 300, 7), CColor(65535, 510, 300, 7)},
        {COLOR_MODE_RGB16, CColor(65535, 65535, 65535, 1), CColor(65535, 65535, 65535, 1)},
        {42, CColor(510, 0, 0, 0), CColor(510, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        CColor color = c.stored;
        BoundColorToMode(color, c.mode);
        EXPECT_EQ(color, c.bounded) << "mode " << c.mode;
    }
    EXPECT_EQ(GetModeChannelMaximum(COLOR_MODE_GRAY), 255);
    EXPECT_EQ(GetModeChannelMaximum(COLOR_MODE_YIQ), 65535);
}

TEST(ColorModesTest, RgbDistance)
{
    struct Case
    {
        int r1, g1, b1, r2, g2, b2, distance;
    };
    const Case cases[] = {
        {10, 20, 30, 10, 20, 30, 0},
        {255, 0, 0, 0, 0, 255, 510},   // both saturated: hue distance of 120 degrees
        {0, 0, 0, 255, 255, 255, 510}, // no saturation: lightness distance
        {255, 0, 0, 255, 0, 0, 0},
        {255, 0, 0, 255, 0, 1, 0},     // hue 65493 against 0 is 42 apart: 42 * 1530 / 65535
        {255, 0, 0, 0, 255, 255, 764}, // half a turn
        {100, 100, 100, 110, 110, 110, 20},
        // Saturation 30 % of both (min 19660): w = 127 mixes lightness 32 and hue 0.
        {255, 179, 179, 255, 179, 179, 0},
        {200, 140, 140, 220, 154, 154, ((255 - 127) * 32 + 127 * 0) / 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeRgbDistance(c.r1, c.g1, c.b1, c.r2, c.g2, c.b2), c.distance)
            << c.r1 << "," << c.g1 << "," << c.b1 << " vs " << c.r2 << "," << c.g2 << "," << c.b2;
}

TEST(ColorModesTest, GrayAndCmykDistanceAndRange)
{
    EXPECT_EQ(ComputeGrayDistance(10, 250), 240);
    EXPECT_EQ(ComputeGrayDistance(250, 10), 240);
    EXPECT_EQ(RangeOfThree(5, -3, 12), 15);
    EXPECT_EQ(RangeOfThree(7, 7, 7), 0);

    color_test::SeparationTablesGuard guard;
    color_test::FillLinearCmyToRgb(&g_separationTables.m_cmyToRgb);
    // No ink against full black ink: white against black.
    EXPECT_EQ(ComputeCmykDistance(0, 0, 0, 0, 0, 0, 0, 255), 510);
    EXPECT_EQ(ComputeCmykDistance(40, 80, 120, 0, 40, 80, 120, 0), 0);
}

} // namespace
