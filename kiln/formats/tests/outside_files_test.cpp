// Files as other programs write them and as hostile ones are made: the layouts the readers
// must take (BMP's header kinds, depths and packed rows), the limits that refuse a file before
// anything is allocated for what it claims, and the features a reader names when it refuses a
// valid file.
#include "kiln/formats/codecs.h"

#include "kiln/testing/codec_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

using formats_test::CMemoryImage;
using kiln_test::Bytes;
using kiln_test::CScratchFolder;
using kiln_test::WriteFileBytes;

bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

// The Python that has Pillow (the system's, which the package installs into, before any other
// on the path), or "" when none has it.
std::string PythonWithPillow()
{
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(python) + " -c 'import PIL' > /dev/null 2>&1").c_str()) == 0)
            return python;
    return "";
}

void Le16(Bytes& b, unsigned v)
{
    b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
}

void Le32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Be32(Bytes& b, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A sink that keeps the image and what the reader said it cannot read.
class CNotedImage final : public IImageSink
{
public:
    int BeginImage(const CImageHeader& header) override { return m_image.BeginImage(header); }
    int PutRow(int row, int channel, const std::uint8_t* bytes) override
    {
        return m_image.PutRow(row, channel, bytes);
    }
    int PutRowInterlaced(int row, int channel, const std::uint8_t* bytes, int pass) override
    {
        return m_image.PutRowInterlaced(row, channel, bytes, pass);
    }
    void NoteUnsupportedFeature(const char* feature) override { m_feature = feature; }

    CMemoryImage m_image;
    std::string m_feature;
};

class OutsideFilesTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_scratch.Path() + "/" + name; }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        std::string path = Path(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    CScratchFolder m_scratch;
};

// --- BMP ---------------------------------------------------------------------------------------

// A BMP of one row of two 24-bit pixels, (1, 2, 3) and (4, 5, 6), with an info header of the
// given size: the fields each size defines, zeros after them.
Bytes BmpWithHeaderSize(std::uint32_t size)
{
    Bytes b = {'B', 'M'};
    Le32(b, 14 + size + 8);
    Le32(b, 0);
    Le32(b, 14 + size);
    Le32(b, size);
    if (size == 12)
    {
        Le16(b, 2);
        Le16(b, 1);
        Le16(b, 1);
        Le16(b, 24);
    }
    else
    {
        Le32(b, 2);
        Le32(b, 1);
        Le16(b, 1);
        Le16(b, 24);
    }
    b.resize(14 + size, 0);
    b.insert(b.end(), {3, 2, 1, 6, 5, 4, 0, 0});
    return b;
}

