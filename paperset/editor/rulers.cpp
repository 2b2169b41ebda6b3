#include "rulers.h"

#include "paperset/editor/editor_profile.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/drawable.h"

BEGIN_MESSAGE_MAP(CRulerBar, CDialogBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace
{
// Preference/Units, read afresh: the preferences may change it at any time.
int GetRulerUnits()
{
    return ReadProfileInt("Preference", "Units", 0);
}
} // namespace

CRulerBar::CRulerBar(BOOL horizontal) : m_dragLow(FALSE), m_dragHigh(FALSE), m_horizontal(horizontal) {}

CMainFrame* CRulerBar::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(GetDockingFrame());
}

CDrawable* CRulerBar::GetPage() const
{
    if (!g_view || !GetMainFrame())
        return nullptr;
    return g_view->GetCurrentPage();
}

void CRulerBar::OnPaint()
{
    CPaintDC dc(this);
    // The bar's face first: the scale is drawn anew over it at every paint.
    DoPaint(&dc);
    CDrawable* page = GetPage();
    if (!page)
        return;
    CMainFrame* frame = GetMainFrame();
    CRect client;
    GetClientRect(&client);
    PaintRuler(&dc, client, m_horizontal, page, frame->GetRulerOrigin(), GetRulerUnits(), g_view->GetReduction(),
               frame->GetMarkerSize(), g_view->GetViewScale());
}

void CRulerBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    CDrawable* page = GetPage();
    if (!page)
        return;
    CMainFrame* frame = GetMainFrame();
    CDoubleRect m = page->GetMargins();
    CDoublePoint s = page->GetBounds().Size();
    CPoint origin = frame->GetRulerOrigin();
    CViewScale scale = g_view->GetViewScale();
    int o = m_horizontal ? origin.x : origin.y;
    int low = GetLowMarkerPosition(o, m_horizontal ? m.left : m.top, scale);
    int high = GetHighMarkerPosition(o, m_horizontal ? s.x : s.y, m_horizontal ? m.right : m.bottom, scale);
    CRect client;
    GetClientRect(&client);
    int hits = HitTestMarginMarkers(point, client, m_horizontal, low, high, frame->GetMarkerSize());
    if (hits & RULER_HIT_LOW)
        m_dragLow = TRUE;
    if (hits & RULER_HIT_HIGH)
        m_dragHigh = TRUE;
    if (hits)
    {
        SetCapture();
        return;
    }
    if (IRulerGuideTarget* target = frame->GetRulerGuideTarget())
        target->BeginGuidelineDrag(m_horizontal);
}

void CRulerBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A second press soon after the first is a press like any other on a ruler.
    OnLButtonDown(nFlags, point);
}

void CRulerBar::DragMarginTo(CDrawable* page, CPoint point, BOOL low)
{
    CViewScale scale = g_view->GetViewScale();
    // The line goes where the view shows the page: a scrolled view shows it moved by the
    // scroll position.
    CPoint scroll = g_view->GetScrollPosition();
    CPoint pageOrigin = g_view->GetPageOriginPixels();
    pageOrigin.Offset(-scroll.x, -scroll.y);
    CPoint origin = GetMainFrame()->GetRulerOrigin();
    CDoubleRect m = page->GetMargins();
    CDoublePoint s = page->GetBounds().Size();
    double length = m_horizontal ? s.x : s.y;
    // Where the dotted line stands: the margin's edge from the page's left or top.
    auto linePosition = [&](const CDoubleRect& margins) {
        if (m_horizontal)
            return low ? margins.left : length - margins.right;
        return low ? margins.top : length - margins.bottom;
    };
    CRect viewClient;
    g_view->GetClientRect(&viewClient);
    CClientDC viewDC(g_view);
    // The line was drawn inverted at the old place: drawing it again there takes it away.
    DrawMarginLine(&viewDC, viewClient, linePosition(m), m_horizontal, pageOrigin, scale);
    double pointer = scale.In(m_horizontal ? point.x - origin.x : point.y - origin.y);
    m = DragMargin(m, s, m_horizontal, low, pointer);
    page->SetMargins(m);
    DrawMarginLine(&viewDC, viewClient, linePosition(m), m_horizontal, pageOrigin, scale);
}

void CRulerBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CDialogBar::OnMouseMove(nFlags, point);
    CDrawable* page = GetPage();
    if (!page)
        return;
    if (m_dragLow)
        DragMarginTo(page, point, TRUE);
    if (m_dragHigh)
        DragMarginTo(page, point, FALSE);
    if (m_dragLow || m_dragHigh)
    {
        // The text of the objects is laid out across the page: only a new width refits it.
        if (m_horizontal)
            page->Refit(0);
        Invalidate(TRUE);
        UpdateWindow();
        g_view->ClearSelection();
    }
}

void CRulerBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDialogBar::OnLButtonUp(nFlags, point);
    if ((m_dragLow || m_dragHigh) && g_view)
    {
        g_view->SetModified();
        g_view->RedrawRect(FALSE, CRect(0, 0, 0, 0));
    }
    m_dragLow = FALSE;
    m_dragHigh = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
}

void CRulerBar::ShowExtent(const CRect& extent)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !g_view || !GetSafeHwnd())
        return;
    CRect tools;
    frame->m_toolsBar.GetClientRect(&tools);
    CRect vert;
    frame->m_vertRuler.GetClientRect(&vert);
    CPoint offset = GetExtentOffset(m_horizontal, g_view->GetPageOriginPixels(), g_view->GetScrollPosition(),
                                    tools.Width(), vert.Width());
    CRect client;
    GetClientRect(&client);
    CWindowDC dc(this);
    m_extentMarks.Show(&dc, extent, offset, client, m_horizontal);
}
