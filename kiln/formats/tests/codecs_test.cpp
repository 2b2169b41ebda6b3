// The readers and writers of the outside formats through the row protocol: round trips in every
// colour mode each format takes, files laid out as other programs write them (made here by hand
// or with the format's library), and damaged files.
#include "kiln/formats/codecs.h"

#include "kiln/testing/codec_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/file_types.h"
#include "kiln/testing/files.h"
#include "kiln/testing/outside_readers.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using formats_test::CMemoryImage;
using formats_test::FillPattern;
using kiln_test::Bytes;
using kiln_test::CScratchFolder;
using kiln_test::ReadFileBytes;
using kiln_test::WriteFileBytes;

CColorTable MakeTable()
{
    CColorTable table;
    for (int i = 0; i < 256; ++i)
        table.SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>((i * 7) & 255));
    return table;
}

struct CRoundTrip
{
    const char* name;
    int format;
    int mode;
    int planes;
    CWriteOptions options;
    int width = 37;
    int height = 21;
};

CWriteOptions With(void (*set)(CWriteOptions&))
{
    CWriteOptions o;
    set(o);
    return o;
}

std::vector<CRoundTrip> RoundTrips()
{
    CWriteOptions plain;
    plain.m_tiffCompression = TIFF_PACK_NONE;
    std::vector<CRoundTrip> cases = {
        {"bmp_rgb", FILE_FORMAT_BMP, COLOR_MODE_RGB, 3, {}},
        {"bmp_rgba", FILE_FORMAT_BMP, COLOR_MODE_RGB, 4, {}},
        {"bmp_gray", FILE_FORMAT_BMP, COLOR_MODE_GRAY, 1, {}},
        {"bmp_indexed", FILE_FORMAT_BMP, COLOR_MODE_INDEXED, 1, {}},
        {"tga_rgb", FILE_FORMAT_TARGA, COLOR_MODE_RGB, 3, {}},
        {"tga_rgba_rle", FILE_FORMAT_TARGA, COLOR_MODE_RGB, 4, With([](CWriteOptions& o) { o.m_rle = 1; })},
        {"tga_gray_rle", FILE_FORMAT_TARGA, COLOR_MODE_GRAY, 1, With([](CWriteOptions& o) { o.m_rle = 1; })},
        {"tga_indexed", FILE_FORMAT_TARGA, COLOR_MODE_INDEXED, 1, {}},
        {"png_rgb", FILE_FORMAT_PNG, COLOR_MODE_RGB, 3, {}},
        {"png_rgba_adam7", FILE_FORMAT_PNG, COLOR_MODE_RGB, 4, With([](CWriteOptions& o) { o.m_interlace = 1; })},
        {"png_gray", FILE_FORMAT_PNG, COLOR_MODE_GRAY, 1, {}},
        {"png_gray_alpha_adam7", FILE_FORMAT_PNG, COLOR_MODE_GRAY, 2, With([](CWriteOptions& o) { o.m_interlace = 1; })},
        {"png_indexed", FILE_FORMAT_PNG, COLOR_MODE_INDEXED, 1, {}},
        {"png_indexed_adam7", FILE_FORMAT_PNG, COLOR_MODE_INDEXED, 1, With([](CWriteOptions& o) { o.m_interlace = 1; })},
        {"tif_rgb_none", FILE_FORMAT_TIFF, COLOR_MODE_RGB, 3, plain},
        {"tif_rgb_lzw", FILE_FORMAT_TIFF, COLOR_MODE_RGB, 3, {}},
        {"tif_rgba_packbits", FILE_FORMAT_TIFF, COLOR_MODE_RGB, 4, With([](CWriteOptions& o) { o.m_tiffCompression = TIFF_PACK_PACKBITS; })},
        {"tif_cmyk_deflate", FILE_FORMAT_TIFF, COLOR_MODE_CMYK, 4, With([](CWriteOptions& o) { o.m_tiffCompression = TIFF_PACK_DEFLATE; })},
        {"tif_cmyk_extra_tiled", FILE_FORMAT_TIFF, COLOR_MODE_CMYK, 6, With([](CWriteOptions& o) { o.m_tiffTiled = 1; })},
        {"tif_gray_alpha_tiled", FILE_FORMAT_TIFF, COLOR_MODE_GRAY, 2, With([](CWriteOptions& o) { o.m_tiffTiled = 1; o.m_tiffCompression = TIFF_PACK_DEFLATE; })},
        {"tif_indexed", FILE_FORMAT_TIFF, COLOR_MODE_INDEXED, 1, {}},
        {"tif_bigtiff", FILE_FORMAT_TIFF, COLOR_MODE_RGB, 3, With([](CWriteOptions& o) { o.m_bigTiff = 1; })},
        {"jpg_rgb", FILE_FORMAT_JPEG, COLOR_MODE_RGB, 3, With([](CWriteOptions& o) { o.m_jpegQuality = 95; })},
        {"jpg_gray_progressive", FILE_FORMAT_JPEG, COLOR_MODE_GRAY, 1, With([](CWriteOptions& o) { o.m_jpegQuality = 95; o.m_progressive = 1; })},
        {"jpg_cmyk", FILE_FORMAT_JPEG, COLOR_MODE_CMYK, 4, With([](CWriteOptions& o) { o.m_jpegQuality = 95; })},
    };
    // Tiled files with more than one band of tiles and a part tile at the right and bottom.
    CRoundTrip big = {"tif_rgb_tiled_bands", FILE_FORMAT_TIFF, COLOR_MODE_RGB, 3,
                      With([](CWriteOptions& o) { o.m_tiffTiled = 1; })};
    big.width = 300;
    big.height = 260;
    cases.push_back(big);
    return cases;
}

