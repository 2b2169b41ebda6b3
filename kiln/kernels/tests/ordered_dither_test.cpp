#include "kiln/kernels/ordered_dither.h"

#include "kiln/color/color_table.h"
#include "kiln/foundation/memory.h"
#include "kiln/tiles/product_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{

class DitherTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(InitDitherTables()); }
    void TearDown() override { FreeDitherTables(); }
    static std::vector<std::uint8_t> Constant(int x, int y, int n, int r, int g, int b)
    {
        std::vector<std::uint8_t> out(n);
        DitherConstantRow(out.data(), x, y, n, static_cast<std::uint8_t>(r),
                          static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
        return out;
    }
};

TEST_F(DitherTest, BlackIsZeroAndWhiteIsTheLastCubeEntryInEveryCell)
{
    for (int y = 0; y < 4; ++y)
    {
        for (std::uint8_t v : Constant(0, y, 8, 0, 0, 0))
            EXPECT_EQ(v, 0);
        for (std::uint8_t v : Constant(0, y, 8, 255, 255, 255))
            EXPECT_EQ(v, 215);
    }
}

TEST_F(DitherTest, MidGreyShowsHalfTheCellsOneLevelUp)
{
    int up = 0;
    for (int y = 0; y < 4; ++y)
        for (std::uint8_t v : Constant(0, y, 4, 128, 128, 128))
        {
            ASSERT_TRUE(v == 2 * 43 || v == 3 * 43) << int(v);
            up += v == 3 * 43;
        }
    EXPECT_EQ(up, 8);
    // The cell of (x, y) uses the threshold of column-major position y + 4 x.
    const std::int16_t thresholds[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    for (int y = 0; y < 4; ++y)
    {
        const std::vector<std::uint8_t> row = Constant(0, y, 4, 128, 0, 0);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(row[x], thresholds[y + 4 * x] < 8 ? 3 : 2) << x << "," << y;
    }
}

TEST_F(DitherTest, RowStartAndNegativeCoordinatesPickTheCells)
{
    const std::vector<std::uint8_t> from0 = Constant(0, 1, 8, 100, 150, 200);
    const std::vector<std::uint8_t> from2 = Constant(2, 1, 4, 100, 150, 200);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(from2[k], from0[2 + k]);
    EXPECT_EQ(Constant(-2, -1, 4, 100, 150, 200), from2);
}

TEST_F(DitherTest, EverySourceKindAgreesWithTheConstantRow)
{
    const int n = 9;
    std::vector<std::uint8_t> r(n), g(n), b(n), bgrx(4 * n), gray(n), index(n);
    CColorTable table;
    for (int i = 0; i < n; ++i)
    {
        r[i] = static_cast<std::uint8_t>(20 * i);
        g[i] = static_cast<std::uint8_t>(255 - 25 * i);
        b[i] = static_cast<std::uint8_t>(7 * i * i);
        bgrx[4 * i] = b[i];
        bgrx[4 * i + 1] = g[i];
        bgrx[4 * i + 2] = r[i];
        bgrx[4 * i + 3] = 17;
        gray[i] = r[i];
        index[i] = static_cast<std::uint8_t>(i + 30);
        table.SetEntry(i + 30, r[i], g[i], b[i]);
    }
    std::vector<std::uint8_t> planar(n), packed(n), grey(n), indexed(n);
    DitherRowPlanar(planar.data(), 3, 2, n, r.data(), g.data(), b.data());
    DitherRowBgrx(packed.data(), 3, 2, n, bgrx.data());
    DitherRowGray(grey.data(), 3, 2, n, gray.data());
    DitherRowIndexed(indexed.data(), 3, 2, n, index.data(), table);
    for (int i = 0; i < n; ++i)
    {
        std::uint8_t one = 0;
        DitherConstantRow(&one, 3 + i, 2, 1, r[i], g[i], b[i]);
        EXPECT_EQ(planar[i], one) << i;
        EXPECT_EQ(packed[i], one) << i;
        EXPECT_EQ(indexed[i], one) << i;
        DitherConstantRow(&one, 3 + i, 2, 1, r[i], r[i], r[i]);
        EXPECT_EQ(grey[i], one) << i;
    }
}

TEST_F(DitherTest, AlphaOverABackground)
{
    CTileMemory memory;
    ASSERT_TRUE(memory.BuildProductTable());
    const std::uint8_t pixels[12] = {10, 20, 30, 0, 10, 20, 30, 255, 10, 20, 30, 128};
    std::uint8_t out[3];
    DitherRowBgraOver(out, 0, 0, 3, pixels, 200, 100, 50);
    EXPECT_EQ(out[0], Constant(0, 0, 1, 200, 100, 50)[0]);
    EXPECT_EQ(out[1], Constant(1, 0, 1, 30, 20, 10)[0]);
    EXPECT_EQ(out[2], Constant(2, 0, 1, ProductOf(127, 200) + ProductOf(128, 30),
                               ProductOf(127, 100) + ProductOf(128, 20),
                               ProductOf(127, 50) + ProductOf(128, 10))[0]);
}

TEST_F(DitherTest, StepAndRepeatWalkTheSources)
{
    std::vector<std::uint8_t> plane = {0, 255, 60, 255, 120, 255, 180, 255};
    std::vector<std::uint8_t> stepped(4), direct(4);
    DitherRowGrayStep(stepped.data(), 0, 0, 4, plane.data(), 2);
    const std::vector<std::uint8_t> evens = {0, 60, 120, 180};
    DitherRowGray(direct.data(), 0, 0, 4, evens.data());
    EXPECT_EQ(stepped, direct);

    // Factor 4 with phase 3: the first source pixel once, then four outputs each.
    const std::vector<std::uint8_t> sources = {0, 255, 0};
    std::vector<std::uint8_t> repeated(9);
    DitherRowGrayRepeat(repeated.data(), 0, 0, 9, sources.data(), 3, 4);
    const std::vector<std::uint8_t> expected = {0, 215, 215, 215, 215, 0, 0, 0, 0};
    EXPECT_EQ(repeated, expected);
}

void* Refuse(std::size_t)
{
    return nullptr;
}

TEST(DitherTables, InitFailsWhenATableSetCannotBeBuilt)
{
    FreeDitherTables();
    SetMemoryHeap(Refuse, std::free);
    const int result = InitDitherTables();
    SetMemoryHeap(nullptr, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_ditherTables1, nullptr);
    EXPECT_EQ(g_ditherTables36, nullptr);
    std::uint8_t out[2] = {9, 9};
    DitherConstantRow(out, 0, 0, 2, 255, 255, 255); // no tables: nothing written
    EXPECT_EQ(out[0], 9);
    ASSERT_TRUE(InitDitherTables());
    EXPECT_TRUE(InitDitherTables());
    FreeDitherTables();
}

} // namespace
