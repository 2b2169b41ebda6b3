// The menu loop: menus opened from the bar with keyboard and mouse, walked and chosen; system
// menus; TrackPopupMenu.
#include <algorithm>

#include "platform/win32/user/tests/menu_test_support.h"

using namespace menutest;

namespace
{

const w32::MenuTemplateItem MENU[] = {
    {0, "&File", 0, MF_POPUP},     {1, "&New\tCtrl+N", 101, 0},    {1, "&Open...", 102, 0},
    {1, nullptr, 0, MF_SEPARATOR}, {1, "&Recent", 0, MF_POPUP},    {2, "&One", 111, 0},
    {2, "&Two", 112, 0},           {1, "&Greyed", 103, MF_GRAYED}, {1, "E&xit", 120, 0},
    {0, "&Edit", 0, MF_POPUP},     {1, "&Undo", 201, 0},           {1, "Cu&t", 202, 0},
    {1, "&Copy", 203, 0},          {1, "Co&lour", 204, 0},         {0, "&View", 0, MF_POPUP},
    {1, "&Zoom", 301, MF_CHECKED},
};

class TrackTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        w32::RegisterMenu(nullptr, "TrackMenu", MENU, std::size(MENU));
        m_menu = LoadMenuA(nullptr, "TrackMenu");
        m_frame = MakeFrame(m_menu);
    }
    void TearDown() override
    {
        w32::HarnessSetIdleHook(nullptr);
        MenuTest::TearDown();
    }

    // Queued steps that the idle hook runs one by one while a menu waits for input; each returns
    // true when it queued something.
    void Steps(std::vector<std::function<bool()>> steps)
    {
        auto shared = std::make_shared<std::vector<std::function<bool()>>>(std::move(steps));
        auto next = std::make_shared<size_t>(0);
        w32::HarnessSetIdleHook(
            [shared, next]()
            {
                while (*next < shared->size())
                {
                    auto step = (*shared)[(*next)++];
                    if (step())
                        return true;
                }
                return false;
            });
    }

    // The menu messages of the log, in order, without the noise of the loop.
    static Strings MenuMessages()
    {
        Strings out;
        for (const std::string& e : Take())
            if (e.rfind("WM_INIT", 0) == 0 || e.rfind("WM_COMMAND", 0) == 0 ||
                e.rfind("WM_SYSCOMMAND", 0) == 0 || e.rfind("WM_ENTER", 0) == 0 ||
                e.rfind("WM_EXIT", 0) == 0 || e.rfind("open", 0) == 0)
                out.push_back(e);
        return out;
    }

    static RECT ItemRect(HWND hwnd, HMENU menu, int position)
    {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(hwnd, menu, static_cast<UINT>(position), &r));
        return r;
    }

    static bool Click(HMENU menu, int position, int button = 0)
    {
        RECT r{};
        if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &r))
            return false;
        POINT c = Centre(r);
        w32::HarnessMouseMove(c.x, c.y);
        w32::HarnessClick(c.x, c.y, button);
        return true;
    }

    HMENU m_menu = nullptr;
    HWND m_frame = nullptr;
};

