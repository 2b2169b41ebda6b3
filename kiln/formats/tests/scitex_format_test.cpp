// The Scitex CT reader and writer: round trips, files built here byte by byte from the published
// layout (inches and millimetres, every colour model), and damaged files.
#include "kiln/formats/scitex_format.h"

#include "prepress_test_support.h"
#include "kiln/testing/codec_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using formats_test::Append;
using formats_test::CMemoryImage;
using formats_test::FillPattern;
using kiln_test::Bytes;
using kiln_test::ReadFileBytes;

void PutText(Bytes& b, std::size_t at, const std::string& text)
{
    std::memcpy(b.data() + at, text.data(), text.size());
}

// The two blocks with the given parameters, then the rows.
Bytes BuildScitex(int units, int channels, int model, const std::string& heightUnits,
                  const std::string& widthUnits, const std::string& heightPixels,
                  const std::string& widthPixels, const Bytes& rows)
{
    Bytes b(2048, 0);
    std::fill(b.begin(), b.begin() + 80, ' ');
    PutText(b, 0, "test picture");
    PutText(b, 80, "CT");
    b[0x400] = static_cast<std::uint8_t>(units);
    b[0x401] = static_cast<std::uint8_t>(channels);
    b[0x402] = static_cast<std::uint8_t>(model >> 8);
    b[0x403] = static_cast<std::uint8_t>(model);
    PutText(b, 0x404, heightUnits);
    PutText(b, 0x412, widthUnits);
    PutText(b, 0x420, heightPixels);
    PutText(b, 0x42C, widthPixels);
    Append(b, rows);
    return b;
}

using ScitexTest = formats_test::CFormatFileTest;

TEST_F(ScitexTest, RoundTripsGrayAndCmyk)
{
    struct
    {
        const char* name;
        int mode;
        int planes;
        int width;
        double resolution;
        int unit;
    } cases[] = {
        {"gray_even", COLOR_MODE_GRAY, 1, 36, 300, RES_PER_INCH},
        {"gray_odd", COLOR_MODE_GRAY, 1, 37, 40, RES_PER_CM},
        {"cmyk_odd", COLOR_MODE_CMYK, 4, 1, 2400, RES_PER_INCH},
        {"cmyk", COLOR_MODE_CMYK, 4, 120, 118.1102, RES_PER_CM},
    };
    for (const auto& c : cases)
    {
        CMemoryImage image(c.mode, c.width, 9, c.planes);
        FillPattern(image, false);
        image.m_header.m_resolution = c.resolution;
        image.m_header.m_resolutionUnit = c.unit;
        std::string path = Path(std::string(c.name) + ".sct");
        ASSERT_EQ(WriteImageFile(FILE_FORMAT_SCITEX, path.c_str(), image.m_header, &image, {}),
                  FILE_OK)
            << c.name;
        Bytes file = ReadFileBytes(path);
        EXPECT_EQ(file.size(), 2048u + 9u * ((c.width + 1) & ~1) * c.planes) << c.name;
        // The size in inches for a resolution per inch, else in millimetres.
        EXPECT_EQ(file[0x400], c.unit == RES_PER_INCH ? 1 : 0) << c.name;
        CMemoryImage back;
        ASSERT_EQ(ReadImageFile(FILE_FORMAT_SCITEX, path.c_str(), &back), FILE_OK) << c.name;
        EXPECT_EQ(back.m_header.m_colorMode, c.mode) << c.name;
        EXPECT_EQ(back.m_header.m_width, c.width) << c.name;
        EXPECT_EQ(back.m_pixels, image.m_pixels) << c.name;
        EXPECT_EQ(back.m_header.m_resolutionUnit, c.unit) << c.name;
        EXPECT_NEAR(back.m_header.m_resolution, c.resolution, c.resolution * 1e-6) << c.name;
    }
}

TEST_F(ScitexTest, WriterLaysOutThePublishedHeader)
{
    CMemoryImage image(COLOR_MODE_CMYK, 150, 100, 4);
    image.m_header.m_resolution = 40; // 4 pixels a millimetre
    image.m_header.m_resolutionUnit = RES_PER_CM;
    std::string path = Path("header.sct");
    ASSERT_EQ(WriteScitex(path.c_str(), image.m_header, &image, {}), FILE_OK);
    Bytes b = ReadFileBytes(path);
    EXPECT_EQ(std::string(b.begin() + 80, b.begin() + 82), "CT");
    EXPECT_EQ(b[0x401], 4);
    EXPECT_EQ((b[0x402] << 8) | b[0x403], 15);
    EXPECT_EQ(std::string(b.begin() + 0x404, b.begin() + 0x412), "+.25000000e+02");
    EXPECT_EQ(std::string(b.begin() + 0x412, b.begin() + 0x420), "+.37500000e+02");
    EXPECT_EQ(std::string(b.begin() + 0x420, b.begin() + 0x42C), "+00000000100");
    EXPECT_EQ(std::string(b.begin() + 0x42C, b.begin() + 0x438), "+00000000150");
    EXPECT_EQ(b[2048], 255); // no ink is stored as 255
}

