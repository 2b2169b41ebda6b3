// The picture in the Print Alignment dialog: the current page, and over it, shifted by the
// print offset, the area that will be printed.
#pragma once

#include "paperset/model/geometry.h"

#include <mfc.h>

class CProject;

class CAlignPad : public CBitmapButton {
public:
    CAlignPad();

    // The print offset in inches, x to the right and y down; the dialog edits it in place.
    CDoublePoint m_offset;

    // The page box and the print area in client pixels, as the last paint drew them; the
    // page's proportions and the offset at the view's scale decide them.
    static void Layout(const CRect& client, CProject* page, const CDoublePoint& offset, CRect& pageBox,
                       CRect& printArea);

protected:
    afx_msg void OnPaint();
    // A click neither presses the pad nor tells the dialog.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