TEST_F(TrackTest, AltAndALetterOpensItsMenuAndTheKeysWalkAndChoose)
{
    struct
    {
        const char* name;
        std::vector<UINT> keys; // after Alt+F
        Strings expected;
    } cases[] = {
        {"first item", {VK_RETURN}, {"WM_COMMAND 101"}},
        {"down", {VK_DOWN, VK_RETURN}, {"WM_COMMAND 102"}},
        {"down skips the separator", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, {"WM_COMMAND 111"}},
        {"up wraps to the last", {VK_UP, VK_RETURN}, {"WM_COMMAND 120"}},
        {"mnemonic", {'X'}, {"WM_COMMAND 120"}},
        {"mnemonic of a sub-menu", {'R', 'T'}, {"WM_COMMAND 112"}},
        {"left closes the sub-menu",
         {'R', VK_LEFT, VK_DOWN, VK_DOWN, VK_RETURN},
         {"WM_COMMAND 120"}},
        {"right moves along the bar", {VK_RIGHT, VK_DOWN, VK_RETURN}, {"WM_COMMAND 202"}},
        {"left passes the system menu and wraps",
         {VK_LEFT, VK_LEFT, VK_RETURN},
         {"WM_COMMAND 301"}},
        {"escape twice", {VK_ESCAPE, VK_ESCAPE}, {}},
        {"escape then down reopens", {VK_ESCAPE, VK_DOWN, VK_RETURN}, {"WM_COMMAND 101"}},
        {"a greyed item ends the menu", {'G'}, {}},
        {"Alt again ends the menu", {VK_MENU}, {}},
    };
    for (const auto& c : cases)
    {
        w32::HarnessKeyChord({VK_MENU}, 'F');
        for (UINT k : c.keys)
            w32::HarnessKeyPress(k);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(Only("WM_COMMAND"), c.expected) << c.name;
        EXPECT_EQ(Only("WM_EXITMENULOOP").size(), 1u) << c.name;
        EXPECT_TRUE(w32::GetOpenMenus().empty()) << c.name;
        Take();
    }
}

TEST_F(TrackTest, SeveralItemsWithOneMnemonicAreSteppedThroughNotChosen)
{
    ModifyMenuA(m_menu, 204, MF_BYCOMMAND | MF_STRING, 204, "&Colour");
    w32::HarnessKeyChord({VK_MENU}, 'E');
    w32::HarnessKeyPress('C');
    w32::HarnessKeyPress('C');
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 204"});
}

TEST_F(TrackTest, TheMenuMessagesComeInOrderAndThePopupIsInitialisedBeforeItShows)
{
    Reaction() = [](HWND, UINT message, WPARAM, LPARAM)
    {
        if (message == WM_INITMENUPOPUP)
        {
            auto open = w32::GetOpenMenus();
            Log().push_back("open " + std::to_string(open.size()) + " " +
                            (FindWindowA("#32768", nullptr) ? "shown" : "none shown"));
        }
        return false;
    };
    w32::HarnessKeyChord({VK_MENU}, 'F');
    w32::HarnessKeyPress('R');
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(MenuMessages(),
              (Strings{"WM_ENTERMENULOOP", "WM_INITMENU", "WM_INITMENUPOPUP 0", "open 1 none shown",
                       "WM_INITMENUPOPUP 3", "open 2 shown", "WM_EXITMENULOOP", "WM_COMMAND 111"}));
}

TEST_F(TrackTest, AnItemEnabledInWmInitMenuPopupCanBeChosen)
{
    Reaction() = [this](HWND, UINT message, WPARAM wParam, LPARAM)
    {
        if (message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wParam) == GetSubMenu(m_menu, 0))
            EnableMenuItem(m_menu, 103, MF_BYCOMMAND | MF_ENABLED);
        return false;
    };
    w32::HarnessKeyChord({VK_MENU}, 'F');
    w32::HarnessKeyPress('G');
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 103"});
}

TEST_F(TrackTest, AltAloneHighlightsTheBarWithoutDroppingAMenu)
{
    std::vector<w32::OpenMenuInfo> seen;
    Steps({[&]()
           {
               seen = w32::GetOpenMenus();
               return false;
           }});
    w32::HarnessKeyPress(VK_MENU);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].m_menu, m_menu);
    EXPECT_EQ(seen[0].m_window, nullptr);
    EXPECT_EQ(seen[0].m_selected, 0);
    EXPECT_EQ(Only("WM_INITMENUPOPUP"), Strings{});
    // Then the arrows: right to Edit, down opens it with its first item.
    w32::HarnessKeyPress(VK_MENU);
    w32::HarnessKeyPress(VK_RIGHT);
    w32::HarnessKeyPress(VK_DOWN);
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 201"});
}

