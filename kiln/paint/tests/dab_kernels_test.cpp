#include "kiln/paint/dab_kernels.h"

#include "kiln/color/color_modes.h"
#include "kiln/paint/mask_brush_settings.h"
#include "kiln/testing/kernel_test_support.h"
#include "kiln/tiles/product_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace
{

class DabKernelsTest : public kiln_test::CTileMemoryTest
{
protected:
    // A piece of w x h pixels at (dabX, dabY) of the dab tiles and (tileX, tileY) of the target.
    CDabPiece Piece(int dabX, int dabY, int tileX, int tileY, int w, int h)
    {
        CDabPiece p;
        p.m_channelTile = m_target.get();
        p.m_coverageTile = m_coverage.get();
        p.m_dabX = dabX;
        p.m_dabY = dabY;
        p.m_tileX = tileX;
        p.m_tileY = tileY;
        p.m_width = w;
        p.m_height = h;
        return p;
    }
    // Everything locked for the kernel, as the callers do.
    void Run(DabKernel kernel, const CDabPiece& p)
    {
        CTile* tiles[] = {p.m_channelTile,    p.m_coverageTile,   p.m_fringeTile,
                          p.m_maskTile,       p.m_textureTile,    p.m_transparencyTile,
                          p.m_restoreTile,    p.m_sourceTile,     p.m_colorPlanes[0],
                          p.m_colorPlanes[1], p.m_colorPlanes[2], p.m_colorPlanes[3]};
        std::vector<CTile*> used;
        for (CTile* t : tiles)
            if (t)
                used.push_back(t);
        ASSERT_TRUE(LockTiles(used.data(), static_cast<int>(used.size())));
        kernel(p);
        UnlockTiles(used.data(), static_cast<int>(used.size()));
    }
    static TilePtr Solid(int value)
    {
        return MakeTile([value](int, int) { return value; });
    }
    static int At(const TilePtr& tile, int x, int y) { return PixelOf(tile.get(), x, y); }

    void SetUp() override
    {
        kiln_test::CTileMemoryTest::SetUp();
        m_target = Solid(100);
        m_coverage = Solid(255);
    }
    void TearDown() override
    {
        m_target.reset();
        m_coverage.reset();
        kiln_test::CTileMemoryTest::TearDown();
    }

    TilePtr m_target;
    TilePtr m_coverage;
};

// The blend of the shared scheme against the values worked by hand: old 100, v 200, a 128.
TEST_F(DabKernelsTest, BlendMatchesTheWorkedValues)
{
    struct Case
    {
        int old, v, a, b;
        bool ink;
        int expected;
    };
    const Case cases[] = {
        {100, 200, 128, 0, false, 150},  // u 100, d 50
        {100, 200, 128, 64, false, 131}, // u 138, d 31
        {100, 200, 128, 64, true, 163},  // u 74, d 63
        {100, 200, 128, 51, false, 134}, // t 131
        {100, 50, 128, 51, false, 60},   // t 131, falls by 40
        {100, 200, 128, 51, true, 160},  // t 80
        {100, 200, 255, 0, false, 200},  // full strength writes v
        {100, 30, 255, 0, true, 30},
        {100, 200, 128, 255, true, 200},  // u 0: gains T[200][128] = 100
        {250, 200, 255, 255, true, 255},  // at most 255
        {100, 200, 128, 255, false, 73},  // u 255: falls by T[55][128] = 27
        {10, 0, 255, 255, false, 0},      // not below 0
        {100, 255, 128, 255, false, 100}, // v 255 stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveTowardsPaint(c.old, c.v, c.a, c.b, c.ink), c.expected)
            << c.old << " " << c.v << " " << c.a << " " << c.b << " " << c.ink;
}

TEST_F(DabKernelsTest, TransparencyReweighsTheOldColour)
{
    EXPECT_EQ(ReweightUnderTransparency(100, 200, 128, 64), 166);  // x 128, s 192, w 170
    EXPECT_EQ(ReweightUnderTransparency(100, 200, 1, 0), 200);     // nothing under it
    EXPECT_EQ(ReweightUnderTransparency(100, 200, 255, 255), 100); // opaque: stays
}

TEST_F(DabKernelsTest, PlainKernelsOfEachGroupPaintTheWorkedValues)
{
    struct Case
    {
        DabKernel kernel;
        int blackness;
        int expected;
    };
    const Case cases[] = {
        {&BrushDabColor, 0, 150},
        {&BrushDabColor, 64, 131},
        {&BrushDabCmyk, 64, 163},
    };
    for (const Case& c : cases)
    {
        m_target = Solid(100);
        CDabPiece p = Piece(0, 0, 0, 0, 4, 4);
        p.m_value = 200;
        p.m_concentration = 128;
        p.m_blackness = static_cast<std::uint8_t>(c.blackness);
        Run(c.kernel, p);
        EXPECT_EQ(At(m_target, 0, 0), c.expected);
        EXPECT_EQ(At(m_target, 3, 3), c.expected);
        EXPECT_EQ(At(m_target, 4, 0), 100); // outside the piece
    }
}

TEST_F(DabKernelsTest, TransparencyFamilyBlendsAfterReweighting)
{
    TilePtr alpha = Solid(64);
    CDabPiece p = Piece(0, 0, 0, 0, 2, 2);
    p.m_transparencyTile = alpha.get();
    p.m_value = 200;
    p.m_concentration = 128;
    Run(&TransparencyBrushDabColor, p);
    EXPECT_EQ(At(m_target, 1, 1), 183);

    // A fully transparent pixel takes the paint colour at any strength.
    alpha = Solid(0);
    m_target = Solid(100);
    p = Piece(0, 0, 0, 0, 2, 2);
    p.m_transparencyTile = alpha.get();
    p.m_value = 200;
    p.m_concentration = 3;
    Run(&TransparencyBrushDabCmyk, p);
    EXPECT_EQ(At(m_target, 0, 0), 200);
}

TEST_F(DabKernelsTest, CoverageZeroNeverChangesAPixelInAnyFamily)
{
    m_coverage = Solid(0);
    TilePtr other = Solid(7);
    const DabFamily families[] = {DAB_FAMILY_BRUSH, DAB_FAMILY_TRANSPARENCY_BRUSH, DAB_FAMILY_ERASE,
                                  DAB_FAMILY_STAMP};
    for (DabFamily f : families)
        for (int g = 0; g < DAB_GROUP_COUNT; ++g)
            for (int v = 0; v < DAB_VARIANT_COUNT; ++v)
            {
                DabKernel kernel =
                    GetDabKernel(f, static_cast<DabGroup>(g), static_cast<DabVariant>(v));
                if (!kernel)
                    continue;
                std::uint8_t tables[256];
                for (int i = 0; i < 256; ++i)
                    tables[i] = 0;
                CDabPiece p = Piece(0, 0, 0, 0, 8, 8);
                p.m_fringeTile = other.get();
                p.m_maskTile = other.get();
                p.m_textureTile = other.get();
                p.m_transparencyTile = other.get();
                p.m_restoreTile = other.get();
                p.m_sourceTile = other.get();
                p.m_stampRect = CIntRect(0, 0, 8, 8);
                p.m_fringeTable = tables;
                p.m_textureTable = tables;
                p.m_value = 200;
                p.m_concentration = 255;
                Run(kernel, p);
                EXPECT_EQ(At(m_target, 3, 3), 100) << f << " " << g << " " << v;
            }
}

// Indexed pieces never blend: above one half of coverage they take the index, whatever the
// concentration.
TEST_F(DabKernelsTest, IndexedPiecesThresholdAtOneHalfAndIgnoreConcentration)
{
    struct Case
    {
        int coverage, concentration, expected;
    };
    const Case cases[] = {{128, 255, 100}, {129, 255, 9}, {129, 0, 9}, {255, 1, 9}};
    for (const Case& c : cases)
    {
        m_target = Solid(100);
        m_coverage = Solid(c.coverage);
        CDabPiece p = Piece(0, 0, 0, 0, 1, 1);
        p.m_value = 9;
        p.m_concentration = static_cast<std::uint8_t>(c.concentration);
        Run(&BrushDabIndexed, p);
        EXPECT_EQ(At(m_target, 0, 0), c.expected) << c.coverage << " " << c.concentration;
    }
    EXPECT_FALSE(PaintsIndexedPixel(128));
    EXPECT_TRUE(PaintsIndexedPixel(129));
}

TEST_F(DabKernelsTest, TexturedPiecesGateOnTheFringeAndScaleTheStrength)
{
    std::uint8_t fringeTable[256];
    std::uint8_t textureTable[256];
    for (int i = 0; i < 256; ++i)
    {
        fringeTable[i] = static_cast<std::uint8_t>(i);
        textureTable[i] = static_cast<std::uint8_t>(i);
    }
    // Texture 100 at x = 0, 101 at x = 1, 255 at x = 2; profile 100 everywhere.
    TilePtr texture = MakeTile([](int x, int) { return x == 0 ? 100 : x == 1 ? 101 : 255; });
    TilePtr fringe = Solid(100);
    CDabPiece p = Piece(0, 0, 0, 0, 3, 1);
    p.m_fringeTile = fringe.get();
    p.m_textureTile = texture.get();
    p.m_fringeTable = fringeTable;
    p.m_textureTable = textureTable;
    p.m_value = 200;
    p.m_concentration = 255;
    Run(&BrushDabColorTextured, p);
    // Profile equal to the threshold paints, with strength T[255][100] = 100.
    EXPECT_EQ(At(m_target, 0, 0), 100 + ProductOf(100, 100));
    EXPECT_EQ(At(m_target, 1, 0), 100); // threshold 101 above the profile
    EXPECT_EQ(At(m_target, 2, 0), 100);

    // Inverted: texture 0 acts as 255, which the fringe of 100 refuses; texture 155 as 100.
    texture = MakeTile([](int x, int) { return x == 0 ? 0 : 155; });
    m_target = Solid(100);
    p.m_textureTile = texture.get();
    p.m_channelTile = m_target.get();
    Run(&BrushDabColorInvTextured, p);
    EXPECT_EQ(At(m_target, 0, 0), 100);
    EXPECT_EQ(At(m_target, 1, 0), 100 + ProductOf(100, 100));
    EXPECT_TRUE(PassesFringeGate(100, 100));
    EXPECT_FALSE(PassesFringeGate(99, 100));

    // Indexed textured: the texture strength decides against one half, not the concentration.
    m_target = Solid(100);
    p.m_channelTile = m_target.get();
    texture = Solid(130);
    fringe = Solid(255);
    p.m_textureTile = texture.get();
    p.m_fringeTile = fringe.get();
    p.m_concentration = 0;
    p.m_value = 5;
    Run(&BrushDabIndexedTextured, p);
    EXPECT_EQ(At(m_target, 0, 0), 5); // T[255][130] = 130 > 128
}

TEST_F(DabKernelsTest, MaskedVariantsWeighTheCoverageByTheMask)
{
    TilePtr mask = MakeTile([](int x, int) { return x == 0 ? 0 : 128; });
    CDabPiece p = Piece(0, 0, 0, 0, 2, 1);
    p.m_maskTile = mask.get();
    p.m_value = 200;
    p.m_concentration = 255;
    Run(&BrushDabColorMasked, p);
    EXPECT_EQ(At(m_target, 0, 0), 100);
    EXPECT_EQ(At(m_target, 1, 0), 150); // c = 128, a = 128
}

TEST_F(DabKernelsTest, EraseMovesTowardsTheRestoreTile)
{
    TilePtr restore = Solid(200);
    CDabPiece p = Piece(0, 0, 0, 0, 1, 1);
    p.m_restoreTile = restore.get();
    p.m_value = 0; // not read
    p.m_concentration = 128;
    p.m_blackness = 64; // the erase family never darkens
    Run(&EraseDabColor, p);
    EXPECT_EQ(At(m_target, 0, 0), 150);
    EXPECT_EQ(ResolveDabBlackness(DAB_FAMILY_ERASE, 0, 3, 64), 0);
}

TEST_F(DabKernelsTest, StampPaintsOnlyItsRectangleFromTheSource)
{
    TilePtr source = MakeTile([](int x, int y) { return x + y == 0 ? 200 : 200; });
    // Piece at (5, 6) of the target; the source exists for piece pixels (1, 1)-(3, 2).
    CDabPiece p = Piece(0, 0, 5, 6, 4, 4);
    p.m_sourceTile = source.get();
    p.m_stampRect = CIntRect(1, 1, 3, 2);
    p.m_concentration = 128;
    Run(&StampDabColor, p);
    EXPECT_EQ(At(m_target, 5, 6), 100);
    EXPECT_EQ(At(m_target, 6, 7), 150);
    EXPECT_EQ(At(m_target, 7, 7), 150);
    EXPECT_EQ(At(m_target, 8, 7), 100);
    EXPECT_EQ(At(m_target, 6, 8), 100);
}

// The per-channel value and blackness: the stamp darkens every channel it copies, as live
// painting always did, so a replayed stamp gives the same transparency and mask values.
TEST_F(DabKernelsTest, ValueAndBlacknessPerChannel)
{
    EXPECT_EQ(ResolveDabPaintValue(1, 3, 1, 77, 9), 77);
    EXPECT_EQ(ResolveDabPaintValue(1, 3, 0, 77, 9), 9);     // not all colour selected: grey
    EXPECT_EQ(ResolveDabPaintValue(3, 3, 1, 77, 255), 255); // past the colour channels
    EXPECT_EQ(ResolveDabPaintValue(-1, 3, 1, 77, 9), 9);    // the mask plane
    EXPECT_EQ(ResolveDabBlackness(DAB_FAMILY_BRUSH, 2, 3, 64), 64);
    EXPECT_EQ(ResolveDabBlackness(DAB_FAMILY_BRUSH, 3, 3, 64), 0);
    EXPECT_EQ(ResolveDabBlackness(DAB_FAMILY_TRANSPARENCY_BRUSH, -1, 3, 64), 0);
    EXPECT_EQ(ResolveDabBlackness(DAB_FAMILY_STAMP, 3, 3, 64), 64);
    EXPECT_EQ(ResolveDabBlackness(DAB_FAMILY_STAMP, -1, 3, 64), 64);
}

TEST_F(DabKernelsTest, KernelTableByFamilyGroupAndVariant)
{
    EXPECT_EQ(GetDabGroup(COLOR_MODE_CMYK), DAB_GROUP_CMYK);
    EXPECT_EQ(GetDabGroup(COLOR_MODE_INDEXED), DAB_GROUP_INDEXED);
    EXPECT_EQ(GetDabGroup(COLOR_MODE_GRAY), DAB_GROUP_COLOR);
    EXPECT_EQ(GetDabGroup(COLOR_MODE_RGB16), DAB_GROUP_COLOR);
    EXPECT_EQ(GetDabVariant(true, true, false), DAB_VARIANT_MASKED_TEXTURED);
    EXPECT_EQ(GetDabVariant(true, true, true), DAB_VARIANT_MASKED_INV_TEXTURED);
    EXPECT_EQ(GetDabVariant(true, false, true), DAB_VARIANT_MASKED);
    EXPECT_EQ(GetDabVariant(false, true, false), DAB_VARIANT_TEXTURED);
    EXPECT_EQ(GetDabVariant(false, true, true), DAB_VARIANT_INV_TEXTURED);
    EXPECT_EQ(GetDabVariant(false, false, false), DAB_VARIANT_PLAIN);
    EXPECT_EQ(GetDabKernel(DAB_FAMILY_BRUSH, DAB_GROUP_CMYK, DAB_VARIANT_MASKED_TEXTURED),
              &BrushDabCmykMaskedTextured);
    EXPECT_EQ(GetDabKernel(DAB_FAMILY_TRANSPARENCY_BRUSH, DAB_GROUP_COLOR, DAB_VARIANT_PLAIN),
              &TransparencyBrushDabColor);
    EXPECT_EQ(GetDabKernel(DAB_FAMILY_ERASE, DAB_GROUP_INDEXED, DAB_VARIANT_INV_TEXTURED),
              &EraseDabIndexedInvTextured);
    EXPECT_EQ(GetDabKernel(DAB_FAMILY_STAMP, DAB_GROUP_COLOR, DAB_VARIANT_MASKED),
              &StampDabColorMasked);
    EXPECT_EQ(GetDabKernel(DAB_FAMILY_TRANSPARENCY_BRUSH, DAB_GROUP_INDEXED, DAB_VARIANT_PLAIN),
              nullptr);
    int count = 0;
    for (int f = 0; f < DAB_FAMILY_COUNT; ++f)
        for (int g = 0; g < DAB_GROUP_COUNT; ++g)
            for (int v = 0; v < DAB_VARIANT_COUNT; ++v)
                count += GetDabKernel(static_cast<DabFamily>(f), static_cast<DabGroup>(g),
                                      static_cast<DabVariant>(v)) != nullptr;
    EXPECT_EQ(count, 66);
    EXPECT_EQ(GetMaskBrushKernel(COLOR_MODE_RGB), &MaskBrushDabRgb);
    EXPECT_EQ(GetMaskBrushKernel(COLOR_MODE_CMYK), &MaskBrushDabCmyk);
    EXPECT_EQ(GetMaskBrushKernel(COLOR_MODE_GRAY), &MaskBrushDabGray);
    EXPECT_EQ(GetMaskBrushKernel(COLOR_MODE_INDEXED), nullptr);
}

// The mask brush scales the distance as live painting did: D x 50 / tolerance, so tolerance 50
// keeps the distance and 100 halves it (never 0 for every pixel).
TEST_F(DabKernelsTest, MaskBrushDistanceScalingAndValue)
{
    struct Case
    {
        int distance, tolerance, scaled;
    };
    const Case cases[] = {{40, 50, 40}, {40, 100, 20}, {40, 0, 2000}, {40, 1, 2000}, {0, 100, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleMaskDistance(c.distance, c.tolerance), c.scaled)
            << c.distance << " " << c.tolerance;
    EXPECT_EQ(MaskBrushValue(INT_MAX, 100, 30, 0), 255);
    EXPECT_EQ(MaskBrushValue(255, 100, 30, 0), 255);
    EXPECT_EQ(MaskBrushValue(254, 50, 30, 0), 127);
    EXPECT_EQ(MaskBrushValue(200, 100, 40, 1), 40); // Shift only lowers
    EXPECT_EQ(MaskBrushValue(40, 100, 200, 1), 40);
    EXPECT_EQ(MaskBrushValue(0, 100, 200, 0), 0);
    // Stored values beyond the palette's range still give a defined byte: the value truncated
    // to 8 bits, and no overflow of the scaled distance.
    EXPECT_EQ(MaskBrushValue(200, 30000, 0, 0), 60000 & 255);
    EXPECT_EQ(ScaleMaskDistance(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(ScaleMaskDistance(40, -50), -40);
}

TEST_F(DabKernelsTest, MaskBrushKernelsMeasureTheColourPlanes)
{
    TilePtr grey = MakeTile([](int x, int) { return x == 0 ? 100 : 110; });
    CMaskBrushSettings settings{};
    settings.m_colorCount = 1;
    settings.m_colors[0][0] = 100;
    settings.m_tolerance = 50;
    settings.m_feather = 100;
    m_target = Solid(77);
    m_coverage = MakeTile([](int x, int) { return x == 2 ? 0 : 1; });
    CDabPiece p = Piece(0, 0, 0, 0, 3, 1);
    p.m_colorPlanes[0] = grey.get();
    p.m_maskSettings = &settings;
    Run(&MaskBrushDabGray, p);
    EXPECT_EQ(At(m_target, 0, 0), 0); // exactly the mask colour
    const int d = ComputeGrayDistance(100, 110);
    EXPECT_EQ(At(m_target, 1, 0), d < 255 ? d : 255);
    EXPECT_EQ(At(m_target, 2, 0), 77); // not covered

    // No colours: the mask becomes 255; with Shift it keeps a lower value.
    settings.m_colorCount = 0;
    Run(&MaskBrushDabGray, p);
    EXPECT_EQ(At(m_target, 0, 0), 255);
    m_target = Solid(40);
    p.m_channelTile = m_target.get();
    p.m_shiftDown = 1;
    Run(&MaskBrushDabGray, p);
    EXPECT_EQ(At(m_target, 0, 0), 40);

    // RGB: tolerance 0 reads as 1, so any distance above 5 saturates.
    TilePtr r = Solid(10);
    TilePtr g = Solid(20);
    TilePtr b = Solid(30);
    settings.m_colorCount = 2;
    settings.m_tolerance = 0;
    settings.m_colors[0][0] = 10;
    settings.m_colors[0][1] = 20;
    settings.m_colors[0][2] = 31;
    settings.m_colors[1][0] = 200;
    m_target = Solid(90);
    p.m_channelTile = m_target.get();
    p.m_shiftDown = 0;
    p.m_colorPlanes[0] = r.get();
    p.m_colorPlanes[1] = g.get();
    p.m_colorPlanes[2] = b.get();
    Run(&MaskBrushDabRgb, p);
    const int rgb = ComputeRgbDistance(10, 20, 31, 10, 20, 30) * 50;
    EXPECT_EQ(At(m_target, 0, 0), rgb < 255 ? rgb : 255);
}

TEST(MaskBrushSettingsTest, EveryByteRoundTrips)
{
    std::uint8_t bytes[MASK_BRUSH_SETTINGS_BYTES];
    for (int i = 0; i < MASK_BRUSH_SETTINGS_BYTES; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const CMaskBrushSettings s = CMaskBrushSettings::Read(bytes);
    EXPECT_EQ(s.m_colors[0][0], bytes[0] | (bytes[1] << 8));
    EXPECT_EQ(s.m_colors[6][3], bytes[54] | (bytes[55] << 8));
    EXPECT_EQ(static_cast<std::uint16_t>(s.m_colorCount), bytes[56] | (bytes[57] << 8));
    EXPECT_EQ(static_cast<std::uint16_t>(s.m_tolerance), bytes[58] | (bytes[59] << 8));
    EXPECT_EQ(static_cast<std::uint16_t>(s.m_feather), bytes[60] | (bytes[61] << 8));
    std::uint8_t again[MASK_BRUSH_SETTINGS_BYTES] = {};
    s.Write(again);
    for (int i = 0; i < MASK_BRUSH_SETTINGS_BYTES; ++i)
        EXPECT_EQ(again[i], bytes[i]) << i;

    CMaskBrushSettings bounded{};
    bounded.m_colorCount = 9;
    EXPECT_EQ(bounded.GetUsedColorCount(), 7);
    bounded.m_colorCount = -2;
    EXPECT_EQ(bounded.GetUsedColorCount(), 0);
}

} // namespace
