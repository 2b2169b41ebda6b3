// The editor's one frame window: the main menu and accelerators, the status bar with the
// project, paper and item panes, the window placement kept in the profile, and the document
// title. The bars, rulers and palettes of the frame join it in files of their own.
#pragma once

#include <mfc.h>

#include "paperset/editor/frame_helpers.h"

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

    // (end of frame_bars.cpp)

    // Side bars and pop-out palettes (side_bars.cpp).

    // (end of side_bars.cpp)

    DECLARE_MESSAGE_MAP()
};
