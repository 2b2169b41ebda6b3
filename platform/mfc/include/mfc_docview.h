// Documents, document templates, frame windows and views: the framework's document/view
// architecture over the window core. A single-document template joins a document class, a frame
// class and a view class; the application's File New and Open commands go through it.
//
// Command routing: the frame hands a command to its active view, which tries itself and then
// its document; then the frame itself; then the application. The first handler wins.
//
// Members declared here are built in three places: the document/view core (this header's own
// sources), the control bars (docking and bar members of CFrameWnd) and printing (the print
// members of CView).
#pragma once

#include "mfc_app.h"
#include "mfc_collections.h"
#include "mfc_file.h"
#include "mfc_gdi.h"
#include "mfc_string.h"
#include "mfc_window.h"

// The default style of a frame's view.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;
class CScrollView;
class CControlBar;  // mfc_bars.h
struct CPrintInfo;  // mfc_print.h
class CPreviewView; // mfc_print.h

// Framework command ids.
#ifndef ID_FILE_NEW
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_PREVIEW 0xE108 // 57608, as the programs' menus have it
#endif
#ifndef ID_FILE_MRU_FILE1
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE2 0xE111
#define ID_FILE_MRU_FILE3 0xE112
#define ID_FILE_MRU_FILE4 0xE113
#define ID_FILE_MRU_FILE16 0xE11F
#define ID_FILE_MRU_FIRST ID_FILE_MRU_FILE1
#define ID_FILE_MRU_LAST ID_FILE_MRU_FILE16
#endif
#ifndef ID_EDIT_CLEAR
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122 // 57634
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_PASTE_LINK 0xE126
#define ID_EDIT_PASTE_SPECIAL 0xE127
#define ID_EDIT_REPEAT 0xE128
#define ID_EDIT_REPLACE 0xE129
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B // 57643
#define ID_EDIT_REDO 0xE12C
#endif
#ifndef ID_APP_ABOUT
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#endif
#ifndef ID_HELP_INDEX
#define ID_HELP_INDEX 0xE142
#define ID_HELP_USING 0xE143
#define ID_CONTEXT_HELP 0xE144
#define ID_HELP 0xE145
#define ID_DEFAULT_HELP 0xE146
#endif
#ifndef ID_VIEW_TOOLBAR
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#endif

// Framework strings (the program's string table may give its own; otherwise the framework's
// English texts are used).
#ifndef HID_BASE_COMMAND
#define HID_BASE_COMMAND 0x00010000UL
#define HID_BASE_RESOURCE 0x00020000UL
#endif

#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif
#ifndef AFX_IDS_UNTITLED
#define AFX_IDS_UNTITLED 0xF000
#endif
#ifndef AFX_IDP_ASK_TO_SAVE
#define AFX_IDP_ASK_TO_SAVE 0xF07F
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF102
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF103
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF105
#endif

// Frame styles.
#ifndef FWS_ADDTOTITLE
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L
#endif

#ifndef CBRS_ALIGN_TOP
#define CBRS_ALIGN_TOP 0x1000L
#endif

// What a frame is created with: the view class to make, the document it shows, its template.
struct CCreateContext
{
    CCreateContext();

    CRuntimeClass* m_pNewViewClass;
    CDocument* m_pCurrentDoc;
    CDocTemplate* m_pNewDocTemplate;
    CView* m_pLastView;
    CFrameWnd* m_pCurrentFrame;
};

// ---------------------------------------------------------------------------------------------

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The full path; the title becomes its file name and, with bAddToMRU, the application's
    // recent-file list gets it.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& rPosition) const;
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = NULL);
    void AddView(CView* pView);
    void RemoveView(CView* pView);

    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    // Serialize through a loading archive on the file. A failure reports the error, leaves the
    // document empty and returns FALSE.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Serialize through a storing archive into a temporary file beside the target, renamed over
    // it only once everything is written: a failed save leaves the old file as it was.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    virtual void OnCloseDocument();
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving,
                                         UINT nIDPDefault);
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    virtual void OnChangedViewList();
    // Every frame showing the document rewrites its caption.
    void UpdateFrameCounts();

    // Asks "Save changes to <title>?" when modified: Yes saves (FALSE when the save fails), No
    // goes on, Cancel returns FALSE. Unmodified: TRUE at once.
    virtual BOOL SaveModified();

    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra,
                          AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate;
    CPtrArray m_viewList; // CView*
    BOOL m_bModified;
    BOOL m_bAutoDelete; // deleted when its last view goes
    BOOL m_bEmbedded;

    // Saves under lpszPathName, or asks for a name (Save As) when it is null; bReplace makes
    // the new name the document's.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    // Save: asks for a name only when the document has none.
    BOOL DoFileSave();

    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocTemplate;
};

// ---------------------------------------------------------------------------------------------

class CDocTemplate : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocTemplate)
protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);

