// Control-bar layout with WM_SIZEPARENT, and centring.
#include "window_test_support.h"

using namespace wndtest;

namespace
{

constexpr UINT ID_TOP_BAR = AFX_IDW_CONTROLBAR_FIRST + 1;
constexpr UINT ID_LEFT_BAR = AFX_IDW_CONTROLBAR_FIRST + 2;

// A stand-in control bar: takes a strip of `m_size` pixels along one side of the room left.
class CFakeBar : public CWnd
{
public:
    bool m_top = true;
    int m_size = 0;
    int m_asked = 0;

protected:
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        ++m_asked;
        auto* layout = (AFX_SIZEPARENTPARAMS*)lParam;
        CRect rect(layout->rect);
        if (m_top)
        {
            rect.bottom = rect.top + m_size;
            layout->rect.top += m_size;
            layout->sizeTotal.cy += m_size;
            layout->sizeTotal.cx = rect.Width();
        }
        else
        {
            rect.right = rect.left + m_size;
            layout->rect.left += m_size;
            layout->sizeTotal.cx += m_size;
        }
        AfxRepositionWindow(layout, m_hWnd, &rect);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFakeBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

class WindowLayoutTest : public CWindowTest
{
protected:
    void SetUp() override
    {
        CWindowTest::SetUp();
        ASSERT_TRUE(MakeTop(m_frame, 10, 10, 400, 300));
        CRect none(0, 0, 1, 1);
        m_topBar.m_size = 24;
        m_leftBar.m_top = false;
        m_leftBar.m_size = 40;
        ASSERT_TRUE(m_topBar.Create(NULL, "top", WS_VISIBLE, none, &m_frame, ID_TOP_BAR));
        ASSERT_TRUE(m_leftBar.Create(NULL, "left", WS_VISIBLE, none, &m_frame, ID_LEFT_BAR));
        ASSERT_TRUE(m_pane.Create(NULL, "pane", WS_VISIBLE, none, &m_frame, AFX_IDW_PANE_FIRST));
        m_frame.GetClientRect(&m_client);
    }
    CRect PlaceOf(CWnd& wnd)
    {
        CRect r;
        wnd.GetWindowRect(&r);
        m_frame.ScreenToClient(&r);
        return r;
    }
    CWnd m_frame;
    CFakeBar m_topBar;
    CFakeBar m_leftBar;
    CWnd m_pane;
    CRect m_client;
};

TEST_F(WindowLayoutTest, TheBarsTakeTheirStripsAndThePaneFillsTheRest)
{
    m_frame.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST);
    // The left bar is the newer child, so it is asked first (top of the z-order).
    EXPECT_EQ(PlaceOf(m_leftBar), CRect(0, 0, 40, m_client.bottom));
    EXPECT_EQ(PlaceOf(m_topBar), CRect(40, 0, m_client.right, 24));
    EXPECT_EQ(PlaceOf(m_pane), CRect(40, 24, m_client.right, m_client.bottom));
    EXPECT_EQ(m_topBar.m_asked, 1);
}

TEST_F(WindowLayoutTest, AQueryMovesNothingAndReportsTheRoomLeft)
{
    CRect before = PlaceOf(m_pane);
    CRect room;
    m_frame.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST,
                           CWnd::reposQuery, &room);
    EXPECT_EQ(room, CRect(40, 24, m_client.right, m_client.bottom));
    EXPECT_EQ(PlaceOf(m_pane), before);
    EXPECT_EQ(PlaceOf(m_topBar), CRect(0, 0, 1, 1));

    CRect total;
    m_frame.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST,
                           CWnd::reposQuery, &total, NULL, FALSE);
    // Without stretching, the size the bars added up (the top bar's width, after the left bar).
    EXPECT_EQ(total, CRect(0, 0, m_client.Width() - 40, 24));
}

TEST_F(WindowLayoutTest, ExtraBordersAndAGivenClientRectangleShrinkThePane)
{
    CRect borders(2, 3, 4, 5);
    CRect client(0, 0, 300, 200);
    m_frame.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST,
                           CWnd::reposExtra, &borders, &client);
    EXPECT_EQ(PlaceOf(m_pane), CRect(42, 27, 296, 195));
}

TEST_F(WindowLayoutTest, BarsOutsideTheRangeOrWithoutObjectsAreLeftOut)
{
    m_frame.RepositionBars(ID_TOP_BAR, ID_TOP_BAR, AFX_IDW_PANE_FIRST);
    EXPECT_EQ(m_leftBar.m_asked, 0);
    EXPECT_EQ(PlaceOf(m_pane), CRect(0, 24, m_client.right, m_client.bottom));
}

TEST_F(WindowLayoutTest, AWindowIsCentredOverItsParentOrTheScreen)
{
    CWnd child;
    CRect r(0, 0, 100, 50);
    ASSERT_TRUE(child.Create(NULL, "c", WS_VISIBLE, r, &m_frame, 9));
    child.CenterWindow();
    CRect placed = PlaceOf(child);
    EXPECT_EQ(placed.left, (m_client.Width() - 100) / 2);
    EXPECT_EQ(placed.top, (m_client.Height() - 50) / 2);

    CWnd popup;
    ASSERT_TRUE(
        popup.CreateEx(0, WhiteClass(), "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL));
    popup.CenterWindow();
    CRect onScreen;
    popup.GetWindowRect(&onScreen);
    EXPECT_EQ(onScreen.left, (::GetSystemMetrics(SM_CXSCREEN) - 200) / 2);
    EXPECT_EQ(onScreen.top, (::GetSystemMetrics(SM_CYSCREEN) - 100) / 2);

    // Over its owner, but kept on the screen.
    CWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, WhiteClass(), "o", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                               m_frame.m_hWnd, NULL));
    m_frame.SetWindowPos(NULL, -100, -100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    owned.CenterWindow();
    owned.GetWindowRect(&onScreen);
    EXPECT_EQ(onScreen.left, 0);
    EXPECT_EQ(onScreen.top, 0);
}

} // namespace
