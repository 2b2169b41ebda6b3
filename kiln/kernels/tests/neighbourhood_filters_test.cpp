#include "filter_test_support.h"

#include "kiln/color/color_conversion.h"
#include "kiln/kernels/neighbourhood_filters.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{

class NeighbourhoodTest : public CKernelTest
{
};

std::vector<int> Window(const CPaddedTile& s, int x, int y, int r)
{
    std::vector<int> v;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            v.push_back(s.GetPixel(x + dx, y + dy));
    return v;
}

TEST(PivotMedianTest, EqualsTheSortedMedian)
{
    std::mt19937 random(7);
    for (int n : {1, 3, 9, 25, 49, 121})
        for (int round = 0; round < 200; ++round)
        {
            std::vector<std::uint8_t> values(n), lower(n), upper(n);
            int spread = round % 3 == 0 ? 4 : 256;
            for (auto& v : values)
                v = static_cast<std::uint8_t>(random() % spread);
            std::vector<std::uint8_t> sorted(values);
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(PivotMedian(values.data(), n, lower.data(), upper.data()), sorted[n / 2])
                << "n " << n << " round " << round;
        }
}

TEST_F(NeighbourhoodTest, MaximumMinimumAndMedianOverTheWindow)
{
    PaddedPtr source = MakePadded(Noise);
    struct Case
    {
        int radius, level, effective;
    };
    const Case cases[] = {{1, 0, 1}, {1, 6, 1}, {5, 0, 5}, {5, 1, 2}, {5, 2, 1}, {40, 0, 5}};
    for (const Case& c : cases)
    {
        PaddedPtr mx = MakeEmptyPadded(), mn = MakeEmptyPadded(), md = MakeEmptyPadded();
        ASSERT_TRUE(
            MaximumPadded(mx.get(), source.get(), nullptr, MakeContext({c.radius}, c.level)));
        ASSERT_TRUE(
            MinimumPadded(mn.get(), source.get(), nullptr, MakeContext({c.radius}, c.level)));
        ASSERT_TRUE(
            MedianPadded(md.get(), source.get(), nullptr, MakeContext({c.radius, 0}, c.level)));
        for (int y : {0, 3, 64, 127})
            for (int x : {0, 9, 100, 127})
            {
                std::vector<int> w = Window(*source, x, y, c.effective);
                std::sort(w.begin(), w.end());
                EXPECT_EQ(mx->GetPixel(x, y), w.back()) << c.radius << "/" << c.level;
                EXPECT_EQ(mn->GetPixel(x, y), w.front());
                int median = w[w.size() / 2];
                int old = source->GetPixel(x, y);
                EXPECT_EQ(md->GetPixel(x, y), median != old ? median : old);
            }
    }
}

TEST_F(NeighbourhoodTest, MedianThresholdKeepsNearPixels)
{
    PaddedPtr source = MakePadded(Noise);
    for (int t : {0, 30, 100})
    {
        PaddedPtr out = MakeEmptyPadded();
        ASSERT_TRUE(MedianPadded(out.get(), source.get(), nullptr, MakeContext({1, t})));
        for (int y = 0; y < TILE_SIZE; y += 11)
            for (int x = 0; x < TILE_SIZE; x += 13)
            {
                std::vector<int> w = Window(*source, x, y, 1);
                std::sort(w.begin(), w.end());
                int old = source->GetPixel(x, y);
                int expected = std::abs(w[4] - old) > t ? w[4] : old;
                ASSERT_EQ(out->GetPixel(x, y), expected) << t;
            }
    }
}

