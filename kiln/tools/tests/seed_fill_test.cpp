#include "kiln/tools/seed_fill.h"

#include "kiln/color/color_modes.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/tiles/product_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <vector>

namespace
{

constexpr int W = 300;
constexpr int H = 270;

// Walls across tile edges, a room around a hole, a corridor that bends back; the rest a
// gentle noise well inside tolerance 32.
int Picture(int x, int y)
{
    const bool wall = (x == 150 && y < 200) || (y == 200 && x >= 40) ||
                      (x >= 90 && x < 170 && y >= 90 && y < 170 &&
                       !(x >= 100 && x < 160 && y >= 100 && y < 160) && !(x == 130 && y < 100)) ||
                      (x >= 120 && x < 140 && y >= 120 && y < 140);
    return wall ? 200 : 10 + (x * 7 + y * 3) % 20;
}

// The same fill worked on a plain array: 4-connected pixels whose summed difference from the
// seed colour stays below tolerance x channels.
std::vector<char> PlainFill(int sx, int sy, int tolerance, int channels)
{
    std::vector<char> in(W * H, 0);
    const int seed = Picture(sx, sy);
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    auto similar = [&](int x, int y)
    { return std::abs(Picture(x, y) - seed) * channels < tolerance * channels; };
    if (!similar(sx, sy))
        return in;
    in[sy * W + sx] = 1;
    while (!queue.empty())
    {
        auto [x, y] = queue.front();
        queue.pop_front();
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next)
            if (n[0] >= 0 && n[0] < W && n[1] >= 0 && n[1] < H && !in[n[1] * W + n[0]] &&
                similar(n[0], n[1]))
            {
                in[n[1] * W + n[0]] = 1;
                queue.push_back({n[0], n[1]});
            }
    }
    return in;
}

class CStopAtPoll : public IProgress
{
public:
    int Begin(const char*, int total, int) override
    {
        m_total = total;
        return 1;
    }
    void Step() override { ++m_steps; }
    void End() override {}
    int PollCancel() override { return ++m_polls >= m_stopAt; }
    int m_stopAt = 1;
    int m_polls = 0;
    int m_total = 0;
    int m_steps = 0;
};

class SeedFillTest : public CEngineFixture
{
protected:
    CObjectLayer* Canvas(int mode = COLOR_MODE_RGB)
    {
        m_channels = GetModeChannelCount(mode);
        CObjectLayer* object = MakeObject(W, H, mode, m_channels);
        for (int c = 0; c < m_channels; ++c)
            PaintLevel(object->GetLevel0(), c,
                       [](int x, int y) { return x < W && y < H ? Picture(x, y) : 0; });
        return object;
    }
    void ExpectPicture(CObjectLayer* object, const std::vector<char>& filled, int fill)
    {
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < m_channels; ++c)
                {
                    const int want = filled.empty() || !filled[y * W + x] ? Picture(x, y) : fill;
                    if (LevelPixel(object->GetLevel0(), x, y, c) != want && ++wrong < 5)
                        ADD_FAILURE() << x << "," << y << " channel " << c;
                }
        EXPECT_EQ(wrong, 0);
    }
    int m_channels = 3;
};

TEST(SeedFillFormulas, ToleranceOpacityAndWeight)
{
    EXPECT_TRUE(IsSimilarColor(120, 41, 3));
    EXPECT_FALSE(IsSimilarColor(120, 40, 3));
    EXPECT_FALSE(IsSimilarColor(0, 0, 3));
    EXPECT_EQ(AntiAliasWeight(100, 50), 85);
    EXPECT_EQ(AntiAliasWeight(150, 50), 0);
    EXPECT_EQ(AntiAliasWeight(0, 50), 255);
    EXPECT_EQ(AntiAliasWeight(0, 0), 0);
    EXPECT_EQ(OpacityByte(100), 255);
    EXPECT_EQ(OpacityByte(50), 127);
    EXPECT_EQ(OpacityByte(0), 0);
}

TEST_F(SeedFillTest, BucketMatchesPlainFillAcrossTiles)
{
    struct Case
    {
        int x, y;
    } cases[] = {{5, 5}, {140, 60}, {130, 130}, {110, 110}, {299, 269}, {150, 10}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        CObjectLayer* object = Canvas();
        int cancelled = 1;
        ASSERT_EQ(FloodFillColor(object, CIntPoint(k.x, k.y),
                                 CColor(250, 250, 250, 0), COLOR_MODE_RGB, 32, 100, 0,
                                 nullptr, &cancelled),
                  1);
        EXPECT_EQ(cancelled, 0);
        ExpectPicture(object, PlainFill(k.x, k.y, 32, 3), 250);
    }
}

TEST_F(SeedFillTest, GreyAndCmykCompareTheirOwnChannels)
{
    for (int mode : {COLOR_MODE_GRAY, COLOR_MODE_CMYK})
    {
        SCOPED_TRACE(mode);
        CObjectLayer* object = Canvas(mode);
        int cancelled = 0;
        ASSERT_EQ(FloodFillColor(object, CIntPoint(140, 60),
                                 CColor(250, 250, 250, 250), mode, 32, 100, 0,
                                 nullptr, &cancelled),
                  1);
        ExpectPicture(object, PlainFill(140, 60, 32, m_channels), 250);
    }
}

