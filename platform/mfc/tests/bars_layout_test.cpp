// Tool bars, status bars and dialog bars in a frame: layout, clicks, idle updates, fly-by
// prompts and tips, placeholders for child windows.
#include "platform/mfc/tests/bars_fixture.h"

using namespace bars_test;

BEGIN_MESSAGE_MAP(CTestBarFrame, CFrameWnd)
    ON_COMMAND(kCmdSend, OnSend)
    ON_COMMAND(kCmdCheck, OnCheck)
    ON_UPDATE_COMMAND_UI(kCmdCheck, OnUpdateCheck)
    ON_COMMAND(kBarGo, OnGo)
    ON_UPDATE_COMMAND_UI(kIndicatorPage, OnUpdatePage)
END_MESSAGE_MAP()

namespace
{

using BarsLayoutTest = CBarsScreenTest;

TEST_F(BarsLayoutTest, RecalcLayoutPlacesTheBarsAndLeavesTheRestToTheView)
{
    CTestBarFrame* pFrame = MakeFrame();
    CRect client;
    ::GetClientRect(pFrame->m_hWnd, &client);
    CRect tool = ClientRectIn(&pFrame->m_toolBar, pFrame);
    CRect status = ClientRectIn(&pFrame->m_statusBar, pFrame);
    CRect dialog = ClientRectIn(&pFrame->m_dialogBar, pFrame);
    CRect view = ClientRectIn(&pFrame->m_view, pFrame);

    // The dialog bar, made last, takes the right side first, as tall as the client area and
    // as wide as its template.
    EXPECT_EQ(dialog, CRect(client.right - pFrame->m_dialogBar.m_sizeDefault.cx, 0, client.right,
                            client.bottom));
    EXPECT_GT(pFrame->m_dialogBar.m_sizeDefault.cx, 60);
    // The tool bar: buttons 22 high, 3 pixels above and below, the 2-pixel border line.
    EXPECT_EQ(tool, CRect(0, 0, dialog.left, 30));
    // The status bar along the bottom of what is left.
    EXPECT_EQ(status.left, 0);
    EXPECT_EQ(status.right, dialog.left);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_GT(status.Height(), 12);
    // The view fills the rest exactly.
    EXPECT_EQ(view, CRect(0, tool.bottom, dialog.left, status.top));

    // Hiding a bar gives its room to the view.
    pFrame->ShowControlBar(&pFrame->m_toolBar, FALSE, FALSE);
    EXPECT_EQ(ClientRectIn(&pFrame->m_view, pFrame).top, 0);
    // A delayed show takes effect at the next idle update.
    pFrame->ShowControlBar(&pFrame->m_toolBar, TRUE, TRUE);
    EXPECT_FALSE(::IsWindowVisible(pFrame->m_toolBar.m_hWnd));
    IdleUpdate(pFrame);
    EXPECT_TRUE(::IsWindowVisible(pFrame->m_toolBar.m_hWnd));
    EXPECT_EQ(ClientRectIn(&pFrame->m_view, pFrame).top, 30);
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, ButtonsAreLaidOutWithTheirGapsAndFoundByCommand)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    CToolBar& bar = pFrame->m_toolBar;
    EXPECT_EQ(bar.GetCount(), 4);
    struct Case
    {
        int index;
        UINT id;
        CRect rect;
    } cases[] = {
        {0, kCmdSend, CRect(4, 3, 28, 25)},
        {1, ID_SEPARATOR, CRect(28, 3, 34, 25)},
        {2, kCmdCheck, CRect(34, 3, 58, 25)},
        {3, kCmdNothing, CRect(58, 3, 82, 25)},
    };
    for (const Case& c : cases)
    {
        CRect rect;
        bar.GetItemRect(c.index, &rect);
        EXPECT_EQ(rect, c.rect) << c.index;
        EXPECT_EQ(bar.GetItemID(c.index), c.id) << c.index;
    }
    EXPECT_EQ(bar.CommandToIndex(kCmdCheck), 2);
    EXPECT_EQ(bar.CommandToIndex(4242), -1);
    EXPECT_EQ(bar.GetButtonStyle(1), (UINT)TBBS_SEPARATOR);

