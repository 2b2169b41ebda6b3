#include <gtest/gtest.h>

#include "kiln/palettes/mask_palette.h"
#include "kiln/testing/palette_host.h"

TEST(MaskPaletteTest, Builds)
{
    CMaskPalette palette(10408);
    EXPECT_TRUE(palette.IsReady());
}
