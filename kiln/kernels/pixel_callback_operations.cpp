#include "kiln/kernels/pixel_callback_operations.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/memory.h"
#include "kiln/kernels/distortion_filters.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/kernels/noise_blur.h"
#include "kiln/kernels/tone_kernels.h"
#include "kiln/operations/gathered_kernel_work.h"
#include "kiln/operations/history_object.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/padded_tile.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{

// The selection mask of a job, unlocked on every way out.
class CJobMask
{
public:
    explicit CJobMask(CTileJob* job) : m_ok(job->GetSelectionMask(&m_mask)) {}
    ~CJobMask()
    {
        if (m_mask)
            m_mask->Unlock();
    }
    CJobMask(const CJobMask&) = delete;
    CJobMask& operator=(const CJobMask&) = delete;

    bool IsOk() const { return m_ok != 0; }
    CTile* Get() const { return m_mask; }

private:
    CTile* m_mask = nullptr;
    int m_ok;
};

using PaddedPtr = CCachedPaddedTile;

PaddedPtr MakePadded(int border)
{
    return MakeCachedPaddedTile(border);
}

bool IsUsable(const PaddedPtr& tile)
{
    return IsUsablePaddedTile(tile);
}

// A gathered work whose kernels read the job's context.
class CContextKernelWork : public CGatheredKernelWork
{
public:
    CContextKernelWork(CTiledImage* image, CIntPoint tile, const CFilterTileContext& context)
        : CGatheredKernelWork(image, tile), m_context(context)
    {
    }

protected:
    CFilterTileContext m_context;
};

// The selected planes of one tile through a pure per-plane kernel.
class CPaddedKernelWork : public CContextKernelWork
{
public:
    CPaddedKernelWork(CTiledImage* image, CIntPoint tile, const CFilterTileContext& context,
                      PaddedContextKernelFn kernel)
        : CContextKernelWork(image, tile, context), m_kernel(kernel)
    {
    }

protected:
    int FilterPlane(CPaddedTile* destination, const CPaddedTile* source, CTile* mask) override
    {
        return m_kernel(destination, source, mask, m_context);
    }

private:
    PaddedContextKernelFn m_kernel;
};

// The colour planes of a tile through a neighbourhood filter's colour kernel together, then
// the channels filtered on their own through its channel kernel.
class CNeighbourhoodKernelWork : public CContextKernelWork
{
public:
    CNeighbourhoodKernelWork(CTiledImage* image, CIntPoint tile, const CFilterTileContext& context,
                             const CNeighbourhoodPure* pure)
        : CContextKernelWork(image, tile, context), m_pure(pure)
    {
    }

    bool MakeScratch()
    {
        int borders[2] = {1, 1};
        m_pure->m_scratch(m_context, borders);
        for (int i = 0; i < 2; ++i)
        {
            m_scratch[i] = MakePadded(borders[i]);
            if (!IsUsable(m_scratch[i]))
                return false;
        }
        return true;
    }
    // The planes added so far are the colour planes.
    void EndColorPlanes() { m_colorCount = m_count; }

    int Run() override
    {
        if (!Gather())
            return 0;
        CPaddedTile* scratch[2] = {m_scratch[0].get(), m_scratch[1].get()};
        if (m_colorCount > 0)
        {
            CPaddedTile* sources[MAX_TILE_CHANNELS] = {};
            CPaddedTile* destinations[MAX_TILE_CHANNELS] = {};
            for (int i = 0; i < m_colorCount; ++i)
            {
                sources[i] = m_planes[i].m_source.get();
                destinations[i] = m_planes[i].m_destination.get();
            }
            if (!m_pure->m_color(destinations, sources, m_colorCount, m_mask.Get(), m_context,
                                 scratch))
                return 0;
        }
        for (int i = m_colorCount; i < m_count; ++i)
            if (!m_pure->m_channel(m_planes[i].m_destination.get(), m_planes[i].m_source.get(),
                                   m_mask.Get(), m_context, scratch))
                return 0;
        return Store();
    }

private:
    const CNeighbourhoodPure* m_pure;
    int m_colorCount = 0;
    PaddedPtr m_scratch[2];
};

// The selected planes of a tile mapped in place through their tables. The owner locks each
// plane that will be written as pixels and drops its file record, so that the worker's own lock
// and mark only count and flag.
class CChannelTablesKernelWork : public CTileKernelWork
{
public:
    CChannelTablesKernelWork() = default;
    ~CChannelTablesKernelWork() override
    {
        for (int i = m_count - 1; i >= 0; --i)
            if (m_locked[i])
                m_planes[i]->Unlock();
    }

