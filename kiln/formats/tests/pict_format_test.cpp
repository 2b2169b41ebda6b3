// The PICT reader and writer: round trips in every mode, pictures built here byte by byte from
// the published opcode layout (opcodes to pass over, every pixel opcode and depth), and damaged
// files.
#include "kiln/formats/pict_format.h"

#include "prepress_test_support.h"
#include "kiln/testing/codec_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using formats_test::Append;
using formats_test::Be16;
using formats_test::Be32;
using formats_test::CMemoryImage;
using formats_test::FillPattern;
using kiln_test::Bytes;
using kiln_test::ReadFileBytes;

void Rect(Bytes& b, int width, int height)
{
    Be16(b, 0);
    Be16(b, 0);
    Be16(b, static_cast<unsigned>(height));
    Be16(b, static_cast<unsigned>(width));
}

// The 512-byte header, size, frame and version 2; an extended header at 144 dpi when asked.
Bytes PictStart(int width, int height, bool extended = true)
{
    Bytes b(512, 0);
    Be16(b, 0);
    Rect(b, width, height);
    Be16(b, 0x0011);
    Be16(b, 0x02FF);
    Be16(b, 0x0C00);
    Be16(b, extended ? 0xFFFE : 0xFFFF);
    Be16(b, 0);
    Be32(b, 144u << 16);
    Be32(b, 144u << 16);
    Rect(b, width, height);
    Be32(b, 0);
    return b;
}

// A pixel map after its row bytes and bounds.
void PixMap(Bytes& b, int width, int height, unsigned rowBytes, int packType, int pixelSize,
            int cmpCount)
{
    Be16(b, 0x8000u | rowBytes);
    Rect(b, width, height);
    Be16(b, 0);
    Be16(b, static_cast<unsigned>(packType));
    Be32(b, 0);
    Be32(b, 72u << 16);
    Be32(b, 72u << 16);
    Be16(b, pixelSize >= 16 ? 16 : 0);
    Be16(b, static_cast<unsigned>(pixelSize));
    Be16(b, static_cast<unsigned>(cmpCount));
    Be16(b, pixelSize == 16 ? 5 : 8);
    Be32(b, 0);
    Be32(b, 0);
    Be32(b, 0);
}

void Tail(Bytes& b, int width, int height)
{
    Rect(b, width, height);
    Rect(b, width, height);
    Be16(b, 0);
}

void End(Bytes& b)
{
    if (b.size() % 2)
        b.push_back(0);
    Be16(b, 0x00FF);
}

