#include "kiln/operations/gathered_kernel_work.h"

#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstring>

namespace
{

// What the cache holds is never freed, so that nothing depends on the order of the destructors
// at exit; the heap gave the pages of dropped tiles back and faulted them in again every batch.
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

} // namespace

CPaddedTile* TakeCachedPaddedTile(int border)
{
    return PaddedCache().Take(border);
}

void GiveCachedPaddedTile(CPaddedTile* tile)
{
    PaddedCache().Give(tile);
}

// --- CWorkMask ---------------------------------------------------------------------------------

CWorkMask::~CWorkMask()
{
    if (!m_mask)
        return;
    m_mask->Unlock();
    if (m_owned)
        m_mask->Delete(1);
}

bool CWorkMask::Take(CTile* mask)
{
    m_mask = mask;
    if (!mask || mask != GetMaskWorkTile())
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

// --- CWorkPlane --------------------------------------------------------------------------------

CWorkPlane::~CWorkPlane()
{
    CTiledImage::UnlockPaddedSources(&m_sources);
    if (m_result)
    {
        m_result->Unlock();
        m_result->Delete(1);
    }
}

// --- CGatheredKernelWork -----------------------------------------------------------------------

bool CGatheredKernelWork::AddPlane(int border, int c, int historyIndex, int reach)
{
    if (m_count >= MAX_TILE_CHANNELS)
        return false;
    if (reach >= 0)
        border = std::clamp(reach, 1, border);
    CWorkPlane& plane = m_planes[m_count];
    plane.m_channel = c;
    plane.m_source = MakeCachedPaddedTile(border);
    plane.m_destination = MakeCachedPaddedTile(border);
    if (!IsUsablePaddedTile(plane.m_source) || !IsUsablePaddedTile(plane.m_destination) ||
        !m_image->LockPaddedSources(&plane.m_sources, m_tile, historyIndex, c, reach, border))
        return false;
    plane.m_result = NewLockedTile();
    ++m_count;
    return true;
}

int CGatheredKernelWork::FilterPlane(CPaddedTile*, const CPaddedTile*, CTile*)
{
    return 0;
}

int CGatheredKernelWork::Run()
{
    if (!Gather())
        return 0;
    for (int i = 0; i < m_count; ++i)
        if (!FilterPlane(m_planes[i].m_destination.get(), m_planes[i].m_source.get(), m_mask.Get()))
            return 0;
    return Store();
}

int CGatheredKernelWork::Finish()
{
    for (int i = 0; i < m_count; ++i)
    {
        CWorkPlane& plane = m_planes[i];
        // Its reads are done: the planes it held go back before the result goes in.
        CTiledImage::UnlockPaddedSources(&plane.m_sources);
        CTile* result = plane.m_result;
        plane.m_result = nullptr;
        const int ok =
            result ? m_image->InstallPlane(m_tile, plane.m_channel, result, plane.m_uniform,
                                           plane.m_value)
                   : m_image->StorePaddedTile(plane.m_destination.get(), m_tile, plane.m_channel);
        if (!ok)
            return 0;
    }
    return 1;
}

int CGatheredKernelWork::Gather()
{
    for (int i = 0; i < m_count; ++i)
        if (!m_planes[i].m_source->GatherFrom(m_planes[i].m_sources))
            return 0;
    return 1;
}

int CGatheredKernelWork::Store()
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
