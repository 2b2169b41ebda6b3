#include "kiln/document/compositing.h"

#include "kiln/foundation/progress.h"
#include "kiln/foundation/worker_pool.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/bit_matrix.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/kernels/blend_modes.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

CServiceSlot<IRenderedRowRelease> g_renderedRowReleaseService("rendered row release");

namespace
{

const std::uint32_t WHOLE_TILE_RECT = CIntRect::PackTileRect(CIntRect(0, 0, TILE_SIZE, TILE_SIZE));

bool BudgetAllows(const int* budget)
{
    return !budget || *budget == -1 || *budget > 0;
}

bool IsCancelled(const int* cancelled)
{
    return cancelled && *cancelled;
}

void ClearCancel(int* cancelled)
{
    if (cancelled)
        *cancelled = 0;
}

std::uint8_t LowByte(std::uint16_t v)
{
    return static_cast<std::uint8_t>(v & 255);
}

// Tile positions of an inclusive range, rows outer.
template <class Visit>
void ForEachTile(const CIntRect& range, Visit visit)
{
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            if (!visit(CIntPoint(column, row)))
                return;
}

// visit(object, object level, object tile) for every tile of every object, top first, that
// lies under the part of a composite tile within `update`; false once a visit is.
template <class Visit>
bool ForEachObjectTileUnder(CIntPoint tile, const CPointerList* objects, int levelIndex,
                            const CIntRect& update, Visit visit)
{
    CIntRect part = CIntRect::Intersect(CTiledImage::GetTilePixelRect(tile), update);
    for (int i = objects->GetCount() - 1; i >= 0; --i)
    {
        CObjectLayer* object = objects->GetObjectAt<CObjectLayer>(i);
        if (!object || !CIntRect::Intersects(object->GetBoundsAtLevel(levelIndex), part))
            continue;
        CIntRect region =
            CIntRect::Subtract(CIntRect::Intersect(object->GetBoundsAtLevel(levelIndex), part),
                               object->GetPositionAtLevel(levelIndex));
        CTiledImage* level = object->GetLevel(levelIndex);
        bool ok = true;
        ForEachTile(level->TileRangeOfRect(region),
                    [&](CIntPoint source)
                    {
                        ok = visit(object, level, source);
                        return ok;
                    });
        if (!ok)
            return false;
    }
    return true;
}

std::uint32_t* RectSlot(CTiledImage* level, bool composite, int column, int row)
{
    std::uint32_t* rowPtr =
        composite ? level->GetCompositeChangeRectRow(row) : level->GetChangeRectRow(row);
    return rowPtr ? rowPtr + column : nullptr;
}

// The pending rectangle of a tile grows while its bit stays 0; a done tile's stale rectangle is
// replaced.
void MarkPending(CTiledImage* level, bool composite, int column, int row, const CIntRect& part)
{
    CBitMatrix* map = composite ? level->GetCompositeChangeMap() : level->GetChangeMap();
    std::uint32_t* slot = RectSlot(level, composite, column, row);
    if (!map || !slot)
        return;
    if (map->GetBit(column, row))
    {
        map->SetBit(column, row, 0);
        *slot = CIntRect::PackTileRect(part);
        return;
    }
    CIntRect old = CIntRect::UnpackTileRect(*slot);
    *slot = CIntRect::PackTileRect(old.IsEmpty() ? part : CIntRect::Union(old, part));
}

void SetPendingWhole(CTiledImage* level, bool composite, int column, int row)
{
    CBitMatrix* map = composite ? level->GetCompositeChangeMap() : level->GetChangeMap();
    std::uint32_t* slot = RectSlot(level, composite, column, row);
    if (!map || !slot)
        return;
    map->SetBit(column, row, 0);
    *slot = WHOLE_TILE_RECT;
}

// The display colour of one channel shown alone in grey: CMYK black ink, white elsewhere.
CColor PrimaryDisplayColor(int mode)
{
    if (mode == COLOR_MODE_CMYK)
        return CColor(0, 0, 0, 255);
    return MakeWhiteColor(mode);
}

} // namespace

// --- the batch
// -------------------------------------------------------------------------------------

// The kernels of a batch of composite tiles. Planning and locking happen on this thread: a
// tile's kernels are planned, then EndTile locks the destination planes they write and the
// sources and masks they read, and Flush runs them on the tile-pass pool, one destination plane
// a task in planned order, before unlocking everything in reverse. A destination that is solid
// and that only solid, whole-tile kernels reach is composited here at once and stays one value.
class CCompositeBatch
{
public:
    // doneMap (may be null): the bits set, and the progress stepped, for the tiles that EndTile
    // queued with markDone once their batch has run.
    CCompositeBatch(CBitMatrix* doneMap, IProgress* progress)
        : m_pool(GetTilePassPool()),
          m_limit(m_pool.GetWorkerCount() == 1 ? 2
                                               : std::clamp(4 * m_pool.GetWorkerCount(), 8, 64)),
          m_doneMap(doneMap), m_progress(progress)
    {
    }
    CCompositeBatch(const CCompositeBatch&) = delete;
    CCompositeBatch& operator=(const CCompositeBatch&) = delete;
    ~CCompositeBatch()
    {
        DropTile();
        Flush();
    }

    enum Kind : std::uint8_t
    {
        KIND_FILL,
        KIND_TILE,
        KIND_COLOR,
        KIND_HARD,
    };

    struct COp
    {
        Kind kind;
        BlendMode mode;
        std::uint8_t a;
        std::uint8_t b;
        int extra; // a fill's value, a colour's invert flag, a hard copy's transparent index
        CTile* destination;
        CTile* source;
        CTile* mask;
        CIntRect rect;
        CIntPoint offset;
    };

    void Plan(const COp& op)
    {
        // A mode outside the seven does nothing at all.
        if ((op.kind == KIND_TILE || op.kind == KIND_COLOR) &&
            (op.mode < BLEND_MODE_BLEND || op.mode > BLEND_MODE_MAXIMUM))
            return;
        m_planned.push_back(op);
    }

