// CImageDocument: one open image document. It joins the window that shows it, its composition,
// the path and format under which it was read or last saved, and its one undo record. The
// window and the palettes belong to the layers above; the document reaches them through the
// two services below, which the application installs at start-up.
#pragma once

#include "kiln/document/document_undo.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/foundation/service_slot.h"

#include <cstdint>
#include <string>

class CColor;
class CColorTable;
class CComposition;
class CDocumentWindow;
class CImageDocument;
class CObjectLayer;
class CObjectList;
class IProgress;
struct CDocumentSaveOptions;

// What a document asks of its window. The window pointer is opaque here: the implementer knows
// its class. Every call is made only with a window that exists.
class IDocumentWindows
{
public:
    // A new window showing the document, with a client size and a zoom (levels: below 0
    // reduces); null when it cannot be made. The window is the frame's: the document never
    // deletes it.
    virtual CDocumentWindow* CreateDocumentWindow(CImageDocument* document, CIntPoint size,
                                                  int zoom) = 0;
    virtual void SetFitZoom(CDocumentWindow* window, int zoom) = 0;

    // Pending refresh flags.
    virtual void MarkAllRefreshes(CDocumentWindow* window) = 0;
    virtual void SetObjectsRefreshPending(CDocumentWindow* window) = 0;
    virtual void SetDocumentRefreshPending(CDocumentWindow* window) = 0;
    virtual void SetMenuRefreshPending(CDocumentWindow* window) = 0;

    // Drawing.
    virtual void RestartRenderJob(CDocumentWindow* window) = 0;
    virtual void InvalidateAll(CDocumentWindow* window) = 0;
    virtual void UpdateNow(CDocumentWindow* window) = 0;
    // Invalidates and updates the whole window at once.
    virtual void RepaintNow(CDocumentWindow* window) = 0;
    // Queues the view rectangles of the objects (the selected ones only when the flag is set).
    virtual void InvalidateObjects(CDocumentWindow* window, int selectedOnly) = 0;
    // Queues one object's view rectangle.
    virtual void InvalidateObject(CDocumentWindow* window, CObjectLayer* object) = 0;
    virtual void RebuildObjectOutlines(CDocumentWindow* window) = 0;
    virtual void ResetObjectOutlines(CDocumentWindow* window) = 0;
    // XOR: a second call erases.
    virtual void DrawObjectOutlines(CDocumentWindow* window) = 0;
    virtual void RedrawRulerMarks(CDocumentWindow* window) = 0;

    // Readouts: the Info palette, the memory-size text (front window only), the title with the
    // zoom menu checks, the scroll bars.
    virtual void UpdateInfoPalette(CDocumentWindow* window) = 0;
    virtual void ShowMemorySize(CDocumentWindow* window) = 0;
    virtual void UpdateZoomMenuChecks(CDocumentWindow* window) = 0;
    virtual void UpdateScrollBars(CDocumentWindow* window) = 0;

    // Activation.
    virtual void SetFocus(CDocumentWindow* window) = 0;
    // A one-shot timer of 1/60 s ticks.
    virtual void StartActivationTimer(CDocumentWindow* window, int ticks) = 0;

    // Geometry.
    virtual CIntPoint GetClientSize(CDocumentWindow* window) = 0;
    // Gives the window that client size and lays it out again.
    virtual void SetClientSize(CDocumentWindow* window, CIntPoint size) = 0;
    virtual void FitWindowToImage(CDocumentWindow* window) = 0;
    // The zoom and the two scroll points; setting also updates both scroll bars.
    virtual void GetViewState(CDocumentWindow* window, int* zoom, CIntPoint* a,
                              CIntPoint* b) = 0;
    virtual void SetViewState(CDocumentWindow* window, int zoom, CIntPoint a, CIntPoint b) = 0;
    // An image rectangle at the view level, through view coordinates, as the window maps it.
    virtual CRealRect ImageRectThroughView(CDocumentWindow* window, const CIntRect& rect) = 0;
    // The pending area in view coordinates; null clears it.
    virtual void SetPendingArea(CDocumentWindow* window, const CRealRect* area) = 0;
    // The part of the image the window shows, at the view level.
    virtual CIntRect GetVisibleImageRect(CDocumentWindow* window) = 0;

