// Docking: bars docked along the frame's sides, floated in mini frames of the frame's floating
// class, dragged by their grip or their frame's caption, and docked back.
#include "platform/mfc/tests/bars_fixture.h"

using namespace bars_test;

namespace
{

// A program's own floating frame: no caption, and it counts how often it is made.
class CTestFloatFrame : public CMiniDockFrameWnd
{
    DECLARE_DYNCREATE(CTestFloatFrame)
public:
    static int s_created;
    CTestFloatFrame() { ++s_created; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        if (!CMiniDockFrameWnd::PreCreateWindow(cs))
            return FALSE;
        cs.style &= ~(WS_CAPTION | WS_SYSMENU);
        return TRUE;
    }
};
int CTestFloatFrame::s_created = 0;
IMPLEMENT_DYNCREATE(CTestFloatFrame, CMiniDockFrameWnd)

class BarsDockingTest : public CBarsScreenTest
{
protected:
    // The frame with docking on every side and its tool bar docked at the left.
    CTestBarFrame* MakeDockingFrame()
    {
        CTestBarFrame* pFrame = MakeFrame(FALSE);
        pFrame->EnableDocking(CBRS_ALIGN_ANY);
        pFrame->m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
        pFrame->DockControlBar(&pFrame->m_toolBar, AFX_IDW_DOCKBAR_LEFT);
        w32::HarnessPumpUntilIdle();
        return pFrame;
    }

