// The Personal Information dialog, which edits the nine personal fields kept in a profile
// section its caller names, and the Template Name dialog, which asks the name a project is
// stored under in the template database.
#pragma once

#include <mfc.h>

class CPersonalInfoDlg : public CDialog {
public:
    // The dialog reads and, on OK, writes the fields of `section` ("Temp" for the open project,
    // "Personal" for new ones).
    explicit CPersonalInfoDlg(const char* section, CWnd* pParent = NULL);

    CString m_section;
    CButton m_cancel;
    CButton m_ok;
    CString m_yourName;
    CString m_title;
    CString m_phone2;
    CString m_phone1;
    CString m_message;
    CString m_fax;
    CString m_email;
    CString m_companyName;
    CString m_address;

    afx_msg void OnHelp();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    struct Field
    {
        const char* m_key;
        CString CPersonalInfoDlg::*m_value;
        int m_control;
        int m_limit;
        UINT m_defaultText;
    };
    static const Field s_fields[9];
};

class CTemplateNameDlg : public CDialog {
public:
    explicit CTemplateNameDlg(CWnd* pParent = NULL);

    // The name the caller offers and, after OK, the one typed.
    CString m_name;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