TEST_F(SeedFillTest, ADifferenceOfFortyIsFilledAtFortyOneNotAtForty)
{
    struct Case
    {
        int tolerance;
        int farValue;
    } cases[] = {{41, 250}, {40, 140}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.tolerance);
        CObjectLayer* object = MakeObject(W, H, COLOR_MODE_RGB, 3);
        for (int c = 0; c < 3; ++c)
            PaintLevel(object->GetLevel0(), c, [](int x, int) { return x < 64 ? 100 : 140; });
        int cancelled = 0;
        ASSERT_EQ(FloodFillColor(object, CIntPoint(0, 0), CColor(250, 250, 250, 0),
                                 COLOR_MODE_RGB, k.tolerance, 100, 0, nullptr, &cancelled),
                  1);
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 63, 200, 2), 250);
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 64, 200, 2), k.farValue);
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 299, 0, 0), k.farValue);
    }
}

TEST_F(SeedFillTest, ToleranceZeroFillsNothingAndSucceeds)
{
    CObjectLayer* object = Canvas();
    int cancelled = 0;
    EXPECT_EQ(FloodFillColor(object, CIntPoint(5, 5), CColor(250, 250, 250, 0),
                             COLOR_MODE_RGB, 0, 100, 0, nullptr, &cancelled),
              1);
    ExpectPicture(object, {}, 0);
}

TEST_F(SeedFillTest, OpacityAndAntiAliasBlend)
{
    CObjectLayer* object = Canvas();
    int cancelled = 0;
    ASSERT_EQ(FloodFillColor(object, CIntPoint(5, 5), CColor(250, 250, 250, 0),
                             COLOR_MODE_RGB, 32, 50, 1, nullptr, &cancelled),
              1);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    const std::vector<char> in = PlainFill(5, 5, 32, 3);
    const int seed = Picture(5, 5);
    for (int y = 0; y < H; y += 7)
        for (int x = 0; x < W; x += 5)
        {
            const int old = Picture(x, y);
            int want = old;
            if (in[y * W + x])
            {
                const int a = ProductOf(127, AntiAliasWeight(3 * std::abs(old - seed), 32));
                if (a)
                    want = ProductOf(a, 250) + ProductOf(255 - a, old);
            }
            ASSERT_EQ(LevelPixel(object->GetLevel0(), x, y, 1), want) << x << "," << y;
        }
}

TEST_F(SeedFillTest, UndoRemovesTheFillAndRedoBringsItBack)
{
    CObjectLayer* object = Canvas();
    int cancelled = 0;
    ASSERT_EQ(FloodFillColor(object, CIntPoint(140, 60), CColor(250, 250, 250, 0),
                             COLOR_MODE_RGB, 32, 100, 0, nullptr, &cancelled),
              1);
    ASSERT_TRUE(object->CanUndo());
    ASSERT_TRUE(object->Undo());
    ExpectPicture(object, {}, 0);
    ASSERT_TRUE(object->Redo());
    ExpectPicture(object, PlainFill(140, 60, 32, 3), 250);
}

TEST_F(SeedFillTest, StoppedFillLeavesNothingAndNoStep)
{
    // Stopped in the search pass, and halfway through the paint pass when pixels are painted.
    const std::vector<char> in = PlainFill(5, 5, 32, 3);
    int area = 0;
    for (char c : in)
        area += c;
    const int searchPolls = area / W;
    for (int stopAt : {1, searchPolls + searchPolls / 2})
    {
        SCOPED_TRACE(stopAt);
        CObjectLayer* object = Canvas();
        const int step = object->GetHistoryStep();
        CStopAtPoll progress;
        progress.m_stopAt = stopAt;
        int cancelled = 0;
        EXPECT_EQ(FloodFillColor(object, CIntPoint(5, 5), CColor(250, 250, 250, 0),
                                 COLOR_MODE_RGB, 32, 100, 0, &progress, &cancelled),
                  1);
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(progress.m_polls, stopAt);
        EXPECT_EQ(progress.m_total, 2 * H);
        EXPECT_EQ(object->GetHistoryStep(), step);
        EXPECT_FALSE(object->CanUndo());
        ExpectPicture(object, {}, 0);
    }
}

TEST_F(SeedFillTest, SeedOutsideTheObjectLeavesNoCheckpoint)
{
    CObjectLayer* object = Canvas();
    const int step = object->GetHistoryStep();
    int cancelled = 0;
    EXPECT_EQ(FloodFillColor(object, CIntPoint(W, 3), CColor(250, 250, 250, 0),
                             COLOR_MODE_RGB, 32, 100, 0, nullptr, &cancelled),
              0);
    EXPECT_EQ(FloodFillMask(object, CIntPoint(-1, 3), COLOR_MODE_RGB, 32, 100, 0, nullptr,
                            &cancelled, WAND_COMBINE_REPLACE),
              0);
    EXPECT_EQ(object->GetHistoryStep(), step);
    EXPECT_FALSE(object->CanUndo());
}

