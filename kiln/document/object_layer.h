// CObjectLayer: kiln's image object, used for a composition's composite image and for every
// object (layer) in it. It owns a pyramid of resolution levels, its recorded history with the
// tables the records refer to, its attributes, a pending transform with an untransformed copy,
// and the stroke state that stroke records write and read while they replay. Pixels are never
// written directly: every change is recorded, and tiles are brought up to date on demand by
// replaying the records after each tile's stamp.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/foundation/service_slot.h"
#include "kiln/operations/history_object.h"
#include "kiln/operations/stroke_operations.h"

#include <cstdint>
#include <string>

class CColorTable;
class CFilterRunRecord;
class CLookupTableStore;
class CLrgChannelRecord;
class CObjectBrushTable;
class COperationJournal;
class CPathCollection;
class CPathList;
class CPointBuffer;
class CPolygon;
class CPxdRecord;
struct CLiveDabRecord;
class CStringItem;
class CTextBlock;
class CThumbnail;
class CGradient;
class CTileStateStack;
class CTiledImage;

constexpr int KILN_LEVEL_COUNT = 7;
constexpr int OBJECT_NAME_CHARS = 256;
constexpr int TEXTURE_NAME_BYTES = 60;
constexpr int TEXTURE_RECORD_BYTES = 62;
constexpr int FILE_FORMAT_LRG = 4;
constexpr int SOURCE_PATH_BUFFER = 260;

// The current canvas tool (ToolId) of the application shell: an object shows its untransformed
// rectangle under most tools.
class ICurrentTool
{
public:
    virtual int GetCurrentTool() = 0;

protected:
    ~ICurrentTool() = default;
};

extern CServiceSlot<ICurrentTool> g_currentToolService;

// The object's member lists: they delete nothing themselves; the object deletes their items.
class CPolygonList : public CPointerList
{
public:
    ~CPolygonList() override;
};

class CFilterRunList : public CPointerList
{
public:
    ~CFilterRunList() override;
};

class CTextureNameList : public CPointerList
{
public:
    ~CTextureNameList() override;
};

class CObjectLayer final : public CBaseObject, public IHistoryObject, public IStrokeObject
{
public:
    CObjectLayer(int width, int height, int colorMode, const CColor& background, int channelCount,
                 int undoDepth, int kilnMode);
    ~CObjectLayer() override;
    CObjectLayer(const CObjectLayer&) = delete;
    CObjectLayer& operator=(const CObjectLayer&) = delete;

    int IsValid() const { return m_valid ? 1 : 0; }

    // --- levels ---
    int BuildLevels(int width, int height, int channelCount, int colorMode, const CColor& fill,
                    int undoDepth, int levelCount);
    // Levels 1 .. n - 1 made from level 0 by 2 x 2 reduction; *progressLevel (when given) is
    // the level being built.
    int BuildReducedLevels(int interruptible, int* cancelled, int* progressLevel);
    void DeleteLevels();
    // The history goes and every tile's current state becomes its state before any record;
    // the undo and redo states the tiles hold stay.
    void ReleaseAll();
    // The history goes and every tile's current state becomes its state before any record,
    // so that pixels computed through a link stay once the link is gone.
    void KeepTilesAsStartingState();
    void DeleteUndoCopy();
    int InitLevelTileMaps();
    int AllocLevelRecordTables();
    void FreeLevelRecordTables();

    int GetLevelCount() const override { return m_kilnMode ? KILN_LEVEL_COUNT : 1; }
    // No bound check: 0 <= i < GetLevelCount() is the caller's duty.
    CTiledImage* GetLevel(int i) const override { return m_levels[i]; }
    CTiledImage* GetLevel0() const { return m_levels[0]; }
    int IsKilnMode() const { return m_kilnMode; }
    CIntPoint GetSize() const;
    CIntPoint GetLevelSize(int i) const;
    int GetLevel0Width() const { return GetSize().x; }
    int GetLevel0Height() const { return GetSize().y; }
    CIntPoint GetUntransformedLevelSize(int i) const;
    CIntRect GetLocalRect() const;
    CIntRect GetLocalRectAtLevel(int i) const;
    long GetLevel0TileCount() const;
    long GetTotalTileCount() const;
    long GetExistingTileCount() const;
    long SizeOfLevelsAbove(int n) const;
    CIntPoint TilePositionOfIndex(long n) const;
    int PickLevelForSize(int width, int height) const;
    CTileStateStack* FindMostAdvancedTileStack() const;
    void DiscardLevelTiles(int n);
    void DiscardLevelsAbove(int n);
    int HasMask(int level) const;
    int IsMaskedAt(int level, CIntPoint pixel) const;

