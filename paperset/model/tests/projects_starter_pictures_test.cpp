// The background pictures the starter paper styles name, as the build writes them beside the
// databases: each one, and each variant an envelope or card page looks for, is there, loads
// through the clipart reader without falling back to the stand-in and draws; the stand-in
// loads too; no two stocks look alike; and another program's reader takes the files.
#include "drawables_support.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/clipart.h"
#include "paperset/model/geometry.h"
#include "paperset/model/project.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "projects_test_support.h"

#include <win32_harness.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

using namespace projects_test;

namespace
{

const COLORREF WHITE = RGB(255, 255, 255);

std::string ProgramFolder()
{
    return PROJECT_BINARY_ROOT "/paperset";
}

// ".\backgrnd\beaver1.wmf" as a file of the program folder.
std::string FileOf(const CString& path)
{
    std::string name(static_cast<const char*>(path));
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (name.rfind("./", 0) == 0)
        name = name.substr(1);
    return ProgramFolder() + name;
}

// A variant's path, lower-cased by the model as a whole, back as the style names pictures.
CString InBackgroundFolder(const CFilename& variant)
{
    std::string path(static_cast<const char*>(variant.GetPath()));
    size_t slash = path.find_last_of("\\/");
    return CString((".\\backgrnd\\" + path.substr(slash + 1)).c_str());
}

class StarterPicturesTest : public ProjectsTest
{
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        // The program's own folders: the artwork folder is the program folder unless told.
        g_programDir = ProgramFolder().c_str();
        m_host.m_artwork = g_programDir;
    }

    // Every stock of every starter database, by its picture.
    std::map<std::string, CPaperStyle> Stocks()
    {
        std::map<std::string, CPaperStyle> stocks;
        for (const char* file : g_paperSourceFiles)
        {
            CPaperStyleDatabase db(&m_ui);
            EXPECT_TRUE(db.LoadPaperStyles(file)) << file;
            for (int i = 0; i < db.m_paperStyleCount; ++i)
            {
                const CPaperStyle* style = db.GetPaperStyle(i);
                if (style->ShortName != "No Paper Style")
                    stocks.try_emplace(std::string(static_cast<const char*>(style->Path1)), *style);
            }
        }
        return stocks;
    }

    // Opens the picture as the page does and checks that the stand-in was not needed.
    void ExpectLoads(const CString& path, const CDoubleRect& page)
    {
        SCOPED_TRACE(static_cast<const char*>(path));
        const size_t warnings = w32::HarnessMessageBoxLog().size();
        CClipart picture(path);
        EXPECT_EQ(w32::HarnessMessageBoxLog().size(), warnings);
        EXPECT_EQ(picture.m_kind, CLIPART_METAFILE);
        CString expected = path;
        expected.MakeLower();
        CString kept = picture.m_path;
        kept.MakeLower();
        EXPECT_EQ(kept, expected);
        EXPECT_NE(picture.GetFullPath(), HostMissingPicturePath());

        PlaceableMetafile mf;
        std::vector<BYTE> bytes = ReadBytes(FileOf(path));
        EXPECT_LT(bytes.size(), 8u * 1024);
        ASSERT_EQ(ReadPlaceableMetafile(bytes.data(), bytes.size(), mf), 0);
        // Sized to its page: the player stretches the box over the page's bounds.
        const double box = double(mf.right - mf.left) / double(mf.bottom - mf.top);
        EXPECT_NEAR(box, page.Width() / page.Height(), 0.01);
        // Drawn: more ink than one line across, the least a white stock's fine rules make.
        drawables_test::Canvas canvas(256, 256);
        PlayPlaceableMetafile(canvas.dc(), mf, CRect(0, 0, 256, 256), 0);
        EXPECT_GT(canvas.CountNot(WHITE), 256);
    }

    std::vector<COLORREF> Render(const std::string& file)
    {
        PlaceableMetafile mf;
        std::vector<BYTE> bytes = ReadBytes(file);
        EXPECT_EQ(ReadPlaceableMetafile(bytes.data(), bytes.size(), mf), 0) << file;
        drawables_test::Canvas canvas(120, 120);
        PlayPlaceableMetafile(canvas.dc(), mf, CRect(0, 0, 120, 120), 0);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                pixels.push_back(canvas.Pixel(x, y));
        return pixels;
    }
};

