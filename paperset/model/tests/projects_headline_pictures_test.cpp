// The pictures of the built-in headline shapes, as the build writes them into the program
// folder: each row's picture is there under the name the Shape Text page gives it, opens
// through the clipart reader without falling back to the stand-in, draws a dark shape on
// white, differs from every other shape's, and another program's reader takes it.
#include "drawables_support.h"
#include "paperset/model/clipart.h"
#include "paperset/model/filename.h"
#include "paperset/model/geometry.h"
#include "paperset/model/headline.h"
#include "projects_test_support.h"

#include <lead.h>
#include <win32_harness.h>

#include <cstdio>
#include <sstream>

using namespace projects_test;

namespace
{

const COLORREF WHITE = RGB(255, 255, 255);
const int WIDTH = 160;
const int HEIGHT = 64;

std::string ProgramFolder()
{
    return PROJECT_BINARY_ROOT "/paperset";
}

// "Head0.bmp": the row's first field, as the page names its list items.
std::string PictureName(int row)
{
    std::string text = GetBuiltInHeadlineShape(row);
    return text.substr(0, text.find(';')) + ".bmp";
}

std::string FileOf(int row)
{
    return ProgramFolder() + "/" + PictureName(row);
}

class HeadlinePicturesTest : public ProjectsTest
{
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        g_programDir = ProgramFolder().c_str();
        m_host.m_artwork = g_programDir;
        SetWin4Look(TRUE);
    }

    // The path as the list asks for it: joined with a backslash, expanded, then lower-cased
    // by the clipart reader.
    static CString ListPath(int row)
    {
        return CFilename(g_programDir + "\\" + PictureName(row).c_str()).GetPath();
    }

    // The picture painted into an item-sized canvas the way the list paints it.
    static std::vector<COLORREF> Paint(const CString& path)
    {
        drawables_test::Canvas canvas(WIDTH, HEIGHT);
        CClipart picture(path);
        picture.SetOutputRect(CDoubleRect(0, 0, WIDTH, HEIGHT));
        CDrawContext context(canvas.dc(), FALSE);
        picture.Draw(&context);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                pixels.push_back(canvas.Pixel(x, y));
        return pixels;
    }
};

TEST_F(HeadlinePicturesTest, EveryBuiltInShapeHasItsPicture)
{
    for (int row = 0; row < BUILT_IN_HEADLINE_SHAPES; ++row)
    {
        SCOPED_TRACE(PictureName(row));
        EXPECT_EQ(PictureName(row), "Head" + std::to_string(row) + ".bmp");
        const CString path = ListPath(row);
        ASSERT_TRUE(IsExistingFile(path));

        const size_t warnings = w32::HarnessMessageBoxLog().size();
        CClipart picture(path);
        EXPECT_EQ(w32::HarnessMessageBoxLog().size(), warnings);
        EXPECT_EQ(picture.m_kind, CLIPART_RASTER);
        EXPECT_NE(picture.GetFullPath(), HostMissingPicturePath());

        LEADFILEINFO info = {};
        ASSERT_EQ(LeadFileInfo(path, &info), LEAD_SUCCESS);
        EXPECT_EQ(info.format, LEAD_FORMAT_BMP);
        EXPECT_EQ(info.width, WIDTH);
        EXPECT_EQ(info.height, HEIGHT);
        EXPECT_EQ(info.bitsPerPixel, 24);
        EXPECT_TRUE(IsLoadablePicture(path));

        // Uncompressed: the pixels take the rest of the file, three bytes each.
        std::vector<BYTE> bytes = ReadBytes(FileOf(row));
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[30] | (bytes[31] << 8), BI_RGB);
        const size_t offset = bytes[10] | (bytes[11] << 8);
        EXPECT_EQ(bytes.size() - offset, size_t(WIDTH) * 3 * HEIGHT);
    }
    EXPECT_TRUE(m_ui.m_messages.empty());
}

TEST_F(HeadlinePicturesTest, EachPictureIsADarkShapeOnWhite)
{
    for (int row = 0; row < BUILT_IN_HEADLINE_SHAPES; ++row)
    {
        SCOPED_TRACE(PictureName(row));
        std::vector<COLORREF> pixels = Paint(ListPath(row));
        int white = 0, dark = 0;
        for (COLORREF c : pixels)
        {
            if (c == WHITE)
                ++white;
            if (GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96)
                ++dark;
        }
        // A word across the item: plenty of ink, more paper, and white corners where the
        // stand-in's grey box would be.
        EXPECT_GT(dark, WIDTH * HEIGHT / 20);
        EXPECT_GT(white, WIDTH * HEIGHT / 3);
        EXPECT_EQ(pixels.front(), WHITE);
        EXPECT_EQ(pixels.back(), WHITE);
        // Grey levels only: black ink on white paper.
        for (COLORREF c : pixels)
        {
            ASSERT_EQ(GetRValue(c), GetGValue(c));
            ASSERT_EQ(GetGValue(c), GetBValue(c));
        }
    }
}

TEST_F(HeadlinePicturesTest, NoTwoShapesLookAlike)
{
    std::vector<std::vector<COLORREF>> painted;
    for (int row = 0; row < BUILT_IN_HEADLINE_SHAPES; ++row)
        painted.push_back(Paint(ListPath(row)));
    for (size_t i = 0; i < painted.size(); ++i)
        for (size_t j = i + 1; j < painted.size(); ++j)
        {
            int differing = 0;
            for (size_t k = 0; k < painted[i].size(); ++k)
                if (painted[i][k] != painted[j][k])
                    ++differing;
            EXPECT_GT(differing, WIDTH * HEIGHT / 50)
                << PictureName(int(i)) << " and " << PictureName(int(j));
        }
}

// Output of a command, and whether it ran and ended well.
bool RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, n);
    return pclose(pipe) == 0;
}

TEST_F(HeadlinePicturesTest, AnotherReaderTakesThePictures)
{
    std::string output;
    if (!RunCommand("command -v identify >/dev/null 2>&1", output))
        GTEST_SKIP() << "ImageMagick's identify is not on this machine";
    std::string list;
    for (int row = 0; row < BUILT_IN_HEADLINE_SHAPES; ++row)
        list += " '" + FileOf(row) + "'";
    ASSERT_TRUE(RunCommand("identify -format '%m %w %h\\n'" + list + " 2>&1", output)) << output;
    std::istringstream lines(output);
    for (int row = 0; row < BUILT_IN_HEADLINE_SHAPES; ++row)
    {
        std::string format;
        int width = 0, height = 0;
        lines >> format >> width >> height;
        EXPECT_EQ(format, "BMP") << PictureName(row);
        EXPECT_EQ(width, WIDTH) << PictureName(row);
        EXPECT_EQ(height, HEIGHT) << PictureName(row);
    }
}

} // namespace
