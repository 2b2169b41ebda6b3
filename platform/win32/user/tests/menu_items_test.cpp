// Building menus and reading and changing their items.
#include <cstring>

#include "platform/win32/user/tests/menu_test_support.h"

using namespace menutest;

namespace
{

std::string Text(HMENU menu, UINT item, UINT flags)
{
    char buffer[64];
    int n = GetMenuStringA(menu, item, buffer, sizeof(buffer), flags);
    return std::string(buffer, static_cast<size_t>(n));
}

// File (New 101, Open 102, --, Recent > (One 111, Two 112)), Edit (Undo 201)
struct CSample
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    HMENU edit = CreatePopupMenu();

    CSample()
    {
        AppendMenuA(file, MF_STRING, 101, "&New\tCtrl+N");
        AppendMenuA(file, MF_STRING, 102, "&Open...");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(recent, MF_STRING, 111, "One");
        AppendMenuA(recent, MF_STRING, 112, "Two");
        AppendMenuA(file, MF_POPUP, (UINT_PTR)recent, "&Recent");
        AppendMenuA(edit, MF_STRING, 201, "&Undo");
        AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "&File");
        AppendMenuA(bar, MF_POPUP, (UINT_PTR)edit, "&Edit");
    }
    ~CSample() { DestroyMenu(bar); }
};

TEST_F(MenuTest, ItemsAreFoundByPositionAndByCommandThroughPopups)
{
    CSample s;
    EXPECT_EQ(GetMenuItemCount(s.bar), 2);
    EXPECT_EQ(GetMenuItemCount(s.file), 4);
    EXPECT_EQ(GetSubMenu(s.bar, 0), s.file);
    EXPECT_EQ(GetSubMenu(s.bar, 1), s.edit);
    EXPECT_EQ(GetSubMenu(s.file, 0), nullptr);
    EXPECT_EQ(GetSubMenu(s.bar, 2), nullptr);
    EXPECT_EQ(GetSubMenu(s.bar, -1), nullptr);
    EXPECT_EQ(GetMenuItemID(s.file, 1), 102u);
    EXPECT_EQ(GetMenuItemID(s.file, 3), static_cast<UINT>(-1)); // a pop-up
    EXPECT_EQ(GetMenuItemID(s.file, 9), static_cast<UINT>(-1));
    EXPECT_EQ(Text(s.bar, 112, MF_BYCOMMAND), "Two"); // two levels down
    EXPECT_EQ(Text(s.file, 0, MF_BYPOSITION), "&New\tCtrl+N");
    EXPECT_EQ(Text(s.bar, 1, MF_BYPOSITION), "&Edit");
    EXPECT_EQ(GetMenuStringA(s.bar, 999, nullptr, 0, MF_BYCOMMAND), 0);
    EXPECT_EQ(GetMenuStringA(s.file, 102, nullptr, 0, MF_BYCOMMAND), 8); // length without a buffer
}

TEST_F(MenuTest, MenuStringsAreCutWithoutSplittingACharacter)
{
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 1,
                "ab\xC3\xA9"
                "cd"); // "abécd"
    struct
    {
        int size;
        const char* expected;
    } cases[] = {{1, ""},
                 {3, "ab"},
                 {4, "ab"},
                 {5, "ab\xC3\xA9"},
                 {6, "ab\xC3\xA9"
                     "c"},
                 {7, "ab\xC3\xA9"
                     "cd"},
                 {64, "ab\xC3\xA9"
                      "cd"}};
    for (const auto& c : cases)
    {
        char buffer[64];
        std::memset(buffer, 'x', sizeof(buffer));
        int n = GetMenuStringA(m, 1, buffer, c.size, MF_BYCOMMAND);
        EXPECT_STREQ(buffer, c.expected) << c.size;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.size;
    }
    DestroyMenu(m);
}

