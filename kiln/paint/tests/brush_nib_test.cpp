#include "kiln/paint/brush_nib.h"

#include "kiln/foundation/matrix.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/dab_cache.h"
#include "kiln/testing/tile_memory_fixture.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/tiles/tile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

class FalloffTest : public ::testing::Test
{
protected:
    void SetUp() override { BuildFalloffTable(); }
};

TEST_F(FalloffTest, TellingValues)
{
    const struct
    {
        int index;
        int value;
    } cases[] = {{0, 255}, {1, 250}, {64, 82}, {128, 26}, {192, 8}, {255, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(g_falloffTable[c.index], c.value) << "entry " << c.index;
}

TEST_F(FalloffTest, HardRoundDabOfRadiusTwoAndAHalf)
{
    EXPECT_EQ(RoundDabCoverage(2.5, 0.0, 2.5, 0.0, 1), 255);
    EXPECT_EQ(RoundDabCoverage(3.0, 0.0, 2.5, 0.0, 1), 128);
    EXPECT_EQ(RoundDabCoverage(0.0, 3.6, 2.5, 0.0, 1), 0);
    // The same in 1/16 pixel.
    EXPECT_EQ(RoundDabCoverageFixed(40, 0, 40, 0, 1), 255);
    EXPECT_EQ(RoundDabCoverageFixed(48, 0, 40, 0, 1), 128);
    EXPECT_EQ(RoundDabCoverageFixed(0, 58, 40, 0, 1), 0);
}

TEST_F(FalloffTest, FullySoftRoundDabFollowsTheFalloffFromTheCentre)
{
    // s = 1: no core, t = d^2 / (r + 1)^2 x 255.
    EXPECT_EQ(RoundDabCoverage(0.0, 0.0, 4.0, 1.0, 1), 255);
    EXPECT_EQ(RoundDabCoverage(2.5, 0.0, 4.0, 1.0, 1), g_falloffTable[63]);
    EXPECT_EQ(RoundDabCoverage(2.5, 0.0, 4.0, 1.0, 0), 255 - 63);
    EXPECT_EQ(RoundDabCoverage(5.01, 0.0, 4.0, 1.0, 1), 0);
    EXPECT_EQ(RoundDabCoverageFixed(40, 0, 64, 256, 1), g_falloffTable[63]);
}

TEST_F(FalloffTest, SquareDabs)
{
    EXPECT_EQ(SquareDabCoverage(2.0, -2.0, 2.0, 0.0), 255);
    EXPECT_EQ(SquareDabCoverage(2.5, 0.0, 2.0, 0.0), 128);
    EXPECT_EQ(SquareDabCoverage(0.0, -2.5, 2.0, 0.0), 128);
    EXPECT_EQ(SquareDabCoverage(3.1, 0.0, 2.0, 0.0), 0);
    // Soft: a linear ramp from (1 - s) r to r, nothing beyond r.
    EXPECT_EQ(SquareDabCoverage(1.0, 0.0, 2.0, 0.5), 255);
    EXPECT_EQ(SquareDabCoverage(1.5, 0.0, 2.0, 0.5), 127);
    EXPECT_EQ(SquareDabCoverage(2.2, 0.0, 2.0, 0.5), 0);
    EXPECT_EQ(SquareDabCoverageFixed(24, 0, 32, 128), 128);
    EXPECT_EQ(SquareDabCoverageFixed(40, 0, 32, 0), 128);
    EXPECT_EQ(SquareDabCoverageFixed(0, 49, 32, 0), 0);
}

// On the pixel-centre grid the cells are sampled at (multiples of 1/2 pixel): the round dab's
// linear ramp agrees within 1; through the falloff table one index step apart; the soft square's
// inner edge is truncated to 1/16 pixel in fixed point, which moves its ramp a little.
TEST_F(FalloffTest, FixedAndDoubleAgreeOnThePixelGrid)
{
    const double radii[] = {0.0, 2.5, 7.0, 20.25, 60.0};
    const double softness[] = {0.0, 0.3, 1.0};
    int worstRound = 0;
    int worstFalloff = 0;
    int worstSquare = 0;
    for (double r : radii)
        for (double s : softness)
            for (int dy = -1000; dy <= 1000; dy += 8)
                for (int dx = -1000; dx <= 1000; dx += 8)
                {
                    const int r16 = static_cast<int>(16 * r);
                    const int s8 = static_cast<int>(s * 256);
                    const double x = dx / 16.0;
                    const double y = dy / 16.0;
                    const double rr = r16 / 16.0;
                    const double ss = s8 / 256.0;
                    worstRound =
                        std::max(worstRound, std::abs(RoundDabCoverage(x, y, rr, ss, 0) -
                                                      RoundDabCoverageFixed(dx, dy, r16, s8, 0)));
                    worstFalloff =
                        std::max(worstFalloff, std::abs(RoundDabCoverage(x, y, rr, ss, 1) -
                                                        RoundDabCoverageFixed(dx, dy, r16, s8, 1)));
                    worstSquare =
                        std::max(worstSquare, std::abs(SquareDabCoverage(x, y, rr, ss) -
                                                       SquareDabCoverageFixed(dx, dy, r16, s8)));
                }
    EXPECT_LE(worstRound, 1);
    EXPECT_LE(worstFalloff, 5); // g_falloffTable[0] - g_falloffTable[1]
    EXPECT_LE(worstSquare, 5);
}

TEST(VariantFactorTest, FiveSizesWithMinimumTwenty)
{
    const double expected[] = {1.0, 0.2 + 0.8 * std::pow(0.75, 1.5), 0.2 + 0.8 * std::pow(0.5, 1.5),
                               0.2 + 0.8 * std::pow(0.25, 1.5), 0.2};
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(VariantSizeFactor(k, 5, 20), expected[k]) << "variant " << k;
    EXPECT_DOUBLE_EQ(VariantSizeFactor(3, 1, 20), 1.0);
}

TEST(VariantFactorTest, MinimumSizeZeroStillLeavesOnePercent)
{
    EXPECT_DOUBLE_EQ(VariantSizeFactor(4, 5, 0), MIN_VARIANT_FACTOR);
}

CBrushDescriptor RoundBrush(int size)
{
    CBrushDescriptor d;
    d.SetParam(BRUSH_PARAM_SHAPE, 0);
    d.SetParam(BRUSH_PARAM_ANTI_ALIASING, 1);
    d.SetParam(BRUSH_PARAM_SIZE, size);
    d.SetParam(BRUSH_PARAM_MIN_SIZE, 100);
    d.SetParam(BRUSH_PARAM_ASPECT, 100);
    d.SetParam(BRUSH_PARAM_NUM_SIZES, 1);
    d.SetParam(BRUSH_PARAM_OPACITY, 100);
    d.SetParam(BRUSH_PARAM_SPACING, 15);
    d.SetParam(BRUSH_PARAM_CONCENTRATION, 100);
    return d;
}

std::vector<int> CellRow(CTile* tile, int y, int n)
{
    std::vector<int> row;
    EXPECT_TRUE(tile->Lock());
    for (int x = 0; x < n; ++x)
        row.push_back(tile->GetPixel(x, y));
    tile->Unlock();
    return row;
}

bool IsAllZero(CTile* tile)
{
    if (tile->IsSolid())
        return tile->GetSolidValue() == 0;
    EXPECT_TRUE(tile->Lock());
    bool zero = true;
    for (int y = 0; y < TILE_SIZE && zero; ++y)
        for (int x = 0; x < TILE_SIZE && zero; ++x)
            zero = tile->GetPixel(x, y) == 0;
    tile->Unlock();
    return zero;
}

class DabCacheTest : public kiln_test::CTileMemoryTest
{
protected:
    long BudgetKB() const override { return 2048; }
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        BuildFalloffTable();
    }
};

TEST_F(DabCacheTest, SizeSixRoundAntiAliasedAtItsOwnLevel)
{
    const CBrushDescriptor d = RoundBrush(6);
    CDabCache cache(&d, 0, 1, 1);
    ASSERT_TRUE(cache.IsValid());
    EXPECT_EQ(cache.GetAreaSize(0), CIntPoint(8, 8));
    EXPECT_EQ(cache.GetTileGrid(0), CIntPoint(1, 1));
    EXPECT_EQ(cache.GetCellCount(), 1);
    ASSERT_TRUE(cache.EnsureLevel(0));
    // Radius 2 around (4, 4): the rim pixel at 2.5 pixels is 255 - trunc(0.5495 x 255).
    const std::vector<int> expected = {0, 115, 255, 255, 255, 255, 115, 0};
    EXPECT_EQ(CellRow(cache.GetTile(0, 0, 0, 0), 4, 8), expected);
    EXPECT_EQ(CellRow(cache.GetTile(0, 0, 0, 0), 0, 8), std::vector<int>(8, 0));
}

TEST_F(DabCacheTest, LargeDabSpansCellsAndLeavesTheOutsideZero)
{
    const CBrushDescriptor d = RoundBrush(200);
    CDabCache cache(&d, 0, 1, 1);
    EXPECT_EQ(cache.GetAreaSize(0), CIntPoint(202, 202));
    EXPECT_EQ(cache.GetTileGrid(0), CIntPoint(2, 2));
    ASSERT_TRUE(cache.EnsureLevel(0));
    CTile* last = cache.GetTile(0, 1, 1, 0);
    ASSERT_TRUE(last->Lock());
    EXPECT_EQ(last->GetPixel(101 - 128 + 74, 101 - 128 + 74), 0);
    EXPECT_EQ(last->GetPixel(0, 0), 255);
    EXPECT_EQ(last->GetPixel(100, 100), 0); // beyond the area
    last->Unlock();
}

TEST_F(DabCacheTest, SizeVariantsShrinkTheDab)
{
    CBrushDescriptor d = RoundBrush(40);
    d.SetParam(BRUSH_PARAM_NUM_SIZES, 5);
    d.SetParam(BRUSH_PARAM_MIN_SIZE, 20);
    d.SetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE, 100);
    CDabCache cache(&d, 0, 1, 1);
    EXPECT_EQ(cache.GetVariantCount(), 5);
    EXPECT_EQ(cache.GetCellCountAtLevel(0), 5);
    const CMatrix2x2 m = cache.GetVariantTransform(4);
    EXPECT_NEAR(m.a11, 0.2, 1e-12);
    EXPECT_NEAR(m.a22, 0.2, 1e-12);
    ASSERT_TRUE(cache.EnsureLevel(0));
    // The centre row: the full dab reaches 2 px from the border, the smallest only its middle.
    const std::vector<int> full = CellRow(cache.GetTile(0, 0, 0, 0), 21, 42);
    const std::vector<int> small = CellRow(cache.GetTile(0, 0, 0, 4), 21, 42);
    EXPECT_EQ(full[3], 255);
    EXPECT_EQ(small[3], 0);
    EXPECT_EQ(small[21], 255);
    EXPECT_EQ(small[12], 0);
}

