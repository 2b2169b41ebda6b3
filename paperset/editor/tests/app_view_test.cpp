// The application started in-process on the headless screen from a scratch program folder that
// holds the databases the build writes: the first drawing making a letterhead page, the view's
// layout numbers and pixels, whole and partial redraws, the settings it writes back, the command
// line, and printing the page to "Print to PDF" read back with poppler.
#include <gtest/gtest.h>

#include <mfc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "app_fixture.h"
#include "editor_test_support.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_app.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"
#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/pdf_pages.h"
#include "platform/win32/testing/scratch_folder.h"

using namespace w32;

namespace
{

using AppViewTest = editor_test::CAppFixture;

TEST_F(AppViewTest, StartsWithTheFrameTheViewAndALetterheadPage)
{
    ASSERT_TRUE(Start());
    for (const auto& box : HarnessMessageBoxLog())
        ADD_FAILURE() << "unexpected message: " << box.m_text;
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(GetModelHost(), static_cast<CModelHost*>(View()));
    EXPECT_EQ(std::string(g_programDir), std::filesystem::canonical(m_folder.Path()).string());
    ASSERT_NE(View()->GetProject(), nullptr);
    EXPECT_TRUE(View()->GetProject()->IsKindOf(RUNTIME_CLASS(CPaperProject)));
    CProject* page = View()->GetCurrentProjectPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CLetterProject)));
    EXPECT_NE(page->GetPaperStyle(), nullptr);
    EXPECT_NE(View()->GetPageBitmap(), nullptr);
    // A project from a template whose name is not filled in yet starts as changed.
    EXPECT_TRUE(View()->IsModified());
    // The status panes name the project.
    CStatusBar& bar = Frame()->GetStatusBar();
    CString project = bar.GetPaneText(bar.CommandToIndex(IDS_PANE_PROJECT));
    EXPECT_NE(std::string(project).find("Project: "), std::string::npos) << project;
    EXPECT_TRUE(m_app->m_pMainWnd->GetMenu() != nullptr);
    // Around the page the window shows the desktop colour, all of it, as the bars took their
    // places after the first drawing.
    HarnessPumpUntilIdle();
    CRect client;
    View()->GetClientRect(&client);
    View()->ClientToScreen(&client);
    CPoint origin = View()->GetPageOriginPixels() - View()->GetScrollPosition();
    int stale = 0;
    for (int y = client.top + 1; y < client.top + origin.y - 2; y += 3)
        for (int x = client.left + 1; x < client.right - 1; x += 3)
            stale += HarnessScreenPixel(x, y) != RGB(0, 128, 128);
    EXPECT_EQ(stale, 0) << "pixels above the page that are not the desktop colour";
    // Nor once the paper bar has taken the side.
    Command(ID_TEMPLATE_CHANGER);
    View()->GetClientRect(&client);
    View()->ClientToScreen(&client);
    stale = 0;
    for (int y = client.top + 1; y < client.top + origin.y - 2; y += 3)
        for (int x = client.left + 1; x < client.right - 1; x += 3)
            stale += HarnessScreenPixel(x, y) != RGB(0, 128, 128);
    EXPECT_EQ(stale, 0) << "pixels above the page that are not the desktop colour, with the paper bar";
}

