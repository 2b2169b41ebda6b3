// The scroll view: its sizes, the scroll bars shown only when the drawing does not fit, the
// drawing moved by the scroll position (a mark read back from the screen), the scroll commands
// and scale to fit.
#include "docview_test_support.h"

#include <gtest/gtest.h>
#include <win32_harness.h>

using namespace w32;

namespace
{

class ScrollViewTest : public CDocViewTest
{
protected:
    void SetUp() override
    {
        CDocViewTest::SetUp();
        HarnessSetScreenSize(1400, 1100); // room for a window larger than the drawing
    }

    CMarkView* View(CFrameWnd* pFrame) { return (CMarkView*)pFrame->GetActiveView(); }

    // The screen colour at a point of the view's client area.
    COLORREF ClientPixel(CWnd* pView, int x, int y)
    {
        CPoint pt(x, y);
        pView->ClientToScreen(&pt);
        return HarnessScreenPixel(pt.x, pt.y);
    }
};

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGrey = RGB(128, 128, 128);

TEST_F(ScrollViewTest, TheSizesAndTheBarsFollowTheWindow)
{
    CFrameWnd* pFrame = StartMark(400, 300);
    ASSERT_NE(pFrame, nullptr);
    CMarkView* pView = View(pFrame);
    ASSERT_NE(pView, nullptr);
    int nMapMode = 0;
    SIZE total, page, line;
    pView->GetDeviceScrollSizes(nMapMode, total, page, line);
    EXPECT_EQ(nMapMode, MM_TEXT);
    EXPECT_EQ(CSize(total), CSize(1000, 800));
    EXPECT_EQ(CSize(page), CSize(100, 100));
    EXPECT_EQ(CSize(line), CSize(10, 10));
    EXPECT_EQ(pView->GetTotalSize(), CSize(1000, 800));

    // Too small: both bars, with the visible part as their page.
    EXPECT_NE(pView->GetStyle() & WS_HSCROLL, 0u);
    EXPECT_NE(pView->GetStyle() & WS_VSCROLL, 0u);
    CRect client;
    pView->GetClientRect(&client);
    SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(pView->m_hWnd, SB_HORZ, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 999);
    EXPECT_EQ((int)info.nPage, client.Width());
    ASSERT_TRUE(::GetScrollInfo(pView->m_hWnd, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 799);
    EXPECT_EQ((int)info.nPage, client.Height());

    // Large enough: no bars, no scroll position.
    pView->ScrollToPosition(CPoint(50, 60));
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(50, 60));
    pFrame->MoveWindow(0, 0, 1100, 900);
    HarnessPumpUntilIdle();
    EXPECT_EQ(pView->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 0));

    // Wide enough but not tall enough: only the vertical bar, once it leaves room.
    pFrame->MoveWindow(0, 0, 1100, 500);
    HarnessPumpUntilIdle();
    EXPECT_EQ(pView->GetStyle() & WS_HSCROLL, 0u);
    EXPECT_NE(pView->GetStyle() & WS_VSCROLL, 0u);
}

TEST_F(ScrollViewTest, TheDrawingMovesByMinusTheScrollPosition)
{
    CFrameWnd* pFrame = StartMark(400, 300);
    ASSERT_NE(pFrame, nullptr);
    CMarkView* pView = View(pFrame);
    ASSERT_NE(pView, nullptr);
    // The mark at (300, 200) is out of sight at first... then scrolled to.
    pView->ScrollToPosition(CPoint(250, 150));
    HarnessPumpUntilIdle();
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(250, 150));
    EXPECT_EQ(pView->GetDeviceScrollPosition(), CPoint(250, 150));
    EXPECT_EQ(ClientPixel(pView, 55, 55), kRed);
    EXPECT_EQ(ClientPixel(pView, 45, 55), kWhite);
    EXPECT_EQ(ClientPixel(pView, 55, 45), kWhite);

    // OnPrepareDC gives a DC its origin at minus the position.
    {
        CClientDC dc(pView);
        pView->OnPrepareDC(&dc);
        EXPECT_EQ(dc.GetViewportOrg(), CPoint(-250, -150));
    }

    // The bars' line and page steps.
    pView->SendMessage(WM_HSCROLL, SB_LINERIGHT);
    pView->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    HarnessPumpUntilIdle();
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(260, 250));
    EXPECT_EQ(ClientPixel(pView, 45, 5), kWhite); // the mark is above, out of sight
    pView->SendMessage(WM_VSCROLL, SB_LINEUP);
    pView->SendMessage(WM_VSCROLL, SB_PAGEUP);
    HarnessPumpUntilIdle();
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(260, 140));
    EXPECT_EQ(ClientPixel(pView, 45, 65), kRed);

    // The thumb dropped at a position.
    pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 123));
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(260, 123));
    pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 140));
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(260, 140));

    // The end of the range stops the steps.
    pView->SendMessage(WM_HSCROLL, SB_BOTTOM);
    HarnessPumpUntilIdle();
    CRect client;
    pView->GetClientRect(&client);
    EXPECT_EQ(pView->GetScrollPosition().x, 1000 - client.Width());
    pView->SendMessage(WM_HSCROLL, SB_TOP);
    pView->SendMessage(WM_VSCROLL, SB_TOP);
    HarnessPumpUntilIdle();
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(ClientPixel(pView, 5, 5), kWhite);
}

