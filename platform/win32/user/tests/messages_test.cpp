// The queue: sending, posting, the retrieval order, filters, quitting, timers, translation.
#include "platform/win32/testing/wm_test_util.h"

using namespace wmtest;

namespace
{

using Strings = std::vector<std::string>;

struct Seen
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
};

std::vector<Seen> Drain(HWND filter = nullptr, UINT min = 0, UINT max = 0)
{
    std::vector<Seen> out;
    MSG m;
    for (int guard = 0; guard < 1000 && PeekMessageA(&m, filter, min, max, PM_REMOVE); ++guard)
    {
        out.push_back(Seen{m.hwnd, m.message, m.wParam});
        if (m.message == WM_QUIT)
            break;
        DispatchMessageA(&m);
    }
    return out;
}

TEST_F(WmTest, SendInsideSendRunsAtOnceAndNests)
{
    static std::vector<std::string> order;
    static HWND other;
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
    {
        if (m == WM_USER)
        {
            order.push_back("outer in " + std::to_string(wp));
            LRESULT inner = SendMessageA(other, WM_USER + 1, wp + 1, 0);
            order.push_back("outer out");
            return inner * 10;
        }
        if (m == WM_USER + 1)
        {
            order.push_back("inner " + std::to_string(wp));
            if (wp < 3)
                return SendMessageA(h, WM_USER + 1, wp + 1, 0) + 1;
            return 1;
        }
        return DefWindowProcA(h, m, wp, lp);
    };
    wc.lpszClassName = "Nesting";
    RegisterClassA(&wc);
    HWND a =
        CreateWindowExA(0, "Nesting", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    other =
        CreateWindowExA(0, "Nesting", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    order.clear();
    EXPECT_EQ(SendMessageA(a, WM_USER, 1, 0), 20);
    EXPECT_EQ(order, (Strings{"outer in 1", "inner 2", "inner 3", "outer out"}));
    EXPECT_EQ(SendMessageA(nullptr, WM_USER, 0, 0), 0);
    EXPECT_EQ(SendMessageA((HWND)(UINT_PTR)0x1234568, WM_USER, 0, 0), 0);
    DestroyWindow(a);
    DestroyWindow(other);
    UnregisterClassA("Nesting", nullptr);
}

TEST_F(WmTest, PostedMessagesComeInOrderBeforeInputPaintAndTimers)
{
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HarnessPumpUntilIdleForTest();
    SetTimer(w, 1, 10, nullptr);
    HarnessAdvanceClockNoPump(20);
    InvalidateRect(w, nullptr, FALSE);
    w32::HarnessKeyDown('A');
    PostMessageA(w, WM_USER + 1, 1, 0);
    PostMessageA(w, WM_USER + 2, 2, 0);
    PostMessageA(nullptr, WM_USER + 3, 3, 0);
    std::vector<Seen> got = Drain();
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_USER + 2));
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_USER + 3));
    EXPECT_EQ(got[2].hwnd, nullptr);
    EXPECT_EQ(got[3].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(got[4].message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(got[5].message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(got.size(), 6u) << "the timer fires once however long it was due";
}

TEST_F(WmTest, PeekMessageFiltersByRangeAndWindowAndCanLeaveMessages)
{
    HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
    HWND b = Make("b", WS_POPUP, 0, 0, 10, 10);
    HWND child = Make("child", WS_CHILD, 0, 0, 5, 5, a, WS_EX_NOPARENTNOTIFY);
    PostMessageA(b, WM_USER + 5, 0, 0);
    PostMessageA(child, WM_USER + 6, 0, 0);
    PostMessageA(a, WM_USER + 7, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 6, WM_USER + 7, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 6));
    ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_REMOVE)) << "a window's filter takes its children";
    EXPECT_EQ(m.hwnd, child);
    ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    EXPECT_FALSE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER + 6, WM_USER + 9, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    PostMessageA(nullptr, WM_USER, 0, 0);
    EXPECT_TRUE(PeekMessageA(&m, (HWND)(LONG_PTR)-1, 0, 0, PM_REMOVE))
        << "-1 takes only messages for no window";
    EXPECT_FALSE(PostMessageA((HWND)(UINT_PTR)0x7777778, WM_USER, 0, 0));
}