TEST_F(DabCacheTest, AngleOnlyVariantsRotateInASquareArea)
{
    CBrushDescriptor d = RoundBrush(20);
    d.SetParam(BRUSH_PARAM_ASPECT, 50);
    d.SetParam(BRUSH_PARAM_NUM_SIZES, 3);
    d.SetDynamics(DYN_TARGET_ANGLE, DYN_SOURCE_RANDOM, 100);
    EXPECT_EQ(d.GetFootprint(0).x, d.GetFootprint(0).y);
    CDabCache cache(&d, 0, 1, 1);
    const CIntPoint area = cache.GetAreaSize(0);
    EXPECT_EQ(area.x, area.y);
    // Variant 1 turns the squashed dab by -pi/2: its columns are variant 0's rows.
    const CMatrix2x2 m = cache.GetVariantTransform(1);
    EXPECT_NEAR(m.a11, 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(m.a12), 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(m.a21), 1.0, 1e-12);
    ASSERT_TRUE(cache.EnsureLevel(0));
    CTile* upright = cache.GetTile(0, 0, 0, 0);
    CTile* turned = cache.GetTile(0, 0, 0, 1);
    ASSERT_TRUE(upright->Lock());
    ASSERT_TRUE(turned->Lock());
    int differences = 0;
    for (int y = 0; y < area.y; ++y)
        for (int x = 0; x < area.x; ++x)
            differences += std::abs(upright->GetPixel(x, y) - turned->GetPixel(y, x)) > 2;
    EXPECT_EQ(differences, 0);
    // Wide and low: the top row is empty upright, the left column empty turned.
    EXPECT_EQ(upright->GetPixel(area.x / 2, 3), 0);
    EXPECT_EQ(upright->GetPixel(3, area.y / 2), 255);
    turned->Unlock();
    upright->Unlock();
}

