// Painting: update regions, erasing with the class brush, clipping, scrolling, the frame.
#include "platform/win32/testing/wm_test_util.h"

#include "platform/win32/host/host.h"

#include <memory>

using namespace wmtest;

namespace
{

using Strings = std::vector<std::string>;

const COLORREF RED = RGB(255, 0, 0);
const COLORREF GREEN = RGB(0, 255, 0);
const COLORREF BLUE = RGB(0, 0, 255);

// A window class that fills its whole update area with the colour in window long 0, and
// records each paint's rectangle.
struct PaintRecord
{
    HWND hwnd;
    RECT paint;
    BOOL erase;
};
std::vector<PaintRecord>& Paints()
{
    static std::vector<PaintRecord> paints;
    return paints;
}

LRESULT CALLBACK FillProc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_PAINT)
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paints().push_back(PaintRecord{h, ps.rcPaint, ps.fErase});
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongA(h, 0)));
        RECT all{-1000, -1000, 1000, 1000};
        FillRect(dc, &all, brush); // the DC clips to the update region
        DeleteObject(brush);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcA(h, m, wp, lp);
}

class PaintTest : public WmTest
{
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        static bool registered = false;
        if (!registered)
        {
            WNDCLASSA wc{};
            wc.lpfnWndProc = FillProc;
            wc.cbWndExtra = 8;
            wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
            wc.lpszClassName = "Filler";
            RegisterClassA(&wc);
            registered = true;
        }
        Paints().clear();
    }

    HWND Filler(COLORREF color, DWORD style, int x, int y, int w, int h, HWND parent = nullptr)
    {
        HWND hwnd =
            CreateWindowExA(0, "Filler", "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        SetWindowLongA(hwnd, 0, static_cast<LONG_PTR>(color));
        return hwnd;
    }
};

TEST_F(PaintTest, InvalidatedRectanglesMergeIntoOnePaintWithTheirBoundingBox)
{
    HWND w = Filler(RED, WS_POPUP | WS_VISIBLE, 10, 10, 200, 100);
    w32::HarnessPumpUntilIdle();
    Paints().clear();
    RECT a{10, 10, 20, 20}, b{50, 40, 60, 70};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.bottom, 70);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(Paints().size(), 1u) << "two invalidations, one WM_PAINT";
    EXPECT_EQ(Paints()[0].paint.right, 60);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    // Only the two rectangles were repainted, not their bounding box.
    EXPECT_EQ(w32::HarnessScreenPixel(10 + 15, 10 + 15), RED);
    EXPECT_EQ(w32::HarnessScreenPixel(10 + 30, 10 + 30), RED) << "first paint filled it all";
}

TEST_F(PaintTest, TheFirstPaintErasesWithTheClassBrushThenPaintsTheRegionOnly)
{
    HWND w = Filler(BLUE, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(50, 50), BLUE);
    SetWindowLongA(w, 0, static_cast<LONG_PTR>(GREEN));
    RECT part{0, 0, 10, 10};
    InvalidateRect(w, &part, FALSE);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(5, 5), GREEN);
    EXPECT_EQ(w32::HarnessScreenPixel(50, 50), BLUE) << "outside the update region untouched";
    ValidateRect(w, nullptr);
    RECT r{0, 0, 100, 100};
    InvalidateRect(w, &r, FALSE);
    ValidateRect(w, &part);
    RECT u;
    GetUpdateRect(w, &u, FALSE);
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, 0) << "the L shape left keeps its box";
    ValidateRect(w, nullptr);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

TEST_F(PaintTest, EraseBackgroundUsesTheClassBrushOrASystemColour)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = (HBRUSH)(COLOR_HIGHLIGHT + 1);
    wc.lpszClassName = "SysColour";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "SysColour", "", WS_POPUP | WS_VISIBLE, 300, 300, 40, 40, nullptr,
                             nullptr, nullptr, nullptr);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(320, 320), GetSysColor(COLOR_HIGHLIGHT));
    DestroyWindow(w);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(320, 320), GetSysColor(COLOR_BACKGROUND))
        << "the desktop repaints what the window uncovered";
    UnregisterClassA("SysColour", nullptr);
}

