// The palette table on the headless screen: which group window holds which palette without a
// settings file, the Window key's limits, the tab order and front tab, and the places written
// at shut-down coming back at the next start, torn-off groups and a hidden Tools palette
// included.
#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tests/tools_test_application.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "kiln/ui/window_helpers.h"

using namespace w32;

namespace
{

// A palette of one row of the table, of the row's size (or a small one).
class CRowPalette : public CPlacedPalette
{
public:
    explicit CRowPalette(int row)
        : CPlacedPalette(GetPaletteCommandId(row), GetDefaultPalettePlace(row), SizeOf(row),
                         g_uiFaceColor),
          m_row(row)
    {
    }
    static CIntPoint SizeOf(int row)
    {
        CIntPoint size = GetDefaultPalettePlace(row).size;
        return CIntPoint(size.x > 0 ? size.x : 60, size.y > 0 ? size.y : 40 + row);
    }
    int m_row;
};

class PaletteTableTest : public kiln_test::CPaletteHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        kiln_test::RemoveSettingsFile();
        g_paletteApplicationService.Install(&m_app);
    }
    void TearDown() override
    {
        DeleteGroups();
        g_paletteApplicationService.Remove();
        kiln_test::RemoveSettingsFile();
        CPaletteHostTest::TearDown();
    }
    // One start: a palette for every row (the real Tools palette in its row), the group
    // windows, the places and the tab order.
    void Start()
    {
        CPaletteSet& set = GetPalettes();
        set = CPaletteSet();
        for (int row = 0; row < PALETTE_ROW_COUNT; ++row)
        {
            if (row == PALETTE_ROW_TOOLS)
            {
                set.tools = new CToolsPalette(TOOLS_PALETTE_COMMAND);
                set.placed[row] = set.tools;
            }
            else
                set.placed[row] = new CRowPalette(row);
        }
        m_groups.clear();
        const int count = ReadPaletteGroupCount();
        ASSERT_EQ(CreatePaletteGroups(count, &m_groups), 1);
        ASSERT_EQ(static_cast<int>(m_groups.size()), count);
        RestorePalettePlaces(set, m_groups.data(), count);
        OrderPaletteGroups(set, m_groups.data(), count);
        HarnessPumpUntilIdle();
    }
    // Shut-down and the application's deletion.
    void Quit()
    {
        SavePalettePlaces(GetPalettes());
        DeleteGroups();
    }
    void DeleteGroups()
    {
        CWindow* group = FirstPalette();
        while (group)
        {
            CWindow* next = NextPalette(group);
            delete group;
            group = next;
        }
        m_groups.clear();
        GetPalettes() = CPaletteSet();
    }
    CPlacedPalette* Row(int row) { return GetPalettes().placed[row]; }
    CPaletteGroupWindow* GroupOf(int row)
    {
        return dynamic_cast<CPaletteGroupWindow*>(Row(row)->GetHostWindow());
    }
    // The rows of a group's palettes in tab order.
    std::vector<int> RowsIn(CPaletteGroupWindow* group)
    {
        std::vector<int> rows;
        for (int i = 0; i < group->GetPaneCount(); ++i)
            for (int row = 0; row < PALETTE_ROW_COUNT; ++row)
                if (Row(row) == group->GetPalette(i))
                    rows.push_back(row);
        return rows;
    }
    int FrontRow(CPaletteGroupWindow* group)
    {
        for (int row = 0; row < PALETTE_ROW_COUNT; ++row)
            if (Row(row) == group->GetCurrentPalette())
                return row;
        return -1;
    }
    int GroupCount()
    {
        int count = 0;
        for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
            ++count;
        return count;
    }

    kiln_test::CToolsTestApplication m_app;
    std::vector<CPaletteGroupWindow*> m_groups;
};

