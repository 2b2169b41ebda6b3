// A small document and view printing through the framework's print command to "Print to PDF"
// (the pages read back with poppler), the page range and the view's own end of the loop, and
// print preview taking the view's place, drawing the page at the preview's scale and giving the
// frame back on Close, Escape and Print.
#include <mfc.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <strings.h>

#include <win32_harness.h>

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/pdf_pages.h"
#include "platform/win32/testing/scratch_folder.h"

using namespace w32;

namespace
{

// The menus name the print commands by number.
static_assert(ID_FILE_PRINT_SETUP == 57606 && ID_FILE_PRINT == 57607 &&
              ID_FILE_PRINT_PREVIEW == 57608);

// The page's mark: a square of 300 printer pixels whose left edge moves 300 pixels a page.
CRect MarkOf(UINT page)
{
    return CRect(300 * (int)page, 600, 300 * (int)page + 300, 900);
}

class CMarkDoc : public CDocument
{
    DECLARE_DYNCREATE(CMarkDoc)
};
IMPLEMENT_DYNCREATE(CMarkDoc, CDocument)

class CMarkView : public CView
{
    DECLARE_DYNCREATE(CMarkView)
public:
    static UINT s_pages;    // the page count the view gives, 0xFFFF to leave it open
    static UINT s_lastPage; // with an open count, the view's OnPrepareDC ends after it
    std::vector<UINT> m_printed;
    int m_begun = 0;
    int m_ended = 0;
    BOOL m_sawPreview = FALSE;

