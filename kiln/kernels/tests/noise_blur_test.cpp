#include "filter_test_support.h"

#include "kiln/kernels/noise_blur.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

namespace
{

class NoiseBlurTest : public CKernelTest
{
protected:
    void SetUp() override
    {
        CKernelTest::SetUp();
        ASSERT_TRUE(InitLevelGlobals());
    }
};

TEST(FilterRandomTest, GeneratorRepeatsTheClassicSequence)
{
    // The linear congruential generator seeded with 1 gives the well-known sequence.
    SeedFilterRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int v : expected)
        EXPECT_EQ(DrawFilterRandom(), v);
    SeedFilterRandom(0);
    EXPECT_EQ(DrawFilterRandom(), 38);
    EXPECT_EQ(GetFilterRandomState(), 2531011u);
}

TEST(FilterRandomTest, EachThreadDrawsFromItsOwnGenerator)
{
    SeedFilterRandom(12345);
    int first = -1, afterSeed = -1;
    std::thread other(
        [&]
        {
            // A new thread starts at the classic seed, untouched by this one's.
            first = DrawFilterRandom();
            SeedFilterRandom(7);
            afterSeed = DrawFilterRandom();
        });
    other.join();
    EXPECT_EQ(first, 41);
    EXPECT_EQ(GetFilterRandomState(), 12345u);
    SeedFilterRandom(7);
    EXPECT_EQ(DrawFilterRandom(), afterSeed);
}

TEST(FilterRandomTest, HalvingPerLevel)
{
    struct Case
    {
        int value, level, expected;
    };
    const Case cases[] = {{50, 3, 6}, {5, 1, 2}, {5, 2, 1},   {5, 6, 1}, {1, 6, 1},
                          {2, 1, 1},  {3, 1, 1}, {128, 6, 2}, {0, 3, 0}, {-4, 2, -4}};
    for (const Case& c : cases)
        EXPECT_EQ(HalveForLevel(c.value, c.level), c.expected) << c.value << " at " << c.level;
}

// The expected Add Noise result by replaying the generator.
std::vector<std::uint8_t> ExpectedNoise(const std::vector<std::uint8_t>& pixels, int a, int seed)
{
    SeedFilterRandom(static_cast<std::uint32_t>(seed));
    std::vector<std::uint8_t> out(pixels);
    for (auto& v : out)
        v = static_cast<std::uint8_t>(std::clamp(v + DrawFilterRandom() % (2 * a) - a, 0, 255));
    return out;
}

TEST_F(NoiseBlurTest, AddNoiseFollowsTheSeededSequence)
{
    struct Case
    {
        int amount, level;
        CIntPoint tile;
        int a;
    };
    const Case cases[] = {
        {1, 0, {0, 0}, 1}, {50, 0, {2, 3}, 50}, {50, 3, {1, 1}, 6}, {100, 1, {4, 0}, 50}};
    for (const Case& c : cases)
    {
        TilePtr tile = MakePatternTile(3);
        std::vector<std::uint8_t> before = PixelsOf(tile.get());
        ASSERT_TRUE(AddNoiseTile(tile.get(), nullptr, MakeContext({c.amount}, c.level, c.tile)));
        EXPECT_EQ(PixelsOf(tile.get()), ExpectedNoise(before, c.a, c.tile.x + c.tile.y))
            << "amount " << c.amount << " level " << c.level;
        EXPECT_TRUE(tile->IsDirty());
    }
}

TEST_F(NoiseBlurTest, AddNoiseAmountOneOffsetsAreMinusOneOrZero)
{
    TilePtr tile = MakeSolidTile(100);
    ASSERT_TRUE(AddNoiseTile(tile.get(), nullptr, MakeContext({1})));
    std::set<int> seen;
    for (std::uint8_t v : PixelsOf(tile.get()))
        seen.insert(v);
    EXPECT_EQ(seen, (std::set<int>{99, 100}));
}

