// Control bars: tool bars, status bars and dialog bars along a frame's edges, the dock bars
// that hold them in rows, and the small frames that hold a bar floating beside its frame.
//
// A bar is a child window of its frame (or of a dock bar) that answers the frame's layout
// (WM_SIZEPARENT, through CWnd::RepositionBars) by taking its size from the side it is aligned
// to, and updates its buttons or panes in idle time (WM_IDLEUPDATECMDUI) through CCmdUI against
// the frame that hosts it (its dock site), so that commands and update handlers find the frame's
// route: the active view, its document, the frame, the application.
#pragma once

#include <vector>

#include "mfc_collections.h"
#include "mfc_core.h"
#include "mfc_gdi.h"
#include "mfc_geometry.h"
#include "mfc_string.h"
#include "mfc_window.h"

// The frame's declarations name CBRS_ALIGN_TOP; it must be this one.
#ifdef CBRS_ALIGN_TOP
#undef CBRS_ALIGN_TOP
#endif

// ---------------------------------------------------------------------------------------------
// Styles and ids
// ---------------------------------------------------------------------------------------------

// Bar styles (the low word; the high word is the window's own style).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0xFFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Ids of the framework's bars.
// Ids of the framework's bars (AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR, AFX_IDW_DOCKBAR_TOP...)
// come with the window core.

#ifndef ID_SEPARATOR
#define ID_SEPARATOR 0
#endif
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705

// Tool bar button styles and states.
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKBOX 0x0002
#define TBBS_GROUP 0x0004
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_CHECKED 0x0100
#define TBBS_PRESSED 0x0200
#define TBBS_DISABLED 0x0400
#define TBBS_INDETERMINATE 0x0800

// Status bar pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_DISABLED 0x0400
#define SBPS_STRETCH 0x0800

// Mini frame styles.
#define MFS_SYNCACTIVATE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L

#include "mfc_docview.h"

class CDockBar;
class CMiniDockFrameWnd;

// ---------------------------------------------------------------------------------------------
// CControlBar
// ---------------------------------------------------------------------------------------------

class CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // Number of buttons or panes.
    int GetCount() const { return m_nCount; }

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);

    // The sides (CBRS_ALIGN_*) the bar may be docked to; 0 keeps it where it is.
    void EnableDocking(DWORD dwDockStyle);
    BOOL IsFloating() const;
    // The frame whose dock bars and route the bar uses.
    CFrameWnd* GetDockingFrame() const;

    // The bar's size docked along a side: bStretch spans the whole side; bHorz is a top or
    // bottom side.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    // Showing or hiding at the next idle update (ShowControlBar with bDelay).
    void DelayShow(BOOL bShow);
    // Visible, or about to be shown by a pending DelayShow.
    BOOL IsVisible() const;

    int m_cxLeftBorder, m_cxRightBorder;
    int m_cyTopBorder, m_cyBottomBorder;
    int m_cxDefaultGap;
    BOOL m_bAutoDelete; // delete the object when its window is destroyed

    DWORD m_dwStyle;     // CBRS_* of the bar
    DWORD m_dwDockStyle; // sides it may dock to
    CFrameWnd* m_pDockSite;
    CDockBar* m_pDockBar; // the dock bar holding it, or null

protected:
    // Paints the face, borders and gripper; derived bars paint their items after.
    virtual void DoPaint(CDC* pDC);
    void DrawBorders(CDC* pDC, CRect& rect);
    // The rectangle of the grip a docked bar is dragged by (client coordinates), or empty.
    CRect GetGripperRect() const;
    // The room the borders and the gripper take, added to the items' size.
    CSize CalcBorderSize(BOOL bHorz) const;
    // Where commands and fly-by texts of the bar go.
    CWnd* GetCommandTarget() const;
    // Common creation for the derived bars: the bar style kept, the window style without it.
    BOOL CreateBar(LPCTSTR lpszClassName, CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // Starts the drag that docks or floats the bar (point in client coordinates).
    void BeginDrag(CPoint point);
    // Commands of child controls not handled by the bar itself go to the frame (and from there
    // along its route).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    int m_nCount;
    // Pending DelayShow: 0 none, 1 show, 2 hide.
    int m_nDelayedShow;
    // Docked tool bars carry a grip to drag them by.
    BOOL m_bGripper;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // Closing a bar hides it; the bar stays for showing again.
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    friend class CDockBar;
    friend class CMiniDockFrameWnd;
    friend class CFrameWnd;
};

// ---------------------------------------------------------------------------------------------
// CToolBar
// ---------------------------------------------------------------------------------------------

