// The swatch colour list, the default swatches worked by hand and the custom colour table.
#include "kiln/palettes/color_list.h"

#include "kiln/color/color_table.h"
#include "kiln/testing/refusing_heap.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{

using Rgb = std::array<int, 3>;

Rgb RgbOf(const CColor* color)
{
    return {color->m_values[0], color->m_values[1], color->m_values[2]};
}

CColor Color(int r, int g, int b)
{
    return CColor(r, g, b, 0);
}

TEST(ColorListTest, AppendInsertAndRemoveKeepTheOrder)
{
    CColorList list;
    ASSERT_EQ(list.AppendColor(Color(1, 2, 3)), 1);
    ASSERT_EQ(list.AppendColor(Color(4, 5, 6)), 1);
    ASSERT_EQ(list.InsertColor(Color(7, 8, 9), 1), 1);
    ASSERT_EQ(list.InsertColor(Color(10, 11, 12), 3), 1) << "at the end";
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(RgbOf(list.GetColor(0)), (Rgb{1, 2, 3}));
    EXPECT_EQ(RgbOf(list.GetColor(1)), (Rgb{7, 8, 9}));
    EXPECT_EQ(RgbOf(list.GetColor(2)), (Rgb{4, 5, 6}));
    EXPECT_EQ(RgbOf(list.GetColor(3)), (Rgb{10, 11, 12}));

    EXPECT_EQ(list.RemoveColor(1), 1);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(RgbOf(list.GetColor(1)), (Rgb{4, 5, 6}));
    // The leak check of the sanitizer build sees the colours freed with the list.
}

