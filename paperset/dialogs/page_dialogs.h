// The two small dialogs of the multi-page projects' page commands: "Go to page" and "New Page".
// The caller sets the members, runs the dialog and reads them back after IDOK.
#pragma once

#include <mfc.h>

class CGotoPageDlg : public CDialog {
public:
    explicit CGotoPageDlg(CWnd* pParent = NULL);

    // The highest page number allowed (zero-based) and the page number typed.
    LONG m_maxPage;
    LONG m_page;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CNewPageDlg : public CDialog {
public:
    explicit CNewPageDlg(CWnd* pParent = NULL);

    BOOL m_copyCurrent;
    double m_height; // inches
    double m_width;  // inches

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
