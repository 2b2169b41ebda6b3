// Message maps dispatching real messages: creation with the object attached, mouse and keys
// from the harness, commands from a menu, a button and accelerators, ranges, user messages and
// a derived map overriding its base.
#include "window_test_support.h"

#include <cstdio>

using namespace wndtest;

namespace
{

constexpr UINT ID_CMD_ONE = 100;
constexpr UINT ID_CMD_OFF = 101;
constexpr UINT ID_RANGE_FIRST = 200;
constexpr UINT ID_RANGE_LAST = 210;
constexpr UINT ID_BUTTON = 300;
constexpr UINT ID_EX = 400;
constexpr UINT ID_BASE_BY_NAME = 401;
constexpr UINT WM_PRIVATE = WM_APP + 1;

std::string Str(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Str(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

class CLogWnd : public CWnd
{
public:
    Strings m_log;
    bool m_attachedAtNcCreate = false;
    bool m_attachedAtCreate = false;
    BOOL m_exResult = TRUE;

protected:
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs)
    {
        m_attachedAtNcCreate = FromHandlePermanent(m_hWnd) == this;
        return CWnd::OnNcCreate(lpcs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        m_attachedAtCreate = FromHandlePermanent(m_hWnd) == this;
        m_log.push_back(Str("create %s", lpcs->lpszName));
        return CWnd::OnCreate(lpcs);
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        m_log.push_back(Str("ldown %d,%d%s", point.x, point.y, nFlags & MK_LBUTTON ? " L" : ""));
    }
    afx_msg void OnLButtonUp(UINT, CPoint point)
    {
        m_log.push_back(Str("lup %d,%d", point.x, point.y));
    }
    afx_msg void OnRButtonDown(UINT, CPoint point)
    {
        m_log.push_back(Str("rdown %d,%d", point.x, point.y));
    }
    afx_msg void OnLButtonDblClk(UINT, CPoint point)
    {
        m_log.push_back(Str("ldbl %d,%d", point.x, point.y));
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT)
    {
        m_log.push_back(Str("keydown %u x%u", nChar, nRepCnt));
    }
    afx_msg void OnChar(UINT nChar, UINT, UINT) { m_log.push_back(Str("char %c", (char)nChar)); }
    afx_msg void OnCmdOne() { m_log.push_back("cmd one"); }
    afx_msg void OnCmdOff() { m_log.push_back("cmd off"); }
    afx_msg void OnUpdateCmdOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnRange(UINT nID) { m_log.push_back(Str("range %u", nID)); }
    afx_msg BOOL OnEx(UINT nID)
    {
        m_log.push_back(Str("ex %u", nID));
        return m_exResult;
    }
    afx_msg void OnButton() { m_log.push_back("button clicked"); }
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam) { return (LRESULT)(wParam + lParam); }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        m_log.push_back(Str("size %u %dx%d", nType, cx, cy));
        CWnd::OnSize(nType, cx, cy);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SIZE()
    ON_COMMAND(ID_CMD_ONE, OnCmdOne)
    ON_COMMAND(ID_CMD_OFF, OnCmdOff)
    ON_UPDATE_COMMAND_UI(ID_CMD_OFF, OnUpdateCmdOff)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_COMMAND_EX(ID_EX, OnEx)
    ON_BN_CLICKED(ID_BUTTON, OnButton)
    ON_MESSAGE(WM_PRIVATE, OnPrivate)
END_MESSAGE_MAP()

// Overrides two of its base's entries and keeps the rest.
class CDerivedWnd : public CLogWnd
{
protected:
    afx_msg void OnLButtonDown(UINT, CPoint point)
    {
        m_log.push_back(Str("derived ldown %d,%d", point.x, point.y));
    }
    afx_msg void OnCmdOneAgain() { m_log.push_back("derived cmd one"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CLogWnd)
    ON_WM_LBUTTONDOWN()
    ON_COMMAND(ID_CMD_ONE, OnCmdOneAgain)
    ON_COMMAND(ID_BASE_BY_NAME, CLogWnd::OnCmdOne) // a base's protected handler, named by class
END_MESSAGE_MAP()

class WindowMessagesTest : public CWindowTest
{
protected:
    CPoint ClientToScreenPoint(CWnd& wnd, int x, int y)
    {
        CPoint p(x, y);
        wnd.ClientToScreen(&p);
        return p;
    }
};

TEST_F(WindowMessagesTest, TheObjectIsAttachedBeforeItsFirstMessageAndGetsCreate)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    EXPECT_TRUE(wnd.m_attachedAtNcCreate);
    EXPECT_TRUE(wnd.m_attachedAtCreate);
    ASSERT_FALSE(wnd.m_log.empty());
    EXPECT_EQ(wnd.m_log.front(), "create Test");
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ((WNDPROC)::GetWindowLongA(wnd.m_hWnd, GWL_WNDPROC), AfxWndProc);
    EXPECT_EQ(::SendMessageA(wnd.m_hWnd, WM_QUERYAFXWNDPROC, 0, 0), 1);
}

TEST_F(WindowMessagesTest, MouseInputReachesTheHandlersWithClientPoints)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    Pump();
    wnd.m_log.clear();
    CPoint p = ClientToScreenPoint(wnd, 30, 40);
    w32::HarnessMouseMove(p.x, p.y);
    w32::HarnessClick(p.x, p.y);
    w32::HarnessClick(p.x, p.y, 1);
    Pump();
    EXPECT_EQ(wnd.m_log, (Strings{"ldown 30,40 L", "lup 30,40", "rdown 30,40"}));
}

TEST_F(WindowMessagesTest, KeysReachTheFocusedWindow)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    wnd.SetFocus();
    Pump();
    wnd.m_log.clear();
    w32::HarnessKeyPress('A');
    Pump();
    EXPECT_EQ(wnd.m_log, (Strings{"keydown 65 x1", "char a"}));
}

TEST_F(WindowMessagesTest, AMenuCommandReachesItsHandler)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    CMenu bar, popup;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_CMD_ONE, "&One");
    popup.AppendMenu(MF_STRING, ID_RANGE_FIRST + 3, "&Three");
    bar.AppendMenu(MF_POPUP, (UINT)(UINT_PTR)popup.Detach(), "&File");
    ASSERT_TRUE(wnd.SetMenu(&bar));
    Pump();
    wnd.m_log.clear();

