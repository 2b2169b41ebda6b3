// Print preview: the preview view in the print view's place, its bar of commands, and the pages
// drawn by the print view's OnPrint through the preview DC.
#include <mfc.h>

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

namespace
{

const int PAGE_GAP = 8;    // grey around and between the pages, in screen pixels
const int BAR_HEIGHT = 26; // the preview bar
const int SHADOW = 3;
const UINT PAGE_DESC_ID = 0xE3FF; // the bar's page description

// Line nLine (0 or 1) of a "Page %u\nPages %u-%u\n" description.
CString DescriptionLine(const CString& desc, int nLine)
{
    int start = 0;
    for (int i = 0; i < nLine; ++i)
    {
        int end = desc.Find('\n', start);
        if (end < 0)
            return CString();
        start = end + 1;
    }
    int end = desc.Find('\n', start);
    return end < 0 ? desc.Mid(start) : desc.Mid(start, end - start);
}

struct BarButton
{
    UINT m_id;
    const char* m_text;
    int m_width;
};
const BarButton BAR_BUTTONS[] = {
    {AFX_ID_PREVIEW_PRINT, "&Print...", 70},    {AFX_ID_PREVIEW_NEXT, "&Next Page", 86},
    {AFX_ID_PREVIEW_PREV, "Pre&v Page", 86},    {AFX_ID_PREVIEW_NUMPAGE, "&Two Page", 86},
    {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In", 76},    {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out", 86},
    {AFX_ID_PREVIEW_CLOSE, "&Close", 60},
};

// The preview's bar: a strip along the top of the frame with one button per command, laid out
// by the frame like its other bars (WM_SIZEPARENT). Its buttons' commands go to the preview.
class CPreviewBar : public CWnd
{
public:
    explicit CPreviewBar(CPreviewView* view) : m_pView(view) {}

    BOOL CreateBar(CFrameWnd* frame)
    {
        LPCTSTR wndClass = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW),
                                               (HBRUSH)(COLOR_BTNFACE + 1));
        if (!Create(wndClass, "Preview", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                    CRect(0, 0, 0, BAR_HEIGHT), frame, AFX_IDW_PREVIEW_BAR))
            return FALSE;
        int x = 4;
        for (const BarButton& b : BAR_BUTTONS)
        {
            HWND button = ::CreateWindowExA(0, "button", b.m_text,
                                            WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 3,
                                            b.m_width, BAR_HEIGHT - 6, m_hWnd,
                                            (HMENU)(UINT_PTR)b.m_id, AfxGetInstanceHandle(),
                                            NULL);
            if (button == NULL)
                return FALSE;
            x += b.m_width + 4;
        }
        // Which pages are shown.
        HWND pages = ::CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, x + 4, 6,
                                       110, BAR_HEIGHT - 10, m_hWnd,
                                       (HMENU)(UINT_PTR)PAGE_DESC_ID, AfxGetInstanceHandle(), NULL);
        return pages != NULL;
    }

    void PostNcDestroy() override { delete this; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        UNUSED(lParam);
        if (HIWORD(wParam) != BN_CLICKED || m_pView == NULL)
            return CWnd::OnCommand(wParam, lParam);
        // The command may end the preview and destroy this bar: it runs after this message.
        m_pView->PostMessage(WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), 0);
        return TRUE;
    }

    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        AFX_SIZEPARENTPARAMS* layout = (AFX_SIZEPARENTPARAMS*)lParam;
        if (layout == NULL || !IsWindowVisible())
            return 0;
        CRect rect(layout->rect.left, layout->rect.top, layout->rect.right,
                   std::min<LONG>(layout->rect.top + BAR_HEIGHT, layout->rect.bottom));
        AfxRepositionWindow(layout, m_hWnd, &rect);
        layout->rect.top = rect.bottom;
        layout->sizeTotal.cy += rect.Height();
        layout->sizeTotal.cx = std::max<LONG>(layout->sizeTotal.cx, rect.Width());
        return 0;
    }

    DECLARE_MESSAGE_MAP()