TEST_F(NoiseBlurTest, AddNoiseSameDiagonalSameOffsetsAndMaskZeroKeeps)
{
    TilePtr a = MakeSolidTile(128), b = MakeSolidTile(128);
    ASSERT_TRUE(AddNoiseTile(a.get(), nullptr, MakeContext({40}, 0, CIntPoint(1, 4))));
    ASSERT_TRUE(AddNoiseTile(b.get(), nullptr, MakeContext({40}, 0, CIntPoint(3, 2))));
    EXPECT_EQ(PixelsOf(a.get()), PixelsOf(b.get()));

    // Left half masked out: unchanged there, and no draws are spent on it.
    TilePtr mask = MakeTile([](int x, int) { return x < 64 ? 0 : 255; });
    TilePtr c = MakePatternTile(5);
    std::vector<std::uint8_t> before = PixelsOf(c.get());
    ASSERT_TRUE(mask->Lock());
    ASSERT_TRUE(AddNoiseTile(c.get(), mask.get(), MakeContext({30}, 0, CIntPoint(0, 0))));
    mask->Unlock();
    std::vector<std::uint8_t> after = PixelsOf(c.get());
    SeedFilterRandom(0);
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        if ((i & 127) < 64)
        {
            EXPECT_EQ(after[i], before[i]);
            continue;
        }
        int w = std::clamp(before[i] + DrawFilterRandom() % 60 - 30, 0, 255);
        ASSERT_EQ(after[i], w) << i;
    }
}

TEST_F(NoiseBlurTest, NoiseWithoutAmountChangesNothing)
{
    for (int amount : {0, -5})
    {
        TilePtr tile = MakePatternTile(1);
        std::vector<std::uint8_t> before = PixelsOf(tile.get());
        EXPECT_TRUE(AddNoiseTile(tile.get(), nullptr, MakeContext({amount})));
        EXPECT_EQ(PixelsOf(tile.get()), before);
        EXPECT_TRUE(HlsNoiseChannelTile(tile.get(), nullptr, MakeContext({0, amount, 0})));
        EXPECT_EQ(PixelsOf(tile.get()), before);
    }
}

TEST_F(NoiseBlurTest, HlsNoiseChannelRepeatsAndKeepsSolidTilesSolid)
{
    TilePtr a = MakePatternTile(2), b = MakePatternTile(2);
    SeedFilterRandom(999);
    ASSERT_TRUE(HlsNoiseChannelTile(a.get(), nullptr, MakeContext({0, 20, 0}, 0, CIntPoint(1, 2))));
    SeedFilterRandom(12345);
    ASSERT_TRUE(HlsNoiseChannelTile(b.get(), nullptr, MakeContext({0, 20, 0}, 0, CIntPoint(1, 2))));
    EXPECT_EQ(PixelsOf(a.get()), PixelsOf(b.get())) << "replays give the same grain";

    TilePtr solid = MakeSolidTile(200);
    ASSERT_TRUE(HlsNoiseChannelTile(solid.get(), nullptr, MakeContext({0, 20, 0}, 0, {1, 2})));
    EXPECT_TRUE(solid->IsSolid());
    SeedFilterRandom(3);
    EXPECT_EQ(solid->GetSolidValue(), 200 + DrawFilterRandom() % 40 - 20);
}

