#include "kiln/kernels/pixel_callback_operations.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/memory.h"
#include "kiln/kernels/distortion_filters.h"
#include "kiln/operations/history_object.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/kernels/noise_blur.h"
#include "kiln/kernels/tone_kernels.h"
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

// Padded tiles given back, kept for the next ones up to a few megabytes: a batch makes and drops
// dozens of them, and the heap gave their pages back and faulted them in again every batch.
// Used by the thread that owns the tiles only; what it holds is never freed, so that nothing
// depends on the order of the destructors at exit.
class CPaddedTileCache
{
public:
    CPaddedTile* Take(int border)
    {
        for (int i = m_count - 1; i >= 0; --i)
            if (m_tiles[i]->GetBorder() == border)
            {
                CPaddedTile* tile = m_tiles[i];
                m_bytes -= tile->GetSize();
                m_tiles[i] = m_tiles[--m_count];
                return tile;
            }
        return new CPaddedTile(border);
    }
    void Give(CPaddedTile* tile)
    {
        if (!tile)
            return;
        if (!tile->IsValid() || tile->GetSize() > MAX_BYTES)
        {
            delete tile;
            return;
        }
        while (m_count > 0 && (m_count == CAPACITY || m_bytes + tile->GetSize() > MAX_BYTES))
        {
            m_bytes -= m_tiles[0]->GetSize();
            delete m_tiles[0];
            m_tiles[0] = m_tiles[--m_count];
        }
        m_tiles[m_count++] = tile;
        m_bytes += tile->GetSize();
    }

private:
    static constexpr int CAPACITY = 512;
    static constexpr long MAX_BYTES = 4L * 1024 * 1024;
    CPaddedTile* m_tiles[CAPACITY] = {};
    int m_count = 0;
    long m_bytes = 0;
};

CPaddedTileCache& PaddedCache()
{
    static CPaddedTileCache* cache = new CPaddedTileCache;
    return *cache;
}

struct CPaddedDeleter
{
    void operator()(CPaddedTile* tile) const { PaddedCache().Give(tile); }
};
using PaddedPtr = std::unique_ptr<CPaddedTile, CPaddedDeleter>;

PaddedPtr MakePadded(int border)
{
    return PaddedPtr(PaddedCache().Take(border));
}

bool IsUsable(const PaddedPtr& tile)
{
    return tile && tile->IsValid();
}

// A work's hold on the job's selection mask (null for the whole tile), released by the owner.
// The mask the job combines from several sources lives in one shared work tile, which the next
// tile of a batch would overwrite: the work keeps its own copy of that one.
class CWorkMask
{
public:
    CWorkMask() = default;
    ~CWorkMask()
    {
        if (!m_mask)
            return;
        m_mask->Unlock();
        if (m_owned)
            m_mask->Delete(1);
    }
    CWorkMask(const CWorkMask&) = delete;
    CWorkMask& operator=(const CWorkMask&) = delete;

    // Takes the locked mask; false when its copy cannot be had (the mask is released then).
    bool Take(CTile* mask)
    {
        m_mask = mask;
        if (!mask || mask != g_maskWorkTile)
            return true;
        CTile* own = NewLockedTile();
        mask->Unlock();
        m_mask = own;
        if (!own)
            return false;
        m_owned = true;
        std::memcpy(own->GetData(), mask->GetData(), TILE_BLOCK_BYTES);
        return true;
    }
    CTile* Get() const { return m_mask; }

private:
    CTile* m_mask = nullptr;
    bool m_owned = false;
};

// One plane of a work: the owner locks what its gather reads and makes the tile its result
// goes into; the worker gathers, filters and writes that tile; the owner installs it.
struct CWorkPlane
{
    CWorkPlane() = default;
    ~CWorkPlane()
    {
        CTiledImage::UnlockPaddedSources(&m_sources);
        if (m_result)
        {
            m_result->Unlock();
            m_result->Delete(1);
        }
    }
    CWorkPlane(const CWorkPlane&) = delete;
    CWorkPlane& operator=(const CWorkPlane&) = delete;

    int m_channel = 0;
    CPaddedSources m_sources;
    PaddedPtr m_source;
    PaddedPtr m_destination;
    // Null when no tile could be had: the owner then stores the destination itself.
    CTile* m_result = nullptr;
    bool m_uniform = false;
    std::uint8_t m_value = 0;
};

