// PackBits rows: round trips, the published example, and packed rows that would overrun.
#include "kiln/formats/packbits.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Row = std::vector<std::uint8_t>;

TEST(PackBitsTest, RowsRoundTrip)
{
    std::vector<Row> rows = {{}, {7}, {7, 7}, {1, 2}, Row(300, 9), {1, 1, 1, 2, 3, 3, 4, 4, 4, 4}};
    Row mixed;
    for (int i = 0; i < 1000; ++i)
        mixed.push_back(static_cast<std::uint8_t>((i / 7) % 3 ? i * 13 : 5));
    rows.push_back(mixed);
    for (const Row& row : rows)
    {
        Row packed;
        PackBitsRow(row.data(), row.size(), packed);
        Row back(row.size() + 1, 0xEE);
        ASSERT_TRUE(UnpackBitsRow(packed.data(), packed.size(), back.data(), row.size()));
        EXPECT_EQ(Row(back.begin(), back.end() - 1), row);
        EXPECT_EQ(back.back(), 0xEE);
        EXPECT_LE(packed.size(), row.size() + (row.size() + 127) / 128);
    }
}

TEST(PackBitsTest, ThePublishedExampleUnpacks)
{
    Row packed = {0xFE, 0xAA, 0x02, 0x80, 0x00, 0x2A, 0xFD, 0xAA, 0x03, 0x80, 0x00, 0x2A, 0x22,
                  0xF7, 0xAA};
    Row want = {0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0x00,
                0x2A, 0x22, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    Row out(want.size());
    ASSERT_TRUE(UnpackBitsRow(packed.data(), packed.size(), out.data(), out.size()));
    EXPECT_EQ(out, want);
}

TEST(PackBitsTest, PackedRowsNeverWritePastTheRow)
{
    struct
    {
        const char* name;
        Row packed;
        std::size_t rowSize;
    } cases[] = {
        {"run_past_row", {0xFD, 1}, 3 - 1},
        {"literal_past_row", {0x03, 1, 2, 3, 4}, 3},
        {"literal_past_input", {0x05, 1, 2}, 6},
        {"run_without_value", {0xFD}, 4},
        {"too_short", {0x00, 1}, 2},
        {"only_no_ops", {0x80, 0x80}, 1},
    };
    for (const auto& c : cases)
    {
        Row out(c.rowSize + 4, 0xEE);
        EXPECT_FALSE(UnpackBitsRow(c.packed.data(), c.packed.size(), out.data(), c.rowSize))
            << c.name;
        for (std::size_t i = c.rowSize; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xEE) << c.name;
    }
}

// Word packing (16-bit PICT pixels) counts whole words, and stops at the row's end as well.
TEST(PackBitsTest, WordRunsRepeatWholeWords)
{
    Row packed = {0x00, 0x12, 0x34, 0xFE, 0xAB, 0xCD};
    Row out(8);
    ASSERT_TRUE(UnpackBitsRow(packed.data(), packed.size(), out.data(), out.size(), 2));
    EXPECT_EQ(out, (Row{0x12, 0x34, 0xAB, 0xCD, 0xAB, 0xCD, 0xAB, 0xCD}));
    Row guarded(8, 0xEE);
    EXPECT_FALSE(UnpackBitsRow(packed.data(), packed.size(), guarded.data(), 6, 2));
    EXPECT_EQ(guarded[6], 0xEE);
    Row halfWord = {0x00, 0x12};
    EXPECT_FALSE(UnpackBitsRow(halfWord.data(), halfWord.size(), out.data(), 2, 2));
}

} // namespace
