// CTiledImage: one resolution level of an image object, a grid of 128 x 128 tile positions whose
// state stacks are made on demand from the level's sources, with the per-tile history stamps,
// the pending-update maps of compositing, pixel transfer, transformed tiles, previews and
// statistics.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/tiles/padded_tile.h"
#include "kiln/tiles/state_stack.h"

#include <cstdint>

class CBitMatrix;
class CColorTable;
class CLrgChannelRecord;
class ILevelOwner;
class CPointBuffer;
class CRgbaBitmap;
class CTextBlock;
class CThumbnail;
class CTiledImage;

// Columns or rows of tiles that n pixels need.
inline int TilesForPixels(int n)
{
    return (n + 127) >> 7;
}
inline CIntPoint TileGridSizeFor(CIntPoint size)
{
    return CIntPoint(TilesForPixels(size.x), TilesForPixels(size.y));
}

// The LRG writer's record that reductions hand finished tiles to.
struct CReductionSink
{
    ILevelOwner* m_object;
    int m_levelIndex;
    int m_file;
    int m_value;
};

class CTiledImage : public CCountedAllocation
{
public:
    CTiledImage(int width, int height, int planeCount, int colorMode, const CColor& fillColor,
                int statesPerTile);
    virtual ~CTiledImage();
    CTiledImage(const CTiledImage&) = delete;
    CTiledImage& operator=(const CTiledImage&) = delete;

    virtual void SetLrgChannelRecord(CLrgChannelRecord* record) { m_lrgChannels = record; }

    bool IsValid() const { return m_valid != 0; }

    // Optional tables.
    int AllocCoverageGrid();
    void FreeCoverageGrid();
    bool HasCoverageGrid() const { return m_coverage != nullptr; }
    void SetCoverageTile(int column, int row, CTile* tile);
    int AllocReductionCounts();
    void FreeReductionCounts();
    int AllocFileTileTable();
    void FreeFileTileTable();
    // One file offset per column; 64-bit, so that a file can pass 4 GB.
    std::int64_t* GetFileTileRow(int row) const;
    int AllocChangeMaps();
    void CopyChangeMap();
    std::int32_t* GetStampRow(int row) const { return m_stamps[row]; }
    CBitMatrix* GetChangeMap() const { return m_changeMap; }
    CBitMatrix* GetSavedChangeMap() const { return m_savedChangeMap; }
    // The second map and rectangles belong to the composite: per tile, the part that still
    // waits to be brought into the composite image.
    CBitMatrix* GetCompositeChangeMap() const { return m_changeMap2; }
    std::uint32_t* GetChangeRectRow(int row) const
    {
        return m_changeRects ? m_changeRects[row] : nullptr;
    }
    std::uint32_t* GetCompositeChangeRectRow(int row) const
    {
        return m_changeRects2 ? m_changeRects2[row] : nullptr;
    }

    // Sources; these only store.
    void SetUpstream(ILevelOwner* object, int levelIndex, CIntPoint offset);
    void SetSourceLevel(CTiledImage* level);
    void SetTextBlock(CTextBlock* textBlock, int levelIndex);
    void SetFillNewTiles(int flag) { m_fillNewTiles = flag; }
    void SetFile(int handle) { m_file = handle; }
    void SetTransform(CIntPoint sourceSize, const CMatrix2x2& matrix, int bilinear);
    int SetStatesPerTile(int n);
    CTiledImage* GetSourceLevel() const { return m_sourceLevel; }

    // Tile lookup; positions must lie in the grid.
    CTileStateStack* GetTileStack(int column, int row);
    CTileStateStack* GetTileStackAt(CIntPoint tile) { return GetTileStack(tile.x, tile.y); }
    CTileStateStack* GetOrCreateTile(int column, int row, int planeCount, int colorMode);
    bool HasTile(int column, int row) const { return m_tiles[row][column] != nullptr; }
    bool HasTileAt(CIntPoint tile) const { return HasTile(tile.x, tile.y); }
    void SetTileStackAt(CIntPoint tile, CTileStateStack* stack) { m_tiles[tile.y][tile.x] = stack; }
    CTileChannelSet* GetState(int column, int row, int s);
    CTileChannelSet* GetStateAt(CIntPoint tile, int s) { return GetState(tile.x, tile.y, s); }
    CTile* GetTilePlane(CIntPoint tile, int channel, int s);
    CTile* GetTilePlaneAt(int column, int row, int channel, int s);
    int GetTilePlanes(CTile** planes, CIntPoint tile);
    CTile* GetTilePlaneAtStamp(int column, int row, int channel, int stamp);
    CTile* GetTileMaskAtStamp(int column, int row, int stamp);
    int GetTileColorMode(CIntPoint tile, int s) const;
    int GetTileColorModeAt(int column, int row, int s) const;
    int GetTileChannelCount(CIntPoint tile, int s) const;

