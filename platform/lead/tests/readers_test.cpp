// Every reader against files written independently, at every depth and layout it takes, and
// against damaged files of every kind.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include "platform/lead/tests/picture_builders.h"

namespace
{

using lead::Bytes;
using lead::Color;
using lead::Image;
using lead::Info;
using namespace leadtest;

Bytes Of(const std::vector<uint8_t>& v) { return Bytes{v.data(), v.size()}; }

Image Grey(int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            auto v = static_cast<uint8_t>((x * 37 + y * 11) & 0xFF);
            image.pixels.insert(image.pixels.end(), {v, v, v});
        }
    return image;
}

Image BlackWhite(int width, int height)
{
    Image image = Pattern(width, height, 2, true);
    image.palette = {Color{0, 0, 0}, Color{255, 255, 255}};
    return image;
}

void ExpectReads(const std::vector<uint8_t>& file, int format, const Image& expected, int bits,
                 int tolerance = 0)
{
    Info info;
    Image image;
    ASSERT_EQ(lead::ReadPicture(Of(file), &info, nullptr), LEAD_SUCCESS);
    EXPECT_EQ(info.format, format);
    EXPECT_EQ(info.width, expected.width);
    EXPECT_EQ(info.height, expected.height);
    EXPECT_EQ(info.bitsPerPixel, bits);
    EXPECT_TRUE(image.pixels.empty()) << "information alone decodes nothing";
    ASSERT_EQ(lead::ReadPicture(Of(file), &info, &image), LEAD_SUCCESS);
    ExpectSamePixels(expected, image, tolerance);
}

// Every prefix of a good file is an error or a picture, never a fault.
void ExpectEveryPrefixHandled(const std::vector<uint8_t>& file)
{
    for (size_t n = 0; n < file.size(); ++n)
    {
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        Info info;
        Image image;
        int rc = lead::ReadPicture(Of(part), &info, &image);
        EXPECT_TRUE(rc == LEAD_SUCCESS || rc < 0) << n;
        if (rc == LEAD_SUCCESS)
        {
            EXPECT_EQ(image.pixels.size(),
                      static_cast<size_t>(image.width) * image.height * image.PixelBytes());
        }
    }
}

size_t Le(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<size_t>(b[at + 3]) << 24);
}

struct BmpCase
{
    const char* name;
    BmpOptions options;
    int colors; // 0: true colour
};

class BmpRoundTrip : public ::testing::TestWithParam<BmpCase>
{
};

