#include "main_frame.h"

#include "paperset/editor/editor_profile.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/resources/resource_ids.h"

namespace
{

// The message pane, the project, paper and item panes, and the caps-lock indicator.
const UINT g_indicators[] = {ID_SEPARATOR, IDS_PANE_PROJECT, IDS_PANE_PAPER, IDS_PANE_ITEM,
                             ID_INDICATOR_CAPS};

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_GETMINMAXINFO()
    ON_UPDATE_COMMAND_UI_RANGE(IDS_PANE_PAPER, IDS_PANE_SPARE, OnUpdateStatusPane)
    // The framework's help commands; the application filters their contexts.
    ON_COMMAND(ID_HELP_INDEX, CFrameWnd::OnHelpIndex)
    ON_COMMAND(ID_HELP_USING, CFrameWnd::OnHelpUsing)
    ON_COMMAND(ID_HELP, CFrameWnd::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, CFrameWnd::OnContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, CFrameWnd::OnHelpIndex)

    // frame_bars.cpp

    // side_bars.cpp
    ON_COMMAND(ID_VIEW_CLIPART_BAR, ToggleSideBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CLIPART_BAR, OnUpdateViewClipartBar)
    ON_COMMAND(ID_VIEW_RULERS, OnViewRulers)
    ON_WM_ACTIVATE()
    ON_CBN_SELCHANGE(ID_CHANGE_PAPER_SOURCE, OnChangePaperSource)

END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_placementPending(TRUE), m_rulersShown(FALSE) {}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, PAPERSET_STATUS_BAR_ID) ||
        !m_wndStatusBar.SetIndicators(g_indicators, int(sizeof(g_indicators) / sizeof(g_indicators[0]))))
        return -1;
    // frame_bars.cpp
    if (!CreateTextStyleBar() || !CreateToolsBar() || !CreateNavigatorBar())
        return -1;
    // The rulers' own failure is not the frame's: it starts without them.
    CreateRulers();

    // side_bars.cpp
    InstallViewPreviewListHost();
    if (CPapersetView* view = dynamic_cast<CPapersetView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE)))
        view->SetSideBarSync(this);
    if (!CreateClipartBar() || !CreatePaperBar())
        return -1;
    CreateBlowoutBars();

    return 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The frame's own background never paints over the view and the bars: a bar that moves
    // away would otherwise leave the frame's colour on the view after the view has painted.
    cs.style |= WS_CLIPCHILDREN;
    return CFrameWnd::PreCreateWindow(cs);
}

void CMainFrame::ActivateFrame(int nCmdShow)
{
    if (!m_placementPending)
    {
        CFrameWnd::ActivateFrame(nCmdShow);
        return;
    }
    m_placementPending = FALSE;
    WINDOWPLACEMENT placement;
    int showCommand = SW_SHOWNORMAL;
    int statusShow = 1;
    m_placement.Read(CSize(::GetSystemMetrics(SM_CXFULLSCREEN), ::GetSystemMetrics(SM_CYFULLSCREEN)),
                     CSize(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER)),
                     placement, showCommand, statusShow);
    if (m_wndStatusBar.GetSafeHwnd())
        m_wndStatusBar.ShowWindow(statusShow ? SW_SHOW : SW_HIDE);
    SetWindowPlacement(&placement);
    CFrameWnd::ActivateFrame(showCommand);
}

void CMainFrame::SaveWindowPlacement()
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    GetWindowPlacement(&placement);
    int toolVisible = -1;
    if (CWnd* tool = GetDescendantWindow(PAPERSET_TOOL_BAR_ID))
        toolVisible = (tool->GetStyle() & WS_VISIBLE) ? 1 : 0;
    int statusVisible = -1;
    if (CWnd* status = GetDescendantWindow(PAPERSET_STATUS_BAR_ID))
        statusVisible = (status->GetStyle() & WS_VISIBLE) ? 1 : 0;
    m_placement.Write(placement, m_rulersShown, toolVisible, statusVisible);
}

void CMainFrame::OnDestroy()
{
    SaveWindowPlacement();
    if (CPapersetView* view = dynamic_cast<CPapersetView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE)))
        view->SetSideBarSync(nullptr);
    RemoveViewPreviewListHost();
    CFrameWnd::OnDestroy();
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    ApplyMinimumTrackSize(lpMMI);
    CFrameWnd::OnGetMinMaxInfo(lpMMI);
}

void CMainFrame::OnUpdateStatusPane(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CMainFrame::UpdateStatusPanes()
{
    if (!g_view || !m_wndStatusBar.GetSafeHwnd())
        return;
    CStatusPaneTexts texts =
        ComputeStatusPaneTexts(g_view->GetProject(), g_view->GetFileName(), g_view->IsModified());
    SetStatusPane(IDS_PANE_PROJECT, texts.project);
    SetStatusPane(IDS_PANE_PAPER, texts.paper);
    SetStatusPane(IDS_PANE_ITEM, texts.item);
    SetDocumentTitle(texts.title);
}

void CMainFrame::SetStatusPane(UINT id, const char* text)
{
    int index = m_wndStatusBar.CommandToIndex(id);
    if (index < 0)
        return;
    CString padded = PadStatusPaneText(text);
    int width = 0;
    {
        CClientDC dc(&m_wndStatusBar);
        CFont* font = m_wndStatusBar.GetFont();
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        width = MeasureStatusPaneWidth(&dc, padded);
        if (old)
            dc.SelectObject(old);
    }
    m_wndStatusBar.SetPaneInfo(index, id, SBPS_NORMAL, width);
    m_wndStatusBar.SetPaneText(index, padded, TRUE);
    m_wndStatusBar.Invalidate(FALSE);
    m_wndStatusBar.UpdateWindow();
}

void CMainFrame::SetDocumentTitle(const CString& title)
{
    if (CDocument* document = GetActiveDocument())
        document->SetTitle(title);
}
