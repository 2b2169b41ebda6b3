// The window object: its message dispatch, drawing state, XOR shapes, invalidation, the
// one-shot timer and the polling loops that follow the mouse.
#include <win32.h>
#include <win32_harness.h>

#include <vector>

#include "kiln/foundation/point_containers.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/toolkit_window_class.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/pane.h"
#include "kiln/ui/window.h"

using namespace w32;

namespace
{

class CRecordingWindow : public CWindow
{
public:
    explicit CRecordingWindow(CPane* pane = nullptr) : CWindow(pane)
    {
        kiln_test::RegisterToolkitWindowClass("KilnTestWindow", CS_DBLCLKS);
        HWND hwnd = CreateWindowExA(0, "KilnTestWindow", "", WS_POPUP | WS_VISIBLE, 10, 10, 200,
                                    100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetHandle(hwnd);
    }
    ~CRecordingWindow() override
    {
        HWND hwnd = GetHandle();
        SetHandle(nullptr);
        DestroyWindow(hwnd);
    }
    void OnButtonDown(CIntPoint p) override { m_downs.push_back(p); }
    void OnTimer() override { ++m_timers; }
    int OnPaint(const CIntRect& update) override
    {
        ++m_paints;
        m_lastPaint = update;
        m_nestingInPaint = m_port.m_drawNesting;
        m_dcInPaint = BeginDraw();
        EndDraw();
        return 1;
    }
    int QueryClose() override { return m_allowClose; }

    std::vector<CIntPoint> m_downs;
    int m_timers = 0;
    int m_paints = 0;
    CIntRect m_lastPaint;
    int m_nestingInPaint = 0;
    HDC m_dcInPaint = nullptr;
    int m_allowClose = 1;
};

class WindowTest : public kiln_test::CHeadlessScreenTest
{
};

COLORREF Pixel(int clientX, int clientY)
{
    return HarnessScreenPixel(10 + clientX, 10 + clientY);
}

TEST_F(WindowTest, ObjectIsFoundFromItsHandleAndForgottenWhenDestroyed)
{
    HWND hwnd;
    {
        CRecordingWindow w;
        hwnd = w.GetHandle();
        EXPECT_EQ(CWindow::FromHandle(hwnd), &w);
        EXPECT_EQ(w.GetPort()->m_hwnd, hwnd);
        EXPECT_EQ(reinterpret_cast<HWND*>(w.GetPort())[0], hwnd);
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, PressesArriveInClientCoordinates)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    HarnessClick(10 + 30, 10 + 40);
    HarnessPumpUntilIdle();
    ASSERT_EQ(w.m_downs.size(), 1u);
    EXPECT_EQ(w.m_downs[0], CIntPoint(30, 40));
}

TEST_F(WindowTest, DrawingNestsAndUsesThePaintContextDuringPaint)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    EXPECT_GE(w.m_paints, 1);
    EXPECT_EQ(w.m_nestingInPaint, 1);
    EXPECT_NE(w.m_dcInPaint, nullptr);
    EXPECT_EQ(w.GetPort()->m_drawNesting, 0);

    HDC a = w.BeginDraw();
    HDC b = w.BeginDraw();
    EXPECT_EQ(a, b);
    EXPECT_EQ(w.GetPort()->m_drawNesting, 2);
    w.EndDraw();
    EXPECT_EQ(w.GetPort()->m_hdc, a);
    w.EndDraw();
    EXPECT_EQ(w.GetPort()->m_drawNesting, 0);
    EXPECT_EQ(w.GetPort()->m_hdc, nullptr);
    w.EndDraw(); // an unbalanced end is ignored
    EXPECT_EQ(w.GetPort()->m_drawNesting, 0);
}

TEST_F(WindowTest, SavedDrawingStatesStopAtFiveDeep)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    w.BeginDraw();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.PushDC(), 1) << i;
    size_t boxes = HarnessMessageBoxLog().size();
    EXPECT_EQ(w.PushDC(), 0);
    EXPECT_EQ(HarnessMessageBoxLog().size(), boxes + 1);
    for (int i = 0; i < 5; ++i)
        w.PopDC();
    EXPECT_EQ(w.PushDC(), 1);
    w.PopDC();
    w.EndDraw();
}

TEST_F(WindowTest, ClipNestsInsidePushAndPop)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    w.BeginDraw();
    w.FillRectColor(CIntRect(0, 0, 200, 100), RGB(255, 255, 255));
    w.PushDC();
    w.IntersectClip(CIntRect(10, 10, 50, 50));
    w.ExcludeClip(CIntRect(20, 20, 30, 30));
    w.FillRectColor(CIntRect(0, 0, 200, 100), RGB(255, 0, 0));
    w.PopDC();
    w.FillRectColor(CIntRect(60, 60, 70, 70), RGB(0, 0, 255));
    w.EndDraw();
    EXPECT_EQ(Pixel(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(49, 49), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(50, 50), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(25, 25), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(65, 65), RGB(0, 0, 255)); // the clip ended with PopDC
}

