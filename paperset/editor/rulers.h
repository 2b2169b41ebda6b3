// The two rulers of the main frame: CHorzRuler docked along the top, CVertRuler at the left.
// Each draws a scale in inches or centimetres that follows the page's position, zoom and
// scrolling, shows the current page's two margins of its axis as red triangles the user drags
// to change them, shows the extent of the object being moved as inverted marks, and starts a
// new guideline when pressed away from the triangles.
#pragma once

#include "paperset/editor/ruler_geometry.h"

#include <mfc.h>

class CMainFrame;
class CDrawable;

// What a press on a ruler away from its margin markers starts: dragging a new guideline in
// the view, horizontal from the horizontal ruler, vertical from the vertical one.
class IRulerGuideTarget {
public:
    virtual ~IRulerGuideTarget() = default;
    virtual void BeginGuidelineDrag(BOOL horizontal) = 0;
};

// The view's guideline drag as that target (ruler_guide_target.cpp).
IRulerGuideTarget* GetViewGuideTarget();

// What both rulers share; the two classes differ only in their axis.
class CRulerBar : public CDialogBar {
public:
    explicit CRulerBar(BOOL horizontal);

    // The extent marks of the moving object (view pixels); (-1, -1, -1, -1) takes them away.
    void ShowExtent(const CRect& extent);
    BOOL IsHorizontal() const { return m_horizontal; }

    // The low (left or top) and high (right or bottom) margin is being dragged.
    BOOL m_dragLow;
    BOOL m_dragHigh;
    // The marks now drawn (m_extentRect), (-1, -1, -1, -1) when none.
    CRulerExtentMarks m_extentMarks;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CMainFrame* GetMainFrame() const;
    // The current page, or null (then the ruler draws nothing and ignores the mouse).
    CDrawable* GetPage() const;
    // Moves the dragged margin to the pointer, with the dotted line across the view following.
    void DragMarginTo(CDrawable* page, CPoint point, BOOL low);

    BOOL m_horizontal;
};

class CHorzRuler : public CRulerBar {
public:
    CHorzRuler() : CRulerBar(TRUE) {}
};

class CVertRuler : public CRulerBar {
public:
    CVertRuler() : CRulerBar(FALSE) {}
};