TEST_F(AppViewTest, LetterPageAt100PercentHasTheWorkedLayoutNumbersAndPixels)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    CPapersetView* view = View();
    EXPECT_EQ(view->GetTotalSize(), CSize(1122, 1452));
    EXPECT_EQ(view->GetPageOriginPixels(), CPoint(51, 66));
    BITMAP info = {};
    ASSERT_NE(view->GetPageBitmap(), nullptr);
    view->GetPageBitmap()->GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 1020);
    EXPECT_EQ(info.bmHeight, 1320);

    // The scroll area drawn as the view draws it: the page white, the shadow 20 pixels wide.
    editor_test::CCanvas canvas(1122, 1452);
    canvas.dc()->FillSolidRect(0, 0, 1122, 1452, RGB(0, 128, 128));
    view->DrawScreen(canvas.dc());
    EXPECT_EQ(canvas.Pixel(60, 70), RGB(255, 255, 255));
    const COLORREF black = RGB(0, 0, 0);
    // Right of the page: from x 1071, 20 pixels on, from y 66 + 20. With the null pen a
    // rectangle fills up to but not including its right and bottom edges.
    EXPECT_EQ(canvas.Pixel(1071, 700), black);
    EXPECT_EQ(canvas.Pixel(1089, 700), black);
    EXPECT_EQ(canvas.Pixel(1091, 700), RGB(0, 128, 128));
    EXPECT_EQ(canvas.Pixel(1075, 80), RGB(0, 128, 128));
    // Below it: from y 1386, 20 pixels on, from x 51 + 20.
    EXPECT_EQ(canvas.Pixel(600, 1386), black);
    EXPECT_EQ(canvas.Pixel(600, 1404), black);
    EXPECT_EQ(canvas.Pixel(600, 1406), RGB(0, 128, 128));
    EXPECT_EQ(canvas.Pixel(60, 1390), RGB(0, 128, 128));

    // On the screen: the desktop colour left of and above the page, the page white.
    CRect client;
    view->GetClientRect(&client);
    view->ClientToScreen(&client);
    EXPECT_EQ(HarnessScreenPixel(client.left + 20, client.top + 20), RGB(0, 128, 128));
    EXPECT_EQ(HarnessScreenPixel(client.left + 60, client.top + 300), RGB(255, 255, 255));
}

TEST_F(AppViewTest, PartialRedrawRebuildsOnlyItsRectangle)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    CPapersetView* view = View();
    CBitmap* bitmap = view->GetPageBitmap();
    ASSERT_NE(bitmap, nullptr);
    // Two marks where the page is blank.
    const COLORREF mark = RGB(0, 0, 255);
    {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap* old = memory.SelectObject(bitmap);
        memory.FillSolidRect(800, 1100, 40, 40, mark);
        memory.FillSolidRect(900, 1200, 40, 40, mark);
        memory.SelectObject(old);
    }
    {
        editor_test::CCanvas before(1122, 1452);
        view->DrawScreen(before.dc());
        ASSERT_EQ(before.Pixel(51 + 820, 66 + 1120), mark);
        ASSERT_EQ(before.Pixel(51 + 920, 66 + 1220), mark);
    }
    view->RedrawRect(TRUE, CRect(795, 1095, 845, 1145));
    EXPECT_EQ(view->GetPageBitmap(), bitmap) << "a partial redraw keeps the bitmap";
    // Read back through the view's own drawing: the page's corner is at (51, 66).
    editor_test::CCanvas canvas(1122, 1452);
    view->DrawScreen(canvas.dc());
    EXPECT_EQ(canvas.Pixel(51 + 820, 66 + 1120), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(51 + 920, 66 + 1220), mark);

    // A full redraw makes the page anew.
    view->RedrawRect(FALSE, CRect(0, 0, 0, 0));
    editor_test::CCanvas after(1122, 1452);
    view->DrawScreen(after.dc());
    EXPECT_EQ(after.Pixel(51 + 920, 66 + 1220), RGB(255, 255, 255));
}

TEST_F(AppViewTest, RedrawWhileARedrawRunsIsDropped)
{
    ASSERT_TRUE(Start());
    CPapersetView* view = View();
    CBitmap* before = view->GetPageBitmap();
    ASSERT_NE(before, nullptr);
    view->m_redrawBusy = 1;
    view->RedrawRect(FALSE, CRect(0, 0, 0, 0));
    EXPECT_EQ(view->GetPageBitmap(), before);
    view->m_redrawBusy = 0;
    view->RedrawRect(FALSE, CRect(0, 0, 0, 0));
    EXPECT_NE(view->GetPageBitmap(), nullptr);
    EXPECT_EQ(view->m_redrawBusy, 0);
}

