// The Photoshop 3.0 reader and writer: round trips in every mode, raw and packed; files built
// here byte by byte from the published layout (layers, resources, multichannel, duotone); and
// damaged files.
#include "kiln/formats/psd_format.h"

#include "prepress_test_support.h"
#include "kiln/testing/codec_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// A file's parts in the published order; the image data is given whole.
struct CPsdParts
{
    int channels = 1;
    std::uint32_t width = 3;
    std::uint32_t height = 2;
    int depth = 8;
    int mode = 1;
    int version = 1;
    Bytes modeData;
    Bytes resources;
    Bytes layers;
    int compression = 0;
    Bytes image;
};

Bytes BuildPsd(const CPsdParts& p)
{
    Bytes b = {'8', 'B', 'P', 'S'};
    Be16(b, static_cast<unsigned>(p.version));
    b.insert(b.end(), 6, 0);
    Be16(b, static_cast<unsigned>(p.channels));
    Be32(b, p.height);
    Be32(b, p.width);
    Be16(b, static_cast<unsigned>(p.depth));
    Be16(b, static_cast<unsigned>(p.mode));
    Be32(b, static_cast<std::uint32_t>(p.modeData.size()));
    Append(b, p.modeData);
    Be32(b, static_cast<std::uint32_t>(p.resources.size()));
    Append(b, p.resources);
    Be32(b, static_cast<std::uint32_t>(p.layers.size()));
    Append(b, p.layers);
    Be16(b, static_cast<unsigned>(p.compression));
    Append(b, p.image);
    return b;
}

// One image resource block: signature, id, padded Pascal name, size, padded data.
Bytes Resource(unsigned id, const std::string& name, const Bytes& data)
{
    Bytes b = {'8', 'B', 'I', 'M'};
    Be16(b, id);
    b.push_back(static_cast<std::uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    if ((name.size() + 1) % 2)
        b.push_back(0);
    Be32(b, static_cast<std::uint32_t>(data.size()));
    Append(b, data);
    if (data.size() % 2)
        b.push_back(0);
    return b;
}

Bytes ResolutionInfo(double perInch, unsigned unit)
{
    Bytes d;
    auto fixed = static_cast<std::uint32_t>(std::lround(perInch * 65536));
    Be32(d, fixed);
    Be16(d, unit);
    Be16(d, unit);
    Be32(d, fixed);
    Be16(d, unit);
    Be16(d, unit);
    return d;
}

using PsdTest = formats_test::CFormatFileTest;

TEST_F(PsdTest, RoundTripsInEveryModeRawAndPacked)
{
    CColorTable table;
    for (int i = 0; i < 256; ++i)
        table.SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 5),
                       static_cast<std::uint8_t>(255 - i));
    struct
    {
        const char* name;
        int mode;
        int planes;
        bool smooth;
    } cases[] = {
        {"gray", COLOR_MODE_GRAY, 1, false},     {"gray_extras", COLOR_MODE_GRAY, 3, true},
        {"rgb", COLOR_MODE_RGB, 3, false},       {"rgb_alpha", COLOR_MODE_RGB, 4, true},
        {"cmyk", COLOR_MODE_CMYK, 4, false},     {"cmyk_extra", COLOR_MODE_CMYK, 5, true},
        {"indexed", COLOR_MODE_INDEXED, 1, false},
    };
    for (const auto& c : cases)
        for (int rle : {0, 1})
        {
            std::string name = std::string(c.name) + (rle ? "_rle" : "_raw");
            CMemoryImage image(c.mode, 131, 17, c.planes);
            FillPattern(image, c.smooth);
            if (c.mode == COLOR_MODE_INDEXED)
                image.SetTable(table);
            image.m_header.m_resolution = 300;
            CWriteOptions options;
            options.m_rle = rle;
            std::string path = Path(name + ".psd");
            ASSERT_EQ(WriteImageFile(FILE_FORMAT_PHOTOSHOP, path.c_str(), image.m_header, &image,
                                     options),
                      FILE_OK)
                << name;
            CMemoryImage back;
            ASSERT_EQ(ReadImageFile(FILE_FORMAT_PHOTOSHOP, path.c_str(), &back), FILE_OK) << name;
            EXPECT_EQ(back.m_header.m_colorMode, c.mode) << name;
            EXPECT_EQ(back.m_header.m_planes, c.planes) << name;
            EXPECT_EQ(back.m_header.m_width, 131) << name;
            EXPECT_DOUBLE_EQ(back.m_header.m_resolution, 300) << name;
            EXPECT_EQ(back.m_header.m_resolutionUnit, RES_PER_INCH) << name;
            EXPECT_EQ(back.m_pixels, image.m_pixels) << name;
            if (c.mode == COLOR_MODE_INDEXED)
            {
                ASSERT_NE(back.m_table, nullptr);
                EXPECT_EQ(back.m_table->GetEntry(200)[1], table.GetEntry(200)[1]);
            }
        }
}

