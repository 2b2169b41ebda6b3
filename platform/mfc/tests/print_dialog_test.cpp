// The application's printer: the default printer's records, DEVMODE changes reaching the printer
// DC and the PDF, Print Setup and the print dialog answered through the harness, the page range
// of a CPrintInfo, the printing offset escape, and damaged printer records refused.
#include <mfc.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/pdf_pages.h"
#include "platform/win32/testing/scratch_folder.h"

using namespace w32;

namespace
{

class PrinterApp : public CWinApp
{
public:
    PrinterApp() : CWinApp("PrintTest") {}
};

class PrinterTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        ResetPrintJobLog();
        InstallCommonDialogs();
        ASSERT_FALSE(m_scratch.Path().empty());
    }

    // The application's printer made "Print to PDF", as Print Setup would leave it.
    void ChoosePdfPrinter()
    {
        HarnessQueueDialogScript(
            [](const HarnessDialog& d)
            {
                ASSERT_TRUE(HarnessPrintDialogChoosePrinter(d.m_hwnd, PDF_PRINTER_NAME));
                HarnessPressOk(d.m_hwnd);
            });
        m_app.OnFilePrintSetup();
    }

    DEVMODEA* LockAppDevMode()
    {
        EXPECT_NE(m_app.m_hDevMode, nullptr);
        return static_cast<DEVMODEA*>(GlobalLock(m_app.m_hDevMode));
    }

    // Prints one page with a black square at (x, y) printer pixels to a PDF file.
    std::string PrintSquare(CDC& dc, const char* name, int x, int y)
    {
        std::string path = m_scratch.Path() + "/" + name;
        DOCINFOA info{sizeof(DOCINFOA), name, path.c_str(), NULL, 0};
        EXPECT_GT(dc.StartDoc(&info), 0);
        EXPECT_GT(dc.StartPage(), 0);
        CBrush black(RGB(0, 0, 0));
        CRect square(x, y, x + 150, y + 150);
        dc.FillRect(&square, &black);
        EXPECT_GT(dc.EndPage(), 0);
        EXPECT_GT(dc.EndDoc(), 0);
        return path;
    }

    PrinterApp m_app;
    w32test::CScratchFolder m_scratch{"mfc-print"};
};

TEST_F(PrinterTest, DefaultsAreTheDefaultPrintersLetterPortraitRecordsKeptByTheApplication)
{
    EXPECT_EQ(m_app.m_hDevMode, nullptr);
    PRINTDLG pd;
    std::memset(&pd, 0, sizeof(pd));
    ASSERT_TRUE(m_app.GetPrinterDeviceDefaults(&pd));
    EXPECT_EQ(pd.hDevMode, m_app.m_hDevMode);
    EXPECT_EQ(pd.hDevNames, m_app.m_hDevNames);
    const DEVMODEA* dm = static_cast<const DEVMODEA*>(GlobalLock(pd.hDevMode));
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER);
    GlobalUnlock(pd.hDevMode);

    // Asked again, the same records: the application keeps one printer.
    HGLOBAL first = m_app.m_hDevMode;
    PRINTDLG again;
    std::memset(&again, 0, sizeof(again));
    ASSERT_TRUE(m_app.GetPrinterDeviceDefaults(&again));
    EXPECT_EQ(again.hDevMode, first);

    CPrintDialog dialog(FALSE, 0, NULL);
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CCommonDialog)));
    EXPECT_NE(dialog.m_pd.Flags & PD_RETURNDC, 0u);
    ASSERT_TRUE(m_app.GetPrinterDeviceDefaults(&dialog.m_pd));
    PrinterInfo def;
    for (const PrinterInfo& p : EnumeratePrinters())
        if (p.m_isDefault)
            def = p;
    EXPECT_EQ(dialog.GetDeviceName(), CString(def.m_name.c_str()));
    EXPECT_EQ(dialog.GetPortName(), CString(def.m_port.c_str()));
    HDC made = dialog.CreatePrinterDC();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dialog.GetPrinterDC(), made);
    EXPECT_EQ(GetDeviceCaps(made, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(made, PHYSICALWIDTH), 2550);
    EXPECT_EQ(GetDeviceCaps(made, PHYSICALHEIGHT), 3300);
}

TEST_F(PrinterTest, ADialogOwnsItsDcButOnlyBorrowsTheApplicationsRecords)
{
    size_t dcs = LiveDcCount();
    {
        // As a program re-prepares its printer: a dialog on the application's records, its DC
        // made twice, then the dialog deleted with the program's wrapper detached.
        std::unique_ptr<CPrintDialog> dialog(new CPrintDialog(FALSE, 0, NULL));
        ASSERT_TRUE(m_app.GetPrinterDeviceDefaults(&dialog->m_pd));
        ASSERT_NE(dialog->CreatePrinterDC(), nullptr);
        HDC second = dialog->CreatePrinterDC();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(LiveDcCount(), dcs + 1);
        CDC wrapper;
        wrapper.Attach(second);
        wrapper.Detach();
    }
    EXPECT_EQ(LiveDcCount(), dcs);
    // The application's printer outlives the dialog.
    ASSERT_NE(m_app.m_hDevMode, nullptr);
    EXPECT_GE(GlobalSize(m_app.m_hDevMode), sizeof(DEVMODEA));
    EXPECT_GE(GlobalSize(m_app.m_hDevNames), sizeof(DEVNAMES));
    CDC dc;
    EXPECT_TRUE(m_app.CreatePrinterDC(dc));
}

