#include "kiln/color/color_table.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/tests/color_test_support.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Rgb = std::array<int, 3>;

Rgb EntryOf(const CColorTable& table, int index)
{
    const std::uint8_t* e = table.GetEntry(index);
    return {e[0], e[1], e[2]};
}

// A table of varied colours.
void FillVaried(CColorTable* table)
{
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        table->SetEntry(i, static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                        static_cast<std::uint8_t>((i * 31) & 255));
}

TEST(ColorTableTest, NewTableAndStandardPalettes)
{
    CColorTable table;
    EXPECT_EQ(table.GetVoidIndex(), 0);
    EXPECT_EQ(table.GetMatteIndex(), -1);
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        ASSERT_EQ(EntryOf(table, i), (Rgb{0, 0, 0}));

    table.SetCube666();
    const std::pair<int, Rgb> cube[] = {
        {0, {0, 0, 0}},         {1, {51, 0, 0}},        {6, {0, 51, 0}},        {36, {0, 0, 51}},
        {215, {255, 255, 255}}, {216, {255, 255, 255}}, {255, {255, 255, 255}}, {43, {51, 51, 51}}};
    for (auto [index, rgb] : cube)
        EXPECT_EQ(EntryOf(table, index), rgb) << "cube entry " << index;

    table.SetUniform884();
    const std::pair<int, Rgb> uniform[] = {
        {0, {0, 0, 0}},   {1, {0, 0, 64}},        {3, {0, 0, 192}},  {4, {0, 32, 0}},
        {32, {32, 0, 0}}, {255, {224, 224, 192}}, {37, {32, 32, 64}}};
    for (auto [index, rgb] : uniform)
        EXPECT_EQ(EntryOf(table, index), rgb) << "uniform entry " << index;

    table.SetGrayRamp();
    EXPECT_EQ(table.IsGray(), 1);
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        ASSERT_EQ(EntryOf(table, i), (Rgb{i, i, i}));
    table.Invert();
    EXPECT_EQ(EntryOf(table, 10), (Rgb{245, 245, 245}));
    table.SetEntry(3, 1, 2, 2);
    EXPECT_EQ(table.IsGray(), 0);
    table.Clear();
    EXPECT_EQ(EntryOf(table, 200), (Rgb{0, 0, 0}));
}

TEST(ColorTableTest, FindNearest)
{
    CColorTable table;
    table.SetGrayRamp();
    EXPECT_EQ(table.FindNearest(10, 20, 30), 20);
    const std::uint8_t white[3] = {255, 255, 255};
    EXPECT_EQ(table.FindNearest(white), 255);
    // All entries equal: the lowest index wins.
    table.Clear();
    EXPECT_EQ(table.FindNearest(90, 1, 200), 0);
    // Ties go to the lower index.
    table.SetEntry(7, 100, 100, 100);
    table.SetEntry(9, 102, 100, 100);
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        if (i != 7 && i != 9)
            table.SetEntry(i, 0, 0, 255);
    EXPECT_EQ(table.FindNearest(101, 100, 100), 7);
    EXPECT_EQ(table.FindNearest(102, 100, 100), 9);
}

TEST(ColorTableTest, CloneEqualsAndIndexes)
{
    CColorTable table;
    FillVaried(&table);
    table.SetVoidIndex(12);
    table.SetMatteIndex(200);
    CColorTable* copy = table.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetVoidIndex(), 12);
    EXPECT_EQ(copy->GetMatteIndex(), 200);
    EXPECT_EQ(copy->Equals(table), 1);
    // The indexes take no part in the comparison; the entries do.
    copy->SetMatteIndex(NO_MATTE_INDEX);
    EXPECT_EQ(copy->Equals(table), 1);
    copy->SetEntry(255, 1, 1, 1);
    EXPECT_EQ(copy->Equals(table), 0);
    copy->Release();
    delete copy;
}

