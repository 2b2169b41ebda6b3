// Fixtures of the compositing and tone kernel tests: a running tile memory, and tiles built from
// patterns, values or functions of the pixel position.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/memory.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/tile_memory_fixture.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A tile handed back to the tile memory when the test drops it.
struct CTileDeleter
{
    void operator()(CTile* tile) const
    {
        if (tile)
            tile->Delete(1);
    }
};
using TilePtr = std::unique_ptr<CTile, CTileDeleter>;
using kiln_test::PixelOf;
using kiln_test::PixelsOf;

inline TilePtr MakeSolidTile(std::uint8_t value)
{
    TilePtr tile(new CTile);
    tile->MakeSolid(value);
    return tile;
}

// A tile whose pixel (x, y) is f(x, y), held in pixels even when every value is equal.
inline TilePtr MakeTile(const std::function<int(int, int)>& f)
{
    TilePtr tile(new CTile);
    EXPECT_TRUE(tile->Lock());
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            tile->SetPixel(x, y, static_cast<std::uint8_t>(f(x, y) & 255));
    tile->MarkDirty();
    tile->Unlock();
    return tile;
}

// Values that run through all 256 bytes in a different order for each seed.
inline TilePtr MakePatternTile(int seed)
{
    return MakeTile([seed](int x, int y)
                    { return (x * (seed * 2 + 1) + y * 7 + seed * 31) & 255; });
}

inline int T(int a, int b)
{
    return a * b / 255;
}

// The tile memory running with a budget of 4 MB.
class CKernelTest : public kiln_test::CTileMemoryTest
{
protected:
    long BudgetKB() const override { return 4096; }
};
