// Property sheets and pages. The sheet is a modal dialog window with a row of tabs across the top, the pages below them as child
// dialogs made from their templates, and OK, Cancel, Apply Now and Help at the bottom.
#include "mfc_dialogs.h"

#include <algorithm>

namespace
{

const int MARGIN = 6;
const int TAB_HEIGHT = 20;
const int FRAME = 2;
const int BUTTON_WIDTH = 75;
const int BUTTON_HEIGHT = 23;
const int BUTTON_GAP = 6;

SIZE TemplatePixels(const DLGTEMPLATE* t)
{
    SIZE base = {8, 16};
    if (t->m_fontFace && *t->m_fontFace)
        base = w32::DialogFontBaseUnits(t->m_fontFace, t->m_pointSize > 0 ? t->m_pointSize : 8);
    SIZE size;
    size.cx = (int)(((long long)t->m_cx * base.cx + 2) / 4);
    size.cy = (int)(((long long)t->m_cy * base.cy + 4) / 8);
    return size;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CPropertyPage

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
ON_COMMAND(IDOK, OnPageOK)
ON_COMMAND(IDCANCEL, OnPageCancel)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(MAKEINTRESOURCEA(nIDTemplate), nIDCaption)
{
    m_nIDHelp = nIDTemplate;
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CDialog(lpszTemplateName, NULL), m_pSheet(NULL), m_bModified(FALSE),
      m_childTemplate{}
{
    if (nIDCaption != 0)
        m_strCaption.LoadString(nIDCaption);
}

// A page may go before its sheet (a command that frees pages first): the sheet forgets it.
CPropertyPage::~CPropertyPage()
{
    if (m_pSheet == NULL)
        return;
    for (int i = 0; i < m_pSheet->m_pages.GetSize(); ++i)
        if (m_pSheet->m_pages.GetAt(i) == this)
        {
            m_pSheet->m_pages.RemoveAt(i);
            break;
        }
}

const DLGTEMPLATE* CPropertyPage::FindPageTemplate() const
{
    const void* data = NULL;
    size_t size = 0;
    if (!w32::FindResourceData(AfxGetResourceHandle(), RT_DIALOG, m_lpszTemplateName, &data,
                               &size) ||
        size != sizeof(DLGTEMPLATE))
        return NULL;
    return (const DLGTEMPLATE*)data;
}

BOOL CPropertyPage::CreatePage()
{
    ASSERT(m_pSheet != NULL && m_pSheet->m_hWnd != NULL);
    const DLGTEMPLATE* t = FindPageTemplate();
    if (t == NULL)
        return FALSE;
    m_childTemplate = *t;
    m_childTemplate.m_caption = "";
    m_childTemplate.m_x = 0;
    m_childTemplate.m_y = 0;
    m_childTemplate.m_menu = NULL;
    m_childTemplate.m_style =
        (t->m_style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME |
                        WS_VISIBLE | WS_DISABLED | DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN |
                        DS_SYSMODAL)) |
        WS_CHILD | DS_CONTROL | DS_3DLOOK;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), &m_childTemplate,
                                             m_pSheet->m_hWnd, &CDialog::DialogProc,
                                             (LPARAM)this);
    AfxUnhookWindowCreate();
    if (hWnd == NULL)
        return FALSE;
    const CRect& r = m_pSheet->m_rectPage;
    ::SetWindowPos(hWnd, HWND_TOP, r.left, r.top, r.Width(), r.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_hWnd == NULL)
    {
        // The first activation: OnInitDialog loads the controls.
        if (!CreatePage())
            return FALSE;
        return TRUE;
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    if (m_hWnd == NULL)
        return TRUE;
    return UpdateData(TRUE);
}

void CPropertyPage::OnOK()
{
    // The sheet was accepted: the page's values are in its members already.
}

void CPropertyPage::OnCancel()
{
    // The sheet was cancelled: nothing of the page was applied.
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet != NULL && m_pSheet->m_hWnd != NULL)
        m_pSheet->UpdateApplyNow();
}

