#include "filter_test_support.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/kernels/distortion_filters.h"

#include <cmath>
#include <vector>

namespace
{

class DistortionTest : public CKernelTest
{
};

TEST(DistortionMapTest, RippleAndWaveKeepTheCentreRow)
{
    CIntPoint center(100, 80);
    double f = RippleFrequency(20);
    EXPECT_DOUBLE_EQ(f, 6.283185307179586 / 20);
    for (int x : {0, 37, 199})
    {
        EXPECT_EQ(RippleSourcePoint(CIntPoint(x, 80), 30, f, center), CIntPoint(x, 80));
        EXPECT_EQ(WaveSourcePoint(CIntPoint(x, 80), 30, f, center), CIntPoint(x, 80));
    }
    // A quarter wavelength below the centre the sine is 1: the full amplitude.
    EXPECT_EQ(RippleSourcePoint(CIntPoint(10, 85), 30, f, center), CIntPoint(40, 115));
    EXPECT_EQ(WaveSourcePoint(CIntPoint(10, 85), 30, f, center), CIntPoint(40, 85));
    // A wavelength of 0 or less (a damaged record) is taken as 1.
    EXPECT_DOUBLE_EQ(RippleFrequency(0), 6.283185307179586);
    EXPECT_DOUBLE_EQ(RippleFrequency(-7), 6.283185307179586);
}

TEST(DistortionMapTest, WhirlpoolIdentitiesAndOnePixelLevel)
{
    CIntPoint center(50, 40);
    double reach = 50.0 * 50 + 40.0 * 40;
    for (int y = 0; y < 80; y += 9)
        for (int x = 0; x < 100; x += 11)
            EXPECT_EQ(WhirlpoolSourcePoint(CIntPoint(x, y), 0.0, reach, center), CIntPoint(x, y));
    double full = -360 * 3.141592653589793 / 180;
    EXPECT_EQ(WhirlpoolSourcePoint(center, full, reach, center), center);
    // r2 = reach / 2 = 2050: (50 + 35, 40 + 25) lies at 35^2 + 25^2 = 1850; (95, 45) at 2050.
    EXPECT_EQ(WhirlpoolSourcePoint(CIntPoint(95, 45), -2.0, reach, center), CIntPoint(95, 45));
    // A 1 x 1 level has no reach: every pixel maps to itself.
    EXPECT_EQ(WhirlpoolSourcePoint(CIntPoint(0, 0), -2.0, 0.0, CIntPoint(0, 0)), CIntPoint(0, 0));
}

TEST(DistortionTableTest, PosterizeAndSolarize)
{
    std::uint8_t t[256];
    MakePosterizeTable(2, t);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[127], 0);
    EXPECT_EQ(t[128], 255);
    MakePosterizeTable(3, t);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[100], 127);
    EXPECT_EQ(t[255], 255);
    MakePosterizeTable(32, t);
    EXPECT_EQ(t[255], 255);
    EXPECT_EQ(t[8], 8);
    for (int bad : {1, 0, -4, 1000})
    {
        MakePosterizeTable(bad, t);
        EXPECT_EQ(t[0], 0) << bad;
    }
    MakeSolarizeTable(t);
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[127], 1);
    EXPECT_EQ(t[128], 0);
    EXPECT_EQ(t[255], 254);
}

TEST(DistortionTableTest, SelectiveColourTables)
{
    std::uint8_t t[256];
    MakeSelectiveColorTable(0, t);
    // Strength 0 takes the 1/255 steps as they accumulate: near the identity, never above it.
    for (int i = 0; i < 256; ++i)
    {
        EXPECT_LE(t[i], i);
        EXPECT_GE(t[i], i - 1);
    }
    MakeSelectiveColorTable(100, t);
    EXPECT_GT(t[64], 64);
    MakeSelectiveColorTable(-100, t);
    EXPECT_LT(t[64], 64);
}

