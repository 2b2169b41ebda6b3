// The colour files of the resource folder, as the build wrote them, against the builders that
// made them: the key tables and the ink set byte for byte, the colour book parsed into named
// CMYK colours.
#include "kiln/color/color_books.h"
#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/color/tests/color_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const std::string RESOURCE_FOLDER = std::string(PROJECT_BINARY_ROOT) + "/kiln/Resource";

std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
}

class GeneratedResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(RESOURCE_FOLDER + "/kcb/KilnCMY.kcb"))
            GTEST_SKIP() << "no generated resource folder at " << RESOURCE_FOLDER;
    }

    color_test::SeparationTablesGuard m_guard;
};

TEST_F(GeneratedResourcesTest, KeyTablesAreTheInkModelAndItsInversion)
{
    BuildDefaultCmyToRgbTables();
    std::vector<std::uint8_t> expected(KCB_FILE_BYTES);
    g_separationTables.m_cmyToRgbEdit.ToKcbBytes(expected.data());
    EXPECT_EQ(FileBytes(RESOURCE_FOLDER + "/kcb/KilnCMY.kcb"), expected);

    ASSERT_EQ(BuildRgbToCmyTables(), 1);
    g_separationTables.m_rgbToCmy.ToKcbBytes(expected.data());
    EXPECT_EQ(FileBytes(RESOURCE_FOLDER + "/kcb/KilnRGB.kcb"), expected);

    // Read back through the readers, both files put the same grids in force.
    CGridSet rgbToCmy = g_separationTables.m_rgbToCmy;
    CGridSet cmyToRgb = g_separationTables.m_cmyToRgbEdit;
    color_test::FillLinearRgbToCmy(&g_separationTables.m_rgbToCmy);
    color_test::FillLinearCmyToRgb(&g_separationTables.m_cmyToRgb);
    color_test::FillLinearCmyToRgb(&g_separationTables.m_cmyToRgbEdit);
    ASSERT_EQ(ReadKcbRgbFile((RESOURCE_FOLDER + "/kcb/KilnRGB.kcb").c_str()), 1);
    ASSERT_EQ(ReadKcbCmyFile((RESOURCE_FOLDER + "/kcb/KilnCMY.kcb").c_str()), 1);
    EXPECT_TRUE(color_test::SameGrids(g_separationTables.m_rgbToCmy, rgbToCmy));
    EXPECT_TRUE(color_test::SameGrids(g_separationTables.m_cmyToRgbEdit, cmyToRgb));
    EXPECT_TRUE(color_test::SameGrids(g_separationTables.m_cmyToRgb, cmyToRgb));
}

TEST_F(GeneratedResourcesTest, DefaultInksAreTheDefaultInkSet)
{
    CInkFileRecord expected{};
    InkSetToRecord(GetDefaultInkSet(), DEFAULT_GAMMA_SLIDER_WIDTH, &expected);
    CInkFileRecord read{};
    ASSERT_EQ(ReadInkSetFile((RESOURCE_FOLDER + "/kcb/Default.inks").c_str(), &read), 1);
    EXPECT_EQ(std::memcmp(read.m_inks, expected.m_inks, sizeof expected.m_inks), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read.m_gammaPositions[i], expected.m_gammaPositions[i]) << i;
    EXPECT_EQ(FileBytes(RESOURCE_FOLDER + "/kcb/Default.inks").size(), 54u);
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