    // A locked tile for a product of transparencies, deleted with the batch; null when none.
    CTile* NewWorkTile()
    {
        CTile* tile = NewLockedTile();
        if (tile)
            m_plannedWork.push_back(tile);
        return tile;
    }

    // Queues the planned kernels of one tile; 0 when their planes cannot be locked even in a
    // batch of their own.
    int EndTile(CIntPoint tile, bool markDone)
    {
        if (!SettleFills())
        {
            DropTile();
            return 0;
        }
        std::vector<CTile*> destinations;
        for (const COp& op : m_planned)
            if (std::find(destinations.begin(), destinations.end(), op.destination) ==
                destinations.end())
                destinations.push_back(op.destination);
        std::vector<CTile*> pooled;
        for (CTile* d : destinations)
        {
            if (d->IsSolid() && KeepsSolid(d))
            {
                if (!RunHere(d))
                {
                    DropTile();
                    return 0;
                }
                continue;
            }
            pooled.push_back(d);
        }
        if (!pooled.empty() && !LockPlanned(pooled))
        {
            DropTile();
            return 0;
        }
        for (CTile* d : pooled)
        {
            // The kernels would drop the file record, which frees a record: not on a worker.
            d->MarkDirty();
            CTask task{d, m_ops.size(), 0, 0};
            for (const COp& op : m_planned)
                if (op.destination == d)
                    m_ops.push_back(op);
            task.m_count = m_ops.size() - task.m_first;
            m_tasks.push_back(task);
        }
        m_planned.clear();
        m_work.insert(m_work.end(), m_plannedWork.begin(), m_plannedWork.end());
        m_plannedWork.clear();
        if (markDone)
            m_done.push_back(tile);
        if (static_cast<int>(m_done.size()) >= m_limit ||
            static_cast<int>(m_tasks.size()) >= 4 * m_limit)
            return Flush();
        return 1;
    }

    // Forgets the kernels planned since the last EndTile.
    void DropTile()
    {
        m_planned.clear();
        for (CTile* tile : m_plannedWork)
            FreeWorkTile(tile);
        m_plannedWork.clear();
    }

    // Runs and unlocks what was queued; 0 when a kernel failed (its tile then stays pending).
    int Flush()
    {
        int ok = 1;
        if (!m_tasks.empty())
        {
            // A plane's kernels take microseconds: each worker takes a run of planes, so that
            // handing out the work costs less than doing it.
            const int n = static_cast<int>(m_tasks.size());
            const int runs = std::min(n, 2 * m_pool.GetWorkerCount());
            m_pool.Run(runs,
                       [this, n, runs](int run)
                       {
                           const int first =
                               static_cast<int>(static_cast<long long>(n) * run / runs);
                           const int last =
                               static_cast<int>(static_cast<long long>(n) * (run + 1) / runs);
                           for (int i = first; i < last; ++i)
                           {
                               CTask& task = m_tasks[static_cast<std::size_t>(i)];
                               int result = 1;
                               for (std::size_t k = 0; k < task.m_count && result; ++k)
                                   result = RunOp(m_ops[task.m_first + k], PLANES_LOCKED_BY_CALLER);
                               task.m_ok = result;
                           }
                       });
            for (const CTask& task : m_tasks)
                ok &= task.m_ok ? 1 : 0;
        }
        for (auto it = m_locked.rbegin(); it != m_locked.rend(); ++it)
            (*it)->Unlock();
        for (CTile* tile : m_work)
            FreeWorkTile(tile);
        if (ok)
            for (CIntPoint tile : m_done)
            {
                if (m_doneMap)
                    m_doneMap->SetBit(tile.x, tile.y, 1);
                if (m_progress)
                    m_progress->Step();
            }
        m_tasks.clear();
        m_ops.clear();
        m_locked.clear();
        m_lockedSet.clear();
        m_work.clear();
        m_done.clear();
        return ok;
    }

private:
    struct CTask
    {
        CTile* m_destination;
        std::size_t m_first;
        std::size_t m_count;
        int m_ok;
    };

    static bool IsValue(const CTile* tile) { return !tile || tile->IsSolid(); }

    // Whether the op returns before it reads or writes a pixel, as the kernel does for a weight
    // of 0.
    static bool LeavesDestination(const COp& op)
    {
        return op.kind == KIND_TILE &&
               (op.mode == BLEND_MODE_MULTIPLY ? op.a == 0 : ProductOf(op.a, op.b) == 0);
    }

    // Whether the op puts the source's pixels over the whole destination unmixed.
    static bool Overwrites(const COp& op)
    {
        return op.kind == KIND_TILE && op.mode == BLEND_MODE_BLEND && op.a == 255 && op.b == 255 &&
               op.source && !op.source->IsSolid() && (!op.mask || op.mask->IsSolidFull()) &&
               CoversTile(op);
    }

    // A fill that the next kernel overwrites is dropped (the destination then keeps its block
    // rather than giving it up and taking another); a whole fill is done here, where it makes
    // the plane one value; a partial one stays in the plan.
    int SettleFills()
    {
        std::vector<COp> kept;
        kept.reserve(m_planned.size());
        for (std::size_t i = 0; i < m_planned.size(); ++i)
        {
            const COp& op = m_planned[i];
            if (op.kind != KIND_FILL)
            {
                kept.push_back(op);
                continue;
            }
            // Kernels that leave the destination alone (a routing weight of 0) are looked past.
            std::size_t next = i + 1;
            while (next < m_planned.size() && (m_planned[next].destination != op.destination ||
                                               LeavesDestination(m_planned[next])))
                ++next;
            if (next < m_planned.size() && Overwrites(m_planned[next]))
                continue;
            if (CoversTile(op))
            {
                if (!op.destination->FillRect(static_cast<std::uint8_t>(op.extra), op.rect))
                    return 0;
                continue;
            }
            kept.push_back(op);
        }
        m_planned.swap(kept);
        return 1;
    }

    // Whether the span of the op covers the destination tile whole.
    static bool CoversTile(const COp& op)
    {
        const int left = std::max(op.rect.left, 0) + op.offset.x;
        const int top = std::max(op.rect.top, 0) + op.offset.y;
        const int right = std::min(op.rect.right, TILE_SIZE) + op.offset.x;
        const int bottom = std::min(op.rect.bottom, TILE_SIZE) + op.offset.y;
        return left <= 0 && top <= 0 && right >= TILE_SIZE && bottom >= TILE_SIZE;
    }