private:
    CPreviewView* m_pView;
};

BEGIN_MESSAGE_MAP(CPreviewBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

} // namespace

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPreviewView::CPreviewView()
    : m_pPrintView(NULL), m_pPreviewInfo(NULL), m_pPreviewDC(NULL), m_pToolBar(NULL),
      m_nPages(1), m_nZoomState(ZOOM_OUT), m_nCurrentPage(1), m_pFrame(NULL),
      m_hMenuSaved(NULL), m_hAccelSaved(NULL), m_bStarted(FALSE)
{
}

BOOL CALLBACK CPreviewView::CollectOwned(HWND hWnd, LPARAM lParam)
{
    CPreviewView* preview = (CPreviewView*)lParam;
    if (::GetWindow(hWnd, GW_OWNER) == preview->m_pFrame->m_hWnd && ::IsWindowVisible(hWnd))
        preview->m_hiddenWindows.Add(hWnd);
    return TRUE;
}

CPreviewView::~CPreviewView()
{
    delete m_pPreviewDC;
    delete m_pPreviewInfo;
}

BOOL CPreviewView::StartPreview(CView* pPrintView)
{
    ASSERT(pPrintView != NULL && m_pPrintView == NULL);
    CFrameWnd* frame = pPrintView->GetParentFrame();
    if (frame == NULL)
        return FALSE;
    CPrintInfo* info = new CPrintInfo;
    info->m_bPreview = TRUE;
    if (!pPrintView->OnPreparePrinting(info) || info->m_pPD->m_pd.hDC == NULL)
    {
        delete info;
        return FALSE;
    }
    m_pPrintView = pPrintView;
    m_pPreviewInfo = info;
    m_pFrame = frame;
    m_pPreviewDC = new CPreviewDC;
    m_pPreviewDC->SetAttribDC(info->m_pPD->m_pd.hDC);
    m_pPreviewDC->m_bPrinting = TRUE;

    // The frame's bars and menu make way for the preview's.
    m_hMenuSaved = ::GetMenu(frame->m_hWnd);
    if (m_hMenuSaved != NULL)
        ::SetMenu(frame->m_hWnd, NULL);
    // The menu's keys go with it.
    m_hAccelSaved = frame->m_hAccelTable;
    frame->m_hAccelTable = NULL;
    for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != pPrintView->m_hWnd && ::IsWindowVisible(child))
            m_hiddenWindows.Add(child);
    // Floating bars and palettes are windows the frame owns.
    ::EnumWindows(&CPreviewView::CollectOwned, (LPARAM)this);
    for (int i = 0; i < m_hiddenWindows.GetSize(); ++i)
        ::ShowWindow((HWND)m_hiddenWindows[i], SW_HIDE);
    pPrintView->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
    pPrintView->ShowWindow(SW_HIDE);

    CPreviewBar* bar = new CPreviewBar(this);
    BOOL made = bar->CreateBar(frame);
    if (made)
    {
        m_pToolBar = bar;
        CCreateContext context;
        context.m_pCurrentDoc = pPrintView->GetDocument();
        context.m_pCurrentFrame = frame;
        context.m_pLastView = pPrintView;
        made = Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame,
                      AFX_IDW_PANE_FIRST, &context);
    }
    else if (bar->m_hWnd != NULL)
        bar->DestroyWindow(); // deletes the bar
    else
        delete bar;
    if (!made)
    {
        // Undo it all; the caller still owns this object.
        if (m_pToolBar != NULL)
            m_pToolBar->DestroyWindow(); // deletes the bar
        m_pToolBar = NULL;
        pPrintView->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
        pPrintView->ShowWindow(SW_SHOW);
        for (int i = 0; i < m_hiddenWindows.GetSize(); ++i)
            ::ShowWindow((HWND)m_hiddenWindows[i], SW_SHOW);
        m_hiddenWindows.RemoveAll();
        if (m_hMenuSaved != NULL)
            ::SetMenu(frame->m_hWnd, m_hMenuSaved);
        frame->m_hAccelTable = m_hAccelSaved;
        frame->RecalcLayout();
        m_pPrintView = NULL;
        return FALSE;
    }
    m_bStarted = TRUE;

    m_pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
    CWinApp* app = AfxGetApp();
    UINT pages = info->m_nNumPreviewPages != 0 ? info->m_nNumPreviewPages
                 : app != NULL                  ? app->m_nNumPreviewPages
                                                : 1;
    m_nPages = pages == 2 ? 2 : 1;
    m_nCurrentPage = std::max(info->GetFromPage(), info->GetMinPage());

    frame->SetActiveView(this);
    SetFocus();
    frame->RecalcLayout();
    PositionPages();
    UpdateBar();
    Invalidate();
    return TRUE;
}