TEST_F(TrackTest, F10AloneActsAsAlt)
{
    w32::HarnessKeyPress(VK_F10);
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 101"});
}

TEST_F(TrackTest, AnUnknownMnemonicBeeps)
{
    size_t beeps = w32::HarnessBeepLog().size();
    w32::HarnessKeyChord({VK_MENU}, 'Q');
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
    EXPECT_EQ(Only("WM_ENTERMENULOOP"), Strings{});
}

TEST_F(TrackTest, TheMouseOpensABarMenuAndChoosesAnItem)
{
    HMENU file = GetSubMenu(m_menu, 0);
    POINT bar = Centre(ItemRect(m_frame, m_menu, 0));
    RECT dropped{};
    Steps({[&]()
           {
               GetMenuItemRect(nullptr, file, 1, &dropped);
               return Click(file, 1);
           }});
    w32::HarnessClick(bar.x, bar.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 102"});
    // The drop-down hung below the bar item.
    RECT barItem = ItemRect(m_frame, m_menu, 0);
    EXPECT_GE(dropped.top, barItem.bottom);
    EXPECT_LT(dropped.top, barItem.bottom + 30);
}

TEST_F(TrackTest, MouseChoicesTable)
{
    HMENU file = GetSubMenu(m_menu, 0);
    HMENU edit = GetSubMenu(m_menu, 1);
    struct
    {
        const char* name;
        std::function<bool()> step;
        Strings expected;
    } cases[] = {
        {"a click outside closes the menu",
         []()
         {
             w32::HarnessClick(600, 450);
             return true;
         },
         {}},
        {"a greyed item does nothing and the menu stays", [&]() { return Click(file, 4); }, {}},
        {"a separator does nothing", [&]() { return Click(file, 2); }, {}},
        {"moving along the bar switches the drop-down",
         [&]()
         {
             POINT p = Centre(ItemRect(m_frame, m_menu, 1));
             w32::HarnessMouseMove(p.x, p.y);
             return true;
         },
         {"WM_COMMAND 203"}},
        {"a click on the open item's bar entry closes it",
         [&]()
         {
             POINT p = Centre(ItemRect(m_frame, m_menu, 0));
             w32::HarnessClick(p.x, p.y);
             return true;
         },
         {}},
    };
    for (const auto& c : cases)
    {
        bool second = std::string(c.name) == "moving along the bar switches the drop-down";
        Steps({c.step, [&]() { return second && Click(edit, 2); }});
        POINT bar = Centre(ItemRect(m_frame, m_menu, 0));
        w32::HarnessClick(bar.x, bar.y);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(Only("WM_COMMAND"), c.expected) << c.name;
        EXPECT_TRUE(w32::GetOpenMenus().empty());
        Take();
    }
}

TEST_F(TrackTest, HoveringASubMenuItemOpensItAndItsItemCanBeClicked)
{
    HMENU file = GetSubMenu(m_menu, 0);
    HMENU recent = GetSubMenu(file, 3);
    POINT bar = Centre(ItemRect(m_frame, m_menu, 0));
    Steps({[&]()
           {
               RECT r;
               GetMenuItemRect(nullptr, file, 3, &r);
               w32::HarnessMouseMove(Centre(r).x, Centre(r).y);
               return true;
           },
           [&]() { return Click(recent, 1); }});
    w32::HarnessClick(bar.x, bar.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 112"});
    EXPECT_EQ(Only("WM_INITMENUPOPUP"), (Strings{"WM_INITMENUPOPUP 0", "WM_INITMENUPOPUP 3"}));
}

TEST_F(TrackTest, TheMenuSelectMessagesFollowTheHighlight)
{
    Strings selects;
    Reaction() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MENUSELECT)
            selects.push_back(!lParam ? std::string("closed")
                                      : std::to_string(LOWORD(wParam)) +
                                            ((HIWORD(wParam) & MF_POPUP) ? " popup" : ""));
        return false;
    };
    w32::HarnessKeyChord({VK_MENU}, 'F');
    w32::HarnessKeyPress(VK_DOWN);
    w32::HarnessKeyPress(VK_ESCAPE);
    w32::HarnessKeyPress(VK_ESCAPE);
    w32::HarnessPumpUntilIdle();
    // The bar item (by position, a pop-up), New, Open, then the close notice.
    EXPECT_EQ(selects, (Strings{"0 popup", "101", "102", "closed"}));
}