    // The object commands' view changes.
    // The progress of the render job's meter for a long command (its Stop button cancels);
    // null when there is no meter. End closes what Begin opened.
    virtual IProgress* BeginJobProgress(CDocumentWindow* window, long total) = 0;
    virtual void EndJobProgress(CDocumentWindow* window) = 0;
    // The centre of the visible image area, in image coordinates at the view level.
    virtual CRealPoint GetViewCenterInImage(CDocumentWindow* window) = 0;
    // Takes the zoom keeping the image point (view level) at the centre of the window.
    virtual void SetZoomAbout(CDocumentWindow* window, int zoom, CRealPoint imagePoint) = 0;
    // The image point (view level) at the window's top-left corner, and taking a zoom with a
    // given image point there.
    virtual CRealPoint GetViewTopLeftInImage(CDocumentWindow* window) = 0;
    virtual void SetZoomKeepingTopLeft(CDocumentWindow* window, int zoom,
                                       CRealPoint imagePoint) = 0;
    virtual int GetZoom(CDocumentWindow* window) = 0;
    // The render state is stale: the next paint starts the render afresh.
    virtual void MarkRenderState(CDocumentWindow* window) = 0;
    // The view's pending refresh flag (the other flags have their own calls above).
    virtual void SetViewRefreshPending(CDocumentWindow* window) = 0;

protected:
    ~IDocumentWindows() = default;
};

extern CServiceSlot<IDocumentWindows> g_documentWindowsService;

// What a document asks of the application, its frame, menus and palettes. A palette that does
// not exist makes its calls do nothing.
class IDocumentShell
{
public:
    virtual CImageDocument* GetActiveDocument() = 0;
    virtual void SetActiveDocument(CImageDocument* document) = 0;

    // The frame: minimised, its MDI client size, the system's dialog-frame size and caption
    // height; showing it maximised in the foreground.
    virtual int IsFrameMinimized() = 0;
    virtual CIntPoint GetMdiClientSize() = 0;
    virtual CIntPoint GetDialogFrameSize() = 0;
    virtual int GetCaptionHeight() = 0;
    virtual void ShowFrameMaximized() = 0;
    virtual int GetShowRulers() = 0;

    virtual void UpdateFreeMemoryDisplay() = 0;
    virtual void UpdateMenus() = 0;
    // The Color Mode and work-mode menu checks: the item of the mode checked, the others not;
    // clearing unchecks all of them.
    virtual void CheckColorModeItem(int colorMode) = 0;
    virtual void ClearColorModeChecks() = 0;
    virtual void CheckWorkModeItem(int kilnMode) = 0;
    virtual void ClearWorkModeChecks() = 0;
    // The application follows the document's colour mode and work mode.
    virtual void NotifyColorMode(int colorMode) = 0;
    virtual void NotifyWorkMode(int kilnMode) = 0;

    // The current brush's level and the Shape palette's size control.
    virtual void SetBrushLevel(int level) = 0;
    virtual void UpdateShapeSize() = 0;
    // The Tools palette's mask-mode buttons.
    virtual void SetMaskModeButton(int maskMode) = 0;
    virtual void RefreshChannelsPalette() = 0;
    virtual void RefreshObjectsPalette() = 0;
    virtual void RefreshPathsPalette() = 0;
    // A null table restores the plain swatches.
    virtual void SetSwatchesColorTable(CColorTable* table, int showTable) = 0;
    virtual void ClearStatusInfo() = 0;
    // The selection path's XOR display (a second call erases).
    virtual int IsSelectionPathShown() = 0;
    virtual void DrawSelectionPath() = 0;

    // What the object commands read of the palettes and the keyboard: the Tools palette's
    // colour for a colour mode and its table (the fill of Clear), and the Shift key.
    virtual void GetToolsColorForMode(int colorMode, CColorTable* table, CColor* color) = 0;
    virtual int IsShiftDown() = 0;

protected:
    ~IDocumentShell() = default;
};

extern CServiceSlot<IDocumentShell> g_documentShellService;

// Texts of at most this size with the NUL: paths, names, the title and the memory text.
constexpr int DOCUMENT_TEXT_SIZE = 256;

class CImageDocument
{
public:
    // Takes ownership of the composition; creates the window and activates the document.
    // filePath null makes an untitled document; format is that of the file read, or PXD.
    CImageDocument(CComposition* composition, CIntPoint windowSize, const char* filePath,
                   int format);
    // Clears the undo record, deactivates, deletes the composition. The window stays.
    virtual ~CImageDocument();
    CImageDocument(const CImageDocument&) = delete;
    CImageDocument& operator=(const CImageDocument&) = delete;

    virtual void Activate(int activating);
    // True when the document may close; asks to save a modified one.
    virtual int QueryClose();

    // --- accessors ---
    CComposition* GetComposition() const { return m_composition; }
    CDocumentWindow* GetView() const { return m_window; }
    int GetColorMode() const;
    int GetMaskMode() const;
    int IsKilnMode() const;
    int GetFileFormat() const { return m_fileFormat; }
    // Empty when untitled; whole, however long.
    std::string GetFilePath() const;
    int HasFilePath() const;
    // The file-name part of the path, or "Untitled-%d".
    void GetDisplayName(char* out) const;
    int GetMemorySize() const { return m_memorySize; }
    CDocumentUndoRecord* GetUndoRecord() { return &m_undo; }
    int IsActive() const;
    int GetFitLevel() const;
    int GetUntitledNumber() const { return m_untitledNumber; }

