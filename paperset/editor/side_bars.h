// The main frame's side bars and floating palettes: the clipart bar and the paper bar, each with
// its picture list and two tab buttons that switch between them; the three pop-out palettes
// (selection, alignment, draw order) that float without a caption beside their buttons of the
// tools bar; and the frame the navigator bar floats in.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/preview_list.h"

class CPapersetView;

// A side bar's tab: raised (m_up 1) for the other bar, sunken (0) for the bar that is shown.
class CBarSwatch : public CBitmapButton {
public:
    CBarSwatch();

    // Sizes the tab to its bitmap and centres it between the bottom of `notUsed` (the template's
    // hidden "NOT USED" button) and the top of `orderPaper`, at the left or right of `notUsed`.
    void SetupTab(CWnd* bar, const CRect& notUsed, const CRect& orderPaper, LPCTSTR bitmapName, int up,
                  BOOL leftSide);
    // The tab paints itself in OnPaint; the owner-draw call has nothing left to draw.
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    LONG m_up;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// Dialog template 130: "Browse...", the list of the clipart folder, the tabs, "Order Paper...".
class CClipartBar : public CDialogBar {
public:
    CClipartBar();

    CPreviewList m_list;
    CBarSwatch m_clipTab;
    CBarSwatch m_paperTab;

protected:
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()
};

// Dialog template 195: the vendor box, the list of that vendor's paper styles of the current
// page's kind, the tabs, "Order Paper...". While it is shown the view holds the vendor's styles.
class CPaperBar : public CDialogBar {
public:
    CPaperBar();

    // Loads the vendor's styles into the view and lists those of the kind.
    void ShowVendor(const char* vendorFile, int kind);
    // The vendor box's choice, when it differs from the vendor last taken, becomes the list's.
    void TakeChosenVendor();
    // The database of the vendor chosen in the box; "" when none is.
    CString GetChosenVendorFile();
    CComboBox* GetVendorBox();

    LONG m_currentVendor;
    // The template's vendor box (control 32914).
    CComboBox m_vendorBox;
    CPreviewList m_list;
    CBarSwatch m_clipTab;
    CBarSwatch m_paperTab;

protected:
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnSelchangeClipart();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CMyMiniFrame;

// A pop-out palette: a tool bar floated by the frame in a captionless CMyMiniFrame.
class CBlowoutBar : public CToolBar {
    DECLARE_DYNCREATE(CBlowoutBar)
public:
    CBlowoutBar();

    // The floating frame that holds the palette once it has been shown, else null.
    CMyMiniFrame* m_pMiniFrame;
};

// The floating frame of a pop-out palette: no caption and no system menu.
class CMyMiniFrame : public CMiniDockFrameWnd {
    DECLARE_DYNCREATE(CMyMiniFrame)
public:
    CMyMiniFrame();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

// The floating frame of the navigator bar: a caption without a system menu.
class CNavMiniFrame : public CMiniDockFrameWnd {
    DECLARE_DYNCREATE(CNavMiniFrame)
public:
    CNavMiniFrame();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

// The CMyMiniFrame most recently created, or null.
extern CMyMiniFrame* g_lastPaletteFrame;

// The view's paper style list: emptied (its styles deleted) and loaded from a vendor's database
// for a page class. A missing database ends the program after its message.
void EmptyViewPaperStyles(CPapersetView* view);
BOOL LoadViewPaperStyles(CPapersetView* view, const char* vendorFile, const CRuntimeClass* pageClass);

// The picture lists' way to the view (preview_list_host.cpp), installed at start-up.
void InstallViewPreviewListHost();
void RemoveViewPreviewListHost();
