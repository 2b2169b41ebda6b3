#include "kiln/paint/dab_core.h"

#include "kiln/color/color_modes.h"

#include <gtest/gtest.h>

namespace
{

int Walk(CIntPoint p, int w, int h, int c, int r, CDabPiecePart parts[4])
{
    return CutDabTile(p, w, h, c, r, parts);
}

} // namespace

TEST(DabTileWalkTest, DabAcrossTheTopEdgeOfTheSecondColumn)
{
    CDabPiecePart parts[4];
    ASSERT_EQ(Walk(CIntPoint(130, -3), 20, 20, 0, 0, parts), 2);
    // A lies in row -1, outside any range; C is the painted part.
    EXPECT_EQ(parts[0].m_tile, CIntPoint(1, -1));
    EXPECT_EQ(parts[0].m_tileOrigin, CIntPoint(2, 125));
    EXPECT_EQ(parts[0].m_width, 20);
    EXPECT_EQ(parts[0].m_height, 3);
    EXPECT_EQ(parts[1].m_tile, CIntPoint(1, 0));
    EXPECT_EQ(parts[1].m_dabOrigin, CIntPoint(0, 3));
    EXPECT_EQ(parts[1].m_tileOrigin, CIntPoint(2, 0));
    EXPECT_EQ(parts[1].m_width, 20);
    EXPECT_EQ(parts[1].m_height, 17);
}

TEST(DabTileWalkTest, AlignedDabHasOnlyPartA)
{
    CDabPiecePart parts[4];
    ASSERT_EQ(Walk(CIntPoint(256, 128), 20, 20, 0, 0, parts), 1);
    EXPECT_EQ(parts[0].m_tile, CIntPoint(2, 1));
    EXPECT_EQ(parts[0].m_tileOrigin, CIntPoint(0, 0));
    EXPECT_EQ(parts[0].m_width, 20);
    EXPECT_EQ(parts[0].m_height, 20);
    // A whole-tile dab reaches the next tiles' edges, with nothing to paint there.
    int n = Walk(CIntPoint(256, 128), 128, 128, 0, 0, parts);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(parts[0].m_width, 128);
    EXPECT_EQ(parts[0].m_height, 128);
    for (int i = 1; i < n; ++i)
        EXPECT_TRUE(parts[i].m_width <= 0 || parts[i].m_height <= 0) << i;
}

TEST(DabTileWalkTest, DabWiderThanATileUsesTwoDabTilesPerRow)
{
    CDabPiecePart parts[4];
    // First dab tile: 118 pixels in tile 0, 10 in tile 1.
    ASSERT_EQ(Walk(CIntPoint(10, 10), 200, 20, 0, 0, parts), 2);
    EXPECT_EQ(parts[0].m_tile, CIntPoint(0, 0));
    EXPECT_EQ(parts[0].m_width, 118);
    EXPECT_EQ(parts[1].m_tile, CIntPoint(1, 0));
    EXPECT_EQ(parts[1].m_dabOrigin, CIntPoint(118, 0));
    EXPECT_EQ(parts[1].m_width, 10);
    // Second dab tile: the remaining 72 pixels start at column 10 of tile 1.
    ASSERT_EQ(Walk(CIntPoint(10, 10), 200, 20, 1, 0, parts), 2);
    EXPECT_EQ(parts[0].m_tile, CIntPoint(1, 0));
    EXPECT_EQ(parts[0].m_dabOrigin, CIntPoint(0, 0));
    EXPECT_EQ(parts[0].m_tileOrigin, CIntPoint(10, 10));
    EXPECT_EQ(parts[0].m_width, 72);
    EXPECT_LE(parts[1].m_width, 0);
}

TEST(DabTipsTest, TipCountIsClamped)
{
    EXPECT_EQ(ClampTipCount(40, 0), 32);
    EXPECT_EQ(ClampTipCount(32, 0), 32);
    EXPECT_EQ(ClampTipCount(3, 0), 3);
    EXPECT_EQ(ClampTipCount(0, 0), 1);
    EXPECT_EQ(ClampTipCount(-5, 0), 1);
    EXPECT_EQ(ClampTipCount(40, 1), 1);
}

