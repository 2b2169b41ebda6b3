// The 32-bit picture's DIB row transfers: bottom-up 24-bit rows in, clipped, and bands out.
#include <gtest/gtest.h>

#include <vector>

#include "kiln/tiles/rgba_bitmap.h"

namespace
{

// Blue, green, red of a pixel, as one number 0xBBGGRR.
unsigned PixelOf(CRgbaBitmap& picture, int x, int y)
{
    picture.Lock();
    const std::uint8_t* p = picture.PixelAddress(CIntPoint(x, y));
    unsigned v = p[0] << 16 | p[1] << 8 | p[2];
    picture.Unlock();
    return v;
}

// A 2 x 2 bottom-up DIB with rows padded to 8 bytes: bottom row 1, 2; top row 3, 4 (blue bytes).
std::vector<std::uint8_t> SmallDib()
{
    std::vector<std::uint8_t> rows(16, 0);
    rows[0] = 1;
    rows[3] = 2;
    rows[8] = 3;
    rows[11] = 4;
    return rows;
}

} // namespace

TEST(RgbaBitmap, PutDibRowsTurnsBottomUpRowsTopDownAndClips)
{
    CRgbaBitmap picture(3, 3);
    ASSERT_TRUE(picture.Fill(0, 0, 0));
    std::vector<std::uint8_t> dib = SmallDib();
    ASSERT_TRUE(picture.PutDibRows(dib.data(), 8, CIntPoint(2, 2), CIntPoint(1, 1)));
    EXPECT_EQ(PixelOf(picture, 1, 1), 3u << 16); // the DIB's top row lands on top
    EXPECT_EQ(PixelOf(picture, 2, 1), 4u << 16);
    EXPECT_EQ(PixelOf(picture, 1, 2), 1u << 16);
    EXPECT_EQ(PixelOf(picture, 0, 0), 0u);
    picture.Lock();
    EXPECT_EQ(picture.PixelAddress(CIntPoint(1, 1))[3], 255) << "the fourth byte stays";
    picture.Unlock();
    // Partly outside: only what falls inside is written.
    ASSERT_TRUE(picture.PutDibRows(dib.data(), 8, CIntPoint(2, 2), CIntPoint(-1, 2)));
    EXPECT_EQ(PixelOf(picture, 0, 2), 4u << 16);
    EXPECT_EQ(PixelOf(picture, 2, 2), 2u << 16) << "left from the first transfer";
}

TEST(RgbaBitmap, WriteDibBandPutsTheFirstRowLastInMemory)
{
    CRgbaBitmap picture(2, 3);
    ASSERT_TRUE(picture.Fill(10, 20, 30));
    picture.Lock();
    picture.PixelAddress(CIntPoint(1, 1))[0] = 99; // blue of (1, 1)
    picture.Unlock();
    std::vector<std::uint8_t> band(2 * 8, 0xEE);
    ASSERT_TRUE(picture.WriteDibBand(band.data(), 8, 1, 2));
    // Memory row 1 is picture row 1, memory row 0 is picture row 2.
    EXPECT_EQ(band[8 + 3], 99);
    EXPECT_EQ(band[8 + 4], 20);
    EXPECT_EQ(band[0], 30);
    EXPECT_EQ(band[6], 0xEE) << "the row padding is not touched";
    CRgbaBitmap empty(0, 0);
    EXPECT_FALSE(empty.WriteDibBand(band.data(), 8, 0, 1));
}