TEST_F(PaintTest, ChildrenAndSiblingsClipAsTheirStylesSay)
{
    HWND parent = Filler(RED, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200);
    HWND below = Filler(GREEN, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 100, 100, parent);
    HWND above = Filler(BLUE, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 50, 100, 100, parent);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(5, 5), RED);
    EXPECT_EQ(w32::HarnessScreenPixel(20, 20), GREEN);
    EXPECT_EQ(w32::HarnessScreenPixel(70, 70), BLUE) << "the top sibling wins where they overlap";
    EXPECT_EQ(w32::HarnessScreenPixel(160, 160), RED);
    // A repaint of the lower sibling stays out of the upper one.
    InvalidateRect(below, nullptr, FALSE);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(70, 70), BLUE);
    // And the parent's repaint stays out of both children.
    InvalidateRect(parent, nullptr, FALSE);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(20, 20), GREEN);
    EXPECT_EQ(w32::HarnessScreenPixel(70, 70), BLUE);
    (void)above;
}

TEST_F(PaintTest, AParentWithoutClipChildrenRepaintsItsChildrenToo)
{
    HWND parent = Filler(RED, WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = Filler(GREEN, WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent);
    w32::HarnessPumpUntilIdle();
    Paints().clear();
    InvalidateRect(parent, nullptr, FALSE);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(Paints().size(), 2u);
    EXPECT_EQ(Paints()[0].hwnd, parent) << "parents paint before children";
    EXPECT_EQ(Paints()[1].hwnd, child);
    EXPECT_EQ(w32::HarnessScreenPixel(20, 20), GREEN);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndWmPaintComesOnlyWhenNothingElseWaits)
{
    HWND w = Filler(RED, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    w32::HarnessPumpUntilIdle();
    Paints().clear();
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    ASSERT_EQ(Paints().size(), 1u);
    EXPECT_TRUE(Paints()[0].erase == FALSE) << "the class brush erased already";
    UpdateWindow(w);
    EXPECT_EQ(Paints().size(), 1u) << "nothing left to paint";
    InvalidateRect(w, nullptr, FALSE);
    PostMessageA(w, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "WM_PAINT stays until validated";
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageA(&m);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers)
{
    HWND w = Filler(RED, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32::HarnessPumpUntilIdle();
    // A green band at the top, then scroll down by 20: the band moves, the top strip opens.
    HDC dc = GetDC(w);
    HBRUSH green = CreateSolidBrush(GREEN);
    RECT band{0, 0, 100, 10};
    FillRect(dc, &band, green);
    DeleteObject(green);
    ReleaseDC(w, dc);
    RECT uncovered;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    int kind = ScrollWindowEx(w, 0, 20, nullptr, nullptr, region, &uncovered, SW_INVALIDATE);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(uncovered.top, 0);
    EXPECT_EQ(uncovered.bottom, 20);
    EXPECT_EQ(uncovered.right, 100);
    EXPECT_EQ(w32::HarnessScreenPixel(50, 25), GREEN) << "the band moved down";
    EXPECT_EQ(w32::HarnessScreenPixel(50, 35), RED);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.bottom, 20);
    DeleteObject(region);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(50, 5), RED);
}

TEST_F(PaintTest, ScrollWindowAndInvalidateRgnAddToTheUpdateRegion)
{
    HWND w = Filler(RED, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32::HarnessPumpUntilIdle();
    HDC dc = GetDC(w);
    HBRUSH green = CreateSolidBrush(GREEN);
    RECT band{0, 90, 100, 100};
    FillRect(dc, &band, green);
    DeleteObject(green);
    ReleaseDC(w, dc);
    // Scrolling up by 30 moves the band to 60..70 and opens 70..100 at the bottom.
    EXPECT_TRUE(ScrollWindow(w, 0, -30, nullptr, nullptr));
    EXPECT_EQ(w32::HarnessScreenPixel(50, 65), GREEN);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.top, 70);
    EXPECT_EQ(u.bottom, 100);
    ValidateRect(w, nullptr);

    struct Case
    {
        RECT region;
        RECT expected;
    };
    const Case cases[] = {
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
        {{-10, 40, 30, 200}, {0, 40, 30, 100}}, // cut to the client area
        {{150, 150, 160, 160}, {0, 0, 0, 0}},   // outside: nothing to paint
    };
    for (const Case& c : cases)
    {
        HRGN region = CreateRectRgn(c.region.left, c.region.top, c.region.right, c.region.bottom);
        EXPECT_TRUE(InvalidateRgn(w, region, FALSE));
        DeleteObject(region);
        RECT got{};
        BOOL any = GetUpdateRect(w, &got, FALSE);
        EXPECT_EQ(any != FALSE, !IsRectEmpty(&c.expected)) << c.region.left;
        if (any)
        {
            EXPECT_EQ(got.left, c.expected.left);
            EXPECT_EQ(got.top, c.expected.top);
            EXPECT_EQ(got.right, c.expected.right);
            EXPECT_EQ(got.bottom, c.expected.bottom);
        }
        ValidateRect(w, nullptr);
    }
    // A null region means the whole client area.
    EXPECT_TRUE(InvalidateRgn(w, nullptr, FALSE));
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.right, 100);
    EXPECT_EQ(u.bottom, 100);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(50, 65), RED) << "the paint filled everything again";
}