TEST_F(WindowTest, XorShapesDrawnTwiceLeaveNothing)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    w.FillRectColor(CIntRect(0, 0, 200, 100), RGB(200, 100, 50));
    CPointArray poly;
    poly.Append(CIntPoint(5, 5));
    poly.Append(CIntPoint(60, 20));
    poly.Append(CIntPoint(30, 70));
    CIntPoint quad[4] = {CIntPoint(100, 10), CIntPoint(150, 15), CIntPoint(140, 60), CIntPoint(105, 50)};
    auto drawAll = [&] {
        w.DrawXorLine(CIntPoint(0, 0), CIntPoint(199, 99));
        w.DrawXorDottedLine(CIntPoint(0, 50), CIntPoint(199, 50));
        w.DrawXorRect(CIntRect(20, 20, 80, 60));
        w.DrawXorRectPen(CIntRect(22, 22, 78, 58), 3);
        w.DrawXorEllipse(CIntRect(120, 20, 180, 80));
        w.DrawXorEllipsePen(CIntRect(125, 25, 175, 75), 2);
        w.DrawXorPolyline(poly, true);
        w.DrawXorQuad(quad);
        w.InvertRectAt(CIntRect(90, 80, 95, 85));
    };
    drawAll();
    EXPECT_EQ(Pixel(20, 20), RGB(255 - 200, 255 - 100, 255 - 50));
    EXPECT_EQ(Pixel(90, 80), RGB(55, 155, 205));
    EXPECT_EQ(Pixel(95, 85), RGB(200, 100, 50)); // right and bottom edges exclusive
    drawAll();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(Pixel(x, y), RGB(200, 100, 50)) << x << "," << y;
}

TEST_F(WindowTest, SolidLinesFramesAndPixels)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    w.FillRectColor(CIntRect(0, 0, 200, 100), RGB(255, 255, 255));
    w.DrawBevelFrame(CIntRect(10, 10, 20, 20), RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(19, 10), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(10, 19), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(19, 19), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(19, 11), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(15, 15), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(20, 20), RGB(255, 255, 255));
    w.DrawLine(CIntPoint(30, 5), CIntPoint(40, 5), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(30, 5), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(40, 5), RGB(0, 255, 0)); // both ends
    EXPECT_EQ(Pixel(41, 5), RGB(255, 255, 255));
    w.FrameRectBlack(CIntRect(50, 50, 60, 60));
    EXPECT_EQ(Pixel(50, 50), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(59, 59), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(55, 55), RGB(255, 255, 255));
    w.DrawPixel(CIntPoint(70, 70), RGB(1, 2, 3));
    EXPECT_EQ(Pixel(70, 70), RGB(1, 2, 3));
}

TEST_F(WindowTest, BlitImageDrawsThePictureOrAPartOfIt)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    w.FillRectColor(CIntRect(0, 0, 200, 100), RGB(255, 255, 255));
    CRgbaBitmap picture(4, 3);
    ASSERT_TRUE(picture.Lock());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            std::uint8_t* p = picture.PixelAddress(CIntPoint(x, y));
            p[0] = static_cast<std::uint8_t>(x * 60); // blue
            p[1] = static_cast<std::uint8_t>(y * 100); // green
            p[2] = 7;
            p[3] = 255;
        }
    picture.Unlock();
    w.BlitImage(picture, CIntPoint(10, 20));
    EXPECT_EQ(Pixel(10, 20), RGB(7, 0, 0));
    EXPECT_EQ(Pixel(13, 22), RGB(7, 200, 180));
    EXPECT_EQ(Pixel(14, 22), RGB(255, 255, 255));
    w.BlitImage(picture, CIntRect(1, 1, 3, 3), CIntPoint(50, 50));
    EXPECT_EQ(Pixel(50, 50), RGB(7, 100, 60));
    EXPECT_EQ(Pixel(51, 51), RGB(7, 200, 120));
    EXPECT_EQ(Pixel(52, 50), RGB(255, 255, 255));
    EXPECT_FALSE(picture.IsLocked());
}

TEST_F(WindowTest, InvalidationSkipsEmptyRectanglesAndUnitesOverlappingOnes)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    int paints = w.m_paints;
    w.InvalidateRect(CIntRect(5, 5, 5, 20));
    HarnessPumpUntilIdle();
    EXPECT_EQ(w.m_paints, paints);
    w.InvalidateTwoRects(CIntRect(0, 0, 10, 10), CIntRect(5, 5, 20, 20));
    w.UpdateNow();
    EXPECT_EQ(w.m_paints, paints + 1);
    EXPECT_EQ(w.m_lastPaint, CIntRect(0, 0, 20, 20));
}