TEST_F(NoiseBlurTest, HlsNoiseColourWithZeroRangesKeepsGreyPixels)
{
    // Greys have no hue or saturation to change; lightness range 0 draws nothing.
    TilePtr r = MakeSolidTile(90), g = MakeSolidTile(90), b = MakeSolidTile(90);
    CTile* tiles[3] = {r.get(), g.get(), b.get()};
    ASSERT_TRUE(HlsNoiseColorTiles(tiles, 3, nullptr, MakeContext({0, 0, 0})));
    for (CTile* t : tiles)
        EXPECT_EQ(PixelsOf(t), std::vector<std::uint8_t>(TILE_BLOCK_BYTES, 90));
    // Lightness noise on a grey stays grey in all three channels.
    ASSERT_TRUE(HlsNoiseColorTiles(tiles, 3, nullptr, MakeContext({0, 30, 0})));
    EXPECT_EQ(PixelsOf(r.get()), PixelsOf(g.get()));
    EXPECT_EQ(PixelsOf(g.get()), PixelsOf(b.get()));
    EXPECT_NE(PixelsOf(r.get()), std::vector<std::uint8_t>(TILE_BLOCK_BYTES, 90));
}

TEST_F(NoiseBlurTest, HlsNoiseColourDrawsHueLightnessSaturationInOrder)
{
    struct Case
    {
        int hue, lightness, saturation, level;
    };
    const Case cases[] = {{50, 0, 0, 0}, {100, 40, 60, 0}, {0, 0, 100, 2}, {100, 100, 100, 6}};
    for (const Case& c : cases)
    {
        TilePtr r = MakeSolidTile(200), g = MakeSolidTile(50), b = MakeSolidTile(90);
        CTile* tiles[3] = {r.get(), g.get(), b.get()};
        ASSERT_TRUE(HlsNoiseColorTiles(
            tiles, 3, nullptr, MakeContext({c.hue, c.lightness, c.saturation}, c.level, {2, 1})));
        int hs = HalveForLevel((c.hue * 65535 / 360) >> 4, c.level);
        int ls = HalveForLevel((c.lightness * 65535 / 100) >> 4, c.level);
        int ss = HalveForLevel((c.saturation * 65535 / 100) >> 4, c.level);
        std::uint16_t h0, l0, s0;
        RgbToHls(200, 50, 90, &h0, &l0, &s0);
        SeedFilterRandom(3);
        std::vector<std::uint8_t> pr = PixelsOf(r.get()), pg = PixelsOf(g.get()),
                                  pb = PixelsOf(b.get());
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        {
            int h = h0, l = l0, s = s0;
            if (hs > 0)
            {
                h += (DrawFilterRandom() % (2 * hs) - hs) * 16;
                h = h > 65535 ? h - 65535 : (h < 0 ? h + 65535 : h);
            }
            if (ls > 0)
                l = std::clamp(l + (DrawFilterRandom() % (2 * ls) - ls) * 16, 0, 65535);
            if (ss > 0)
                s = std::clamp(s + (DrawFilterRandom() % (2 * ss) - ss) * 16, 0, 65535);
            std::uint16_t er, eg, eb;
            HlsToRgb(static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(l),
                     static_cast<std::uint16_t>(s), &er, &eg, &eb);
            ASSERT_EQ(pr[i], er) << i << " case " << c.hue << "/" << c.lightness;
            ASSERT_EQ(pg[i], eg) << i;
            ASSERT_EQ(pb[i], eb) << i;
        }
    }
}

// Direct tent-weighted sum of the pass for comparison.
int Tent(const CPaddedTile& s, int x, int y, int r, bool vertical)
{
    int sum = 0;
    for (int i = 0; i <= 2 * r; ++i)
    {
        int w = i < r ? i + 1 : 2 * r - i + 1;
        int k = i - r;
        sum += w * (vertical ? s.GetPixel(x, y + k) : s.GetPixel(x + k, y));
    }
    return sum / ((r + 1) * (r + 1));
}

TEST_F(NoiseBlurTest, GaussianRadiusOneUsesWeightsOneTwoOne)
{
    PaddedPtr source = MakePadded(Noise);
    PaddedPtr out = MakeEmptyPadded();
    ASSERT_TRUE(GaussianPassPadded(out.get(), source.get(), nullptr, MakeContext({1}), 1));
    for (int y : {0, 5, 127})
        for (int x : {0, 64, 127})
            EXPECT_EQ(out->GetPixel(x, y),
                      (source->GetPixel(x, y - 1) + 2 * source->GetPixel(x, y) +
                       source->GetPixel(x, y + 1)) /
                          4);
    ASSERT_TRUE(GaussianPassPadded(out.get(), source.get(), nullptr, MakeContext({1}), 0));
    EXPECT_EQ(out->GetPixel(10, 20),
              (source->GetPixel(9, 20) + 2 * source->GetPixel(10, 20) + source->GetPixel(11, 20)) /
                  4);
}