TEST_F(NeighbourhoodTest, MaskValuesZeroKeepAndFullTake)
{
    PaddedPtr source = MakePadded(Noise);
    PaddedPtr out = MakeEmptyPadded();
    TilePtr mask = MakeTile([](int x, int) { return x < 40 ? 0 : (x < 80 ? 200 : 255); });
    ASSERT_TRUE(mask->Lock());
    ASSERT_TRUE(MaximumPadded(out.get(), source.get(), mask.get(), MakeContext({2})));
    mask->Unlock();
    std::vector<int> w = Window(*source, 50, 9, 2);
    int max = *std::max_element(w.begin(), w.end());
    EXPECT_EQ(out->GetPixel(10, 9), source->GetPixel(10, 9));
    EXPECT_EQ(out->GetPixel(50, 9), T(source->GetPixel(50, 9), 55) + T(max, 200));
    w = Window(*source, 90, 9, 2);
    EXPECT_EQ(out->GetPixel(90, 9), *std::max_element(w.begin(), w.end()));
}

TEST_F(NeighbourhoodTest, MosaicCellsAlignToTheLevelAcrossTileEdges)
{
    // One function of level position over two neighbouring tiles: tile 0's right border is
    // tile 1's left side.
    auto level = [](int x, int y) { return Noise(x, y); };
    PaddedPtr left = MakePadded([&](int x, int y) { return level(x, y); });
    PaddedPtr right = MakePadded([&](int x, int y) { return level(x + 128, y); });
    PaddedPtr outLeft = MakeEmptyPadded(), outRight = MakeEmptyPadded();
    ASSERT_TRUE(MosaicPadded(outLeft.get(), left.get(), nullptr, MakeContext({10, 10})));
    ASSERT_TRUE(MosaicPadded(outRight.get(), right.get(), nullptr,
                             MakeContext({10, 10}, 0, CIntPoint(1, 0))));
    // The cell x in 120..129, y in 0..9 straddles x = 128.
    long sum = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 120; x < 130; ++x)
            sum += level(x, y);
    int mean = static_cast<int>(sum / 100);
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 120; x < 128; ++x)
            ASSERT_EQ(outLeft->GetPixel(x, y), mean);
        for (int x = 0; x < 2; ++x)
            ASSERT_EQ(outRight->GetPixel(x, y), mean);
    }
    EXPECT_NE(outRight->GetPixel(2, 0), mean);
}

TEST_F(NeighbourhoodTest, MosaicTwoByTwoAtLevelOneIsTheIdentity)
{
    PaddedPtr source = MakePadded(Noise);
    PaddedPtr out = MakeEmptyPadded();
    for (int level : {1, 3})
    {
        ASSERT_TRUE(MosaicPadded(out.get(), source.get(), nullptr, MakeContext({2, 2}, level)));
        for (int y = 0; y < TILE_SIZE; y += 5)
            for (int x = 0; x < TILE_SIZE; x += 3)
                ASSERT_EQ(out->GetPixel(x, y), source->GetPixel(x, y));
    }
    // A zero or huge cell from a damaged record is held to 1..128.
    EXPECT_TRUE(MosaicPadded(out.get(), source.get(), nullptr, MakeContext({0, -3})));
    EXPECT_EQ(out->GetPixel(7, 7), source->GetPixel(7, 7));
    EXPECT_TRUE(MosaicPadded(out.get(), source.get(), nullptr, MakeContext({100000, 5000})));
}

TEST_F(NeighbourhoodTest, MosaicMaskMixesWithoutTheTable)
{
    PaddedPtr source = MakePadded([](int x, int) { return x < 2 ? 0 : 200; });
    PaddedPtr out = MakeEmptyPadded();
    TilePtr mask = MakeSolidTile(77);
    ASSERT_TRUE(mask->Lock());
    ASSERT_TRUE(MosaicPadded(out.get(), source.get(), mask.get(), MakeContext({4, 4})));
    mask->Unlock();
    // Cell 0..3 has mean 100; pixel x = 3 holds 200.
    EXPECT_EQ(out->GetPixel(3, 0), 200 * 178 / 255 + 77 * 100 / 255);
}

