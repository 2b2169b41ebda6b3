// The main frame's bars on a running application: where each is created and docked, the font
// and size boxes, the colour button enabled by its handler, presses between buttons, the navigator shown and
// hidden by the bar switching, and the rulers shown or hidden together.
#include <gtest/gtest.h>

#include <mfc.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "app_fixture.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/frame_bars.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

using namespace w32;

namespace
{

using FrameBarsTest = editor_test::CAppFixture;

UINT DockBarId(CControlBar& bar)
{
    return bar.m_pDockBar ? UINT(bar.m_pDockBar->GetDlgCtrlID()) : 0;
}

CString BoxItem(CComboBox& box, int index)
{
    CString text;
    box.GetLBText(index, text);
    return text;
}

CString BoxSelection(CComboBox& box)
{
    int index = box.GetCurSel();
    return index < 0 ? CString() : BoxItem(box, index);
}

TEST_F(FrameBarsTest, BarsAreCreatedAndDockedWhereTheyBelong)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* name;
        CControlBar* bar;
        int count;
        UINT dockBar;    // 0: not in a dock bar of the frame
        DWORD dockStyle; // the sides it may dock to
    } cases[] = {
        {"text style", &frame->m_textStyleBar, 27, 0, 0},
        {"tools", &frame->m_toolsBar, 12, AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
        {"navigator", &frame->m_navigatorBar, 4, 0, CBRS_ALIGN_BOTTOM},
        {"horizontal ruler", &frame->m_horzRuler, -1, AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
        {"vertical ruler", &frame->m_vertRuler, -1, AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.bar->GetSafeHwnd()) << c.name;
        if (c.count >= 0)
        {
            CToolBar* toolBar = static_cast<CToolBar*>(c.bar);
            EXPECT_EQ(toolBar->GetCount(), c.count) << c.name;
            EXPECT_EQ(toolBar->GetDlgCtrlID(), int(PAPERSET_TOOL_BAR_ID)) << c.name;
            EXPECT_TRUE(toolBar->GetBarStyle() & CBRS_TOOLTIPS) << c.name;
            EXPECT_TRUE(toolBar->GetBarStyle() & CBRS_FLYBY) << c.name;
        }
        if (c.dockBar != 0)
        {
            EXPECT_EQ(DockBarId(*c.bar), c.dockBar) << c.name;
        }
        EXPECT_EQ(c.bar->m_dwDockStyle, c.dockStyle) << c.name;
    }
    EXPECT_EQ(frame->m_horzRuler.GetDlgCtrlID(), int(IDC_HORZ_RULER_BAR));
    EXPECT_EQ(frame->m_vertRuler.GetDlgCtrlID(), int(IDC_VERT_RULER_BAR));
    // The text style bar stays along the top, shown; the rulers are shown by default.
    EXPECT_FALSE(frame->m_textStyleBar.IsFloating());
    EXPECT_TRUE(frame->m_textStyleBar.GetBarStyle() & CBRS_ALIGN_TOP);
    EXPECT_TRUE(frame->m_textStyleBar.IsWindowVisible());
    EXPECT_TRUE(frame->AreRulersShown());
    EXPECT_TRUE(frame->m_horzRuler.IsWindowVisible());
    EXPECT_TRUE(frame->m_vertRuler.IsWindowVisible());

    // The tools bar's buttons are 36 x 36; the vertical ruler sits between it and the view, and
    // the horizontal ruler spans the frame above both.
    CRect button;
    frame->m_toolsBar.GetItemRect(0, &button);
    EXPECT_EQ(button.Size(), CSize(36, 36));
    CRect tools, vert, horz, view;
    frame->m_toolsBar.GetWindowRect(&tools);
    frame->m_vertRuler.GetWindowRect(&vert);
    frame->m_horzRuler.GetWindowRect(&horz);
    View()->GetWindowRect(&view);
    // (Docked bars share their one-pixel edges.)
    EXPECT_LE(tools.right, vert.left + 1);
    EXPECT_LE(vert.right, view.left + 1);
    EXPECT_LE(horz.bottom, tools.top + 1);
    EXPECT_LE(horz.bottom, view.top + 1);
    EXPECT_LE(horz.left, tools.left);
    EXPECT_GT(horz.right, view.left);
}

TEST_F(FrameBarsTest, TextStyleBarHoldsItsBoxesAndColourButtonInThePlaceholders)
{
    ASSERT_TRUE(Start());
    CTextStyleBar& bar = Frame()->m_textStyleBar;
    struct Case {
        int index;
        UINT id;
        int width;
        CWnd* control;
    } cases[] = {
        {11, IDC_FONT_BOX, 95, &bar.m_fontBox},    {12, 0, 8, nullptr},
        {13, IDC_SIZE_BOX, 45, &bar.m_sizeBox},    {14, 0, 8, nullptr},
        {15, IDC_COLOR_BUTTON, 45, &bar.m_colorButton}, {16, 0, 8, nullptr},
    };
    for (const Case& c : cases)
    {
        UINT id = 99, style = 0;
        int image = 0;
        bar.GetButtonInfo(c.index, id, style, image);
        EXPECT_EQ(id, c.id) << c.index;
        EXPECT_TRUE(style & TBBS_SEPARATOR) << c.index;
        EXPECT_EQ(image, c.width) << c.index;
        if (!c.control)
            continue;
        ASSERT_TRUE(c.control->GetSafeHwnd()) << c.index;
        EXPECT_EQ(c.control->GetParent(), &bar);
        EXPECT_EQ(UINT(c.control->GetDlgCtrlID()), c.id);
        CRect item, placed;
        bar.GetItemRect(c.index, &item);
        c.control->GetWindowRect(&placed);
        bar.ScreenToClient(&placed);
        EXPECT_EQ(placed.left, item.left) << c.index;
        EXPECT_EQ(placed.Width(), item.Width()) << c.index;
        EXPECT_EQ(placed.top, 5) << c.index;
    }
    EXPECT_TRUE(bar.m_fontBox.GetStyle() & CBS_SORT);
    EXPECT_EQ(bar.m_fontBox.GetStyle() & 3, DWORD(CBS_DROPDOWNLIST));
    EXPECT_FALSE(bar.m_sizeBox.GetStyle() & CBS_SORT);
    EXPECT_EQ(bar.m_sizeBox.GetStyle() & 3, DWORD(CBS_DROPDOWNLIST));
    EXPECT_TRUE(bar.m_colorButton.GetStyle() & BS_OWNERDRAW);
    CString text;
    bar.m_colorButton.GetWindowText(text);
    EXPECT_EQ(std::string(text), "Color");
    EXPECT_EQ(bar.m_colorButton.m_color, RGB(0, 0, 0));
    EXPECT_EQ(bar.m_colorButton.m_popupOnly, 0);

    // Both boxes show the light 8-pixel face of string 106.
    LOGFONT font = {};
    ASSERT_TRUE(bar.m_boxFont.GetSafeHandle());
    bar.m_boxFont.GetLogFont(&font);
    EXPECT_EQ(font.lfHeight, -8);
    EXPECT_EQ(font.lfWeight, FW_LIGHT);
    EXPECT_EQ(font.lfPitchAndFamily, 0x22);
    EXPECT_EQ(std::string(font.lfFaceName), "MS Sans Serif");
    EXPECT_EQ(HFONT(bar.m_fontBox.SendMessage(WM_GETFONT)), HFONT(bar.m_boxFont.GetSafeHandle()));
    EXPECT_EQ(HFONT(bar.m_sizeBox.SendMessage(WM_GETFONT)), HFONT(bar.m_boxFont.GetSafeHandle()));
}

int CALLBACK CollectTrueType(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data)
{
    if (type & TRUETYPE_FONTTYPE)
        reinterpret_cast<std::set<std::string>*>(data)->insert(font->lfFaceName);
    return 1;
}

TEST_F(FrameBarsTest, FontAndSizeBoxesAreFilledAndStartAtArialTwenty)
{
    ASSERT_TRUE(Start());
    CTextStyleBar& bar = Frame()->m_textStyleBar;
    const char* sizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18", "20", "22", "24",
                           "26", "28", "32", "36", "40", "44", "48", "56", "64", "72"};
    ASSERT_EQ(bar.m_sizeBox.GetCount(), 21);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(std::string(BoxItem(bar.m_sizeBox, i)), sizes[i]);
    EXPECT_EQ(std::string(BoxSelection(bar.m_sizeBox)), "20");

    std::set<std::string> families;
    {
        CClientDC screen(Frame());
        ::EnumFontFamilies(screen.GetSafeHdc(), NULL, CollectTrueType, reinterpret_cast<LPARAM>(&families));
    }
    ASSERT_FALSE(families.empty());
    ASSERT_EQ(bar.m_fontBox.GetCount(), int(families.size()));
    std::vector<std::string> listed;
    for (int i = 0; i < bar.m_fontBox.GetCount(); ++i)
        listed.push_back(std::string(BoxItem(bar.m_fontBox, i)));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), families);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }));
    // "Arial" is chosen when the system lists it; a name not listed leaves the box as it was.
    int arial = bar.m_fontBox.FindStringExact(-1, "Arial");
    EXPECT_EQ(bar.m_fontBox.GetCurSel(), arial);
}