TEST_F(NoiseBlurTest, GaussianRunningSumsEqualDirectSums)
{
    PaddedPtr source = MakePadded(Noise);
    struct Case
    {
        int radius, level, effective;
    };
    const Case cases[] = {{2, 0, 2}, {17, 0, 17}, {10, 1, 5}, {128, 0, 128}, {500, 0, 128}};
    for (const Case& c : cases)
        for (int vertical : {0, 1})
        {
            PaddedPtr out = MakeEmptyPadded();
            ASSERT_TRUE(GaussianPassPadded(out.get(), source.get(), nullptr,
                                           MakeContext({c.radius}, c.level), vertical));
            for (int y = 0; y < TILE_SIZE; y += 9)
                for (int x = 0; x < TILE_SIZE; x += 7)
                    ASSERT_EQ(out->GetPixel(x, y), Tent(*source, x, y, c.effective, vertical))
                        << "radius " << c.radius << " at " << x << "," << y;
            EXPECT_EQ(out->GetPixel(127, 127), Tent(*source, 127, 127, c.effective, vertical));
        }
}

TEST_F(NoiseBlurTest, GaussianOnlyWritesTheValidRectangleAndMixesThroughTheMask)
{
    PaddedPtr source = MakePadded(Noise);
    PaddedPtr out = MakeEmptyPadded();
    CFilterTileContext context = MakeContext({3});
    context.m_validRect = CIntRect(0, 0, 40, 30);
    TilePtr mask = MakeTile([](int x, int) { return x < 10 ? 0 : (x < 20 ? 100 : 255); });
    ASSERT_TRUE(mask->Lock());
    ASSERT_TRUE(GaussianPassPadded(out.get(), source.get(), mask.get(), context, 0));
    mask->Unlock();
    EXPECT_EQ(out->GetPixel(5, 5), source->GetPixel(5, 5));
    EXPECT_EQ(out->GetPixel(15, 5),
              T(source->GetPixel(15, 5), 155) + T(Tent(*source, 15, 5, 3, false), 100));
    EXPECT_EQ(out->GetPixel(25, 5), Tent(*source, 25, 5, 3, false));
    EXPECT_EQ(out->GetPixel(50, 5), source->GetPixel(50, 5)) << "outside the valid rectangle";
    EXPECT_EQ(out->GetPixel(25, 40), source->GetPixel(25, 40));
}

TEST_F(NoiseBlurTest, DiffuseMovesWithinItsAmount)
{
    PaddedPtr source = MakePadded([](int x, int y) { return (x + 128) * 3 + (y + 128) * 7; });
    struct Case
    {
        int amount, level, a;
    };
    const Case cases[] = {{1, 0, 1}, {1, 6, 1}, {0, 0, 1}, {8, 2, 2}, {5, 0, 5}, {9999, 0, 128}};
    for (const Case& c : cases)
    {
        PaddedPtr out = MakeEmptyPadded();
        CFilterTileContext context = MakeContext({c.amount}, c.level, CIntPoint(1, 1));
        ASSERT_TRUE(DiffusePadded(out.get(), source.get(), nullptr, context));
        SeedFilterRandom(2);
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
            {
                int dx = DrawFilterRandom() % (2 * c.a) + x - c.a;
                int dy = DrawFilterRandom() % (2 * c.a) + y - c.a;
                ASSERT_EQ(out->GetPixel(x, y), source->GetPixel(dx, dy)) << c.amount;
                ASSERT_GE(dx - x, -c.a);
                ASSERT_LT(dx - x, c.a);
            }
    }
}