    bool KeepsSolid(CTile* destination) const
    {
        for (const COp& op : m_planned)
            if (op.destination == destination &&
                (!IsValue(op.source) || !IsValue(op.mask) || !CoversTile(op)))
                return false;
        return true;
    }

    int RunHere(CTile* destination)
    {
        for (const COp& op : m_planned)
            if (op.destination == destination && !RunOp(op, PLANES_LOCKED_BY_KERNEL))
                return 0;
        return 1;
    }

    static int RunOp(const COp& op, PlaneLocking locking)
    {
        switch (op.kind)
        {
        case KIND_FILL:
        {
            if (locking == PLANES_LOCKED_BY_KERNEL)
                return op.destination->FillRect(static_cast<std::uint8_t>(op.extra), op.rect);
            // The caller locked the plane and dropped its file record.
            const CIntRect r = CIntRect::Intersect(op.rect, CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
            if (!op.destination->IsLocked())
                return 0;
            for (int y = r.top; y < r.bottom; ++y)
                std::memset(op.destination->GetPixelPtr(r.left, y), op.extra,
                            static_cast<std::size_t>(r.Width()));
            return 1;
        }
        case KIND_TILE:
            return CompositeTile(op.destination, op.source, op.mask, op.rect, op.offset, op.a, op.b,
                                 op.mode, locking);
        case KIND_COLOR:
            return CompositeColorTile(op.destination, op.source, op.mask, op.rect, op.offset, op.a,
                                      op.b, op.extra, op.mode, locking);
        default:
            return CompositeTileHard(op.destination, op.source, op.mask, op.rect, op.offset, op.a,
                                     op.extra, locking);
        }
    }

    bool IsLockedHere(CTile* tile) const { return m_lockedSet.count(tile) != 0; }

    // Locks the pooled destinations and every source and mask with pixels that the batch does
    // not hold yet; a batch that leaves no room for them runs first.
    bool LockPlanned(const std::vector<CTile*>& pooled)
    {
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            // A destination already in the batch would be written by two tasks.
            bool clash = false;
            for (CTile* d : pooled)
                clash = clash || IsLockedHere(d);
            if (clash)
            {
                if (!Flush())
                    return false;
            }
            std::vector<CTile*> wanted(pooled);
            for (const COp& op : m_planned)
            {
                if (std::find(pooled.begin(), pooled.end(), op.destination) == pooled.end())
                    continue;
                for (CTile* t : {op.source, op.mask})
                    if (t && !t->IsSolid() && !IsLockedHere(t) &&
                        std::find(wanted.begin(), wanted.end(), t) == wanted.end())
                        wanted.push_back(t);
            }
            if (LockTiles(wanted.data(), static_cast<int>(wanted.size())))
            {
                m_locked.insert(m_locked.end(), wanted.begin(), wanted.end());
                m_lockedSet.insert(wanted.begin(), wanted.end());
                return true;
            }
            if (m_locked.empty() && m_tasks.empty())
                return false;
            if (!Flush())
                return false;
        }
        return false;
    }

    static void FreeWorkTile(CTile* tile)
    {
        tile->Unlock();
        tile->Delete(1);
    }

    CWorkerPool& m_pool;
    const int m_limit;
    CBitMatrix* m_doneMap;
    IProgress* m_progress;
    std::vector<COp> m_planned;
    std::vector<CTile*> m_plannedWork;
    std::vector<COp> m_ops;
    std::vector<CTask> m_tasks;
    std::vector<CTile*> m_locked;
    std::unordered_set<CTile*> m_lockedSet;
    std::vector<CTile*> m_work;
    std::vector<CIntPoint> m_done;
};

namespace
{

// One object tile S of an object's level planned into the planes of a target state. The
// region is in the object level's pixels; testMode decides the indexed and CMYK branches.
int PlanStateTile(CCompositeBatch& batch, CTileChannelSet* target, CTiledImage* objectLevel,
                  CIntPoint source, const CIntRect& region, CIntPoint offset, int objectOpacity,
                  BlendMode mode, int testMode, int showMask, int matteIndex)
{
    CIntRect sourceRect = CTiledImage::GetTilePixelRect(source);
    CIntRect r = CIntRect::Subtract(CIntRect::Intersect(sourceRect, region), sourceRect.TopLeft());
    if (r.IsEmpty())
        return 1;
    CTile* work = nullptr;
    if (objectLevel->TileAlphaNeedsWorkTile(source.x, source.y) && !(work = batch.NewWorkTile()))
        return 0;
    CTile* mask = nullptr;
    if (!objectLevel->GetTileAlphaInto(source.x, source.y, &mask, r, work))
        return 0;
    CTileStateStack* stack = objectLevel->GetTileStackAt(source);
    if (!stack)
        return 0;
    CTileChannelSet* state = stack->GetState(0);
    const int targetCount = target->GetChannelCount();
    const int shown = state->CountBit3();
    const bool grayPrimary = GetGrayPrimary() && shown == 1;
    auto plan =
        [&](CCompositeBatch::Kind kind, CTile* d, CTile* plane, CTile* m, int a, int b, int extra)
    {
        batch.Plan({kind, mode, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), extra,
                    d, plane, m, r, offset});
    };
    for (int u = 0; u < state->GetChannelCount(); ++u)
    {
        if (!state->TestChannelBit3(u))
            continue;
        CTile* plane = state->GetPlane(u);
        if (!plane)
            return 0;
        const int opacity = ProductOf(state->GetChannelFlag(u), objectOpacity);
        if (testMode == COLOR_MODE_INDEXED)
        {
            // Colour-table indexes are copied, never mixed.
            CTile* d = target->GetPlane(0);
            if (!d)
                return 0;
            plan(CCompositeBatch::KIND_HARD, d, plane, mask, opacity, 0, matteIndex);
            continue;
        }
        CColor k;
        state->GetChannelColor(u, &k);
        int a = opacity;
        if (grayPrimary)
        {
            k = PrimaryDisplayColor(state->GetColorMode());
            a = objectOpacity;
        }
        for (int dIndex = 0; dIndex < targetCount; ++dIndex)
        {
            CTile* d = target->GetPlane(dIndex);
            if (!d)
                return 0;
            const int weight = LowByte(k.GetChannel(dIndex));
            if (grayPrimary && testMode == COLOR_MODE_CMYK)
                plan(CCompositeBatch::KIND_COLOR, d, plane, mask, weight, a, 1);
            else if (u < targetCount || shown == 1)
                // The channel is routed into each target channel by its colour.
                plan(CCompositeBatch::KIND_TILE, d, plane, mask, weight, a, 0);
            else
                // A channel the target lacks shows as its colour through its values.
                plan(CCompositeBatch::KIND_COLOR, d, plane, mask, weight, a,
                     state->TestChannelBit4ForMode(u) ? 1 : 0);
        }
    }
    if (showMask && testMode != COLOR_MODE_INDEXED && state->GetMaskPlane())
    {
        // Unselected areas are tinted with the selection colour.
        CColor k;
        GetSelectionColorInMode(&k, testMode);
        int a = ProductOf(objectOpacity, GetSelectionColorOpacity());
        for (int dIndex = 0; dIndex < targetCount; ++dIndex)
        {
            CTile* d = target->GetPlane(dIndex);
            if (!d)
                return 0;
            plan(CCompositeBatch::KIND_COLOR, d, state->GetMaskPlane(), nullptr,
                 LowByte(k.GetChannel(dIndex)), a, 1);
        }
    }
    return 1;
}

} // namespace

