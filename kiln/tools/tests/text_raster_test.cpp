#include "kiln/tools/text_raster.h"

#include "kiln/foundation/gdi_wrappers.h"
#include "kiln/testing/tile_memory_fixture.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tools/tests/text_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace text_test;

struct CBlockDeleter
{
    void operator()(CTextBlock* b) const { delete b; }
};
using BlockPtr = std::unique_ptr<CTextBlock, CBlockDeleter>;

class TextRasterTest : public kiln_test::CTileMemoryTest
{
protected:
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        m_tile = new CTile;
        ASSERT_NE(m_tile, nullptr);
        ASSERT_TRUE(m_tile->Lock());
        m_tile->Fill(77);
        m_tile->Unlock();
    }
    void TearDown() override
    {
        m_tile->Delete(1);
        m_tile = nullptr;
        CTileMemoryTest::TearDown();
    }
    int Pixel(int x, int y)
    {
        EXPECT_TRUE(m_tile->Lock());
        const int v = m_tile->GetPixel(x, y);
        m_tile->Unlock();
        return v;
    }
    // Every pixel of the tile against the picture seen from (dx, dy): 255 for ink, 0 else.
    void ExpectSharp(const CPicture& picture, int dx, int dy)
    {
        int mismatches = 0;
        ASSERT_TRUE(m_tile->Lock());
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
                mismatches += m_tile->GetPixel(x, y) != (picture.At(x + dx, y + dy) ? 255 : 0);
        m_tile->Unlock();
        EXPECT_EQ(mismatches, 0);
    }
    int InkOfTile()
    {
        int n = 0;
        EXPECT_TRUE(m_tile->Lock());
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
                n += m_tile->GetPixel(x, y) != 0;
        m_tile->Unlock();
        return n;
    }
    CTile* m_tile = nullptr;
};