    bool TakeMask(CTile* mask) { return m_mask.Take(mask); }
    bool Add(CTile* plane, const std::uint8_t* table)
    {
        if (m_count >= MAX_TILE_CHANNELS)
            return false;
        // A solid plane without a mask only changes its value; any other is mapped as pixels.
        const bool locked = m_mask.Get() || !plane->IsSolid();
        if (locked && !plane->Lock())
            return false;
        plane->MarkDirty();
        m_planes[m_count] = plane;
        m_locked[m_count] = locked;
        std::memcpy(m_tables[m_count], table, 256);
        ++m_count;
        return true;
    }

    int Run() override
    {
        for (int i = 0; i < m_count; ++i)
            if (!MapTileThroughTable(m_planes[i], m_mask.Get(), m_tables[i]))
                return 0;
        return 1;
    }
    int Finish() override { return 1; }

private:
    CWorkMask m_mask;
    int m_count = 0;
    CTile* m_planes[MAX_TILE_CHANNELS] = {};
    bool m_locked[MAX_TILE_CHANNELS] = {};
    std::uint8_t m_tables[MAX_TILE_CHANNELS][256] = {};
};

} // namespace

// --- CPixelCallbackOperation -------------------------------------------------------------------

int CPixelCallbackOperation::Execute(CTileJob* job, int, int*)
{
    if (job->IsTileUnselected())
        return 1;
    CJobMask mask(job);
    if (!mask.IsOk())
        return 0;
    const int n = job->GetChannelCount();
    for (int c = 0; c < n; ++c)
    {
        if (!job->IsChannelSelected(c))
            continue;
        CTile* plane = job->GetChannelTile(c);
        if (!plane || !m_kernel || !m_kernel(plane, mask.Get(), job, c))
            return 0;
    }
    return 1;
}

// --- CModelCallbackOperation -------------------------------------------------------------------

int CModelCallbackOperation::Execute(CTileJob* job, int, int*)
{
    if (job->IsTileUnselected())
        return 1;
    CJobMask mask(job);
    if (!mask.IsOk())
        return 0;
    if (job->AreColorChannelsSelected())
    {
        CTile* planes[4] = {};
        if (job->GetColorChannelCount() > 4 || !job->GetColorChannelTiles(planes))
            return 0;
        ModelKernelFn kernel = nullptr;
        switch (job->GetColorMode())
        {
        case COLOR_MODE_RGB:
            kernel = m_rgb;
            break;
        case COLOR_MODE_CMYK:
            kernel = m_cmyk;
            break;
        case COLOR_MODE_GRAY:
        case COLOR_MODE_INDEXED:
            kernel = m_channel;
            break;
        default:
            return 1;
        }
        return kernel ? kernel(planes, mask.Get(), job) : 1;
    }
    const int n = job->GetChannelCount();
    for (int c = 0; c < n; ++c)
    {
        if (!job->IsChannelSelected(c))
            continue;
        CTile* one[1] = {job->GetChannelTile(c)};
        if (!one[0] || !m_channel || !m_channel(one, mask.Get(), job))
            return 0;
    }
    return 1;
}

// --- CExpToneOperation -------------------------------------------------------------------------

int CExpToneOperation::Execute(CTileJob* job, int, int*)
{
    if (job->IsTileUnselected())
        return 1;
    CJobMask mask(job);
    if (!mask.IsOk())
        return 0;
    const int n = job->GetChannelCount();
    for (int c = 0; c < n; ++c)
    {
        // CMYK black keeps its values whatever the record holds.
        if (!job->IsChannelSelected(c) || !job->IsColorChannel(c) || c == 3)
            continue;
        CTile* history = job->GetHistoryChannelTile(c);
        CTile* current = job->GetChannelTile(c);
        if (!history || !current || !LockTilePair(current, history))
            return 0;
        int ok = ExpToneKernel(current, history, mask.Get(), job, c);
        current->MarkDirty();
        UnlockTilePair(current, history);
        if (!ok)
            return 0;
    }
    return 1;
}

// --- CChannelTablesOperation -------------------------------------------------------------------

int CChannelTablesOperation::Execute(CTileJob* job, int, int*)
{
    if (job->IsTileUnselected())
        return 1;
    CJobMask mask(job);
    if (!mask.IsOk())
        return 0;
    const int n = job->GetChannelCount();
    int k = 0;
    for (int c = 0; c < n; ++c)
    {
        if (!job->IsChannelSelected(c))
            continue;
        CTile* current = job->GetChannelTile(c);
        CTile* history = job->GetHistoryChannelTile(c);
        if (!current || !ApplyChannelTableKernel(current, history, mask.Get(), job, k))
            return 0;
        ++k;
    }
    return 1;
}

