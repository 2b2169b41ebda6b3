// The Info palette: its rows, the readout of a sample in each colour mode, the angle in whole
// degrees, the value fields shown and hidden, its drawing and its place in the settings.
#include <win32.h>
#include <win32_harness.h>

#include <cmath>
#include <cstring>

#include "kiln/color/color_modes.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/tests/readout_palette_host.h"
#include "kiln/testing/flat_separation.h"
#include "kiln/ui/controls.h"

using namespace w32;

namespace
{

class InfoPaletteTest : public kiln_test::CReadoutPaletteTest
{
protected:
    void SetUp() override
    {
        CReadoutPaletteTest::SetUp();
        m_info = new CInfoPalette(INFO_PALETTE_COMMAND);
        m_group = Host(m_info, CIntRect(300, 40, 415, 264));
        m_info->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    bool FieldShown(int id) { return m_info->GetControl(id)->IsVisible(); }

    CInfoPalette* m_info = nullptr;
    CPaletteGroupWindow* m_group = nullptr;
};

TEST_F(InfoPaletteTest, BuildsItsRowsWithTheValueFieldsHidden)
{
    EXPECT_EQ(m_info->GetSize(), CIntPoint(115, 224));
    EXPECT_EQ(m_info->GetCommandId(), 11354);
    EXPECT_FALSE(m_info->AreFieldsShown());
    struct Row
    {
        int field;
        int y;
    };
    const Row rows[] = {{5, 30},   {6, 42},   {7, 54},   {8, 78},   {9, 90},   {10, 102}, {11, 114},
                        {12, 138}, {13, 150}, {14, 174}, {15, 186}, {16, 198}, {17, 210}};
    for (const Row& row : rows)
    {
        CControl* field = m_info->GetControl(row.field);
        ASSERT_NE(field, nullptr) << row.field;
        EXPECT_EQ(field->GetBounds(), CIntRect(63, row.y, 93, row.y + 11)) << row.field;
        EXPECT_EQ(field->IsVisible(), row.field == INFO_FIELD_FREE_DISK) << row.field;
    }
    auto* tab = dynamic_cast<CPaletteTab*>(m_info->GetControl(INFO_TAB));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetCaption(), "Info");
    EXPECT_EQ(tab->GetBounds().GetSize(), CIntPoint(50, 14));
    // The labels, the indented delta labels and the unit of the free disk field.
    std::vector<std::pair<std::string, CIntPoint>> labels;
    for (int i = 0; i < m_info->GetContainer()->GetCount(); ++i)
        if (auto* label = dynamic_cast<CLabel*>(m_info->GetContainer()->GetAt(i)))
            labels.push_back({label->GetText(), label->GetPosition()});
    const std::vector<std::pair<std::string, CIntPoint>> expected = {
        {"R", {8, 30}},      {"G", {8, 42}},     {"B", {8, 54}},      {"C", {8, 78}},
        {"M", {8, 90}},      {"Y", {8, 102}},    {"K", {8, 114}},     {"X", {8, 138}},
        {"Y", {8, 150}},     {"X", {15, 174}},   {"Y", {15, 186}},    {"Angle", {8, 198}},
        {"Free Disk", {8, 210}}, {"M", {95, 210}}};
    EXPECT_EQ(labels, expected);
}

TEST_F(InfoPaletteTest, AngleIsShownInWholeDegreesOfThreePointOneFour)
{
    struct Case
    {
        double radians;
        int degrees;
    };
    // pi x 180 / 3.14 = 180.09; -pi / 2 gives -90.04, truncated toward zero.
    const Case cases[] = {{M_PI / 2, 90}, {M_PI, 180}, {-M_PI / 2, -90}, {0.5, 28}, {0.0, 0},
                          {3.14, 180},    {-0.01, 0}};
    for (const Case& c : cases)
    {
        m_info->SetAngle(c.radians);
        EXPECT_EQ(m_info->GetFieldValue(INFO_FIELD_ANGLE), c.degrees) << c.radians;
    }
}

TEST_F(InfoPaletteTest, ValuesGoToTheirFields)
{
    m_info->SetPixelValues(1, 2, 3, 4, 5, 6, 7, 800, 900);
    m_info->SetDelta(-12, 34);
    m_info->SetFreeDisk(2047);
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 800, 900, -12, 34};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(m_info->GetFieldValue(INFO_FIELD_RED + i), expected[i]) << i;
    EXPECT_EQ(m_info->GetFieldValue(INFO_FIELD_FREE_DISK), 2047);
}