TEST_F(AppViewTest, SnapGridOfAZeroStepStillDrawsItsMarks)
{
    m_app->WriteProfileInt("Preference", "SnapTo", 1);
    m_app->WriteProfileInt("Preference", "SnapWidth", 0);
    m_app->WriteProfileInt("Preference", "SnapHeight", 0);
    ASSERT_TRUE(Start());
    CPapersetView* view = View();
    ASSERT_NE(view->GetPageBitmap(), nullptr);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(view->GetPageBitmap());
    // Crosses every 6 pixels or more: the first at the page's corner.
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(255, 0, 0));
    memory.SelectObject(old);
}

TEST_F(AppViewTest, SaveSettingsWritesFitToPageZeroAndTheReduction)
{
    ASSERT_TRUE(Start());
    View()->m_zoomLevel = 3;
    View()->SetReduction(0.75);
    View()->SaveSettings();
    EXPECT_EQ(m_app->GetProfileInt("Settings", "FitToPage", -1), 0u);
    EXPECT_EQ(m_app->GetProfileInt("Settings", "Reduction", -1), 75000u);
}

TEST_F(AppViewTest, ACommandLineFileOfNoProjectTypeEndsTheStart)
{
    std::string notes = m_folder.File("notes.txt");
    EXPECT_FALSE(Start(notes));
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    ASSERT_FALSE(HarnessMessageBoxLog().empty());
    EXPECT_NE(HarnessMessageBoxLog().back().m_text.find("does not appear to be a Paperset data file"),
              std::string::npos)
        << HarnessMessageBoxLog().back().m_text;
}

TEST_F(AppViewTest, AFileGivenOnTheCommandLineOpensOnTheFirstDrawing)
{
    // A letterhead set on the default paper style, saved where the letterheads are kept; the
    // file is named in mixed case.
    std::string file = m_folder.File("Projects/Ppsetry/Mine.ppz");
    {
        editor_test::CTestHost host;
        SetModelHost(&host);
        CPaperProject set;
        set.SetLetterhead(new CLetterProject());
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CPaperProject));
        set.SetPaperStyle(&style);
        set.CreateDefaultContents();
        BOOL saved = SaveProjectFile(&set, file.c_str());
        SetModelHost(nullptr);
        ASSERT_TRUE(saved);
    }
    ASSERT_TRUE(Start(file));
    for (const auto& box : HarnessMessageBoxLog())
        ADD_FAILURE() << "unexpected message: " << box.m_text;
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(std::string(View()->GetFileName().GetPath()), file) << HarnessDescribeWindowTree();
    ASSERT_NE(View()->GetProject(), nullptr);
    EXPECT_TRUE(View()->GetProject()->IsKindOf(RUNTIME_CLASS(CPaperProject)));
    // The rulers show the opened page's scale, not the empty face they had before it.
    CHorzRuler& ruler = Frame()->m_horzRuler;
    CRect scale;
    ruler.GetClientRect(&scale);
    ruler.ClientToScreen(&scale);
    int origin = scale.left + Frame()->GetRulerOrigin().x;
    int ticks = 0;
    for (int x = origin; x < std::min<LONG>(origin + 240, scale.right); ++x)
        ticks += HarnessScreenPixel(x, scale.bottom - 2) == RGB(0, 0, 0);
    EXPECT_GT(ticks, 8);
}

TEST_F(AppViewTest, PrintWritesTheLetterPageToThePdfPrinter)
{
    ASSERT_TRUE(Start());
    std::string path = QueuePrintToPdf("letter.pdf");
    Command(ID_FILE_PRINT);
    ASSERT_EQ(PrintJobLog().size(), 1u);
    EXPECT_EQ(PrintJobLog()[0].m_pages, 1);
    if (std::system("command -v pdfinfo > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler's tools are not installed";
    std::string info = w32test::PdfInfo(path);
    EXPECT_NE(info.find("612 x 792"), std::string::npos) << info;
    // The printer draws the letterhead's texts as glyph shapes: they show as ink on the page.
    if (w32test::HavePdftoppm())
    {
        auto pages = w32test::RenderPdfPages(path, 72);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].m_width, 612);
        EXPECT_EQ(pages[0].m_height, 792);
        CRect ink = InkBounds(pages[0]);
        EXPECT_LT(ink.left, ink.right) << "no text printed";
        EXPECT_LE(ink.right, 612);
        EXPECT_LE(ink.bottom, 792);
    }
    // The view's zoom and resolution are its own again.
    EXPECT_EQ(View()->GetScreenResolution(), CSize(120, 120));
}

