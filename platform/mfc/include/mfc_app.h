// The application object and its profile. There is one CWinApp per program (AfxGetApp); the
// message loop is its thread part (CWinThread, mfc_window.h).
//
// Profile: after SetRegistryKey the profile is the INI file "<m_pszProfileName>.ini" (the
// application's name) in the user's configuration folder of the program (the layer's Windows
// folder, $XDG_CONFIG_HOME/<program>); without it, "<exe name>.INI" there, as the framework's
// .ini case does. Reads and writes go through the private profile functions. Under the
// registry key a string may hold line breaks, as a registry value may: the file keeps such a
// value on one line, tagged "%lines%" with its breaks and percent signs escaped, and reading
// gives it back as written; in the .ini case a line break is refused, as the private profile
// functions refuse it.
#pragma once

#include "mfc_core.h"
#include "mfc_string.h"
#include "mfc_collections.h"
#include "mfc_window.h"

class CDC;
class CPrintDialog;
class CDocTemplate;
class CDocument;
class CRecentFileList;

class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    // Becomes the program's application object (AfxGetApp) until destroyed. The name defaults
    // to the executable's base name.
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    ~CWinApp() override;

    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance; // always null
    LPTSTR m_lpCmdLine;        // AfxWinMain's command line (not owned), or null
    int m_nCmdShow;            // AfxWinMain's show command
    LPCTSTR m_pszAppName;      // owned by the application object
    LPCTSTR m_pszExeName;      // owned by the application object
    LPCTSTR m_pszProfileName;  // owned by the application object
    LPCTSTR m_pszRegistryKey;  // owned by the application object; null before SetRegistryKey
    LPCTSTR m_pszHelpFilePath;

    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);

    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = NULL);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

    // The layer's own: the profile file's full path.
    CString GetProfilePath() const;

    // AfxMessageBox comes here; programs override it.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    void Enable3dControls() {}

    // The application's printer: its DEVNAMES and DEVMODE in movable memory, owned. Null until
    // the first use takes the default printer's.
    HGLOBAL m_hDevMode;
    HGLOBAL m_hDevNames;

    // Hands the application's printer records to pPrintDlg (they stay the application's);
    // FALSE when there is no printer.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    // A DC for the application's printer with its DEVMODE, attached to dc.
    BOOL CreatePrinterDC(CDC& dc);
    // Makes these records the application's printer (freeing the ones held when bFreeOld).
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    // The dialog on the application's printer; on OK its choice becomes the application's.
    int DoPrintDialog(CPrintDialog* pPD);
    // Takes the default printer when there is none yet (or always, with bForceDefaults).
    void UpdatePrinterSelection(BOOL bForceDefaults);
    // The Print Setup command.
    afx_msg void OnFilePrintSetup();

    // Documents (mfc_docview.h). The application owns its templates and deletes them.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& rPosition) const;
    // Opens the file through the first template; a file already open is brought forward.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // The file dialog for Open (bOpenFileDialog) or Save As, with every template's filter and
    // "All Files"; the title is string nIDSTitle. FALSE when cancelled.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                  BOOL bOpenFileDialog, CDocTemplate* pTemplate);
    // Asks every document to save its changes; FALSE when one answer was Cancel.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // The recent-file list of nMaxMRU entries (section "Recent File List", keys "File1"..) and
    // the preview page count (Settings/PreviewPages).
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // Help through the main window's WinHelp.
    virtual void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);

    CPtrArray m_templateList; // CDocTemplate*
    CRecentFileList* m_pRecentFileList = NULL;
    UINT m_nNumPreviewPages = 0;

    // File New: a new document of the first template (the program has one). File Open: the
    // file dialog, then OpenDocumentFile.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg void OnAppExit();

    // Writes the recent-file list and the profile settings back.
    int ExitInstance() override;

    DECLARE_MESSAGE_MAP()

private:
    void DeleteDocTemplates();
    void SetOwnedString(LPCTSTR* field, LPCTSTR value);
};

// The application object, or null when there is none.
CWinApp* AFXAPI AfxGetApp();
LPCTSTR AFXAPI AfxGetAppName();
HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();

// A message box owned by nobody (MessageBoxA), through the application's DoMessageBox when
// there is an application. The caption is the application's name.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
