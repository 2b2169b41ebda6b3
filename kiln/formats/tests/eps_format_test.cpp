// The EPS and DCS writers and the EPS reader: pages rendered by Ghostscript compared with the
// image, round trips through the preview, the DCS plates, and damaged files.
#include "kiln/formats/eps_format.h"

#include "prepress_test_support.h"
#include "kiln/testing/codec_test_support.h"
#include "eps_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/save_image_dialog.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace
{

using formats_test::CMemoryImage;
using formats_test::FillPattern;
using kiln_test::Bytes;
using kiln_test::ReadFileBytes;
using formats_test::HaveGhostscript;
using formats_test::Le32;
using formats_test::MaxDifference;
using formats_test::Render;
using formats_test::RenderFirstPagePng;

using EpsTest = formats_test::CFormatFileTest;

struct CEpsCase
{
    const char* name;
    int mode;
    int planes;
    int binary;
    int preview;
};

const CEpsCase EPS_CASES[] = {
    {"gray_binary", COLOR_MODE_GRAY, 1, 1, 1}, {"gray_hex", COLOR_MODE_GRAY, 1, 0, 0},
    {"rgb_binary", COLOR_MODE_RGB, 3, 1, 0},   {"rgb_hex", COLOR_MODE_RGB, 3, 0, 1},
    {"cmyk_binary", COLOR_MODE_CMYK, 4, 1, 1}, {"cmyk_hex", COLOR_MODE_CMYK, 4, 0, 0},
};

TEST_F(EpsTest, GhostscriptRendersTheImage)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    for (const CEpsCase& c : EPS_CASES)
    {
        CMemoryImage image(c.mode, 53, 21, c.planes);
        FillPattern(image, false);
        CWriteOptions options;
        options.m_epsBinary = c.binary;
        options.m_epsPreview = c.preview;
        std::string path = Path(std::string(c.name) + ".eps");
        ASSERT_EQ(WriteImageFile(FILE_FORMAT_EPS, path.c_str(), image.m_header, &image, options),
                  FILE_OK)
            << c.name;
        CMemoryImage page = Render(path, c.mode, Path(std::string(c.name) + ".pnm"));
        EXPECT_EQ(page.m_header.m_width, 53) << c.name;
        EXPECT_EQ(page.m_header.m_height, 21) << c.name;
        EXPECT_LE(MaxDifference(page, image), 1) << c.name;
    }
}

TEST_F(EpsTest, WritesTheDosHeaderAndReadsBackThroughThePreview)
{
    for (const CEpsCase& c : EPS_CASES)
    {
        CMemoryImage image(c.mode, 40, 7, c.planes + 1); // the extra channel is left out
        FillPattern(image, true);
        image.m_header.m_resolution = 118.11;
        image.m_header.m_resolutionUnit = RES_PER_CM;
        CWriteOptions options;
        options.m_epsBinary = c.binary;
        options.m_epsPreview = c.preview;
        std::string path = Path(std::string(c.name) + ".eps");
        ASSERT_EQ(WriteEps(path.c_str(), image.m_header, &image, options), FILE_OK) << c.name;
        Bytes b = ReadFileBytes(path);
        ASSERT_GT(b.size(), 30u);
        EXPECT_EQ(Le32(b, 0), 0xC6D3D0C5u) << c.name;
        EXPECT_EQ(Le32(b, 4), 30u) << c.name;
        std::string ps(b.begin() + 30, b.begin() + 30 + Le32(b, 8));
        EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << c.name;
        EXPECT_NE(ps.find("%%BoundingBox: 0 0 10 2\n"), std::string::npos) << c.name; // 300 dpi
        EXPECT_EQ(ps.substr(ps.size() - 6), "%%EOF\n") << c.name;
        EXPECT_EQ(b[28], 0xFF);
        EXPECT_EQ(b[29], 0xFF);
        CMemoryImage back;
        if (!c.preview)
        {
            EXPECT_EQ(Le32(b, 20), 0u);
            EXPECT_EQ(ReadImageFile(FILE_FORMAT_EPS, path.c_str(), &back), FILE_INVALID_FORMAT);
            continue;
        }
        EXPECT_EQ(Le32(b, 20), 30 + Le32(b, 8)) << c.name;
        EXPECT_EQ(Le32(b, 20) + Le32(b, 24), b.size()) << c.name;
        ASSERT_EQ(ReadImageFile(FILE_FORMAT_EPS, path.c_str(), &back), FILE_OK) << c.name;
        EXPECT_EQ(back.m_header.m_colorMode, c.mode) << c.name;
        EXPECT_EQ(back.m_header.m_planes, c.planes) << c.name;
        CMemoryImage expected(c.mode, 40, 7, c.planes);
        for (int ch = 0; ch < c.planes; ++ch)
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 40; ++x)
                    expected.At(ch, x, y) = image.At(ch, x, y);
        EXPECT_EQ(back.m_pixels, expected.m_pixels) << c.name;
    }
}