// --- the level fill ------------------------------------------------------------------------------

int FillTileWithColor(CTiledImage* level, CIntPoint tile, const CColor* color)
{
    return color ? CLevelCompositor(level).FillTile(tile, *color) : 0;
}

namespace
{

class CCompositingLevelFill final : public ILevelFill
{
public:
    int FillTileWithColor(CTiledImage* level, CIntPoint tile, const CColor& color) override
    {
        return ::FillTileWithColor(level, tile, &color);
    }
};

} // namespace

ILevelFill& GetCompositingLevelFill()
{
    static CCompositingLevelFill fill;
    return fill;
}

// --- the tile maps -------------------------------------------------------------------------------

bool CLevelCompositor::HasMaps() const
{
    return m_level->GetChangeMap() && m_level->GetSavedChangeMap() &&
           m_level->GetCompositeChangeMap() && m_level->GetChangeRectRow(0) &&
           m_level->GetCompositeChangeRectRow(0);
}

CIntRect CLevelCompositor::ClipToLevel(const CIntRect& rect) const
{
    return CIntRect::Intersect(rect, m_level->GetPixelRect());
}

CIntRect CLevelCompositor::UpdateRectInPixels(int column, int row) const
{
    CIntRect r = CIntRect::UnpackTileRect(m_level->GetChangeRectRow(row)[column]);
    return CIntRect::Add(r, CTiledImage::TileOrigin(CIntPoint(column, row)));
}

CIntRect CLevelCompositor::CompositeRectInPixels(int column, int row) const
{
    CIntRect r = CIntRect::UnpackTileRect(m_level->GetCompositeChangeRectRow(row)[column]);
    return CIntRect::Add(r, CTiledImage::TileOrigin(CIntPoint(column, row)));
}

void CLevelCompositor::ResetTileState(bool alsoComposite)
{
    if (!HasMaps())
        return;
    for (int row = 0; row < m_level->GetTileRows(); ++row)
        for (int column = 0; column < m_level->GetTileColumns(); ++column)
        {
            SetPendingWhole(m_level, false, column, row);
            if (alsoComposite)
                SetPendingWhole(m_level, true, column, row);
        }
}

void CLevelCompositor::InvalidateRect(const CIntRect& rect, bool alsoComposite)
{
    CIntRect r = ClipToLevel(rect);
    if (r.IsEmpty() || !HasMaps())
        return;
    ForEachTile(m_level->TileRangeOfRect(r),
                [&](CIntPoint tile)
                {
                    CIntRect tileRect = CTiledImage::GetTilePixelRect(tile);
                    CIntRect part =
                        CIntRect::Subtract(CIntRect::Intersect(tileRect, r), tileRect.TopLeft());
                    if (part.IsNotEmpty())
                    {
                        MarkPending(m_level, false, tile.x, tile.y, part);
                        if (alsoComposite)
                            MarkPending(m_level, true, tile.x, tile.y, part);
                    }
                    return true;
                });
}

void CLevelCompositor::InvalidateTileRow(int row, bool alsoComposite)
{
    InvalidateTileRowSpan(row, 0, m_level->GetTileColumns() - 1, alsoComposite);
}

void CLevelCompositor::InvalidateTileRowSpan(int row, int first, int last, bool alsoComposite)
{
    if (!HasMaps() || row < 0 || row >= m_level->GetTileRows())
        return;
    first = std::max(first, 0);
    last = std::min(last, m_level->GetTileColumns() - 1);
    for (int column = first; column <= last; ++column)
    {
        SetPendingWhole(m_level, false, column, row);
        if (alsoComposite)
            SetPendingWhole(m_level, true, column, row);
    }
}

void CLevelCompositor::MarkTilesInRect(const CIntRect& rect)
{
    CIntRect r = ClipToLevel(rect);
    if (r.IsEmpty() || !HasMaps())
        return;
    CBitMatrix* map = m_level->GetChangeMap();
    ForEachTile(m_level->TileRangeOfRect(r),
                [&](CIntPoint tile)
                {
                    map->SetBit(tile.x, tile.y, 1);
                    return true;
                });
}

int CLevelCompositor::CountPendingTiles(const CIntRect& rect) const
{
    CIntRect r = ClipToLevel(rect);
    if (r.IsEmpty() || !HasMaps())
        return 0;
    int count = 0;
    CBitMatrix* update = m_level->GetChangeMap();
    CBitMatrix* composite = m_level->GetCompositeChangeMap();
    ForEachTile(m_level->TileRangeOfRect(r),
                [&](CIntPoint tile)
                {
                    count += update->GetBit(tile.x, tile.y) ? 0 : 1;
                    count += composite->GetBit(tile.x, tile.y) ? 0 : 1;
                    return true;
                });
    return count;
}