void CPropertyPage::CancelToClose()
{
    if (m_pSheet == NULL || m_pSheet->m_hWnd == NULL)
        return;
    ::SetDlgItemTextA(m_pSheet->m_hWnd, IDOK, "Close");
    ::EnableWindow(::GetDlgItem(m_pSheet->m_hWnd, IDCANCEL), FALSE);
}

void CPropertyPage::OnPageOK()
{
    if (m_pSheet != NULL && m_pSheet->m_hWnd != NULL)
        m_pSheet->SendMessage(WM_COMMAND, IDOK, 0);
}

void CPropertyPage::OnPageCancel()
{
    if (m_pSheet != NULL && m_pSheet->m_hWnd != NULL)
        m_pSheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// ---------------------------------------------------------------------------------------------
// CPropertySheet

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet((LPCTSTR)NULL, pParentWnd, iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption != NULL ? pszCaption : ""), m_pParentWnd(pParentWnd),
      m_nCurPage((int)iSelectPage), m_template{}
{
}

CPropertySheet::~CPropertySheet()
{
    for (int i = 0; i < m_pages.GetSize(); ++i)
        GetPage(i)->m_pSheet = NULL;
}

int CPropertySheet::GetPageCount() const
{
    return m_pages.GetSize();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    ASSERT(nPage >= 0 && nPage < m_pages.GetSize());
    return (CPropertyPage*)m_pages.GetAt(nPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (m_nCurPage < 0 || m_nCurPage >= m_pages.GetSize())
        return NULL;
    return GetPage(m_nCurPage);
}

int CPropertySheet::GetActiveIndex() const
{
    return m_nCurPage;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (int i = 0; i < m_pages.GetSize(); ++i)
        if (m_pages.GetAt(i) == pPage)
            return i;
    return -1;
}

void CPropertySheet::SetTitle(LPCTSTR lpszText)
{
    m_strCaption = lpszText != NULL ? lpszText : "";
    if (m_hWnd != NULL)
        ::SetWindowTextA(m_hWnd, m_strCaption);
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    ASSERT(pPage != NULL && GetPageIndex(pPage) < 0);
    pPage->m_pSheet = this;
    if (pPage->m_strCaption.IsEmpty())
        if (const DLGTEMPLATE* t = pPage->FindPageTemplate())
            pPage->m_strCaption = t->m_caption != NULL ? t->m_caption : "";
    m_pages.Add(pPage);
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, &m_rectTabs, TRUE);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int index = GetPageIndex(pPage);
    ASSERT(index >= 0);
    if (index >= 0)
        RemovePage(index);
}

void CPropertySheet::RemovePage(int nPage)
{
    ASSERT(nPage >= 0 && nPage < m_pages.GetSize());
    CPropertyPage* page = GetPage(nPage);
    if (m_hWnd != NULL && nPage == m_nCurPage && m_pages.GetSize() > 1)
        ShowPage(nPage > 0 ? nPage - 1 : 1);
    if (page->m_hWnd != NULL)
        page->DestroyWindow();
    page->m_pSheet = NULL;
    m_pages.RemoveAt(nPage);
    if (m_nCurPage > nPage || m_nCurPage >= m_pages.GetSize())
        --m_nCurPage;
    if (m_nCurPage < 0 && m_pages.GetSize() > 0)
        m_nCurPage = 0;
    if (m_hWnd != NULL)
    {
        ::InvalidateRect(m_hWnd, NULL, TRUE);
        UpdateApplyNow();
    }
}

void CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* old = GetActivePage();
    CPropertyPage* page = GetPage(nPage);
    if (page->m_hWnd == NULL && !page->CreatePage())
        return;
    ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (old != NULL && old != page && old->m_hWnd != NULL)
        ::ShowWindow(old->m_hWnd, SW_HIDE);
    m_nCurPage = nPage;
    CRect all = m_rectTabs;
    all.bottom = m_rectPage.bottom + FRAME;
    ::InvalidateRect(m_hWnd, &all, TRUE);
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= m_pages.GetSize())
        return FALSE;
    if (m_hWnd == NULL)
    {
        m_nCurPage = nPage;
        return TRUE;
    }
    CPropertyPage* old = GetActivePage();
    CPropertyPage* page = GetPage(nPage);
    if (old == page && page->m_hWnd != NULL && ::IsWindowVisible(page->m_hWnd))
        return TRUE;
    if (old != NULL && old != page && old->m_hWnd != NULL && !old->OnKillActive())
        return FALSE; // the old page keeps the sheet, its refused control focused
    if (!page->OnSetActive())
        return FALSE;
    ShowPage(nPage);
    if (HWND first = ::GetNextDlgTabItem(page->m_hWnd, NULL, FALSE))
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)first, TRUE);
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