TEST_F(MenuTest, InsertByPositionAndByCommandPutsTheItemBeforeItsTarget)
{
    CSample s;
    EXPECT_TRUE(InsertMenuA(s.file, 0, MF_BYPOSITION | MF_STRING, 100, "First"));
    EXPECT_TRUE(InsertMenuA(s.file, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 199, "Last"));
    EXPECT_TRUE(InsertMenuA(s.file, 77, MF_BYPOSITION | MF_STRING, 198, "Past the end"));
    // By command the item lands in the pop-up that holds the target, even from the bar.
    EXPECT_TRUE(InsertMenuA(s.bar, 112, MF_BYCOMMAND | MF_STRING, 110, "Zero"));
    EXPECT_FALSE(InsertMenuA(s.bar, 4242, MF_BYCOMMAND | MF_STRING, 1, "Nowhere"));
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(s.file); ++i)
        ids.push_back(GetMenuItemID(s.file, i));
    EXPECT_EQ(ids, (std::vector<UINT>{100, 101, 102, 0, static_cast<UINT>(-1), 199, 198}));
    EXPECT_EQ(GetMenuItemID(s.recent, 0), 111u);
    EXPECT_EQ(GetMenuItemID(s.recent, 1), 110u);
    EXPECT_EQ(GetMenuItemID(s.recent, 2), 112u);
}