TEST_F(DabCacheTest, ShapeTwoGivesEmptyCells)
{
    CBrushDescriptor d = RoundBrush(10);
    d.SetParam(BRUSH_PARAM_SHAPE, 2);
    CDabCache cache(&d, 0, 1, 1);
    ASSERT_TRUE(cache.EnsureLevel(0));
    EXPECT_TRUE(IsAllZero(cache.GetTile(0, 0, 0, 0)));
}

TEST_F(DabCacheTest, SingularTransformsGiveEmptyDabs)
{
    // Aspect 0 squashes the dab to a line; an object transform of zeros to a point.
    CBrushDescriptor squashed = RoundBrush(10);
    squashed.SetParam(BRUSH_PARAM_ASPECT, 0);
    CBrushDescriptor collapsed = RoundBrush(10);
    collapsed.SetTransform(CMatrix2x2(0.0, 0.0, 0.0, 0.0));
    for (const CBrushDescriptor* d : {&squashed, &collapsed})
    {
        CDabCache cache(d, 30, 1, 1);
        ASSERT_TRUE(cache.EnsureLevel(0));
        EXPECT_TRUE(IsAllZero(cache.GetTile(0, 0, 0, 0)));
    }
}

TEST_F(DabCacheTest, MinimumSizeZeroKeepsTheSmallestVariantFinite)
{
    CBrushDescriptor d = RoundBrush(100);
    d.SetParam(BRUSH_PARAM_NUM_SIZES, 3);
    d.SetParam(BRUSH_PARAM_MIN_SIZE, 0);
    d.SetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_RANDOM, 50);
    CDabCache cache(&d, 0, 1, 1);
    ASSERT_TRUE(cache.EnsureLevel(0));
    // One percent of 98 pixels is about one pixel at the centre.
    CTile* smallest = cache.GetTile(0, 0, 0, 2);
    ASSERT_TRUE(smallest->Lock());
    EXPECT_GT(smallest->GetPixel(51, 51), 0);
    EXPECT_EQ(smallest->GetPixel(45, 51), 0);
    smallest->Unlock();
}