void CPreviewView::EndPreview()
{
    ASSERT(m_bStarted);
    CFrameWnd* frame = m_pFrame;
    CView* view = m_pPrintView;
    if (m_pToolBar != NULL)
        m_pToolBar->DestroyWindow(); // deletes the bar
    m_pToolBar = NULL;
    for (int i = 0; i < m_hiddenWindows.GetSize(); ++i)
        if (::IsWindow((HWND)m_hiddenWindows[i]))
            ::ShowWindow((HWND)m_hiddenWindows[i], SW_SHOW);
    m_hiddenWindows.RemoveAll();
    if (m_hMenuSaved != NULL)
        ::SetMenu(frame->m_hWnd, m_hMenuSaved);
    frame->m_hAccelTable = m_hAccelSaved;
    SetDlgCtrlID(AFX_IDW_PANE_SAVE);
    view->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    view->ShowWindow(SW_SHOW);
    frame->SetActiveView(view);
    view->SetFocus();
    DestroyWindow(); // deletes this object
    frame->RecalcLayout();
    view->Invalidate();
}

void CPreviewView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_nMapMode == 0)
        CView::OnPrepareDC(pDC, pInfo);
    else
        CScrollView::OnPrepareDC(pDC, pInfo);
}

BOOL CPreviewView::PageExists(UINT nPage)
{
    if (m_pPreviewInfo == NULL || nPage < m_pPreviewInfo->GetMinPage() ||
        nPage > m_pPreviewInfo->GetMaxPage())
        return FALSE;
    if (m_pPreviewInfo->GetMaxPage() != 0xFFFF)
        return TRUE;
    // An open count: the print view says, as its print loop would, whether the page comes.
    HDC printer = m_pPreviewDC->m_hAttribDC;
    int saved = ::SaveDC(printer);
    UINT current = m_pPreviewInfo->m_nCurPage;
    m_pPreviewInfo->m_nCurPage = nPage;
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
    BOOL exists = m_pPreviewInfo->m_bContinuePrinting;
    m_pPreviewInfo->m_nCurPage = current;
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    ::RestoreDC(printer, saved);
    return exists;
}

