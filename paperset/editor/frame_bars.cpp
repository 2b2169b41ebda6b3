#include "frame_bars.h"

#include "paperset/editor/editor_profile.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include <cstdio>

namespace
{

// The boxes hang from their placeholders down to the bottom of their open list.
constexpr int BOX_TOP = 5;
constexpr int BOX_LIST_BOTTOM = 105;

int CALLBACK AddTrueTypeFamily(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data)
{
    (void)metrics;
    if (fontType & TRUETYPE_FONTTYPE)
        reinterpret_cast<CComboBox*>(data)->AddString(font->lfFaceName);
    return 1;
}

// A tool bar of one of the frame's button layouts, with tooltips and fly-by texts.
BOOL CreateLayoutBar(CToolBar& bar, CFrameWnd* frame, const PapersetToolBarLayout& layout, BOOL largeButtons)
{
    if (!bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, PAPERSET_TOOL_BAR_ID))
        return FALSE;
    if (largeButtons)
        bar.SetSizes(CSize(36, 36), CSize(30, 30));
    if (!bar.LoadBitmap(layout.m_bitmapId) || !bar.SetButtons(layout.m_buttons, int(layout.m_count)))
        return FALSE;
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The bar classes

BEGIN_MESSAGE_MAP(CPaletteToolBar, CToolBar)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CPaletteToolBar::IsPressOnItem(CPoint point) const
{
    for (int i = 0; i < int(m_buttons.size()); ++i)
    {
        if (GetItemID(i) == 0)
            continue;
        CRect rect;
        GetItemRect(i, &rect);
        if (rect.PtInRect(point))
            return TRUE;
    }
    return FALSE;
}

void CPaletteToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (IsPressOnItem(point))
        CToolBar::OnLButtonDown(nFlags, point);
}

BEGIN_MESSAGE_MAP(CNavigatorBar, CToolBar)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CNavigatorBar::OnClose()
{
    WriteProfileInt("Preference", "ShowNavigatorBar", 0);
    CToolBar::OnClose();
}

BOOL SelectListedItem(CComboBox& box, const char* text)
{
    // The whole text: a prefix match would show "Arial Black" for "Arial" or 10 for 1 point.
    int index = box.FindStringExact(-1, text);
    if (index < 0)
        return FALSE;
    box.SetCurSel(index);
    return TRUE;
}

int FillSizeBox(CComboBox& box)
{
    for (int size : g_textStyleBarSizes)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", size);
        box.AddString(text);
    }
    return box.GetCount();
}

int FillFontBox(CComboBox& box, CDC* dc)
{
    ::EnumFontFamilies(dc->GetSafeHdc(), NULL, AddTrueTypeFamily, reinterpret_cast<LPARAM>(&box));
    return box.GetCount();
}

// ---------------------------------------------------------------------------------------------
// Creating the bars

