// The status bar: its fields and bevels, messages forced or not, the tools' help, the progress
// bar, its place at the bottom of the frame and its keys.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/foundation/settings.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/palettes/tests/readout_palette_host.h"
#include "kiln/palettes/tools_palette.h"

using namespace w32;

namespace
{

constexpr COLORREF PROGRESS = RGB(10, 50, 10);
constexpr COLORREF MARK = RGB(200, 0, 200);

class StatusBarTest : public kiln_test::CReadoutPaletteTest
{
protected:
    void SetUp() override
    {
        CReadoutPaletteTest::SetUp();
        m_bar = new CStatusBarPalette(STATUS_BAR_COMMAND);
        m_group = Host(m_bar, CIntRect(0, 440, 700, 463), false);
        m_bar->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    COLORREF At(CIntPoint p) { return PixelAt(m_group, p); }
    // Some pixel of the rectangle is black: a text was drawn there.
    bool HasText(const CIntRect& r)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(CIntPoint(x, y)) == RGB(0, 0, 0))
                    return true;
        return false;
    }
    // Paints a mark into the message field, so that a redraw shows.
    void Mark() { m_group->FillRectColor(CIntRect(123, 5, 549, 18), MARK); }
    void AddTools()
    {
        m_tools = new CToolsPalette(TOOLS_PALETTE_COMMAND);
        Host(m_tools, CIntRect(0, 0, 50, 300));
        GetPalettes().tools = m_tools;
    }

    CStatusBarPalette* m_bar = nullptr;
    CPaletteGroupWindow* m_group = nullptr;
    CToolsPalette* m_tools = nullptr;
};

const CIntRect MESSAGE_TEXT(125, 7, 547, 16);

TEST_F(StatusBarTest, PaintsARaisedFrameAndThreeSunkenFields)
{
    EXPECT_EQ(m_bar->GetSize(), CIntPoint(700, 23));
    EXPECT_EQ(STATUS_SIZE_FIELD, CIntRect(2, 3, 82, 20));
    EXPECT_EQ(STATUS_ZOOM_FIELD, CIntRect(84, 3, 119, 20));
    EXPECT_EQ(STATUS_MESSAGE_FIELD, CIntRect(121, 3, 551, 20));
    // Narrower than the 640-pixel screen, so that its right edge shows.
    m_bar->SetSize(CIntPoint(600, 23));
    EXPECT_EQ(m_group->GetClientArea().GetSize(), CIntPoint(600, 23));
    m_group->InvalidateAll();
    HarnessPumpUntilIdle();
    EXPECT_EQ(At(CIntPoint(0, 0)), g_uiHighlightColor);
    EXPECT_EQ(At(CIntPoint(0, 22)), g_uiHighlightColor);
    EXPECT_EQ(At(CIntPoint(599, 22)), g_uiShadowColor);
    EXPECT_EQ(At(CIntPoint(599, 1)), g_uiShadowColor);
    EXPECT_EQ(At(CIntPoint(598, 21)), g_uiFaceColor);
    for (const CIntRect& f : {STATUS_SIZE_FIELD, STATUS_ZOOM_FIELD, STATUS_MESSAGE_FIELD})
    {
        EXPECT_EQ(At(f.TopLeft()), g_uiShadowColor);
        EXPECT_EQ(At(CIntPoint(f.left, f.bottom - 1)), g_uiShadowColor);
        EXPECT_EQ(At(CIntPoint(f.right - 1, f.bottom - 1)), g_uiHighlightColor);
        EXPECT_EQ(At(CIntPoint(f.right - 1, f.top + 1)), g_uiHighlightColor);
        EXPECT_EQ(At(CIntPoint(f.left + 1, f.top + 1)), g_uiFaceColor);
    }
    // With no message the field reads "Ready".
    EXPECT_TRUE(HasText(MESSAGE_TEXT));
    EXPECT_EQ(m_bar->GetMessage(), "");
}

TEST_F(StatusBarTest, AMessageAlreadyShownIsDrawnAgainOnlyWhenForced)
{
    m_bar->SetMessage("Painting", false);
    EXPECT_EQ(m_bar->GetMessage(), "Painting");
    EXPECT_TRUE(HasText(MESSAGE_TEXT));
    Mark();
    m_bar->SetMessage("Painting", false);
    EXPECT_EQ(At(CIntPoint(124, 6)), MARK);
    m_bar->SetMessage("Painting", true);
    EXPECT_EQ(At(CIntPoint(124, 6)), g_uiFaceColor);
    EXPECT_TRUE(HasText(MESSAGE_TEXT));
    // No text draws "Ready" and leaves the message empty.
    Mark();
    m_bar->SetMessage(nullptr, false);
    EXPECT_EQ(m_bar->GetMessage(), "");
    EXPECT_EQ(At(CIntPoint(124, 6)), g_uiFaceColor);
    EXPECT_TRUE(HasText(MESSAGE_TEXT));
    // The other fields are untouched by messages.
    EXPECT_FALSE(HasText(CIntRect(4, 5, 80, 18)));
}