TEST_F(InfoPaletteTest, HidingTheFieldsKeepsFreeDiskAndFillsTheirPlaces)
{
    m_info->SetPixelValues(10, 20, 30, 40, 50, 60, 70, 80, 90);
    m_info->ShowFields(true);
    HarnessPumpUntilIdle();
    EXPECT_TRUE(m_info->AreFieldsShown());
    for (int id = INFO_FIELD_RED; id <= INFO_FIELD_ANGLE; ++id)
        EXPECT_TRUE(FieldShown(id)) << id;
    m_info->ShowFields(false);
    HarnessPumpUntilIdle();
    EXPECT_FALSE(m_info->AreFieldsShown());
    for (int id = INFO_FIELD_RED; id <= INFO_FIELD_ANGLE; ++id)
        EXPECT_FALSE(FieldShown(id)) << id;
    // The R field's place shows the face colour again.
    EXPECT_EQ(PixelAt(m_group, CIntPoint(70, 35)), g_uiFaceColor);
}

TEST_F(InfoPaletteTest, PaintsTheDeltaGlyphsAndTheEtchedSeparators)
{
    m_group->InvalidateAll();
    HarnessPumpUntilIdle();
    const COLORREF black = RGB(0, 0, 0);
    // Apex at (11, 177): two pixels down the middle, then 1 and 2 either side, then the base.
    for (int top : {174, 186})
    {
        const int y = top + 3;
        EXPECT_EQ(PixelAt(m_group, CIntPoint(11, y)), black);
        EXPECT_EQ(PixelAt(m_group, CIntPoint(11, y + 1)), black);
        EXPECT_EQ(PixelAt(m_group, CIntPoint(10, y)), g_uiFaceColor);
        EXPECT_EQ(PixelAt(m_group, CIntPoint(11, y + 2)), g_uiFaceColor);
        EXPECT_EQ(PixelAt(m_group, CIntPoint(10, y + 2)), black);
        EXPECT_EQ(PixelAt(m_group, CIntPoint(12, y + 3)), black);
        EXPECT_EQ(PixelAt(m_group, CIntPoint(9, y + 4)), black);
        EXPECT_EQ(PixelAt(m_group, CIntPoint(13, y + 4)), black);
        EXPECT_EQ(PixelAt(m_group, CIntPoint(11, y + 4)), g_uiFaceColor);
        for (int x = 9; x <= 13; ++x)
            EXPECT_EQ(PixelAt(m_group, CIntPoint(x, y + 5)), black) << x;
        EXPECT_EQ(PixelAt(m_group, CIntPoint(8, y + 5)), g_uiFaceColor);
        EXPECT_EQ(PixelAt(m_group, CIntPoint(14, y + 5)), g_uiFaceColor);
    }
    for (int y : {71, 134, 166})
        for (int x : {0, 57, 114})
        {
            EXPECT_EQ(PixelAt(m_group, CIntPoint(x, y)), g_uiShadowColor) << x << "," << y;
            EXPECT_EQ(PixelAt(m_group, CIntPoint(x, y + 1)), g_uiHighlightColor) << x << "," << y;
        }
}

// A separation model whose lookups land exactly: every RGB input gives the inks (255, 0, 255),
// every CMY input the light (255, 0, 255), and min(C, M, Y) = 0 takes 90 of black.
class InfoReadoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::memcpy(&m_saved, &g_separationTables, sizeof(m_saved));
        kiln_test::UseFlatSeparation();
    }
    void TearDown() override { std::memcpy(&g_separationTables, &m_saved, sizeof(m_saved)); }

    CSeparationTables m_saved;
};

