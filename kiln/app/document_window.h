// The MDI child window ("%s:Comp") that shows one image document: the mapping between client
// pixels and image pixels of the view level, the zoom exponent, the scroll position and bars,
// the 15-pixel rulers' geometry, the marching-ants phase, the window's refresh queue and render
// job and the pending refreshes they perform when their work is done.
//
// The window keeps the 78 virtual operations of CWindow in their order and appends its own 18
// after them (see the list below); never reorder them.
//
// document_window.cpp holds geometry, zoom, scrolling, cursors, timer and status;
// document_paint.cpp holds painting, rulers and overlays.
#pragma once

#include <win32.h>

#include <cstddef>
#include <cstdint>

#include "kiln/document/path_view.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/ui/window.h"

class CChannelLutSet;
class CComposition;
class CHandleFrame;
class CImageDocument;
class CObjectLayer;
class CPathCollection;
class CRefreshQueue;
class CRenderJob;
class CBrushNib;
class CStrokeSampler;
struct CStrokeSample;
class CTileStateStack;
class IDocumentWindows;
class IToolDragFeedback;

// Ruler band thickness in client pixels.
constexpr int RULER_THICKNESS = 15;
// Zoom exponents run from 1:64 to 64:1.
constexpr int MAX_ZOOM_STEP = 6;
// No zoomed image side may exceed this.
constexpr int MAX_ZOOMED_SIDE = 32767;
// Scroll bar line step, in client pixels.
constexpr int SCROLL_LINE_STEP = 16;
// The marching ants advance every 12 ticks (200 ms).
constexpr int OUTLINE_TIMER_TICKS = 12;
constexpr std::size_t STATUS_TEXT_SIZE = 256;

// Window placement of a run: ten windows in steps of 10 pixels from (2, 2), then again.
extern CIntPoint g_cascadeOffset;
extern int g_cascadeCount;

// How the documents reach their windows (installed by the composition root).
IDocumentWindows* GetDocumentWindowsImplementation();

// The program's one stroke sampler (painting); null until created.
extern CStrokeSampler* g_strokeSampler;
// 0 (start-up fails) when it or a buffer cannot be had.
int CreateStrokeSampler();
void DeleteStrokeSampler();

// Live painting: document coordinates of the area the current stroke may paint and refresh;
// the target of the last stroke whose dab core started and the centre of its last dab (object
// coordinates) for the Shift-click continuation; the clock of the last dab (milliseconds of
// the stroke input's clock).
extern CIntRect g_paintBounds;
extern CObjectLayer* g_lastStrokeObject;
extern CIntPoint g_lastStrokeEnd;
extern std::int32_t g_lastDabTime;
void InitLastStrokeEnd();

