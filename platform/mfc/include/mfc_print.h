// Printing: the print and print set-up dialog, the record of one print job (CPrintInfo) and the
// framework's print commands.
//
// Ownership: the application keeps its printer (CWinApp::m_hDevMode, m_hDevNames); a
// CPrintDialog only borrows those handles while it works on them, and it owns the printer DC it
// made (m_pd.hDC), which its destructor deletes. A CPrintInfo owns its dialog.
#pragma once

#include "mfc_core.h"
#include "mfc_dialogs.h"
#include "mfc_docview.h"
#include "mfc_gdi.h"
#include "mfc_geometry.h"
#include "mfc_string.h"

// The print commands (ID_FILE_PRINT_SETUP 57606, ID_FILE_PRINT 57607, ID_FILE_PRINT_PREVIEW
// 57608) are the framework's, with its other command ids in mfc_docview.h.

// The system's dialog (PrintDlgA) runs the window: the object holds its records.
class CPrintDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = NULL);
    ~CPrintDialog() override; // deletes m_pd.hDC

    PRINTDLG m_pd;

    // The dialog (PrintDlgA) on m_pd: IDOK or IDCANCEL. The owner is the parent given, else the
    // application's main window.
    int DoModal() override;
    // The default printer's records into m_pd without a dialog (m_pd must hold none yet).
    BOOL GetDefaults();

    int GetCopies() const;
    BOOL PrintCollate() const;
    BOOL PrintSelection() const;
    BOOL PrintAll() const;
    BOOL PrintRange() const;
    int GetFromPage() const;
    int GetToPage() const;
    // m_pd.hDevMode locked (movable memory here never moves); null without one.
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    // The DC the dialog returned or made; it stays the dialog's.
    HDC GetPrinterDC() const;
    // A DC for the printer m_pd names, kept in m_pd.hDC (replacing and deleting one made
    // before); null when m_pd names no printer or the DC cannot be made.
    HDC CreatePrinterDC();

private:
    // The parent given, else the application's main window.
    HWND OwnerWindow() const;
};

// One print or preview job: the dialog that chose the printer and pages, and the state of the
// page loop.
struct CPrintInfo
{
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;      // owned
    BOOL m_bDirect;           // print without the dialog, to the application's printer
    BOOL m_bPreview;          // the job is a print preview
    BOOL m_bContinuePrinting; // OnPrepareDC clears it to end the loop
    UINT m_nCurPage;
    UINT m_nNumPreviewPages;  // 1 or 2; 0 takes the application's choice
    CString m_strPageDesc;    // "Page %u\nPages %u-%u\n"
    LPVOID m_lpUserData;
    CRect m_rectDraw;         // the printable page in logical units, for OnPrint

    void SetMinPage(UINT nMinPage);
    void SetMaxPage(UINT nMaxPage);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    // The chosen range: the pages typed in the dialog when it printed a range, else every page.
    UINT GetFromPage() const;
    UINT GetToPage() const;
};

// The DC print preview draws a page through: the printer's DC answers every question (its
// resolution, fonts, mapping in printer pixels) and the output goes to the screen DC, mapped so
// that the printer's sheet fills the page rectangle on the screen.
class CPreviewDC : public CDC
{
    DECLARE_DYNAMIC(CPreviewDC)
public:
    CPreviewDC();
    ~CPreviewDC() override; // the two DCs stay their owners'

    void SetAttribDC(HDC hDC) override; // the printer DC
    void SetOutputDC(HDC hDC) override; // the screen DC
    void ReleaseAttribDC() override;
    void ReleaseOutputDC() override;
    // Where the whole sheet lies on the output DC, in its device units; the printable area is
    // placed inside it at the printer's physical offset.
    void SetPageRect(const CRect& rectSheet);
    // Screen pixels per printer pixel, as a fraction.
    CSize GetScaleNum() const { return m_sizeScreen; }
    CSize GetScaleDen() const { return m_sizePrinter; }