bool CLevelCompositor::IsCompositePending(int column, int row) const
{
    if (!HasMaps() || !m_level->IsTileInGrid(column, row))
        return false;
    return m_level->GetCompositeChangeMap()->GetBit(column, row) == 0;
}

void CLevelCompositor::DiscardAllTiles()
{
    for (int row = 0; row < m_level->GetTileRows(); ++row)
        for (int column = 0; column < m_level->GetTileColumns(); ++column)
            SetPendingWhole(m_level, true, column, row);
    m_level->ReleaseAllTiles();
}

void CLevelCompositor::DiscardTilesOutside(const CIntRect& rect)
{
    CIntRect keep = m_level->TileRangeOfRect(rect);
    for (int row = 0; row < m_level->GetTileRows(); ++row)
        for (int column = 0; column < m_level->GetTileColumns(); ++column)
        {
            if (column >= keep.left && column <= keep.right && row >= keep.top &&
                row <= keep.bottom)
                continue;
            SetPendingWhole(m_level, true, column, row);
            CIntPoint tile(column, row);
            if (m_level->HasTileAt(tile))
            {
                delete m_level->GetTileStackAt(tile);
                m_level->SetTileStackAt(tile, nullptr);
                m_level->SetTileStampAt(column, row, 0);
            }
        }
}

// --- fills
// -----------------------------------------------------------------------------------------

int CLevelCompositor::FillTile(CIntPoint tile, const CColor& color)
{
    return FillTileRect(tile, color, CIntRect(0, 0, TILE_SIZE, TILE_SIZE));
}

int CLevelCompositor::FillTileRect(CIntPoint tile, const CColor& color, const CIntRect& rect)
{
    return ForEachFillPlane(tile, color,
                            [&](CTile* plane, std::uint8_t value)
                            { return plane->FillRect(value, rect); });
}

int CLevelCompositor::ForEachFillPlane(CIntPoint tile, const CColor& color,
                                       const std::function<int(CTile*, std::uint8_t)>& fill)
{
    CTileStateStack* stack = m_level->GetTileStackAt(tile);
    if (!stack || !stack->EnsureAllPlanes())
        return 0;
    CTileChannelSet* state = stack->GetState(0);
    const int mode = state->GetColorMode();
    const int colorChannels = GetModeChannelCount(mode);
    // Channels beyond the mode's take the colour's grey value.
    const std::uint8_t gray = ColorToGrayByte(mode, color);
    for (int i = 0; i < state->GetChannelCount(); ++i)
    {
        CTile* plane = state->GetPlane(i);
        std::uint8_t value = i < colorChannels ? LowByte(color.GetChannel(i)) : gray;
        if (!plane || !fill(plane, value))
            return 0;
    }
    return 1;
}

int CLevelCompositor::FillPendingTiles(const CColor& color)
{
    if (!HasMaps())
        return 1;
    CBitMatrix* composite = m_level->GetCompositeChangeMap();
    for (int row = 0; row < m_level->GetTileRows(); ++row)
    {
        for (int column = 0; column < m_level->GetTileColumns(); ++column)
        {
            if (composite->GetBit(column, row))
                continue;
            CIntRect part =
                CIntRect::UnpackTileRect(m_level->GetCompositeChangeRectRow(row)[column]);
            if (!FillTileRect(CIntPoint(column, row), color, part))
                return 0;
        }
        StepProgress();
    }
    return 1;
}

// --- steps of the passes -----------------------------------------------------------------------

bool CLevelCompositor::IsObjectOpaqueOver(const CIntRect& rect, CObjectLayer* object,
                                          int levelIndex)
{
    if (!object->IsVisible() || object->GetBlendMode() != BLEND_MODE_BLEND ||
        object->GetOpacity() != 255 || rect.IsEmpty() ||
        !object->GetBoundsAtLevel(levelIndex).ContainsRect(rect))
        return false;
    CTiledImage* level = object->GetLevel(levelIndex);
    CIntRect local = CIntRect::Subtract(rect, object->GetPositionAtLevel(levelIndex));
    bool opaque = true;
    ForEachTile(level->TileRangeOfRect(local),
                [&](CIntPoint tile)
                {
                    CIntRect tileRect = CTiledImage::GetTilePixelRect(tile);
                    CIntRect part = CIntRect::Subtract(CIntRect::Intersect(tileRect, local),
                                                       tileRect.TopLeft());
                    opaque = level->IsTileOpaqueInRect(tile.x, tile.y, part) != 0;
                    return opaque;
                });
    return opaque;
}

int CLevelCompositor::UpdateObjectTiles(CObjectLayer* object, int levelIndex,
                                        const CIntRect& tileRect, const CIntRect& update,
                                        int pollCancel, int* cancelled, IProgress* progress,
                                        int* budget)
{
    CIntRect region = CIntRect::Intersect(
        CIntRect::Intersect(object->GetBoundsAtLevel(levelIndex), tileRect), update);
    if (region.IsEmpty())
        return 1;
    region = CIntRect::Subtract(region, object->GetPositionAtLevel(levelIndex));
    CTiledImage* level = object->GetLevel(levelIndex);
    int ok = 1;
    int localCancel = 0;
    int* cancel = cancelled ? cancelled : &localCancel;
    int unlimited = -1;
    int* steps = budget ? budget : &unlimited;
    ForEachTile(level->TileRangeOfRect(region),
                [&](CIntPoint tile)
                {
                    if (*cancel || !BudgetAllows(steps))
                        return false;
                    ok =
                        object->UpdateTileEx(tile, levelIndex, pollCancel, cancel, progress, steps);
                    return ok != 0;
                });
    return ok;
}

