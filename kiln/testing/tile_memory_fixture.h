// A running tile memory of the test's own for the tests of the folders that build on it (they
// link kiln_tiles themselves): its swap file in a scratch folder of the test's own, the refusing
// heap behind MemAlloc, the product table and unit colour lists built, and the message boxes the
// code under test shows collected. The tile memory is the current one from before the set-up
// until after the fixture's own members are gone.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/testing/tiles_test_services.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "platform/win32/testing/message_box_script.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace kiln_test
{

class CTileMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessReset();
        w32test::ScriptMessageBoxes(&m_boxes);
        CRefusingHeap::Install();
        ASSERT_FALSE(m_scratch.Path().empty());
        ASSERT_TRUE(m_tileMemory.BuildProductTable());
        ASSERT_TRUE(BuildUnitColorLists());
        if (StartsTileMemory())
        {
            ASSERT_TRUE(
                m_tileMemory.Init(BudgetKB(), PrimaryPath().c_str(), PrimaryPath().c_str()));
        }
    }
    void TearDown() override
    {
        m_tileMemory.Shutdown();
        FreeUnitColorLists();
        m_tileMemory.FreeProductTable();
        CRefusingHeap::Remove();
        InstallTestServices();
        w32::HarnessReset();
    }

    // 64 blocks beside the eight work tiles.
    virtual long BudgetKB() const { return (64 + 8) * 16; }
    virtual bool StartsTileMemory() const { return true; }
    std::string PrimaryPath() const { return m_scratch.File("Kiln.swp"); }
    // The private folder the swap files take below a base folder.
    std::string PrivateFolder(const std::string& base) const
    {
        return base + "/kiln-" + std::to_string(geteuid());
    }
    // The name this process gives its swap file for a configured name: "Kiln.swp" ->
    // "Kiln-<pid>.swp".
    static std::string ProcessSwapName(const std::string& name)
    {
        const std::size_t dot = name.rfind('.');
        const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
        const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
        return stem + "-" + std::to_string(getpid()) + extension;
    }

    CTileMemory m_tileMemory;
    CScratchFolder m_scratch;
    std::vector<std::string> m_boxes;
};

} // namespace kiln_test