class RoundTripTest : public ::testing::TestWithParam<CRoundTrip>
{
protected:
    CScratchFolder m_scratch;
};

TEST_P(RoundTripTest, ReadsBackWhatWasWritten)
{
    const CRoundTrip& c = GetParam();
    CMemoryImage image(c.mode, c.width, c.height, c.planes);
    bool lossy = c.format == FILE_FORMAT_JPEG;
    FillPattern(image, lossy);
    image.m_header.m_resolution = 300;
    CColorTable table = MakeTable();
    if (c.mode == COLOR_MODE_INDEXED)
        image.SetTable(table);
    ASSERT_EQ(FormatSupportsImage(c.format, c.mode, c.planes, 0), 1);
    std::string path = m_scratch.Path() + "/" + c.name + "." + GetFileTypeExtension(c.format);
    ASSERT_EQ(WriteImageFile(c.format, path.c_str(), image.m_header, &image, c.options), FILE_OK);

    CMemoryImage back;
    ASSERT_EQ(ReadImageFile(c.format, path.c_str(), &back), FILE_OK);
    EXPECT_EQ(back.m_begins, 1);
    EXPECT_EQ(back.m_header.m_colorMode, c.mode);
    EXPECT_EQ(back.m_header.m_width, c.width);
    EXPECT_EQ(back.m_header.m_height, c.height);
    ASSERT_EQ(back.m_header.m_planes, c.planes);
    // Targa has no resolution; a CMYK JPEG holds its own in an EXIF block.
    if (c.format != FILE_FORMAT_TARGA)
    {
        EXPECT_NEAR(back.m_header.m_resolution, 300.0, 0.01);
        EXPECT_EQ(back.m_header.m_resolutionUnit, RES_PER_INCH);
    }
    if (c.mode == COLOR_MODE_INDEXED)
    {
        ASSERT_NE(back.m_header.m_colorTable, nullptr);
        EXPECT_TRUE(back.m_header.m_colorTable->Equals(table));
    }
    long differing = 0;
    int worst = 0;
    double total = 0;
    for (int ch = 0; ch < c.planes; ++ch)
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                int d = std::abs(image.At(ch, x, y) - back.At(ch, x, y));
                differing += d != 0;
                worst = std::max(worst, d);
                total += d;
            }
    if (lossy)
    {
        EXPECT_LE(total / (double(c.width) * c.height * c.planes), 2.0);
        EXPECT_LE(worst, 24);
    }
    else
        EXPECT_EQ(differing, 0) << "worst " << worst;
}

INSTANTIATE_TEST_SUITE_P(EveryFormatAndMode, RoundTripTest, ::testing::ValuesIn(RoundTrips()),
                         [](const auto& info) { return std::string(info.param.name); });

