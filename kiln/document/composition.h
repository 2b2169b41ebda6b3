// CComposition: the content of one image document. It holds the ordered objects (index 0 the
// bottom), the composite image they are blended into, the named paths, the colour table of an
// indexed document, resolution and units, the level shown and the brush nib. It never blends
// pixels itself: every change marks rectangles in the composite's levels, and the render passes
// re-composite the marked tiles later.
#pragma once

#include "kiln/document/path_list.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/foundation/service_slot.h"

#include <cstdint>
#include <vector>

class CBrushNib;
class CColorTable;
class CGradient;
class CFilterRunRecord;
class CObjectLayer;
class CPathCollection;
class IProgress;

// The objects of a composition, a copy list or the object clipboard. Destroying the list
// deletes nothing; RemoveAll(true) deletes the objects.
class CObjectList : public CPointerList
{
public:
    CObjectLayer* GetObjectAt(int i) const { return static_cast<CObjectLayer*>(GetAt(i)); }
};

// What a document asks of the application object: the brush nib made from the application's
// current brush (the painting engine), and the BiLinear preference of transforms.
class IDocumentApplication
{
public:
    virtual CBrushNib* MakeBrushNib(int kilnMode) = 0;
    // 0 while the painting engine that makes the nibs is not there: a composition then keeps
    // none, which is no failure.
    virtual int MakesBrushNibs() = 0;
    virtual void DeleteBrushNib(CBrushNib* nib) = 0;
    virtual int GetBilinear() = 0;
    // A click on the canvas selects objects.
    virtual int GetObjectSelection() = 0;
    // The UndoLevels preference; new objects get one more.
    virtual int GetUndoLevels() = 0;

protected:
    ~IDocumentApplication() = default;
};

extern CServiceSlot<IDocumentApplication> g_documentApplicationService;

class CComposition;
// Every object's level 0 computed from its history and detached from its source file.
int ConvertToDirectMode(CComposition* composition, int* cancelled);

class CComposition
{
public:
    // Takes ownership of the colour table (may be null). When the composite image cannot be
    // made, GetCompositeImage() is null and the caller deletes the composition.
    CComposition(int width, int height, int documentUnit, double resolution, int resolutionUnit,
                 int colorMode, const CColor& background, int kilnMode, CColorTable* colorTable);
    ~CComposition();
    CComposition(const CComposition&) = delete;
    CComposition& operator=(const CComposition&) = delete;

    // The nib for the present mode in place of the old one; 0 when it cannot be made.
    int RebuildBrushNib();

    // --- accessors ---
    int IsKilnMode() const { return m_kilnMode; }
    int GetLevelCount() const;
    int GetDocumentUnit() const { return m_documentUnit; }
    double GetResolution() const { return m_resolution; }
    int GetResolutionUnit() const { return m_resolutionUnit; }
    int GetColorMode() const;
    CColorTable* GetColorTable() const { return m_colorTable; }
    int GetMatteIndex() const;
    int GetSwatchesShowColorTable() const { return m_swatchesShowColorTable; }
    CObjectLayer* GetCompositeImage() const { return m_compositeImage; }
    int GetMaskMode() const { return m_maskMode; }
    CPathList* GetPathList() { return &m_pathList; }
    const CPathList* GetPathList() const { return &m_pathList; }
    int GetCurrentPathIndex() const { return m_currentPath; }
    CPathCollection* GetCurrentPathEntry() const;
    int GetClippingPathIndex() const { return m_clippingPath; }
    CPathCollection* GetClippingPath() const;
    CObjectList* GetObjectList() const { return m_objects; }
    int GetObjectCount() const;
    // Null outside 0 .. count - 1.
    CObjectLayer* GetObject(int i) const;
    int GetViewLevel() const { return m_viewLevel; }
    int GetFitLevel() const { return m_fitLevel; }
    int GetViewLevelWidth() const;
    int GetViewLevelHeight() const;
    CIntRect GetViewLevelRect() const;
    CIntPoint GetViewLevelSize() const;
    CColor GetBackgroundColor() const { return m_backgroundColor; }
    int GetTransformOutlines() const { return m_transformOutlines; }
    CBrushNib* GetBrushNib() const { return m_brushNib; }
    CIntPoint PointToViewLevel(CIntPoint point, int level) const;