    // Tile states around the execution of an operation.
    int SavePreviousState(CIntPoint tile);
    int SavePreviousStateAt(int column, int row);
    int KeepStateCopy(CIntPoint tile);
    int MarkStateCopyCurrent(CIntPoint tile);
    void DropStateCopy(CIntPoint tile);
    int AllocateStatePlanes(CIntPoint tile);
    void ClearCoveragePlane(int column, int row);

    // History stamps.
    int GetTileStamp(CIntPoint tile) const { return m_stamps[tile.y][tile.x]; }
    int GetTileStampAt(int column, int row) const { return m_stamps[row][column]; }
    void SetTileStamp(CIntPoint tile, int value) { m_stamps[tile.y][tile.x] = value; }
    void SetTileStampAt(int column, int row, int value) { m_stamps[row][column] = value; }
    void SetTileStampAndState(int column, int row, int value);
    int SyncTileStateStamp(CIntPoint tile);
    int GetDryRunStamp(CIntPoint tile) const { return m_dryRunStamps[tile.y][tile.x]; }
    void SetDryRunStamp(CIntPoint tile, int value) { m_dryRunStamps[tile.y][tile.x] = value; }
    void CopyStampsToDryRun();
    void ClearDryRunStamps();
    void ClearStamps();
    void RewindTiles(int position);
    CTileStateStack* GetMostAdvancedTile();
    CTileStateStack* FindMostAdvancedTile(CIntPoint* tile, int* stamp) const;
    int HasMask();
    int GetLowestStamp() const;
    void ComputeRequiredTiles(const CIntRect& range);
    CIntRect GetRequiredTiles() const { return m_requiredTiles; }
    void SetRequiredTiles(const CIntRect& range) { m_requiredTiles = range; }

    // Release and exchange.
    void ReleaseAllTiles();
    void ReleaseTileRow(int row);
    int SwapTiles(CTiledImage* other);

    // Geometry; no tile is made.
    int GetWidth() const { return m_size.x; }
    int GetHeight() const { return m_size.y; }
    CIntPoint GetPixelSize() const { return m_size; }
    CIntRect GetPixelRect() const { return CIntRect(0, 0, m_size.x, m_size.y); }
    bool ContainsPixel(CIntPoint p) const;
    CIntPoint GetSourcePixelSize() const;
    int GetTileColumns() const { return m_gridSize.x; }
    int GetTileRows() const { return m_gridSize.y; }
    CIntPoint GetTileGridSize() const { return m_gridSize; }
    CIntRect GetTileGridRect() const { return CIntRect(0, 0, m_gridSize.x - 1, m_gridSize.y - 1); }
    long GetTileCount() const { return static_cast<long>(m_gridSize.x) * m_gridSize.y; }
    long CountPresentTiles() const;
    bool IsTileInGrid(CIntPoint tile) const { return IsTileInGrid(tile.x, tile.y); }
    bool IsTileInGrid(int column, int row) const;
    static CIntPoint TileOfPixel(CIntPoint p) { return CIntPoint(p.x >> 7, p.y >> 7); }
    static int TileColumnOf(int x) { return x >> 7; }
    static int TileRowOf(int y) { return y >> 7; }
    static CIntPoint PixelOffsetInTile(CIntPoint p) { return CIntPoint(p.x & 127, p.y & 127); }
    static CIntPoint TileOrigin(CIntPoint tile) { return CIntPoint(tile.x * 128, tile.y * 128); }
    static CIntRect GetTilePixelRect(CIntPoint tile);
    CIntRect GetTileValidRect(CIntPoint tile) const;
    CIntRect GetTileValidRectAt(int column, int row) const;
    // Inclusive tile range of a pixel rectangle, within the grid; empty when it misses it.
    CIntRect TileRangeOfRect(const CIntRect& rect) const;
    static CIntRect TileRangeToPixelRect(const CIntRect& range);

    // Document stream of level 0: one channel set per position, rows outer.
    int WriteTiles(int file, int* cancelled);
    int ReadTiles(int file, int* cancelled);

    // Rarely used accessors.
    void Reserved() {}
    ILevelOwner* GetUpstreamObject() const { return m_upstream; }
    int GetUpstreamLevel() const { return m_upstreamLevel; }
    CLrgChannelRecord* GetLrgChannelRecord() const { return m_lrgChannels; }
    int GetPlaneCount() const { return m_planeCount; }
    int GetColorMode() const { return m_colorMode; }
    int GetStatesPerTile() const { return m_statesPerTile; }
    int GetFile() const { return m_file; }