BOOL CMainFrame::CreateTextStyleBar()
{
    CTextStyleBar& bar = m_textStyleBar;
    if (!CreateLayoutBar(bar, this, g_textStyleBarLayout, FALSE))
        return FALSE;
    bar.SetButtonInfo(PAPERSET_FONT_BOX_ITEM, IDC_FONT_BOX, TBBS_SEPARATOR, PAPERSET_FONT_BOX_WIDTH);
    bar.SetButtonInfo(PAPERSET_FONT_BOX_ITEM + 1, ID_SEPARATOR, TBBS_SEPARATOR, PAPERSET_PLACEHOLDER_GAP);
    bar.SetButtonInfo(PAPERSET_SIZE_BOX_ITEM, IDC_SIZE_BOX, TBBS_SEPARATOR, PAPERSET_SIZE_BOX_WIDTH);
    bar.SetButtonInfo(PAPERSET_SIZE_BOX_ITEM + 1, ID_SEPARATOR, TBBS_SEPARATOR, PAPERSET_PLACEHOLDER_GAP);
    bar.SetButtonInfo(PAPERSET_COLOR_BUTTON_ITEM, IDC_COLOR_BUTTON, TBBS_SEPARATOR, PAPERSET_COLOR_BUTTON_WIDTH);
    bar.SetButtonInfo(PAPERSET_COLOR_BUTTON_ITEM + 1, ID_SEPARATOR, TBBS_SEPARATOR, PAPERSET_PLACEHOLDER_GAP);

    CRect rect;
    bar.GetItemRect(PAPERSET_FONT_BOX_ITEM, &rect);
    rect.top = BOX_TOP;
    rect.bottom = BOX_LIST_BOTTOM;
    if (!bar.m_fontBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, rect,
                              &bar, IDC_FONT_BOX))
        return FALSE;
    {
        CClientDC screen(this);
        FillFontBox(bar.m_fontBox, &screen);
    }

    bar.GetItemRect(PAPERSET_SIZE_BOX_ITEM, &rect);
    rect.top = BOX_TOP;
    rect.bottom = BOX_LIST_BOTTOM;
    if (!bar.m_sizeBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rect, &bar,
                              IDC_SIZE_BOX))
        return FALSE;
    FillSizeBox(bar.m_sizeBox);

    CFont* boxFont = nullptr;
    if (::GetSystemMetrics(SM_DBCSENABLED))
        boxFont = CFont::FromHandle((HFONT)::GetStockObject(SYSTEM_FONT));
    else
    {
        CString face;
        face.LoadString(IDS_BOX_FONT_FACE);
        if (bar.m_boxFont.CreateFont(-8, 0, 0, 0, FW_LIGHT, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0x22, face))
            boxFont = &bar.m_boxFont;
    }
    if (boxFont)
    {
        bar.m_fontBox.SendMessage(WM_SETFONT, (WPARAM)boxFont->GetSafeHandle(), TRUE);
        bar.m_sizeBox.SendMessage(WM_SETFONT, (WPARAM)boxFont->GetSafeHandle(), TRUE);
    }

    // What the colour button opens is the colour picker. It starts grey; the bar's idle update
    // enables it once a handler takes its click, and keeps it grey without one.
    bar.GetItemRect(PAPERSET_COLOR_BUTTON_ITEM, &rect);
    rect.top = BOX_TOP;
    if (!bar.m_colorButton.Create("Color", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW, rect, &bar,
                                  IDC_COLOR_BUTTON))
        return FALSE;
    bar.m_colorButton.SetColor(RGB(0, 0, 0), 0);
    bar.m_colorButton.SetColorTarget(GetViewSwatchTarget());
    bar.m_colorButton.EnableWindow(FALSE);

    SelectListedItem(bar.m_fontBox, "Arial");
    SelectListedItem(bar.m_sizeBox, "20");

    EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT);
    return TRUE;
}

BOOL CMainFrame::CreateToolsBar()
{
    if (!CreateLayoutBar(m_toolsBar, this, g_toolsBarLayout, TRUE))
        return FALSE;
    m_toolsBar.EnableDocking(CBRS_ALIGN_LEFT);
    DockControlBar(&m_toolsBar, AFX_IDW_DOCKBAR_LEFT);
    return TRUE;
}

BOOL CMainFrame::CreateNavigatorBar()
{
    if (!CreateLayoutBar(m_navigatorBar, this, g_navigatorBarLayout, TRUE))
        return FALSE;
    m_navigatorBar.EnableDocking(CBRS_ALIGN_BOTTOM);
    ShowControlBar(&m_navigatorBar, FALSE, FALSE);
    return TRUE;
}

