#include "kiln/tools/tool_colors.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/resources/string_table.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

namespace
{

class StartToolColorsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterKilnStrings();
        kiln_test::RemoveSettingsFile();
        GetStartToolColors().SetPaintWithBackground(0);
    }
    void TearDown() override
    {
        GetStartToolColors().SetPaintWithBackground(0);
        kiln_test::RemoveSettingsFile();
    }
    static CColor Paint(int mode, const CColorTable* table = nullptr)
    {
        CColor color(1, 2, 3, 4);
        GetStartToolColors().GetPaintColorForMode(mode, table, &color);
        return color;
    }
    static CColor Converted(const CColor& rgb, ColorMode mode)
    {
        CColor color;
        ConvertColor(COLOR_MODE_RGB, rgb, mode, &color);
        return color;
    }
};

TEST_F(StartToolColorsTest, TheForegroundIsBlackAndTheBackgroundWhiteInEveryMode)
{
    for (ColorMode mode : {COLOR_MODE_RGB, COLOR_MODE_CMYK, COLOR_MODE_GRAY})
    {
        EXPECT_EQ(Paint(mode), Converted(MakeBlackColor(COLOR_MODE_RGB), mode)) << mode;
        GetStartToolColors().SetPaintWithBackground(1);
        EXPECT_EQ(Paint(mode), Converted(MakeWhiteColor(COLOR_MODE_RGB), mode)) << mode;
        GetStartToolColors().SetPaintWithBackground(0);
    }
    EXPECT_EQ(Paint(COLOR_MODE_RGB), CColor(0, 0, 0, 0));
    EXPECT_EQ(Paint(COLOR_MODE_CMYK).GetChannel(3), Converted(MakeBlackColor(COLOR_MODE_RGB),
                                                              COLOR_MODE_CMYK).GetChannel(3));
}

TEST_F(StartToolColorsTest, AnIndexedDocumentPaintsTheNearestEntryOfItsTable)
{
    CColorTable table;
    for (int i = 0; i < 256; ++i)
    {
        std::uint8_t* entry = table.GetEntry(i);
        entry[0] = entry[1] = entry[2] = static_cast<std::uint8_t>(128);
    }
    std::uint8_t* dark = table.GetEntry(7);
    dark[0] = dark[1] = dark[2] = 3;
    std::uint8_t* light = table.GetEntry(200);
    light[0] = light[1] = light[2] = 250;
    EXPECT_EQ(Paint(COLOR_MODE_INDEXED, &table).GetChannel(0), 7);
    GetStartToolColors().SetPaintWithBackground(1);
    EXPECT_EQ(Paint(COLOR_MODE_INDEXED, &table).GetChannel(0), 200);
    EXPECT_EQ(Paint(COLOR_MODE_INDEXED, nullptr).GetChannel(0), 0);
}

TEST_F(StartToolColorsTest, TheStampIsAlignedUnlessTheSettingSaysOtherwise)
{
    EXPECT_EQ(GetStartToolColors().IsStampAligned(), 1);
    WriteSettingBool(IDS_KEY_STAMP_ALIGN, 0);
    EXPECT_EQ(GetStartToolColors().IsStampAligned(), 0);
}

} // namespace
