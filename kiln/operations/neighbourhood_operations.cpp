#include "kiln/operations/neighbourhood_operations.h"

#include "kiln/foundation/memory.h"
#include "kiln/operations/gathered_kernel_work.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/padded_tile.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

// The pixel v written over h through the mask value (no mask: the whole tile is selected).
std::uint8_t Mix(CTile* mask, int x, int y, int h, int v)
{
    return mask ? MixThroughMask(h, v, mask->GetPixel(x, y)) : static_cast<std::uint8_t>(v);
}

// Where the job tile's top-left pixel comes from after a shift by d, on the level's torus.
CIntPoint OffsetSource(CTileJob* job, CIntPoint d)
{
    CTiledImage* image = job->GetImage();
    return CIntPoint::WrapToGrid(CTiledImage::TileOrigin(job->GetTilePos()) - d,
                                 image->GetPixelSize());
}

CIntPoint LevelShift(CTileJob* job)
{
    int level = job->GetLevel();
    return CIntPoint(job->GetIntParam(0) >> level, job->GetIntParam(1) >> level);
}

// A work of an executable record on a selected tile, with the mask taken and the spare state
// kept, each selected channel added through add(work, c); a null work otherwise, for Execute to
// mark the spare state.
template <class Work, class Add>
int BeginMaskedWork(CTileOperation* operation, CTileJob* job, CTileKernelWork** work, Add add)
{
    *work = nullptr;
    if (!job->GetImage() ||
        !operation->IsRecordExecutable(job->GetRecordData(), job->GetRecordLength()) ||
        job->IsTileUnselected())
        return 1;
    std::unique_ptr<Work> made(new (std::nothrow) Work(job));
    if (!made || !KeepSpareAndTakeSelection(job, made.get()))
        return 0;
    for (int c = 0; c < job->GetChannelCount(); ++c)
        if (job->IsChannelSelected(c) && !add(made.get(), c))
            return 0;
    *work = made.release();
    return 1;
}

} // namespace

CConvolutionParameters ReadConvolutionParameters(CTileJob* job, int side)
{
    CConvolutionParameters p;
    const int n = std::clamp(side, 0, 5) * std::clamp(side, 0, 5);
    for (int i = 0; i < n; ++i)
        p.m_weights[i] = job->GetIntParam(i);
    p.m_divisor = job->GetIntParam(n);
    p.m_offset = job->GetIntParam(n + 1);
    return p;
}

// --- offset ----------------------------------------------------------------------------------

int COffsetOperation::NeedsSpareState()
{
    return 1;
}

int COffsetOperation::ListTilesAtOffset(CIntPoint offset, CTileJob* job, CIntPoint** list,
                                        int* count)
{
    *list = nullptr;
    *count = 0;
    CTiledImage* image = job->GetImage();
    if (!image)
        return 0;
    auto* points = static_cast<CIntPoint*>(MemAlloc(sizeof(CIntPoint) * 25));
    if (!points)
        return 0;
    CIntPoint q = CTiledImage::TileOfPixel(OffsetSource(job, offset));
    CIntPoint b(q.x - 2, q.y - 2);
    int n = 0;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            points[n++] =
                CIntPoint::WrapToGrid(CIntPoint(b.x + i, b.y + j), image->GetTileGridSize());
    *list = points;
    *count = n;
    return 1;
}

int COffsetOperation::GetInputTiles(CTileJob* job, CIntPoint** list, int* count)
{
    return ListTilesAtOffset(LevelShift(job), job, list, count);
}

int COffsetOperation::GetDependentTiles(CTileJob* job, CIntPoint** list, int* count)
{
    return ListTilesAtOffset(-LevelShift(job), job, list, count);
}

