// Docking: the dock bars along a frame's sides, the frame's docking members, and dragging a
// bar by its grip to another side or out of the frame.
#include <algorithm>

#include "bars_internal.h"

using namespace mfc_bars;

namespace
{

struct DockSide
{
    UINT nID;
    DWORD dwAlign;
};

// The order the sides are made in, and so laid out in: top and bottom span the frame, left
// and right fill between them.
const DockSide kDockSides[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

// How near a side the mouse must be to dock a dragged bar there.
const int kDockZone = 16;

// The frames that hold floating bars of pFrame.
std::vector<CMiniDockFrameWnd*> FloatingFramesOf(CFrameWnd* pFrame)
{
    std::vector<CMiniDockFrameWnd*> frames;
    for (int i = 0; i < pFrame->m_listControlBars.GetSize(); ++i)
    {
        CControlBar* pBar = (CControlBar*)pFrame->m_listControlBars[i];
        if (!pBar->IsFloating() || pBar->m_pDockBar->m_hWnd == NULL)
            continue;
        CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pBar->m_pDockBar->m_hWnd));
        if (pParent == NULL || !pParent->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
            continue;
        CMiniDockFrameWnd* pMini = (CMiniDockFrameWnd*)pParent;
        if (std::find(frames.begin(), frames.end(), pMini) == frames.end())
            frames.push_back(pMini);
    }
    return frames;
}

} // namespace

