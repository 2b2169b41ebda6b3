// The window tree: classes, creation and destruction order, relations, z-order, longs, texts,
// coordinates, placement.
#include "platform/win32/testing/wm_test_util.h"

#include "platform/win32/user/wm_hooks.h"

#include <algorithm>
#include <cstring>

using namespace wmtest;

namespace
{

using Strings = std::vector<std::string>;

TEST_F(WmTest, CreatingAHiddenTopLevelWindowSendsTheCreationMessagesInOrder)
{
    LogNoise() = true;
    HWND w = Make("top", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200);
    ASSERT_TRUE(w);
    EXPECT_EQ(TakeFor("top"), (Strings{"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE",
                                       "WM_CREATE", "WM_SIZE", "WM_MOVE"}));
}

TEST_F(WmTest, CreatingAVisibleTopLevelWindowShowsActivatesAndFocusesIt)
{
    HWND w = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200);
    ASSERT_TRUE(w);
    EXPECT_EQ(TakeFor("top"),
              (Strings{"WM_NCCREATE", "WM_CREATE", "WM_SIZE", "WM_MOVE", "WM_SHOWWINDOW",
                       "WM_WINDOWPOSCHANGING", "WM_ACTIVATEAPP", "WM_NCACTIVATE", "WM_ACTIVATE",
                       "WM_SETFOCUS", "WM_WINDOWPOSCHANGED"}));
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
}