TEST_F(PaletteTableTest, WithoutSettingsTheTenGroupsHoldTheDefaultLayout)
{
    Start();
    ASSERT_EQ(m_groups.size(), 10u);
    const std::vector<std::vector<int>> expected = {
        {PALETTE_ROW_RIBBON},
        {PALETTE_ROW_TOOLS},
        {PALETTE_ROW_INFO},
        {PALETTE_ROW_BRUSHES, PALETTE_ROW_TEXTURES},
        {PALETTE_ROW_OBJECTS, PALETTE_ROW_CHANNELS, PALETTE_ROW_PATHS},
        {PALETTE_ROW_TOOL_OPTIONS, PALETTE_ROW_SHAPE},
        {PALETTE_ROW_SWATCHES, PALETTE_ROW_PICKER},
        {PALETTE_ROW_MASK},
        {PALETTE_ROW_STATUS_BAR},
        {PALETTE_ROW_PREVIEW},
    };
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(RowsIn(m_groups[i]), expected[i]) << "group " << i;
        EXPECT_EQ(FrontRow(m_groups[i]), expected[i][0]) << "group " << i;
        EXPECT_EQ(m_groups[i]->HasTabs(), i != 0 && i != 8) << "group " << i;
        EXPECT_EQ(m_groups[i]->IsVisible(), i != 9) << "group " << i;
    }
    // The Window-menu checks: shown palettes checked, back tabs not, the Preview has none.
    const std::vector<std::pair<int, int>> checks = {
        {11303, 1}, {11352, 0}, {11351, 1}, {10407, 0}, {11354, 1}, {11306, 1}, {11307, 0},
        {10408, 1}, {11304, 0}, {10406, 1}, {10409, 0}, {11301, 1}, {10204, 1}, {10204, 1},
    };
    EXPECT_EQ(m_app.m_checks, checks);
}

TEST_F(PaletteTableTest, TheStatusBarsGroupEndsOnTop)
{
    Start();
    EXPECT_EQ(m_groups[8]->GetOrdinal(), 0);
}

TEST_F(PaletteTableTest, AWindowKeyOutsideTheGroupsIsLimitedToThem)
{
    WriteSettingInt(IDS_KEY_LINE_BOX_PLACE + PLACE_KEY_WINDOW, 25);
    WriteSettingInt(IDS_KEY_INFORMATION_PLACE + PLACE_KEY_WINDOW, -3);
    Start();
    EXPECT_EQ(GroupOf(PALETTE_ROW_PATHS), m_groups[9]);
    EXPECT_EQ(GroupOf(PALETTE_ROW_INFO), m_groups[0]);
    EXPECT_EQ(RowsIn(m_groups[4]), (std::vector<int>{PALETTE_ROW_OBJECTS, PALETTE_ROW_CHANNELS}));
}

TEST_F(PaletteTableTest, EqualIndexesKeepTheRestoreOrder)
{
    // Channels is restored before Objects.
    WriteSettingInt(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_INDEX, 1);
    Start();
    EXPECT_EQ(RowsIn(m_groups[4]),
              (std::vector<int>{PALETTE_ROW_CHANNELS, PALETTE_ROW_OBJECTS, PALETTE_ROW_PATHS}));
    EXPECT_EQ(FrontRow(m_groups[4]), PALETTE_ROW_OBJECTS);
}

TEST_F(PaletteTableTest, AGroupWithoutAFrontPaletteShowsItsFirst)
{
    WriteSettingInt(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_INDEX, 2);
    WriteSettingInt(IDS_KEY_LINE_BOX_PLACE + PLACE_KEY_INDEX, 0);
    WriteSettingBool(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_FRONT, 0);
    Start();
    EXPECT_EQ(RowsIn(m_groups[4]),
              (std::vector<int>{PALETTE_ROW_PATHS, PALETTE_ROW_CHANNELS, PALETTE_ROW_OBJECTS}));
    EXPECT_EQ(FrontRow(m_groups[4]), PALETTE_ROW_PATHS);
}

