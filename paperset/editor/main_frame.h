// The editor's one frame window: the main menu and accelerators, the status bar with the
// project, paper and item panes, the window placement kept in the profile, and the document
// title. The bars, rulers and palettes of the frame join it in files of their own.
#pragma once

#include <mfc.h>

#include "paperset/editor/frame_bars.h"
#include "paperset/editor/frame_helpers.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/editor/rulers.h"
#include "paperset/editor/side_bars.h"

class CText;

class CMainFrame : public CFrameWnd, public CPapersetView::ISideBarSync {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    void ActivateFrame(int nCmdShow = -1) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The project, paper and item panes and the document title for the view's project.
    void UpdateStatusPanes();
    // A pane's text framed by one space each side, the pane exactly as wide as that text.
    void SetStatusPane(UINT id, const char* text);
    void SetDocumentTitle(const CString& title);
    void SaveWindowPlacement();
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnUpdateStatusPane(CCmdUI* pCmdUI);

    CStatusBar m_wndStatusBar;
    CFramePlacement m_placement;
    BOOL m_placementPending;
    BOOL m_rulersShown;

    // Tool, text-style and navigator bars, rulers and bar switching (frame_bars.cpp, rulers.cpp).
    // The status bar and the text style bar take the frame's whole width, as the bars made
    // before the dock bars; the docked bars share the room left.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL CreateTextStyleBar();
    BOOL CreateToolsBar();
    BOOL CreateNavigatorBar();
    BOOL CreateRulers();
    // 3 the text style and clipart bars; 4 the navigator floating, 5 docked and hidden; 6 the
    // paper bar as the side bar, 7 the clipart bar; then the layout.
    void SwitchBars(int code);
    // The side bar shown or hidden, keeping which one it is.
    void ToggleSideBar();
    afx_msg void OnUpdateViewClipartBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_sideBarState > 0); }
    afx_msg void OnViewRulers() { ToggleRulers(); }
    // The text object's face and base point size in the two boxes (a text not listed leaves
    // the box as it is).
    void UpdateTextStyleBar(CText* text);
    void ToggleRulers();
    BOOL AreRulersShown() const { return m_rulersShown; }
    // Each only while the rulers are shown: erased, repainted at once.
    void RedrawHorzRuler();
    void RedrawVertRuler();
    void RedrawRulers();
    void ShowExtentOnRulers(const CRect& extent);
    // The page origin in ruler pixels.
    CPoint GetRulerOrigin();
    // The size of the rulers' margin markers.
    int GetMarkerSize();
    // A press on a ruler away from its margin markers goes here; none: it starts nothing.
    void SetRulerGuideTarget(IRulerGuideTarget* target) { m_pGuideTarget = target; }
    IRulerGuideTarget* GetRulerGuideTarget() const { return m_pGuideTarget; }

    CTextStyleBar m_textStyleBar;
    CPaletteToolBar m_toolsBar;
    CNavigatorBar m_navigatorBar;
    CHorzRuler m_horzRuler;
    CVertRuler m_vertRuler;
    IRulerGuideTarget* m_pGuideTarget = nullptr;

    // Side bars and pop-out palettes (side_bars.cpp).
    BOOL CreateClipartBar();
    BOOL CreatePaperBar();
    void CreateBlowoutBars();
    // The palette of kind 0 (selection), 1 (alignment) or 2 (draw order), made anew; null for
    // another kind or when it cannot be made.
    CBlowoutBar* CreateBlowoutBar(int kind);
    // Floats the palette beside its button of the tools bar, the other palettes hidden first.
    void ShowBlowoutPalette(int kind);
    // Hides the pop-out palettes, and the navigator bar unless the project has pages. Every
    // key, command, scroll or mouse press that reaches the view calls it.
    void HideFloatingPalettes() override;
    // Shows the clipart bar (1) or the paper bar (2), hides the other and makes it the side
    // bar state.
    void ShowSideBar(int state);
    // While the paper bar is the side bar, it lists the vendor's styles of the kind again.
    void RefreshPaperList(const char* vendorFile, int kind);
    BOOL IsDifferentVendor(const char* vendorFile);
    // The view's side of the bars.
    int GetSideBarState() override { return int(m_sideBarState); }
    BOOL IsDifferentVendor(const CString& vendorFile) override { return IsDifferentVendor((const char*)vendorFile); }
    void RefreshPaperList(const CString& vendorFile, int kind) override { RefreshPaperList((const char*)vendorFile, kind); }
    // The navigator bar floating in its CNavMiniFrame: the first time 30 pixels right of the
    // status bar's left edge and 60 pixels plus its height above it, later where it was left.
    void FloatNavigatorBar(CControlBar* navigator);
    // The place it floats at is kept; the bar goes back to the frame hidden.
    void DockNavigatorBar(CControlBar* navigator);
    afx_msg void OnChangePaperSource();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

    CBlowoutBar m_selectionBar;
    CBlowoutBar m_alignBar;
    CBlowoutBar m_orderBar;
    // Magnitude 1 the clipart bar, 2 the paper bar; positive while it is shown.
    LONG m_sideBarState = 1;
    CClipartBar m_clipartBar;
    CPaperBar m_paperBar;
    // Where the navigator bar floats; left -1 until it has been shown and hidden.
    CRect m_navigatorPosition{-1, -1, -1, -1};
    CControlBar* m_pNavigatorBar = nullptr;

    DECLARE_MESSAGE_MAP()
};