namespace
{

// The 128 x 128 window at (ox, oy) of the 2 x 2 source tiles into target: the rest of the first
// source tile, and the parts of its right, lower and lower-right neighbours that complete it.
void CopyOffsetWindow(CTile* target, CTile* const* sources, int ox, int oy)
{
    const struct
    {
        int k, fromX, fromY, width, height, toX, toY;
    } blocks[4] = {
        {0, ox, oy, TILE_SIZE - ox, TILE_SIZE - oy, 0, 0},
        {1, 0, oy, ox, TILE_SIZE - oy, TILE_SIZE - ox, 0},
        {2, ox, 0, TILE_SIZE - ox, oy, 0, TILE_SIZE - oy},
        {3, 0, 0, ox, oy, TILE_SIZE - ox, TILE_SIZE - oy},
    };
    for (const auto& b : blocks)
    {
        if (b.width <= 0 || b.height <= 0)
            continue;
        for (int y = 0; y < b.height; ++y)
            std::memmove(target->GetPixelPtr(b.toX, b.toY + y),
                         sources[b.k]->GetPixelPtr(b.fromX, b.fromY + y),
                         static_cast<std::size_t>(b.width));
    }
}

// The shifted planes of one tile: the owner locks the four source tiles of each (copying those
// the job assembles in its shared work tiles, which the next tile of a batch would overwrite)
// and makes the tile the window goes into; any thread copies the window.
class COffsetKernelWork : public CTileKernelWork
{
public:
    COffsetKernelWork(CTiledImage* image, CIntPoint tile, int ox, int oy)
        : m_image(image), m_tile(tile), m_ox(ox), m_oy(oy)
    {
    }
    ~COffsetKernelWork() override
    {
        for (int i = m_count - 1; i >= 0; --i)
        {
            ReleaseSources(&m_planes[i]);
            if (m_planes[i].m_result)
            {
                m_planes[i].m_result->Unlock();
                m_planes[i].m_result->Delete(1);
            }
        }
    }
    COffsetKernelWork(const COffsetKernelWork&) = delete;
    COffsetKernelWork& operator=(const COffsetKernelWork&) = delete;

    // Channel c, whose window starts in tile q; false when a tile cannot be had.
    bool AddPlane(CTileJob* job, CIntPoint q, int c)
    {
        if (m_count >= MAX_TILE_CHANNELS)
            return false;
        CPlane& plane = m_planes[m_count++];
        plane.m_channel = c;
        for (int k = 0; k < 4; ++k)
        {
            CTile* source = job->GetWrappedChannelTile(k, q, c);
            if (!source || !source->Lock())
                return false;
            if (source == GetJobWorkTile(k))
            {
                CTile* own = NewLockedTile();
                if (own)
                    std::memcpy(own->GetData(), source->GetData(), TILE_BLOCK_BYTES);
                source->Unlock();
                if (!own)
                    return false;
                source = own;
                plane.m_owned[k] = true;
            }
            plane.m_sources[k] = source;
        }
        plane.m_result = NewLockedTile();
        return plane.m_result != nullptr;
    }

    int Run() override
    {
        for (int i = 0; i < m_count; ++i)
            CopyOffsetWindow(m_planes[i].m_result, m_planes[i].m_sources, m_ox, m_oy);
        return 1;
    }
    int Finish() override
    {
        for (int i = 0; i < m_count; ++i)
        {
            CPlane& plane = m_planes[i];
            ReleaseSources(&plane);
            CTile* result = plane.m_result;
            plane.m_result = nullptr;
            if (!m_image->InstallPlane(m_tile, plane.m_channel, result, false, 0))
                return 0;
        }
        return 1;
    }

private:
    struct CPlane
    {
        int m_channel = 0;
        CTile* m_sources[4] = {};
        bool m_owned[4] = {};
        CTile* m_result = nullptr;
    };

    static void ReleaseSources(CPlane* plane)
    {
        for (int k = 3; k >= 0; --k)
        {
            CTile* source = plane->m_sources[k];
            plane->m_sources[k] = nullptr;
            if (!source)
                continue;
            source->Unlock();
            if (plane->m_owned[k])
                source->Delete(1);
        }
    }

    CTiledImage* m_image;
    CIntPoint m_tile;
    int m_ox;
    int m_oy;
    int m_count = 0;
    CPlane m_planes[MAX_TILE_CHANNELS];
};

} // namespace