class CodecTest : public ::testing::Test
{
protected:
    std::string Write(const char* name, const Bytes& bytes)
    {
        std::string path = m_scratch.Path() + "/" + name;
        WriteFileBytes(path, bytes);
        return path;
    }
    static void U16(Bytes& b, int v)
    {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void U32(Bytes& b, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // A BMP file header, a 40-byte info header and the colour table.
    static Bytes BmpHeader(int width, int height, int bits, int compression, int colors,
                           std::uint32_t dataBytes, int extra = 0)
    {
        Bytes b = {'B', 'M'};
        std::uint32_t offset = 14 + 40 + extra + colors * 4;
        U32(b, offset + dataBytes);
        U32(b, 0);
        U32(b, offset);
        U32(b, 40);
        U32(b, static_cast<std::uint32_t>(width));
        U32(b, static_cast<std::uint32_t>(height));
        U16(b, 1);
        U16(b, bits);
        U32(b, static_cast<std::uint32_t>(compression));
        U32(b, dataBytes);
        U32(b, 3780); // 96 dpi
        U32(b, 3780);
        U32(b, static_cast<std::uint32_t>(colors));
        U32(b, 0);
        return b;
    }
    CScratchFolder m_scratch;
};

TEST_F(CodecTest, BmpTopDownAndBottomUpGiveTheSameRows)
{
    // 2 x 2, 24 bits: rows of 6 bytes padded to 8.
    const std::uint8_t top[8] = {1, 2, 3, 4, 5, 6, 0, 0};    // (3,2,1) (6,5,4)
    const std::uint8_t bottom[8] = {7, 8, 9, 10, 11, 12, 0, 0};
    for (bool topDown : {false, true})
    {
        Bytes b = BmpHeader(2, topDown ? -2 : 2, 24, 0, 0, 16);
        const std::uint8_t* first = topDown ? top : bottom;
        const std::uint8_t* second = topDown ? bottom : top;
        b.insert(b.end(), first, first + 8);
        b.insert(b.end(), second, second + 8);
        CMemoryImage image;
        ASSERT_EQ(ReadBmp(Write("rows.bmp", b).c_str(), &image), FILE_OK) << topDown;
        EXPECT_EQ(image.m_header.m_colorMode, COLOR_MODE_RGB);
        EXPECT_NEAR(image.m_header.m_resolution, 96.01, 0.01); // 3,780 per metre
        EXPECT_EQ(image.At(0, 0, 0), 3);
        EXPECT_EQ(image.At(2, 1, 0), 4);
        EXPECT_EQ(image.At(0, 0, 1), 9);
        EXPECT_EQ(image.At(1, 1, 1), 11);
    }
}

TEST_F(CodecTest, BmpBitFieldsAndSmallDepthsExpand)
{
    // 16 bits with 5-6-5 masks: one pure red and one pure green pixel.
    Bytes b = BmpHeader(2, 1, 16, 3, 0, 4, 12);
    U32(b, 0xF800);
    U32(b, 0x07E0);
    U32(b, 0x001F);
    U16(b, 0xF800);
    U16(b, 0x07E0);
    CMemoryImage image;
    ASSERT_EQ(ReadBmp(Write("565.bmp", b).c_str(), &image), FILE_OK);
    EXPECT_EQ(image.At(0, 0, 0), 255);
    EXPECT_EQ(image.At(1, 0, 0), 0);
    EXPECT_EQ(image.At(1, 1, 0), 255);
    EXPECT_EQ(image.At(2, 1, 0), 0);

    // 1 bit, 10 pixels: 1010000011 and a two-colour table.
    Bytes one = BmpHeader(10, 1, 1, 0, 2, 4);
    U32(one, 0x00000000);
    U32(one, 0x00FFFFFF);
    one.insert(one.end(), {0xA0, 0xC0, 0, 0});
    CMemoryImage mono;
    ASSERT_EQ(ReadBmp(Write("mono.bmp", one).c_str(), &mono), FILE_OK);
    ASSERT_EQ(mono.m_header.m_colorMode, COLOR_MODE_INDEXED);
    const int expected[10] = {1, 0, 1, 0, 0, 0, 0, 0, 1, 1};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(mono.At(0, x, 0), expected[x]) << x;
    EXPECT_EQ(mono.m_header.m_colorTable->GetEntry(1)[0], 255);
}

TEST_F(CodecTest, BmpRunLengthFilesDecodeRunsAbsoluteRunsAndDeltas)
{
    // 6 x 3, RLE8, bottom-up: file row 0 is the image's last row.
    Bytes data = {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, // row 2: 1 1 1 2 3 2, end of line
                  0, 2, 2, 1,                   // delta right 2, down 1: row 1 stays 0
                  2, 4,                         // row 0 from x = 2: .. 4 4
                  0, 1};
    Bytes b = BmpHeader(6, 3, 8, 1, 5, static_cast<std::uint32_t>(data.size()));
    for (int i = 0; i < 5; ++i)
        U32(b, static_cast<std::uint32_t>(i * 0x111111));
    b.insert(b.end(), data.begin(), data.end());
    CMemoryImage image;
    ASSERT_EQ(ReadBmp(Write("rle8.bmp", b).c_str(), &image), FILE_OK);
    const int rows[3][6] = {{0, 0, 4, 4, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 2}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(image.At(0, x, y), rows[y][x]) << x << "," << y;

    // RLE4: 5 pixels alternating 1 and 2 as a run, then an absolute run of 3 pixels 3 4 1.
    Bytes four = {5, 0x12, 0, 3, 0x34, 0x10, 0, 1};
    Bytes f = BmpHeader(8, 1, 4, 2, 5, static_cast<std::uint32_t>(four.size()));
    for (int i = 0; i < 5; ++i)
        U32(f, 0);
    f.insert(f.end(), four.begin(), four.end());
    CMemoryImage nibbles;
    ASSERT_EQ(ReadBmp(Write("rle4.bmp", f).c_str(), &nibbles), FILE_OK);
    const int row[8] = {1, 2, 1, 2, 1, 3, 4, 1};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(nibbles.At(0, x, 0), row[x]) << x;
}

TEST_F(CodecTest, TargaBothOriginsAndRightToLeftPlaceRowsAlike)
{
    // 2 x 2 grey: the pixels 10 20 / 30 40 as the image shows them.
    for (int descriptor : {0x00, 0x20, 0x10, 0x30})
    {
        Bytes b(18, 0);
        b[2] = 3;
        b[12] = 2;
        b[14] = 2;
        b[16] = 8;
        b[17] = static_cast<std::uint8_t>(descriptor);
        bool top = descriptor & 0x20;
        bool right = descriptor & 0x10;
        std::uint8_t rows[2][2] = {{10, 20}, {30, 40}};
        for (int i = 0; i < 2; ++i)
        {
            const std::uint8_t* r = rows[top ? i : 1 - i];
            b.push_back(right ? r[1] : r[0]);
            b.push_back(right ? r[0] : r[1]);
        }
        CMemoryImage image;
        ASSERT_EQ(ReadTarga(Write("origin.tga", b).c_str(), &image), FILE_OK) << descriptor;
        EXPECT_EQ(image.At(0, 0, 0), 10) << descriptor;
        EXPECT_EQ(image.At(0, 1, 0), 20) << descriptor;
        EXPECT_EQ(image.At(0, 0, 1), 30) << descriptor;
        EXPECT_EQ(image.At(0, 1, 1), 40) << descriptor;
    }
}

TEST_F(CodecTest, TargaPacketsMayCrossRowsAndSixteenBitPixelsExpand)
{
    // 3 x 2, 16 bits 5-5-5, RLE, top origin: one run of 4 red pixels over both rows, then two
    // raw pixels (white, black).
    Bytes b(18, 0);
    b[2] = 10;
    b[12] = 3;
    b[14] = 2;
    b[16] = 16;
    b[17] = 0x20;
    b.push_back(0x83);
    U16(b, 0x7C00);
    b.push_back(0x01);
    U16(b, 0x7FFF);
    U16(b, 0x0000);
    CMemoryImage image;
    ASSERT_EQ(ReadTarga(Write("runs.tga", b).c_str(), &image), FILE_OK);
    ASSERT_EQ(image.m_header.m_planes, 3);
    EXPECT_EQ(image.At(0, 2, 0), 255);
    EXPECT_EQ(image.At(1, 2, 0), 0);
    EXPECT_EQ(image.At(0, 0, 1), 255);
    EXPECT_EQ(image.At(1, 1, 1), 255);
    EXPECT_EQ(image.At(2, 2, 1), 0);
    EXPECT_EQ(image.At(0, 2, 1), 0);
}

// PNG files made with libpng itself: 16-bit colour reduced with rounding, a palette with
// transparency expanded to RGB and alpha, 2-bit grey scaled to 8 bits.
void WritePngWithLibpng(const std::string& path, int width, int height, int depth, int type,
                        const std::vector<std::vector<std::uint8_t>>& rows,
                        const std::vector<png_color>& palette = {},
                        const std::vector<png_byte>& alpha = {})
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!alpha.empty())
        png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    png_write_info(png, info);
    for (const auto& row : rows)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

TEST_F(CodecTest, PngSixteenBitsPalettesWithTransparencyAndSmallGreyExpand)
{
    std::string deep = m_scratch.Path() + "/deep.png";
    // Big-endian 16-bit samples, v / 257 rounded: 0x0081 up to 1, 0x0080 down to 0, 0xFF7E
    // down to 254 (a plain cut to the high byte would give 0, 0 and 255).
    WritePngWithLibpng(deep, 1, 1, 16, PNG_COLOR_TYPE_RGB, {{0x00, 0x81, 0x00, 0x80, 0xFF, 0x7E}});
    CMemoryImage image;
    ASSERT_EQ(ReadPng(deep.c_str(), &image), FILE_OK);
    EXPECT_EQ(image.At(0, 0, 0), 1);
    EXPECT_EQ(image.At(1, 0, 0), 0);
    EXPECT_EQ(image.At(2, 0, 0), 254);

    std::string clear = m_scratch.Path() + "/clear.png";
    WritePngWithLibpng(clear, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, {{0, 1}},
                       {{10, 20, 30}, {40, 50, 60}}, {0});
    CMemoryImage rgba;
    ASSERT_EQ(ReadPng(clear.c_str(), &rgba), FILE_OK);
    EXPECT_EQ(rgba.m_header.m_colorMode, COLOR_MODE_RGB);
    ASSERT_EQ(rgba.m_header.m_planes, 4);
    EXPECT_EQ(rgba.At(0, 0, 0), 10);
    EXPECT_EQ(rgba.At(3, 0, 0), 0);
    EXPECT_EQ(rgba.At(2, 1, 0), 60);
    EXPECT_EQ(rgba.At(3, 1, 0), 255);

    std::string small = m_scratch.Path() + "/small.png";
    WritePngWithLibpng(small, 4, 1, 2, PNG_COLOR_TYPE_GRAY, {{0x1B}}); // 0 1 2 3
    CMemoryImage gray;
    ASSERT_EQ(ReadPng(small.c_str(), &gray), FILE_OK);
    EXPECT_EQ(gray.m_header.m_colorMode, COLOR_MODE_GRAY);
    const int expected[4] = {0, 85, 170, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(gray.At(0, x, 0), expected[x]);
}

TEST_F(CodecTest, TiffFromLibtiffSixteenBitPlanarMinIsWhiteAndTiles)
{
    std::string planar = m_scratch.Path() + "/planar.tif";
    {
        TIFF* t = TIFFOpen(planar.c_str(), "w");
        ASSERT_NE(t, nullptr);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 3);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
        for (int s = 0; s < 3; ++s)
            for (int y = 0; y < 2; ++y)
            {
                std::uint16_t row[3];
                for (int x = 0; x < 3; ++x)
                    row[x] = static_cast<std::uint16_t>((s * 6 + y * 3 + x) * 257 * 10);
                ASSERT_EQ(TIFFWriteScanline(t, row, static_cast<std::uint32_t>(y),
                                            static_cast<std::uint16_t>(s)), 1);
            }
        TIFFClose(t);
    }
    CMemoryImage image;
    ASSERT_EQ(ReadTiff(planar.c_str(), &image), FILE_OK);
    ASSERT_EQ(image.m_header.m_planes, 3);
    for (int s = 0; s < 3; ++s)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.At(s, x, y), (s * 6 + y * 3 + x) * 10);

    std::string white = m_scratch.Path() + "/white.tif";
    {
        TIFF* t = TIFFOpen(white.c_str(), "w");
        ASSERT_NE(t, nullptr);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 16);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 16);
        TIFFSetField(t, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(t, TIFFTAG_TILELENGTH, 16);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        std::vector<std::uint8_t> tile(32, 0);
        tile[0] = 0x80; // first pixel black (1 = black when 0 is white)
        ASSERT_GT(TIFFWriteTile(t, tile.data(), 0, 0, 0, 0), 0);
        TIFFClose(t);
    }
    CMemoryImage mono;
    ASSERT_EQ(ReadTiff(white.c_str(), &mono), FILE_OK);
    EXPECT_EQ(mono.m_header.m_colorMode, COLOR_MODE_GRAY);
    EXPECT_EQ(mono.At(0, 0, 0), 0);
    EXPECT_EQ(mono.At(0, 1, 0), 255);
    EXPECT_EQ(mono.At(0, 15, 15), 255);
}

