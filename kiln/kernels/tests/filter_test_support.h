// Fixtures of the filter kernel tests: padded tiles built from functions of the position, a
// context for a tile of a level, and direct computations to compare the kernels against.
#pragma once

#include "kiln/testing/kernel_test_support.h"

#include "kiln/kernels/noise_blur.h"
#include "kiln/tiles/padded_tile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using PaddedPtr = std::unique_ptr<CPaddedTile>;

// A padded tile of border 128 whose pixel (x, y) is f(x, y) for -128 <= x, y < 256.
inline PaddedPtr MakePadded(const std::function<int(int, int)>& f, int border = 128)
{
    PaddedPtr tile(new CPaddedTile(border));
    EXPECT_TRUE(tile->IsValid());
    for (int y = -border; y < TILE_SIZE + border; ++y)
        for (int x = -border; x < TILE_SIZE + border; ++x)
            *tile->GetPixelPtr(x, y) = static_cast<std::uint8_t>(f(x, y) & 255);
    return tile;
}

inline PaddedPtr MakeEmptyPadded(int border = 128)
{
    return MakePadded([](int, int) { return 0; }, border);
}

// A hash of the position that runs through all byte values.
inline int Noise(int x, int y)
{
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 255);
}

inline CFilterTileContext MakeContext(std::initializer_list<int> params, int level = 0,
                                      CIntPoint tile = CIntPoint(0, 0))
{
    CFilterTileContext c;
    int i = 0;
    for (int p : params)
        c.m_params[i++] = p;
    c.m_level = level;
    c.m_tilePos = tile;
    c.m_levelSize = CIntPoint(1024, 1024);
    return c;
}