int COffsetOperation::Execute(CTileJob* job, int, int*)
{
    if (!job->GetImage())
        return 0;
    CIntPoint s = OffsetSource(job, LevelShift(job));
    CIntPoint q = CTiledImage::TileOfPixel(s);
    int ox = s.x & 127;
    int oy = s.y & 127;
    if (!job->KeepSpareState())
        return 0;
    int n = job->GetChannelCount();
    for (int c = 0; c < n; ++c)
    {
        if (!job->IsChannelSelected(c))
            continue;
        CTile* sources[4];
        for (int k = 0; k < 4; ++k)
            if (!(sources[k] = job->GetWrappedChannelTile(k, q, c)))
                return 0;
        CTile* target = job->GetChannelTile(c);
        if (!target || !LockTiles(sources, 4))
            return 0;
        if (!target->Lock())
        {
            UnlockTiles(sources, 4);
            return 0;
        }
        CopyOffsetWindow(target, sources, ox, oy);
        target->MarkDirty();
        target->Unlock();
        UnlockTiles(sources, 4);
    }
    return 1;
}

int COffsetOperation::BeginKernelWork(CTileJob* job, CTileKernelWork** work)
{
    *work = nullptr;
    if (!job->GetImage())
        return 1;
    const CIntPoint s = OffsetSource(job, LevelShift(job));
    std::unique_ptr<COffsetKernelWork> made(new (std::nothrow) COffsetKernelWork(
        job->GetImage(), job->GetTilePos(), s.x & 127, s.y & 127));
    if (!made || !job->KeepSpareState())
        return 0;
    const CIntPoint q = CTiledImage::TileOfPixel(s);
    for (int c = 0; c < job->GetChannelCount(); ++c)
        if (job->IsChannelSelected(c) && !made->AddPlane(job, q, c))
            return 0;
    *work = made.release();
    return 1;
}

// --- 3 x 3 convolution -----------------------------------------------------------------------

int CConvolve3Operation::IsRecordExecutable(const std::uint8_t* record, int)
{
    return ReadRecordInt(record, 9) != 0;
}

namespace
{

// The convolution of source into destination's interior inside valid, through the mask; the
// pixels of edge tiles beyond the level keep the source's values. Any thread.
void Convolve3Plane(CPaddedTile* destination, const CPaddedTile& source, CTile* mask,
                    const CConvolutionParameters& p, const CIntRect& valid)
{
    for (int y = valid.top; y < valid.bottom; ++y)
        for (int x = valid.left; x < valid.right; ++x)
        {
            std::int64_t sum = 0;
            int w = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += p.m_weights[w++] * source.GetPixel(x + dx, y + dy);
            std::int64_t v = sum / p.m_divisor - p.m_offset;
            v = std::clamp<std::int64_t>(v, 0, 255);
            int h = source.GetPixel(x, y);
            *destination->GetPixelPtr(x, y) = Mix(mask, x, y, h, static_cast<int>(v));
        }
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            if (x >= valid.right || y >= valid.bottom)
                *destination->GetPixelPtr(x, y) = source.GetPixel(x, y);
}

// Planes of tiles that were never drawn into read as 0; made so that the gather finds them.
void MakeNeighbourPlanes(CTileJob* job, int c)
{
    const CIntPoint tile = job->GetTilePos();
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
        {
            CIntPoint p(tile.x + i, tile.y + j);
            if (job->GetImage()->IsTileInGrid(p))
                job->GetHistoryTile(p, c);
        }
}

class CConvolve3KernelWork : public CGatheredKernelWork
{
public:
    explicit CConvolve3KernelWork(CTileJob* job)
        : CGatheredKernelWork(job->GetImage(), job->GetTilePos()),
          m_parameters(ReadConvolutionParameters(job, 3)), m_valid(job->GetValidRect())
    {
    }

protected:
    int FilterPlane(CPaddedTile* destination, const CPaddedTile* source, CTile* mask) override
    {
        Convolve3Plane(destination, *source, mask, m_parameters, m_valid);
        return 1;
    }

private:
    CConvolutionParameters m_parameters;
    CIntRect m_valid;
};

} // namespace

