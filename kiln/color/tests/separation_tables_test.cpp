#include "kiln/color/separation_tables.h"

#include "kiln/color/tests/color_test_support.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/color_test_services.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <win32.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using u16 = std::uint16_t;
using Values = std::array<int, 4>;

class SeparationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        color_test::ClearMessages();
        SetBlackSettings(DEFAULT_BLACK_START, DEFAULT_BLACK_LIMIT, DEFAULT_BLACK_GAMMA);
    }

    color_test::SeparationTablesGuard m_guard;
};

TEST(InterpolateGridTest, GridPointsMidpointsAndTheFarCorner)
{
    CSeparationGrid grid;
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
            grid[i][j] = static_cast<std::uint8_t>(20 * i + 3 * j + (i * j) % 5);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(InterpolateGrid(grid, 32 * i, 32 * j), grid[i][j]) << i << "," << j;

    CSeparationGrid cell = {};
    cell[0][0] = 10;
    cell[0][1] = 30;
    cell[1][0] = 50;
    cell[1][1] = 90;
    struct Case
    {
        unsigned a, b;
        int value;
    };
    const Case cases[] = {
        {0, 0, 10}, {0, 16, 20}, {16, 0, 30}, {16, 16, 45}, {0, 31, 29}, {31, 0, 48}, {8, 24, 38},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InterpolateGrid(cell, c.a, c.b), c.value) << c.a << "," << c.b;

    // A falling edge floors: 10 + ((0 - 10) * 1 >> 5) is 9.
    CSeparationGrid falling = {};
    falling[0][0] = 10;
    EXPECT_EQ(InterpolateGrid(falling, 0, 1), 9);

    // At 255 the last cell is used with both fractions 31 of 32: grid point 8 is approached.
    CSeparationGrid corner = {};
    corner[7][7] = 0;
    corner[8][8] = 255;
    corner[7][8] = 0;
    corner[8][7] = 0;
    EXPECT_EQ(InterpolateGrid(corner, 255, 255), ((0 + ((255 * 31) >> 5)) * 31) >> 5);
    // Inputs beyond 255 are taken as 255 rather than read past the grid.
    EXPECT_EQ(InterpolateGrid(corner, 4000, 300), InterpolateGrid(corner, 255, 255));
}

TEST_F(SeparationTest, SliceWeights)
{
    // All bytes 100: both product terms truncate, so z = 31 gives 99.
    std::memset(&g_separationTables.m_cmyToRgb, 100, sizeof(CGridSet));
    std::memset(&g_separationTables.m_cmyToRgbEdit, 0, sizeof(CGridSet));
    u16 r, g, b;
    const std::pair<int, int> cases[] = {{0, 100}, {31, 99}, {32, 100}, {255, 99}};
    for (auto [z, value] : cases)
    {
        LookupCmyToRgbEdit(0, 0, 0, 0, &r, &g, &b); // the edit set is untouched: 0
        EXPECT_EQ(r, 0);
        CmykToRgb(0, 0, static_cast<u16>(z), 0, &r, &g, &b);
        EXPECT_EQ(r, value) << "z " << z;
        EXPECT_EQ(g, value);
        EXPECT_EQ(b, value);
    }
    // Slice 0 at 0 and slice 1 at 255: the weight of slice 1 is 0 at z = 0, 247 at z = 31, and
    // z = 32 is slice 1 alone.
    std::memset(&g_separationTables.m_rgbToCmy, 0, sizeof(CGridSet));
    for (int o = 0; o < GRID_OUTPUTS; ++o)
        std::memset(g_separationTables.m_rgbToCmy.m_grids[o][1], 255, sizeof(CSeparationGrid));
    const std::pair<int, int> weights[] = {{0, 0}, {16, 127}, {31, 247}, {32, 255}};
    for (auto [z, value] : weights)
    {
        u16 c, m, y;
        LookupRgbToCmy(0, 0, static_cast<u16>(z), &c, &m, &y);
        EXPECT_EQ(c, value) << "z " << z;
    }
}

