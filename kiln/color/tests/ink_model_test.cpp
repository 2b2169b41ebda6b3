#include "kiln/color/ink_model.h"

#include "kiln/color/separation_tables.h"
#include "kiln/color/tests/color_test_support.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using u16 = std::uint16_t;
using Values = std::array<int, 4>;

Values ValuesOf(const CColor& color)
{
    return {color.GetChannel(0), color.GetChannel(1), color.GetChannel(2), color.GetChannel(3)};
}

TEST(MixColorsTest, WeightsAndRounding)
{
    struct Case
    {
        Values a, b;
        int weight;
        Values out;
    };
    const Case cases[] = {
        {{10, 200, 0, 0}, {250, 0, 0, 0}, 0, {10, 200, 0, 77}},
        {{10, 200, 0, 0}, {250, 0, 0, 0}, 256, {250, 0, 0, 77}},
        {{10, 200, 0, 0}, {250, 0, 0, 0}, 128, {130, 100, 0, 77}},
        // A falling channel floors: 200 + ((-200 * 1) >> 8) = 199.
        {{10, 200, 5, 0}, {250, 0, 6, 0}, 1, {10, 199, 5, 77}},
        {{0, 0, 0, 0}, {255, 255, 255, 0}, 255, {254, 254, 254, 77}},
    };
    for (const Case& c : cases)
    {
        CColor out(0, 0, 0, 77); // channel 3 is not touched
        MixColors(CColor(c.a[0], c.a[1], c.a[2], c.a[3]), CColor(c.b[0], c.b[1], c.b[2], c.b[3]),
                  c.weight, &out);
        EXPECT_EQ(ValuesOf(out), c.out) << "weight " << c.weight;
    }
}

TEST(MixColorsTest, CubeCornersAtTheirWeights)
{
    const CColor paper(250, 250, 250, 0), c(0, 150, 220, 0), m(220, 0, 120, 0), y(250, 230, 0, 0),
        cm(40, 40, 130, 0), cy(0, 140, 70, 0), my(220, 30, 40, 0), cmy(30, 30, 30, 0);
    struct Case
    {
        int wc, wm, wy;
        const CColor* corner;
    };
    const Case cases[] = {
        {0, 0, 0, &paper},  {256, 0, 0, &c},    {0, 256, 0, &m},    {0, 0, 256, &y},
        {256, 256, 0, &cm}, {256, 0, 256, &cy}, {0, 256, 256, &my}, {256, 256, 256, &cmy},
    };
    for (const Case& t : cases)
    {
        CColor out;
        MixCubeCorners(paper, c, m, y, cm, cy, my, cmy, t.wc, t.wm, t.wy, &out);
        EXPECT_EQ(ValuesOf(out), ValuesOf(*t.corner)) << t.wc << "," << t.wm << "," << t.wy;
    }
    // Half of cyan over paper.
    CColor out;
    MixCubeCorners(paper, c, m, y, cm, cy, my, cmy, 128, 0, 0, &out);
    EXPECT_EQ(ValuesOf(out), (Values{125, 200, 235, 0}));
}

class InkModelTest : public ::testing::Test
{
protected:
    // The corners of the edit set as an ink set with the given gammas.
    static CInkSet CornersOfEditSet(double gamma)
    {
        const CGridSet& edit = g_separationTables.m_cmyToRgbEdit;
        auto at = [&edit](int i, int j, int s)
        {
            return CColor(int(edit.m_grids[0][s][i][j]), int(edit.m_grids[1][s][i][j]),
                          int(edit.m_grids[2][s][i][j]), 0);
        };
        return CInkSet{at(0, 8, 0), at(8, 0, 0), at(0, 0, 8), at(8, 8, 0), at(0, 8, 8),
                       at(8, 0, 8), at(8, 8, 8), gamma,       gamma,       gamma};
    }

    color_test::SeparationTablesGuard m_guard;
};