TEST_F(WindowTest, TimerIsOneShotInSixtiethsOfASecond)
{
    EXPECT_EQ(CWindow::TicksToMilliseconds(60), 1000u);
    EXPECT_EQ(CWindow::TicksToMilliseconds(1), 17u);
    EXPECT_EQ(CWindow::TicksToMilliseconds(0), 1u);
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    w.SetTimer(6); // 100 ms
    HarnessAdvanceClock(90);
    EXPECT_EQ(w.m_timers, 0);
    HarnessAdvanceClock(20);
    EXPECT_EQ(w.m_timers, 1);
    HarnessAdvanceClock(1000);
    EXPECT_EQ(w.m_timers, 1);
}

TEST_F(WindowTest, CloseAsksQueryClose)
{
    auto* w = new CRecordingWindow;
    HWND hwnd = w->GetHandle();
    w->m_allowClose = 0;
    w->Close();
    EXPECT_TRUE(IsWindow(hwnd));
    w->m_allowClose = 1;
    w->Close();
    EXPECT_FALSE(IsWindow(hwnd));
    delete w;
}

TEST_F(WindowTest, ScrollStepsAreKeptEvenWithoutBars)
{
    CRecordingWindow w;
    w.SetHorzScroll(0, 500, 20, 100, 10);
    w.SetVertScroll(0, 300, 0, 50, 5);
    EXPECT_EQ(w.GetPort()->m_horzPageStep, 100);
    EXPECT_EQ(w.GetPort()->m_horzLineStep, 10);
    EXPECT_EQ(w.GetPort()->m_vertPageStep, 50);
    EXPECT_EQ(w.GetPort()->m_vertLineStep, 5);
    EXPECT_EQ(GetScrollPos(w.GetHandle(), SB_HORZ), 20);
}

TEST_F(WindowTest, ConfinementFollowsTheClientRectangle)
{
    CRecordingWindow w;
    w.ConfineCursor(CIntRect(10, 20, 50, 60));
    RECT r{};
    GetClipCursor(&r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.bottom, 70);
    w.ReleaseCursor();
    GetClipCursor(&r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
}

int g_bandMoves = 0;
void CountMove()
{
    ++g_bandMoves;
}

TEST_F(WindowTest, RubberBandFollowsThePointerUntilReleaseAndLeavesNoTrace)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    w.FillRectColor(CIntRect(0, 0, 200, 100), RGB(255, 255, 255));
    HarnessMouseDown(10 + 20, 10 + 20);
    HarnessMouseMove(10 + 30, 10 + 25);
    HarnessMouseMove(10 + 45, 10 + 35);
    HarnessMouseUp(10 + 45, 10 + 35);
    // Wait for the press to arrive, as the window procedure would.
    while (!w.IsLeftButtonDownNow())
    {
    }
    g_bandMoves = 0;
    CIntPoint pts[3] = {CIntPoint(20, 20), CIntPoint(60, 20), CIntPoint(60, 50)};
    CIntPoint offset = w.TrackRubberBand(CIntPoint(20, 20), pts, 3, CountMove);
    EXPECT_EQ(offset, CIntPoint(25, 15));
    EXPECT_GE(g_bandMoves, 1);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(Pixel(x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST_F(WindowTest, ResizeTrackingHoldsTheSizeBetweenItsLimits)
{
    CRecordingWindow w;
    HarnessPumpUntilIdle();
    HarnessMouseDown(10 + 190, 10 + 90);
    HarnessMouseMove(10 + 400, 10 + 95);
    HarnessMouseUp(10 + 400, 10 + 20);
    while (!w.IsLeftButtonDownNow())
    {
    }
    CIntPoint size = w.TrackResize(CIntPoint(190, 90), CIntPoint(50, 60), CIntPoint(300, 200));
    EXPECT_EQ(size, CIntPoint(300, 60));
}

class CCountingPane : public CPane
{
public:
    int OnMouseMove(CIntPoint) override { return ++m_moves; }
    int m_moves = 0;
};

TEST_F(WindowTest, PanesBelongToTheirHostAndForwardInput)
{
    CCountingPane a, b;
    CRecordingWindow w(&a);
    w.AddPane(&b);
    EXPECT_EQ(w.GetDocument(), &a);
    EXPECT_EQ(b.GetHostWindow(), &w);
    EXPECT_TRUE(a.IsFrontTab());
    EXPECT_EQ(b.GetTabIndex(), 1);
    EXPECT_TRUE(a.IsShown());
    EXPECT_FALSE(b.IsShown());
    b.ShowAsFrontTab();
    EXPECT_TRUE(b.IsShown());
    w.OnMouseMove(CIntPoint(1, 1));
    EXPECT_EQ(b.m_moves, 1);
    EXPECT_EQ(a.m_moves, 0);
    b.Toggle();
    EXPECT_FALSE(w.IsVisible());
    b.Toggle();
    EXPECT_TRUE(w.IsVisible());
    w.RemovePane(&a);
    EXPECT_EQ(a.GetHostWindow(), nullptr);
    EXPECT_EQ(w.GetDocument(), &b);
}

} // namespace