public:
    ~CDocTemplate() override;

    // The parts of resource string nIDResource, "\n"-separated, in this order.
    enum DocStringIndex
    {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    // FALSE (and an empty string) when the part is missing or empty.
    virtual BOOL GetDocString(CString& rString, enum DocStringIndex index) const;

    virtual void LoadTemplate();

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    virtual CDocument* CreateNewDocument();
    // A frame of m_pFrameClass loaded with LoadFrame(m_nIDResource) and a create context that
    // makes a view of m_pViewClass on pDoc. Null (after a message) on failure.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);

    // Opens the file, or makes a new document when lpszPathName is null.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate
{
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    // The one document is reused: the first call makes it with its frame and view, later ones
    // ask to save changes, empty it and load or renew it.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    CDocument* m_pOnlyDoc;
};

// ---------------------------------------------------------------------------------------------

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* pParentWnd = NULL, LPCTSTR lpszMenuName = NULL, DWORD dwExStyle = 0,
                CCreateContext* pContext = NULL);
    // Menu and accelerator table nIDResource, title the first part of string nIDResource. On
    // failure the object is not deleted (even when a window was made and destroyed): it stays
    // the caller's.
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }

    virtual void ActivateFrame(int nCmdShow = -1);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // Places the control bars along the edges and the view (AFX_IDW_PANE_FIRST) in what is left.
    // A frame with FWS_SNAPTOBARS (a floating bar's) instead takes the size of its bars.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The same, or the title, at the next idle time (WM_IDLEUPDATECMDUI).
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    void DelayUpdateFrameTitle();
    enum IdleFlags
    {
        idleMenu = 1,
        idleTitle = 2,
        idleNotify = 4,
        idleLayout = 8
    };
    int m_nIdleFlags;

    BOOL IsFrameWnd() const override { return TRUE; }

    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);

    // The status bar (AFX_IDW_STATUS_BAR) or null.
    virtual CWnd* GetMessageBar();
    // The prompt of command nID: string nID up to its '\n'.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;

    BOOL m_bAutoMenuEnable; // menu items with no handler are greyed
    CString m_strTitle;
    HACCEL m_hAccelTable;
    HMENU m_hMenuDefault;
    UINT m_nIDHelp;
    CRect m_rectBorder;
    UINT m_nIDTracking;    // the menu item the user is on, for the message bar
    UINT m_nIDLastMessage; // the message the bar shows

    // Docking and control bars (built with the control bars; the two handlers of View > Tool
    // Bar and View > Status Bar with the frame).
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = NULL);
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnBarCheck(UINT nID);
    CPtrArray m_listControlBars; // CControlBar*
    CRuntimeClass* m_pFloatingFrameClass;
    DWORD m_dwDockStyle;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra,
                  AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // A view of pContext->m_pNewViewClass as child nID, registered with the context's document.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // Help commands, for the program's frame map: ID_HELP_INDEX, ID_DEFAULT_HELP -> OnHelpIndex,
    // ID_HELP_USING -> OnHelpUsing, ID_HELP (F1) -> OnHelp, ID_CONTEXT_HELP (Shift+F1) ->
    // OnContextHelp. Contexts are HID_BASE_COMMAND + command id for a menu item and
    // HID_BASE_RESOURCE + m_nIDHelp for the frame.
    afx_msg void OnHelp();
    afx_msg void OnHelpIndex();
    afx_msg void OnHelpUsing();
    afx_msg void OnContextHelp();
    BOOL m_bHelpMode; // Shift+F1: the next click or command asks for help
    // The context of a click at ptScreen on hWnd: the first WM_HELPHITTEST answer from hWnd up
    // to the frame, else the frame's.
    DWORD HelpContextAt(HWND hWnd, POINT ptScreen);

    DECLARE_MESSAGE_MAP()

protected:
    CView* m_pViewActive;
    BOOL m_bInRecalcLayout;
    int m_nInLoadFrame;           // a failed load must not delete the object under its caller
    BOOL m_bDestroyedInLoadFrame;
};

// ---------------------------------------------------------------------------------------------

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
protected:
    CView();

public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

    // Printing (built with printing). OnPrepareDC's screen part is CScrollView's.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra,
                  AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The frame owns its view's lifetime: the view deletes itself once its window is gone.
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam); // WM_INITIALUPDATE

    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument;

    friend class CDocument;
    friend class CFrameWnd;
};

// ---------------------------------------------------------------------------------------------

// The scale-to-fit mode of CScrollView (SetScaleToFitSize).
#ifndef MM_SCALETOFIT
#define MM_SCALETOFIT (-1)
#endif

// A view larger than its window, in MM_TEXT (device pixels); other mapping modes are refused
// (a failed assertion: the view is not built for them).
class CScrollView : public CView
{
    DECLARE_DYNAMIC(CScrollView)
protected:
    CScrollView();

public:
    ~CScrollView() override;

    static const SIZE sizeDefault;

    // sizePage defaults to a tenth of the total, sizeLine to a tenth of the page.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // No scroll bars; the total size is scaled to the window.
    void SetScaleToFitSize(SIZE sizeTotal);

    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage,
                              SIZE& sizeLine) const;
    void ScrollToPosition(POINT pt);
    // Paints what lies right of and below the total size.
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL) override;
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    DECLARE_MESSAGE_MAP()

protected:
    // Shows the bars the total size needs at the window's size, with their ranges and pages,
    // and keeps the position inside the new range.
    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);

    int m_nMapMode; // 0 until SetScrollSizes or SetScaleToFitSize
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate;
};

// ---------------------------------------------------------------------------------------------

// The application's most recent files, newest first, stored in the profile as
// "<section>\<entry N>" for N = 1..size.
class CRecentFileList
{
public:
    // lpszEntryFormat is a printf format of one %d ("File%d").
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = 30);
    virtual ~CRecentFileList();

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex);

    // Moves (or adds) the path to the front; the oldest falls off a full list.
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The display name of entry nIndex: the file name when it is in lpszCurDir, the full path
    // when that fits nMaxDispLen, else a shortened path. FALSE for an empty entry.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Puts "&N name" items with ids m_nStart.. in place of the item pCmdUI stands for; an empty
    // list leaves that one item, greyed, with its own text.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    // Reads every entry from the profile (empty keys give empty entries) / writes them back.
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    CString* m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    CString m_strOriginal; // the placeholder item's text
};
