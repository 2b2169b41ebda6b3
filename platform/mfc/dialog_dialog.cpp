// CDialog over the platform's dialog manager.
#include "mfc_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_DELETEITEM, OnDeleteItemMessage)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_nIDHelp(0), m_pParentWnd(NULL), m_bModeless(FALSE),
      m_hWndLastFailed(NULL), m_bLockNotify(FALSE)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = MAKEINTRESOURCEA(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog() {}

HWND CDialog::PreModal()
{
    CWnd* parent = m_pParentWnd != NULL ? m_pParentWnd : AfxGetMainWnd();
    return parent != NULL ? parent->GetSafeHwnd() : NULL;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The creation hook attached the object before the window's first message; a window
    // made without it (another thread's hook in the way) is attached here.
    CDialog* pDialog = (CDialog*)CWnd::FromHandlePermanent(hWnd);
    if (pDialog == NULL)
    {
        pDialog = (CDialog*)lParam;
        ASSERT(pDialog != NULL && pDialog->m_hWnd == NULL);
        pDialog->SubclassWindow(hWnd);
    }
    ASSERT(pDialog == (CDialog*)lParam);
    try
    {
        return pDialog->OnInitDialog();
    }
    catch (CException* e)
    {
        // The dialog cannot be used: it ends at once with the failure's report shown.
        e->ReportError();
        e->Delete();
        ::EndDialog(hWnd, -1);
        return FALSE;
    }
}

int CDialog::DoModal()
{
    ASSERT(m_lpszTemplateName != NULL);
    ASSERT(m_hWnd == NULL);
    HWND owner = PreModal();
    m_bModeless = FALSE;
    AfxHookWindowCreate(this);
    INT_PTR result = ::DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, owner,
                                       &CDialog::DialogProc, (LPARAM)this);
    AfxUnhookWindowCreate(); // when no window was made
    return (int)result;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    ASSERT(lpszTemplateName != NULL);
    ASSERT(m_hWnd == NULL);
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
    m_pParentWnd = pParentWnd;
    m_bModeless = TRUE;
    CWnd* parent = pParentWnd != NULL ? pParentWnd : AfxGetMainWnd();
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogParamA(AfxGetResourceHandle(), lpszTemplateName,
                                     parent != NULL ? parent->GetSafeHwnd() : NULL,
                                     &CDialog::DialogProc, (LPARAM)this);
    AfxUnhookWindowCreate();
    if (hWnd == NULL)
    {
        m_bModeless = FALSE;
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (m_nIDHelp == 0)
        m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

void CDialog::EndDialog(int nResult)
{
    ASSERT(::IsWindow(m_hWnd));
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ASSERT(pWndCtrl != NULL);
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->GetSafeHwnd(), TRUE);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    ASSERT(::IsWindow(m_hWnd));
    CDataExchange dx(this, bSaveAndValidate);
    m_hWndLastFailed = NULL;
    BOOL wasLocked = m_bLockNotify;
    m_bLockNotify = TRUE;
    try
    {
        DoDataExchange(&dx);
    }
    catch (CUserException* e)
    {
        // The user has been told already.
        e->Delete();
        m_bLockNotify = wasLocked;
        m_hWndLastFailed = dx.m_hWndLastControl;
        return FALSE;
    }
    catch (...)
    {
        m_bLockNotify = wasLocked;
        throw;
    }
    m_bLockNotify = wasLocked;
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*)
{
    // A dialog without members to exchange.
}

BOOL CDialog::OnInitDialog()
{
    // Damaged initial data leaves the items added before it; the dialog still opens.
    ExecuteDlgInit(m_lpszTemplateName);
    // A refused load is reported already; the dialog still opens.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::ExecuteDlgInit(LPCTSTR lpszResourceName)
{
    if (lpszResourceName == NULL || m_hWnd == NULL)
        return TRUE;
    const void* data = NULL;
    size_t size = 0;
    if (!w32::FindResourceData(AfxGetResourceHandle(), RT_DLGINIT, lpszResourceName, &data, &size))
        return TRUE;
    const BYTE* p = static_cast<const BYTE*>(data);
    const BYTE* end = p + size;
    auto word = [](const BYTE* at) { return WORD(at[0] | (at[1] << 8)); };
    while (end - p >= 2)
    {
        WORD id = word(p);
        if (id == 0)
            return TRUE;
        if (end - p < 8)
            return FALSE;
        UINT message = word(p + 2);
        DWORD length = DWORD(p[4]) | (DWORD(p[5]) << 8) | (DWORD(p[6]) << 16) | (DWORD(p[7]) << 24);
        p += 8;
        if (DWORD(end - p) < length)
            return FALSE;
        if (message == 0x0401)
            message = LB_ADDSTRING;
        else if (message == 0x0403)
            message = CB_ADDSTRING;
        if (message != LB_ADDSTRING && message != CB_ADDSTRING)
            return FALSE;
        // The text ends at its NUL or at the entry's end, whichever comes first.
        const char* text = reinterpret_cast<const char*>(p);
        std::string item(text, strnlen(text, length));
        LRESULT added = ::SendDlgItemMessageA(m_hWnd, id, message, 0, (LPARAM)item.c_str());
        if (added == LB_ERR || added == LB_ERRSPACE)
            return FALSE;
        p += length;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the refused control has the focus
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_bLockNotify && lParam != 0)
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CDialog::OnDeleteItemMessage(WPARAM, LPARAM lParam)
{
    const DELETEITEMSTRUCT* dis = (const DELETEITEMSTRUCT*)lParam;
    LRESULT result = TRUE;
    if (dis != NULL && dis->hwndItem != NULL && ReflectLastMsg(dis->hwndItem, &result))
        return result;
    return Default();
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // A modal dialog's loop does this itself; a modeless one needs the program's loop to.
    if (!m_bModeless || m_hWnd == NULL)
        return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}
