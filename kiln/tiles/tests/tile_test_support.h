// Fixtures of the tile tests: a running tile memory with its swap files in a scratch folder,
// the refusing heap installed, captured message boxes and pixel patterns.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/memory.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_hooks.h"

#include <win32.h>
#include <win32_harness.h>

#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/refusing_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

using kiln_test::CRefusingHeap;
using kiln_test::CScratchFolder;
using kiln_test::PixelOf;
using kiln_test::PixelsOf;

// Writes a pattern that no other seed gives into a tile and reads it back.
inline void FillPattern(CTile* tile, int seed)
{
    ASSERT_TRUE(tile->Lock());
    std::uint8_t* p = tile->GetData();
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        p[i] = static_cast<std::uint8_t>((i * 7 + seed * 13 + (i >> 7)) & 255);
    tile->MarkDirty();
    tile->Unlock();
}

inline bool HasPattern(CTile* tile, int seed)
{
    if (!tile->Lock())
        return false;
    const std::uint8_t* p = tile->GetData();
    bool same = true;
    for (int i = 0; i < TILE_BLOCK_BYTES && same; ++i)
        same = p[i] == static_cast<std::uint8_t>((i * 7 + seed * 13 + (i >> 7)) & 255);
    tile->Unlock();
    return same;
}

// A running tile memory in a scratch folder, the message boxes it shows collected.
class CTileMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessReset();
        w32::HarnessSetMessageBoxHook(
            [this](const w32::HarnessMessageBox& box)
            {
                m_boxes.push_back(box.m_text);
                return box.m_defaultButton;
            });
        CRefusingHeap::Install();
        ASSERT_FALSE(m_scratch.Path().empty());
        ASSERT_TRUE(BuildProductTable());
        ASSERT_TRUE(BuildUnitColorLists());
        if (StartsTileMemory())
        {
            ASSERT_TRUE(InitTileMemory(BudgetKB(), PrimaryPath().c_str(), PrimaryPath().c_str()));
        }
    }
    void TearDown() override
    {
        ShutdownTileMemory();
        FreeUnitColorLists();
        FreeProductTable();
        CRefusingHeap::Remove();
        g_tileAppHooks = CTileAppHooks{};
        g_objectLayerHooks = CObjectLayerHooks{};
        w32::HarnessReset();
    }

    // 64 blocks beside the eight work tiles.
    virtual long BudgetKB() const { return (64 + 8) * 16; }
    virtual bool StartsTileMemory() const { return true; }
    std::string PrimaryPath() const { return m_scratch.File("Kiln.swp"); }
    std::string PrivateFolder(const std::string& base) const
    {
        return base + "/kiln-" + std::to_string(geteuid());
    }

    CScratchFolder m_scratch;
    std::vector<std::string> m_boxes;
};