// Opcodes a reader passes over, each with data of its published length.
Bytes OpcodesToSkip()
{
    Bytes b;
    Be16(b, 0x001E); // DefHilite
    Be16(b, 0x0001); // Clip region
    Be16(b, 10);
    Rect(b, 4, 4);
    Be16(b, 0x0004); // TxFace, one byte and a pad
    b.insert(b.end(), {1, 0});
    Be16(b, 0x00A1); // LongComment of odd length
    Be16(b, 100);
    Be16(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    Be16(b, 0x00A0); // ShortComment
    Be16(b, 7);
    Be16(b, 0x0028); // LongText
    Be32(b, 0);
    b.insert(b.end(), {2, 'h', 'i', 0});
    Be16(b, 0x0031); // paintRect
    Rect(b, 4, 4);
    Be16(b, 0x0061); // paintArc
    Rect(b, 4, 4);
    Be32(b, 0);
    Be16(b, 0x0070); // framePoly
    Be16(b, 14);
    Rect(b, 4, 4);
    Be32(b, 0);
    Be16(b, 0x0012); // BkPixPat, a dither pattern
    Be16(b, 2);
    b.insert(b.end(), 8, 0xAA);
    b.insert(b.end(), 6, 0x11);
    Be16(b, 0x0200); // reserved, 4 bytes
    Be32(b, 0);
    Be16(b, 0x8201); // reserved with a 32-bit length
    Be32(b, 5);
    b.insert(b.end(), {1, 2, 3, 4, 5, 0});
    return b;
}

using PictTest = formats_test::CFormatFileTest;

TEST_F(PictTest, RoundTripsInEveryMode)
{
    CColorTable table;
    for (int i = 0; i < 256; ++i)
        table.SetEntry(i, static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i),
                       static_cast<std::uint8_t>(i * 3));
    struct
    {
        const char* name;
        int mode;
        int planes;
        int width;
    } cases[] = {
        {"rgb_one_pixel", COLOR_MODE_RGB, 3, 1},   {"rgb", COLOR_MODE_RGB, 3, 37},
        {"rgb_wide_rows", COLOR_MODE_RGB, 3, 300}, {"indexed_short", COLOR_MODE_INDEXED, 1, 3},
        {"indexed", COLOR_MODE_INDEXED, 1, 37},    {"indexed_wide", COLOR_MODE_INDEXED, 1, 301},
        {"gray", COLOR_MODE_GRAY, 1, 37},          {"gray_seven", COLOR_MODE_GRAY, 1, 7},
    };
    for (const auto& c : cases)
        for (bool smooth : {false, true})
        {
            CMemoryImage image(c.mode, c.width, 13, c.planes);
            FillPattern(image, smooth);
            if (c.mode == COLOR_MODE_INDEXED)
                image.SetTable(table);
            image.m_header.m_resolution = 300;
            std::string path = Path(std::string(c.name) + ".pct");
            ASSERT_EQ(WriteImageFile(FILE_FORMAT_PICT, path.c_str(), image.m_header, &image, {}),
                      FILE_OK)
                << c.name;
            CMemoryImage back;
            ASSERT_EQ(ReadImageFile(FILE_FORMAT_PICT, path.c_str(), &back), FILE_OK) << c.name;
            EXPECT_EQ(back.m_header.m_colorMode, c.mode) << c.name;
            EXPECT_EQ(back.m_header.m_planes, c.planes) << c.name;
            EXPECT_EQ(back.m_header.m_width, c.width) << c.name;
            EXPECT_DOUBLE_EQ(back.m_header.m_resolution, 300) << c.name;
            EXPECT_EQ(back.m_pixels, image.m_pixels) << c.name;
            if (c.mode == COLOR_MODE_INDEXED)
            {
                EXPECT_EQ(back.m_table->GetEntry(9)[0], 246) << c.name;
            }
            // The picture size holds the low 16 bits of the length after the header.
            Bytes file = ReadFileBytes(path);
            EXPECT_EQ((file[512] << 8) | file[513], static_cast<int>((file.size() - 512) & 0xFFFF));
        }
}

// 16-bit pixels packed by words, after a run of opcodes to pass over.
TEST_F(PictTest, SixteenBitDirectBitsAfterSkippedOpcodes)
{
    Bytes b = PictStart(8, 2);
    Append(b, OpcodesToSkip());
    Be16(b, 0x009A);
    Be32(b, 0xFF);
    PixMap(b, 8, 2, 16, 0, 16, 3);
    Tail(b, 8, 2);
    // Row 0: eight times pure red (0x7C00); row 1: literals of blue, green, then six white.
    b.insert(b.end(), {3, 0xF9, 0x7C, 0x00});
    b.insert(b.end(), {8, 0x01, 0x00, 0x1F, 0x03, 0xE0, 0xFB, 0x7F, 0xFF});
    End(b);
    CMemoryImage back;
    ASSERT_EQ(ReadPict(Write("rgb16.pct", b).c_str(), &back), FILE_OK);
    ASSERT_EQ(back.m_header.m_colorMode, COLOR_MODE_RGB);
    EXPECT_DOUBLE_EQ(back.m_header.m_resolution, 144);
    EXPECT_EQ(back.At(0, 7, 0), 255);
    EXPECT_EQ(back.At(1, 7, 0), 0);
    EXPECT_EQ(back.At(2, 0, 1), 255);
    EXPECT_EQ(back.At(0, 0, 1), 0);
    EXPECT_EQ(back.At(1, 1, 1), 255);
    EXPECT_EQ(back.At(2, 1, 1), 0);
    EXPECT_EQ(back.At(0, 7, 1), 255);
    EXPECT_EQ(back.At(2, 7, 1), 255);
}

