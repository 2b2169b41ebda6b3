// The common-dialog classes over GetOpenFileNameA, GetSaveFileNameA and ChooseFontA.
#include "mfc_dialogs.h"

#include <cstring>
#include <string>

// ---------------------------------------------------------------------------------------------
// CCommonDialog

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog((LPCTSTR)NULL, pParentWnd) {}

// OK and Cancel are the system dialog's own: it checks the answer and ends itself.
void CCommonDialog::OnOK()
{
    Default();
}

void CCommonDialog::OnCancel()
{
    Default();
}

// ---------------------------------------------------------------------------------------------
// CFileDialog

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_ofn{}, m_bOpenFileDialog(bOpenFileDialog), m_szFileTitle{},
      m_szFileName{}, m_hWndChild(NULL)
{
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = _MAX_PATH;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpfnHook = &CFileDialog::HookProc;
    m_ofn.lCustData = (LPARAM)this;
    if (lpszFileName != NULL)
    {
        std::strncpy(m_szFileName, lpszFileName, _MAX_PATH - 1);
        m_szFileName[_MAX_PATH - 1] = '\0';
    }
    if (lpszFilter != NULL)
    {
        // "text|pattern|...||" becomes the system's "text\0pattern\0...\0\0"; a filter whose
        // closing bars are missing still ends with two terminators.
        std::string filter = lpszFilter;
        for (char& c : filter)
            if (c == '|')
                c = '\0';
        filter.append(2, '\0');
        int length = (int)filter.size();
        std::memcpy(m_strFilter.GetBufferSetLength(length), filter.data(), filter.size());
        m_ofn.lpstrFilter = m_strFilter;
        m_ofn.nFilterIndex = 1;
    }
}

CFileDialog::~CFileDialog() {}

int CFileDialog::DoModal()
{
    ASSERT(m_hWnd == NULL);
    m_ofn.hwndOwner = PreModal();
    m_ofn.lCustData = (LPARAM)this;
    m_hWndChild = NULL;
    // The dialog window becomes this object's before its first message.
    AfxHookWindowCreate(this);
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    AfxUnhookWindowCreate();
    m_hWndChild = NULL;
    return ok ? IDOK : IDCANCEL;
}

CFileDialog* CFileDialog::FromChild(HWND hWndChild)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetParent(hWndChild));
    if (pWnd == NULL || !pWnd->IsKindOf(RUNTIME_CLASS(CFileDialog)))
        return NULL;
    return (CFileDialog*)pWnd;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            OPENFILENAMEA* ofn = (OPENFILENAMEA*)lParam;
            CFileDialog* pDialog = ofn != NULL ? (CFileDialog*)ofn->lCustData : NULL;
            if (pDialog == NULL)
                return TRUE;
            HWND dialog = ::GetParent(hWnd);
            if (pDialog->m_hWnd == NULL)
                pDialog->SubclassWindow(dialog);
            if (pDialog->m_hWnd != dialog)
                return TRUE; // not this object's dialog
            pDialog->m_hWndChild = hWnd;
            pDialog->OnInitDialog();
            return TRUE;
        }
        if (message != WM_NOTIFY)
            return FALSE;
        CFileDialog* pDialog = FromChild(hWnd);
        OFNOTIFYA* notify = (OFNOTIFYA*)lParam;
        if (pDialog == NULL || notify == NULL)
            return FALSE;
        switch (notify->hdr.code)
        {
        case CDN_INITDONE:
            pDialog->OnInitDone();
            return TRUE;
        case CDN_SELCHANGE:
            pDialog->OnFileNameChange();
            return TRUE;
        case CDN_FOLDERCHANGE:
            pDialog->OnFolderChange();
            return TRUE;
        case CDN_TYPECHANGE:
            pDialog->OnTypeChange();
            return TRUE;
        case CDN_FILEOK:
            ::SetWindowLongPtrA(hWnd, DWL_MSGRESULT, pDialog->OnFileNameOK() ? 1 : 0);
            return TRUE;
        default:
            return FALSE;
        }
    }
    catch (CException* e)
    {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
}

namespace
{

CString AskDialog(HWND hWnd, UINT message)
{
    CString text;
    LRESULT length = ::SendMessageA(hWnd, message, _MAX_PATH, (LPARAM)text.GetBuffer(_MAX_PATH));
    text.ReleaseBuffer(length > 0 && length <= _MAX_PATH ? -1 : 0);
    return text;
}

// The part of a path after its last separator.
CString NameOf(const CString& path)
{
    LPCTSTR p = path;
    LPCTSTR slash = std::strrchr(p, '/');
    LPCTSTR backslash = std::strrchr(p, '\\');
    if (backslash != NULL && (slash == NULL || backslash > slash))
        slash = backslash;
    return CString(slash != NULL ? slash + 1 : p);
}

} // namespace

CString CFileDialog::GetPathName() const
{
    if (m_hWnd != NULL && m_hWndChild != NULL)
        return AskDialog(m_hWnd, CDM_GETFILEPATH);
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    if (m_hWnd != NULL && m_hWndChild != NULL)
        return NameOf(AskDialog(m_hWnd, CDM_GETSPEC));
    return NameOf(CString(m_ofn.lpstrFile));
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    LPCTSTR dot = std::strrchr((LPCTSTR)name, '.');
    return CString(dot != NULL ? dot + 1 : "");
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    LPCTSTR p = name;
    LPCTSTR dot = std::strrchr(p, '.');
    return dot != NULL ? name.Left((int)(dot - p)) : name;
}

BOOL CFileDialog::GetReadOnlyPref() const
{
    return (m_ofn.Flags & OFN_READONLY) != 0;
}

CString CFileDialog::GetFolderPath() const
{
    ASSERT(m_hWnd != NULL);
    return AskDialog(m_hWnd, CDM_GETFOLDERPATH);
}

BOOL CFileDialog::OnFileNameOK()
{
    return FALSE; // the name is accepted
}

// The notifications a derived dialog may take; by default they change nothing.
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}

// ---------------------------------------------------------------------------------------------
// CFontDialog

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC* pdcPrinter,
                         CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cf{}, m_lf{}, m_szStyleName{}
{
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpszStyle = m_szStyleName;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial != NULL)
    {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter != NULL)
    {
        m_cf.hDC = pdcPrinter->m_hAttribDC != NULL ? pdcPrinter->m_hAttribDC
                                                   : pdcPrinter->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

int CFontDialog::DoModal()
{
    m_cf.hwndOwner = PreModal();
    return ::ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LPLOGFONT lplf)
{
    ASSERT(lplf != NULL);
    *lplf = m_lf;
}

CString CFontDialog::GetFaceName() const
{
    return CString(m_lf.lfFaceName);
}

CString CFontDialog::GetStyleName() const
{
    return CString(m_szStyleName);
}

int CFontDialog::GetSize() const
{
    return m_cf.iPointSize;
}

COLORREF CFontDialog::GetColor() const
{
    return m_cf.rgbColors;
}

int CFontDialog::GetWeight() const
{
    return (int)m_lf.lfWeight;
}

BOOL CFontDialog::IsStrikeOut() const
{
    return m_lf.lfStrikeOut != 0;
}

BOOL CFontDialog::IsUnderline() const
{
    return m_lf.lfUnderline != 0;
}

BOOL CFontDialog::IsBold() const
{
    return m_lf.lfWeight >= FW_SEMIBOLD;
}

BOOL CFontDialog::IsItalic() const
{
    return m_lf.lfItalic != 0;
}