    // --- setters ---
    void SetMaskMode(int mode) { m_maskMode = mode; }
    void SetResolution(double resolution) { m_resolution = resolution; }
    void SetResolutionUnit(int unit) { m_resolutionUnit = unit; }
    void SetDocumentUnit(int unit) { m_documentUnit = unit; }
    void SetKilnMode(int flag) { m_kilnMode = flag ? 1 : 0; }
    void SetCurrentPathIndex(int index) { m_currentPath = index; }
    void SetClippingPathIndex(int index) { m_clippingPath = index; }
    void SetSwatchesShowColorTable(int flag) { m_swatchesShowColorTable = flag; }
    void SetViewLevelRaw(int level);
    void SetFitLevel(int level);
    // Neither deletes what it replaces.
    void SetCompositeImage(CObjectLayer* composite) { m_compositeImage = composite; }
    void SetObjectList(CObjectList* list) { m_objects = list; }
    // Takes ownership of the table; the old one is deleted.
    void SetColorTable(CColorTable* table);
    void SyncBackgroundToVoidIndex();
    int SetColorMode(int colorMode);
    void SetViewLevel(int level);
    // Insert: the collection is inserted at the index and owned by the list. Otherwise the
    // collection at the index becomes a copy of it and the caller keeps it.
    int PutPath(int index, CPathCollection* collection, int insert);
    void SetTransformOutlines(int flag);
    void SetAllSelected(int flag);
    int MarkObjectsModified(int flag);
    // Every object's tile stamps become its count stamps, and the composite's changed-tile
    // maps are kept in its second maps, so that later work counts only what comes after.
    void SnapshotTileState();
    int SetUndoLimitOfAllObjects(int depth);
    int SetUndoCountOfAllObjects(int count);

    // --- objects ---
    // Takes ownership of the object when it returns 1; on 0 the object stays the caller's.
    int AddObject(CObjectLayer* object, CIntPoint position);
    int AddObjectAsIs(CObjectLayer* object);
    // The objects of the list become the composition's (the list is emptied).
    int AddObjectList(CObjectList* list);
    // The selected objects leave the composition and belong to the caller.
    void DetachSelectedObjects();
    int CutSelectedObjects(CObjectList* list);
    int SelectAllObjects();
    int DeselectAllObjects();

    // --- selection queries ---
    int CountSelectedObjects() const;
    int CountSelectedLockedObjects() const;
    CObjectLayer* GetTopSelectedObject() const;
    int AnySelectedHasMask() const;
    int AnySelectedMaskInRect(const CIntRect& rect) const;
    int AnySelectedChangedSinceCheckpoint() const;
    int CanUndoSelected() const;
    int CanRedoSelected() const;
    CObjectLayer* FindObjectWithAnchorA() const;
    int IsModified() const;
    int CountObjectsUsingOpenFile(int openFileId) const;

    // --- hit tests (points at the view level; bounds include their far edges) ---
    CObjectLayer* HitTestObject(CIntPoint point) const;
    CObjectLayer* HitTestSelectedObject(CIntPoint point) const;
    CObjectLayer* GetTopVisibleObjectAt(CIntPoint point) const;
    // The eyedropper's three colours at a point of the view level: the composite's, that of the
    // topmost visible object under the point (black of the document's mode without one) and
    // the older colour of the last one read. 1 when either read succeeded; no object under the
    // point counts as read.
    int SampleColorAt(CIntPoint point, CColor* composite, CColor* object, CColor* older,
                      int sampleSize) const;
    // The topmost selected, visible, unlocked object with a corner handle of its outline
    // (document bounds at the view level) under the point; *corner the last such corner 0..3.
    CObjectLayer* HitTestCornerHandle(CIntPoint point, int* corner) const;