TEST_F(PaintTest, MovingAWindowRepaintsItAndWhatItUncovered)
{
    HWND back = Filler(GREEN, WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND front = Filler(BLUE, WS_POPUP | WS_VISIBLE, 20, 20, 50, 50);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(30, 30), BLUE);
    MoveWindow(front, 200, 200, 50, 50, TRUE);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(30, 30), GREEN);
    EXPECT_EQ(w32::HarnessScreenPixel(210, 210), BLUE);
    ShowWindow(front, SW_HIDE);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(210, 210), GREEN);
    (void)back;
}

TEST_F(PaintTest, TheFrameIsDrawnInTheClassicLook)
{
    HWND w = Filler(GREEN, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    SetWindowTextA(w, "Frame");
    w32::HarnessPumpUntilIdle();
    RECT wr;
    GetWindowRect(w, &wr);
    // Caption of the active window, a face-coloured sizing border, the client.
    EXPECT_EQ(w32::HarnessScreenPixel(wr.left + 100, wr.top + 10),
              GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(w32::HarnessScreenPixel(wr.left + 2, wr.top + 60), GetSysColor(COLOR_ACTIVEBORDER));
    EXPECT_EQ(w32::HarnessScreenPixel(wr.left + 100, wr.top + 80), GREEN);
    HWND other = Filler(RED, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 100, 100);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(wr.left + 100, wr.top + 10),
              GetSysColor(COLOR_INACTIVECAPTION));
    (void)other;
    std::string shot = std::string(TEST_BINARY_DIR) + "/frame.png";
    EXPECT_TRUE(w32::HarnessSaveScreenshot(shot.c_str()));
    FILE* f = std::fopen(shot.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    std::remove(shot.c_str());
}

TEST_F(PaintTest, WindowScrollBarsKeepTheirRangeAndHideWhenNotNeeded)
{
    HWND w = Filler(GREEN, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 200);
    w32::HarnessPumpUntilIdle();
    RECT cr;
    GetClientRect(w, &cr);
    EXPECT_EQ(cr.right, 184);
    SetScrollRange(w, SB_VERT, 0, 50, TRUE);
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 80, TRUE), 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 50) << "clamped to the range";
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    si.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 95;
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 90) << "the last page starts at 90";
    SCROLLINFO got{sizeof(got), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
    EXPECT_EQ(got.nMax, 99);
    EXPECT_EQ(got.nPage, 10u);
    int lo = -1, hi = -1;
    GetScrollRange(w, SB_HORZ, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    SetScrollRange(w, SB_HORZ, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_HSCROLL) << "an empty range removes the bar";
    GetClientRect(w, &cr);
    EXPECT_EQ(cr.bottom, 200);
    ShowScrollBar(w, SB_VERT, FALSE);
    GetClientRect(w, &cr);
    EXPECT_EQ(cr.right, 200);
}

} // namespace

