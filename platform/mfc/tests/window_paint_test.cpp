// The window device contexts: painting in WM_PAINT with CPaintDC and drawing outside it with
// CClientDC and CWindowDC, read back from the screen.
#include "window_test_support.h"

using namespace wndtest;

namespace
{

class CPaintedWnd : public CWnd
{
public:
    COLORREF m_colour = RGB(0, 128, 0);
    int m_paints = 0;
    CRect m_lastPaintRect;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        ++m_paints;
        m_lastPaintRect = dc.m_ps.rcPaint;
        dc.FillSolidRect(10, 10, 40, 30, m_colour);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class WindowPaintTest : public CWindowTest
{
protected:
    COLORREF ClientPixel(CWnd& wnd, int x, int y)
    {
        CPoint p(x, y);
        wnd.ClientToScreen(&p);
        return w32::HarnessScreenPixel(p.x, p.y);
    }
};

TEST_F(WindowPaintTest, APaintHandlerDrawsThroughCPaintDCAndTheWindowIsValidatedAfter)
{
    CPaintedWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    Pump();
    EXPECT_EQ(wnd.m_paints, 1);
    EXPECT_EQ(ClientPixel(wnd, 20, 20), RGB(0, 128, 0));
    EXPECT_EQ(ClientPixel(wnd, 60, 60), RGB(255, 255, 255)); // the class's white background
    Pump();
    EXPECT_EQ(wnd.m_paints, 1); // EndPaint validated it

    wnd.m_colour = RGB(200, 0, 0);
    CRect part(0, 0, 30, 30);
    wnd.InvalidateRect(&part);
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.m_paints, 2);
    EXPECT_EQ(wnd.m_lastPaintRect, part);
    EXPECT_EQ(ClientPixel(wnd, 15, 15), RGB(200, 0, 0));
    EXPECT_EQ(ClientPixel(wnd, 45, 35), RGB(0, 128, 0)); // outside the update region
}

TEST_F(WindowPaintTest, AClientDCDrawsInTheClientAreaAndIsReleased)
{
    CWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    Pump();
    size_t dcs = w32::LiveDcCount();
    {
        CClientDC dc(&wnd);
        EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
        dc.FillSolidRect(0, 0, 5, 5, RGB(0, 0, 255));
    }
    EXPECT_EQ(w32::LiveDcCount(), dcs);
    EXPECT_EQ(ClientPixel(wnd, 2, 2), RGB(0, 0, 255));

    // The window DC's origin is the window's corner, outside the client area.
    {
        CWindowDC dc(&wnd);
        dc.FillSolidRect(0, 0, 3, 3, RGB(255, 0, 255));
    }
    EXPECT_EQ(w32::LiveDcCount(), dcs);
    CRect outer;
    wnd.GetWindowRect(&outer);
    EXPECT_EQ(w32::HarnessScreenPixel(outer.left + 1, outer.top + 1), RGB(255, 0, 255));
    EXPECT_EQ(ClientPixel(wnd, 2, 2), RGB(0, 0, 255));
}

TEST_F(WindowPaintTest, GetDCAndReleaseDCPairUp)
{
    CWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    size_t dcs = w32::LiveDcCount();
    CDC* pDC = wnd.GetDC();
    ASSERT_NE(pDC, nullptr);
    pDC->FillSolidRect(0, 0, 4, 4, RGB(10, 20, 30));
    EXPECT_EQ(wnd.ReleaseDC(pDC), 1);
    EXPECT_EQ(w32::LiveDcCount(), dcs);
    EXPECT_EQ(ClientPixel(wnd, 1, 1), RGB(10, 20, 30));
}

} // namespace