    // --- texts ---
    // "name (mode)[ (Kiln)] @ zoom".
    void FormatTitle(char* out, int zoom) const;
    // "image/memory" in K, M or G with the locale's decimal separator.
    void FormatMemorySize(char* out) const;

    // --- maintenance ---
    void RefreshMemorySize();
    int CommitTransforms();
    void RestartRenderJob();
    int ApplyGcrUcr(int gcrUsed, int a, int b, int c, int d);

    // --- selection ---
    // The masks of the selected objects. Each answers 1 when a guard stops it (nothing done)
    // and 0 when the work fails.
    int Float();
    // Direct mode only; 1 in the Kiln mode.
    int DropObjects();
    int DropSelection();
    int SelectAll();
    int SelectNone();
    int InvertSelection();
    int FeatherSelection(int radius);
    int AutoSelect();
    // Shift adds the path to the masks.
    int SelectFromPath();
    // Channel slot (0..31) of the topmost selected object into its mask: replaced, added to
    // with Shift, subtracted from with Ctrl.
    int LoadSelection(int slot);
    // The topmost selected object's mask into a channel: slot 0 a new one, slot i + 1 channel i.
    int StoreSelection(int slot);

    // --- the undo record ---
    int Undo();
    int Redo();
    int CanUndo() const;
    int CanRedo() const;
    void ClearUndo();
    void BeginObjectEdit();

    int RecordImageModeUndo(int newColorMode);
    int RecordPathUndo();
    int RecordCropUndo(const CIntRect& crop);
    int RecordResizeUndo(CIntPoint previousSize, CIntPoint newSize, int objectsToo);
    int RecordDropObjectsUndo();
    int RecordDropSelectionUndo();
    int RecordFloatUndo();
    int RecordDeleteObjectsUndo();
    int RecordCropObjectsUndo();
    int RecordTransformUndo(const CMatrix2x2& matrix, int interpolate, CObjectLayer* object);
    // Takes ownership of the backup.
    int RecordTransformBackupUndo(CObjectLayer* object, CObjectLayer* backup);
    int RecordObjectPositionsUndo();
    int RecordStackingUndo();
    int RecordResizeObjectUndo(CIntPoint newSize, CRealPoint scale, int interpolate,
                               CObjectLayer* object, int newTextSize, int previousTextSize);
    // Keeps the selected objects as the ones flipped.
    int RecordFlipUndo(int interpolate, int vertical);
    // Takes ownership of the list and its objects: one backup per selected object, in order.
    int RecordFlipBackupsUndo(CObjectList* backups);
    // Keeps the selected objects as the ones untransformed.
    int RecordUntransformUndo();
    // Takes ownership of the current composition; the caller installs the reverted one.
    int RecordRevertUndo();
    int RecordRotateUndo(int clockwise);
    // Takes ownership of the list and its objects: one backup per object, in order.
    int RecordRotateBackupsUndo(CObjectList* backups);
    // Take ownership of the previous list and its objects.
    int RecordToDirectModeUndo(CObjectList* previous, int zoom, CIntPoint a, CIntPoint b,
                               int viewLevel, int fitLevel);
    int RecordToKilnModeUndo(CObjectList* previous, int zoom, CIntPoint a, CIntPoint b,
                             int viewLevel, int fitLevel);
    int RecordIndexedModeUndo(int previousColorMode);
    int RecordColorModeUndo(int newColorMode);
    int RecordColorTableUndo();
    // Takes ownership of the list and its objects.
    int RecordResizeBackupsUndo(CIntPoint previousSize, CIntPoint newSize, int objectsToo,
                                CObjectList* backups);

