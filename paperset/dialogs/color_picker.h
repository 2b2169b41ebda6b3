// The colour picker: a small pop-up grid of colour cells that a colour swatch opens. A click on
// a cell hands its colour to the owner and closes the pop-up; "More..." changes the colour of
// the cell last under the pointer through the system colour dialog.
#pragma once

#include "paperset/model/geometry.h"

#include <mfc.h>

// Where the picker's cell colours live: the editor keeps one table for the whole run.
class IPickerColorSource {
public:
    virtual ~IPickerColorSource() = default;
    virtual COLORREF GetPickerColor(int index) = 0;
    virtual void SetPickerColor(int index, COLORREF colour) = 0;
};

// One cell of the grid: an owner-drawn button without bitmaps that paints its colour.
class CPickerButton : public CBitmapButton {
public:
    CPickerButton();

    void SetColorSource(IPickerColorSource* source) { m_pSource = source; }
    // The colour becomes entry i of the colour source (black without a source).
    void SetColorIndex(int i);
    void GetColor(COLORREF* out) const;
    // Inverts the outline just inside the cell; twice restores it.
    void ToggleHighlight();

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    COLORREF m_color;

private:
    IPickerColorSource* m_pSource;
};

class CColorPicker : public CWnd {
public:
    // Called once when the pop-up finishes, with the colour target; the owner then hides,
    // destroys and deletes the picker.
    typedef void (*CloseCallback)(COLORREF* target);

    enum {
        MORE_BUTTON_ID = 1146,
        FIRST_CELL_ID = 6000,
        MORE_BUTTON_HEIGHT = 20,
        MAX_CELLS = 64,
    };

    CColorPicker();
    ~CColorPicker() override;

    // Before creation. layout.left rows, layout.top columns; with fixedCells the cell size is
    // layout.right x layout.bottom pixels, otherwise the cells share the area less 6 pixels.
    void Setup(const CDoubleRect& layout, int fixedCells, CloseCallback callback, COLORREF* colorTarget);
    void SetColorSource(IPickerColorSource* source) { m_pSource = source; }

    // The cell under a point of the client area, or -1.
    int HitTest(CPoint point) const;

    CPickerButton* m_cells[MAX_CELLS];
    int m_cellCount;
    int m_rows;
    int m_columns;
    CDoubleRect m_cellRect;
    CloseCallback m_closeCallback;
    COLORREF* m_colorTarget;
    int m_hotCell;
    int m_picked;
    CButton m_moreButton;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMore();
    DECLARE_MESSAGE_MAP()

private:
    // Hands the result to the owner; the picker may be gone when this returns.
    void Close();
    void TakeInput();

    IPickerColorSource* m_pSource;
};

// The rectangle (l, t, r, b) of a pop-up moved to lie inside the owner's window, 5 pixels in
// from an edge it would cross, keeping its size; in the owner's client coordinates.
CRect ClampPopupRect(CWnd* owner, int l, int t, int r, int b);
