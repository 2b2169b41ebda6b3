#include "kiln/plugins/host_component_registration.h"

#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/filter_menu.h"
#include "kiln/plugins/tests/plugin_host_stand_in.h"
#include "kiln/testing/tile_memory_fixture.h"

#include <win32.h>

#include <gtest/gtest.h>

namespace
{

class PlugInListsReleaseTest : public kiln_test::CTileMemoryTest
{
protected:
    bool StartsTileMemory() const override { return false; }
};

TEST_F(PlugInListsReleaseTest, ReleasingThePlugInListsFreesTheEffectsCommandMap)
{
    kiln_test::CPlugInHostStandIn host;
    kiln_test::CInstalledPlugInHost installed(&host);
    CFilterCategoryList registry;
    g_filterRegistry.Install(&registry);
    ASSERT_TRUE(registry.AddComponentFilter("Distort", "Ripple", nullptr));
    HMENU menuBar = CreateMenu();
    ASSERT_NE(menuBar, nullptr);
    BuildEffectsMenu(menuBar);
    int category = -1;
    int index = -1;
    ASSERT_TRUE(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID, &category, &index));
    EXPECT_EQ(category, 0);
    EXPECT_EQ(index, 0);

    ReleasePlugInLists();
    EXPECT_FALSE(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID, &category, &index));
    ReleasePlugInLists(); // a second release finds nothing to free

    DestroyMenu(menuBar);
    g_filterRegistry.Remove();
}

} // namespace