// The window's arithmetic, free of windows and documents so that it can be checked alone.
namespace doc_view
{

// A shift that goes left for a positive count and right (arithmetic) for a negative one.
std::int32_t ShiftBy(std::int32_t value, int count);
CIntPoint ShiftBy(CIntPoint p, int count);
CIntRect ShiftBy(const CIntRect& r, int count);

// The zoom steps a composite whose larger side is this allows: negative when it must shrink to
// stay at or below 32,767, at most 6.
int MaxZoomForSide(int side);

// The offset that centres a zoomed image smaller than the view.
CIntPoint CentringOffset(CIntPoint viewSize, CIntPoint zoomedSize);

// Range per axis (0 when the axis fits the window without scroll bars) and the page steps.
void ComputeScrollLimits(CIntPoint zoomedSize, CIntPoint maxClientSize, CIntPoint viewSize,
                         CIntPoint* range, CIntPoint* page);
// Each axis to at most range, then to at least 0.
CIntPoint ClampScroll(CIntPoint position, CIntPoint range);

// How far a drag at p outside the view rectangle scrolls, within the scroll range.
CIntPoint AutoScrollDelta(const CIntRect& view, CIntPoint p, CIntPoint position,
                          CIntPoint range);

// A zoom tool rubber rectangle counts as a drag (and shows) from 10 wide and 11 high.
bool IsZoomDragRect(const CIntRect& rect);
// The rubber rectangle between the press and the mouse; with Alt centred on the press.
CIntRect ZoomRubberRect(CIntPoint press, CIntPoint mouse, bool alt);
// The steps a zoom drag adds: as many halvings of the larger view/rectangle ratio as stay
// above 1, and one for a ratio of exactly 1.
int ZoomDragSteps(CIntPoint viewSize, CIntPoint rectSize);

// The zoom tool's target zoom and view level.
struct ZoomToolInput
{
    int zoom = 0;        // window zoom now
    int level = 0;       // view level now
    int levelCount = 1;  // of the composition
    int kilnMode = 0;
    bool alt = false;
    bool shift = false;
    bool drag = false;
    int dragSteps = 0;   // ZoomDragSteps for a drag
    int maxZoomIn = 0;   // MaxZoomIn at the current level
};
void ZoomToolTarget(const ZoomToolInput& in, int* zoom, int* level);

// Where the next document window goes; updates the cascade state.
CIntPoint NextCascadePosition(bool anyDocumentWindow, int mdiClientHeight, int clientHeight);

// The cursor over the visible image.
struct CursorQuery
{
    bool capsLock = false;
    bool adjustmentDialogOpen = false;
    bool space = false;
    bool ctrl = false;
    bool alt = false;
    int tool = 0;
    bool hasEyedropperHook = false;
    CursorId eyedropperHookCursor = 14;
    bool hasDragPreview = false;
    CursorId dragPreviewCursor = 31;
    bool strokeInProgress = false;
};
// -1 leaves the cursor as it is.
CursorId ChooseCursor(const CursorQuery& q);

// The scroll position that puts a full-resolution anchor under a client point, clamped.
CIntPoint AnchoredScroll(CRealPoint anchor, int level, int zoom, CIntPoint origin,
                         CIntPoint scroll, CIntPoint point, CIntPoint range);
// Client point to full-resolution image position, and back (truncated toward zero).
CRealPoint ViewToImageReal(CIntPoint p, CIntPoint origin, CIntPoint scroll, int zoom, int level);
CIntPoint ImageRealToView(CRealPoint q, CIntPoint origin, CIntPoint scroll, int zoom, int level);

// Copies at most size - 1 characters and always terminates; null gives "".
void CopyBoundedText(char* destination, std::size_t size, const char* text);

// C, M, Y, K in percent of 255 (integer division).
int ToPercent(int value);

} // namespace doc_view

class CDocumentWindow : public CWindow, public IPathView
{
public:
    // The document is the first pane. zoom is the fitting step in the Direct mode, 0 in the
    // Kiln mode. The success flag (GetSuccess) tells whether the window was made.
    CDocumentWindow(CImageDocument* document, CIntPoint clientSize, int zoom);

    // ---- overridden operations of CWindow, in its order ----
    // Deletes the drag preview, the refresh queue and the render job.
    ~CDocumentWindow() override;
    void SetScrollX(int position) override;
    void SetScrollY(int position) override;
    void BeginScroll() override;
    void EndScroll() override;
    void OnSize(CIntPoint newClientSize) override;
    int GetCursor(CIntRect* rect, CursorId* cursor) override;
    void OnTimer() override;
    // The document answers (it asks to save a modified one).
    int QueryClose() override;
    void Close() override;
    void GetMousePosition(CIntPoint* point) override;
    int OnMouseMove(CIntPoint point) override;
    void OnButtonUp(CIntPoint point) override;
    void OnButtonDown(CIntPoint point) override;
    void OnDoubleClick(CIntPoint point) override;
    void OnKey(KeyCode key, int character) override;
    // Queues the damaged image area; draws surround, rulers and overlays (QueuePaint).
    int OnPaint(const CIntRect& update) override;
    // The document is activated or deactivated with its window.
    void OnActivate(int active) override;
    bool IsDocumentWindow() const override { return true; }
    void OnBeforeRedrawAll() override;

