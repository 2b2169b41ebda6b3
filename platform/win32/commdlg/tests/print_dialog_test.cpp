// The print dialogs: the default printer's records without a dialog, a program's own print
// template with its hook over the standard control ids, Setup from it, the set-up dialog alone,
// page-range checks, and a whole scripted print to a PDF file named in the Save dialog.
#include "platform/win32/commdlg/tests/commdlg_test_util.h"

#include <cstring>

#include "platform/win32/print/printers.h"

using namespace cdtest;
using namespace w32;

namespace
{

struct CRecords
{
    std::string m_driver, m_device, m_port;
    WORD m_default = 0;
    DEVMODEA m_dm{};
};

CRecords ReadRecords(const PRINTDLGA& pd)
{
    CRecords r;
    if (pd.hDevNames)
    {
        const char* p = static_cast<const char*>(GlobalLock(pd.hDevNames));
        DEVNAMES n;
        std::memcpy(&n, p, sizeof(n));
        r.m_driver = p + n.wDriverOffset;
        r.m_device = p + n.wDeviceOffset;
        r.m_port = p + n.wOutputOffset;
        r.m_default = n.wDefault;
        GlobalUnlock(pd.hDevNames);
    }
    if (pd.hDevMode)
    {
        std::memcpy(&r.m_dm, GlobalLock(pd.hDevMode), sizeof(DEVMODEA));
        GlobalUnlock(pd.hDevMode);
    }
    return r;
}

void FreeRecords(PRINTDLGA& pd)
{
    if (pd.hDC)
        DeleteDC(pd.hDC);
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    pd.hDC = nullptr;
    pd.hDevMode = pd.hDevNames = nullptr;
}

class PrintDialogTest : public CommonDialogTest
{
protected:
    void SetUp() override
    {
        CommonDialogTest::SetUp();
        m_pd = PRINTDLGA{};
        m_pd.lStructSize = sizeof(m_pd);
        m_pd.nMinPage = m_pd.nFromPage = 1;
        m_pd.nMaxPage = m_pd.nToPage = 3;
        m_pd.nCopies = 1;
    }
    void TearDown() override
    {
        FreeRecords(m_pd);
        CommonDialogTest::TearDown();
    }
    PRINTDLGA m_pd{};
};

TEST_F(PrintDialogTest, ReturnDefaultGivesTheDefaultPrintersRecordsAndDc)
{
    m_pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlgA(&m_pd));
    EXPECT_TRUE(HarnessDialogLog().empty());
    CRecords r = ReadRecords(m_pd);
    PrinterInfo def = DefaultPrinter();
    EXPECT_EQ(r.m_device, def.m_name);
    EXPECT_EQ(r.m_port, def.m_port);
    EXPECT_EQ(r.m_default, DN_DEFAULTPRN);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.m_dm.dmDeviceName), def.m_name.c_str());
    EXPECT_EQ(r.m_dm.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(r.m_dm.dmOrientation, DMORIENT_PORTRAIT);
    ASSERT_NE(m_pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(m_pd.hDC, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(m_pd.hDC, TECHNOLOGY), DT_RASPRINTER);

    // Handing records in with PD_RETURNDEFAULT is the caller's fault.
    EXPECT_FALSE(PrintDlgA(&m_pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_RETDEFFAILURE));
    PRINTDLGA small{};
    small.lStructSize = 20;
    EXPECT_FALSE(PrintDlgA(&small));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

// A program's print template in the Windows 3.1 arrangement with controls of its own, and a
// hook that fills, hides and reads them.
constexpr int ID_CHANNELS = 1137, ID_CHANNELS_LABEL = 1094, ID_SCALE = 1138, ID_SCALE_LABEL = 1095;
constexpr int ID_FIT = 1042, ID_OPTIONS = 1043, ID_MARKS = 1045;
const DialogItem PROGRAM_PRINT_ITEMS[] = {
    DlgLText("Printer:", -1, 6, 6, 40, 8),
    DlgLText("", stc1, 46, 6, 116, 8, SS_NOPREFIX),
    DlgAutoRadioButton("&All", rad1, 12, 30, 60, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("S&election", rad2, 12, 42, 60, 10),
    DlgAutoRadioButton("&Pages", rad3, 12, 54, 60, 10),
    DlgEditText(edt1, 30, 68, 24, 12, ES_NUMBER),
    DlgEditText(edt2, 80, 68, 24, 12, ES_NUMBER),
    DlgLText("Print &Quality:", -1, 6, 92, 50, 8),
    DlgControl("combobox", nullptr, cmb1, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 60, 90, 70, 60),
    DlgLText("&Copies:", -1, 140, 92, 30, 8),
    DlgEditText(edt3, 172, 90, 24, 12, ES_NUMBER),
    DlgAutoCheckBox("Print to Fil&e", chx1, 6, 108, 70, 10),
    DlgAutoCheckBox("Collate Cop&ies", chx2, 90, 108, 70, 10),
    DlgAutoCheckBox("&Fit to page", ID_FIT, 6, 122, 70, 10),
    DlgAutoCheckBox("&Options", ID_OPTIONS, 90, 122, 70, 10),
    DlgAutoCheckBox("&Marks", ID_MARKS, 6, 136, 70, 10),
    DlgLText("Channels:", ID_CHANNELS_LABEL, 6, 152, 40, 8),
    DlgControl("combobox", nullptr, ID_CHANNELS, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 50, 150, 60, 60),
    DlgLText("Scale:", ID_SCALE_LABEL, 120, 152, 30, 8),
    DlgControl("combobox", nullptr, ID_SCALE, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 150, 150, 60, 60),
    DlgDefPushButton("OK", IDOK, 168, 6, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 168, 23, 50, 14),
    DlgPushButton("&Setup...", psh1, 168, 40, 50, 14),
    DlgPushButton("&Help", pshHelp, 168, 57, 50, 14),
    // Group boxes last: below the controls they frame, so clicks reach those controls.
    DlgGroupBox("Print Range", grp1, 6, 18, 120, 66),
};
const DialogTemplate PROGRAM_PRINT{"Print", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 40, 40,
                                   225, 187, "Helv", 8, PROGRAM_PRINT_ITEMS, std::size(PROGRAM_PRINT_ITEMS)};

struct CHookSeen
{
    LPARAM m_initParam = 0;
    bool m_fit = false;
    int m_okCalls = 0;
    std::string m_printerText;
    bool m_channelsHidden = false;
};
CHookSeen g_seen;

UINT_PTR CALLBACK ProgramPrintHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{

    if (message == WM_INITDIALOG)
    {
        g_seen.m_initParam = lParam;
        for (const char* c : {"RGB", "CMYK"})
            SendDlgItemMessageA(hwnd, ID_CHANNELS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
        for (const char* s : {"1:1", "1:2", "1:4"})
            SendDlgItemMessageA(hwnd, ID_SCALE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        for (int id : {ID_CHANNELS, ID_CHANNELS_LABEL, ID_SCALE, ID_SCALE_LABEL})
            ShowWindow(GetDlgItem(hwnd, id), SW_HIDE);
        CheckDlgButton(hwnd, ID_FIT, BST_CHECKED);
        CheckDlgButton(hwnd, ID_MARKS, BST_CHECKED);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
    {
        ++g_seen.m_okCalls;
        g_seen.m_fit = IsDlgButtonChecked(hwnd, ID_FIT) == BST_CHECKED;
        return 0; // the dialog goes on to read its own controls
    }
    if (message == WM_COMMAND && LOWORD(wParam) == ID_OPTIONS)
    {
        bool show = IsDlgButtonChecked(hwnd, ID_OPTIONS) == BST_CHECKED;
        ShowWindow(GetDlgItem(hwnd, ID_CHANNELS), show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    return 0;
}

TEST_F(PrintDialogTest, ProgramTemplateWithItsHookOverTheStandardIds)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    RegisterDialogTemplate(module, "PRINT_DIALOG", &PROGRAM_PRINT);
    g_seen = CHookSeen{};
    m_pd.hInstance = module;
    m_pd.lpPrintTemplateName = "PRINT_DIALOG";
    m_pd.lpfnPrintHook = ProgramPrintHook;
    m_pd.Flags = PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTHOOK | PD_RETURNDC | PD_NOSELECTION;
    ASSERT_EQ(m_pd.Flags, 0x5104u);
    std::string quality;
    bool selectionEnabled = true;
    CommonDialogKind kind{};
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            kind = HarnessCommonDialogKind(d.m_hwnd);
            g_seen.m_printerText = HarnessItemText(d.m_hwnd, stc1);
            g_seen.m_channelsHidden = !IsWindowVisible(GetDlgItem(d.m_hwnd, ID_CHANNELS));
            selectionEnabled = IsWindowEnabled(GetDlgItem(d.m_hwnd, rad2));
            quality = ComboTextOf(d.m_hwnd, cmb1);
            HWND h = d.m_hwnd;
            RunSteps({[h] { HarnessClickItem(h, ID_OPTIONS); },
                      [h] { HarnessTypeIntoItem(h, edt3, "3"); },
                      [h] { HarnessClickItem(h, chx2); },
                      [h] { HarnessPressOk(h); }});
        });
    ASSERT_TRUE(PrintDlgA(&m_pd));
    EXPECT_EQ(kind, CommonDialogKind::Print);
    EXPECT_EQ(g_seen.m_initParam, reinterpret_cast<LPARAM>(&m_pd));
    EXPECT_EQ(g_seen.m_okCalls, 1);
    EXPECT_TRUE(g_seen.m_fit);
    EXPECT_TRUE(g_seen.m_channelsHidden);
    EXPECT_FALSE(selectionEnabled);
    EXPECT_EQ(quality, "300 dpi");
    EXPECT_NE(g_seen.m_printerText.find(DefaultPrinter().m_name), std::string::npos);
    EXPECT_EQ(m_pd.nCopies, 3);
    EXPECT_NE(m_pd.Flags & PD_COLLATE, 0u);
    EXPECT_EQ(m_pd.Flags & (PD_PAGENUMS | PD_SELECTION), 0u);
    CRecords r = ReadRecords(m_pd);
    EXPECT_EQ(r.m_dm.dmCopies, 3);
    ASSERT_NE(m_pd.hDC, nullptr);
    EXPECT_NE(GetDeviceCaps(m_pd.hDC, RASTERCAPS) & RC_STRETCHDIB, 0);
    UnregisterResources(module);
}

TEST_F(PrintDialogTest, SetupFromTheProgramTemplateChangesPaperAndOrientation)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    RegisterDialogTemplate(module, "PRINT_DIALOG", &PROGRAM_PRINT);
    m_pd.hInstance = module;
    m_pd.lpPrintTemplateName = "PRINT_DIALOG";
    m_pd.lpfnPrintHook = ProgramPrintHook;
    m_pd.Flags = PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTHOOK | PD_RETURNDC | PD_NOSELECTION;
    HWND print = nullptr;
    CommonDialogKind setupKind{};
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 print = d.m_hwnd;
                                 HarnessClickItem(d.m_hwnd, psh1);
                             });
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            setupKind = HarnessCommonDialogKind(d.m_hwnd);
            HWND h = d.m_hwnd;
            LRESULT a4 = SendDlgItemMessageA(h, cmb2, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>("A4 210 x 297 mm"));
            SendDlgItemMessageA(h, cmb2, CB_SETCURSEL, a4, 0);
            RunSteps({[h] { HarnessClickItem(h, rad2); },
                      [h] { HarnessPressOk(h); },
                      [&print] { HarnessPressOk(print); }});
        });
    ASSERT_TRUE(PrintDlgA(&m_pd));
    EXPECT_EQ(setupKind, CommonDialogKind::PrintSetup);
    CRecords r = ReadRecords(m_pd);
    EXPECT_EQ(r.m_dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(r.m_dm.dmOrientation, DMORIENT_LANDSCAPE);
    ASSERT_NE(m_pd.hDC, nullptr);
    // A4 landscape at 300 dpi.
    EXPECT_EQ(GetDeviceCaps(m_pd.hDC, PHYSICALWIDTH), 3508);
    EXPECT_EQ(GetDeviceCaps(m_pd.hDC, PHYSICALHEIGHT), 2480);
    UnregisterResources(module);
}

TEST_F(PrintDialogTest, PrintSetupAloneKeepsTheRecordsBetweenCalls)
{
    m_pd.Flags = PD_PRINTSETUP;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            EXPECT_EQ(HarnessCommonDialogKind(d.m_hwnd), CommonDialogKind::PrintSetup);
            EXPECT_TRUE(HarnessPrintDialogChoosePrinter(d.m_hwnd, PDF_PRINTER_NAME));
            EXPECT_FALSE(HarnessPrintDialogChoosePrinter(d.m_hwnd, "No Such Printer"));
            HWND h = d.m_hwnd;
            RunSteps({[h] { HarnessClickItem(h, rad2); }, [h] { HarnessPressOk(h); }});
        });
    ASSERT_TRUE(PrintDlgA(&m_pd));
    EXPECT_EQ(m_pd.hDC, nullptr);
    CRecords r = ReadRecords(m_pd);
    EXPECT_EQ(r.m_device, PDF_PRINTER_NAME);
    EXPECT_EQ(r.m_dm.dmOrientation, DMORIENT_LANDSCAPE);

    // The next dialog starts from the records it is given; Cancel leaves them.
    bool landscape = false;
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 landscape = IsDlgButtonChecked(d.m_hwnd, rad2) == BST_CHECKED;
                                 HarnessPressCancel(d.m_hwnd);
                             });
    HGLOBAL before = m_pd.hDevMode;
    EXPECT_FALSE(PrintDlgA(&m_pd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(landscape);
    EXPECT_EQ(m_pd.hDevMode, before);
}

TEST_F(PrintDialogTest, OurPrintDialogChecksPagesAndCopies)
{
    m_pd.Flags = PD_RETURNDC;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            EXPECT_TRUE(HarnessPrintDialogChoosePrinter(h, PDF_PRINTER_NAME));
            HarnessSaveScreenshot(PROJECT_BINARY_ROOT "/print-dialog.png");
            RunSteps({[h] { HarnessClickItem(h, rad3); },
                      [h] { HarnessTypeIntoItem(h, edt1, "2"); },
                      [h] { HarnessTypeIntoItem(h, edt2, "9"); },
                      [h] { HarnessPressOk(h); }, // 9 is past the last page
                      [h] { HarnessTypeIntoItem(h, edt2, "3"); },
                      [h] { HarnessTypeIntoItem(h, edt3, "0"); },
                      [h] { HarnessPressOk(h); }, // no copies
                      [h] { HarnessTypeIntoItem(h, edt3, "2"); },
                      [h] { HarnessPressOk(h); }});
        });
    ASSERT_TRUE(PrintDlgA(&m_pd));
    ASSERT_EQ(HarnessMessageBoxLog().size(), 2u);
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_text.rfind("This value is not within the page range.", 0), 0u);
    EXPECT_EQ(HarnessMessageBoxLog()[1].m_text.rfind("The number of copies", 0), 0u);
    EXPECT_NE(m_pd.Flags & PD_PAGENUMS, 0u);
    EXPECT_EQ(m_pd.nFromPage, 2);
    EXPECT_EQ(m_pd.nToPage, 3);
    EXPECT_EQ(m_pd.nCopies, 2);
}

