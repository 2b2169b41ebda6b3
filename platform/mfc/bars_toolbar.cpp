// CToolBar: a row (or, docked at a side, a column) of bitmap buttons taken from one strip of
// images, with separators that may hold child windows, fly-by prompts and tooltips.
#include <algorithm>

#include "bars_internal.h"

#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif

using namespace mfc_bars;

namespace
{

const UINT kTimerLeave = 0xE001; // polls whether the mouse left the hot button
const UINT kTimerTip = 0xE002;   // the hover delay before the tip shows
const UINT kLeavePollMs = 100;
const UINT kTipDelayMs = 500;

// The tip window: a small bordered popup that shows its own text on the info colour.
LRESULT CALLBACK TipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
    {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hwnd, &ps);
        RECT rect;
        ::GetClientRect(hwnd, &rect);
        FillSolid(hdc, rect, ::GetSysColor(COLOR_INFOBK));
        char text[256] = {};
        ::GetWindowTextA(hwnd, text, sizeof text);
        HGDIOBJ oldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, ::GetSysColor(COLOR_INFOTEXT));
        ::DrawTextA(hdc, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(hdc, oldFont);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_NCHITTEST)
        return HTTRANSPARENT;
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

LPCSTR TipClassName()
{
    static bool registered = false;
    static const char name[] = "AfxBarToolTip";
    if (!registered)
    {
        WNDCLASSA wc{};
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = TipWndProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorA(NULL, IDC_ARROW);
        wc.lpszClassName = name;
        registered = ::RegisterClassA(&wc) != 0;
    }
    return name;
}

} // namespace

// The command-UI state of one tool bar button.
class CToolCmdUI : public CCmdUI
{
public:
    CToolBar* m_pBar = NULL;

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        UINT nOld = m_pBar->GetButtonStyle(m_nIndex);
        UINT nNew = bOn ? (nOld & ~TBBS_DISABLED) : (nOld | TBBS_DISABLED);
        if (!bOn)
            nNew &= ~TBBS_PRESSED;
        m_pBar->SetButtonStyle(m_nIndex, nNew);
    }
    void SetCheck(int nCheck) override
    {
        UINT nOld = m_pBar->GetButtonStyle(m_nIndex);
        UINT nNew = (nOld & ~(TBBS_CHECKED | TBBS_INDETERMINATE)) | TBBS_CHECKBOX;
        if (nCheck == 1)
            nNew |= TBBS_CHECKED;
        else if (nCheck == 2)
            nNew |= TBBS_INDETERMINATE;
        m_pBar->SetButtonStyle(m_nIndex, nNew);
    }
};

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CToolBar::CToolBar()
    : m_sizeButton(24, 22), m_sizeImage(16, 15), m_hbmImageWell(NULL), m_iButtonCapture(-1),
      m_iHot(-1), m_hWndToolTip(NULL), m_bTipTimer(FALSE)
{
    m_cxLeftBorder = 4;
    m_cxRightBorder = 4;
    m_cyTopBorder = 3;
    m_cyBottomBorder = 3;
    m_bGripper = TRUE;
}

CToolBar::~CToolBar()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_hbmImageWell != NULL)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(BarClassName(), pParentWnd, dwStyle, nID);
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    // The face needs room round the image for its frame and the pressed offset.
    ASSERT(sizeButton.cx >= sizeImage.cx + 6 && sizeButton.cy >= sizeImage.cy + 6);
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

void CToolBar::SetHeight(int cyHeight)
{
    int cyBorders = CalcBorderSize(TRUE).cy - m_cyTopBorder - m_cyBottomBorder;
    int room = cyHeight - cyBorders - m_sizeButton.cy;
    if (room < 0)
        room = 0;
    m_cyTopBorder = room / 2;
    m_cyBottomBorder = room - room / 2;
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    HBITMAP hbm = ::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName);
    if (hbm == NULL)
        return FALSE;
    if (m_hbmImageWell != NULL)
        ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbm;
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0)
        return FALSE;
    m_buttons.clear();
    int iImage = 0;
    for (int i = 0; i < nIDCount; ++i)
    {
        CButtonItem item{};
        item.nID = lpIDArray != NULL ? lpIDArray[i] : ID_SEPARATOR;
        if (item.nID == ID_SEPARATOR)
        {
            item.nStyle = TBBS_SEPARATOR;
            item.iImage = m_cxDefaultGap;
        }
        else
        {
            item.nStyle = TBBS_BUTTON;
            item.iImage = iImage++;
        }
        m_buttons.push_back(item);
    }
    m_nCount = nIDCount;
    m_iHot = -1;
    m_iButtonCapture = -1;
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
    return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].nID == nIDFind)
            return (int)i;
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_buttons.size());
    return m_buttons[nIndex].nID;
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_buttons.size());
    return m_buttons[nIndex].nStyle;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_buttons.size());
    if (m_buttons[nIndex].nStyle == nStyle)
        return;
    m_buttons[nIndex].nStyle = nStyle;
    InvalidateButton(nIndex);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_buttons.size());
    nID = m_buttons[nIndex].nID;
    nStyle = m_buttons[nIndex].nStyle;
    iImage = m_buttons[nIndex].iImage;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_buttons.size());
    m_buttons[nIndex].nID = nID;
    m_buttons[nIndex].nStyle = nStyle;
    m_buttons[nIndex].iImage = iImage;
    // A separator's width moves every item after it.
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