    // --- coordinates (n is the pyramid level) ---
    static CRealPoint ScalePointToLevel(CRealPoint p, int n);
    static CRealPoint ScalePointFromLevel(CRealPoint p, int n);
    static CIntPoint ScaleIntPointToLevel(CIntPoint p, int n);
    static CIntPoint ScaleIntPointFromLevel(CIntPoint p, int n);
    static CRealRect ScaleRectToLevel(const CRealRect& r, int n);
    static CRealRect ScaleRectFromLevel(const CRealRect& r, int n);
    static CIntRect ScaleIntRectToLevel(const CIntRect& r, int n);
    static CIntRect ScaleIntRectFromLevel(const CIntRect& r, int n);
    CIntPoint DocumentToLocal(CIntPoint p, int n) const;
    CIntRect RectDocumentToLocal(const CIntRect& r, int n) const;
    CIntPoint LocalToDocument(CIntPoint p, int n) const;
    CIntRect RectLocalToDocument(const CIntRect& r, int n) const;
    bool ContainsPoint(CIntPoint p, int n) const;
    // The colour of a document point at level n from its tile's current state, and into
    // `older` the state one undo step back (the current colour when there is none); sampleSize
    // and the table as the level's colour read takes them. 1 without reading when the point's
    // tile lies outside the level's grid.
    int ReadColorAt(CIntPoint p, int n, CColor* color, CColor* older, int sampleSize,
                    const CColorTable* colorTable) const;
    CQuad GetDocumentBounds(int n) const;
    CQuad GetOutline() const { return m_outline; }
    void SetOutline(const CQuad& q) { m_outline = q; }

    virtual CIntPoint GetPositionAtLevel(int level) const;
    virtual CIntPoint GetLevelExtent(int level) const;
    virtual CIntRect GetBoundsAtLevel(int level) const;
    virtual void MoveByAtLevel(CIntPoint delta, int level);
    virtual void SetPositionAtLevel(CIntPoint point, int level);

    // --- the mask outline ---
    int BuildMaskOutline(int level, const CIntRect& rect);
    CPointBuffer* GetMaskOutlinePoints() const { return m_maskOutline; }
    void ClearMaskOutline();
    CIntRect GetMaskOutlineBounds() const { return m_maskOutlineBounds; }
    int GetMaskBounds(CIntRect* rect, int* channelCount, int level, IProgress* progress,
                      int* cancelled);
    int GetUpdatedMaskBounds(const CIntRect& rect, int level, CIntRect* bounds);