// 32-bit pixels with alpha, packed by component, and the unpacked and pad-dropped forms.
TEST_F(PictTest, ThirtyTwoBitDirectBitsInEveryPacking)
{
    struct
    {
        const char* name;
        int packType;
        int cmpCount;
        Bytes row;
        int planes;
    } cases[] = {
        // A R G B planes, each a packed run or literals inside one PackBits row.
        {"argb_by_component", 4, 4, {0xFF, 9, 0x01, 1, 2, 0xFF, 3, 0x01, 5, 6}, 4},
        {"unpacked", 1, 3, {9, 1, 3, 5, 9, 2, 3, 6}, 3},
        {"pad_dropped", 2, 3, {1, 3, 5, 2, 3, 6}, 3},
    };
    for (const auto& c : cases)
    {
        Bytes b = PictStart(2, 1, false);
        Be16(b, 0x009B); // the region form
        Be32(b, 0xFF);
        PixMap(b, 2, 1, 8, c.packType, 32, c.cmpCount);
        Tail(b, 2, 1);
        Be16(b, 10);
        Rect(b, 2, 1);
        if (c.packType == 4)
            b.push_back(static_cast<std::uint8_t>(c.row.size()));
        Append(b, c.row);
        End(b);
        CMemoryImage back;
        ASSERT_EQ(ReadPict(Write(std::string(c.name) + ".pct", b).c_str(), &back), FILE_OK)
            << c.name;
        ASSERT_EQ(back.m_header.m_planes, c.planes) << c.name;
        EXPECT_DOUBLE_EQ(back.m_header.m_resolution, 72) << c.name; // from the pixel map
        Bytes rgb(back.m_pixels.begin(), back.m_pixels.begin() + 6);
        EXPECT_EQ(rgb, (Bytes{1, 2, 3, 3, 5, 6})) << c.name;
        if (c.planes == 4)
        {
            EXPECT_EQ(back.At(3, 1, 0), 9) << c.name;
        }
    }
}