TEST(MotionBlurOffsetTest, OffsetsAndLimits)
{
    int dx[10], dy[10];
    EXPECT_EQ(MotionBlurOffsets(0, 4, 1, dx, dy), 1);
    EXPECT_EQ(dx[0], 4);
    EXPECT_EQ(dy[0], 0);
    EXPECT_EQ(MotionBlurOffsets(90, 6, 3, dx, dy), 3);
    EXPECT_EQ(dx[0], 0);
    EXPECT_EQ(dy[0], 2);
    EXPECT_EQ(dy[2], 6);
    EXPECT_EQ(MotionBlurOffsets(45, 10, 2, dx, dy), 2);
    EXPECT_EQ(dx[1], 7);
    EXPECT_EQ(dy[1], 7);
    // Copies outside 1..10 and distances beyond the border are held to their limits.
    EXPECT_EQ(MotionBlurOffsets(0, 4, 0, dx, dy), 1);
    EXPECT_EQ(MotionBlurOffsets(0, 4, 500, dx, dy), 10);
    EXPECT_EQ(MotionBlurOffsets(0, 100000, 1, dx, dy), 1);
    EXPECT_EQ(dx[0], 128);
}

TEST_F(NeighbourhoodTest, MotionBlurWithOneCopyShiftsThePicture)
{
    PaddedPtr source = MakePadded(Noise);
    PaddedPtr out = MakeEmptyPadded();
    ASSERT_TRUE(MotionBlurPadded(out.get(), source.get(), nullptr, MakeContext({90, 5, 1})));
    EXPECT_EQ(out->GetPixel(10, 10), source->GetPixel(10, 15));
    ASSERT_TRUE(MotionBlurPadded(out.get(), source.get(), nullptr, MakeContext({0, 6, 3})));
    EXPECT_EQ(out->GetPixel(10, 10),
              (source->GetPixel(12, 10) + source->GetPixel(14, 10) + source->GetPixel(16, 10)) / 3);
    EXPECT_TRUE(MotionBlurPadded(out.get(), source.get(), nullptr, MakeContext({0, 6, 0})));
}

int BoxMean(const CPaddedTile& s, int x, int y, int r)
{
    // Rows first, each truncated, then the column of row means.
    int sum = 0;
    for (int dy = -r; dy <= r; ++dy)
    {
        int row = 0;
        for (int dx = -r; dx <= r; ++dx)
            row += s.GetPixel(x + dx, y + dy);
        sum += row / (2 * r + 1);
    }
    return sum / (2 * r + 1);
}

TEST_F(NeighbourhoodTest, UnsharpMaskChannel)
{
    PaddedPtr source = MakePadded(Noise);
    struct Case
    {
        int amount, radius, threshold;
    };
    const Case cases[] = {{50, 1, 0}, {200, 3, 10}, {500, 2, 255}, {100, 300, 0}};
    for (const Case& c : cases)
    {
        PaddedPtr out = MakeEmptyPadded();
        ASSERT_TRUE(UnsharpMaskChannelPadded(out.get(), source.get(), nullptr,
                                             MakeContext({c.amount, c.radius, c.threshold})));
        int r = std::min(c.radius, 127);
        for (int y : {0, 60, 127})
            for (int x : {0, 33, 127})
            {
                int v = source->GetPixel(x, y);
                int e = v - BoxMean(*source, x, y, r);
                int expected =
                    std::abs(e) > c.threshold ? std::clamp(v + e * c.amount / 100, 0, 255) : v;
                ASSERT_EQ(out->GetPixel(x, y), expected) << c.amount << "/" << c.radius;
            }
    }
}

TEST_F(NeighbourhoodTest, UnsharpMaskSmallNegativeDifferenceTruncatesToNoChange)
{
    // A pixel one below a flat surround: e = -1, times 50 / 100 is 0.
    PaddedPtr source = MakePadded([](int x, int y) { return x == 20 && y == 20 ? 99 : 100; });
    PaddedPtr out = MakeEmptyPadded();
    ASSERT_TRUE(
        UnsharpMaskChannelPadded(out.get(), source.get(), nullptr, MakeContext({50, 1, 0})));
    EXPECT_EQ(out->GetPixel(20, 20), 99);
}