TEST_F(ScitexTest, HandBuiltFilesInEveryModel)
{
    // CMYK, 3 x 1 in inches: one separation row after another, each padded to 4 bytes.
    Bytes rows = {0, 128, 255, 0, 10, 20, 30, 0, 255, 255, 255, 0, 1, 2, 3, 0};
    CMemoryImage cmyk;
    ASSERT_EQ(ReadScitex(Write("cmyk.sct", BuildScitex(1, 4, 15, "+.10000000e+01",
                                                        "+.50000000e+00", "+00000000001",
                                                        "+00000000003", rows))
                             .c_str(),
                         &cmyk),
              FILE_OK);
    EXPECT_EQ(cmyk.m_header.m_colorMode, COLOR_MODE_CMYK);
    EXPECT_EQ(cmyk.m_header.m_resolutionUnit, RES_PER_INCH);
    EXPECT_DOUBLE_EQ(cmyk.m_header.m_resolution, 6); // 3 pixels over half an inch
    EXPECT_EQ(cmyk.m_pixels, (Bytes{255, 127, 0, 245, 235, 225, 0, 0, 0, 254, 253, 252}));

    // RGB and grey, read as they are; the size text as other writers space it.
    CMemoryImage rgb;
    ASSERT_EQ(ReadScitex(Write("rgb.sct", BuildScitex(0, 3, 7, "+.2540000e+02 ", "25.4",
                                                       "+00000000001", "          +2",
                                                       {1, 2, 3, 4, 5, 6}))
                             .c_str(),
                         &rgb),
              FILE_OK);
    EXPECT_EQ(rgb.m_header.m_colorMode, COLOR_MODE_RGB);
    EXPECT_EQ(rgb.m_pixels, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_NEAR(rgb.m_header.m_resolution, 2 / 2.54, 1e-9);

    // A physical size that cannot be read leaves the default resolution.
    CMemoryImage gray;
    ASSERT_EQ(ReadScitex(Write("gray.sct", BuildScitex(0, 1, 8, "??????????????", "garbage",
                                                        "+00000000001", "+00000000002",
                                                        {7, 8}))
                             .c_str(),
                         &gray),
              FILE_OK);
    EXPECT_EQ(gray.m_pixels, (Bytes{7, 8}));
    EXPECT_DOUBLE_EQ(gray.m_header.m_resolution, 72);
}

TEST_F(ScitexTest, DamagedAndForeignFilesAreRefused)
{
    auto gray = [](const std::string& h, const std::string& w, const Bytes& rows, int model = 8,
                   int channels = 1)
    { return BuildScitex(0, channels, model, "+.10000000e+01", "+.10000000e+01", h, w, rows); };
    Bytes noMarker = gray("+00000000001", "+00000000002", {1, 2});
    noMarker[81] = 'X';
    Bytes badUnits = gray("+00000000001", "+00000000002", {1, 2});
    badUnits[0x400] = 7;
    struct
    {
        const char* name;
        Bytes bytes;
        int result;
    } cases[] = {
        {"no_marker", noMarker, FILE_INVALID_FORMAT},
        {"control_only", kiln_test::Prefix(gray("+00000000001", "+00000000002", {}), 1024), FILE_CORRUPTED},
        {"model_lab", gray("+00000000001", "+00000000002", {1, 2}, 9), FILE_INVALID_FORMAT},
        {"cmyk_of_one", gray("+00000000001", "+00000000002", {1, 2}, 15), FILE_CORRUPTED},
        {"units", badUnits, FILE_CORRUPTED},
        {"height_text", gray("+0000000000x", "+00000000002", {1, 2}), FILE_CORRUPTED},
        {"negative", gray("-00000000001", "+00000000002", {1, 2}), FILE_CORRUPTED},
        {"zero", gray("+00000000000", "+00000000002", {1, 2}), FILE_CORRUPTED},
        {"vast", gray("+00000999999", "+00000999999", {1, 2}), FILE_CORRUPTED},
        {"beyond_any_side", gray("+99999999999", "+00000000002", {1, 2}), FILE_CORRUPTED},
        {"rows_short", gray("+00000000002", "+00000000002", {1, 2, 3}), FILE_CORRUPTED},
    };
    for (const auto& c : cases)
    {
        CMemoryImage image;
        EXPECT_EQ(ReadScitex(Write(std::string(c.name) + ".sct", c.bytes).c_str(), &image),
                  c.result)
            << c.name;
        EXPECT_EQ(image.m_rowsPut, 0) << c.name;
    }
    CMemoryImage rgb(COLOR_MODE_RGB, 4, 4, 3);
    EXPECT_EQ(WriteScitex(Path("rgb.sct").c_str(), rgb.m_header, &rgb, {}), FILE_INVALID_FORMAT);
}

} // namespace