TEST_F(StarterPicturesTest, EveryStockPictureAndItsVariantsLoad)
{
    std::map<std::string, CPaperStyle> stocks = Stocks();
    ASSERT_GE(stocks.size(), 10u);
    for (auto& [path, style] : stocks)
    {
        SCOPED_TRACE(static_cast<const char*>(style.ShortName));
        ASSERT_EQ(path.rfind(".\\backgrnd\\", 0), 0u);
        // The variants are looked for beside the picture's full path, as a page draws it.
        const CString full = HostArtworkFolder() + style.Path1.Mid(1);
        if (style.ProjectType == PAPER_KIND_BUSINESS_CARD)
        {
            // The picture itself is the printable sheet; a card page draws the card variant.
            CPaperStyle sheet;
            sheet.SetDefaults(RUNTIME_CLASS(CBusinessCardPrintPrj));
            ExpectLoads(style.Path1, sheet.ps1);
            CFilename card =
                MakeBackgroundFileName(RUNTIME_CLASS(CBusinessCardProject), full, TRUE);
            EXPECT_EQ(std::string(card.GetPath()).find("nobcard"), std::string::npos);
            ExpectLoads(InBackgroundFolder(card), style.bs);
        }
        else
        {
            ExpectLoads(style.Path1, style.bs);
        }
        if (style.ProjectType == PAPER_KIND_PAPERSET)
        {
            // The envelope and card pages of a set have their own variants.
            CFilename envelope =
                MakeBackgroundFileName(RUNTIME_CLASS(CEnvelopeProject), full, TRUE);
            EXPECT_EQ(std::string(envelope.GetPath()).find("noenv"), std::string::npos);
            ExpectLoads(InBackgroundFolder(envelope), style.ps2);
            CFilename card =
                MakeBackgroundFileName(RUNTIME_CLASS(CBusinessCardProject), full, TRUE);
            EXPECT_EQ(std::string(card.GetPath()).find("nobcard"), std::string::npos);
            ExpectLoads(InBackgroundFolder(card), style.ps3);
        }
    }
    EXPECT_TRUE(m_ui.m_messages.empty());
}

TEST_F(StarterPicturesTest, TheStandInIsAGreyBoxWithACross)
{
    const size_t warnings = w32::HarnessMessageBoxLog().size();
    CClipart picture(HostMissingPicturePath());
    EXPECT_EQ(w32::HarnessMessageBoxLog().size(), warnings);
    EXPECT_EQ(picture.m_kind, CLIPART_METAFILE);
    PlaceableMetafile mf;
    std::vector<BYTE> bytes = ReadBytes(ProgramFolder() + "/notavail.wmf");
    ASSERT_EQ(ReadPlaceableMetafile(bytes.data(), bytes.size(), mf), 0);
    drawables_test::Canvas canvas(100, 100);
    PlayPlaceableMetafile(canvas.dc(), mf, CRect(0, 0, 100, 100), 0);
    // A rectangle drawn without an outline leaves its last row and column.
    EXPECT_GE(canvas.CountNot(WHITE), 99 * 99);
    const COLORREF box = canvas.Pixel(50, 20);
    const COLORREF cross = canvas.Pixel(50, 50);
    EXPECT_EQ(GetRValue(box), GetGValue(box));
    EXPECT_EQ(GetGValue(box), GetBValue(box));
    EXPECT_GT(GetRValue(box), 200);
    EXPECT_LT(GetRValue(cross), GetRValue(box));
    EXPECT_EQ(canvas.Pixel(20, 20), cross);
    EXPECT_EQ(canvas.Pixel(80, 20), cross);
}

