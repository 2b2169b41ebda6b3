// Messages a parent gets about a control, offered back to the control's object: owner drawing,
// colours and command notifications.
#include "window_test_support.h"

using namespace wndtest;

namespace
{

constexpr UINT ID_OWNERDRAW = 50;
constexpr UINT ID_LABEL = 51;
constexpr UINT ID_PUSH = 52;

// An owner-draw button that paints itself red when its parent reflects WM_DRAWITEM.
class CRedButton : public CWnd
{
public:
    int m_draws = 0;
    UINT m_lastCtlType = 0;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message != WM_DRAWITEM)
            return CWnd::OnChildNotify(message, wParam, lParam, pResult);
        auto* dis = (LPDRAWITEMSTRUCT)lParam;
        ++m_draws;
        m_lastCtlType = dis->CtlType;
        CDC* pDC = CDC::FromHandle(dis->hDC);
        pDC->FillSolidRect(&dis->rcItem, RGB(255, 0, 0));
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
};

// A label that picks its own background brush.
class CColouredLabel : public CWnd
{
public:
    CBrush m_brush;
    UINT m_kind = 0;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC)
            return CWnd::OnChildNotify(message, wParam, lParam, pResult);
        m_kind = message;
        if (pResult)
            *pResult = (LRESULT)m_brush.GetSafeHandle();
        return TRUE;
    }
};

// A button that eats its own clicks.
class CSelfHandlingButton : public CWnd
{
public:
    int m_clicks = 0;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT*) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
        {
            ++m_clicks;
            return TRUE;
        }
        return FALSE;
    }
};

class CParentWnd : public CWnd
{
public:
    Strings m_log;
    bool m_handleDrawItself = false;

protected:
    afx_msg void OnPush() { m_log.push_back("parent got click"); }
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        m_log.push_back("parent draw " + std::to_string(nIDCtl));
        if (!m_handleDrawItself)
            CWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_BN_CLICKED(ID_PUSH, OnPush)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

// Records the kinds of colour messages it gets.
class CColourParent : public CWnd
{
public:
    std::vector<UINT> m_kinds;
    HWND m_window = NULL;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        m_kinds.push_back(nCtlColor);
        m_window = pWnd != NULL ? pWnd->m_hWnd : NULL;
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColourParent, CWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class WindowReflectTest : public CWindowTest
{
protected:
    HWND MakeChild(const char* cls, const char* text, DWORD style, UINT id, int y)
    {
        return ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 100, 30,
                                 m_parent.m_hWnd, (HMENU)(UINT_PTR)id, NULL, NULL);
    }
    void SetUp() override
    {
        CWindowTest::SetUp();
        ASSERT_TRUE(MakeTop(m_parent));
    }
    CParentWnd m_parent;
};

TEST_F(WindowReflectTest, TheOwnerDrawButtonDrawsItselfThroughItsParent)
{
    ASSERT_TRUE(MakeChild("BUTTON", "", BS_OWNERDRAW, ID_OWNERDRAW, 10));
    CRedButton button;
    ASSERT_TRUE(button.SubclassDlgItem(ID_OWNERDRAW, &m_parent));
    button.Invalidate();
    Pump();
    EXPECT_GE(button.m_draws, 1);
    EXPECT_EQ(button.m_lastCtlType, (UINT)ODT_BUTTON);
    ASSERT_FALSE(m_parent.m_log.empty());
    EXPECT_EQ(m_parent.m_log.back(), "parent draw 50");
    CPoint c = ScreenCentre(button.m_hWnd);
    EXPECT_EQ(w32::HarnessScreenPixel(c.x, c.y), RGB(255, 0, 0));
}

TEST_F(WindowReflectTest, AParentThatDrawsItselfKeepsTheMessage)
{
    m_parent.m_handleDrawItself = true;
    ASSERT_TRUE(MakeChild("BUTTON", "", BS_OWNERDRAW, ID_OWNERDRAW, 10));
    CRedButton button;
    ASSERT_TRUE(button.SubclassDlgItem(ID_OWNERDRAW, &m_parent));
    button.Invalidate();
    Pump();
    EXPECT_EQ(button.m_draws, 0);
    EXPECT_FALSE(m_parent.m_log.empty());
}

TEST_F(WindowReflectTest, AControlWithoutAnObjectIsDrawnByTheWindowManagersDefault)
{
    HWND hButton = MakeChild("BUTTON", "", BS_OWNERDRAW, ID_OWNERDRAW, 10);
    ASSERT_TRUE(hButton);
    ::InvalidateRect(hButton, NULL, TRUE);
    Pump();
    CPoint c = ScreenCentre(hButton);
    EXPECT_NE(w32::HarnessScreenPixel(c.x, c.y), RGB(255, 0, 0));
}

TEST_F(WindowReflectTest, TheLabelChoosesItsOwnBrush)
{
    HWND hLabel = MakeChild("STATIC", "Label", 0, ID_LABEL, 50);
    CColouredLabel label;
    ASSERT_TRUE(label.m_brush.CreateSolidBrush(RGB(0, 0, 255)));
    ASSERT_TRUE(label.SubclassWindow(hLabel));
    CClientDC dc(&label);
    LRESULT brush = m_parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc.m_hDC, (LPARAM)hLabel);
    EXPECT_EQ((HBRUSH)brush, (HBRUSH)label.m_brush.GetSafeHandle());
    EXPECT_EQ(label.m_kind, (UINT)WM_CTLCOLORSTATIC);
    label.Invalidate();
    Pump();
    RECT r;
    ::GetWindowRect(hLabel, &r);
    EXPECT_EQ(w32::HarnessScreenPixel(r.right - 3, r.bottom - 3), RGB(0, 0, 255));
    label.UnsubclassWindow();
}