TEST_F(NeighbourhoodTest, UnsharpMaskColourOnFlatAreaChangesNothing)
{
    PaddedPtr c0 = MakePadded([](int, int) { return 30; }),
              c1 = MakePadded([](int, int) { return 90; }),
              c2 = MakePadded([](int, int) { return 200; }),
              c3 = MakePadded([](int, int) { return 50; });
    for (int count : {3, 4})
    {
        PaddedPtr o[4] = {MakeEmptyPadded(), MakeEmptyPadded(), MakeEmptyPadded(),
                          MakeEmptyPadded()};
        CPaddedTile* sources[4] = {c0.get(), c1.get(), c2.get(), c3.get()};
        CPaddedTile* outs[4] = {o[0].get(), o[1].get(), o[2].get(), o[3].get()};
        ASSERT_TRUE(
            UnsharpMaskColorPadded(outs, sources, count, nullptr, MakeContext({500, 3, 0})));
        for (int c = 0; c < count; ++c)
            EXPECT_EQ(o[c]->GetPixel(64, 64), sources[c]->GetPixel(64, 64)) << count;
    }
}

TEST_F(NeighbourhoodTest, UnsharpMaskRgbMovesLuminanceOfAnEdge)
{
    PaddedPtr r = MakePadded([](int x, int) { return x < 64 ? 40 : 200; });
    PaddedPtr o0 = MakeEmptyPadded(), o1 = MakeEmptyPadded(), o2 = MakeEmptyPadded();
    CPaddedTile* sources[3] = {r.get(), r.get(), r.get()};
    CPaddedTile* outs[3] = {o0.get(), o1.get(), o2.get()};
    ASSERT_TRUE(UnsharpMaskColorPadded(outs, sources, 3, nullptr, MakeContext({100, 2, 0})));
    // Just right of the edge the grey is 200 and its box mean lower: brighter.
    int v = 200, b = BoxMean(*r, 64, 10, 2);
    int delta = (v - b) * 100 / 100;
    std::uint16_t y, i, q, ro, go, bo;
    RgbToYiq(200, 200, 200, &y, &i, &q);
    int ny = std::clamp(y + delta * 65535 / 255, 0, 65535);
    YiqToRgb(static_cast<std::uint16_t>(ny), i, q, &ro, &go, &bo);
    EXPECT_EQ(o0->GetPixel(64, 10), ro);
    EXPECT_EQ(o2->GetPixel(64, 10), bo);
    EXPECT_GT(o0->GetPixel(64, 10), 200);
}

TEST_F(NeighbourhoodTest, SharpenLuminosityUniformAreaAndAmountLimits)
{
    PaddedPtr flat = MakePadded([](int, int) { return 120; });
    PaddedPtr ramp = MakePadded([](int x, int y) { return x * 2 + y; });
    for (int a : {1, 5, 10, 11, 0, 1000})
    {
        PaddedPtr out = MakeEmptyPadded();
        ASSERT_TRUE(
            SharpenLuminosityChannelPadded(out.get(), flat.get(), nullptr, MakeContext({a})));
        std::uint16_t yy, ii, qq, g;
        GrayToYiq(120, &yy, &ii, &qq);
        YiqToGray(120 * 256, ii, qq, &g);
        EXPECT_EQ(out->GetPixel(50, 50), g) << a;
        ASSERT_TRUE(
            SharpenLuminosityChannelPadded(out.get(), ramp.get(), nullptr, MakeContext({a})));
    }
    // a = 10: 9 P - sum of the eight neighbours.
    PaddedPtr spot = MakePadded([](int x, int y) { return x == 5 && y == 5 ? 20 : 10; });
    PaddedPtr out = MakeEmptyPadded();
    ASSERT_TRUE(SharpenLuminosityChannelPadded(out.get(), spot.get(), nullptr, MakeContext({10})));
    std::uint16_t yy, ii, qq, g;
    GrayToYiq(20, &yy, &ii, &qq);
    YiqToGray(100 * 256, ii, qq, &g);
    EXPECT_EQ(out->GetPixel(5, 5), g);
}

