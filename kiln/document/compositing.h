// Compositing of objects into the levels of a composite image: the tile maps that say which
// composite tiles are out of date and over which rectangle, the passes that replay the objects
// under a tile and composite them bottom-up from the highest object that covers the tile
// opaquely, the single-tile merges of one object into another, and the colour fills of tiles.
//
// CLevelCompositor works on one CTiledImage level (a composite level, or the level of an
// object that another is merged into); it holds nothing but the level. This thread plans the
// kernels of a batch of composite tiles, locks their planes and sources, and the tile-pass
// pool runs the kernels, one destination plane a task; results do not depend on the number of
// workers.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"
#include "kiln/tiles/tile_services.h"

#include <cstdint>
#include <functional>

class CCompositeBatch;
class CObjectLayer;
class CPointerList;
class CTile;
class CTiledImage;
class IProgress;

// What the compositing asks of the file formats while a file is being written: release the
// rendered tiles of a Kiln-mode object's level above a pixel row.
class IRenderedRowRelease
{
public:
    virtual void ReleaseRenderedObjectRows(CObjectLayer* object, int y, int level) = 0;

protected:
    ~IRenderedRowRelease() = default;
};

extern CServiceSlot<IRenderedRowRelease> g_renderedRowReleaseService;

// The colour fill of new tiles, and the same as the tile memory's level fill.
int FillTileWithColor(CTiledImage* level, CIntPoint tile, const CColor* color);
ILevelFill& GetCompositingLevelFill();

class CLevelCompositor
{
public:
    explicit CLevelCompositor(CTiledImage* level) : m_level(level) {}

    // --- the tile maps ---
    bool HasMaps() const;
    void ResetTileState(bool alsoComposite);
    void InvalidateRect(const CIntRect& rect, bool alsoComposite);
    void InvalidateTileRow(int row, bool alsoComposite);
    void InvalidateTileRowSpan(int row, int first, int last, bool alsoComposite);
    void MarkTilesInRect(const CIntRect& rect);
    int CountPendingTiles(const CIntRect& rect) const;
    bool IsCompositePending(int column, int row) const;
    void DiscardAllTiles();
    void DiscardTilesOutside(const CIntRect& rect);

    // --- fills ---
    int FillTile(CIntPoint tile, const CColor& color);
    int FillTileRect(CIntPoint tile, const CColor& color, const CIntRect& rect);
    int FillPendingTiles(const CColor& color);

    // --- passes over the composite maps ---
    // Budget: -1 unlimited, else the records still allowed; null is unlimited.
    int RenderRect(const CIntRect& rect, const CPointerList* objects, int levelIndex,
                   const CColor& background, int showMask, int pollCancel, int* cancelled,
                   IProgress* progress, int* budget, int matteIndex);
    int RenderTileRowSpan(int row, int first, int last, const CPointerList* objects, int levelIndex,
                          const CColor& background, int showMask, int pollCancel, int* cancelled,
                          int keepObjectTiles, int matteIndex);
    int CompositeRect(const CIntRect& rect, const CPointerList* objects, int levelIndex,
                      const CColor& background, int showMask, int matteIndex);
    int CountReplaySteps(const CIntRect& rect, const CPointerList* objects, int levelIndex,
                         int* counter);
    int CompositeSourceTile(CObjectLayer* object, int levelIndex, CIntPoint sourceTile,
                            int matteIndex);

    // --- one tile ---
    int CompositeObjectTile(CIntPoint target, CObjectLayer* object, int levelIndex,
                            CIntPoint sourceTile, const CIntRect& clip, CIntPoint position,
                            int matteIndex);
    int CopyObjectMaskTile(CIntPoint target, CObjectLayer* object, int levelIndex,
                           CIntPoint sourceTile, CIntPoint offset);
    static bool IsObjectOpaqueOver(const CIntRect& rect, CObjectLayer* object, int levelIndex);

    // Steps of the passes.
    int UpdateObjectsUnderTile(CIntPoint tile, const CPointerList* objects, int levelIndex,
                               const CIntRect& update, int pollCancel, int* cancelled,
                               IProgress* progress, int* budget);
    static int UpdateObjectTiles(CObjectLayer* object, int levelIndex, const CIntRect& tileRect,
                                 const CIntRect& update, int pollCancel, int* cancelled,
                                 IProgress* progress, int* budget);
    int CompositeObjectsIntoTile(CIntPoint tile, const CPointerList* objects, int levelIndex,
                                 const CColor& background, const CIntRect& composite, int showMask,
                                 int pollCancel, int* cancelled, int matteIndex);
    int CompositeObjectIntoTile(CIntPoint tile, CObjectLayer* object, int levelIndex,
                                const CIntRect& clip, int showMask, int pollCancel, int* cancelled,
                                int matteIndex);
    int CountObjectStepsUnderTile(CIntPoint tile, const CPointerList* objects, int levelIndex,
                                  const CIntRect& update, int* counter);

private:
    // The planning halves of the two steps above: the fills are done here, the kernels go to
    // the batch.
    int PlanObjectsIntoTile(CCompositeBatch& batch, CIntPoint tile, const CPointerList* objects,
                            int levelIndex, const CColor& background, const CIntRect& composite,
                            int showMask, int pollCancel, int* cancelled, int matteIndex);
    int PlanObjectIntoTile(CCompositeBatch& batch, CIntPoint tile, CObjectLayer* object,
                           int levelIndex, const CIntRect& clip, int showMask, int pollCancel,
                           int* cancelled, int matteIndex);
    int PlanObjectTile(CCompositeBatch& batch, CIntPoint target, CObjectLayer* object,
                       int levelIndex, CIntPoint sourceTile, const CIntRect& clip,
                       CIntPoint position, int matteIndex);
    // Whether every object tile under the composite tile is at the end of its history, so
    // that their update replays nothing.
    bool AreObjectsCurrentUnderTile(CIntPoint tile, const CPointerList* objects, int levelIndex,
                                    const CIntRect& update) const;
    // fill(plane, value) for every plane of the tile's current state and the colour's value
    // in it; 0 when a plane cannot be had or a fill fails.
    int ForEachFillPlane(CIntPoint tile, const CColor& color,
                         const std::function<int(CTile*, std::uint8_t)>& fill);
    CIntRect UpdateRectInPixels(int column, int row) const;
    CIntRect CompositeRectInPixels(int column, int row) const;
    CIntRect ClipToLevel(const CIntRect& rect) const;

    CTiledImage* m_level;
};
