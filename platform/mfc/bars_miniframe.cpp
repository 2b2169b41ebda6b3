// Mini frames: small-caption frames in the tool-window look, and the floating frame that holds
// a bar outside its frame.
#include <vector>

#include "bars_internal.h"

using namespace mfc_bars;

namespace
{

const DWORD kMiniStyles =
    MFS_SYNCACTIVATE | MFS_4THICKFRAME | MFS_THICKFRAME | MFS_MOVEFRAME | MFS_BLOCKSYSMENU;

} // namespace

// ---------------------------------------------------------------------------------------------
// CMiniFrameWnd
// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
    ON_WM_NCACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() : m_dwMiniStyle(0)
{
}

CMiniFrameWnd::~CMiniFrameWnd()
{
}

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                           const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName,
                             DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The MFS_* bits are the frame's, not the window's: they share the class-specific range.
    m_dwMiniStyle = dwStyle & kMiniStyles;
    DWORD windowStyle = dwStyle & ~kMiniStyles;
    if (lpClassName == NULL)
        lpClassName = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW),
                                          (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    HWND hWndParent = pParentWnd != NULL ? pParentWnd->m_hWnd : NULL;
    // Only a child takes an id in place of a menu.
    HMENU hMenu = (windowStyle & WS_CHILD) ? (HMENU)(UINT_PTR)nID : NULL;
    return CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, windowStyle,
                          rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                          hWndParent, hMenu, NULL);
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The small caption comes from the tool-window look the window manager draws.
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return CWnd::PreCreateWindow(cs);
}

BOOL CMiniFrameWnd::IsOwnerActive() const
{
    HWND owner = m_hWnd != NULL ? ::GetWindow(m_hWnd, GW_OWNER) : NULL;
    HWND active = ::GetActiveWindow();
    return active != NULL && (active == owner || active == m_hWnd);
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL bActive)
{
    if (m_dwMiniStyle & MFS_SYNCACTIVATE)
        bActive = IsOwnerActive();
    return (BOOL)DefWindowProc(WM_NCACTIVATE, (WPARAM)bActive, 0);
}

int CMiniFrameWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    if (m_dwMiniStyle & MFS_SYNCACTIVATE)
        return MA_NOACTIVATE;
    return CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CMiniFrameWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CFrameWnd::OnShowWindow(bShow, nStatus);
    if (bShow && (m_dwMiniStyle & MFS_SYNCACTIVATE))
        ::SendMessageA(m_hWnd, WM_NCACTIVATE, (WPARAM)IsOwnerActive(), 0);
}

// ---------------------------------------------------------------------------------------------
// CMiniDockFrameWnd
// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_EXITSIZEMOVE, OnExitSizeMove)
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE), m_bSizingToBars(FALSE)
{
}

CMiniDockFrameWnd::~CMiniDockFrameWnd()
{
}

UINT CMiniDockFrameWnd::EmptyFrameMessage()
{
    static const UINT message = ::RegisterWindowMessageA("AfxFloatingFrameEmpty");
    return message;
}

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle)
{
    ASSERT(pParent != NULL && pParent->m_hWnd != NULL);
    // The bars it holds keep their frame's route.
    if (pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        m_wndDockBar.m_pDockSite = (CFrameWnd*)pParent;
    CRect rect(0, 0, 0, 0);
    if (!CMiniFrameWnd::CreateEx(0, NULL, "", WS_POPUP | WS_CAPTION | WS_SYSMENU |
                                                  MFS_SYNCACTIVATE | WS_CLIPCHILDREN,
                                 rect, pParent))
        return FALSE;
    if (!m_wndDockBar.Create(this, dwBarStyle & CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_FLOAT))
        return FALSE;
    return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL)
{
    if (m_bSizingToBars || m_hWnd == NULL || m_wndDockBar.m_hWnd == NULL)
        return;
    m_bSizingToBars = TRUE;
    CSize size = m_wndDockBar.CalcFixedLayout(FALSE, m_wndDockBar.IsHorzDock());
    ::SetWindowPos(m_wndDockBar.m_hWnd, NULL, 0, 0, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndDockBar.LayoutRows(TRUE, NULL);
    // The frame wraps its bars exactly.
    CRect rect(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&rect, (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE), FALSE,
                         (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
    ::SetWindowPos(m_hWnd, NULL, 0, 0, rect.Width(), rect.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The caption shows the first bar's name.
    if (!m_wndDockBar.m_rows.empty() && !m_wndDockBar.m_rows[0].empty())
    {
        char title[256] = {};
        ::GetWindowTextA(m_wndDockBar.m_rows[0][0]->m_hWnd, title, sizeof title);
        AfxSetWindowText(m_hWnd, title);
    }
    m_bSizingToBars = FALSE;
}

LRESULT CMiniDockFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == EmptyFrameMessage())
    {
        if (m_wndDockBar.GetDockedCount() == 0)
            DestroyWindow();
        return 0;
    }
    return CMiniFrameWnd::WindowProc(message, wParam, lParam);
}

void CMiniDockFrameWnd::OnClose()
{
    std::vector<HWND> bars;
    for (const auto& row : m_wndDockBar.m_rows)
        for (CControlBar* pBar : row)
            bars.push_back(pBar->m_hWnd);
    for (HWND bar : bars)
        if (::IsWindow(bar))
            ::SendMessageA(bar, WM_CLOSE, 0, 0);
}

LRESULT CMiniDockFrameWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    Default();
    CFrameWnd* pSite = m_wndDockBar.m_pDockSite;
    if (pSite == NULL || m_wndDockBar.m_rows.empty() || m_wndDockBar.m_rows[0].empty())
        return 0;
    CControlBar* pBar = m_wndDockBar.m_rows[0][0];
    POINT cursor;
    ::GetCursorPos(&cursor);
    UINT nDockID = DockBarAtPoint(pSite, pBar->m_dwDockStyle, cursor);
    if (nDockID == 0)
        return 0;
    CRect place(cursor.x, cursor.y, cursor.x + 1, cursor.y + 1);
    pSite->DockControlBar(pBar, nDockID, &place);
    return 0;
}