    // --- recording on the selected objects ---
    // 1 only when every selected object took its checkpoint; each is marked modified anyway.
    int CheckpointSelectedObjects(int share);

    // --- marking ---
    // Marks the object's bounds in the composite's levels; alsoComposite marks the composite
    // maps as well as the update maps.
    void UpdateCompositeForObject(CObjectLayer* object, int alsoComposite);
    void UpdateCompositeRect(const CIntRect& level0Rect, int alsoComposite);

    // --- whole-image changes: all objects change, or none ---
    int ResizeImage(CIntPoint size, int scaleObjects);
    // Direct mode: every object made again from its untransformed pixels; the backups of the
    // previous levels are appended to undoList, in object order, and belong to its owner. A
    // failure or a stop puts every object back and empties the list.
    int ResizeImageWithUndo(CIntPoint size, int scaleObjects, IProgress* progress,
                            CObjectList* undoList, int* cancelled);
    int RotateImage90(int clockwise);
    int RebuildCompositeImage();
    // A checkpoint and a recorded conversion on every object; on a failure the objects keep
    // their histories as they were and the composite its mode.
    int ConvertColorMode(int colorMode);
    // Object i written as an LRG file at targets[i] (one per object, in order) and replaced by a
    // Kiln-mode object over that file, named after its file name. On success *oldList receives
    // the previous objects, which the caller then owns; on a failure or a stop the composition
    // is unchanged and no target file was replaced.
    int ConvertToKilnMode(CObjectList** oldList, const char* const* targets, int* cancelled);
    // The composite at the new size, every object moved by the offset at level 0.
    int ResizeCanvas(CIntPoint size, CIntPoint offset);

    // --- recording on the selected objects; each stops at the first failure ---
    int ApplyToSelectedObjects(int id, const std::int32_t* values, int count);
    int RecordOnSelectedObjects(int id, const void* data, int length);
    // Every selected object strokes the current path collection (1 at once when there is none),
    // or the segment between two document points at the view level, with the current brush.
    // Stops at the first failing object; the strokes recorded before it stay.
    int StrokePathOnSelected();
    int StrokeLineOnSelected(CRealPoint from, CRealPoint to);
    // Every selected object records the gradient between two document points at the view level.
    int ApplyGradientToSelected(CRealPoint start, CRealPoint end, const CGradient& gradient,
                                int mapFlag);
    // Every selected object records the plug-in filter run (CObjectLayer::RecordPluginFilter).
    int RunPlugInFilterOnSelected(int category, int filterIndex, const CFilterRunRecord& record);
    int RedoSelectedObjects();
    void DiscardRedoOfAllObjects();
    int FlipSelectedHorizontal(int interpolate);
    int FlipSelectedVertical(int interpolate);
    void DiscardLevelTiles(int level);

    // --- marks and counts ---
    void UpdateCompositeForAllObjects(int alsoComposite);
    void UpdateCompositeForMaskedObjects(int alsoComposite);
    void MarkCompositeDirty();
    void MarkCompositeRectDirty(const CIntRect& rect, int alsoComposite);
    void ResetCompositeLevel();
    void ResetCompositeOutside(const CIntRect& rect);
    long CountSelectedTiles() const;
    long CountAllTiles() const;
    long GetCompositeTileCount(int level) const;

    // --- the selected objects' masks, undo, Untransform, selection by a click, Drop ---
    int SelectAllInSelected();
    int SelectColorRangeInSelected(const std::uint8_t* record);
    int FeatherSelected(int radius);
    int InvertMaskOfSelected();
    int RemoveMaskOfSelected();
    // Nothing happens without a current path collection.
    int MaskSelectedFromPath(int mode);
    int ChannelToMaskOfTop(int channel, int mode);
    int MaskToChannelOfTop(int channel);
    int UndoSelectedObjects();
    // Each object keeps its centre.
    int UntransformSelected();
    // 1 when a visible object lies under the point at the view level.
    int SelectObjectAt(CIntPoint point, int extend);
    // Direct mode: each selected object is composited into the unselected object below it that
    // it overlaps and leaves the composition; the caller's undo record takes the dropped
    // objects. On a failure or stop the targets are undone.
    int DropObjects(int* cancelled);