TEST_F(TrackTest, AltSpaceOpensTheSystemMenuFittedToTheWindowsState)
{
    HMENU sys = GetSystemMenu(m_frame, FALSE);
    ASSERT_TRUE(sys);
    UINT restore = 0, maximize = 0;
    Reaction() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITMENUPOPUP && HIWORD(lParam))
        {
            restore = GetMenuState(reinterpret_cast<HMENU>(wParam), SC_RESTORE, MF_BYCOMMAND);
            maximize = GetMenuState(reinterpret_cast<HMENU>(wParam), SC_MAXIMIZE, MF_BYCOMMAND);
        }
        return false;
    };
    w32::HarnessKeyChord({VK_MENU}, VK_SPACE);
    w32::HarnessKeyPress(VK_ESCAPE);
    w32::HarnessKeyPress(VK_ESCAPE);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_INITMENUPOPUP"), Strings{"WM_INITMENUPOPUP 0 system"});
    EXPECT_EQ(restore, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(maximize, static_cast<UINT>(MF_ENABLED));
    Take();
    // Choosing Close posts WM_SYSCOMMAND, which closes the window.
    w32::HarnessKeyChord({VK_MENU}, VK_SPACE);
    w32::HarnessKeyPress('C');
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_SYSCOMMAND"), Strings{"WM_SYSCOMMAND f060"});
    EXPECT_FALSE(IsWindow(m_frame));
}

TEST_F(TrackTest, TheSystemMenuLeadsOnToTheBarWithTheArrows)
{
    w32::HarnessKeyChord({VK_MENU}, VK_SPACE);
    w32::HarnessKeyPress(VK_RIGHT);
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 101"});
    Take();
    ShowWindow(m_frame, SW_MAXIMIZE);
    w32::HarnessPumpUntilIdle();
    Take();
    w32::HarnessKeyChord({VK_MENU}, 'F');
    w32::HarnessKeyPress(VK_LEFT); // from File to the system box
    w32::HarnessKeyPress('R');     // Restore
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_SYSCOMMAND"), Strings{"WM_SYSCOMMAND f120"});
    EXPECT_FALSE(IsZoomed(m_frame));
}

TEST_F(TrackTest, ThePressOnTheSystemBoxDropsTheSystemMenu)
{
    RECT w;
    GetWindowRect(m_frame, &w);
    POINT box{w.left + 4 + 2 + 8, w.top + 4 + 8};
    HMENU sys = GetSystemMenu(m_frame, FALSE);
    Steps({[&]() { return Click(sys, 4); }}); // Maximize
    w32::HarnessClick(box.x, box.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_SYSCOMMAND"), Strings{"WM_SYSCOMMAND f030"});
    EXPECT_TRUE(IsZoomed(m_frame));
}

TEST_F(TrackTest, GetSystemMenuRevertDropsTheCopy)
{
    HMENU sys = GetSystemMenu(m_frame, FALSE);
    EXPECT_EQ(GetSystemMenu(m_frame, FALSE), sys);
    EXPECT_EQ(GetMenuItemCount(sys), 7);
    DeleteMenu(sys, SC_MOVE, MF_BYCOMMAND);
    EXPECT_EQ(GetSystemMenu(m_frame, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(sys));
    HMENU fresh = GetSystemMenu(m_frame, FALSE);
    EXPECT_EQ(GetMenuItemCount(fresh), 7);
    DestroyWindow(m_frame);
    EXPECT_EQ(GetSystemMenu(m_frame, FALSE), nullptr);
}

// -- TrackPopupMenu
// ---------------------------------------------------------------------------------

HMENU MakePopup()
{
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 1, "&Alpha");
    AppendMenuA(m, MF_STRING, 2, "&Beta");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING | MF_GRAYED, 3, "&Gamma");
    AppendMenuA(m, MF_STRING, 4, "&Delta");
    return m;
}