void CPreviewView::PositionPages()
{
    if (m_pPreviewDC == NULL || m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    HDC printer = m_pPreviewDC->m_hAttribDC;
    int sheetWidth = std::max(1, ::GetDeviceCaps(printer, PHYSICALWIDTH));
    int sheetHeight = std::max(1, ::GetDeviceCaps(printer, PHYSICALHEIGHT));
    UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    // Whole pages fitting the window, side by side.
    int availHeight = std::max(1, (int)client.Height() - 2 * PAGE_GAP);
    int availWidth = std::max(1, ((int)client.Width() - (int)(shown + 1) * PAGE_GAP) / (int)shown);
    int height = availHeight;
    int width = (int)((long long)height * sheetWidth / sheetHeight);
    if (width > availWidth)
    {
        width = availWidth;
        height = (int)((long long)width * sheetHeight / sheetWidth);
    }
    int factor = m_nZoomState == ZOOM_IN ? 4 : m_nZoomState == ZOOM_MIDDLE ? 2 : 1;
    width = std::max(1, width * factor);
    height = std::max(1, height * factor);
    int total = (int)shown * width + (int)(shown - 1) * PAGE_GAP;
    int left = std::max(PAGE_GAP, ((int)client.Width() - total) / 2);
    int top = std::max(PAGE_GAP, ((int)client.Height() - height) / 2);
    for (UINT i = 0; i < 2; ++i)
        m_rectPages[i] = i < shown ? CRect(left + (int)i * (width + PAGE_GAP), top,
                                           left + (int)i * (width + PAGE_GAP) + width, top + height)
                                   : CRect(0, 0, 0, 0);
    CSize size(left + total + PAGE_GAP, top + height + PAGE_GAP);
    if (m_nZoomState == ZOOM_OUT)
        size = CSize(1, 1); // no scroll bars
    SetScrollSizes(MM_TEXT, size);
}

CRect CPreviewView::GetPageRect(UINT nIndex) const
{
    if (nIndex > 1)
        return CRect(0, 0, 0, 0);
    CRect rect = m_rectPages[nIndex];
    CPoint scroll = GetDeviceScrollPosition();
    rect.OffsetRect(-scroll.x, -scroll.y);
    return rect;
}

void CPreviewView::UpdateBar()
{
    if (m_pToolBar == NULL || m_pToolBar->m_hWnd == NULL)
        return;
    HWND bar = m_pToolBar->m_hWnd;
    UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    ::EnableWindow(::GetDlgItem(bar, AFX_ID_PREVIEW_NEXT), PageExists(m_nCurrentPage + shown));
    ::EnableWindow(::GetDlgItem(bar, AFX_ID_PREVIEW_PREV),
                   m_nCurrentPage > m_pPreviewInfo->GetMinPage());
    ::SetWindowTextA(::GetDlgItem(bar, AFX_ID_PREVIEW_NUMPAGE),
                     m_nPages == 1 ? "&Two Page" : "&One Page");
    ::EnableWindow(::GetDlgItem(bar, AFX_ID_PREVIEW_NUMPAGE), m_nZoomState == ZOOM_OUT);
    ::EnableWindow(::GetDlgItem(bar, AFX_ID_PREVIEW_ZOOMIN), m_nZoomState != ZOOM_IN);
    ::EnableWindow(::GetDlgItem(bar, AFX_ID_PREVIEW_ZOOMOUT), m_nZoomState != ZOOM_OUT);
    // The description holds only %u fields; a line without them stands as it is.
    BOOL both = shown == 2 && PageExists(m_nCurrentPage + 1);
    CString line = DescriptionLine(m_pPreviewInfo->m_strPageDesc, both ? 1 : 0);
    char text[128];
    int percents = 0;
    for (int i = 0; i < line.GetLength(); ++i)
        if (line[i] == '%')
        {
            if (i + 1 >= line.GetLength() || line[i + 1] != 'u')
            {
                percents = -1;
                break;
            }
            ++percents;
        }
    if (percents >= 0 && percents <= 2)
        std::snprintf(text, sizeof(text), line, m_nCurrentPage, m_nCurrentPage + 1);
    else
        std::snprintf(text, sizeof(text), "%s", (LPCTSTR)line);
    ::SetWindowTextA(::GetDlgItem(bar, PAGE_DESC_ID), text);
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL)
{
    if (m_pPreviewInfo == NULL)
        return;
    nPage = std::max(nPage, m_pPreviewInfo->GetMinPage());
    nPage = std::min(nPage, m_pPreviewInfo->GetMaxPage());
    if (nPage != m_nCurrentPage && PageExists(nPage))
    {
        m_nCurrentPage = nPage;
        Invalidate();
    }
    UpdateBar();
}

void CPreviewView::SetZoomState(UINT nNewState)
{
    if (nNewState > ZOOM_IN || nNewState == m_nZoomState)
        return;
    m_nZoomState = nNewState;
    PositionPages();
    ScrollToPosition(CPoint(0, 0));
    UpdateBar();
    Invalidate();
}

BOOL CPreviewView::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnDraw paints every pixel
}

void CPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // The pages are laid out on the window's size: all of it changes.
    PositionPages();
    Invalidate();
}

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    pDC->FillSolidRect(&clip, ::GetSysColor(COLOR_APPWORKSPACE));
    if (m_pPreviewDC == NULL)
        return;
    UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    for (UINT i = 0; i < shown; ++i)
    {
        UINT page = m_nCurrentPage + i;
        if (i > 0 && !PageExists(page))
            break;
        DrawPage(pDC, i, page);
    }
}

void CPreviewView::DrawPage(CDC* pDC, UINT nIndex, UINT nPage)
{
    CRect sheet = m_rectPages[nIndex];
    CRect shadow = sheet;
    shadow.OffsetRect(SHADOW, SHADOW);
    pDC->FillSolidRect(&shadow, RGB(0, 0, 0));
    pDC->FillSolidRect(&sheet, RGB(255, 255, 255));

    // The page in device units of the window, where the preview DC maps the sheet.
    CRect device = sheet;
    pDC->LPtoDP(&device);
    HDC screen = pDC->m_hDC;
    HDC printer = m_pPreviewDC->m_hAttribDC;
    int savedScreen = ::SaveDC(screen);
    int savedPrinter = ::SaveDC(printer);
    HRGN clip = ::CreateRectRgnIndirect(&device);
    ::ExtSelectClipRgn(screen, clip, RGN_AND);
    ::DeleteObject(clip);
    m_pPreviewDC->SetOutputDC(screen);
    m_pPreviewDC->SetPageRect(device);

    m_pPreviewInfo->m_nCurPage = nPage;
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
    if (m_pPreviewInfo->m_bContinuePrinting)
    {
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(printer, HORZRES),
                                           ::GetDeviceCaps(printer, VERTRES));
        m_pPreviewDC->DPtoLP(&m_pPreviewInfo->m_rectDraw);
        m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
    }
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    m_pPreviewDC->ReleaseOutputDC();
    ::RestoreDC(printer, savedPrinter);
    ::RestoreDC(screen, savedScreen);
}

void CPreviewView::OnPreviewClose()
{
    // The print view ends the job and gives its frame back; this object is gone after it.
    m_pPrintView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, CPoint(0, 0), this);
}

void CPreviewView::OnPreviewPrint()
{
    CFrameWnd* frame = m_pFrame;
    OnPreviewClose();
    // The print command reaches the print view, active again, through the frame.
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNextPage()
{
    SetCurrentPage(m_nCurrentPage + 1);
}

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage > 1)
        SetCurrentPage(m_nCurrentPage - 1);
}

void CPreviewView::OnNumPageChange()
{
    if (m_nZoomState != ZOOM_OUT)
        return;
    m_nPages = m_nPages == 1 ? 2 : 1;
    if (CWinApp* app = AfxGetApp())
        app->m_nNumPreviewPages = m_nPages;
    PositionPages();
    UpdateBar();
    Invalidate();
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState < ZOOM_IN)
        SetZoomState(m_nZoomState + 1);
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState > ZOOM_OUT)
        SetZoomState(m_nZoomState - 1);
}

void CPreviewView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar)
    {
    case VK_ESCAPE:
        OnPreviewClose();
        return;
    case VK_NEXT:
        OnNextPage();
        return;
    case VK_PRIOR:
        OnPrevPage();
        return;
    default:
        CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

// ---------------------------------------------------------------------------------------------
// The view's preview command

void CView::OnFilePrintPreview()
{
    CPreviewView* preview = new CPreviewView;
    if (!preview->StartPreview(this))
        delete preview;
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    ASSERT(pView != NULL);
    OnEndPrinting(pDC, pInfo);
    pView->EndPreview();
}