int CLevelCompositor::UpdateObjectsUnderTile(CIntPoint tile, const CPointerList* objects,
                                             int levelIndex, const CIntRect& update, int pollCancel,
                                             int* cancelled, IProgress* progress, int* budget)
{
    ClearCancel(cancelled);
    CIntRect tileRect = CTiledImage::GetTilePixelRect(tile);
    CIntRect clip = CIntRect::Intersect(tileRect, update);
    int ok = 1;
    for (int i = objects->GetCount() - 1;
         i >= 0 && ok && !IsCancelled(cancelled) && BudgetAllows(budget); --i)
    {
        CObjectLayer* object = objects->GetObjectAt<CObjectLayer>(i);
        if (!object || !CIntRect::Intersects(object->GetBoundsAtLevel(levelIndex), clip))
            continue;
        ok = UpdateObjectTiles(object, levelIndex, tileRect, update, pollCancel, cancelled,
                               progress, budget);
        // Nothing under an object that covers the area opaquely can show; what lies beyond
        // the level's edge is never shown.
        if (ok && IsObjectOpaqueOver(ClipToLevel(update), object, levelIndex))
            break;
    }
    return ok;
}

bool CLevelCompositor::AreObjectsCurrentUnderTile(CIntPoint tile, const CPointerList* objects,
                                                  int levelIndex, const CIntRect& update) const
{
    return ForEachObjectTileUnder(tile, objects, levelIndex, update,
                                  [](CObjectLayer* object, CTiledImage* level, CIntPoint source)
                                  {
                                      return level->IsTileInGrid(source.x, source.y) &&
                                             level->GetTileStampAt(source.x, source.y) >
                                                 object->GetHistoryStep();
                                  });
}

int CLevelCompositor::CompositeObjectIntoTile(CIntPoint tile, CObjectLayer* object, int levelIndex,
                                              const CIntRect& clip, int showMask, int pollCancel,
                                              int* cancelled, int matteIndex)
{
    CCompositeBatch batch(nullptr, nullptr);
    if (!PlanObjectIntoTile(batch, tile, object, levelIndex, clip, showMask, pollCancel, cancelled,
                            matteIndex) ||
        !batch.EndTile(tile, false))
        return 0;
    return batch.Flush();
}

int CLevelCompositor::PlanObjectIntoTile(CCompositeBatch& batch, CIntPoint tile,
                                         CObjectLayer* object, int levelIndex, const CIntRect& clip,
                                         int showMask, int pollCancel, int* cancelled,
                                         int matteIndex)
{
    ClearCancel(cancelled);
    CTileStateStack* stack = m_level->GetTileStackAt(tile);
    if (!stack || !stack->EnsureAllPlanes())
        return 0;
    CTileChannelSet* target = stack->GetState(0);
    const int mode = target->GetColorMode();
    CIntRect tileRect = CTiledImage::GetTilePixelRect(tile);
    CIntPoint position = object->GetPositionAtLevel(levelIndex);
    CIntRect region = CIntRect::Intersect(
        CIntRect::Intersect(object->GetBoundsAtLevel(levelIndex), tileRect), clip);
    region = CIntRect::Subtract(region, position);
    if (!object->IsVisible())
        return 1;
    if (pollCancel && cancelled)
    {
        *cancelled = PollUserCancel();
        if (*cancelled)
            return 1;
    }
    if (region.IsEmpty())
        return 1;
    CTiledImage* objectLevel = object->GetLevel(levelIndex);
    const BlendMode blend = static_cast<BlendMode>(object->GetBlendMode());
    int ok = 1;
    ForEachTile(objectLevel->TileRangeOfRect(region),
                [&](CIntPoint source)
                {
                    CIntPoint offset =
                        CTiledImage::TileOrigin(source) + position - tileRect.TopLeft();
                    ok = PlanStateTile(batch, target, objectLevel, source, region, offset,
                                       object->GetOpacity(), blend, mode, showMask, matteIndex);
                    return ok != 0;
                });
    return ok;
}

int CLevelCompositor::CompositeObjectsIntoTile(CIntPoint tile, const CPointerList* objects,
                                               int levelIndex, const CColor& background,
                                               const CIntRect& composite, int showMask,
                                               int pollCancel, int* cancelled, int matteIndex)
{
    CCompositeBatch batch(nullptr, nullptr);
    if (!PlanObjectsIntoTile(batch, tile, objects, levelIndex, background, composite, showMask,
                             pollCancel, cancelled, matteIndex) ||
        !batch.EndTile(tile, false))
        return 0;
    return batch.Flush();
}

int CLevelCompositor::PlanObjectsIntoTile(CCompositeBatch& batch, CIntPoint tile,
                                          const CPointerList* objects, int levelIndex,
                                          const CColor& background, const CIntRect& composite,
                                          int showMask, int pollCancel, int* cancelled,
                                          int matteIndex)
{
    ClearCancel(cancelled);
    CIntRect tileRect = CTiledImage::GetTilePixelRect(tile);
    CIntRect clip = CIntRect::Intersect(tileRect, composite);
    const CIntRect fill = CIntRect::Subtract(clip, tileRect.TopLeft());
    if (!ForEachFillPlane(tile, background,
                          [&](CTile* plane, std::uint8_t value)
                          {
                              batch.Plan({CCompositeBatch::KIND_FILL, BLEND_MODE_BLEND, 0, 0, value,
                                          plane, nullptr, nullptr, fill, CIntPoint()});
                              return 1;
                          }))
        return 0;
    auto covers = [&](CObjectLayer* object)
    {
        return object && object->IsVisible() &&
               CIntRect::Intersects(object->GetBoundsAtLevel(levelIndex), clip);
    };
    // Start at the highest object that hides everything below it.
    int start = 0;
    for (int i = objects->GetCount() - 1; i >= 0; --i)
    {
        CObjectLayer* object = objects->GetObjectAt<CObjectLayer>(i);
        if (covers(object) && IsObjectOpaqueOver(ClipToLevel(composite), object, levelIndex))
        {
            start = i;
            break;
        }
    }
    int ok = 1;
    for (int i = start; i < objects->GetCount() && ok && !IsCancelled(cancelled); ++i)
    {
        CObjectLayer* object = objects->GetObjectAt<CObjectLayer>(i);
        if (covers(object))
            ok = PlanObjectIntoTile(batch, tile, object, levelIndex, composite, showMask,
                                    pollCancel, cancelled, matteIndex);
    }
    return ok;
}