int CConvolve3Operation::Execute(CTileJob* job, int, int*)
{
    CTiledImage* image = job->GetImage();
    if (!image)
        return 0;
    if (!IsRecordExecutable(job->GetRecordData(), job->GetRecordLength()))
        return job->MarkSpareStateCurrent();
    if (job->IsTileUnselected())
        return job->MarkSpareStateCurrent();
    const CConvolutionParameters parameters = ReadConvolutionParameters(job, 3);
    auto* source = new CPaddedTile(1);
    auto* destination = new CPaddedTile(1);
    CTile* mask = nullptr;
    int maskOk = job->GetSelectionMask(&mask);
    int result = source && destination && source->IsValid() && destination->IsValid() && maskOk &&
                 job->KeepSpareState();
    CIntPoint tile = job->GetTilePos();
    CIntRect valid = job->GetValidRect();
    int n = job->GetChannelCount();
    for (int c = 0; c < n && result; ++c)
    {
        if (!job->IsChannelSelected(c))
            continue;
        MakeNeighbourPlanes(job, c);
        if (!image->FillPaddedTile(source, tile, job->GetHistoryIndex(), c))
        {
            result = 0;
            break;
        }
        Convolve3Plane(destination, *source, mask, parameters, valid);
        if (!image->StorePaddedTile(destination, tile, c))
            result = 0;
    }
    if (mask)
        mask->Unlock();
    delete source;
    delete destination;
    return result;
}

int CConvolve3Operation::BeginKernelWork(CTileJob* job, CTileKernelWork** work)
{
    return BeginMaskedWork<CConvolve3KernelWork>(this, job, work,
                                                 [job](CConvolve3KernelWork* made, int c)
                                                 {
                                                     MakeNeighbourPlanes(job, c);
                                                     return made->AddPlane(
                                                         1, c, job->GetHistoryIndex(), -1);
                                                 });
}

// --- radial blur -----------------------------------------------------------------------------

int CRadialBlurOperation::IsRecordExecutable(const std::uint8_t* record, int)
{
    return ReadRecordInt(record, 1) <= RADIAL_BLUR_MAX_COPIES;
}

namespace
{

// The copies' maps from a destination position to its source, in fixed point (8 bits).
struct CRadialCopies
{
    int m_count = 0;
    std::int64_t m_k[RADIAL_BLUR_MAX_COPIES][4] = {};
    CIntPoint m_size;

