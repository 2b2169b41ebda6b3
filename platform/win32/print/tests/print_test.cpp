// Printer DCs and print jobs: the page geometry a printer reports, two pages printed to PDF and
// read back page by page against the same drawing made on a memory DC, the job states, and a
// real CUPS queue where the machine has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <win32.h>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/print/pdf_writer.h"
#include "platform/win32/print/printers.h"
#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/pdf_pages.h"
#include "platform/win32/testing/scratch_folder.h"

using namespace w32;

namespace
{

using w32test::HavePdftoppm;
using w32test::PdfPageImage;
using w32test::RenderPdfPages;

DEVMODEA PrinterSetUp(short paper, short orientation, int dpi)
{
    DEVMODEA dm;
    DefaultDevMode(PDF_PRINTER_NAME, &dm);
    dm.dmPaperSize = paper;
    dm.dmOrientation = orientation;
    dm.dmPrintQuality = static_cast<short>(dpi);
    dm.dmYResolution = static_cast<short>(dpi);
    return dm;
}

// What each test page shows: a frame, filled shapes and a line of text, different per page.
void DrawTestPage(HDC dc, int width, int height, int page, int dpi)
{
    HBRUSH fill = CreateSolidBrush(page == 1 ? RGB(200, 30, 30) : RGB(20, 90, 200));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, 10, 10, width - 10, height - 10);
    Ellipse(dc, width / 4, height / 4, width * 3 / 4, height / 2 + page * 20);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(fill);
    DeleteObject(pen);
    HFONT font = CreateFontA(-(12 * dpi / 72), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                             0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    std::string text = "Page " + std::to_string(page);
    TextOutA(dc, 40, height - 80, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

class PrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallPrinting();
        ResetPrintJobLog();
        SetPrintFileQuery(nullptr);
        ASSERT_FALSE(m_scratch.Path().empty());
    }
    std::string Scratch(const std::string& name) const { return m_scratch / name; }

    w32test::CScratchFolder m_scratch{"print"};
};

TEST_F(PrintTest, PrintToPdfIsAlwaysThereAndDefaultWithoutQueues)
{
    std::vector<PrinterInfo> printers = EnumeratePrinters();
    ASSERT_FALSE(printers.empty());
    int defaults = 0;
    bool pdf = false;
    for (const PrinterInfo& p : printers)
    {
        defaults += p.m_isDefault;
        pdf = pdf || (p.m_isPdf && p.m_name == "Print to PDF");
    }
    EXPECT_TRUE(pdf);
    EXPECT_EQ(defaults, 1);
    if (printers.size() == 1)
    {
        EXPECT_TRUE(DefaultPrinter().m_isPdf);
    }
}

TEST_F(PrintTest, PrinterDcReportsThePageAtItsResolution)
{
    struct Case
    {
        short paper;
        short orientation;
        int dpi;
        int physW, physH;
    };
    const Case cases[] = {
        {DMPAPER_LETTER, DMORIENT_PORTRAIT, 300, 2550, 3300},
        {DMPAPER_LETTER, DMORIENT_LANDSCAPE, 100, 1100, 850},
        {DMPAPER_A4, DMORIENT_PORTRAIT, 150, 1240, 1754},
        {DMPAPER_ENV_10, DMORIENT_LANDSCAPE, 75, 713, 309},
    };
    for (const Case& c : cases)
    {
        DEVMODEA dm = PrinterSetUp(c.paper, c.orientation, c.dpi);
        HDC dc = CreateDCA("WINSPOOL", "print to pdf", nullptr, &dm);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physW);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physH);
        int off = c.dpi / 4;
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), off);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), off);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.physW - 2 * off);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.physH - 2 * off);
        int caps = GetDeviceCaps(dc, RASTERCAPS);
        EXPECT_EQ(caps & (RC_BITBLT | RC_STRETCHDIB), RC_BITBLT | RC_STRETCHDIB);
        POINT offset{-1, -1};
        EXPECT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
        EXPECT_EQ(offset.x, off);
        EXPECT_EQ(offset.y, off);
        int query = GETPRINTINGOFFSET;
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof(int), reinterpret_cast<LPCSTR>(&query), nullptr), 1);
        query = 9999;
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof(int), reinterpret_cast<LPCSTR>(&query), nullptr), 0);
        EXPECT_TRUE(DeleteDC(dc));
    }
    EXPECT_EQ(CreateDCA("WINSPOOL", "No Such Printer", nullptr, nullptr), nullptr);
    // The screen DC answers as the screen still.
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    POINT none{};
    EXPECT_EQ(Escape(screen, GETPRINTINGOFFSET, 0, nullptr, &none), 0);
    DeleteDC(screen);
}