TEST_F(EpsTest, DcsHoldsTheCompositeAndTheProcessPlates)
{
    CMemoryImage image(COLOR_MODE_CMYK, 30, 9, 4);
    FillPattern(image, false);
    std::string path = Path("plates.dcs");
    CWriteOptions options;
    options.m_epsPreview = 0;
    ASSERT_EQ(WriteImageFile(FILE_FORMAT_DCS, path.c_str(), image.m_header, &image, options),
              FILE_OK);
    Bytes b = ReadFileBytes(path);
    std::string text(b.begin(), b.end());
    EXPECT_NE(text.find("%%DocumentProcessColors: Cyan Magenta Yellow Black\n"), std::string::npos);
    const char* names[4] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (int p = 0; p < 4; ++p)
    {
        std::string key = std::string("%%PlateFile: (") + names[p] + ") EPS #";
        std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << names[p];
        long long offset = std::atoll(text.c_str() + at + key.size());
        long long length = std::atoll(text.c_str() + at + key.size() + 11);
        ASSERT_GT(length, 0) << names[p];
        ASSERT_LE(static_cast<std::size_t>(offset + length), b.size()) << names[p];
        std::string plate = text.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        EXPECT_EQ(plate.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << names[p];
        EXPECT_NE(plate.find(std::string("%%Title: (") + names[p] + ")"), std::string::npos);
        if (!HaveGhostscript())
            continue;
        std::string platePath = Write(std::string(names[p]) + ".eps", Bytes(plate.begin(), plate.end()));
        CMemoryImage page = Render(platePath, COLOR_MODE_GRAY, Path(std::string(names[p]) + ".pgm"));
        CMemoryImage expected(COLOR_MODE_GRAY, 30, 9, 1);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 30; ++x)
                expected.At(0, x, y) = static_cast<std::uint8_t>(255 - image.At(p, x, y));
        EXPECT_LE(MaxDifference(page, expected), 1) << names[p];
    }
    CMemoryImage rgb(COLOR_MODE_RGB, 4, 4, 3);
    EXPECT_EQ(WriteDcs(Path("rgb.dcs").c_str(), rgb.m_header, &rgb, {}), FILE_INVALID_FORMAT);
}

TEST_F(EpsTest, DcsCompositeStaysWholeBesideItsPlatesAndPreview)
{
    CMemoryImage image(COLOR_MODE_CMYK, 30, 9, 4);
    FillPattern(image, false);
    std::string epsPath = Path("same.eps");
    ASSERT_EQ(WriteEps(epsPath.c_str(), image.m_header, &image, {}), FILE_OK);
    for (int preview : {0, 1})
    {
        SCOPED_TRACE(preview ? "with preview" : "without preview");
        CWriteOptions options;
        options.m_epsPreview = preview;
        std::string path = Path(preview ? "preview.dcs" : "plain.dcs");
        ASSERT_EQ(WriteImageFile(FILE_FORMAT_DCS, path.c_str(), image.m_header, &image, options),
                  FILE_OK);
        Bytes b = ReadFileBytes(path);
        ASSERT_GT(b.size(), 30u);
        const std::uint32_t psLength = Le32(b, 8);
        ASSERT_LE(30 + psLength, b.size());
        std::string ps(b.begin() + 30, b.begin() + 30 + psLength);
        // The composite, then the four plates, all inside the PostScript section.
        EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
        EXPECT_NE(ps.find("%%Title: (composite)"), std::string::npos);
        EXPECT_NE(ps.find("false 4 colorimage"), std::string::npos);
        std::size_t black = ps.find("%%PlateFile: (Black) EPS #");
        ASSERT_NE(black, std::string::npos);
        long long blackAt = std::atoll(ps.c_str() + black + 26);
        long long blackLength = std::atoll(ps.c_str() + black + 37);
        EXPECT_EQ(static_cast<std::uint64_t>(blackAt + blackLength), 30u + psLength);
        EXPECT_EQ(ps.substr(ps.size() - 6), "%%EOF\n");
        if (preview)
        {
            EXPECT_EQ(Le32(b, 20), 30 + psLength);
            EXPECT_EQ(Le32(b, 20) + Le32(b, 24), b.size());
            CMemoryImage back;
            ASSERT_EQ(ReadImageFile(FILE_FORMAT_EPS, path.c_str(), &back), FILE_OK);
            EXPECT_EQ(back.m_pixels, image.m_pixels);
        }
        else
            EXPECT_EQ(b.size(), 30 + psLength);
        if (!HaveGhostscript())
            continue;
        // Ghostscript's first page is the composite: the inks as written, and in RGB the same
        // page as the plain EPS of the image gives.
        CMemoryImage inks = Render(path, COLOR_MODE_CMYK, Path("composite.pam"));
        EXPECT_EQ(inks.m_header.m_width, 30);
        EXPECT_LE(MaxDifference(inks, image), 1);
        CMemoryImage page = RenderFirstPagePng(path, Path("composite.png"));
        CMemoryImage expected = RenderFirstPagePng(epsPath, Path("same.png"));
        ASSERT_EQ(page.m_header.m_width, 30);
        ASSERT_EQ(page.m_header.m_height, 9);
        EXPECT_EQ(page.m_pixels, expected.m_pixels);
        int distinct = 0;
        for (int x = 1; x < 30; ++x)
            distinct += page.At(0, x, 4) != page.At(0, x - 1, 4);
        EXPECT_GT(distinct, 10) << "a page of one colour is not the image";
    }
}