TEST(ColorTableTest, NeutralAdjustmentsKeepEveryComponent)
{
    CColorTable source;
    FillVaried(&source);
    CColorTable target;
    target.SetVoidIndex(5);
    target.AdjustBrightnessContrast(0, 0, source);
    EXPECT_EQ(target.Equals(source), 1);
    target.Clear();
    target.AdjustChannelGamma(0, 0, 0, source);
    EXPECT_EQ(target.Equals(source), 1);
    // Grey entries come back through HLS unchanged.
    CColorTable ramp;
    ramp.SetGrayRamp();
    target.AdjustHueLightnessSaturation(0, 0, 0, ramp);
    EXPECT_EQ(target.Equals(ramp), 1);
    EXPECT_EQ(target.GetVoidIndex(), 5);
}

TEST(ColorTableTest, Adjustments)
{
    CColorTable source;
    source.SetGrayRamp();
    CColorTable target;
    // Brightness 100: the components pass through 255 x (v / 255) ^ (1 / 2.718).
    target.AdjustBrightnessContrast(100, 0, source);
    EXPECT_EQ(EntryOf(target, 64)[0], static_cast<int>(255.0 * std::pow(64 / 255.0, 1 / 2.718)));
    EXPECT_EQ(EntryOf(target, 0)[0], 0);
    EXPECT_EQ(EntryOf(target, 255)[0], 255);
    // Contrast 100 pushes the lower half down and the upper half up around 128.
    target.AdjustBrightnessContrast(0, 100, source);
    EXPECT_EQ(EntryOf(target, 64)[0], static_cast<int>(128.0 * std::pow(0.5, 2.718)));
    EXPECT_EQ(EntryOf(target, 128)[0], 128);
    EXPECT_EQ(EntryOf(target, 192)[0], static_cast<int>(128.0 + 128.0 * std::pow(0.5, 1 / 2.718)));
    // Channel gamma works per channel.
    target.AdjustChannelGamma(-100, 0, 100, source);
    EXPECT_EQ(EntryOf(target, 100),
              (Rgb{static_cast<int>(255.0 * std::pow(100 / 255.0, 2.718)), 100,
                   static_cast<int>(255.0 * std::pow(100 / 255.0, 1 / 2.718))}));

    // Hue steps wrap by 65535: red at hue 0 plus 256 x 200 = 51200, then 256 x -250 = -64000
    // wraps to 1535.
    CColorTable red;
    red.SetEntry(0, 255, 0, 0);
    std::uint16_t h, l, s;
    std::uint16_t r, g, b;
    target.AdjustHueLightnessSaturation(-250, 0, 0, red);
    HlsToRgb(65535 - 64000, 32767, 65535, &r, &g, &b);
    EXPECT_EQ(EntryOf(target, 0), (Rgb{r, g, b}));
    target.AdjustHueLightnessSaturation(250, 0, 0, red);
    HlsToRgb(64000, 32767, 65535, &r, &g, &b);
    EXPECT_EQ(EntryOf(target, 0), (Rgb{r, g, b}));
    // Lightness is clamped: far up is white.
    target.AdjustHueLightnessSaturation(0, 500, 0, red);
    EXPECT_EQ(EntryOf(target, 0), (Rgb{255, 255, 255}));
    // Saturation down to 0 gives the grey of the lightness.
    target.AdjustHueLightnessSaturation(0, 0, -300, red);
    RgbToHls(255, 0, 0, &h, &l, &s);
    HlsToRgb(0, l, 0, &r, &g, &b);
    EXPECT_EQ(EntryOf(target, 0), (Rgb{r, g, b}));
}

class ColorTableFileTest : public ::testing::Test
{
protected:
    ColorTableFileTest() : m_folder("color-table") {}

    int ReadFrom(const std::string& path, CColorTable* table)
    {
        int file = NO_FILE;
        if (!FileOpen(&file, path.c_str(), OPEN_READ))
            return -1;
        int result = table->Read(file);
        FileClose(file);
        return result;
    }

    kiln_test::CScratchFolder m_folder;
};

