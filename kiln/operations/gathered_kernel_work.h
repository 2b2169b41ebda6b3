// The kernel works that gather each plane of a tile with a border of its neighbours' pixels:
// the owner thread locks what the gather reads and makes the tiles the results go into, any
// thread gathers, filters and writes them, and the owner installs them.
#pragma once

#include "kiln/operations/tile_operation.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/padded_tile.h"

#include <memory>

class CTile;
class CTiledImage;

// Padded tiles kept for the next ones, up to a few megabytes: a batch makes and drops dozens
// of them. The owner thread's only.
CPaddedTile* TakeCachedPaddedTile(int border);
// Takes ownership of tile (null is ignored).
void GiveCachedPaddedTile(CPaddedTile* tile);

struct CCachedPaddedDeleter
{
    void operator()(CPaddedTile* tile) const { GiveCachedPaddedTile(tile); }
};
using CCachedPaddedTile = std::unique_ptr<CPaddedTile, CCachedPaddedDeleter>;

inline CCachedPaddedTile MakeCachedPaddedTile(int border)
{
    return CCachedPaddedTile(TakeCachedPaddedTile(border));
}

inline bool IsUsablePaddedTile(const CCachedPaddedTile& tile)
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
    ~CWorkMask();
    CWorkMask(const CWorkMask&) = delete;
    CWorkMask& operator=(const CWorkMask&) = delete;

    // Takes the locked mask; false when its copy cannot be had (the mask is released then).
    bool Take(CTile* mask);
    CTile* Get() const { return m_mask; }

private:
    CTile* m_mask = nullptr;
    bool m_owned = false;
};

// One plane of a work and the tile its result goes into.
struct CWorkPlane
{
    CWorkPlane() = default;
    ~CWorkPlane();
    CWorkPlane(const CWorkPlane&) = delete;
    CWorkPlane& operator=(const CWorkPlane&) = delete;

    int m_channel = 0;
    CPaddedSources m_sources;
    CCachedPaddedTile m_source;
    CCachedPaddedTile m_destination;
    // Null when no tile could be had: the owner then stores the destination itself.
    CTile* m_result = nullptr;
    bool m_uniform = false;
    std::uint8_t m_value = 0;
};

// Keeps the job's spare state and hands the job's selection to the work, as every kernel work
// begins; false when either cannot be had.
template <class Work>
bool KeepSpareAndTakeSelection(CTileJob* job, Work* work)
{
    CTile* mask = nullptr;
    return job->KeepSpareState() && job->GetSelectionMask(&mask) && work->TakeMask(mask);
}

// The planes of one tile with their borders. Run gathers them, hands each to FilterPlane and
// writes the results; a work that filters several planes together overrides Run.
class CGatheredKernelWork : public CTileKernelWork
{
public:
    CGatheredKernelWork(CTiledImage* image, CIntPoint tile) : m_image(image), m_tile(tile) {}

    bool TakeMask(CTile* mask) { return m_mask.Take(mask); }
    // Channel c with a border of at most `border`, only the ring the kernel reads when reach is
    // given (negative: the whole border): a batch holds many of these at once. False when
    // memory runs short.
    bool AddPlane(int border, int c, int historyIndex, int reach);

    int Run() override;
    int Finish() override;

protected:
    // Any thread: destination's interior from source, through the mask (null: all selected).
    virtual int FilterPlane(CPaddedTile* destination, const CPaddedTile* source, CTile* mask);
    int Gather();
    int Store();

    CTiledImage* m_image;
    CIntPoint m_tile;
    CWorkMask m_mask;
    int m_count = 0;
    CWorkPlane m_planes[MAX_TILE_CHANNELS];
};