    // --- attributes ---
    int IsSelected() const { return m_selected; }
    int SetSelected(int flag)
    {
        m_selected = flag;
        return flag;
    }
    int IsLocked() const { return m_locked; }
    void SetLocked(int flag) { m_locked = flag; }
    int IsVisible() const { return m_visible; }
    void SetVisible(int flag) { m_visible = flag; }
    std::uint8_t GetOpacity() const { return m_opacity; }
    void SetOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    int GetBlendMode() const { return m_blendMode; }
    void SetBlendMode(int mode) { m_blendMode = mode; }
    CIntPoint GetPosition() const { return m_position; }
    // The buffer holds OBJECT_NAME_CHARS + 1 bytes.
    void GetName(char* buffer) const;
    int SetName(const char* text);
    int GetColorMode() const { return m_colorMode; }
    int GetChannelCount() const { return m_channelCount; }
    int GetUndoDepth() const { return m_undoDepth; }
    CColor GetBackground() const { return m_background; }
    CColor GetBackgroundInMode(int mode) const;
    int IsModified() const { return m_modified; }
    void SetModified(int flag) { m_modified = flag; }
    int GetConversionMark() const { return m_conversionMark; }
    void SetConversionMark(int flag) { m_conversionMark = flag; }
    // At most size - 1 characters and a NUL; an empty text when there is no source file.
    void GetSourcePath(char* buffer, int size = SOURCE_PATH_BUFFER) const;
    // The whole path, for naming the file rather than showing it.
    std::string GetSourcePath() const { return m_sourcePath ? m_sourcePath : ""; }
    int GetSourceFormat() const { return m_sourceFormat; }
    // The source file's handle in the open-file registry; NO_FILE for none.
    int GetOpenFileId() const { return m_openFileId; }
    int GetSourceOption() const { return m_sourceOption; }
    int GetSourceRowCount() const { return m_sourceRowCount; }
    int GetInterpolation() const { return m_interpolate; }
    CTextBlock* GetTextBlock() const { return m_textBlock; }
    // Takes ownership of the block; the one it replaces stays the caller's.
    void SetTextBlock(CTextBlock* block);
    void SetFillSource(int flag);
    int GetFillSource() const { return m_fillSource; }
    // Takes ownership of the record; the one it replaces stays the caller's.
    void SetLrgChannels(CLrgChannelRecord* record);
    CMatrix2x2 GetTransform() const { return m_transform; }
    void SetTransform(const CMatrix2x2& m) { m_transform = m; }
    void SaveTransform() { m_savedTransform = m_transform; }
    CMatrix2x2 GetSavedTransform() const { return m_savedTransform; }
    CObjectLayer* GetUntransformedCopy() const { return m_untransformed; }
    CObjectLayer* GetUndoCopy() const { return m_undoCopy; }
    // Not owned: the destructor leaves it; DeleteUndoCopy deletes it.
    void SetUndoCopy(CObjectLayer* object) { m_undoCopy = object; }
    CObjectLayer* GetLinkedObject() const { return m_linked; }
    CIntPoint GetLinkedOffset() const { return m_linkedOffset; }
    // Takes ownership of the object (the destructor deletes it). The one it replaces is not
    // deleted, so null unlinks an object the caller keeps.
    void SetLinkedObject(CObjectLayer* object, CIntPoint offset);
    void StoreSizeForNewImage() const;

    void SetAnchorA(CIntPoint p, int n);
    void SetAnchorB(CIntPoint p, int n);
    void SetHasAnchorA(int flag)
    {
        m_hasAnchorA = flag;
        m_hasAnchorB = 0;
    }
    void SetHasAnchorB(int flag) { m_hasAnchorB = flag; }
    int HasAnchorA() const { return m_hasAnchorA; }
    int HasAnchorB() const { return m_hasAnchorB; }
    CIntPoint GetAnchorAAtLevel(int n) const;
    CIntPoint GetAnchorBAtLevel(int n) const;

    // Stroke state, written and read by the stroke records while they replay.
    int GetStrokeTexture() const { return m_strokeTexture; }
    void SetStrokeTexture(int v) { m_strokeTexture = v; }
    int GetStrokeBrushIndex() const { return m_strokeBrushIndex; }
    void SetStrokeBrushIndex(int v) { m_strokeBrushIndex = v; }
    int GetStrokeAux() const { return m_strokeAux; }
    void SetStrokeAux(int v) { m_strokeAux = v; }
    void GetStrokeColor(std::uint8_t* bytes) const;
    void SetStrokeColor(const std::uint8_t* bytes);
    std::uint8_t GetStrokeVariation() const { return m_strokeVariation; }
    void SetStrokeVariation(std::uint8_t v) { m_strokeVariation = v; }
    int GetStrokeTarget() const { return m_strokeTarget; }
    void SetStrokeTarget(int v) { m_strokeTarget = v; }
    int GetStrokeScalar() const { return m_strokeScalar; }
    void SetStrokeScalar(int v) { m_strokeScalar = v; }
    CIntPoint GetStrokeOrigin() const { return m_strokeOrigin; }
    void SetStrokeOrigin(CIntPoint p) { m_strokeOrigin = p; }
    // The 60 name bytes, then the 16-bit parameter (62 bytes).
    void GetTexture(std::uint8_t* record) const;
    void SetTexture(const std::uint8_t* record) override;
    // A live mask-brush stroke's settings travel in the same 62 bytes of the set-texture
    // record, so the replay reads them back here.
    void GetMaskBrushSettings(std::uint8_t* record) const { GetTexture(record); }
    void SetMaskBrushSettings(const std::uint8_t* record) { SetTexture(record); }