TEST_F(SeedFillTest, WandReplaceSelectsThePlainFillRegion)
{
    CObjectLayer* object = Canvas();
    int cancelled = 0;
    ASSERT_EQ(FloodFillMask(object, CIntPoint(140, 60), COLOR_MODE_RGB, 32, 100, 0, nullptr,
                            &cancelled, WAND_COMBINE_REPLACE),
              1);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    const std::vector<char> in = PlainFill(140, 60, 32, 3);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (LevelPixel(object->GetLevel0(), x, y, -1) != (in[y * W + x] ? 255 : 0))
                ++wrong;
    EXPECT_EQ(wrong, 0);
    ExpectPicture(object, {}, 0);
}

TEST_F(SeedFillTest, WandAddKeepsTheLargerAndSubtractClears)
{
    CObjectLayer* object = Canvas();
    PaintLevel(object->GetLevel0(), -1, [](int x, int) { return x < 100 ? 255 : 100; });
    int cancelled = 0;
    ASSERT_EQ(FloodFillMask(object, CIntPoint(5, 5), COLOR_MODE_RGB, 32, 50, 0, nullptr, &cancelled,
                            WAND_COMBINE_ADD),
              1);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, -1), 255);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 20, 250, -1), 255);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 250, 250, -1), 127);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 130, 130, -1), 100); // not in the region
    ASSERT_EQ(FloodFillMask(object, CIntPoint(5, 5), COLOR_MODE_RGB, 32, 100, 0, nullptr,
                            &cancelled, WAND_COMBINE_SUBTRACT),
              1);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, -1), 0);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 250, 250, -1), 0);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 130, 130, -1), 100);
}

TEST_F(SeedFillTest, BucketStopsAtTheSelectionAndWeightsByIt)
{
    CObjectLayer* object = Canvas();
    PaintLevel(object->GetLevel0(), -1, [](int x, int) { return x < 60 ? 255 : x < 80 ? 128 : 0; });
    int cancelled = 0;
    ASSERT_EQ(FloodFillColor(object, CIntPoint(5, 5), CColor(250, 250, 250, 0),
                             COLOR_MODE_RGB, 32, 100, 0, nullptr, &cancelled),
              1);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 250, 0), 250);
    const int old = Picture(70, 5);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 70, 5, 0), ProductOf(128, 250) + ProductOf(127, old));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 85, 5, 0), Picture(85, 5));
    const int step = object->GetHistoryStep();
    EXPECT_EQ(FloodFillColor(object, CIntPoint(200, 5), CColor(250, 250, 250, 0),
                             COLOR_MODE_RGB, 32, 100, 0, nullptr, &cancelled),
              1);
    EXPECT_EQ(object->GetHistoryStep(), step);
}

} // namespace

namespace
{

TEST_F(SeedFillTest, VisitedMarksAreClearedForTheNextFill)
{
    CObjectLayer* object = Canvas();
    int cancelled = 0;
    ASSERT_EQ(FloodFillColor(object, CIntPoint(140, 60), CColor(250, 250, 250, 0),
                             COLOR_MODE_RGB, 32, 100, 0, nullptr, &cancelled),
              1);
    ASSERT_EQ(FloodFillColor(object, CIntPoint(140, 60), CColor(60, 60, 60, 0),
                             COLOR_MODE_RGB, 1, 100, 0, nullptr, &cancelled),
              1);
    ExpectPicture(object, PlainFill(140, 60, 32, 3), 60);
}

} // namespace

namespace
{

TEST_F(SeedFillTest, WandUndoAndStopLeaveTheMaskAsBefore)
{
    CObjectLayer* object = Canvas();
    PaintLevel(object->GetLevel0(), -1, [](int x, int) { return x < 100 ? 200 : 0; });
    int cancelled = 0;
    ASSERT_EQ(FloodFillMask(object, CIntPoint(140, 60), COLOR_MODE_RGB, 32, 100, 0, nullptr,
                            &cancelled, WAND_COMBINE_REPLACE),
              1);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, -1), 255);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 120, 5, -1), 255);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 200, 5, -1), 0);
    ASSERT_TRUE(object->Undo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, -1), 200);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 120, 5, -1), 0);
    ASSERT_TRUE(object->Redo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 120, 5, -1), 255);

    const int step = object->GetHistoryStep();
    CStopAtPoll progress;
    progress.m_stopAt = 150; // halfway through the paint pass
    ASSERT_EQ(FloodFillMask(object, CIntPoint(200, 5), COLOR_MODE_RGB, 32, 100, 0, &progress,
                            &cancelled, WAND_COMBINE_ADD),
              1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(progress.m_polls, 150);
    EXPECT_EQ(object->GetHistoryStep(), step);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, -1), 255);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 200, 5, -1), 0);
}

} // namespace