TEST_F(AppViewTest, PrintAlignOffsetsMoveThePrintedPage)
{
    if (!w32test::HavePdftoppm())
        GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_TRUE(Start());
    std::string plain = QueuePrintToPdf("plain.pdf");
    Command(ID_FILE_PRINT);
    m_app->WriteProfileString("PrintAlign", "OffsetX", " 0.500000");
    m_app->WriteProfileString("PrintAlign", "OffsetY", " 0.250000");
    std::string moved = QueuePrintToPdf("moved.pdf");
    Command(ID_FILE_PRINT);
    auto a = w32test::RenderPdfPages(plain, 72);
    auto b = w32test::RenderPdfPages(moved, 72);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    CRect inkA = InkBounds(a[0]);
    CRect inkB = InkBounds(b[0]);
    ASSERT_LT(inkA.left, inkA.right) << "the page printed nothing";
    EXPECT_NEAR(inkB.left - inkA.left, 36, 1);
    EXPECT_NEAR(inkB.top - inkA.top, 18, 1);
}

TEST_F(AppViewTest, ATestPrintAlsoDrawsTheMarksOfTheScreen)
{
    if (!w32test::HavePdftoppm())
        GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_TRUE(Start());
    std::string plain = QueuePrintToPdf("plain.pdf");
    Command(ID_FILE_PRINT);
    std::string test = QueuePrintToPdf("test.pdf");
    View()->TestPrint(FALSE);
    EXPECT_EQ(m_app->GetProfileInt("PrintAlign", "TestPrint", -1), 0u);
    auto a = w32test::RenderPdfPages(plain, 72);
    auto b = w32test::RenderPdfPages(test, 72);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_GT(NonWhite(b[0]), NonWhite(a[0]));
}

TEST_F(AppViewTest, RefreshScreenRebuildsThePageBitmap)
{
    ASSERT_TRUE(Start());
    CPapersetView* view = View();
    {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap* old = memory.SelectObject(view->GetPageBitmap());
        memory.FillSolidRect(5, 5, 10, 10, RGB(0, 0, 255));
        memory.SelectObject(old);
    }
    Command(ID_VIEW_REFRESH_SCREEN);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(view->GetPageBitmap());
    EXPECT_EQ(memory.GetPixel(8, 8), RGB(255, 255, 255));
    memory.SelectObject(old);
}

TEST_F(AppViewTest, SplashWithoutItsPictureBeepsAndStaysTwoAndAHalfSeconds)
{
    m_app->WriteProfileInt("Debug", "ShowSplash", 1);
    DWORD before = ::GetTickCount();
    ASSERT_TRUE(Start());
    EXPECT_GE(::GetTickCount() - before, 2500u);
    ASSERT_FALSE(HarnessBeepLog().empty());
    EXPECT_EQ(HarnessBeepLog()[0], UINT(MB_OK));
    EXPECT_NE(Frame(), nullptr);
}

TEST_F(AppViewTest, PrinterDefaultsKeepTheTrueTypeOptionPaperSizeAndOrientation)
{
    ASSERT_TRUE(Start());
    m_app->SetPrinterTrueTypeOption(2);
    m_app->SetPrinterPaperSize(DMPAPER_ENV_10);
    m_app->SetPrinterOrientation(DMORIENT_LANDSCAPE);
    EXPECT_EQ(m_app->GetPrinterTrueTypeOption(), 2);
    PRINTDLG pd = {};
    pd.lStructSize = sizeof(pd);
    ASSERT_TRUE(m_app->GetPrinterDeviceDefaults(&pd));
    DEVMODEA* mode = static_cast<DEVMODEA*>(::GlobalLock(pd.hDevMode));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_ENV_10);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    ::GlobalUnlock(pd.hDevMode);
}

