// CScrollView: a view whose drawing is larger than its window, moved by its scroll bars.
#include <mfc.h>

#include "docview_internal.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView()
    : m_nMapMode(0), m_totalLog(0, 0), m_totalDev(0, 0), m_pageDev(0, 0), m_lineDev(0, 0),
      m_bInsideUpdate(FALSE)
{
}

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage,
                                 const SIZE& sizeLine)
{
    ASSERT(nMapMode == MM_TEXT && "CScrollView supports MM_TEXT only");
    ASSERT(sizeTotal.cx >= 0 && sizeTotal.cy >= 0);
    int nOldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = sizeTotal; // MM_TEXT: logical units are pixels
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    // The default steps: a page is a tenth of the total, a line a tenth of a page.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd != NULL)
    {
        UpdateBars();
        if (nOldMapMode != m_nMapMode)
            Invalidate(TRUE);
    }
}

void CScrollView::SetScaleToFitSize(SIZE sizeTotal)
{
    ASSERT(sizeTotal.cx > 0 && sizeTotal.cy > 0);
    m_nMapMode = MM_SCALETOFIT;
    m_totalLog = sizeTotal;
    m_totalDev = CSize(0, 0);
    m_pageDev = CSize(0, 0);
    m_lineDev = CSize(0, 0);
    if (m_hWnd != NULL)
    {
        // The whole drawing fits the window: no scroll bars, no scroll position.
        SetScrollPos(SB_HORZ, 0);
        SetScrollPos(SB_VERT, 0);
        ShowScrollBar(SB_BOTH, FALSE);
        Invalidate(TRUE);
    }
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    switch (m_nMapMode)
    {
    case MM_SCALETOFIT:
    {
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(m_totalLog);
        CRect rect;
        GetClientRect(&rect);
        pDC->SetViewportExt(std::max(1, rect.Width()), std::max(1, rect.Height()));
        break;
    }
    case MM_TEXT:
        pDC->SetMapMode(MM_TEXT);
        break;
    default:
        break; // no sizes yet: the DC as it is
    }
    // On screen the drawing moves by minus the scroll position; a printed page does not.
    CPoint ptVpOrg(0, 0);
    if (!pDC->IsPrinting())
    {
        CPoint pos = GetDeviceScrollPosition();
        ptVpOrg = CPoint(-pos.x, -pos.y);
    }
    pDC->SetViewportOrg(ptVpOrg);
    CView::OnPrepareDC(pDC, pInfo);
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    CPoint pt(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
    return pt;
}

CPoint CScrollView::GetScrollPosition() const
{
    if (m_nMapMode == MM_SCALETOFIT)
        return CPoint(0, 0);
    return GetDeviceScrollPosition(); // MM_TEXT: the same units
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage,
                                       SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    ASSERT(m_nMapMode == MM_TEXT || m_nMapMode == MM_SCALETOFIT);
    if (m_nMapMode == MM_SCALETOFIT)
        return; // nothing to scroll
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    // The bars keep the position inside their ranges.
    int xOrig = GetScrollPos(SB_HORZ);
    SetScrollPos(SB_HORZ, ptDev.x);
    int yOrig = GetScrollPos(SB_VERT);
    SetScrollPos(SB_VERT, ptDev.y);
    int dx = xOrig - GetScrollPos(SB_HORZ);
    int dy = yOrig - GetScrollPos(SB_VERT);
    if (dx != 0 || dy != 0)
        ScrollWindow(dx, dy);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush)
{
    CRect rect;
    GetClientRect(&rect);
    CRect strip = rect;
    strip.left = m_totalDev.cx; // along the right
    if (!strip.IsRectEmpty())
        pDC->FillRect(&strip, pBrush);
    strip = rect;
    strip.right = std::min<LONG>(rect.right, m_totalDev.cx);
    strip.top = m_totalDev.cy; // along the bottom
    if (!strip.IsRectEmpty())
        pDC->FillRect(&strip, pBrush);
}

void CScrollView::UpdateBars()
{
    if (m_bInsideUpdate || m_nMapMode != MM_TEXT)
        return; // showing a bar resizes the window, which comes back here
    m_bInsideUpdate = TRUE;

    // The client size without the bars shown now.
    CRect rect;
    GetClientRect(&rect);
    CSize sizeSb(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
    CSize client(rect.Width(), rect.Height());
    DWORD dwStyle = GetStyle();
    if (dwStyle & WS_VSCROLL)
        client.cx += sizeSb.cx;
    if (dwStyle & WS_HSCROLL)
        client.cy += sizeSb.cy;

    // A bar is needed when the total does not fit; each bar takes room from the other way.
    BOOL bNeedH = m_totalDev.cx > client.cx;
    BOOL bNeedV = m_totalDev.cy > client.cy;
    if (bNeedH && !bNeedV && m_totalDev.cy > client.cy - sizeSb.cy)
        bNeedV = TRUE;
    if (bNeedV && !bNeedH && m_totalDev.cx > client.cx - sizeSb.cx)
        bNeedH = TRUE;
    CSize visible(client.cx - (bNeedV ? sizeSb.cx : 0), client.cy - (bNeedH ? sizeSb.cy : 0));
    if (visible.cx <= 0 || visible.cy <= 0)
    {
        // No room even for the bars: nothing sensible to show.
        m_bInsideUpdate = FALSE;
        return;
    }

    CPoint ptOld = GetDeviceScrollPosition();
    SCROLLINFO info;
    info.cbSize = sizeof(info);
    info.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nTrackPos = 0;

    info.nMax = bNeedH ? m_totalDev.cx - 1 : 0;
    info.nPage = bNeedH ? (UINT)visible.cx : 0;
    info.nPos = bNeedH ? std::min<int>(ptOld.x, m_totalDev.cx - visible.cx) : 0;
    SetScrollInfo(SB_HORZ, &info, TRUE);
    ShowScrollBar(SB_HORZ, bNeedH);

    info.nMax = bNeedV ? m_totalDev.cy - 1 : 0;
    info.nPage = bNeedV ? (UINT)visible.cy : 0;
    info.nPos = bNeedV ? std::min<int>(ptOld.y, m_totalDev.cy - visible.cy) : 0;
    SetScrollInfo(SB_VERT, &info, TRUE);
    ShowScrollBar(SB_VERT, bNeedV);

    CPoint ptNew = GetDeviceScrollPosition();
    if (ptNew != ptOld)
        ScrollWindow(ptOld.x - ptNew.x, ptOld.y - ptNew.y);
    m_bInsideUpdate = FALSE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_nMapMode == MM_SCALETOFIT)
        Invalidate(TRUE); // the scale follows the window
    else
        UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != NULL)
        return; // a scroll-bar control of the view's own, not the view's bar
    OnScroll(MAKEWORD(nSBCode, 0xff), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != NULL)
        return;
    OnScroll(MAKEWORD(0xff, nSBCode), nPos);
}

