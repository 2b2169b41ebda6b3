// The scroll-bar control: range, page and position through the SB_CTL calls, the arrows and page
// areas (repeating while held), thumb tracking, and the keyboard.
#include "platform/win32/dialogs/tests/dialog_test_util.h"

using namespace dlgtest;
using namespace w32;

namespace
{

constexpr int BAR = 70;

struct CScroll
{
    UINT m_message;
    int m_code;
    int m_pos;
};
std::vector<CScroll> g_scrolls;

LRESULT CALLBACK ScrollHost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL || message == WM_HSCROLL)
    {
        g_scrolls.push_back(CScroll{message, LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
        return 0;
    }
    return HostProc(hwnd, message, wParam, lParam);
}

std::vector<int> Codes()
{
    std::vector<int> codes;
    for (const CScroll& s : g_scrolls)
        codes.push_back(s.m_code);
    return codes;
}

class ScrollBarTest : public DialogTest
{
protected:
    HWND Bar(DWORD style, int w, int h)
    {
        g_scrolls.clear();
        m_host = MakeHost();
        SetWindowLongA(m_host, GWL_WNDPROC, (LONG_PTR)ScrollHost);
        HWND bar = MakeControl(m_host, "scrollbar", "", style, 10, 10, w, h, BAR);
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 50, 0};
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
        HarnessPumpUntilIdle();
        return bar;
    }
    HWND m_host = nullptr;
};

TEST_F(ScrollBarTest, RangePageAndPositionAreKeptInBounds)
{
    HWND bar = Bar(SBS_VERT, 17, 200);
    struct Case
    {
        int set;
        int expected;
    };
    const Case cases[] = {{20, 20}, {-5, 0}, {95, 91}, {91, 91}, {1000, 91}};
    for (const Case& c : cases)
    {
        SetScrollPos(bar, SB_CTL, c.set, TRUE);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expected) << c.set;
    }
    SetScrollRange(bar, SB_CTL, 10, 20, TRUE);
    int low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 20);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(si.nPos, 11) << "the page takes room at the top of the range";
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 12, FALSE), 11) << "returns the old position";
    ShowScrollBar(bar, SB_CTL, FALSE);
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_TRUE(g_scrolls.empty()) << "setting tells nobody";
}

TEST_F(ScrollBarTest, ArrowsAndPageAreasScrollAndRepeatWhileHeld)
{
    HWND bar = Bar(SBS_VERT, 17, 200);
    ClickAt(bar, 8, 3);
    EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL}));
    g_scrolls.clear();
    HarnessAdvanceClock(1000);
    ClickAt(bar, 8, 196);
    EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
    g_scrolls.clear();
    HarnessAdvanceClock(1000);
    ClickAt(bar, 8, 180);
    EXPECT_EQ(Codes(), (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL}));
    g_scrolls.clear();
    HarnessAdvanceClock(1000);
    ClickAt(bar, 8, 25);
    EXPECT_EQ(Codes(), (std::vector<int>{SB_PAGEUP, SB_ENDSCROLL}));
    // Held: the first repeat after 400 ms, then every 50 ms (at 400, 450, 500 and 550).
    g_scrolls.clear();
    HarnessAdvanceClock(1000);
    POINT p = OnScreen(bar, 8, 196);
    HarnessMouseDown(p.x, p.y);
    HarnessPumpUntilIdle();
    HarnessAdvanceClock(400 + 50 * 3);
    HarnessMouseUp(p.x, p.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN,
                                         SB_LINEDOWN, SB_ENDSCROLL}));
    // Disabled arrows do nothing.
    g_scrolls.clear();
    EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH);
    HarnessAdvanceClock(1000);
    ClickAt(bar, 8, 3);
    EXPECT_TRUE(g_scrolls.empty());
}

TEST_F(ScrollBarTest, TheThumbTracksTheMouse)
{
    HWND bar = Bar(SBS_HORZ, 300, 17);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    HarnessPumpUntilIdle();
    // The thumb starts right after the left arrow.
    POINT grab = OnScreen(bar, 20, 8);
    HarnessMouseDown(grab.x, grab.y);
    HarnessPumpUntilIdle();
    POINT middle = OnScreen(bar, 20 + 110, 8);
    HarnessMouseMove(middle.x, middle.y);
    HarnessPumpUntilIdle();
    ASSERT_FALSE(g_scrolls.empty());
    EXPECT_EQ(g_scrolls.back().m_code, SB_THUMBTRACK);
    EXPECT_EQ(g_scrolls.back().m_message, static_cast<UINT>(WM_HSCROLL));
    int tracked = g_scrolls.back().m_pos;
    EXPECT_GT(tracked, 30);
    EXPECT_LT(tracked, 70);
    SCROLLINFO si{sizeof(si), SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &si);
    EXPECT_EQ(si.nTrackPos, tracked);
    EXPECT_EQ(si.nPos, 0) << "the parent moves the bar, not the drag";
    POINT end = OnScreen(bar, 290, 8);
    HarnessMouseMove(end.x, end.y);
    HarnessMouseUp(end.x, end.y);
    HarnessPumpUntilIdle();
    ASSERT_GE(g_scrolls.size(), 3u);
    EXPECT_EQ(g_scrolls[g_scrolls.size() - 2].m_code, SB_THUMBPOSITION);
    EXPECT_EQ(g_scrolls[g_scrolls.size() - 2].m_pos, 91) << "as far as the page allows";
    EXPECT_EQ(g_scrolls.back().m_code, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, AFocusedBarScrollsFromTheKeyboard)
{
    HWND bar = Bar(SBS_VERT | WS_TABSTOP, 17, 200);
    EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    SetFocus(bar);
    struct Case
    {
        UINT key;
        int code;
    };
    const Case cases[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                          {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
    for (const Case& c : cases)
    {
        g_scrolls.clear();
        Press(c.key);
        EXPECT_EQ(Codes(), (std::vector<int>{c.code, SB_ENDSCROLL})) << c.key;
    }
    g_scrolls.clear();
    Press(VK_LEFT);
    EXPECT_TRUE(g_scrolls.empty()) << "a vertical bar ignores left and right";
}

} // namespace
