// A push button that paints the drawable it is given (set and owned by its owner) through an
// off-screen bitmap, fitted to the button. It takes no part in input.
#pragma once

#include <mfc.h>

class CDrawable;
class CProject;

// The object's output made the area itself, whatever scale and shift its place (its page's
// position and margin map) applies to its bounds; FALSE when it has no output area.
BOOL FitPreviewObject(CDrawable* object, const CRect& area);
// Moves `preview` over the middle of `group` in the page's shape, at 90 % of the group's width
// (a landscape page, then level with the top of `list`) or height; FALSE without a page.
BOOL PlacePagePreview(CWnd& dialog, CWnd& preview, CWnd& group, CWnd& list, CProject* page);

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