TEST_F(SeparationTest, AxesOfTheTwoDirections)
{
    // Red, green and blue select row, column and slice of the RGB-to-CMY set; magenta, cyan and
    // yellow those of the CMY-to-RGB sets.
    std::memset(&g_separationTables, 0, 3 * sizeof(CGridSet));
    g_separationTables.m_rgbToCmy.m_grids[0][2][1][3] = 200; // cyan at r = 32, g = 96, b = 64
    g_separationTables.m_cmyToRgb.m_grids[1][2][1][3] = 210; // green at m = 32, c = 96, y = 64
    g_separationTables.m_cmyToRgbEdit.m_grids[2][2][1][3] = 220;
    u16 a, b, c;
    LookupRgbToCmy(32, 96, 64, &a, &b, &c);
    EXPECT_EQ((Values{a, b, c, 0}), (Values{200, 0, 0, 0}));
    CmykToRgb(96, 32, 64, 0, &a, &b, &c);
    EXPECT_EQ((Values{a, b, c, 0}), (Values{0, 210, 0, 0}));
    LookupCmyToRgbEdit(96, 32, 64, 255, &a, &b, &c); // black plays no part in the edit set
    EXPECT_EQ((Values{a, b, c, 0}), (Values{0, 0, 220, 0}));
    // Black darkens: T[210][255 - k].
    CmykToRgb(96, 32, 64, 55, &a, &b, &c);
    EXPECT_EQ(b, 210 * 200 / 255);
    CmykToRgb(96, 32, 64, 255, &a, &b, &c);
    EXPECT_EQ(b, 0);
}

TEST(BlackGenerationTest, DefaultCurve)
{
    std::uint8_t table[256];
    BuildBlackGenerationTable(table, 20, 85, 2.0);
    const std::pair<int, int> cases[] = {{0, 0},    {64, 0},    {65, 1},
                                         {128, 30}, {200, 115}, {255, 216}};
    for (auto [i, value] : cases)
        EXPECT_EQ(table[i], value) << "i " << i;
    // Settings that say nothing sensible still give a table.
    BuildBlackGenerationTable(table, 20, 85, std::nan(""));
    EXPECT_EQ(table[128], 0);
    BuildBlackGenerationTable(table, 0, 200, 1.0);
    EXPECT_EQ(table[255], 255);
    BuildBlackGenerationTable(table, 100, 85, 2.0);
    EXPECT_EQ(table[255], 0);
}

TEST_F(SeparationTest, RgbToCmykWithTheDefaultBlackCurve)
{
    // A set that gives the same ink value v on all three outputs for an input grey v.
    color_test::FillLinearRgbToCmy(&g_separationTables.m_rgbToCmy);
    u16 c, m, y, k;
    // Little ink: no black.
    RgbToCmyk(224, 224, 224, &c, &m, &y, &k);
    EXPECT_EQ((Values{c, m, y, k}), (Values{31, 31, 31, 0}));
    // Full ink: black 216, each ink loses 72.
    RgbToCmyk(0, 0, 0, &c, &m, &y, &k);
    EXPECT_EQ((Values{c, m, y, k}), (Values{255 - 72, 255 - 72, 255 - 72, 216}));
    // The black follows the smallest ink.
    RgbToCmyk(0, 0, 224, &c, &m, &y, &k);
    EXPECT_EQ((Values{c, m, y, k}), (Values{255, 255, 31, 0}));

    GrayToCmykWithTable(g_separationTables.m_blackTable, 0, &c, &m, &y, &k);
    EXPECT_EQ((Values{c, m, y, k}), (Values{255 - 72, 255 - 72, 255 - 72, 216}));
    std::uint8_t noBlack[256] = {};
    RgbToCmykWithTable(noBlack, 0, 0, 0, &c, &m, &y, &k);
    EXPECT_EQ((Values{c, m, y, k}), (Values{255, 255, 255, 0}));
}