TEST_F(PrintTest, APdfPrintedOverALinkedFileKeepsTheLinkAndAReadOnlyOneStays)
{
    DEVMODEA dm = PrinterSetUp(DMPAPER_LETTER, DMORIENT_PORTRAIT, 50);
    std::string real = Scratch("real.pdf");
    std::string link = Scratch("link.pdf");
    ASSERT_TRUE(w32test::WriteFileText(real, "the previous file"));
    ASSERT_EQ(symlink("real.pdf", link.c_str()), 0);
    for (const std::string& target : {link, real})
    {
        HDC dc = CreateDCA(nullptr, PDF_PRINTER_NAME, nullptr, &dm);
        ASSERT_NE(dc, nullptr);
        DOCINFOA doc{sizeof(DOCINFOA), "Linked", target.c_str(), nullptr, 0};
        const bool locked = target == real;
        if (locked)
        {
            ASSERT_EQ(chmod(real.c_str(), 0444), 0);
        }
        const std::string before = w32test::ReadFileText(real);
        if (locked)
        {
            EXPECT_LE(StartDocA(dc, &doc), 0);
            EXPECT_EQ(w32test::ReadFileText(real), before);
        }
        else
        {
            ASSERT_GT(StartDocA(dc, &doc), 0);
            ASSERT_GT(StartPage(dc), 0);
            ASSERT_GT(EndPage(dc), 0);
            ASSERT_GT(EndDoc(dc), 0);
            struct stat st;
            ASSERT_EQ(lstat(link.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            EXPECT_EQ(w32test::ReadFileText(real).compare(0, 5, "%PDF-"), 0);
            if (std::system("command -v pdfinfo > /dev/null 2>&1") == 0)
            {
                EXPECT_EQ(std::system(("pdfinfo '" + real + "' > /dev/null 2>&1").c_str()), 0);
            }
        }
        DeleteDC(dc);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_scratch.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(PrintTest, TwoPagesPrintedToPdfReadBackAsTheGdiDrawing)
{
    if (!HavePdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const int dpi = 100;
    DEVMODEA dm = PrinterSetUp(DMPAPER_LETTER, DMORIENT_PORTRAIT, dpi);
    HDC dc = CreateDCA(nullptr, PDF_PRINTER_NAME, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    int width = GetDeviceCaps(dc, HORZRES);
    int height = GetDeviceCaps(dc, VERTRES);
    int offX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    int offY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    std::string pdf = Scratch("two pages.pdf");
    DOCINFOA doc{sizeof(DOCINFOA), "Two pages \xC3\xA9t\xC3\xA9", pdf.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    for (int page = 1; page <= 2; ++page)
    {
        ASSERT_GT(StartPage(dc), 0);
        DrawTestPage(dc, width, height, page, GetDeviceCaps(dc, LOGPIXELSY));
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    ASSERT_EQ(PrintJobLog().size(), 1u);
    EXPECT_EQ(PrintJobLog()[0].m_pages, 2);
    EXPECT_EQ(PrintJobLog()[0].m_pdfPath, pdf);
    DeleteDC(dc);

    std::vector<PdfPageImage> pages = RenderPdfPages(pdf, dpi);
    ASSERT_EQ(pages.size(), 2u);
    for (int page = 1; page <= 2; ++page)
    {
        const PdfPageImage& got = pages[page - 1];
        ASSERT_EQ(got.m_width, 850);
        ASSERT_EQ(got.m_height, 1100);
        HDC mem = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(mem, bitmap);
        PatBlt(mem, 0, 0, width, height, WHITENESS);
        DrawTestPage(mem, width, height, page, dpi);
        // The renderer resamples the page image, moving edges by up to a pixel and dark tones
        // by a few steps; each pixel must match the drawing at its place or next to it.
        std::vector<unsigned> expected(static_cast<size_t>(got.m_width) * got.m_height, 0xFFFFFFu);
        const Surface* drawn = BitmapSurface(bitmap);
        ASSERT_NE(drawn, nullptr);
        for (int y = 0; y < height && y + offY < got.m_height; ++y)
            for (int x = 0; x < width && x + offX < got.m_width; ++x)
                expected[static_cast<size_t>(y + offY) * got.m_width + x + offX] = drawn->Row(y)[x];
        auto expectedAt = [&](int x, int y) { return expected[static_cast<size_t>(y) * got.m_width + x]; };
        long differ = 0;
        for (int y = 0; y < got.m_height; ++y)
            for (int x = 0; x < got.m_width; ++x)
            {
                // A resampled pixel mixes its neighbours: each channel lies within theirs.
                unsigned pixel = got.Pixel(x, y);
                int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        unsigned e = expectedAt(std::clamp(x + dx, 0, got.m_width - 1),
                                                std::clamp(y + dy, 0, got.m_height - 1));
                        for (int c = 0; c < 3; ++c)
                        {
                            int v = (e >> (c * 8)) & 0xFF;
                            low[c] = std::min(low[c], v);
                            high[c] = std::max(high[c], v);
                        }
                    }
                bool near = true;
                for (int c = 0; c < 3; ++c)
                {
                    int v = (pixel >> (c * 8)) & 0xFF;
                    near = near && v >= low[c] - 24 && v <= high[c] + 24;
                }
                if (!near)
                {
                    if (differ < 8)
                        std::printf("diff at %d,%d got %06x\n", x, y, pixel);
                    ++differ;
                }
            }
        EXPECT_EQ(differ, 0) << "page " << page;
        SelectObject(mem, old);
        DeleteObject(bitmap);
        DeleteDC(mem);
    }
}

TEST_F(PrintTest, JobStatesAndAbortLeaveNoFile)
{
    DEVMODEA dm = PrinterSetUp(DMPAPER_LETTER, DMORIENT_PORTRAIT, 75);
    HDC dc = CreateDCA(nullptr, PDF_PRINTER_NAME, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    // No output file and no one to ask: the job cannot start.
    DOCINFOA unnamed{sizeof(DOCINFOA), "x", nullptr, nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &unnamed), SP_ERROR);
    // The query names the file; Cancel in it fails the job.
    std::string asked = Scratch("asked.pdf");
    SetPrintFileQuery([&](HDC, const char* name, std::string& path)
                      {
                          EXPECT_STREQ(name, "x");
                          path = asked;
                          return true;
                      });
    ASSERT_GT(StartDocA(dc, &unnamed), 0);
    EXPECT_EQ(StartDocA(dc, &unnamed), SP_ERROR); // one job at a time
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    ASSERT_GT(EndDoc(dc), 0); // ends the open page
    struct stat st{};
    EXPECT_EQ(stat(asked.c_str(), &st), 0);
    EXPECT_EQ(PrintJobLog().back().m_pages, 1);

    std::string aborted = Scratch("aborted.pdf");
    DOCINFOA named{sizeof(DOCINFOA), "y", aborted.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &named), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(AbortDoc(dc), 0);
    EXPECT_NE(stat(aborted.c_str(), &st), 0);

    // An abort procedure that says stop ends the job at the page's end.
    SetAbortProc(dc, [](HDC, int) -> BOOL { return FALSE; });
    ASSERT_GT(StartDocA(dc, &named), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_NE(stat(aborted.c_str(), &st), 0);

    // A folder that does not exist cannot take the file.
    DOCINFOA nowhere{sizeof(DOCINFOA), "z", "/nonexistent-folder/x.pdf", nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &nowhere), SP_ERROR);
    DeleteDC(dc);
}

TEST_F(PrintTest, DeletingTheDcMidJobLeavesNoFile)
{
    DEVMODEA dm = PrinterSetUp(DMPAPER_A5, DMORIENT_PORTRAIT, 75);
    HDC dc = CreateDCA(nullptr, PDF_PRINTER_NAME, nullptr, &dm);
    std::string path = Scratch("deleted.pdf");
    DOCINFOA doc{sizeof(DOCINFOA), "d", path.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    struct stat st{};
    EXPECT_NE(stat(path.c_str(), &st), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
}

TEST_F(PrintTest, PagesReadBackExactlyAtTheirPrinterPixels)
{
    // Two pages of different sizes and resolutions, each with one pixel marked in the corner
    // away from the margins, read back without any renderer.
    const int dpis[2] = {75, 150};
    std::string pdf = Scratch("exact.pdf");
    int offX[2], offY[2], widths[2], heights[2];
    for (int i = 0; i < 2; ++i)
    {
        DEVMODEA dm = PrinterSetUp(i == 0 ? DMPAPER_LETTER : DMPAPER_A5, DMORIENT_PORTRAIT, dpis[i]);
        HDC dc = CreateDCA(nullptr, PDF_PRINTER_NAME, nullptr, &dm);
        ASSERT_NE(dc, nullptr);
        offX[i] = GetDeviceCaps(dc, PHYSICALOFFSETX);
        offY[i] = GetDeviceCaps(dc, PHYSICALOFFSETY);
        widths[i] = GetDeviceCaps(dc, PHYSICALWIDTH);
        heights[i] = GetDeviceCaps(dc, PHYSICALHEIGHT);
        std::string path = i == 0 ? pdf : Scratch("exact2.pdf");
        DOCINFOA doc{sizeof(DOCINFOA), "exact", path.c_str(), nullptr, 0};
        ASSERT_GT(StartDocA(dc, &doc), 0);
        ASSERT_GT(StartPage(dc), 0);
        SetPixel(dc, 0, 0, RGB(10, 20, 30));
        SetPixel(dc, 5 + i, 7, RGB(200, 0, 100));
        ASSERT_GT(EndPage(dc), 0);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        std::vector<w32test::PdfPageImage> pages = w32test::ReadPdfPageImages(path);
        ASSERT_EQ(pages.size(), 1u);
        const w32test::PdfPageImage& p = pages[0];
        EXPECT_EQ(p.m_width, widths[i]);
        EXPECT_EQ(p.m_height, heights[i]);
        EXPECT_NEAR(p.m_pointsWide, widths[i] * 72.0 / dpis[i], 0.01);
        EXPECT_EQ(p.Pixel(offX[i], offY[i]), 0x0A141Eu);
        EXPECT_EQ(p.Pixel(offX[i] + 5 + i, offY[i] + 7), 0xC80064u);
        EXPECT_EQ(p.Pixel(offX[i] + 1, offY[i]), 0xFFFFFFu);
    }
    // A file cut short reads as no pages.
    std::string text = w32test::ReadFileText(pdf);
    const std::size_t stream = text.find("stream\n");
    ASSERT_NE(stream, std::string::npos);
    ASSERT_TRUE(w32test::WriteFileText(Scratch("cut.pdf"), text.substr(0, stream + 40)));
    EXPECT_TRUE(w32test::ReadPdfPageImages(Scratch("cut.pdf")).empty());
}

TEST_F(PrintTest, PdfNumbersAndTextStrings)
{
    EXPECT_EQ(PdfNumber(612), "612");
    EXPECT_EQ(PdfNumber(18.0), "18");
    EXPECT_EQ(PdfNumber(0.72), "0.72");
    EXPECT_EQ(PdfNumber(-0.00001), "0");
    EXPECT_EQ(PdfTextString("A"), "<FEFF0041>");
    EXPECT_EQ(PdfTextString("\xC3\xA9"), "<FEFF00E9>");
    EXPECT_EQ(PdfTextString("\xF0\x9F\x98\x80"), "<FEFFD83DDE00>");
    EXPECT_EQ(PdfTextString("\xE9"), "<FEFF00E9>"); // a lone Windows-1252 byte
}

TEST_F(PrintTest, ACupsQueuePrintsWhereTheMachineHasOne)
{
    PrinterInfo queue;
    for (const PrinterInfo& p : EnumeratePrinters())
        if (!p.m_isPdf)
        {
            queue = p;
            break;
        }
    if (queue.m_name.empty())
        GTEST_SKIP() << "this machine has no CUPS queue; only Print to PDF was checked";
    DEVMODEA dm;
    DefaultDevMode(queue.m_name.c_str(), &dm);
    dm.dmPrintQuality = dm.dmYResolution = 75;
    HDC dc = CreateDCA("WINSPOOL", queue.m_name.c_str(), nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "win32 print test", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    DrawTestPage(dc, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), 1, 75);
    int rc = EndDoc(dc);
    ASSERT_FALSE(PrintJobLog().empty());
    const PrintJobRecord& job = PrintJobLog().back();
    EXPECT_EQ(job.m_queue, queue.m_name);
    EXPECT_EQ(rc > 0, job.m_submitted) << job.m_error;
    EXPECT_TRUE(job.m_submitted) << job.m_error;
    DeleteDC(dc);
}

} // namespace