TEST_F(PrintDialogTest, AScriptedPrintToAPdfFileNamedInTheSaveDialog)
{
    m_pd.Flags = PD_RETURNDC | PD_NOSELECTION;
    std::string pdf = m_root + "/printed";
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HarnessPrintDialogChoosePrinter(d.m_hwnd, PDF_PRINTER_NAME);
            HarnessPressOk(d.m_hwnd);
        });
    ASSERT_TRUE(PrintDlgA(&m_pd));
    HarnessSetIdleHook(nullptr);
    CommonDialogKind asked{};
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 asked = HarnessCommonDialogKind(d.m_hwnd);
                                 HarnessFileDialogChoose(d.m_hwnd, pdf.c_str());
                             });
    DOCINFOA doc{sizeof(DOCINFOA), "Scripted", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(m_pd.hDC, &doc), 0);
    EXPECT_EQ(asked, CommonDialogKind::Save);
    for (int page = 0; page < 2; ++page)
    {
        ASSERT_GT(StartPage(m_pd.hDC), 0);
        Rectangle(m_pd.hDC, 100, 100, 400, 400);
        ASSERT_GT(EndPage(m_pd.hDC), 0);
    }
    ASSERT_GT(EndDoc(m_pd.hDC), 0);
    ASSERT_EQ(PrintJobLog().size(), 1u);
    EXPECT_EQ(PrintJobLog()[0].m_pdfPath, pdf + ".pdf");
    EXPECT_EQ(PrintJobLog()[0].m_pages, 2);
    EXPECT_TRUE(FileExists(pdf + ".pdf"));

    // Cancel in the Save dialog: the job does not start.
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    EXPECT_EQ(StartDocA(m_pd.hDC, &doc), SP_ERROR);
}

} // namespace
