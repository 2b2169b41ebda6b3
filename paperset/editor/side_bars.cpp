#include "side_bars.h"

#include "paperset/editor/command_line.h"
#include "paperset/editor/frame_helpers.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/editor/project_tables.h"
#include "paperset/model/filename.h"
#include "paperset/model/geometry.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/model/project.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

CMyMiniFrame* g_lastPaletteFrame = nullptr;

namespace
{

// The list box of both side bars: pictures of varying height, in the order they were added.
const DWORD PREVIEW_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                                 LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE;
const DWORD SIDE_BAR_STYLE = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;

// A control's rectangle in its bar's client coordinates; empty when the bar lacks it.
CRect ControlRect(CWnd* bar, UINT id)
{
    CRect rect(0, 0, 0, 0);
    if (CWnd* control = bar->GetDlgItem(int(id)))
    {
        control->GetWindowRect(&rect);
        bar->ScreenToClient(&rect);
    }
    return rect;
}

CPaperStyle* CurrentPageStyle()
{
    CProject* page = g_view ? g_view->GetCurrentProjectPage() : nullptr;
    return page ? page->GetPaperStyle() : nullptr;
}

const CRuntimeClass* CurrentPageClass()
{
    CProject* page = g_view ? g_view->GetCurrentProjectPage() : nullptr;
    return page ? page->GetRuntimeClass() : nullptr;
}

// The list and the two tabs of a side bar, made over the template's placeholders: the list from
// below the top control down to the hidden "NOT USED" button, the tabs between that button and
// "Order Paper...". The template's small tab buttons only give the tabs' first size; they go, so
// that the tabs are the only controls of their ids.
BOOL MakeListAndTabs(CDialogBar& bar, UINT topControl, CPreviewList& list, CBarSwatch& clipTab,
                     CBarSwatch& paperTab, LPCTSTR clipBitmap, int clipUp, LPCTSTR paperBitmap,
                     int paperUp)
{
    CRect top = ControlRect(&bar, topControl);
    CRect notUsed = ControlRect(&bar, IDC_NOT_USED);
    CRect orderPaper = ControlRect(&bar, ID_ORDER_PAPER);
    CRect clipPlace = ControlRect(&bar, ID_CLIPBUT);
    CRect paperPlace = ControlRect(&bar, ID_TEMPLATE_CHANGER);
    for (UINT id : {ID_CLIPBUT, ID_TEMPLATE_CHANGER})
        if (CWnd* placeholder = bar.GetDlgItem(int(id)))
            ::DestroyWindow(placeholder->m_hWnd);

    CRect listRect(top.left, top.bottom + 4, top.right, notUsed.bottom - 2);
    if (!list.Create(PREVIEW_LIST_STYLE, listRect, &bar, IDC_PREVIEW_LIST))
        return FALSE;

    const DWORD tabStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    CRect clipRect(CPoint(top.left + 1, notUsed.bottom + 5), clipPlace.Size());
    if (!clipTab.Create("", tabStyle, clipRect, &bar, ID_CLIPBUT))
        return TRUE;
    clipTab.SetupTab(&bar, notUsed, orderPaper, clipBitmap, clipUp, TRUE);
    CRect paperRect(CPoint(top.right - 1 - paperPlace.Width(), notUsed.bottom + 5), paperPlace.Size());
    if (paperTab.Create("", tabStyle, paperRect, &bar, ID_TEMPLATE_CHANGER))
        paperTab.SetupTab(&bar, notUsed, orderPaper, paperBitmap, paperUp, FALSE);
    return TRUE;
}

const PapersetToolBarLayout* PaletteLayout(int kind)
{
    switch (kind)
    {
    case 0:
        return &g_selectionPaletteLayout;
    case 1:
        return &g_alignPaletteLayout;
    case 2:
        return &g_orderPaletteLayout;
    default:
        return nullptr;
    }
}

// The tools bar: the frame's tool bar that carries the Selection button.
CToolBar* FindToolsBar(CFrameWnd* frame)
{
    for (int i = 0; i < frame->m_listControlBars.GetSize(); ++i)
    {
        CControlBar* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetAt(i));
        CToolBar* tools = dynamic_cast<CToolBar*>(bar);
        if (tools && tools->m_hWnd && !dynamic_cast<CBlowoutBar*>(bar) &&
            tools->CommandToIndex(ID_SELECTION_DIALOG) >= 0)
            return tools;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The view's paper styles

void EmptyViewPaperStyles(CPapersetView* view)
{
    if (!view)
        return;
    view->BeginWaitCursor();
    for (int i = 0; i < view->m_paperStyleCount; ++i)
    {
        delete view->m_paperStyles.GetAt(i);
        view->m_paperStyles.SetAt(i, nullptr);
    }
    view->m_paperStyleCount = 0;
    view->EndWaitCursor();
}

BOOL LoadViewPaperStyles(CPapersetView* view, const char* vendorFile, const CRuntimeClass* pageClass)
{
    if (!view)
        return FALSE;
    EmptyViewPaperStyles(view);
    CPaperStyleDatabase database;
    if (!database.LoadPaperStyles(vendorFile, pageClass))
        return FALSE;
    // The styles pass to the view, which deletes them when it empties its list.
    if (view->m_paperStyles.GetSize() < database.m_paperStyleCount)
        view->m_paperStyles.SetSize(database.m_paperStyleCount);
    for (int i = 0; i < database.m_paperStyleCount; ++i)
    {
        view->m_paperStyles.SetAt(i, database.m_paperStyleArray.GetAt(i));
        database.m_paperStyleArray.SetAt(i, nullptr);
    }
    view->m_paperStyleCount = database.m_paperStyleCount;
    database.m_paperStyleCount = 0;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CBarSwatch

BEGIN_MESSAGE_MAP(CBarSwatch, CBitmapButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBarSwatch::CBarSwatch() : m_up(0) {}

void CBarSwatch::SetupTab(CWnd* bar, const CRect& notUsed, const CRect& orderPaper, LPCTSTR bitmapName,
                          int up, BOOL leftSide)
{
    (void)bar;
    LoadBitmaps(bitmapName, bitmapName, bitmapName, bitmapName);
    SizeToContent();
    CRect window;
    GetWindowRect(&window);
    int w = window.Width();
    int h = window.Height();
    int a = notUsed.bottom;
    int g = ((orderPaper.top - a - h) >> 1) - 1;
    int top = a + g;
    int left = leftSide ? notUsed.left + 1 : notUsed.right - 1 - w;
    MoveWindow(left, top, w, h, TRUE);
    m_up = up;
}

void CBarSwatch::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    (void)lpDIS;
}

void CBarSwatch::OnPaint()
{
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    if (IsWin31Look())
        DrawFilledRect(&dc, c, g_colorBtnFace, g_colorBtnFace, 0);
    Draw3dFrame(&dc, m_up ? 1 : 2, c);
    if (m_bitmap.m_hObject)
    {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&m_bitmap);
        dc.BitBlt(c.left + 2, c.top + 2, c.Width() - 3, c.Height() - 3, &memory, 1, 1, SRCCOPY);
        memory.SelectObject(old);
    }
    // The picture's background takes the button face.
    CBrush face(g_colorBtnFace);
    CBrush* oldBrush = dc.SelectObject(&face);
    dc.ExtFloodFill(3, 3, dc.GetPixel(3, 3), FLOODFILLSURFACE);
    dc.SelectObject(oldBrush);
}

// ---------------------------------------------------------------------------------------------
// CClipartBar

BEGIN_MESSAGE_MAP(CClipartBar, CDialogBar)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CClipartBar::CClipartBar() : m_list(0, 0) {}

void CClipartBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialogBar::OnShowWindow(bShow, nStatus);
    if (m_list.m_hWnd)
        m_list.FillFromFolder(g_artworkDir + "\\clipart", "wmf");
}

// ---------------------------------------------------------------------------------------------
// CPaperBar

BEGIN_MESSAGE_MAP(CPaperBar, CDialogBar)
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_LBN_SELCHANGE(IDC_PREVIEW_LIST, OnSelchangeClipart)
END_MESSAGE_MAP()

CPaperBar::CPaperBar() : m_currentVendor(-1), m_list(1, 1) {}

CComboBox* CPaperBar::GetVendorBox()
{
    return m_vendorBox.m_hWnd ? &m_vendorBox : nullptr;
}

void CPaperBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialogBar::OnShowWindow(bShow, nStatus);
    for (CBarSwatch* tab : {&m_clipTab, &m_paperTab})
        if (tab->m_hWnd)
            tab->ShowWindow(SW_SHOW);
    CComboBox* box = GetVendorBox();
    if (!g_view || !box)
        return;
    box->ResetContent();
    WIN32_FIND_DATAA found = {};
    HANDLE search = ::FindFirstFileA(g_programDir + "\\*.sty", &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            CString name = GetPaperSourceName(CFilename(found.cFileName).GetFileTitle(), FALSE);
            // A database of no known vendor has no name to choose it by.
            if (!name.IsEmpty())
                box->AddString(name);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    if (!bShow)
    {
        EmptyViewPaperStyles(g_view);
        return;
    }
    CPaperStyle* style = CurrentPageStyle();
    if (!style)
        return;
    CString vendor = GetPaperSourceName(style->Source, FALSE);
    if (vendor.IsEmpty())
    {
        // A style of no vendor's database (a template's own "No Paper Style"): no vendor is
        // chosen and nothing is listed until the user chooses one in the box.
        box->SetCurSel(-1);
        m_currentVendor = -1;
        EmptyViewPaperStyles(g_view);
        m_list.ResetContent();
        return;
    }
    box->SelectString(-1, vendor);
    m_currentVendor = box->GetCurSel();
    ShowVendor(style->Source, style->ProjectType);
}

void CPaperBar::ShowVendor(const char* vendorFile, int kind)
{
    if (!g_view)
        return;
    LoadViewPaperStyles(g_view, vendorFile, CurrentPageClass());
    if (m_list.m_hWnd)
    {
        m_list.FillPaperStyles(g_view->m_paperStyleCount, kind);
        m_list.Invalidate(FALSE);
        m_list.UpdateWindow();
    }
    if (CComboBox* box = GetVendorBox())
        box->SelectString(-1, GetPaperSourceName(vendorFile, FALSE));
}

void CPaperBar::TakeChosenVendor()
{
    // The list is the bar's own window already: the data exchange has nothing to bind.
    CComboBox* box = GetVendorBox();
    if (!box)
        return;
    int chosen = box->GetCurSel();
    CPaperStyle* style = CurrentPageStyle();
    if (chosen != CB_ERR && chosen != m_currentVendor && style)
    {
        m_currentVendor = chosen;
        CString name;
        box->GetLBText(chosen, name);
        ShowVendor(GetPaperSourceFile(name), style->ProjectType);
    }
    Invalidate(FALSE);
    UpdateWindow();
}

CString CPaperBar::GetChosenVendorFile()
{
    CComboBox* box = GetVendorBox();
    int chosen = box ? box->GetCurSel() : CB_ERR;
    if (chosen == CB_ERR)
        return CString();
    CString name;
    box->GetLBText(chosen, name);
    return GetPaperSourceFile(name);
}

void CPaperBar::OnSelchangeClipart()
{
    // Paper styles are applied by dragging them out of the list; choosing one only beeps.
    if (m_list.GetCurSel() != LB_ERR)
        ::MessageBeep(0);
}

void CPaperBar::OnDestroy()
{
    // The view's styles are the ones this bar loaded; they go with it (the view is still there:
    // every window of the frame hears of its destruction before any is freed).
    EmptyViewPaperStyles(g_view);
    CDialogBar::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Palettes and floating frames

IMPLEMENT_DYNCREATE(CBlowoutBar, CToolBar)

CBlowoutBar::CBlowoutBar() : m_pMiniFrame(nullptr) {}

IMPLEMENT_DYNCREATE(CMyMiniFrame, CMiniDockFrameWnd)

CMyMiniFrame::CMyMiniFrame()
{
    g_lastPaletteFrame = nullptr;
}

BOOL CMyMiniFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    g_lastPaletteFrame = this;
    cs.style &= ~(WS_CAPTION | WS_SYSMENU);
    return CMiniDockFrameWnd::PreCreateWindow(cs);
}

IMPLEMENT_DYNCREATE(CNavMiniFrame, CMiniDockFrameWnd)

CNavMiniFrame::CNavMiniFrame() {}

BOOL CNavMiniFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~WS_SYSMENU;
    return CMiniDockFrameWnd::PreCreateWindow(cs);
}