TEST_F(WmTest, CreatingAChildTellsItsParentsUnlessTheChildAsksNot)
{
    HWND top = Make("top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    HWND mid = Make("mid", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, top);
    Take();
    HWND leaf = Make("leaf", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, mid, 0, 7);
    EXPECT_EQ(Take(), (Strings{"leaf:WM_NCCREATE", "leaf:WM_CREATE", "leaf:WM_SIZE", "leaf:WM_MOVE",
                               "mid:WM_PARENTNOTIFY", "top:WM_PARENTNOTIFY", "leaf:WM_SHOWWINDOW",
                               "leaf:WM_WINDOWPOSCHANGING", "leaf:WM_WINDOWPOSCHANGED"}));
    Make("quiet", WS_CHILD, 0, 0, 10, 10, mid, WS_EX_NOPARENTNOTIFY);
    EXPECT_EQ(TakeFor("mid"), Strings{});
    EXPECT_EQ(GetWindowLongA(leaf, GWL_ID), 7);
}

TEST_F(WmTest, DestroyingAParentDestroysChildrenAfterItAndOwnedWindowsBefore)
{
    HWND top = Make("top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    HWND child = Make("child", WS_CHILD, 0, 0, 10, 10, top, WS_EX_NOPARENTNOTIFY);
    Make("grand", WS_CHILD, 0, 0, 5, 5, child, WS_EX_NOPARENTNOTIFY);
    Make("owned", WS_POPUP, 0, 0, 10, 10, top);
    Take();
    EXPECT_TRUE(DestroyWindow(top));
    EXPECT_EQ(Take(), (Strings{"owned:WM_DESTROY", "owned:WM_NCDESTROY", "top:WM_DESTROY",
                               "child:WM_DESTROY", "grand:WM_DESTROY", "grand:WM_NCDESTROY",
                               "child:WM_NCDESTROY", "top:WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WmTest, DestroyingTheActiveWindowDeactivatesItBeforeWmDestroy)
{
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    Take();
    DestroyWindow(w);
    EXPECT_EQ(TakeFor("w"), (Strings{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_NCACTIVATE",
                                     "WM_ACTIVATE", "WM_ACTIVATEAPP", "WM_KILLFOCUS", "WM_DESTROY",
                                     "WM_NCDESTROY"}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WmTest, DestroyingAWindowFromItsOwnHandlerIsSafe)
{
    static HWND self;
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
    {
        if (m == WM_USER)
        {
            DestroyWindow(h);
            DestroyWindow(h); // a second call on a dead window fails quietly
            return 5;
        }
        return DefWindowProcA(h, m, wp, lp);
    };
    wc.lpszClassName = "SelfDestroying";
    RegisterClassA(&wc);
    self = CreateWindowExA(0, "SelfDestroying", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
    EXPECT_EQ(SendMessageA(self, WM_USER, 0, 0), 5);
    EXPECT_FALSE(IsWindow(self));
    EXPECT_TRUE(UnregisterClassA("SelfDestroying", nullptr));
}

TEST_F(WmTest, CreateFailsForMissingClassChildWithoutParentAndRefusedCreation)
{
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), 1407u);
    EXPECT_EQ(Make("orphan", WS_CHILD, 0, 0, 1, 1, nullptr), nullptr);

    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
    { return m == WM_CREATE ? -1 : DefWindowProcA(h, m, wp, lp); };
    wc.lpszClassName = "Refusing";
    RegisterClassA(&wc);
    EXPECT_EQ(CreateWindowExA(0, "Refusing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_TRUE(UnregisterClassA("Refusing", nullptr));
}

TEST_F(WmTest, ClassesRegisterOnceKeepTheirRecordAndCannotGoWhileWindowsUseThem)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 8;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "Recorded:Frame";
    ATOM atom = RegisterClassExA(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClassExA(&wc), 0) << "a second registration fails";
    WNDCLASSA info{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "recorded:frame", &info)) << "names ignore case";
    EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW | CS_DBLCLKS));
    EXPECT_EQ(info.cbWndExtra, 8);
    EXPECT_EQ(info.lpfnWndProc, &DefWindowProcA);
    HWND w = CreateWindowExA(0, MAKEINTATOM(atom), "by atom", WS_POPUP, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    char name[64];
    EXPECT_EQ(GetClassNameA(w, name, sizeof(name)), 14);
    EXPECT_STREQ(name, "Recorded:Frame");
    EXPECT_EQ(GetClassNameA(w, name, 5), 4);
    EXPECT_STREQ(name, "Reco");
    EXPECT_FALSE(UnregisterClassA("Recorded:Frame", nullptr));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassA("Recorded:Frame", nullptr));
    EXPECT_FALSE(GetClassInfoA(nullptr, "Recorded:Frame", &info));
}

TEST_F(WmTest, WindowLongsHoldPointersInTheExtraBytesAndRefuseBadOffsets)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    int object = 0;
    EXPECT_EQ(SetWindowLongA(w, 0, (LONG_PTR)&object), 0);
    EXPECT_EQ(GetWindowLongA(w, 0), (LONG_PTR)&object);
    EXPECT_EQ(SetWindowLongA(w, 12, 77), 0);
    EXPECT_EQ(GetWindowLongA(w, 12), 77);
    EXPECT_EQ(GetWindowLongA(w, 0), (LONG_PTR)&object) << "slots do not overlap";
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(w, 16), 0) << "past the 16 extra bytes";
    EXPECT_EQ(GetLastError(), 1413u);
    EXPECT_EQ(GetWindowLongA(w, -100), 0);
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & WS_POPUP, (LONG_PTR)WS_POPUP);
    EXPECT_EQ(GetWindowLongA(w, GWL_USERDATA), 0);
    SetWindowLongA(w, GWL_USERDATA, 99);
    EXPECT_EQ(GetWindowLongA(w, GWL_USERDATA), 99);
    EXPECT_EQ(GetWindowLongA(nullptr, GWL_STYLE), 0);
}

TEST_F(WmTest, StyleChangesThroughWindowLongsAreAnnounced)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    Take();
    LONG_PTR old = SetWindowLongA(w, GWL_STYLE, WS_POPUP | WS_BORDER);
    EXPECT_EQ(old, (LONG_PTR)WS_POPUP);
    EXPECT_EQ(TakeFor("w"), (Strings{"WM_STYLECHANGING", "WM_STYLECHANGED"}));
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_BORDER);
}

int CALLBACK NoopCompare(HWND, LPARAM)
{
    return 1;
}

