// Fixtures of the tile tests: a scratch folder, a heap that refuses on demand, a running tile
// memory with its swap files in the scratch folder, captured message boxes and pixel patterns.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/memory.h"
#include "kiln/testing/engine_services.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_services.h"

#include <win32.h>
#include <win32_harness.h>

#include "kiln/tiles/tests/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

// The heap behind MemAlloc, refusing while armed: every request, or only those of one size.
class CRefusingHeap
{
public:
    static void Install() { SetMemoryHeap(&Allocate, &Release); }
    static void Remove()
    {
        Disarm();
        SetMemoryHeap(nullptr, nullptr);
    }
    static void ArmAll() { s_mode = 1; }
    static void ArmSize(std::size_t size)
    {
        s_mode = 2;
        s_size = size;
    }
    // Refuses the next n requests of any size.
    static void ArmCount(int n)
    {
        s_mode = 3;
        s_count = n;
    }
    static void Disarm() { s_mode = 0; }
    static int Refusals() { return s_refusals; }

private:
    static void* Allocate(std::size_t size)
    {
        bool refuse =
            s_mode == 1 || (s_mode == 2 && size == s_size) || (s_mode == 3 && s_count > 0);
        if (s_mode == 3 && s_count > 0)
            --s_count;
        if (refuse)
        {
            ++s_refusals;
            return nullptr;
        }
        return std::malloc(size ? size : 1);
    }
    static void Release(void* block) { std::free(block); }

    static inline int s_mode = 0;
    static inline std::size_t s_size = 0;
    static inline int s_count = 0;
    static inline int s_refusals = 0;
};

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

// Every pixel of a tile, resident or solid, as a vector.
inline std::vector<std::uint8_t> PixelsOf(CTile* tile)
{
    std::vector<std::uint8_t> pixels(TILE_BLOCK_BYTES, 0);
    if (tile->IsSolid())
    {
        std::fill(pixels.begin(), pixels.end(), tile->GetSolidValue());
    }
    else if (tile->Lock())
    {
        std::copy(tile->GetData(), tile->GetData() + TILE_BLOCK_BYTES, pixels.begin());
        tile->Unlock();
    }
    return pixels;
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
        kiln_test::InstallTestServices();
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
