// CControlBar: the part every bar shares: layout along a frame's side, idle updates, the
// classic-look face with its borders and grip, delayed showing and commands of child controls.
#include <algorithm>

#include "bars_internal.h"

namespace mfc_bars
{

LPCTSTR BarClassName()
{
    static CString name;
    if (name.IsEmpty())
        name = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW),
                                   (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    return name;
}

void FillSolid(HDC hdc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(hdc, &rect, brush);
    ::DeleteObject(brush);
}

void Draw3dRect(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    int w = rect.right - rect.left;
    int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return;
    FillSolid(hdc, RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    FillSolid(hdc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    FillSolid(hdc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    FillSolid(hdc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

CString LoadResString(UINT nID)
{
    CString text;
    if (nID != 0)
        text.LoadString(nID);
    return text;
}

} // namespace mfc_bars

using namespace mfc_bars;

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_cxLeftBorder(4), m_cxRightBorder(4), m_cyTopBorder(2), m_cyBottomBorder(2),
      m_cxDefaultGap(6), m_bAutoDelete(FALSE), m_dwStyle(0), m_dwDockStyle(0),
      m_pDockSite(NULL), m_pDockBar(NULL), m_nCount(0), m_nDelayedShow(0), m_bGripper(FALSE)
{
}

CControlBar::~CControlBar()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwStyle == dwStyle)
        return;
    m_dwStyle = dwStyle;
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

BOOL CControlBar::IsFloating() const
{
    return m_pDockBar != NULL && m_pDockBar->m_bFloating;
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    if (m_pDockSite != NULL)
        return m_pDockSite;
    for (HWND parent = m_hWnd ? ::GetParent(m_hWnd) : NULL; parent != NULL;
         parent = ::GetParent(parent))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(parent);
        if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return (CFrameWnd*)pWnd;
    }
    return NULL;
}

CWnd* CControlBar::GetCommandTarget() const
{
    if (m_pDockSite != NULL)
        return m_pDockSite;
    HWND owner = m_hWnd ? ::GetWindow(m_hWnd, GW_OWNER) : NULL;
    if (owner == NULL && m_hWnd != NULL)
        owner = ::GetParent(m_hWnd);
    return owner ? CWnd::FromHandle(owner) : NULL;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

void CControlBar::DelayShow(BOOL bShow)
{
    BOOL bVisible = m_hWnd != NULL && (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE);
    if (bShow)
        m_nDelayedShow = bVisible ? 0 : 1;
    else
        m_nDelayedShow = bVisible ? 2 : 0;
}

BOOL CControlBar::IsVisible() const
{
    if (m_nDelayedShow == 1)
        return TRUE;
    if (m_nDelayedShow == 2)
        return FALSE;
    return m_hWnd != NULL && (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL CControlBar::CreateBar(LPCTSTR lpszClassName, CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    ASSERT(pParentWnd != NULL && pParentWnd->m_hWnd != NULL);
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS;
    if (pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && m_pDockSite == NULL)
        m_pDockSite = (CFrameWnd*)pParentWnd;
    CRect rect(0, 0, 0, 0);
    if (!CWnd::Create(lpszClassName, NULL, windowStyle, rect, pParentWnd, nID))
        return FALSE;
    if (!IsKindOf(RUNTIME_CLASS(CDockBar)) && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        PlaceAfterDockBars((CFrameWnd*)pParentWnd, m_hWnd);
    return TRUE;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pDockSite != NULL && !IsKindOf(RUNTIME_CLASS(CDockBar)))
        m_pDockSite->AddControlBar(this);
    else if (m_pDockSite != NULL && !((CDockBar*)this)->m_bFloating)
        m_pDockSite->AddControlBar(this);
    return 0;
}

void CControlBar::OnDestroy()
{
    if (m_pDockBar != NULL)
    {
        CDockBar* pDockBar = m_pDockBar;
        m_pDockBar = NULL;
        pDockBar->RemoveControlBar(this);
    }
    if (m_pDockSite != NULL)
        m_pDockSite->RemoveControlBar(this);
    CWnd::OnDestroy();
}

void CControlBar::OnClose()
{
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame != NULL)
        pFrame->ShowControlBar(this, FALSE, FALSE);
    else
        ::ShowWindow(m_hWnd, SW_HIDE);
}

void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* pTarget = GetCommandTarget();
    if (pTarget == NULL || pTarget->m_hWnd == NULL)
        return FALSE;
    ::SendMessageA(pTarget->m_hWnd, WM_COMMAND, wParam, lParam);
    return TRUE;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    BOOL bVisible = IsVisible();
    if (lpLayout->hDWP != NULL && m_nDelayedShow != 0)
    {
        // The layout is where a delayed show or hide takes effect.
        ::ShowWindow(m_hWnd, bVisible ? SW_SHOWNA : SW_HIDE);
        m_nDelayedShow = 0;
    }
    DWORD dwAlign = m_dwStyle & CBRS_ALIGN_ANY;
    if (!bVisible || dwAlign == 0)
        return 0;

    CRect rect(lpLayout->rect);
    CSize sizeAvail = rect.Size();
    BOOL bHorz = (dwAlign & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(lpLayout->bStretch, bHorz);
    size.cx = std::max(0, std::min((int)size.cx, (int)sizeAvail.cx));
    size.cy = std::max(0, std::min((int)size.cy, (int)sizeAvail.cy));
    if (bHorz)
    {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        if (dwAlign & CBRS_ALIGN_TOP)
            lpLayout->rect.top += size.cy;
        else
        {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    }
    else
    {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        if (dwAlign & CBRS_ALIGN_LEFT)
            lpLayout->rect.left += size.cx;
        else
        {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    if (lpLayout->hDWP != NULL)
        AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (m_nDelayedShow != 0)
    {
        BOOL bShow = m_nDelayedShow == 1;
        m_nDelayedShow = 0;
        ::ShowWindow(m_hWnd, bShow ? SW_SHOWNA : SW_HIDE);
        CFrameWnd* pFrame = GetDockingFrame();
        if (pFrame != NULL)
            pFrame->RecalcLayout();
    }
    if (!(::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE))
        return 0;
    if (m_pDockBar != NULL && !(::GetWindowLongA(m_pDockBar->m_hWnd, GWL_STYLE) & WS_VISIBLE))
        return 0;
    CFrameWnd* pTarget = GetDockingFrame();
    if (pTarget != NULL)
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

CSize CControlBar::CalcBorderSize(BOOL bHorz) const
{
    CSize size(m_cxLeftBorder + m_cxRightBorder, m_cyTopBorder + m_cyBottomBorder);
    if (m_dwStyle & CBRS_BORDER_LEFT)
        size.cx += 2;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        size.cx += 2;
    if (m_dwStyle & CBRS_BORDER_TOP)
        size.cy += 2;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        size.cy += 2;
    if (m_bGripper && m_dwDockStyle != 0 && !IsFloating())
    {
        if (bHorz)
            size.cx += 6;
        else
            size.cy += 6;
    }
    return size;
}

CRect CControlBar::GetGripperRect() const
{
    CRect rect(0, 0, 0, 0);
    if (!m_bGripper || m_dwDockStyle == 0 || IsFloating() || m_hWnd == NULL)
        return rect;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    int left = client.left + ((m_dwStyle & CBRS_BORDER_LEFT) ? 2 : 0);
    int top = client.top + ((m_dwStyle & CBRS_BORDER_TOP) ? 2 : 0);
    int right = client.right - ((m_dwStyle & CBRS_BORDER_RIGHT) ? 2 : 0);
    int bottom = client.bottom - ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 2 : 0);
    if (m_dwStyle & CBRS_ORIENT_VERT)
        rect.SetRect(left + 2, top + 2, right - 2, top + 2 + 6);
    else
        rect.SetRect(left + 2, top + 2, left + 2 + 6, bottom - 2);
    return rect;
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    HDC hdc = pDC->m_hDC;
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // Each border is an etched line: shadow, then highlight, towards the bar's inside.
    if (m_dwStyle & CBRS_BORDER_TOP)
    {
        FillSolid(hdc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, shadow);
        FillSolid(hdc, RECT{rect.left, rect.top + 1, rect.right, rect.top + 2}, light);
        rect.top += 2;
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
    {
        FillSolid(hdc, RECT{rect.left, rect.bottom - 2, rect.right, rect.bottom - 1}, shadow);
        FillSolid(hdc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, light);
        rect.bottom -= 2;
    }
    if (m_dwStyle & CBRS_BORDER_LEFT)
    {
        FillSolid(hdc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, shadow);
        FillSolid(hdc, RECT{rect.left + 1, rect.top, rect.left + 2, rect.bottom}, light);
        rect.left += 2;
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT)
    {
        FillSolid(hdc, RECT{rect.right - 2, rect.top, rect.right - 1, rect.bottom}, shadow);
        FillSolid(hdc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, light);
        rect.right -= 2;
    }
}

void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    ::GetClientRect(m_hWnd, &rect);
    FillSolid(pDC->m_hDC, rect, ::GetSysColor(COLOR_BTNFACE));
    DrawBorders(pDC, rect);
    CRect grip = GetGripperRect();
    if (!grip.IsRectEmpty())
    {
        // Two raised ridges along the grip.
        COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
        if (m_dwStyle & CBRS_ORIENT_VERT)
        {
            Draw3dRect(pDC->m_hDC, RECT{grip.left, grip.top, grip.right, grip.top + 3}, light,
                       shadow);
            Draw3dRect(pDC->m_hDC, RECT{grip.left, grip.top + 3, grip.right, grip.top + 6},
                       light, shadow);
        }
        else
        {
            Draw3dRect(pDC->m_hDC, RECT{grip.left, grip.top, grip.left + 3, grip.bottom}, light,
                       shadow);
            Draw3dRect(pDC->m_hDC, RECT{grip.left + 3, grip.top, grip.left + 6, grip.bottom},
                       light, shadow);
        }
    }
}

void CControlBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CDC dc;
    dc.Attach(hdc);
    DoPaint(&dc);
    dc.Detach();
    ::EndPaint(m_hWnd, &ps);
}

BOOL CControlBar::OnEraseBkgnd(CDC*)
{
    // DoPaint covers the whole face.
    return TRUE;
}

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_dwDockStyle != 0 && !IsFloating() && GetGripperRect().PtInRect(point))
    {
        BeginDrag(point);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}