    // ---- the window's own operations, in their fixed order ----
    virtual int RenderRectAtLevel(const CIntRect& rect, int level, int* budget, int compute,
                                  int interruptible, int* cancelled);
    virtual int PrepareRectAtLevel(const CIntRect& rect, int level, int* counter);
    virtual int DrawRulers(const CIntRect& update);
    virtual void ShowStatusInfo();
    virtual void InvalidateObject(CObjectLayer* object);
    virtual void RedrawObjectNow(CObjectLayer* object);
    // The object count.
    virtual int InvalidateObjects(int selectedOnly);
    virtual int RedrawObjectsNow(int selectedOnly);
    virtual void RedrawTwoRectsNow(const CIntRect& a, const CIntRect& b);
    virtual void RedrawRectNow(const CIntRect& rect);
    virtual void RedrawAllNow();
    virtual void OnResized(CIntPoint newClientSize);
    virtual void OnRightButtonDown(CIntPoint point);
    virtual void OnRightButtonUp(CIntPoint point);
    virtual void OnKeyUp(KeyCode key);
    virtual void ResizeObjectTo(CIntPoint size, CObjectLayer* object);
    // The client area less the rulers.
    virtual CIntRect GetViewRect() const;
    virtual CIntPoint GetRulerThickness() const;
    // ---- end of the virtual operations ----

    int GetSuccess() const { return m_success; }

    // ---- access ----
    CImageDocument* GetDocument() const;
    // Lets go of the document without deleting it: a window that failed while its document
    // was being made must not take that document with it.
    void ReleaseDocument() { m_document = nullptr; }
    CComposition* GetComposition() const;
    int IsKilnMode() const;
    int GetZoom() const { return m_zoom; }
    int GetZoomExponent() const { return m_zoom; }
    CRefreshQueue* GetRefreshQueue() const { return m_refreshQueue; }
    CRenderJob* GetRenderJob() const { return m_renderJob; }
    int GetInitialZoom() const { return m_initialZoom; }
    void SetInitialZoom(int zoom) { m_initialZoom = zoom; }
    void GetViewState(int* zoom, CIntPoint* scrollPosition, CIntPoint* scrollRange) const;
    // Also sets both scroll bars.
    void SetViewState(int zoom, CIntPoint scrollPosition, CIntPoint scrollRange);
    CIntPoint GetRulerOrigin() const { return m_rulerOrigin; }
    CIntPoint GetScrollPosition() const { return m_scrollPos; }
    CIntPoint GetScrollRange() const { return m_scrollRange; }
    CIntPoint GetPageSize() const { return m_pageSize; }
    int GetOutlinePhase() const { return m_outlinePhase; }
    int IsScrolling() const { return m_scrolling; }
    CPathCollection* GetCurrentPathEntry() const;
    const char* GetStatusText() const { return m_hasStatusText ? m_statusText : nullptr; }
    using LivePreviewCallback = void (*)(CDocumentWindow* window);
    LivePreviewCallback GetLivePreviewCallback() const { return m_livePreviewCallback; }
    void SetLivePreviewCallback(LivePreviewCallback callback) { m_livePreviewCallback = callback; }
    CHandleFrame* GetDragPreview() const { return m_dragPreview; }
    // The document's pending area in view coordinates; null clears it.
    void SetPendingArea(const CRealRect* area);
    const CRealRect* GetPendingArea() const { return m_hasPendingArea ? &m_pendingArea : nullptr; }

    // ---- creation, zoom and scrolling ----
    int CreateDocumentWindow(CIntPoint clientSize);
    void FitWindowToImage();
    // Nothing when the zoom exceeds MaxZoomIn of the view level. anchor is a full-resolution
    // image point that ends up under the client point.
    void SetZoomAt(int zoom, CRealPoint anchor, CIntPoint point, int refresh);
    int MaxZoomIn(int level) const;
    // A View menu zoom step (-6..6) about the centre of the visible image.
    void ZoomToStep(int step);
    void UpdateZoomMenuChecks();
    void UpdateScrollBars();
    void ScrollBy(CIntPoint delta);
    void SetScrollLimits(CIntPoint viewSize);
    CIntPoint GetAutoScrollDelta(const CIntRect& viewRect, CIntPoint point) const;
    void ConfineCursorToImage();
    // The zoom tool's click or drag from the press point (polls the mouse until release).
    void ZoomToolGesture(CIntPoint press);
    // Scrolls the view against the drag while the left button is held, within the scroll range.
    void HandTool(CIntPoint press);
    // The left click in the view by the current tool and the modifier keys.
    void PressTool(CIntPoint point);
    // The Stamp's clone source: the clicked point of the topmost selected, visible object under
    // it; in the Direct mode the only source of the composition.
    void SetStampSource(CIntPoint point);

