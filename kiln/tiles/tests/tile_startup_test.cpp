#include "tile_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/settings.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/tile_startup.h"
#include "kiln/tiles/tiled_image.h"

#include <cmath>

namespace
{

class TileStartupTest : public CTileMemoryTest
{
protected:
    bool StartsTileMemory() const override { return false; }
};

TEST_F(TileStartupTest, TheBudgetKeepsAQuarterOrFourMegabytesBack)
{
    struct Case
    {
        std::uint32_t total;
        long budget;
    };
    const Case cases[] = {
        {100000, 75000}, {16384, 12288}, {10000, 5904},
        {4096, 0},       {0, -4096},     {0xFFFFFFFFu, 0xFFFFFFFFL - 0x3FFFFFFFL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeTileMemoryBudgetKB(c.total), c.budget) << c.total;
}

TEST_F(TileStartupTest, TheProductTableIsTheIntegerProduct)
{
    ASSERT_NE(ProductTable(), nullptr);
    struct Case
    {
        int a, b, product;
    };
    for (const Case& c : {Case{0, 255, 0}, Case{255, 255, 255}, Case{128, 255, 128},
                          Case{200, 128, 100}, Case{1, 254, 0}, Case{127, 2, 0}, Case{128, 2, 1}})
    {
        EXPECT_EQ(ProductOf(c.a, c.b), c.product);
        EXPECT_EQ(ProductTable()[c.a * 256 + c.b], c.product);
        EXPECT_EQ(ProductOf(c.b, c.a), c.product);
    }
    EXPECT_EQ(MixThroughMask(10, 200, 255), 200);
    EXPECT_EQ(MixThroughMask(10, 200, 0), 10);
    EXPECT_EQ(MixThroughMask(0, 255, 128), 128);
    const std::uint8_t* first = ProductTable();
    ASSERT_TRUE(BuildProductTable()); // a second build keeps the table
    EXPECT_EQ(ProductTable(), first);
}

TEST_F(TileStartupTest, AFailedTileMemoryStartShowsItsMessage)
{
    std::string bad = m_scratch.File("nowhere/at/all/Kiln.swp");
    EXPECT_FALSE(StartTileMemory(1024, bad.c_str(), bad.c_str()));
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "Could not open primary swap file '" +
                              PrivateFolder(m_scratch.File("nowhere/at/all")) + "/" +
                              ProcessSwapName("Kiln.swp") + "'\nThe folder kiln-" +
                              std::to_string(geteuid()) +
                              " cannot be used: No such file or directory");
    EXPECT_EQ(m_boxes[1], "Memory manager error. No free tiles.");
}

TEST_F(TileStartupTest, TheWholeStartAndShutDownInOrder)
{
    char primary[300];
    char secondary[300];
    WriteSettingRaw(2993, m_scratch.Path().c_str());
    WriteSettingRaw(2994, "");
    ASSERT_TRUE(BuildSwapPaths(primary, secondary, sizeof(primary)));
    WriteSettingRaw(2993, "");
    WriteSettingRaw(2350, "2.0");
    WriteSettingRaw(2353, "true");
    StartDisplayGamma();
    EXPECT_EQ(GetGammaTables()[0][64], 127);
    EXPECT_EQ(GetGammaTables()[1][64], static_cast<int>(std::pow(64 / 255.0, 1 / 1.4) * 255.0));
    EXPECT_TRUE(IsGammaEnabled());
    WriteSettingRaw(2350, "");
    WriteSettingRaw(2353, "");
    ASSERT_TRUE(StartTileMemory(ComputeTileMemoryBudgetKB(16384), primary, secondary));
    EXPECT_EQ(GetTileBlocksLeft(), 12288 / 16 - 8);
    EXPECT_FALSE(StartContrastTables()); // no resource folder beside the test program
    ASSERT_TRUE(InitLevelGlobals());
    ReleaseLevelGlobals();
    ShutdownTileMemory();
    SaveSelectionColorAndFreeTables();
    BuildGammaTables(1.0, 1.0, 1.0);
    SetGammaEnabled(0);
}

TEST_F(TileStartupTest, TheSelectionColourFromTheSettingsIsBoundToItsMode)
{
    WriteSettingLong(2950, 510);
    WriteSettingLong(2951, 70000);
    WriteSettingLong(2952, 0);
    WriteSettingLong(2953, 300);
    WriteSettingInt(2954, COLOR_MODE_RGB);
    EXPECT_FALSE(LoadContrastTablesFrom((m_scratch.Path() + "/missing.tbl").c_str()));
    CColor color;
    GetSelectionColor(&color);
    // 70000 is stored as its low 16 bits, 4464, above 255 too; the fourth channel is not
    // one of RGB's and stays.
    EXPECT_EQ(color, CColor(255, 255, 0, 300));
    GetSelectionColorInMode(&color, COLOR_MODE_HLS);
    for (int id = 2950; id <= 2954; ++id)
        WriteSettingRaw(id, "");
    SetSelectionColor(CColor(255, 0, 0, 0), COLOR_MODE_RGB);
}

} // namespace
