// The clipping path of an EPS file, as Ghostscript renders it.
#include "kiln/formats/eps_format.h"

#include "eps_test_support.h"
#include "prepress_test_support.h"

#include "kiln/document/path.h"
#include "kiln/document/path_collection.h"

#include <gtest/gtest.h>

namespace
{

using formats_test::CMemoryImage;
using formats_test::HaveGhostscript;
using formats_test::Le32;
using formats_test::Render;
using kiln_test::Bytes;
using kiln_test::ReadFileBytes;

using EpsClipTest = formats_test::CFormatFileTest;

TEST_F(EpsClipTest, ClippingPathMasksThePage)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    CMemoryImage image(COLOR_MODE_GRAY, 40, 20, 1);
    std::fill(image.m_pixels.begin(), image.m_pixels.end(), 0);
    CPathCollection clip;
    auto* left = new CPath;
    int i = 0;
    for (CRealPoint p : {CRealPoint(0, 0), CRealPoint(20, 0), CRealPoint(20, 20), CRealPoint(0, 20)})
        ASSERT_TRUE(left->AddAnchor(p, &i));
    left->SetClosed(1);
    ASSERT_TRUE(clip.AppendPath(left));
    CWriteOptions options;
    options.m_clipPath = &clip;
    std::string path = Path("clip.eps");
    ASSERT_EQ(WriteEps(path.c_str(), image.m_header, &image, options), FILE_OK);
    Bytes b = ReadFileBytes(path);
    std::string ps(b.begin() + 30, b.begin() + 30 + Le32(b, 8));
    EXPECT_NE(ps.find("/m {moveto} bind def\n/c {curveto} bind def\n/n {} bind def\n"
                      "/N {} bind def\nnewpath\n"),
              std::string::npos);
    EXPECT_NE(ps.find("{ flattenpath eoclip } stopped"), std::string::npos);
    CMemoryImage page = Render(path, COLOR_MODE_GRAY, Path("clip.pgm"));
    ASSERT_EQ(page.m_header.m_width, 40);
    for (int y = 3; y < 17; ++y)
    {
        EXPECT_EQ(page.At(0, 10, y), 0) << y;   // inside the path: the image
        EXPECT_EQ(page.At(0, 30, y), 255) << y; // outside: the page shows through
    }
}

TEST_F(EpsClipTest, TheClipChoiceDecidesWhetherThePathIsWritten)
{
    CMemoryImage image(COLOR_MODE_GRAY, 8, 8, 1);
    CPathCollection clip;
    auto* square = new CPath;
    int i = 0;
    for (CRealPoint p : {CRealPoint(1, 1), CRealPoint(6, 1), CRealPoint(6, 6)})
        ASSERT_TRUE(square->AddAnchor(p, &i));
    square->SetClosed(1);
    ASSERT_TRUE(clip.AppendPath(square));
    for (int chosen : {1, 0})
    {
        CWriteOptions options;
        options.m_clipPath = &clip;
        options.m_epsClip = chosen;
        std::string path = Path("choice.eps");
        ASSERT_EQ(WriteEps(path.c_str(), image.m_header, &image, options), FILE_OK);
        Bytes b = ReadFileBytes(path);
        std::string ps(b.begin() + 30, b.begin() + 30 + Le32(b, 8));
        EXPECT_EQ(ps.find("eoclip") != std::string::npos, chosen == 1) << chosen;
    }
}

} // namespace
