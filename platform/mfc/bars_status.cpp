// CStatusBar: a row of text panes along the frame's bottom; the message pane (ID_SEPARATOR)
// takes the room the fixed panes leave and shows the frame's prompts (its window text).
#include <algorithm>
#include <cstring>

#include "bars_internal.h"

using namespace mfc_bars;

namespace
{

const int kPaneBorder = 2; // the 3-D frame and a pixel of room on each side of the text

} // namespace

// The command-UI state of one status pane.
class CStatusCmdUI : public CCmdUI
{
public:
    CStatusBar* m_pBar = NULL;

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        UINT nOld = m_pBar->GetPaneStyle(m_nIndex);
        UINT nNew = bOn ? (nOld & ~SBPS_DISABLED) : (nOld | SBPS_DISABLED);
        m_pBar->SetPaneStyle(m_nIndex, nNew);
    }
    void SetCheck(int nCheck) override
    {
        // A checked pane stands out instead of in.
        UINT nOld = m_pBar->GetPaneStyle(m_nIndex);
        UINT nNew = nCheck ? (nOld | SBPS_POPOUT) : (nOld & ~SBPS_POPOUT);
        m_pBar->SetPaneStyle(m_nIndex, nNew);
    }
    void SetText(LPCTSTR lpszText) override { m_pBar->SetPaneText(m_nIndex, lpszText); }
};

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CStatusBar::CStatusBar() : m_hFont(NULL), m_cxPaneGap(2)
{
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 1;
}

CStatusBar::~CStatusBar()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    return CreateBar(BarClassName(), pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0 || (nIDCount > 0 && lpIDArray == NULL))
        return FALSE;
    std::vector<CPaneItem> panes;
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(hdc, m_hFont ? (HGDIOBJ)m_hFont
                                                  : ::GetStockObject(DEFAULT_GUI_FONT));
    BOOL bResult = TRUE;
    for (int i = 0; i < nIDCount; ++i)
    {
        CPaneItem pane;
        pane.nID = lpIDArray[i];
        pane.nStyle = SBPS_NORMAL;
        pane.cxText = 0;
        if (pane.nID == ID_SEPARATOR)
            pane.nStyle = SBPS_STRETCH;
        else
        {
            // An indicator's string is its text and gives its width.
            if (!pane.strText.LoadString(pane.nID))
            {
                bResult = FALSE;
                break;
            }
            SIZE extent{};
            ::GetTextExtentPoint32A(hdc, pane.strText, pane.strText.GetLength(), &extent);
            pane.cxText = extent.cx;
        }
        panes.push_back(pane);
    }
    ::SelectObject(hdc, oldFont);
    ::ReleaseDC(m_hWnd, hdc);
    if (!bResult)
        return FALSE;
    m_panes = panes;
    m_nCount = (int)m_panes.size();
    ::InvalidateRect(m_hWnd, NULL, TRUE);
    // The message pane starts with the frame's idle prompt.
    if (m_pDockSite != NULL && m_pDockSite->m_hWnd != NULL)
        ::SendMessageA(m_pDockSite->m_hWnd, WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind)
            return (int)i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_panes.size());
    return m_panes[nIndex].nID;
}

