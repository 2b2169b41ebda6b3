// The colour files of the resource folder, as the build wrote them, against facts that do not
// come from the builders: the sizes and byte order of the formats, the press the shipped tables
// describe, and what the readers make of the files.
#include "kiln/color/color_books.h"
#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/color/tests/color_test_support.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

const std::string RESOURCE_FOLDER = std::string(PROJECT_BINARY_ROOT) + "/kiln/Resource";
const std::string CMY_FILE = RESOURCE_FOLDER + "/kcb/KilnCMY.kcb";
const std::string RGB_FILE = RESOURCE_FOLDER + "/kcb/KilnRGB.kcb";
const std::string INKS_FILE = RESOURCE_FOLDER + "/kcb/Default.inks";

// A key table is 9 x 9 x 9 grid points of three outputs, with no header; the byte of output o
// at grid point (row i, column j, slice s) lies at ((i * 9 + j) * 3 + o) * 9 + s.
constexpr std::size_t KEY_TABLE_BYTES = 2187;
std::size_t KeyOffset(int i, int j, int o, int s)
{
    return static_cast<std::size_t>(((i * 9 + j) * 3 + o) * 9 + s);
}

struct Rgb
{
    int r, g, b;
};

class GeneratedResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(CMY_FILE))
            GTEST_SKIP() << "no generated resource folder at " << RESOURCE_FOLDER;
    }

    color_test::SeparationTablesGuard m_guard;
};

// KilnCMY.kcb: rows magenta, columns cyan, slices yellow; outputs red, green, blue. Grid index 8
// is full ink. The corners are the paper and the measured overprints of the shipped press.
TEST_F(GeneratedResourcesTest, CmyTableHasThePaperAndTheInksAtItsCorners)
{
    const kiln_test::Bytes bytes = kiln_test::ReadFileBytes(CMY_FILE);
    ASSERT_EQ(bytes.size(), KEY_TABLE_BYTES);
    const struct
    {
        const char* name;
        int magenta, cyan, yellow;
        Rgb expected;
    } corners[] = {
        {"paper", 0, 0, 0, {255, 255, 255}},        {"cyan", 0, 8, 0, {0, 158, 224}},
        {"magenta", 8, 0, 0, {227, 0, 123}},        {"yellow", 0, 0, 8, {255, 237, 0}},
        {"cyan magenta", 8, 8, 0, {44, 46, 131}},   {"cyan yellow", 0, 8, 8, {0, 148, 76}},
        {"magenta yellow", 8, 0, 8, {230, 32, 40}}, {"all three", 8, 8, 8, {40, 36, 38}},
    };
    for (const auto& c : corners)
    {
        SCOPED_TRACE(c.name);
        const int expected[3] = {c.expected.r, c.expected.g, c.expected.b};
        for (int o = 0; o < 3; ++o)
            // The gray-balance resampling may round a corner by one.
            EXPECT_NEAR(bytes[KeyOffset(c.magenta, c.cyan, o, c.yellow)], expected[o], 1) << o;
    }
}

// KilnRGB.kcb: rows red, columns green, slices blue; outputs cyan, magenta, yellow.
TEST_F(GeneratedResourcesTest, RgbTableInksNothingForWhiteAndMoreForEveryDarkerGray)
{
    const kiln_test::Bytes bytes = kiln_test::ReadFileBytes(RGB_FILE);
    ASSERT_EQ(bytes.size(), KEY_TABLE_BYTES);
    for (int o = 0; o < 3; ++o)
    {
        SCOPED_TRACE(o);
        EXPECT_EQ(bytes[KeyOffset(8, 8, o, 8)], 0);
        EXPECT_GE(bytes[KeyOffset(0, 0, o, 0)], 250);
        for (int n = 0; n < 8; ++n)
            EXPECT_GE(bytes[KeyOffset(n, n, o, n)], bytes[KeyOffset(n + 1, n + 1, o, n + 1)])
                << "gray " << n;
    }
}

// Read through the readers, a lookup at a grid point is the byte at that point's place in the
// file, in both directions.
TEST_F(GeneratedResourcesTest, ReadersPutEveryGridByteWhereTheLookupsFindIt)
{
    const kiln_test::Bytes cmy = kiln_test::ReadFileBytes(CMY_FILE);
    const kiln_test::Bytes rgb = kiln_test::ReadFileBytes(RGB_FILE);
    ASSERT_EQ(cmy.size(), KEY_TABLE_BYTES);
    ASSERT_EQ(rgb.size(), KEY_TABLE_BYTES);
    color_test::FillPattern(&g_separationTables.m_cmyToRgbEdit, 5);
    color_test::FillPattern(&g_separationTables.m_rgbToCmy, 6);
    ASSERT_EQ(ReadKcbCmyFile(CMY_FILE.c_str()), 1);
    ASSERT_EQ(ReadKcbRgbFile(RGB_FILE.c_str()), 1);
    int mismatches = 0;
    // Grid index n stands for input 32 n; inputs stop at 255, so index 8 is not hit exactly.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            for (int s = 0; s < 8; ++s)
            {
                const auto a = static_cast<std::uint16_t>(32 * i);
                const auto b = static_cast<std::uint16_t>(32 * j);
                const auto z = static_cast<std::uint16_t>(32 * s);
                std::uint16_t out[3];
                LookupCmyToRgbEdit(b, a, z, 0, &out[0], &out[1], &out[2]);
                for (int o = 0; o < 3; ++o)
                    mismatches += out[o] != cmy[KeyOffset(i, j, o, s)];
                LookupRgbToCmy(a, b, z, &out[0], &out[1], &out[2]);
                for (int o = 0; o < 3; ++o)
                    mismatches += out[o] != rgb[KeyOffset(i, j, o, s)];
            }
    EXPECT_EQ(mismatches, 0);
}