TEST(DabPressureTest, PressureAboveTheMinimumIsRescaled)
{
    EXPECT_EQ(ScalePressure(16, 16, 1023, 1007), 0);
    EXPECT_EQ(ScalePressure(10, 16, 1023, 1007), 0);
    EXPECT_EQ(ScalePressure(1023, 16, 1023, 1007), 1023);
    EXPECT_EQ(ScalePressure(519, 16, 1023, 1007), 510);
    // No range: no pressure.
    EXPECT_EQ(ScalePressure(500, 16, 16, 0), 0);
}

TEST(DabSmudgeTest, BleedBytes)
{
    EXPECT_EQ(BleedByte(50), 127);
    EXPECT_EQ(BleedBaseWeight(50), 12);
    EXPECT_EQ(BleedByte(0), 0);
    EXPECT_EQ(BleedBaseWeight(0), 25);
    EXPECT_EQ(BleedByte(100), 255);
    EXPECT_EQ(BleedBaseWeight(100), 0);
    // Only the low 16 bits count.
    EXPECT_EQ(BleedByte(0x10000 + 50), 127);
    EXPECT_EQ(PercentByte(40), 102);
}

TEST(DabSmudgeTest, RgbMixOfTipCarriedAndAverage)
{
    std::uint16_t carried[4] = {100, 100, 100, 0};
    const std::uint16_t tip[4] = {200, 0, 0, 0};
    const std::uint16_t average[4] = {50, 60, 70, 0};
    MixCarriedColor(carried, tip, average, 127, 12, COLOR_MODE_RGB, 3);
    EXPECT_EQ(carried[0], 86);
    EXPECT_EQ(carried[1], 84);
    EXPECT_EQ(carried[2], 87);
    EXPECT_EQ(carried[3], 0);
}

TEST(DabSmudgeTest, DarkerCarriedColourWeighsMore)
{
    // min C = 20 below min A = 50: w = 255 + 30 x 127 x 10 / 255 = 404.
    std::uint16_t carried[4] = {20, 100, 100, 0};
    const std::uint16_t tip[4] = {200, 0, 0, 0};
    const std::uint16_t average[4] = {50, 60, 70, 0};
    MixCarriedColor(carried, tip, average, 127, 12, COLOR_MODE_RGB, 3);
    // (2400 + 8080 + 6350) / 543, (40400 + 7620) / 543, (40400 + 8890) / 543.
    EXPECT_EQ(carried[0], 30);
    EXPECT_EQ(carried[1], 88);
    EXPECT_EQ(carried[2], 90);
}

TEST(DabSmudgeTest, CmykMoreInkWeighsMore)
{
    // max C = 200 above max A = 100: w = 255 + 100 x 127 x 10 / 255 = 753.
    std::uint16_t carried[4] = {200, 0, 0, 0};
    const std::uint16_t tip[4] = {0, 0, 0, 0};
    const std::uint16_t average[4] = {100, 0, 0, 0};
    MixCarriedColor(carried, tip, average, 127, 12, COLOR_MODE_CMYK, 4);
    // (200 x 753 + 100 x 127) / 892.
    EXPECT_EQ(carried[0], 183);
}

TEST(DabBoundsTest, LevelBoundsScaleUpAndWidenToWholePixels)
{
    CIntRect r = StrokeBoundsAtLevel0(CRealRect(1.5, 2.25, 10.5, 20.75), 1);
    EXPECT_EQ(r, CIntRect(3, 4, 21, 42));
    EXPECT_EQ(StrokeBoundsAtLevel0(CRealRect(-0.5, 0.0, 3.0, 3.0), 0), CIntRect(-1, 0, 3, 3));
}

namespace
{

struct KernelCase
{
    const char* name;
    CDabPieceFacts facts;
    int kind;
    DabFamily family;
    DabGroup group;
    DabVariant variant;
};

} // namespace