TEST_F(FrameBarsTest, AChoiceInTheBoxesIsTheirSelectionAndATextObjectShowsItsFont)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    CTextStyleBar& bar = frame->m_textStyleBar;
    // The keyboard moves the choice in a drop-down list.
    bar.m_sizeBox.SetFocus();
    HarnessKeyPress(VK_DOWN);
    HarnessPumpUntilIdle();
    EXPECT_EQ(std::string(BoxSelection(bar.m_sizeBox)), "22");

    ASSERT_GT(bar.m_fontBox.GetCount(), 1);
    CString face = BoxItem(bar.m_fontBox, 1);
    CText text;
    text.SetFaceName(face);
    text.SetPointSize(36);
    frame->UpdateTextStyleBar(&text);
    EXPECT_EQ(std::string(BoxSelection(bar.m_fontBox)), std::string(face));
    EXPECT_EQ(std::string(BoxSelection(bar.m_sizeBox)), "36");
    // A size or face that is not listed leaves the box where it was, even when a listed item
    // begins with it.
    for (int size : {13, 1, 4})
    {
        text.SetPointSize(size);
        frame->UpdateTextStyleBar(&text);
        EXPECT_EQ(std::string(BoxSelection(bar.m_sizeBox)), "36") << size;
    }
    std::string listedFace(face);
    std::string prefix = listedFace.substr(0, listedFace.size() - 1);
    if (bar.m_fontBox.FindStringExact(-1, prefix.c_str()) < 0)
    {
        text.SetFaceName(prefix.c_str());
        text.SetPointSize(36);
        bar.m_fontBox.SetCurSel(0);
        frame->UpdateTextStyleBar(&text);
        EXPECT_EQ(bar.m_fontBox.GetCurSel(), 0) << prefix;
    }
}