TEST(ColorListTest, IndexesOutsideTheListAreRefused)
{
    CColorList list;
    ASSERT_EQ(list.AppendColor(Color(1, 2, 3)), 1);
    EXPECT_EQ(list.InsertColor(Color(0, 0, 0), 2), 0);
    EXPECT_EQ(list.InsertColor(Color(0, 0, 0), -1), 0);
    EXPECT_EQ(list.RemoveColor(1), 0);
    EXPECT_EQ(list.RemoveColor(-1), 0);
    EXPECT_EQ(list.GetColor(1), nullptr);
    EXPECT_EQ(list.GetColor(-1), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(ColorListTest, TheListKeepsCopies)
{
    CColorList list;
    CColor color = Color(9, 9, 9);
    ASSERT_EQ(list.AppendColor(color), 1);
    color.m_values[0] = 200;
    EXPECT_EQ(RgbOf(list.GetColor(0)), (Rgb{9, 9, 9}));
}

TEST(ColorListTest, AppendingAnotherListAddsCopiesAfterTheOwnColours)
{
    CColorList own, other;
    ASSERT_EQ(own.AppendColor(Color(1, 1, 1)), 1);
    ASSERT_EQ(other.AppendColor(Color(2, 2, 2)), 1);
    ASSERT_EQ(other.AppendColor(Color(3, 3, 3)), 1);
    ASSERT_EQ(own.AppendColorsOf(other), 1);
    ASSERT_EQ(own.GetCount(), 3);
    EXPECT_EQ(RgbOf(own.GetColor(2)), (Rgb{3, 3, 3}));
    EXPECT_NE(own.GetColor(1), other.GetColor(0));
    other.RemoveAllColors();
    EXPECT_EQ(RgbOf(own.GetColor(1)), (Rgb{2, 2, 2}));
}

TEST(ColorListTest, AppendingWithoutMemoryAddsNothing)
{
    CColorList own, other;
    ASSERT_EQ(own.AppendColor(Color(1, 1, 1)), 1);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(other.AppendColor(Color(i, i, i)), 1);
    {
        kiln_test::CRefusingHeap heap(4); // a colour or two, then a refusal
        EXPECT_EQ(own.AppendColorsOf(other), 0);
    }
    ASSERT_EQ(own.GetCount(), 1);
    EXPECT_EQ(RgbOf(own.GetColor(0)), (Rgb{1, 1, 1}));
}

TEST(DefaultSwatchesTest, ThereAre324HueByHue)
{
    CColorList list;
    ASSERT_EQ(AppendDefaultSwatches(list), 1);
    EXPECT_EQ(list.GetCount(), 324);
    EXPECT_EQ(DEFAULT_SWATCH_COUNT, 324);
}

struct SwatchCase
{
    int index;
    const char* what;
    Rgb rgb;
};

// Worked from the HSB arithmetic: saturation and brightness 50 % are 32767, 75 % 49151, 100 %
// 65535; hue 10 degrees is 1825, 350 degrees 63892; a channel is
// v * ((s * pure + 255 * (65535 - s)) / 65535) / 65535, truncated at each division.
TEST(DefaultSwatchesTest, ColoursWorkedByHand)
{
    const SwatchCase cases[] = {
        {0, "hue 0, brightness 50, saturation 50", {127, 63, 63}},
        {1, "hue 0, brightness 50, saturation 75", {127, 31, 31}},
        {3, "hue 0, brightness 75, saturation 50", {191, 95, 95}},
        {4, "hue 0, brightness 75, saturation 75", {191, 47, 47}},
        {8, "hue 0, brightness 100, saturation 100", {255, 0, 0}},
        {9, "hue 10, brightness 50, saturation 50", {127, 73, 63}},
        {323, "hue 350, brightness 100, saturation 100", {255, 0, 39}},
    };
    CColorList list;
    ASSERT_EQ(AppendDefaultSwatches(list), 1);
    for (const SwatchCase& c : cases)
    {
        ASSERT_NE(list.GetColor(c.index), nullptr) << c.what;
        EXPECT_EQ(RgbOf(list.GetColor(c.index)), c.rgb) << c.what;
        EXPECT_EQ(list.GetColor(c.index)->m_values[3], 0) << c.what;
    }
}

TEST(DefaultSwatchesTest, FollowThePresentColours)
{
    CColorList list;
    ASSERT_EQ(list.AppendColor(Color(5, 5, 5)), 1);
    ASSERT_EQ(AppendDefaultSwatches(list), 1);
    ASSERT_EQ(list.GetCount(), 325);
    EXPECT_EQ(RgbOf(list.GetColor(1)), (Rgb{127, 63, 63}));
}

TEST(DefaultSwatchesTest, WithoutMemoryNoneIsAdded)
{
    CColorList list;
    ASSERT_EQ(list.AppendColor(Color(5, 5, 5)), 1);
    {
        kiln_test::CRefusingHeap heap(100);
        EXPECT_EQ(AppendDefaultSwatches(list), 0);
    }
    EXPECT_EQ(list.GetCount(), 1);
}

CColorList* Ramp(int count)
{
    auto* list = new CColorList;
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(list->AppendColor(Color(i & 255, (i >> 8) + 1, 255 - (i & 255))), 1);
    return list;
}

TEST(BuildColorTableTest, ThreeHundredSwatchesFillAllEntriesFromTheFirst256)
{
    std::unique_ptr<CColorList> swatches(Ramp(300));
    CColorTable table;
    table.SetGrayRamp();
    BuildColorTable(*swatches, &table);
    for (int i = 0; i < 256; ++i)
    {
        const std::uint8_t* entry = table.GetEntry(i);
        ASSERT_EQ((Rgb{entry[0], entry[1], entry[2]}), (Rgb{i, 1, 255 - i})) << "entry " << i;
    }
}

TEST(BuildColorTableTest, TenSwatchesLeaveTheRestCleared)
{
    std::unique_ptr<CColorList> swatches(Ramp(10));
    CColorTable table;
    table.SetCube666();
    table.SetVoidIndex(7);
    table.SetMatteIndex(3);
    BuildColorTable(*swatches, &table);
    for (int i = 0; i < 10; ++i)
    {
        const std::uint8_t* entry = table.GetEntry(i);
        EXPECT_EQ((Rgb{entry[0], entry[1], entry[2]}), (Rgb{i, 1, 255 - i})) << "entry " << i;
    }
    for (int i = 10; i < 256; ++i)
    {
        const std::uint8_t* entry = table.GetEntry(i);
        ASSERT_EQ((Rgb{entry[0], entry[1], entry[2]}), (Rgb{0, 0, 0})) << "entry " << i;
    }
    EXPECT_EQ(table.GetVoidIndex(), 7) << "only the entries are the swatches'";
    EXPECT_EQ(table.GetMatteIndex(), 3);
}

TEST(BuildColorTableTest, NoSwatchesClearTheTableAndNoTableIsNothing)
{
    CColorList empty;
    CColorTable table;
    table.SetGrayRamp();
    BuildColorTable(empty, &table);
    EXPECT_EQ(table.GetEntry(255)[0], 0);
    BuildColorTable(empty, nullptr);
}

TEST(TableColorsTest, TheTablesColoursInOrder)
{
    CColorTable table;
    table.SetCube666();
    CColorList list;
    ASSERT_EQ(list.AppendColor(Color(9, 9, 9)), 1);
    ASSERT_EQ(AppendColorTableColors(list, table), 1);
    ASSERT_EQ(list.GetCount(), 1 + 256);
    EXPECT_EQ(RgbOf(list.GetColor(1)), (Rgb{0, 0, 0}));
    EXPECT_EQ(RgbOf(list.GetColor(1 + 1)), (Rgb{51, 0, 0})) << "red fastest";
    EXPECT_EQ(RgbOf(list.GetColor(1 + 6)), (Rgb{0, 51, 0}));
    EXPECT_EQ(RgbOf(list.GetColor(1 + 215)), (Rgb{255, 255, 255}));
    EXPECT_EQ(RgbOf(list.GetColor(1 + 255)), (Rgb{255, 255, 255}));
}

TEST(TableColorsTest, EachSwatchBecomesTheNearestEntry)
{
    CColorTable table;
    table.SetCube666();
    CColorList swatches;
    // 250 -> 255, 10 -> 0, 130 -> 153 (23 away, 102 is 28): entry 5 + 0 + 36 x 3.
    ASSERT_EQ(swatches.AppendColor(Color(250, 10, 130)), 1);
    ASSERT_EQ(swatches.AppendColor(Color(26, 25, 77)), 1); // 26 -> 51, 25 -> 0, 77 -> 102
    CColorList list;
    ASSERT_EQ(AppendNearestTableColors(list, swatches, table), 1);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(RgbOf(list.GetColor(0)), (Rgb{255, 0, 153}));
    EXPECT_EQ(RgbOf(list.GetColor(1)), (Rgb{51, 0, 102}));
    EXPECT_EQ(swatches.GetCount(), 2) << "the swatches stay";
    EXPECT_EQ(RgbOf(swatches.GetColor(0)), (Rgb{250, 10, 130}));
}

TEST(TableColorsTest, WithoutMemoryNoneIsAdded)
{
    CColorTable table;
    table.SetGrayRamp();
    CColorList swatches;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(swatches.AppendColor(Color(i, i, i)), 1);
    CColorList list;
    ASSERT_EQ(list.AppendColor(Color(9, 9, 9)), 1);
    {
        kiln_test::CRefusingHeap heap(5);
        EXPECT_EQ(AppendColorTableColors(list, table), 0);
        EXPECT_EQ(AppendNearestTableColors(list, swatches, table), 0);
    }
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(RgbOf(list.GetColor(0)), (Rgb{9, 9, 9}));
}

} // namespace