TEST_F(InfoReadoutTest, EachModeReadsItsOwnChannelsAndConvertsTheOthers)
{
    struct Case
    {
        int mode;
        CColor sample;
        int values[7];
    };
    // RGB and grey: C = M... from the model: (255 - 30, 0, 255 - 30, 90) in percent
    // (225 x 100 / 255 = 88, 90 x 100 / 255 = 35). CMYK: the sample's inks in percent, and
    // the light (255, 0, 255) through paper 255 - 51 = 204.
    const Case cases[] = {
        {COLOR_MODE_RGB, CColor(12, 34, 56, 0), {12, 34, 56, 88, 0, 88, 35}},
        {COLOR_MODE_INDEXED, CColor(200, 100, 0, 0), {200, 100, 0, 88, 0, 88, 35}},
        {COLOR_MODE_GRAY, CColor(77, 0, 0, 0), {77, 77, 77, 88, 0, 88, 35}},
        {COLOR_MODE_CMYK, CColor(255, 128, 3, 51), {204, 0, 204, 100, 50, 1, 20}},
    };
    for (const Case& c : cases)
    {
        int values[7] = {-1, -1, -1, -1, -1, -1, -1};
        ComputeInfoValues(c.mode, c.sample, values);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(values[i], c.values[i]) << "mode " << c.mode << " value " << i;
    }
}

TEST_F(InfoPaletteTest, RestoresAFoldedOrFullHeightAndSavesItBack)
{
    struct Case
    {
        long storedHeight;
        int height;
    };
    // Only the folded height 28 survives; the width is always 115.
    const Case cases[] = {{28, 28}, {224, 224}, {100, 224}, {0, 224}};
    for (const Case& c : cases)
    {
        std::remove(m_iniPath.c_str());
        auto groups = Groups(3);
        WriteSettingLong(IDS_KEY_INFORMATION_PLACE + PLACE_KEY_SIZE_X, 300);
        WriteSettingLong(IDS_KEY_INFORMATION_PLACE + PLACE_KEY_SIZE_Y, c.storedHeight);
        auto* info = new CInfoPalette(INFO_PALETTE_COMMAND);
        m_app.m_checks.clear();
        info->RestorePlace(groups.data(), 3);
        ASSERT_EQ(info->GetHostWindow(), groups[2]) << c.storedHeight;
        EXPECT_EQ(info->GetContainer()->GetSize(), CIntPoint(115, c.height)) << c.storedHeight;
        const std::vector<std::pair<int, int>> checks = {{11354, 1}};
        EXPECT_EQ(m_app.m_checks, checks);
        info->SavePlace();
        EXPECT_EQ(ReadSettingLong(IDS_KEY_INFORMATION_PLACE + PLACE_KEY_SIZE_X, 0), 115);
        EXPECT_EQ(ReadSettingLong(IDS_KEY_INFORMATION_PLACE + PLACE_KEY_SIZE_Y, 0), c.height);
        EXPECT_EQ(ReadSettingInt(IDS_KEY_INFORMATION_PLACE + PLACE_KEY_INDEX, -1), 0);
    }
}

TEST_F(InfoPaletteTest, AHiddenPaletteLeavesItsMenuItemUnchecked)
{
    auto groups = Groups(3);
    WriteSettingBool(IDS_KEY_INFORMATION_PLACE + PLACE_KEY_VISIBLE, 0);
    WriteSettingInt(IDS_KEY_INFORMATION_PLACE + PLACE_KEY_WINDOW, 1);
    auto* info = new CInfoPalette(INFO_PALETTE_COMMAND);
    info->RestorePlace(groups.data(), 3);
    EXPECT_EQ(info->GetHostWindow(), groups[1]);
    const std::vector<std::pair<int, int>> checks = {{11354, 0}};
    EXPECT_EQ(m_app.m_checks, checks);
}

TEST(InfoPalettePlace, DefaultsAreGroupTwoVisibleInFrontAtFullSize)
{
    PalettePlace place = GetInfoPalettePlace();
    EXPECT_EQ(place.firstKeyId, 2210);
    EXPECT_EQ(place.window, 2);
    EXPECT_TRUE(place.visible);
    EXPECT_TRUE(place.front);
    EXPECT_EQ(place.index, 0);
    EXPECT_EQ(place.size, CIntPoint(115, 224));
}

} // namespace
