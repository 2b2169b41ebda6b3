// The two small dialogs of the developer's template walk: "First Template Search" asks once
// which templates and which page to visit; "Vek Auto Test" stops at each combination to go on,
// stop, or stop and keep the template shown. Both only collect values; the walk is the view's.
#pragma once

#include <mfc.h>

class CTemplateSearchDlg : public CDialog {
public:
    explicit CTemplateSearchDlg(CWnd* pParent = NULL);

    // The page list: 0 "All", 1 "Letter", 2 "Env", 3 "BCard", 4 "Fax".
    CComboBox m_kind;
    // Text that a template's name must contain ("" matches every name).
    CString m_first;
    // The page to visit: 0 all pages, otherwise the page index plus 1.
    int m_page;

    afx_msg void OnSelchangeKind();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};

class CAutoTestDlg : public CDialog {
public:
    explicit CAutoTestDlg(CWnd* pParent = NULL);

    // Show this dialog again at the next combination.
    BOOL m_auto;
    // The name of the template shown.
    CString m_text;
    // Set when the dialog was left by its "Edit" button.
    BOOL m_edit;

    afx_msg void OnEdit();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
