// The MDI client, frame and children: creation and activation, the Window menu's list, the
// maximised child's items in the frame's bar, the arrangements and the MDI keys.
#include <algorithm>
#include <map>

#include "platform/win32/user/tests/menu_test_support.h"

using namespace menutest;

namespace
{

constexpr UINT FIRST_CHILD = 100;
constexpr int WINDOW_MENU = 6;

std::map<HWND, std::string>& Names()
{
    static std::map<HWND, std::string> names;
    return names;
}

std::string NameOf(HWND hwnd)
{
    if (!hwnd)
        return "0";
    auto it = Names().find(hwnd);
    return it == Names().end() ? "?" : it->second;
}

LPARAM g_createParam = 0;
HWND g_client = nullptr;

LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        g_createParam = static_cast<MDICREATESTRUCTA*>(cs->lpCreateParams)->lParam;
        Names()[hwnd] = cs->lpszName;
        break;
    }
    case WM_MDIACTIVATE:
        Log().push_back(NameOf(hwnd) + ":WM_MDIACTIVATE " + NameOf(reinterpret_cast<HWND>(wParam)) +
                        "->" + NameOf(reinterpret_cast<HWND>(lParam)));
        break;
    default:
        break;
    }
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MdiFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), WINDOW_MENU), FIRST_CHILD};
        g_client = CreateWindowExA(0, "MDICLIENT", nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                   0, 0, hwnd, nullptr, nullptr, &ccs);
        return g_client ? 0 : -1;
    }
    if (message == WM_COMMAND)
        Log().push_back("frame:WM_COMMAND " + std::to_string(LOWORD(wParam)));
    return DefFrameProcA(hwnd, g_client, message, wParam, lParam);
}

void RegisterMdiClasses()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSA frame{};
    frame.lpfnWndProc = MdiFrameProc;
    frame.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    frame.lpszClassName = "MdiTestFrame";
    RegisterClassA(&frame);
    WNDCLASSA child{};
    child.style = CS_DBLCLKS;
    child.lpfnWndProc = ChildProc;
    child.cbWndExtra = 8;
    child.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    child.lpszClassName = "MdiTestChild";
    RegisterClassA(&child);
    done = true;
}

HMENU FrameMenu()
{
    HMENU bar = CreateMenu();
    const char* names[] = {"&File", "&Edit", "&Modify", "&View", "&Select", "E&ffects", "&Window"};
    for (int i = 0; i < 7; ++i)
    {
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, 10000 + i, "Item");
        if (i == WINDOW_MENU)
        {
            AppendMenuA(popup, MF_STRING, 10402, "&Cascade");
            AppendMenuA(popup, MF_STRING, 10403, "&Tile");
        }
        AppendMenuA(bar, MF_POPUP, (UINT_PTR)popup, names[i]);
    }
    return bar;
}

class MdiTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterMdiClasses();
        Names().clear();
        m_menu = FrameMenu();
        m_frame = CreateWindowExA(0, "MdiTestFrame", "Frame",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 600,
                                  440, nullptr, m_menu, nullptr, nullptr);
        ASSERT_TRUE(m_frame);
        m_client = g_client;
        RECT r;
        GetClientRect(m_frame, &r);
        MoveWindow(m_client, 0, 0, r.right, r.bottom, TRUE);
        w32::HarnessPumpUntilIdle();
        Take();
    }

    HWND Child(const char* title, DWORD style = WS_VISIBLE, int x = CW_USEDEFAULT, int y = 0,
               int cx = 200, int cy = 150, LPARAM param = 0)
    {
        MDICREATESTRUCTA cs{};
        cs.szClass = "MdiTestChild";
        cs.szTitle = title;
        cs.x = x;
        cs.y = y;
        cs.cx = cx;
        cs.cy = cy;
        cs.style = style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU |
                   WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        cs.lParam = param;
        HWND h = reinterpret_cast<HWND>(
            SendMessageA(m_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
        w32::HarnessPumpUntilIdle();
        return h;
    }

    HWND Active(BOOL* maximized = nullptr)
    {
        return reinterpret_cast<HWND>(
            SendMessageA(m_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }

    Strings WindowMenuTexts()
    {
        Strings out;
        HMENU w = GetSubMenu(m_menu, GetMenuItemCount(m_menu) > 7 ? WINDOW_MENU + 1 : WINDOW_MENU);
        for (int i = 0; i < GetMenuItemCount(w); ++i)
        {
            char text[64] = "";
            GetMenuStringA(w, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            UINT state = GetMenuState(w, static_cast<UINT>(i), MF_BYPOSITION);
            std::string e = (state & MF_SEPARATOR) ? "--" : text;
            if (state & MF_CHECKED)
                e += " *";
            if (!(state & MF_SEPARATOR))
                e += " " + std::to_string(GetMenuItemID(w, i));
            out.push_back(e);
        }
        return out;
    }

    std::string FrameTitle()
    {
        char text[128];
        GetWindowTextA(m_frame, text, sizeof(text));
        return text;
    }

    RECT ChildRect(HWND child)
    {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, m_client, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    RECT ClientArea()
    {
        RECT r;
        GetClientRect(m_client, &r);
        return r;
    }

    HMENU m_menu = nullptr;
    HWND m_frame = nullptr;
    HWND m_client = nullptr;
};

TEST_F(MdiTest, ChildrenAreCreatedActivatedAndNumbered)
{
    HWND a = Child("A", WS_VISIBLE, CW_USEDEFAULT, 0, 200, 150, 0x1234);
    ASSERT_TRUE(a);
    EXPECT_EQ(g_createParam, 0x1234); // the object pointer of MDICREATESTRUCT reaches WM_CREATE
    HWND b = Child("B");
    ASSERT_TRUE(b);
    EXPECT_EQ(Only("A:WM_MDIACTIVATE"),
              (Strings{"A:WM_MDIACTIVATE 0->A", "A:WM_MDIACTIVATE A->B"}));
    EXPECT_EQ(Only("B:WM_MDIACTIVATE"), (Strings{"B:WM_MDIACTIVATE A->B"}));
    BOOL maximized = TRUE;
    EXPECT_EQ(Active(&maximized), b);
    EXPECT_FALSE(maximized);
    EXPECT_EQ(GetWindow(m_client, GW_CHILD), b); // the active child is the first child
    EXPECT_EQ(GetWindowLongA(a, GWL_ID), static_cast<LONG_PTR>(FIRST_CHILD));
    EXPECT_EQ(GetWindowLongA(b, GWL_ID), static_cast<LONG_PTR>(FIRST_CHILD + 1));
    EXPECT_TRUE(GetWindowLongA(b, GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_EQ(GetParent(b), m_client);
    EXPECT_EQ(GetFocus(), b);
    // CreateMDIWindowA is the same request.
    HWND c =
        CreateMDIWindowA("MdiTestChild", "C", WS_VISIBLE, 10, 10, 100, 100, m_client, nullptr, 7);
    ASSERT_TRUE(c);
    EXPECT_EQ(g_createParam, 7);
    EXPECT_EQ(Active(), c);
}

TEST_F(MdiTest, ActivationSendsBothHandlesToBothChildren)
{
    HWND a = Child("A");
    HWND b = Child("B");
    Take();
    SendMessageA(m_client, WM_MDIACTIVATE, (WPARAM)a, 0);
    EXPECT_EQ(Take(), (Strings{"B:WM_MDIACTIVATE B->A", "A:WM_MDIACTIVATE B->A"}));
    EXPECT_EQ(Active(), a);
    SendMessageA(m_client, WM_MDIACTIVATE, (WPARAM)a, 0);
    EXPECT_EQ(Take(), Strings{}); // already active
    // A click in the inactive child activates it.
    RECT r;
    GetWindowRect(b, &r);
    RECT ra;
    GetWindowRect(a, &ra);
    POINT p{r.right - 10, r.bottom - 10};
    if (PtInRect(&ra, p))
        p = POINT{r.left + 10, r.bottom - 10};
    w32::HarnessClick(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Active(), b);
    (void)b;
}

TEST_F(MdiTest, TheWindowMenuListsTheChildrenWithTheActiveOneChecked)
{
    HWND a = Child("A & Co");
    Child("B");
    EXPECT_EQ(WindowMenuTexts(), (Strings{"Item 10006", "&Cascade 10402", "&Tile 10403", "--",
                                          "&1 A && Co 100", "&2 B * 101"}));
    SendMessageA(m_client, WM_MDIACTIVATE, (WPARAM)a, 0);
    EXPECT_EQ(WindowMenuTexts(), (Strings{"Item 10006", "&Cascade 10402", "&Tile 10403", "--",
                                          "&1 A && Co * 100", "&2 B 101"}));
    SetWindowTextA(a, "Renamed");
    EXPECT_EQ(WindowMenuTexts().at(4), "&1 Renamed * 100");
    // Choosing an entry activates its child.
    SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD + 1, 0);
    EXPECT_EQ(NameOf(Active()), "B");
    // The last child gone, the list and its separator go too.
    SendMessageA(m_client, WM_MDIDESTROY, (WPARAM)Active(), 0);
    SendMessageA(m_client, WM_MDIDESTROY, (WPARAM)Active(), 0);
    EXPECT_EQ(WindowMenuTexts(), (Strings{"Item 10006", "&Cascade 10402", "&Tile 10403"}));
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, HiddenChildrenAreNotListedUntilShown)
{
    Child("A");
    HWND hidden = Child("Hidden", 0);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(WindowMenuTexts().size(), 3u + 1 + 1);
    ShowWindow(hidden, SW_SHOWNOACTIVATE);
    EXPECT_EQ(WindowMenuTexts().back(), "&2 Hidden 101");
    ShowWindow(hidden, SW_HIDE);
    EXPECT_EQ(WindowMenuTexts().size(), 3u + 1 + 1);
}

TEST_F(MdiTest, PastNineChildrenTheListEndsWithMoreWindows)
{
    std::vector<HWND> children;
    for (int i = 0; i < 11; ++i)
        children.push_back(Child(("Doc" + std::to_string(i)).c_str()));
    Strings texts = WindowMenuTexts();
    ASSERT_EQ(texts.size(), 3u + 1 + 9 + 1);
    EXPECT_EQ(texts[4], "&1 Doc0 100");
    EXPECT_EQ(texts[12], "&9 Doc8 108");
    EXPECT_EQ(texts[13], "&More Windows... 109");
    // More Windows... lists them all; End and Enter take the last one.
    SendMessageA(m_client, WM_MDIACTIVATE, (WPARAM)children[0], 0);
    w32::HarnessKeyPress(VK_END);
    w32::HarnessKeyPress(VK_RETURN);
    SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD + 9, 0);
    EXPECT_EQ(Active(), children[10]);
    EXPECT_EQ(FindWindowA("MdiSelectWindow", nullptr), nullptr);
    EXPECT_TRUE(IsWindowEnabled(m_frame));
    // Escape leaves the active child alone.
    w32::HarnessKeyPress(VK_UP);
    w32::HarnessKeyPress(VK_ESCAPE);
    SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD + 9, 0);
    EXPECT_EQ(Active(), children[10]);
}

TEST_F(MdiTest, AMaximisedChildPutsItsItemsInTheBarAndShiftsTheMenusByOne)
{
    HWND a = Child("A");
    HWND b = Child("B");
    HMENU windowMenu = GetSubMenu(m_menu, WINDOW_MENU);
    HMENU effects = GetSubMenu(m_menu, 5);
    ASSERT_EQ(GetMenuItemCount(m_menu), 7);
    SendMessageA(m_client, WM_MDIMAXIMIZE, (WPARAM)b, 0);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(IsZoomed(b));
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), b);
    EXPECT_TRUE(maximized);
    ASSERT_EQ(GetMenuItemCount(m_menu), 11);
    EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(b, FALSE));
    EXPECT_EQ(GetMenuState(m_menu, 0, MF_BYPOSITION) & 0xFF,
              static_cast<UINT>(MF_POPUP | MF_BITMAP));
    EXPECT_EQ(GetSubMenu(m_menu, 6), effects); // Effects moved from 5 to 6
    EXPECT_EQ(GetSubMenu(m_menu, WINDOW_MENU + 1), windowMenu);
    EXPECT_EQ(GetMenuItemID(m_menu, 8), static_cast<UINT>(SC_MINIMIZE));
    EXPECT_EQ(GetMenuItemID(m_menu, 9), static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(GetMenuItemID(m_menu, 10), static_cast<UINT>(SC_CLOSE));
    EXPECT_EQ(FrameTitle(), "Frame - [B]");
    // The child's caption and frame lie outside the client: its client area is the client's.
    RECT client, childClient;
    GetClientRect(m_client, &client);
    GetClientRect(b, &childClient);
    POINT origin{0, 0};
    MapWindowPoints(b, m_client, &origin, 1);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_EQ(childClient.right, client.right);
    EXPECT_EQ(childClient.bottom, client.bottom);
    // The frame's own title set meanwhile comes back on restore.
    SetWindowTextA(m_frame, "Renamed");
    EXPECT_EQ(FrameTitle(), "Renamed - [B]");
    SendMessageA(m_client, WM_MDIRESTORE, (WPARAM)b, 0);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(GetMenuItemCount(m_menu), 7);
    EXPECT_EQ(GetSubMenu(m_menu, 5), effects);
    EXPECT_EQ(FrameTitle(), "Renamed");
    EXPECT_TRUE(IsMenu(GetSystemMenu(b, FALSE)));
    (void)a;
}

TEST_F(MdiTest, ActivatingAnotherChildWhileMaximisedMaximisesIt)
{
    HWND a = Child("A");
    HWND b = Child("B");
    SendMessageA(m_client, WM_MDIMAXIMIZE, (WPARAM)b, 0);
    SendMessageA(m_client, WM_MDIACTIVATE, (WPARAM)a, 0);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(GetMenuItemCount(m_menu), 11);
    EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(a, FALSE));
    EXPECT_EQ(FrameTitle(), "Frame - [A]");
    // A new child joins maximised.
    HWND c = Child("C");
    EXPECT_TRUE(IsZoomed(c));
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(GetMenuItemCount(m_menu), 11);
    // Closing the maximised child leaves the next one maximised.
    SendMessageA(m_client, WM_MDIDESTROY, (WPARAM)c, 0);
    w32::HarnessPumpUntilIdle();
    HWND now = Active();
    ASSERT_TRUE(now);
    EXPECT_TRUE(IsZoomed(now));
    EXPECT_EQ(GetMenuItemCount(m_menu), 11);
    EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(now, FALSE));
}

