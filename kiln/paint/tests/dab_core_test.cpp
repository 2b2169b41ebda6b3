#include "kiln/paint/dab_core.h"

#include "kiln/color/color_modes.h"

#include <gtest/gtest.h>

TEST(DabTileWalkTest, DabAcrossTheTopEdgeOfTheSecondColumn)
{
    CDabPiecePart parts[4];
    ASSERT_EQ(CutDabTile(CIntPoint(130, -3), 20, 20, 0, 0, parts), 2);
    // A lies in row -1, outside any range; C is the painted part.
    EXPECT_EQ(parts[0].m_tile, CIntPoint(1, -1));
    EXPECT_EQ(parts[0].m_tileOrigin, CIntPoint(2, 125));
    EXPECT_EQ(parts[1].m_tile, CIntPoint(1, 0));
    EXPECT_EQ(parts[1].m_dabOrigin, CIntPoint(0, 3));
    EXPECT_EQ(parts[1].m_tileOrigin, CIntPoint(2, 0));
    EXPECT_EQ(parts[1].m_width, 20);
    EXPECT_EQ(parts[1].m_height, 17);
}
