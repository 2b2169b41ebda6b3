// Menu and accelerator resources: well-formed ones load, malformed ones are refused whole.
#include <cstring>

#include "platform/win32/user/menu_model.h"
#include "platform/win32/user/tests/menu_test_support.h"

using namespace menutest;
using w32::MenuTemplateItem;

namespace
{

const MenuTemplateItem APP_MENU[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "&New\tCtrl+N", 101, 0},
    {1, "&Open...", 102, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "Ac&quire", 0, MF_POPUP},
    {2, "Source", 21, MF_GRAYED},
    {2, "Scanner", 22, MF_CHECKED},
    {1, "E&xit", 120, 0},
    {0, "&Edit", 0, MF_POPUP},
    {1, "&Undo", 201, MF_DISABLED},
    {0, "&Help", 0, MF_POPUP | MF_HELP},
    {1, "&About", 301, 0},
};

std::string Text(HMENU menu, int position)
{
    char buffer[64];
    GetMenuStringA(menu, static_cast<UINT>(position), buffer, sizeof(buffer), MF_BYPOSITION);
    return buffer;
}

TEST_F(MenuTest, LoadMenuBuildsTheNestedMenusOfATemplate)
{
    w32::RegisterMenu(nullptr, "AppMenu", APP_MENU, std::size(APP_MENU));
    HMENU bar = LoadMenuA(nullptr, "appmenu"); // names compare without case
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(Text(bar, 0), "&File");
    // A pop-up's state: its item count in the high byte, flags in the low byte.
    EXPECT_EQ(GetMenuState(bar, 2, MF_BYPOSITION), static_cast<UINT>((1 << 8) | MF_POPUP));
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(GetMenuItemID(file, 0), 101u);
    EXPECT_EQ(Text(file, 0), "&New\tCtrl+N");
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    HMENU acquire = GetSubMenu(file, 3);
    ASSERT_TRUE(acquire);
    EXPECT_EQ(GetMenuItemCount(acquire), 2);
    EXPECT_EQ(GetMenuState(bar, 21, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(bar, 22, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuItemID(file, 4), 120u); // back up one level after the pop-up
    EXPECT_EQ(GetMenuState(bar, 201, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 2), 0), 301u);
    // Each load is a menu of its own.
    HMENU second = LoadMenuA(nullptr, "AppMenu");
    EXPECT_NE(second, bar);
    DestroyMenu(second);
    DestroyMenu(bar);
}

TEST_F(MenuTest, LoadMenuFindsResourcesByNumberToo)
{
    w32::RegisterMenu(nullptr, MAKEINTRESOURCEA(133), APP_MENU, 4);
    HMENU m = LoadMenuA(nullptr, MAKEINTRESOURCEA(133));
    ASSERT_TRUE(m);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(m, 0)), 3);
    DestroyMenu(m);
    HMENU same = LoadMenuA(nullptr, "#133");
    EXPECT_TRUE(same);
    DestroyMenu(same);
    EXPECT_EQ(LoadMenuA(nullptr, "NoSuchMenu"), nullptr);
    EXPECT_EQ(LoadMenuA(nullptr, nullptr), nullptr);
}