TEST_F(SeparationTest, InksStopAtZeroWhenTheBlackTakesMoreThanTheyHold)
{
    color_test::FillLinearRgbToCmy(&g_separationTables.m_rgbToCmy);
    // Start 0, limit 100, gamma 0.25: at ink 31 the black is 150, a third of it 50.
    SetBlackSettings(0, 100, 0.25);
    u16 c, m, y, k;
    RgbToCmyk(224, 224, 224, &c, &m, &y, &k);
    EXPECT_GT(k / 3, 31);
    EXPECT_EQ((Values{c, m, y}), (Values{0, 0, 0}));
    EXPECT_EQ(k, g_separationTables.m_blackTable[31]);
    RgbToCmyk(224, 224, 0, &c, &m, &y, &k);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(y, 255 - k / 3);
}

TEST_F(SeparationTest, BlackSettingsRoundTrip)
{
    SetBlackSettings(30, 70, 1.5);
    std::int32_t start, limit;
    double gamma;
    GetBlackSettings(&start, &limit, &gamma);
    EXPECT_EQ(start, 30);
    EXPECT_EQ(limit, 70);
    EXPECT_EQ(gamma, 1.5);
    std::uint8_t expected[256];
    BuildBlackGenerationTable(expected, 30, 70, 1.5);
    EXPECT_EQ(std::memcmp(expected, g_separationTables.m_blackTable, 256), 0);
}

// A key table in the file order, with byte (i * 9 + j) * 27 + o * 9 + s.
std::vector<std::uint8_t> KcbPattern(int seed)
{
    std::vector<std::uint8_t> bytes(KCB_FILE_BYTES);
    for (int n = 0; n < KCB_FILE_BYTES; ++n)
        bytes[n] = static_cast<std::uint8_t>((n * 13 + seed) & 255);
    return bytes;
}

TEST_F(SeparationTest, KeyTableFileLayout)
{
    kiln_test::CScratchFolder folder("kcb-layout");
    const std::string path = folder.File("Layout.kcb");
    std::memset(&g_separationTables.m_rgbToCmy, 0, sizeof(CGridSet));
    // Output 2 (yellow) at slice 5 of grid point row 4, column 7.
    g_separationTables.m_rgbToCmy.m_grids[2][5][4][7] = 0xAB;
    ASSERT_EQ(WriteKcbRgbFile(path.c_str()), 1);
    std::vector<std::uint8_t> bytes = kiln_test::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(KCB_FILE_BYTES));
    for (int n = 0; n < KCB_FILE_BYTES; ++n)
        EXPECT_EQ(bytes[n], n == (4 * 9 + 7) * 27 + 2 * 9 + 5 ? 0xAB : 0) << "byte " << n;
}

TEST_F(SeparationTest, KeyTablesReadAndWriteBackByteForByte)
{
    kiln_test::CScratchFolder folder("kcb-round-trip");
    for (bool cmy : {false, true})
    {
        const std::string in = folder.File(cmy ? "In.cmy.kcb" : "In.rgb.kcb");
        const std::string out = folder.File(cmy ? "Out.cmy.kcb" : "Out.rgb.kcb");
        const std::vector<std::uint8_t> pattern = KcbPattern(cmy ? 3 : 8);
        EXPECT_TRUE(kiln_test::WriteFileBytes(in, pattern));
        std::memset(&g_separationTables, 0, 3 * sizeof(CGridSet));
        ASSERT_EQ(cmy ? ReadKcbCmyFile(in.c_str()) : ReadKcbRgbFile(in.c_str()), 1);
        if (cmy)
        {
            // Reading a CMY table makes the working and the edit set equal.
            EXPECT_TRUE(color_test::SameGrids(g_separationTables.m_cmyToRgb,
                                              g_separationTables.m_cmyToRgbEdit));
            CGridSet zero{};
            EXPECT_TRUE(color_test::SameGrids(g_separationTables.m_rgbToCmy, zero));
        }
        ASSERT_EQ(cmy ? WriteKcbCmyFile(out.c_str()) : WriteKcbRgbFile(out.c_str()), 1);
        EXPECT_EQ(kiln_test::ReadFileBytes(out), pattern);
    }
}