TEST(EmbossOffsetTest, AnglesAndDepths)
{
    struct Case
    {
        int depth, angle, dx, dy;
    };
    const Case cases[] = {{1, 0, 1, 0},    {1, 90, 0, 1},    {10, 45, 10, 10}, {2, 180, -2, 0},
                          {4, -90, 0, -5}, {200, 0, 127, 0}, {0, 30, 0, 0}};
    for (const Case& c : cases)
    {
        int dx, dy;
        EmbossOffsets(c.depth, c.angle, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.depth << "/" << c.angle;
        EXPECT_EQ(dy, c.dy) << c.depth << "/" << c.angle;
    }
}

TEST_F(NoiseBlurTest, EmbossFlatAreaIsMidGreyAndEdgesFollowTheFormula)
{
    PaddedPtr flat = MakePadded([](int, int) { return 77; });
    PaddedPtr out = MakeEmptyPadded();
    ASSERT_TRUE(EmbossChannelPadded(out.get(), flat.get(), nullptr, MakeContext({1, 0, 100})));
    for (int y : {0, 64, 127})
        for (int x : {0, 64, 127})
            EXPECT_EQ(out->GetPixel(x, y), 128);

    PaddedPtr ramp = MakePadded([](int x, int) { return x + 128; });
    ASSERT_TRUE(EmbossChannelPadded(out.get(), ramp.get(), nullptr, MakeContext({1, 0, 50})));
    // Left minus right neighbour: -2, times 50 / 100.
    EXPECT_EQ(out->GetPixel(30, 30), 127);
    ASSERT_TRUE(EmbossChannelPadded(out.get(), ramp.get(), nullptr, MakeContext({1, 180, 200})));
    EXPECT_EQ(out->GetPixel(30, 30), 132);
}

TEST_F(NoiseBlurTest, EmbossColourGivesTheSameGreyInEveryChannel)
{
    PaddedPtr r = MakePadded(Noise), g = MakePadded([](int x, int y) { return Noise(y, x); }),
              b = MakePadded([](int x, int) { return x * 2; });
    PaddedPtr o0 = MakeEmptyPadded(), o1 = MakeEmptyPadded(), o2 = MakeEmptyPadded();
    CPaddedTile* sources[3] = {r.get(), g.get(), b.get()};
    CPaddedTile* outs[3] = {o0.get(), o1.get(), o2.get()};
    CFilterTileContext context = MakeContext({2, 90, 100});
    ASSERT_TRUE(EmbossColorPadded(outs, sources, 3, nullptr, context));
    for (int y : {0, 50, 127})
        for (int x : {0, 77, 127})
        {
            EXPECT_EQ(o0->GetPixel(x, y), o1->GetPixel(x, y));
            EXPECT_EQ(o1->GetPixel(x, y), o2->GetPixel(x, y));
            auto gray = [&](int px, int py)
            {
                std::uint8_t bytes[3] = {r->GetPixel(px, py), g->GetPixel(px, py),
                                         b->GetPixel(px, py)};
                return static_cast<int>(ByteChannelsToGray(COLOR_MODE_RGB, bytes));
            };
            int dx, dy;
            EmbossOffsets(2, 90, &dx, &dy);
            ASSERT_EQ(dx, 0);
            ASSERT_EQ(dy, 2);
            int e = std::clamp(128 + 100 * (gray(x, y - dy) - gray(x, y + dy)) / 100, 0, 255);
            EXPECT_EQ(o0->GetPixel(x, y), e) << x << "," << y;
        }
}

int Edge(const CPaddedTile& p, int x, int y, int n, int a)
{
    int e = p.GetPixel(x - n, y - n) + p.GetPixel(x - n, y + n) - p.GetPixel(x + n, y + n) -
            p.GetPixel(x + n, y - n);
    return std::min(255, a * std::abs(e) / 50);
}

TEST_F(NoiseBlurTest, GlowingEdgeWholeAndFractionalRadius)
{
    PaddedPtr source = MakePadded(Noise);
    PaddedPtr out = MakeEmptyPadded();
    ASSERT_TRUE(GlowingEdgePadded(out.get(), source.get(), nullptr, MakeContext({50, 10})));
    EXPECT_EQ(out->GetPixel(40, 41), Edge(*source, 40, 41, 1, 50));
    // Radius 0.5: n = 0 gives 0, blended halfway towards n = 1.
    ASSERT_TRUE(GlowingEdgePadded(out.get(), source.get(), nullptr, MakeContext({50, 5})));
    EXPECT_EQ(out->GetPixel(40, 41), Edge(*source, 40, 41, 1, 50) * 32 / 64);
    // Level 1 halves the amount while the radius is small.
    ASSERT_TRUE(GlowingEdgePadded(out.get(), source.get(), nullptr, MakeContext({50, 10}, 1)));
    EXPECT_EQ(out->GetPixel(7, 9), Edge(*source, 7, 9, 1, 25));
    // A radius from a damaged record stays inside the border.
    EXPECT_TRUE(GlowingEdgePadded(out.get(), source.get(), nullptr, MakeContext({50, 100000})));
}

TEST(LensTest, ExponentAndIdentitySettings)
{
    EXPECT_DOUBLE_EQ(LensExponent(0), 1.0);
    EXPECT_DOUBLE_EQ(LensExponent(30), 2.0);
    EXPECT_DOUBLE_EQ(LensExponent(-30), 0.5);
    CIntPoint center(50, 40);
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 100; x += 9)
        {
            EXPECT_EQ(FishEyeSourcePoint(CIntPoint(x, y), 1.0, center), CIntPoint(x, y));
            CIntPoint c = CylinderSourcePoint(CIntPoint(x, y), 2.0, center);
            EXPECT_EQ(c.y, y) << "cylinder keeps rows";
            EXPECT_EQ(CylinderSourcePoint(CIntPoint(x, y), 1.0, center), CIntPoint(x, y));
        }
    // Magnifying: a point inside the lens samples nearer the centre; the centre stays.
    CIntPoint p = FishEyeSourcePoint(CIntPoint(60, 40), 2.0, center);
    EXPECT_GT(p.x, 50);
    EXPECT_LT(p.x, 60);
    EXPECT_EQ(FishEyeSourcePoint(center, 2.0, center), center);
    // Outside the central ellipse the pixel keeps its place.
    EXPECT_EQ(FishEyeSourcePoint(CIntPoint(0, 0), 2.0, center), CIntPoint(0, 0));
}

