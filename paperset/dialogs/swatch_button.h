// An owner-drawn push button that shows a colour: a small sample, a separator and a drop-down
// triangle in that colour. An ordinary click tells the parent (which opens a colour choice); in
// split mode a click on the sample itself applies the colour shown at once instead.
#pragma once

#include <mfc.h>

// What a split-mode swatch applies its colour to. The editor installs the view's side: it
// changes the fill colour of the selected objects (one undoable change) and takes the focus.
class ISwatchColorTarget {
public:
    virtual ~ISwatchColorTarget() = default;
    virtual void ApplySwatchColor(COLORREF color) = 0;
};

class CSwatchButton : public CBitmapButton {
public:
    CSwatchButton();
    ~CSwatchButton() override;

    // Stores the colour and the mode (1: every click is an ordinary click; 0: split mode). The
    // owner repaints the button.
    void SetColor(COLORREF color, int popupOnly);
    COLORREF GetColor() const { return m_color; }
    // Where a split-mode click on the sample goes; without a target every click is ordinary.
    void SetColorTarget(ISwatchColorTarget* target) { m_pTarget = target; }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    // The parts of a button of the given client rectangle (origin 0, 0).
    static CRect GetSampleRect(const CRect& client);
    static CRect GetTriangleRect(const CRect& client);
    static int GetSeparatorX(const CRect& client);
    // The part a click applies the colour from in split mode: the left 65 %.
    static CRect GetSampleClickArea(const CRect& client);

    COLORREF m_color;
    int m_popupOnly;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    ISwatchColorTarget* m_pTarget;
};
