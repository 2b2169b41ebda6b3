// Pixels of tiles and levels read and written past the code under test, for the tests of the
// folders that build on the tiled image memory (they link kiln_tiles themselves).
#pragma once

#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiln_test
{

// Every pixel of a tile, resident or solid.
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

// One pixel of a tile, resident or solid; -1 when the tile cannot be locked.
inline int PixelOf(CTile* tile, int x, int y)
{
    if (tile->IsSolid())
        return tile->GetSolidValue();
    if (!tile->Lock())
        return -1;
    int v = tile->GetPixel(x, y);
    tile->Unlock();
    return v;
}

// Channel c (-1 the mask) of a level pixel in the current state: -1 when the tile cannot be
// had, 0 for a channel plane not made yet, -2 for a mask not made yet.
inline int LevelPixel(CTiledImage* level, int x, int y, int c = 0)
{
    CTileChannelSet* state = level->GetState(x >> 7, y >> 7, 0);
    if (!state)
        return -1;
    CTile* plane = c < 0 ? state->GetMaskPlane() : state->GetPlane(c);
    if (!plane)
        return c < 0 ? -2 : 0;
    return PixelOf(plane, x & 127, y & 127);
}

// Sets channel c of a level pixel in the current state, making the plane as needed.
inline void SetLevelPixel(CTiledImage* level, int x, int y, int c, int value)
{
    CTileStateStack* stack = level->GetTileStack(x >> 7, y >> 7);
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(stack->EnsurePlane(c));
    CTile* plane = stack->GetPlane(c);
    ASSERT_TRUE(plane->Lock());
    plane->SetPixel(x & 127, y & 127, static_cast<std::uint8_t>(value));
    plane->MarkDirty();
    plane->Unlock();
}

// Fills channel c of every pixel of a level with f(x, y), row by row through the level.
template <typename F>
void PaintLevel(CTiledImage* level, int c, F f)
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(level->GetWidth()));
    for (int y = 0; y < level->GetHeight(); ++y)
    {
        for (int x = 0; x < level->GetWidth(); ++x)
            row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(f(x, y));
        ASSERT_TRUE(level->PutRow(y, c, row.data()));
    }
}

} // namespace kiln_test