// The planes of one tile with their borders, gathered, filtered and written on any thread
// between the owner's locking and its installing of the results.
class CGatheredKernelWork : public CTileKernelWork
{
public:
    CGatheredKernelWork(CTiledImage* image, CIntPoint tile, const CFilterTileContext& context)
        : m_image(image), m_tile(tile), m_context(context)
    {
    }

    bool TakeMask(CTile* mask) { return m_mask.Take(mask); }
    // Channel c with a border of at most `border`, only the ring the kernel reads when reach is
    // given: a batch holds many of these at once. False when memory runs short.
    bool AddPlane(int border, int c, int historyIndex, int reach)
    {
        if (m_count >= MAX_TILE_CHANNELS)
            return false;
        if (reach >= 0)
            border = std::clamp(reach, 1, border);
        CWorkPlane& plane = m_planes[m_count];
        plane.m_channel = c;
        plane.m_source = MakePadded(border);
        plane.m_destination = MakePadded(border);
        if (!IsUsable(plane.m_source) || !IsUsable(plane.m_destination) ||
            !m_image->LockPaddedSources(&plane.m_sources, m_tile, historyIndex, c, reach, border))
            return false;
        plane.m_result = NewLockedTile();
        ++m_count;
        return true;
    }

    int Finish() override
    {
        for (int i = 0; i < m_count; ++i)
        {
            CWorkPlane& plane = m_planes[i];
            // Its reads are done: the planes it held go back before the result goes in.
            CTiledImage::UnlockPaddedSources(&plane.m_sources);
            CTile* result = plane.m_result;
            plane.m_result = nullptr;
            const int ok = result ? m_image->InstallPlane(m_tile, plane.m_channel, result,
                                                          plane.m_uniform, plane.m_value)
                                  : m_image->StorePaddedTile(plane.m_destination.get(), m_tile,
                                                             plane.m_channel);
            if (!ok)
                return 0;
        }
        return 1;
    }

protected:
    int Gather()
    {
        for (int i = 0; i < m_count; ++i)
            if (!m_planes[i].m_source->GatherFrom(m_planes[i].m_sources))
                return 0;
        return 1;
    }
    int Store()
    {
        for (int i = 0; i < m_count; ++i)
        {
            CWorkPlane& plane = m_planes[i];
            if (plane.m_result)
                plane.m_uniform =
                    plane.m_destination->StoreInteriorInto(plane.m_result, &plane.m_value);
        }
        return 1;
    }

    CTiledImage* m_image;
    CIntPoint m_tile;
    CFilterTileContext m_context;
    CWorkMask m_mask;
    int m_count = 0;
    CWorkPlane m_planes[MAX_TILE_CHANNELS];
};
// The selected planes of one tile through a pure per-plane kernel.
class CPaddedKernelWork : public CGatheredKernelWork
{
public:
    CPaddedKernelWork(CTiledImage* image, CIntPoint tile, const CFilterTileContext& context,
                      PaddedContextKernelFn kernel)
        : CGatheredKernelWork(image, tile, context), m_kernel(kernel)
    {
    }

    int Run() override
    {
        if (!Gather())
            return 0;
        for (int i = 0; i < m_count; ++i)
            if (!m_kernel(m_planes[i].m_destination.get(), m_planes[i].m_source.get(),
                          m_mask.Get(), m_context))
                return 0;
        return Store();
    }

private:
    PaddedContextKernelFn m_kernel;
};

// The colour planes of a tile through a neighbourhood filter's colour kernel together, then
// the channels filtered on their own through its channel kernel.
class CNeighbourhoodKernelWork : public CGatheredKernelWork
{
public:
    CNeighbourhoodKernelWork(CTiledImage* image, CIntPoint tile, const CFilterTileContext& context,
                             const CNeighbourhoodPure* pure)
        : CGatheredKernelWork(image, tile, context), m_pure(pure)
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
    CTile* mask = nullptr;
    if (!made || !job->KeepSpareState() || !job->GetSelectionMask(&mask))
        return 0;
    if (!made->TakeMask(mask))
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
    CTile* mask = nullptr;
    if (!made || !job->KeepSpareState() || !job->GetSelectionMask(&mask))
        return 0;
    if (!made->TakeMask(mask))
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