// The stand-ins for a stock without its envelope or card picture, and the plain sheet the
// paper lists show for "No Paper Style", all open without a warning.
TEST_F(StarterPicturesTest, TheOtherStandInsOpen)
{
    for (const char* name : {"noenv.wmf", "nobcard.wmf", "nopaper.wmf"})
    {
        SCOPED_TRACE(name);
        const size_t warnings = w32::HarnessMessageBoxLog().size();
        CClipart picture((ProgramFolder() + "/" + name).c_str());
        EXPECT_EQ(w32::HarnessMessageBoxLog().size(), warnings);
        EXPECT_EQ(picture.m_kind, CLIPART_METAFILE);
    }
    // A card page of a stock without its card picture takes the card stand-in.
    CFilename card = MakeBackgroundFileName(RUNTIME_CLASS(CBusinessCardProject),
                                            (ProgramFolder() + "/backgrnd/nosuch.wmf").c_str(), TRUE);
    EXPECT_EQ(std::string(card.GetPath()), std::string(CFilename((ProgramFolder() + "/nobcard.wmf").c_str()).GetPath()));
    EXPECT_TRUE(IsExistingFile(card.GetPath()));
}

TEST_F(StarterPicturesTest, NoTwoStocksLookAlike)
{
    std::map<std::string, CPaperStyle> stocks = Stocks();
    std::vector<std::pair<std::string, std::vector<COLORREF>>> drawn;
    for (auto& entry : stocks)
        drawn.emplace_back(entry.first, Render(FileOf(entry.second.Path1)));
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_NE(drawn[i].second, drawn[j].second)
                << drawn[i].first << " and " << drawn[j].first;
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

// Whatever reader of placeable metafiles this machine has, other than ours: ImageMagick when
// it has its metafile delegate, else Pillow's metafile plugin (which reads the header and
// box, not the drawing).
TEST_F(StarterPicturesTest, AnotherReaderTakesThePictures)
{
    std::vector<std::string> files{ProgramFolder() + "/notavail.wmf"};
    for (auto& entry : Stocks())
        files.push_back(FileOf(entry.second.Path1));
    std::string list;
    for (const std::string& file : files)
        list += " '" + file + "'";

    std::string output;
    if (RunCommand("identify -list format 2>/dev/null | grep -E '^ *WMF\\*? +WMF +r'", output))
    {
        ASSERT_TRUE(RunCommand("identify -format '%m %w %h\\n'" + list + " 2>&1", output))
            << output;
        std::istringstream lines(output);
        for (const std::string& file : files)
        {
            std::string format;
            int width = 0, height = 0;
            lines >> format >> width >> height;
            EXPECT_EQ(format, "WMF") << file;
            EXPECT_GT(width, 0) << file;
            EXPECT_GT(height, 0) << file;
        }
        return;
    }
    const std::string script =
        "import sys\nfrom PIL import Image\nfor f in sys.argv[1:]:\n"
        "    im = Image.open(f)\n    b = im.info['wmf_bbox']\n"
        "    print(im.format, b[0], b[1], b[2], b[3], im.size[0], im.size[1])\n";
    if (!RunCommand("/usr/bin/python3 -c 'import PIL.WmfImagePlugin' 2>/dev/null", output))
        GTEST_SKIP() << "no program on this machine reads Windows metafiles";
    ASSERT_TRUE(RunCommand("/usr/bin/python3 -c \"" + script + "\"" + list + " 2>&1", output))
        << output;
    std::istringstream lines(output);
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        std::string format;
        int left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
        lines >> format >> left >> top >> right >> bottom >> width >> height;
        EXPECT_EQ(format, "WMF");
        std::vector<BYTE> bytes = ReadBytes(file);
        PlaceableMetafile mf;
        ASSERT_EQ(ReadPlaceableMetafile(bytes.data(), bytes.size(), mf), 0);
        EXPECT_EQ(left, mf.left);
        EXPECT_EQ(top, mf.top);
        EXPECT_EQ(right, mf.right);
        EXPECT_EQ(bottom, mf.bottom);
        // Its size at 72 dpi from our units per inch: the picture's size in inches.
        const int inch = bytes[14] | (bytes[15] << 8);
        EXPECT_EQ(width, (mf.right - mf.left) * 72 / inch);
        EXPECT_EQ(height, (mf.bottom - mf.top) * 72 / inch);
    }
}

} // namespace