    w32::HarnessKeyChord({VK_MENU}, 'F');
    w32::HarnessKeyPress(VK_RETURN);
    Pump();
    w32::HarnessKeyChord({VK_MENU}, 'F');
    w32::HarnessKeyPress('T');
    Pump();
    EXPECT_EQ(wnd.m_log, (Strings{"cmd one", "range 203"}));
    wnd.SetMenu(NULL);
}

TEST_F(WindowMessagesTest, AButtonClickReachesTheParentsHandler)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    HWND hButton =
        ::CreateWindowExA(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24,
                          wnd.m_hWnd, (HMENU)(UINT_PTR)ID_BUTTON, NULL, NULL);
    ASSERT_TRUE(hButton);
    Pump();
    wnd.m_log.clear();
    CPoint c = ScreenCentre(hButton);
    w32::HarnessClick(c.x, c.y);
    Pump();
    EXPECT_EQ(wnd.m_log, (Strings{"button clicked"}));
}

TEST_F(WindowMessagesTest, CommandsFindTheirEntriesByIdAndRange)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    wnd.m_log.clear();
    struct
    {
        UINT id;
        const char* expected; // null: not handled
    } cases[] = {
        {ID_CMD_ONE, "cmd one"},
        {ID_RANGE_FIRST, "range 200"},
        {ID_RANGE_FIRST + 5, "range 205"},
        {ID_RANGE_LAST, "range 210"},
        {ID_RANGE_LAST + 1, nullptr},
        {ID_RANGE_FIRST - 1, nullptr},
        {ID_EX, "ex 400"},
    };
    for (const auto& c : cases)
    {
        wnd.m_log.clear();
        wnd.PostMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        Pump();
        EXPECT_EQ(wnd.m_log, c.expected ? Strings{c.expected} : Strings{}) << c.id;
    }
}

TEST_F(WindowMessagesTest, ACommandExHandlerDecidesWhetherItHandled)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    EXPECT_TRUE(wnd.OnCmdMsg(ID_EX, CN_COMMAND, NULL, NULL));
    wnd.m_exResult = FALSE;
    EXPECT_FALSE(wnd.OnCmdMsg(ID_EX, CN_COMMAND, NULL, NULL));
    EXPECT_EQ(wnd.m_log.back(), "ex 400");
}

TEST_F(WindowMessagesTest, AMenuOrAcceleratorCommandDisabledByItsUpdateHandlerIsDropped)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    wnd.m_log.clear();
    wnd.PostMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_OFF, 1), 0); // from an accelerator
    wnd.PostMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_OFF, 0), 0); // from a menu
    Pump();
    EXPECT_TRUE(wnd.m_log.empty());
    // Called directly, the route does not ask the update handler.
    EXPECT_TRUE(wnd.OnCmdMsg(ID_CMD_OFF, CN_COMMAND, NULL, NULL));
    EXPECT_EQ(wnd.m_log, (Strings{"cmd off"}));
}

TEST_F(WindowMessagesTest, AUserMessageReturnsItsHandlersResult)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    EXPECT_EQ(wnd.SendMessage(WM_PRIVATE, 2, 40), 42);
    // A message no entry names goes to the window's own procedure.
    EXPECT_EQ(wnd.SendMessage(WM_APP + 2, 2, 40), 0);
}

TEST_F(WindowMessagesTest, ADerivedMapOverridesItsBasesEntriesAndKeepsTheOthers)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    EXPECT_TRUE(wnd.m_attachedAtCreate); // the base's WM_CREATE entry
    Pump();
    wnd.m_log.clear();
    CPoint p = ClientToScreenPoint(wnd, 5, 6);
    w32::HarnessClick(p.x, p.y);
    Pump();
    wnd.PostMessage(WM_COMMAND, ID_CMD_ONE, 0);
    wnd.PostMessage(WM_COMMAND, ID_RANGE_FIRST + 1, 0);
    Pump();
    EXPECT_EQ(wnd.m_log, (Strings{"derived ldown 5,6", "lup 5,6", "derived cmd one", "range 201"}));
    EXPECT_EQ(wnd.SendMessage(WM_PRIVATE, 1, 1), 2);
    wnd.m_log.clear();
    EXPECT_TRUE(wnd.OnCmdMsg(ID_BASE_BY_NAME, CN_COMMAND, NULL, NULL));
    EXPECT_EQ(wnd.m_log, (Strings{"cmd one"}));
}

TEST_F(WindowMessagesTest, SizeCarriesTheTypeAndTheNewClientSize)
{
    CLogWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    wnd.m_log.clear();
    wnd.SetWindowPos(NULL, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    wnd.GetClientRect(&client);
    ASSERT_FALSE(wnd.m_log.empty());
    EXPECT_EQ(wnd.m_log.back(), Str("size 0 %dx%d", client.Width(), client.Height()));
}

} // namespace