TEST_F(DabCacheTest, LockLevelLocksEveryCellAndUnlocksThemAgain)
{
    const CBrushDescriptor d = RoundBrush(200);
    CDabCache cache(&d, 0, 1, 1);
    ASSERT_TRUE(cache.EnsureLevel(0));
    ASSERT_TRUE(cache.LockLevel(0));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_TRUE(cache.GetTile(0, c, r, 0)->IsLocked());
    cache.UnlockLevel(0);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_FALSE(cache.GetTile(0, c, r, 0)->IsLocked());
}

class NibTest : public DabCacheTest
{
};

TEST_F(NibTest, FringeAndTextureTables)
{
    CBrushDescriptor d = RoundBrush(6);
    d.SetParam(BRUSH_PARAM_FRINGE, 50);
    d.SetParam(BRUSH_PARAM_TEXTURE, 100);
    CBrushNib nib(d, 0);
    ASSERT_TRUE(nib.IsValid());
    EXPECT_TRUE(nib.UsesTables());
    for (int i = 0; i < 256; ++i)
    {
        EXPECT_EQ(nib.GetFringeTable()[i], i);
        EXPECT_EQ(nib.GetTextureTable()[i], i);
    }
    d.SetParam(BRUSH_PARAM_FRINGE, 100);
    d.SetParam(BRUSH_PARAM_TEXTURE, 0);
    nib.SetDescriptor(d);
    EXPECT_EQ(nib.GetFringeTable()[0], 0);
    for (int i = 1; i < 256; ++i)
        EXPECT_EQ(nib.GetFringeTable()[i], 255);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(nib.GetTextureTable()[i], 255);
    d.SetParam(BRUSH_PARAM_FRINGE, 0);
    nib.SetDescriptor(d);
    EXPECT_FALSE(nib.UsesTables());
    EXPECT_EQ(nib.GetFringeTable()[200], 0);
    // F = 25: k = 25 x 255 / 127 = 50; entry 200 = 200 x 50 / 255.
    d.SetParam(BRUSH_PARAM_FRINGE, 10);
    nib.SetDescriptor(d);
    EXPECT_EQ(nib.GetFringeTable()[200], 200 * 50 / 255);
}