    void OnDraw(CDC* pDC) override
    {
        if (!pDC->IsPrinting())
            pDC->FillSolidRect(0, 0, 50, 50, RGB(0, 0, 255));
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        if (s_pages != 0xFFFF)
            pInfo->SetMaxPage(s_pages);
        m_sawPreview = pInfo->m_bPreview;
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++m_begun; }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++m_ended; }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        CView::OnPrepareDC(pDC, pInfo);
        if (pInfo != NULL && s_pages == 0xFFFF)
            pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= s_lastPage;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        if (!pInfo->m_bPreview)
            m_printed.push_back(pInfo->m_nCurPage);
        CBrush black(RGB(0, 0, 0));
        CRect mark = MarkOf(pInfo->m_nCurPage);
        pDC->FillRect(&mark, &black);
    }

    DECLARE_MESSAGE_MAP()
};
UINT CMarkView::s_pages = 2;
UINT CMarkView::s_lastPage = 0;
IMPLEMENT_DYNCREATE(CMarkView, CView)
BEGIN_MESSAGE_MAP(CMarkView, CView)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class PrintViewTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        ResetPrintJobLog();
        InstallCommonDialogs();
        ASSERT_FALSE(m_scratch.Path().empty());
        CMarkView::s_pages = 2;
        CMarkView::s_lastPage = 0;
        m_app = std::make_unique<CWinApp>("PrintViewTest");
        m_doc = new CMarkDoc;
        m_doc->SetTitle("Marks");
        m_frame = new CFrameWnd;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CMarkView);
        context.m_pCurrentDoc = m_doc;
        ASSERT_TRUE(m_frame->Create(NULL, "Marks", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 460),
                                    NULL, NULL, 0, &context));
        m_app->m_pMainWnd = m_frame;
        m_menu = ::CreateMenu();
        ::AppendMenuA(m_menu, MF_STRING, ID_FILE_PRINT, "&Print");
        ::SetMenu(m_frame->m_hWnd, m_menu);
        m_frame->InitialUpdateFrame(m_doc, TRUE);
        HarnessPumpUntilIdle();
        m_view = dynamic_cast<CMarkView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        // A bar of the frame's own, which the preview hides and gives back.
        m_bar = ::CreateWindowExA(0, "static", "bar", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20,
                                  m_frame->m_hWnd, (HMENU)(UINT_PTR)0xE801, NULL, NULL);
        ASSERT_NE(m_bar, nullptr);
        // And a floating palette it owns.
        m_palette = ::CreateWindowExA(0, "static", "palette", WS_POPUP | WS_VISIBLE, 400, 300, 60,
                                      60, m_frame->m_hWnd, NULL, NULL, NULL);
        ASSERT_NE(m_palette, nullptr);
    }
    void TearDown() override
    {
        if (m_frame != NULL && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        HarnessPumpUntilIdle();
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // Answers the print dialog with "Print to PDF" (and a page range when given) and the
    // output file's Save dialog with `name` in the scratch folder.
    std::string QueuePrintToPdf(const char* name, int from = 0, int to = 0)
    {
        std::string path = m_scratch.Path() + "/" + name;
        HarnessQueueDialogScript(
            [from, to](const HarnessDialog& d)
            {
                HWND h = d.m_hwnd;
                EXPECT_EQ(HarnessCommonDialogKind(h), CommonDialogKind::Print);
                EXPECT_TRUE(HarnessPrintDialogChoosePrinter(h, PDF_PRINTER_NAME));
                std::vector<std::function<void()>> steps;
                if (from != 0)
                {
                    std::string f = std::to_string(from), t = std::to_string(to);
                    steps.push_back([h] { HarnessClickItem(h, rad3); });
                    steps.push_back([h, f] { HarnessTypeIntoItem(h, edt1, f.c_str()); });
                    steps.push_back([h, t] { HarnessTypeIntoItem(h, edt2, t.c_str()); });
                }
                steps.push_back([h] { HarnessPressOk(h); });
                w32test::RunSteps(steps);
            });
        HarnessQueueDialogScript(
            [path](const HarnessDialog& d)
            {
                EXPECT_EQ(HarnessCommonDialogKind(d.m_hwnd), CommonDialogKind::Save);
                HarnessFileDialogChoose(d.m_hwnd, path.c_str());
            });
        return path;
    }

    void Command(UINT id)
    {
        m_frame->SendMessage(WM_COMMAND, id);
        HarnessPumpUntilIdle();
    }

    std::unique_ptr<CWinApp> m_app;
    CMarkDoc* m_doc = nullptr;
    CFrameWnd* m_frame = nullptr;
    CMarkView* m_view = nullptr;
    HWND m_bar = nullptr;
    HWND m_palette = nullptr;
    HMENU m_menu = nullptr;
    w32test::CScratchFolder m_scratch{"mfc-print-view"};
};

// A renderer's pixel within a few levels of the colour on each channel.
bool Near(std::uint32_t pixel, std::uint32_t color)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        int a = (pixel >> shift) & 0xFF, b = (color >> shift) & 0xFF;
        if (a - b > 8 || b - a > 8)
            return false;
    }
    return true;
}