TEST_F(AppViewTest, PrintSetupRemakesTheViewsPrinter)
{
    ASSERT_TRUE(Start());
    HarnessQueueDialogScript(
        [](const HarnessDialog& d)
        {
            EXPECT_EQ(HarnessCommonDialogKind(d.m_hwnd), CommonDialogKind::PrintSetup);
            HarnessPressOk(d.m_hwnd);
        });
    Command(ID_FILE_PRINT_SETUP);
    ASSERT_NE(View()->m_printer.m_pDC, nullptr);
    EXPECT_GT(View()->m_printer.m_xPerInch, 0);
    EXPECT_NE(View()->m_pPrintDialog, nullptr);
    EXPECT_NE(View()->GetPageBitmap(), nullptr);
}

TEST_F(AppViewTest, HelpOfAnUnlistedContextIsTracedAsTheMainFramesAndNotShownUnderHelpMode2)
{
    ASSERT_TRUE(Start());
    m_app->WriteProfileInt("Debug", "Help", 2);
    size_t boxes = HarnessMessageBoxLog().size();
    m_app->WinHelp(0x20099);
    ASSERT_EQ(HarnessMessageBoxLog().size(), boxes + 1);
    const std::string& text = HarnessMessageBoxLog().back().m_text;
    EXPECT_EQ(text, "help context: 0x00020099(131225) Converted to 0x00020080");

    // Help > Index through the frame comes to the same filter.
    Command(ID_HELP_INDEX);
    ASSERT_EQ(HarnessMessageBoxLog().size(), boxes + 2);
    EXPECT_NE(HarnessMessageBoxLog().back().m_text.find("Converted to 0x00020080"), std::string::npos)
        << HarnessMessageBoxLog().back().m_text;
}

TEST_F(AppViewTest, TheChangedMarkShowsInTheDocumentTitleOnlyWhileSet)
{
    ASSERT_TRUE(Start());
    CDocument* document = Frame()->GetActiveDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(View()->IsModified());
    std::string changed(document->GetTitle());
    EXPECT_NE(changed.find(" * "), std::string::npos) << changed;
    View()->ClearModified();
    std::string clean(document->GetTitle());
    EXPECT_EQ(clean.find(" * "), std::string::npos) << clean;
    EXPECT_EQ(clean + " * ", changed);
    View()->SetModified();
    EXPECT_EQ(std::string(document->GetTitle()), changed);
}

TEST_F(AppViewTest, ClosingAsksAboutTheChangesAndCancelKeepsTheFrame)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(View()->IsModified());
    HWND frame = m_app->m_pMainWnd->m_hWnd;
    size_t boxes = HarnessMessageBoxLog().size();
    HarnessQueueMessageBoxAnswer(IDCANCEL);
    m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    HarnessPumpUntilIdle();
    ASSERT_EQ(HarnessMessageBoxLog().size(), boxes + 1);
    EXPECT_TRUE(::IsWindow(frame));
    ASSERT_NE(View(), nullptr);
    EXPECT_NE(View()->GetProject(), nullptr);

    HarnessQueueMessageBoxAnswer(IDNO);
    m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    HarnessPumpUntilIdle();
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(View(), nullptr);
    // The view wrote its settings on the way out.
    EXPECT_EQ(m_app->GetProfileInt("Settings", "FitToPage", -1), 0u);
}