    static CWnd* FloatingFrameOf(CControlBar& bar)
    {
        if (!bar.IsFloating())
            return NULL;
        return CWnd::FromHandlePermanent(::GetParent(::GetParent(bar.m_hWnd)));
    }
};

TEST_F(BarsDockingTest, ABarDockedAtTheLeftStandsUpright)
{
    CTestBarFrame* pFrame = MakeDockingFrame();
    CToolBar& bar = pFrame->m_toolBar;
    CControlBar* pLeft = pFrame->GetControlBar(AFX_IDW_DOCKBAR_LEFT);
    ASSERT_NE(pLeft, nullptr);
    EXPECT_TRUE(pLeft->IsKindOf(RUNTIME_CLASS(CDockBar)));
    EXPECT_EQ(::GetParent(bar.m_hWnd), pLeft->m_hWnd);
    EXPECT_EQ(bar.m_pDockBar, pLeft);
    EXPECT_EQ(bar.GetBarStyle() & CBRS_ALIGN_ANY, (DWORD)CBRS_ALIGN_LEFT);
    EXPECT_FALSE(bar.IsFloating());

    // One column: 24 wide plus borders; the items go downwards under the grip.
    CRect rect;
    ::GetWindowRect(bar.m_hWnd, &rect);
    EXPECT_EQ(rect.Width(), 32);
    CRect first, second;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(2, &second);
    EXPECT_EQ(first.left, second.left);
    EXPECT_EQ(second.top, first.bottom + 6);

    // The dock bars are laid out first: the left one spans the whole client height, the
    // status bar and the view share what is right of it.
    CRect client;
    ::GetClientRect(pFrame->m_hWnd, &client);
    CRect left = ClientRectIn(pLeft, pFrame);
    EXPECT_EQ(left, CRect(0, 0, 32, client.bottom));
    EXPECT_EQ(ClientRectIn(&pFrame->m_statusBar, pFrame).left, 32);
    EXPECT_EQ(ClientRectIn(&pFrame->m_view, pFrame).left, 32);
    EXPECT_EQ(ClientRectIn(&pFrame->m_view, pFrame).top, 0);
    pFrame->DestroyWindow();
}

TEST_F(BarsDockingTest, FloatingABarMakesAMiniFrameAndDockingItBackEndsIt)
{
    CTestBarFrame* pFrame = MakeDockingFrame();
    CToolBar& bar = pFrame->m_toolBar;
    pFrame->FloatControlBar(&bar, CPoint(300, 200), CBRS_ALIGN_TOP);
    w32::HarnessPumpUntilIdle();
    ASSERT_TRUE(bar.IsFloating());
    CWnd* pMini = FloatingFrameOf(bar);
    ASSERT_NE(pMini, nullptr);
    EXPECT_TRUE(pMini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
    HWND mini = pMini->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(mini));
    EXPECT_EQ(::GetWindow(mini, GW_OWNER), pFrame->m_hWnd);
    EXPECT_TRUE(::GetWindowLongA(mini, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    CRect miniRect, barRect;
    ::GetWindowRect(mini, &miniRect);
    ::GetWindowRect(bar.m_hWnd, &barRect);
    EXPECT_EQ(miniRect.TopLeft(), CPoint(300, 200));
    // The frame wraps the bar, now lying flat.
    EXPECT_EQ(bar.GetBarStyle() & CBRS_ALIGN_ANY, (DWORD)CBRS_ALIGN_TOP);
    EXPECT_GT(barRect.Width(), barRect.Height());
    EXPECT_TRUE(miniRect.PtInRect(barRect.TopLeft()));
    // The main frame's layout gives the room back.
    EXPECT_EQ(ClientRectIn(&pFrame->m_view, pFrame).left, 0);

    // The floating bar still reaches the frame and is still updated.
    CPoint p = ScreenCentre(bar, 0);
    w32::HarnessClick(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(pFrame->m_sends, 1);
    IdleUpdate(pFrame);
    EXPECT_EQ(bar.GetButtonStyle(3) & TBBS_DISABLED, (UINT)TBBS_DISABLED);

    // Docked back at the top: the mini frame goes.
    pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_FALSE(::IsWindow(mini));
    EXPECT_EQ(::GetParent(bar.m_hWnd), pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP)->m_hWnd);
    EXPECT_EQ(ClientRectIn(&pFrame->m_view, pFrame).top, 30);
    pFrame->DestroyWindow();
}

TEST_F(BarsDockingTest, AFloatingFrameFollowsItsOwnersActivation)
{
    CTestBarFrame* pFrame = MakeDockingFrame();
    ::SetActiveWindow(pFrame->m_hWnd);
    CToolBar& bar = pFrame->m_toolBar;
    pFrame->FloatControlBar(&bar, CPoint(300, 200), CBRS_ALIGN_TOP);
    w32::HarnessPumpUntilIdle();
    CWnd* pMini = FloatingFrameOf(bar);
    ASSERT_NE(pMini, nullptr);
    CRect miniRect;
    ::GetWindowRect(pMini->m_hWnd, &miniRect);
    CPoint clientOrigin(0, 0);
    ::ClientToScreen(pMini->m_hWnd, &clientOrigin);
    CPoint caption(miniRect.left + 6, (miniRect.top + clientOrigin.y) / 2);
    COLORREF active = w32::HarnessScreenPixel(caption.x, caption.y);
    EXPECT_NE(active, GetSysColor(COLOR_INACTIVECAPTION));

    // A click on the floating bar leaves the frame active and its caption too.
    CPoint p = ScreenCentre(bar, 0);
    w32::HarnessClick(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(pFrame->m_sends, 1);
    EXPECT_EQ(::GetActiveWindow(), pFrame->m_hWnd);
    EXPECT_EQ(w32::HarnessScreenPixel(caption.x, caption.y), active);
    pFrame->DestroyWindow();
}

TEST_F(BarsDockingTest, TheFrameMakesFloatingFramesOfItsFloatingClass)
{
    CTestBarFrame* pFrame = MakeDockingFrame();
    CToolBar& bar = pFrame->m_toolBar;
    CTestFloatFrame::s_created = 0;
    pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CTestFloatFrame);
    pFrame->FloatControlBar(&bar, CPoint(200, 100), CBRS_ALIGN_TOP);
    w32::HarnessPumpUntilIdle();
    CWnd* pMini = FloatingFrameOf(bar);
    ASSERT_NE(pMini, nullptr);
    EXPECT_TRUE(pMini->IsKindOf(RUNTIME_CLASS(CTestFloatFrame)));
    EXPECT_EQ(CTestFloatFrame::s_created, 1);
    EXPECT_EQ(::GetWindowLongA(pMini->m_hWnd, GWL_STYLE) & WS_CAPTION, 0);

    // Floated again, alone in its frame: the same frame moves.
    pFrame->FloatControlBar(&bar, CPoint(250, 150), CBRS_ALIGN_TOP);
    EXPECT_EQ(CTestFloatFrame::s_created, 1);
    EXPECT_EQ(FloatingFrameOf(bar), pMini);
    CRect rect;
    ::GetWindowRect(pMini->m_hWnd, &rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(250, 150));

    // Hiding the bar hides its frame; showing it brings the frame back.
    pFrame->ShowControlBar(&bar, FALSE, FALSE);
    EXPECT_FALSE(::IsWindowVisible(pMini->m_hWnd));
    pFrame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(::IsWindowVisible(pMini->m_hWnd));
    pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    pFrame->DestroyWindow();
}

TEST_F(BarsDockingTest, DockingWithNoSideTheBarMayUseLeavesItWhereItIs)
{
    CTestBarFrame* pFrame = MakeFrame(FALSE);
    pFrame->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP);
    CToolBar& bar = pFrame->m_toolBar;
    bar.EnableDocking(CBRS_ALIGN_BOTTOM);
    pFrame->FloatControlBar(&bar, CPoint(200, 300), CBRS_ALIGN_TOP);
    ASSERT_TRUE(bar.IsFloating());
    HWND mini = ::GetParent(::GetParent(bar.m_hWnd));
    pFrame->DockControlBar(&bar);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_TRUE(::IsWindow(mini));
    pFrame->DestroyWindow();
}

TEST_F(BarsDockingTest, DraggingTheGripFloatsTheBarAndTheCaptionDocksItAgain)
{
    CTestBarFrame* pFrame = MakeDockingFrame();
    CToolBar& bar = pFrame->m_toolBar;
    CRect barRect;
    ::GetWindowRect(bar.m_hWnd, &barRect);
    // The grip is the ridge above the first button.
    CPoint grip(barRect.left + 12, barRect.top + 4);
    w32::HarnessMouseDown(grip.x, grip.y);
    w32::HarnessMouseMove(grip.x + 100, grip.y + 80);
    w32::HarnessMouseMove(400, 250);
    w32::HarnessMouseUp(400, 250);
    w32::HarnessPumpUntilIdle();
    ASSERT_TRUE(bar.IsFloating());
    CWnd* pMini = FloatingFrameOf(bar);
    ASSERT_NE(pMini, nullptr);
    CRect miniRect;
    ::GetWindowRect(pMini->m_hWnd, &miniRect);
    EXPECT_EQ(miniRect.TopLeft(), CPoint(400 - 12, 250 - 4));

    // Its frame's caption dragged onto the frame's left edge docks it there.
    CRect client;
    ::GetClientRect(pMini->m_hWnd, &client);
    CPoint clientOrigin(0, 0);
    ::ClientToScreen(pMini->m_hWnd, &clientOrigin);
    CPoint caption(miniRect.left + 20, (miniRect.top + clientOrigin.y) / 2);
    CPoint frameClient(0, 0);
    ::ClientToScreen(pFrame->m_hWnd, &frameClient);
    CPoint target(frameClient.x + 6, frameClient.y + 150);
    HWND mini = pMini->m_hWnd;
    w32::HarnessMouseDown(caption.x, caption.y);
    w32::HarnessMouseMove(caption.x - 50, caption.y);
    w32::HarnessMouseMove(target.x, target.y);
    w32::HarnessMouseUp(target.x, target.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.m_pDockBar, pFrame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_FALSE(::IsWindow(mini));
    pFrame->DestroyWindow();
}

TEST_F(BarsDockingTest, APaletteMadeWithOnlyWsVisibleFloatsInTheProgramsFrame)
{
    CTestBarFrame* pFrame = MakeDockingFrame();
    // A pop-out palette: a tool bar with no side, floated beside its button.
    CToolBar palette;
    ASSERT_TRUE(palette.Create(pFrame, WS_VISIBLE));
    EXPECT_TRUE(::GetWindowLongA(palette.m_hWnd, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(palette.GetBarStyle() & CBRS_ALIGN_ANY, 0u);
    ASSERT_TRUE(palette.LoadBitmap(kBitmapStrip));
    const UINT ids[] = {kCmdSend, kCmdNothing};
    ASSERT_TRUE(palette.SetButtons(ids, 2));
    palette.EnableDocking(CBRS_ALIGN_BOTTOM);
    pFrame->RecalcLayout();
    // With no side it takes no room in the frame.
    EXPECT_EQ(ClientRectIn(&pFrame->m_view, pFrame).left, 32);

    CTestFloatFrame::s_created = 0;
    pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CTestFloatFrame);
    pFrame->FloatControlBar(&palette, CPoint(120, 90), CBRS_ALIGN_TOP);
    pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    w32::HarnessPumpUntilIdle();
    CWnd* pMini = FloatingFrameOf(palette);
    ASSERT_NE(pMini, nullptr);
    EXPECT_EQ(CTestFloatFrame::s_created, 1);
    CRect frameRect, barRect;
    ::GetWindowRect(pMini->m_hWnd, &frameRect);
    ::GetWindowRect(palette.m_hWnd, &barRect);
    // No caption: the frame is the bar plus its border.
    EXPECT_EQ(frameRect.TopLeft(), CPoint(120, 90));
    EXPECT_LE(barRect.top - frameRect.top, 2);
    EXPECT_EQ(barRect.Size(), CSize(4 + 24 + 24 + 4, 22 + 6));
    CPoint p = ScreenCentre(palette, 0);
    w32::HarnessClick(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(pFrame->m_sends, 1);

    // Hiding the frame window alone (as a program hides its palettes) and floating again
    // shows the same frame.
    ::ShowWindow(pMini->m_hWnd, SW_HIDE);
    pFrame->FloatControlBar(&palette, CPoint(140, 90), CBRS_ALIGN_TOP);
    EXPECT_EQ(FloatingFrameOf(palette), pMini);
    EXPECT_TRUE(::IsWindowVisible(pMini->m_hWnd));
    palette.DestroyWindow();
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(pFrame->m_listControlBars.GetSize(), 6); // four dock bars, tool and status bars
    pFrame->DestroyWindow();
}

TEST_F(BarsDockingTest, ClosingTheFloatingFrameHidesItsBar)
{
    CTestBarFrame* pFrame = MakeDockingFrame();
    CToolBar& bar = pFrame->m_toolBar;
    pFrame->FloatControlBar(&bar, CPoint(300, 200), CBRS_ALIGN_TOP);
    CWnd* pMini = FloatingFrameOf(bar);
    ASSERT_NE(pMini, nullptr);
    HWND mini = pMini->m_hWnd;
    ::SendMessageA(mini, WM_CLOSE, 0, 0);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(::IsWindow(bar.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(bar.m_hWnd));
    EXPECT_TRUE(::IsWindow(mini));
    EXPECT_FALSE(::IsWindowVisible(mini));
    pFrame->DestroyWindow();
}

} // namespace