TEST(TextBlockFont, HeightsHalveByLevelAndQuadrupleWhenSupersampled)
{
    struct Case
    {
        int size;
        int level;
        bool supersampled;
        int height;
    } cases[] = {{10, 0, false, 10}, {10, 0, true, 40}, {10, 3, false, 1}, {10, 3, true, 5},
                 {50, 1, false, 25}, {7, 1, false, 3},  {7, 1, true, 14},  {1, 4, false, 1},
                 {1, 4, true, 1},    {0, 0, false, 1}};
    for (const Case& c : cases)
    {
        BlockPtr block(MakeBlock("A", c.size));
        EXPECT_EQ(GetTextBlockFontHeight(block.get(), c.level, c.supersampled), c.height)
            << c.size << " at level " << c.level;
        HFONT font = CreateTextBlockFont(block.get(), c.level, c.supersampled);
        ASSERT_NE(font, nullptr);
        LOGFONTA lf{};
        ASSERT_EQ(GetObjectA(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
        EXPECT_EQ(lf.lfHeight, -c.height);
        EXPECT_EQ(lf.lfWeight, FW_NORMAL);
        EXPECT_STREQ(lf.lfFaceName, FACE);
        GdiDeleteObject(font);
    }
}

TEST(TextBlockFont, StyleBitsGiveWeightItalicAndUnderline)
{
    struct Case
    {
        int style;
        LONG weight;
        BYTE italic;
        BYTE underline;
    } cases[] = {{0, FW_NORMAL, 0, 0},
                 {TEXT_STYLE_BOLD, FW_BOLD, 0, 0},
                 {TEXT_STYLE_ITALIC, FW_NORMAL, 1, 0},
                 {TEXT_STYLE_UNDERLINE | TEXT_STYLE_ANTIALIASED, FW_NORMAL, 0, 1},
                 {TEXT_STYLE_BOLD | TEXT_STYLE_ITALIC | TEXT_STYLE_UNDERLINE | 0x18, FW_BOLD, 1, 1}};
    const std::int32_t live = g_liveGdiObjects;
    for (const Case& c : cases)
    {
        BlockPtr block(MakeBlock("A", 12, c.style));
        HFONT font = CreateTextBlockFont(block.get(), 0, false);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(g_liveGdiObjects, live + 1) << "made through the counted wrapper";
        LOGFONTA lf{};
        ASSERT_TRUE(GetObjectA(font, sizeof(lf), &lf));
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfUnderline, c.underline);
        EXPECT_EQ(lf.lfStrikeOut, 0);
        EXPECT_EQ(lf.lfWidth, 0);
        GdiDeleteObject(font);
    }
    EXPECT_EQ(g_liveGdiObjects, live);
}

TEST(TextCoverage, SixteenSamplesGiveTheCoverageSteps)
{
    const int expected[17] = {255, 240, 224, 208, 192, 176, 160, 144, 128,
                              112, 96,  80,  64,  48,  32,  16,  0};
    for (int n = 0; n <= 16; ++n)
        EXPECT_EQ(GetSupersampledCoverage(n), expected[n]) << n << " white samples";
}

TEST_F(TextRasterTest, MeasureTakesTheWidestLineAndTheUsedLinesPlusTheMargin)
{
    // A blank line in the middle counts, the trailing ones do not.
    BlockPtr block(MakeBlock("Kiln text\r   \rwider line of text\r\r \t", 30, 0,
                             TEXT_ALIGN_LEFT, 7));
    const CFontMeasure m = MeasureWith(30, 0, {"Kiln text", "wider line of text"});
    const CIntPoint size = MeasureTextBlock(block.get(), 1);
    EXPECT_EQ(size.x, m.widths[1] + 14);
    EXPECT_EQ(size.y, 3 * m.lineHeight + 14);
    EXPECT_GT(m.widths[1], m.widths[0]);
}

TEST_F(TextRasterTest, MeasureOfBlankLinesIsOnePixelAndTheMargin)
{
    BlockPtr block(MakeBlock(" \r\t\r", 30, 0, TEXT_ALIGN_LEFT, 10));
    const CIntPoint size = MeasureTextBlock(block.get(), 7);
    EXPECT_EQ(size.x, 21);
    EXPECT_EQ(size.y, 21);
}

TEST_F(TextRasterTest, MeasureOverLevelsTakesTheLargestScaledUpMeasure)
{
    // Size 20: levels 0 (20) and 1 (10) are measured, level 2 (5) is below 8 pixels.
    const std::string line = "Measured over levels";
    BlockPtr block(MakeBlock(line.c_str(), 20, 0, TEXT_ALIGN_LEFT, 3));
    const CFontMeasure m0 = MeasureWith(20, 0, {line});
    const CFontMeasure m1 = MeasureWith(10, 0, {line});
    const CFontMeasure m2 = MeasureWith(5, 0, {line});
    const int width = std::max(m0.widths[0], 2 * m1.widths[0]);
    const int height = std::max(m0.lineHeight, 2 * m1.lineHeight);
    const CIntPoint size = MeasureTextBlock(block.get(), 7);
    EXPECT_EQ(size.x, width + 6);
    EXPECT_EQ(size.y, height + 6);
    // Had level 2 counted it would show where it is larger.
    if (4 * m2.widths[0] > width || 4 * m2.lineHeight > height)
    {
        EXPECT_NE(size, CIntPoint(std::max(width, 4 * m2.widths[0]) + 6,
                                  std::max(height, 4 * m2.lineHeight) + 6));
    }
    // One level: level 0 alone.
    EXPECT_EQ(MeasureTextBlock(block.get(), 1), CIntPoint(m0.widths[0] + 6, m0.lineHeight + 6));
}

TEST_F(TextRasterTest, SharpTilesAreTheGlyphsThePlatformDraws)
{
    // Two lines across the first column of tiles into the second, with a blank line between.
    const int size = 40;
    const int margin = 9;
    BlockPtr block(MakeBlock("Rasterised Kiln\r\rSecond line", size, 0, TEXT_ALIGN_LEFT, margin));
    const CFontMeasure m = MeasureWith(size, 0, {"Rasterised Kiln"});
    const CPicture picture = DrawRuns(
        512, 256, size, 0, {{margin, margin, "Rasterised Kiln"}, {margin, margin + 2 * m.lineHeight, "Second line"}});
    ASSERT_GT(picture.InkCount(), 1000);
    const struct
    {
        int column;
        int row;
    } tiles[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
    for (const auto& t : tiles)
    {
        ASSERT_TRUE(RasteriseTextTile(m_tile, t.column, t.row, 0, block.get()));
        EXPECT_EQ(m_tile->GetLockCount(), 0);
        ExpectSharp(picture, t.column * TILE_SIZE, t.row * TILE_SIZE);
        EXPECT_GT(InkOfTile(), 0) << t.column << "," << t.row;
    }
    // Far from the text the tile is all background.
    ASSERT_TRUE(RasteriseTextTile(m_tile, 7, 5, 0, block.get()));
    EXPECT_EQ(InkOfTile(), 0);
}

TEST_F(TextRasterTest, SharpTileOfALevelUsesTheHalvedFontAndMargin)
{
    BlockPtr block(MakeBlock("Level one", 40, TEXT_STYLE_BOLD, TEXT_ALIGN_LEFT, 11));
    const CPicture picture = DrawRuns(256, 128, 20, TEXT_STYLE_BOLD, {{5, 5, "Level one"}});
    ASSERT_TRUE(RasteriseTextTile(m_tile, 0, 0, 1, block.get()));
    ExpectSharp(picture, 0, 0);
}

TEST_F(TextRasterTest, AlignmentPlacesEachLineAgainstTheWidestLine)
{
    const std::string wide = "WWWWWWWWW";
    const std::string narrow = "iii";
    const CFontMeasure m = MeasureWith(20, 0, {wide, narrow});
    const int w = m.widths[0];
    const int n = m.widths[1];
    ASSERT_GT(w, n);
    const std::string text = wide + "\r" + narrow;
    struct Case
    {
        int alignment;
        int narrowX;
    } cases[] = {{TEXT_ALIGN_LEFT, 4}, {TEXT_ALIGN_CENTER, 4 + (w - n) / 2},
                 {TEXT_ALIGN_RIGHT, 4 + w - n}};
    for (const Case& c : cases)
    {
        BlockPtr block(MakeBlock(text.c_str(), 20, 0, c.alignment, 4));
        const CPicture picture =
            DrawRuns(256, 256, 20, 0, {{4, 4, wide}, {c.narrowX, 4 + m.lineHeight, narrow}});
        ASSERT_TRUE(RasteriseTextTile(m_tile, 0, 0, 0, block.get()));
        ExpectSharp(picture, 0, 0);
    }
    // An alignment outside 1 .. 3 draws nothing.
    BlockPtr block(MakeBlock(text.c_str(), 20, 0, 4, 4));
    ASSERT_TRUE(RasteriseTextTile(m_tile, 0, 0, 0, block.get()));
    EXPECT_EQ(InkOfTile(), 0);
}

TEST_F(TextRasterTest, CentredLinesOfWidthsHundredAndSixtyAreTwentyApart)
{
    // The size at which the face's digits are 10 pixels wide.
    int size = 0;
    CFontMeasure m;
    for (int s = 14; s <= 22 && !size; ++s)
    {
        m = MeasureWith(s, 0, {"0000000000", "000000"});
        if (m.widths[0] == 100 && m.widths[1] == 60)
            size = s;
    }
    ASSERT_NE(size, 0) << "no size gives digits 10 pixels wide";
    BlockPtr block(MakeBlock("0000000000\r000000", size, 0, TEXT_ALIGN_CENTER, 0));
    const CPicture picture =
        DrawRuns(256, 128, size, 0, {{0, 0, "0000000000"}, {20, m.lineHeight, "000000"}});
    ASSERT_TRUE(RasteriseTextTile(m_tile, 0, 0, 0, block.get()));
    ExpectSharp(picture, 0, 0);
}

TEST_F(TextRasterTest, LongLinesAreDrawnCutTo254Characters)
{
    const std::string line(300, 'l');
    BlockPtr block(MakeBlock(line.c_str(), 8, 0, TEXT_ALIGN_RIGHT, 0));
    const CFontMeasure m = MeasureWith(8, 0, {line.substr(0, 254)});
    // Right alignment of the one line puts it at the origin whatever its length.
    const CPicture picture = DrawRuns(m.widths[0] + 8, 64, 8, 0, {{0, 0, line.substr(0, 254)}});
    const int lastColumn = (m.widths[0] - 1) / TILE_SIZE;
    ASSERT_TRUE(RasteriseTextTile(m_tile, lastColumn, 0, 0, block.get()));
    ExpectSharp(picture, lastColumn * TILE_SIZE, 0);
    EXPECT_EQ(MeasureTextBlock(block.get(), 1).x, m.widths[0]);
}

TEST_F(TextRasterTest, AntiAliasedTilesCountSixteenSamplesOfTheFourTimesLargerGlyphs)
{
    const int size = 12;
    const int margin = 5;
    BlockPtr block(MakeBlock("Smooth", size, TEXT_STYLE_ANTIALIASED, TEXT_ALIGN_LEFT, margin));
    const CPicture big = DrawRuns(1024, 512, 4 * size, 0, {{4 * margin, 4 * margin, "Smooth"}});
    int partial = 0;
    int full = 0;
    for (int column = 0; column < 2; ++column)
    {
        ASSERT_TRUE(RasteriseTextTile(m_tile, column, 0, 0, block.get()));
        int mismatches = 0;
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
            {
                int white = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        white += !big.At(4 * (column * TILE_SIZE + x) + sx, 4 * y + sy);
                const int expected = white == 0 ? 255 : 256 - 16 * white;
                const int got = Pixel(x, y);
                mismatches += got != expected;
                partial += got != 0 && got != 255;
                full += got == 255;
            }
        EXPECT_EQ(mismatches, 0) << "column " << column;
    }
    EXPECT_GT(partial, 0);
    EXPECT_GT(full, 0);
}

TEST_F(TextRasterTest, AntiAliasedTileOfALevelShiftsTheFourfoldMargin)
{
    // Level 2: font 12 / 4 * 4 = 12 high, margin (4 * 7) >> 2 = 7 samples.
    BlockPtr block(MakeBlock("Lv", 12, TEXT_STYLE_ANTIALIASED, TEXT_ALIGN_LEFT, 7));
    const CPicture big = DrawRuns(512, 512, 12, 0, {{7, 7, "Lv"}});
    ASSERT_TRUE(RasteriseTextTile(m_tile, 0, 0, 2, block.get()));
    int mismatches = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            int white = 0;
            for (int s = 0; s < 16; ++s)
                white += !big.At(4 * x + s % 4, 4 * y + s / 4);
            mismatches += Pixel(x, y) != (white == 0 ? 255 : 256 - 16 * white);
        }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(TextRasterTest, IndexedModeIgnoresTheAntiAliasedBit)
{
    BlockPtr indexed(MakeBlock("Index", 30, TEXT_STYLE_ANTIALIASED, TEXT_ALIGN_LEFT, 6,
                               COLOR_MODE_INDEXED));
    const CPicture picture = DrawRuns(256, 128, 30, 0, {{6, 6, "Index"}});
    ASSERT_TRUE(RasteriseTextTile(m_tile, 0, 0, 0, indexed.get()));
    ExpectSharp(picture, 0, 0);
}

TEST_F(TextRasterTest, WithoutMemoryForTheBitsTheTileStaysAsItWas)
{
    for (int style : {0, static_cast<int>(TEXT_STYLE_ANTIALIASED)})
    {
        BlockPtr block(MakeBlock("Refused", 30, style, TEXT_ALIGN_LEFT, 0));
        ASSERT_TRUE(m_tile->Lock());
        m_tile->Fill(77);
        m_tile->Unlock();
        const std::size_t bytes = style ? 64 * 512 : 16 * 128;
        kiln_test::CRefusingHeap::RefuseSize(bytes);
        EXPECT_EQ(RasteriseTextTile(m_tile, 0, 0, 0, block.get()), 0);
        kiln_test::CRefusingHeap::Disarm();
        EXPECT_GE(kiln_test::CRefusingHeap::Refusals(), 1);
        EXPECT_EQ(Pixel(0, 0), 77);
        EXPECT_EQ(Pixel(127, 127), 77);
        EXPECT_EQ(m_tile->GetLockCount(), 0);
    }
}

TEST_F(TextRasterTest, TheRasteriserServiceDrawsAndGivesTheBlockColour)
{
    auto* lines = new CTextLines;
    ASSERT_TRUE(lines->SplitLines("Service"));
    CColor colour;
    colour.SetChannel(0, 10);
    colour.SetChannel(1, 20);
    colour.SetChannel(2, 30);
    BlockPtr block(new CTextBlock(lines, FACE, 0, 30, TEXT_ALIGN_LEFT, COLOR_MODE_RGB, colour, 2));
    ITextRasterizer& rasterizer = GetTextRasterizer();
    CColor got;
    rasterizer.GetTextBlockColor(block.get(), &got);
    EXPECT_EQ(got.GetChannel(0), 10);
    EXPECT_EQ(got.GetChannel(1), 20);
    EXPECT_EQ(got.GetChannel(2), 30);
    ASSERT_TRUE(rasterizer.RasterizeTextTile(m_tile, 0, 0, 0, block.get()));
    ExpectSharp(DrawRuns(256, 128, 30, 0, {{2, 2, "Service"}}), 0, 0);
}

} // namespace