TEST_F(WindowReflectTest, ColourMessagesOfEveryKindReachOneHandlerAndARawOneNone)
{
    HWND hLabel = MakeChild("STATIC", "Label", 0, ID_LABEL, 50);
    CColourParent parent;
    ASSERT_TRUE(MakeTop(parent));
    ::SetParent(hLabel, parent.m_hWnd);
    CClientDC dc(&parent);
    UINT kinds[] = {WM_CTLCOLORMSGBOX, WM_CTLCOLOREDIT,      WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN,
                    WM_CTLCOLORDLG,    WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC};
    for (UINT kind : kinds)
        parent.SendMessage(kind, (WPARAM)dc.m_hDC, (LPARAM)hLabel);
    EXPECT_EQ(parent.m_kinds,
              (std::vector<UINT>{CTLCOLOR_MSGBOX, CTLCOLOR_EDIT, CTLCOLOR_LISTBOX, CTLCOLOR_BTN,
                                 CTLCOLOR_DLG, CTLCOLOR_SCROLLBAR, CTLCOLOR_STATIC}));
    EXPECT_EQ(parent.m_window, hLabel);
    // The map's entry takes the framework's own record: a bare WM_CTLCOLOR is not for it.
    parent.SendMessage(WM_CTLCOLOR, (WPARAM)dc.m_hDC, (LPARAM)hLabel);
    EXPECT_EQ(parent.m_kinds.size(), 7u);
}

TEST_F(WindowReflectTest, AControlThatHandlesItsNotificationKeepsItFromTheParent)
{
    HWND hPush = MakeChild("BUTTON", "Push", BS_PUSHBUTTON, ID_PUSH, 90);
    CPoint c = ScreenCentre(hPush);
    w32::HarnessClick(c.x, c.y);
    Pump();
    EXPECT_EQ(m_parent.m_log, (Strings{"parent got click"}));

    m_parent.m_log.clear();
    CSelfHandlingButton push;
    ASSERT_TRUE(push.SubclassWindow(hPush));
    w32::HarnessClick(c.x, c.y);
    Pump();
    EXPECT_EQ(push.m_clicks, 1);
    EXPECT_TRUE(m_parent.m_log.empty());
}

} // namespace