TEST_F(NibTest, ADabShapeChangeDropsTheCaches)
{
    CBrushDescriptor d = RoundBrush(6);
    CBrushNib nib(d, 1);
    EXPECT_EQ(nib.GetCacheLevelCount(), 7);
    ASSERT_TRUE(nib.EnsureDabCaches());
    ASSERT_NE(nib.GetCoverageCache(), nullptr);
    EXPECT_NE(nib.GetCoverageCache()->GetTile(0, 0, 0, 0), nullptr);
    EXPECT_EQ(nib.GetCacheCellCount(), 14);
    d.SetParam(BRUSH_PARAM_OPACITY, 50);
    nib.SetDescriptor(d);
    EXPECT_NE(nib.GetCoverageCache(), nullptr);
    d.SetParam(BRUSH_PARAM_SIZE, 8);
    nib.SetDescriptor(d);
    EXPECT_EQ(nib.GetCoverageCache(), nullptr);
    EXPECT_EQ(nib.GetFringeProfileCache(), nullptr);
    ASSERT_TRUE(nib.RebuildDabCaches());
    EXPECT_EQ(nib.GetCoverageCache()->GetTile(0, 0, 0, 0), nullptr);
}

TEST_F(NibTest, SubpixelPlacementWithoutFractionShiftsByOnePixel)
{
    const CBrushDescriptor d = RoundBrush(6);
    CBrushNib nib(d, 0);
    ASSERT_TRUE(nib.EnsureDabCaches());
    CDabCache* cache = nib.GetCoverageCache();
    CTile* out = NewLockedTile();
    ASSERT_NE(out, nullptr);
    out->Fill(7);
    ASSERT_TRUE(nib.RenderSubpixelDab(cache, out, 0, 0, 0, 0, 0, 0, 7, 7, CRealPoint(3.0, 9.0)));
    const std::vector<int> expected = {115, 255, 255, 255, 255, 115, 0};
    std::vector<int> row;
    for (int x = 0; x < 7; ++x)
        row.push_back(out->GetPixel(x, 3));
    EXPECT_EQ(row, expected);
    EXPECT_EQ(out->GetPixel(7, 3), 7); // outside the run
    out->Unlock();
    out->Delete(1);
}

TEST_F(NibTest, SubpixelPlacementHalfAPixelAverages)
{
    const CBrushDescriptor d = RoundBrush(6);
    CBrushNib nib(d, 0);
    ASSERT_TRUE(nib.EnsureDabCaches());
    CTile* out = NewLockedTile();
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(nib.RenderSubpixelDab(nib.GetCoverageCache(), out, 0, 0, 0, 0, 0, 3, 7, 1,
                                      CRealPoint(0.5, 0.0)));
    // Weights C = D = 127: column x of row 3 mixes source columns x and x + 1 of row 4.
    const int s[] = {0, 115, 255, 255, 255, 255, 115, 0};
    for (int x = 0; x < 7; ++x)
    {
        const int want = (s[x] == 255 && s[x + 1] == 255)
                             ? 255
                             : ProductOf(127, s[x]) + ProductOf(127, s[x + 1]);
        EXPECT_EQ(out->GetPixel(x, 3), want) << "x " << x;
    }
    out->Unlock();
    out->Delete(1);
}

TEST_F(NibTest, SubpixelPlacementNeedsTheNeighbourCell)
{
    // One cell only: a run reaching column 127 has no right neighbour.
    const CBrushDescriptor d = RoundBrush(100);
    CBrushNib nib(d, 0);
    ASSERT_TRUE(nib.EnsureDabCaches());
    CTile* out = NewLockedTile();
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(nib.RenderSubpixelDab(nib.GetCoverageCache(), out, 0, 0, 0, 0, 100, 0, 28, 10,
                                       CRealPoint(0.25, 0.25)));
    EXPECT_TRUE(nib.RenderSubpixelDab(nib.GetCoverageCache(), out, 0, 0, 0, 0, 100, 0, 27, 10,
                                      CRealPoint(0.25, 0.25)));
    out->Unlock();
    out->Delete(1);
}

