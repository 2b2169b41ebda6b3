// The GIF reader and writer: round trips in every depth and layout, files that giflib's tools
// write and read, files laid out by hand, and damaged files.
#include "kiln/formats/gif_format.h"

#include "kiln/testing/codec_test_support.h"
#include "prepress_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using formats_test::CMemoryImage;
using formats_test::FillPattern;
using kiln_test::Bytes;
using kiln_test::ReadFileBytes;

bool HaveGiflibTools()
{
    return std::system("command -v gif2rgb > /dev/null 2>&1") == 0;
}

CColorTable MakeTable()
{
    CColorTable table;
    for (int i = 0; i < 256; ++i)
        table.SetEntry(i, static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>((i * 7) & 255));
    return table;
}

// LZW codes packed least significant bit first into data sub-blocks, ended by an empty one.
Bytes PackCodes(const std::vector<std::pair<int, int>>& codes)
{
    Bytes data;
    std::uint32_t bits = 0;
    int count = 0;
    for (auto [code, size] : codes)
    {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += size;
        while (count >= 8)
        {
            data.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        data.push_back(static_cast<std::uint8_t>(bits));
    Bytes out;
    for (std::size_t at = 0; at < data.size(); at += 255)
    {
        std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<long>(at),
                   data.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    return out;
}

// A GIF89a file of width x height with a global table of four entries, the given extension
// bytes before the image, minimum code size 2 and the given codes.
Bytes HandMadeGif(int width, int height, const Bytes& extension,
                  const std::vector<std::pair<int, int>>& codes, int minCodeSize = 2)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    kiln_test::PutUInt16(b, static_cast<std::uint16_t>(width));
    kiln_test::PutUInt16(b, static_cast<std::uint16_t>(height));
    b.insert(b.end(), {0x81, 0, 0}); // global table of 4 entries
    b.insert(b.end(), {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    b.insert(b.end(), extension.begin(), extension.end());
    b.insert(b.end(), {0x2C, 0, 0, 0, 0});
    kiln_test::PutUInt16(b, static_cast<std::uint16_t>(width));
    kiln_test::PutUInt16(b, static_cast<std::uint16_t>(height));
    b.push_back(0);
    b.push_back(static_cast<std::uint8_t>(minCodeSize));
    Bytes data = PackCodes(codes);
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(0x3B);
    return b;
}

// Pixels 0 1 / 1 0 as literal codes: clear, 0, 1, 1, 0, end, the code size growing to 4 bits
// when the table reaches 8 entries.
const std::vector<std::pair<int, int>> TWO_BY_TWO = {{4, 3}, {0, 3}, {1, 3}, {1, 3}, {0, 4},
                                                      {5, 4}};

class GifTest : public formats_test::CFormatFileTest
{
protected:
    // The file as giflib decodes it, as interleaved RGB.
    Bytes GiflibRgb(const std::string& gif) const
    {
        std::string out = gif + ".rgb";
        std::string command = "gif2rgb -1 -o \"" + out + "\" \"" + gif + "\" > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadFileBytes(out);
    }
    static Bytes Rgb(CMemoryImage& image)
    {
        Bytes rgb;
        const CImageHeader& h = image.m_header;
        for (int y = 0; y < h.m_height; ++y)
            for (int x = 0; x < h.m_width; ++x)
            {
                int v = image.At(0, x, y);
                if (h.m_colorMode == COLOR_MODE_GRAY)
                    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                                           static_cast<std::uint8_t>(v)});
                else
                {
                    const std::uint8_t* e = h.m_colorTable->GetEntry(v);
                    rgb.insert(rgb.end(), e, e + 3);
                }
            }
        return rgb;
    }
};

struct CGifCase
{
    const char* name;
    int mode;
    int bits;
    int interlace;
    int width;
    int height;
};

const CGifCase GIF_CASES[] = {
    {"indexed1", COLOR_MODE_INDEXED, 1, 0, 37, 21},
    {"indexed2_interlaced", COLOR_MODE_INDEXED, 2, 1, 37, 21},
    {"indexed3", COLOR_MODE_INDEXED, 3, 0, 5, 3},
    {"indexed4_interlaced", COLOR_MODE_INDEXED, 4, 1, 19, 9},
    {"indexed7", COLOR_MODE_INDEXED, 7, 0, 64, 33},
    {"indexed8", COLOR_MODE_INDEXED, 8, 0, 37, 21},
    // Large enough for the string table to fill and be cleared many times over.
    {"indexed8_full_table", COLOR_MODE_INDEXED, 8, 0, 301, 203},
    {"indexed8_interlaced_rows_1", COLOR_MODE_INDEXED, 8, 1, 7, 1},
    {"indexed8_interlaced_rows_2", COLOR_MODE_INDEXED, 8, 1, 7, 2},
    {"indexed8_interlaced_rows_5", COLOR_MODE_INDEXED, 8, 1, 7, 5},
    {"gray", COLOR_MODE_GRAY, 8, 0, 40, 30},
    {"gray_interlaced", COLOR_MODE_GRAY, 8, 1, 40, 30},
    {"one_pixel", COLOR_MODE_INDEXED, 1, 0, 1, 1},
};

CMemoryImage MakeImage(const CGifCase& c, const CColorTable& table)
{
    CMemoryImage image(c.mode, c.width, c.height, 1);
    FillPattern(image, false, c.mode == COLOR_MODE_INDEXED ? 1 << c.bits : 256);
    if (c.mode == COLOR_MODE_INDEXED)
        image.SetTable(table);
    return image;
}

TEST_F(GifTest, RoundTripsInEveryDepthAndLayout)
{
    CColorTable table = MakeTable();
    for (const CGifCase& c : GIF_CASES)
    {
        CMemoryImage image = MakeImage(c, table);
        CWriteOptions options;
        options.m_gifBits = c.bits;
        options.m_interlace = c.interlace;
        std::string path = Path(std::string(c.name) + ".gif");
        ASSERT_EQ(WriteImageFile(FILE_FORMAT_GIF, path.c_str(), image.m_header, &image, options),
                  FILE_OK)
            << c.name;
        CMemoryImage back;
        ASSERT_EQ(ReadImageFile(FILE_FORMAT_GIF, path.c_str(), &back), FILE_OK) << c.name;
        EXPECT_EQ(back.m_header.m_colorMode, COLOR_MODE_INDEXED) << c.name;
        EXPECT_EQ(back.m_header.m_width, c.width) << c.name;
        EXPECT_EQ(back.m_header.m_height, c.height) << c.name;
        EXPECT_EQ(back.m_header.m_planes, 1) << c.name;
        EXPECT_EQ(back.m_pixels, image.m_pixels) << c.name;
        // The file's table comes with the image: 2^bits entries, the rest black.
        ASSERT_NE(back.m_table, nullptr);
        for (int i = 0; i < 256; ++i)
        {
            const std::uint8_t* e = back.m_table->GetEntry(i);
            std::uint8_t want[3] = {0, 0, 0};
            if (i < (1 << c.bits))
            {
                if (c.mode == COLOR_MODE_GRAY)
                    want[0] = want[1] = want[2] = static_cast<std::uint8_t>(i);
                else
                    std::copy(table.GetEntry(i), table.GetEntry(i) + 3, want);
            }
            ASSERT_TRUE(e[0] == want[0] && e[1] == want[1] && e[2] == want[2])
                << c.name << " entry " << i;
        }
    }
}

TEST_F(GifTest, GiflibReadsWhatWeWrite)
{
    if (!HaveGiflibTools())
        GTEST_SKIP() << "gif2rgb (giflib-tools) is not installed";
    CColorTable table = MakeTable();
    for (const CGifCase& c : GIF_CASES)
    {
        CMemoryImage image = MakeImage(c, table);
        CWriteOptions options;
        options.m_gifBits = c.bits;
        options.m_interlace = c.interlace;
        std::string path = Path(std::string(c.name) + ".gif");
        ASSERT_EQ(WriteGif(path.c_str(), image.m_header, &image, options), FILE_OK) << c.name;
        EXPECT_EQ(GiflibRgb(path), Rgb(image)) << c.name;
    }
}

TEST_F(GifTest, WeReadWhatGiflibWrites)
{
    if (!HaveGiflibTools())
        GTEST_SKIP() << "gif2rgb (giflib-tools) is not installed";
    for (int bits : {1, 3, 8})
    {
        // A picture with smooth areas and edges, for giflib to quantise and pack.
        const int w = 97, h = 61;
        Bytes rgb;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 4),
                                       static_cast<std::uint8_t>((x / 10 + y / 10) % 2 ? 200 : 30)});
        std::string source = Write("source" + std::to_string(bits) + ".rgb", rgb);
        std::string gif = Path("giflib" + std::to_string(bits) + ".gif");
        std::string command = "gif2rgb -c " + std::to_string(bits) + " -s " + std::to_string(w) +
                              " " + std::to_string(h) + " -1 \"" + source + "\" > \"" + gif +
                              "\" 2> /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        CMemoryImage back;
        ASSERT_EQ(ReadGif(gif.c_str(), &back), FILE_OK) << bits;
        EXPECT_EQ(back.m_header.m_width, w);
        EXPECT_EQ(back.m_header.m_height, h);
        EXPECT_EQ(Rgb(back), GiflibRgb(gif)) << bits;
    }
}

