// The seed fill over an object of many tiles under a tile budget smaller than the object: runs
// that start, end and cross at tile edges, tiles evicted to the swap file between the search and
// the paint, and selections made of a mask channel, each against the same fill on a plain array.
#include "kiln/tools/seed_fill.h"

#include "kiln/color/color_modes.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/tiles/product_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

namespace
{

// 11 x 9 tiles; three colour planes of them take more blocks than the budget holds.
constexpr int W = 1300;
constexpr int H = 1100;

// Walls on the last column of the tiles with gaps, walls on the first row of the tiles with
// gaps, single wall pixels beside the tile edges, diagonal stripes and a closed room; the rest a
// noise inside tolerance 32.
int Picture(int x, int y)
{
    const bool wall = (x % 128 == 127 && (y / 37) % 3 != 1) ||
                      (y % 128 == 0 && y > 0 && (x / 53) % 4 == 2) ||
                      (x % 128 == 1 && y % 128 == 5) || ((x + 2 * y) % 97 < 3 && x > 600) ||
                      (x >= 300 && x < 420 && (y == 700 || y == 830)) ||
                      (y >= 700 && y <= 830 && (x == 300 || x == 419));
    return wall ? 220 : 30 + (x * 5 + y * 11) % 25;
}

// 0 outside, 255 inside, a ramp in between, crossing tile edges both ways.
int Selection(int x, int y)
{
    if (x < 200 || y > 1000)
        return 0;
    return std::min(255, (x - 200) * 255 / 700 + (y & 1));
}

// Channel 3 of the mask-channel case, and the selection it makes with the mask plane.
int MaskChannel(int x, int y)
{
    return y < 600 ? 255 : x < 650 ? 0 : 128;
}
int ProductSelection(int x, int y)
{
    return ProductOf(Selection(x, y), MaskChannel(x, y));
}

// The 4-connected pixels similar to the seed and inside the selection (when there is one).
std::vector<char> PlainFill(int sx, int sy, int tolerance, int (*selection)(int, int))
{
    std::vector<char> in(static_cast<std::size_t>(W) * H, 0);
    const int seed = Picture(sx, sy);
    auto fillable = [&](int x, int y)
    { return std::abs(Picture(x, y) - seed) < tolerance && (!selection || selection(x, y) != 0); };
    if (!fillable(sx, sy))
        return in;
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    in[static_cast<std::size_t>(sy) * W + sx] = 1;
    while (!queue.empty())
    {
        auto [x, y] = queue.front();
        queue.pop_front();
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next)
        {
            const std::size_t i = static_cast<std::size_t>(n[1]) * W + n[0];
            if (n[0] >= 0 && n[0] < W && n[1] >= 0 && n[1] < H && !in[i] && fillable(n[0], n[1]))
            {
                in[i] = 1;
                queue.push_back({n[0], n[1]});
            }
        }
    }
    return in;
}

CColor Ink()
{
    return CColor(250, 250, 250, 0);
}

long Area(const std::vector<char>& in)
{
    long n = 0;
    for (char c : in)
        n += c;
    return n;
}

class CCountingProgress : public IProgress
{
public:
    int Begin(const char*, int, int) override { return 1; }
    void Step() override { ++m_steps; }
    void End() override {}
    int PollCancel() override { return ++m_polls >= m_stopAt; }
    long m_stopAt = 1L << 30;
    long m_polls = 0;
    long m_steps = 0;
};

class SeedFillTilesTest : public CEngineFixture
{
protected:
    CObjectLayer* Canvas(int channels = 3)
    {
        CObjectLayer* object = MakeObject(W, H, COLOR_MODE_RGB, channels);
        for (int c = 0; c < 3; ++c)
            kiln_test::PaintLevel(object->GetLevel0(), c, Picture);
        return object;
    }
    // Channel c (-1 the mask) of every pixel against want(x, y).
    void ExpectLevel(CObjectLayer* object, int c, const std::function<int(int, int)>& want)
    {
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        std::vector<std::uint8_t> row(W);
        int wrong = 0;
        // Bottom up: the tiles painted last are pushed out to the swap file before they are read.
        for (int y = H - 1; y >= 0; --y)
        {
            ASSERT_TRUE(object->GetLevel0()->GetRow(y, c, row.data()));
            for (int x = 0; x < W; ++x)
                if (row[static_cast<std::size_t>(x)] != want(x, y) && ++wrong < 5)
                    ADD_FAILURE() << x << "," << y << " channel " << c << ": "
                                  << int(row[static_cast<std::size_t>(x)]) << " not " << want(x, y);
        }
        EXPECT_EQ(wrong, 0);
    }
    void ExpectColour(CObjectLayer* object, const std::vector<char>& in,
                      const std::function<int(int, int, int)>& painted)
    {
        for (int c = 0; c < 3; ++c)
            ExpectLevel(object, c,
                        [&](int x, int y)
                        {
                            const int old = Picture(x, y);
                            return in[static_cast<std::size_t>(y) * W + x] ? painted(x, y, old)
                                                                           : old;
                        });
    }
};

TEST_F(SeedFillTilesTest, BucketMatchesPlainFillFromSeedsAtTileEdges)
{
    struct Case
    {
        int x, y;
    } cases[] = {{5, 5}, {128, 128}, {126, 300}, {1299, 1099}, {1280, 0}, {350, 750}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        CObjectLayer* object = Canvas();
        CCountingProgress progress;
        int cancelled = 1;
        ASSERT_EQ(FloodFillColor(object, CIntPoint(k.x, k.y), Ink(), COLOR_MODE_RGB, 32, 100, 0,
                                 &progress, &cancelled),
                  1);
        EXPECT_EQ(cancelled, 0);
        const std::vector<char> in = PlainFill(k.x, k.y, 32, nullptr);
        // One step per image width of pixels, over the search and the paint together.
        EXPECT_EQ(progress.m_steps, 2 * Area(in) / W);
        EXPECT_EQ(progress.m_polls, progress.m_steps);
        ExpectColour(object, in, [](int, int, int) { return 250; });
    }
}