namespace mfc_bars
{

UINT DockBarAtPoint(CFrameWnd* pFrame, DWORD dwDockStyle, POINT screenPoint)
{
    if (pFrame == NULL || pFrame->m_hWnd == NULL)
        return 0;
    for (const DockSide& side : kDockSides)
    {
        if (!(dwDockStyle & side.dwAlign))
            continue;
        CControlBar* pDock = pFrame->GetControlBar(side.nID);
        if (pDock == NULL || !pDock->IsKindOf(RUNTIME_CLASS(CDockBar)))
            continue;
        CRect zone;
        ::GetWindowRect(pDock->m_hWnd, &zone);
        // An empty side still takes a band along the frame's edge.
        switch (side.dwAlign)
        {
        case CBRS_ALIGN_TOP:
            zone.bottom = std::max((int)zone.bottom, (int)zone.top + kDockZone);
            break;
        case CBRS_ALIGN_BOTTOM:
            zone.top = std::min((int)zone.top, (int)zone.bottom - kDockZone);
            break;
        case CBRS_ALIGN_LEFT:
            zone.right = std::max((int)zone.right, (int)zone.left + kDockZone);
            break;
        default:
            zone.left = std::min((int)zone.left, (int)zone.right - kDockZone);
            break;
        }
        if (zone.PtInRect(screenPoint))
            return side.nID;
    }
    return 0;
}

void PlaceAfterDockBars(CFrameWnd* pFrame, HWND hWndBar)
{
    if (pFrame == NULL || pFrame->m_hWnd == NULL || hWndBar == NULL)
        return;
    HWND lastDock = NULL;
    for (const DockSide& side : kDockSides)
    {
        CControlBar* pDock = pFrame->GetControlBar(side.nID);
        if (pDock != NULL && pDock->m_hWnd != NULL && pDock->m_hWnd != hWndBar)
            lastDock = pDock->m_hWnd;
    }
    if (lastDock != NULL)
        ::SetWindowPos(hWndBar, lastDock, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace mfc_bars

// ---------------------------------------------------------------------------------------------
// CDockBar
// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyTopBorder = 0;
    m_cyBottomBorder = 0;
}

CDockBar::~CDockBar()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(BarClassName(), pParentWnd,
                     dwStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, nID);
}

BOOL CDockBar::IsHorzDock() const
{
    return (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

int CDockBar::GetDockedCount() const
{
    int count = 0;
    for (const auto& row : m_rows)
        count += (int)row.size();
    return count;
}

BOOL CDockBar::HoldsBar(const CControlBar* pBar) const
{
    for (const auto& row : m_rows)
        if (std::find(row.begin(), row.end(), pBar) != row.end())
            return TRUE;
    return FALSE;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    ASSERT(pBar != NULL && pBar->m_hWnd != NULL);
    if (pBar->m_pDockBar != NULL)
    {
        CDockBar* pOld = pBar->m_pDockBar;
        pBar->m_pDockBar = NULL;
        pOld->RemoveControlBar(pBar);
    }
    // The bar lies along this side now.
    DWORD dwAlign = m_dwStyle & CBRS_ALIGN_ANY;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | dwAlign |
                      (m_bFloating ? CBRS_FLOATING : 0);
    pBar->m_pDockBar = this;
    if (pBar->m_pDockSite == NULL)
        pBar->m_pDockSite = m_pDockSite;
    if (::GetParent(pBar->m_hWnd) != m_hWnd)
        ::SetParent(pBar->m_hWnd, m_hWnd);

    // The row under the given place, else a new last row.
    size_t rowIndex = m_rows.size();
    size_t position = 0;
    if (lpRect != NULL && !m_rows.empty())
    {
        CPoint target(lpRect->left, lpRect->top);
        ::ScreenToClient(m_hWnd, &target);
        BOOL bHorz = IsHorzDock();
        int offset = 0;
        for (size_t r = 0; r < m_rows.size(); ++r)
        {
            int thickness = 0;
            for (CControlBar* pOther : m_rows[r])
            {
                if (!pOther->IsVisible())
                    continue;
                CSize size = pOther->CalcFixedLayout(FALSE, bHorz);
                thickness = std::max(thickness, (int)(bHorz ? size.cy : size.cx));
            }
            int cross = bHorz ? target.y : target.x;
            if (cross >= offset && cross < offset + thickness)
            {
                rowIndex = r;
                position = m_rows[r].size();
                // Before the first bar that starts after the place.
                for (size_t i = 0; i < m_rows[r].size(); ++i)
                {
                    CRect rect;
                    ::GetWindowRect(m_rows[r][i]->m_hWnd, &rect);
                    if ((bHorz ? rect.left : rect.top) > (bHorz ? lpRect->left : lpRect->top))
                    {
                        position = i;
                        break;
                    }
                }
                break;
            }
            offset += thickness;
        }
        if (rowIndex == m_rows.size())
        {
            int cross = bHorz ? target.y : target.x;
            if (cross < 0)
                rowIndex = 0, position = 0, m_rows.insert(m_rows.begin(), {});
        }
    }
    if (rowIndex == m_rows.size())
        m_rows.push_back({});
    auto& row = m_rows[rowIndex];
    row.insert(row.begin() + (ptrdiff_t)std::min(position, row.size()), pBar);
    ::InvalidateRect(pBar->m_hWnd, NULL, TRUE);
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar)
{
    BOOL bFound = FALSE;
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
    {
        auto pos = std::find(it->begin(), it->end(), pBar);
        if (pos == it->end())
            continue;
        it->erase(pos);
        if (it->empty())
            m_rows.erase(it);
        bFound = TRUE;
        break;
    }
    if (pBar->m_pDockBar == this)
        pBar->m_pDockBar = NULL;
    if (bFound && m_bFloating && GetDockedCount() == 0 && m_hWnd != NULL)
    {
        // The floating frame has nothing left to hold: hide it now and let it go once the
        // message that emptied it is over.
        HWND frame = ::GetParent(m_hWnd);
        if (frame != NULL)
        {
            ::ShowWindow(frame, SW_HIDE);
            ::PostMessageA(frame, CMiniDockFrameWnd::EmptyFrameMessage(), 0, 0);
        }
    }
    return bFound;
}

void CDockBar::LayoutRows(BOOL bMove, CSize* pSize)
{
    BOOL bHorz = IsHorzDock();
    int offset = 0;
    int length = 0;
    for (auto& row : m_rows)
    {
        int thickness = 0;
        int along = 0;
        for (CControlBar* pBar : row)
        {
            if (!pBar->IsVisible())
                continue;
            CSize size = pBar->CalcFixedLayout(FALSE, bHorz);
            CRect rect = bHorz ? CRect(along, offset, along + size.cx, offset + size.cy)
                               : CRect(offset, along, offset + size.cx, along + size.cy);
            if (bMove)
            {
                if (pBar->m_nDelayedShow != 0)
                {
                    ::ShowWindow(pBar->m_hWnd, SW_SHOWNA);
                    pBar->m_nDelayedShow = 0;
                }
                ::SetWindowPos(pBar->m_hWnd, NULL, rect.left, rect.top, rect.Width(),
                               rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            }
            along += bHorz ? size.cx : size.cy;
            thickness = std::max(thickness, (int)(bHorz ? size.cy : size.cx));
        }
        if (bMove)
        {
            // Bars hidden by a pending DelayShow go now.
            for (CControlBar* pBar : row)
                if (pBar->m_nDelayedShow == 2)
                {
                    ::ShowWindow(pBar->m_hWnd, SW_HIDE);
                    pBar->m_nDelayedShow = 0;
                }
        }
        offset += thickness;
        length = std::max(length, along);
    }
    if (pSize != NULL)
        *pSize = bHorz ? CSize(length, offset) : CSize(offset, length);
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size;
    LayoutRows(FALSE, &size);
    if (!m_bFloating && bStretch)
    {
        // Along its side a frame's dock bar spans the frame.
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

void CDockBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // A dock bar has no commands of its own; the bars it holds update themselves.
}

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CControlBar::OnSizeParent(wParam, lParam);
    AFX_SIZEPARENTPARAMS* lpLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    if (lpLayout->hDWP != NULL)
        LayoutRows(TRUE, NULL);
    return result;
}

void CDockBar::OnDestroy()
{
    if (!m_bFloating && m_pDockSite != NULL)
    {
        // The frame is going: its floating frames, and the bars in them, go before it.
        for (CMiniDockFrameWnd* pMini : FloatingFramesOf(m_pDockSite))
            if (pMini->m_hWnd != NULL)
                pMini->DestroyWindow();
    }
    for (auto& row : m_rows)
        for (CControlBar* pBar : row)
            if (pBar->m_pDockBar == this)
                pBar->m_pDockBar = NULL;
    m_rows.clear();
    CControlBar::OnDestroy();
}

void CDockBar::DoPaint(CDC* pDC)
{
    CRect rect;
    ::GetClientRect(m_hWnd, &rect);
    FillSolid(pDC->m_hDC, rect, ::GetSysColor(COLOR_BTNFACE));
}

// ---------------------------------------------------------------------------------------------
// Dragging a docked bar
// ---------------------------------------------------------------------------------------------

void CControlBar::BeginDrag(CPoint point)
{
    CFrameWnd* pSite = m_pDockSite;
    if (pSite == NULL || m_hWnd == NULL)
        return;
    CPoint start = point;
    ::ClientToScreen(m_hWnd, &start);
    CRect barRect;
    ::GetWindowRect(m_hWnd, &barRect);
    CPoint grab = start - barRect.TopLeft();
    CPoint last = start;
    BOOL bCancelled = FALSE;
    ::SetCapture(m_hWnd);
    for (;;)
    {
        MSG msg;
        if (!::GetMessageA(&msg, NULL, 0, 0))
        {
            // The program is ending: leave the quit for its own loop.
            ::PostQuitMessage((int)msg.wParam);
            bCancelled = TRUE;
            break;
        }
        if (::GetCapture() != m_hWnd)
        {
            bCancelled = TRUE;
            ::DispatchMessageA(&msg);
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)
        {
            POINT p{(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            ::ClientToScreen(msg.hwnd, &p);
            last = CPoint(p.x, p.y);
            if (msg.message == WM_LBUTTONUP)
                break;
            continue;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ||
            msg.message == WM_RBUTTONDOWN)
        {
            bCancelled = TRUE;
            break;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (bCancelled)
        return;
    // A press that hardly moved is a click, not a drag.
    if (std::abs(last.x - start.x) < 4 && std::abs(last.y - start.y) < 4)
        return;
    UINT nDockID = DockBarAtPoint(pSite, m_dwDockStyle, last);
    if (nDockID != 0)
    {
        CRect place(last, CSize(1, 1));
        pSite->DockControlBar(this, nDockID, &place);
        return;
    }
    DWORD dwFloat = (m_dwStyle & CBRS_ORIENT_VERT) && !(m_dwStyle & CBRS_ORIENT_HORZ)
                        ? CBRS_ALIGN_LEFT
                        : CBRS_ALIGN_TOP;
    pSite->FloatControlBar(this, last - grab, dwFloat);
}

// ---------------------------------------------------------------------------------------------
// The frame's docking members
// ---------------------------------------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    ASSERT((dwDockStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI)) == 0);
    m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    m_dwDockStyle |= dwDockStyle;
    for (const DockSide& side : kDockSides)
    {
        if (!(dwDockStyle & side.dwAlign) || GetControlBar(side.nID) != NULL)
            continue;
        CDockBar* pDock = new CDockBar;
        pDock->m_bAutoDelete = TRUE;
        // A side whose dock bar cannot be made takes no bars: docking there leaves them be.
        if (!pDock->Create(this, side.dwAlign, side.nID) && pDock->m_hWnd == NULL)
            delete pDock;
    }
    // The dock bars come first in the layout, in the order of the sides.
    for (int i = (int)(sizeof kDockSides / sizeof kDockSides[0]) - 1; i >= 0; --i)
    {
        CControlBar* pDock = GetControlBar(kDockSides[i].nID);
        if (pDock != NULL && pDock->m_hWnd != NULL)
            ::SetWindowPos(pDock->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    ASSERT(pBar != NULL && pBar->m_hWnd != NULL);
    CDockBar* pDockBar = NULL;
    if (nDockBarID != 0)
    {
        CControlBar* pFound = GetControlBar(nDockBarID);
        ASSERT(pFound != NULL && pFound->IsKindOf(RUNTIME_CLASS(CDockBar)));
        // A bar goes only to a side it allows.
        ASSERT((pBar->m_dwDockStyle & pFound->m_dwStyle & CBRS_ALIGN_ANY) != 0);
        pDockBar = (CDockBar*)pFound;
    }
    else
    {
        // The side the bar lies along now, if it may stay there; else the first it may use.
        DWORD dwCurrent = pBar->m_dwStyle & CBRS_ALIGN_ANY & pBar->m_dwDockStyle;
        for (int pass = 0; pass < 2 && pDockBar == NULL; ++pass)
            for (const DockSide& side : kDockSides)
            {
                DWORD dwWanted = pass == 0 ? dwCurrent : pBar->m_dwDockStyle;
                if (!(dwWanted & side.dwAlign))
                    continue;
                CControlBar* pFound = GetControlBar(side.nID);
                if (pFound != NULL && pFound->IsKindOf(RUNTIME_CLASS(CDockBar)))
                {
                    pDockBar = (CDockBar*)pFound;
                    break;
                }
            }
    }
    // With no side the bar may use, it stays where it is.
    if (pDockBar == NULL)
        return;
    pDockBar->DockControlBar(pBar, lpRect);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    ASSERT(pBar != NULL && pBar->m_hWnd != NULL);
    CMiniDockFrameWnd* pFrame = NULL;
    if (pBar->IsFloating() && pBar->m_pDockBar->GetDockedCount() == 1)
    {
        // Alone in its floating frame already: that frame moves.
        CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pBar->m_pDockBar->m_hWnd));
        if (pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        {
            pFrame = (CMiniDockFrameWnd*)pParent;
            CDockBar* pDock = &pFrame->m_wndDockBar;
            pDock->m_dwStyle = (pDock->m_dwStyle & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY);
            pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY);
        }
    }
    if (pFrame == NULL)
    {
        CRuntimeClass* pClass =
            m_pFloatingFrameClass != NULL ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
        ASSERT(pClass->IsDerivedFrom(RUNTIME_CLASS(CMiniDockFrameWnd)));
        CObject* pObject = pClass->CreateObject();
        ASSERT(pObject != NULL); // the class must be dynamically creatable
        pFrame = (CMiniDockFrameWnd*)pObject;
        if (!pFrame->Create(this, dwStyle))
        {
            // The bar stays where it was; a frame whose window was never made is ours to
            // delete, one that was made goes with its window.
            if (pFrame->m_hWnd == NULL)
                delete pFrame;
            else
                pFrame->DestroyWindow();
            return;
        }
        pFrame->m_wndDockBar.DockControlBar(pBar);
    }
    ::SetWindowPos(pFrame->m_hWnd, NULL, point.x, point.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->RecalcLayout(TRUE);
    if (pBar->IsVisible())
    {
        ::ShowWindow(pFrame->m_hWnd, SW_SHOWNA);
        ::UpdateWindow(pFrame->m_hWnd);
    }
    // The room the bar had in this frame goes back to the others.
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    ASSERT(pBar != NULL);
    if (bDelay)
        pBar->DelayShow(bShow);
    else
    {
        pBar->m_nDelayedShow = 0;
        ::ShowWindow(pBar->m_hWnd, bShow ? SW_SHOWNA : SW_HIDE);
    }
    if (pBar->IsFloating())
    {
        // A floating frame is seen exactly while it shows a bar.
        HWND frame = ::GetParent(pBar->m_pDockBar->m_hWnd);
        CWnd* pParent = CWnd::FromHandlePermanent(frame);
        int nVisible = 0;
        for (const auto& row : pBar->m_pDockBar->m_rows)
            for (CControlBar* pOther : row)
                nVisible += pOther->IsVisible() ? 1 : 0;
        if (nVisible > 0 && pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        {
            ((CFrameWnd*)pParent)->RecalcLayout();
            ::ShowWindow(frame, SW_SHOWNA);
        }
        else if (nVisible == 0)
            ::ShowWindow(frame, SW_HIDE);
        return;
    }
    if (!bDelay)
        RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    if (nID == 0)
        return NULL;
    for (int i = 0; i < m_listControlBars.GetSize(); ++i)
    {
        CControlBar* pBar = (CControlBar*)m_listControlBars[i];
        if (pBar->m_hWnd != NULL && (UINT)::GetDlgCtrlID(pBar->m_hWnd) == nID)
            return pBar;
    }
    return NULL;
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    for (int i = 0; i < m_listControlBars.GetSize(); ++i)
        if (m_listControlBars[i] == pBar)
            return;
    m_listControlBars.Add(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    for (int i = 0; i < m_listControlBars.GetSize(); ++i)
        if (m_listControlBars[i] == pBar)
        {
            m_listControlBars.RemoveAt(i);
            return;
        }
}