int CChannelTablesOperation::BeginKernelWork(CTileJob* job, CTileKernelWork** work)
{
    *work = nullptr;
    if (job->IsTileUnselected())
        return 1;
    std::int16_t indexes[32];
    const int n = ReadChannelTableRecord(job->GetRecordData(), indexes);
    std::unique_ptr<CChannelTablesKernelWork> made(new (std::nothrow) CChannelTablesKernelWork);
    CTile* mask = nullptr;
    if (!made || !job->GetSelectionMask(&mask))
        return 0;
    if (!made->TakeMask(mask))
        return 0;
    // The k-th selected channel through the k-th table, as Execute maps them.
    std::unique_ptr<CChannelLutSet> tables;
    const int count = job->GetChannelCount();
    int k = 0;
    for (int c = 0; c < count; ++c)
    {
        if (!job->IsChannelSelected(c))
            continue;
        CTile* current = job->GetChannelTile(c);
        if (!current)
            return 0;
        if (k < n)
        {
            if (!tables)
            {
                IHistoryObject* object = job->GetObject();
                CLookupTableStore* store = object ? object->GetLookupTables() : nullptr;
                tables.reset(new CChannelLutSet(n));
                if (!store || !tables || !tables->IsValid() ||
                    !store->GetTables(tables->GetTables(), n, indexes))
                    return 0;
            }
            if (!made->Add(current, tables->GetTable(k)))
                return 0;
        }
        ++k;
    }
    *work = made.release();
    return 1;
}

// --- CPaddedTileOperation ----------------------------------------------------------------------

int CPaddedTileOperation::Execute(CTileJob* job, int, int*)
{
    if (job->IsTileUnselected())
        return job->MarkSpareStateCurrent();
    PaddedPtr source = MakePadded(m_border);
    PaddedPtr destination = MakePadded(m_border);
    CJobMask mask(job);
    if (!job->KeepSpareState() || !IsUsable(source) || !IsUsable(destination) || !mask.IsOk() ||
        !m_kernel)
        return 0;
    CTiledImage* image = job->GetImage();
    const CIntPoint tile = job->GetTilePos();
    const int n = job->GetChannelCount();
    const int reach = m_reach ? m_reach(job) : -1;
    for (int c = 0; c < n; ++c)
    {
        if (!job->IsChannelSelected(c))
            continue;
        if (!image->FillPaddedTile(source.get(), tile, job->GetHistoryIndex(), c, reach) ||
            !m_kernel(destination.get(), source.get(), mask.Get(), job) ||
            !image->StorePaddedTile(destination.get(), tile, c))
            return 0;
    }
    return 1;
}

int CPaddedTileOperation::BeginKernelWork(CTileJob* job, CTileKernelWork** work)
{
    *work = nullptr;
    // An unselected tile only marks its spare state, which Execute does at once.
    if (!m_pure || job->IsTileUnselected())
        return 1;
    std::unique_ptr<CPaddedKernelWork> made(new (std::nothrow) CPaddedKernelWork(
        job->GetImage(), job->GetTilePos(), MakeFilterContext(job), m_pure));
    if (!made || !KeepSpareAndTakeSelection(job, made.get()))
        return 0;
    const int n = job->GetChannelCount();
    const int reach = m_reach ? m_reach(job) : -1;
    for (int c = 0; c < n; ++c)
        if (job->IsChannelSelected(c) &&
            !made->AddPlane(m_border, c, job->GetHistoryIndex(), reach))
            return 0;
    *work = made.release();
    return 1;
}

// --- CNeighbourhoodOperation -------------------------------------------------------------------

