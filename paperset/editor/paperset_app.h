// The application object, its start-up, the document class (which holds nothing: the view owns
// the project) and the splash window.
#pragma once

#include <mfc.h>

class CPapersetApp : public CWinApp {
public:
    CPapersetApp();
    ~CPapersetApp() override;

    // The program's arguments as main received them (argv[1] is the file to open). They stay
    // the caller's and must outlive InitInstance.
    void SetArguments(int argc, const char* const* argv);

    BOOL InitInstance() override;
    void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT) override;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;
    BOOL SaveAllModified() override;
    // Posts WM_CLOSE to the main window.
    void CloseMainWindow();

    // The application's default printer settings.
    int GetPrinterTrueTypeOption();
    void SetPrinterTrueTypeOption(int option);
    void SetPrinterPaperSize(int paperSize);
    void SetPrinterOrientation(int orientation);

    afx_msg void OnFilePrintSetup();
    afx_msg void OnFileMru1();
    afx_msg void OnFileMru2();
    afx_msg void OnFileMru3();
    afx_msg void OnFileMru4();
    // Help > About: the quick tips with the About picture, while the view exists.
    afx_msg void OnAppAbout();

    // The background of the view's child controls, RGB(255, 255, 192).
    CBrush m_lightYellowBrush;
    // 1 on a system of major version 4 or more (unless Debug/Simulate31), else 0.
    LONG m_newLook;

    DECLARE_MESSAGE_MAP()

private:
    // Changes one field of the default printer's DEVMODE; nothing without defaults.
    void EditPrinterDevMode(void (*edit)(DEVMODEA* mode, int value), int value);
    void OpenRecentFile(int index);

    int m_argc;
    const char* const* m_argv;
};

// The program's application object; an internal error (the program stops with a message) when
// the application object is not a CPapersetApp.
CPapersetApp* GetPapersetApp();

class CPapersetDoc : public CDocument {
    DECLARE_DYNCREATE(CPapersetDoc)
public:
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    // The view saves its settings and asks about the project's changes; FALSE keeps the frame.
    BOOL SaveModified() override;
};

// The modeless splash window of template 106, showing ".\splash.bmp" of the program folder.
class CSplashDlg : public CDialog {
public:
    CSplashDlg();
    ~CSplashDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnDestroy();

    CButton m_picture;
    // The imaging library's picture handle, owned.
    unsigned char* m_pBitmap;
    // Whether the picture was loaded.
    BOOL m_loaded;

    DECLARE_MESSAGE_MAP()
};
