// Fakes of the neighbours a level asks, and small helpers to build and read levels.
#pragma once

#include "level_fakes.h"

#include "tile_test_support.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/tiles/tiled_image.h"

#include <memory>

using LevelPtr = std::unique_ptr<CTiledImage>;

// The colour fill of the image kernels as the level expects it: colour channels from the
// colour, further planes its grey value.
inline int FakeFillTileWithColor(CTiledImage* level, CIntPoint tile, const CColor* color)
{
    CTileStateStack* stack = level->GetTileStackAt(tile);
    if (!stack || !stack->EnsureAllPlanes())
        return 0;
    CTileChannelSet* state = stack->GetState(0);
    int n = GetModeChannelCount(state->GetColorMode());
    for (int i = 0; i < state->GetChannelCount(); ++i)
    {
        std::uint8_t value = i < n ? static_cast<std::uint8_t>(color->GetChannel(i) & 255)
                                   : ColorToGrayByte(state->GetColorMode(), *color);
        if (!state->GetPlane(i)->Fill(value))
            return 0;
    }
    return 1;
}

inline LevelPtr MakeLevel(int width, int height, int planes = 1, int mode = COLOR_MODE_GRAY,
                          int states = 2)
{
    LevelPtr level(new CTiledImage(width, height, planes, mode, CColor(), states));
    EXPECT_TRUE(level->IsValid());
    return level;
}

// The byte of channel c at a level pixel, current state.
inline int LevelPixel(CTiledImage* level, int x, int y, int c = 0)
{
    CTileChannelSet* state = level->GetState(x >> 7, y >> 7, 0);
    if (!state)
        return -1;
    CTile* plane = state->GetPlane(c);
    if (!plane)
        return 0;
    if (plane->IsSolid())
        return plane->GetSolidValue();
    if (!plane->Lock())
        return -1;
    int v = plane->GetPixel(x & 127, y & 127);
    plane->Unlock();
    return v;
}

inline void SetLevelPixel(CTiledImage* level, int x, int y, int c, std::uint8_t value)
{
    CTileStateStack* stack = level->GetTileStack(x >> 7, y >> 7);
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(stack->EnsurePlane(c));
    CTile* plane = stack->GetPlane(c);
    ASSERT_TRUE(plane->Lock());
    plane->SetPixel(x & 127, y & 127, value);
    plane->MarkDirty();
    plane->Unlock();
}

// Fills channel c of every pixel with f(x, y).
template <typename F>
void PaintLevel(CTiledImage* level, int c, F f)
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(level->GetWidth()));
    for (int y = 0; y < level->GetHeight(); ++y)
    {
        for (int x = 0; x < level->GetWidth(); ++x)
            row[x] = static_cast<std::uint8_t>(f(x, y));
        ASSERT_TRUE(level->PutRow(y, c, row.data()));
    }
}

class CLevelTest : public CTileMemoryTest
{
protected:
    void TearDown() override { CTileMemoryTest::TearDown(); }
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        g_levelFakes.Install();
    }
    long BudgetKB() const override { return (256 + 8) * 16; }
};