TEST_F(SeedFillTilesTest, AntiAliasedHalfOpacityBlendsEveryPixelOnce)
{
    CObjectLayer* object = Canvas();
    int cancelled = 0;
    ASSERT_EQ(FloodFillColor(object, CIntPoint(700, 40), Ink(), COLOR_MODE_RGB, 32, 50, 1, nullptr,
                             &cancelled),
              1);
    const int seed = Picture(700, 40);
    ExpectColour(object, PlainFill(700, 40, 32, nullptr),
                 [seed](int, int, int old)
                 {
                     const int a = ProductOf(127, AntiAliasWeight(3 * std::abs(old - seed), 32));
                     return a ? ProductOf(a, 250) + ProductOf(255 - a, old) : old;
                 });
}

TEST_F(SeedFillTilesTest, BucketInsideAMaskPlaneSelection)
{
    CObjectLayer* object = Canvas();
    kiln_test::PaintLevel(object->GetLevel0(), -1, Selection);
    int cancelled = 0;
    ASSERT_EQ(FloodFillColor(object, CIntPoint(1000, 500), Ink(), COLOR_MODE_RGB, 32, 100, 0,
                             nullptr, &cancelled),
              1);
    ExpectColour(object, PlainFill(1000, 500, 32, Selection),
                 [](int x, int y, int old)
                 {
                     const int a = Selection(x, y);
                     return a == 255 ? 250 : ProductOf(a, 250) + ProductOf(255 - a, old);
                 });
}

TEST_F(SeedFillTilesTest, BucketInsideASelectionOfAMaskChannelAndTheMask)
{
    // The selection is the product of the mask plane and channel 3, made per tile in one work
    // tile that every tile shares.
    CObjectLayer* object = Canvas(4);
    CTiledImage* level = object->GetLevel0();
    kiln_test::PaintLevel(level, -1, Selection);
    kiln_test::PaintLevel(level, 3, MaskChannel);
    for (int row = 0; row < level->GetTileRows(); ++row)
        for (int column = 0; column < level->GetTileColumns(); ++column)
            level->GetTileStack(column, row)->SetChannelBit1(3, true);
    int cancelled = 0;
    ASSERT_EQ(FloodFillColor(object, CIntPoint(400, 300), Ink(), COLOR_MODE_RGB, 32, 100, 0,
                             nullptr, &cancelled),
              1);
    const std::vector<char> in = PlainFill(400, 300, 32, ProductSelection);
    EXPECT_LT(Area(in), Area(PlainFill(400, 300, 32, Selection)));
    ExpectColour(object, in,
                 [&](int x, int y, int old)
                 {
                     const int a = ProductSelection(x, y);
                     return a == 255 ? 250 : ProductOf(a, 250) + ProductOf(255 - a, old);
                 });
}

TEST_F(SeedFillTilesTest, WandReplaceAndAddOverManyTiles)
{
    CObjectLayer* object = Canvas();
    int cancelled = 0;
    ASSERT_EQ(FloodFillMask(object, CIntPoint(128, 128), COLOR_MODE_RGB, 32, 100, 0, nullptr,
                            &cancelled, WAND_COMBINE_REPLACE),
              1);
    const std::vector<char> first = PlainFill(128, 128, 32, nullptr);
    ExpectLevel(object, -1,
                [&](int x, int y) { return first[static_cast<std::size_t>(y) * W + x] ? 255 : 0; });
    ASSERT_EQ(FloodFillMask(object, CIntPoint(350, 750), COLOR_MODE_RGB, 32, 50, 0, nullptr,
                            &cancelled, WAND_COMBINE_ADD),
              1);
    const std::vector<char> second = PlainFill(350, 750, 32, nullptr);
    ExpectLevel(object, -1,
                [&](int x, int y)
                {
                    const std::size_t i = static_cast<std::size_t>(y) * W + x;
                    return first[i] ? 255 : second[i] ? 127 : 0;
                });
    ExpectColour(object, std::vector<char>(first.size(), 0), [](int, int, int) { return 0; });
}

TEST_F(SeedFillTilesTest, StoppedInTheMiddleOfARowLeavesNothing)
{
    const std::vector<char> in = PlainFill(5, 5, 32, nullptr);
    const long polls = 2 * Area(in) / W;
    for (long stopAt : {polls / 4, polls / 2 + 3, polls - 1})
    {
        SCOPED_TRACE(stopAt);
        CObjectLayer* object = Canvas();
        const int step = object->GetHistoryStep();
        CCountingProgress progress;
        progress.m_stopAt = stopAt;
        int cancelled = 0;
        EXPECT_EQ(FloodFillColor(object, CIntPoint(5, 5), Ink(), COLOR_MODE_RGB, 32, 100, 0,
                                 &progress, &cancelled),
                  1);
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(progress.m_polls, stopAt);
        EXPECT_EQ(progress.m_steps, stopAt);
        EXPECT_EQ(object->GetHistoryStep(), step);
        ExpectColour(object, std::vector<char>(in.size(), 0), [](int, int, int) { return 0; });
    }
}

} // namespace
