#include "personal_dialogs.h"

#include "paperset/model/geometry.h"
#include "paperset/resources/resource_ids.h"

namespace
{

// Help contexts of the dialogs are their template ids above this base.
constexpr DWORD HELP_CONTEXT_BASE = 0x20000;

} // namespace

// The fields in the order they are loaded and saved, with their edit boxes, their lengths and
// the texts shown before the user gives them.
const CPersonalInfoDlg::Field CPersonalInfoDlg::s_fields[9] = {
    {"YourName", &CPersonalInfoDlg::m_yourName, IDC_PERSONAL_YOUR_NAME, 30, IDS_PERSONAL_YOUR_NAME},
    {"Title", &CPersonalInfoDlg::m_title, IDC_PERSONAL_TITLE, 30, IDS_PERSONAL_TITLE},
    {"Phone2", &CPersonalInfoDlg::m_phone2, IDC_PERSONAL_PHONE2, 30, IDS_PERSONAL_PHONE2},
    {"Phone1", &CPersonalInfoDlg::m_phone1, IDC_PERSONAL_PHONE1, 30, IDS_PERSONAL_PHONE1},
    {"Message", &CPersonalInfoDlg::m_message, IDC_PERSONAL_MESSAGE, 80, IDS_PERSONAL_MESSAGE},
    {"Fax", &CPersonalInfoDlg::m_fax, IDC_PERSONAL_FAX, 30, IDS_PERSONAL_FAX},
    {"EMail", &CPersonalInfoDlg::m_email, IDC_PERSONAL_EMAIL, 80, IDS_PERSONAL_EMAIL},
    {"CompanyName", &CPersonalInfoDlg::m_companyName, IDC_PERSONAL_COMPANY_NAME, 30,
     IDS_PERSONAL_COMPANY_NAME},
    {"Address", &CPersonalInfoDlg::m_address, IDC_PERSONAL_ADDRESS, 120, IDS_PERSONAL_ADDRESS},
};

BEGIN_MESSAGE_MAP(CPersonalInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_PERSONAL_HELP, OnHelp)
END_MESSAGE_MAP()

CPersonalInfoDlg::CPersonalInfoDlg(const char* section, CWnd* pParent)
    : CDialog(IDD_PERSONAL_INFO, pParent), m_section(section)
{
}

void CPersonalInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, IDOK, m_ok);
    for (const Field& field : s_fields)
    {
        DDX_Text(pDX, field.m_control, this->*field.m_value);
        DDV_MaxChars(pDX, this->*field.m_value, field.m_limit);
    }
}

BOOL CPersonalInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const Field& field : s_fields)
    {
        CString label;
        label.LoadString(field.m_defaultText);
        this->*field.m_value = GetProfileText(m_section, field.m_key, label);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CPersonalInfoDlg::OnOK()
{
    // A field over its length keeps the dialog open with the framework's message.
    if (!UpdateData(TRUE))
        return;
    for (const Field& field : s_fields)
        WriteProfileText(m_section, field.m_key, this->*field.m_value);
    EndDialog(IDOK);
}

void CPersonalInfoDlg::OnHelp()
{
    AfxGetApp()->WinHelp(HELP_CONTEXT_BASE + IDD_PERSONAL_INFO, HELP_CONTEXT);
}

CTemplateNameDlg::CTemplateNameDlg(CWnd* pParent) : CDialog(IDD_TEMPLATE_NAME, pParent) {}

void CTemplateNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TEMPLATE_NAME_EDIT, m_name);
}