// ---------------------------------------------------------------------------------------------
// CMainFrame's side bars and palettes

BOOL CMainFrame::CreateClipartBar()
{
    if (!m_clipartBar.Create(this, IDD_CLIPART_BAR, SIDE_BAR_STYLE, IDC_SIDE_BAR))
        return FALSE;
    m_clipartBar.SetBarStyle(m_clipartBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    if (!MakeListAndTabs(m_clipartBar, IDC_BROWSE, m_clipartBar.m_list, m_clipartBar.m_clipTab,
                         m_clipartBar.m_paperTab, PAPERSET_BITMAP_CLIPART_DOWN, 0, PAPERSET_BITMAP_PAPER_UP, 1))
        return FALSE;
    m_sideBarState = 1;
    ShowControlBar(&m_clipartBar, FALSE, FALSE);
    return TRUE;
}

BOOL CMainFrame::CreatePaperBar()
{
    if (!m_paperBar.Create(this, IDD_PAPER_BAR, SIDE_BAR_STYLE, IDC_SIDE_BAR))
        return FALSE;
    m_paperBar.SetBarStyle(m_paperBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    if (!m_paperBar.m_vendorBox.SubclassDlgItem(ID_CHANGE_PAPER_SOURCE, &m_paperBar))
        return FALSE;
    if (!MakeListAndTabs(m_paperBar, ID_CHANGE_PAPER_SOURCE, m_paperBar.m_list, m_paperBar.m_clipTab,
                         m_paperBar.m_paperTab, PAPERSET_BITMAP_CLIPART_UP, 1, PAPERSET_BITMAP_PAPER_DOWN, 0))
        return FALSE;
    ShowControlBar(&m_paperBar, FALSE, FALSE);
    return TRUE;
}

CBlowoutBar* CMainFrame::CreateBlowoutBar(int kind)
{
    const PapersetToolBarLayout* layout = PaletteLayout(kind);
    if (!layout)
        return nullptr;
    CBlowoutBar* bar = kind == 0 ? &m_selectionBar : kind == 1 ? &m_alignBar : &m_orderBar;
    if (bar->m_hWnd)
        bar->DestroyWindow();
    bar->m_pMiniFrame = nullptr;
    if (!bar->Create(this, WS_VISIBLE, PAPERSET_TOOL_BAR_ID) || !bar->LoadBitmap(layout->m_bitmapId) ||
        !bar->SetButtons(layout->m_buttons, int(layout->m_count)))
        return nullptr;
    return bar;
}

void CMainFrame::CreateBlowoutBars()
{
    for (int kind = 0; kind < 3; ++kind)
    {
        CBlowoutBar* bar = CreateBlowoutBar(kind);
        if (!bar)
            return;
        bar->EnableDocking(CBRS_ALIGN_BOTTOM);
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
        bar->SetSizes(CSize(36, 36), CSize(30, 30));
    }
}

void CMainFrame::ShowBlowoutPalette(int kind)
{
    HideFloatingPalettes();
    if (kind < 0 || kind > 2)
        return;
    CBlowoutBar* bar = kind == 0 ? &m_selectionBar : kind == 1 ? &m_alignBar : &m_orderBar;
    CToolBar* tools = FindToolsBar(this);
    if (!bar->m_hWnd || !tools)
        return;
    // The Selection, Alignment and Draw order buttons follow each other.
    int first = tools->CommandToIndex(ID_SELECTION_DIALOG);
    CRect button;
    tools->GetItemRect(first + kind, &button);
    tools->ClientToScreen(&button);

    g_lastPaletteFrame = nullptr;
    m_pFloatingFrameClass = RUNTIME_CLASS(CMyMiniFrame);
    FloatControlBar(bar, CPoint(button.right - 1, button.top), CBRS_ALIGN_TOP);
    if (g_lastPaletteFrame)
        bar->m_pMiniFrame = g_lastPaletteFrame;
    if (bar->m_pMiniFrame && bar->m_pMiniFrame->m_hWnd)
    {
        CRect place;
        bar->m_pMiniFrame->GetWindowRect(&place);
        bar->m_pMiniFrame->MoveWindow(place.left, place.top, place.Width(), place.Height(), TRUE);
        bar->m_pMiniFrame->ShowWindow(SW_SHOWNA);
    }
    m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
}

void CMainFrame::HideFloatingPalettes()
{
    for (CBlowoutBar* bar : {&m_selectionBar, &m_alignBar, &m_orderBar})
        if (bar->m_pMiniFrame && bar->m_pMiniFrame->m_hWnd)
            bar->m_pMiniFrame->ShowWindow(SW_HIDE);
    CProject* project = g_view ? g_view->GetProject() : nullptr;
    if (project && !project->HasPages() && m_pNavigatorBar && m_pNavigatorBar->m_hWnd)
        ShowControlBar(m_pNavigatorBar, FALSE, FALSE);
}

void CMainFrame::ShowSideBar(int state)
{
    if (state == 2)
    {
        ShowControlBar(&m_clipartBar, FALSE, FALSE);
        ShowControlBar(&m_paperBar, TRUE, FALSE);
    }
    else
    {
        ShowControlBar(&m_clipartBar, TRUE, FALSE);
        ShowControlBar(&m_paperBar, FALSE, FALSE);
    }
    m_sideBarState = state == 2 ? 2 : 1;
    RecalcLayout();
}

void CMainFrame::RefreshPaperList(const char* vendorFile, int kind)
{
    if (m_sideBarState == 2)
        m_paperBar.ShowVendor(vendorFile, kind);
}

BOOL CMainFrame::IsDifferentVendor(const char* vendorFile)
{
    return ::IsDifferentVendor(m_paperBar.GetChosenVendorFile(), vendorFile);
}

void CMainFrame::OnChangePaperSource()
{
    if (m_sideBarState == 2)
        m_paperBar.TakeChosenVendor();
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    // Activation by a click is the user working with the palettes: they stay.
    if (nState == WA_ACTIVE)
        HideFloatingPalettes();
}

void CMainFrame::FloatNavigatorBar(CControlBar* navigator)
{
    if (!navigator || !navigator->m_hWnd)
        return;
    m_pNavigatorBar = navigator;
    if (m_navigatorPosition.left == -1)
    {
        CRect status(0, 0, 0, 0);
        if (m_wndStatusBar.m_hWnd)
            m_wndStatusBar.GetWindowRect(&status);
        CRect window;
        navigator->GetWindowRect(&window);
        // A bar that was never laid out has no height yet: it gets the one it will take.
        int height = window.Height() > 0 ? window.Height() : navigator->CalcFixedLayout(FALSE, TRUE).cy;
        CPoint first = GetFirstNavigatorPosition(status, height);
        m_navigatorPosition = CRect(first, CSize(0, 0));
    }
    CRuntimeClass* previous = m_pFloatingFrameClass;
    m_pFloatingFrameClass = RUNTIME_CLASS(CNavMiniFrame);
    ShowControlBar(navigator, TRUE, FALSE);
    FloatControlBar(navigator, m_navigatorPosition.TopLeft(), CBRS_ALIGN_TOP);
    m_pFloatingFrameClass = previous;
    RecalcLayout();
}

void CMainFrame::DockNavigatorBar(CControlBar* navigator)
{
    if (!navigator || !navigator->m_hWnd)
        return;
    m_pNavigatorBar = navigator;
    // Only a floating bar's place is worth coming back to.
    if (m_navigatorPosition.left != -1 && navigator->IsFloating())
    {
        CRect window;
        navigator->GetWindowRect(&window);
        m_navigatorPosition = GetHiddenNavigatorPosition(window);
    }
    DockControlBar(navigator);
    ShowControlBar(navigator, FALSE, FALSE);
    RecalcLayout();
}

void CMainFrame::ToggleSideBar()
{
    BOOL show = FALSE;
    int which = ToggleSideBarState(m_sideBarState, &show);
    CControlBar* bar = which == 1 ? static_cast<CControlBar*>(&m_clipartBar) : &m_paperBar;
    if (bar->GetSafeHwnd())
        ShowControlBar(bar, show, FALSE);
    RecalcLayout();
    if (g_view)
        g_view->RefreshView();
}