BOOL CToolBar::IsVertical() const
{
    return (m_dwStyle & CBRS_ORIENT_VERT) != 0 && !(m_dwStyle & CBRS_ORIENT_HORZ);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ASSERT(nIndex >= 0 && nIndex < (int)m_buttons.size());
    BOOL bVert = IsVertical();
    CSize border = CalcBorderSize(!bVert);
    int x = m_cxLeftBorder + ((m_dwStyle & CBRS_BORDER_LEFT) ? 2 : 0);
    int y = m_cyTopBorder + ((m_dwStyle & CBRS_BORDER_TOP) ? 2 : 0);
    // The grip comes before the first item.
    int grip = (bVert ? border.cy : border.cx) -
               (bVert ? m_cyTopBorder + m_cyBottomBorder : m_cxLeftBorder + m_cxRightBorder) -
               (bVert ? ((m_dwStyle & CBRS_BORDER_TOP) ? 2 : 0) +
                            ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 2 : 0)
                      : ((m_dwStyle & CBRS_BORDER_LEFT) ? 2 : 0) +
                            ((m_dwStyle & CBRS_BORDER_RIGHT) ? 2 : 0));
    if (bVert)
        y += grip;
    else
        x += grip;
    for (int i = 0; i < nIndex; ++i)
    {
        const CButtonItem& item = m_buttons[i];
        int extent = (item.nStyle & TBBS_SEPARATOR)
                         ? item.iImage
                         : (bVert ? (int)m_sizeButton.cy : (int)m_sizeButton.cx);
        if (bVert)
            y += extent;
        else
            x += extent;
    }
    const CButtonItem& item = m_buttons[nIndex];
    int cx = m_sizeButton.cx;
    int cy = m_sizeButton.cy;
    if (item.nStyle & TBBS_SEPARATOR)
    {
        if (bVert)
            cy = item.iImage;
        else
            cx = item.iImage;
    }
    ::SetRect(lpRect, x, y, x + cx, y + cy);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    CSize border = CalcBorderSize(bHorz);
    int length = 0;
    for (const CButtonItem& item : m_buttons)
        length += (item.nStyle & TBBS_SEPARATOR) ? item.iImage
                                                 : (bHorz ? (int)m_sizeButton.cx
                                                          : (int)m_sizeButton.cy);
    if (bHorz)
    {
        size.cx = std::max((int)size.cx, length + (int)border.cx);
        size.cy = m_sizeButton.cy + border.cy;
    }
    else
    {
        size.cx = m_sizeButton.cx + border.cx;
        size.cy = std::max((int)size.cy, length + (int)border.cy);
    }
    return size;
}

int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < (int)m_buttons.size(); ++i)
    {
        CRect rect;
        GetItemRect(i, &rect);
        if (rect.PtInRect(point))
            return (m_buttons[i].nStyle & TBBS_SEPARATOR) ? -1 : i;
    }
    return -1;
}

void CToolBar::InvalidateButton(int nIndex)
{
    if (m_hWnd == NULL || nIndex < 0 || nIndex >= (int)m_buttons.size())
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    ::InvalidateRect(m_hWnd, &rect, FALSE);
}

