// A push button that paints the drawable it is given (set and owned by its owner) through an
// off-screen bitmap, fitted to the button. It takes no part in input.
#pragma once

#include <mfc.h>

class CDrawable;

class CPreviewButton : public CButton {
public:
    CPreviewButton();
    ~CPreviewButton() override;

    // What the button shows; not owned, null for an empty white frame.
    CDrawable* m_object;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnEnable(BOOL bEnable);
    DECLARE_MESSAGE_MAP()
};
