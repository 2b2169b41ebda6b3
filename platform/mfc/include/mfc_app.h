// The application object and its profile. There is one CWinApp per program (AfxGetApp); the
// message loop is its thread part (CWinThread, mfc_window.h).
//
// Profile: after SetRegistryKey the profile is the INI file "<m_pszProfileName>.ini" (the
// application's name) in the user's configuration folder of the program (the layer's Windows
// folder, $XDG_CONFIG_HOME/<program>); without it, "<exe name>.INI" there, as the framework's
// .ini case does. Reads and writes go through the private profile functions.
#pragma once

#include "mfc_core.h"
#include "mfc_string.h"
#include "mfc_window.h"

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
    LPCTSTR m_pszAppName;     // owned by the application object
    LPCTSTR m_pszExeName;     // owned by the application object
    LPCTSTR m_pszProfileName; // owned by the application object
    LPCTSTR m_pszRegistryKey; // owned by the application object; null before SetRegistryKey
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

private:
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