TEST_F(SeparationTest, OnlyTheEditSetIsWritten)
{
    kiln_test::CScratchFolder folder("kcb-edit");
    color_test::FillPattern(&g_separationTables.m_cmyToRgbEdit, 1);
    color_test::FillPattern(&g_separationTables.m_cmyToRgb, 2);
    const std::string path = folder.File("Edit.kcb");
    ASSERT_EQ(WriteKcbCmyFile(path.c_str()), 1);
    std::vector<std::uint8_t> expected(KCB_FILE_BYTES);
    g_separationTables.m_cmyToRgbEdit.ToKcbBytes(expected.data());
    EXPECT_EQ(kiln_test::ReadFileBytes(path), expected);
}

TEST_F(SeparationTest, DamagedKeyTablesChangeNoGrid)
{
    kiln_test::CScratchFolder folder("kcb-damaged");
    struct Case
    {
        const char* name;
        int size; // -1: no file at all
        bool readable;
    };
    const Case cases[] = {
        {"missing.kcb", -1, false}, {"empty.kcb", 0, false},   {"one.kcb", 1, false},
        {"short.kcb", 2186, false}, {"exact.kcb", 2187, true}, {"long.kcb", 3000, true},
    };
    for (const Case& c : cases)
    {
        const std::string path = folder.File(c.name);
        std::vector<std::uint8_t> bytes = KcbPattern(77);
        if (c.size >= 0)
        {
            bytes.resize(static_cast<std::size_t>(c.size), 0xEE);
            EXPECT_TRUE(kiln_test::WriteFileBytes(path, bytes));
        }
        for (bool cmy : {false, true})
        {
            color_test::FillPattern(&g_separationTables.m_rgbToCmy, 4);
            color_test::FillPattern(&g_separationTables.m_cmyToRgb, 5);
            color_test::FillPattern(&g_separationTables.m_cmyToRgbEdit, 6);
            CSeparationTables before = g_separationTables;
            int result = cmy ? ReadKcbCmyFile(path.c_str()) : ReadKcbRgbFile(path.c_str());
            EXPECT_EQ(result, c.readable ? 1 : 0) << c.name;
            if (!c.readable)
            {
                EXPECT_EQ(std::memcmp(&before, &g_separationTables, 3 * sizeof(CGridSet)), 0)
                    << c.name;
                continue;
            }
            // Only the first 2187 bytes count.
            std::vector<std::uint8_t> head(KCB_FILE_BYTES);
            (cmy ? g_separationTables.m_cmyToRgb : g_separationTables.m_rgbToCmy)
                .ToKcbBytes(head.data());
            EXPECT_EQ(head, KcbPattern(77)) << c.name;
        }
    }
    // A folder is not a key table.
    EXPECT_EQ(ReadKcbRgbFile(folder.Path().c_str()), 0);
    EXPECT_EQ(ReadKcbCmyFile(nullptr), 0);
}

TEST_F(SeparationTest, AFailedWriteKeepsThePreviousFile)
{
    kiln_test::CScratchFolder folder("kcb-write");
    EXPECT_EQ(WriteKcbRgbFile(folder.File("no-such-folder/Table.kcb").c_str()), 0);
    // The target is a folder: the rename fails and the folder and the rest stay as they were.
    const std::string blocked = folder.File("blocked.kcb");
    std::filesystem::create_directory(blocked);
    EXPECT_TRUE(kiln_test::WriteFileBytes(blocked + "/keep", {1, 2, 3}));
    EXPECT_EQ(WriteKcbCmyFile(blocked.c_str()), 0);
    EXPECT_EQ(kiln_test::ReadFileBytes(blocked + "/keep"), (std::vector<std::uint8_t>{1, 2, 3}));
    // No temporary file is left behind.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        entries += entry.path().filename() != "blocked.kcb";
    EXPECT_EQ(entries, 0);
}

