// The developer's paper style editor: every field of one paper style but its corner type, with
// a picture chooser, the project class's defaults, the business-card grid preset and, when the
// view runs it on the page's style, the fields that identify the stock locked.
#pragma once

#include <mfc.h>

class CPaperStyle;

class CEditPaperStyleDlg : public CDialog
{
public:
    // Edits `style` in place (it stays the caller's). `projectClass` is the class whose
    // defaults Reset restores (null: a letterhead set's). OK leaves the edited values in the
    // style; Cancel puts the style back as it was when the dialog opened, so that a caller may
    // run it on the style it keeps. Set m_fromView before DoModal to lock the kind, the
    // landscape flag, the picture and the names; set m_kindReady back to 0 before running the
    // same object again.
    CEditPaperStyleDlg(const CRuntimeClass* projectClass, CPaperStyle* style, CWnd* pParent = NULL);
    ~CEditPaperStyleDlg() override;

    const CRuntimeClass* m_projectClass;
    CPaperStyle* m_style;
    BOOL m_fromView;
    // The kind list shows the style's kind; OK takes the kind from it only then.
    BOOL m_kindReady;

    // The numbers the edit boxes show: the seven rectangles (left, top, right, bottom each),
    // the card gaps and the card grid.
    double m_ps1[4];
    double m_ps2[4];
    double m_ps3[4];
    double m_bs[4];
    double m_mg1[4];
    double m_mg2[4];
    double m_mg3[4];
    double m_spaceX;
    double m_spaceY;
    int m_cols;
    int m_rows;

    afx_msg void OnBrowse();
    afx_msg void OnReset();
    afx_msg void OnSelchangeProjectType();
    afx_msg void OnSetCols();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

private:
    void StyleToMembers();
    void MembersToStyle();
    // Takes what has been typed into the style before a button changes it; FALSE when a box
    // holds what is no number (the user has been told).
    BOOL TakeTypedValues();
    // The kind chosen in the list; CB_ERR when none is.
    int SelectedKind();

    // The style as the dialog found it, for Cancel.
    CPaperStyle* m_original;

    DECLARE_MESSAGE_MAP()
};