TEST_F(PrinterTest, DevModeChangesReachThePrinterDcAndTheLandscapePdf)
{
    ChoosePdfPrinter();
    DEVMODEA* dm = LockAppDevMode();
    ASSERT_NE(dm, nullptr);
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmPaperSize = DMPAPER_LETTER;
    dm->dmTTOption = DMTT_DOWNLOAD;
    GlobalUnlock(m_app.m_hDevMode);

    CDC dc;
    ASSERT_TRUE(m_app.CreatePrinterDC(dc));
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 3300);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 2550);
    std::string path = PrintSquare(dc, "landscape.pdf", 600, 300);
    std::vector<w32test::PdfPageImage> pages = w32test::ReadPdfPageImages(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_DOUBLE_EQ(pages[0].m_pointsWide, 792);
    EXPECT_DOUBLE_EQ(pages[0].m_pointsHigh, 612);
    // The square lies at its place on the sheet: the printable area starts a quarter inch in.
    EXPECT_EQ(pages[0].Pixel(600 + 75 + 70, 300 + 75 + 70), 0x000000u);
    EXPECT_EQ(pages[0].Pixel(600 + 75 - 10, 300 + 75 + 70), 0xFFFFFFu);

    // The change stays with the application's printer: the next DC is landscape too.
    CDC next;
    ASSERT_TRUE(m_app.CreatePrinterDC(next));
    EXPECT_EQ(next.GetDeviceCaps(PHYSICALWIDTH), 3300);
    dm = LockAppDevMode();
    EXPECT_EQ(dm->dmTTOption, DMTT_DOWNLOAD);
    GlobalUnlock(m_app.m_hDevMode);
}

TEST_F(PrinterTest, PrintSetupAnsweredThroughTheHarnessBecomesTheApplicationsPrinter)
{
    CommonDialogKind kind{};
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            kind = HarnessCommonDialogKind(d.m_hwnd);
            HWND h = d.m_hwnd;
            EXPECT_TRUE(HarnessPrintDialogChoosePrinter(h, PDF_PRINTER_NAME));
            w32test::RunSteps({[h] { HarnessClickItem(h, rad2); }, [h] { HarnessPressOk(h); }});
        });
    m_app.OnFilePrintSetup();
    EXPECT_EQ(kind, CommonDialogKind::PrintSetup);
    DEVMODEA* dm = LockAppDevMode();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    GlobalUnlock(m_app.m_hDevMode);
    CPrintDialog dialog(FALSE);
    ASSERT_TRUE(m_app.GetPrinterDeviceDefaults(&dialog.m_pd));
    EXPECT_EQ(dialog.GetDeviceName(), CString(PDF_PRINTER_NAME));

    // Cancel leaves the printer as it was, and the next dialog starts from it.
    bool landscape = false;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            landscape = IsDlgButtonChecked(d.m_hwnd, rad2) == BST_CHECKED;
            HarnessPressCancel(d.m_hwnd);
        });
    HGLOBAL before = m_app.m_hDevMode;
    m_app.OnFilePrintSetup();
    EXPECT_TRUE(landscape);
    EXPECT_EQ(m_app.m_hDevMode, before);
}

TEST_F(PrinterTest, ThePrintDialogOfAPrintInfoChoosesItsPageRange)
{
    CPrintInfo info;
    info.SetMaxPage(5);
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(info.GetMaxPage(), 5u);
    // Before the dialog, the whole document.
    EXPECT_EQ(info.GetFromPage(), 1u);
    EXPECT_EQ(info.GetToPage(), 5u);
    HarnessQueueDialogScript(
        [](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            EXPECT_EQ(HarnessCommonDialogKind(h), CommonDialogKind::Print);
            w32test::RunSteps({[h] { HarnessClickItem(h, rad3); },
                               [h] { HarnessTypeIntoItem(h, edt1, "2"); },
                               [h] { HarnessTypeIntoItem(h, edt2, "3"); },
                               [h] { HarnessTypeIntoItem(h, edt3, "2"); },
                               [h] { HarnessPressOk(h); }});
        });
    info.m_pPD->m_pd.Flags |= PD_RETURNDC;
    ASSERT_EQ(m_app.DoPrintDialog(info.m_pPD), IDOK);
    EXPECT_TRUE(info.m_pPD->PrintRange());
    EXPECT_FALSE(info.m_pPD->PrintAll());
    EXPECT_EQ(info.GetFromPage(), 2u);
    EXPECT_EQ(info.GetToPage(), 3u);
    EXPECT_EQ(info.m_pPD->GetCopies(), 2);
    EXPECT_NE(info.m_pPD->GetPrinterDC(), nullptr);
    // The dialog's choice is the application's printer; the DC stays the dialog's.
    EXPECT_EQ(info.m_pPD->m_pd.hDevMode, m_app.m_hDevMode);

    // Cancel answers IDCANCEL and keeps the DC.
    HDC dc = info.m_pPD->GetPrinterDC();
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    EXPECT_EQ(m_app.DoPrintDialog(info.m_pPD), IDCANCEL);
    EXPECT_EQ(info.m_pPD->GetPrinterDC(), dc);
}

