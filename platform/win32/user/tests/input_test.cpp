// Input: mouse and key messages, double clicks, capture, focus, activation, system keys, the
// live key and cursor state, moving and sizing by mouse, caption boxes, scroll bars, carets.
#include "platform/win32/testing/wm_test_util.h"

#include "platform/win32/host/host.h"
#include "platform/win32/user/wm_hooks.h"

#include <algorithm>

using namespace wmtest;

namespace
{

using Strings = std::vector<std::string>;

bool Has(const Strings& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

size_t IndexOf(const Strings& log, const std::string& entry)
{
    return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
}

struct MouseRecord
{
    UINT message;
    WPARAM wParam;
    int x;
    int y;
};
std::vector<MouseRecord>& Mouse()
{
    static std::vector<MouseRecord> records;
    return records;
}

LRESULT CALLBACK MouseProc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_VSCROLL || m == WM_HSCROLL)
        Mouse().push_back(MouseRecord{m, wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    return LoggingProc(h, m, wp, lp);
}

// Puts the menus part's hooks back when a test that replaced them ends, however it ends.
class CMenuHooksGuard
{
public:
    CMenuHooksGuard() : m_saved(w32::GetMenuHooks()) {}
    ~CMenuHooksGuard() { w32::SetMenuHooks(m_saved); }
    CMenuHooksGuard(const CMenuHooksGuard&) = delete;
    CMenuHooksGuard& operator=(const CMenuHooksGuard&) = delete;

private:
    w32::MenuHooks m_saved;
};

class InputTest : public WmTest
{
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        Mouse().clear();
    }
    HWND Mouser(const char* name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr)
    {
        HWND hwnd = Make(name, style, x, y, w, h, parent);
        SetWindowLongA(hwnd, GWL_WNDPROC, (LONG_PTR)MouseProc);
        return hwnd;
    }
};

TEST_F(InputTest, ClicksArriveInClientCoordinatesWithButtonAndModifierFlags)
{
    HWND w = Mouser("w", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    w32::HarnessPumpUntilIdle();
    Mouse().clear();
    w32::HarnessKeyDown(VK_SHIFT);
    w32::HarnessMouseMove(110, 120);
    w32::HarnessMouseDown(110, 120);
    w32::HarnessMouseUp(111, 121);
    w32::HarnessKeyUp(VK_SHIFT);
    w32::HarnessClick(150, 150, 1);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(Mouse().size(), 5u);
    EXPECT_EQ(Mouse()[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(Mouse()[0].wParam, static_cast<WPARAM>(MK_SHIFT));
    EXPECT_EQ(Mouse()[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(Mouse()[1].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(Mouse()[1].x, 10);
    EXPECT_EQ(Mouse()[1].y, 20);
    EXPECT_EQ(Mouse()[2].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(Mouse()[2].wParam, static_cast<WPARAM>(MK_SHIFT)) << "the button is up already";
    EXPECT_EQ(Mouse()[3].message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(Mouse()[3].wParam, static_cast<WPARAM>(MK_RBUTTON));
    EXPECT_EQ(Mouse()[4].message, static_cast<UINT>(WM_RBUTTONUP));
    (void)w;
}

TEST_F(InputTest, SetCursorComesBeforeEachMouseMessage)
{
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32::HarnessPumpUntilIdle();
    LogNoise() = true;
    Take();
    w32::HarnessMouseMove(10, 10);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(TakeFor("w"), (Strings{"WM_NCHITTEST", "WM_SETCURSOR", "WM_MOUSEMOVE"}));
    (void)w;
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTimeAndPlace)
{
    struct Case
    {
        bool dblclks;
        DWORD gap;
        int dx;
        Strings expected;
    };
    const Case cases[] = {
        {true, 0, 0, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK", "WM_LBUTTONUP"}},
        {true, 0, 3, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
        {true, 600, 0, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
        {false, 0, 0, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
    };
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "NoDoubles";
    RegisterClassA(&wc);
    for (const Case& c : cases)
    {
        HWND w = c.dblclks ? Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100)
                           : CreateWindowExA(0, "NoDoubles", "", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                                             100, nullptr, nullptr, nullptr, nullptr);
        Names()[w] = "w";
        w32::HarnessPumpUntilIdle();
        w32::HarnessClick(20, 20);
        w32::HarnessPumpUntilIdle();
        if (c.gap)
            w32::HarnessAdvanceClock(c.gap);
        Take();
        w32::HarnessClick(20 + c.dx, 20);
        w32::HarnessPumpUntilIdle();
        Strings got = TakeFor("w");
        got.erase(std::remove(got.begin(), got.end(), "WM_MOUSEMOVE"), got.end());
        Strings first{"WM_LBUTTONDOWN", "WM_LBUTTONUP"};
        Strings both = first;
        both.insert(both.end(), got.begin(), got.end());
        EXPECT_EQ(both, c.expected)
            << "dblclks " << c.dblclks << " gap " << c.gap << " dx " << c.dx;
        DestroyWindow(w);
    }
    // A third click after a double click starts again.
    Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32::HarnessPumpUntilIdle();
    Take();
    w32::HarnessDoubleClick(20, 20);
    w32::HarnessClick(20, 20);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(TakeFor("w"), (Strings{"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK",
                                     "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}));
    UnregisterClassA("NoDoubles", nullptr);
}

TEST_F(InputTest, CaptureSendsEveryMouseMessageToTheCapturingWindow)
{
    HWND top = Mouser("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND a = Mouser("a", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    HWND b = Mouser("b", WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, top);
    w32::HarnessPumpUntilIdle();
    Take();
    Mouse().clear();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    w32::HarnessMouseMove(120, 130);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(Mouse().size(), 1u);
    EXPECT_EQ(Mouse()[0].x, 110) << "in a's client coordinates";
    EXPECT_EQ(Mouse()[0].y, 120);
    EXPECT_TRUE(TakeFor("b").empty());
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_TRUE(Has(TakeFor("a"), "WM_CAPTURECHANGED"));
    ReleaseCapture();
    EXPECT_TRUE(Has(TakeFor("b"), "WM_CAPTURECHANGED"));
    EXPECT_EQ(GetCapture(), nullptr);
    w32::HarnessMouseMove(20, 20);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(Has(TakeFor("a"), "WM_MOUSEMOVE")) << "without capture the window under the "
                                                      "cursor gets it";
    SetCapture(b);
    DestroyWindow(b);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, FocusMovesWithKillFocusFirstAndTheNewFocusAlreadyCurrent)
{
    static HWND focusDuringKill;
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND b = Make("b", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(GetFocus(), top);
    SetFocus(a);
    SetWindowLongA(
        a, GWL_WNDPROC,
        (LONG_PTR) + [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
        {
            if (m == WM_KILLFOCUS)
                focusDuringKill = GetFocus();
            return LoggingProc(h, m, wp, lp);
        });
    Take();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(Take(), (Strings{"a:WM_KILLFOCUS", "b:WM_SETFOCUS"}));
    EXPECT_EQ(focusDuringKill, b);
    EXPECT_EQ(SetFocus(b), b) << "no change, no messages";
    EXPECT_TRUE(Take().empty());
    // Hiding the focus window gives the focus to its parent.
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetFocus(), top);
    // With the focus taken away keys go to the active window as system keys.
    SetFocus(nullptr);
    Take();
    w32::HarnessKeyPress('X');
    w32::HarnessPumpUntilIdle();
    Strings keys = TakeFor("top");
    keys.erase(std::remove(keys.begin(), keys.end(), "WM_PAINT"), keys.end());
    EXPECT_EQ(keys, (Strings{"WM_SYSKEYDOWN", "WM_SYSCHAR", "WM_SYSKEYUP"}));
    EXPECT_EQ(w32::HarnessBeepLog().size(), 1u) << "a system character without Alt beeps";
}

TEST_F(InputTest, AClickActivatesAnInactiveWindowBeforeThePressArrives)
{
    HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    HWND b = Make("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 200);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(GetActiveWindow(), b);
    Take();
    w32::HarnessClick(100, 100);
    w32::HarnessPumpUntilIdle();
    Strings log = Take();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    size_t mouseActivate = IndexOf(log, "a:WM_MOUSEACTIVATE");
    size_t deactivate = IndexOf(log, "b:WM_ACTIVATE");
    size_t activate = IndexOf(log, "a:WM_ACTIVATE");
    size_t press = IndexOf(log, "a:WM_LBUTTONDOWN");
    ASSERT_LT(press, log.size());
    EXPECT_LT(mouseActivate, deactivate);
    EXPECT_LT(deactivate, activate);
    EXPECT_LT(activate, press);
    EXPECT_EQ(GetTopWindow(nullptr), a) << "activation raises the window";
}

TEST_F(InputTest, PressesInChildrenAreAnnouncedToTheirParents)
{
    static std::vector<WPARAM> notices;
    notices.clear();
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    SetWindowLongA(
        top, GWL_WNDPROC,
        (LONG_PTR) + [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
        {
            if (m == WM_PARENTNOTIFY)
                notices.push_back(LOWORD(wp));
            return DefWindowProcA(h, m, wp, lp);
        });
    Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    w32::HarnessPumpUntilIdle();
    notices.clear();
    w32::HarnessClick(20, 20);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(notices, (std::vector<WPARAM>{WM_LBUTTONDOWN}));
}

TEST_F(InputTest, ADisabledWindowRefusesClicksWithABeep)
{
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32::HarnessPumpUntilIdle();
    EnableWindow(w, FALSE);
    Take();
    w32::HarnessClick(50, 50);
    w32::HarnessPumpUntilIdle();
    Strings log = TakeFor("w");
    EXPECT_FALSE(Has(log, "WM_LBUTTONDOWN"));
    ASSERT_EQ(w32::HarnessBeepLog().size(), 1u);
    EXPECT_EQ(w32::HarnessBeepLog()[0], 0u);
}

struct MenuCall
{
    HWND hwnd;
    int hit;
    UINT key;
    bool fromMouse;
};
std::vector<MenuCall>& MenuCalls()
{
    static std::vector<MenuCall> calls;
    return calls;
}

TEST_F(InputTest, SystemKeysReachTheMenuHookAsWindowsWouldOpenMenus)
{
    CMenuHooksGuard restore;
    w32::MenuHooks hooks;
    hooks.m_track = [](HWND hwnd, int hit, POINT, UINT key, bool fromMouse) {
        MenuCalls().push_back(MenuCall{hwnd, hit, key, fromMouse});
    };
    w32::SetMenuHooks(hooks);
    MenuCalls().clear();
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    w32::HarnessPumpUntilIdle();
    SetFocus(child);
    Take();
    struct Case
    {
        std::vector<UINT> down; // pressed in order, released in reverse
        bool expectCall;
        UINT key;
    };
    const Case cases[] = {
        {{VK_MENU}, true, 0},        // Alt alone opens the bar
        {{VK_F10}, true, 0},         // so does F10
        {{VK_MENU, 'F'}, true, 'f'}, // Alt+letter opens that menu
        {{'F'}, false, 0},           // a plain letter does nothing
        {{VK_MENU, VK_SPACE}, true, ' '},
    };
    for (const Case& c : cases)
    {
        MenuCalls().clear();
        for (UINT k : c.down)
            w32::HarnessKeyDown(k);
        for (auto it = c.down.rbegin(); it != c.down.rend(); ++it)
            w32::HarnessKeyUp(*it);
        w32::HarnessPumpUntilIdle();
        if (!c.expectCall)
        {
            EXPECT_TRUE(MenuCalls().empty()) << c.down.size();
            continue;
        }
        ASSERT_EQ(MenuCalls().size(), 1u) << "keys " << c.down.front();
        EXPECT_EQ(MenuCalls()[0].key, c.key);
        EXPECT_FALSE(MenuCalls()[0].fromMouse);
        EXPECT_EQ(MenuCalls()[0].hwnd, c.key == ' ' ? child : top);
    }
    Strings log = TakeFor("child");
    EXPECT_TRUE(Has(log, "WM_SYSKEYDOWN"));
    EXPECT_TRUE(Has(log, "WM_SYSCHAR"));
    // Alt+F4 closes the top-level window.
    w32::HarnessKeyChord({VK_MENU}, VK_F4);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(InputTest, KeyMessagesCarryRepeatAndTransitionBits)
{
    static std::vector<LPARAM> bits;
    bits.clear();
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    SetWindowLongA(
        w, GWL_WNDPROC,
        (LONG_PTR) + [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
        {
            if (m == WM_KEYDOWN || m == WM_KEYUP)
                bits.push_back(lp);
            return DefWindowProcA(h, m, wp, lp);
        });
    w32::HarnessPumpUntilIdle();
    w32::HarnessKeyPress('Q', 3);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(bits.size(), 4u);
    EXPECT_EQ(bits[0] & 0xFFFF, 1);
    EXPECT_FALSE(bits[0] & (1 << 30)) << "first press: was up";
    EXPECT_TRUE(bits[1] & (1 << 30)) << "auto-repeat: was down";
    EXPECT_TRUE(static_cast<DWORD>(bits[3]) & 0x80000000u) << "release";
}

TEST_F(InputTest, AsyncKeyStateAndCursorStayLiveInALoopThatNeverPumps)
{
    Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    w32::HarnessPumpUntilIdle();
    w32::HarnessMouseDown(5, 5);
    w32::HarnessMouseMove(6, 6);
    w32::HarnessMouseMove(7, 7);
    w32::HarnessMouseUp(8, 8);
    int polls = 0;
    POINT p{};
    while ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) && polls < 100)
    {
        GetCursorPos(&p);
        ++polls;
    }
    EXPECT_LT(polls, 100) << "the release was seen";
    EXPECT_GE(polls, 1);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 8);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
    w32::HarnessKeyDown(VK_CAPITAL);
    w32::HarnessKeyUp(VK_CAPITAL);
    GetAsyncKeyState(VK_CAPITAL);
    GetAsyncKeyState(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "Caps Lock toggled on";
    w32::HarnessPumpUntilIdle();
}

TEST_F(InputTest, SetCursorPosMovesTheCursorAndClipCursorConfinesIt)
{
    Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    w32::HarnessPumpUntilIdle();
    SetCursorPos(40, 50);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 40);
    RECT box{100, 100, 200, 200};
    ClipCursor(&box);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);
    w32::HarnessMouseMove(500, 10);
    w32::HarnessPumpUntilIdle();
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 199);
    EXPECT_EQ(p.y, 100);
    ClipCursor(nullptr);
    RECT clip;
    GetClipCursor(&clip);
    EXPECT_EQ(clip.right, 640);
}

TEST_F(InputTest, DraggingTheCaptionMovesTheWindowAndTheBorderSizesIt)
{
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150);
    w32::HarnessPumpUntilIdle();
    Take();
    w32::HarnessMouseDown(150, 62);
    w32::HarnessMouseMove(170, 80);
    w32::HarnessMouseMove(200, 100);
    w32::HarnessMouseUp(200, 100);
    w32::HarnessPumpUntilIdle();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 88);
    EXPECT_EQ(r.right - r.left, 200);
    Strings log = TakeFor("w");
    EXPECT_LT(IndexOf(log, "WM_ENTERSIZEMOVE"), IndexOf(log, "WM_MOVING"));
    EXPECT_LT(IndexOf(log, "WM_MOVE"), IndexOf(log, "WM_EXITSIZEMOVE"));
    // The right border, dragged 30 pixels out.
    w32::HarnessMouseDown(r.right - 2, r.top + 70);
    w32::HarnessMouseMove(r.right + 28, r.top + 70);
    w32::HarnessMouseUp(r.right + 28, r.top + 70);
    w32::HarnessPumpUntilIdle();
    RECT s;
    GetWindowRect(w, &s);
    EXPECT_EQ(s.right - s.left, 230);
    EXPECT_EQ(s.left, r.left);
    // Escape during a drag puts the window back.
    w32::HarnessMouseDown(s.left + 100, s.top + 12);
    w32::HarnessMouseMove(s.left + 150, s.top + 60);
    w32::HarnessKeyPress(VK_ESCAPE);
    w32::HarnessMouseUp(s.left + 150, s.top + 60);
    w32::HarnessPumpUntilIdle();
    RECT t;
    GetWindowRect(w, &t);
    EXPECT_EQ(t.left, s.left);
    EXPECT_EQ(t.top, s.top);
}

TEST_F(InputTest, CaptionBoxesMaximiseRestoreMinimiseAndClose)
{
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
    w32::HarnessPumpUntilIdle();
    auto boxCentre = [&](int hit) -> POINT
    {
        RECT r;
        GetWindowRect(w, &r);
        for (int y = r.top; y < r.top + 30; ++y)
            for (int x = r.right - 1; x > r.right - 80; --x)
                if (SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hit)
                    return POINT{x - 6, y + 4};
        return POINT{-1, -1};
    };
    POINT max = boxCentre(HTMAXBUTTON);
    ASSERT_GE(max.x, 0);
    w32::HarnessClick(max.x, max.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(IsZoomed(w));
    POINT restore = boxCentre(HTMAXBUTTON);
    w32::HarnessClick(restore.x, restore.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(IsZoomed(w));
    // A press that leaves the box before the release does nothing.
    POINT close = boxCentre(HTCLOSE);
    w32::HarnessMouseDown(close.x, close.y);
    w32::HarnessMouseUp(close.x - 100, close.y + 100);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(IsWindow(w));
    POINT min = boxCentre(HTMINBUTTON);
    w32::HarnessClick(min.x, min.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(IsIconic(w));
    ShowWindow(w, SW_RESTORE);
    close = boxCentre(HTCLOSE);
    w32::HarnessClick(close.x, close.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(InputTest, HitTestNamesEveryPartOfTheFrame)
{
    HWND w =
        Make("w", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 100, 100, 300, 200);
    struct Case
    {
        int x;
        int y;
        LRESULT hit;
    };
    const Case cases[] = {
        {101, 200, HTLEFT},    {398, 200, HTRIGHT},   {250, 101, HTTOP},
        {250, 298, HTBOTTOM},  {101, 101, HTTOPLEFT}, {398, 298, HTBOTTOMRIGHT},
        {200, 112, HTCAPTION}, {108, 112, HTSYSMENU}, {200, 150, HTCLIENT},
        {385, 150, HTVSCROLL}, {200, 287, HTHSCROLL}, {385, 287, HTGROWBOX},
        {50, 50, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit)
            << c.x << "," << c.y;
}

TEST_F(InputTest, ClicksOnAWindowScrollBarSendScrollCodesAndEndScroll)
{
    HWND w = Mouser("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200);
    SetScrollRange(w, SB_VERT, 0, 100, TRUE);
    w32::HarnessPumpUntilIdle();
    Mouse().clear();
    w32::HarnessClick(192, 195); // the down arrow
    w32::HarnessClick(192, 150); // the track below the thumb
    w32::HarnessPumpUntilIdle();
    std::vector<WPARAM> codes;
    for (const MouseRecord& r : Mouse())
        if (r.message == WM_VSCROLL)
            codes.push_back(LOWORD(r.wParam));
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
    // Dragging the thumb tracks and ends with its position.
    Mouse().clear();
    w32::HarnessMouseDown(192, 24);
    w32::HarnessMouseMove(192, 100);
    w32::HarnessMouseUp(192, 100);
    w32::HarnessPumpUntilIdle();
    std::vector<WPARAM> drag;
    int finalPos = -1;
    for (const MouseRecord& r : Mouse())
        if (r.message == WM_VSCROLL)
        {
            drag.push_back(LOWORD(r.wParam));
            if (LOWORD(r.wParam) == SB_THUMBPOSITION)
                finalPos = static_cast<short>(HIWORD(r.wParam));
        }
    ASSERT_GE(drag.size(), 3u);
    EXPECT_EQ(drag.front(), static_cast<WPARAM>(SB_THUMBTRACK));
    EXPECT_EQ(drag[drag.size() - 2], static_cast<WPARAM>(SB_THUMBPOSITION));
    EXPECT_EQ(drag.back(), static_cast<WPARAM>(SB_ENDSCROLL));
    EXPECT_GT(finalPos, 30);
    EXPECT_LT(finalPos, 70);

    // Disabled arrows send nothing; full-screen mode disables both before hiding the bars.
    struct Case
    {
        UINT arrows;
        int y;
        bool scrolls;
    };
    const Case cases[] = {
        {ESB_DISABLE_BOTH, 195, false}, {ESB_DISABLE_BOTH, 5, false},
        {ESB_DISABLE_DOWN, 195, false}, {ESB_DISABLE_DOWN, 5, true},
        {ESB_DISABLE_UP, 5, false},     {ESB_ENABLE_BOTH, 195, true},
    };
    for (const Case& c : cases)
    {
        SetScrollPos(w, SB_VERT, 50, TRUE);
        EXPECT_TRUE(EnableScrollBar(w, SB_VERT, c.arrows));
        w32::HarnessPumpUntilIdle();
        Mouse().clear();
        w32::HarnessClick(192, c.y);
        w32::HarnessPumpUntilIdle();
        bool scrolled = std::any_of(Mouse().begin(), Mouse().end(),
                                    [](const MouseRecord& r) { return r.message == WM_VSCROLL; });
        EXPECT_EQ(scrolled, c.scrolls) << c.arrows << " at " << c.y;
    }
    EnableScrollBar(w, SB_BOTH, ESB_DISABLE_BOTH);
    ShowScrollBar(w, SB_BOTH, FALSE);
    RECT cr;
    GetClientRect(w, &cr);
    EXPECT_EQ(cr.right, 200) << "the hidden bar gives its width back";
}

TEST_F(InputTest, TheCaretBlinksOnTheVirtualClockAndHidesWhileHidden)
{
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32::HarnessPumpUntilIdle();
    COLORREF background = w32::HarnessScreenPixel(20, 20);
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 10));
    SetCaretPos(20, 20);
    EXPECT_EQ(w32::HarnessScreenPixel(20, 20), background) << "a new caret is hidden";
    ShowCaret(w);
    EXPECT_NE(w32::HarnessScreenPixel(20, 20), background);
    w32::HarnessAdvanceClock(GetCaretBlinkTime());
    EXPECT_EQ(w32::HarnessScreenPixel(20, 20), background) << "blinked off";
    w32::HarnessAdvanceClock(GetCaretBlinkTime());
    EXPECT_NE(w32::HarnessScreenPixel(20, 20), background) << "and on again";
    HideCaret(w);
    EXPECT_EQ(w32::HarnessScreenPixel(20, 20), background);
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 20);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(InputTest, CursorsLoadFromTheSystemAndWmSetCursorSetsTheClassCursor)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_TRUE(arrow);
    ASSERT_TRUE(wait);
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow) << "system cursors are shared";
    EXPECT_EQ(LoadCursorA(nullptr, "NOSUCHCURSOR"), nullptr);
    SetCursor(wait);
    EXPECT_EQ(GetCursor(), wait);
    Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32::HarnessMouseMove(50, 50);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(GetCursor(), arrow) << "the class cursor";
    EXPECT_EQ(SetCursor(nullptr), arrow);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

} // namespace

namespace
{

int g_barPaints;
std::vector<POINT> g_barPresses;

TEST_F(InputTest, TheMenuBarTakesItsHeightFromTheHookAndPassesPressesOn)
{
    CMenuHooksGuard restore;
    w32::MenuHooks hooks;
    hooks.m_barHeight = [](HWND, HMENU, int) { return 19; };
    hooks.m_paintBar = [](HWND, HMENU, HDC dc, const RECT& bar)
    {
        ++g_barPaints;
        FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
    };
    hooks.m_track = [](HWND, int hit, POINT p, UINT key, bool fromMouse)
    {
        if (hit == HTMENU && fromMouse && key == 0)
            g_barPresses.push_back(p);
    };
    w32::SetMenuHooks(hooks);
    g_barPaints = 0;
    g_barPresses.clear();
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32::HarnessPumpUntilIdle();
    RECT before;
    GetClientRect(top, &before);
    Take();
    HMENU menu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(0x4440));
    EXPECT_TRUE(SetMenu(top, menu));
    EXPECT_EQ(GetMenu(top), menu);
    RECT after;
    GetClientRect(top, &after);
    EXPECT_EQ(after.bottom, before.bottom - 19);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    EXPECT_EQ(origin.y, 4 + 19 + 19) << "frame, caption and bar above the client area";
    EXPECT_TRUE(Has(TakeFor("top"), "WM_SIZE"));
    w32::HarnessPumpUntilIdle();
    EXPECT_GT(g_barPaints, 0);
    EXPECT_EQ(w32::HarnessScreenPixel(50, 30), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(50, 30)), HTMENU);
    w32::HarnessClick(50, 30);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(g_barPresses.size(), 1u);
    EXPECT_EQ(g_barPresses[0].x, 50);
    EXPECT_EQ(g_barPresses[0].y, 30);
    HWND child = Make("child", WS_CHILD, 0, 0, 10, 10, top);
    EXPECT_FALSE(SetMenu(child, menu)) << "children have no menu bar";
}

TEST_F(InputTest, ClosingTheHostScreenAsksTheMainWindowToClose)
{
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32::HarnessPumpUntilIdle();
    Take();
    w32::HostEvent e;
    e.m_kind = w32::HostEventKind::CloseRequested;
    w32::QueueHostEvent(e);
    w32::HarnessPumpUntilIdle();
    Strings log = TakeFor("top");
    EXPECT_TRUE(Has(log, "WM_SYSCOMMAND"));
    EXPECT_TRUE(Has(log, "WM_CLOSE"));
    EXPECT_FALSE(IsWindow(top));
}

} // namespace