    // ---- canvas tools (each tool's routines below its own line) ----
    // the selection tools
    // Each drags from the press (client point) until the button is released.
    void RectMarqueeTool(CIntPoint press);
    void EllipseMarqueeTool(CIntPoint press);
    void LassoTool(CIntPoint press);
    void LineTool(CIntPoint press);
    // The marquees' and the lasso's press inside the target's selection: the selected pixels
    // float as a new object that the drag moves at once.
    void FloatAndDragSelection(CIntPoint press);
    // The selection outlines shown are taken away and their area repainted.
    void RemoveShownOutlines();
    // Around the recording of the target's selection: the change is shown by the mask mode's
    // or the work mode's way (area: the outline's bounds at the view level); 0 after the
    // system error dialog.
    void BeginSelectionChange(CObjectLayer* target);
    int EndSelectionChange(CObjectLayer* target, int recorded, const CIntRect& area);
    void MarqueeTool(CIntPoint press, int ellipse);

    // the crop tool
    // The Crop tool's press: the first drag of a new frame, a handle drag, or a click that crops
    // to the frame (with Alt into a new object) or, outside it, discards the frame.
    void CropTool(CIntPoint point);
    // The drag preview inverted within the clip rectangle and the view: drawing it twice
    // removes it. Nothing without a preview.
    void DrawDragPreview(const CIntRect& clip);
    // The drag preview's cursor at the client point; -1 without a preview.
    CursorId GetDragPreviewCursor(CIntPoint point);
    // The document cut to the frame's view rectangle: undo record, new canvas, window fitted.
    // 0 after reporting a failure.
    int CropDocumentToView(const CIntRect& viewRect);
    // The framed part of the composite as a new selected object: copied in the Direct mode,
    // saved as an LRG file and opened in place in the Kiln mode. 0 after reporting a failure;
    // 1 also when it was refused, stopped or the save dialog cancelled.
    int CropIntoNewObject(const CIntRect& viewRect);

    // the gradient tool and the eyedropper
    // The drag of a canvas tool while the left button is held: the feedback is drawn clipped to
    // the view rectangle when it changes and removed at the end; under the drag the refresh
    // queue goes on a step a pass, the feedback drawn again inside the repainted rectangle. 0
    // when the feedback stopped the loop, else 1. The mouse messages queued meanwhile are
    // dropped at the end. The cursor confinement is the caller's.
    int RunToolDrag(IToolDragFeedback* feedback);
    // The Gradient tool from the press: the drag shows the current gradient's shape, then the
    // document applies the gradient between the two image points on every selected object.
    void GradientTool(CIntPoint press);
    // The Eyedropper while the left button is held, from the press point: every sample goes to
    // the application's colour sample hook as picked; the mouse messages queued meanwhile are
    // dropped at the end.
    void EyedropperTool(CIntPoint point);
    // One sample for a mouse move of the Eyedropper, handed on as hovered.
    void EyedropperHover(CIntPoint point);

    // the object tools
    // The Select tool: click selection, then the drag of the selected objects (live with Alt
    // or the RealTimeDragging preference), into another document when released over one.
    void SelectTool(CIntPoint point);
    void MoveObjectsWithOutlines(CIntPoint point);
    void MoveObjectsLive(CIntPoint point);
    // The cursor and highlight of a drag over `under` (null: no document window there);
    // *highlighted is the window whose frame is highlighted now, or null.
    void ShowDropTarget(CDocumentWindow* under, CDocumentWindow** highlighted);
    // The selected objects copied into the target at the drop point (client point of the
    // target), keeping the grab offset from the press (client point of this window).
    void DropObjectsInto(CDocumentWindow* target, CIntPoint press, CIntPoint drop);
    void ResizeTool(CIntPoint point);
    void RotateTool(CIntPoint point);
    void SkewTool(CIntPoint point);
    void ObjectOptionsAt(CIntPoint point);
    void ResizeDialogAt(CIntPoint point);
    void RotateDialogAt(CIntPoint point);
    // The arrows with the Rotate tool: the top selected object turned by the key's degrees.
    void RotateByArrow(int degrees);
    // The press, the drag and the commit the three transform tools share; kind 0 resize,
    // 1 rotate, 2 skew.
    void TransformToolDrag(CIntPoint point, int kind);
    // The commit of a transform tool's matrix on the object and the window's refresh after it;
    // a resize sets a text object of the Kiln mode again at its new size.
    void FinishObjectTransform(CObjectLayer* object, const CMatrix2x2& matrix, int resize);
    // The Info palette during a transform drag: the new size (Resize) or the angle since the
    // press (Rotate).
    void ShowTransformReadout(const CObjectLayer* object, int kind, CRealPoint center,
                              CRealPoint pressCorner, CIntPoint cursor);