TEST_F(PrintViewTest, FilePrintWritesEveryPageToThePdfPrinter)
{
    std::string path = QueuePrintToPdf("marks.pdf");
    Command(ID_FILE_PRINT);
    EXPECT_EQ(m_view->m_printed, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(m_view->m_begun, 1);
    EXPECT_EQ(m_view->m_ended, 1);
    ASSERT_EQ(PrintJobLog().size(), 1u);
    EXPECT_EQ(PrintJobLog()[0].m_document, "Marks");
    EXPECT_EQ(PrintJobLog()[0].m_pages, 2);

    if (std::system("command -v pdfinfo > /dev/null 2>&1") == 0)
    {
        std::string info = w32test::PdfInfo(path);
        EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
        EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
    }
    if (!w32test::HavePdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // At 30 dpi a printer pixel (300 dpi) is a tenth of a rendered one; the printable area
    // starts a quarter inch in.
    std::vector<w32test::PdfPageImage> pages = w32test::RenderPdfPages(path, 30);
    ASSERT_EQ(pages.size(), 2u);
    for (UINT page = 1; page <= 2; ++page)
    {
        SCOPED_TRACE(page);
        const w32test::PdfPageImage& image = pages[page - 1];
        CRect mark = MarkOf(page);
        int cx = (mark.CenterPoint().x + 75) / 10, cy = (mark.CenterPoint().y + 75) / 10;
        EXPECT_TRUE(Near(image.Pixel(cx, cy), 0x000000u));
        // Where the other page's mark would be, white.
        CRect other = MarkOf(3 - page);
        EXPECT_TRUE(Near(image.Pixel((other.CenterPoint().x + 75) / 10, cy), 0xFFFFFFu));
    }
}

TEST_F(PrintViewTest, TheApplicationsPrinterSettingsReachThePrintedPages)
{
    // As the program's printer defaults do: landscape written into the application's DEVMODE.
    PRINTDLG pd;
    std::memset(&pd, 0, sizeof(pd));
    ASSERT_TRUE(m_app->GetPrinterDeviceDefaults(&pd));
    DEVMODEA* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
    ASSERT_NE(dm, nullptr);
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(pd.hDevMode);

    std::string path = QueuePrintToPdf("landscape.pdf");
    Command(ID_FILE_PRINT);
    ASSERT_EQ(PrintJobLog().size(), 1u);
    std::vector<w32test::PdfPageImage> pages = w32test::ReadPdfPageImages(path);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_DOUBLE_EQ(pages[0].m_pointsWide, 792);
    EXPECT_DOUBLE_EQ(pages[0].m_pointsHigh, 612);
    if (std::system("command -v pdfinfo > /dev/null 2>&1") == 0)
    {
        std::string info = w32test::PdfInfo(path);
        EXPECT_NE(info.find("792 x 612 pts"), std::string::npos) << info;
    }
}

TEST_F(PrintViewTest, ADirectJobUsesTheApplicationsPrinterWithoutADialog)
{
    CPrintInfo info;
    info.m_bDirect = TRUE;
    ASSERT_TRUE(m_view->DoPreparePrinting(&info));
    EXPECT_TRUE(HarnessDialogLog().empty());
    ASSERT_NE(info.m_pPD->m_pd.hDC, nullptr);
    EXPECT_EQ(info.m_pPD->m_pd.hDevMode, m_app->m_hDevMode);
    EXPECT_EQ(GetDeviceCaps(info.m_pPD->m_pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(info.m_strPageDesc, CString("Page %u\nPages %u-%u\n"));
}

TEST_F(PrintViewTest, ThePageRangeAndTheViewsOwnEndStopTheLoop)
{
    struct Case
    {
        const char* m_name;
        UINT m_pages;
        UINT m_lastPage;
        int m_from, m_to;
        std::vector<UINT> m_printed;
    };
    const Case cases[] = {
        {"range of five", 5, 0, 2, 3, {2, 3}},
        {"all of five", 5, 0, 0, 0, {1, 2, 3, 4, 5}},
        {"open count ended by the view", 0xFFFF, 3, 0, 0, {1, 2, 3}},
        {"no pages", 0, 0, 0, 0, {}},
    };
    int job = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        CMarkView::s_pages = c.m_pages;
        CMarkView::s_lastPage = c.m_lastPage;
        m_view->m_printed.clear();
        std::string name = "range" + std::to_string(job++) + ".pdf";
        QueuePrintToPdf(name.c_str(), c.m_from, c.m_to);
        size_t jobs = PrintJobLog().size();
        Command(ID_FILE_PRINT);
        EXPECT_EQ(m_view->m_printed, c.m_printed);
        if (c.m_printed.empty())
        {
            // No job, so no file was asked for; its script is dropped.
            EXPECT_EQ(PrintJobLog().size(), jobs);
            EXPECT_TRUE(HarnessMessageBoxLog().empty());
            HarnessResetDialogs();
            continue;
        }
        ASSERT_EQ(PrintJobLog().size(), jobs + 1);
        EXPECT_EQ(PrintJobLog().back().m_pages, (int)c.m_printed.size());
    }
}

TEST_F(PrintViewTest, CancelledDialogOrFileNamePrintsNothing)
{
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(m_view->m_printed.empty());
    EXPECT_EQ(m_view->m_begun, 0);

    // OK in the print dialog, Cancel for the file: the job does not start, and no box says it
    // failed.
    HarnessQueueDialogScript(
        [](const HarnessDialog& d)
        {
            EXPECT_TRUE(HarnessPrintDialogChoosePrinter(d.m_hwnd, PDF_PRINTER_NAME));
            HarnessPressOk(d.m_hwnd);
        });
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(m_view->m_printed.empty());
    EXPECT_EQ(m_view->m_begun, 1);
    EXPECT_EQ(m_view->m_ended, 1);
    EXPECT_TRUE(PrintJobLog().empty());
    EXPECT_TRUE(HarnessMessageBoxLog().empty());
}

TEST_F(PrintViewTest, PreviewTakesTheViewsPlaceAndShowsThePageAtItsScale)
{
    Command(ID_FILE_PRINT_PREVIEW);
    CPreviewView* preview = dynamic_cast<CPreviewView*>(m_frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(m_view->m_sawPreview);
    EXPECT_EQ(m_view->m_begun, 1);
    EXPECT_FALSE(m_view->IsWindowVisible());
    EXPECT_FALSE(::IsWindowVisible(m_bar));
    EXPECT_FALSE(::IsWindowVisible(m_palette));
    EXPECT_EQ(::GetMenu(m_frame->m_hWnd), nullptr);
    EXPECT_EQ(preview->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(m_view->GetDlgCtrlID(), AFX_IDW_PANE_SAVE);
    ASSERT_NE(preview->m_pToolBar, nullptr);
    EXPECT_TRUE(preview->m_pToolBar->IsWindowVisible());
    // The preview lies below its bar.
    CRect barRect, previewRect;
    preview->m_pToolBar->GetWindowRect(&barRect);
    preview->GetWindowRect(&previewRect);
    EXPECT_GE(previewRect.top, barRect.bottom);

    // The sheet keeps Letter's shape; the mark is at its place at the preview's scale.
    CRect sheet = preview->GetPageRect(0);
    ASSERT_GT(sheet.Width(), 50);
    EXPECT_NEAR((double)sheet.Height() / sheet.Width(), 11.0 / 8.5, 0.02);
    auto screenPixel = [&](double sheetX, double sheetY)
    {
        CPoint p(sheet.left + (int)(sheetX * sheet.Width() / 2550 + 0.5),
                 sheet.top + (int)(sheetY * sheet.Height() / 3300 + 0.5));
        preview->ClientToScreen(&p);
        return HarnessScreenPixel(p.x, p.y);
    };
    CRect mark = MarkOf(1);
    EXPECT_EQ(screenPixel(mark.CenterPoint().x + 75, mark.CenterPoint().y + 75), RGB(0, 0, 0));
    EXPECT_EQ(screenPixel(MarkOf(2).CenterPoint().x + 75, mark.CenterPoint().y + 75),
              RGB(255, 255, 255));
    EXPECT_EQ(screenPixel(mark.left + 75 - 40, mark.CenterPoint().y + 75), RGB(255, 255, 255));

    auto pageText = [&]
    {
        // The bar's one text that is not a button.
        char text[64] = "";
        for (HWND child = ::GetWindow(preview->m_pToolBar->m_hWnd, GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT))
        {
            char kind[32] = "";
            ::GetClassNameA(child, kind, sizeof(kind));
            if (strcasecmp(kind, "static") == 0)
                ::GetWindowTextA(child, text, sizeof(text));
        }
        return std::string(text);
    };
    EXPECT_EQ(pageText(), "Page 1");

    // Next Page from the bar's button: the second page's mark.
    HWND next = ::GetDlgItem(preview->m_pToolBar->m_hWnd, AFX_ID_PREVIEW_NEXT);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(next));
    CRect nextRect;
    ::GetWindowRect(next, &nextRect);
    HarnessClick(nextRect.CenterPoint().x, nextRect.CenterPoint().y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(preview->m_nCurrentPage, 2u);
    EXPECT_EQ(pageText(), "Page 2");
    EXPECT_FALSE(::IsWindowEnabled(next));
    EXPECT_EQ(screenPixel(MarkOf(2).CenterPoint().x + 75, mark.CenterPoint().y + 75), RGB(0, 0, 0));
    EXPECT_EQ(screenPixel(mark.CenterPoint().x + 75, mark.CenterPoint().y + 75),
              RGB(255, 255, 255));

    // Two pages side by side, then Zoom In shows one larger page.
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(preview->m_nPages, 2u);
    EXPECT_EQ(pageText(), "Pages 1-2");
    HarnessSaveScreenshot(PROJECT_BINARY_ROOT "/print-preview.png");
    CRect second = preview->GetPageRect(1);
    EXPECT_GT(second.left, preview->GetPageRect(0).right);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    HarnessPumpUntilIdle();
    EXPECT_GT(preview->GetPageRect(0).Width(), 2 * second.Width() - 2);
    EXPECT_TRUE(preview->GetPageRect(1).IsRectEmpty());

    // Escape ends the preview: the view, its place and the frame's bar come back.
    preview->SetFocus();
    HarnessKeyPress(VK_ESCAPE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_frame->GetActiveView(), m_view);
    EXPECT_TRUE(m_view->IsWindowVisible());
    EXPECT_EQ(m_view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(::IsWindowVisible(m_bar));
    EXPECT_TRUE(::IsWindowVisible(m_palette));
    EXPECT_EQ(::GetMenu(m_frame->m_hWnd), m_menu);
    EXPECT_EQ(m_view->m_ended, 1);
    EXPECT_EQ(::GetDlgItem(m_frame->m_hWnd, AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_TRUE(m_view->m_printed.empty());
}

TEST_F(PrintViewTest, PreviewOfAnOpenPageCountEndsWhereTheViewEnds)
{
    CMarkView::s_pages = 0xFFFF;
    CMarkView::s_lastPage = 3;
    Command(ID_FILE_PRINT_PREVIEW);
    CPreviewView* preview = dynamic_cast<CPreviewView*>(m_frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    HWND next = ::GetDlgItem(preview->m_pToolBar->m_hWnd, AFX_ID_PREVIEW_NEXT);
    HWND prev = ::GetDlgItem(preview->m_pToolBar->m_hWnd, AFX_ID_PREVIEW_PREV);
    EXPECT_FALSE(::IsWindowEnabled(prev));
    for (UINT page = 2; page <= 4; ++page)
    {
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        HarnessPumpUntilIdle();
    }
    // Page 4 does not come: the preview stays on the view's last page.
    EXPECT_EQ(preview->m_nCurrentPage, 3u);
    EXPECT_FALSE(::IsWindowEnabled(next));
    EXPECT_TRUE(::IsWindowEnabled(prev));
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_frame->GetActiveView(), m_view);
}

TEST_F(PrintViewTest, PrintFromThePreviewClosesItAndPrints)
{
    Command(ID_FILE_PRINT_PREVIEW);
    CPreviewView* preview = dynamic_cast<CPreviewView*>(m_frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    QueuePrintToPdf("from-preview.pdf");
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_frame->GetActiveView(), m_view);
    EXPECT_EQ(m_view->m_printed, (std::vector<UINT>{1, 2}));
    ASSERT_EQ(PrintJobLog().size(), 1u);
    EXPECT_EQ(PrintJobLog()[0].m_pages, 2);

    // Close from the bar's command.
    Command(ID_FILE_PRINT_PREVIEW);
    preview = dynamic_cast<CPreviewView*>(m_frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_frame->GetActiveView(), m_view);
    EXPECT_TRUE(m_view->IsWindowVisible());
}

} // namespace