TEST_F(PrinterTest, ThePrintingOffsetAndPageSizeThroughEscape)
{
    CDC dc;
    ASSERT_TRUE(m_app.CreatePrinterDC(dc));
    POINT offset{-1, -1}, size{-1, -1};
    EXPECT_GT(dc.Escape(GETPRINTINGOFFSET, 0, NULL, &offset), 0);
    EXPECT_GT(dc.Escape(GETPHYSPAGESIZE, 0, NULL, &size), 0);
    EXPECT_EQ(offset.x, dc.GetDeviceCaps(PHYSICALOFFSETX));
    EXPECT_EQ(offset.y, dc.GetDeviceCaps(PHYSICALOFFSETY));
    EXPECT_EQ(offset.x, 75); // a quarter inch at 300 dpi
    EXPECT_EQ(size.x, 2550);
    EXPECT_EQ(size.y, 3300);
    int query = GETPRINTINGOFFSET;
    EXPECT_GT(dc.Escape(QUERYESCSUPPORT, sizeof(query), (LPCSTR)&query, NULL), 0);
}

// A DEVNAMES block built by hand, then damaged.
HGLOBAL MakeDevNames(const std::vector<char>& bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

std::vector<char> DevNamesBytes(const char* device)
{
    std::vector<char> out(sizeof(DEVNAMES));
    DEVNAMES names{};
    names.wDriverOffset = (WORD)out.size();
    for (const char* s : {"winspool", device, "PDF:"})
    {
        if (s == device)
            names.wDeviceOffset = (WORD)out.size();
        else if (std::strcmp(s, "PDF:") == 0)
            names.wOutputOffset = (WORD)out.size();
        out.insert(out.end(), s, s + std::strlen(s) + 1);
    }
    std::memcpy(out.data(), &names, sizeof(names));
    return out;
}

TEST_F(PrinterTest, DamagedPrinterRecordsMakeNoDc)
{
    struct Case
    {
        const char* m_name;
        void (*m_damage)(std::vector<char>&);
        bool m_makesDc;
    };
    const Case cases[] = {
        {"whole", [](std::vector<char>&) {}, true},
        {"cut inside the record", [](std::vector<char>& b) { b.resize(sizeof(DEVNAMES) - 2); }, false},
        {"device offset past the end",
         [](std::vector<char>& b) { reinterpret_cast<DEVNAMES*>(b.data())->wDeviceOffset = 0xFFF0; },
         false},
        {"device offset inside the record",
         [](std::vector<char>& b) { reinterpret_cast<DEVNAMES*>(b.data())->wDeviceOffset = 2; }, false},
        {"port without its end", [](std::vector<char>& b) { b.back() = 'x'; }, false},
        {"unknown printer",
         [](std::vector<char>& b)
         {
             DEVNAMES* n = reinterpret_cast<DEVNAMES*>(b.data());
             b[n->wDeviceOffset] = '?';
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        std::vector<char> bytes = DevNamesBytes(PDF_PRINTER_NAME);
        c.m_damage(bytes);
        HGLOBAL names = MakeDevNames(bytes);
        // A DEVMODE cut short after the paper fields is completed, not read past its end.
        PRINTDLG pd;
        std::memset(&pd, 0, sizeof(pd));
        ASSERT_TRUE(m_app.GetPrinterDeviceDefaults(&pd));
        DEVMODEA full;
        std::memcpy(&full, GlobalLock(pd.hDevMode), sizeof(full));
        GlobalUnlock(pd.hDevMode);
        full.dmOrientation = DMORIENT_LANDSCAPE;
        size_t cut = offsetof(DEVMODEA, dmFormName);
        HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE, cut);
        std::memcpy(GlobalLock(mode), &full, cut);
        GlobalUnlock(mode);
        CPrintDialog dialog(FALSE);
        dialog.m_pd.hDevNames = names;
        dialog.m_pd.hDevMode = mode;
        HDC dc = dialog.CreatePrinterDC();
        EXPECT_EQ(dc != NULL, c.m_makesDc);
        if (dc != NULL)
        {
            EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3300);
        }
        GlobalFree(names);
        GlobalFree(mode);
    }
}

} // namespace
