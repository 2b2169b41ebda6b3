// Fixtures of the tile tests: the shared running tile memory, and pixel patterns.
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

#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/testing/tile_memory_fixture.h"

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

using kiln_test::CTileMemoryTest;