TEST_F(StatusBarTest, WithoutAHostOnlyAForcedMessageIsTaken)
{
    CStatusBarPalette loose(STATUS_BAR_COMMAND);
    loose.SetMessage("Lost", false);
    EXPECT_EQ(loose.GetMessage(), "");
    loose.SetMessage("Kept", true);
    EXPECT_EQ(loose.GetMessage(), "Kept");
    // Steps still count.
    loose.BeginProgress(4);
    loose.StepProgress();
    loose.StepProgress();
    EXPECT_EQ(loose.GetProgressStepCount(), 2);
    EXPECT_EQ(loose.GetProgressStepWidth(), 108);
}

TEST_F(StatusBarTest, TheSizeAndZoomFieldsShowTheirTextsOrClear)
{
    m_bar->DrawInfoText("12.3M");
    m_bar->DrawZoomText("50%");
    EXPECT_TRUE(HasText(CIntRect(4, 5, 80, 18)));
    EXPECT_TRUE(HasText(CIntRect(86, 5, 117, 18)));
    m_bar->DrawInfoText(nullptr);
    EXPECT_FALSE(HasText(CIntRect(4, 5, 80, 18)));
    EXPECT_TRUE(HasText(CIntRect(86, 5, 117, 18)));
    m_bar->DrawZoomText(nullptr);
    EXPECT_FALSE(HasText(CIntRect(86, 5, 117, 18)));
    EXPECT_EQ(At(CIntPoint(4, 5)), g_uiFaceColor);
}

TEST_F(StatusBarTest, StepWidthIsFourHundredThirtyOverTheStepsPlusOne)
{
    struct Case
    {
        int steps;
        int width;
    };
    const Case cases[] = {{0, 431}, {1, 431}, {-3, 431}, {2, 216}, {100, 5}, {430, 2}, {1000, 1}};
    for (const Case& c : cases)
    {
        m_bar->BeginProgress(c.steps);
        EXPECT_EQ(m_bar->GetProgressStepWidth(), c.width) << c.steps;
        EXPECT_EQ(m_bar->GetProgressStepCount(), 0) << c.steps;
    }
}

TEST_F(StatusBarTest, ProgressFillsTheMessageFieldStepByStep)
{
    m_bar->SetMessage("Working", false);
    m_bar->BeginProgress(100);
    m_bar->StepProgress();
    // Inner field from x 123: one step of 5 pixels.
    EXPECT_EQ(At(CIntPoint(123, 5)), PROGRESS);
    EXPECT_EQ(At(CIntPoint(127, 17)), PROGRESS);
    EXPECT_EQ(At(CIntPoint(128, 10)), g_uiFaceColor);
    EXPECT_EQ(At(CIntPoint(123, 18)), g_uiFaceColor);
    m_bar->StepProgress();
    EXPECT_EQ(At(CIntPoint(132, 10)), PROGRESS);
    EXPECT_EQ(At(CIntPoint(133, 10)), g_uiFaceColor);
    EXPECT_EQ(m_bar->GetProgressStepCount(), 2);
    // Messages wait while the bar runs.
    m_bar->SetMessage("Hidden", false);
    EXPECT_EQ(m_bar->GetMessage(), "Working");
    EXPECT_EQ(At(CIntPoint(125, 10)), PROGRESS);
    m_bar->DrawZoomText("25%");
    m_bar->Repaint();
    EXPECT_EQ(m_bar->GetProgressStepCount(), 0);
    EXPECT_NE(At(CIntPoint(125, 10)), PROGRESS);
    EXPECT_TRUE(HasText(MESSAGE_TEXT));
    EXPECT_FALSE(HasText(CIntRect(86, 5, 117, 18)));
    // After the bar, messages show again.
    m_bar->SetMessage("Done", false);
    EXPECT_EQ(m_bar->GetMessage(), "Done");
}