    // the pen tools
    // Each press edits the current path collection and tracks the mouse until release.
    void PenToolPress(CIntPoint click);
    void AddNodeToolPress(CIntPoint click);
    void SelectNodeToolPress(CIntPoint click);
    // The delete key of a pen tool; false when the path undo cannot be recorded, so that the
    // key goes on to the fill.
    bool DeletePathSelection();
    // Delete or Backspace with a pen tool current and Alt up; true when the paths took it.
    bool HandlePathDeleteKey(KeyCode key);

    // the text tool
    // TEXT_DIALOG for a click; a text it accepts becomes a new selected object whose text
    // starts at the click. 0 only when the dialog cannot be made.
    int ShowTextDialog(CIntPoint click);

    // the rest of the input: stylus eraser, fills, the object menu
    // Follows the pen's end: the Brush reads as the Eraser while the stylus is turned over.
    // No tablet, no orientation or no packet changes nothing; otherwise the cursor is shown.
    void UpdateStylusEraser();
    // The cursor the window's cursor operation picks at the pointer (17 for the stylus
    // eraser); nothing outside the shown image. After a key the modifiers are those of the key's
    // message and the pointer is where that message found it.
    void RefreshCursor(int afterKey = 0);
    // Step 3 of a mouse move: the Eyedropper's hover, the Brush's Alt pick or pressure stroke.
    void RunMoveTool(int tool, CIntPoint point);
    // The cursor operation at a client point; messageKeys reads the modifiers that came with the
    // message being handled instead of the live ones.
    int PickCursor(CIntPoint mouse, int messageKeys, CIntRect* rect, CursorId* cursor);
    // A key's own action, at most one; the rest of OnKey follows it.
    void RunKeyAction(KeyCode key);
    // Delete, Backspace, F, D, X and Q; 1 when the key was one of them.
    int RunEditKey(KeyCode key);
    // Control with a digit: that channel alone in the Channels palette; 1 when the key was one.
    int RunChannelKey(KeyCode key);
    // The selected objects filled with the Tools palette's background colour at full opacity.
    void FillSelectedWithBackground();
    // D, X and Q: the Tools palette's default colours, colour swap and mask mode.
    void RunToolsPaletteKey(KeyCode key);
    // The Eraser's click: back to the undo state, or painting with the background colour.
    void EraserPress(CIntPoint point, int fromUndo);
    // The Bucket (wand 0) or the Wand at a click in the view.
    void SeedFillPress(CIntPoint point, int wand);
    // The object pop-up menu over the selected object at the client point.
    void ShowObjectMenu(CIntPoint point);
    // Always 1; every id ends with the menu's target cleared.
    int OnObjectMenuCommand(int id);
    CObjectLayer* GetObjectMenuTarget() const { return m_objectMenuTarget; }

private:
    CObjectLayer* m_objectMenuTarget = nullptr;

public:


    // ---- coordinate mappings ----
    CIntPoint GetViewOrigin() const;
    CIntPoint AddViewOrigin(CIntPoint p) const { return p + GetViewOrigin(); }
    CIntPoint ViewPointToImage(CIntPoint p) const;
    CIntRect ViewRectToImage(const CIntRect& r) const;
    CIntPoint ImagePointToView(CIntPoint p) const;
    CIntRect ImageRectToView(const CIntRect& r) const;
    CRealPoint ViewPointToImageReal(CIntPoint p) const;
    CRealRect ViewRectToImageReal(const CIntRect& r) const;
    CIntPoint ImageRealPointToView(CRealPoint q) const;
    CIntRect ImageRealRectToView(const CRealRect& r) const;
    CIntPoint LevelRealPointToView(CRealPoint q) const;
    void LevelQuadToView(const CQuad& quad, CIntPoint corners[4]) const;
    CIntPoint ImagePointToRuler(CIntPoint p) const;
    CIntPoint AddRulerOrigin(CIntPoint p) const { return p + m_rulerOrigin; }
    CIntRect GetVisibleImageArea() const;
    CIntRect ObjectRectToView(const CObjectLayer* object) const;

