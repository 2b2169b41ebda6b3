// The object's merges of another object (its pixels through the compositing kernels, or its
// mask by copying) over the area where the two overlap, and the recorders of the mask
// operations.
#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/progress.h"
#include "kiln/kernels/color_range.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

namespace
{

// The overlap of the two objects' level-0 bounds in the other object's pixels, as the inclusive
// tile range of its level 0; empty (left > right) when they do not overlap.
CIntRect OverlapTileRange(CObjectLayer* self, CObjectLayer* other)
{
    CIntRect r = CIntRect::Intersect(other->GetBoundsAtLevel(0), self->GetBoundsAtLevel(0));
    if (r.IsEmpty())
        return CIntRect(0, 0, -1, -1);
    r = CIntRect::Subtract(r, other->GetPositionAtLevel(0));
    return other->GetLevel0()->TileRangeOfRect(r);
}

// Each tile of the overlap in turn: the other object's tile brought up to date, then merged;
// a cancel poll and a progress step after each.
template <class Merge>
int MergeOverlap(CObjectLayer* self, CObjectLayer* other, IProgress* progress, int* cancelled,
                 Merge merge)
{
    int localCancel = 0;
    int* cancel = cancelled ? cancelled : &localCancel;
    *cancel = 0;
    CIntRect range = OverlapTileRange(self, other);
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
        {
            CIntPoint tile(column, row);
            if (!other->UpdateTile(tile, 0, nullptr) || !merge(tile))
                return 0;
            *cancel = PollUserCancel();
            if (progress)
                progress->Step();
            if (*cancel)
                return 1;
        }
    return 1;
}

// The tiles of this object's level 0 that one tile of the other object covers, each brought up
// to date and then given to apply(level tile, offset of the other object).
template <class Apply>
int ForTilesUnder(CObjectLayer* self, CObjectLayer* other, CIntPoint tile, Apply apply)
{
    CIntPoint position = self->GetPositionAtLevel(0);
    CIntPoint otherPosition = other->GetPositionAtLevel(0);
    CIntRect s = CIntRect::Add(CTiledImage::GetTilePixelRect(tile), otherPosition);
    s = CIntRect::Intersect(s, other->GetBoundsAtLevel(0));
    s = CIntRect::Intersect(s, self->GetBoundsAtLevel(0));
    if (s.IsEmpty())
        return 1;
    s = CIntRect::Subtract(s, position);
    const CIntPoint d = otherPosition - position;
    CIntRect range = self->GetLevel0()->TileRangeOfRect(s);
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
        {
            CIntPoint u(column, row);
            if (!self->UpdateTile(u, 0, nullptr) || !apply(u, d))
                return 0;
        }
    return 1;
}

} // namespace

int CObjectLayer::CountOverlapTiles(CObjectLayer* other)
{
    CIntRect range = OverlapTileRange(this, other);
    if (range.left > range.right || range.top > range.bottom)
        return 0;
    return (range.right - range.left + 1) * (range.bottom - range.top + 1);
}

int CObjectLayer::CompositeObject(CObjectLayer* other, IProgress* progress, int* cancelled,
                                  int transparentIndex)
{
    return MergeOverlap(this, other, progress, cancelled,
                        [&](CIntPoint tile)
                        { return CompositeObjectTile(other, tile, transparentIndex); });
}

int CObjectLayer::CompositeObjectTile(CObjectLayer* other, CIntPoint tile, int transparentIndex)
{
    return ForTilesUnder(this, other, tile,
                         [&](CIntPoint u, CIntPoint d)
                         {
                             return CLevelCompositor(GetLevel0())
                                 .CompositeObjectTile(u, other, 0, tile,
                                                      CTiledImage::GetTilePixelRect(u), d,
                                                      transparentIndex);
                         });
}

int CObjectLayer::CopyObjectMask(CObjectLayer* other, IProgress* progress, int* cancelled)
{
    return MergeOverlap(this, other, progress, cancelled,
                        [&](CIntPoint tile) { return CopyObjectMaskTile(other, tile); });
}

int CObjectLayer::CopyObjectMaskTile(CObjectLayer* other, CIntPoint tile)
{
    return ForTilesUnder(
        this, other, tile,
        [&](CIntPoint u, CIntPoint d)
        { return CLevelCompositor(GetLevel0()).CopyObjectMaskTile(u, other, 0, tile, d); });
}

// --- mask recorders ------------------------------------------------------------------------------

int CObjectLayer::RecordFillMask(int value)
{
    DiscardRedo();
    if (!RecordCheckpoint(0))
        return 0;
    return RecordInts(OP_FILL_MASK, value);
}

int CObjectLayer::RecordSelectColorRange(const std::uint8_t* record)
{
    DiscardRedo();
    if (!record || !RecordCheckpoint(0))
        return 0;
    return RecordOperation(OP_SELECT_COLOR_RANGE, record, COLOR_RANGE_RECORD_BYTES);
}

int CObjectLayer::RecordRemoveMask()
{
    DiscardRedo();
    if (!RecordCheckpoint(0))
        return 0;
    return RecordOperation(OP_REMOVE_MASK, nullptr, 0);
}

int CObjectLayer::RecordInvertMask()
{
    DiscardRedo();
    if (!RecordCheckpoint(0))
        return 0;
    return RecordOperation(OP_INVERT_MASK, nullptr, 0);
}

int CObjectLayer::RecordMaskFromPolygon(CPolygon* polygon, int mode)
{
    if (!polygon)
        return 0;
    // The object keeps its own copy; the record names it by its index.
    CPolygon* copy = new CPolygon;
    if (!copy || !copy->CopyFrom(*polygon))
    {
        delete copy;
        return 0;
    }
    int index = AddPolygon(copy);
    if (index < 0)
    {
        delete copy;
        return 0;
    }
    DiscardRedo();
    if (!RecordCheckpoint(0))
        return 0;
    return RecordInts(OP_MASK_FROM_PATH, index, 255, mode);
}

int CObjectLayer::RecordChannelToMask(int channel, int mode)
{
    // No checkpoint: the change joins the step that is open.
    DiscardRedo();
    return RecordInts(OP_CHANNEL_TO_MASK, channel, mode);
}

int CObjectLayer::RecordMaskToChannel(int channel)
{
    DiscardRedo();
    return RecordInts(OP_MASK_TO_CHANNEL, channel);
}

int CObjectLayer::RecordFeather(int level, int radius)
{
    if (level < 0 || level >= GetLevelCount())
        return 0;
    CTileStateStack* tile = GetLevel(level)->GetMostAdvancedTile();
    if (!tile)
        return 0;
    if (!tile->GetMaskPlane())
        return 1;
    if (!RecordCheckpoint(0))
        return 0;
    DiscardRedo();
    std::int32_t value = radius;
    return RecordOperationInts(OP_COMPOUND_FEATHER, &value, 1);
}