TEST_F(MdiTest, TheBarBoxesAndTheChildSystemMenuActOnTheChild)
{
    Child("A");
    HWND b = Child("B");
    SendMessageA(m_client, WM_MDIMAXIMIZE, (WPARAM)b, 0);
    w32::HarnessPumpUntilIdle();
    RECT restore;
    ASSERT_TRUE(GetMenuItemRect(m_frame, m_menu, 9, &restore));
    RECT window;
    GetWindowRect(m_frame, &window);
    EXPECT_EQ(restore.right,
              window.right - GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXMENUSIZE));
    POINT p = Centre(restore);
    w32::HarnessClick(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(GetMenuItemCount(m_menu), 7);
    // Alt+minus opens the active child's system menu; Next goes to the other child.
    w32::HarnessKeyChord({VK_MENU}, VK_OEM_MINUS);
    w32::HarnessKeyPress('T');
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(NameOf(Active()), "A");
    // Maximised, the same keys reach the child's menu in the bar.
    SendMessageA(m_client, WM_MDIMAXIMIZE, (WPARAM)Active(), 0);
    w32::HarnessPumpUntilIdle();
    w32::HarnessKeyChord({VK_MENU}, VK_OEM_MINUS);
    w32::HarnessKeyPress('R');
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(IsZoomed(Active()));
}