TEST_F(WmTest, SubclassingThroughTheWindowProcedureLongChainsToTheOldProcedure)
{
    static WNDPROC previous;
    static int seen;
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    previous = reinterpret_cast<WNDPROC>(SetWindowLongA(
        w, GWL_WNDPROC,
        (LONG_PTR) + [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
        {
            if (m == WM_USER + 1)
            {
                ++seen;
                return 40 + CallWindowProcA(previous, h, m, wp, lp);
            }
            return CallWindowProcA(previous, h, m, wp, lp);
        }));
    EXPECT_EQ(previous, &LoggingProc);
    Take();
    seen = 0;
    EXPECT_EQ(SendMessageA(w, WM_USER + 1, 0, 0), 40);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(TakeFor("w"), Strings{}) << "the old procedure ran but logs nothing for WM_USER";
    SetWindowLongA(w, GWL_WNDPROC, (LONG_PTR)previous);
    EXPECT_EQ(SetWindowLongA(w, GWL_WNDPROC, 0), 0) << "a null procedure is refused";
    EXPECT_EQ((WNDPROC)GetWindowLongA(w, GWL_WNDPROC), &LoggingProc);
    (void)NoopCompare;
}

TEST_F(WmTest, TextsAreCopiedWholeOrCutAtACharacter)
{
    HWND w = Make("caption", WS_POPUP, 0, 0, 10, 10);
    char buffer[64];
    EXPECT_EQ(GetWindowTextA(w, buffer, sizeof(buffer)), 7);
    EXPECT_STREQ(buffer, "caption");
    EXPECT_TRUE(SetWindowTextA(w, "Gr\xC3\xBC\xC3\x9F"));
    EXPECT_EQ(GetWindowTextLengthA(w), 6);
    EXPECT_EQ(GetWindowTextA(w, buffer, 4), 2) << "never half of a UTF-8 character";
    EXPECT_STREQ(buffer, "Gr");
    EXPECT_EQ(GetWindowTextA(w, buffer, 0), 0);
    EXPECT_EQ(FindWindowA(LOG_CLASS, "Gr\xC3\xBC\xC3\x9F"), w);
    EXPECT_EQ(FindWindowA(nullptr, "nothing"), nullptr);
    EXPECT_EQ(FindWindowA("wmtestlogging", nullptr), w);
}

TEST_F(WmTest, RelationsParentOwnerAndEnumeration)
{
    HWND top = Make("top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    HWND a = Make("a", WS_CHILD, 0, 0, 10, 10, top, WS_EX_NOPARENTNOTIFY);
    HWND b = Make("b", WS_CHILD, 0, 0, 10, 10, top, WS_EX_NOPARENTNOTIFY);
    HWND inner = Make("inner", WS_CHILD, 0, 0, 5, 5, a, WS_EX_NOPARENTNOTIFY);
    HWND popup = Make("popup", WS_POPUP, 0, 0, 10, 10, a);
    EXPECT_EQ(GetParent(a), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetParent(popup), top) << "a popup's parent is its owner, a top-level window";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(top, popup));
    EXPECT_EQ(GetWindow(top, GW_CHILD), b) << "the newest child is on top";
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);

    std::vector<HWND> seen;
    EnumChildWindows(
        top,
        [](HWND h, LPARAM p) -> BOOL
        {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        (LPARAM)&seen);
    EXPECT_EQ(seen, (std::vector<HWND>{b, a, inner}));
    seen.clear();
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL
        {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return FALSE; // stops at the first
        },
        (LPARAM)&seen);
    EXPECT_EQ(seen.size(), 1u);

    EXPECT_EQ(SetParent(inner, b), a);
    EXPECT_EQ(GetParent(inner), b);
    EXPECT_EQ(SetParent(b, inner), nullptr) << "a window cannot move under its own child";
}

TEST_F(WmTest, ZOrderFollowsSetWindowPosBringWindowToTopAndTopMost)
{
    HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND b = Make("b", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND t = Make("t", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, WS_EX_TOPMOST);
    HWND c = Make("c", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    auto order = [&]()
    {
        std::vector<HWND> z;
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
            z.push_back(h);
        return z;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{t, c, b, a})) << "top-most windows stay above";
    BringWindowToTop(a);
    EXPECT_EQ(order(), (std::vector<HWND>{t, a, c, b}));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{t, c, b, a}));
    SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{t, b, c, a}));
    SetWindowPos(t, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongA(t, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order().front(), a);
    EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WmTest, FramesShapeTheClientAreaAsAdjustWindowRectSays)
{
    struct Case
    {
        DWORD style;
        DWORD exStyle;
        RECT client; // expected client rectangle in window coordinates
    };
    const Case cases[] = {
        {WS_POPUP, 0, {0, 0, 200, 100}},
        {WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
        {WS_OVERLAPPEDWINDOW, 0, {4, 23, 196, 96}},
        {WS_POPUP | WS_CAPTION, 0, {3, 22, 197, 97}},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 18, 197, 97}},
        {WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, {1, 1, 183, 83}},
        {WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 198, 98}},
        {WS_POPUP | WS_DLGFRAME, WS_EX_DLGMODALFRAME, {3, 3, 197, 97}},
    };
    HWND host = Make("host", WS_POPUP, 0, 0, 400, 400);
    for (const Case& c : cases)
    {
        HWND w =
            Make("w", c.style, 50, 60, 200, 100, (c.style & WS_CHILD) ? host : nullptr, c.exStyle);
        ASSERT_TRUE(w);
        RECT wr, cr;
        GetWindowRect(w, &wr);
        GetClientRect(w, &cr);
        POINT o{0, 0};
        ClientToScreen(w, &o);
        RECT got{o.x - wr.left, o.y - wr.top, o.x - wr.left + cr.right, o.y - wr.top + cr.bottom};
        EXPECT_TRUE(EqualRect(&got, &c.client))
            << "style " << std::hex << c.style << " ex " << c.exStyle << ": got " << std::dec
            << got.left << "," << got.top << "," << got.right << "," << got.bottom;
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL)))
        {
            RECT adjusted = cr;
            AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
            EXPECT_EQ(adjusted.right - adjusted.left, 200) << std::hex << c.style;
            EXPECT_EQ(adjusted.bottom - adjusted.top, 100) << std::hex << c.style;
        }
        DestroyWindow(w);
    }
}