TEST_F(ScrollViewTest, WhatLiesOutsideTheDrawingIsFilledAndScaleToFitHasNoBars)
{
    CFrameWnd* pFrame = StartMark(1200, 950);
    ASSERT_NE(pFrame, nullptr);
    CMarkView* pView = View(pFrame);
    ASSERT_NE(pView, nullptr);
    CRect client;
    pView->GetClientRect(&client);
    ASSERT_GT(client.Width(), 1000);
    ASSERT_GT(client.Height(), 800);
    EXPECT_EQ(ClientPixel(pView, 305, 205), kRed);
    EXPECT_EQ(ClientPixel(pView, 1000, 10), kGrey);
    EXPECT_EQ(ClientPixel(pView, 10, 800), kGrey);
    EXPECT_EQ(ClientPixel(pView, 999, 799), kWhite);

    // Scale to fit: the drawing of 1000 x 800 fills the client area, no bars.
    pFrame->MoveWindow(0, 0, 400, 300);
    pView->SetScaleToFitSize(CSize(1000, 800));
    HarnessPumpUntilIdle();
    EXPECT_EQ(pView->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 0));
    pView->GetClientRect(&client);
    CClientDC dc(pView);
    pView->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), CSize(1000, 800));
    EXPECT_EQ(dc.GetViewportExt(), CSize(client.Width(), client.Height()));
}

TEST_F(ScrollViewTest, DraggingTheThumbScrollsTheDrawing)
{
    CFrameWnd* pFrame = StartMark(400, 300);
    ASSERT_NE(pFrame, nullptr);
    CMarkView* pView = View(pFrame);
    ASSERT_NE(pView, nullptr);
    CRect window, client;
    pView->GetWindowRect(&window);
    pView->GetClientRect(&client);
    pView->ClientToScreen(&client);
    // The vertical bar lies right of the client area; its thumb starts under the up arrow.
    int x = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    int y = client.top + GetSystemMetrics(SM_CYVSCROLL) + 4;
    HarnessMouseDown(x, y);
    HarnessMouseMove(x, y + 20);
    HarnessMouseMove(x, y + 40);
    HarnessMouseUp(x, y + 40);
    PumpApp();
    CPoint pos = pView->GetScrollPosition();
    EXPECT_EQ(pos.x, 0);
    EXPECT_GT(pos.y, 40); // the drawing is taller than the bar: it moves further than the mouse
    EXPECT_EQ(pos.y, ::GetScrollPos(pView->m_hWnd, SB_VERT));
    // What shows is the drawing at that position: the mark moved up by pos.y.
    ASSERT_GT(client.Width(), 310);
    ASSERT_GT(200 - pos.y, 0);
    ASSERT_LT(200 - pos.y + 10, client.Height());
    EXPECT_EQ(ClientPixel(pView, 305, 200 - pos.y + 5), kRed);
    EXPECT_EQ(ClientPixel(pView, 305, 200 - pos.y - 2), kWhite);
}

TEST_F(ScrollViewTest, TheWheelScrollsThreeLinesANotch)
{
    CFrameWnd* pFrame = StartMark(400, 300);
    ASSERT_NE(pFrame, nullptr);
    CMarkView* pView = View(pFrame);
    ASSERT_NE(pView, nullptr);
    pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA), 0);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 30));
    pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)(2 * WHEEL_DELTA)), 0);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 0));
}

} // namespace

namespace
{

TEST(ScrollViewDeathTest, MappingModesOtherThanTextAreRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CMarkView view;
            view.SetScrollSizes(MM_LOENGLISH, CSize(100, 100));
        },
        "MM_TEXT only");
}

} // namespace