    // The stroke state as the stroke operations set and read it while they replay.
    void SetTextureSelector(std::int32_t selector) override { m_strokeTexture = selector; }
    std::int32_t GetTextureSelector() const override { return m_strokeTexture; }
    void SetBrushIndex(std::int16_t index) override { m_strokeBrushIndex = index; }
    std::int16_t GetBrushIndex() const override
    {
        return static_cast<std::int16_t>(m_strokeBrushIndex);
    }
    void SetStrokeKind(std::int32_t kind) override { m_strokeAux = kind; }
    std::int32_t GetStrokeKind() const override { return m_strokeAux; }
    void SetPaintColor(const CColor& color) override;
    CColor GetPaintColor() const override;
    void SetStrokeMode(std::int32_t mode) override { m_strokeTarget = mode; }
    std::int32_t GetStrokeMode() const override { return m_strokeTarget; }
    void SetVariationFlags(std::uint8_t flags) override { m_strokeVariation = flags; }
    std::uint8_t GetVariationFlags() const override { return m_strokeVariation; }
    void SetSampleColor(std::int32_t flag) override { m_strokeScalar = flag; }
    std::int32_t GetSampleColor() const override { return m_strokeScalar; }
    void SetCloneOffset(CIntPoint offset) override { m_strokeOrigin = offset; }
    CIntPoint GetCloneOffset() const override { return m_strokeOrigin; }
    CBrushNib* GetStrokeBrush(int index) const override;
    int RecordStrokeStep(int historyIndex, const std::uint8_t* bytes, int length) override
    {
        return RewriteRecordData(historyIndex, bytes, length);
    }

    // --- attribute snapshot (the document undo) ---
    void SnapshotAttributes();
    void SnapshotPosition() { m_savedPosition = m_position; }
    void SwapWithSnapshot();
    int AttributesChangedSinceSnapshot() const;
    CIntPoint GetSavedPosition() const { return m_savedPosition; }

    // --- member tables ---
    COperationJournal* GetJournal() const { return m_journal; }
    CObjectBrushTable* GetBrushTable() const { return m_brushTable; }
    CLookupTableStore* GetLookupTables() const override { return m_lookupTables; }
    CPathList* GetPathList() const { return m_paths; }
    CFilterRunList* GetFilterRuns() const { return m_filterRuns; }
    CTextureNameList* GetTextureNames() const { return m_textureNames; }
    CStringItem* GetTextureNameAt(int i) const;
    CPolygon* GetPolygonAt(int i) const override;
    // Takes ownership of the polygon when the result (its index) is >= 0; on -1 it stays the
    // caller's.
    int AddPolygon(CPolygon* polygon);
    CThumbnail* GetThumbnail() const { return m_thumbnail; }
    int CountOpenFileUsers(int id) const;

    void SaveChangedTileMaps();
    void SwapLevelsWith(CObjectLayer* other);
    void SwapTransformWith(CObjectLayer* other);

    // --- recording ---
    // The one entry for appending a record. A record whose operation cannot run here (no
    // operation for its id in this build, or parameters it can never execute) is refused.
    int RecordOperation(int id, const void* data, int length);
    // id >= 0: count int32 values; a negative id expands its compound operation (0 when the
    // compound table has no such id).
    int RecordOperationInts(int id, const std::int32_t* values, int count) override;
    int RecordInts(int id);
    int RecordInts(int id, int v0);
    int RecordInts(int id, int v0, int v1);
    int RecordInts(int id, int v0, int v1, int v2);
    int RecordInts(int id, int v0, int v1, int v2, int v3);
    int RecordInts(int id, int v0, int v1, int v2, int v3, int v4);
    int RecordInts(int id, int v0, int v1, int v2, int v3, int v4, int v5);
    int RecordCheckpoint(int share);
    int Undo();
    int Redo();
    int DropLastStep();
    int DiscardRedo() override;
    int SetUndoLimit(int depth);
    int RewriteRecordData(int index, const void* data, int length);
    int RecordModeConversion(int targetMode, int sourceMode);
    int RecordSetChannelBit0(int channel, int on);
    int RecordSetChannelBit1(int channel, int on);
    int RecordSetChannelSelected(int channel, int on);
    int RecordSetChannelBit3(int channel, int on);
    int RecordSetChannelBit4(int channel, int on);
    int RecordSetChannelBit5(int channel, int on);
    // One int32 per channel of the object's colour mode follows the channel index.
    int RecordChannelColor(int channel, const CColor& color);
    int RecordChannelFlag(int channel, int flag);
    int RecordAddChannel(int fillValue);
    int RecordRemoveChannel(int channel);

