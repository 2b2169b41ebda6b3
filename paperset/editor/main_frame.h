// The editor's one frame window: the main menu and accelerators, the status bar with the
// project, paper and item panes, the window placement kept in the profile, and the document
// title. The bars, rulers and palettes of the frame join it in files of their own.
#pragma once

#include <mfc.h>

#include "paperset/editor/frame_bars.h"
#include "paperset/editor/frame_helpers.h"
#include "paperset/editor/rulers.h"

class CText;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    void ActivateFrame(int nCmdShow = -1) override;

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
    // 3 the text style bar; 4 the navigator floating, 5 docked and hidden; then the layout.
    void SwitchBars(int code);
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
    // Where the navigator floats; left -1 until it is first shown.
    CRect m_navigatorPosition{-1, -1, -1, -1};
    // The frame class of the floating navigator.
    CRuntimeClass* m_pNavigatorFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    IRulerGuideTarget* m_pGuideTarget = nullptr;

    // (end of frame_bars.cpp)

    // Side bars and pop-out palettes (side_bars.cpp).

    // (end of side_bars.cpp)

    DECLARE_MESSAGE_MAP()
};
