#include <mfc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace
{
CWinApp* g_app = nullptr;

// The registry holds any text, line breaks included; the .ini file standing in for it holds one
// line per value. Such a value is kept on one line behind this tag, with its breaks and percent
// signs escaped; a value that begins with the tag is escaped as well, so that every value reads
// back as it was written.
const char LINES_TAG[] = "%lines%";
const size_t LINES_TAG_LENGTH = sizeof(LINES_TAG) - 1;

bool NeedsLinesTag(const char* value)
{
    return std::strpbrk(value, "\r\n") != nullptr ||
           std::strncmp(value, LINES_TAG, LINES_TAG_LENGTH) == 0;
}

std::string EscapeLines(const char* value)
{
    std::string out = LINES_TAG;
    for (const char* c = value; *c; ++c)
    {
        if (*c == '%')
            out += "%25";
        else if (*c == '\r')
            out += "%0D";
        else if (*c == '\n')
            out += "%0A";
        else
            out += *c;
    }
    return out;
}

std::string UnescapeLines(const std::string& stored)
{
    std::string out;
    for (size_t i = LINES_TAG_LENGTH; i < stored.size(); ++i)
    {
        std::string code = stored.substr(i, 3);
        if (code == "%25" || code == "%0D" || code == "%0A")
        {
            out += code == "%25" ? '%' : code == "%0D" ? '\r' : '\n';
            i += 2;
        }
        else
            out += stored[i];
    }
    return out;
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(GetModuleHandleA(NULL)), m_hPrevInstance(NULL), m_lpCmdLine(NULL),
      m_nCmdShow(SW_SHOWNORMAL), m_pszAppName(NULL), m_pszExeName(NULL), m_pszProfileName(NULL),
      m_pszRegistryKey(NULL), m_pszHelpFilePath(NULL), m_hDevMode(NULL), m_hDevNames(NULL),
      m_nNumPreviewPages(0)
{
    std::string exe = w32::GetProgramName();
    SetOwnedString(&m_pszExeName, exe.c_str());
    SetOwnedString(&m_pszAppName, lpszAppName != NULL ? lpszAppName : exe.c_str());
    SetOwnedString(&m_pszProfileName, (exe + ".INI").c_str());
    g_app = this;
}

CWinApp::~CWinApp()
{
    DeleteDocTemplates();
    if (g_app == this)
        g_app = nullptr;
    for (LPCTSTR* field :
         {&m_pszAppName, &m_pszExeName, &m_pszProfileName, &m_pszRegistryKey, &m_pszHelpFilePath})
        SetOwnedString(field, NULL);
    SelectPrinter(NULL, NULL, TRUE);
}

void CWinApp::SetOwnedString(LPCTSTR* field, LPCTSTR value)
{
    std::free((void*)*field);
    *field = value != NULL ? strdup(value) : NULL;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    SetOwnedString(&m_pszRegistryKey, lpszRegistryKey);
    // As with the registry, the profile is then the application's own, named after it.
    std::string name = std::string(m_pszAppName) + ".ini";
    SetOwnedString(&m_pszProfileName, name.c_str());
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    return GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", nValue);
    return WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    if (lpszDefault == NULL)
        lpszDefault = "";
    std::vector<char> buffer(256);
    for (;;)
    {
        DWORD n = GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault, buffer.data(),
                                           (DWORD)buffer.size(), m_pszProfileName);
        // A full buffer may mean a cut value: try again with more room.
        if (n + 2 < buffer.size() || buffer.size() >= (1u << 20))
        {
            std::string text(buffer.data(), std::min<size_t>(n, std::strlen(buffer.data())));
            if (m_pszRegistryKey != NULL && text.compare(0, LINES_TAG_LENGTH, LINES_TAG) == 0)
                text = UnescapeLines(text);
            return CString(text.c_str(), (int)text.size());
        }
        buffer.resize(buffer.size() * 4);
    }
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (m_pszRegistryKey != NULL && lpszValue != NULL && NeedsLinesTag(lpszValue))
    {
        std::string stored = EscapeLines(lpszValue);
        return WritePrivateProfileStringA(lpszSection, lpszEntry, stored.c_str(), m_pszProfileName);
    }
    return WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

CString CWinApp::GetProfilePath() const
{
    char folder[MAX_PATH * 4];
    UINT n = GetWindowsDirectoryA(folder, sizeof(folder));
    if (n == 0 || n >= sizeof(folder))
        return CString(m_pszProfileName);
    return CString(folder) + "/" + m_pszProfileName;
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    return MessageBoxA(NULL, lpszPrompt, m_pszAppName, nType);
}

CWinApp* AFXAPI AfxGetApp()
{
    return g_app;
}

LPCTSTR AFXAPI AfxGetAppName()
{
    return g_app != nullptr ? g_app->m_pszAppName : "";
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    return g_app != nullptr ? g_app->m_hInstance : GetModuleHandleA(NULL);
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (g_app != nullptr)
        return g_app->DoMessageBox(lpszText, nType, nIDHelp);
    return MessageBoxA(NULL, lpszText, "", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    if (g_app != nullptr)
        return g_app->DoMessageBox(text, nType, nIDHelp);
    return MessageBoxA(NULL, text, "", nType);
}