TEST_F(WmTest, QuitEndsGetMessageAfterThePostedMessages)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    PostQuitMessage(7);
    PostMessageA(w, WM_USER, 0, 0);
    MSG m;
    EXPECT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "taken once";
}

TEST_F(WmTest, GetMessageWaitsForTheNextTimerOnTheVirtualClock)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    DWORD start = GetTickCount();
    SetTimer(w, 9, 250, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_EQ(GetTickCount() - start, 250u);
}

TEST_F(WmTest, ThreadTimersReachTheirCallbackThroughDispatch)
{
    static int ticks;
    static UINT_PTR lastId;
    ticks = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 16,
                           [](HWND h, UINT msg, UINT_PTR timer, DWORD)
                           {
                               EXPECT_EQ(h, nullptr);
                               EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
                               lastId = timer;
                               ++ticks;
                           });
    ASSERT_NE(id, 0u);
    UINT_PTR second = SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR, DWORD) {});
    EXPECT_NE(second, id) << "each thread timer gets its own id";
    KillTimer(nullptr, second);
    w32::HarnessAdvanceClock(16 * 5);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(lastId, id);
    EXPECT_TRUE(KillTimer(nullptr, id));
    EXPECT_FALSE(KillTimer(nullptr, id));
    w32::HarnessAdvanceClock(100);
    EXPECT_EQ(ticks, 5);
}

TEST_F(WmTest, WindowTimersAreReplacedByIdAndDieWithTheWindow)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(w, 3, 100, nullptr), 3u);
    EXPECT_EQ(SetTimer(w, 3, 30, nullptr), 3u);
    Take();
    w32::HarnessAdvanceClock(95);
    EXPECT_EQ(TakeFor("w"), (Strings{"WM_TIMER", "WM_TIMER", "WM_TIMER"}));
    EXPECT_EQ(SetTimer(w, 4, 0, nullptr), 4u) << "a zero period becomes the minimum";
    DestroyWindow(w);
    EXPECT_FALSE(KillTimer(w, 3));
    EXPECT_FALSE(KillTimer(w, 4));
    EXPECT_EQ(SetTimer(w, 5, 10, nullptr), 0u);
}

TEST_F(WmTest, PeekForWorkBelowWmUserSeesTimersAndPaint)
{
    // The background tick gives way as soon as anything up to WM_USER waits.
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    w32::HarnessPumpUntilIdle();
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, WM_USER, PM_NOREMOVE));
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    ValidateRect(w, nullptr);
    SetTimer(w, 1, 10, nullptr);
    HarnessAdvanceClockNoPump(10);
    EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
}

TEST_F(WmTest, RegisteredMessagesAreStableAndIgnoreCase)
{
    UINT a = RegisterWindowMessageA("CmdLineMsg");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("cmdlinemsg"), a);
    UINT b = RegisterWindowMessageA("AnotherMessage");
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}

TEST_F(WmTest, TranslateMessageTurnsKeysIntoCharactersWithShiftAndControl)
{
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(GetFocus(), w);
    static std::string typed;
    typed.clear();
    SetWindowLongA(
        w, GWL_WNDPROC,
        (LONG_PTR) + [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
        {
            if (m == WM_CHAR)
                typed.push_back(static_cast<char>(wp));
            return DefWindowProcA(h, m, wp, lp);
        });
    w32::HarnessTypeText("aB1!\xC3\xA9");
    w32::HarnessKeyChord({VK_CONTROL}, 'C');
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessKeyPress(VK_LEFT);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(typed, std::string("aB1!\xC3\xA9\x03\r"));
}

} // namespace