int CLevelCompositor::CountObjectStepsUnderTile(CIntPoint tile, const CPointerList* objects,
                                                int levelIndex, const CIntRect& update,
                                                int* counter)
{
    return ForEachObjectTileUnder(
               tile, objects, levelIndex, update,
               [&](CObjectLayer* object, CTiledImage*, CIntPoint source)
               { return object->CountTileUpdateSteps(source, levelIndex, counter) != 0; })
               ? 1
               : 0;
}

// --- passes ------------------------------------------------------------------------------------

int CLevelCompositor::RenderRect(const CIntRect& rect, const CPointerList* objects, int levelIndex,
                                 const CColor& background, int showMask, int pollCancel,
                                 int* cancelled, IProgress* progress, int* budget, int matteIndex)
{
    int localCancel = 0;
    int* cancel = cancelled ? cancelled : &localCancel;
    *cancel = 0;
    CIntRect r = ClipToLevel(rect);
    if (r.IsEmpty() || !HasMaps())
        return 1;
    CBitMatrix* update = m_level->GetChangeMap();
    CBitMatrix* composite = m_level->GetCompositeChangeMap();
    CCompositeBatch batch(composite, progress);
    int ok = 1;
    ForEachTile(m_level->TileRangeOfRect(r),
                [&](CIntPoint tile)
                {
                    if (!ok || *cancel || !BudgetAllows(budget))
                        return false;
                    if (!update->GetBit(tile.x, tile.y))
                    {
                        // A replay that has work to do may need every block: it runs with no
                        // batch holding tiles.
                        if (!AreObjectsCurrentUnderTile(tile, objects, levelIndex,
                                                        UpdateRectInPixels(tile.x, tile.y)) &&
                            !batch.Flush())
                        {
                            ok = 0;
                            return false;
                        }
                        CIntRect u = UpdateRectInPixels(tile.x, tile.y);
                        if (!UpdateObjectsUnderTile(tile, objects, levelIndex, u, pollCancel,
                                                    cancel, progress, budget))
                        {
                            ok = 0;
                            return false;
                        }
                        // A tile whose update ran out of budget stays pending.
                        if (*cancel || !BudgetAllows(budget))
                            return false;
                        if (progress)
                            progress->Step();
                        update->SetBit(tile.x, tile.y, 1);
                    }
                    if (!composite->GetBit(tile.x, tile.y))
                    {
                        CIntRect c = CompositeRectInPixels(tile.x, tile.y);
                        if (!PlanObjectsIntoTile(batch, tile, objects, levelIndex, background, c,
                                                 showMask, pollCancel, cancel, matteIndex))
                        {
                            batch.DropTile();
                            ok = 0;
                            return false;
                        }
                        if (*cancel)
                        {
                            batch.DropTile();
                            return false;
                        }
                        if (!batch.EndTile(tile, true))
                        {
                            ok = 0;
                            return false;
                        }
                    }
                    return true;
                });
    // The tiles of the last batch are done before the pass returns.
    if (!batch.Flush())
        ok = 0;
    return ok;
}

int CLevelCompositor::RenderTileRowSpan(int row, int first, int last, const CPointerList* objects,
                                        int levelIndex, const CColor& background, int showMask,
                                        int pollCancel, int* cancelled, int keepObjectTiles,
                                        int matteIndex)
{
    int localCancel = 0;
    int* cancel = cancelled ? cancelled : &localCancel;
    *cancel = 0;
    if (!HasMaps() || row < 0 || row >= m_level->GetTileRows())
        return 1;
    first = std::max(first, 0);
    last = std::min(last, m_level->GetTileColumns() - 1);
    CBitMatrix* update = m_level->GetChangeMap();
    CBitMatrix* composite = m_level->GetCompositeChangeMap();
    CCompositeBatch batch(composite, nullptr);
    int ok = 1;
    for (int column = first; column <= last && ok && !*cancel; ++column)
    {
        CIntPoint tile(column, row);
        if (!update->GetBit(column, row))
        {
            if (!AreObjectsCurrentUnderTile(tile, objects, levelIndex,
                                            UpdateRectInPixels(column, row)) &&
                !(ok = batch.Flush()))
                break;
            int unlimited = -1;
            ok = UpdateObjectsUnderTile(tile, objects, levelIndex, UpdateRectInPixels(column, row),
                                        pollCancel, cancel, nullptr, &unlimited);
            if (ok && !*cancel)
                update->SetBit(column, row, 1);
        }
        if (ok && !*cancel && !composite->GetBit(column, row))
        {
            ok = PlanObjectsIntoTile(batch, tile, objects, levelIndex, background,
                                     CompositeRectInPixels(column, row), showMask, pollCancel,
                                     cancel, matteIndex);
            if (ok && !*cancel)
                ok = batch.EndTile(tile, true);
            else
                batch.DropTile();
        }
        StepProgress();
    }
    if (!batch.Flush())
        ok = 0;
    if (ok && !*cancel && !keepObjectTiles)
    {
        // Rendered rows of Kiln-mode objects are given back while a file is written.
        for (int i = 0; i < objects->GetCount(); ++i)
        {
            CObjectLayer* object = objects->GetObjectAt<CObjectLayer>(i);
            if (!object || !object->IsKilnMode())
                continue;
            if (IRenderedRowRelease* release = g_renderedRowReleaseService.Require())
                release->ReleaseRenderedObjectRows(object, row * TILE_SIZE, levelIndex);
            if (row == m_level->GetTileRows() - 1)
                object->DiscardLevelTiles(levelIndex);
        }
    }
    return ok;
}