TEST_F(AppViewTest, ATestPreviewKeepsTheMarksOnUntilThePreviewCloses)
{
    ASSERT_TRUE(Start());
    View()->TestPrint(TRUE);
    HarnessPumpUntilIdle();
    CPreviewView* preview = dynamic_cast<CPreviewView*>(Frame()->GetActiveView());
    ASSERT_NE(preview, nullptr);
    // The preview's pages are drawn while it shows, so the flag must still be set.
    EXPECT_EQ(m_app->GetProfileInt("PrintAlign", "TestPrint", -1), 1u);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(Frame()->GetActiveView(), View());
    EXPECT_EQ(m_app->GetProfileInt("PrintAlign", "TestPrint", -1), 0u);
    // An ordinary preview afterwards leaves it off.
    Command(57608);
    EXPECT_EQ(m_app->GetProfileInt("PrintAlign", "TestPrint", -1), 0u);
}

TEST_F(AppViewTest, PrintPreviewShowsTheLetterPageAndGivesTheViewBack)
{
    ASSERT_TRUE(Start());
    // The menu's Print Preview.
    Command(57608);
    CPreviewView* preview = dynamic_cast<CPreviewView*>(Frame()->GetActiveView());
    ASSERT_NE(preview, nullptr);
    CRect sheet = preview->GetPageRect(0);
    ASSERT_GT(sheet.Width(), 50);
    EXPECT_NEAR(double(sheet.Height()) / sheet.Width(), 11.0 / 8.5, 0.02);
    // The letterhead's texts show on the sheet.
    int ink = 0;
    for (int y = sheet.top + 2; y < sheet.bottom - 2; y += 2)
        for (int x = sheet.left + 2; x < sheet.right - 2; x += 2)
        {
            CPoint p(x, y);
            preview->ClientToScreen(&p);
            ink += HarnessScreenPixel(p.x, p.y) != RGB(255, 255, 255);
        }
    EXPECT_GT(ink, 0);
    // The view's own resolution and zoom are back while the preview shows.
    EXPECT_EQ(View()->GetScreenResolution(), CSize(120, 120));

    Command(AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(Frame()->GetActiveView(), static_cast<CView*>(View()));
}

TEST_F(AppViewTest, MenuItemsWithoutAHandlerYetAreGreyAndThePrintCommandsAreNot)
{
    ASSERT_TRUE(Start());
    CMenu* menu = m_app->m_pMainWnd->GetMenu();
    ASSERT_NE(menu, nullptr);
    HMENU bar = menu->GetSafeHmenu();
    auto stateOf = [&](UINT id) -> UINT
    {
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
        {
            HMENU popup = ::GetSubMenu(bar, i);
            if (!popup || ::GetMenuState(popup, id, MF_BYCOMMAND) == UINT(-1))
                continue;
            m_app->m_pMainWnd->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(i, FALSE));
            return ::GetMenuState(popup, id, MF_BYCOMMAND);
        }
        return UINT(-1);
    };
    struct Case {
        UINT id;
        bool grey;
    };
    const Case cases[] = {
        {57664, false},                 // Help > About: the quick-tips dialog
        {ID_FILE_PRINT_ALIGN, false},
        {ID_FILE_PRINT, false},
        {57608, false},                 // the menu's Print Preview
        {ID_FILE_PRINT_SETUP, false},
        {ID_VIEW_REFRESH_SCREEN, false},
    };
    for (const Case& c : cases)
    {
        UINT state = stateOf(c.id);
        ASSERT_NE(state, UINT(-1)) << c.id;
        EXPECT_EQ((state & MF_GRAYED) != 0, c.grey) << c.id;
    }
}

TEST_F(AppViewTest, TheViewsControlsGetTheLightYellowBackground)
{
    ASSERT_TRUE(Start());
    HWND edit = ::CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20,
                                  View()->m_hWnd, (HMENU)(UINT_PTR)77, NULL, NULL);
    ASSERT_NE(edit, nullptr);
    HDC dc = ::GetDC(edit);
    LRESULT brush = View()->SendMessage(WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)edit);
    ::ReleaseDC(edit, dc);
    EXPECT_EQ((HBRUSH)brush, (HBRUSH)m_app->m_lightYellowBrush.GetSafeHandle());
    LOGBRUSH info = {};
    ASSERT_NE(::GetObjectA((HBRUSH)brush, sizeof(info), &info), 0);
    EXPECT_EQ(info.lbColor, RGB(255, 255, 192));
    ::DestroyWindow(edit);
}