TEST_F(CodecTest, TiffAssociatedAlphaIsUndoneOnReading)
{
    CMemoryImage image(COLOR_MODE_RGB, 4, 1, 4);
    const int alpha[4] = {255, 128, 1, 0};
    for (int x = 0; x < 4; ++x)
    {
        image.At(0, x, 0) = 200;
        image.At(1, x, 0) = 100;
        image.At(2, x, 0) = 0;
        image.At(3, x, 0) = static_cast<std::uint8_t>(alpha[x]);
    }
    CWriteOptions options;
    options.m_associatedAlpha = 1;
    std::string path = m_scratch.Path() + "/assoc.tif";
    ASSERT_EQ(WriteTiff(path.c_str(), image.m_header, &image, options), FILE_OK);
    {
        TIFF* t = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(t, nullptr);
        std::uint16_t count = 0;
        std::uint16_t* types = nullptr;
        ASSERT_TRUE(TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &count, &types));
        EXPECT_EQ(types[0], EXTRASAMPLE_ASSOCALPHA);
        std::vector<std::uint8_t> row(16);
        ASSERT_EQ(TIFFReadScanline(t, row.data(), 0, 0), 1);
        EXPECT_EQ(row[4], 100); // 200 premultiplied by 128/255
        TIFFClose(t);
    }
    CMemoryImage back;
    ASSERT_EQ(ReadTiff(path.c_str(), &back), FILE_OK);
    EXPECT_EQ(back.At(0, 0, 0), 200);
    EXPECT_NEAR(back.At(0, 1, 0), 200, 2);
    EXPECT_NEAR(back.At(1, 1, 0), 100, 2);
    EXPECT_EQ(back.At(0, 3, 0), 0);
    EXPECT_EQ(back.At(3, 1, 0), 128);
}