    CIntPoint Source(int i, std::int64_t X, std::int64_t Y) const
    {
        const std::int64_t* k = m_k[i];
        return CIntPoint(static_cast<int>((k[0] * X - k[1] * Y + k[2]) >> 8),
                         static_cast<int>((k[1] * X + k[0] * Y + k[3]) >> 8));
    }
};

CRadialCopies ReadRadialCopies(CTileJob* job)
{
    CRadialCopies r;
    r.m_count = std::max(job->GetIntParam(1), 0);
    r.m_size = job->GetImage()->GetPixelSize();
    double cx = r.m_size.x / 2;
    double cy = r.m_size.y / 2;
    if (r.m_count > 0)
    {
        double step = (-job->GetIntParam(0) * 3.141592653589793 / 180.0) / r.m_count;
        for (int i = 0; i < r.m_count; ++i)
        {
            double a = (i + 1) * step;
            double c = std::cos(a);
            double s = std::sin(a);
            r.m_k[i][0] = static_cast<std::int64_t>(c * 256.0);
            r.m_k[i][1] = static_cast<std::int64_t>(s * 256.0);
            r.m_k[i][2] = static_cast<std::int64_t>(((1.0 - c) * cx + s * cy) * 256.0);
            r.m_k[i][3] = static_cast<std::int64_t>(((1.0 - c) * cy - s * cx) * 256.0);
        }
    }
    return r;
}

// The blurred pixels of the valid rectangle into current through the mask, each the mean of
// the copies' sources inside the level (the pixel itself when none is); read(i, point, &value)
// gives copy i's source pixel as of the record, false on a failure.
template <class Read>
int RadialBlurPlane(CTile* current, CTile* before, CTile* mask, const CRadialCopies& r,
                    CIntPoint origin, const CIntRect& valid, Read read)
{
    for (int y = valid.top; y < valid.bottom; ++y)
        for (int x = valid.left; x < valid.right; ++x)
        {
            int sum = 0;
            int counted = 0;
            for (int i = 0; i < r.m_count; ++i)
            {
                const CIntPoint source = r.Source(i, origin.x + x, origin.y + y);
                if (source.x < 0 || source.y < 0 || source.x >= r.m_size.x ||
                    source.y >= r.m_size.y)
                    continue;
                std::uint8_t value = 0;
                if (!read(i, source, &value))
                    return 0;
                sum += value;
                ++counted;
            }
            int h = before->GetPixel(x, y);
            int v = counted > 0 ? sum / counted : h;
            current->SetPixel(x, y, Mix(mask, x, y, h, v));
        }
    return 1;
}

// The radial blur of the selected planes of one tile: the owner locks, for each copy, the
// tiles its sources fall in as of the record (keeping the value of a solid one), the tile's
// planes before and now, and makes the tile the result goes into; any thread blurs.
class CRadialBlurKernelWork : public CTileKernelWork
{
public:
    explicit CRadialBlurKernelWork(CTileJob* job)
        : m_image(job->GetImage()), m_tile(job->GetTilePos()), m_copies(ReadRadialCopies(job)),
          m_origin(CTiledImage::TileOrigin(job->GetTilePos())), m_valid(job->GetValidRect())
    {
        // Each copy maps the valid rectangle onto a box of source tiles: the map is affine and
        // its rounding monotone, so the corners bound it.
        for (int i = 0; i < m_copies.m_count; ++i)
        {
            CIntRect& box = m_boxes[i];
            box = CIntRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
            for (int corner = 0; corner < 4; ++corner)
            {
                const CIntPoint p =
                    m_copies.Source(i, m_origin.x + (corner & 1 ? m_valid.right - 1 : m_valid.left),
                                    m_origin.y + (corner & 2 ? m_valid.bottom - 1 : m_valid.top));
                box.left = std::min(box.left, p.x);
                box.top = std::min(box.top, p.y);
                box.right = std::max(box.right, p.x);
                box.bottom = std::max(box.bottom, p.y);
            }
            box.left = std::max(box.left, 0) >> 7;
            box.top = std::max(box.top, 0) >> 7;
            box.right = (std::min(box.right, m_copies.m_size.x - 1) >> 7) + 1;
            box.bottom = (std::min(box.bottom, m_copies.m_size.y - 1) >> 7) + 1;
        }
    }
    ~CRadialBlurKernelWork() override
    {
        for (int i = m_count - 1; i >= 0; --i)
            Release(&m_planes[i]);
    }
    CRadialBlurKernelWork(const CRadialBlurKernelWork&) = delete;
    CRadialBlurKernelWork& operator=(const CRadialBlurKernelWork&) = delete;

    bool TakeMask(CTile* mask) { return m_mask.Take(mask); }
    // Channel c; false when a tile cannot be had.
    bool AddPlane(CTileJob* job, int c)
    {
        if (m_count >= MAX_TILE_CHANNELS)
            return false;
        CPlane& plane = m_planes[m_count++];
        plane.m_channel = c;
        const int history = job->GetHistoryIndex();
        for (int i = 0; i < m_copies.m_count; ++i)
        {
            const CIntRect& box = m_boxes[i];
            plane.m_first[i] = static_cast<int>(plane.m_sources.size());
            for (int ty = box.top; ty < box.bottom; ++ty)
                for (int tx = box.left; tx < box.right; ++tx)
                {
                    CSource source;
                    CTile* tile = m_image->GetTilePlaneAtStamp(tx, ty, c, history);
                    if (tile && tile->IsSolid())
                        source.m_value = tile->GetSolidValue();
                    else if (tile)
                    {
                        if (!tile->Lock())
                            return false;
                        source.m_plane = tile;
                    }
                    plane.m_sources.push_back(source);
                }
        }
        CTile* before = job->GetHistoryChannelTile(c);
        CTile* current = job->GetChannelTile(c);
        if (!before || !current || !LockTilePair(before, current))
            return false;
        plane.m_before = before;
        plane.m_current = current;
        plane.m_result = NewLockedTile();
        return plane.m_result != nullptr;
    }