TEST_F(WmTest, CoordinatesMapBetweenClientScreenAndOtherWindows)
{
    HWND top = Make("top", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 50, 300, 200);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 20, 30, 100, 100, top);
    POINT p{5, 6};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 100 + 1 + 20 + 5);
    EXPECT_EQ(p.y, 50 + 1 + 30 + 6);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    POINT pts[2] = {{0, 0}, {10, 10}};
    int r = MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[0].x, 20);
    EXPECT_EQ(pts[1].y, 40);
    EXPECT_EQ(LOWORD(r), 20);
    EXPECT_EQ(HIWORD(r), 30);
    RECT wr;
    GetWindowRect(child, &wr);
    EXPECT_EQ(wr.left, 121);
    EXPECT_EQ(wr.bottom, 181);

    EXPECT_EQ(WindowFromPoint(POINT{130, 90}), child);
    EXPECT_EQ(WindowFromPoint(POINT{105, 55}), top);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), GetDesktopWindow());
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{25, 35}), child);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 5}), nullptr);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{130, 90}), top) << "hidden windows are not found";
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{25, 35}), child) << "but the plain child search "
                                                                  "counts them";
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{25, 35}, CWP_SKIPINVISIBLE), top);
}

TEST_F(WmTest, ShowStatesMinimiseMaximiseRestoreAndPlacementKeepsTheNormalRectangle)
{
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 300, 200);
    Take();
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, -4) << "the sizing border lies off the screen";
    EXPECT_EQ(r.right, 644);
    Strings log = TakeFor("w");
    EXPECT_NE(std::find(log.begin(), log.end(), "WM_SIZE"), log.end());

    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    EXPECT_EQ(sizeof(wp), 44u);
    ASSERT_TRUE(GetWindowPlacement(w, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(wp.rcNormalPosition.left, 30);
    EXPECT_EQ(wp.rcNormalPosition.bottom, 240);

    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_FALSE(IsZoomed(w));
    GetWindowPlacement(w, &wp);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    EXPECT_TRUE(wp.flags & WPF_RESTORETOMAXIMIZED);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINIMIZED));
    EXPECT_EQ(r.bottom, 480) << "icons sit at the bottom of the screen";

    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(w)) << "restoring a window minimised from maximised maximises it";
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.bottom, 240);

    wp.flags = 0;
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{10, 10, 210, 110};
    EXPECT_TRUE(SetWindowPlacement(w, &wp));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 210);
}

