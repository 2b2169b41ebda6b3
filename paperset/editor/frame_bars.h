// The main frame's tool bars: the text style bar along the top (file and edit buttons, the font
// and size boxes, the colour button, the text style buttons), the tools bar docked at the left
// and the navigator bar that floats over the frame for projects with pages.
#pragma once

#include "paperset/dialogs/swatch_button.h"

#include <mfc.h>

// A tool bar that takes a press only on one of its items (a button, or a placeholder that
// carries a control): its background cannot be used to drag it away.
// The view's side of the colour button's split mode.
ISwatchColorTarget* GetViewSwatchTarget();

class CPaletteToolBar : public CToolBar {
public:
    // Whether a press at the point (client coordinates) reaches the tool bar's own handling.
    BOOL IsPressOnItem(CPoint point) const;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CTextStyleBar : public CPaletteToolBar {
public:
    CComboBox m_fontBox;
    CComboBox m_sizeBox;
    CSwatchButton m_colorButton;
    // The font of the two boxes.
    CFont m_boxFont;
};

// Closing the floating navigator remembers that the user does not want it.
class CNavigatorBar : public CToolBar {
protected:
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

// Selects the item that is the whole text (without regard to case); an unlisted text leaves
// the box as it is (FALSE).
BOOL SelectListedItem(CComboBox& box, const char* text);
// The sizes of the text style bar's size box, each as "%d", in their order.
int FillSizeBox(CComboBox& box);
// Every TrueType family of the DC, by name.
int FillFontBox(CComboBox& box, CDC* dc);