    // --- object commands ---
    // Each returns 1 when it is done or a guard stopped it (nothing done), 0 when its work
    // failed (the caller reports it).
    // Fills the selected objects with the colour, given in its colour mode, at an opacity
    // 0..255.
    int FillWithColor(const CColor& color, int colorMode, int opacity);
    // Fills with the Tools palette's colour at full opacity.
    int Clear();
    // A gradient from start to end (view level) on every selected object; mapFlag maps the
    // pixels' tones through the gradient instead of filling.
    int ApplyGradient(CRealPoint start, CRealPoint end, int mapFlag);
    int DeleteSelectedObjects();
    int FlipHorizontal();
    int FlipVertical();
    int Rotate90(int clockwise);
    // Turns one object about its centre by the angle (radians).
    int TransformObject(double angle, CObjectLayer* object);
    // Transforms one object by the matrix on top of its own, keeping its centre.
    int TransformObject(const CMatrix2x2& matrix, CObjectLayer* object);
    int Untransform();
    int HasUntransformedCopies() const;
    // The image's new level-0 size; objectsToo scales and moves the objects with it.
    int ResizeImage(CIntPoint size, int objectsToo);
    int AlignLeft();
    int AlignRight();
    int AlignTop();
    int AlignBottom();
    int AlignCenter();
    int CenterToPage();
    int BringToFront();
    int MoveForward();
    int MoveBackward();
    int SendToBack();
    // Moves the selected unlocked objects by the offset at the view level.
    int MoveSelectedObjects(CIntPoint offset);
    // Moves the selected objects directly below the object at the index.
    int MoveSelectedObjectsTo(int index);
    int StrokeCurrentPath();
    // 0 normal, 1 fast.
    void SetMaskMode(int mode);
    // A zoom step: above 0 enlarges, below 0 reduces.
    void SetZoom(int zoom);
    // After the zoom tool changed the window's zoom: in the Kiln mode, reductions move into the
    // resolution level and back.
    void BalanceZoomAndLevel();
    // Every object's undo limit; 0 at the first failure.
    int SetUndoDepth(int depth);

    // --- save, save as, export, revert ---
    int Save();
    int SaveAs();
    int ExportAs(int format, int* cancelled);
    int WriteDocumentToFile(const char* path, int* cancelled, CDocumentSaveOptions* options);
    int SaveObjectsAsFiles();
    int Revert();
    int SetFilePath(const char* path, int format);
    int ShouldWriteCropped();

    // --- clipboard objects and modes ---
    // The clipboard list's objects are deleted and replaced by copies of the selected objects
    // (only their masked pixels when a mask meets the visible area outside the fast mask
    // mode), placed so that they start at (0, 0). In the Direct mode the first one also goes
    // to the system clipboard. 1, or 0 on failure; a stop gives 1.
    int CopyToClipboard(CObjectList* clipboard, int* clipboardColorMode);
    // As Copy, but the selected objects themselves move into the list, which then owns them.
    // Clears the undo record first: no undo may put back objects the clipboard owns.
    int Cut(CObjectList* clipboard, int* clipboardColorMode);
    // Copies of the clipboard's objects, converted to the document's modes, are added selected
    // at the top-left of the visible area; the clipboard keeps its objects.
    int Paste(const CObjectList* clipboard, int clipboardColorMode,
              const CColorTable* clipboardTable);
    // Copies of the selected objects are added selected at the top-left of the visible area.
    int DuplicateObjects();
    // One new object per source object, in order, appended to the destination list (the
    // caller owns them), each made to fit the destination's colour mode, work mode and table.
    // The tables may be null when their side is not indexed; progress may be null. On a
    // failure or a stop nothing is appended.
    int ConvertObjectsMode(const CObjectList* source, int sourceMode, int sourceKiln,
                           const CColorTable* sourceTable, CObjectList* destination,
                           int destinationMode, int destinationKiln,
                           const CColorTable* destinationTable, int resolutionUnit,
                           double resolution, int* cancelled, IProgress* progress);
    // RGB (0) or grey (2).
    void SetColorMode(int colorMode);
    // 0 adaptive, 1 uniform 8-8-4, 2 uniform 6-6-6, 3 the Swatches palette's colours.
    void SetColorModeIndexed(int choice);
    // To the Kiln mode (each object backed by an LRG file; path names the one file when the
    // document has a single object, else the user is asked) or back to the Direct mode.
    // 1 when converted.
    int ConvertWorkMode(int toKiln, const char* path);

    // The untitled counter of the run (tests start it again).
    static int GetUntitledCounter();
    static void SetUntitledCounter(int value);

private:
    // One undo or redo step of the kind; undo 1 undoes, 0 redoes.
    int RunUndoStep(int undo);
    void FreeUndoData();
    // Clears the record, marks the objects modified and sets the kind.
    void BeginRecord(int kind);
    // A record whose data is a shallow copy of the object list.
    int RecordObjectListCopy(int kind, CObjectList** field);
    void ExchangeObjectList(CObjectList** saved);
    int PutBackSavedObjects(CObjectList* saved);
    int ExchangeWorkMode(CDocumentWorkModeState* state, int toKiln);
    int StepObjectsHistory(int undo, int marked);
    void FinishStep();

    CComposition* m_composition;
    char* m_filePath;
    int m_fileFormat;
    int m_firstActivation;
    int m_untitledNumber;
    CDocumentUndoRecord m_undo;
    int m_memorySize;
    CIntPoint m_windowSize;
    CDocumentWindow* m_window;
};