// The kcb folder beside the program, which start-up reads; the program folder is a private
// scratch folder so that runs side by side never share the tables.
class StartupTablesTest : public SeparationTest
{
protected:
    void SetUp() override
    {
        SeparationTest::SetUp();
        SetProgramFolderOverride(m_programFolder.Path().c_str());
        char folder[PATH_BUFFER];
        GetKcbFolder(folder);
        m_kcbFolder = folder;
        char resource[PATH_BUFFER];
        GetResourceFolder(resource);
        m_resourceFolder = resource;
        m_madeResourceFolder = !std::filesystem::exists(m_resourceFolder);
        std::filesystem::create_directories(m_kcbFolder);
        std::filesystem::remove(m_kcbFolder + "KilnCMY.kcb");
        std::filesystem::remove(m_kcbFolder + "KilnRGB.kcb");
        RemoveSettingsFile();
        kiln_test::ColorTestServices().m_splashStatus.m_ids.clear();
    }
    void TearDown() override
    {
        std::filesystem::remove(m_kcbFolder + "KilnCMY.kcb");
        std::filesystem::remove(m_kcbFolder + "KilnRGB.kcb");
        if (m_madeResourceFolder)
            std::filesystem::remove_all(m_resourceFolder);
        RemoveSettingsFile();
        SetProgramFolderOverride(nullptr);
    }
    // The settings file lives in the configuration folder that the tests point at a scratch
    // folder.
    static void RemoveSettingsFile()
    {
        char folder[MAX_PATH];
        GetWindowsDirectoryA(folder, sizeof folder);
        std::filesystem::remove(std::string(folder) + "/Kiln.ini");
    }

    kiln_test::CScratchFolder m_programFolder{"program"};
    std::string m_kcbFolder;
    std::string m_resourceFolder;
    bool m_madeResourceFolder = false;
};

TEST_F(StartupTablesTest, MissingTablesWarnAndLeaveTheGridsInForce)
{
    color_test::FillPattern(&g_separationTables.m_rgbToCmy, 9);
    color_test::FillPattern(&g_separationTables.m_cmyToRgb, 10);
    color_test::FillPattern(&g_separationTables.m_cmyToRgbEdit, 11);
    CSeparationTables before = g_separationTables;
    EXPECT_EQ(LoadSeparationTables(), 1);
    EXPECT_EQ(std::memcmp(&before, &g_separationTables, 3 * sizeof(CGridSet)), 0);
    ASSERT_EQ(color_test::Messages().size(), 2u);
    EXPECT_EQ(color_test::Messages()[0].m_caption, "Kiln Error");
    EXPECT_EQ(color_test::Messages()[0].m_text,
              "Cannot read CMYK color table.  Color conversions will not be accurate.");
    EXPECT_EQ(color_test::Messages()[1].m_text,
              "Cannot read RGB color table.  Color conversions will not be accurate.");
    EXPECT_EQ(kiln_test::ColorTestServices().m_splashStatus.m_ids,
              (std::vector<unsigned>{IDS_READING_CMYK_TABLES, IDS_READING_RGB_TABLES}));
}

TEST_F(StartupTablesTest, ReadsBothTablesAndTheBlackSettings)
{
    EXPECT_TRUE(kiln_test::WriteFileBytes(m_kcbFolder + "KilnCMY.kcb", KcbPattern(1)));
    EXPECT_TRUE(kiln_test::WriteFileBytes(m_kcbFolder + "KilnRGB.kcb", KcbPattern(2)));
    WriteSettingInt(IDS_KEY_BLACK_START, 30);
    WriteSettingInt(IDS_KEY_BLACK_LIMIT, 70);
    WriteSettingDouble(IDS_KEY_BLACK_GAMMA, 1.5);
    EXPECT_EQ(LoadSeparationTables(), 1);
    EXPECT_TRUE(color_test::Messages().empty());
    std::vector<std::uint8_t> bytes(KCB_FILE_BYTES);
    g_separationTables.m_cmyToRgb.ToKcbBytes(bytes.data());
    EXPECT_EQ(bytes, KcbPattern(1));
    g_separationTables.m_cmyToRgbEdit.ToKcbBytes(bytes.data());
    EXPECT_EQ(bytes, KcbPattern(1));
    g_separationTables.m_rgbToCmy.ToKcbBytes(bytes.data());
    EXPECT_EQ(bytes, KcbPattern(2));

    // The black curve is the one of the settings.
    std::uint8_t expected[256];
    BuildBlackGenerationTable(expected, 30, 70, 1.5);
    EXPECT_EQ(std::memcmp(expected, g_separationTables.m_blackTable, 256), 0);

    // Shut-down stores what the black curve dialog left.
    SetBlackSettings(25, 90, 2.5);
    SaveSeparationSettings();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_BLACK_START, 0), 25);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_BLACK_LIMIT, 0), 90);
    EXPECT_EQ(ReadSettingDouble(IDS_KEY_BLACK_GAMMA, 0.0), 2.5);
}