TEST_F(OutsideFilesTest, BmpInfoHeadersOfTheDefinedSizesOnlyAreRead)
{
    for (std::uint32_t size : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
    {
        CMemoryImage image;
        ASSERT_EQ(ReadBmp(Write("defined.bmp", BmpWithHeaderSize(size)).c_str(), &image), FILE_OK)
            << size;
        EXPECT_EQ(image.m_header.m_colorMode, COLOR_MODE_RGB) << size;
        EXPECT_EQ(image.At(0, 0, 0), 1) << size;
        EXPECT_EQ(image.At(2, 1, 0), 6) << size;
    }
    for (std::uint32_t size : {0u, 13u, 20u, 39u, 41u, 48u, 60u, 100u, 120u, 125u, 256u})
    {
        CMemoryImage image;
        EXPECT_EQ(ReadBmp(Write("undefined.bmp", BmpWithHeaderSize(size)).c_str(), &image),
                  FILE_INVALID_FORMAT)
            << size;
        EXPECT_EQ(image.m_begins, 0) << size;
    }
}

// An indexed BMP with a 40-byte header: the table as given, then rows of packed indexes padded
// to 4 bytes, bottom row first.
Bytes IndexedBmp(int width, const std::vector<std::vector<int>>& rows, int bits,
                 const std::vector<std::uint32_t>& table)
{
    int stride = ((width * bits + 31) / 32) * 4;
    Bytes pixels;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        Bytes packed(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < width; ++x)
        {
            int bit = x * bits;
            packed[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(
                (*row)[static_cast<std::size_t>(x)] << (8 - bits - bit % 8));
        }
        pixels.insert(pixels.end(), packed.begin(), packed.end());
    }
    Bytes b = {'B', 'M'};
    std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(table.size()) * 4;
    Le32(b, offset + static_cast<std::uint32_t>(pixels.size()));
    Le32(b, 0);
    Le32(b, offset);
    Le32(b, 40);
    Le32(b, static_cast<std::uint32_t>(width));
    Le32(b, static_cast<std::uint32_t>(rows.size()));
    Le16(b, 1);
    Le16(b, static_cast<unsigned>(bits));
    Le32(b, 0);
    Le32(b, static_cast<std::uint32_t>(pixels.size()));
    Le32(b, 2835);
    Le32(b, 2835);
    Le32(b, static_cast<std::uint32_t>(table.size()));
    Le32(b, 0);
    for (std::uint32_t bgr : table)
        Le32(b, bgr);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

TEST_F(OutsideFilesTest, TwoBitBmpIndexesExpand)
{
    const std::vector<std::vector<int>> rows = {{0, 1, 2, 3, 0, 1}, {3, 2, 1, 0, 3, 3}};
    Bytes file = IndexedBmp(6, rows, 2, {0x000000, 0x0000FF, 0x00FF00, 0xFF0000});
    CMemoryImage image;
    ASSERT_EQ(ReadBmp(Write("two-bit.bmp", file).c_str(), &image), FILE_OK);
    ASSERT_EQ(image.m_header.m_colorMode, COLOR_MODE_INDEXED);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(image.At(0, x, y),
                      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                << x << "," << y;
    EXPECT_EQ(image.m_header.m_colorTable->GetEntry(3)[0], 255); // red, stored B G R 0
    EXPECT_EQ(image.m_header.m_colorTable->GetEntry(1)[2], 255);
}

TEST_F(OutsideFilesTest, Os2BmpTablesShorterThanTheDepthAllowsEndAtThePixels)
{
    // 3 x 2, 8 bits, a 12-byte header and three 3-byte entries: red, green, blue.
    const std::uint8_t rows[2][4] = {{2, 2, 0, 0}, {0, 1, 2, 0}}; // bottom row first
    Bytes b = {'B', 'M'};
    Le32(b, 14 + 12 + 9 + 8);
    Le32(b, 0);
    Le32(b, 14 + 12 + 9);
    Le32(b, 12);
    Le16(b, 3);
    Le16(b, 2);
    Le16(b, 1);
    Le16(b, 8);
    b.insert(b.end(), {0, 0, 255, 0, 255, 0, 255, 0, 0});
    for (const auto& row : rows)
        b.insert(b.end(), row, row + 4);
    std::string path = Write("os2-short.bmp", b);
    CMemoryImage image;
    ASSERT_EQ(ReadBmp(path.c_str(), &image), FILE_OK);
    ASSERT_EQ(image.m_header.m_colorMode, COLOR_MODE_INDEXED);
    const int expected[2][3] = {{0, 1, 2}, {2, 2, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.At(0, x, y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(image.m_header.m_colorTable->GetEntry(1)[1], 255);
    // Pillow takes the same file the same way.
    std::string python = PythonWithPillow();
    if (!python.empty())
    {
        std::string command = python +
                              " -c \"from PIL import Image; "
                              "im = Image.open('" +
                              path +
                              "'); "
                              "assert list(im.getdata()) == [0, 1, 2, 2, 2, 0]\"";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
}

TEST_F(OutsideFilesTest, BmpRunLengthRowsPackedWithTheirPaddingAreRead)
{
    // 5 x 3, RLE8, every row packed as 8 indexes, ImageMagick's way: row 2 (stored first) is
    // 4 x 0, 1 x 1, 3 x 0 of padding; row 1 is 0, 2, then 0 to the padding; row 0 all 0.
    Bytes b = {'B', 'M'};
    const Bytes packed = {4, 0, 1, 1, 3, 0, 0, 0, 1, 0, 1, 2, 6, 0, 0, 0, 8, 0, 0, 0, 0, 1};
    std::uint32_t offset = 14 + 40 + 3 * 4;
    Le32(b, offset + static_cast<std::uint32_t>(packed.size()));
    Le32(b, 0);
    Le32(b, offset);
    Le32(b, 40);
    Le32(b, 5);
    Le32(b, 3);
    Le16(b, 1);
    Le16(b, 8);
    Le32(b, 1);
    Le32(b, static_cast<std::uint32_t>(packed.size()));
    Le32(b, 0);
    Le32(b, 0);
    Le32(b, 3);
    Le32(b, 0);
    Le32(b, 0xFF0000);
    Le32(b, 0x00FF00);
    Le32(b, 0x0000FF);
    b.insert(b.end(), packed.begin(), packed.end());
    const int expected[3][5] = {{0, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 0, 0, 0, 1}};
    CMemoryImage image;
    ASSERT_EQ(ReadBmp(Write("padded-rle.bmp", b).c_str(), &image), FILE_OK);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.At(0, x, y), expected[y][x]) << x << "," << y;

    // Past the padding a row is still too long.
    Bytes tooLong = b;
    tooLong[offset + 12] = 7; // row 1's last run: 7 x 0 makes 9 pixels
    CMemoryImage refused;
    EXPECT_EQ(ReadBmp(Write("too-long-rle.bmp", tooLong).c_str(), &refused), FILE_CORRUPTED);

    // ImageMagick's own file of a picture like it.
    if (!HaveTool("convert"))
        return;
    std::string made = Path("magick-rle.bmp");
    std::string command = "convert -size 5x3 xc:red -fill blue -draw 'point 1,1' -fill lime "
                          "-draw 'point 4,2' -type palette -compress RLE BMP3:'" +
                          made + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    CMemoryImage magick;
    ASSERT_EQ(ReadBmp(made.c_str(), &magick), FILE_OK);
    ASSERT_EQ(magick.m_header.m_colorMode, COLOR_MODE_INDEXED);
    auto rgb = [&](int x, int y)
    {
        const std::uint8_t* e = magick.m_header.m_colorTable->GetEntry(magick.At(0, x, y));
        return (e[0] << 16) | (e[1] << 8) | e[2];
    };
    EXPECT_EQ(rgb(0, 0), 0xFF0000);
    EXPECT_EQ(rgb(1, 1), 0x0000FF);
    EXPECT_EQ(rgb(4, 2), 0x00FF00);
    EXPECT_EQ(rgb(3, 2), 0xFF0000);
}

TEST_F(OutsideFilesTest, BmpPackingsKilnDoesNotReadAreNamed)
{
    struct
    {
        std::uint32_t headerSize;
        std::uint32_t compression;
        const char* feature;
    } cases[] = {
        {40, 4, "JPEG compression"},
        {124, 5, "PNG compression"},
        {64, 3, "OS/2 Huffman compression"},
        {64, 4, "OS/2 RLE24 compression"},
    };
    for (const auto& c : cases)
    {
        Bytes b = BmpWithHeaderSize(c.headerSize);
        for (int i = 0; i < 4; ++i)
            b[14 + 16 + i] = static_cast<std::uint8_t>(c.compression >> (8 * i));
        CNotedImage sink;
        EXPECT_EQ(ReadBmp(Write("packed.bmp", b).c_str(), &sink), FILE_INVALID_FORMAT) << c.feature;
        EXPECT_EQ(sink.m_feature, c.feature);
    }
    // A file that is no BMP names nothing.
    CNotedImage sink;
    EXPECT_EQ(ReadBmp(Write("undefined.bmp", BmpWithHeaderSize(41)).c_str(), &sink),
              FILE_INVALID_FORMAT);
    EXPECT_EQ(sink.m_feature, "");
}

// --- PNG ---------------------------------------------------------------------------------------

void Chunk(Bytes& b, const char* type, const Bytes& data, std::uint32_t claimed = 0xFFFFFFFFu)
{
    Be32(b, claimed != 0xFFFFFFFFu ? claimed : static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    b.insert(b.end(), body.begin(), body.end());
    Be32(b, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A 1 x 1 grey PNG with the given chunks between its header and its pixels.
Bytes GreyPng(const std::vector<std::pair<const char*, Bytes>>& chunks, std::uint8_t value = 77)
{
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Be32(ihdr, 1);
    Be32(ihdr, 1);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    Chunk(b, "IHDR", ihdr);
    for (const auto& c : chunks)
        Chunk(b, c.first, c.second);
    const std::uint8_t raw[2] = {0, value};
    Bytes packed(64);
    uLongf size = static_cast<uLongf>(packed.size());
    compress(packed.data(), &size, raw, 2);
    packed.resize(size);
    Chunk(b, "IDAT", packed);
    Chunk(b, "IEND", {});
    return b;
}

Bytes Deflated(const Bytes& text)
{
    Bytes packed(compressBound(static_cast<uLong>(text.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    compress(packed.data(), &size, text.data(), static_cast<uLong>(text.size()));
    packed.resize(size);
    return packed;
}

TEST_F(OutsideFilesTest, PngChunksPastTheLimitOrTheFileAreRefusedBeforeTheyAreRead)
{
    // The text chunk of a 41-byte file claims almost 2 GB.
    Bytes claims = GreyPng({});
    claims.resize(33);
    Be32(claims, 0x7FFFFFF0u);
    claims.insert(claims.end(), {'i', 'T', 'X', 't'});
    ASSERT_EQ(claims.size(), 41u);
    // A private chunk of 9 MB that the file does hold.
    Bytes big = GreyPng({{"prVt", Bytes(9u << 20, 1)}});
    // The image data may be as long as the file holds, but not longer.
    Bytes longData = GreyPng({});
    longData[33 + 3] = 0x7F;
    struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {{"claims", claims}, {"big", big}, {"long_image_data", longData}};
    for (const auto& c : cases)
    {
        CMemoryImage image;
        EXPECT_EQ(ReadPng(Write(std::string(c.name) + ".png", c.bytes).c_str(), &image),
                  FILE_CORRUPTED)
            << c.name;
        EXPECT_EQ(image.m_begins, 0) << c.name;
    }
}

TEST_F(OutsideFilesTest, PngTextAndProfilesArePassedOver)
{
    Bytes text = {'T', 'i', 't', 'l', 'e', 0};
    Bytes words(100000, 'w');
    Bytes ztxt = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    Bytes packedWords = Deflated(words);
    ztxt.insert(ztxt.end(), packedWords.begin(), packedWords.end());
    Bytes itxt = {'D', 'e', 's', 'c', 0, 1, 0, 'e', 'n', 0, 0};
    itxt.insert(itxt.end(), packedWords.begin(), packedWords.end());
    // A profile that is no profile: libpng would complain of it, kiln never looks.
    Bytes iccp = {'i', 'c', 'c', 0, 0};
    Bytes packedJunk = Deflated(Bytes(3000, 9));
    iccp.insert(iccp.end(), packedJunk.begin(), packedJunk.end());
    text.insert(text.end(), {'k', 'i', 'l', 'n'});
    Bytes file = GreyPng({{"tEXt", text}, {"zTXt", ztxt}, {"iTXt", itxt}, {"iCCP", iccp}}, 200);
    CMemoryImage image;
    ASSERT_EQ(ReadPng(Write("texts.png", file).c_str(), &image), FILE_OK);
    EXPECT_EQ(image.m_header.m_colorMode, COLOR_MODE_GRAY);
    EXPECT_EQ(image.At(0, 0, 0), 200);
}

// --- TIFF --------------------------------------------------------------------------------------

// Writes a TIFF through libtiff: `fields` sets the tags, `body` the pixels.
void WriteLibtiff(const std::string& path, const std::function<void(TIFF*)>& fields,
                  const std::function<void(TIFF*)>& body)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    fields(t);
    body(t);
    TIFFClose(t);
}

// RGBA of 20 x 6: colour c of (x, y) and an alpha that runs from 0 to 255.
int PlaneValue(int c, int x, int y)
{
    return c == 3 ? (x * 13 + y * 40) % 256 : (x * 11 + y * 29 + c * 70) % 256;
}

TEST_F(OutsideFilesTest, TiffPlanesKeptApartWithPremultipliedAlphaInStripsAndTiles)
{
    const int width = 20, height = 6;
    auto premultiplied = [](int c, int x, int y)
    {
        int a = PlaneValue(3, x, y);
        return c == 3 ? a : (PlaneValue(c, x, y) * a + 127) / 255;
    };
    for (bool tiled : {false, true})
    {
        std::string path = Path(tiled ? "planes-tiled.tif" : "planes-strips.tif");
        WriteLibtiff(
            path,
            [&](TIFF* t)
            {
                TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
                TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
                TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
                TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
                TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
                TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
                TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
                std::uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
                TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
                if (tiled)
                {
                    TIFFSetField(t, TIFFTAG_TILEWIDTH, 16);
                    TIFFSetField(t, TIFFTAG_TILELENGTH, 16);
                }
                else
                    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4);
            },
            [&](TIFF* t)
            {
                for (int s = 0; s < 4; ++s)
                {
                    if (!tiled)
                    {
                        for (int y = 0; y < height; ++y)
                        {
                            std::uint8_t row[width];
                            for (int x = 0; x < width; ++x)
                                row[x] = static_cast<std::uint8_t>(premultiplied(s, x, y));
                            ASSERT_EQ(TIFFWriteScanline(t, row, static_cast<std::uint32_t>(y),
                                                        static_cast<std::uint16_t>(s)),
                                      1);
                        }
                        continue;
                    }
                    for (int left = 0; left < width; left += 16)
                    {
                        std::uint8_t tile[16 * 16] = {};
                        for (int y = 0; y < height; ++y)
                            for (int x = left; x < width && x < left + 16; ++x)
                                tile[y * 16 + x - left] =
                                    static_cast<std::uint8_t>(premultiplied(s, x, y));
                        ASSERT_GT(TIFFWriteTile(t, tile, static_cast<std::uint32_t>(left), 0, 0,
                                                static_cast<std::uint16_t>(s)),
                                  0);
                    }
                }
            });
        CMemoryImage image;
        ASSERT_EQ(ReadTiff(path.c_str(), &image), FILE_OK) << tiled;
        ASSERT_EQ(image.m_header.m_planes, 4);
        int worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                int a = PlaneValue(3, x, y);
                EXPECT_EQ(image.At(3, x, y), a);
                for (int c = 0; c < 3; ++c)
                {
                    int expected = a == 0 ? 0 : PlaneValue(c, x, y);
                    // Premultiplying lost up to 255 / (2a) of each value.
                    int allowed = a == 0 ? 0 : 255 / (2 * a) + 1;
                    int off = std::abs(image.At(c, x, y) - expected);
                    EXPECT_LE(off, allowed) << tiled << " " << c << " " << x << "," << y;
                    worst = std::max(worst, off);
                }
            }
        EXPECT_GT(worst, 0) << "the alpha's range leaves some rounding to see";
    }
}

// A TIFF of old-style JPEG compression (6) as the programs of its day wrote it: the whole JPEG
// stream as the strip, named again by JPEGInterchangeFormat, little-endian.
Bytes OldStyleJpegTiff(int width, int height, const Bytes& jpeg, int hSub, int vSub)
{
    std::map<int, std::pair<int, std::vector<std::uint32_t>>> tags; // tag: type, values
    const std::uint32_t jpegAt = 8;
    tags[256] = {3, {static_cast<std::uint32_t>(width)}};
    tags[257] = {3, {static_cast<std::uint32_t>(height)}};
    tags[258] = {3, {8, 8, 8}};
    tags[259] = {3, {6}};
    tags[262] = {3, {PHOTOMETRIC_YCBCR}};
    tags[273] = {4, {jpegAt}};
    tags[277] = {3, {3}};
    tags[278] = {4, {static_cast<std::uint32_t>(height)}};
    tags[279] = {4, {static_cast<std::uint32_t>(jpeg.size())}};
    tags[284] = {3, {1}};
    tags[513] = {4, {jpegAt}};
    tags[514] = {4, {static_cast<std::uint32_t>(jpeg.size())}};
    tags[530] = {3, {static_cast<std::uint32_t>(hSub), static_cast<std::uint32_t>(vSub)}};
    Bytes b = {'I', 'I', 42, 0};
    std::uint32_t ifdAt = jpegAt + static_cast<std::uint32_t>((jpeg.size() + 1) & ~std::size_t(1));
    Le32(b, ifdAt);
    b.insert(b.end(), jpeg.begin(), jpeg.end());
    b.resize(ifdAt, 0);
    std::uint32_t extraAt = ifdAt + 2 + static_cast<std::uint32_t>(tags.size()) * 12 + 4;
    Bytes extra;
    Le16(b, static_cast<unsigned>(tags.size()));
    for (const auto& [tag, entry] : tags)
    {
        const auto& [type, values] = entry;
        Le16(b, static_cast<unsigned>(tag));
        Le16(b, static_cast<unsigned>(type));
        Le32(b, static_cast<std::uint32_t>(values.size()));
        Bytes data;
        for (std::uint32_t v : values)
            type == 3 ? Le16(data, v) : Le32(data, v);
        if (data.size() <= 4)
        {
            data.resize(4, 0);
            b.insert(b.end(), data.begin(), data.end());
        }
        else
        {
            Le32(b, extraAt + static_cast<std::uint32_t>(extra.size()));
            extra.insert(extra.end(), data.begin(), data.end());
        }
    }
    Le32(b, 0);
    b.insert(b.end(), extra.begin(), extra.end());
    return b;
}

TEST_F(OutsideFilesTest, TiffOfOldStyleJpegIsDecodedByLibtiff)
{
    const int width = 24, height = 16;
    CMemoryImage picture(COLOR_MODE_RGB, width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            picture.At(0, x, y) = static_cast<std::uint8_t>(x * 10);
            picture.At(1, x, y) = static_cast<std::uint8_t>(y * 15);
            picture.At(2, x, y) = 128;
        }
    CWriteOptions options;
    options.m_jpegQuality = 95;
    std::string jpegPath = Path("picture.jpg");
    ASSERT_EQ(WriteJpeg(jpegPath.c_str(), picture.m_header, &picture, options), FILE_OK);
    // kiln's JPEG writer samples colour at half size both ways.
    std::string path = Write(
        "old-jpeg.tif", OldStyleJpegTiff(width, height, kiln_test::ReadFileBytes(jpegPath), 2, 2));
    CMemoryImage image;
    ASSERT_EQ(ReadTiff(path.c_str(), &image), FILE_OK);
    ASSERT_EQ(image.m_header.m_colorMode, COLOR_MODE_RGB);
    ASSERT_EQ(image.m_header.m_planes, 3);
    ASSERT_EQ(image.m_header.m_width, width);
    // libtiff's own reading of the file, pixel for pixel.
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    ASSERT_TRUE(TIFFReadRGBAImageOriented(t, width, height, raster.data(), ORIENTATION_TOPLEFT, 0));
    TIFFClose(t);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            std::uint32_t v = raster[static_cast<std::size_t>(y) * width + x];
            ASSERT_EQ(image.At(0, x, y), TIFFGetR(v)) << x << "," << y;
            ASSERT_EQ(image.At(1, x, y), TIFFGetG(v)) << x << "," << y;
            ASSERT_EQ(image.At(2, x, y), TIFFGetB(v)) << x << "," << y;
            EXPECT_NEAR(image.At(0, x, y), picture.At(0, x, y), 12) << x << "," << y;
            EXPECT_NEAR(image.At(1, x, y), picture.At(1, x, y), 12) << x << "," << y;
        }
    // libtiff's tools take it as well.
    if (HaveTool("tiff2rgba"))
    {
        std::string command =
            "tiff2rgba '" + path + "' '" + Path("copy.tif") + "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
}

TEST_F(OutsideFilesTest, TiffYCbCrWithoutJpegIsDecodedByLibtiff)
{
    std::string path = Path("ycbcr.tif");
    const std::uint8_t pixels[2 * 3] = {76, 85, 255, 128, 128, 128}; // red, grey
    WriteLibtiff(
        path,
        [](TIFF* t)
        {
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
            TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
            TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        },
        [&](TIFF* t)
        { ASSERT_EQ(TIFFWriteScanline(t, const_cast<std::uint8_t*>(pixels), 0, 0), 1); });
    CMemoryImage image;
    ASSERT_EQ(ReadTiff(path.c_str(), &image), FILE_OK);
    ASSERT_EQ(image.m_header.m_colorMode, COLOR_MODE_RGB);
    EXPECT_GT(image.At(0, 0, 0), 240);
    EXPECT_LT(image.At(1, 0, 0), 15);
    EXPECT_LT(image.At(2, 0, 0), 15);
    EXPECT_NEAR(image.At(0, 1, 0), 128, 2);
    EXPECT_NEAR(image.At(1, 1, 0), 128, 2);
}

TEST_F(OutsideFilesTest, TiffFeaturesKilnDoesNotReadAreNamed)
{
    struct
    {
        const char* name;
        int bits;
        int format;
        int photometric;
        int samples;
        int inkset;
        const char* feature;
    } cases[] = {
        {"float", 32, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_MINISBLACK, 1, 0, "floating-point samples"},
        {"signed", 16, SAMPLEFORMAT_INT, PHOTOMETRIC_MINISBLACK, 1, 0, "signed samples"},
        {"wide", 32, SAMPLEFORMAT_UINT, PHOTOMETRIC_MINISBLACK, 1, 0, "32-bit samples"},
        {"lab", 8, SAMPLEFORMAT_UINT, PHOTOMETRIC_CIELAB, 3, 0, "Lab colour"},
        {"inks", 8, SAMPLEFORMAT_UINT, PHOTOMETRIC_SEPARATED, 4, INKSET_MULTIINK,
         "inks other than CMYK"},
    };
    for (const auto& c : cases)
    {
        std::string path = Path(std::string(c.name) + ".tif");
        WriteLibtiff(
            path,
            [&](TIFF* t)
            {
                TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
                TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
                TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, c.bits);
                TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, c.format);
                TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, c.samples);
                TIFFSetField(t, TIFFTAG_PHOTOMETRIC, c.photometric);
                if (c.inkset)
                    TIFFSetField(t, TIFFTAG_INKSET, c.inkset);
                TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            },
            [&](TIFF* t)
            {
                std::vector<std::uint8_t> row(static_cast<std::size_t>(2 * c.samples * c.bits / 8),
                                              0);
                ASSERT_EQ(TIFFWriteScanline(t, row.data(), 0, 0), 1);
            });
        CNotedImage sink;
        EXPECT_EQ(ReadTiff(path.c_str(), &sink), FILE_INVALID_FORMAT) << c.name;
        EXPECT_EQ(sink.m_feature, c.feature) << c.name;
        EXPECT_EQ(sink.m_image.m_begins, 0) << c.name;
    }
    // A packing this libtiff was built without: JPEG 2000's number in a plain file.
    std::string path = Path("packed.tif");
    WriteLibtiff(
        path,
        [](TIFF* t)
        {
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        },
        [](TIFF* t)
        {
            std::uint8_t row[2] = {1, 2};
            ASSERT_EQ(TIFFWriteScanline(t, row, 0, 0), 1);
        });
    Bytes b = kiln_test::ReadFileBytes(path);
    bool patched = false;
    // The compression entry: tag 259, type 3, count 1, value 1.
    for (std::size_t i = 0; i + 10 <= b.size() && !patched; ++i)
        if (b[i] == 0x03 && b[i + 1] == 0x01 && b[i + 2] == 3 && b[i + 3] == 0 && b[i + 4] == 1 &&
            b[i + 8] == 1 && b[i + 9] == 0)
        {
            b[i + 8] = 34712 & 255;
            b[i + 9] = 34712 >> 8;
            patched = true;
        }
    ASSERT_TRUE(patched);
    CNotedImage sink;
    EXPECT_EQ(ReadTiff(Write("jpeg2000.tif", b).c_str(), &sink), FILE_INVALID_FORMAT);
    EXPECT_EQ(sink.m_feature, "compression scheme 34712");
}

// --- JPEG --------------------------------------------------------------------------------------

// A progressive JPEG of kiln's writer with its last scan repeated `more` times: each repeat is
// one more pass over the whole image (libjpeg only warns of the bogus progression).
Bytes JpegWithScansRepeated(const std::string& path, int more)
{
    CMemoryImage picture(COLOR_MODE_RGB, 64, 64, 3);
    formats_test::FillPattern(picture, true);
    CWriteOptions options;
    options.m_progressive = 1;
    EXPECT_EQ(WriteJpeg(path.c_str(), picture.m_header, &picture, options), FILE_OK);
    Bytes b = kiln_test::ReadFileBytes(path);
    std::size_t lastScan = 0;
    for (std::size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA)
            lastScan = i;
    EXPECT_GT(lastScan, 0u);
    EXPECT_EQ(b[b.size() - 2], 0xFF);
    EXPECT_EQ(b[b.size() - 1], 0xD9);
    Bytes scan(b.begin() + static_cast<std::ptrdiff_t>(lastScan), b.end() - 2);
    Bytes out(b.begin(), b.end() - 2);
    for (int i = 0; i < more; ++i)
        out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

TEST_F(OutsideFilesTest, JpegFilesOfThousandsOfScansAreRefused)
{
    CMemoryImage some;
    EXPECT_EQ(ReadJpeg(Write("some.jpg", JpegWithScansRepeated(Path("a.jpg"), 40)).c_str(), &some),
              FILE_OK);
    CMemoryImage many;
    EXPECT_EQ(
        ReadJpeg(Write("many.jpg", JpegWithScansRepeated(Path("b.jpg"), 1200)).c_str(), &many),
        FILE_CORRUPTED);
    EXPECT_EQ(many.m_begins, 0);
}

TEST_F(OutsideFilesTest, JpegProcessesLibjpegDoesNotDecodeAreNamed)
{
    CMemoryImage picture(COLOR_MODE_GRAY, 8, 8, 1);
    formats_test::FillPattern(picture, true);
    std::string path = Path("plain.jpg");
    ASSERT_EQ(WriteJpeg(path.c_str(), picture.m_header, &picture, {}), FILE_OK);
    const Bytes plain = kiln_test::ReadFileBytes(path);
    std::size_t frame = 0;
    for (std::size_t i = 2; i + 4 < plain.size() && !frame; ++i)
        if (plain[i] == 0xFF && plain[i + 1] == 0xC0)
            frame = i;
    ASSERT_GT(frame, 0u);
    Bytes twelve = plain;
    twelve[frame + 4] = 12; // the frame's sample precision
    Bytes lossless = plain;
    lossless[frame + 1] = 0xC3;
    Bytes hierarchical = plain;
    hierarchical[frame + 1] = 0xC5;
    Bytes odd = plain;
    odd[frame + 4] = 7;
    struct
    {
        const char* name;
        Bytes bytes;
        int result;
        const char* feature;
    } cases[] = {
        {"twelve", twelve, FILE_INVALID_FORMAT, "12-bit samples"},
        {"lossless", lossless, FILE_INVALID_FORMAT, "lossless JPEG"},
        {"hierarchical", hierarchical, FILE_INVALID_FORMAT, "hierarchical JPEG"},
        {"precision_7", odd, FILE_CORRUPTED, ""},
    };
    for (const auto& c : cases)
    {
        CNotedImage sink;
        EXPECT_EQ(ReadJpeg(Write(std::string(c.name) + ".jpg", c.bytes).c_str(), &sink), c.result)
            << c.name;
        EXPECT_EQ(sink.m_feature, c.feature) << c.name;
    }
}

// --- Targa -------------------------------------------------------------------------------------

TEST_F(OutsideFilesTest, TargaSixteenBitPixelsWithAnAttributeBitKeepItAsAlpha)
{
    // 2 x 1, 16 bits, bottom origin; the descriptor names one attribute bit.
    for (int alphaBits : {0, 1})
    {
        Bytes b(18, 0);
        b[2] = 2;
        b[12] = 2;
        b[14] = 1;
        b[16] = 16;
        b[17] = static_cast<std::uint8_t>(alphaBits);
        Le16(b, 0x7C00);          // red, attribute bit clear: transparent
        Le16(b, 0x8000 | 0x03E0); // green, attribute bit set: opaque
        CMemoryImage image;
        ASSERT_EQ(ReadTarga(Write("alpha16.tga", b).c_str(), &image), FILE_OK) << alphaBits;
        ASSERT_EQ(image.m_header.m_planes, alphaBits ? 4 : 3);
        EXPECT_EQ(image.At(0, 0, 0), 255);
        EXPECT_EQ(image.At(1, 1, 0), 255);
        if (alphaBits)
        {
            EXPECT_EQ(image.At(3, 0, 0), 0);
            EXPECT_EQ(image.At(3, 1, 0), 255);
        }
    }
}

} // namespace