TEST_F(MdiTest, TilingSharesTheClientAreaActiveChildFirst)
{
    struct
    {
        int count;
        WPARAM how;
        // cells as (column, row, columns, rows) per child from the active one down the z-order
        std::vector<std::array<int, 4>> cells;
    } cases[] = {
        {2, MDITILE_VERTICAL, {{0, 0, 2, 1}, {1, 0, 2, 1}}},
        {2, MDITILE_HORIZONTAL, {{0, 0, 1, 2}, {0, 1, 1, 2}}},
        {3, MDITILE_VERTICAL, {{0, 0, 3, 1}, {1, 0, 3, 1}, {2, 0, 3, 1}}},
        {4, MDITILE_VERTICAL, {{0, 0, 2, 2}, {0, 1, 2, 2}, {1, 0, 2, 2}, {1, 1, 2, 2}}},
        {4, MDITILE_HORIZONTAL, {{0, 0, 2, 2}, {1, 0, 2, 2}, {0, 1, 2, 2}, {1, 1, 2, 2}}},
    };
    for (const auto& c : cases)
    {
        std::vector<HWND> made;
        for (int i = 0; i < c.count; ++i)
            made.push_back(Child(("T" + std::to_string(i)).c_str()));
        EXPECT_TRUE(SendMessageA(m_client, WM_MDITILE, c.how, 0));
        RECT area = ClientArea();
        int w = area.right, h = area.bottom;
        // The active child (the last made) is first in the z-order.
        std::vector<HWND> order(made.rbegin(), made.rend());
        for (size_t i = 0; i < order.size(); ++i)
        {
            auto cell = c.cells[i];
            RECT expected{w * cell[0] / cell[2], h * cell[1] / cell[3], w * (cell[0] + 1) / cell[2],
                          h * (cell[1] + 1) / cell[3]};
            RECT got = ChildRect(order[i]);
            EXPECT_TRUE(EqualRect(&got, &expected))
                << c.count << " " << c.how << " child " << i << ": " << got.left << "," << got.top
                << "," << got.right << "," << got.bottom;
        }
        for (HWND m : made)
            SendMessageA(m_client, WM_MDIDESTROY, (WPARAM)m, 0);
    }
}

