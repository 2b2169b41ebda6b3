#include "developer_dialogs.h"

#include "paperset/resources/resource_ids.h"

namespace
{

const char* const g_pageNames[] = {"All", "Letter", "Env", "BCard", "Fax"};

} // namespace

BEGIN_MESSAGE_MAP(CTemplateSearchDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_TEMPLATE_SEARCH_PAGE, OnSelchangeKind)
END_MESSAGE_MAP()

CTemplateSearchDlg::CTemplateSearchDlg(CWnd* pParent)
    : CDialog(IDD_TEMPLATE_SEARCH, pParent), m_page(0)
{
}

void CTemplateSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEMPLATE_SEARCH_PAGE, m_kind);
    DDX_Text(pDX, IDC_TEMPLATE_SEARCH_FIRST, m_first);
}

BOOL CTemplateSearchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const char* name : g_pageNames)
        m_kind.AddString(name);
    // The walk starts with every page; the member follows the list.
    m_kind.SetCurSel(0);
    m_page = 0;
    return TRUE;
}

void CTemplateSearchDlg::OnSelchangeKind()
{
    int selection = m_kind.GetCurSel();
    if (selection != CB_ERR)
        m_page = selection;
}

BEGIN_MESSAGE_MAP(CAutoTestDlg, CDialog)
    ON_BN_CLICKED(IDC_AUTO_TEST_EDIT, OnEdit)
END_MESSAGE_MAP()

CAutoTestDlg::CAutoTestDlg(CWnd* pParent)
    : CDialog(IDD_AUTO_TEST, pParent), m_auto(FALSE), m_edit(FALSE)
{
}

void CAutoTestDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_AUTO_TEST_AUTO, m_auto);
    DDX_Text(pDX, IDC_AUTO_TEST_TEXT, m_text);
}

BOOL CAutoTestDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // In the screen's corner the dialog hides as little of the page as it can.
    SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CAutoTestDlg::OnEdit()
{
    m_edit = TRUE;
    OnOK();
}