void CToolBar::DrawButton(CDC* pDC, int nIndex, const CRect& rect)
{
    HDC hdc = pDC->m_hDC;
    const CButtonItem& item = m_buttons[nIndex];
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME);
    BOOL bPressed = (item.nStyle & TBBS_PRESSED) != 0;
    BOOL bChecked = (item.nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)) != 0;
    BOOL bDisabled = (item.nStyle & TBBS_DISABLED) != 0;

    // The classic face: a dark outline, a raised inner edge, or a sunken one when down.
    CRect inner(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    FillSolid(hdc, inner, (bChecked && !bPressed) ? light : face);
    Draw3dRect(hdc, rect, frame, frame);
    if (bPressed || bChecked)
        Draw3dRect(hdc, inner, shadow, face);
    else
    {
        Draw3dRect(hdc, inner, light, shadow);
        Draw3dRect(hdc, CRect(inner.left, inner.top, inner.right - 1, inner.bottom - 1), light,
                   shadow);
    }

    if (m_hbmImageWell == NULL)
        return;
    int dx = (rect.Width() - m_sizeImage.cx) / 2;
    int dy = (rect.Height() - m_sizeImage.cy) / 2;
    if (bPressed || bChecked)
    {
        ++dx;
        ++dy;
    }
    HDC memDC = ::CreateCompatibleDC(hdc);
    HGDIOBJ oldBitmap = ::SelectObject(memDC, m_hbmImageWell);
    int sx = item.iImage * m_sizeImage.cx;
    if (!bDisabled)
        ::BitBlt(hdc, rect.left + dx, rect.top + dy, m_sizeImage.cx, m_sizeImage.cy, memDC, sx,
                 0, SRCCOPY);
    else
    {
        // Embossed: every mark of the image in highlight, then again in shadow one pixel up
        // and left; the image's own background (the face colour) stays face.
        for (int pass = 0; pass < 2; ++pass)
        {
            int off = pass == 0 ? 1 : 0;
            COLORREF ink = pass == 0 ? light : shadow;
            for (int y = 0; y < m_sizeImage.cy; ++y)
                for (int x = 0; x < m_sizeImage.cx; ++x)
                {
                    COLORREF c = ::GetPixel(memDC, sx + x, y);
                    if (c == CLR_INVALID || c == face || c == light)
                        continue;
                    ::SetPixel(hdc, rect.left + dx + x + off, rect.top + dy + y + off, ink);
                }
        }
    }
    ::SelectObject(memDC, oldBitmap);
    ::DeleteDC(memDC);
}

void CToolBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    for (int i = 0; i < (int)m_buttons.size(); ++i)
    {
        if (m_buttons[i].nStyle & TBBS_SEPARATOR)
            continue;
        CRect rect;
        GetItemRect(i, &rect);
        DrawButton(pDC, i, rect);
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pBar = this;
    state.m_nIndexMax = (UINT)m_buttons.size();
    for (UINT i = 0; i < state.m_nIndexMax && i < m_buttons.size(); ++i)
    {
        if (m_buttons[i].nStyle & TBBS_SEPARATOR)
            continue;
        state.m_nIndex = i;
        state.m_nID = m_buttons[i].nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // The windows placed over separators (boxes, buttons) are updated like a dialog's.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    ShowTip(FALSE);
    int i = HitTest(point);
    if (i < 0 || (m_buttons[i].nStyle & TBBS_DISABLED))
    {
        if (i < 0 && m_dwDockStyle != 0 && !IsFloating())
        {
            // A docked bar is dragged by any place that is not a button.
            BeginDrag(point);
            return;
        }
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    m_iButtonCapture = i;
    ::SetCapture(m_hWnd);
    SetButtonStyle(i, m_buttons[i].nStyle | TBBS_PRESSED);
    ::UpdateWindow(m_hWnd);
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_iButtonCapture >= 0)
    {
        // The button stays down only while the mouse is over it.
        int i = m_iButtonCapture;
        CRect rect;
        GetItemRect(i, &rect);
        UINT nStyle = m_buttons[i].nStyle;
        if (rect.PtInRect(point))
            nStyle |= TBBS_PRESSED;
        else
            nStyle &= ~TBBS_PRESSED;
        SetButtonStyle(i, nStyle);
        return;
    }
    SetHot(HitTest(point));
    CControlBar::OnMouseMove(nFlags, point);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_iButtonCapture < 0)
    {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    int i = m_iButtonCapture;
    m_iButtonCapture = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CRect rect;
    GetItemRect(i, &rect);
    UINT nStyle = m_buttons[i].nStyle & ~TBBS_PRESSED;
    BOOL bClicked = rect.PtInRect(point) && !(nStyle & TBBS_DISABLED);
    if (bClicked && (nStyle & TBBS_CHECKBOX))
        nStyle ^= TBBS_CHECKED; // the update handler has the last word at idle time
    SetButtonStyle(i, nStyle);
    ::UpdateWindow(m_hWnd);
    if (!bClicked)
        return;
    CWnd* pTarget = GetCommandTarget();
    UINT nID = m_buttons[i].nID;
    if (pTarget != NULL && pTarget->m_hWnd != NULL)
        ::SendMessageA(pTarget->m_hWnd, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

void CToolBar::OnCancelMode()
{
    if (m_iButtonCapture >= 0)
    {
        int i = m_iButtonCapture;
        m_iButtonCapture = -1;
        SetButtonStyle(i, m_buttons[i].nStyle & ~TBBS_PRESSED);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    SetHot(-1);
    CControlBar::OnCancelMode();
}

void CToolBar::SetHot(int nIndex)
{
    if (nIndex == m_iHot)
        return;
    m_iHot = nIndex;
    ShowTip(FALSE);
    if (m_dwStyle & CBRS_FLYBY)
    {
        CWnd* pTarget = GetCommandTarget();
        if (pTarget != NULL && pTarget->m_hWnd != NULL)
            ::SendMessageA(pTarget->m_hWnd, WM_SETMESSAGESTRING,
                           nIndex >= 0 ? m_buttons[nIndex].nID : AFX_IDS_IDLEMESSAGE, 0);
    }
    if (m_hWnd == NULL)
        return;
    if (nIndex >= 0)
    {
        ::SetTimer(m_hWnd, kTimerLeave, kLeavePollMs, NULL);
        if (m_dwStyle & CBRS_TOOLTIPS)
        {
            ::SetTimer(m_hWnd, kTimerTip, kTipDelayMs, NULL);
            m_bTipTimer = TRUE;
        }
    }
    else
    {
        ::KillTimer(m_hWnd, kTimerLeave);
        ::KillTimer(m_hWnd, kTimerTip);
        m_bTipTimer = FALSE;
    }
}

void CToolBar::ShowTip(BOOL bShow)
{
    if (!bShow)
    {
        if (m_hWndToolTip != NULL)
            ::ShowWindow(m_hWndToolTip, SW_HIDE);
        return;
    }
    if (m_iHot < 0)
        return;
    CString text = LoadResString(m_buttons[m_iHot].nID);
    int newline = text.Find('\n');
    if (newline < 0)
        return;
    CString tip = text.Mid(newline + 1);
    if (tip.IsEmpty())
        return;
    if (m_hWndToolTip == NULL)
    {
        m_hWndToolTip = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TipClassName(), "",
                                          WS_POPUP | WS_BORDER, 0, 0, 0, 0, m_hWnd, NULL,
                                          AfxGetInstanceHandle(), NULL);
        if (m_hWndToolTip == NULL)
            return;
    }
    ::SetWindowTextA(m_hWndToolTip, tip);
    HDC hdc = ::GetDC(m_hWndToolTip);
    HGDIOBJ oldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    ::GetTextExtentPoint32A(hdc, tip, tip.GetLength(), &extent);
    ::SelectObject(hdc, oldFont);
    ::ReleaseDC(m_hWndToolTip, hdc);
    // Below the button, at the mouse's left.
    CRect item;
    GetItemRect(m_iHot, &item);
    POINT cursor;
    ::GetCursorPos(&cursor);
    POINT below{item.left, item.bottom};
    ::ClientToScreen(m_hWnd, &below);
    int x = cursor.x;
    int y = std::max<int>(below.y, cursor.y + 16) + 2;
    ::SetWindowPos(m_hWndToolTip, HWND_TOPMOST, x, y, extent.cx + 8, extent.cy + 4,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(m_hWndToolTip, NULL, TRUE);
}

void CToolBar::OnTimer(UINT nIDEvent)
{
    if (nIDEvent == kTimerTip)
    {
        ::KillTimer(m_hWnd, kTimerTip);
        m_bTipTimer = FALSE;
        if (m_iButtonCapture < 0)
            ShowTip(TRUE);
        return;
    }
    if (nIDEvent == kTimerLeave)
    {
        POINT cursor;
        ::GetCursorPos(&cursor);
        HWND under = ::WindowFromPoint(cursor);
        int hit = -1;
        if (under == m_hWnd)
        {
            ::ScreenToClient(m_hWnd, &cursor);
            hit = HitTest(CPoint(cursor.x, cursor.y));
        }
        if (hit != m_iHot && m_iButtonCapture < 0)
            SetHot(hit);
        return;
    }
    CControlBar::OnTimer(nIDEvent);
}

void CToolBar::OnDestroy()
{
    ::KillTimer(m_hWnd, kTimerLeave);
    ::KillTimer(m_hWnd, kTimerTip);
    if (m_hWndToolTip != NULL)
    {
        ::DestroyWindow(m_hWndToolTip);
        m_hWndToolTip = NULL;
    }
    CControlBar::OnDestroy();
}