TEST_F(DistortionTest, PosterizeSolidTileAndMaskedTile)
{
    std::uint8_t table[256];
    MakePosterizeTable(2, table);
    TilePtr solid = MakeSolidTile(200);
    ASSERT_TRUE(MapTileThroughTable(solid.get(), nullptr, table));
    EXPECT_TRUE(solid->IsSolid());
    EXPECT_EQ(solid->GetSolidValue(), 255);

    TilePtr tile = MakeTile([](int x, int) { return x * 2; });
    TilePtr mask = MakeTile([](int, int y) { return y < 10 ? 0 : (y < 20 ? 128 : 255); });
    ASSERT_TRUE(mask->Lock());
    ASSERT_TRUE(MapTileThroughTable(tile.get(), mask.get(), table));
    mask->Unlock();
    EXPECT_EQ(PixelOf(tile.get(), 100, 5), 200);
    EXPECT_EQ(PixelOf(tile.get(), 100, 15), T(200, 127) + T(255, 128));
    EXPECT_EQ(PixelOf(tile.get(), 100, 25), 255);
    EXPECT_EQ(PixelOf(tile.get(), 10, 25), 0);
}

// Without a mask the tile goes through the table a word at a time: every pixel of tiles of
// random values against the one-pixel lookup, through tables of random values.
TEST_F(DistortionTest, UnmaskedTableMapMatchesThePixelLookup)
{
    std::uint32_t seed = 12345;
    auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 24);
    };
    for (int round = 0; round < 4; ++round)
    {
        std::uint8_t table[256];
        for (std::uint8_t& v : table)
            v = static_cast<std::uint8_t>(next());
        TilePtr tile = MakeTile([&](int, int) { return next(); });
        const std::vector<std::uint8_t> before = PixelsOf(tile.get());
        ASSERT_TRUE(MapTileThroughTable(tile.get(), nullptr, table));
        const std::vector<std::uint8_t> after = PixelsOf(tile.get());
        int wrong = 0;
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
            wrong += after[i] != table[before[i]];
        EXPECT_EQ(wrong, 0) << round;
        EXPECT_TRUE(tile->IsDirty());
    }
}

// The row-shuffle lookup against the plain one on random bytes, including every byte value,
// at lengths and starts that leave tails for the word and byte loops.
TEST_F(DistortionTest, VectorTableMapMatchesThePlainOne)
{
    std::uint32_t seed = 777;
    auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    for (int round = 0; round < 6; ++round)
    {
        std::uint8_t table[256];
        for (std::uint8_t& v : table)
            v = next();
        std::vector<std::uint8_t> bytes(1000);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = i < 256 ? static_cast<std::uint8_t>(i) : next();
        for (int start : {0, 1, 13})
            for (int count : {0, 7, 31, 32, 33, 256, 987})
            {
                std::vector<std::uint8_t> plain(bytes), vector(bytes);
                MapBytesThroughTable(plain.data() + start, count, table, false);
                MapBytesThroughTable(vector.data() + start, count, table, true);
                ASSERT_EQ(plain, vector) << round << " " << start << " " << count;
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(plain[start + i], table[bytes[start + i]]);
            }
    }
}

TEST_F(DistortionTest, ThresholdChannelRgbAndCmyk)
{
    TilePtr solid = MakeSolidTile(129);
    ASSERT_TRUE(ThresholdChannelTile(solid.get(), nullptr, MakeContext({128})));
    EXPECT_TRUE(solid->IsSolid());
    EXPECT_EQ(solid->GetSolidValue(), 255);

    TilePtr r = MakeTile([](int x, int) { return x < 64 ? 128 : 129; });
    TilePtr g = MakeTile([](int x, int) { return x < 64 ? 128 : 129; });
    TilePtr b = MakeTile([](int x, int) { return x < 64 ? 128 : 129; });
    CTile* rgb[3] = {r.get(), g.get(), b.get()};
    ASSERT_TRUE(ThresholdTiles(rgb, 3, nullptr, MakeContext({128})));
    EXPECT_EQ(PixelOf(r.get(), 10, 0), 0);
    EXPECT_EQ(PixelOf(b.get(), 100, 0), 255);

    TilePtr c = MakeSolidTile(0), m = MakeSolidTile(0), y = MakeSolidTile(0),
            k = MakeTile([](int x, int) { return x < 64 ? 250 : 0; });
    CTile* cmyk[4] = {c.get(), m.get(), y.get(), k.get()};
    ASSERT_TRUE(ThresholdTiles(cmyk, 4, nullptr, MakeContext({128})));
    for (int x : {10, 100})
    {
        std::uint16_t yy, ii, qq;
        CmykToYiq(0, 0, 0, x < 64 ? 250 : 0, &yy, &ii, &qq);
        bool white = (yy >> 8) > 128;
        EXPECT_EQ(PixelOf(c.get(), x, 0), white ? 0 : 255) << "black is C, M, Y full, K none";
        EXPECT_EQ(PixelOf(y.get(), x, 0), white ? 0 : 255);
        EXPECT_EQ(PixelOf(k.get(), x, 0), 0);
    }
}

