// CWnd's calls on the window manager, window classes, relatives and the framework's owner.
#include "window_test_support.h"

using namespace wndtest;

namespace
{

class CTimerWnd : public CWnd
{
public:
    std::vector<UINT> m_ticks;
    int m_ncDestroyed = 0;

protected:
    afx_msg void OnTimer(UINT nIDEvent) { m_ticks.push_back(nIDEvent); }
    // Does not call the base: the framework still lets go of the window.
    afx_msg void OnNcDestroy() { ++m_ncDestroyed; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

class CCountMessages : public CWnd
{
public:
    int m_got = 0;

protected:
    afx_msg LRESULT OnPing(WPARAM, LPARAM)
    {
        ++m_got;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountMessages, CWnd)
    ON_MESSAGE(WM_APP + 9, OnPing)
END_MESSAGE_MAP()

class WindowWrappersTest : public CWindowTest
{
};

TEST_F(WindowWrappersTest, AClassIsRegisteredOncePerCombination)
{
    HCURSOR arrow = ::LoadCursorA(NULL, IDC_ARROW);
    HBRUSH white = (HBRUSH)::GetStockObject(WHITE_BRUSH);
    LPCTSTR a = AfxRegisterWndClass(CS_DBLCLKS, arrow, white);
    LPCTSTR b = AfxRegisterWndClass(CS_DBLCLKS, arrow, white);
    LPCTSTR c = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW, arrow, white);
    LPCTSTR d = AfxRegisterWndClass(CS_DBLCLKS, NULL, white);
    EXPECT_EQ(a, b);
    EXPECT_STRNE(a, c);
    EXPECT_STRNE(a, d);
    WNDCLASSA wc{};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), c, &wc));
    EXPECT_EQ(wc.style, (UINT)(CS_DBLCLKS | CS_HREDRAW));
    EXPECT_EQ(wc.hCursor, arrow);
    EXPECT_EQ(wc.hbrBackground, white);
    EXPECT_EQ(wc.lpfnWndProc, ::DefWindowProcA);
}

TEST_F(WindowWrappersTest, ACreateWithoutAClassUsesTheFrameworksDefaultClass)
{
    CWnd parent, child;
    ASSERT_TRUE(MakeTop(parent));
    CRect r(1, 2, 31, 22);
    ASSERT_TRUE(child.Create(NULL, "child", WS_VISIBLE, r, &parent, 77));
    char name[64];
    ::GetClassNameA(child.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, AFX_WND_CLASS_NAME);
    EXPECT_EQ(child.GetDlgCtrlID(), 77);
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    CRect placed;
    child.GetWindowRect(&placed);
    parent.ScreenToClient(&placed);
    EXPECT_EQ(placed, r);
}

TEST_F(WindowWrappersTest, RelativesAndTheFrameworksOwner)
{
    // Plain windows: no frame among them (the frames' own tests cover GetParentFrame with them).
    CWnd frame, innerFrame, view, bar, floating;
    ASSERT_TRUE(MakeTop(frame));
    CRect r(0, 0, 50, 50);
    ASSERT_TRUE(innerFrame.Create(NULL, "inner", WS_VISIBLE, r, &frame, 1));
    ASSERT_TRUE(view.Create(NULL, "view", WS_VISIBLE, r, &innerFrame, 2));
    ASSERT_TRUE(
        floating.CreateEx(0, WhiteClass(), "float", WS_POPUP, 0, 0, 20, 20, frame.m_hWnd, NULL));
    ASSERT_TRUE(bar.Create(NULL, "bar", WS_VISIBLE, r, &floating, 3));

    EXPECT_EQ(view.GetParentFrame(), nullptr);
    EXPECT_EQ(view.GetTopLevelFrame(), nullptr);
    EXPECT_FALSE(view.IsFrameWnd());
    EXPECT_EQ(view.GetTopLevelParent(), &frame);
    EXPECT_EQ(bar.GetTopLevelParent(), &frame); // through the floating window's owner
    EXPECT_EQ(floating.GetTopLevelOwner(), &frame);

    EXPECT_EQ(bar.GetOwner(), &floating);
    bar.SetOwner(&frame); // a floating bar still reports to the main frame
    EXPECT_EQ(bar.GetOwner(), &frame);
    EXPECT_EQ(bar.GetParent(), &floating);
    bar.SetOwner(NULL);
    EXPECT_EQ(bar.GetOwner(), &floating);

    EXPECT_EQ(frame.GetDescendantWindow(2), &view);
    EXPECT_EQ(frame.GetDescendantWindow(2, TRUE), &view);
    EXPECT_EQ(frame.GetDescendantWindow(9), nullptr);
    EXPECT_TRUE(frame.IsChild(&view));
    EXPECT_FALSE(frame.IsChild(NULL));
}

TEST_F(WindowWrappersTest, DialogItemTextsNumbersAndButtons)
{
    CWnd parent;
    ASSERT_TRUE(MakeTop(parent));
    ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 5, 5, 100, 20, parent.m_hWnd, (HMENU)10,
                      NULL, NULL);
    for (int i = 0; i < 3; ++i)
        ::CreateWindowExA(0, "BUTTON", "r", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, 5, 30 + 20 * i,
                          60, 18, parent.m_hWnd, (HMENU)(UINT_PTR)(20 + i), NULL, NULL);
    parent.SetDlgItemInt(10, (UINT)-42, TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ((int)parent.GetDlgItemInt(10, &ok, TRUE), -42);
    EXPECT_TRUE(ok);
    parent.SetDlgItemText(10, "letterhead");
    CString text;
    EXPECT_EQ(parent.GetDlgItemText(10, text), 10);
    EXPECT_STREQ(text, "letterhead");
    EXPECT_EQ(parent.GetDlgItemText(99, text), 0);
    EXPECT_TRUE(text.IsEmpty());
    parent.CheckRadioButton(20, 22, 21);
    EXPECT_EQ(parent.GetCheckedRadioButton(20, 22), 21);
    EXPECT_EQ(parent.IsDlgButtonChecked(21), (UINT)BST_CHECKED);
    EXPECT_EQ(parent.GetDlgItem(22)->m_hWnd, ::GetDlgItem(parent.m_hWnd, 22));
}