int CNeighbourhoodOperation::Execute(CTileJob* job, int, int*)
{
    if (job->IsTileUnselected())
        return job->MarkSpareStateCurrent();
    CJobMask mask(job);
    if (!mask.IsOk())
        return 0;
    const int mode = job->GetColorMode();
    if (!job->KeepSpareState())
        return 0;
    CTiledImage* image = job->GetImage();
    const CIntPoint tile = job->GetTilePos();
    const int history = job->GetHistoryIndex();
    const int reach = m_reach ? m_reach(job) : -1;

    if (job->AreColorChannelsSelected() && (mode == COLOR_MODE_RGB || mode == COLOR_MODE_CMYK))
    {
        const int n = GetModeChannelCount(mode);
        PaddedPtr sources[4];
        PaddedPtr destinations[4];
        CPaddedTile* src[4] = {};
        CPaddedTile* dst[4] = {};
        for (int c = 0; c < n; ++c)
        {
            sources[c] = MakePadded(m_border);
            destinations[c] = MakePadded(m_border);
            if (!IsUsable(sources[c]) || !IsUsable(destinations[c]) ||
                !image->FillPaddedTile(sources[c].get(), tile, history, c, reach))
                return 0;
            src[c] = sources[c].get();
            dst[c] = destinations[c].get();
        }
        PaddedModelKernelFn kernel = mode == COLOR_MODE_RGB ? m_rgb : m_cmyk;
        if (!kernel || !kernel(dst, src, mask.Get(), job))
            return 0;
        for (int c = 0; c < n; ++c)
            if (!image->StorePaddedTile(dst[c], tile, c))
                return 0;
    }

    PaddedPtr source = MakePadded(m_border);
    PaddedPtr destination = MakePadded(m_border);
    if (!IsUsable(source) || !IsUsable(destination))
        return 0;
    const int n = job->GetChannelCount();
    for (int c = 0; c < n; ++c)
    {
        if (!job->IsChannelSelectedSingly(c))
            continue;
        if (!m_channel || !image->FillPaddedTile(source.get(), tile, history, c, reach) ||
            !m_channel(destination.get(), source.get(), mask.Get(), job) ||
            !image->StorePaddedTile(destination.get(), tile, c))
            return 0;
    }
    return 1;
}

int CNeighbourhoodOperation::BeginKernelWork(CTileJob* job, CTileKernelWork** work)
{
    *work = nullptr;
    // An unselected tile only marks its spare state, which Execute does at once.
    if (!m_pure || job->IsTileUnselected())
        return 1;
    std::unique_ptr<CNeighbourhoodKernelWork> made(new (std::nothrow) CNeighbourhoodKernelWork(
        job->GetImage(), job->GetTilePos(), MakeFilterContext(job), m_pure));
    if (!made || !KeepSpareAndTakeSelection(job, made.get()))
        return 0;
    if (!made->MakeScratch())
        return 0;
    const int mode = job->GetColorMode();
    const int history = job->GetHistoryIndex();
    const int reach = m_reach ? m_reach(job) : -1;
    // The same planes, in the same order, as Execute.
    if (job->AreColorChannelsSelected() && (mode == COLOR_MODE_RGB || mode == COLOR_MODE_CMYK))
        for (int c = 0; c < GetModeChannelCount(mode); ++c)
            if (!made->AddPlane(m_border, c, history, reach))
                return 0;
    made->EndColorPlanes();
    for (int c = 0; c < job->GetChannelCount(); ++c)
        if (job->IsChannelSelectedSingly(c) && !made->AddPlane(m_border, c, history, reach))
            return 0;
    *work = made.release();
    return 1;
}

// --- CDistortOperation -------------------------------------------------------------------------

int CDistortOperation::Execute(CTileJob* job, int, int*)
{
    if (job->IsTileUnselected())
        return job->MarkSpareStateCurrent();
    CJobMask mask(job);
    const int selected = job->GetSelectedChannelCount();
    if (selected == 0)
        return mask.IsOk() ? 1 : 0;
    if (!mask.IsOk())
        return 0;

    CChannelCursors<CTile> cursors(selected);
    CTile* planes[MAX_TILE_CHANNELS] = {};
    int indexes[MAX_TILE_CHANNELS] = {};
    if (selected > MAX_TILE_CHANNELS || !job->KeepSpareState() || !cursors.IsValid())
        return 0;
    if (!job->LockSelectedChannelTiles(planes, indexes))
        return 0;

    int ok = 0;
    void* data = nullptr;
    if (m_prepare && m_mapPoint && m_prepare(job, &data))
    {
        ok = 1;
        const CIntPoint origin = CTiledImage::TileOrigin(job->GetTilePos());
        const CIntRect valid = job->GetValidRect();
        for (int y = valid.top; y < valid.bottom && ok; ++y)
        {
            cursors.PointAt(planes, valid.left, y);
            for (int x = valid.left; x < valid.right && ok; ++x)
            {
                ok = m_mapPoint(CIntPoint(x, y) + origin, &cursors, indexes, job, data);
                cursors.Advance();
            }
        }
        // The computed pixels go in only where the selection takes them.
        for (int i = 0; i < selected && ok; ++i)
        {
            CTile* history = job->GetHistoryChannelTile(indexes[i]);
            CTile* current = job->GetChannelTile(indexes[i]);
            if (!history || !current || !LockTilePair(history, current))
            {
                ok = 0;
                break;
            }
            current->MergeThroughMask(history, mask.Get());
            UnlockTilePair(history, current);
            current->MarkDirty();
        }
        MemFree(data);
    }
    job->ReleaseChannelTiles(planes);
    return ok;
}