    // Larger buttons make a taller bar.
    bar.SetSizes(CSize(36, 36), CSize(30, 30));
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(4 + 36 + 6 + 36 + 36 + 4, 36 + 6 + 2));
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, ClickingAButtonSendsItsCommandToTheFrame)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    CPoint p = ScreenCentre(pFrame->m_toolBar, 0);
    w32::HarnessClick(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(pFrame->m_sends, 1);

    // Pressed on the button but released off it: no command.
    w32::HarnessMouseDown(p.x, p.y);
    w32::HarnessMouseMove(p.x, p.y + 100);
    w32::HarnessMouseUp(p.x, p.y + 100);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(pFrame->m_sends, 1);
    EXPECT_EQ(pFrame->m_toolBar.GetButtonStyle(0) & TBBS_PRESSED, 0u);
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, IdleUpdateGreysUnhandledButtonsAndChecksByHandler)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    CToolBar& bar = pFrame->m_toolBar;
    IdleUpdate(pFrame);
    EXPECT_EQ(bar.GetButtonStyle(0) & (TBBS_DISABLED | TBBS_CHECKED), 0u);
    EXPECT_EQ(bar.GetButtonStyle(2) & (TBBS_DISABLED | TBBS_CHECKED), (UINT)TBBS_CHECKED);
    EXPECT_EQ(bar.GetButtonStyle(3) & TBBS_DISABLED, (UINT)TBBS_DISABLED);

    // On screen: the enabled red image shows its colour, the disabled blue one does not.
    auto centreColour = [&](int index)
    {
        CPoint p = ScreenCentre(bar, index);
        return w32::HarnessScreenPixel(p.x, p.y);
    };
    EXPECT_EQ(centreColour(0), kImageColours[0]);
    EXPECT_NE(centreColour(3), kImageColours[2]);
    EXPECT_EQ(centreColour(3), GetSysColor(COLOR_BTNSHADOW));

    // A click on the greyed button does nothing; the check follows the handler.
    pFrame->m_checkState = 0;
    IdleUpdate(pFrame);
    EXPECT_EQ(bar.GetButtonStyle(2) & TBBS_CHECKED, 0u);
    CPoint p = ScreenCentre(bar, 3);
    w32::HarnessClick(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(pFrame->m_sends, 0);
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, ASeparatorPlaceholderHostsAComboBox)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    CToolBar& bar = pFrame->m_toolBar;
    bar.SetButtonInfo(1, 101, TBBS_SEPARATOR, 95);
    CRect slot;
    bar.GetItemRect(1, &slot);
    EXPECT_EQ(slot, CRect(28, 3, 123, 25));
    CRect after;
    bar.GetItemRect(2, &after);
    EXPECT_EQ(after.left, 123);
    UINT nID = 0, nStyle = 0;
    int iImage = 0;
    bar.GetButtonInfo(1, nID, nStyle, iImage);
    EXPECT_EQ(nID, 101u);
    EXPECT_EQ(nStyle, (UINT)TBBS_SEPARATOR);
    EXPECT_EQ(iImage, 95);

    HWND box = ::CreateWindowExA(0, "combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                 slot.left, 5, slot.Width(), 100, bar.m_hWnd, (HMENU)101,
                                 AfxGetInstanceHandle(), NULL);
    ASSERT_NE(box, nullptr);
    pFrame->RecalcLayout();
    w32::HarnessPumpUntilIdle();
    CRect boxRect;
    ::GetWindowRect(box, &boxRect);
    CRect slotOnScreen = slot;
    ::MapWindowPoints(bar.m_hWnd, NULL, (LPPOINT)&slotOnScreen, 2);
    EXPECT_EQ(boxRect.left, slotOnScreen.left);
    EXPECT_EQ(boxRect.right, slotOnScreen.right);
    // A box has no command of its own: the idle update leaves it working.
    IdleUpdate(pFrame);
    EXPECT_TRUE(::IsWindowEnabled(box));
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, StatusPanesShowIndicatorsAndTexts)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    CStatusBar& bar = pFrame->m_statusBar;
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetPaneText(0), "Ready");
    EXPECT_EQ(bar.GetPaneText(1), "Page 12");
    EXPECT_EQ(bar.GetPaneText(2), "CAP");
    EXPECT_EQ(bar.CommandToIndex(kIndicatorCaps), 2);
    EXPECT_EQ(bar.GetItemID(1), (UINT)kIndicatorPage);

    // The fixed panes sit at the right, the message pane stretches over the rest.
    CRect client, pane0, pane1, pane2;
    ::GetClientRect(bar.m_hWnd, &client);
    bar.GetItemRect(0, &pane0);
    bar.GetItemRect(1, &pane1);
    bar.GetItemRect(2, &pane2);
    EXPECT_EQ(pane0.left, 2);
    EXPECT_EQ(pane2.right, client.right - 2);
    EXPECT_EQ(pane1.left, pane0.right + 2);
    EXPECT_GT(pane0.Width(), pane1.Width());

    // A pane's own width and style; its text, and the message pane through the window text.
    UINT nID, nStyle;
    int cxWidth;
    bar.GetPaneInfo(1, nID, nStyle, cxWidth);
    EXPECT_EQ(nID, (UINT)kIndicatorPage);
    bar.SetPaneInfo(1, nID, SBPS_NORMAL, 120);
    bar.GetItemRect(1, &pane1);
    EXPECT_EQ(pane1.Width(), 124);
    EXPECT_TRUE(bar.SetPaneText(1, " Project: Letterhead "));
    EXPECT_EQ(bar.GetPaneText(1), " Project: Letterhead ");
    EXPECT_FALSE(bar.SetPaneText(7, "nowhere"));
    ::SetWindowTextA(bar.m_hWnd, "Saving...");
    EXPECT_EQ(bar.GetPaneText(0), "Saving...");
    char text[32] = {};
    ::GetWindowTextA(bar.m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "Saving...");
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, PaneUpdateHandlersSetTextAndDisable)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    CStatusBar& bar = pFrame->m_statusBar;
    pFrame->m_pageText = "Page 3";
    IdleUpdate(pFrame);
    EXPECT_EQ(bar.GetPaneText(1), "Page 3");
    EXPECT_EQ(bar.GetPaneStyle(1) & SBPS_DISABLED, 0u);
    // A pane without a handler is left alone, never disabled.
    EXPECT_EQ(bar.GetPaneStyle(2) & SBPS_DISABLED, 0u);

    // A disabled pane keeps its frame but shows no text.
    auto textPixels = [&](int index)
    {
        CRect rect;
        bar.GetItemRect(index, &rect);
        ::MapWindowPoints(bar.m_hWnd, NULL, (LPPOINT)&rect, 2);
        int count = 0;
        for (int y = rect.top + 2; y < rect.bottom - 2; ++y)
            for (int x = rect.left + 2; x < rect.right - 2; ++x)
                count += w32::HarnessScreenPixel(x, y) == GetSysColor(COLOR_BTNTEXT) ? 1 : 0;
        return count;
    };
    EXPECT_GT(textPixels(1), 0);
    pFrame->m_pageEnabled = FALSE;
    IdleUpdate(pFrame);
    EXPECT_EQ(bar.GetPaneStyle(1) & SBPS_DISABLED, (UINT)SBPS_DISABLED);
    EXPECT_EQ(textPixels(1), 0);
    CRect pane;
    bar.GetItemRect(1, &pane);
    ::MapWindowPoints(bar.m_hWnd, NULL, (LPPOINT)&pane, 2);
    // The sunken frame: shadow above, highlight below.
    EXPECT_EQ(w32::HarnessScreenPixel(pane.left + 3, pane.top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(w32::HarnessScreenPixel(pane.left + 3, pane.bottom - 1),
              GetSysColor(COLOR_BTNHIGHLIGHT));
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, TheToolBarHasTheClassicLook)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    CToolBar& bar = pFrame->m_toolBar;
    IdleUpdate(pFrame);
    CRect button;
    bar.GetItemRect(0, &button);
    ::MapWindowPoints(bar.m_hWnd, NULL, (LPPOINT)&button, 2);
    CRect face;
    ::GetWindowRect(bar.m_hWnd, &face);
    struct Case
    {
        int x, y;
        COLORREF colour;
        const char* what;
    } cases[] = {
        {button.left, button.top + 5, GetSysColor(COLOR_WINDOWFRAME), "button outline"},
        {button.left + 1, button.top + 5, GetSysColor(COLOR_BTNHIGHLIGHT), "raised edge"},
        {button.right - 2, button.top + 5, GetSysColor(COLOR_BTNSHADOW), "its shadow"},
        {button.left + 4, button.top + 4, GetSysColor(COLOR_BTNFACE), "face round the image"},
        {button.CenterPoint().x, button.CenterPoint().y, kImageColours[0], "the image"},
        {face.left + 1, face.bottom - 2, GetSysColor(COLOR_BTNSHADOW), "border line"},
        {face.left + 1, face.bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT), "its light"},
        {face.right - 3, face.top + 10, GetSysColor(COLOR_BTNFACE), "bar face"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w32::HarnessScreenPixel(c.x, c.y), c.colour) << c.what;

    // The checked button is drawn sunk: shadow on its top-left edge, image moved by one.
    CRect checked;
    bar.GetItemRect(2, &checked);
    ::MapWindowPoints(bar.m_hWnd, NULL, (LPPOINT)&checked, 2);
    EXPECT_EQ(w32::HarnessScreenPixel(checked.left + 1, checked.top + 5),
              GetSysColor(COLOR_BTNSHADOW));
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, MissingIndicatorStringFailsTheIndicators)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    const UINT ids[] = {ID_SEPARATOR, 2999};
    EXPECT_FALSE(pFrame->m_statusBar.SetIndicators(ids, 2));
    // The panes it had stay.
    EXPECT_EQ(pFrame->m_statusBar.GetCount(), 3);
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, HoveringAButtonShowsItsPromptThenItsTipThenReady)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    CPoint p = ScreenCentre(pFrame->m_toolBar, 0);
    w32::HarnessMouseMove(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(pFrame->m_statusBar.GetPaneText(0), "Send the letter");
    HWND tip = pFrame->m_toolBar.GetToolTipWindow();
    EXPECT_TRUE(tip == NULL || !::IsWindowVisible(tip));

    w32::HarnessAdvanceClock(600);
    tip = pFrame->m_toolBar.GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(::IsWindowVisible(tip));
    char text[32] = {};
    ::GetWindowTextA(tip, text, sizeof text);
    EXPECT_STREQ(text, "Send");
    CRect tipRect;
    ::GetWindowRect(tip, &tipRect);
    EXPECT_GT(tipRect.top, p.y);
    EXPECT_EQ(w32::HarnessScreenPixel(tipRect.left + 2, tipRect.top + 2),
              GetSysColor(COLOR_INFOBK));

    // Leaving the bar: the tip goes and the message pane is back to idle.
    w32::HarnessMouseMove(p.x, p.y + 200);
    w32::HarnessPumpUntilIdle();
    w32::HarnessAdvanceClock(200);
    EXPECT_FALSE(::IsWindowVisible(tip));
    EXPECT_EQ(pFrame->m_statusBar.GetPaneText(0), "Ready");
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, DialogBarControlsRouteToTheFrameAndUpdate)
{
    CTestBarFrame* pFrame = MakeFrame();
    CDialogBar& bar = pFrame->m_dialogBar;
    EXPECT_EQ(::GetDlgCtrlID(bar.m_hWnd), (int)kDialogBarId);
    HWND go = ::GetDlgItem(bar.m_hWnd, kBarGo);
    HWND idle = ::GetDlgItem(bar.m_hWnd, kBarIdle);
    HWND box = ::GetDlgItem(bar.m_hWnd, kBarBox);
    ASSERT_TRUE(go && idle && box);

    IdleUpdate(pFrame);
    EXPECT_TRUE(::IsWindowEnabled(go));
    EXPECT_FALSE(::IsWindowEnabled(idle)); // a push button with no handler
    EXPECT_TRUE(::IsWindowEnabled(box));   // boxes are never disabled for that

    CRect r;
    ::GetWindowRect(go, &r);
    w32::HarnessClick(r.CenterPoint().x, r.CenterPoint().y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(pFrame->m_goes, 1);
    pFrame->DestroyWindow();
}

TEST_F(BarsLayoutTest, DialogBarOfAMissingTemplateFails)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    EXPECT_FALSE(pFrame->m_dialogBar.Create(pFrame, 4999, CBRS_LEFT, 1200));
    EXPECT_EQ(pFrame->m_dialogBar.m_hWnd, (HWND)NULL);
    pFrame->DestroyWindow();
}

} // namespace