TEST_F(TrackTest, TrackPopupMenuReturnsTheCommandWithReturnCmd)
{
    HMENU popup = MakePopup();
    struct
    {
        const char* name;
        std::vector<UINT> keys;
        BOOL expected;
    } cases[] = {
        {"down selects the first", {VK_DOWN, VK_RETURN}, 1},
        {"down down", {VK_DOWN, VK_DOWN, VK_RETURN}, 2},
        {"up from nothing selects the last", {VK_UP, VK_RETURN}, 4},
        {"mnemonic", {'B'}, 2},
        {"greyed mnemonic chooses nothing", {'G'}, 0},
        {"escape", {VK_ESCAPE}, 0},
        {"input runs out", {VK_DOWN}, 0},
    };
    for (const auto& c : cases)
    {
        for (UINT k : c.keys)
            w32::HarnessKeyPress(k);
        BOOL got =
            TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN, 100, 100, 0, m_frame, nullptr);
        EXPECT_EQ(got, c.expected) << c.name;
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(Only("WM_COMMAND"), Strings{}) << c.name; // nothing posted with TPM_RETURNCMD
        Take();
    }
    DestroyMenu(popup);
}

TEST_F(TrackTest, TrackPopupMenuWithoutReturnCmdPostsTheCommand)
{
    HMENU popup = MakePopup();
    w32::HarnessKeyPress('D');
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN, 100, 100, 0, m_frame, nullptr));
    EXPECT_EQ(Only("WM_COMMAND"), Strings{}); // posted, not yet taken
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 4"});
    EXPECT_EQ(Only("WM_INITMENUPOPUP"), Strings{"WM_INITMENUPOPUP 0"});
    DestroyMenu(popup);
}

TEST_F(TrackTest, TrackPopupMenuWithTheRightButtonAndTheMouse)
{
    HMENU popup = MakePopup();
    struct
    {
        UINT flags;
        int button;
        BOOL expected;
    } cases[] = {
        {TPM_RIGHTBUTTON, 1, 2}, // the right button chooses with TPM_RIGHTBUTTON
        {TPM_RIGHTBUTTON, 0, 2},
        {TPM_LEFTBUTTON, 0, 2},
        {TPM_LEFTBUTTON, 1, 0}, // without it the right button chooses nothing
    };
    for (const auto& c : cases)
    {
        Steps({[&]() { return Click(popup, 1, c.button); }});
        BOOL got = TrackPopupMenu(popup, c.flags | TPM_RETURNCMD, 200, 150, 0, m_frame, nullptr);
        EXPECT_EQ(got, c.expected) << c.flags << " " << c.button;
        w32::HarnessPumpUntilIdle();
        Take();
    }
    DestroyMenu(popup);
}