    // ---- refresh flags ----
    void SetChannelsRefreshPending(int flag);
    void SetViewRefreshPending(int flag);
    void SetObjectsRefreshPending(int flag);
    void SetMenuRefreshPending(int flag);
    void SetDocumentRefreshPending(int flag);
    void MarkAllRefreshes(int flag);
    void RestartRenderJob();
    int IsZoomPending() const;
    void SetZoomPending(int flag);

    // ---- status and Info readout ----
    // Bounded copy (at most 255 characters); null clears it.
    void SetStatusText(const char* text);
    void UpdateInfoPalette();
    void ShowInfoAtPoint(CIntPoint point);

    // ---- queries ----
    bool HasSelectedObjectInView() const;
    CTileStateStack* GetObjectReferenceTile(CObjectLayer* object) const;

    // ---- live adjustment preview and lookup-table adjustments (live_preview.cpp) ----
    // The preview records the callback's adjustment as a new step on every selected object;
    // each update takes that step back and records it again; cancelling takes it back and
    // leaves no redo. All three do nothing for an indexed document.
    void BeginLivePreview(LivePreviewCallback callback);
    void UpdateLivePreview();
    void EndLivePreview(int cancel);
    // The tables of an adjustment dialog (the composite table first when it has one) recorded
    // on every selected object; 1 on success, 0 after reporting a failure.
    int ApplyChannelTables(const CChannelLutSet& source);
    // 1 on success (also when there is nothing to equalise), 0 when cancelled or after
    // reporting a failure. The document's edit begins only once there is a table to record.
    int EqualizeSelectedObjects();
    // Adds the selected objects' pixels into 256 counts (channel -1: grey values); 0 when an
    // object fails.
    int ComputeHistogram(long* histogram, int channel, int* cancelled);
    // How many tables an adjustment dialog shows; 0 without a selected object.
    int HasCompositeChannel() const;
    int GetAdjustmentChannelCount() const;
    long CountSelectedObjectTiles() const;
    // Inclusive tile range of the object's view level under its visible part.
    CIntRect GetObjectVisibleTileRange(CObjectLayer* object) const;

    // ---- drawing (document_paint.cpp) ----
    int PaintViewRect(const CIntRect& rect, int compute, int* budget, int interruptible,
                      int* cancelled);
    void DrawRulerMarks();
    void EraseRulerMarks();
    void UpdateRulerMarks(CIntPoint point);
    void DragRulerOrigin(CIntPoint press);
    bool IsInRulerCorner(CIntPoint point) const;
    void DrawOriginGuides(CIntPoint point);
    void DrawObjectOutlines();
    void DrawObjectFrame(CObjectLayer* object);
    void DrawStampAnchors();
    int BuildObjectOutlines();
    int BuildObjectOutline(CObjectLayer* object);
    int ResetObjectOutlines();
    int RebuildObjectOutlines();
    void DrawAllOutlinePixels();
    void DrawOutlinePixels(int phase, CObjectLayer* object);
    void XorSelectionPath();
    void DrawSelectionPathIn(const CIntRect& rect);
    void DrawImageFrame();
    void DrawStampSourceMarker(int paintMode, CObjectLayer* object, int step);
    // Takes ownership of the preview; deletes the previous one.
    void SetDragPreview(CHandleFrame* preview);
    void EndDragPreview();
    CIntRect GetOutlinedObjectsBounds() const;
    CIntRect GetSelectedObjectsBounds() const;
    CIntRect GetSelectedOutlinesBounds() const;
    void ExcludeObjectsAbove(CObjectLayer* object);

