// The view's profile values: defaults, stored values, what is written back.
#include "editor_test_support.h"

#include "paperset/editor/editor_profile.h"
#include "paperset/editor/view_settings.h"

using namespace editor_test;

namespace
{

class ViewSettingsTest : public EditorTest {
};

TEST_F(ViewSettingsTest, DefaultsOfAnEmptyProfile)
{
    WriteProfileInt("Settings", "AddedMarginGuides", 1);
    CViewSettings settings;
    settings.Load();
    EXPECT_EQ(settings.zoomLevel, 0);
    EXPECT_DOUBLE_EQ(settings.reduction, 1.0);
    EXPECT_EQ(settings.units, 0);
    EXPECT_FALSE(settings.snapOn);
    EXPECT_DOUBLE_EQ(settings.snapSize.x, 0.25);
    EXPECT_DOUBLE_EQ(settings.snapSize.y, 0.25);
    EXPECT_EQ(settings.desktopColor, COLORREF(RGB(0, 128, 128)));
    EXPECT_EQ(ReadProfileInt("Settings", "AddedMarginGuides", 7), 0);
    EXPECT_TRUE(IsSnapGridShown());
}

TEST_F(ViewSettingsTest, StoredValuesAndTheirUnits)
{
    WriteProfileInt("Settings", "FitToPage", 2);
    WriteProfileInt("Settings", "Reduction", 75000);
    WriteProfileInt("Preference", "Units", 1);
    WriteProfileInt("Preference", "SnapTo", 1);
    WriteProfileInt("Preference", "SnapWidth", 1);
    WriteProfileInt("Preference", "SnapHeight", 0);
    WriteProfileInt("Preference", "ShowSnapTo", 0);
    CViewSettings settings;
    settings.Load();
    EXPECT_EQ(settings.zoomLevel, 2);
    EXPECT_DOUBLE_EQ(settings.reduction, 0.75);
    EXPECT_EQ(settings.units, 1);
    EXPECT_TRUE(settings.snapOn);
    EXPECT_DOUBLE_EQ(settings.snapSize.x, 0.0625);
    EXPECT_DOUBLE_EQ(settings.snapSize.y, 0.0);
    EXPECT_FALSE(IsSnapGridShown());
}

TEST_F(ViewSettingsTest, AReductionOfZeroOrLessReadsAsFullSize)
{
    for (int stored : {0, -50000})
    {
        WriteProfileInt("Settings", "Reduction", stored);
        CViewSettings settings;
        settings.Load();
        EXPECT_DOUBLE_EQ(settings.reduction, 1.0) << stored;
    }
}

TEST_F(ViewSettingsTest, FitToPageIsAlwaysWrittenZeroAndTheFileOnlyOnRequest)
{
    CViewSettings settings;
    settings.zoomLevel = 3;
    settings.reduction = 0.633333;
    settings.Save("/home/u/letter.ppz");
    EXPECT_EQ(ReadProfileInt("Settings", "FitToPage", 7), 0);
    EXPECT_EQ(ReadProfileInt("Settings", "Reduction", 7), 63333);
    EXPECT_STREQ(ReadProfileString("Settings", "CurrentFile", "none"), "none");
    WriteProfileInt("Debug", "SaveFileName", 1);
    settings.Save("/home/u/letter.ppz");
    EXPECT_STREQ(ReadProfileString("Settings", "CurrentFile", "none"), "/home/u/letter.ppz");
}

} // namespace