// --- saved bits ------------------------------------------------------------------------------

namespace
{

// Fillers whose class keeps the screen under them while they show.
class SavedBitsTest : public PaintTest
{
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        static bool registered = false;
        if (!registered)
        {
            WNDCLASSA wc{};
            wc.style = CS_SAVEBITS;
            wc.lpfnWndProc = FillProc;
            wc.cbWndExtra = 8;
            wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
            wc.lpszClassName = "SavingFiller";
            RegisterClassA(&wc);
            registered = true;
        }
        m_back = Filler(GREEN, WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
        w32::HarnessPumpUntilIdle();
        m_saver = CreateWindowExA(0, "SavingFiller", "", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
        SetWindowLongA(m_saver, 0, static_cast<LONG_PTR>(RED));
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(w32::HarnessScreenPixel(60, 60), RED);
        Paints().clear();
    }
    // The paints the window under the saver got.
    int BackPaints() const
    {
        int n = 0;
        for (const PaintRecord& p : Paints())
            n += p.hwnd == m_back;
        return n;
    }
    HWND m_back = nullptr;
    HWND m_saver = nullptr;
};

TEST_F(SavedBitsTest, HidingOrDestroyingPutsThePixelsBackWithoutAPaint)
{
    for (bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        if (destroy)
        {
            ShowWindow(m_saver, SW_SHOWNA);
            w32::HarnessPumpUntilIdle();
            EXPECT_EQ(w32::HarnessScreenPixel(60, 60), RED);
            Paints().clear();
            DestroyWindow(m_saver);
        }
        else
            ShowWindow(m_saver, SW_HIDE);
        EXPECT_EQ(w32::HarnessScreenPixel(60, 60), GREEN) << "at once, before any paint";
        EXPECT_EQ(w32::HarnessScreenPixel(149, 149), GREEN);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(BackPaints(), 0);
    }
}

TEST_F(SavedBitsTest, WhereAWindowUnderItMayHaveDrawnTheWindowsThereRepaint)
{
    // A paint of back's lower half, which the saver partly covers: only that part is stale.
    const RECT lower{0, 100, 300, 300};
    InvalidateRect(m_back, &lower, FALSE);
    SetWindowLongA(m_back, 0, static_cast<LONG_PTR>(BLUE));
    UpdateWindow(m_back);
    EXPECT_EQ(w32::HarnessScreenPixel(120, 120), RED) << "the saver stays on top";
    EXPECT_EQ(w32::HarnessScreenPixel(200, 200), BLUE);
    Paints().clear();
    ShowWindow(m_saver, SW_HIDE);
    EXPECT_EQ(w32::HarnessScreenPixel(60, 60), GREEN) << "the part nobody drew under comes back";
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(BackPaints(), 1);
    EXPECT_EQ(w32::HarnessScreenPixel(120, 120), BLUE) << "repainted, not the old copy";
    EXPECT_EQ(w32::HarnessScreenPixel(60, 60), GREEN) << "the restored part is not painted";

    // A DC of the whole client area may draw anywhere in it.
    ShowWindow(m_saver, SW_SHOWNA);
    w32::HarnessPumpUntilIdle();
    HDC dc = GetDC(m_back);
    ReleaseDC(m_back, dc);
    Paints().clear();
    ShowWindow(m_saver, SW_HIDE);
    EXPECT_EQ(w32::HarnessScreenPixel(60, 60), RED) << "nothing put back";
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(BackPaints(), 1);
    EXPECT_EQ(w32::HarnessScreenPixel(60, 60), BLUE);
}

TEST_F(SavedBitsTest, APaintBesideItOrAWindowAboveItLeavesTheCopy)
{
    const RECT beside{200, 200, 250, 250};
    InvalidateRect(m_back, &beside, TRUE);
    UpdateWindow(m_back);
    HWND above = Filler(BLUE, WS_POPUP | WS_VISIBLE, 100, 100, 20, 20);
    w32::HarnessPumpUntilIdle();
    Paints().clear();
    ShowWindow(m_saver, SW_HIDE);
    EXPECT_EQ(w32::HarnessScreenPixel(60, 60), GREEN);
    EXPECT_EQ(w32::HarnessScreenPixel(110, 110), BLUE) << "the window above keeps its pixels";
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(BackPaints(), 0);
    DestroyWindow(above);
}

TEST_F(SavedBitsTest, AMoveOrANewScreenSizeDropsTheCopy)
{
    for (bool move : {true, false})
    {
        SCOPED_TRACE(move ? "moved" : "screen resized");
        if (!move)
        {
            ShowWindow(m_saver, SW_SHOWNA);
            w32::HarnessPumpUntilIdle();
        }
        if (move)
            MoveWindow(m_saver, 150, 150, 100, 100, TRUE);
        else
            w32::HarnessSetScreenSize(700, 500);
        w32::HarnessPumpUntilIdle();
        Paints().clear();
        ShowWindow(m_saver, SW_HIDE);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(BackPaints(), 1) << "what it uncovers paints again";
        EXPECT_EQ(w32::HarnessScreenPixel(160, 160), GREEN);
    }
}

} // namespace

// --- showing the screen ----------------------------------------------------------------------

namespace
{

// The headless host that counts what the window manager asks it to show.
class CCountingHost final : public w32::IHost
{
public:
    const char* Name() const override { return "headless"; }
    void Poll(std::vector<w32::HostEvent>& out, size_t maxEvents) override
    {
        m_inner->Poll(out, maxEvents);
    }
    bool Wait(int timeoutMs) override { return m_inner->Wait(timeoutMs); }
    void Present() override { ++m_presents; }
    void Flush() override { ++m_flushes; }
    int m_presents = 0;
    int m_flushes = 0;

private:
    std::unique_ptr<w32::IHost> m_inner = w32::CreateHeadlessHost();
};

TEST_F(PaintTest, DrawingOnTheScreenIsShownWithoutTheMessageLoopAndGdiFlushShowsItAtOnce)
{
    HWND w = Filler(GREEN, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32::HarnessPumpUntilIdle();
    auto* host = new CCountingHost;
    w32::SetCurrentHost(std::unique_ptr<w32::IHost>(host));
    int hooked = 0;
    w32::HarnessSetFlushHook([&] { ++hooked; });

    HDC dc = GetDC(w);
    RECT r{0, 0, 10, 10};
    HBRUSH blue = CreateSolidBrush(BLUE);
    FillRect(dc, &r, blue);
    ReleaseDC(w, dc);
    EXPECT_GT(host->m_presents, 0) << "shown as it is drawn, no message taken";
    EXPECT_EQ(host->m_flushes, 0);

    // Drawing into a bitmap changes nothing on the screen.
    const int presents = host->m_presents;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 20, 20);
    HGDIOBJ old = SelectObject(memory, bitmap);
    FillRect(memory, &r, blue);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(blue);
    EXPECT_EQ(host->m_presents, presents);

    EXPECT_TRUE(GdiFlush());
    EXPECT_EQ(host->m_flushes, 1);
    EXPECT_EQ(hooked, 1) << "after the host, the harness sees the flush";
    w32::HarnessSetFlushHook(nullptr);
    w32::SetCurrentHost(nullptr);
}

} // namespace