int CLevelCompositor::CompositeRect(const CIntRect& rect, const CPointerList* objects,
                                    int levelIndex, const CColor& background, int showMask,
                                    int matteIndex)
{
    CIntRect r = ClipToLevel(rect);
    if (r.IsEmpty())
        return 1;
    CCompositeBatch batch(nullptr, nullptr);
    int ok = 1;
    ForEachTile(m_level->TileRangeOfRect(r),
                [&](CIntPoint tile)
                {
                    ok = PlanObjectsIntoTile(batch, tile, objects, levelIndex, background, r,
                                             showMask, 0, nullptr, matteIndex) &&
                         batch.EndTile(tile, false);
                    return ok != 0;
                });
    if (!batch.Flush())
        ok = 0;
    return ok;
}

int CLevelCompositor::CountReplaySteps(const CIntRect& rect, const CPointerList* objects,
                                       int levelIndex, int* counter)
{
    CIntRect r = ClipToLevel(rect);
    if (r.IsEmpty() || !HasMaps())
        return 1;
    CBitMatrix* counted = m_level->GetSavedChangeMap();
    int ok = 1;
    ForEachTile(m_level->TileRangeOfRect(r),
                [&](CIntPoint tile)
                {
                    if (counted->GetBit(tile.x, tile.y))
                        return true;
                    ok = CountObjectStepsUnderTile(tile, objects, levelIndex,
                                                   UpdateRectInPixels(tile.x, tile.y), counter);
                    if (ok)
                        counted->SetBit(tile.x, tile.y, 1);
                    return ok != 0;
                });
    return ok;
}

int CLevelCompositor::CompositeSourceTile(CObjectLayer* object, int levelIndex,
                                          CIntPoint sourceTile, int matteIndex)
{
    CIntPoint position = object->GetPositionAtLevel(levelIndex);
    CIntRect region = CIntRect::Add(CTiledImage::GetTilePixelRect(sourceTile), position);
    region = CIntRect::Intersect(region, object->GetBoundsAtLevel(levelIndex));
    region = ClipToLevel(region);
    if (region.IsEmpty() || !HasMaps())
        return 1;
    CBitMatrix* composite = m_level->GetCompositeChangeMap();
    CCompositeBatch batch(nullptr, nullptr);
    int ok = 1;
    ForEachTile(m_level->TileRangeOfRect(region),
                [&](CIntPoint tile)
                {
                    if (composite->GetBit(tile.x, tile.y))
                        return true;
                    ok = PlanObjectTile(batch, tile, object, levelIndex, sourceTile,
                                        CompositeRectInPixels(tile.x, tile.y), position,
                                        matteIndex) &&
                         batch.EndTile(tile, false);
                    return ok != 0;
                });
    if (!batch.Flush())
        ok = 0;
    return ok;
}

// --- one tile ----------------------------------------------------------------------------------

int CLevelCompositor::CompositeObjectTile(CIntPoint target, CObjectLayer* object, int levelIndex,
                                          CIntPoint sourceTile, const CIntRect& clip,
                                          CIntPoint position, int matteIndex)
{
    CCompositeBatch batch(nullptr, nullptr);
    if (!PlanObjectTile(batch, target, object, levelIndex, sourceTile, clip, position,
                        matteIndex) ||
        !batch.EndTile(target, false))
        return 0;
    return batch.Flush();
}

int CLevelCompositor::PlanObjectTile(CCompositeBatch& batch, CIntPoint target, CObjectLayer* object,
                                     int levelIndex, CIntPoint sourceTile, const CIntRect& clip,
                                     CIntPoint position, int matteIndex)
{
    CTileStateStack* stack = m_level->GetTileStackAt(target);
    if (!stack)
        return 0;
    CTileChannelSet* state = stack->GetState(0);
    CTiledImage* objectLevel = object->GetLevel(levelIndex);
    CIntRect tileRect = CTiledImage::GetTilePixelRect(target);
    // The object's bounds at the given position.
    CIntRect bounds = CIntRect::Add(object->GetLocalRectAtLevel(levelIndex), position);
    CIntRect region = CIntRect::Intersect(CIntRect::Intersect(bounds, tileRect), clip);
    region = CIntRect::Subtract(region, position);
    if (region.IsEmpty())
        return 1;
    CIntPoint offset = CTiledImage::TileOrigin(sourceTile) + position - tileRect.TopLeft();
    CTileStateStack* sourceStack = objectLevel->GetTileStackAt(sourceTile);
    if (!sourceStack)
        return 0;
    // The indexed and CMYK tests look at the object's own colour mode here.
    int mode = sourceStack->GetState(0)->GetColorMode();
    return PlanStateTile(batch, state, objectLevel, sourceTile, region, offset,
                         object->GetOpacity(), static_cast<BlendMode>(object->GetBlendMode()), mode,
                         0, matteIndex);
}

int CLevelCompositor::CopyObjectMaskTile(CIntPoint target, CObjectLayer* object, int levelIndex,
                                         CIntPoint sourceTile, CIntPoint offset)
{
    CIntRect tileRect = CTiledImage::GetTilePixelRect(target);
    CIntRect region = CIntRect::Add(object->GetLocalRectAtLevel(levelIndex), offset);
    region = CIntRect::Subtract(CIntRect::Intersect(region, tileRect), offset);
    CIntRect sourceRect = CTiledImage::GetTilePixelRect(sourceTile);
    CIntRect r = CIntRect::Subtract(CIntRect::Intersect(sourceRect, region), sourceRect.TopLeft());
    if (r.IsEmpty())
        return 1;
    CTileStateStack* targetStack = m_level->GetTileStackAt(target);
    CTileStateStack* sourceStack = object->GetLevel(levelIndex)->GetTileStackAt(sourceTile);
    if (!targetStack || !sourceStack || !targetStack->EnsureMaskPlane(0))
        return 0;
    CTile* from = sourceStack->GetMaskPlane();
    CTile* to = targetStack->GetMaskPlane();
    if (!from || !to)
        return 1;
    if (!LockTilePair(from, to))
        return 0;
    CIntPoint shift = sourceRect.TopLeft() + offset - tileRect.TopLeft();
    for (int y = r.top; y < r.bottom; ++y)
        std::copy(from->GetPixelPtr(r.left, y), from->GetPixelPtr(r.left, y) + r.Width(),
                  to->GetPixelPtr(r.left + shift.x, y + shift.y));
    to->MarkDirty();
    UnlockTilePair(from, to);
    return 1;
}