TEST_F(MenuTest, CheckAndEnableReturnThePreviousStateAndGetMenuStateReportsIt)
{
    CSample s;
    EXPECT_EQ(CheckMenuItem(s.bar, 101, MF_BYCOMMAND | MF_CHECKED),
              static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(s.bar, 101, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(s.bar, 102, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(s.bar, 102, MF_BYCOMMAND | MF_DISABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(s.bar, 102, MF_BYCOMMAND | MF_GRAYED), MF_DISABLED);
    EXPECT_EQ(CheckMenuItem(s.bar, 4242, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_EQ(EnableMenuItem(s.bar, 4242, MF_BYCOMMAND | MF_GRAYED), -1);
    // A greyed plain item reports exactly MF_GRAYED, which is what the programs compare with.
    EXPECT_EQ(GetMenuState(s.bar, 102, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(s.bar, 101, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(s.file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    // A pop-up item: its item count in the high byte.
    EXPECT_EQ(GetMenuState(s.file, 3, MF_BYPOSITION), static_cast<UINT>((2 << 8) | MF_POPUP));
    EXPECT_EQ(GetMenuState(s.bar, 4242, MF_BYCOMMAND), static_cast<UINT>(-1));
    // By position the pop-up item itself is greyed, not its items.
    EnableMenuItem(s.bar, 0, MF_BYPOSITION | MF_GRAYED);
    EXPECT_EQ(GetMenuState(s.bar, 0, MF_BYPOSITION) & 0xFF,
              static_cast<UINT>(MF_POPUP | MF_GRAYED));
    EXPECT_EQ(GetMenuState(s.bar, 101, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
}

TEST_F(MenuTest, ModifyReplacesTheItemAndDestroysAPopupItNoLongerOpens)
{
    CSample s;
    CheckMenuItem(s.file, 101, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_TRUE(ModifyMenuA(s.bar, 101, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 150, "Renamed"));
    EXPECT_EQ(GetMenuItemID(s.file, 0), 150u);
    EXPECT_EQ(Text(s.file, 0, MF_BYPOSITION), "Renamed");
    EXPECT_EQ(GetMenuState(s.file, 0, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED)); // check gone
    EXPECT_TRUE(ModifyMenuA(s.file, 3, MF_BYPOSITION | MF_STRING, 160, "No longer a pop-up"));
    EXPECT_FALSE(IsMenu(s.recent));
    EXPECT_EQ(GetMenuItemID(s.file, 3), 160u);
    EXPECT_FALSE(ModifyMenuA(s.bar, 4242, MF_BYCOMMAND | MF_STRING, 1, "x"));
}

TEST_F(MenuTest, DeleteDestroysThePopupAndRemoveHandsItBack)
{
    struct
    {
        bool remove;
        bool popupSurvives;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases)
    {
        CSample s;
        BOOL ok =
            c.remove ? RemoveMenu(s.file, 3, MF_BYPOSITION) : DeleteMenu(s.file, 3, MF_BYPOSITION);
        EXPECT_TRUE(ok);
        EXPECT_EQ(GetMenuItemCount(s.file), 3);
        EXPECT_EQ(IsMenu(s.recent) != FALSE, c.popupSurvives);
        if (c.popupSurvives)
            DestroyMenu(s.recent);
        EXPECT_TRUE(DeleteMenu(s.bar, 201, MF_BYCOMMAND)); // by command, inside Edit
        EXPECT_EQ(GetMenuItemCount(s.edit), 0);
        EXPECT_FALSE(DeleteMenu(s.bar, 201, MF_BYCOMMAND));
        EXPECT_FALSE(RemoveMenu(s.file, 9, MF_BYPOSITION));
    }
}

TEST_F(MenuTest, DestroyMenuTakesEveryPopupWithIt)
{
    CSample s;
    HMENU bar = s.bar;
    EXPECT_TRUE(DestroyMenu(bar));
    for (HMENU m : {s.bar, s.file, s.recent, s.edit})
        EXPECT_FALSE(IsMenu(m));
    EXPECT_FALSE(DestroyMenu(bar));
    s.bar = CreateMenu(); // for the destructor
}

TEST_F(MenuTest, AMenuCannotHoldItselfOrAnAncestor)
{
    CSample s;
    EXPECT_FALSE(AppendMenuA(s.recent, MF_POPUP, (UINT_PTR)s.recent, "Self"));
    EXPECT_FALSE(AppendMenuA(s.recent, MF_POPUP, (UINT_PTR)s.file, "Parent"));
    EXPECT_FALSE(AppendMenuA(s.recent, MF_POPUP, (UINT_PTR)s.bar, "Grandparent"));
    EXPECT_FALSE(
        InsertMenuA(s.bar, 111, MF_BYCOMMAND | MF_POPUP, (UINT_PTR)s.file, "Loop by command"));
    EXPECT_FALSE(ModifyMenuA(s.recent, 0, MF_BYPOSITION | MF_POPUP, (UINT_PTR)s.bar, "Loop"));
    HMENU fresh = CreatePopupMenu();
    EXPECT_TRUE(AppendMenuA(s.recent, MF_POPUP, (UINT_PTR)fresh, "Fine"));
    // GetMenuState by command still ends (no loop to walk).
    EXPECT_EQ(GetMenuState(s.bar, 4242, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(MenuTest, BadHandlesAndBadItemKindsAreRefused)
{
    HMENU bogus = reinterpret_cast<HMENU>(0x1234);
    EXPECT_FALSE(IsMenu(bogus));
    EXPECT_FALSE(IsMenu(nullptr));
    EXPECT_EQ(GetMenuItemCount(bogus), -1);
    EXPECT_FALSE(AppendMenuA(bogus, MF_STRING, 1, "x"));
    EXPECT_FALSE(DestroyMenu(bogus));
    EXPECT_EQ(GetSubMenu(bogus, 0), nullptr);
    HMENU m = CreatePopupMenu();
    EXPECT_FALSE(AppendMenuA(m, MF_POPUP, (UINT_PTR)bogus, "No such pop-up"));
    EXPECT_FALSE(AppendMenuA(m, MF_BITMAP | MF_SEPARATOR, 1, nullptr));
    EXPECT_TRUE(AppendMenuA(m, MF_STRING, 5, nullptr)); // no text is an empty text
    char buffer[8] = "x";
    EXPECT_EQ(GetMenuStringA(m, 5, buffer, sizeof(buffer), MF_BYCOMMAND), 0);
    EXPECT_STREQ(buffer, "");
    DestroyMenu(m);
}

} // namespace