    // --- brushed strokes ---
    // One OP_STROKE record of a live dab: its position, and the colour, size variant,
    // concentration and blackness its variation flags (bits 1, 2, 4, 8) carry.
    int RecordStrokeDab(const CLiveDabRecord& dab);
    // The gradient fill (or, with mapFlag, the gradient map) between two document points at the
    // level, its colours as lookup tables of the colour mode; checkpoints first.
    int RecordGradient(CRealPoint start, CRealPoint end, const CGradient& gradient, int colorMode,
                       int level, int mapFlag);
    // A plug-in filter run: a copy of the run record joins the filter-run list and operation
    // 13 is recorded with the copy's index and the entry's category and menu names from the
    // filter registry. No checkpoint; the caller records one first. 0, with the list as it
    // was, when the entry is unknown or the copy or the record cannot be made.
    int RecordPluginFilter(int category, int filterIndex, const CFilterRunRecord& record);
    // A stroke with the application's current brush along every path of the collection
    // (document coordinates), or along the segment between two object points at the level:
    // a checkpoint, the set-up record, one OP_DYNAMIC_STROKE per dab and OP_NONE. The colour
    // table (may be null) gives an indexed line its nearest index.
    int StrokePaths(CPathCollection* paths, int colorMode, int level, int maskMode);
    int StrokeLine(CRealPoint from, CRealPoint to, int colorMode, int level, int maskMode,
                   const CColorTable* colorTable);

    // --- history queries ---
    int GetHistoryStep() const;
    int GetUndoCount() const { return m_undoCount; }
    void SetUndoCount(int n) { m_undoCount = n; }
    int GetRedoCount() const { return m_redoCount; }
    int CanUndo() const { return m_undoCount > 0; }
    int CanRedo() const { return m_redoCount > 0; }
    int EndsWithCheckpoint() const;
    int HasChangesSinceCheckpoint() const { return !EndsWithCheckpoint(); }
    int IsLastStepTileLocal() const;

    // --- replay ---
    // Brings one tile of one level through records 0 .. target. budget: -1 unlimited, else the
    // executions still allowed; a non-interruptible record never takes the last unit.
    int RenderTileByReplay(int target, CIntPoint tile, int level, int interruptible, int* cancelled,
                           IProgress* progress, int* budget);
    int CountReplaySteps(int target, CIntPoint tile, int level, int* count);
    int UpdateTile(CIntPoint tile, int level, IProgress* progress) override;
    int UpdateTileEx(CIntPoint tile, int level, int interruptible, int* cancelled,
                     IProgress* progress, int* budget);
    int UpdateLevel(int level, int interruptible, int* cancelled);
    int CountTileUpdateSteps(CIntPoint tile, int level, int* count);
    int UpdateTilesUnderBlock(int target, CIntPoint origin, CIntPoint size, int level);
    int UpdateTilesInRect(int level, const CIntRect& rect);
    int CountUpdateStepsInRect(const CIntRect& rect);
    void BeginStepCount();
    int UpdateAllTiles(int* cancelled);
    int CommitTransform();

    // Around a replay at full resolution (saving, exporting): checkpoints rewritten so that
    // tiles push states only where a step reads its saved state, and restored afterwards.
    int BeginFullResolutionReplay();
    int EndFullResolutionReplay();

