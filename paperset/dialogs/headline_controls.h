// The two controls of the headline pages: the preview that also reports which of the headline's
// six shape points was clicked, and the list of named shapes drawn as pictures.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/preview_button.h"
#include "paperset/dialogs/preview_list.h"

class CDrawable;
class CHeadline;

// The object as a headline, or null when it is none.
CHeadline* AsHeadline(CDrawable* object);

// A preview whose object is a headline. A click within 5 pixels of one of the headline's shape
// points reports the point's number.
class CHeadlinePreview : public CPreviewButton {
public:
    CHeadlinePreview();
    ~CHeadlinePreview() override;

    // 1-6 for the shape point within 5 pixels of the client point (the first in point order),
    // 0 for none. The points are taken where the preview paints them.
    int HitTestHandle(CPoint point);

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The shapes of the profile section "Headlines" as pictures: each item is the name of a picture
// file in the program folder, drawn whole. Nothing is dragged out of this list.
class CHeadlineShapeList : public CPreviewList {
public:
    CHeadlineShapeList();
    ~CHeadlineShapeList() override;

    // The picture file an item names.
    CString GetItemPicturePath(int index);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Five pictures show at a time whatever the list's height.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