    // --- alignment, stacking and moves of the selected objects ---
    void AlignLeft();
    void AlignRight();
    void AlignTop();
    void AlignBottom();
    void AlignCenter();
    void CenterToPage();
    void BringToFront();
    void MoveForward();
    void MoveBackward();
    void SendToBack();
    // The selected objects go directly below the object at the index; an index naming no
    // object moves nothing.
    void MoveSelectedBelowObject(int index);
    // Offsets at the view level.
    void MoveSelectedObjects(CIntPoint offset);
    void MoveSelectedUnlocked(CIntPoint offset);

    // --- render passes and compositing ---
    // Every visible object enters full-resolution replay; on a failure the objects already
    // begun leave it again.
    int BeginRenderPass();
    int EndRenderPass();
    // The stale tiles of a rectangle at a level, inside a render pass.
    int RenderRect(const CIntRect& rect, int level, int* cancelled);
    // The stale tiles of a rectangle at the view level; budget -1 (or null) unlimited, else the
    // tiles still allowed. objects null: the composition's own.
    int RecompositeRect(const CIntRect& rect, int pollCancel, int* cancelled,
                        const CObjectList* objects, int* budget);
    int CompositeViewRectNow(const CIntRect& rect);
    // A band of the composite at the view level drawn into a DIB by the display renderer, in the
    // document's colour mode and colour table over its background colour; origin is a point
    // of the view level zoomed by zoom. 0 on failure.
    int RenderViewToDib(std::uint8_t* bits, int stride, CIntPoint size, CIntPoint screenPoint,
                        CIntPoint origin, int zoom, int paletteFlag, int skipFlag);
    int RecompositeLevel(int level, int* cancelled);
    // Every visible object's records replayed over every tile of the level, record by record
    // on the tile-pass pool, so that compositing the level after it replays nothing.
    int ReplayObjectsAtLevel(int level, int* cancelled);
    int CompositeLevelRow(int level, int row, int* cancelled, int keepObjectTiles);
    int CompositeLevelRowSpan(int level, int row, int first, int last, int* cancelled,
                              int keepObjectTiles);
    int UpdateSelectedObjects();
    int UpdateAllObjects();
    // After ConvertToDirectMode: every object is replaced by a one-level Direct-mode object
    // holding its computed level 0, and the composition leaves Kiln mode. *oldList receives
    // the previous objects (the caller owns the list and them, for undo).
    int SwitchToDirectObjects(CObjectList** oldList);

    // Tiles of 16 KB a render of the level needs (the visible objects' replays summed) and
    // holds (the composite level's planes); 0 when an object's estimate fails.
    int EstimateLevelRender(int level, std::int64_t* renderTiles, std::int64_t* outputTiles) const;
    // As EstimateLevelRender with one object replayed at a time: the output plus the largest.
    int EstimateLevelRenderPeak(int level, std::int64_t* renderTiles,
                                std::int64_t* outputTiles) const;
    // Level 0 as EstimateLevelRender, and the output of all seven levels of an LRG file.
    int EstimateFullRender(std::int64_t* renderTiles, std::int64_t* outputTiles) const;

    // The PXD writer's progress total.
    int GetPxdProgressTotal() const;

    // --- indexed colour, Direct mode; progress may be null ---
    // A stop (*cancelled) or a failure leaves mode and table; the objects already converted
    // keep their records for the document's undo.
    int ConvertToIndexed(IProgress* progress, int* cancelled);
    // Takes ownership of the table when it returns 1 with *cancelled clear; otherwise the
    // table stays the caller's.
    int ConvertToIndexedWithTable(CColorTable* table, IProgress* progress, int* cancelled);
    // The colour table stays.
    int ConvertFromIndexed(int targetMode, IProgress* progress, int* cancelled);

