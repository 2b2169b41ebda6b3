// CDialogBar: a bar whose controls come from a dialog template, as big as the template.
#include "bars_internal.h"

using namespace mfc_bars;

namespace
{

// The bar's dialog procedure: the dialog manager's defaults, no focus taken at creation (the
// bar is not a dialog the user is working in).
INT_PTR CALLBACK BarDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() : m_sizeDefault(0, 0)
{
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyTopBorder = 0;
    m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    ASSERT(pParentWnd != NULL && pParentWnd->m_hWnd != NULL);
    HINSTANCE instance = AfxGetResourceHandle();
    const void* data = NULL;
    size_t size = 0;
    if (lpszTemplateName == NULL ||
        !w32::FindResourceData(instance, RT_DIALOG, lpszTemplateName, &data, &size) ||
        data == NULL || size < sizeof(w32::DialogTemplate))
        return FALSE;
    // The bar is a child of its frame whatever the template says about frames and captions.
    w32::DialogTemplate childTemplate = *(const w32::DialogTemplate*)data;
    childTemplate.m_style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                               DS_MODALFRAME | WS_VISIBLE | WS_DISABLED);
    childTemplate.m_style |= WS_CHILD | WS_CLIPSIBLINGS;

    m_dwStyle = nStyle & CBRS_ALL;
    if (pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && m_pDockSite == NULL)
        m_pDockSite = (CFrameWnd*)pParentWnd;
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateDialogIndirectParamA(instance, &childTemplate, pParentWnd->m_hWnd,
                                             BarDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hwnd == NULL || m_hWnd != hwnd)
    {
        if (hwnd != NULL)
            ::DestroyWindow(hwnd);
        return FALSE;
    }
    ::SetWindowLongA(m_hWnd, GWL_ID, (LONG_PTR)nID);
    if (m_pDockSite != NULL)
        m_pDockSite->AddControlBar(this);
    if (pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        PlaceAfterDockBars((CFrameWnd*)pParentWnd, m_hWnd);
    CRect rect;
    ::GetWindowRect(m_hWnd, &rect);
    m_sizeDefault = rect.Size();
    // Shown at once with no size: the frame's layout gives it its place.
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return TRUE;
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return Create(pParentWnd, MAKEINTRESOURCEA(nIDTemplate), nStyle, nID);
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (bStretch)
        return CSize(bHorz ? 32767 : m_sizeDefault.cx, bHorz ? m_sizeDefault.cy : 32767);
    return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