    // --- pixel transfer ---
    int PutRow(int y, int c, const std::uint8_t* buffer);
    int PutRowSegment(int x0, int y, int c, int n, const std::uint8_t* buffer);
    int GetRow(int y, int c, std::uint8_t* buffer);
    int GetRowSegmentPacked(int x0, int y, int c, int n, std::uint8_t* buffer);
    int PutRowInterlaced(int y, int c, const std::uint8_t* buffer, int pass);
    int PutRowIndexed(int y, const std::uint8_t* buffer, const CColorTable& table);
    int PutRowIndexedInterlaced(int y, const std::uint8_t* buffer, int pass,
                                const CColorTable& table);
    int PutRowBgr(int y, const std::uint8_t* buffer);
    int PutRowRgb(int y, const std::uint8_t* pixels);
    int PutRowRgba(int y, const std::uint8_t* pixels);
    int GetInterleavedRowSegment(CIntPoint start, int n, int c0, int k, std::uint8_t* buffer,
                                 int s);
    int PutInterleavedRowSegment(CIntPoint start, int n, int c0, int k, const std::uint8_t* buffer,
                                 int s, int masked, int maskState);
    int PutInterleavedRowSegmentWithMask(CIntPoint start, int n, int c0, int k,
                                         const std::uint8_t* buffer, int s,
                                         const std::uint8_t* mask);
    int GetEffectiveMaskRowSegment(CIntPoint start, int n, std::uint8_t* buffer, int s);
    int LockRowChannel(int tileRow, int c);
    void UnlockRowChannel(int tileRow, int c);

    int ReadAreaIntoTile(CTile* tile, int c, CIntPoint position, CIntPoint size, CIntRect* usedRect,
                         int s);
    int CopyIntoLevel(CTiledImage* target, CIntPoint offset, int pollCancel, int* cancelled);

    int ReduceTileFrom(CTiledImage* finer, int column, int row, int c, int planeCount,
                       int colorMode, CReductionSink* sink, int keepPlanes);
    int ReduceRowFrom(CTiledImage* finer, int row, int c, int planeCount, int colorMode,
                      CReductionSink* sink, int keepPlanes);
    int ReduceTileAllChannelsFrom(CTiledImage* finer, int column, int row, int planeCount,
                                  int colorMode, CReductionSink* sink, int keepPlanes);
    int ReduceAllFrom(CTiledImage* finer, int pollCancel, int* cancelled, int planeCount,
                      int colorMode, CReductionSink* sink, int keepPlanes);
    int GatherFinerTiles(CTile* quad[4], CIntPoint doubledPosition, int c);
    int WriteReducedTileSources(CIntPoint position, CReductionSink* sink, int keepPlanes);
    // Counts one reduced channel of a tile and, once all are, hands the tile to the sink.
    int FinishReducedTile(int column, int row, CReductionSink* sink, int keepPlanes);

    // Neighbourhoods of a tile as of a history index. Only the ring of `reach` pixels around
    // the tile is filled from neighbours in the grid (the whole border for a negative reach);
    // the rest of their areas is left undefined.
    int FillPaddedTile(CPaddedTile* padded, CIntPoint tile, int historyIndex, int c,
                       int reach = -1);
    // FillPaddedTile cut in two: the planes resolved, edge tiles' margins extended and the
    // planes with pixels locked here, for a padded tile of `border`, so that
    // CPaddedTile::GatherFrom may run on any thread. On a failure nothing stays locked.
    int LockPaddedSources(CPaddedSources* sources, CIntPoint tile, int historyIndex, int c,
                          int reach, int border);
    static void UnlockPaddedSources(CPaddedSources* sources);
    int StorePaddedTile(CPaddedTile* padded, CIntPoint tile, int c);
    // StorePaddedTile's result handed over as a locked tile the caller made (NewLockedTile) and
    // filled, or as the one value of the whole plane: takes ownership of `fresh`, which becomes
    // plane c of the tile or, for one value or on a failure, is deleted.
    int InstallPlane(CIntPoint tile, int c, CTile* fresh, bool uniform, std::uint8_t value);
    int IsUniformNeighbourhood(int column, int row, int c, std::uint8_t* value);
    int IsUniformNeighbourhoodAtStamp(CIntPoint tile, int historyIndex, int c, std::uint8_t* value);

    int ReadPixel(std::uint8_t* value, CIntPoint point, int c, int stamp);
    int ReadEffectiveMaskPixel(CIntPoint point, std::uint8_t* value);
    int GetPixelColors(CIntPoint point, CColor* current, CColor* previous, int sampleSize,
                       const CColorTable* colorTable);

