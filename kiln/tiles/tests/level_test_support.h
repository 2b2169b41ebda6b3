// Fakes of the neighbours a level asks, and small helpers to build and read levels.
#pragma once

#include "level_fakes.h"

#include "tile_test_support.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tiles/tiled_image.h"

#include <memory>

using LevelPtr = std::unique_ptr<CTiledImage>;
using kiln_test::LevelPixel;
using kiln_test::PaintLevel;
using kiln_test::SetLevelPixel;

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