INT_PTR CALLBACK CPropertySheet::SheetDialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CPropertySheet* sheet = (CPropertySheet*)lParam;
    HFONT font = (HFONT)::SendMessageA(hWnd, WM_GETFONT, 0, 0);
    for (int id : {IDOK, IDCANCEL, (int)ID_APPLY_NOW, (int)ID_HELP})
        if (HWND button = ::GetDlgItem(hWnd, id))
            ::SendMessageA(button, WM_SETFONT, (WPARAM)font, FALSE);
    ::SendMessageA(hWnd, DM_SETDEFID, IDOK, 0);
    CPropertyPage* page = sheet->GetActivePage();
    HWND first = page != NULL && page->m_hWnd != NULL
                     ? ::GetNextDlgTabItem(page->m_hWnd, NULL, FALSE)
                     : NULL;
    if (first == NULL)
        return TRUE;
    ::SendMessageA(hWnd, WM_NEXTDLGCTL, (WPARAM)first, TRUE);
    return FALSE;
}

int CPropertySheet::DoModal()
{
    ASSERT(m_hWnd == NULL);
    if (m_pages.GetSize() == 0)
        return -1;
    const DLGTEMPLATE* first = GetPage(0)->FindPageTemplate();
    if (first == NULL)
        return -1;
    if (m_nCurPage < 0 || m_nCurPage >= m_pages.GetSize())
        m_nCurPage = 0;
    for (int i = 0; i < m_pages.GetSize(); ++i)
        GetPage(i)->m_bModified = FALSE;
    // The size is set in OnCreate once the pages' sizes are known.
    m_template = DLGTEMPLATE{};
    m_template.m_caption = m_strCaption;
    m_template.m_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
    m_template.m_cx = 40;
    m_template.m_cy = 20;
    m_template.m_fontFace = first->m_fontFace;
    m_template.m_pointSize = first->m_pointSize;

    CWnd* parent = m_pParentWnd != NULL ? m_pParentWnd : AfxGetMainWnd();
    // The creation hook gives the sheet its window before WM_CREATE, so OnCreate runs on it.
    AfxHookWindowCreate(this);
    INT_PTR result = ::DialogBoxIndirectParamA(
        AfxGetResourceHandle(), &m_template, parent != NULL ? parent->GetSafeHwnd() : NULL,
        &CPropertySheet::SheetDialogProc, (LPARAM)this);
    AfxUnhookWindowCreate();
    return (int)result;
}

int CPropertySheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pages.GetSize() == 0)
        return -1;
    SIZE page = {0, 0};
    for (int i = 0; i < m_pages.GetSize(); ++i)
    {
        const DLGTEMPLATE* t = GetPage(i)->FindPageTemplate();
        if (t == NULL)
            return -1;
        SIZE s = TemplatePixels(t);
        page.cx = std::max(page.cx, s.cx);
        page.cy = std::max(page.cy, s.cy);
    }
    // The pages are at least as wide as the row of buttons.
    const int buttonCount = 4;
    int buttonsWidth = buttonCount * BUTTON_WIDTH + (buttonCount - 1) * BUTTON_GAP;
    page.cx = std::max(page.cx, (LONG)(buttonsWidth - 2 * FRAME));
    int frameRight = MARGIN + page.cx + 2 * FRAME;
    m_rectTabs.SetRect(MARGIN, MARGIN, frameRight, MARGIN + TAB_HEIGHT);
    m_rectPage.SetRect(MARGIN + FRAME, m_rectTabs.bottom + FRAME, MARGIN + FRAME + page.cx,
                       m_rectTabs.bottom + FRAME + page.cy);
    int buttonTop = m_rectPage.bottom + FRAME + MARGIN;

    // Left to right: OK, Cancel, Apply Now, Help, ending at the page frame's right edge.
    struct Button
    {
        const char* text;
        int id;
        DWORD style;
    };
    const Button buttons[] = {
        {"OK", IDOK, BS_DEFPUSHBUTTON},
        {"Cancel", IDCANCEL, BS_PUSHBUTTON},
        {"&Apply Now", (int)ID_APPLY_NOW, BS_PUSHBUTTON | WS_DISABLED},
        {"Help", (int)ID_HELP, BS_PUSHBUTTON},
    };
    static_assert(sizeof(buttons) / sizeof(buttons[0]) == buttonCount, "the button row");
    int x = frameRight - buttonsWidth;
    for (const Button& b : buttons)
    {
        HWND h = ::CreateWindowExA(0, "button", b.text,
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.style, x, buttonTop,
                                   BUTTON_WIDTH, BUTTON_HEIGHT, m_hWnd, (HMENU)(INT_PTR)b.id,
                                   AfxGetInstanceHandle(), NULL);
        if (h == NULL)
            return -1;
        // Tab order: the page first, then the buttons left to right.
        ::SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        x += BUTTON_WIDTH + BUTTON_GAP;
    }

    RECT frame = {0, 0, frameRight + MARGIN, buttonTop + BUTTON_HEIGHT + MARGIN};
    ::AdjustWindowRectEx(&frame, (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE), FALSE,
                         (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
    int w = frame.right - frame.left, h = frame.bottom - frame.top;
    // Centred over the owner, or the screen when there is none, and kept on the screen.
    RECT over = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner != NULL && ::IsWindowVisible(owner))
        ::GetWindowRect(owner, &over);
    int left = over.left + (over.right - over.left - w) / 2;
    int top = over.top + (over.bottom - over.top - h) / 2;
    left = std::max(0, std::min(left, ::GetSystemMetrics(SM_CXSCREEN) - w));
    top = std::max(0, std::min(top, ::GetSystemMetrics(SM_CYSCREEN) - h));
    ::SetWindowPos(m_hWnd, NULL, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);

    if (m_nCurPage < 0 || m_nCurPage >= m_pages.GetSize())
        m_nCurPage = 0;
    if (!GetActivePage()->OnSetActive())
        return -1;
    return 0;
}