TEST_F(FrameBarsTest, ColourButtonIsEnabledOnceTheViewTakesItsClick)
{
    ASSERT_TRUE(Start());
    CTextStyleBar& bar = Frame()->m_textStyleBar;
    bar.m_colorButton.EnableWindow(FALSE);
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    HarnessPumpUntilIdle();
    EXPECT_TRUE(bar.m_colorButton.IsWindowEnabled());
    // The boxes have no update rule and stay enabled.
    EXPECT_TRUE(bar.m_fontBox.IsWindowEnabled());
    EXPECT_TRUE(bar.m_sizeBox.IsWindowEnabled());
    // The bar's buttons find their handlers along the frame's route: the view's file commands
    // and the frame's help.
    for (UINT id : {57600u, 57601u, 57603u, 57607u, 57666u})
    {
        int index = bar.CommandToIndex(id);
        ASSERT_GE(index, 0) << id;
        EXPECT_FALSE(bar.GetButtonStyle(index) & TBBS_DISABLED) << id;
    }
}

TEST_F(FrameBarsTest, PressesOnlyOnItemsReachTheToolBar)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    CPaletteToolBar& tools = Frame()->m_toolsBar;
    CRect first, gap, second;
    tools.GetItemRect(1, &first);
    tools.GetItemRect(2, &gap); // a separator
    tools.GetItemRect(3, &second);
    EXPECT_TRUE(tools.IsPressOnItem(first.CenterPoint()));
    EXPECT_FALSE(tools.IsPressOnItem(gap.CenterPoint()));
    EXPECT_TRUE(tools.IsPressOnItem(second.CenterPoint()));
    CRect client;
    tools.GetClientRect(&client);
    EXPECT_FALSE(tools.IsPressOnItem(CPoint(client.CenterPoint().x, client.bottom - 2)));

    // A drag that starts between two buttons leaves the bar where it is.
    CRect before;
    tools.GetWindowRect(&before);
    CPoint p = gap.CenterPoint();
    tools.ClientToScreen(&p);
    HarnessMouseDown(p.x, p.y);
    HarnessMouseMove(p.x + 200, p.y + 150);
    HarnessMouseMove(p.x + 400, p.y + 300);
    HarnessMouseUp(p.x + 400, p.y + 300);
    HarnessPumpUntilIdle();
    CRect after;
    tools.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(tools.IsFloating());
    EXPECT_EQ(DockBarId(tools), UINT(AFX_IDW_DOCKBAR_LEFT));
}