TEST(LensTest, LevelsOnePixelAcrossMapToThemselves)
{
    // A level one pixel wide (or high) has a centre coordinate of 0 on that axis.
    struct Case
    {
        CIntPoint p, center;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}}, {{0, 3}, {0, 10}}, {{0, 17}, {0, 10}}, {{7, 0}, {12, 0}}};
    for (const Case& c : cases)
        for (double k : {0.3, 1.0, 4.3})
        {
            CIntPoint f = FishEyeSourcePoint(c.p, k, c.center);
            if (c.center.x == 0)
            {
                EXPECT_EQ(f.x, c.p.x);
                EXPECT_EQ(CylinderSourcePoint(c.p, k, c.center), c.p);
            }
            if (c.center.y == 0)
            {
                EXPECT_EQ(f.y, c.p.y);
            }
        }
    EXPECT_EQ(FishEyeSourcePoint(CIntPoint(0, 0), 3.0, CIntPoint(0, 0)), CIntPoint(0, 0));
}

TEST_F(NoiseBlurTest, SourceCacheReadsStatesAndReleasesItsLocks)
{
    CColor white;
    CTiledImage level(300, 200, 1, COLOR_MODE_GRAY, white, 2);
    ASSERT_TRUE(level.IsValid());
    CTileStateStack* stack = level.GetOrCreateTile(1, 0, 1, COLOR_MODE_GRAY);
    ASSERT_TRUE(stack);
    ASSERT_TRUE(level.AllocateStatePlanes(CIntPoint(1, 0)));
    CTile* plane = level.GetTilePlaneAt(1, 0, 0, 0);
    ASSERT_TRUE(plane);
    ASSERT_TRUE(plane->Lock());
    std::fill(plane->GetData(), plane->GetData() + TILE_BLOCK_BYTES, std::uint8_t(0));
    plane->SetPixel(5, 6, 211);
    plane->Unlock();
    int baseline = GetOutstandingTileLocks();

    CDistortSourceCache cache;
    cache.Begin(&level, 0, CIntPoint(3, 3));
    std::uint8_t v = 9;
    ASSERT_TRUE(cache.Read(CIntPoint(133, 6), 0, &v));
    EXPECT_EQ(v, 211);
    ASSERT_TRUE(cache.Read(CIntPoint(132, 6), 0, &v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(cache.Read(CIntPoint(5, 5), 0, &v)) << "no tile there";
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(cache.Read(CIntPoint(-1, 5), 0, &v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(GetOutstandingTileLocks(), baseline + 1) << "one plane held for the job";

    // The last pixel of the job releases everything.
    CChannelCursors<CTile> cursors(1);
    ASSERT_TRUE(cursors.IsValid());
    TilePtr out = MakeSolidTile(0);
    ASSERT_TRUE(out->Lock());
    CTile* planes[1] = {out.get()};
    cursors.PointAt(planes, 3, 3);
    int indexes[1] = {0};
    ASSERT_TRUE(cache.StoreSource(CIntPoint(2, 3), CIntPoint(133, 6), true, &cursors, indexes));
    EXPECT_EQ(out->GetPixel(3, 3), 211);
    EXPECT_EQ(GetOutstandingTileLocks(), baseline + 2);
    ASSERT_TRUE(cache.StoreSource(CIntPoint(3, 3), CIntPoint(133, 6), false, &cursors, indexes));
    EXPECT_EQ(out->GetPixel(3, 3), 0) << "outside the level gives 0";
    out->Unlock();
    EXPECT_EQ(GetOutstandingTileLocks(), baseline);
}

TEST_F(NoiseBlurTest, SourceCacheEvictsWhenFull)
{
    CColor black;
    CTiledImage level(128 * 40, 128, 1, COLOR_MODE_GRAY, black, 2);
    ASSERT_TRUE(level.IsValid());
    for (int c = 0; c < 40; ++c)
    {
        ASSERT_TRUE(level.GetOrCreateTile(c, 0, 1, COLOR_MODE_GRAY));
        ASSERT_TRUE(level.AllocateStatePlanes(CIntPoint(c, 0)));
        CTile* plane = level.GetTilePlaneAt(c, 0, 0, 0);
        ASSERT_TRUE(plane->Lock());
        plane->SetPixel(1, 1, static_cast<std::uint8_t>(c + 1));
        plane->Unlock();
    }
    int baseline = GetOutstandingTileLocks();
    CDistortSourceCache cache;
    cache.Begin(&level, 0, CIntPoint(0, 0));
    for (int round = 0; round < 2; ++round)
        for (int c = 0; c < 40; ++c)
        {
            std::uint8_t v = 0;
            ASSERT_TRUE(cache.Read(CIntPoint(c * 128 + 1, 1), 0, &v));
            ASSERT_EQ(v, c + 1);
        }
    EXPECT_EQ(GetOutstandingTileLocks(), baseline + CDistortSourceCache::ENTRIES);
    cache.ReleaseAll();
    EXPECT_EQ(GetOutstandingTileLocks(), baseline);
}

} // namespace