TEST_F(MdiTest, TilingWithFiveLeavesTheExtraWindowToTheLastColumn)
{
    std::vector<HWND> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(Child(("T" + std::to_string(i)).c_str()));
    SendMessageA(m_client, WM_MDITILE, MDITILE_VERTICAL, 0);
    RECT area = ClientArea();
    // Three columns: the active child alone in the first, two windows in each of the others.
    RECT first = ChildRect(made[4]);
    EXPECT_EQ(first.right, area.right / 3);
    EXPECT_EQ(first.bottom, area.bottom);
    RECT second = ChildRect(made[3]);
    EXPECT_EQ(second.left, area.right / 3);
    EXPECT_EQ(second.bottom, area.bottom / 2);
    RECT last = ChildRect(made[0]);
    EXPECT_EQ(last.top, area.bottom / 2);
    EXPECT_EQ(last.right, area.right);
}

TEST_F(MdiTest, CascadingStepsByCaptionHeightWithTheActiveChildInFront)
{
    HWND a = Child("A");
    HWND b = Child("B");
    HWND c = Child("C");
    SendMessageA(m_client, WM_MDIMAXIMIZE, (WPARAM)c, 0);
    EXPECT_TRUE(SendMessageA(m_client, WM_MDICASCADE, 0, 0));
    EXPECT_FALSE(IsZoomed(c)); // cascading restores a maximised child
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    RECT ra = ChildRect(a), rb = ChildRect(b), rc = ChildRect(c);
    EXPECT_EQ(ra.left, 0);
    EXPECT_EQ(ra.top, 0);
    EXPECT_EQ(rb.left, step);
    EXPECT_EQ(rb.top, step);
    EXPECT_EQ(rc.left, 2 * step);
    EXPECT_EQ(rc.top, 2 * step);
    EXPECT_EQ(ra.right - ra.left, rc.right - rc.left);
    EXPECT_EQ(rc.bottom, ClientArea().bottom);
    EXPECT_EQ(GetWindow(m_client, GW_CHILD), c);
    EXPECT_EQ(Active(), c);
}