TEST_F(FrameBarsTest, NavigatorFloatsAboveTheStatusBarAndComesBackWhereItWas)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    CNavigatorBar& navigator = frame->m_navigatorBar;
    // A letterhead set has pages: opening it showed the navigator floating.
    EXPECT_TRUE(navigator.IsWindowVisible());
    EXPECT_TRUE(navigator.IsFloating());

    // Start from scratch to see the first position taken.
    frame->SwitchBars(5);
    EXPECT_FALSE(navigator.IsWindowVisible());
    frame->m_navigatorPosition = CRect(-1, -1, -1, -1);
    frame->SwitchBars(4);
    HarnessPumpUntilIdle();
    ASSERT_TRUE(navigator.IsWindowVisible());
    ASSERT_TRUE(navigator.IsFloating());
    CRect status, bar;
    frame->GetStatusBar().GetWindowRect(&status);
    navigator.GetWindowRect(&bar);
    CPoint first = GetFirstNavigatorPosition(status, bar.Height());
    EXPECT_EQ(frame->m_navigatorPosition.TopLeft(), first);
    CWnd* floating = navigator.GetParentFrame();
    ASSERT_NE(floating, nullptr);
    EXPECT_NE(floating, frame);
    CRect floatRect;
    floating->GetWindowRect(&floatRect);
    EXPECT_EQ(floatRect.TopLeft(), first);

    // Moved by the user, then hidden: the position kept is where it stood.
    floating->SetWindowPos(NULL, first.x + 40, first.y - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HarnessPumpUntilIdle();
    navigator.GetWindowRect(&bar);
    frame->SwitchBars(5);
    HarnessPumpUntilIdle();
    EXPECT_FALSE(navigator.IsWindowVisible());
    EXPECT_EQ(frame->m_navigatorPosition, GetHiddenNavigatorPosition(bar));
    frame->SwitchBars(4);
    HarnessPumpUntilIdle();
    EXPECT_TRUE(navigator.IsWindowVisible());
    navigator.GetParentFrame()->GetWindowRect(&floatRect);
    EXPECT_EQ(floatRect.TopLeft(), frame->m_navigatorPosition.TopLeft());
}

TEST_F(FrameBarsTest, ClosingTheNavigatorRemembersItIsNotWanted)
{
    ASSERT_TRUE(Start());
    WriteProfileInt("Preference", "ShowNavigatorBar", 1);
    CNavigatorBar& navigator = Frame()->m_navigatorBar;
    ASSERT_TRUE(navigator.IsWindowVisible());
    ASSERT_TRUE(navigator.IsFloating());
    // The user closes the floating frame; it hands the close to the bars it holds.
    CWnd* floating = navigator.GetParentFrame();
    ASSERT_NE(floating, nullptr);
    ASSERT_NE(floating, Frame());
    floating->SendMessage(WM_CLOSE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(ReadProfileInt("Preference", "ShowNavigatorBar", 1), 0);
    EXPECT_FALSE(navigator.IsWindowVisible());
}

TEST_F(FrameBarsTest, TheFramesEndRemembersWhetherTheTextStyleBarWasShown)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowControlBar(&frame->m_textStyleBar, FALSE, FALSE);
    frame->DestroyWindow();
    HarnessPumpUntilIdle();
    EXPECT_EQ(ReadProfileInt("Window Size", "tool", 7), 0);
}

TEST_F(FrameBarsTest, SwitchingShowsTheTextStyleBarAgain)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowControlBar(&frame->m_textStyleBar, FALSE, FALSE);
    ASSERT_FALSE(frame->m_textStyleBar.IsWindowVisible());
    frame->SwitchBars(3);
    EXPECT_TRUE(frame->m_textStyleBar.IsWindowVisible());
    // Through the view, as the file commands switch them.
    View()->SwitchBars(5);
    EXPECT_FALSE(frame->m_navigatorBar.IsWindowVisible());
    View()->SwitchBars(4);
    EXPECT_TRUE(frame->m_navigatorBar.IsWindowVisible());
}

TEST_F(FrameBarsTest, RulersAreShownOrHiddenTogetherAndRememberedAtTheEnd)
{
    WriteProfileInt("Settings", "RulerOn", 0);
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    EXPECT_FALSE(frame->AreRulersShown());
    EXPECT_FALSE(frame->m_horzRuler.IsWindowVisible());
    EXPECT_FALSE(frame->m_vertRuler.IsWindowVisible());
    CRect hidden;
    View()->GetWindowRect(&hidden);
    frame->ToggleRulers();
    HarnessPumpUntilIdle();
    EXPECT_TRUE(frame->AreRulersShown());
    EXPECT_TRUE(frame->m_horzRuler.IsWindowVisible());
    EXPECT_TRUE(frame->m_vertRuler.IsWindowVisible());
    CRect shown;
    View()->GetWindowRect(&shown);
    EXPECT_GT(shown.left, hidden.left);
    EXPECT_GT(shown.top, hidden.top);
    // Only the frame's end writes the setting.
    EXPECT_EQ(ReadProfileInt("Settings", "RulerOn", 7), 0);
    frame->DestroyWindow();
    HarnessPumpUntilIdle();
    EXPECT_EQ(ReadProfileInt("Settings", "RulerOn", 7), 1);
}

} // namespace
