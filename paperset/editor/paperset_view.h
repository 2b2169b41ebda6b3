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

class IPickerColorSource;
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
    // File > Print Align: the dialog starts from the stored offsets and stores them on OK.
    afx_msg void OnFilePrintAlign();
    // A test print preview is open: its end turns the test marks off.
    BOOL m_testPreview = FALSE;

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
    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnEditCut();
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditDelete();
    afx_msg void OnUpdateEditDelete(CCmdUI* pCmdUI);
    afx_msg void OnEditDuplicate();
    afx_msg void OnUpdateEditDuplicate(CCmdUI* pCmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnSelectAllText();
    afx_msg void OnUpdateSelectAllText(CCmdUI* pCmdUI);
    afx_msg void OnSelectAllObjects();
    afx_msg void OnUpdateSelectAllObjects(CCmdUI* pCmdUI);
    afx_msg void OnObjectEdit();
    afx_msg void OnUpdateObjectEdit(CCmdUI* pCmdUI);
    afx_msg void OnHighlight();
    // Copy and Paste on objects, whatever the in-place edit holds.
    void CopyObjects();
    void PasteObjects();
    // 1 when the in-place edit is editing a text and so takes the command (sending it the
    // message where the command is its own), 0 when the command acts on objects.
    BOOL ForwardToInPlaceEdit(UINT message);
    // The in-place edit is shown over a text object; text is selected in it.
    BOOL InPlaceEditHoldsText();
    BOOL InPlaceEditHasSelection();
    // The right button's menu at a point of the client area: the pop-up of menu 133 for what
    // lies under the point, greyed as the commands allow, tracked with its commands going to the
    // view. The right-button handler lets the window do its default handling and hides the
    // in-place edit first.
    void ShowContextMenu(CPoint point);
    // Loads menu 133 into `menu`, selects as the click does and returns the pop-up to show with
    // its items greyed; null when the menu cannot be loaded.
    CMenu* PrepareContextMenu(CMenu& menu, CPoint point);
    // The ForEach visitors of the two select-all commands; `view` is the view.
    static int SelectTopLevelObject(CDrawable* object, void* view);
    static int SelectTopLevelText(CDrawable* object, void* view);

    // The tools bar's pop-out palettes.
    afx_msg void OnSelectionDialog();
    afx_msg void OnAlignDialog();
    afx_msg void OnLayerDialog();
    afx_msg void OnUpdateAlignDialog(CCmdUI* pCmdUI);

    // Preferences and personal information (view_prefs.cpp).
    // File > Personal Information: the dialog on "Temp", then the page's fields from there;
    // offered for a letterhead set only.
    afx_msg void OnFilePersonalInfo();
    afx_msg void OnUpdateFilePersonalInfo(CCmdUI* pCmdUI);
    // What the view does once the Preferences dialog has written its profile values: the
    // desktop brush, the snap grid, the units, both rulers and the page redrawn.
    void ApplyPreferences();
    // What the view does once the Personal Information dialog has written the section "Temp":
    // the bound texts refilled and every field placed, missing ones added below each other.
    void ApplyPersonalInfo();
    // Places the field `name` of `page` from "Temp" starting at `start` (page inches); where
    // the next field may go.
    CDoubleRect PlacePersonalField(CProject* page, const char* name, const CDoubleRect& start);
    // File > Preferences: the dialog, then its values taken over on OK; the handles come back
    // either way.
    afx_msg void OnFilePreferences();

    // Mouse and keyboard (view_input.cpp).
    // The mouse mode: one state for every press, drag and release on the page.
    enum MouseMode {
        MODE_IDLE = 0,         // nothing selected, button up
        MODE_PICKED = 1,       // an object was just selected by a press; the button is down
        MODE_MOVE = 2,         // the selection's trackers follow the mouse
        MODE_SELECT = 3,       // objects are selected, button up
        MODE_RESIZE = 4,       // a resize handle of the one selected object is dragged
        MODE_ROTATE = 5,       // the rotation handle of the one selected object is dragged
        MODE_BAND = 6,         // a rubber band for selection is dragged
        MODE_GUIDE = 7,        // a guideline is dragged
        MODE_INSERT_ARMED = 8, // an insert waits for its rectangle to be dragged
        MODE_INSERT_BAND = 9,  // the rectangle of the pending insert is dragged
    };

    // What the selection asks of the view while its trackers are dragged: snapping, showing
    // the trackers, the pointer correction, the scroll position and the changed mark.
    class CInputSelectionHost : public CSelectionHost {
    public:
        explicit CInputSelectionHost(CPapersetView* view);
        ~CInputSelectionHost() override;
        CRect SnapRect(const CRect& rect, int flag) override;
        int SnapCoordinate(int value, BOOL horizontal, BOOL* snapping) override;
        void ShowTrackers(BOOL show) override;
        int MovePointer(CPoint offset) override;
        CPoint GetScrollPosition() override;
        void SetModified() override;

    private:
        CPapersetView* m_view;
    };

    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    // The context menu of what is under the pointer.
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnAddGuidelinesAtMargins();
    afx_msg void OnUpdateAddGuidelinesAtMargins(CCmdUI* pCmdUI);
    afx_msg void OnRemoveAllGuidelines();
    afx_msg void OnUpdateRemoveAllGuidelines(CCmdUI* pCmdUI);
    afx_msg void OnRemoveGuideline();

    // The mode machine; points in page pixels, flags the mouse message's key flags.
    void LButtonDownAt(UINT flags, CPoint point);
    void LButtonUpAt(UINT flags, CPoint point);
    void MouseMoveAt(UINT flags, CPoint point);
    // Ends a move, resize or rotation: the objects take their trackers' rectangles.
    void FinishTracking();
    // Moves the trackers by an offset through the snapping; `mouse` moves the pointer along.
    void MoveSelectionBy(CPoint offset, BOOL mouse);
    // The object a click on `hit` selects; with `deselect` (a double click) the selection is
    // cleared first and the object's own editing runs.
    CDrawable* ResolveHit(CDrawable* hit, BOOL deselect);
    // A press on a guideline picks it up for dragging; FALSE when none lies under the point.
    BOOL PickUpGuideAt(CPoint point);
    // Tab navigation; FALSE when the page has nothing to select.
    BOOL SelectNextObject(BOOL forward);
    // Scrolls when the client point lies outside the client rectangle; TRUE when it scrolled.
    BOOL AutoScroll(BOOL exact, CPoint point);
    // Moves the mouse pointer by the offset while Debug/MouseFix is set; TRUE when it did.
    BOOL CorrectPointer(CPoint offset);
    BOOL IsTopLevelSelection();
    // The band as a closed polyline with the DC's raster operation.
    void DrawBand(CDC* dc, const CRect& rect);
    // A client point as page pixels.
    CPoint ClientToPage(CPoint point);
    // The arrow-key move of the selection's trackers; the objects follow on key release.
    void MoveSelectionByKey(UINT key, UINT repeat);
    // The undo copy of the selection before a move, resize or rotation.
    void TakeGeometrySnapshot(const char* label);
    // The frame's pop-out bars go away on every press, release and command.
    void HidePopOutBars();

    // Guidelines on the view: hit test (point in page pixels; GUIDE_HIT_*), drawing, the
    // dragged line, and starting a drag of a new one.
    int HitTestGuideline(CPoint point, int* index, BOOL snap);
    void DrawGuidelines(CDC* dc);
    void DrawGuidelineFeedback(CDC* dc);
    void BeginGuidelineDrag(BOOL horizontal);
    // Snapping of the selection's dragging: a proposed tracker rectangle (page pixels) moved
    // onto guidelines or the grid, and one coordinate snapped (horizontal: a y against the
    // horizontal guidelines).
    virtual void SnapMoveSelection(const CRect& rect, BOOL pointer);
    virtual int SnapCoordinate(int value, BOOL horizontal);

    // Hit code under the mouse: 0 none, 1-8 resize handles, 9 rotation, 10 move, 11 and 12
    // horizontal and vertical guideline.
    int m_hoverCode = 0;
    // Page pixels: where the current drag last was.
    CPoint m_dragPoint = CPoint(0, 0);
    // Page pixels: the rubber band, anchor left/top, moving corner right/bottom.
    CRect m_bandRect = CRect(0, 0, 0, 0);
    CInputSelectionHost m_selectionHost{this};

    // Object commands (view_objects.cpp).

    // The frame's side bars and pop-out palettes as the object commands see them. The frame
    // installs it once it has them; without it there is no palette to hide and no paper bar
    // to keep in step.
    class ISideBarSync {
    public:
        virtual ~ISideBarSync() = default;
        virtual void HideFloatingPalettes() = 0;
        // 2 while the side bar shows the paper bar.
        virtual int GetSideBarState() = 0;
        // Whether the vendor chosen in the paper bar differs from `vendorFile`.
        virtual BOOL IsDifferentVendor(const CString& vendorFile) = 0;
        // The paper bar lists the vendor's styles of that kind again.
        virtual void RefreshPaperList(const CString& vendorFile, int kind) = 0;
    };
    void SetSideBarSync(ISideBarSync* sync) { m_pSideBarSync = sync; }

    // Group and Ungroup, with their undo copies.
    afx_msg void OnEditGroup();
    afx_msg void OnUpdateEditGroup(CCmdUI* pCmdUI);
    afx_msg void OnEditUngroup();
    afx_msg void OnUpdateEditUngroup(CCmdUI* pCmdUI);

    // The zoom: levels 0 (fit) to 3, one step up or down, and the layout of a level.
    afx_msg void OnViewZoomFitTo();
    afx_msg void OnViewZoom75Pct();
    afx_msg void OnViewZoom100Pct();
    afx_msg void OnViewZoom150Pct();
    afx_msg void OnUpdateViewZoom(CCmdUI* pCmdUI);
    afx_msg void OnZoomUp();
    afx_msg void OnUpdateZoomUp(CCmdUI* pCmdUI);
    afx_msg void OnZoomDown();
    afx_msg void OnUpdateZoomDown(CCmdUI* pCmdUI);
    void SetZoomLevel(int level);
    void ApplyZoom();
    double GetFitReduction();
    int GetNextZoomLevel();
    int GetPrevZoomLevel();

    // New objects: a clone of a prototype centred on the page, or pending until the mouse
    // drags its rectangle; clipart from a file or dropped from the clipart bar.
    afx_msg void OnInsertText();
    afx_msg void OnInsertShapeText();
    afx_msg void OnUpdateInsertShapeText(CCmdUI* pCmdUI);
    afx_msg void OnInsertClipart();
    afx_msg void OnInsertClipartFile();
    afx_msg void OnInsertCircle();
    afx_msg void OnInsertSquare();
    afx_msg void OnInsertTriangle();
    afx_msg void OnInsertLine();
    afx_msg void OnInsertBlanks();
    void InsertPrototype(const CDrawable& prototype, int flag);
    void InsertClipartFile(const CFilename& file);
    // `rect` in page pixels, normalised.
    void PlacePendingObject(const CRect& rect);
    void DropClipart(const CString& file, CPoint screenPoint);

    // Text Effects after the sheet's OK: every selected object takes the effects of `effects`
    // (the edited clone of the first selected object). The clone is made by MakeEffectsCopy.
    CDrawable* MakeEffectsCopy();
    void ApplyTextEffects(CDrawable* effects);
    // The per-object step: border, fill, margins, background and shadow of `effects`, and a
    // shaped text's shape.
    static void CopyEffects(CDrawable* object, void* effects);
    // Format > Text Effects (view_effects.cpp): the sheet on the clone, then its effects on
    // every selected object on OK; offered while anything is selected.
    afx_msg void OnFormatTextEffects();
    afx_msg void OnUpdateFormatTextEffects(CCmdUI* pCmdUI);

    // Pages of multi-page projects and of the letterhead set.
    afx_msg void OnAddPage();
    afx_msg void OnUpdateAddPage(CCmdUI* pCmdUI);
    afx_msg void OnRemovePage();
    afx_msg void OnUpdateRemovePage(CCmdUI* pCmdUI);
    afx_msg void OnGotoPage();
    afx_msg void OnUpdateGotoPage(CCmdUI* pCmdUI);
    afx_msg void OnFirstPage();
    afx_msg void OnLastPage();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnUpdatePageStep(CCmdUI* pCmdUI);
    afx_msg void OnTypeLetterHead();
    afx_msg void OnTypeEnvelope();
    afx_msg void OnTypeBusinessCard();
    afx_msg void OnTypeFaxCover();
    afx_msg void OnUpdateTypeCommand(CCmdUI* pCmdUI);
    void OnTypeCommand(UINT id);
    // The New Page dialog's answers: a copy of the current page or an empty image-map page,
    // `width` x `height` inches.
    void AddPage(BOOL copyCurrent, double width, double height);
    void ChangePage(int index);
    void SyncPaperBar(const CRuntimeClass* oldClass, const CRuntimeClass* newClass);

    // Paper styles for the current page; `n` counts the styles usable on it.
    class CPaperStyle* FindPaperStyleForPage(int n, int kind);
    void SelectPaperStyle(int n);
    void ApplyPaperStyle(const CPaperStyle* style);

    // Format > Align, Center and Draw Order.
    afx_msg void OnAlignLeft();
    afx_msg void OnAlignTop();
    afx_msg void OnAlignRight();
    afx_msg void OnAlignBottom();
    afx_msg void OnCenterPage();
    afx_msg void OnCenterHorizontal();
    afx_msg void OnCenterVertical();
    afx_msg void OnDrawOrderBringToFront();
    afx_msg void OnDrawOrderSendToBack();
    afx_msg void OnUpdateArrange(CCmdUI* pCmdUI);
    // The shared steps around the arrange operations; kind as CDrawable::AlignTo takes it.
    void AlignSelectionCommand(int kind);
    void CenterSelectionCommand(int kind);
    void ReorderSelectionCommand(BOOL toFront);

    // Edit > Save As Logo and Insert > Logo.
    afx_msg void OnSaveAsLogo();
    afx_msg void OnUpdateSaveAsLogo(CCmdUI* pCmdUI);
    afx_msg void OnInsertLogo();
    afx_msg void OnUpdateInsertLogo(CCmdUI* pCmdUI);

    ISideBarSync* m_pSideBarSync = nullptr;

    // Display and text-style commands and the selection services (view_display.cpp).
    // The text style changes ApplyTextStyle makes on every selected object.
    enum TextStyleCode {
        TEXT_STYLE_BOLD = 1,
        TEXT_STYLE_ITALIC = 2,
        TEXT_STYLE_UNDERLINE = 3,
        TEXT_STYLE_FACE = 4,
        TEXT_STYLE_COLOR = 5,
        TEXT_STYLE_SIZE = 6,
        TEXT_STYLE_DROP_SHADOW = 7,
        TEXT_STYLE_LEFT = 8,
        TEXT_STYLE_RIGHT = 9,
        TEXT_STYLE_CENTER = 10,
    };
    struct TextStyleRequest {
        int code;
        int value;
        CString text;
    };
    // One text style change on the selection, undoable as "Change": `value` is the colour of
    // TEXT_STYLE_COLOR, `text` the face of TEXT_STYLE_FACE or the point size (a decimal number)
    // of TEXT_STYLE_SIZE, which also become the face and size of new texts.
    void ApplyTextStyle(int code, int value, const CString& text = CString());
    // Format > Font's OK: the dialog's font and colour on every selected text; `shown` is the
    // text the dialog started from. Takes no undo copy.
    void ApplyFontDialog(CFontDialog& dialog, class CText* shown);
    // Draws (TRUE) or takes away (FALSE) the handles of every selected object.
    void DrawSelectionTrackers(BOOL show);
    void HideTrackers() override;
    // The in-place text edit over a text object, the caret at `caret` when it is not 0; a
    // new edit first commits and replaces the previous one.
    void BeginInPlaceEdit(CDrawable* object, int caret);
    void HideInPlaceEdit();
    class CInPlaceEdit* GetInPlaceEdit() const;
    // The objects' editing hooks: the Text Effects command for one object; a new picture
    // file for clipart, the in-place edit with the whole text selected for a text.
    void EditObjectProperties(CDrawable* object) override;
    BOOL EditObjectContent(CDrawable* object);
    void EditText(CDrawable* object) override;
    void EditClipart(CDrawable* object) override;
    // The text colour picker's choice: kept as the colour of the next choice and applied to
    // the selection.
    void ApplyFontColorChoice(COLORREF colour);
    static COLORREF GetFontColor();
    // The picker's 28 cells; an index outside them reads black and is not written.
    static COLORREF GetPickerColor(int index);
    static void SetPickerColor(int index, COLORREF colour);
    // The colour table above as the colour pop-ups' source of cells.
    static IPickerColorSource* GetPickerColorSource();
    // The colour picker the colour button opened, while it is open.
    static class CColorPicker* GetColorPicker();
    // The text style bar's face and size boxes select the text's face and point size.
    void ShowTextStyleOnBar(class CText* text);
    // Runs the quick-tips dialog with the About picture when `show` is nonzero.
    void ShowQuickTips(int show);

    afx_msg void OnTextStyle(UINT id);
    afx_msg void OnUpdateTextStyle(CCmdUI* pCmdUI);
    afx_msg void OnFontBoxChange();
    afx_msg void OnSizeBoxChange();
    afx_msg void OnFontColor();
    afx_msg void OnFormatFont();
    afx_msg void OnUpdateFormatFont(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewRulers(CCmdUI* pCmdUI);
    afx_msg void OnViewGuidelines();
    afx_msg void OnUpdateViewGuidelines(CCmdUI* pCmdUI);
    afx_msg void OnViewMargins();
    afx_msg void OnUpdateViewMargins(CCmdUI* pCmdUI);
    afx_msg void OnViewGrids();
    afx_msg void OnUpdateViewGrids(CCmdUI* pCmdUI);
    afx_msg void OnViewObjectOutlines();
    afx_msg void OnUpdateViewObjectOutlines(CCmdUI* pCmdUI);
    afx_msg void OnViewBackground();
    afx_msg void OnUpdateViewBackground(CCmdUI* pCmdUI);
    afx_msg void OnViewShowFieldNames();
    afx_msg void OnUpdateViewShowFieldNames(CCmdUI* pCmdUI);
    afx_msg void OnViewInternalMargins();
    afx_msg void OnUpdateViewInternalMargins(CCmdUI* pCmdUI);
    afx_msg void OnOrderPaper();
    afx_msg void OnWinIniChange(LPCTSTR lpszSection);
    afx_msg void OnDevModeChange(LPTSTR lpDeviceName);

    // The side bar's tabs and the navigator bar.
    afx_msg void OnTemplateChanger();
    afx_msg void OnUpdateTemplateChanger(CCmdUI* pCmdUI);
    afx_msg void OnClipBut();
    afx_msg void OnUpdateClipBut(CCmdUI* pCmdUI);
    afx_msg void OnViewNavigatorBar();
    afx_msg void OnUpdateViewNavigatorBar(CCmdUI* pCmdUI);

    // Developer commands (view_developer.cpp).
    // Each is enabled by its profile switch of the section "Debug".
    afx_msg void OnDevRevertToLetter();
    afx_msg void OnUpdateDevRevertToLetter(CCmdUI* pCmdUI);
    afx_msg void OnDevFontDownloadBitmap();
    afx_msg void OnDevFontDownload();
    afx_msg void OnDevFontDownloadOutline();
    afx_msg void OnDevFontDownloadSubDevice();
    afx_msg void OnUpdateDevFontDownload(CCmdUI* pCmdUI);
    afx_msg void OnDevFixDatabases();
    afx_msg void OnUpdateDevFixDatabases(CCmdUI* pCmdUI);
    afx_msg void OnDevAutoTest();
    afx_msg void OnUpdateDevAutoTest(CCmdUI* pCmdUI);
    afx_msg void OnDevMakeStamps();
    afx_msg void OnUpdateDevMakeStamps(CCmdUI* pCmdUI);
    // Add Template: the project stored in the template database under the name the Template
    // Name dialog asks.
    afx_msg void OnDevAddTemplate();
    afx_msg void OnUpdateDevAddTemplate(CCmdUI* pCmdUI);
    // Fits the text boxes of every template to the long test values of "Personal".
    static void FitTemplateTexts(int count, CObArray& templates);
    // The walk's visitor: a text box grown to what its test value or marked label needs (one
    // beep for each box changed); always 1, so the walk goes on.
    static int FitTextToTestValues(CDrawable* object, void* indent);
    // Replaces the object's text when it is exactly `oldText`; whether it did.
    static BOOL ReplaceTextIf(CDrawable* object, const char* oldText, const char* newText);
    // Writes the picture back with a thumbnail stamp; whether it was saved. The frame's title
    // tells of a success, a message box of a failure.
    BOOL MakeStamp(const CString& fileName);
    // Edit Paper Style around its dialog: the vendor's database read into `styles`, the
    // entry of the page's style and the copy to edit (null when the page has no style or the
    // database holds no entry of its picture and kind); then, after OK, the entry takes the
    // edited values, the project gets its own copy and the database is saved.
    CPaperStyle* BeginPaperStyleEdit(class CPaperStyleDatabase& styles, CPaperStyle*& entry,
                                     CString& vendor);
    void EndPaperStyleEdit(class CPaperStyleDatabase& styles, CPaperStyle* entry,
                           CPaperStyle* edited, const CString& vendor);
    // Add Template without its name question: a copy of the project without paper style and
    // margins stored under the name the database's ui confirms; whether it was stored.
    BOOL AddProjectAsTemplate();
    // When Edit Paper Style and Add Template may run (their update rules, for when their
    // dialogs come): VekTemplates on, a page that is neither a fax cover nor an envelope, and
    // for the style edit a page with a paper style.
    BOOL CanEditPaperStyle();
    BOOL CanAddTemplate();
    // Edit Paper Style (view_paper_style.cpp): the paper style editor between
    // BeginPaperStyleEdit and EndPaperStyleEdit, enabled by CanEditPaperStyle.
    afx_msg void OnDevEditPaperStyle();
    afx_msg void OnUpdateDevEditPaperStyle(CCmdUI* pCmdUI);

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