// giflib's gifbuild makes an interlaced image with a local table beside a global one; the local
// table is the one that counts, and giflib's decoder and ours agree on the rows.
TEST_F(GifTest, LocalTablesAndInterlaceFromGifbuild)
{
    if (std::system("command -v gifbuild > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "gifbuild (giflib-tools) is not installed";
    std::string text = "screen width 4\nscreen height 11\nscreen colors 4\nscreen background 0\n"
                       "screen map\n\trgb 0 0 0 is a\n\trgb 255 0 0 is b\n\trgb 0 255 0 is c\n"
                       "\trgb 0 0 255 is d\nend\nimage\nimage left 0\nimage top 0\n"
                       "image interlaced\nimage map\n\trgb 10 20 30 is a\n\trgb 40 50 60 is b\n"
                       "\trgb 70 80 90 is c\n\trgb 1 2 3 is d\nend\nimage bits 4 by 11\n"
                       "abab\nbbaa\naaab\ncdcd\ndddd\naaaa\nbbbb\ncccc\nabcd\ndcba\nacac\n";
    std::string textPath = Write("interlaced.txt", Bytes(text.begin(), text.end()));
    std::string gif = Path("interlaced.gif");
    std::string command = "gifbuild \"" + textPath + "\" > \"" + gif + "\" 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    CMemoryImage back;
    ASSERT_EQ(ReadGif(gif.c_str(), &back), FILE_OK);
    EXPECT_EQ(back.m_table->GetEntry(2)[0], 70);
    EXPECT_EQ(Rgb(back), GiflibRgb(gif));
}

TEST_F(GifTest, HandMadeFileWithLiteralCodesAndTransparency)
{
    CMemoryImage plain;
    ASSERT_EQ(ReadGif(Write("plain.gif", HandMadeGif(2, 2, {}, TWO_BY_TWO)).c_str(), &plain),
              FILE_OK);
    EXPECT_EQ(plain.m_header.m_planes, 1);
    EXPECT_EQ(plain.m_pixels, (Bytes{0, 1, 1, 0}));
    EXPECT_EQ(plain.m_table->GetEntry(1)[0], 40);

    // A graphic control extension naming index 1 transparent, and a comment to pass over.
    Bytes extensions = {0x21, 0xFE, 3, 'h', 'i', '!', 0, 0x21, 0xF9, 4, 0x01, 0, 0, 1, 0};
    CMemoryImage clear;
    ASSERT_EQ(ReadGif(Write("clear.gif", HandMadeGif(2, 2, extensions, TWO_BY_TWO)).c_str(),
                      &clear),
              FILE_OK);
    ASSERT_EQ(clear.m_header.m_planes, 2);
    EXPECT_EQ(clear.m_pixels, (Bytes{0, 1, 1, 0, 255, 0, 0, 255}));

    // The same extension with the transparency flag off changes nothing.
    extensions[10] = 0;
    CMemoryImage opaque;
    ASSERT_EQ(ReadGif(Write("opaque.gif", HandMadeGif(2, 2, extensions, TWO_BY_TWO)).c_str(),
                      &opaque),
              FILE_OK);
    EXPECT_EQ(opaque.m_header.m_planes, 1);
}

TEST_F(GifTest, DamagedFilesAreRefusedWithTheirCodes)
{
    Bytes good = HandMadeGif(2, 2, {}, TWO_BY_TWO);
    Bytes zeroWidth = good;
    zeroWidth[6 + 7 + 12 + 5] = 0; // image width
    Bytes badCodeSize = HandMadeGif(2, 2, {}, TWO_BY_TWO, 9);
    Bytes noImage = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x3B};
    struct
    {
        const char* name;
        Bytes bytes;
        int result;
    } cases[] = {
        {"not_gif", {'G', 'I', 'F', '9', '0', 'a', 0, 0, 0, 0, 0, 0, 0}, FILE_INVALID_FORMAT},
        {"short_header", {'G', 'I', 'F', '8', '9'}, FILE_INVALID_FORMAT},
        {"zero_width", zeroWidth, FILE_INVALID_FORMAT},
        {"code_size_9", badCodeSize, FILE_CORRUPTED},
        {"trailer_before_image", noImage, FILE_CORRUPTED},
        // Code 7 names an entry two beyond the table's end.
        {"code_past_table", HandMadeGif(2, 2, {}, {{4, 3}, {1, 3}, {7, 3}}), FILE_CORRUPTED},
        // A code that is not a colour where the string table is empty.
        {"string_code_first", HandMadeGif(2, 2, {}, {{4, 3}, {6, 3}}), FILE_CORRUPTED},
        {"early_end", HandMadeGif(2, 2, {}, {{4, 3}, {0, 3}, {5, 3}}), FILE_CORRUPTED},
        {"stream_runs_out", HandMadeGif(2, 2, {}, {{4, 3}, {0, 3}}), FILE_CORRUPTED},
        // 60000 x 60000 pixels claimed by a file of a few dozen bytes.
        {"vast", HandMadeGif(60000, 60000, {}, TWO_BY_TWO), FILE_CORRUPTED},
    };
    for (const auto& c : cases)
    {
        CMemoryImage image;
        EXPECT_EQ(ReadGif(Write(std::string(c.name) + ".gif", c.bytes).c_str(), &image), c.result)
            << c.name;
    }
    // Every cut of a written file ends in a result code, never a crash.
    CColorTable table = MakeTable();
    CMemoryImage image = MakeImage(GIF_CASES[1], table);
    CWriteOptions options;
    options.m_gifBits = 2;
    options.m_interlace = 1;
    std::string path = Path("whole.gif");
    ASSERT_EQ(WriteGif(path.c_str(), image.m_header, &image, options), FILE_OK);
    Bytes whole = ReadFileBytes(path);
    for (std::size_t n = 0; n + 2 < whole.size(); n += 3)
    {
        CMemoryImage cut;
        int r = ReadGif(Write("cut.gif", kiln_test::Prefix(whole, n)).c_str(), &cut);
        // A cut past the last pixel's code loses nothing.
        if (r == FILE_OK)
        {
            EXPECT_EQ(cut.m_pixels, image.m_pixels) << n;
        }
        else
        {
            EXPECT_TRUE(r == FILE_INVALID_FORMAT || r == FILE_CORRUPTED) << n << " " << r;
        }
    }
}

TEST_F(GifTest, WriterRefusesWhatAGifCannotHold)
{
    CColorTable table = MakeTable();
    CMemoryImage rgb(COLOR_MODE_RGB, 4, 4, 3);
    CMemoryImage indexed(COLOR_MODE_INDEXED, 4, 4, 1);
    indexed.SetTable(table);
    indexed.At(0, 3, 3) = 4; // beyond a 2-bit table
    CWriteOptions two;
    two.m_gifBits = 2;
    CWriteOptions nine;
    nine.m_gifBits = 9;
    EXPECT_EQ(WriteGif(Path("rgb.gif").c_str(), rgb.m_header, &rgb, {}), FILE_INVALID_FORMAT);
    EXPECT_EQ(WriteGif(Path("i2.gif").c_str(), indexed.m_header, &indexed, two),
              FILE_INVALID_FORMAT);
    EXPECT_EQ(WriteGif(Path("i9.gif").c_str(), indexed.m_header, &indexed, nine),
              FILE_INVALID_FORMAT);
    EXPECT_EQ(FormatSupportsImage(FILE_FORMAT_GIF, COLOR_MODE_INDEXED, 1, 0), 1);
    EXPECT_EQ(FormatSupportsImage(FILE_FORMAT_GIF, COLOR_MODE_RGB, 3, 0), 0);
}

} // namespace
