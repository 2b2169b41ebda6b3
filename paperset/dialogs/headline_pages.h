// The headline pages of the Text Effects sheet: Shape Text, which gives the edited headline one
// of the named shapes of the profile section "Headlines" and switches its outline-only display,
// and Headline Parameters, a tool for making such shapes from seven scroll bars and saving them
// as new rows. Both write every change into the edited headline at once.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/edit_page.h"
#include "paperset/dialogs/headline_controls.h"

class CDrawable;
class CHeadline;

// The profile section of the named shapes and the value that gives their number.
extern const char HEADLINE_SHAPES_SECTION[];
extern const char HEADLINE_SHAPES_COUNT[];

class CHeadlinePage : public CEditPage
{
    DECLARE_DYNCREATE(CHeadlinePage)
public:
    CHeadlinePage();
    // object: the headline to edit, which the caller owns.
    explicit CHeadlinePage(CDrawable* object);
    ~CHeadlinePage() override;

    CHeadlineShapeList m_shapeList;
    // Hidden in the template and again when the page opens.
    CWnd m_guidelinesBox;
    CHeadlinePreview m_headlinePreview;
    int m_outlineOnly;
    int m_guidelines;
    // The preview's headline, taken when the page opens.
    CHeadline* m_headline;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnOutlineOnly();
    afx_msg void OnGuidelines();
    afx_msg void OnSelchangeShape();
    DECLARE_MESSAGE_MAP()
};

class CHeadParamPage : public CEditPage
{
    DECLARE_DYNCREATE(CHeadParamPage)
public:
    // The owner gives the preview its headline before the page opens.
    CHeadParamPage();
    ~CHeadParamPage() override;

    // Every scroll bar's range.
    enum { POSITION_MAX = 100 };

    CHeadline* m_headline;
    CHeadlinePreview m_headlinePreview;
    CScrollBar m_topStopBar;
    CScrollBar m_topStartBar;
    CScrollBar m_param3Bar;
    CScrollBar m_param2Bar;
    CScrollBar m_param1Bar;
    CScrollBar m_bottomStopBar;
    CScrollBar m_bottomStartBar;
    CComboBox m_typeCombo;
    // What the read-only boxes show.
    double m_bottomStart;
    double m_bottomStop;
    double m_param1;
    double m_param2;
    double m_param3;
    double m_topStart;
    double m_topStop;
    CString m_name;

    // Each scroll bar takes its position from the headline.
    void LoadScrollPositions();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSelchangeShape();
    afx_msg void OnReset();
    afx_msg void OnSave();
    afx_msg void OnUpFrame();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    // The headline takes the scroll bars' positions.
    void ApplyScrollPositions();
};
