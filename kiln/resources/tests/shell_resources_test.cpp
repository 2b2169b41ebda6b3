#include "kiln/resources/shell_resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

class ShellResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterShellResources(); }
};

std::string ItemText(HMENU menu, int position)
{
    char text[128] = "";
    GetMenuStringA(menu, position, text, sizeof(text), MF_BYPOSITION);
    return text;
}

void CollectIds(HMENU menu, std::set<UINT>* ids)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
    {
        if (HMENU sub = GetSubMenu(menu, i))
            CollectIds(sub, ids);
        else if (UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
            ids->insert(id);
    }
}

TEST_F(ShellResourcesTest, MenuBarHoldsTheEightMenusWithWindowAtItsPlace)
{
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "AppMenu");
    ASSERT_NE(bar, nullptr);
    const char* expected[] = {"&File",   "&Edit",    "&View",   "&Select",
                              "&Modify", "Effe&cts", "&Window", "&Help"};
    ASSERT_EQ(GetMenuItemCount(bar), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ItemText(bar, i), expected[i]) << i;
    EXPECT_EQ(ItemText(bar, WINDOW_MENU_POSITION), "&Window");
    DestroyMenu(bar);
}

TEST_F(ShellResourcesTest, AcceleratorsReachMenuCommandsOrTheKnownMenuLessOnes)
{
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "AppMenu");
    std::set<UINT> ids;
    CollectIds(bar, &ids);
    DestroyMenu(bar);
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), "AppAccel");
    ASSERT_NE(table, nullptr);
    ACCEL entries[64];
    int n = CopyAcceleratorTableA(table, entries, 64);
    ASSERT_GT(n, 30);
    const std::set<UINT> menuLess = {10956, 10958, 10409};
    std::set<std::pair<int, int>> keys;
    for (int i = 0; i < n; ++i)
    {
        EXPECT_TRUE(ids.count(entries[i].cmd) || menuLess.count(entries[i].cmd)) << entries[i].cmd;
        EXPECT_TRUE(keys.insert({entries[i].fVirt, entries[i].key}).second) << entries[i].cmd;
    }
    DestroyAcceleratorTable(table);
}

TEST_F(ShellResourcesTest, DialogTemplatesAreThere)
{
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_NE(FindResourceA(module, "CRASH_DIALOG", RT_DIALOG), nullptr);
    EXPECT_NE(FindResourceA(module, "FRONT_DIALOG", RT_DIALOG), nullptr);
}

} // namespace