TEST_F(TrackTest, TrackPopupMenuPlacesTheMenuByItsAlignmentAndKeepsItOnScreen)
{
    HMENU popup = MakePopup();
    struct
    {
        const char* name;
        UINT flags;
        POINT at;
        std::function<void(const RECT&, const RECT&)> check; // window, screen
    } cases[] = {
        {"left top",
         TPM_LEFTALIGN | TPM_TOPALIGN,
         {100, 100},
         [](const RECT& r, const RECT&)
         {
             EXPECT_EQ(r.left, 100);
             EXPECT_EQ(r.top, 100);
         }},
        {"right bottom",
         TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
         {300, 300},
         [](const RECT& r, const RECT&)
         {
             EXPECT_EQ(r.right, 300);
             EXPECT_EQ(r.bottom, 300);
         }},
        {"centre",
         TPM_CENTERALIGN | TPM_VCENTERALIGN,
         {300, 200},
         [](const RECT& r, const RECT&)
         {
             EXPECT_LE(std::abs((r.left + r.right) / 2 - 300), 1);
             EXPECT_LE(std::abs((r.top + r.bottom) / 2 - 200), 1);
         }},
        {"flips at the bottom right corner",
         TPM_LEFTALIGN | TPM_TOPALIGN,
         {630, 470},
         [](const RECT& r, const RECT& s)
         {
             EXPECT_EQ(r.right, 630);
             EXPECT_EQ(r.bottom, 470);
             EXPECT_LE(r.right, s.right);
         }},
    };
    for (const auto& c : cases)
    {
        RECT window{};
        Steps({[&]()
               {
                   auto open = w32::GetOpenMenus();
                   if (!open.empty())
                       GetWindowRect(open.back().m_window, &window);
                   return false;
               }});
        TrackPopupMenu(popup, c.flags | TPM_RETURNCMD, c.at.x, c.at.y, 0, m_frame, nullptr);
        RECT screen{0, 0, 640, 480};
        c.check(window, screen);
        EXPECT_GT(window.right - window.left, 0) << c.name;
    }
    DestroyMenu(popup);
}

TEST_F(TrackTest, TrackPopupMenuWithNoNotifySendsNoMenuMessages)
{
    HMENU popup = MakePopup();
    w32::HarnessKeyPress('A');
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, 0, m_frame, nullptr),
              1);
    EXPECT_EQ(Only("WM_INIT"), Strings{});
    DestroyMenu(popup);
}

TEST_F(TrackTest, TrackPopupMenuRefusesBadArgumentsAndASecondLoop)
{
    HMENU popup = MakePopup();
    EXPECT_FALSE(TrackPopupMenu(nullptr, 0, 0, 0, 0, m_frame, nullptr));
    EXPECT_FALSE(TrackPopupMenu(popup, 0, 0, 0, 0, nullptr, nullptr));
    BOOL nested = -1;
    Reaction() = [&](HWND hwnd, UINT message, WPARAM, LPARAM)
    {
        if (message == WM_INITMENUPOPUP && nested == -1)
            nested = TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, hwnd, nullptr);
        return false;
    };
    w32::HarnessKeyPress(VK_ESCAPE);
    TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, m_frame, nullptr);
    EXPECT_EQ(nested, FALSE);
    DestroyMenu(popup);
}

TEST_F(TrackTest, DestroyingTheOpenMenuEndsTheLoop)
{
    HMENU popup = MakePopup();
    Reaction() = [&](HWND, UINT message, WPARAM, LPARAM)
    {
        if (message == WM_INITMENUPOPUP)
            PostMessageA(m_frame, WM_USER + 1, 0, 0);
        if (message == WM_USER + 1)
        {
            DestroyMenu(popup);
            return true;
        }
        return false;
    };
    w32::HarnessKeyPress(VK_DOWN);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, m_frame, nullptr), 0);
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_TRUE(w32::GetOpenMenus().empty());
    EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);
}

TEST_F(TrackTest, EndMenuClosesTheMenuFromInside)
{
    HMENU popup = MakePopup();
    EXPECT_FALSE(EndMenu());
    Reaction() = [&](HWND, UINT message, WPARAM, LPARAM)
    {
        if (message == WM_INITMENUPOPUP)
        {
            EXPECT_TRUE(EndMenu());
        }
        return false;
    };
    w32::HarnessKeyPress(VK_DOWN);
    w32::HarnessKeyPress(VK_RETURN);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, m_frame, nullptr), 0);
    DestroyMenu(popup);
}

} // namespace