TEST_F(InkModelTest, InksAtTheEditCornersKeepTheEditSet)
{
    color_test::FillPattern(&g_separationTables.m_cmyToRgbEdit, 40);
    color_test::FillPattern(&g_separationTables.m_cmyToRgb, 90);
    const CGridSet edit = g_separationTables.m_cmyToRgbEdit;
    BuildInkModelTables(CornersOfEditSet(1.0));
    EXPECT_TRUE(color_test::SameGrids(g_separationTables.m_cmyToRgbEdit, edit));
    const CGridSet& working = g_separationTables.m_cmyToRgb;
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
            for (int s = 0; s < GRID_POINTS; ++s)
            {
                u16 expected[3];
                if (i < 8 && j < 8 && s < 8)
                {
                    for (int o = 0; o < 3; ++o)
                        expected[o] = edit.m_grids[o][s][i][j];
                }
                else
                {
                    // Index 8 stands for input 256, looked up at 255.
                    LookupCmyToRgbEdit(static_cast<u16>(std::min(32 * j, 255)),
                                       static_cast<u16>(std::min(32 * i, 255)),
                                       static_cast<u16>(std::min(32 * s, 255)), 0, &expected[0],
                                       &expected[1], &expected[2]);
                }
                for (int o = 0; o < 3; ++o)
                    ASSERT_EQ(working.m_grids[o][s][i][j], expected[o])
                        << "o " << o << " at " << i << "," << j << "," << s;
            }
}

TEST_F(InkModelTest, GammaLiftsTheCurve)
{
    // Red of the edit set follows cyan linearly (255 at no cyan), so the working set's red at
    // cyan 128 shows the cyan curve: 255 x (128 / 255) ^ (1 / 2) is 180.
    color_test::FillLinearCmyToRgb(&g_separationTables.m_cmyToRgbEdit);
    CInkSet inks = CornersOfEditSet(1.0);
    inks.m_cyanGamma = 2.0;
    BuildInkModelTables(inks);
    u16 r, g, b;
    LookupCmyToRgbEdit(180, 0, 0, 0, &r, &g, &b);
    EXPECT_EQ(g_separationTables.m_cmyToRgb.m_grids[0][0][0][4], r);
    EXPECT_EQ(r, 255 - 180);
    // Magenta and yellow keep gamma 1: green at magenta 128 is the edit set's.
    EXPECT_EQ(g_separationTables.m_cmyToRgb.m_grids[1][0][4][0],
              g_separationTables.m_cmyToRgbEdit.m_grids[1][0][4][0]);
    // The paper corner is the edit set's own paper colour.
    for (int o = 0; o < 3; ++o)
        EXPECT_EQ(g_separationTables.m_cmyToRgb.m_grids[o][0][0][0], 255);
}

TEST_F(InkModelTest, NewInksMoveTheCorners)
{
    color_test::FillLinearCmyToRgb(&g_separationTables.m_cmyToRgbEdit);
    CInkSet inks = CornersOfEditSet(1.0);
    // Magenta printing white instead of the table's (255, 0, 255): green at magenta 224 (row 7)
    // is N + E - O = (255 x 224 >> 8) + 31 - 0.
    inks.m_magenta = CColor(255, 255, 255, 0);
    BuildInkModelTables(inks);
    const CGridSet& working = g_separationTables.m_cmyToRgb;
    EXPECT_EQ(working.m_grids[1][0][7][0], 223 + 31);
    // Red there does not change: the ink's red is the table's.
    EXPECT_EQ(working.m_grids[0][0][7][0], 255);
    // Away from magenta (no magenta, cyan 224) nothing moves.
    EXPECT_EQ(working.m_grids[1][0][0][7], g_separationTables.m_cmyToRgbEdit.m_grids[1][0][0][7]);
}

// Sets the eight cube corners of the edit set (grid indexes 0 and 8) to one value and every
// other grid point to another.
void FillCornersAndInside(std::uint8_t corners, std::uint8_t inside)
{
    CGridSet& edit = g_separationTables.m_cmyToRgbEdit;
    for (int o = 0; o < 3; ++o)
        for (int s = 0; s < 9; ++s)
            for (int i = 0; i < 9; ++i)
                for (int j = 0; j < 9; ++j)
                {
                    bool corner = (s == 0 || s == 8) && (i == 0 || i == 8) && (j == 0 || j == 8);
                    edit.m_grids[o][s][i][j] = corner ? corners : inside;
                }
}