TEST_F(StartupTablesTest, DefaultBlackSettingsWhenNoneAreStored)
{
    SetBlackSettings(1, 2, 3.0);
    LoadSeparationTables();
    std::int32_t start, limit;
    double gamma;
    GetBlackSettings(&start, &limit, &gamma);
    EXPECT_EQ(start, 20);
    EXPECT_EQ(limit, 85);
    EXPECT_EQ(gamma, 2.0);
}

TEST_F(SeparationTest, InversionsRecoverALinearModel)
{
    int& steps = kiln_test::TestServices().m_progress.m_steps;
    steps = 0;

    color_test::FillLinearCmyToRgb(&g_separationTables.m_cmyToRgb);
    ASSERT_EQ(BuildRgbToCmyTables(), 1);
    EXPECT_EQ(steps, 729);
    const CGridSet& rgb = g_separationTables.m_rgbToCmy;
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
            for (int s = 0; s < GRID_POINTS; ++s)
            {
                // Red 32 i wants cyan 255 - 32 i; 255 itself is never a candidate.
                auto want = [](int target) { return std::clamp(255 - target, 0, 254); };
                int blue = s == 8 ? 255 : 32 * s;
                EXPECT_NEAR(rgb.m_grids[0][s][i][j], want(32 * i), 1) << i << j << s;
                EXPECT_NEAR(rgb.m_grids[1][s][i][j], want(32 * j), 1) << i << j << s;
                EXPECT_NEAR(rgb.m_grids[2][s][i][j], want(blue), 1) << i << j << s;
            }

    steps = 0;
    color_test::FillLinearRgbToCmy(&g_separationTables.m_rgbToCmy);
    CGridSet working = g_separationTables.m_cmyToRgb;
    ASSERT_EQ(BuildCmyToRgbTables(), 1);
    EXPECT_EQ(steps, 729);
    EXPECT_TRUE(color_test::SameGrids(g_separationTables.m_cmyToRgb, working));
    const CGridSet& edit = g_separationTables.m_cmyToRgbEdit;
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
            for (int s = 0; s < GRID_POINTS; ++s)
            {
                auto want = [](int target) { return std::clamp(255 - target, 0, 254); };
                int yellow = s == 8 ? 255 : 32 * s;
                // Rows are magenta, columns cyan: red answers the column.
                EXPECT_NEAR(edit.m_grids[0][s][i][j], want(32 * j), 1) << i << j << s;
                EXPECT_NEAR(edit.m_grids[1][s][i][j], want(32 * i), 1) << i << j << s;
                EXPECT_NEAR(edit.m_grids[2][s][i][j], want(yellow), 1) << i << j << s;
            }
}

TEST(ByteTable256Test, FourBlocksThroughABuffer)
{
    kiln_test::CScratchFolder folder("byte-table");
    const std::string path = folder.File("table.bin");
    std::vector<std::uint8_t> table(65536), buffer(16384), back(65536);
    for (int i = 0; i < 65536; ++i)
        table[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 8));
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
    EXPECT_EQ(WriteByteTable256(file, buffer.data(), table.data()), 1);
    FileClose(file);
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    EXPECT_EQ(ReadByteTable256(file, buffer.data(), back.data()), 1);
    FileClose(file);
    EXPECT_EQ(back, table);

    // A file one block short fails.
    EXPECT_TRUE(kiln_test::WriteFileBytes(path, std::vector<std::uint8_t>(3 * 16384 + 100, 1)));
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    EXPECT_EQ(ReadByteTable256(file, buffer.data(), back.data()), 0);
    FileClose(file);
}

} // namespace