TEST_F(NibTest, SubpixelPlacementAcrossCellsReadsTheNeighbours)
{
    const CBrushDescriptor d = RoundBrush(200);
    CBrushNib nib(d, 0);
    ASSERT_TRUE(nib.EnsureDabCaches());
    CTile* out = NewLockedTile();
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(nib.RenderSubpixelDab(nib.GetCoverageCache(), out, 0, 0, 0, 0, 0, 0, 128, 128,
                                      CRealPoint(0.0, 0.0)));
    // With no fraction the corner pixel is the diagonal cell's (0, 0), fully covered.
    EXPECT_EQ(out->GetPixel(127, 127), 255);
    EXPECT_EQ(out->GetPixel(0, 0), 0);
    out->Unlock();
    out->Delete(1);
}

TEST_F(NibTest, VariantSpacings)
{
    CBrushDescriptor d = RoundBrush(40);
    d.SetParam(BRUSH_PARAM_NUM_SIZES, 5);
    d.SetParam(BRUSH_PARAM_MIN_SIZE, 20);
    d.SetParam(BRUSH_PARAM_SPACING, 10);
    d.SetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE, 100);
    CBrushNib nib(d, 0);
    double spacings[5];
    ASSERT_EQ(nib.GetVariantSpacings(spacings), 5);
    EXPECT_DOUBLE_EQ(spacings[0], 4.0);
    EXPECT_DOUBLE_EQ(spacings[4], 1.0); // 0.8 raised to one pixel
    EXPECT_DOUBLE_EQ(spacings[2], (0.2 + 0.8 * std::pow(0.5, 1.5)) * 4.0);
}

} // namespace

namespace
{

TEST_F(NibTest, DrawBrushHalvesALargeTipUntilItFits)
{
    CBrushDescriptor d = RoundBrush(100);
    d.SetSizeScale(3);
    CRgbaBitmap bitmap(32, 32);
    ASSERT_TRUE(bitmap.IsValid());
    int factor = 0;
    ASSERT_TRUE(DrawBrush(&bitmap, d, &factor, 32, 200, 100, 50));
    // 100 -> 50 -> 25 pixels: drawn at a quarter, whatever the view's size scale.
    EXPECT_EQ(factor, 4);
    ASSERT_TRUE(bitmap.Lock());
    const std::uint8_t* middle = bitmap.PixelAddress(CIntPoint(16, 16));
    EXPECT_EQ(middle[0], 0);
    EXPECT_EQ(middle[2], 0);
    const std::uint8_t* corner = bitmap.PixelAddress(CIntPoint(0, 0));
    EXPECT_EQ(corner[0], 50); // blue first
    EXPECT_EQ(corner[1], 100);
    EXPECT_EQ(corner[2], 200);
    EXPECT_EQ(corner[3], 255);
    // 25 pixels wide around the middle: (16 - 12) is at the edge, (16 - 14) outside.
    EXPECT_EQ(bitmap.PixelAddress(CIntPoint(2, 16))[2], 200);
    EXPECT_LT(bitmap.PixelAddress(CIntPoint(6, 16))[2], 10);
    bitmap.Unlock();
}

TEST_F(NibTest, DrawBrushKeepsASmallTip)
{
    CRgbaBitmap bitmap(40, 40);
    int factor = 0;
    ASSERT_TRUE(DrawBrush(&bitmap, RoundBrush(10), &factor, 40, 255, 255, 255));
    EXPECT_EQ(factor, 1);
    ASSERT_TRUE(bitmap.Lock());
    EXPECT_EQ(bitmap.PixelAddress(CIntPoint(20, 20))[1], 0);
    EXPECT_EQ(bitmap.PixelAddress(CIntPoint(20, 8))[1], 255);
    bitmap.Unlock();
}

} // namespace