TEST_F(InkModelTest, ResultsOutsideTheByteRangeAreClamped)
{
    // Dark corners, light inside, white inks: N + E - O passes 255 inside.
    FillCornersAndInside(0, 255);
    CInkSet white = CornersOfEditSet(1.0);
    for (CColor* ink : {&white.m_cyan, &white.m_magenta, &white.m_yellow, &white.m_cyanMagenta,
                        &white.m_cyanYellow, &white.m_magentaYellow, &white.m_cyanMagentaYellow})
        *ink = CColor(255, 255, 255, 0);
    BuildInkModelTables(white);
    EXPECT_EQ(g_separationTables.m_cmyToRgb.m_grids[0][4][4][4], 255);

    // Light corners, dark inside, black inks: below 0 inside.
    FillCornersAndInside(255, 0);
    CInkSet black = CornersOfEditSet(1.0);
    for (CColor* ink : {&black.m_cyan, &black.m_magenta, &black.m_yellow, &black.m_cyanMagenta,
                        &black.m_cyanYellow, &black.m_magentaYellow, &black.m_cyanMagentaYellow})
        *ink = CColor(0, 0, 0, 0);
    BuildInkModelTables(black);
    EXPECT_EQ(g_separationTables.m_cmyToRgb.m_grids[2][4][4][4], 0);
    // The paper point takes the edit set's own paper colour.
    EXPECT_EQ(g_separationTables.m_cmyToRgb.m_grids[2][0][0][0], 255);
}

TEST_F(InkModelTest, DefaultTablesDescribeAPress)
{
    BuildDefaultCmyToRgbTables();
    EXPECT_TRUE(
        color_test::SameGrids(g_separationTables.m_cmyToRgb, g_separationTables.m_cmyToRgbEdit));
    u16 r, g, b;
    CmykToRgb(0, 0, 0, 0, &r, &g, &b);
    EXPECT_EQ((Values{r, g, b, 0}), (Values{255, 255, 255, 0}));
    CmykToRgb(255, 255, 255, 255, &r, &g, &b);
    EXPECT_EQ((Values{r, g, b, 0}), (Values{0, 0, 0, 0}));
    // The solid inks are close to the ink set's colours (within the 1/32 by which 255 falls
    // short of grid point 256).
    const CInkSet inks = GetDefaultInkSet();
    struct Case
    {
        int c, m, y;
        const CColor* ink;
    };
    const Case cases[] = {
        {255, 0, 0, &inks.m_cyan},
        {0, 255, 0, &inks.m_magenta},
        {0, 0, 255, &inks.m_yellow},
        {255, 255, 0, &inks.m_cyanMagenta},
        {255, 0, 255, &inks.m_cyanYellow},
        {0, 255, 255, &inks.m_magentaYellow},
        {255, 255, 255, &inks.m_cyanMagentaYellow},
    };
    for (const Case& t : cases)
    {
        CmykToRgb(static_cast<u16>(t.c), static_cast<u16>(t.m), static_cast<u16>(t.y), 0, &r, &g,
                  &b);
        EXPECT_NEAR(r, t.ink->GetChannel(0), 10) << t.c << "," << t.m << "," << t.y;
        EXPECT_NEAR(g, t.ink->GetChannel(1), 10) << t.c << "," << t.m << "," << t.y;
        EXPECT_NEAR(b, t.ink->GetChannel(2), 10) << t.c << "," << t.m << "," << t.y;
    }
    // More of an ink never gives more of the light it absorbs.
    for (int v = 0; v + 8 <= 255; v += 8)
    {
        u16 r0, g0, b0, r1, g1, b1;
        CmykToRgb(static_cast<u16>(v), 60, 60, 0, &r0, &g0, &b0);
        CmykToRgb(static_cast<u16>(v + 8), 60, 60, 0, &r1, &g1, &b1);
        EXPECT_LE(r1, r0) << "cyan " << v;
        CmykToRgb(60, 60, static_cast<u16>(v), 0, &r0, &g0, &b0);
        CmykToRgb(60, 60, static_cast<u16>(v + 8), 0, &r1, &g1, &b1);
        EXPECT_LE(b1, b0) << "yellow " << v;
    }
}

