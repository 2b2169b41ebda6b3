#include "paperset_app.h"

#include "paperset/dialogs/personal_dialogs.h"
#include "paperset/editor/command_line.h"
#include "paperset/editor/cursors.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/editor/project_files.h"
#include "paperset/model/filename.h"
#include "paperset/model/geometry.h"
#include "paperset/model/headline.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/resources/resource_ids.h"

#include <lead.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// The databases' messages, wait cursor and fatal end go through the application.
class CApplicationDatabaseUi : public CDatabaseUi {
public:
    int ShowMessage(const CString& text, UINT type) override { return AfxMessageBox(text, type); }
    void CloseMainWindow() override { GetPapersetApp()->CloseMainWindow(); }
    void BeginWaitCursor() override { AfxGetApp()->BeginWaitCursor(); }
    void EndWaitCursor() override { AfxGetApp()->EndWaitCursor(); }
    BOOL AskTemplateName(CString& name) override
    {
        CTemplateNameDlg dialog;
        dialog.m_name = name;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        name = dialog.m_name;
        return TRUE;
    }
};
CApplicationDatabaseUi g_databaseUi;

constexpr DWORD SPLASH_MILLISECONDS = 2500;
constexpr int SPLASH_WIDTH = 500;
constexpr int SPLASH_HEIGHT = 389;

} // namespace

BEGIN_MESSAGE_MAP(CPapersetApp, CWinApp)
    ON_COMMAND(ID_FILE_MRU_FILE1, OnFileMru1)
    ON_COMMAND(ID_FILE_MRU_FILE2, OnFileMru2)
    ON_COMMAND(ID_FILE_MRU_FILE3, OnFileMru3)
    ON_COMMAND(ID_FILE_MRU_FILE4, OnFileMru4)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CPapersetApp::CPapersetApp() : CWinApp("Paperset"), m_newLook(0), m_argc(0), m_argv(nullptr) {}

CPapersetApp::~CPapersetApp()
{
    if (GetModelUi() == &g_databaseUi)
        SetModelUi(nullptr);
}

CPapersetApp* GetPapersetApp()
{
    CPapersetApp* app = dynamic_cast<CPapersetApp*>(AfxGetApp());
    if (!app)
    {
        std::fprintf(stderr, "paperset: internal error: the application object is not paperset's\n");
        std::abort();
    }
    return app;
}

void CPapersetApp::SetArguments(int argc, const char* const* argv)
{
    m_argc = argc;
    m_argv = argv;
}

BOOL CPapersetApp::InitInstance()
{
    Enable3dControls();
    m_lightYellowBrush.DeleteObject();
    m_lightYellowBrush.CreateSolidBrush(RGB(255, 255, 192));
    DWORD version = ::GetVersion();
    int major = int(LOBYTE(LOWORD(version)));
    m_newLook = major >= 4 ? 1 : 0;
    if (major >= 4)
        SetRegistryKey("Venlow Software");
    if (GetProfileInt("Debug", "Simulate31", 0))
        m_newLook = 0;
    SetModelUi(&g_databaseUi);

    InitCursorTable();
    CompactRecentFileList();
    WriteBuiltInHeadlineShapes();
    LoadStdProfileSettings(4);
    if (!ProcessCommandLine(m_argc, m_argv))
        return FALSE;

    g_colorBtnFace = ::GetSysColor(COLOR_BTNFACE);
    g_colorBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    g_colorBtnHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPapersetDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CPapersetView)));

    if (GetProfileInt("Debug", "ShowSplash", 1))
    {
        CSplashDlg splash;
        if (splash.Create(IDD_SPLASH, NULL))
        {
            splash.ShowWindow(SW_SHOW);
            splash.UpdateWindow();
            // Only painting is served while the splash shows: nothing else exists to take input.
            DWORD start = ::GetTickCount();
            while (::GetTickCount() - start < SPLASH_MILLISECONDS)
            {
                MSG msg;
                while (::PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE))
                    ::DispatchMessageA(&msg);
                ::Sleep(20);
            }
            splash.DestroyWindow();
        }
    }

    OnFileNew();
    return TRUE;
}

void CPapersetApp::WinHelp(DWORD dwData, UINT nCmd)
{
    (void)nCmd;
    CHelpRequest request = FilterHelpRequest(dwData);
    if (request.m_showTrace)
        AfxMessageBox(request.m_trace, MB_OK);
    if (request.m_callHelp)
        CWinApp::WinHelp(request.m_context, HELP_CONTEXT);
}

int CPapersetApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    return CWinApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
}

BOOL CPapersetApp::SaveAllModified()
{
    return CWinApp::SaveAllModified();
}

void CPapersetApp::CloseMainWindow()
{
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        m_pMainWnd->PostMessage(WM_CLOSE);
}

void CPapersetApp::OpenRecentFile(int index)
{
    if (g_view)
        g_view->GetProjectFiles().OpenRecentFile(index);
}

void CPapersetApp::OnAppAbout()
{
    if (g_view)
        g_view->ShowQuickTips(1);
}