TEST(DabKernelChoiceTest, DecisionTable)
{
    // paint mode, colour mode, mask mode, transparency, is transparency channel, restore,
    // stamp rect empty, mask, textured, inverted.
    const KernelCase cases[] = {
        {"brush rgb",
         {PAINT_BRUSH, COLOR_MODE_RGB, 0, 0, 0, 0, 0, 0, 0, 0},
         DAB_PAINTS_SCHEME,
         DAB_FAMILY_BRUSH,
         DAB_GROUP_COLOR,
         DAB_VARIANT_PLAIN},
        {"brush over transparency",
         {PAINT_BRUSH, COLOR_MODE_RGB, 0, 1, 0, 0, 0, 1, 1, 0},
         DAB_PAINTS_SCHEME,
         DAB_FAMILY_TRANSPARENCY_BRUSH,
         DAB_GROUP_COLOR,
         DAB_VARIANT_MASKED_TEXTURED},
        {"brush on the transparency channel",
         {PAINT_BRUSH, COLOR_MODE_CMYK, 0, 1, 1, 0, 0, 0, 0, 0},
         DAB_PAINTS_SCHEME,
         DAB_FAMILY_BRUSH,
         DAB_GROUP_CMYK,
         DAB_VARIANT_PLAIN},
        {"brush in quick mask",
         {PAINT_BRUSH, COLOR_MODE_RGB, 1, 1, 0, 0, 0, 0, 1, 1},
         DAB_PAINTS_SCHEME,
         DAB_FAMILY_BRUSH,
         DAB_GROUP_COLOR,
         DAB_VARIANT_INV_TEXTURED},
        {"indexed keeps the brush family",
         {PAINT_BRUSH, COLOR_MODE_INDEXED, 0, 1, 0, 0, 0, 0, 0, 0},
         DAB_PAINTS_SCHEME,
         DAB_FAMILY_BRUSH,
         DAB_GROUP_INDEXED,
         DAB_VARIANT_PLAIN},
        {"erase with restore",
         {PAINT_ERASE_FROM_UNDO, COLOR_MODE_GRAY, 0, 0, 0, 1, 0, 1, 0, 0},
         DAB_PAINTS_SCHEME,
         DAB_FAMILY_ERASE,
         DAB_GROUP_COLOR,
         DAB_VARIANT_MASKED},
        {"erase without restore",
         {PAINT_ERASE_FROM_UNDO, COLOR_MODE_RGB, 0, 0, 0, 0, 0, 0, 0, 0},
         DAB_PAINTS_NOTHING,
         DAB_FAMILY_BRUSH,
         DAB_GROUP_COLOR,
         DAB_VARIANT_PLAIN},
        {"mask brush grey",
         {PAINT_MASK_BRUSH, COLOR_MODE_GRAY, 1, 0, 0, 0, 0, 0, 0, 0},
         DAB_PAINTS_MASK_BRUSH,
         DAB_FAMILY_BRUSH,
         DAB_GROUP_COLOR,
         DAB_VARIANT_PLAIN},
        {"mask brush hls",
         {PAINT_MASK_BRUSH, COLOR_MODE_HLS, 1, 0, 0, 0, 0, 0, 0, 0},
         DAB_PAINTS_NOTHING,
         DAB_FAMILY_BRUSH,
         DAB_GROUP_COLOR,
         DAB_VARIANT_PLAIN},
        {"stamp",
         {PAINT_STAMP, COLOR_MODE_RGB, 0, 0, 0, 0, 0, 0, 1, 0},
         DAB_PAINTS_SCHEME,
         DAB_FAMILY_STAMP,
         DAB_GROUP_COLOR,
         DAB_VARIANT_TEXTURED},
        {"stamp with its source outside",
         {PAINT_STAMP, COLOR_MODE_RGB, 0, 0, 0, 0, 1, 0, 0, 0},
         DAB_PAINTS_NOTHING,
         DAB_FAMILY_BRUSH,
         DAB_GROUP_COLOR,
         DAB_VARIANT_PLAIN},
    };
    for (const KernelCase& c : cases)
    {
        CDabKernelChoice k = ChooseDabKernel(c.facts);
        EXPECT_EQ(k.m_kind, c.kind) << c.name;
        if (k.m_kind != DAB_PAINTS_SCHEME)
            continue;
        EXPECT_EQ(k.m_family, c.family) << c.name;
        EXPECT_EQ(k.m_group, c.group) << c.name;
        EXPECT_EQ(k.m_variant, c.variant) << c.name;
    }
}