TEST_F(CodecTest, CmykJpegWithTheAdobeMarkerStoresInkInverted)
{
    CMemoryImage image(COLOR_MODE_CMYK, 16, 16, 4);
    for (int c = 0; c < 4; ++c)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.At(c, x, y) = static_cast<std::uint8_t>(c * 60 + 20);
    std::string path = m_scratch.Path() + "/ink.jpg";
    CWriteOptions options;
    options.m_jpegQuality = 100;
    ASSERT_EQ(WriteJpeg(path.c_str(), image.m_header, &image, options), FILE_OK);
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    EXPECT_TRUE(info.saw_Adobe_marker);
    jpeg_start_decompress(&info);
    std::vector<std::uint8_t> row(64);
    JSAMPROW rows = row.data();
    jpeg_read_scanlines(&info, &rows, 1);
    EXPECT_NEAR(row[0], 255 - 20, 2);
    EXPECT_NEAR(row[3], 255 - 200, 2);
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
}

// The markers of a JPEG file up to its first scan, in order: (marker, offset of its length).
std::vector<std::pair<int, std::size_t>> JpegMarkers(const Bytes& b)
{
    std::vector<std::pair<int, std::size_t>> markers;
    std::size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF && b[at + 1] != 0xDA)
    {
        markers.emplace_back(b[at + 1], at + 2);
        at += 2 + ((b[at + 2] << 8) | b[at + 3]);
    }
    return markers;
}

// A CMYK file cannot carry a JFIF marker; its resolution goes into an EXIF block ahead of the
// Adobe marker, which kiln reads back and ImageMagick reports.
TEST_F(CodecTest, CmykJpegKeepsItsResolutionInAnExifBlock)
{
    struct CCase
    {
        double resolution;
        int unit;
        const char* identified;
    };
    const CCase cases[] = {
        {300, RES_PER_INCH, "PixelsPerInch"},
        {118.11, RES_PER_CM, "PixelsPerCentimeter"},
        {59.055118, RES_PER_CM, "PixelsPerCentimeter"},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.resolution);
        CMemoryImage image(COLOR_MODE_CMYK, 24, 10, 4);
        FillPattern(image, true);
        image.m_header.m_resolution = k.resolution;
        image.m_header.m_resolutionUnit = k.unit;
        const std::string path = m_scratch.Path() + "/cmyk.jpg";
        ASSERT_EQ(WriteJpeg(path.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
        const Bytes bytes = ReadFileBytes(path);
        const auto markers = JpegMarkers(bytes);
        ASSERT_GE(markers.size(), 2u);
        EXPECT_EQ(markers[0].first, 0xE1) << "the EXIF block comes first";
        EXPECT_EQ(std::memcmp(&bytes[markers[0].second + 2], "Exif\0\0", 6), 0);
        EXPECT_EQ(markers[1].first, 0xEE) << "then the Adobe marker";
        for (const auto& marker : markers)
            EXPECT_NE(marker.first, 0xE0) << "no JFIF marker in a CMYK file";
        CMemoryImage back;
        ASSERT_EQ(ReadJpeg(path.c_str(), &back), FILE_OK);
        EXPECT_EQ(back.m_header.m_colorMode, COLOR_MODE_CMYK);
        EXPECT_EQ(back.m_header.m_resolutionUnit, k.unit);
        EXPECT_NEAR(back.m_header.m_resolution, k.resolution, k.resolution * 1e-6);
        kiln_test::CIdentifiedResolution identified;
        ASSERT_TRUE(kiln_test::IdentifyResolution(path, &identified));
        EXPECT_NEAR(identified.m_x, k.resolution, 1e-4);
        EXPECT_NEAR(identified.m_y, k.resolution, 1e-4);
        EXPECT_EQ(identified.m_unit, k.identified);
    }
}

// The EXIF block of a resolution, by hand: byte order, the rational's offset, the unit (0 for
// none) and the entry count are what the cases damage.
Bytes ExifBlock(bool bigEndian, std::uint32_t numerator, std::uint32_t denominator, int unit,
                std::uint32_t rationalAt = 38, std::uint32_t ifdAt = 8, int entries = -1)
{
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    auto put = [&](std::uint32_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * (bigEndian ? size - 1 - i : i))));
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    put(42, 2);
    put(ifdAt, 4);
    put(entries >= 0 ? static_cast<std::uint32_t>(entries) : unit ? 2 : 1, 2); // at 8
    put(0x011A, 2); // XResolution, RATIONAL, one
    put(5, 2);
    put(1, 4);
    put(rationalAt, 4);
    if (unit)
    {
        put(0x0128, 2); // ResolutionUnit, SHORT, one, in the entry
        put(3, 2);
        put(1, 4);
        put(static_cast<std::uint32_t>(unit), 2);
        put(0, 2);
    }
    put(0, 4);
    while (b.size() < 6 + 38u)
        b.push_back(0);
    put(numerator, 4);
    put(denominator, 4);
    return b;
}

