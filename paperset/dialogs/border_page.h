// The "Border" object page: the border lines of the edited object side by side (style and colour
// per side, a drop border) and its internal margins. Like every object page it writes each
// change straight into the edited object.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/border_controls.h"
#include "paperset/dialogs/edit_page.h"

class CDrawable;
class CBorder;

class CBorderPage : public CEditPage
{
    DECLARE_DYNCREATE(CBorderPage)
public:
    CBorderPage();
    explicit CBorderPage(CDrawable* object);
    ~CBorderPage() override;

    enum { MARGIN_ITEM_COUNT = 28 };

    // The "None" check box.
    CButton m_none;
    // The internal-margin lists (hidden in the template).
    CComboBox m_marginY;
    CComboBox m_marginX;
    CColorCombo m_colorCombo;
    // Colour index = colour combo selection + this.
    int m_colorBase;
    // The presets.
    CBitmapButton m_drop;
    CBitmapButton m_box;
    CBitmapButton m_noneButton;
    // Shows the edited object, which it holds, and says which sides the choices apply to.
    CBorderPreview m_borderPreview;
    CBorderStyleList m_styleList;

    // The border word of chosen style and colour: one byte per side whose flag is on.
    void ApplySelection();
    // The preset the page focuses first for a border.
    static UINT InitialPreset(const CBorder& border);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnNone();
    afx_msg void OnSelchangeStyle();
    afx_msg void OnPreset2();
    afx_msg void OnPreset3();
    afx_msg void OnSelchangeColor();
    afx_msg void OnSelchangeMarginY();
    afx_msg void OnSelchangeMarginX();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnFocusPreset(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillStyleList();
    void OnPreset(DWORD drop);
    void OnSelchangeMargin();
    void RepaintPreview();

    // The preset OnInitDialog gave the focus to.
    UINT m_initialPreset;
};

// A window that, once it has taken the mouse, sounds a beep for every move over itself and
// lets the mouse go as soon as it moves outside.
class CHoverBeepWnd : public CWnd
{
public:
    CHoverBeepWnd();
    ~CHoverBeepWnd() override;

    // Set: the next mouse move takes the mouse.
    BOOL m_capturePending;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