void CStatusBar::CalcPaneRects(std::vector<CRect>& rects) const
{
    rects.clear();
    CRect client(0, 0, 0, 0);
    if (m_hWnd != NULL)
        ::GetClientRect(m_hWnd, &client);
    int top = client.top + m_cyTopBorder + ((m_dwStyle & CBRS_BORDER_TOP) ? 2 : 0);
    int bottom = client.bottom - m_cyBottomBorder - ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 2 : 0);
    int left = client.left + m_cxLeftBorder + ((m_dwStyle & CBRS_BORDER_LEFT) ? 2 : 0);
    int right = client.right - m_cxRightBorder - ((m_dwStyle & CBRS_BORDER_RIGHT) ? 2 : 0);
    // The stretchy panes share what the fixed ones leave.
    int fixed = 0;
    int stretchy = 0;
    for (const CPaneItem& pane : m_panes)
    {
        if (pane.nStyle & SBPS_STRETCH)
            ++stretchy;
        else
            fixed += pane.cxText + 2 * kPaneBorder;
    }
    if (!m_panes.empty())
        fixed += m_cxPaneGap * ((int)m_panes.size() - 1);
    int extra = std::max(0, (right - left) - fixed);
    int x = left;
    int stretchSeen = 0;
    for (const CPaneItem& pane : m_panes)
    {
        int width = pane.cxText + 2 * kPaneBorder;
        if (pane.nStyle & SBPS_STRETCH)
        {
            int share = extra / stretchy + (stretchSeen < extra % stretchy ? 1 : 0);
            width = std::max(width, share);
            ++stretchSeen;
        }
        rects.emplace_back(x, top, x + width, bottom);
        x += width + m_cxPaneGap;
    }
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_panes.size());
    std::vector<CRect> rects;
    CalcPaneRects(rects);
    *lpRect = rects[nIndex];
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_panes.size());
    rString = m_panes[nIndex].strText;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    CString text;
    GetPaneText(nIndex, text);
    return text;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= (int)m_panes.size())
        return FALSE;
    CString text(lpszNewText ? lpszNewText : "");
    if (m_panes[nIndex].strText == text)
        return TRUE;
    m_panes[nIndex].strText = text;
    if (bUpdate && m_hWnd != NULL)
    {
        CRect rect;
        GetItemRect(nIndex, &rect);
        ::InvalidateRect(m_hWnd, &rect, TRUE);
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_panes.size());
    nID = m_panes[nIndex].nID;
    nStyle = m_panes[nIndex].nStyle;
    cxWidth = m_panes[nIndex].cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_panes.size());
    CPaneItem& pane = m_panes[nIndex];
    BOOL bChanged = pane.nID != nID || pane.nStyle != nStyle || pane.cxText != cxWidth;
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = std::max(0, cxWidth);
    // A width change moves every pane after it.
    if (bChanged && m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_panes.size());
    return m_panes[nIndex].nStyle;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_panes.size());
    if (m_panes[nIndex].nStyle == nStyle)
        return;
    m_panes[nIndex].nStyle = nStyle;
    if (m_hWnd != NULL)
    {
        CRect rect;
        GetItemRect(nIndex, &rect);
        ::InvalidateRect(m_hWnd, &rect, TRUE);
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    TEXTMETRICA tm{};
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(hdc, m_hFont ? (HGDIOBJ)m_hFont
                                                  : ::GetStockObject(DEFAULT_GUI_FONT));
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, oldFont);
    ::ReleaseDC(m_hWnd, hdc);
    CSize border = CalcBorderSize(TRUE);
    size.cy = tm.tmHeight + 2 * kPaneBorder + border.cy;
    if (!bStretch)
    {
        int width = 0;
        for (const CPaneItem& pane : m_panes)
            width += pane.cxText + 2 * kPaneBorder + m_cxPaneGap;
        size.cx = width + border.cx;
    }
    return size;
}

void CStatusBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    HDC hdc = pDC->m_hDC;
    std::vector<CRect> rects;
    CalcPaneRects(rects);
    HGDIOBJ oldFont = ::SelectObject(hdc, m_hFont ? (HGDIOBJ)m_hFont
                                                  : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
    COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (size_t i = 0; i < m_panes.size(); ++i)
    {
        const CPaneItem& pane = m_panes[i];
        CRect rect = rects[i];
        if (!(pane.nStyle & SBPS_NOBORDERS))
        {
            if (pane.nStyle & SBPS_POPOUT)
                Draw3dRect(hdc, rect, light, shadow);
            else
                Draw3dRect(hdc, rect, shadow, light);
        }
        // A disabled pane keeps its place but shows nothing.
        if (pane.nStyle & SBPS_DISABLED)
            continue;
        CRect text(rect.left + kPaneBorder, rect.top + 1, rect.right - kPaneBorder,
                   rect.bottom - 1);
        ::DrawTextA(hdc, pane.strText, pane.strText.GetLength(), &text,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ::SelectObject(hdc, oldFont);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state;
    state.m_pBar = this;
    state.m_nIndexMax = (UINT)m_panes.size();
    for (UINT i = 0; i < state.m_nIndexMax && i < m_panes.size(); ++i)
    {
        if (m_panes[i].nID == ID_SEPARATOR)
            continue;
        state.m_nIndex = i;
        state.m_nID = m_panes[i].nID;
        // The bar's own handlers first, then the frame's route; a pane is never disabled for
        // want of a handler.
        if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, NULL))
            continue;
        state.DoUpdate(pTarget, FALSE);
    }
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    if (nIndex < 0)
        return FALSE;
    return SetPaneText(nIndex, (LPCTSTR)lParam) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    LPSTR buffer = (LPSTR)lParam;
    int size = (int)wParam;
    if (buffer == NULL || size <= 0)
        return 0;
    buffer[0] = '\0';
    if (nIndex < 0)
        return 0;
    const CString& text = m_panes[nIndex].strText;
    int n = std::min(text.GetLength(), size - 1);
    memcpy(buffer, (LPCTSTR)text, (size_t)n);
    buffer[n] = '\0';
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    return nIndex < 0 ? 0 : m_panes[nIndex].strText.GetLength();
}

LRESULT CStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = (HFONT)wParam;
    if (LOWORD(lParam))
        ::InvalidateRect(m_hWnd, NULL, TRUE);
    return 0;
}

LRESULT CStatusBar::OnGetFont(WPARAM, LPARAM)
{
    return (LRESULT)m_hFont;
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // The message pane's width follows the bar's.
    ::InvalidateRect(m_hWnd, NULL, TRUE);
}