    // ---- what the paths ask of the window that shows them ----
    CIntPoint DocumentPointToView(CRealPoint p) const override { return ImageRealPointToView(p); }
    CIntRect GetContentRect() const override { return GetViewRect(); }
    CIntRect GetClientRect() const override { return GetClientArea(); }
    void BeginPathDrawing() override { BeginDraw(); }
    void EndPathDrawing() override { EndDraw(); }
    void SaveDrawState() override { PushDC(); }
    void RestoreDrawState() override { PopDC(); }
    void SetClip(const CIntRect& rect) override { IntersectClip(rect); }
    void IntersectClip(const CIntRect& rect) override { CWindow::IntersectClip(rect); }
    void ExcludeClip(const CIntRect& rect) override { CWindow::ExcludeClip(rect); }
    void DrawXorLine(CIntPoint from, CIntPoint to) override { CWindow::DrawXorLine(from, to); }
    void DrawXorRect(const CIntRect& rect) override { CWindow::DrawXorRect(rect); }
    void InvertRectAt(const CIntRect& rect) override { CWindow::InvertRectAt(rect); }
    void DrawXorEllipsePen(const CIntRect& rect, int penWidth) override
    {
        CWindow::DrawXorEllipsePen(rect, penWidth);
    }
    using CWindow::DrawXorPolyline;
    void DrawXorPolyline(const CIntPoint* points, int count) override;

    // A painting stroke is under way (the brush cursor then stays as it is).
    static void SetStrokeInProgress(int flag);
    static int IsStrokeInProgress();

    // ---- live painting (paint_stroke.cpp) ----
    // One whole live brush stroke from the press point (client coordinates) in a PaintMode:
    // polls the button, the keys, the tablet and the clock itself until the stroke is over.
    void PaintStroke(CIntPoint press, int mode);
    int StampAndTrack(CBrushNib* nib, CObjectLayer* target, int level, CStrokeSample* sample,
                      int mode, int* variant);
    // Adds a dab's rectangle (document coordinates); flushes at more than 10 dabs or a
    // diagonal over 256 pixels.
    int AddToStyleSegment(const CIntRect* rect, CObjectLayer* target, int mode);
    // Applies the brush style over the segment, composites it and shows it; empties it.
    int FlushStyleSegment(CObjectLayer* target, int mode);
    void ResetStyleSegment();
    int PrepareLiveNib();
    // XOR: drawing twice removes it.
    void DrawBrushOutline();
    void SetBrushOutlineShown(int flag) { m_brushOutlineShown = flag; }
    void SetBrushOutlineCenter(CRealPoint center) { m_brushOutlineCenter = center; }
    // The footprint in pixels of the working level; the outline is at least 4 x 4.
    void SetBrushOutlineSize(CIntPoint footprint);
    CIntRect GetStyleSegmentRect() const { return m_styleSegmentRect; }
    int GetStyleSegmentDabs() const { return m_styleSegmentDabs; }
    CRealPoint GetBrushOutlineCenter() const { return m_brushOutlineCenter; }
    CIntPoint GetBrushOutlineSize() const { return m_brushOutlineSize; }
    int IsBrushOutlineShown() const { return m_brushOutlineShown; }
    CIntRect GetBrushOutlineRect() const;

private:
    // The step's invalidations are painted at once, without a coarse preview first.
    template <class TStep>
    void PaintNow(TStep step)
    {
        m_allowCoarsePreview = 0;
        step();
        UpdateNow();
        m_allowCoarsePreview = 1;
    }
    int ViewLevel() const;
    CIntPoint ZoomedImageSize() const;
    void SetBothScrollBars();

    CImageDocument* m_document;
    int m_zoom;
    int m_initialZoom;
    CIntPoint m_scrollPos;
    CIntPoint m_scrollRange;
    CIntPoint m_pageSize;
    int m_outlinePhase;
    int m_scrolling;
    CIntPoint m_rulerMarkPos;
    CIntPoint m_rulerOrigin;
    char m_statusText[STATUS_TEXT_SIZE];
    int m_hasStatusText;
    int m_allowCoarsePreview;
    CHandleFrame* m_dragPreview;
    CRefreshQueue* m_refreshQueue;
    CRenderJob* m_renderJob;
    LivePreviewCallback m_livePreviewCallback;
    int m_success;
    CRealRect m_pendingArea;
    int m_hasPendingArea = 0;
    CIntRect m_styleSegmentRect;
    int m_styleSegmentDabs = 0;
    CRealPoint m_brushOutlineCenter;
    CIntPoint m_brushOutlineSize;
    int m_brushOutlineShown = 0;
};