    // --- new objects from the masked areas of the selected objects ---
    // Direct mode: one object per masked selected object, appended to the list (the caller
    // owns them) at the position of the pixels it holds; all or none. 0 when the swap space
    // is refused.
    int CopyMaskedAreas(CObjectList* list, IProgress* progress, int* cancelled);
    // Kiln mode: objects linked to copies of the sources, for masks inside the rectangle at
    // the view level; the caller owns and places them.
    int CopyMaskedAreasLinked(CObjectList* list, const CIntRect& rect, int* cancelled);
    // Direct mode: the masks of the selected objects are copied into the drop targets.
    int DropSelection(int* cancelled);
    // Each masked selected object meeting the rectangle gives its selection to a new Kiln
    // object linked to a clone; the source's mask goes only once the new object is in.
    int FloatSelectionKiln(const CIntRect& rect, int* cancelled);
    int FloatSelectionDirect(IProgress* progress, int* cancelled);

private:
    struct CMaskedCopy;
    int MakeMaskedCopies(std::vector<CMaskedCopy>* copies, IProgress* progress, int* cancelled,
                         int* refused, int twoPasses);
    static void DeleteCopies(std::vector<CMaskedCopy>& copies);
    long long SumObjectTiles() const;
    int TakeObject(CObjectLayer* object);
    int UpdateObjects(int selectedOnly);
    int GetTransformInterpolation() const;
    template <class TPlace>
    int TransformAllObjects(const CMatrix2x2& m, TPlace place);
    template <class TRecord>
    int RecordOnSelected(TRecord record);
    int FlipSelected(int horizontal, int interpolate);
    template <class TRecord>
    int MaskOnSelected(int needsMask, TRecord record);
    CObjectLayer* FindDropTarget(int i) const;
    // Marks and lists the drop targets of the selected objects (with a mask when maskedOnly);
    // the tiles the drops will cover.
    long long GatherDropTargets(int maskedOnly, std::vector<CObjectLayer*>* targets);
    enum AlignKind
    {
        ALIGN_LEFT,
        ALIGN_RIGHT,
        ALIGN_TOP,
        ALIGN_BOTTOM,
        ALIGN_CENTER,
        ALIGN_PAGE_CENTER
    };
    enum StackKind
    {
        STACK_FRONT,
        STACK_FORWARD,
        STACK_BACKWARD,
        STACK_BACK
    };
    void Align(int kind);
    void Restack(int kind);
    void MoveObjectMarked(CObjectLayer* object, CIntPoint offset, int level);
    CObjectLayer* MakeComposite(int width, int height, int colorMode) const;
    void InstallComposite(CObjectLayer* composite);
    CIntRect ObjectBoundsAtView(const CObjectLayer* object) const;

    int m_kilnMode;
    int m_documentUnit;
    int m_resolutionUnit;
    double m_resolution;
    CColorTable* m_colorTable;
    int m_swatchesShowColorTable;
    CObjectLayer* m_compositeImage;
    int m_maskMode;
    CPathList m_pathList;
    int m_currentPath;
    int m_clippingPath;
    CObjectList* m_objects;
    int m_viewLevel;
    int m_fitLevel;
    CColor m_backgroundColor;
    int m_transformOutlines;
    int m_objectNameCounter;
    CBrushNib* m_brushNib;

    // A nib for the mode, made before a mode switch so that a failure leaves the switch
    // undone; 1 with *nib (null when no nibs are made), 0 when it cannot be made.
    static int MakeBrushNibFor(int kilnMode, CBrushNib** nib);
    void ReplaceBrushNib(CBrushNib* nib);
};

// A composition of the object's size, mode and resolution holding the object at (0, 0), selected
// as the caller left it: what opening an image file gives. Takes ownership of the object and of
// the colour table; on failure both are deleted, a system error is reported and the result is
// null.
CComposition* MakeCompositionForObject(CObjectLayer* object, int colorMode, double resolution,
                                       int resolutionUnit, int kilnMode, CColorTable* colorTable);