class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);

    // Button and image sizes; the button must be larger than the image by at least 6 x 6.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    void SetHeight(int cyHeight);
    // One bitmap resource holding the images side by side, in button order.
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    // Buttons from the ids; ID_SEPARATOR makes a gap. A null array makes nIDCount separators.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // A separator's iImage is its width: a placeholder for a child window over it.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The layer's own: the tooltip window on show, or null.
    HWND GetToolTipWindow() const { return m_hWndToolTip; }

protected:
    struct CButtonItem
    {
        UINT nID;
        UINT nStyle;
        int iImage; // image index, or a separator's width
    };
    std::vector<CButtonItem> m_buttons;
    CSize m_sizeButton;
    CSize m_sizeImage;
    HBITMAP m_hbmImageWell;
    int m_iButtonCapture; // pressed button while the mouse is down, or -1
    int m_iHot;           // button under the mouse for fly-by and tips, or -1
    HWND m_hWndToolTip;
    BOOL m_bTipTimer;

    // Laid out vertically when docked at the left or right.
    BOOL IsVertical() const;
    int HitTest(CPoint point) const;
    void InvalidateButton(int nIndex);
    void DrawButton(CDC* pDC, int nIndex, const CRect& rect);
    void SetHot(int nIndex);
    void ShowTip(BOOL bShow);

    void DoPaint(CDC* pDC) override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnCancelMode();
    DECLARE_MESSAGE_MAP()

    friend class CToolCmdUI;
};

// ---------------------------------------------------------------------------------------------
// CStatusBar
// ---------------------------------------------------------------------------------------------

class CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id, its text and width from the string of the id; ID_SEPARATOR is the
    // message pane, which stretches over the room left.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    struct CPaneItem
    {
        UINT nID;
        UINT nStyle;
        int cxText; // width of the text area
        CString strText;
    };
    std::vector<CPaneItem> m_panes;
    HFONT m_hFont;
    int m_cxPaneGap;

    // Pane rectangles for the current client width.
    void CalcPaneRects(std::vector<CRect>& rects) const;
    void DoPaint(CDC* pDC) override;

    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    friend class CStatusCmdUI;
};

// ---------------------------------------------------------------------------------------------
// CDialogBar
// ---------------------------------------------------------------------------------------------

class CDialogBar : public CControlBar
{
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    // A bar whose controls come from a dialog template, its size the template's.
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Each control through CCmdUI; push buttons without a handler are disabled when asked.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault;
};

// ---------------------------------------------------------------------------------------------
// Docking
// ---------------------------------------------------------------------------------------------

// One per side of a frame (made by CFrameWnd::EnableDocking), and one inside each floating
// frame: holds bars in rows across its side.
class CDockBar : public CControlBar
{
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // Takes the bar into a row: the row at lpRect's position (screen coordinates) or a new
    // last row.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = NULL);
    BOOL RemoveControlBar(CControlBar* pBar);
    // Bars held, visible or not.
    int GetDockedCount() const;
    BOOL HoldsBar(const CControlBar* pBar) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    BOOL m_bFloating;

protected:
    // Bars by row; a row is one line along the side.
    std::vector<std::vector<CControlBar*>> m_rows;
    BOOL IsHorzDock() const;
    void LayoutRows(BOOL bMove, CSize* pSize);
    void DoPaint(CDC* pDC) override;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    // The frame's dock bars go with it; its floating frames go first.
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    friend class CMiniDockFrameWnd;
    friend class CFrameWnd;
};

// ---------------------------------------------------------------------------------------------
// Mini frames
// ---------------------------------------------------------------------------------------------

// A frame with a small caption in the tool-window look; MFS_SYNCACTIVATE makes its caption
// follow the activation of its owner.
class CMiniFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd();
    ~CMiniFrameWnd() override;

    BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = NULL, UINT nID = 0);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd = NULL, UINT nID = 0);

    // The MFS_* styles it was made with.
    DWORD m_dwMiniStyle;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // With MFS_SYNCACTIVATE the caption shows its owner's activation, and a click in the
    // frame leaves the owner active.
    BOOL IsOwnerActive() const;
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()
};

// The floating frame of a bar: holds a floating dock bar that holds the bar. Made through the
// dock site's m_pFloatingFrameClass, so programs give floating bars frames of their own.
class CMiniDockFrameWnd : public CMiniFrameWnd
{
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    // Sizes the frame round its dock bar.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    CDockBar m_wndDockBar;

    // The message a floating frame posts itself when it holds no bar any more.
    static UINT EmptyFrameMessage();

protected:
    BOOL m_bSizingToBars;
    // Catches the frame's own deferred destruction once it holds no bar.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Closing hides the bars it holds (each gets WM_CLOSE).
    afx_msg void OnClose();
    // A caption drag that ends over a side the bar may dock to docks it there.
    afx_msg LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