CRect CPropertySheet::TabRect(int nPage) const
{
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, (HGDIOBJ)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    int x = m_rectTabs.left;
    CRect r;
    for (int i = 0; i <= nPage && i < m_pages.GetSize(); ++i)
    {
        const CString& caption = GetPage(i)->m_strCaption;
        SIZE extent = {0, 0};
        ::GetTextExtentPoint32A(dc, caption, caption.GetLength(), &extent);
        int width = std::max(40, (int)extent.cx + 16);
        r.SetRect(x, m_rectTabs.top, x + width, m_rectTabs.bottom);
        x += width;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return r;
}

void CPropertySheet::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN dark = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = ::SelectObject(dc, light);
    HGDIOBJ oldFont = ::SelectObject(dc, (HGDIOBJ)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));

    // The frame around the pages.
    int l = m_rectTabs.left, t = m_rectTabs.bottom, r = m_rectTabs.right - 1;
    int b = m_rectPage.bottom + FRAME - 1;
    ::MoveToEx(dc, l, b, NULL);
    ::LineTo(dc, l, t);
    ::LineTo(dc, r, t);
    ::SelectObject(dc, dark);
    ::LineTo(dc, r, b);
    ::LineTo(dc, l - 1, b);

    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    for (int i = 0; i < m_pages.GetSize(); ++i)
    {
        CRect tab = TabRect(i);
        bool current = i == m_nCurPage;
        if (!current)
            tab.top += 2;
        else
        {
            // The shown tab opens into its page.
            RECT gap = {tab.left + 1, tab.bottom - 1, tab.right - 1, tab.bottom + 1};
            ::FillRect(dc, &gap, face);
        }
        ::SelectObject(dc, light);
        ::MoveToEx(dc, tab.left, tab.bottom - (current ? 0 : 1), NULL);
        ::LineTo(dc, tab.left, tab.top);
        ::LineTo(dc, tab.right - 1, tab.top);
        ::SelectObject(dc, dark);
        ::LineTo(dc, tab.right - 1, tab.bottom - (current ? 0 : 1));
        RECT text = tab;
        ::DrawTextA(dc, GetPage(i)->m_strCaption, -1, &text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(light);
    ::DeleteObject(dark);
    ::EndPaint(m_hWnd, &ps);
}

void CPropertySheet::OnLButtonDown(UINT, CPoint point)
{
    for (int i = 0; i < m_pages.GetSize(); ++i)
        if (TabRect(i).PtInRect(point))
        {
            if (i != m_nCurPage)
                SetActivePage(i);
            return;
        }
}

BOOL CPropertySheet::KillActiveAll()
{
    std::vector<int> order;
    if (m_nCurPage >= 0 && m_nCurPage < m_pages.GetSize())
        order.push_back(m_nCurPage);
    for (int i = 0; i < m_pages.GetSize(); ++i)
        if (i != m_nCurPage)
            order.push_back(i);
    for (int i : order)
    {
        CPropertyPage* page = GetPage(i);
        if (page->m_hWnd == NULL || page->OnKillActive())
            continue;
        if (i != m_nCurPage)
        {
            // The refusing page comes forward with its value to correct.
            ShowPage(i);
            if (HWND failed = page->m_hWndLastFailed)
            {
                ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)failed, TRUE);
                ::SetFocus(failed);
            }
        }
        return FALSE;
    }
    return TRUE;
}

void CPropertySheet::OnOK()
{
    if (!KillActiveAll())
        return;
    for (int i = 0; i < m_pages.GetSize(); ++i)
        if (GetPage(i)->m_hWnd != NULL)
            GetPage(i)->OnOK();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    for (int i = 0; i < m_pages.GetSize(); ++i)
        if (GetPage(i)->m_hWnd != NULL)
            GetPage(i)->OnCancel();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    if (!KillActiveAll())
        return;
    for (int i = 0; i < m_pages.GetSize(); ++i)
    {
        CPropertyPage* page = GetPage(i);
        if (page->m_hWnd == NULL)
            continue;
        if (!page->OnApply())
        {
            ShowPage(i);
            return;
        }
        page->m_bModified = FALSE;
    }
    UpdateApplyNow();
}

void CPropertySheet::OnHelp()
{
    if (CPropertyPage* page = GetActivePage())
        if (page->m_hWnd != NULL)
            page->SendMessage(WM_COMMAND, ID_HELP, 0);
}

void CPropertySheet::UpdateApplyNow()
{
    BOOL modified = FALSE;
    for (int i = 0; i < m_pages.GetSize(); ++i)
        modified = modified || GetPage(i)->m_bModified;
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW))
        ::EnableWindow(apply, modified);
}

void CPropertySheet::EndDialog(int nEndID)
{
    ASSERT(::IsWindow(m_hWnd));
    ::EndDialog(m_hWnd, nEndID);
}

void CPropertySheet::PressButton(int nButton)
{
    int id = 0;
    switch (nButton)
    {
    case PSBTN_OK:
        id = IDOK;
        break;
    case PSBTN_CANCEL:
        id = IDCANCEL;
        break;
    case PSBTN_APPLYNOW:
        id = ID_APPLY_NOW;
        break;
    case PSBTN_HELP:
        id = ID_HELP;
        break;
    default:
        return; // the wizard buttons: this sheet has none
    }
    HWND button = ::GetDlgItem(m_hWnd, id);
    if (button == NULL || !::IsWindowEnabled(button))
        return;
    ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}