TEST_P(BmpRoundTrip, ReadsWhatWasWritten)
{
    const BmpCase& c = GetParam();
    Image image = c.colors ? Pattern(13, 7, c.colors, true) : Pattern(13, 7, 40, false);
    ExpectReads(BuildBmp(image, c.options), LEAD_FORMAT_BMP, image, c.options.bits);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BmpRoundTrip,
    ::testing::Values(BmpCase{"mono", {1, 40, false, false, false}, 2},
                      BmpCase{"mono_top_down", {1, 40, true, false, false}, 2},
                      BmpCase{"sixteen", {4, 40, false, false, false}, 16},
                      BmpCase{"sixteen_rle", {4, 40, false, true, false}, 16},
                      BmpCase{"palette", {8, 40, false, false, false}, 200},
                      BmpCase{"palette_top_down", {8, 40, true, false, false}, 200},
                      BmpCase{"palette_rle", {8, 40, false, true, false}, 5},
                      BmpCase{"palette_os2", {8, 12, false, false, false}, 256},
                      BmpCase{"high_555", {16, 40, false, false, false}, 0},
                      BmpCase{"true_colour", {24, 40, false, false, false}, 0},
                      BmpCase{"true_colour_top_down", {24, 40, true, false, false}, 0},
                      BmpCase{"true_colour_os2", {24, 12, false, false, false}, 0},
                      BmpCase{"thirty_two", {32, 40, false, false, false}, 0},
                      BmpCase{"thirty_two_masks_v5", {32, 124, true, false, true}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpReader, SixteenBitFiveSixFiveMasks)
{
    // Green keeps six bits: build colours that survive that exactly.
    Image image = Pattern(9, 4, 30, false);
    for (size_t i = 1; i < image.pixels.size(); i += 3)
        image.pixels[i] = static_cast<uint8_t>((image.pixels[i] & 0xFC) | (image.pixels[i] >> 6));
    BmpOptions o;
    o.bits = 16;
    o.bitfields = true;
    ExpectReads(BuildBmp(image, o), LEAD_FORMAT_BMP, image, 16);
}

TEST(BmpReader, RleDeltaAndEndOfBitmapLeaveIndexZero)
{
    Image image = Pattern(6, 3, 4, true);
    BmpOptions o;
    o.bits = 8;
    o.rle = true;
    std::vector<uint8_t> file = BuildBmp(image, o);
    size_t data = Le(file, 10);
    // Bottom row: two pixels of 3, a delta of (2, 1) and the end of the picture.
    std::vector<uint8_t> rle = {2, 3, 0, 2, 2, 1, 1, 2, 0, 1};
    file.resize(data);
    file.insert(file.end(), rle.begin(), rle.end());
    Image read;
    Info info;
    ASSERT_EQ(lead::ReadBmp(Of(file), &info, &read), LEAD_SUCCESS);
    std::string rows;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            rows += static_cast<char>('0' + read.Row(y)[x]);
    EXPECT_EQ(rows, "000000" "000020" "330000");
}

struct Damage
{
    const char* name;
    size_t at;     // offset changed
    int size;      // 1, 2 or 4 bytes, or 0 to cut the file at `at`
    uint32_t value;
    int expected;
};

std::vector<uint8_t> Damaged(std::vector<uint8_t> file, const Damage& d)
{
    if (d.size == 0)
        file.resize(d.at);
    else if (d.size == 1)
        file[d.at] = static_cast<uint8_t>(d.value);
    else if (d.size == 2)
        Set16(file, d.at, d.value);
    else
        Set32(file, d.at, d.value);
    return file;
}

void ExpectDamage(const std::vector<uint8_t>& good, const std::vector<Damage>& cases)
{
    for (const Damage& d : cases)
    {
        std::vector<uint8_t> file = Damaged(good, d);
        Info info;
        Image image;
        EXPECT_EQ(lead::ReadPicture(Of(file), &info, &image), d.expected) << d.name;
    }
}

TEST(BmpReader, DamagedHeadersAreRefused)
{
    Image image = Pattern(8, 4, 16, true);
    BmpOptions o;
    o.bits = 8;
    std::vector<uint8_t> good = BuildBmp(image, o);
    size_t pixels = Le(good, 10);
    ExpectDamage(good, {
                           {"header size", 14, 4, 41, LEAD_ERROR_BAD_DATA},
                           {"zero width", 18, 4, 0, LEAD_ERROR_BAD_DATA},
                           {"negative width", 18, 4, 0xFFFFFFF0u, LEAD_ERROR_BAD_DATA},
                           {"zero height", 22, 4, 0, LEAD_ERROR_BAD_DATA},
                           {"width beyond bounds", 18, 4, 40000, LEAD_ERROR_IMAGE_SIZE},
                           {"planes", 26, 2, 2, LEAD_ERROR_BAD_DATA},
                           {"bit count 2", 28, 2, 2, LEAD_ERROR_BAD_DATA},
                           {"24 bits over 8-bit data", 28, 2, 24, LEAD_ERROR_BAD_DATA},
                           {"embedded JPEG", 30, 4, 4, LEAD_ERROR_FILE_FORMAT},
                           {"unknown compression", 30, 4, 77, LEAD_ERROR_FILE_FORMAT},
                           {"pixels offset past the end", 10, 4, 100000, LEAD_ERROR_BAD_DATA},
                           {"pixels offset inside the header", 10, 4, 20, LEAD_ERROR_BAD_DATA},
                           {"huge height, little data", 22, 4, 4000, LEAD_ERROR_BAD_DATA},
                           {"palette cut", 60, 0, 0, LEAD_ERROR_BAD_DATA},
                           {"pixels cut", pixels + 10, 0, 0, LEAD_ERROR_BAD_DATA},
                           {"header cut", 20, 0, 0, LEAD_ERROR_BAD_DATA},
                       });
    std::vector<uint8_t> many = good;
    Set32(many, 18, 20000);
    Set32(many, 22, 20000);
    Info info;
    Image out;
    EXPECT_EQ(lead::ReadBmp(Of(many), &info, &out), LEAD_ERROR_IMAGE_SIZE) << "too many pixels";
    // More colours claimed than the depth holds: the table is cut to 256, still past the end.
    ExpectDamage(good, {{"colours used beyond the file", 46, 4, 9999, LEAD_ERROR_BAD_DATA}});
    ExpectEveryPrefixHandled(good);
}

TEST(BmpReader, DamagedMasksAndRunsAreRefused)
{
    Image image = Pattern(8, 4, 30, false);
    BmpOptions o;
    o.bits = 32;
    o.bitfields = true;
    std::vector<uint8_t> good = BuildBmp(image, o);
    // A mask of all 32 bits is one field: its top byte is the channel.
    std::vector<uint8_t> full = good;
    Set32(full, 54, 0xFFFFFFFF);
    Info info;
    Image out;
    ASSERT_EQ(lead::ReadBmp(Of(full), &info, &out), LEAD_SUCCESS);
    EXPECT_EQ(out.At(0, 0).r, image.At(0, 0).b);
    ExpectDamage(good, {
                           {"mask with a hole", 54, 4, 0x00FF00FF, LEAD_ERROR_BAD_DATA},
                           {"empty mask", 58, 4, 0, LEAD_ERROR_BAD_DATA},
                           {"masks cut", 60, 0, 0, LEAD_ERROR_BAD_DATA},
                       });
    Image indexed = Pattern(9, 5, 4, true);
    BmpOptions r;
    r.bits = 8;
    r.rle = true;
    std::vector<uint8_t> rle = BuildBmp(indexed, r);
    size_t data = Le(rle, 10);
    // Absolute run of 200 pixels with three bytes left, and a delta missing its bytes.
    std::vector<uint8_t> absolute(rle.begin(), rle.begin() + static_cast<std::ptrdiff_t>(data));
    absolute.insert(absolute.end(), {0, 200, 1, 2, 3});
    std::vector<uint8_t> delta(rle.begin(), rle.begin() + static_cast<std::ptrdiff_t>(data));
    delta.insert(delta.end(), {0, 2});
    EXPECT_EQ(lead::ReadBmp(Of(absolute), &info, &out), LEAD_ERROR_BAD_DATA);
    EXPECT_EQ(lead::ReadBmp(Of(delta), &info, &out), LEAD_ERROR_BAD_DATA);
    ExpectDamage(rle, {{"RLE top down", 22, 4, 0xFFFFFFFBu, LEAD_ERROR_BAD_DATA}});
    ExpectEveryPrefixHandled(rle);
}

struct TgaCase
{
    const char* name;
    TgaOptions options;
    int kind; // 0 palette, 1 true colour, 2 grey
    int bits;
};

class TgaRoundTrip : public ::testing::TestWithParam<TgaCase>
{
};

TEST_P(TgaRoundTrip, ReadsWhatWasWritten)
{
    const TgaCase& c = GetParam();
    Image image = c.kind == 0 ? Pattern(11, 6, 60, true)
                              : (c.kind == 1 ? Pattern(11, 6, 25, false) : Grey(11, 6));
    ExpectReads(BuildTga(image, c.options), LEAD_FORMAT_TGA, image, c.bits);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TgaRoundTrip,
    ::testing::Values(TgaCase{"mapped", {1, 8, false, false, 3}, 0, 8},
                      TgaCase{"mapped_rle_top", {9, 8, true, false, 0}, 0, 8},
                      TgaCase{"true_16", {2, 16, false, false, 0}, 1, 16},
                      TgaCase{"true_24", {2, 24, false, false, 0}, 1, 24},
                      TgaCase{"true_24_top", {2, 24, true, false, 0}, 1, 24},
                      TgaCase{"true_24_right_to_left", {2, 24, true, true, 0}, 1, 24},
                      TgaCase{"true_32", {2, 32, false, false, 0}, 1, 32},
                      TgaCase{"rle_24", {10, 24, false, false, 0}, 1, 24},
                      TgaCase{"rle_32_top", {10, 32, true, false, 5}, 1, 32},
                      TgaCase{"rle_16", {10, 16, false, false, 0}, 1, 16},
                      TgaCase{"grey", {3, 8, false, false, 0}, 2, 8},
                      TgaCase{"grey_rle", {11, 8, true, false, 0}, 2, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TgaReader, RunsOfOneColourAcrossRows)
{
    Image image = Pattern(200, 3, 1, false);
    TgaOptions o;
    o.type = 10;
    std::vector<uint8_t> file = BuildTga(image, o);
    EXPECT_LT(file.size(), 40u) << "runs of 128 pixels";
    ExpectReads(file, LEAD_FORMAT_TGA, image, 24);
}

TEST(TgaReader, DamagedHeadersAreRefused)
{
    Image image = Pattern(8, 4, 10, true);
    TgaOptions o;
    o.type = 1;
    o.depth = 8;
    std::vector<uint8_t> good = BuildTga(image, o);
    TgaOptions r;
    r.type = 10;
    std::vector<uint8_t> rle = BuildTga(Pattern(8, 4, 10, false), r);
    Info info;
    Image out;
    ExpectDamage(good, {
                           {"map entry size 7", 7, 1, 7, LEAD_ERROR_FILE_FORMAT},
                           {"zero width", 12, 2, 0, LEAD_ERROR_FILE_FORMAT},
                           {"map cut", 30, 0, 0, LEAD_ERROR_BAD_DATA},
                           {"pixels cut", good.size() - 1, 0, 0, LEAD_ERROR_BAD_DATA},
                       });
    // Headers no Targa has are not taken for one.
    ExpectDamage(good, {
                           {"image type 4", 2, 1, 4, LEAD_ERROR_FILE_FORMAT},
                           {"mapped without a map", 1, 1, 0, LEAD_ERROR_FILE_FORMAT},
                           {"depth 12", 16, 1, 12, LEAD_ERROR_FILE_FORMAT},
                           {"interleaved rows", 17, 1, 0x40, LEAD_ERROR_FILE_FORMAT},
                       });
    // The readers refuse what detection lets through as well.
    std::vector<uint8_t> wide = good;
    Set16(wide, 12, 40000);
    EXPECT_EQ(lead::ReadTga(Of(wide), &info, &out), LEAD_ERROR_IMAGE_SIZE);
    std::vector<uint8_t> huge = rle;
    Set16(huge, 12, 8000);
    Set16(huge, 14, 8000);
    EXPECT_EQ(lead::ReadTga(Of(huge), &info, &out), LEAD_ERROR_BAD_DATA);
    std::vector<uint8_t> cut(rle.begin(), rle.end() - 2);
    EXPECT_EQ(lead::ReadTga(Of(cut), &info, &out), LEAD_ERROR_BAD_DATA);
    ExpectEveryPrefixHandled(good);
    ExpectEveryPrefixHandled(rle);
}

struct PcxCase
{
    const char* name;
    PcxOptions options;
    int kind; // 0 palette, 1 true colour, 2 black and white
    int colors;
};

class PcxRoundTrip : public ::testing::TestWithParam<PcxCase>
{
};

TEST_P(PcxRoundTrip, ReadsWhatWasWritten)
{
    const PcxCase& c = GetParam();
    Image image = c.kind == 2 ? BlackWhite(21, 5)
                              : (c.kind == 0 ? Pattern(21, 5, c.colors, true)
                                             : Pattern(21, 5, 50, false));
    ExpectReads(BuildPcx(image, c.options), LEAD_FORMAT_PCX, image,
                c.options.bits * c.options.planes);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PcxRoundTrip,
                         ::testing::Values(PcxCase{"mono", {1, 1}, 2, 2},
                                           PcxCase{"planes_16", {1, 4}, 0, 16},
                                           PcxCase{"packed_16", {4, 1}, 0, 16},
                                           PcxCase{"palette_256", {8, 1}, 0, 256},
                                           PcxCase{"true_colour", {8, 3}, 1, 0},
                                           PcxCase{"true_colour_and_cover", {8, 4}, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PcxReader, LongRunsAcrossLines)
{
    Image image = Pattern(150, 4, 1, true);
    std::vector<uint8_t> file = BuildPcx(image, PcxOptions{8, 1});
    EXPECT_LT(file.size(), 128u + 30 + 769);
    ExpectReads(file, LEAD_FORMAT_PCX, image, 8);
    Image colour = Pattern(150, 3, 1, false);
    ExpectReads(BuildPcx(colour, PcxOptions{8, 3}), LEAD_FORMAT_PCX, colour, 24);
}

TEST(PcxReader, DamagedHeadersAreRefused)
{
    PcxOptions o;
    std::vector<uint8_t> good = BuildPcx(Pattern(10, 6, 100, true), o);
    ExpectDamage(good, {
                           {"x max before x min", 4, 2, 20, LEAD_ERROR_BAD_DATA},
                           {"y max before y min", 6, 2, 20, LEAD_ERROR_BAD_DATA},
                           {"two bits a pixel", 3, 1, 2, LEAD_ERROR_BAD_DATA},
                           {"five planes", 65, 1, 5, LEAD_ERROR_BAD_DATA},
                           {"line shorter than the picture", 66, 2, 4, LEAD_ERROR_BAD_DATA},
                           {"wider than the bounds", 8, 2, 40000, LEAD_ERROR_IMAGE_SIZE},
                           {"tall and no data", 10, 2, 8000, LEAD_ERROR_BAD_DATA},
                           {"data cut", 140, 0, 0, LEAD_ERROR_BAD_DATA},
                           {"not run-length", 2, 1, 0, LEAD_ERROR_FILE_FORMAT},
                       });
    ExpectEveryPrefixHandled(good);
}

std::vector<uint8_t> LibJpegGrey(const Image& image)
{
    std::vector<uint8_t> row(static_cast<size_t>(image.width));
    return LibJpegFile(
        image.width, image.height, 1, JCS_GRAYSCALE,
        [&](int y)
        {
            for (int x = 0; x < image.width; ++x)
                row[x] = image.At(x, y).g;
            return row.data();
        },
        [](jpeg_compress_struct& cinfo) { jpeg_set_quality(&cinfo, 100, TRUE); });
}

TEST(JpegReader, ColourAndGreyRoundTrips)
{
    // Smooth pictures, so that the coding error stays small and a reader fault shows.
    Image colour;
    colour.width = 32;
    colour.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            colour.pixels.insert(colour.pixels.end(),
                                 {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 16),
                                  static_cast<uint8_t>(200 - x * 4)});
    std::vector<uint8_t> file;
    ASSERT_EQ(lead::WriteJpeg(colour, 100, {}, &file), LEAD_SUCCESS);
    ExpectReads(file, LEAD_FORMAT_JPEG, colour, 24, 12);
    Image grey;
    grey.width = 24;
    grey.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 24; ++x)
        {
            auto v = static_cast<uint8_t>(x * 10);
            grey.pixels.insert(grey.pixels.end(), {v, v, v});
        }
    ExpectReads(LibJpegGrey(grey), LEAD_FORMAT_JPEG, grey, 8, 4);
}

TEST(JpegReader, InvertedCmykAsAdobeWritesIt)
{
    // Red: no cyan or black ink, full magenta and yellow, each stored as 255 - ink.
    std::vector<uint8_t> row;
    for (int x = 0; x < 16; ++x)
        row.insert(row.end(), {255, 0, 0, 255});
    std::vector<uint8_t> file = LibJpegFile(
        16, 8, 4, JCS_CMYK, [&](int) { return row.data(); },
        [](jpeg_compress_struct& cinfo) { jpeg_set_quality(&cinfo, 100, TRUE); });
    Image red;
    red.width = 16;
    red.height = 8;
    for (int i = 0; i < 16 * 8; ++i)
        red.pixels.insert(red.pixels.end(), {0, 0, 255});
    ExpectReads(file, LEAD_FORMAT_JPEG, red, 24, 3);
}

TEST(JpegReader, DamagedFilesAreRefused)
{
    std::vector<uint8_t> good;
    ASSERT_EQ(lead::WriteJpeg(Pattern(16, 16, 7, false), 90, {}, &good), LEAD_SUCCESS);
    Info info;
    Image out;
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    EXPECT_EQ(lead::ReadJpeg(Of(cut), &info, &out), LEAD_ERROR_BAD_DATA) << "premature end";
    std::vector<uint8_t> garbage = {0xFF, 0xD8, 0xFF, 0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(lead::ReadJpeg(Of(garbage), &info, &out), LEAD_ERROR_BAD_DATA);
    std::vector<uint8_t> empty;
    EXPECT_EQ(lead::ReadJpeg(Of(empty), &info, &out), LEAD_ERROR_BAD_DATA);
    // The frame header's size, found by its marker.
    for (size_t i = 2; i + 9 < good.size(); ++i)
    {
        if (good[i] == 0xFF && good[i + 1] == 0xC0)
        {
            std::vector<uint8_t> wide = good;
            wide[i + 7] = 0x9C; // width 40,000
            wide[i + 8] = 0x40;
            EXPECT_EQ(lead::ReadJpeg(Of(wide), &info, nullptr), LEAD_ERROR_IMAGE_SIZE);
            std::vector<uint8_t> zero = good;
            zero[i + 5] = 0;
            zero[i + 6] = 0;
            EXPECT_LT(lead::ReadJpeg(Of(zero), &info, &out), 0);
            break;
        }
    }
    ExpectEveryPrefixHandled(good);
}

std::vector<uint8_t> LibPngSimple(const Image& image, png_uint_32 format)
{
    png_image p;
    std::memset(&p, 0, sizeof(p));
    p.version = PNG_IMAGE_VERSION;
    p.width = static_cast<png_uint_32>(image.width);
    p.height = static_cast<png_uint_32>(image.height);
    p.format = format;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            Color c = image.At(x, y);
            if (format == PNG_FORMAT_GRAY)
                pixels.push_back(c.g);
            else if (format == PNG_FORMAT_GA)
                pixels.insert(pixels.end(), {c.g, 128});
            else
                pixels.insert(pixels.end(), {c.r, c.g, c.b, 77});
        }
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(p, size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&p, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

TEST(PngReader, EveryColourTypeRoundTrips)
{
    std::vector<uint8_t> file;
    Image palette = Pattern(17, 9, 77, true);
    ASSERT_EQ(lead::WritePng(palette, {}, &file), LEAD_SUCCESS);
    ExpectReads(file, LEAD_FORMAT_PNG, palette, 8);
    Image colour = Pattern(17, 9, 44, false);
    ASSERT_EQ(lead::WritePng(colour, {}, &file), LEAD_SUCCESS);
    ExpectReads(file, LEAD_FORMAT_PNG, colour, 24);
    Image grey = Grey(15, 6);
    ExpectReads(LibPngSimple(grey, PNG_FORMAT_GRAY), LEAD_FORMAT_PNG, grey, 8);
    ExpectReads(LibPngSimple(grey, PNG_FORMAT_GA), LEAD_FORMAT_PNG, grey, 8);
    ExpectReads(LibPngSimple(colour, PNG_FORMAT_RGBA), LEAD_FORMAT_PNG, colour, 32);
}

TEST(PngReader, DamagedFilesAreRefused)
{
    std::vector<uint8_t> good;
    ASSERT_EQ(lead::WritePng(Pattern(12, 12, 50, false), {}, &good), LEAD_SUCCESS);
    Info info;
    Image out;
    ExpectDamage(good, {
                           {"IHDR checksum", 29, 1, 0x55, LEAD_ERROR_BAD_DATA},
                           {"zero width", 16, 4, 0, LEAD_ERROR_BAD_DATA},
                           {"colour type 5", 25, 1, 5, LEAD_ERROR_BAD_DATA},
                           {"data cut", good.size() - 20, 0, 0, LEAD_ERROR_BAD_DATA},
                       });
    // A valid header of a picture beyond bounds: IHDR rewritten with its checksum.
    std::vector<uint8_t> wide = good;
    wide[16] = 0;
    wide[17] = 0;
    wide[18] = 0x9C;
    wide[19] = 0x40; // 40,000
    uLong crc = crc32(0, wide.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        wide[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    EXPECT_LT(lead::ReadPng(Of(wide), &info, &out), 0);
    ExpectEveryPrefixHandled(good);
}

std::vector<uint8_t> LibTiff(const Image& image, int kind, uint16_t compression)
{
    // Tests run in parallel processes: each writes its own file.
    std::string path = std::string(TEST_BINARY_DIR) + "/picture-" + std::to_string(getpid()) + ".tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    EXPECT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, kind == 1 ? 3 : 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 kind == 0 ? PHOTOMETRIC_PALETTE : (kind == 1 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    std::vector<uint16_t> r(256, 0), g(256, 0), b(256, 0);
    if (kind == 0)
    {
        for (size_t i = 0; i < image.palette.size(); ++i)
        {
            r[i] = static_cast<uint16_t>(image.palette[i].r * 257);
            g[i] = static_cast<uint16_t>(image.palette[i].g * 257);
            b[i] = static_cast<uint16_t>(image.palette[i].b * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    for (int y = 0; y < image.height; ++y)
    {
        std::vector<uint8_t> row;
        for (int x = 0; x < image.width; ++x)
        {
            Color c = image.At(x, y);
            if (kind == 0)
                row.push_back(image.Row(y)[x]);
            else if (kind == 1)
                row.insert(row.end(), {c.r, c.g, c.b});
            else
                row.push_back(c.g);
        }
        TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tif);
    std::vector<uint8_t> out;
    EXPECT_EQ(lead::ReadWholeFile(path.c_str(), &out), LEAD_SUCCESS);
    unlink(path.c_str());
    return out;
}

TEST(TiffReader, PaletteColourAndGreyRoundTrip)
{
    Image palette = Pattern(10, 7, 90, true);
    ExpectReads(LibTiff(palette, 0, COMPRESSION_NONE), LEAD_FORMAT_TIFF, palette, 8);
    Image colour = Pattern(10, 7, 90, false);
    ExpectReads(LibTiff(colour, 1, COMPRESSION_LZW), LEAD_FORMAT_TIFF, colour, 24);
    ExpectReads(LibTiff(colour, 1, COMPRESSION_ADOBE_DEFLATE), LEAD_FORMAT_TIFF, colour, 24);
    Image grey = Grey(9, 5);
    ExpectReads(LibTiff(grey, 2, COMPRESSION_PACKBITS), LEAD_FORMAT_TIFF, grey, 8);
}

TEST(TiffReader, DamagedFilesAreRefused)
{
    std::vector<uint8_t> good = LibTiff(Pattern(10, 7, 90, false), 1, COMPRESSION_NONE);
    Info info;
    Image out;
    std::vector<uint8_t> lost = good;
    Set32(lost, 4, 0x7FFFFFF0); // the directory far past the end
    EXPECT_EQ(lead::ReadTiff(Of(lost), &info, &out), LEAD_ERROR_BAD_DATA);
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 8);
    EXPECT_EQ(lead::ReadTiff(Of(headerOnly), &info, &out), LEAD_ERROR_BAD_DATA);
    ExpectEveryPrefixHandled(good);
}

TEST(Detection, OtherFormatsAreRefusedAsFormats)
{
    std::vector<std::vector<uint8_t>> others = {
        {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x80, 0, 0},
        {0x59, 0xA6, 0x6A, 0x95, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0, 0}, // Sun raster
        {0, 1, 0, 8, 0, 1, 0, 1, 0, 1, 0, 1, 0, 4, 0, 4},                       // GEM image
        {'D', 'a', 'n', 'M', 4, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // MSP
        {'%', '!', 'P', 'S', '-', 'A', 'd', 'o', 'b', 'e', '-', '3', '.', '0', ' ', 'E', 'P', 'S'},
        {0xC5, 0xD0, 0xD3, 0xC6, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // binary EPS
        {},
    };
    std::vector<uint8_t> pict(512 + 40, 0); // a picture header after 512 empty bytes
    others.push_back(pict);
    for (size_t i = 0; i < others.size(); ++i)
    {
        Info info;
        Image out;
        EXPECT_EQ(lead::ReadPicture(Of(others[i]), &info, &out), LEAD_ERROR_FILE_FORMAT) << i;
    }
}

TEST(Depth, PaletteIsExactUpToItsSizeAndNearestBeyond)
{
    Image colour = Pattern(20, 20, 200, false);
    Image indexed;
    ASSERT_EQ(lead::ToPalette(colour, 256, &indexed), LEAD_SUCCESS);
    EXPECT_TRUE(indexed.indexed);
    EXPECT_LE(indexed.palette.size(), 200u);
    ExpectSamePixels(colour, indexed);

    Image many;
    many.width = 64;
    many.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            many.pixels.insert(many.pixels.end(),
                               {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                                static_cast<uint8_t>((x + y) * 2)});
    ASSERT_EQ(lead::ToPalette(many, 256, &indexed), LEAD_SUCCESS);
    EXPECT_EQ(indexed.palette.size(), 256u);
    ExpectSamePixels(many, indexed, 26); // within half a step of the 6-level cube

    Image four;
    ASSERT_EQ(lead::ToPalette(many, 16, &four), LEAD_SUCCESS);
    EXPECT_LE(four.palette.size(), 16u);
    Image mono;
    ASSERT_EQ(lead::ToPalette(Grey(10, 2), 2, &mono), LEAD_SUCCESS);
    ASSERT_EQ(mono.palette.size(), 2u);
    // Dark greys go black, light ones white.
    EXPECT_EQ(mono.At(0, 0), (Color{0, 0, 0}));
    EXPECT_EQ(mono.At(4, 0), (Color{255, 255, 255})); // 148
}

TEST(Scaling, AveragesTheCoveredPixelsAndKeepsTheAspect)
{
    Image image;
    image.width = 300;
    image.height = 150;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
        {
            // A fine check of black and white: every output pixel averages to mid grey.
            uint8_t v = ((x + y) & 1) ? 255 : 0;
            image.pixels.insert(image.pixels.end(), {v, v, v});
        }
    Image small;
    ASSERT_EQ(lead::ScaleToFit(image, 100, 100, &small), LEAD_SUCCESS);
    EXPECT_EQ(small.width, 100);
    EXPECT_EQ(small.height, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            EXPECT_NEAR(small.At(x, y).g, 128, 15);
    Image tiny = Pattern(5, 3, 4, true);
    ASSERT_EQ(lead::ScaleToFit(tiny, 100, 100, &small), LEAD_SUCCESS);
    ExpectSamePixels(tiny, small);
}

} // namespace
