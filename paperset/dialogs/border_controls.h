// The Border page's own controls: the preview whose sides a click selects, the list of border
// styles drawn as sample lines, and the combo box of the named border colours.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/preview_button.h"

// The preview and the style list read the page's current choices from their parent's style list
// (IDC_BORDER_STYLE_LIST) and colour combo (IDC_BORDER_COLOR_COMBO).

// The painted sample of the edited object. A click near one of its four edges selects that side
// (Shift adds it to the sides already selected) and gives it the page's current style and
// colour; a second click on a selected side takes its line away.
class CBorderPreview : public CPreviewButton
{
public:
    CBorderPreview();
    ~CBorderPreview() override;

    enum Side
    {
        SIDE_NONE = -1,
        SIDE_LEFT = 0,
        SIDE_TOP = 1,
        SIDE_RIGHT = 2,
        SIDE_BOTTOM = 3,
    };
    // Half the width of the band along each edge that counts as a click on that side.
    enum { SIDE_BAND = 25 };

    // The side a click at point (client coordinates) selects, tried left, top, right, bottom.
    static int HitSide(const CRect& client, CPoint point);

    // The sides the page's later style and colour choices apply to.
    int m_left;
    int m_top;
    int m_right;
    int m_bottom;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The owner-drawn list of the eleven border styles (item i is style i), each drawn as a sample
// edge in the page's current border colour with its width label.
class CBorderStyleList : public CListBox
{
public:
    CBorderStyleList();
    ~CBorderStyleList() override;

    enum { ITEM_HEIGHT = 16 };

    // The width label of style i ("" for a style outside 0-10).
    static CString GetStyleLabel(int style);
    // The colour index the samples are drawn in: the parent's colour combo selection plus the
    // combo's first colour, or 2 (black) when that comes to -1.
    int GetSampleColorIndex() const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
};

// The owner-drawn combo box of named colours: item i shows colour m_firstColor + i as a swatch
// and its name.
class CColorCombo : public CComboBox
{
public:
    CColorCombo();
    ~CColorCombo() override;

    enum { ITEM_HEIGHT = 16 };

    // The colour index of item 0.
    int m_firstColor;

    // The name of a colour index ("" for an index without one).
    static CString GetColorName(int colorIndex);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};
