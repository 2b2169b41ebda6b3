// The one view of the editor: it owns the open project, the selection, the internal clipboard
// and the undo copy; converts between the model's inches and device pixels; answers the model's
// host questions; and draws the current page through an off-screen page bitmap that is rebuilt
// whole or in part and copied to the window. The mouse, edit, object and display commands add
// their member functions to this class in files of their own.
#pragma once

#include <mfc.h>

#include "paperset/editor/guidelines.h"
#include "paperset/editor/project_files.h"
#include "paperset/editor/view_scale.h"
#include "paperset/model/filename.h"
#include "paperset/model/geometry.h"
#include "paperset/model/model_host.h"
#include "paperset/model/selection.h"

class CProject;
class CDrawable;

// A device the view draws on or measures with: a DC (owned only for the printer) and its
// pixels per inch.
struct CDeviceRecord {
    int m_type = 0;
    CDC* m_pDC = nullptr;
    int m_xPerInch = 120;
    int m_yPerInch = 120;
};

class CPapersetView : public CScrollView, public CModelHost, public IProjectFileView {
    DECLARE_DYNCREATE(CPapersetView)
public:
    CPapersetView();
    ~CPapersetView() override;

    // Framework overrides.
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Profile values (constructor and destructor).
    void LoadSettings();
    void SaveSettings();

    // The changed flag; a change of it refreshes the frame's status panes.
    void SetModified() override;
    void ClearModified() override;
    BOOL IsModified() override { return m_bModified; }

    // Zoom layout.
    void ComputePageOffset();
    void SetReduction(double reduction) { m_reduction = reduction; }
    void ApplyReduction(double reduction);
    // Rebuilds the page bitmap, whole (partial FALSE) or inside `rect` (page-bitmap pixels),
    // and has the window repainted. Re-entry while it runs is dropped.
    void RedrawRect(BOOL partial, const CRect& rect);
    void DrawSnapGrid(CDC* dc);
    void DrawScreen(CDC* dc);

    // Printing.
    void PreparePrinter();
    void ReinitPrinter();
    void DeletePrintDialog();
    void DrawPrint(CDC* dc);
    void TestPrint(BOOL preview);

    // The inch/pixel conversion at the current zoom and resolution.
    CViewScale GetViewScale() const { return CViewScale(m_reduction, m_current.m_yPerInch); }
    // The current page of the project, null without one.
    CProject* GetCurrentProjectPage();
    CBitmap* GetPageBitmap() const { return m_pPageBitmap; }
    CDoublePoint GetPageOffset() const { return m_pageOffset; }
    CFilename GetFileName() override { return m_fileName; }
    CProjectFiles& GetProjectFiles() { return m_files; }

    // CModelHost.
    CSize GetScreenResolution() override;
    CSize GetDeviceResolution() override;
    CDC* GetOutputDC() override;
    void SetOutputDevice(CDC* dc, int resolutionX, int resolutionY) override;
    double GetReduction() override { return m_reduction; }
    CPoint GetPageOriginPixels() override;
    CString GetArtworkFolder() override;
    CString GetMissingPicturePath() override;
    CString GetProgramFolder();
    void SetScreenResolution(int x, int y);
    void SetPrinterOrientation(int code) override;
    void SetPrinterPaperSize(int code) override;
    void RefreshView() override;
    CDrawable* GetCurrentPage() override;
    HWND GetHostWindow() override { return m_hWnd; }
    CPoint GetScrollPosition() override { return CScrollView::GetScrollPosition(); }

    // IProjectFileView.
    CProject* GetProject() override { return m_pProject; }
    void ReplaceProject(CProject* project) override;
    void SetFileName(const CFilename& name) override { m_fileName = name; }
    CSelection* GetSelection() override { return &m_selection; }
    void ClearSelection() override;
    void SelectObject(CDrawable* object, int flags) override;
    void SetMouseMode(int mode) override { m_mode = mode; }
    void HideTrackers() override {}
    void GroupSelection() override;
    void UngroupSelection() override;
    void EmptyUndoSnapshot() override;
    void RedrawAll() override { RedrawRect(FALSE, CRect(0, 0, 0, 0)); }
    void UpdateFrame() override;
    void UseScreenResolution() override;
    void ZoomFitToWindow() override;
    void SwitchBars(int code) override; // the frame's bars (frame_bars.cpp)
    void RedrawRulers() override;       // the frame's rulers (frame_bars.cpp)
    int ShowMessage(const CString& text, UINT type) override;
    BOOL PromptForFile(const CFileDialogSpec& spec, CFilename& name) override;
    void BeginWaitCursor() override { CCmdTarget::BeginWaitCursor(); }
    void EndWaitCursor() override { CCmdTarget::EndWaitCursor(); }
    void AddToRecentFileList(const char* path) override;
    CString GetRecentFile(int index) override;
    void ReloadRecentFileList() override;
    void CloseMainWindow() override;
    int RunStartupDialog(const CRuntimeClass*& projectClass) override;
    int RunSelectProjectDialog(const CRuntimeClass* projectClass, CString& file) override;
    int RunSelectTemplateDialog(const CRuntimeClass* projectClass, UINT templateId,
                                CProject*& project) override;

    // Commands.
    afx_msg void OnViewRefreshScreen();
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    // Edit commands, undo and the internal clipboard (view_edit.cpp).

    // (end of view_edit.cpp)

    // Preferences and personal information (view_prefs.cpp).

    // (end of view_prefs.cpp)

    // Mouse and keyboard (view_input.cpp).

    // (end of view_input.cpp)

    // Object commands (view_objects.cpp).

    // (end of view_objects.cpp)

    // Display and text-style commands and the selection services (view_display.cpp).

    // (end of view_display.cpp)

    // Developer commands (view_developer.cpp).

    // (end of view_developer.cpp)

    // Members, in the order of the view's table.
    BOOL m_bModified;
    CProject* m_pProject;
    CDeviceRecord m_current;
    CDeviceRecord m_screen;
    CDeviceRecord m_printer;
    CPrintDialog* m_pPrintDialog;
    int m_zoomLevel;
    double m_reduction;
    CDoublePoint m_pageOffset;
    int m_units;
    CDoublePoint m_snapSize;
    BOOL m_snapOn;
    int m_snapMark[2];
    CObArray m_templates;
    int m_templateCount;
    CObArray m_paperStyles;
    int m_paperStyleCount;
    CWnd* m_pInPlaceEdit;
    CBrush m_desktopBrush;
    CBitmap* m_pPageBitmap;
    int m_mode;
    int m_redrawBusy;
    CSelection m_selection;
    CSelection m_clipboard;
    CSelection m_undoCopy;
    CGuidelineSet m_guides;
    CDrawable* m_pPendingObject;
    CFilename m_fileName;
    CString m_fontFace;
    int m_fontSize;

    // The file commands of the view.
    CProjectFiles m_files;
    // The first drawing opens or starts the first project once in the program's life.
    static BOOL s_firstDrawingDone;

    DECLARE_MESSAGE_MAP()
};

// The one view; null before its first update and after it is destroyed.
extern CPapersetView* g_view;