TEST_F(InkModelTest, DefaultTablesInvertEachOther)
{
    // What the resource generator does: the CMY-to-RGB tables from the default inks, the
    // RGB-to-CMY tables by inverting them.
    BuildDefaultCmyToRgbTables();
    ASSERT_EQ(BuildRgbToCmyTables(), 1);
    int worst = 0;
    for (int c = 0; c <= 255; c += 51)
        for (int m = 0; m <= 255; m += 51)
            for (int y = 0; y <= 255; y += 51)
            {
                u16 r, g, b, c2, m2, y2, r2, g2, b2;
                CmykToRgb(static_cast<u16>(c), static_cast<u16>(m), static_cast<u16>(y), 0, &r, &g,
                          &b);
                LookupRgbToCmy(r, g, b, &c2, &m2, &y2);
                CmykToRgb(c2, m2, y2, 0, &r2, &g2, &b2);
                worst = std::max({worst, std::abs(r2 - r), std::abs(g2 - g), std::abs(b2 - b)});
            }
    // Colours the press can print come back close to themselves.
    EXPECT_LE(worst, 12);
}

TEST(InkSliderTest, GammaAndThumbPositions)
{
    const int width = 120;
    struct Case
    {
        double gamma;
        int position;
    };
    const Case positions[] = {
        {0.0, 0},  {1.0, 60}, {3.0, 100},  {0.5, 0},
        {0.25, 0}, {2.0, 90}, {-1.0, 120}, {std::nan(""), 0},
    };
    for (const Case& c : positions)
        EXPECT_EQ(SliderPositionFromGamma(c.gamma, width), c.position) << c.gamma;
    EXPECT_EQ(SliderPositionFromGamma(1.0, 0), 0);

    EXPECT_NEAR(GammaFromSliderPosition(60, width), 1.005, 1e-12);
    EXPECT_NEAR(GammaFromSliderPosition(0, width), 0.505, 1e-12);
    EXPECT_EQ(GammaFromSliderPosition(width, width), 3.0);
    EXPECT_EQ(GammaFromSliderPosition(width + 7, width), 3.0);
    EXPECT_EQ(GammaFromSliderPosition(-5000, width), 0.1);
    EXPECT_EQ(GammaFromSliderPosition(10, 0), 1.0);
}

CInkFileRecord SampleRecord()
{
    CInkFileRecord record;
    for (int ink = 0; ink < INK_COUNT; ++ink)
        for (int k = 0; k < 3; ++k)
            record.m_inks[ink][k] = static_cast<std::uint8_t>(30 * ink + 7 * k + 1);
    record.m_gammaPositions[0] = 61;
    record.m_gammaPositions[1] = 0x01020304;
    record.m_gammaPositions[2] = -2;
    return record;
}

bool SameRecord(const CInkFileRecord& a, const CInkFileRecord& b)
{
    return std::memcmp(a.m_inks, b.m_inks, sizeof a.m_inks) == 0 &&
           std::memcmp(a.m_gammaPositions, b.m_gammaPositions, sizeof a.m_gammaPositions) == 0;
}

TEST(InkFileTest, WrittenAndReadBackByteForByte)
{
    kiln_test::CScratchFolder folder("ink-file");
    const std::string path = folder.File("Press.ink");
    const CInkFileRecord record = SampleRecord();
    ASSERT_EQ(WriteInkSetFile(path.c_str(), record), 1);
    std::vector<std::uint8_t> bytes = kiln_test::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(INK_FILE_BYTES));
    std::vector<std::uint8_t> expected;
    for (int ink = 0; ink < INK_COUNT; ++ink)
        for (int k = 0; k < 3; ++k)
        {
            expected.push_back(record.m_inks[ink][k]);
            expected.push_back(0);
        }
    for (std::uint8_t b : {61, 0, 0, 0, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF})
        expected.push_back(b);
    EXPECT_EQ(bytes, expected);

    CInkFileRecord back{};
    ASSERT_EQ(ReadInkSetFile(path.c_str(), &back), 1);
    EXPECT_TRUE(SameRecord(back, record));
    const std::string again = folder.File("Again.ink");
    ASSERT_EQ(WriteInkSetFile(again.c_str(), back), 1);
    EXPECT_EQ(kiln_test::ReadFileBytes(again), bytes);
}

