#include "kiln/color/cmyk_screen_table.h"

#include "kiln/color/tests/color_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{

using u16 = std::uint16_t;

// The bytes CmykToRgb gives, in the order the screen takes them.
void ReferenceBgr(int c, int m, int y, int k, std::uint8_t* bgr)
{
    u16 r, g, b;
    CmykToRgb(static_cast<u16>(c), static_cast<u16>(m), static_cast<u16>(y), static_cast<u16>(k),
              &r, &g, &b);
    bgr[0] = static_cast<std::uint8_t>(b > 255 ? 255 : b);
    bgr[1] = static_cast<std::uint8_t>(g > 255 ? 255 : g);
    bgr[2] = static_cast<std::uint8_t>(r > 255 ? 255 : r);
}

// Counts the pixels whose table bytes differ from CmykToRgb's, reporting the first few.
int CountDifferences(const CCmykScreenTable& table, const std::vector<std::uint32_t>& pixels)
{
    int differences = 0;
    for (std::uint32_t p : pixels)
    {
        const int c = p & 255, m = (p >> 8) & 255, y = (p >> 16) & 255, k = p >> 24;
        std::uint8_t want[3], got[3];
        ReferenceBgr(c, m, y, k, want);
        table.ConvertToBgr(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(m),
                           static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(k), got);
        if (want[0] != got[0] || want[1] != got[1] || want[2] != got[2])
        {
            if (++differences <= 5)
                ADD_FAILURE() << "cmyk " << c << "," << m << "," << y << "," << k << ": bgr "
                              << int(got[0]) << "," << int(got[1]) << "," << int(got[2])
                              << " instead of " << int(want[0]) << "," << int(want[1]) << ","
                              << int(want[2]);
        }
    }
    return differences;
}

// Edge values (0, 255, the grid points and their neighbours) in every combination, and random
// pixels.
std::vector<std::uint32_t> TestPixels(unsigned seed)
{
    const int edges[] = {0, 1, 31, 32, 33, 63, 64, 127, 128, 129, 191, 223, 224, 254, 255};
    std::vector<std::uint32_t> pixels;
    for (int c : edges)
        for (int m : edges)
            for (int y : edges)
                for (int k : edges)
                    pixels.push_back(static_cast<std::uint32_t>(c | m << 8 | y << 16) |
                                     static_cast<std::uint32_t>(k) << 24);
    std::mt19937 random(seed);
    for (int i = 0; i < 200000; ++i)
        pixels.push_back(static_cast<std::uint32_t>(random()));
    return pixels;
}

class CmykScreenTableTest : public ::testing::Test
{
protected:
    color_test::SeparationTablesGuard m_guard;
    CCmykScreenTable m_table;
};

// Sets whose falls and rises exercise every rounding of the interpolation, falling edges
// (which floor) included.
struct GridCase
{
    const char* name;
    int seed;
};

TEST_F(CmykScreenTableTest, GivesCmykToRgbsBytesForEverySet)
{
    const GridCase cases[] = {{"linear", -1},   {"pattern 3", 3}, {"pattern 11", 11},
                              {"random", 1000}, {"all 255", 255}, {"all 0", 0}};
    for (const GridCase& grids : cases)
    {
        SCOPED_TRACE(grids.name);
        CGridSet& set = g_separationTables.m_cmyToRgb;
        if (grids.seed < 0)
            color_test::FillLinearCmyToRgb(&set);
        else if (grids.seed == 0 || grids.seed == 255)
            std::memset(&set, grids.seed, sizeof set);
        else if (grids.seed == 1000)
        {
            std::mt19937 random(42);
            for (auto& outputs : set.m_grids)
                for (auto& grid : outputs)
                    for (auto& row : grid)
                        for (auto& value : row)
                            value = static_cast<std::uint8_t>(random());
        }
        else
            color_test::FillPattern(&set, grids.seed);
        ASSERT_EQ(m_table.Update(set), 1);
        ASSERT_TRUE(m_table.IsReady());
        EXPECT_EQ(CountDifferences(m_table, TestPixels(static_cast<unsigned>(grids.seed + 7))), 0);
    }
}

TEST_F(CmykScreenTableTest, FollowsAChangeOfTheWorkingSet)
{
    CGridSet& set = g_separationTables.m_cmyToRgb;
    color_test::FillLinearCmyToRgb(&set);
    ASSERT_EQ(m_table.Update(set), 1);
    std::uint8_t before[3];
    m_table.ConvertToBgr(100, 100, 100, 0, before);
    // One grid point near the pixel changes, as the inks dialog or a key-table file would.
    set.Grid(0, 3)[3][3] = static_cast<std::uint8_t>(set.Grid(0, 3)[3][3] ^ 0x80);
    ASSERT_EQ(m_table.Update(set), 1);
    std::uint8_t after[3], want[3];
    m_table.ConvertToBgr(100, 100, 100, 0, after);
    ReferenceBgr(100, 100, 100, 0, want);
    EXPECT_NE(after[2], before[2]);
    EXPECT_EQ(after[0], want[0]);
    EXPECT_EQ(after[1], want[1]);
    EXPECT_EQ(after[2], want[2]);
    EXPECT_EQ(CountDifferences(m_table, TestPixels(5)), 0);
}

TEST_F(CmykScreenTableTest, FreeLeavesNoValuesUntilTheNextUpdate)
{
    color_test::FillPattern(&g_separationTables.m_cmyToRgb, 2);
    ASSERT_EQ(m_table.Update(g_separationTables.m_cmyToRgb), 1);
    m_table.Free();
    EXPECT_FALSE(m_table.IsReady());
    ASSERT_EQ(m_table.Update(g_separationTables.m_cmyToRgb), 1);
    EXPECT_EQ(CountDifferences(m_table, TestPixels(9)), 0);
}

} // namespace