TEST_F(ColorTableFileTest, RecordWrittenAndReadBack)
{
    CColorTable table;
    FillVaried(&table);
    table.SetVoidIndex(255);
    table.SetMatteIndex(17);
    const std::string path = m_folder.File("table.ctb");
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
    ASSERT_EQ(table.Write(file), 1);
    FileClose(file);
    std::vector<std::uint8_t> bytes = kiln_test::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(COLOR_TABLE_RECORD_BYTES));
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8)),
              (std::vector<std::uint8_t>{255, 0, 0, 0, 17, 0, 0, 0}));
    EXPECT_EQ(bytes[8 + 3 * 2 + 1], 253); // green of entry 2

    CColorTable back;
    ASSERT_EQ(ReadFrom(path, &back), 1);
    EXPECT_EQ(back.Equals(table), 1);
    EXPECT_EQ(back.GetVoidIndex(), 255);
    EXPECT_EQ(back.GetMatteIndex(), 17);
}

TEST_F(ColorTableFileTest, DamagedRecordsLeaveTheTableAsItWas)
{
    std::vector<std::uint8_t> good(COLOR_TABLE_RECORD_BYTES, 9);
    good[0] = 3, good[1] = good[2] = good[3] = 0;
    good[4] = good[5] = good[6] = good[7] = 0xFF; // no matte colour
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int result;
    };
    auto withIndexes = [&good](std::int32_t voidIndex, std::int32_t matteIndex)
    {
        std::vector<std::uint8_t> bytes = good;
        for (int b = 0; b < 4; ++b)
        {
            bytes[b] = static_cast<std::uint8_t>(std::uint32_t(voidIndex) >> (8 * b));
            bytes[4 + b] = static_cast<std::uint8_t>(std::uint32_t(matteIndex) >> (8 * b));
        }
        return bytes;
    };
    const Case cases[] = {
        {"good", good, 1},
        {"empty", {}, 0},
        {"void index only", std::vector<std::uint8_t>(good.begin(), good.begin() + 4), 0},
        {"one entry short", std::vector<std::uint8_t>(good.begin(), good.end() - 3), 0},
        {"one byte short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), 0},
        {"void 256", withIndexes(256, -1), 0},
        {"void -1", withIndexes(-1, -1), 0},
        {"matte -2", withIndexes(0, -2), 0},
        {"matte 256", withIndexes(0, 256), 0},
        {"huge indexes", withIndexes(0x7FFFFFFF, int32_t(0x80000000)), 0},
        {"edges", withIndexes(255, 255), 1},
    };
    for (const Case& c : cases)
    {
        const std::string path = m_folder.File("damaged.ctb");
        EXPECT_TRUE(kiln_test::WriteFileBytes(path, c.bytes));
        CColorTable table;
        table.SetCube666();
        table.SetVoidIndex(7);
        table.SetMatteIndex(8);
        CColorTable before;
        before.SetCube666();
        EXPECT_EQ(ReadFrom(path, &table), c.result) << c.name;
        if (c.result == 1)
            continue;
        EXPECT_EQ(table.Equals(before), 1) << c.name;
        EXPECT_EQ(table.GetVoidIndex(), 7) << c.name;
        EXPECT_EQ(table.GetMatteIndex(), 8) << c.name;
    }
}

TEST_F(ColorTableFileTest, BmpColourTable)
{
    CColorTable table;
    table.SetEntry(0, 1, 2, 3);
    table.SetEntry(255, 10, 20, 30);
    const std::string path = m_folder.File("bmp.bin");
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
    ASSERT_EQ(table.WriteBmpColorTable(file), 1);
    FileClose(file);
    std::vector<std::uint8_t> bytes = kiln_test::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(BMP_COLOR_TABLE_BYTES));
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8)),
              (std::vector<std::uint8_t>{3, 2, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.end() - 4, bytes.end())),
              (std::vector<std::uint8_t>{30, 20, 10, 0}));
}

TEST_F(ColorTableFileTest, WritesToAFileOpenForReadingFail)
{
    const std::string path = m_folder.File("read-only.ctb");
    EXPECT_TRUE(kiln_test::WriteFileBytes(path, {1}));
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    CColorTable table;
    EXPECT_EQ(table.Write(file), 0);
    EXPECT_EQ(table.WriteBmpColorTable(file), 0);
    FileClose(file);
}

} // namespace