void CPapersetApp::OnFileMru1() { OpenRecentFile(0); }
void CPapersetApp::OnFileMru2() { OpenRecentFile(1); }
void CPapersetApp::OnFileMru3() { OpenRecentFile(2); }
void CPapersetApp::OnFileMru4() { OpenRecentFile(3); }

void CPapersetApp::OnFilePrintSetup()
{
    if (g_view)
    {
        if (g_view->m_printer.m_pDC)
        {
            g_view->m_printer.m_pDC->DeleteDC();
            delete g_view->m_printer.m_pDC;
            g_view->m_printer.m_pDC = nullptr;
        }
        g_view->DeletePrintDialog();
    }
    CWinApp::OnFilePrintSetup();
    if (g_view)
        g_view->ReinitPrinter();
}

int CPapersetApp::GetPrinterTrueTypeOption()
{
    PRINTDLG pd;
    memset(&pd, 0, sizeof(pd));
    pd.lStructSize = sizeof(pd);
    if (!GetPrinterDeviceDefaults(&pd) || !pd.hDevMode)
        return 0;
    DEVMODEA* mode = static_cast<DEVMODEA*>(::GlobalLock(pd.hDevMode));
    if (!mode)
        return 0;
    int option = short(mode->dmTTOption);
    ::GlobalUnlock(pd.hDevMode);
    return option;
}

void CPapersetApp::EditPrinterDevMode(void (*edit)(DEVMODEA* mode, int value), int value)
{
    PRINTDLG pd;
    memset(&pd, 0, sizeof(pd));
    pd.lStructSize = sizeof(pd);
    if (!GetPrinterDeviceDefaults(&pd) || !pd.hDevMode)
        return;
    DEVMODEA* mode = static_cast<DEVMODEA*>(::GlobalLock(pd.hDevMode));
    if (!mode)
        return;
    edit(mode, value);
    ::GlobalUnlock(pd.hDevMode);
}

void CPapersetApp::SetPrinterTrueTypeOption(int option)
{
    EditPrinterDevMode([](DEVMODEA* mode, int value) { mode->dmTTOption = short(value); }, option);
}

void CPapersetApp::SetPrinterPaperSize(int paperSize)
{
    EditPrinterDevMode([](DEVMODEA* mode, int value) { mode->dmPaperSize = short(value); }, paperSize);
}

void CPapersetApp::SetPrinterOrientation(int orientation)
{
    EditPrinterDevMode([](DEVMODEA* mode, int value) { mode->dmOrientation = short(value); }, orientation);
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPapersetDoc, CDocument)

BOOL CPapersetDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

void CPapersetDoc::Serialize(CArchive& ar)
{
    // The view reads and writes the project files itself.
    (void)ar;
}

BOOL CPapersetDoc::SaveModified()
{
    if (!g_view)
        return TRUE;
    g_view->SaveSettings();
    return g_view->GetProjectFiles().AskSaveChanges(TRUE) != 0;
}

// ---------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSplashDlg, CDialog)
    ON_WM_DRAWITEM()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSplashDlg::CSplashDlg() : m_pBitmap(nullptr), m_loaded(FALSE) {}

CSplashDlg::~CSplashDlg()
{
    if (m_pBitmap)
    {
        LeadFreeBitmap(m_pBitmap);
        delete[] m_pBitmap;
    }
}

void CSplashDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPLASH_PICTURE, m_picture);
}

BOOL CSplashDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pBitmap = new unsigned char[LEAD_BITMAP_HANDLE_SIZE]();
    LeadInitBitmap(m_pBitmap, 0, 0, 0);
    CString path = CFilename("splash.bmp").GetPath();
    LEADFILEINFO info = {};
    m_loaded = LeadFileInfo(path, &info) == LEAD_SUCCESS &&
               LeadLoadBitmap(path, m_pBitmap, info.bitsPerPixel, LEAD_ORDER_BGR) == LEAD_SUCCESS;
    if (!m_loaded)
        ::MessageBeep(MB_OK);
    MoveWindow(0, 0, SPLASH_WIDTH, SPLASH_HEIGHT);
    m_picture.MoveWindow(0, 0, SPLASH_WIDTH, SPLASH_HEIGHT);
    CenterWindow();
    return TRUE;
}

void CSplashDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    (void)nIDCtl;
    if (!m_loaded || !lpDrawItemStruct)
        return;
    HDC dc = lpDrawItemStruct->hDC;
    HPALETTE palette = LeadCreatePaintPalette(dc, m_pBitmap);
    HPALETTE old = nullptr;
    if (palette)
    {
        old = ::SelectPalette(dc, palette, FALSE);
        ::RealizePalette(dc);
    }
    RECT target = {0, 0, SPLASH_WIDTH, SPLASH_HEIGHT};
    LeadPaintDC(dc, m_pBitmap, nullptr, nullptr, &target, nullptr, SRCCOPY);
    if (palette)
    {
        ::SelectPalette(dc, old, FALSE);
        ::DeleteObject(palette);
    }
}

void CSplashDlg::OnDestroy()
{
    CDialog::OnDestroy();
    if (m_pBitmap)
    {
        LeadFreeBitmap(m_pBitmap);
        delete[] m_pBitmap;
        m_pBitmap = nullptr;
    }
    m_loaded = FALSE;
}