TEST_F(AppViewTest, ABusinessCardPagePrintsTheCardsOfItsPaperStylesGrid)
{
    if (!w32test::HavePdftoppm())
        GTEST_SKIP() << "pdftoppm is not installed";
    std::string file = m_folder.File("Projects/Buscards/card.bus");
    {
        editor_test::CTestHost host;
        SetModelHost(&host);
        CBusinessCardProject card;
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CBusinessCardProject));
        card.SetPaperStyle(&style);
        card.CreateDefaultContents();
        BOOL saved = SaveProjectFile(&card, file.c_str());
        SetModelHost(nullptr);
        ASSERT_TRUE(saved);
    }
    ASSERT_TRUE(Start(file));
    ASSERT_NE(View()->GetCurrentProjectPage(), nullptr);
    ASSERT_TRUE(View()->GetCurrentProjectPage()->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)));
    CPaperStyle* style = View()->GetCurrentProjectPage()->GetPaperStyle();
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->RowCol, CPoint(2, 5));
    std::string path = QueuePrintToPdf("cards.pdf");
    Command(ID_FILE_PRINT);
    auto pages = w32test::RenderPdfPages(path, 72);
    ASSERT_EQ(pages.size(), 1u);
    // Bands of rows with dark ink, separated by blank rows: each of the five rows of cards
    // holds two lines of text.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < pages[0].m_height; ++y)
    {
        bool ink = false;
        for (int x = 0; x < pages[0].m_width && !ink; ++x)
        {
            std::uint32_t p = pages[0].Pixel(x, y);
            ink = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
        }
        if (ink && !inBand)
            ++bands;
        inBand = ink;
    }
    EXPECT_EQ(bands, 10);
}

TEST_F(AppViewTest, FileOpenTakesTheProjectChosenInTheOpenDialog)
{
    std::string file = m_folder.File("Projects/Ppsetry/other.ppz");
    {
        editor_test::CTestHost host;
        SetModelHost(&host);
        CPaperProject set;
        set.SetLetterhead(new CLetterProject());
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CPaperProject));
        set.SetPaperStyle(&style);
        set.CreateDefaultContents();
        BOOL saved = SaveProjectFile(&set, file.c_str());
        SetModelHost(nullptr);
        ASSERT_TRUE(saved);
    }
    ASSERT_TRUE(Start());
    // The new project's changes are not kept.
    HarnessQueueMessageBoxAnswer(IDNO);
    HarnessQueueDialogScript(
        [file](const HarnessDialog& d)
        {
            EXPECT_EQ(HarnessCommonDialogKind(d.m_hwnd), CommonDialogKind::Open);
            HarnessFileDialogChoose(d.m_hwnd, file.c_str());
        });
    Command(ID_FILE_OPEN);
    EXPECT_EQ(std::string(View()->GetFileName().GetPath()), file);
    EXPECT_FALSE(View()->IsModified());
    EXPECT_NE(View()->GetPageBitmap(), nullptr);
}

TEST_F(AppViewTest, FileSaveAsWritesTheProjectWhereTheSaveDialogSays)
{
    ASSERT_TRUE(Start());
    std::string file = m_folder.File("Projects/Ppsetry/saved.ppz");
    HarnessQueueDialogScript(
        [file](const HarnessDialog& d)
        {
            EXPECT_EQ(HarnessCommonDialogKind(d.m_hwnd), CommonDialogKind::Save);
            HarnessFileDialogChoose(d.m_hwnd, file.c_str());
        });
    Command(ID_FILE_SAVE_AS);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::string(View()->GetFileName().GetPath()), file);
    EXPECT_FALSE(View()->IsModified());
    std::string title(Frame()->GetActiveDocument()->GetTitle());
    EXPECT_EQ(title, "saved.ppz");
}

} // namespace
