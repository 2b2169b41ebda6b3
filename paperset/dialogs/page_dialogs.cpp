#include "page_dialogs.h"

#include "paperset/resources/resource_ids.h"

CGotoPageDlg::CGotoPageDlg(CWnd* pParent) : CDialog(IDD_GOTO_PAGE, pParent), m_maxPage(0), m_page(0) {}

void CGotoPageDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GOTO_PAGE_NUMBER, m_page);
    DDV_MinMaxLong(pDX, m_page, 0, m_maxPage);
}

CNewPageDlg::CNewPageDlg(CWnd* pParent)
    : CDialog(IDD_NEW_PAGE, pParent), m_copyCurrent(FALSE), m_height(0.0), m_width(0.0)
{
}

BOOL CNewPageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Whatever the current page's size, a new page starts as an 8-inch square copy.
    m_height = 8.0;
    m_width = 8.0;
    m_copyCurrent = TRUE;
    UpdateData(FALSE);
    return TRUE;
}

void CNewPageDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_NEW_PAGE_COPY_CURRENT, m_copyCurrent);
    DDX_Text(pDX, IDC_NEW_PAGE_HEIGHT, m_height);
    DDX_Text(pDX, IDC_NEW_PAGE_WIDTH, m_width);
}
