#include "kiln/resources/shell_resources.h"

#include <gtest/gtest.h>

#include <map>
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
    const std::set<UINT> menuLess = {ID_MODIFY_CURVES, ID_MODIFY_EQUALIZE, ID_WINDOW_PATHS};
    std::set<std::pair<int, int>> keys;
    for (int i = 0; i < n; ++i)
    {
        EXPECT_TRUE(ids.count(entries[i].cmd) || menuLess.count(entries[i].cmd)) << entries[i].cmd;
        EXPECT_TRUE(keys.insert({entries[i].fVirt, entries[i].key}).second) << entries[i].cmd;
    }
    DestroyAcceleratorTable(table);
}

TEST_F(ShellResourcesTest, EveryItemAndShortcutHasOneNameAndNoIdTwo)
{
    std::size_t count = 0;
    const CResourceName* names = GetKilnCommandNames(&count);
    ASSERT_GT(count, 100u);
    std::map<unsigned, std::string> byId;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < count; ++i)
    {
        const CResourceName& n = names[i];
        EXPECT_TRUE(seen.insert(n.m_name).second) << n.m_name << " twice";
        ASSERT_LE(n.m_first, n.m_last) << n.m_name;
        for (unsigned id = n.m_first; id <= n.m_last; ++id)
        {
            auto [it, fresh] = byId.emplace(id, n.m_name);
            EXPECT_TRUE(fresh) << id << " is " << it->second << " and " << n.m_name;
        }
    }
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "AppMenu");
    std::set<UINT> items;
    CollectIds(bar, &items);
    DestroyMenu(bar);
    for (UINT id : items)
        EXPECT_TRUE(byId.count(id)) << "the item " << id << " has no name";
    std::size_t keys = 0;
    const ACCEL* accelerators = GetAppAccelerators(&keys);
    for (std::size_t i = 0; i < keys; ++i)
        EXPECT_TRUE(byId.count(accelerators[i].cmd)) << "the shortcut of " << accelerators[i].cmd;
    // The header's constants are the names' ids.
    EXPECT_EQ(byId[ID_FILE_NEW], "ID_FILE_NEW");
    EXPECT_EQ(byId[ID_HELP_ABOUT], "ID_HELP_ABOUT");
    EXPECT_EQ(byId[ID_MODIFY_CHANNEL_LAST], "ID_MODIFY_CHANNEL");
}

TEST_F(ShellResourcesTest, DialogTemplatesAreThere)
{
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_NE(FindResourceA(module, "CRASH_DIALOG", RT_DIALOG), nullptr);
    EXPECT_NE(FindResourceA(module, "FRONT_DIALOG", RT_DIALOG), nullptr);
}

} // namespace