    int SaveDC() override;
    BOOL RestoreDC(int nSavedDC) override;
    CFont* SelectObject(CFont* pFont) override;
    using CDC::SelectObject;
    CGdiObject* SelectStockObject(int nIndex) override;
    COLORREF SetBkColor(COLORREF crColor) override;
    COLORREF SetTextColor(COLORREF crColor) override;
    int SetMapMode(int nMapMode) override;
    CPoint SetViewportOrg(int x, int y) override;
    CPoint OffsetViewportOrg(int nWidth, int nHeight) override;
    CSize SetViewportExt(int cx, int cy) override;
    CPoint SetWindowOrg(int x, int y) override;
    CPoint OffsetWindowOrg(int nWidth, int nHeight) override;
    CSize SetWindowExt(int cx, int cy) override;
    // Questions go to the printer; the job escapes do nothing, since no job runs.
    int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) override;
    using CDC::SetViewportOrg;
    using CDC::SetViewportExt;
    using CDC::SetWindowOrg;
    using CDC::SetWindowExt;

private:
    // The output DC's mapping: the printer DC's, followed by printer pixels to the screen.
    void MirrorMapping();

    CSize m_sizeScreen;  // sheet size on the output
    CSize m_sizePrinter; // sheet size in printer pixels
    CPoint m_ptOrigin;   // where printer pixel (0, 0) lies on the output
};

// The preview bar's commands.
#ifndef AFX_ID_PREVIEW_CLOSE
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306
#endif

// Print preview: takes the print view's place in its frame (the frame's bars and menu hidden,
// its own bar of commands along the top) and shows one or two pages as the print view's
// OnPrint draws them through a CPreviewDC. Close (or Escape) gives the frame back through the
// print view's OnEndPrintPreview. The object deletes itself with its window.
class CPreviewView : public CScrollView
{
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    enum
    {
        ZOOM_OUT = 0, // whole pages in the window
        ZOOM_MIDDLE = 1,
        ZOOM_IN = 2
    };

    // Starts the preview of pPrintView in its frame; FALSE, with the frame as it was and this
    // object still the caller's, when the printer cannot be prepared or a window not made.
    BOOL StartPreview(CView* pPrintView);
    // Gives the frame back to the print view and destroys this window (and object).
    void EndPreview();

    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL) override;

    // Where page nIndex (0 or 1 of those shown) lies, in client coordinates.
    CRect GetPageRect(UINT nIndex) const;
    // Shows the pages from nPage on (kept within the document).
    void SetCurrentPage(UINT nPage, BOOL bClearRatios = TRUE);
    void SetZoomState(UINT nNewState);

    CView* m_pPrintView;
    CPrintInfo* m_pPreviewInfo; // owned
    CPreviewDC* m_pPreviewDC;   // owned
    CWnd* m_pToolBar;           // owned
    UINT m_nPages;              // pages shown: 1 or 2
    UINT m_nZoomState;
    UINT m_nCurrentPage;

    afx_msg void OnPreviewClose();
    afx_msg void OnPreviewPrint();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnNumPageChange();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    // Whether the print view has page nPage (asked through OnPrepareDC when the count is open).
    BOOL PageExists(UINT nPage);
    void PositionPages();
    void UpdateBar();
    void DrawPage(CDC* pDC, UINT nIndex, UINT nPage);
    static BOOL CALLBACK CollectOwned(HWND hWnd, LPARAM lParam);

    CRect m_rectPages[2]; // logical (scrolled) coordinates
    CFrameWnd* m_pFrame;
    HMENU m_hMenuSaved;
    HACCEL m_hAccelSaved;
    CPtrArray m_hiddenWindows; // HWNDs of the frame's bars and owned windows hidden for it
    BOOL m_bStarted;
};

namespace mfc_detail
{
// A DC for the printer of a DEVNAMES / DEVMODE pair, every offset and size of both blocks
// checked against their memory; null when they name no printer.
HDC CreateDCFromHandles(HGLOBAL hDevNames, HGLOBAL hDevMode);
// A string of a DEVNAMES block at `which` (0 driver, 1 device, 2 port); empty when damaged.
CString DevNamesString(HGLOBAL hDevNames, int which);
} // namespace mfc_detail