TEST_F(MdiTest, MinimisedChildrenLieAsIconsAlongTheBottomAndAreArranged)
{
    HWND a = Child("A");
    HWND b = Child("B");
    HWND c = Child("C");
    SendMessageA(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessageA(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    w32::HarnessPumpUntilIdle();
    RECT area = ClientArea();
    RECT ia = ChildRect(a), ib = ChildRect(b);
    EXPECT_EQ(ia.bottom, area.bottom);
    EXPECT_EQ(ib.bottom, area.bottom);
    EXPECT_EQ(ia.left, 0);
    EXPECT_EQ(ib.left, GetSystemMetrics(SM_CXMINSPACING));
    // Moved away, they come back with Arrange Icons.
    SetWindowPos(a, nullptr, 300, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(m_client, WM_MDIICONARRANGE, 0, 0);
    ia = ChildRect(a);
    EXPECT_EQ(ia.bottom, area.bottom);
    // Tiling leaves the icon row free.
    SendMessageA(m_client, WM_MDITILE, MDITILE_VERTICAL, 0);
    RECT rc = ChildRect(c);
    EXPECT_LE(rc.bottom, area.bottom - GetSystemMetrics(SM_CYMINIMIZED));
    // Choosing an icon's Window-menu entry restores it.
    SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD, 0);
    EXPECT_FALSE(IsIconic(a));
    EXPECT_EQ(Active(), a);
}

TEST_F(MdiTest, NextAndPreviousVisitEveryChild)
{
    HWND a = Child("A");
    HWND b = Child("B");
    HWND c = Child("C");
    Strings visited;
    for (int i = 0; i < 3; ++i)
    {
        SendMessageA(m_client, WM_MDINEXT, 0, 0);
        visited.push_back(NameOf(Active()));
    }
    EXPECT_EQ(visited, (Strings{"B", "A", "C"}));
    SendMessageA(m_client, WM_MDINEXT, 0, 1); // previous: the child at the back
    EXPECT_NE(Active(), c);
    (void)a;
    (void)b;
}

TEST_F(MdiTest, TranslateMdiSysAccelClosesAndCyclesChildrenWithCtrl)
{
    HWND a = Child("A");
    Child("B");
    HWND c = Child("C");
    auto pump = [&]()
    {
        int translated = 0;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        {
            if (TranslateMDISysAccel(m_client, &m))
            {
                ++translated;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        return translated;
    };
    w32::HarnessKeyChord({VK_CONTROL}, VK_F6);
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(NameOf(Active()), "B");
    w32::HarnessKeyChord({VK_CONTROL}, VK_F4);
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(Names().count(a), 1u);
    EXPECT_EQ(WindowMenuTexts().size(), 3u + 1 + 2);
    EXPECT_NE(NameOf(Active()), "B");
    w32::HarnessKeyPress(VK_F4);
    w32::HarnessKeyChord({VK_MENU}, VK_F6);
    w32::HarnessKeyChord({VK_CONTROL}, 'X');
    EXPECT_EQ(pump(), 0);
    EXPECT_TRUE(IsWindow(c));
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesTheNextOne)
{
    HWND a = Child("A");
    HWND b = Child("B");
    Take();
    SendMessageA(m_client, WM_MDIDESTROY, (WPARAM)b, 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(Take(), (Strings{"B:WM_MDIACTIVATE B->A", "A:WM_MDIACTIVATE B->A"}));
    EXPECT_EQ(GetWindowLongA(a, GWL_ID), static_cast<LONG_PTR>(FIRST_CHILD));
    // A child destroyed directly is forgotten too.
    HWND c = Child("C");
    DestroyWindow(c);
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(WindowMenuTexts().size(), 3u + 1 + 1);
}

TEST_F(MdiTest, WmMdiSetMenuMovesTheListAndTheMaximisedItems)
{
    Child("A");
    HWND b = Child("B");
    SendMessageA(m_client, WM_MDIMAXIMIZE, (WPARAM)b, 0);
    HMENU oldWindowMenu = GetSubMenu(m_menu, WINDOW_MENU + 1);
    HMENU next = CreateMenu();
    HMENU nextWindow = CreatePopupMenu();
    AppendMenuA(nextWindow, MF_STRING, 1, "&Only");
    AppendMenuA(next, MF_POPUP, (UINT_PTR)nextWindow, "&Window");
    HMENU old = reinterpret_cast<HMENU>(
        SendMessageA(m_client, WM_MDISETMENU, (WPARAM)next, (LPARAM)nextWindow));
    EXPECT_EQ(old, m_menu);
    EXPECT_EQ(GetMenu(m_frame), next);
    EXPECT_EQ(GetMenuItemCount(m_menu), 7);        // the old bar is as it was
    EXPECT_EQ(GetMenuItemCount(oldWindowMenu), 3); // without the list
    EXPECT_EQ(GetMenuItemCount(next), 5);          // system menu, Window, three boxes
    EXPECT_EQ(GetSubMenu(next, 0), GetSystemMenu(b, FALSE));
    EXPECT_EQ(GetMenuItemCount(nextWindow), 1 + 1 + 2);
    DestroyMenu(m_menu);
    m_menu = next;
}

} // namespace