TEST_F(PsdTest, ResolutionInCentimetresRoundTrips)
{
    CMemoryImage image(COLOR_MODE_GRAY, 4, 4, 1);
    image.m_header.m_resolution = 40;
    image.m_header.m_resolutionUnit = RES_PER_CM;
    std::string path = Path("cm.psd");
    ASSERT_EQ(WritePhotoshop(path.c_str(), image.m_header, &image, {}), FILE_OK);
    CMemoryImage back;
    ASSERT_EQ(ReadPhotoshop(path.c_str(), &back), FILE_OK);
    EXPECT_EQ(back.m_header.m_resolutionUnit, RES_PER_CM);
    EXPECT_NEAR(back.m_header.m_resolution, 40, 1e-4);
}

// A CMYK file as Photoshop lays it out: inks stored inverted, an odd-named resource before the
// resolution, a layer section to pass over, and packed rows.
TEST_F(PsdTest, HandBuiltCmykWithLayersIsReadThroughItsMergedImage)
{
    CPsdParts p;
    p.channels = 4;
    p.width = 3;
    p.height = 1;
    p.mode = 4;
    Append(p.resources, Resource(0x0404, "abc", {1, 2, 3}));
    Append(p.resources, Resource(0x03ED, "", ResolutionInfo(150, 1)));
    p.layers = Bytes(40, 0x55);
    p.compression = 1;
    // Rows: C stored 0 0 0 (a run), M 255 128 0 (literals), Y 10 10 10, K 255 255 255.
    Bytes rows[4] = {{0xFE, 0x00}, {0x02, 255, 128, 0}, {0xFE, 10}, {0xFE, 255}};
    for (const Bytes& r : rows)
        Be16(p.image, static_cast<unsigned>(r.size()));
    for (const Bytes& r : rows)
        Append(p.image, r);
    CMemoryImage back;
    ASSERT_EQ(ReadPhotoshop(Write("cmyk.psd", BuildPsd(p)).c_str(), &back), FILE_OK);
    EXPECT_EQ(back.m_header.m_colorMode, COLOR_MODE_CMYK);
    EXPECT_DOUBLE_EQ(back.m_header.m_resolution, 150);
    EXPECT_EQ(back.m_pixels, (Bytes{255, 255, 255, 0, 127, 255, 245, 245, 245, 0, 0, 0}));
}

