// The Ribbon: its 24 buttons in five groups with their pictures' names and tips, a click running
// the button's command (and a beep when the command is greyed), its frame and its docked place.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/foundation/settings.h"
#include "kiln/palettes/ribbon.h"
#include "kiln/palettes/tests/readout_palette_host.h"
#include "kiln/resources/command_ids.h"
#include "kiln/ui/controls.h"

using namespace w32;

namespace
{

class RibbonTest : public kiln_test::CReadoutPaletteTest
{
protected:
    void SetUp() override
    {
        CReadoutPaletteTest::SetUp();
        m_ribbon = new CRibbon(RIBBON_COMMAND);
        m_group = Host(m_ribbon, CIntRect(0, 0, 640, 30), false);
        m_ribbon->SetSize(CIntPoint(640, 30));
        m_ribbon->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    void ClickButton(int id)
    {
        CIntRect b = m_ribbon->GetControl(id)->GetBounds();
        CIntPoint s = m_group->ClientToScreenPoint(CIntPoint(b.left + 5, b.top + 5));
        HarnessClick(s.x, s.y);
        HarnessPumpUntilIdle();
    }

    CRibbon* m_ribbon = nullptr;
    CPaletteGroupWindow* m_group = nullptr;
};

TEST_F(RibbonTest, TwentyFourButtonsInFiveGroups)
{
    const int x[RIBBON_BUTTON_COUNT] = {10,  33,  56,  79,  102, 138, 161, 184, 207, 230, 253, 276,
                                        312, 335, 358, 381, 404, 440, 463, 486, 522, 545, 568, 591};
    for (int id = 1; id <= RIBBON_BUTTON_COUNT; ++id)
    {
        auto* button = dynamic_cast<CRibbonButton*>(m_ribbon->GetControl(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->GetPosition(), CIntPoint(x[id - 1], 6)) << id;
    }
    // Buttons 5 and 6 stand 36 apart.
    EXPECT_EQ(m_ribbon->GetControl(6)->GetPosition().x - m_ribbon->GetControl(5)->GetPosition().x,
              36);
    EXPECT_TRUE(m_ribbon->IsDocked());
    EXPECT_EQ(m_ribbon->GetCommandId(), 10204);
}

TEST_F(RibbonTest, TipsFollowTheButtonsWithTheLastThreeOnEveryOtherString)
{
    struct Case
    {
        int id;
        const char* tip;
    };
    const Case cases[] = {{1, "Create New Image"},
                          {5, "Print File"},
                          {6, "Undo Previous Command"},
                          {12, "Stroke"},
                          {17, "Drop Object"},
                          {20, "Brightness/Contrast Dialog"},
                          {21, "Toggle Objects Window"},
                          {22, "Toggle Channels Window"},
                          {23, "Toggle Mask Window"},
                          {24, "Toggle Paths Window"}};
    for (const Case& c : cases)
    {
        auto* button = dynamic_cast<CRibbonButton*>(m_ribbon->GetControl(c.id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetTip(), c.tip) << c.id;
    }
}

TEST_F(RibbonTest, EachButtonStandsForItsMenuCommand)
{
    const int commands[RIBBON_BUTTON_COUNT] = {
        10101, 10102, 10107, 10112, 10116, 10151, 10152, 10154, 10155, 10156, 10161, 10162,
        10255, 10256, 10257, 10251, 10252, 10952, 10956, 10953, 10406, 10407, 10408, 10409};
    for (int id = 1; id <= RIBBON_BUTTON_COUNT; ++id)
        EXPECT_EQ(GetRibbonButtonCommand(id), commands[id - 1]) << id;
    EXPECT_EQ(GetRibbonButtonCommand(0), 0);
    EXPECT_EQ(GetRibbonButtonCommand(25), 0);
}

TEST_F(RibbonTest, AClickRunsTheCommandAndAGreyedOneBeeps)
{
    ClickButton(13);
    EXPECT_EQ(m_app.m_commands, std::vector<int>{ID_SELECT_ALL});
    EXPECT_TRUE(HarnessBeepLog().empty());
    m_app.m_greyedCommand = ID_EDIT_FILL;
    ClickButton(11);
    EXPECT_EQ(m_app.m_commands, (std::vector<int>{ID_SELECT_ALL, ID_EDIT_FILL}));
    EXPECT_EQ(HarnessBeepLog().size(), 1u);
    // Elsewhere on the ribbon nothing runs.
    CIntPoint s = m_group->ClientToScreenPoint(CIntPoint(132, 15));
    HarnessClick(s.x, s.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_app.m_commands.size(), 2u);
}

TEST_F(RibbonTest, PaintsABevelFromOneOneToItsSize)
{
    m_group->InvalidateAll();
    HarnessPumpUntilIdle();
    EXPECT_EQ(PixelAt(m_group, CIntPoint(1, 1)), g_uiHighlightColor);
    EXPECT_EQ(PixelAt(m_group, CIntPoint(1, 28)), g_uiHighlightColor);
    EXPECT_EQ(PixelAt(m_group, CIntPoint(639, 1)), g_uiHighlightColor);
    EXPECT_EQ(PixelAt(m_group, CIntPoint(639, 29)), g_uiShadowColor);
    EXPECT_EQ(PixelAt(m_group, CIntPoint(2, 29)), g_uiShadowColor);
    EXPECT_EQ(PixelAt(m_group, CIntPoint(0, 0)), g_uiFaceColor);
    EXPECT_EQ(PixelAt(m_group, CIntPoint(5, 15)), g_uiFaceColor);
    EXPECT_EQ(m_ribbon->GetOuterRect(), CIntRect(0, 0, 640, 30));
}

TEST_F(RibbonTest, AStoredPositionStillDocksAtMinusOneAcrossTheScreen)
{
    auto groups = Groups(2);
    groups[1]->SetPosition(CIntPoint(50, 7));
    WriteSettingLong(IDS_KEY_RIBBON_PLACE + PLACE_KEY_X, 200);
    WriteSettingLong(IDS_KEY_RIBBON_PLACE + PLACE_KEY_Y, 90);
    WriteSettingInt(IDS_KEY_RIBBON_PLACE + PLACE_KEY_WINDOW, 1);
    m_app.m_screenSize = CIntPoint(800, 600);
    auto* ribbon = new CRibbon(RIBBON_COMMAND);
    ribbon->RestorePlace(groups.data(), 2);
    EXPECT_EQ(ribbon->GetHostWindow(), groups[1]);
    EXPECT_EQ(ribbon->GetSavedPosition(), CIntPoint(-1, 7));
    EXPECT_EQ(ribbon->GetContainer()->GetSize(), CIntPoint(800, 30));
    const std::vector<std::pair<int, int>> checks = {{10204, 1}};
    EXPECT_EQ(m_app.m_checks, checks);
    groups[1]->OrderTabsFromSettings();
    EXPECT_EQ(groups[1]->GetPosition(), CIntPoint(-1, 7));
    ribbon->SavePlace();
    EXPECT_EQ(ReadSettingLong(IDS_KEY_RIBBON_PLACE + PLACE_KEY_X, 0), -1);
    EXPECT_EQ(ReadSettingLong(IDS_KEY_RIBBON_PLACE + PLACE_KEY_SIZE_X, -5), -5);
    EXPECT_EQ(ReadSettingLong(IDS_KEY_RIBBON_PLACE + PLACE_KEY_SIZE_Y, -5), -5);
}

TEST_F(RibbonTest, AHiddenRibbonLeavesTheToolbarItemUnchecked)
{
    auto groups = Groups(1);
    WriteSettingBool(IDS_KEY_RIBBON_PLACE + PLACE_KEY_VISIBLE, 0);
    auto* ribbon = new CRibbon(RIBBON_COMMAND);
    ribbon->RestorePlace(groups.data(), 1);
    const std::vector<std::pair<int, int>> checks = {{10204, 0}};
    EXPECT_EQ(m_app.m_checks, checks);
    EXPECT_FALSE(ribbon->IsSavedVisible());
}

} // namespace