// A file whose JFIF marker gives no density (aspect ratio only) reads its resolution from its
// EXIF block, in either byte order; a block that gives none, or lies about its offsets, leaves
// the default of 72 per inch and reads the picture all the same.
TEST_F(CodecTest, JpegResolutionFromExifWhenJfifGivesNone)
{
    CMemoryImage image(COLOR_MODE_GRAY, 16, 8, 1);
    FillPattern(image, true);
    image.m_header.m_resolution = 200;
    const std::string plain = m_scratch.Path() + "/plain.jpg";
    ASSERT_EQ(WriteJpeg(plain.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
    const Bytes base = ReadFileBytes(plain);
    const auto markers = JpegMarkers(base);
    ASSERT_EQ(markers[0].first, 0xE0);
    const std::size_t jfif = markers[0].second;
    // The file with the APP1 blocks after the JFIF marker, whose density unit becomes `units`.
    auto withBlocks = [&](const std::vector<Bytes>& blocks, int units)
    {
        Bytes b = base;
        b[jfif + 2 + 7] = static_cast<std::uint8_t>(units);
        std::size_t at = jfif + ((base[jfif] << 8) | base[jfif + 1]);
        for (const Bytes& block : blocks)
        {
            Bytes segment = {0xFF, 0xE1, static_cast<std::uint8_t>((block.size() + 2) >> 8),
                             static_cast<std::uint8_t>(block.size() + 2)};
            segment.insert(segment.end(), block.begin(), block.end());
            b.insert(b.begin() + static_cast<long>(at), segment.begin(), segment.end());
            at += segment.size();
        }
        return b;
    };
    const Bytes xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a', 'd', 'o', 'b', 'e'};
    const std::vector<Bytes> two = {ExifBlock(false, 300, 1, 2), ExifBlock(false, 600, 1, 2)};
    struct CCase
    {
        const char* what;
        std::vector<Bytes> blocks;
        int jfifUnits;
        double resolution;
        int unit;
    };
    const CCase cases[] = {
        {"little-endian, inches", {ExifBlock(false, 300, 1, 2)}, 0, 300, RES_PER_INCH},
        {"big-endian, centimetres", {ExifBlock(true, 11811, 100, 3)}, 0, 118.11, RES_PER_CM},
        {"no unit: inches", {ExifBlock(true, 150, 1, 0)}, 0, 150, RES_PER_INCH},
        {"after another APP1 block", {xmp, ExifBlock(false, 96, 1, 2)}, 0, 96, RES_PER_INCH},
        {"the first counts", two, 0, 300, RES_PER_INCH},
        {"a JFIF density wins", {ExifBlock(false, 300, 1, 2)}, 1, 200, RES_PER_INCH},
        {"no absolute unit", {ExifBlock(false, 300, 1, 1)}, 0, 72, RES_PER_INCH},
        {"a zero denominator", {ExifBlock(false, 300, 0, 2)}, 0, 72, RES_PER_INCH},
        {"the rational past it", {ExifBlock(false, 300, 1, 2, 0xFFFFFFF0u)}, 0, 72, RES_PER_INCH},
        {"the IFD past it", {ExifBlock(false, 300, 1, 2, 38, 4000)}, 0, 72, RES_PER_INCH},
        {"entries past it", {ExifBlock(true, 300, 1, 2, 38, 8, 60000)}, 0, 72, RES_PER_INCH},
        {"not TIFF", {Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'M', 42, 0}}, 0, 72, RES_PER_INCH},
        {"only the signature", {Bytes{'E', 'x', 'i', 'f', 0, 0}}, 0, 72, RES_PER_INCH},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.what);
        const std::string path = Write("exif.jpg", withBlocks(k.blocks, k.jfifUnits));
        CMemoryImage back;
        ASSERT_EQ(ReadJpeg(path.c_str(), &back), FILE_OK);
        EXPECT_NEAR(back.m_header.m_resolution, k.resolution, 1e-9);
        EXPECT_EQ(back.m_header.m_resolutionUnit, k.unit);
        EXPECT_EQ(back.m_header.m_width, 16);
        EXPECT_EQ(back.m_rowsPut, 8);
    }
    // An APP1 marker too short to hold its own length is damage.
    Bytes damaged = base;
    const Bytes bad = {0xFF, 0xE1, 0x00, 0x01};
    damaged.insert(damaged.begin() + 2, bad.begin(), bad.end());
    CMemoryImage back;
    EXPECT_EQ(ReadJpeg(Write("short.jpg", damaged).c_str(), &back), FILE_CORRUPTED);
}