// A 4-bit PackBitsRgn with a table whose entries name their indexes, and a BitsRect bitmap.
TEST_F(PictTest, IndexedPixelMapsAndBitmaps)
{
    Bytes b = PictStart(3, 2);
    Be16(b, 0x0099);
    PixMap(b, 3, 2, 2, 0, 4, 1);
    Be32(b, 0);
    Be16(b, 0);
    Be16(b, 1); // two entries
    for (unsigned value : {5u, 2u})
    {
        Be16(b, value);
        Be16(b, value * 0x1111);
        Be16(b, 0);
        Be16(b, 0xFFFF);
    }
    Tail(b, 3, 2);
    Be16(b, 10);
    Rect(b, 3, 2);
    b.insert(b.end(), {0x52, 0x50, 0x25, 0x20}); // rows of 2 bytes are never packed
    End(b);
    CMemoryImage back;
    ASSERT_EQ(ReadPict(Write("indexed4.pct", b).c_str(), &back), FILE_OK);
    EXPECT_EQ(back.m_header.m_colorMode, COLOR_MODE_INDEXED);
    EXPECT_EQ(back.m_pixels, (Bytes{5, 2, 5, 2, 5, 2}));
    EXPECT_EQ(back.m_table->GetEntry(5)[0], 0x55);
    EXPECT_EQ(back.m_table->GetEntry(2)[2], 0xFF);

    Bytes bitmap = PictStart(10, 2);
    Be16(bitmap, 0x0090);
    Be16(bitmap, 2); // a bitmap: no pixel map flag
    Rect(bitmap, 10, 2);
    Tail(bitmap, 10, 2);
    bitmap.insert(bitmap.end(), {0xA0, 0x40, 0xFF, 0xC0});
    End(bitmap);
    CMemoryImage bits;
    ASSERT_EQ(ReadPict(Write("bitmap.pct", bitmap).c_str(), &bits), FILE_OK);
    EXPECT_EQ(bits.m_pixels, (Bytes{1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(bits.m_table->GetEntry(0)[0], 255);
    EXPECT_EQ(bits.m_table->GetEntry(1)[0], 0);
}

TEST_F(PictTest, PicturesKilnDoesNotReadAreNamed)
{
    struct CNoted final : IImageSink
    {
        int BeginImage(const CImageHeader&) override { return FILE_OK; }
        int PutRow(int, int, const std::uint8_t*) override { return FILE_OK; }
        int PutRowInterlaced(int, int, const std::uint8_t*, int) override { return FILE_OK; }
        void NoteUnsupportedFeature(const char* feature) override { m_feature = feature; }
        std::string m_feature;
    };
    Bytes v1(512, 0);
    v1.insert(v1.end(), {0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0x11, 0x01, 0xA0, 0, 0x82, 0xFF});
    Bytes drawing = PictStart(4, 4);
    End(drawing);
    // QuickTime's picture as the one thing drawn: its opcode and a 32-bit length of data.
    Bytes quickTime = PictStart(4, 4);
    Be16(quickTime, 0x8200);
    Be32(quickTime, 6);
    quickTime.insert(quickTime.end(), 6, 0);
    End(quickTime);
    struct
    {
        const char* name;
        Bytes bytes;
        const char* feature;
    } cases[] = {
        {"version_1", v1, "the version 1 picture format"},
        {"no_pixels", drawing, "vector drawing only"},
        {"quicktime", quickTime, "QuickTime compression"},
    };
    for (const auto& c : cases)
    {
        CNoted sink;
        EXPECT_EQ(ReadPict(Write(std::string(c.name) + ".pct", c.bytes).c_str(), &sink),
                  FILE_INVALID_FORMAT)
            << c.name;
        EXPECT_EQ(sink.m_feature, c.feature) << c.name;
    }
}

TEST_F(PictTest, DamagedAndForeignFilesAreRefused)
{
    // An 8-bit map of 16 x 1 with one table entry; its fields and rows sit at fixed offsets
    // from m, the byte after the opcode: bounds at m + 2, pixel size at m + 28, table size at
    // m + 52, the row's count and packing at m + 80.
    auto indexed = [](void (*change)(Bytes&, std::size_t))
    {
        Bytes b = PictStart(16, 1);
        std::size_t map = b.size() + 2;
        Be16(b, 0x0098);
        PixMap(b, 16, 1, 16, 0, 8, 1);
        Be32(b, 0);
        Be16(b, 0);
        Be16(b, 0);
        b.insert(b.end(), 8, 0);
        Tail(b, 16, 1);
        b.insert(b.end(), {2, 0xF1, 7}); // a run of 16
        End(b);
        change(b, map);
        return b;
    };
    Bytes v1(512, 0);
    v1.insert(v1.end(), {0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0x11, 0x01, 0xA0, 0, 0x82, 0xFF});
    Bytes drawing = PictStart(4, 4);
    End(drawing);
    struct
    {
        const char* name;
        Bytes bytes;
        int result;
    } cases[] = {
        {"header_only", Bytes(512, 0), FILE_INVALID_FORMAT},
        {"version_1", v1, FILE_INVALID_FORMAT},
        {"no_pixels", drawing, FILE_INVALID_FORMAT},
        {"good", indexed([](Bytes&, std::size_t) {}), FILE_OK},
        {"pixel_size_3", indexed([](Bytes& b, std::size_t m) { b[m + 29] = 3; }), FILE_INVALID_FORMAT},
        {"row_bytes_short", indexed([](Bytes& b, std::size_t m) { b[m + 1] = 8; }), FILE_CORRUPTED},
        {"empty_bounds", indexed([](Bytes& b, std::size_t m) { b[m + 9] = 0; }), FILE_CORRUPTED},
        {"table_of_300", indexed([](Bytes& b, std::size_t m) { b[m + 52] = 1; b[m + 53] = 0x2B; }), FILE_CORRUPTED},
        {"run_past_row", indexed([](Bytes& b, std::size_t m) { b[m + 81] = 0xEF; }), FILE_CORRUPTED},
        {"count_past_file", indexed([](Bytes& b, std::size_t m) { b[m + 80] = 200; }), FILE_CORRUPTED},
        // 15888 x 32513 pixels in a file of a few hundred bytes.
        {"vast", indexed([](Bytes& b, std::size_t m) { b[m + 6] = 0x7F; b[m + 8] = 0x3E; b[m + 1] = 0; b[m] = 0xBF; }), FILE_CORRUPTED},
    };
    for (const auto& c : cases)
    {
        CMemoryImage image;
        EXPECT_EQ(ReadPict(Write(std::string(c.name) + ".pct", c.bytes).c_str(), &image), c.result)
            << c.name;
    }
    // Every cut of a written file ends in a result code.
    CMemoryImage image(COLOR_MODE_RGB, 19, 4, 3);
    FillPattern(image, true);
    std::string path = Path("whole.pct");
    ASSERT_EQ(WritePict(path.c_str(), image.m_header, &image, {}), FILE_OK);
    Bytes whole = ReadFileBytes(path);
    for (std::size_t n = 0; n + 2 < whole.size(); n += 3)
    {
        CMemoryImage cut;
        int r = ReadPict(Write("cut.pct", kiln_test::Prefix(whole, n)).c_str(), &cut);
        EXPECT_TRUE(r == FILE_INVALID_FORMAT || r == FILE_CORRUPTED) << n << " " << r;
    }
    CMemoryImage cmyk(COLOR_MODE_CMYK, 4, 4, 4);
    EXPECT_EQ(WritePict(Path("cmyk.pct").c_str(), cmyk.m_header, &cmyk, {}), FILE_INVALID_FORMAT);
}

} // namespace
