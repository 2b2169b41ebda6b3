#include "kiln/kernels/median_cut.h"

#include "kiln/color/color_table.h"
#include "kiln/foundation/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{

MedianCutEntry Entry(int r, int g, int b, int count)
{
    MedianCutEntry e{};
    e.component[0] = static_cast<std::uint8_t>(r);
    e.component[1] = static_cast<std::uint8_t>(g);
    e.component[2] = static_cast<std::uint8_t>(b);
    e.count = count;
    return e;
}

std::int32_t Population(const std::vector<MedianCutEntry>& entries)
{
    std::int32_t p = 0;
    for (const MedianCutEntry& e : entries)
        p += e.count;
    return p;
}

void ExpectEntry(const CColorTable& table, int i, int r, int g, int b)
{
    EXPECT_EQ(table.GetEntry(i)[0], r) << i;
    EXPECT_EQ(table.GetEntry(i)[1], g) << i;
    EXPECT_EQ(table.GetEntry(i)[2], b) << i;
}

TEST(MedianCut, OneColourGivesBlackWhiteAndThatColour)
{
    std::vector<MedianCutEntry> entries = {Entry(40, 80, 120, 1000)};
    CColorTable table;
    table.SetGrayRamp();
    ASSERT_TRUE(QuantizeMedianCut(entries.data(), 1, 1000, &table, 256));
    ExpectEntry(table, 0, 0, 0, 0);
    ExpectEntry(table, 1, 255, 255, 255);
    ExpectEntry(table, 2, 40, 80, 120);
    for (int i = 3; i < 256; ++i)
        ExpectEntry(table, i, 0, 0, 0);
}

TEST(MedianCut, EqualCountsSplitOneColourIntoEachBox)
{
    std::vector<MedianCutEntry> entries = {Entry(200, 0, 0, 5), Entry(8, 0, 0, 5)};
    CColorTable table;
    ASSERT_TRUE(QuantizeMedianCut(entries.data(), 2, 10, &table, 256));
    // Sorted by red: 8 stays first with its half of the population.
    ExpectEntry(table, 2, 8, 0, 0);
    ExpectEntry(table, 3, 200, 0, 0);
    ExpectEntry(table, 4, 0, 0, 0);
}

TEST(MedianCut, EqualRangesSplitAlongRed)
{
    // Red orders the two colours one way, green and blue the other.
    std::vector<MedianCutEntry> entries = {Entry(248, 0, 0, 1), Entry(0, 248, 248, 1)};
    CColorTable table;
    ASSERT_TRUE(QuantizeMedianCut(entries.data(), 2, 2, &table, 256));
    ExpectEntry(table, 2, 0, 248, 248);
    ExpectEntry(table, 3, 248, 0, 0);
}

TEST(MedianCut, ManyColoursFillEveryBoxLargestFirst)
{
    std::vector<MedianCutEntry> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back(Entry((i % 32) * 8, ((i / 32) % 32) * 8, 0, 1 + i % 7));
    CColorTable table;
    ASSERT_TRUE(QuantizeMedianCut(entries.data(), 300, Population(entries), &table, 256));
    // 254 boxes: entries 2..255 are all box averages; with 300 colours not all can be black.
    int black = 0;
    for (int i = 2; i < 256; ++i)
        black += table.GetEntry(i)[0] == 0 && table.GetEntry(i)[1] == 0;
    EXPECT_LE(black, 1);

    // The same image gives the same table.
    std::vector<MedianCutEntry> again;
    for (int i = 0; i < 300; ++i)
        again.push_back(Entry((i % 32) * 8, ((i / 32) % 32) * 8, 0, 1 + i % 7));
    CColorTable second;
    ASSERT_TRUE(QuantizeMedianCut(again.data(), 300, Population(again), &second, 256));
    EXPECT_TRUE(second.Equals(table));

    // A small table makes few boxes: the most populous colour gets its own entry first.
    std::vector<MedianCutEntry> weighted = {Entry(8, 8, 8, 1), Entry(16, 16, 16, 1),
                                            Entry(240, 0, 0, 100)};
    CColorTable small;
    ASSERT_TRUE(QuantizeMedianCut(weighted.data(), 3, 102, &small, 4));
    ExpectEntry(small, 2, 240, 0, 0);
    ExpectEntry(small, 3, 12, 12, 12); // plain average of the other box
}

void* Refuse(std::size_t)
{
    return nullptr;
}

TEST(MedianCut, NoBoxBlockLeavesTheTableAlone)
{
    std::vector<MedianCutEntry> entries = {Entry(1, 2, 3, 4)};
    CColorTable table;
    table.SetGrayRamp();
    SetMemoryHeap(Refuse, std::free);
    const int result = QuantizeMedianCut(entries.data(), 1, 4, &table, 256);
    SetMemoryHeap(nullptr, nullptr);
    EXPECT_EQ(result, 0);
    ExpectEntry(table, 5, 5, 5, 5);
    EXPECT_EQ(QuantizeMedianCut(entries.data(), 0, 0, &table, 256), 0);
    EXPECT_EQ(QuantizeMedianCut(entries.data(), 1, 4, &table, 2), 0);
}

} // namespace