// A progressive image keeps all its coefficients in libjpeg: past the limit it is refused as out
// of memory, while a baseline image of the same size streams within it.
TEST_F(CodecTest, JpegImagesPastTheMemoryLimitAreRefusedCleanly)
{
    CMemoryImage image(COLOR_MODE_RGB, 1024, 1024, 3);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x)
                image.At(c, x, y) = static_cast<std::uint8_t>(x + y * 3 + c * 40);
    CWriteOptions progressive;
    progressive.m_progressive = 1;
    std::string written = m_scratch.Path() + "/progressive.jpg";
    ASSERT_EQ(WriteJpeg(written.c_str(), image.m_header, &image, progressive), FILE_OK);

    SetJpegMemoryLimit(1L << 20);
    std::string path = m_scratch.Path() + "/limited.jpg";
    EXPECT_EQ(WriteJpeg(path.c_str(), image.m_header, &image, progressive), FILE_OUT_OF_MEMORY);
    EXPECT_EQ(WriteJpeg(path.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
    CMemoryImage baseline;
    EXPECT_EQ(ReadJpeg(path.c_str(), &baseline), FILE_OK);
    CMemoryImage refused;
    EXPECT_EQ(ReadJpeg(written.c_str(), &refused), FILE_OUT_OF_MEMORY);
    EXPECT_EQ(refused.m_rowsPut, 0);
    SetJpegMemoryLimit(0);
    CMemoryImage read;
    EXPECT_EQ(ReadJpeg(written.c_str(), &read), FILE_OK);
}

// Every shorter piece of a good file is refused with a result code, and nothing is handed to
// the sink past what the file held.
TEST_F(CodecTest, EveryTruncatedFileIsRefused)
{
    for (int format : {FILE_FORMAT_BMP, FILE_FORMAT_TARGA, FILE_FORMAT_PNG, FILE_FORMAT_JPEG,
                       FILE_FORMAT_TIFF})
    {
        CMemoryImage image(COLOR_MODE_RGB, 9, 7, 3);
        FillPattern(image, format == FILE_FORMAT_JPEG);
        std::string good = m_scratch.Path() + "/good." + GetFileTypeExtension(format);
        CWriteOptions options;
        options.m_rle = 1;
        ASSERT_EQ(WriteImageFile(format, good.c_str(), image.m_header, &image, options), FILE_OK);
        Bytes bytes = ReadFileBytes(good);
        std::string cut = m_scratch.Path() + "/cut." + GetFileTypeExtension(format);
        for (std::size_t n = 0; n < bytes.size(); ++n)
        {
            // A TIFF's directory comes last; libtiff tolerates missing trailing value bytes
            // only when they are not needed, which a cut inside the directory always is.
            WriteFileBytes(cut, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)));
            CMemoryImage back;
            int result = ReadImageFile(format, cut.c_str(), &back);
            EXPECT_LT(result, 0) << "format " << format << " cut at " << n << " of "
                                 << bytes.size();
            EXPECT_LE(back.m_begins, 1);
        }
    }
}

