// Menu bars: their height in the frame, item layout and wrapping, drawing; drop-downs drawn on
// the screen.
#include "platform/win32/user/tests/menu_test_support.h"

using namespace menutest;

namespace
{

HMENU Bar(std::initializer_list<const char*> names, UINT lastFlags = 0)
{
    HMENU bar = CreateMenu();
    size_t i = 0;
    for (const char* name : names)
    {
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, 1000 + i, "Item");
        UINT flags = MF_POPUP | (++i == names.size() ? lastFlags : 0);
        AppendMenuA(bar, flags, (UINT_PTR)popup, name);
    }
    return bar;
}

int ClientHeight(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r.bottom;
}

TEST_F(MenuTest, ABarTakesOneMenuRowOffTheClientArea)
{
    HWND plain = MakeFrame(nullptr);
    HWND withBar = MakeFrame(Bar({"&File", "&Edit"}));
    EXPECT_EQ(ClientHeight(plain) - ClientHeight(withBar), GetSystemMetrics(SM_CYMENU));
    // SetMenu(null) gives the row back.
    SetMenu(withBar, nullptr);
    EXPECT_EQ(ClientHeight(withBar), ClientHeight(plain));
}

TEST_F(MenuTest, BarItemsRunLeftToRightAndWrapWhenTheWindowIsNarrow)
{
    HMENU menu =
        Bar({"&File", "&Edit", "&Modify", "&View", "&Select", "E&ffects", "&Window", "&Help"});
    HWND wide = MakeFrame(menu, 600, 300);
    RECT window;
    GetWindowRect(wide, &window);
    RECT previous{};
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
    {
        RECT r;
        ASSERT_TRUE(GetMenuItemRect(wide, menu, static_cast<UINT>(i), &r));
        if (i == 0)
            EXPECT_EQ(r.left, window.left + GetSystemMetrics(SM_CXFRAME));
        else
            EXPECT_EQ(r.left, previous.right);
        EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMENU));
        EXPECT_GT(r.right - r.left, 0);
        previous = r;
    }
    // Narrow: the same bar needs more rows and the client area shrinks by them.
    int wideClient = ClientHeight(wide);
    MoveWindow(wide, window.left, window.top, 160, 300, TRUE);
    w32::HarnessPumpUntilIdle();
    RECT first, last;
    GetMenuItemRect(wide, menu, 0, &first);
    GetMenuItemRect(wide, menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), &last);
    int rows = (last.top - first.top) / GetSystemMetrics(SM_CYMENU) + 1;
    EXPECT_GE(rows, 2);
    EXPECT_EQ(wideClient - ClientHeight(wide), (rows - 1) * GetSystemMetrics(SM_CYMENU));
}

TEST_F(MenuTest, AHelpItemGoesToTheRightEndOfTheBar)
{
    HMENU menu = Bar({"&File", "&Help"}, MF_HELP);
    HWND frame = MakeFrame(menu, 400, 200);
    RECT window, help, file;
    GetWindowRect(frame, &window);
    GetMenuItemRect(frame, menu, 1, &help);
    GetMenuItemRect(frame, menu, 0, &file);
    EXPECT_EQ(help.right, window.right - GetSystemMetrics(SM_CXFRAME));
    EXPECT_GT(help.left, file.right);
}

TEST_F(MenuTest, DrawMenuBarTakesInItemsAddedLater)
{
    HMENU menu = Bar({"&File"});
    HWND frame = MakeFrame(menu, 200, 200);
    int before = ClientHeight(frame);
    for (const char* name : {"&Edit", "&Modify", "&View", "&Select", "E&ffects", "&Window"})
        AppendMenuA(menu, MF_STRING, 7, name);
    EXPECT_EQ(ClientHeight(frame), before); // nothing until the program asks
    DrawMenuBar(frame);
    EXPECT_LT(ClientHeight(frame), before);
}

TEST_F(MenuTest, TheBarIsDrawnInTheMenuColourAndHighlightsItsItems)
{
    HMENU menu = Bar({"&File", "&Edit"});
    HWND frame = MakeFrame(menu);
    RECT file, edit;
    GetMenuItemRect(frame, menu, 0, &file);
    GetMenuItemRect(frame, menu, 1, &edit);
    // A pixel of the bar past the items, and an item's corner (no text there).
    EXPECT_EQ(w32::HarnessScreenPixel(edit.right + 20, edit.top + 2), GetSysColor(COLOR_MENU));
    EXPECT_EQ(w32::HarnessScreenPixel(file.left + 1, file.top + 1), GetSysColor(COLOR_MENU));
    HiliteMenuItem(frame, menu, 0, MF_BYPOSITION | MF_HILITE);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(file.left + 1, file.top + 1), GetSysColor(COLOR_HIGHLIGHT));
    HiliteMenuItem(frame, menu, 0, MF_BYPOSITION | MF_UNHILITE);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessScreenPixel(file.left + 1, file.top + 1), GetSysColor(COLOR_MENU));
}

TEST_F(MenuTest, AnOpenDropDownShowsItsHighlightedItemOnTheScreen)
{
    HMENU menu = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 1, "&New");
    AppendMenuA(file, MF_STRING | MF_CHECKED, 2, "&Check");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING | MF_GRAYED, 3, "&Greyed\tCtrl+G");
    AppendMenuA(menu, MF_POPUP, (UINT_PTR)file, "&File");
    HWND frame = MakeFrame(menu);
    COLORREF selected = 0, other = 0, barItem = 0;
    RECT second{};
    w32::HarnessSetIdleHook(
        [&]()
        {
            RECT first, bar;
            if (!GetMenuItemRect(nullptr, file, 0, &first))
                return false; // called again once the menu closed
            GetMenuItemRect(nullptr, file, 1, &second);
            GetMenuItemRect(frame, menu, 0, &bar);
            selected = w32::HarnessScreenPixel(first.right - 3, first.top + 2);
            other = w32::HarnessScreenPixel(second.right - 3, second.top + 2);
            barItem = w32::HarnessScreenPixel(bar.left + 1, bar.top + 1);
            return false;
        });
    w32::HarnessKeyChord({VK_MENU}, 'F');
    w32::HarnessPumpUntilIdle();
    w32::HarnessSetIdleHook(nullptr);
    EXPECT_EQ(selected, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(other, GetSysColor(COLOR_MENU));
    EXPECT_EQ(barItem, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(second.right - second.left, 40);
    // Closed again: the bar is plain and no drop-down is left on the screen.
    EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);
    RECT bar;
    GetMenuItemRect(frame, menu, 0, &bar);
    EXPECT_EQ(w32::HarnessScreenPixel(bar.left + 1, bar.top + 1), GetSysColor(COLOR_MENU));
}

TEST_F(MenuTest, AClassMenuIsLoadedForWindowsCreatedWithoutOne)
{
    static const w32::MenuTemplateItem items[] = {{0, "&Only", 0, MF_POPUP}, {1, "&Item", 5, 0}};
    w32::RegisterMenu(nullptr, "ClassMenu", items, std::size(items));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "MenuTestWithClassMenu";
    wc.lpszMenuName = "ClassMenu";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "MenuTestWithClassMenu", "x", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    HMENU menu = GetMenu(hwnd);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 5u);
    DestroyWindow(hwnd);
    UnregisterClassA("MenuTestWithClassMenu", nullptr);
}

} // namespace