TEST_F(PaletteTableTest, RibbonAndStatusBarInOneGroupWithoutTabs)
{
    WriteSettingInt(IDS_KEY_STATUS_BAR_WINDOW, 0);
    Start();
    EXPECT_FALSE(m_groups[0]->HasTabs());
    EXPECT_EQ(RowsIn(m_groups[0]),
              (std::vector<int>{PALETTE_ROW_RIBBON, PALETTE_ROW_STATUS_BAR}));
    EXPECT_TRUE(m_groups[8]->HasTabs());
    EXPECT_EQ(m_groups[8]->GetPaneCount(), 0);
    EXPECT_FALSE(m_groups[8]->IsVisible());
}

TEST_F(PaletteTableTest, TheGroupCountBelowOneIsTen)
{
    const std::pair<int, int> cases[] = {{0, 10}, {-4, 10}, {1, 1}, {3, 3}, {12, 12}};
    for (const auto& [stored, count] : cases)
    {
        WriteSettingInt(IDS_KEY_NUMBER_OF_PALETTES, stored);
        EXPECT_EQ(ReadPaletteGroupCount(), count) << stored;
    }
}

TEST_F(PaletteTableTest, PlacesSavedComeBackAtTheNextStart)
{
    Start();
    m_groups[2]->SetPosition(CIntPoint(300, 20));
    m_groups[4]->SetPosition(CIntPoint(400, 120));
    m_groups[4]->SelectTab(2);
    m_groups[9]->SetPosition(CIntPoint(10, 300));
    m_groups[9]->Show();
    m_groups[6]->Hide();
    Quit();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_NUMBER_OF_PALETTES, 0), 10);

    Start();
    CPaletteGroupWindow* info = GroupOf(PALETTE_ROW_INFO);
    EXPECT_EQ(info->GetPosition().x, 300);
    EXPECT_EQ(info->GetPosition().y, 20);
    CPaletteGroupWindow* objects = GroupOf(PALETTE_ROW_OBJECTS);
    EXPECT_EQ(objects->GetPosition().x, 400);
    EXPECT_EQ(objects->GetPosition().y, 120);
    EXPECT_EQ(RowsIn(objects),
              (std::vector<int>{PALETTE_ROW_OBJECTS, PALETTE_ROW_CHANNELS, PALETTE_ROW_PATHS}));
    EXPECT_EQ(FrontRow(objects), PALETTE_ROW_PATHS);
    CPaletteGroupWindow* preview = GroupOf(PALETTE_ROW_PREVIEW);
    EXPECT_TRUE(preview->IsVisible());
    EXPECT_EQ(preview->GetPosition().x, 10);
    EXPECT_EQ(preview->GetPosition().y, 300);
    CPaletteGroupWindow* swatches = GroupOf(PALETTE_ROW_SWATCHES);
    EXPECT_FALSE(swatches->IsVisible());
    EXPECT_EQ(GroupOf(PALETTE_ROW_PICKER), swatches);
    EXPECT_EQ(GroupOf(PALETTE_ROW_TEXTURES), GroupOf(PALETTE_ROW_BRUSHES));
    EXPECT_FALSE(GroupOf(PALETTE_ROW_RIBBON)->HasTabs());
    EXPECT_FALSE(GroupOf(PALETTE_ROW_STATUS_BAR)->HasTabs());
}