TEST_F(PsdTest, MultichannelAndDuotoneReadAsGray)
{
    CPsdParts multi;
    multi.channels = 3;
    multi.width = 2;
    multi.height = 1;
    multi.mode = 7;
    multi.image = {1, 2, 3, 4, 5, 6};
    CMemoryImage back;
    ASSERT_EQ(ReadPhotoshop(Write("multi.psd", BuildPsd(multi)).c_str(), &back), FILE_OK);
    EXPECT_EQ(back.m_header.m_colorMode, COLOR_MODE_GRAY);
    EXPECT_EQ(back.m_header.m_planes, 3);
    EXPECT_EQ(back.m_pixels, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_DOUBLE_EQ(back.m_header.m_resolution, 72); // no resolution resource

    CPsdParts duotone;
    duotone.width = 2;
    duotone.height = 1;
    duotone.mode = 8;
    duotone.modeData = Bytes(30, 7); // the duotone's inks, not ours to use
    duotone.image = {9, 8};
    CMemoryImage gray;
    ASSERT_EQ(ReadPhotoshop(Write("duo.psd", BuildPsd(duotone)).c_str(), &gray), FILE_OK);
    EXPECT_EQ(gray.m_header.m_colorMode, COLOR_MODE_GRAY);
    EXPECT_EQ(gray.m_pixels, (Bytes{9, 8}));
}

TEST_F(PsdTest, SixteenBitChannelsAreCutToEightBitsRawAndPacked)
{
    // 3 x 1 RGB, 16 bits big-endian: red 0, 0x8080, 0xFFFF; green 0x0101 x 3; blue 0x7F80...
    const std::uint16_t red[3] = {0x0000, 0x8080, 0xFFFF};
    const std::uint16_t green[3] = {0x0101, 0x0101, 0x0101};
    const std::uint16_t blue[3] = {0x7F7F, 0x7F80, 0xFF00};
    const std::uint16_t* planes[3] = {red, green, blue};
    for (int compression : {0, 1})
    {
        CPsdParts p;
        p.channels = 3;
        p.width = 3;
        p.height = 1;
        p.depth = 16;
        p.mode = 3;
        p.compression = compression;
        Bytes rows[3];
        for (int c = 0; c < 3; ++c)
        {
            Bytes stored;
            for (int x = 0; x < 3; ++x)
                Be16(stored, planes[c][x]);
            if (compression == 0)
                rows[c] = stored;
            else
            {
                rows[c] = {0x05}; // six literal bytes
                Append(rows[c], stored);
            }
        }
        if (compression == 1)
            for (const Bytes& r : rows)
                Be16(p.image, static_cast<unsigned>(r.size()));
        for (const Bytes& r : rows)
            Append(p.image, r);
        CMemoryImage back;
        ASSERT_EQ(ReadPhotoshop(Write("sixteen.psd", BuildPsd(p)).c_str(), &back), FILE_OK)
            << compression;
        EXPECT_EQ(back.m_header.m_colorMode, COLOR_MODE_RGB);
        EXPECT_EQ(back.m_pixels, (Bytes{0, 128, 255, 1, 1, 1, 127, 127, 254})) << compression;
    }

    // ImageMagick's own 16-bit file, against its own reading of its merged image at 8 bits.
    if (std::system("command -v convert > /dev/null 2>&1") != 0)
        return;
    std::string made = Path("magick16.psd");
    std::string command = "convert -size 7x5 gradient:red-blue -depth 16 PSD:'" + made +
                          "' > /dev/null 2>&1 && convert '" + made + "[0]' -depth 8 rgb:'" +
                          Path("magick16.rgb") + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    CMemoryImage magick;
    ASSERT_EQ(ReadPhotoshop(made.c_str(), &magick), FILE_OK);
    ASSERT_EQ(magick.m_header.m_width, 7);
    ASSERT_EQ(magick.m_header.m_height, 5);
    Bytes expected = ReadFileBytes(Path("magick16.rgb"));
    ASSERT_EQ(expected.size(), 7u * 5 * 3);
    int worst = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            for (int c = 0; c < 3; ++c)
                worst =
                    std::max(worst, std::abs(magick.At(c, x, y) - expected[(y * 7 + x) * 3 + c]));
    EXPECT_LE(worst, 1);
}

TEST_F(PsdTest, FeaturesKilnDoesNotReadAreNamed)
{
    struct CNoted final : IImageSink
    {
        int BeginImage(const CImageHeader&) override { return FILE_OK; }
        int PutRow(int, int, const std::uint8_t*) override { return FILE_OK; }
        int PutRowInterlaced(int, int, const std::uint8_t*, int) override { return FILE_OK; }
        void NoteUnsupportedFeature(const char* feature) override { m_feature = feature; }
        std::string m_feature;
    };
    CPsdParts good;
    good.image = Bytes(6, 1);
    struct
    {
        const char* name;
        void (*change)(CPsdParts&);
        const char* feature;
    } cases[] = {
        {"psb", [](CPsdParts& p) { p.version = 2; }, "the large document format (PSB)"},
        {"bitmap", [](CPsdParts& p) { p.mode = 0; p.depth = 1; }, "bitmap (1-bit) mode"},
        {"lab", [](CPsdParts& p) { p.mode = 9; p.channels = 3; }, "Lab colour"},
        {"float", [](CPsdParts& p) { p.depth = 32; }, "32-bit channels"},
        {"zip", [](CPsdParts& p) { p.compression = 3; }, "ZIP compression"},
    };
    for (const auto& c : cases)
    {
        CPsdParts p = good;
        c.change(p);
        CNoted sink;
        EXPECT_EQ(ReadPhotoshop(Write(std::string(c.name) + ".psd", BuildPsd(p)).c_str(), &sink),
                  FILE_INVALID_FORMAT)
            << c.name;
        EXPECT_EQ(sink.m_feature, c.feature) << c.name;
    }
}

TEST_F(PsdTest, DamagedAndForeignFilesAreRefused)
{
    CPsdParts good;
    good.image = Bytes(6, 1);
    auto with = [&](void (*change)(CPsdParts&))
    {
        CPsdParts p = good;
        change(p);
        return BuildPsd(p);
    };
    Bytes badSignature = BuildPsd(good);
    badSignature[3] = 'X';
    Bytes resourcePastFile = BuildPsd(good);
    resourcePastFile[26 + 4 + 3] = 0x70; // resource section length
    struct
    {
        const char* name;
        Bytes bytes;
        int result;
    } cases[] = {
        {"signature", badSignature, FILE_INVALID_FORMAT},
        {"large_document", with([](CPsdParts& p) { p.version = 2; }), FILE_INVALID_FORMAT},
        {"thirty_two_bits", with([](CPsdParts& p) { p.depth = 32; }), FILE_INVALID_FORMAT},
        {"sixteen_bits_short", with([](CPsdParts& p) { p.depth = 16; }), FILE_CORRUPTED},
        {"depth_of_four", with([](CPsdParts& p) { p.depth = 4; }), FILE_INVALID_FORMAT},
        {"bitmap", with([](CPsdParts& p) { p.mode = 0; }), FILE_INVALID_FORMAT},
        {"lab", with([](CPsdParts& p) { p.mode = 9; }), FILE_INVALID_FORMAT},
        {"zip", with([](CPsdParts& p) { p.compression = 2; }), FILE_INVALID_FORMAT},
        {"zero_width", with([](CPsdParts& p) { p.width = 0; }), FILE_CORRUPTED},
        {"no_channels", with([](CPsdParts& p) { p.channels = 0; }), FILE_CORRUPTED},
        {"rgb_of_two", with([](CPsdParts& p) { p.mode = 3; p.channels = 2; }), FILE_CORRUPTED},
        {"short_table", with([](CPsdParts& p) { p.mode = 2; p.modeData = Bytes(767, 0); }),
         FILE_CORRUPTED},
        {"resource_past_file", resourcePastFile, FILE_CORRUPTED},
        {"bad_resource", with([](CPsdParts& p) { p.resources = Bytes(12, 'x'); }), FILE_CORRUPTED},
        {"resource_size_past_section",
         with([](CPsdParts& p) { p.resources = Resource(0x03ED, "", Bytes(16, 0)); p.resources[11] = 40; }),
         FILE_CORRUPTED},
        {"raw_short", with([](CPsdParts& p) { p.image.pop_back(); }), FILE_CORRUPTED},
        // Packed rows that would run past their row, or past the file.
        {"rle_overrun", with([](CPsdParts& p) { p.compression = 1; p.image = {0, 2, 0, 2, 0xFC, 1, 0xFE, 1}; }),
         FILE_CORRUPTED},
        {"rle_short_row", with([](CPsdParts& p) { p.compression = 1; p.image = {0, 2, 0, 2, 0xFF, 1, 0xFE, 1}; }),
         FILE_CORRUPTED},
        {"rle_count_past_file", with([](CPsdParts& p) { p.compression = 1; p.image = {0, 2, 0x7F, 0, 0xFE, 1, 0xFE, 1}; }),
         FILE_CORRUPTED},
        {"vast", with([](CPsdParts& p) { p.width = 300000; p.height = 300000; }), FILE_CORRUPTED},
    };
    for (const auto& c : cases)
    {
        CMemoryImage image;
        EXPECT_EQ(ReadPhotoshop(Write(std::string(c.name) + ".psd", c.bytes).c_str(), &image),
                  c.result)
            << c.name;
    }
    // Every cut of a written packed file ends in a result code.
    CMemoryImage image(COLOR_MODE_RGB, 9, 5, 4);
    FillPattern(image, true);
    CWriteOptions rle;
    rle.m_rle = 1;
    std::string path = Path("whole.psd");
    ASSERT_EQ(WritePhotoshop(path.c_str(), image.m_header, &image, rle), FILE_OK);
    Bytes whole = ReadFileBytes(path);
    for (std::size_t n = 0; n < whole.size(); n += 5)
    {
        CMemoryImage cut;
        int r = ReadPhotoshop(Write("cut.psd", kiln_test::Prefix(whole, n)).c_str(), &cut);
        EXPECT_TRUE(r == FILE_INVALID_FORMAT || r == FILE_CORRUPTED) << n << " " << r;
    }
}

} // namespace