namespace
{
// The new position for one bar's scroll code. The message carries the thumb's position in 16
// bits only: the bar's own track position is taken when it agrees with them, so that positions
// beyond 16 bits are right while a message a program sends itself is taken as it says.
int NewScrollPos(HWND hWnd, int nBar, UINT code, int pos, UINT nPos, int line, int page)
{
    switch (code)
    {
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return INT_MAX;
    case SB_LINEUP:
        return pos - line;
    case SB_LINEDOWN:
        return pos + line;
    case SB_PAGEUP:
        return pos - page;
    case SB_PAGEDOWN:
        return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO info;
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        if (::GetScrollInfo(hWnd, nBar, &info) &&
            ((UINT)info.nTrackPos & 0xFFFF) == (nPos & 0xFFFF))
            return info.nTrackPos;
        return (int)(nPos & 0xFFFF);
    }
    default:
        return pos;
    }
}
} // namespace

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    int xOrig = GetScrollPos(SB_HORZ);
    int yOrig = GetScrollPos(SB_VERT);
    int x = NewScrollPos(m_hWnd, SB_HORZ, LOBYTE(nScrollCode), xOrig, nPos, m_lineDev.cx,
                         m_pageDev.cx);
    int y = NewScrollPos(m_hWnd, SB_VERT, HIBYTE(nScrollCode), yOrig, nPos, m_lineDev.cy,
                         m_pageDev.cy);
    // INT_MAX - pos cannot overflow: pos >= 0.
    long long dx = (long long)x - xOrig;
    long long dy = (long long)y - yOrig;
    dx = std::clamp<long long>(dx, INT_MIN / 2, INT_MAX / 2);
    dy = std::clamp<long long>(dy, INT_MIN / 2, INT_MAX / 2);
    BOOL bResult = OnScrollBy(CSize((int)dx, (int)dy), bDoScroll);
    if (bResult && bDoScroll)
        UpdateWindow();
    return bResult;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    // Only a shown bar scrolls.
    DWORD dwStyle = GetStyle();
    if (!(dwStyle & WS_VSCROLL))
        sizeScroll.cy = 0;
    if (!(dwStyle & WS_HSCROLL))
        sizeScroll.cx = 0;

    int xOrig = GetScrollPos(SB_HORZ);
    int x = std::clamp(xOrig + sizeScroll.cx, 0, std::max(0, GetScrollLimit(SB_HORZ)));
    int yOrig = GetScrollPos(SB_VERT);
    int y = std::clamp(yOrig + sizeScroll.cy, 0, std::max(0, GetScrollLimit(SB_VERT)));
    if (x == xOrig && y == yOrig)
        return FALSE;
    if (bDoScroll)
    {
        ScrollWindow(-(x - xOrig), -(y - yOrig));
        if (x != xOrig)
            SetScrollPos(SB_HORZ, x);
        if (y != yOrig)
            SetScrollPos(SB_VERT, y);
    }
    return TRUE;
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Three lines a notch, down for a negative delta; the horizontal bar when there is no
    // vertical one.
    DWORD dwStyle = GetStyle();
    BOOL bVert = (dwStyle & WS_VSCROLL) != 0;
    if (!bVert && !(dwStyle & WS_HSCROLL))
        return FALSE;
    int line = bVert ? m_lineDev.cy : m_lineDev.cx;
    int nToScroll = (int)(-(long long)zDelta * 3 / WHEEL_DELTA) * std::max(1, line);
    BOOL bResult = OnScrollBy(bVert ? CSize(0, nToScroll) : CSize(nToScroll, 0), TRUE);
    if (bResult)
        UpdateWindow();
    return bResult;
}