    // --- transformed tiles and coverage ---
    CTileStateStack* CreateTransformedTile(int column, int row);
    CTile* GetCoverageTile(int column, int row);
    int ApplyCoverageTiles();
    int GetTileAlpha(int column, int row, CTile** alpha, const CIntRect& rect);
    // GetTileAlpha with the product of several transparency planes made in `work` (the caller's)
    // instead of the level work tile, so that several tiles' transparencies can be held at once.
    int GetTileAlphaInto(int column, int row, CTile** alpha, const CIntRect& rect, CTile* work);
    // Whether the tile's transparency is a product that needs a work tile.
    bool TileAlphaNeedsWorkTile(int column, int row);
    int IsTileOpaqueInRect(int column, int row, const CIntRect& rect);
    const std::int32_t* GetInverseTransform() const { return m_inverse; }

    // --- previews, statistics and stroke styles ---
    int RenderThumbnail(CThumbnail* thumbnail, const CColorTable* colorTable, int width,
                        int height);
    int RenderToBitmap(CRgbaBitmap* bitmap, const CColorTable* colorTable);
    int CopyToBitmap(CRgbaBitmap* bitmap);
    int CopyFromBitmap(CRgbaBitmap* bitmap);
    int AccumulateHistogram(const CIntRect& tileRange, long* counts, int channel,
                            void (*progress)(void*), void* progressData, int* cancelled);
    int GetEffectiveMaskBounds(CIntRect* bounds);
    int GetMaskBoundsAtStamp(const CIntRect& area, CIntRect* bounds, int stamp);
    int GetMaskBoundsReplayed(CIntRect* bounds, int* channelCount, int levelIndex,
                              void (*progress)(void*), void* progressData, int* cancelled,
                              ILevelOwner* object);
    int TraceMaskOutline(const CIntRect& area, CPointBuffer* points);
    int FillPaddedWithMasks(CPaddedTile* padded, CIntPoint tile);
    int ApplyFastStyle(const CIntRect& area, const int parameters[4]);
    int ApplyShadingStyle(const CIntRect& area, const int parameters[2]);
    int ApplySpongeStyle(const CIntRect& area, const int parameters[2]);
    int ApplyNoiseStyle(const CIntRect& area, const int parameters[2], int hueProtected);
    int ApplyYiqStyle(const CIntRect& area, const int parameters[3]);
    int ApplyContrastStyle(const CIntRect& area, const int parameters[2]);

private:
    CTileStateStack* CreateNewTile(int column, int row, int planeCount, int colorMode);
    CTileStateStack* CreateTileFromUpstream(int column, int row);
    CTileStateStack* LoadFileTile(int column, int row);
    CTileStateStack* MakeTransformedTile(int column, int row, bool bilinear);
    void DeleteTileAt(int column, int row);
    template <typename Piece>
    int WalkRowSegment(int x0, int y, int n, Piece piece);
    int ApplyStyle(const CIntRect& area, int kernel, const int* parameters);

    std::int32_t m_valid;
    CTextBlock* m_textBlock;
    std::int32_t m_textLevel;
    CIntPoint m_size;
    CIntPoint m_gridSize;
    CTileStateStack*** m_tiles;
    CBitMatrix* m_changeMap;
    CBitMatrix* m_savedChangeMap;
    std::uint32_t** m_changeRects;
    CBitMatrix* m_changeMap2;
    std::uint32_t** m_changeRects2;
    std::int32_t m_colorMode;
    CColor m_fillColor;
    std::int32_t m_planeCount;
    std::int32_t m_statesPerTile;
    std::int32_t m_fillNewTiles;
    std::int32_t** m_stamps;
    std::int32_t** m_dryRunStamps;
    int m_file;
    std::int64_t** m_fileTileOffsets;
    std::int32_t** m_reductionCounts;
    CTile*** m_coverage;
    std::int32_t m_inverse[6];
    std::int32_t m_bilinear;
    CMatrix2x2 m_matrix;
    CTiledImage* m_sourceLevel;
    CTileStateStack* m_sourceTemplate;
    CLrgChannelRecord* m_lrgChannels;
    ILevelOwner* m_upstream;
    std::int32_t m_upstreamLevel;
    CIntPoint m_upstreamOffset;
    CIntRect m_requiredTiles;
};

// The level globals of the current tile memory (level_globals.h): the padded work tile of the
// outline trace, a locked blank tile, the GrayPrimary preference and the display gamma tables.
CPaddedTile* GetLevelPaddedTile();
CTile* GetBlankTile();
// The red, green and blue tables of 256 bytes; the tile memory must exist.
const std::uint8_t (*GetGammaTables())[256];
int InitLevelGlobals();
void ReleaseLevelGlobals();
int GetGrayPrimary();
void SetGrayPrimary(int flag);
void BuildGammaTables(double redGamma, double greenGamma, double blueGamma);
void SetGammaEnabled(int flag);
int IsGammaEnabled();
void GetDisplayGammas(double* red, double* green, double* blue);