BOOL CMainFrame::CreateRulers()
{
    if (!m_horzRuler.Create(this, IDD_HORZ_RULER, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, IDC_HORZ_RULER_BAR))
        return FALSE;
    m_horzRuler.EnableDocking(CBRS_ALIGN_TOP);
    DockControlBar(&m_horzRuler, AFX_IDW_DOCKBAR_TOP);
    if (!m_vertRuler.Create(this, IDD_VERT_RULER, CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT, IDC_VERT_RULER_BAR))
        return FALSE;
    m_vertRuler.EnableDocking(CBRS_ALIGN_LEFT);
    DockControlBar(&m_vertRuler, AFX_IDW_DOCKBAR_LEFT);
    m_pGuideTarget = GetViewGuideTarget();
    m_rulersShown = ReadProfileInt("Settings", "RulerOn", 1);
    if (!m_rulersShown)
    {
        ShowControlBar(&m_horzRuler, FALSE, FALSE);
        ShowControlBar(&m_vertRuler, FALSE, FALSE);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Switching and updating the bars

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    // The layout gives each bar its strip in the order of the frame's children; the dock bars
    // go first unless these two stand before them.
    HWND first = m_wndStatusBar.GetSafeHwnd();
    HWND second = m_textStyleBar.GetSafeHwnd();
    if (first && second && m_hWnd &&
        (::GetTopWindow(m_hWnd) != first || ::GetNextWindow(first, GW_HWNDNEXT) != second))
    {
        ::SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    CFrameWnd::RecalcLayout(bNotify);
}

void CMainFrame::SwitchBars(int code)
{
    if (!m_textStyleBar.GetSafeHwnd() || !m_navigatorBar.GetSafeHwnd())
        return;
    switch (code)
    {
    case 3:
        ShowControlBar(&m_textStyleBar, TRUE, FALSE);
        if (m_clipartBar.GetSafeHwnd())
            ShowControlBar(&m_clipartBar, TRUE, FALSE);
        break;
    case 4:
        FloatNavigatorBar(&m_navigatorBar);
        break;
    case 5:
        DockNavigatorBar(&m_navigatorBar);
        break;
    case 6:
        ShowSideBar(2);
        break;
    case 7:
        ShowSideBar(1);
        break;
    default:
        break;
    }
    RecalcLayout();
}

void CMainFrame::UpdateTextStyleBar(CText* text)
{
    if (!text || !m_textStyleBar.m_fontBox.GetSafeHwnd())
        return;
    SelectListedItem(m_textStyleBar.m_fontBox, text->m_font.lfFaceName);
    char size[16];
    std::snprintf(size, sizeof(size), "%d", int(text->GetPointSize()));
    SelectListedItem(m_textStyleBar.m_sizeBox, size);
}

// ---------------------------------------------------------------------------------------------
// The rulers seen from the frame

void CMainFrame::ToggleRulers()
{
    m_rulersShown = !m_rulersShown;
    if (m_horzRuler.GetSafeHwnd())
        ShowControlBar(&m_horzRuler, m_rulersShown, FALSE);
    if (m_vertRuler.GetSafeHwnd())
        ShowControlBar(&m_vertRuler, m_rulersShown, FALSE);
    RecalcLayout();
    if (g_view)
        g_view->RefreshView();
}

void CMainFrame::RedrawHorzRuler()
{
    if (!m_rulersShown || !m_horzRuler.GetSafeHwnd())
        return;
    m_horzRuler.Invalidate(TRUE);
    m_horzRuler.UpdateWindow();
}

void CMainFrame::RedrawVertRuler()
{
    if (!m_rulersShown || !m_vertRuler.GetSafeHwnd())
        return;
    m_vertRuler.Invalidate(TRUE);
    m_vertRuler.UpdateWindow();
}

void CMainFrame::RedrawRulers()
{
    RedrawHorzRuler();
    RedrawVertRuler();
}

void CMainFrame::ShowExtentOnRulers(const CRect& extent)
{
    if (!m_rulersShown)
        return;
    if (m_horzRuler.GetSafeHwnd())
        m_horzRuler.ShowExtent(extent);
    if (m_vertRuler.GetSafeHwnd())
        m_vertRuler.ShowExtent(extent);
}

namespace
{
int ClientWidth(CWnd& window)
{
    if (!window.GetSafeHwnd())
        return 0;
    CRect client;
    window.GetClientRect(&client);
    return client.Width();
}
} // namespace

CPoint CMainFrame::GetRulerOrigin()
{
    if (!g_view || !g_view->GetSafeHwnd())
        return CPoint(0, 0);
    return ComputeRulerOrigin(g_view->GetPageOriginPixels(), g_view->GetScrollPosition(), ClientWidth(m_toolsBar),
                              ClientWidth(m_vertRuler));
}

int CMainFrame::GetMarkerSize()
{
    if (!m_horzRuler.GetSafeHwnd())
        return 0;
    CRect client;
    m_horzRuler.GetClientRect(&client);
    return ::GetMarkerSize(client.Height());
}

// ---------------------------------------------------------------------------------------------
// The view's side

void CPapersetView::SwitchBars(int code)
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->SwitchBars(code);
}

void CPapersetView::RedrawRulers()
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->RedrawRulers();
}