TEST_F(WindowWrappersTest, StylesTextsAndScrollLimits)
{
    CWnd wnd;
    ASSERT_TRUE(MakeTop(wnd, 0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL));
    EXPECT_TRUE(wnd.ModifyStyle(WS_MAXIMIZEBOX, 0));
    EXPECT_FALSE(wnd.GetStyle() & WS_MAXIMIZEBOX);
    EXPECT_FALSE(wnd.ModifyStyle(WS_MAXIMIZEBOX, 0)); // nothing changed
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_CLIENTEDGE);

    wnd.SetWindowText("Paper");
    char buffer[16];
    EXPECT_EQ(wnd.GetWindowText(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Paper");
    EXPECT_EQ(wnd.GetWindowTextLength(), 5);

    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    info.nPos = 5;
    EXPECT_TRUE(wnd.SetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 5);
    EXPECT_EQ(wnd.GetScrollLimit(SB_VERT), 90);
    wnd.SetScrollPos(SB_VERT, 200);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 90);
    EXPECT_EQ(wnd.GetScrollBarCtrl(SB_VERT), nullptr);
}

TEST_F(WindowWrappersTest, TimersTickAndAHandlerSkippingTheBaseStillLetsGo)
{
    CTimerWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    EXPECT_EQ(wnd.SetTimer(5, 100, NULL), 5u);
    w32::HarnessAdvanceClock(250);
    EXPECT_EQ(wnd.m_ticks, (std::vector<UINT>{5, 5}));
    EXPECT_TRUE(wnd.KillTimer(5));
    w32::HarnessAdvanceClock(250);
    EXPECT_EQ(wnd.m_ticks.size(), 2u);

    HWND hWnd = wnd.m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_EQ(wnd.m_ncDestroyed, 1);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(WindowWrappersTest, MessagesToDescendantsReachAllOrOnlyTheObjectsOnes)
{
    CWnd parent;
    CCountMessages child, grandchild;
    ASSERT_TRUE(MakeTop(parent));
    CRect r(0, 0, 10, 10);
    ASSERT_TRUE(child.Create(NULL, "c", 0, r, &parent, 1));
    ASSERT_TRUE(grandchild.Create(NULL, "g", 0, r, &child, 2));
    ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, parent.m_hWnd, (HMENU)3, NULL, NULL);
    parent.SendMessageToDescendants(WM_APP + 9);
    EXPECT_EQ(child.m_got, 1);
    EXPECT_EQ(grandchild.m_got, 1);
    parent.SendMessageToDescendants(WM_APP + 9, 0, 0, FALSE);
    EXPECT_EQ(child.m_got, 2);
    EXPECT_EQ(grandchild.m_got, 1);
    parent.SendMessageToDescendants(WM_APP + 9, 0, 0, TRUE, TRUE);
    EXPECT_EQ(grandchild.m_got, 2);
}

TEST_F(WindowWrappersTest, CaptureFocusAndPlacement)
{
    CWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    wnd.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &wnd);
    ::ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    wnd.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &wnd);

    WINDOWPLACEMENT wp{};
    ASSERT_TRUE(wnd.GetWindowPlacement(&wp));
    wp.rcNormalPosition = CRect(30, 40, 230, 190);
    wp.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(wnd.SetWindowPlacement(&wp));
    CRect r;
    wnd.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(30, 40, 230, 190));
    wnd.MoveWindow(CRect(0, 0, 150, 120));
    wnd.GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 150);
    EXPECT_FALSE(wnd.IsIconic());
    EXPECT_TRUE(wnd.IsWindowVisible());
    wnd.ShowWindow(SW_HIDE);
    EXPECT_FALSE(wnd.IsWindowVisible());
}

TEST_F(WindowWrappersTest, AMessageBoxOfAWindowHasTheApplicationsName)
{
    CWinApp app("Paper Test");
    CWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    w32::HarnessQueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(wnd.MessageBox("Save?", NULL, MB_YESNO), IDNO);
    ASSERT_FALSE(w32::HarnessMessageBoxLog().empty());
    EXPECT_EQ(w32::HarnessMessageBoxLog().back().m_caption, "Paper Test");
    EXPECT_EQ(w32::HarnessMessageBoxLog().back().m_owner, wnd.m_hWnd);
}

TEST_F(WindowWrappersTest, TheWaitCursorNestsAndGivesTheCursorBack)
{
    HCURSOR arrow = ::LoadCursorA(NULL, IDC_ARROW);
    HCURSOR wait = ::LoadCursorA(NULL, IDC_WAIT);
    ::SetCursor(arrow);
    CCmdTarget target;
    target.BeginWaitCursor();
    EXPECT_EQ(::GetCursor(), wait);
    target.BeginWaitCursor();
    target.EndWaitCursor();
    EXPECT_EQ(::GetCursor(), wait); // the outer wait goes on
    ::SetCursor(arrow);             // a message box showed its own
    target.RestoreWaitCursor();
    EXPECT_EQ(::GetCursor(), wait);
    target.EndWaitCursor();
    EXPECT_EQ(::GetCursor(), arrow);
    target.EndWaitCursor(); // one too many changes nothing
    EXPECT_EQ(::GetCursor(), arrow);
}

} // namespace