TEST_F(WmTest, EveryShowStateGivesItsVisibilitySizeAndActivation)
{
    struct Case
    {
        int show;
        bool visible;
        bool iconic;
        bool zoomed;
        bool activated;
    };
    const Case cases[] = {
        {SW_HIDE, false, false, false, false},
        {SW_SHOWNORMAL, true, false, false, true},
        {SW_SHOWMINIMIZED, true, true, false, true},
        {SW_SHOWMAXIMIZED, true, false, true, true},
        {SW_SHOWNOACTIVATE, true, false, false, false},
        {SW_SHOW, true, false, false, true},
        {SW_MINIMIZE, true, true, false, false},
        {SW_SHOWMINNOACTIVE, true, true, false, false},
        {SW_SHOWNA, true, false, false, false},
        {SW_RESTORE, true, false, false, true},
        {SW_SHOWDEFAULT, true, false, false, true},
        {SW_FORCEMINIMIZE, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
        HWND w = Make("w", WS_OVERLAPPEDWINDOW, 30, 40, 300, 200);
        ASSERT_EQ(GetActiveWindow(), other);
        ShowWindow(w, c.show);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(IsWindowVisible(w) != FALSE, c.visible) << c.show;
        EXPECT_EQ(IsIconic(w) != FALSE, c.iconic) << c.show;
        EXPECT_EQ(IsZoomed(w) != FALSE, c.zoomed) << c.show;
        EXPECT_EQ(GetActiveWindow() == w, c.activated) << c.show;
        if (!c.iconic && !c.zoomed && c.visible)
        {
            RECT r;
            GetWindowRect(w, &r);
            EXPECT_EQ(r.left, 30) << c.show;
            EXPECT_EQ(r.bottom, 240) << c.show;
        }
        DestroyWindow(w);
        DestroyWindow(other);
        Take();
    }
}

TEST_F(WmTest, MinMaxInfoLimitsTheSizeOfCreatedAndMovedWindows)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
    {
        if (m == WM_GETMINMAXINFO)
        {
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            info->ptMinTrackSize = POINT{400, 300};
            info->ptMaxTrackSize = POINT{4096, 4096};
            return 0;
        }
        return DefWindowProcA(h, m, wp, lp);
    };
    wc.lpszClassName = "Limited";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "Limited", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 300);
    MoveWindow(w, 0, 0, 5000, 50, TRUE);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 4096);
    EXPECT_EQ(r.bottom - r.top, 300);
    DestroyWindow(w);
    UnregisterClassA("Limited", nullptr);
}