    // --- transforms, defined with the transform engine ---
    // Transforms by b on top of the current matrix, binding every level lazily to the
    // untransformed copy; a total of the identity restores the copy. A failure after the levels
    // were rebuilt rolls back to the old matrix, levels and recorded geometry.
    int TransformObjectLevels(const CMatrix2x2& b, int interpolate, int* cancelled);
    // Makes level 0 of the transform by b now from the untransformed copy. *backup (cleared on
    // every failure) receives the previous levels and belongs to the caller.
    int TransformFromOriginal(const CMatrix2x2& b, int interpolate, IProgress* progress,
                              int* cancelled, CObjectLayer** backup);
    // Rebuilds the levels empty at the new size and rewrites the recorded geometry by the scale;
    // the matrix and the untransformed copy are left alone.
    int TransformObject(CIntPoint size, CRealPoint scale, int interpolate);
    // 128 x 128 tiles the transform by b will hold.
    long EstimateTransformSize(const CMatrix2x2& b) const;
    int RestoreUntransformedCopy();
    // A cancel is a failure with the object unchanged (*cancelled set).
    int MakeUntransformedCopy(int* cancelled);
    // The geometry rewrites of a transform from the current matrix m to the new total n.
    int TransformAnchorPoints(const CMatrix2x2& m, const CMatrix2x2& n);
    int RewriteRecordedGeometry(const CMatrix2x2& m, const CMatrix2x2& n);
    int TransformObjectOutlines(const CMatrix2x2& m, const CMatrix2x2& n);
    // The file the base image is read from again: path (copied), format id, reader option and
    // row count. 0 when the path cannot be copied.
    int SetSourceFile(const char* path, int format, int option, int rowCount);

    // --- compositing and mask methods, defined with the compositing kernels ---
    int CountOverlapTiles(CObjectLayer* other);
    int RecordFillMask(int value);
    int RecordSelectColorRange(const std::uint8_t* record);
    int CompositeObject(CObjectLayer* other, IProgress* progress, int* cancelled,
                        int transparentIndex);
    int CompositeObjectTile(CObjectLayer* other, CIntPoint tile, int transparentIndex);
    int CopyObjectMask(CObjectLayer* other, IProgress* progress, int* cancelled);
    int CopyObjectMaskTile(CObjectLayer* other, CIntPoint tile);
    int RecordRemoveMask();
    int RecordInvertMask();
    int RecordMaskFromPathCollection(CPathCollection* collection, int mode);
    int RecordMaskFromPolygon(CPolygon* polygon, int mode);
    int RecordMaskFromRectangle(const CRealRect& rect, int mode);
    int RecordMaskFromEllipse(const CRealRect& box, int mode);
    int RecordChannelToMask(int channel, int mode);
    int RecordMaskToChannel(int channel);
    int RecordFeather(int level, int radius);

    // --- copies ---
    // A new object the caller owns, or null: the pixels of a source file are opened again, a
    // pending transform is made again, and withHistory copies every history table (the counts
    // of undo and redo start at 0). The source's redo steps are discarded.
    CObjectLayer* Clone(int* cancelled, int undoDepth, int withHistory);
    // A Direct-mode copy of level 0 as it is now (pending transform coverage included), one
    // tile state a tile; the caller owns it. Null on a failure or a stop (*cancelled).
    CObjectLayer* MakeFlattenedCopy(int* cancelled, int undoDepth, IProgress* progress);
    // Same size and kind of tile, no pixels, no history; the caller owns it.
    CObjectLayer* CreateBlankCopy(int kilnMode) const;
    CObjectLayer* CreateBlankLike() const;
    void CopyAttributesFrom(const CObjectLayer& other);
    // Shares the path's handle through the open-file registry and gives it to every level that
    // has a file tile table. 0 when the registry cannot open the path; the object is then
    // unchanged.
    int AttachSourceFile(const char* path);

    // --- passes over every level-0 tile, changing the current tile states in place ---
    // bins: 32,768 colour bins of two 32-bit fields; the second counts the pixels.
    int AccumulateColorHistogram(std::uint32_t* bins, IProgress* progress, int* cancelled);
    // Index planes become planes of the target mode through the table.
    int ExpandIndexedTiles(int targetMode, const CColorTable& table, IProgress* progress,
                           int* cancelled);
    // RGB or grey tiles become index planes of the table by error diffusion (another mode is
    // recorded as a conversion to RGB first). inverse and known: 32,768 bytes each, the index
    // chosen for a colour bin and whether it is chosen yet; filled on demand.
    int DiffuseTilesToPalette(const CColorTable& table, std::uint8_t* inverse, std::uint8_t* known,
                              IProgress* progress, int* cancelled);