TEST_F(DistortionTest, TintKeepsLuminanceTakesTintChroma)
{
    TilePtr r = MakeSolidTile(128), g = MakeSolidTile(128), b = MakeSolidTile(128);
    CTile* rgb[3] = {r.get(), g.get(), b.get()};
    ASSERT_TRUE(TintTiles(rgb, 3, nullptr, MakeContext({255, 0, 0})));
    std::uint16_t y, i, q, ty, ti, tq, er, eg, eb;
    RgbToYiq(128, 128, 128, &y, &i, &q);
    RgbToYiq(255, 0, 0, &ty, &ti, &tq);
    YiqToRgb(y, ti, tq, &er, &eg, &eb);
    EXPECT_EQ(PixelOf(r.get(), 3, 3), er);
    EXPECT_EQ(PixelOf(g.get(), 3, 3), eg);
    EXPECT_EQ(PixelOf(b.get(), 3, 3), eb);
    EXPECT_GT(er, eg) << "reddish";
}

TEST_F(DistortionTest, SelectiveColourZeroStrengthsAndFarColours)
{
    // Pure blue is far from red: unchanged whatever the strengths.
    TilePtr r = MakeSolidTile(0), g = MakeSolidTile(0), b = MakeSolidTile(255);
    CTile* rgb[3] = {r.get(), g.get(), b.get()};
    ASSERT_TRUE(SelectiveColorTiles(rgb, 3, nullptr, MakeContext({0, 100, -100, 50})));
    EXPECT_EQ(PixelOf(r.get(), 0, 0), 0);
    EXPECT_EQ(PixelOf(b.get(), 0, 0), 255);
    // Red itself takes the adjusted tables fully.
    TilePtr r2 = MakeSolidTile(255), g2 = MakeSolidTile(64), b2 = MakeSolidTile(0);
    CTile* red[3] = {r2.get(), g2.get(), b2.get()};
    ASSERT_TRUE(SelectiveColorTiles(red, 3, nullptr, MakeContext({0, 0, 100, 0})));
    int w = ComputeRgbDistance(255, 0, 0, 255, 64, 0);
    ASSERT_LT(w, 255);
    std::uint8_t t1[256];
    MakeSelectiveColorTable(100, t1);
    EXPECT_EQ(PixelOf(g2.get(), 0, 0), T(255 - w, t1[64]) + T(w, 64));
    // An unknown reference index leaves the tile alone.
    ASSERT_TRUE(SelectiveColorTiles(red, 3, nullptr, MakeContext({9, 100, 100, 100})));
}

TEST(ChannelTableRecordTest, CountIsHeldToTheIndexArea)
{
    std::uint8_t record[256] = {};
    record[0] = 7;
    record[2] = 0xFF;
    record[3] = 0x7F;
    record[64] = 2;
    std::int16_t indexes[32];
    EXPECT_EQ(ReadChannelTableRecord(record, indexes), 2);
    EXPECT_EQ(indexes[0], 7);
    EXPECT_EQ(indexes[1], 0x7FFF);
    record[64] = 40;
    EXPECT_EQ(ReadChannelTableRecord(record, indexes), 32);
    record[64] = 0xFF;
    record[65] = 0xFF;
    EXPECT_EQ(ReadChannelTableRecord(record, indexes), 0);
    EXPECT_EQ(ReadChannelTableRecord(nullptr, indexes), 0);
}

} // namespace