    int Run() override
    {
        for (int i = 0; i < m_count; ++i)
        {
            const CPlane& plane = m_planes[i];
            std::memcpy(plane.m_result->GetData(), plane.m_current->GetData(), TILE_BLOCK_BYTES);
            auto read = [&](int k, CIntPoint p, std::uint8_t* value)
            {
                const CIntRect& box = m_boxes[k];
                if (!box.ContainsPoint(p.x >> 7, p.y >> 7))
                    return false;
                const CSource& source =
                    plane.m_sources[plane.m_first[k] + ((p.y >> 7) - box.top) * box.Width() +
                                    ((p.x >> 7) - box.left)];
                *value = source.m_plane ? source.m_plane->GetPixel(p.x & 127, p.y & 127)
                                        : source.m_value;
                return true;
            };
            if (!RadialBlurPlane(plane.m_result, plane.m_before, m_mask.Get(), m_copies, m_origin,
                                 m_valid, read))
                return 0;
        }
        return 1;
    }
    int Finish() override
    {
        for (int i = 0; i < m_count; ++i)
        {
            CPlane& plane = m_planes[i];
            CTile* result = plane.m_result;
            plane.m_result = nullptr;
            Release(&plane);
            if (!m_image->InstallPlane(m_tile, plane.m_channel, result, false, 0))
                return 0;
        }
        return 1;
    }

private:
    struct CSource
    {
        CTile* m_plane = nullptr;
        std::uint8_t m_value = 0;
    };
    struct CPlane
    {
        int m_channel = 0;
        std::vector<CSource> m_sources;
        int m_first[RADIAL_BLUR_MAX_COPIES] = {};
        CTile* m_before = nullptr;
        CTile* m_current = nullptr;
        CTile* m_result = nullptr;
    };

    static void Release(CPlane* plane)
    {
        for (auto it = plane->m_sources.rbegin(); it != plane->m_sources.rend(); ++it)
            if (it->m_plane)
                it->m_plane->Unlock();
        plane->m_sources.clear();
        if (plane->m_before)
            UnlockTilePair(plane->m_before, plane->m_current);
        plane->m_before = plane->m_current = nullptr;
        if (plane->m_result)
        {
            plane->m_result->Unlock();
            plane->m_result->Delete(1);
            plane->m_result = nullptr;
        }
    }

    CTiledImage* m_image;
    CIntPoint m_tile;
    CRadialCopies m_copies;
    CIntPoint m_origin;
    CIntRect m_valid;
    CIntRect m_boxes[RADIAL_BLUR_MAX_COPIES];
    CWorkMask m_mask;
    int m_count = 0;
    CPlane m_planes[MAX_TILE_CHANNELS];
};

} // namespace

int CRadialBlurOperation::Execute(CTileJob* job, int, int*)
{
    CTiledImage* image = job->GetImage();
    if (!image)
        return 0;
    if (!IsRecordExecutable(job->GetRecordData(), job->GetRecordLength()) ||
        job->IsTileUnselected())
        return job->MarkSpareStateCurrent();
    CTile* mask = nullptr;
    if (!job->GetSelectionMask(&mask))
        return 0;
    const CRadialCopies copies = ReadRadialCopies(job);
    int result = job->KeepSpareState();
    CIntPoint origin = CTiledImage::TileOrigin(job->GetTilePos());
    CIntRect valid = job->GetValidRect();
    int history = job->GetHistoryIndex();
    int n = job->GetChannelCount();
    for (int c = 0; c < n && result; ++c)
    {
        if (!job->IsChannelSelected(c))
            continue;
        CTile* before = job->GetHistoryChannelTile(c);
        CTile* current = job->GetChannelTile(c);
        if (!before || !current || !LockTilePair(before, current))
        {
            result = 0;
            break;
        }
        result = RadialBlurPlane(current, before, mask, copies, origin, valid,
                                 [&](int, CIntPoint p, std::uint8_t* value)
                                 { return image->ReadPixel(value, p, c, history) != 0; });
        current->MarkDirty();
        UnlockTilePair(before, current);
    }
    if (mask)
        mask->Unlock();
    return result;
}

int CRadialBlurOperation::BeginKernelWork(CTileJob* job, CTileKernelWork** work)
{
    return BeginMaskedWork<CRadialBlurKernelWork>(this, job, work,
                                                  [job](CRadialBlurKernelWork* made, int c)
                                                  { return made->AddPlane(job, c); });
}