TEST_F(StatusBarTest, OneStepFillsTheWholeFieldAndStepsStopAtItsEdge)
{
    m_bar->BeginProgress(1);
    m_bar->StepProgress();
    EXPECT_EQ(At(CIntPoint(123, 5)), PROGRESS);
    EXPECT_EQ(At(CIntPoint(548, 17)), PROGRESS);
    EXPECT_EQ(At(CIntPoint(549, 10)), g_uiFaceColor);
    // A step beyond the field draws nothing past its inner right edge.
    m_bar->StepProgress();
    EXPECT_EQ(At(CIntPoint(549, 10)), g_uiFaceColor);
    EXPECT_EQ(At(CIntPoint(550, 10)), g_uiHighlightColor);
    EXPECT_EQ(m_bar->GetProgressStepCount(), 2);
}

TEST_F(StatusBarTest, ToolHelpNeedsTheToolsPaletteAndADocumentWindow)
{
    m_bar->ShowToolHelp(TOOL_HELP_NO_KEY);
    m_bar->ShowReady();
    EXPECT_EQ(m_bar->GetMessage(), "");
    AddTools();
    m_bar->ShowToolHelp(TOOL_HELP_NO_KEY);
    EXPECT_EQ(m_bar->GetMessage(), "Ready");
    m_app.m_documentWindow = true;
    struct Case
    {
        int keyState;
        const char* text;
    };
    // The Select tool's help for each key; Shift has none.
    const Case cases[] = {
        {TOOL_HELP_NO_KEY, "Click on image area to select. Hit Ctrl or Alt for more options."},
        {TOOL_HELP_CTRL, "Moves only active objects."},
        {TOOL_HELP_SHIFT, "Ready"},
        {TOOL_HELP_ALT, "Real-Time Dragging."},
    };
    for (const Case& c : cases)
    {
        m_bar->ShowToolHelp(c.keyState);
        EXPECT_EQ(m_bar->GetMessage(), c.text) << c.keyState;
    }
    m_bar->SetMessage("Over a control", false);
    m_bar->ShowReady();
    EXPECT_EQ(m_bar->GetMessage(), "Ready");
}

TEST_F(StatusBarTest, FitsTheBottomOfTheFrameAtItsWidth)
{
    m_bar->FitToFrame(640, 480);
    EXPECT_EQ(m_group->GetPosition(), CIntPoint(-1, 458));
    EXPECT_EQ(m_bar->GetContainer()->GetSize(), CIntPoint(640, 23));
    EXPECT_EQ(m_group->GetClientArea().GetSize(), CIntPoint(640, 23));
    EXPECT_EQ(m_bar->GetFrameRect(), CIntRect(-1, 458, 639, 481));
}

TEST_F(StatusBarTest, RestoresAtTheBottomOfTheDocumentsAreaAlwaysVisible)
{
    auto groups = Groups(10);
    WriteSettingBool(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_VISIBLE, 0);
    WriteSettingLong(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_X, 200);
    WriteSettingLong(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_Y, 17);
    WriteSettingInt(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_INDEX, 3);
    m_app.m_mdiClientHeight = 377;
    auto* bar = new CStatusBarPalette(STATUS_BAR_COMMAND);
    bar->SetMessage("Old", true);
    bar->RestorePlace(groups.data(), 10);
    EXPECT_EQ(bar->GetHostWindow(), groups[8]);
    EXPECT_EQ(bar->GetSavedPosition(), CIntPoint(-1, 355));
    EXPECT_TRUE(bar->IsSavedVisible());
    EXPECT_TRUE(bar->IsSavedFront());
    EXPECT_EQ(bar->GetSavedIndex(), 3);
    EXPECT_EQ(bar->GetMessage(), "");
    EXPECT_TRUE(m_app.m_checks.empty());
    groups[8]->OrderTabsFromSettings();
    groups[8]->Show();
    HarnessPumpUntilIdle();
    bar->SavePlace();
    EXPECT_EQ(ReadSettingBool(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_VISIBLE, 0), 1);
    EXPECT_EQ(ReadSettingLong(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_X, 0), -1);
    EXPECT_EQ(ReadSettingLong(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_Y, 0), 355);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_INDEX, -1), 0);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_WINDOW, -1),
              groups[8]->GetOrdinal());
    // No size keys.
    EXPECT_EQ(ReadSettingLong(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_SIZE_X, -5), -5);
    EXPECT_EQ(ReadSettingLong(IDS_KEY_STATUS_BAR_PLACE + PLACE_KEY_SIZE_Y, -5), -5);
}

TEST_F(StatusBarTest, APressWithoutADocumentOpensNoInfoWindow)
{
    CIntPoint s = m_group->ClientToScreenPoint(CIntPoint(20, 10));
    HarnessMouseDown(s.x, s.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(CStatusBarPalette::GetInfoWindow(), nullptr);
    HarnessMouseUp(s.x, s.y);
    HarnessPumpUntilIdle();
}

} // namespace