TEST_F(PaletteTableTest, ATornOffPaletteComesBackAloneInOneMoreGroup)
{
    Start();
    CPlacedPalette* channels = Row(PALETTE_ROW_CHANNELS);
    // Tearing a tab off: the palette leaves its group for a window of its own.
    m_groups[4]->RemovePane(channels);
    m_groups[4]->OrderTabsFromSettings();
    auto* torn = new CPaletteGroupWindow(CIntRect(350, 200, 450, 300), true);
    torn->AddPalette(channels);
    torn->SelectTab(0);
    torn->Show();
    Quit();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_NUMBER_OF_PALETTES, 0), 11);

    Start();
    ASSERT_EQ(m_groups.size(), 11u);
    CPaletteGroupWindow* group = GroupOf(PALETTE_ROW_CHANNELS);
    EXPECT_EQ(RowsIn(group), std::vector<int>{PALETTE_ROW_CHANNELS});
    EXPECT_EQ(group->GetPosition().x, 350);
    EXPECT_EQ(group->GetPosition().y, 200);
    EXPECT_TRUE(group->IsVisible());
    EXPECT_EQ(RowsIn(GroupOf(PALETTE_ROW_OBJECTS)),
              (std::vector<int>{PALETTE_ROW_OBJECTS, PALETTE_ROW_PATHS}));
}

TEST_F(PaletteTableTest, AHiddenToolsPaletteComesBackVisibleInTheFirstGroup)
{
    Start();
    GroupOf(PALETTE_ROW_TOOLS)->Hide();
    Quit();
    EXPECT_EQ(ReadSettingBool(IDS_KEY_TOOLBAR_PLACE + PLACE_KEY_VISIBLE, 0), 1);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_TOOLBAR_PLACE + PLACE_KEY_WINDOW, -1), 0);

    Start();
    EXPECT_EQ(GroupOf(PALETTE_ROW_TOOLS), m_groups[0]);
    EXPECT_TRUE(m_groups[0]->IsVisible());
    EXPECT_EQ(FrontRow(m_groups[0]), PALETTE_ROW_TOOLS);
}

TEST_F(PaletteTableTest, CreatePalettesMakesWhatIsThereWithTheSplashTexts)
{
    static std::vector<int> statuses;
    statuses.clear();
    CPaletteSet& set = GetPalettes();
    set = CPaletteSet();
    EXPECT_EQ(CreatePalettes(set, [](int id) { statuses.push_back(id); }), 1);
    EXPECT_EQ(statuses, (std::vector<int>{IDS_INITIALIZING_BRUSHES, IDS_INITIALIZING_PALETTES,
                                          IDS_INITIALIZING_TEXTURES, IDS_INITIALIZING_TEXTURES}));
    ASSERT_NE(set.tools, nullptr);
    EXPECT_EQ(set.placed[PALETTE_ROW_TOOLS], set.tools);
    for (int row = 0; row < PALETTE_ROW_COUNT; ++row)
    {
        CPlacedPalette* palette = set.placed[row];
        if (!palette)
            continue;
        EXPECT_TRUE(palette->IsReady()) << row;
        EXPECT_EQ(palette->GetCommandId(), GetPaletteCommandId(row)) << row;
        EXPECT_EQ(palette->GetPlace().firstKeyId, GetDefaultPalettePlace(row).firstKeyId) << row;
    }
    DeleteUnplacedPalettes(set);
    EXPECT_EQ(set.tools, nullptr);
    EXPECT_EQ(set.placed[PALETTE_ROW_TOOLS], nullptr);
}

} // namespace

namespace
{

// A palette whose size box zooms back to a natural size other than its present one.
class CZoomingPalette : public CPlacedPalette
{
public:
    CZoomingPalette()
        : CPlacedPalette(GetPaletteCommandId(PALETTE_ROW_OBJECTS),
                         GetDefaultPalettePlace(PALETTE_ROW_OBJECTS), CIntPoint(210, 154),
                         g_uiFaceColor)
    {
    }
    CIntPoint GetSize() const override { return CIntPoint(210, 154); }
};

TEST_F(PaletteTableTest, TheSizeSavedIsThePalettesPresentSize)
{
    auto* group = new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true);
    auto* palette = new CZoomingPalette;
    group->AddPalette(palette);
    palette->SetSize(CIntPoint(230, 300));
    palette->SavePlace();
    EXPECT_EQ(ReadSettingLong(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_SIZE_X, 0), 230);
    EXPECT_EQ(ReadSettingLong(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_SIZE_Y, 0), 300);
    delete group;
}

} // namespace