TEST_F(NeighbourhoodTest, SharpenLuminosityColourKeepsBlackAndUniformAreas)
{
    PaddedPtr c = MakePadded([](int, int) { return 10; }),
              m = MakePadded([](int, int) { return 60; }),
              y = MakePadded([](int, int) { return 120; }), k = MakePadded(Noise);
    PaddedPtr o[4] = {MakeEmptyPadded(), MakeEmptyPadded(), MakeEmptyPadded(), MakeEmptyPadded()};
    CPaddedTile* sources[4] = {c.get(), m.get(), y.get(), k.get()};
    CPaddedTile* outs[4] = {o[0].get(), o[1].get(), o[2].get(), o[3].get()};
    ASSERT_TRUE(SharpenLuminosityColorPadded(outs, sources, 4, nullptr, MakeContext({4})));
    for (int x : {0, 50, 127})
        EXPECT_EQ(o[3]->GetPixel(x, 7), k->GetPixel(x, 7)) << "black is kept";

    ASSERT_TRUE(SharpenLuminosityColorPadded(outs, sources, 3, nullptr, MakeContext({4})));
    std::uint16_t yy, ii, qq, ro, go, bo;
    RgbToYiq(10, 60, 120, &yy, &ii, &qq);
    std::uint8_t bytes[3] = {10, 60, 120};
    int gray = ByteChannelsToGray(COLOR_MODE_RGB, bytes);
    YiqToRgb(static_cast<std::uint16_t>(gray * 256), ii, qq, &ro, &go, &bo);
    EXPECT_EQ(o[0]->GetPixel(64, 64), ro);
    EXPECT_EQ(o[1]->GetPixel(64, 64), go);
    EXPECT_EQ(o[2]->GetPixel(64, 64), bo);
}

} // namespace

namespace
{

TEST_F(NeighbourhoodTest, MedianOfEveryPixelEqualsThePivotScheme)
{
    PaddedPtr source = MakePadded([](int x, int y) { return Noise(x, y) & 0x3F; });
    for (int radius : {1, 2, 5})
    {
        PaddedPtr out = MakeEmptyPadded();
        CFilterTileContext context = MakeContext({radius, 0});
        context.m_validRect = CIntRect(0, 0, 128, 100);
        ASSERT_TRUE(MedianPadded(out.get(), source.get(), nullptr, context));
        int n = (2 * radius + 1) * (2 * radius + 1);
        std::vector<std::uint8_t> lower(n), upper(n);
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
            {
                std::vector<int> w = Window(*source, x, y, radius);
                std::vector<std::uint8_t> bytes(w.begin(), w.end());
                if (out->GetPixel(x, y) != PivotMedian(bytes.data(), n, lower.data(), upper.data()))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << radius;
        EXPECT_EQ(out->GetPixel(5, 110), source->GetPixel(5, 110)) << "outside the valid rows";
    }
}

} // namespace

namespace
{

TEST(UnsharpLuminanceTest, TheTableFormEqualsTheConversionsBothWays)
{
    auto check = [](int r, int g, int b, long long delta)
    {
        int fast[3], reference[3];
        UnsharpShiftLuminance(r, g, b, delta, fast);
        UnsharpShiftLuminanceReference(r, g, b, delta, reference);
        for (int k = 0; k < 3; ++k)
            if (fast[k] != reference[k])
            {
                ADD_FAILURE() << r << "," << g << "," << b << " moved " << delta;
                return false;
            }
        return true;
    };
    // A grid through the cube with its corners, at moves that clamp either way and that do
    // not, and random colours at random moves.
    const long long deltas[] = {-200000, -65535, -12850, -257, -1, 0, 1, 256, 12850, 65535, 200000};
    for (long long delta : deltas)
        for (int r = 0; r <= 255; r += 5)
            for (int g = 0; g <= 255; g += 5)
                for (int b = 0; b <= 255; b += 5)
                    if (!check(r, g, b, delta))
                        return;
    std::uint32_t state = 12345;
    auto next = [&state]()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < 300000; ++i)
    {
        const long long delta = static_cast<long long>(next() % 140000) - 70000;
        if (!check(next() & 255, next() & 255, next() & 255, delta))
            return;
    }
}

} // namespace