TEST(EpsFormatChoice, DcsIsOfferedForCmykOnly)
{
    EXPECT_EQ(FormatSupportsImage(FILE_FORMAT_DCS, COLOR_MODE_CMYK, 4, 0), 1);
    EXPECT_EQ(FormatSupportsImage(FILE_FORMAT_DCS, COLOR_MODE_RGB, 3, 0), 0);
    EXPECT_EQ(FormatSupportsImage(FILE_FORMAT_EPS, COLOR_MODE_GRAY, 1, 0), 1);
    EXPECT_EQ(FormatSupportsImage(FILE_FORMAT_EPS, COLOR_MODE_INDEXED, 1, 0), 0);
    for (int mode : {COLOR_MODE_CMYK, COLOR_MODE_RGB})
    {
        CSaveOptions options;
        options.m_colorMode = mode;
        options.m_channelCount = mode == COLOR_MODE_CMYK ? 4 : 3;
        int formats[32];
        int n = ListSaveImageFormats(options, formats, 32);
        EXPECT_EQ(std::count(formats, formats + n, FILE_FORMAT_DCS), mode == COLOR_MODE_CMYK ? 1 : 0);
        EXPECT_EQ(std::count(formats, formats + n, FILE_FORMAT_EPS), 1);
    }
}

TEST_F(EpsTest, DamagedFilesAreRefused)
{
    CMemoryImage image(COLOR_MODE_RGB, 12, 5, 3);
    FillPattern(image, false);
    std::string good = Path("good.eps");
    ASSERT_EQ(WriteEps(good.c_str(), image.m_header, &image, {}), FILE_OK);
    const Bytes file = ReadFileBytes(good);
    auto put = [](Bytes b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    Bytes notEps = file;
    notEps[0] = '%';
    const std::uint32_t tiffAt = Le32(file, 20);
    struct
    {
        const char* name;
        Bytes bytes;
        int expected;
    } cases[] = {
        {"not_eps", notEps, FILE_INVALID_FORMAT},
        {"short", Bytes(file.begin(), file.begin() + 20), FILE_INVALID_FORMAT},
        {"no_preview", put(put(file, 20, 0), 24, 0), FILE_INVALID_FORMAT},
        {"preview_past_end", put(file, 24, static_cast<std::uint32_t>(file.size())), FILE_CORRUPTED},
        {"preview_in_header", put(file, 20, 4), FILE_CORRUPTED},
        {"offset_wraps", put(file, 20, 0xFFFFFFF0u), FILE_CORRUPTED},
        {"preview_cut", put(Bytes(file.begin(), file.begin() + tiffAt + 40), 24, 40), FILE_CORRUPTED},
    };
    for (const auto& c : cases)
    {
        CMemoryImage back;
        int r = ReadEps(Write(std::string(c.name) + ".eps", c.bytes).c_str(), &back);
        if (c.expected == FILE_CORRUPTED)
            EXPECT_LT(r, 0) << c.name;
        else
            EXPECT_EQ(r, c.expected) << c.name;
        EXPECT_EQ(back.m_rowsPut, 0) << c.name;
    }
}

} // namespace