TEST_F(CodecTest, DamagedHeadersGiveTheirResultCodes)
{
    auto bmp = [](int width, int height, int bits, int compression, int colors, std::uint32_t data)
    {
        Bytes b = BmpHeader(width, height, bits, compression, colors, data);
        b.resize(b.size() + colors * 4 + data, 0);
        return b;
    };
    Bytes huge = bmp(1 << 21, 1, 24, 0, 0, 8);
    Bytes badDepth = bmp(2, 2, 7, 0, 0, 8);
    Bytes tooManyColors = bmp(2, 2, 8, 0, 300, 8);
    Bytes shortPixels = bmp(100, 100, 24, 0, 0, 8);
    Bytes rleTopDown = bmp(2, -2, 8, 1, 2, 8);
    Bytes indexOutOfTable = bmp(2, 1, 8, 0, 2, 4);
    indexOutOfTable[indexOutOfTable.size() - 4] = 5;
    Bytes notBmp = {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes tgaType = Bytes(18 + 4, 0);
    tgaType[2] = 5;
    tgaType[12] = 1;
    tgaType[14] = 1;
    tgaType[16] = 8;
    Bytes tgaDepth = tgaType;
    tgaDepth[2] = 2;
    tgaDepth[16] = 7;
    Bytes tgaMap = tgaType;
    tgaMap[1] = 1;
    tgaMap[2] = 1;
    tgaMap[5] = 0x2C;
    tgaMap[6] = 1; // 300 entries
    tgaMap[7] = 24;
    Bytes tgaShort = tgaType;
    tgaShort[2] = 2;
    tgaShort[12] = 200;
    tgaShort[16] = 24;
    // A colour map beside true-colour pixels, with entries of 64 bits, running past the file.
    Bytes tgaUnusedMap = tgaType;
    tgaUnusedMap[1] = 1;
    tgaUnusedMap[2] = 2;
    tgaUnusedMap[5] = 0xF5;
    tgaUnusedMap[7] = 64;
    tgaUnusedMap[16] = 24;
    Bytes pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, 0};
    Bytes tiffMagic = {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    const struct
    {
        const char* name;
        int format;
        const Bytes& bytes;
        int result;
    } cases[] = {
        {"huge.bmp", FILE_FORMAT_BMP, huge, FILE_INVALID_FORMAT},
        {"depth.bmp", FILE_FORMAT_BMP, badDepth, FILE_INVALID_FORMAT},
        {"colors.bmp", FILE_FORMAT_BMP, tooManyColors, FILE_CORRUPTED},
        {"short.bmp", FILE_FORMAT_BMP, shortPixels, FILE_CORRUPTED},
        {"rledown.bmp", FILE_FORMAT_BMP, rleTopDown, FILE_INVALID_FORMAT},
        {"index.bmp", FILE_FORMAT_BMP, indexOutOfTable, FILE_CORRUPTED},
        {"zip.bmp", FILE_FORMAT_BMP, notBmp, FILE_INVALID_FORMAT},
        {"type.tga", FILE_FORMAT_TARGA, tgaType, FILE_INVALID_FORMAT},
        {"depth.tga", FILE_FORMAT_TARGA, tgaDepth, FILE_INVALID_FORMAT},
        {"map.tga", FILE_FORMAT_TARGA, tgaMap, FILE_INVALID_FORMAT},
        {"short.tga", FILE_FORMAT_TARGA, tgaShort, FILE_CORRUPTED},
        {"unusedmap.tga", FILE_FORMAT_TARGA, tgaUnusedMap, FILE_CORRUPTED},
        {"sig.png", FILE_FORMAT_PNG, pngSignature, FILE_INVALID_FORMAT},
        {"zip.jpg", FILE_FORMAT_JPEG, notBmp, FILE_INVALID_FORMAT},
        {"ifd.tif", FILE_FORMAT_TIFF, tiffMagic, FILE_CORRUPTED},
        {"zip.tif", FILE_FORMAT_TIFF, notBmp, FILE_INVALID_FORMAT},
    };
    for (const auto& c : cases)
    {
        CMemoryImage image;
        EXPECT_EQ(ReadImageFile(c.format, Write(c.name, c.bytes).c_str(), &image), c.result)
            << c.name;
        EXPECT_EQ(image.m_rowsPut, 0) << c.name;
    }
    CMemoryImage none;
    EXPECT_EQ(ReadImageFile(FILE_FORMAT_PNG, (m_scratch.Path() + "/missing.png").c_str(), &none),
              FILE_CANNOT_OPEN);
    EXPECT_EQ(ReadImageFile(FILE_FORMAT_GIF, Write("x.gif", notBmp).c_str(), &none),
              FILE_INVALID_FORMAT);
}

// A small file whose header claims a vast image is refused before the image is announced:
// no packing could have made the file that small.
TEST_F(CodecTest, VastImagesInSmallFilesAreRefusedBeforeTheyAreAnnounced)
{
    CMemoryImage image(COLOR_MODE_GRAY, 8, 8, 1);
    FillPattern(image, true);
    auto big32 = [](Bytes& b, std::size_t at, std::uint32_t v, bool bigEndian)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
    };
    // PNG: IHDR's width and height, with its checksum made right again.
    std::string png = m_scratch.Path() + "/vast.png";
    ASSERT_EQ(WritePng(png.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
    Bytes p = ReadFileBytes(png);
    big32(p, 16, 200000, true);
    big32(p, 20, 200000, true);
    big32(p, 29, static_cast<std::uint32_t>(crc32(0, &p[12], 17)), true);
    WriteFileBytes(png, p);
    // JPEG: the frame header's height and width.
    std::string jpg = m_scratch.Path() + "/vast.jpg";
    ASSERT_EQ(WriteJpeg(jpg.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
    Bytes j = ReadFileBytes(jpg);
    std::size_t sof = 2;
    while (sof + 9 < j.size() && !(j[sof] == 0xFF && j[sof + 1] == 0xC0))
        ++sof;
    ASSERT_LT(sof + 9, j.size());
    j[sof + 5] = j[sof + 7] = 0xFF;
    j[sof + 6] = j[sof + 8] = 0xF0;
    WriteFileBytes(jpg, j);
    // TIFF: the directory's width and length entries.
    std::string tif = m_scratch.Path() + "/vast.tif";
    ASSERT_EQ(WriteTiff(tif.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
    Bytes t = ReadFileBytes(tif);
    std::size_t ifd = t[4] | (t[5] << 8) | (t[6] << 16) | (t[7] << 24);
    int entries = t[ifd] | (t[ifd + 1] << 8);
    for (int e = 0; e < entries; ++e)
    {
        std::size_t at = ifd + 2 + 12 * e;
        int tag = t[at] | (t[at + 1] << 8);
        int type = t[at + 2] | (t[at + 3] << 8);
        if (tag == 256 || tag == 257)
        {
            t[at + 2] = 4; // LONG
            t[at + 3] = 0;
            big32(t, at + 8, 900000, false);
        }
        (void)type;
    }
    WriteFileBytes(tif, t);
    for (const auto& c : {std::make_pair(FILE_FORMAT_PNG, png), std::make_pair(FILE_FORMAT_JPEG, jpg),
                          std::make_pair(FILE_FORMAT_TIFF, tif)})
    {
        CMemoryImage back;
        EXPECT_EQ(ReadImageFile(c.first, c.second.c_str(), &back), FILE_CORRUPTED) << c.second;
        EXPECT_EQ(back.m_begins, 0) << c.second;
    }
}

TEST_F(CodecTest, PngWithABadChecksumIsCorrupted)
{
    CMemoryImage image(COLOR_MODE_GRAY, 8, 8, 1);
    FillPattern(image, false);
    std::string path = m_scratch.Path() + "/crc.png";
    ASSERT_EQ(WritePng(path.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
    Bytes bytes = ReadFileBytes(path);
    bytes[8 + 8 + 2] ^= 0x40; // inside IHDR's data: its CRC no longer matches
    WriteFileBytes(path, bytes);
    CMemoryImage back;
    EXPECT_EQ(ReadPng(path.c_str(), &back), FILE_CORRUPTED);
    EXPECT_EQ(back.m_begins, 0);
}

TEST_F(CodecTest, AWriterStopsWhenTheSourceFails)
{
    struct CFailing final : public IImageSource
    {
        int GetRow(int row, int, std::uint8_t* buffer) override
        {
            std::fill(buffer, buffer + 10, 0);
            return row == 5 ? FILE_OUT_OF_MEMORY : FILE_OK;
        }
        bool IsCancelled() override { return cancel; }
        bool cancel = false;
    } source;
    CImageHeader header;
    header.m_colorMode = COLOR_MODE_GRAY;
    header.m_width = 10;
    header.m_height = 10;
    header.m_planes = 1;
    for (int format : {FILE_FORMAT_BMP, FILE_FORMAT_TARGA, FILE_FORMAT_PNG, FILE_FORMAT_JPEG,
                       FILE_FORMAT_TIFF})
    {
        std::string path = m_scratch.Path() + "/fail." + GetFileTypeExtension(format);
        source.cancel = false;
        EXPECT_EQ(WriteImageFile(format, path.c_str(), header, &source, CWriteOptions()),
                  FILE_OUT_OF_MEMORY)
            << format;
        source.cancel = true;
        EXPECT_EQ(WriteImageFile(format, path.c_str(), header, &source, CWriteOptions()),
                  FILE_CANCELLED)
            << format;
    }
}

} // namespace