TEST(InkFileTest, HighBytesAndTrailingBytesAreIgnored)
{
    kiln_test::CScratchFolder folder("ink-high");
    std::vector<std::uint8_t> bytes(60, 0xFF);
    for (int n = 0; n < 42; n += 2)
        bytes[n] = static_cast<std::uint8_t>(n);
    for (int n = 42; n < 54; ++n)
        bytes[n] = 0;
    bytes[42] = 5;
    const std::string path = folder.File("High.ink");
    EXPECT_TRUE(kiln_test::WriteFileBytes(path, bytes));
    CInkFileRecord record{};
    ASSERT_EQ(ReadInkSetFile(path.c_str(), &record), 1);
    EXPECT_EQ(record.m_inks[0][0], 0);
    EXPECT_EQ(record.m_inks[0][1], 2);
    EXPECT_EQ(record.m_inks[6][2], 40);
    EXPECT_EQ(record.m_gammaPositions[0], 5);
    EXPECT_EQ(record.m_gammaPositions[2], 0);
}

TEST(InkFileTest, DamagedFilesLeaveTheRecordAsItWas)
{
    kiln_test::CScratchFolder folder("ink-damaged");
    const struct
    {
        const char* name;
        int size;
    } cases[] = {{"missing.ink", -1}, {"empty.ink", 0}, {"forty.ink", 40}, {"short.ink", 53}};
    for (const auto& c : cases)
    {
        const std::string path = folder.File(c.name);
        if (c.size >= 0)
        {
            EXPECT_TRUE(kiln_test::WriteFileBytes(path, std::vector<std::uint8_t>(c.size, 0x11)));
        }
        CInkFileRecord record = SampleRecord();
        EXPECT_EQ(ReadInkSetFile(path.c_str(), &record), 0) << c.name;
        EXPECT_TRUE(SameRecord(record, SampleRecord())) << c.name;

        color_test::ClearMessages();
        EXPECT_EQ(LoadInkSetFile(path.c_str(), &record), 0) << c.name;
        EXPECT_TRUE(SameRecord(record, SampleRecord())) << c.name;
        ASSERT_EQ(color_test::Messages().size(), 1u) << c.name;
        EXPECT_EQ(color_test::Messages()[0].m_text, "Cannot read ink set " + path + ".");
    }
    color_test::ClearMessages();
    CInkFileRecord record{};
    EXPECT_EQ(ReadInkSetFile(folder.Path().c_str(), &record), 0);
    EXPECT_EQ(WriteInkSetFile(folder.File("none/x.ink").c_str(), record), 0);
    EXPECT_TRUE(color_test::Messages().empty());
}

TEST(InkFileTest, RecordsAndInkSetsAtASliderWidth)
{
    const CInkSet inks = GetDefaultInkSet();
    CInkFileRecord record;
    InkSetToRecord(inks, DEFAULT_GAMMA_SLIDER_WIDTH, &record);
    EXPECT_EQ(record.m_gammaPositions[0], DEFAULT_GAMMA_SLIDER_WIDTH / 2);
    EXPECT_EQ(record.m_inks[1][0], inks.m_magenta.GetChannel(0));
    CInkSet back;
    RecordToInkSet(record, DEFAULT_GAMMA_SLIDER_WIDTH, &back);
    EXPECT_EQ(ValuesOf(back.m_cyanMagentaYellow), ValuesOf(inks.m_cyanMagentaYellow));
    EXPECT_NEAR(back.m_yellowGamma, 1.005, 1e-12);
}

} // namespace