TEST_F(WmTest, MovingAndResizingSendSizeAndMoveOnlyForWhatChanged)
{
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    Take();
    MoveWindow(w, 10, 10, 100, 100, TRUE);
    EXPECT_EQ(TakeFor("w"), (Strings{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_MOVE"}));
    MoveWindow(w, 10, 10, 120, 100, TRUE);
    EXPECT_EQ(TakeFor("w"), (Strings{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_SIZE"}));
    EnableWindow(w, FALSE);
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_EQ(TakeFor("w"), (Strings{"WM_CANCELMODE", "WM_KILLFOCUS", "WM_ENABLE"}))
        << "a disabled window loses the focus";
    EXPECT_TRUE(EnableWindow(w, TRUE)) << "returns that it was disabled";
}

TEST_F(WmTest, TheScreenReportsAPaletteDisplayWhileAskedUntilTheNextReset)
{
    auto caps = [](int index) {
        HDC dc = GetDC(nullptr);
        int value = GetDeviceCaps(dc, index);
        ReleaseDC(nullptr, dc);
        return value;
    };
    EXPECT_EQ(caps(BITSPIXEL), 32);
    w32::HarnessSetScreenPaletteMode(true);
    EXPECT_EQ(caps(BITSPIXEL), 8);
    EXPECT_NE(caps(RASTERCAPS) & RC_PALETTE, 0);
    w32::HarnessSetScreenPaletteMode(false);
    EXPECT_EQ(caps(BITSPIXEL), 32);
    w32::HarnessSetScreenPaletteMode(true);
    w32::HarnessReset();
    EXPECT_EQ(caps(BITSPIXEL), 32);
}

TEST_F(WmTest, ANewScreenSizeReachesTopLevelWindowsAndMaximisedOnesFollowIt)
{
    HWND big = Make("big", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    HWND small = Make("small", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, small);
    ShowWindow(big, SW_SHOWMAXIMIZED);
    w32::HarnessPumpUntilIdle();
    Take();
    w32::HarnessSetScreenSize(800, 600);
    Strings log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "big:WM_DISPLAYCHANGE"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "small:WM_DISPLAYCHANGE"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "child:WM_DISPLAYCHANGE"), log.end());
    RECT r;
    GetWindowRect(big, &r);
    EXPECT_EQ(r.right, 804);
    EXPECT_EQ(r.bottom, 604);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    GetWindowRect(GetDesktopWindow(), &r);
    EXPECT_EQ(r.bottom, 600);
    (void)child;
}

TEST_F(WmTest, SystemMetricsOfTheClassicLook)
{
    struct Case
    {
        int index;
        int value;
    };
    const Case cases[] = {{SM_CXSCREEN, 640},  {SM_CYSCREEN, 480},   {SM_CXVSCROLL, 16},
                          {SM_CYHSCROLL, 16},  {SM_CYCAPTION, 19},   {SM_CXBORDER, 1},
                          {SM_CYBORDER, 1},    {SM_CXFRAME, 4},      {SM_CYFRAME, 4},
                          {SM_CYMENU, 19},     {SM_CXDLGFRAME, 3},   {SM_CYSIZE, 18},
                          {SM_CXICON, 32},     {SM_CXMINTRACK, 112}, {SM_DBCSENABLED, 0},
                          {SM_CXDOUBLECLK, 4}, {SM_MOUSEPRESENT, 1}, {9999, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << "index " << c.index;
}

TEST_F(WmTest, RectangleHelpersFollowWindowsRules)
{
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, empty{3, 3, 3, 9}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.right, 10);
    RECT far{30, 30, 40, 40};
    EXPECT_FALSE(IntersectRect(&out, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_TRUE(EqualRect(&out, &a)) << "an empty rectangle adds nothing";
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(out.right, 20);
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5})) << "right edge excluded";
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    RECT strip{0, 0, 10, 4};
    EXPECT_TRUE(SubtractRect(&out, &a, &strip));
    EXPECT_EQ(out.top, 4);
    RECT middle{2, 2, 4, 4};
    EXPECT_TRUE(SubtractRect(&out, &a, &middle));
    EXPECT_TRUE(EqualRect(&out, &a)) << "a hole leaves the rectangle whole";
    RECT r = a;
    InflateRect(&r, 2, -1);
    OffsetRect(&r, 1, 1);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.bottom, 10);
}

} // namespace

namespace
{

TEST_F(WmTest, SystemClassesAreFoundByEveryModuleAndOutliveUnregistering)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 8;
    wc.lpszClassName = "TESTSYSTEMCLASS";
    ATOM atom = w32::RegisterSystemClass(wc);
    ASSERT_NE(atom, 0);
    HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5000));
    HWND w = CreateWindowExA(0, "TestSystemClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             other, nullptr);
    ASSERT_TRUE(w);
    WNDCLASSA info{};
    EXPECT_TRUE(GetClassInfoA(other, "TestSystemClass", &info));
    EXPECT_EQ(info.cbWndExtra, 8);
    DestroyWindow(w);
    EXPECT_FALSE(UnregisterClassA("TestSystemClass", nullptr));
    EXPECT_EQ(w32::RegisterSystemClass(wc), atom) << "registering again replaces the record";
}

TEST_F(WmTest, ProgramCursorsAndIconsComeFromTheResourceRegistry)
{
    static const uint32_t pixels[4] = {0xFFFF0000, 0x00000000, 0x00000000, 0xFF0000FF};
    static const w32::CursorImage image{2, 2, 1, 1, pixels};
    HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x6000));
    w32::RegisterResource(module, RT_CURSOR, "FILLCURSOR", &image, sizeof(image));
    w32::RegisterResource(module, RT_ICON, "APPICON", &image, sizeof(image));
    HCURSOR c = LoadCursorA(module, "fillcursor");
    ASSERT_TRUE(c);
    EXPECT_EQ(LoadCursorA(module, "FILLCURSOR"), c) << "loaded once, shared";
    EXPECT_EQ(LoadCursorA(module, "WANDCURSOR"), nullptr);
    HICON icon = LoadIconA(module, "APPICON");
    ASSERT_TRUE(icon);
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    w32::HarnessPumpUntilIdle();
    HDC dc = GetDC(w);
    EXPECT_TRUE(DrawIcon(dc, 10, 10, icon));
    ReleaseDC(w, dc);
    EXPECT_EQ(w32::HarnessScreenPixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(w32::HarnessScreenPixel(11, 11), RGB(0, 0, 255));
    EXPECT_NE(w32::HarnessScreenPixel(11, 10), RGB(0, 0, 0)) << "transparent pixels stay";
    EXPECT_TRUE(LoadIconA(nullptr, IDI_QUESTION));
    w32::UnregisterResources(module);
}

} // namespace