// KilnRGB.kcb inverts KilnCMY.kcb: the inks it finds for a gray print back as that gray, and
// the colour of each measured ink separates to that ink alone.
TEST_F(GeneratedResourcesTest, RgbTableInvertsTheCmyTable)
{
    ASSERT_EQ(ReadKcbCmyFile(CMY_FILE.c_str()), 1);
    ASSERT_EQ(ReadKcbRgbFile(RGB_FILE.c_str()), 1);
    for (int gray = 40; gray <= 255; gray += 15)
    {
        SCOPED_TRACE(gray);
        const auto v = static_cast<std::uint16_t>(gray);
        std::uint16_t c, m, y, r, g, b;
        LookupRgbToCmy(v, v, v, &c, &m, &y);
        LookupCmyToRgbEdit(c, m, y, 0, &r, &g, &b);
        EXPECT_NEAR(r, gray, 8);
        EXPECT_NEAR(g, gray, 8);
        EXPECT_NEAR(b, gray, 8);
    }
    const struct
    {
        const char* name;
        Rgb color;
        int cyan, magenta, yellow;
    } inks[] = {
        {"cyan", {0, 158, 224}, 255, 0, 0},
        {"magenta", {227, 0, 123}, 0, 255, 0},
        {"yellow", {255, 237, 0}, 0, 0, 255},
    };
    for (const auto& ink : inks)
    {
        SCOPED_TRACE(ink.name);
        std::uint16_t c, m, y;
        LookupRgbToCmy(static_cast<std::uint16_t>(ink.color.r),
                       static_cast<std::uint16_t>(ink.color.g),
                       static_cast<std::uint16_t>(ink.color.b), &c, &m, &y);
        EXPECT_NEAR(c, ink.cyan, 16);
        EXPECT_NEAR(m, ink.magenta, 16);
        EXPECT_NEAR(y, ink.yellow, 16);
    }
}

// Default.inks: seven colours as red, green, blue 16-bit little-endian words, then three 32-bit
// slider positions; gamma 1.0 on the 122-pixel slider sits at 122 - 122 * 0.5 = 61.
TEST_F(GeneratedResourcesTest, DefaultInksHoldTheShippedPressByteForByte)
{
    const kiln_test::Bytes bytes = kiln_test::ReadFileBytes(INKS_FILE);
    kiln_test::Bytes expected;
    const Rgb inks[7] = {{0, 158, 224}, {227, 0, 123}, {255, 237, 0}, {44, 46, 131},
                         {0, 148, 76},  {230, 32, 40}, {40, 36, 38}};
    for (const Rgb& ink : inks)
    {
        kiln_test::PutUInt16(expected, static_cast<std::uint16_t>(ink.r));
        kiln_test::PutUInt16(expected, static_cast<std::uint16_t>(ink.g));
        kiln_test::PutUInt16(expected, static_cast<std::uint16_t>(ink.b));
    }
    for (int i = 0; i < 3; ++i)
        kiln_test::PutInt32(expected, 61);
    ASSERT_EQ(expected.size(), 54u);
    EXPECT_EQ(bytes, expected);

    CInkFileRecord record{};
    ASSERT_EQ(ReadInkSetFile(INKS_FILE.c_str(), &record), 1);
    CInkSet read{};
    RecordToInkSet(record, DEFAULT_GAMMA_SLIDER_WIDTH, &read);
    EXPECT_EQ(read.m_cyanMagentaYellow.GetChannel(0), 40);
    EXPECT_EQ(read.m_cyanYellow.GetChannel(1), 148);
    for (double gamma : {read.m_cyanGamma, read.m_magentaGamma, read.m_yellowGamma})
        EXPECT_NEAR(gamma, 1.0, 0.01);
}

TEST_F(GeneratedResourcesTest, TheSampleBookReadsAsNamedCmykColours)
{
    CColorBooks books((RESOURCE_FOLDER + "/colors").c_str());
    ASSERT_EQ(books.GetBookCount(), 1);
    EXPECT_EQ(books.IsLoaded(), 1);
    char title[64];
    books.ReadBookTitle(0, title, sizeof title);
    EXPECT_STRNE(title, "");
    ASSERT_GT(books.GetEntryCount(), 0);
    EXPECT_GE(books.GetModelCount(), 2) << "the book shows that values of other models are skipped";
    // The first entry is full cyan: 100 percent in channel 0 and nothing else.
    CNamedColor* first = books.GetEntryAt(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetName(), nullptr);
    EXPECT_STREQ(first->GetName(), "Cyan 100");
    CColor color = first->GetColor();
    EXPECT_EQ(color.GetChannel(0), 100);
    EXPECT_EQ(color.GetChannel(1), 0);
    EXPECT_EQ(color.GetChannel(2), 0);
    EXPECT_EQ(color.GetChannel(3), 0);
    // Every entry has a name and percentages within range.
    for (int i = 0; i < books.GetEntryCount(); ++i)
    {
        CNamedColor* entry = books.GetEntryAt(i);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_TRUE(entry->GetName() && *entry->GetName()) << i;
        for (int c = 0; c < 4; ++c)
            EXPECT_LE(entry->GetColor().GetChannel(c), 100) << i << " channel " << c;
    }
}

} // namespace