    // --- memory estimates, in 16 KB tile planes; nothing is allocated ---
    long GetHistoryMemorySize() const;
    long GetObjectMemorySize() const;
    long GetLinkedMemorySize(int channels) const;
    long EstimateStepMemory() const;
    long EstimateFilterMemory() const;
    long EstimateFilterMemoryEx(int flag) const;
    long EstimateMaskMemory() const;
    long EstimateLevel0Copy() const;
    long EstimateUntransformedCopy() const;
    // May be negative; the caller limits the sum.
    long EstimateUntransformRestore() const;
    long EstimateResizeMemory(CIntPoint size) const;
    // Negative when the new size is smaller.
    long EstimateResizeGrowth(CIntPoint size) const;
    long EstimateTransformMemory(const CMatrix2x2& matrix) const;
    long EstimateTransformLevel0(const CMatrix2x2& matrix) const;
    // Leaves the ranges of its step count behind in the levels.
    long EstimateRenderMemory(const CIntRect& rect);

    // --- the document file record, defined with the PXD format ---
    int AddSourcesToPxdRecord(CPxdRecord* record);
    int GetPxdProgressCount() const;
    int GetPxdIndex() const { return m_pxdIndex; }
    // Discards the redo steps first.
    int WriteObjectRecord(int file, int* cancelled);
    int WriteObjectAttributes(int file, int* cancelled);
    friend CObjectLayer* ReadObjectRecordBody(int file, CPxdRecord* record, int* cancelled);
    friend CObjectLayer* ReadObjectRecord(int file, CPxdRecord* record, int* cancelled);

private:
    void ClearHistoryTables();
    // Every stamp to 0 and the tables emptied; the tiles' undo and redo states go with
    // dropStates, else they stay.
    void RestartHistory(bool dropStates);
    void CopyCopySet(const CObjectLayer& from);
    long PyramidTiles(CIntPoint size) const;
    long AllPlanesOrChannels() const;
    long CurrentChannels() const;
    // The common end of the outline mask recorders: bounds, one copy in the path list, record.
    int RecordOutlineMask(CPathCollection* collection, int mode, int discardRedo);
    int RewindLevels();
    bool IsOperationAvailable(int id, const void* data, int length) const;

    int m_valid;
    CTiledImage** m_levels;
    int m_kilnMode;
    int m_selected;
    int m_locked;
    int m_visible;
    std::uint8_t m_opacity;
    int m_blendMode;
    CIntPoint m_position;
    int m_savedSelected;
    int m_savedLocked;
    int m_savedVisible;
    std::uint8_t m_savedOpacity;
    int m_savedBlendMode;
    CIntPoint m_savedPosition;
    char* m_name;
    int m_fillSource;
    int m_strokeTarget;
    char* m_sourcePath;
    int m_sourceRowCount;
    int m_sourceFormat;
    int m_sourceOption;
    int m_colorMode;
    CColor m_background;
    int m_channelCount;
    int m_undoDepth;
    int m_savedUndoDepth;
    CTextBlock* m_textBlock;
    CMatrix2x2 m_transform;
    CMatrix2x2 m_savedTransform;
    int m_interpolate;
    COperationJournal* m_journal;
    CObjectBrushTable* m_brushTable;
    CPolygonList* m_polygons;
    CLookupTableStore* m_lookupTables;
    CPathList* m_paths;
    CFilterRunList* m_filterRuns;
    CTextureNameList* m_textureNames;
    int m_redoCount;
    int m_undoCount;
    CThumbnail* m_thumbnail;
    CQuad m_outline;
    CObjectLayer* m_untransformed;
    CObjectLayer* m_linked;
    CIntPoint m_linkedOffset;
    CPointBuffer* m_maskOutline;
    CIntRect m_maskOutlineBounds;
    int m_modified;
    CIntPoint m_anchorA;
    int m_hasAnchorA;
    CIntPoint m_anchorB;
    int m_hasAnchorB;
    int m_pxdIndex;
    int m_conversionMark;
    int m_strokeTexture;
    int m_strokeBrushIndex;
    int m_strokeAux;
    std::uint8_t m_strokeColor[8];
    std::uint8_t m_textureName[TEXTURE_NAME_BYTES];
    std::int16_t m_textureParam;
    std::uint8_t m_strokeVariation;
    int m_strokeScalar;
    CIntPoint m_strokeOrigin;
    CLrgChannelRecord* m_lrgChannels;
    int m_openFileId;
    CObjectLayer* m_undoCopy;
};

// How deep replays of the tiles a record reads may nest before the replay fails (a damaged
// document); the previous limit.
constexpr int DEFAULT_REPLAY_NESTING_LIMIT = 4096;
int SetReplayNestingLimit(int limit);