TEST_F(MenuTest, MalformedMenuTemplatesLoadNothingAndLeaveNothingBehind)
{
    static const MenuTemplateItem skipsALevel[] = {{0, "&File", 0, MF_POPUP}, {2, "Deep", 1, 0}};
    static const MenuTemplateItem belowAPlainItem[] = {{0, "Plain", 5, 0}, {1, "Child", 1, 0}};
    static const MenuTemplateItem startsDeep[] = {{1, "Child", 1, 0}};
    static const MenuTemplateItem negative[] = {{-1, "Child", 1, 0}};
    static const MenuTemplateItem unknownFlag[] = {{0, "x", 1, 0x00010000}};
    static const MenuTemplateItem popupSeparator[] = {{0, "x", 0, MF_POPUP | MF_SEPARATOR}};
    static MenuTemplateItem tooDeep[40];
    for (int i = 0; i < 40; ++i)
        tooDeep[i] = MenuTemplateItem{i, "Level", 0, MF_POPUP};
    struct
    {
        const char* name;
        const MenuTemplateItem* items;
        size_t count;
    } cases[] = {
        {"SkipsALevel", skipsALevel, std::size(skipsALevel)},
        {"BelowAPlainItem", belowAPlainItem, std::size(belowAPlainItem)},
        {"StartsDeep", startsDeep, std::size(startsDeep)},
        {"Negative", negative, std::size(negative)},
        {"UnknownFlag", unknownFlag, std::size(unknownFlag)},
        {"PopupSeparator", popupSeparator, std::size(popupSeparator)},
        {"TooDeep", tooDeep, std::size(tooDeep)},
        {"Empty", APP_MENU, 0},
    };
    size_t before = w32::CMenuTable::Get().Count();
    for (const auto& c : cases)
    {
        w32::RegisterMenu(nullptr, c.name, c.items, c.count);
        EXPECT_EQ(LoadMenuA(nullptr, c.name), nullptr) << c.name;
    }
    // A size that is no whole number of items.
    static const char bytes[sizeof(MenuTemplateItem) + 3] = {};
    w32::RegisterResource(nullptr, RT_MENU, "Ragged", bytes, sizeof(bytes));
    EXPECT_EQ(LoadMenuA(nullptr, "Ragged"), nullptr);
    EXPECT_EQ(w32::CMenuTable::Get().Count(), before);
}

const ACCEL APP_ACCEL[] = {
    {FVIRTKEY | FCONTROL, 'N', 101},
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', 103},
    {FVIRTKEY, VK_F5, 500},
    {0, '?', 600},
};

TEST_F(MenuTest, AcceleratorResourcesLoadAndCopyBack)
{
    w32::RegisterAccelerators(nullptr, "AppAccel", APP_ACCEL, std::size(APP_ACCEL));
    HACCEL table = LoadAcceleratorsA(nullptr, "APPACCEL");
    ASSERT_TRUE(table);
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 4);
    ACCEL copy[8]{};
    EXPECT_EQ(CopyAcceleratorTableA(table, copy, 2), 2);
    EXPECT_EQ(copy[1].cmd, 103);
    EXPECT_EQ(copy[1].fVirt, FVIRTKEY | FCONTROL | FSHIFT);
    EXPECT_EQ(copy[2].cmd, 0); // not copied past the count
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 0);
}

TEST_F(MenuTest, MalformedAcceleratorResourcesAreRefused)
{
    static const ACCEL badFlag[] = {{0x40, 'A', 1}};
    static const ACCEL endMark[] = {{FVIRTKEY | 0x80, 'A', 1}};
    static const char ragged[sizeof(ACCEL) + 1] = {};
    w32::RegisterAccelerators(nullptr, "BadFlag", badFlag, 1);
    w32::RegisterAccelerators(nullptr, "EndMark", endMark, 1);
    w32::RegisterAccelerators(nullptr, "Empty", APP_ACCEL, 0);
    w32::RegisterResource(nullptr, RT_ACCELERATOR, "Ragged", ragged, sizeof(ragged));
    EXPECT_EQ(LoadAcceleratorsA(nullptr, "BadFlag"), nullptr);
    EXPECT_EQ(LoadAcceleratorsA(nullptr, "Empty"), nullptr);
    EXPECT_EQ(LoadAcceleratorsA(nullptr, "Ragged"), nullptr);
    EXPECT_EQ(LoadAcceleratorsA(nullptr, "Missing"), nullptr);
    // The end mark of compiled tables is taken and dropped.
    HACCEL t = LoadAcceleratorsA(nullptr, "EndMark");
    ASSERT_TRUE(t);
    ACCEL back{};
    CopyAcceleratorTableA(t, &back, 1);
    EXPECT_EQ(back.fVirt, FVIRTKEY);
    DestroyAcceleratorTable(t);
    ACCEL one = {FVIRTKEY, 'A', 1};
    EXPECT_EQ(CreateAcceleratorTableA(nullptr, 1), nullptr);
    EXPECT_EQ(CreateAcceleratorTableA(&one, 0), nullptr);
    HACCEL made = CreateAcceleratorTableA(&one, 1);
    EXPECT_TRUE(made);
    DestroyAcceleratorTable(made);
}

} // namespace
