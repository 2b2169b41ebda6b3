// CTiledImage: rows, areas, levels and neighbourhoods moved between tiles and other memory.
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"

#include "kiln/color/color_table.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/tiles/state_stack.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// Planes reduced from their finer quadrants on the tile-pass pool. This thread locks each plane
// and its quadrants before a batch runs, so a worker's own locks in the reduction only count
// (no block is taken or freed, no list is touched), and unlocks them in order afterwards.
// Four equal solid quadrants reduce here at once: they make a solid plane, which a lock would
// turn into pixels.
class CReductionBatch
{
public:
    CReductionBatch()
        : m_pool(GetTilePassPool()),
          m_limit(std::clamp(2 * m_pool.GetWorkerCount(), 2, 32))
    {
    }
    CReductionBatch(const CReductionBatch&) = delete;
    CReductionBatch& operator=(const CReductionBatch&) = delete;
    ~CReductionBatch() { Run(); }

    bool IsParallel() const { return m_pool.GetWorkerCount() > 1; }
    // Tiles per batch; a batch may hold this many tiles' planes.
    int GetLimit() const { return m_limit; }

    // 0 when a tile cannot be locked; the batch holds what it had.
    int Add(CTile* plane, CTile* const quad[4])
    {
        if (IsUniformSolid(quad))
            return plane->ReduceQuadrants(quad);
        CWork work{plane, {quad[0], quad[1], quad[2], quad[3]}, 0};
        CTile* locked[5];
        int n = 0;
        locked[n++] = plane;
        for (CTile* t : work.m_quad)
            if (t && !t->IsSolid() && std::find(locked, locked + n, t) == locked + n)
                locked[n++] = t;
        // A tile another work holds would have its count raised by two workers at once.
        for (int i = 0; i < n; ++i)
            if (std::find(m_locked.begin(), m_locked.end(), locked[i]) != m_locked.end())
            {
                if (!Run())
                    return 0;
                break;
            }
        if (!LockTiles(locked, n))
        {
            // The budget may hold one reduction where it cannot hold a batch.
            if (!Run())
                return 0;
            return plane->ReduceQuadrants(quad);
        }
        m_works.push_back(work);
        m_locked.insert(m_locked.end(), locked, locked + n);
        return 1;
    }

    // Reduces what was added and unlocks it; 0 when a reduction failed.
    int Run()
    {
        if (m_works.empty())
            return 1;
        m_pool.Run(static_cast<int>(m_works.size()),
                   [this](int i)
                   { m_works[i].m_ok = m_works[i].m_plane->ReduceQuadrants(m_works[i].m_quad); });
        int ok = 1;
        for (const CWork& work : m_works)
            ok &= work.m_ok ? 1 : 0;
        for (auto it = m_locked.rbegin(); it != m_locked.rend(); ++it)
            (*it)->Unlock();
        m_works.clear();
        m_locked.clear();
        return ok;
    }

private:
    struct CWork
    {
        CTile* m_plane;
        CTile* m_quad[4];
        int m_ok;
    };

    static bool IsUniformSolid(CTile* const quad[4])
    {
        for (int q = 0; q < 4; ++q)
        {
            const int v = !quad[q] ? 0 : (quad[q]->IsSolid() ? quad[q]->GetSolidValue() : -1);
            const int first = !quad[0] ? 0 : (quad[0]->IsSolid() ? quad[0]->GetSolidValue() : -1);
            if (v < 0 || v != first)
                return false;
        }
        return true;
    }

    CWorkerPool& m_pool;
    const int m_limit;
    std::vector<CWork> m_works;
    std::vector<CTile*> m_locked;
};

// Whether x belongs to the Adam7 column set of a pass; 0 for a pass outside 1..7.
bool InPass(int x, int pass)
{
    switch (pass)
    {
    case 1:
        return (x & 7) == 0;
    case 2:
        return (x & 7) == 4;
    case 3:
        return (x & 3) == 0;
    case 4:
        return (x & 3) == 2;
    case 5:
        return (x & 1) == 0;
    case 6:
        return (x & 1) == 1;
    case 7:
        return true;
    default:
        return false;
    }
}

// Locks the planes of channels c0 .. c0 + k - 1 of a state, allocating missing ones.
bool LockChannels(CTileChannelSet* state, int c0, int k, CTile** planes)
{
    if (c0 < 0 || k < 1 || c0 + k > state->GetChannelCount() || k > MAX_TILE_CHANNELS)
        return false;
    for (int i = 0; i < k; ++i)
    {
        if (!state->EnsurePlane(c0 + i))
            return false;
        planes[i] = state->GetPlane(c0 + i);
    }
    return LockTiles(planes, k) != 0;
}

} // namespace

template <typename Piece>
int CTiledImage::WalkRowSegment(int x0, int y, int n, Piece piece)
{
    // A segment is always inside the level; anything else is clipped to it.
    if (y < 0 || y >= m_size.y)
        return 0;
    int start = std::max(x0, 0);
    int end = std::min(x0 + n, m_size.x);
    if (end <= start)
        return 1;
    int row = y >> 7;
    for (int column = start >> 7; column <= (end - 1) >> 7; ++column)
    {
        CTileStateStack* stack = GetTileStack(column, row);
        if (!stack)
            return 0;
        int from = std::max(start, column * TILE_SIZE);
        int to = std::min(end, (column + 1) * TILE_SIZE);
        if (!piece(stack, from, to, y & 127))
            return 0;
    }
    return 1;
}

namespace
{

CTile* LockedPlane(CTileStateStack* stack, int c, int s = 0)
{
    CTileChannelSet* state = stack->GetState(s);
    if (c >= state->GetChannelCount() || !state->EnsurePlane(c))
        return nullptr;
    CTile* plane = state->GetPlane(c);
    return plane && plane->Lock() ? plane : nullptr;
}

} // namespace

int CTiledImage::PutRow(int y, int c, const std::uint8_t* buffer)
{
    return WalkRowSegment(0, y, m_size.x,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              CTile* plane = LockedPlane(stack, c);
                              if (!plane)
                                  return false;
                              plane->MarkDirty();
                              std::memcpy(plane->GetPixelPtr(from & 127, ty), buffer + from,
                                          static_cast<std::size_t>(to - from));
                              plane->Unlock();
                              return true;
                          });
}

int CTiledImage::PutRowSegment(int x0, int y, int c, int n, const std::uint8_t* buffer)
{
    return WalkRowSegment(x0, y, n,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              CTile* plane = LockedPlane(stack, c);
                              if (!plane)
                                  return false;
                              plane->MarkDirty();
                              std::memcpy(plane->GetPixelPtr(from & 127, ty), buffer + (from - x0),
                                          static_cast<std::size_t>(to - from));
                              plane->Unlock();
                              return true;
                          });
}

int CTiledImage::GetRow(int y, int c, std::uint8_t* buffer)
{
    return WalkRowSegment(0, y, m_size.x,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              CTile* plane = LockedPlane(stack, c);
                              if (!plane)
                                  return false;
                              plane->MarkDirty();
                              std::memcpy(buffer + from, plane->GetPixelPtr(from & 127, ty),
                                          static_cast<std::size_t>(to - from));
                              plane->Unlock();
                              return true;
                          });
}

int CTiledImage::GetRowSegmentPacked(int x0, int y, int c, int n, std::uint8_t* buffer)
{
    return WalkRowSegment(x0, y, n,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              CTile* plane = LockedPlane(stack, c);
                              if (!plane)
                                  return false;
                              std::memcpy(buffer + (from - x0), plane->GetPixelPtr(from & 127, ty),
                                          static_cast<std::size_t>(to - from));
                              plane->Unlock();
                              return true;
                          });
}

int CTiledImage::PutRowInterlaced(int y, int c, const std::uint8_t* buffer, int pass)
{
    if (pass < 1 || pass > 7)
        return 0;
    return WalkRowSegment(0, y, m_size.x,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              CTile* plane = LockedPlane(stack, c);
                              if (!plane)
                                  return false;
                              plane->MarkDirty();
                              std::uint8_t* row = plane->GetRowPtr(ty);
                              for (int x = from; x < to; ++x)
                                  if (InPass(x, pass))
                                      row[x & 127] = buffer[x];
                              plane->Unlock();
                              return true;
                          });
}

int CTiledImage::PutRowIndexed(int y, const std::uint8_t* buffer, const CColorTable& table)
{
    return PutRowIndexedInterlaced(y, buffer, 7, table);
}

int CTiledImage::PutRowIndexedInterlaced(int y, const std::uint8_t* buffer, int pass,
                                         const CColorTable& table)
{
    if (pass < 1 || pass > 7)
        return 0;
    return WalkRowSegment(0, y, m_size.x,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              CTile* planes[3];
                              if (!LockChannels(stack->GetState(0), 0, 3, planes))
                                  return false;
                              for (int x = from; x < to; ++x)
                              {
                                  if (!InPass(x, pass))
                                      continue;
                                  const std::uint8_t* entry = table.GetEntry(buffer[x]);
                                  for (int k = 0; k < 3; ++k)
                                      planes[k]->SetPixel(x & 127, ty, entry[k]);
                              }
                              for (CTile* plane : planes)
                                  plane->MarkDirty();
                              UnlockTiles(planes, 3);
                              return true;
                          });
}

namespace
{

// Puts pixels of `stride` bytes, channel k taken from byte order[k] of each pixel.
template <int K>
bool PutPixels(CTileStateStack* stack, int from, int to, int ty, const std::uint8_t* pixels,
               int stride, const int (&order)[K], int channels)
{
    CTile* planes[K];
    int n = std::min(channels, K);
    if (!LockChannels(stack->GetState(0), 0, n, planes))
        return false;
    for (int x = from; x < to; ++x)
        for (int k = 0; k < n; ++k)
            planes[k]->SetPixel(x & 127, ty, pixels[x * stride + order[k]]);
    for (int k = 0; k < n; ++k)
        planes[k]->MarkDirty();
    UnlockTiles(planes, n);
    return true;
}

} // namespace

int CTiledImage::PutRowBgr(int y, const std::uint8_t* buffer)
{
    static const int order[3] = {2, 1, 0};
    return WalkRowSegment(0, y, m_size.x,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          { return PutPixels(stack, from, to, ty, buffer, 3, order, 3); });
}

int CTiledImage::PutRowRgb(int y, const std::uint8_t* pixels)
{
    static const int order[3] = {0, 1, 2};
    return WalkRowSegment(0, y, m_size.x,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          { return PutPixels(stack, from, to, ty, pixels, 3, order, 3); });
}

int CTiledImage::PutRowRgba(int y, const std::uint8_t* pixels)
{
    static const int order[4] = {0, 1, 2, 3};
    return WalkRowSegment(0, y, m_size.x,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              return PutPixels(stack, from, to, ty, pixels, 4, order,
                                               std::min(4, stack->GetState(0)->GetChannelCount()));
                          });
}

int CTiledImage::GetInterleavedRowSegment(CIntPoint start, int n, int c0, int k,
                                          std::uint8_t* buffer, int s)
{
    return WalkRowSegment(start.x, start.y, n,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              CTile* planes[MAX_TILE_CHANNELS];
                              if (!LockChannels(stack->GetState(s), c0, k, planes))
                                  return false;
                              for (int x = from; x < to; ++x)
                                  for (int i = 0; i < k; ++i)
                                      buffer[(x - start.x) * k + i] =
                                          planes[i]->GetPixel(x & 127, ty);
                              UnlockTiles(planes, k);
                              return true;
                          });
}

int CTiledImage::PutInterleavedRowSegment(CIntPoint start, int n, int c0, int k,
                                          const std::uint8_t* buffer, int s, int masked,
                                          int maskState)
{
    return WalkRowSegment(
        start.x, start.y, n,
        [&](CTileStateStack* stack, int from, int to, int ty)
        {
            CTile* planes[MAX_TILE_CHANNELS];
            if (!LockChannels(stack->GetState(s), c0, k, planes))
                return false;
            for (int i = 0; i < k; ++i)
                planes[i]->MarkDirty();
            CTile* mask = nullptr;
            bool ok = true;
            if (masked)
                ok = stack->GetState(maskState)->GetEffectiveMask(&mask) != 0;
            // Without an effective mask the whole tile is selected.
            int solid = -1;
            if (ok && mask && mask->IsSolid())
                solid = mask->GetSolidValue();
            else if (ok && mask)
                ok = mask->Lock() != 0;
            if (ok && solid != 0)
            {
                for (int x = from; x < to; ++x)
                {
                    int m = !mask ? 255 : (solid >= 0 ? solid : mask->GetPixel(x & 127, ty));
                    const std::uint8_t* in = buffer + (x - start.x) * k;
                    for (int i = 0; i < k; ++i)
                    {
                        std::uint8_t* p = planes[i]->GetPixelPtr(x & 127, ty);
                        *p = MixThroughMask(*p, in[i], m);
                    }
                }
            }
            if (ok && mask && solid < 0)
                mask->Unlock();
            UnlockTiles(planes, k);
            return ok;
        });
}

int CTiledImage::PutInterleavedRowSegmentWithMask(CIntPoint start, int n, int c0, int k,
                                                  const std::uint8_t* buffer, int s,
                                                  const std::uint8_t* mask)
{
    return WalkRowSegment(start.x, start.y, n,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              CTile* planes[MAX_TILE_CHANNELS];
                              if (!LockChannels(stack->GetState(s), c0, k, planes))
                                  return false;
                              for (int x = from; x < to; ++x)
                              {
                                  int m = mask[x - start.x];
                                  const std::uint8_t* in = buffer + (x - start.x) * k;
                                  for (int i = 0; i < k; ++i)
                                  {
                                      std::uint8_t* p = planes[i]->GetPixelPtr(x & 127, ty);
                                      *p = MixThroughMask(*p, in[i], m);
                                  }
                              }
                              for (int i = 0; i < k; ++i)
                                  planes[i]->MarkDirty();
                              UnlockTiles(planes, k);
                              return true;
                          });
}

int CTiledImage::GetEffectiveMaskRowSegment(CIntPoint start, int n, std::uint8_t* buffer, int s)
{
    return WalkRowSegment(start.x, start.y, n,
                          [&](CTileStateStack* stack, int from, int to, int ty)
                          {
                              CTile* mask = nullptr;
                              if (!stack->GetState(s)->GetEffectiveMask(&mask))
                                  return false;
                              std::uint8_t* out = buffer + (from - start.x);
                              int length = to - from;
                              if (!mask || mask->IsSolid())
                              {
                                  std::memset(out, mask ? mask->GetSolidValue() : 255,
                                              static_cast<std::size_t>(length));
                                  return true;
                              }
                              if (!mask->Lock())
                                  return false;
                              std::memcpy(out, mask->GetPixelPtr(from & 127, ty),
                                          static_cast<std::size_t>(length));
                              mask->Unlock();
                              return true;
                          });
}

int CTiledImage::LockRowChannel(int tileRow, int c)
{
    if (tileRow < 0 || tileRow >= m_gridSize.y)
        return 0;
    for (int column = 0; column < m_gridSize.x; ++column)
    {
        CTileStateStack* stack = GetTileStack(column, tileRow);
        if (!stack || !LockedPlane(stack, c))
        {
            while (--column >= 0)
                m_tiles[tileRow][column]->GetPlane(c)->Unlock();
            return 0;
        }
    }
    return 1;
}

void CTiledImage::UnlockRowChannel(int tileRow, int c)
{
    if (tileRow < 0 || tileRow >= m_gridSize.y)
        return;
    for (int column = 0; column < m_gridSize.x; ++column)
        if (m_tiles[tileRow][column])
            if (CTile* plane = m_tiles[tileRow][column]->GetPlane(c))
                plane->Unlock();
}

// --- areas and levels ------------------------------------------------------------------------

int CTiledImage::ReadAreaIntoTile(CTile* tile, int c, CIntPoint position, CIntPoint size,
                                  CIntRect* usedRect, int s)
{
    int x = position.x;
    int y = position.y;
    int width = size.x;
    int height = size.y;
    int offsetX = 0;
    int offsetY = 0;
    if (x < 0)
    {
        offsetX = -x;
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        offsetY = -y;
        height += y;
        y = 0;
    }
    width = std::min({width, m_size.x - x, TILE_SIZE - offsetX});
    height = std::min({height, m_size.y - y, TILE_SIZE - offsetY});
    if (width < 1 || height < 1)
    {
        if (usedRect)
            *usedRect = CIntRect(0, 0, 0, 0);
        return 1;
    }
    if (!tile->Lock())
        return 0;
    if (usedRect)
        *usedRect = CIntRect(offsetX, offsetY, offsetX + width, offsetY + height);
    int w1 = std::min(TILE_SIZE - (x & 127), width);
    int h1 = std::min(TILE_SIZE - (y & 127), height);
    struct Quadrant
    {
        int dx, dy, w, h;
    };
    const Quadrant quadrants[4] = {{0, 0, w1, h1},
                                   {w1, 0, width - w1, h1},
                                   {0, h1, w1, height - h1},
                                   {w1, h1, width - w1, height - h1}};
    bool ok = true;
    for (const Quadrant& q : quadrants)
    {
        if (!ok)
            break;
        if (q.w <= 0 || q.h <= 0)
            continue;
        int lx = x + q.dx;
        int ly = y + q.dy;
        CTileChannelSet* state = GetState(lx >> 7, ly >> 7, s);
        if (!state)
        {
            ok = false;
            break;
        }
        CTile* plane = nullptr;
        if (c >= 0 && c < state->GetChannelCount())
        {
            ok = state->EnsurePlane(c) != 0;
            plane = state->GetPlane(c);
        }
        else if (c < 0)
            plane = state->GetMaskPlane();
        if (!ok)
            break;
        if (!plane)
        {
            // A channel the state does not have, or no mask: everything counts as full.
            for (int row = 0; row < q.h; ++row)
                std::memset(tile->GetPixelPtr(offsetX + q.dx, offsetY + q.dy + row), 255,
                            static_cast<std::size_t>(q.w));
            continue;
        }
        if (!plane->Lock())
        {
            ok = false;
            break;
        }
        for (int row = 0; row < q.h; ++row)
            std::memcpy(tile->GetPixelPtr(offsetX + q.dx, offsetY + q.dy + row),
                        plane->GetPixelPtr(lx & 127, (ly & 127) + row),
                        static_cast<std::size_t>(q.w));
        plane->Unlock();
    }
    tile->MarkDirty();
    tile->Unlock();
    return ok ? 1 : 0;
}

int CTiledImage::CopyIntoLevel(CTiledImage* target, CIntPoint offset, int pollCancel,
                               int* cancelled)
{
    if (cancelled)
        *cancelled = 0;
    int stop = 0;
    for (int r = 0; r < target->m_gridSize.y && !stop; ++r)
        for (int c = 0; c < target->m_gridSize.x && !stop; ++c)
        {
            CIntPoint tile(c, r);
            CIntRect area = CIntRect::Add(
                CIntRect::Intersect(GetTilePixelRect(tile), target->GetPixelRect()), offset);
            CTileStateStack* stack = target->GetTileStack(c, r);
            if (!stack || !stack->EnsureAllPlanes())
                return 0;
            CTileChannelSet* state = stack->GetState(0);
            for (int k = 0; k < state->GetChannelCount(); ++k)
            {
                CIntRect used;
                if (!ReadAreaIntoTile(state->GetPlane(k), k, area.TopLeft(), area.GetSize(), &used,
                                      0))
                    return 0;
            }
            StepProgress();
            if (pollCancel)
                stop = PollUserCancel();
        }
    if (cancelled)
        *cancelled = stop;
    return stop ? 0 : 1;
}

// --- reductions ------------------------------------------------------------------------------

int CTiledImage::GatherFinerTiles(CTile* quad[4], CIntPoint doubledPosition, int c)
{
    static const CIntPoint steps[4] = {CIntPoint(0, 0), CIntPoint(1, 0), CIntPoint(0, 1),
                                       CIntPoint(1, 1)};
    for (int q = 0; q < 4; ++q)
    {
        CIntPoint p = doubledPosition + steps[q];
        quad[q] = nullptr;
        if (!IsTileInGrid(p))
            continue;
        CTileStateStack* stack = GetTileStackAt(p);
        if (!stack || !stack->EnsurePlane(c))
            return 0;
        quad[q] = stack->GetPlane(c);
    }
    return 1;
}

int CTiledImage::ReduceTileFrom(CTiledImage* finer, int column, int row, int c, int planeCount,
                                int colorMode, CReductionSink* sink, int keepPlanes)
{
    CTileStateStack* stack = GetOrCreateTile(column, row, planeCount, colorMode);
    if (!stack || !stack->EnsurePlane(c))
        return 0;
    CTile* quad[4];
    if (!finer->GatherFinerTiles(quad, CIntPoint(2 * column, 2 * row), c))
        return 0;
    if (!stack->GetPlane(c)->ReduceQuadrants(quad))
        return 0;
    return FinishReducedTile(column, row, sink, keepPlanes);
}

int CTiledImage::ReduceRowFrom(CTiledImage* finer, int row, int c, int planeCount, int colorMode,
                               CReductionSink* sink, int keepPlanes)
{
    CReductionBatch batch;
    if (!batch.IsParallel())
    {
        for (int column = 0; column < m_gridSize.x; ++column)
            if (!ReduceTileFrom(finer, column, row, c, planeCount, colorMode, sink, keepPlanes))
                return 0;
        return 1;
    }
    for (int first = 0; first < m_gridSize.x; first += batch.GetLimit())
    {
        const int end = std::min(m_gridSize.x, first + batch.GetLimit());
        for (int column = first; column < end; ++column)
        {
            CTileStateStack* stack = GetOrCreateTile(column, row, planeCount, colorMode);
            CTile* quad[4];
            if (!stack || !stack->EnsurePlane(c) ||
                !finer->GatherFinerTiles(quad, CIntPoint(2 * column, 2 * row), c) ||
                !batch.Add(stack->GetPlane(c), quad))
            {
                batch.Run();
                return 0;
            }
        }
        if (!batch.Run())
            return 0;
        for (int column = first; column < end; ++column)
            if (!FinishReducedTile(column, row, sink, keepPlanes))
                return 0;
    }
    return 1;
}

int CTiledImage::FinishReducedTile(int column, int row, CReductionSink* sink, int keepPlanes)
{
    if (!sink || !m_reductionCounts)
        return 1;
    CTileStateStack* stack = GetTileStackAt(CIntPoint(column, row));
    if (!stack)
        return 0;
    if (++m_reductionCounts[row][column] != stack->GetChannelCount())
        return 1;
    int result = WriteReducedTileSources(CIntPoint(column, row), sink, keepPlanes);
    if (!keepPlanes)
        StepProgress();
    return result;
}

int CTiledImage::ReduceTileAllChannelsFrom(CTiledImage* finer, int column, int row, int planeCount,
                                           int colorMode, CReductionSink* sink, int keepPlanes)
{
    if (!IsTileInGrid(column, row))
        return 0;
    if (m_tiles[row][column])
        return 1;
    CTileStateStack* stack = GetOrCreateTile(column, row, planeCount, colorMode);
    if (!stack || !stack->EnsureAllPlanes())
        return 0;
    for (int c = 0; c < stack->GetChannelCount(); ++c)
    {
        CTile* quad[4];
        if (!finer->GatherFinerTiles(quad, CIntPoint(2 * column, 2 * row), c) ||
            !stack->GetPlane(c)->ReduceQuadrants(quad))
            return 0;
    }
    if (sink)
        return WriteReducedTileSources(CIntPoint(column, row), sink, keepPlanes);
    return 1;
}

int CTiledImage::ReduceAllFrom(CTiledImage* finer, int pollCancel, int* cancelled, int planeCount,
                               int colorMode, CReductionSink* sink, int keepPlanes)
{
    if (cancelled)
        *cancelled = 0;
    int stop = 0;
    CReductionBatch batch;
    if (!batch.IsParallel())
    {
        for (int r = 0; r < m_gridSize.y && !stop; ++r)
            for (int c = 0; c < m_gridSize.x && !stop; ++c)
            {
                if (!ReduceTileAllChannelsFrom(finer, c, r, planeCount, colorMode, sink,
                                               keepPlanes))
                    return 0;
                StepProgress();
                if (pollCancel)
                    stop = PollUserCancel();
            }
    }
    else
    {
        // Tiles in the order of the walk above, a batch of them reduced on the pool at a time;
        // the writes, progress and polls then follow tile by tile as they would have.
        std::vector<CIntPoint> taken;
        const int total = m_gridSize.x * m_gridSize.y;
        for (int next = 0; next < total && !stop;)
        {
            taken.clear();
            for (; next < total && static_cast<int>(taken.size()) < batch.GetLimit(); ++next)
            {
                const CIntPoint p(next % m_gridSize.x, next / m_gridSize.x);
                const bool present = m_tiles[p.y][p.x] != nullptr;
                taken.push_back(present ? CIntPoint(-1, -1) : p);
                if (present)
                    continue;
                CTileStateStack* stack = GetOrCreateTile(p.x, p.y, planeCount, colorMode);
                if (!stack || !stack->EnsureAllPlanes())
                {
                    batch.Run();
                    return 0;
                }
                for (int k = 0; k < stack->GetChannelCount(); ++k)
                {
                    CTile* quad[4];
                    if (!finer->GatherFinerTiles(quad, CIntPoint(2 * p.x, 2 * p.y), k) ||
                        !batch.Add(stack->GetPlane(k), quad))
                    {
                        batch.Run();
                        return 0;
                    }
                }
            }
            if (!batch.Run())
                return 0;
            for (const CIntPoint& p : taken)
            {
                if (p.x >= 0 && sink && !WriteReducedTileSources(p, sink, keepPlanes))
                    return 0;
                StepProgress();
                if (pollCancel && (stop = PollUserCancel()) != 0)
                    break;
            }
        }
    }
    if (cancelled)
        *cancelled = stop;
    return stop ? 0 : 1;
}

int CTiledImage::WriteReducedTileSources(CIntPoint position, CReductionSink* sink, int keepPlanes)
{
    if (!sink || !sink->m_object)
        return 0;
    ILevelFileSource* files = g_levelFileSourceService.Require();
    if (!files)
        return 0;
    int level = sink->m_levelIndex;
    CTiledImage* finer = sink->m_object->GetLevel(level - 1);
    if (!finer)
        return 0;
    int result = 1;
    auto write = [&](CTiledImage* of, int index, CIntPoint p)
    {
        result = files->WriteTile(sink->m_object, sink->m_file, index, p.x, p.y, sink->m_value);
        if (result && !keepPlanes && of->HasTileAt(p))
            of->m_tiles[p.y][p.x]->GetState(0)->DeletePlanes();
        return result != 0;
    };
    static const CIntPoint steps[4] = {CIntPoint(0, 0), CIntPoint(1, 0), CIntPoint(0, 1),
                                       CIntPoint(1, 1)};
    for (const CIntPoint& step : steps)
    {
        CIntPoint p(2 * position.x + step.x, 2 * position.y + step.y);
        if (finer->IsTileInGrid(p) && !write(finer, level - 1, p))
            return 0;
    }
    int levels = sink->m_object->GetLevelCount();
    if (level + 1 == levels)
        write(this, level, position);
    return result;
}

// --- neighbourhoods --------------------------------------------------------------------------

int CTiledImage::LockPaddedSources(CPaddedSources* sources, CIntPoint tile, int historyIndex,
                                   int c, int reach, int border)
{
    *sources = CPaddedSources();
    sources->m_reach = reach < 0 || reach > border ? border : reach;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
        {
            CIntPoint p(tile.x + i, tile.y + j);
            if (!IsTileInGrid(p))
                continue;
            CTile* plane = GetTilePlaneAtStamp(p.x, p.y, c, historyIndex);
            CIntRect valid = GetTileValidRect(p);
            if (!plane || (!valid.IsFullTile() && !plane->ExtendEdges(valid)) ||
                (!plane->IsSolid() && !plane->Lock()))
            {
                UnlockPaddedSources(sources);
                return 0;
            }
            sources->m_planes[j + 1][i + 1] = plane;
            sources->m_locked[j + 1][i + 1] = !plane->IsSolid();
        }
    if (!sources->m_planes[1][1])
        return 0;
    return 1;
}

void CTiledImage::UnlockPaddedSources(CPaddedSources* sources)
{
    for (int j = 2; j >= 0; --j)
        for (int i = 2; i >= 0; --i)
            if (sources->m_locked[j][i])
            {
                sources->m_planes[j][i]->Unlock();
                sources->m_locked[j][i] = false;
            }
}

int CTiledImage::FillPaddedTile(CPaddedTile* padded, CIntPoint tile, int historyIndex, int c,
                                int reach)
{
    CPaddedSources sources;
    if (!LockPaddedSources(&sources, tile, historyIndex, c, reach, padded->GetBorder()))
        return 0;
    const int result = padded->GatherFrom(sources);
    UnlockPaddedSources(&sources);
    return result;
}

int CTiledImage::StorePaddedTile(CPaddedTile* padded, CIntPoint tile, int c)
{
    CTileStateStack* stack = GetTileStackAt(tile);
    if (!stack || !stack->EnsurePlane(c))
        return 0;
    CTile* plane = stack->GetPlane(c);
    std::uint8_t value = 0;
    if (padded->IsInteriorUniform(&value))
    {
        plane->MakeSolid(value);
        return 1;
    }
    if (!plane->Lock())
        return 0;
    for (int y = 0; y < TILE_SIZE; ++y)
        std::memcpy(plane->GetRowPtr(y), padded->GetPixelPtr(0, y), TILE_SIZE);
    plane->MarkDirty();
    plane->Unlock();
    return 1;
}

int CTiledImage::InstallPlane(CIntPoint tile, int c, CTile* fresh, bool uniform,
                              std::uint8_t value)
{
    auto drop = [fresh]()
    {
        fresh->Unlock();
        fresh->Delete(1);
    };
    CTileStateStack* stack = GetTileStackAt(tile);
    if (!stack || !stack->EnsurePlane(c))
    {
        drop();
        return 0;
    }
    CTile* plane = stack->GetPlane(c);
    if (uniform)
    {
        plane->MakeSolid(value);
        drop();
        return 1;
    }
    // A holder of the old plane keeps it: the pixels go into it instead.
    if (plane->IsLocked())
    {
        const int ok = plane->Lock();
        if (ok)
        {
            std::memcpy(plane->GetData(), fresh->GetData(), TILE_BLOCK_BYTES);
            plane->MarkDirty();
            plane->Unlock();
        }
        drop();
        return ok;
    }
    fresh->MarkDirty();
    fresh->Unlock();
    stack->GetState(0)->SetPlane(c, fresh);
    plane->Delete(1);
    return 1;
}

namespace
{

// The solid value of a plane, or -1 when it is not solid; a plane not made yet reads 0.
int SolidValueOf(const CTile* plane)
{
    if (!plane)
        return 0;
    return plane->IsSolid() ? plane->GetSolidValue() : -1;
}

} // namespace

int CTiledImage::IsUniformNeighbourhood(int column, int row, int c, std::uint8_t* value)
{
    CTileChannelSet* state = GetState(column, row, 0);
    CTile* centre = state ? state->GetPlane(c) : nullptr;
    if (!centre || !centre->IsSolid())
        return 0;
    int v = centre->GetSolidValue();
    if (value)
        *value = static_cast<std::uint8_t>(v);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
        {
            if (!IsTileInGrid(column + i, row + j))
            {
                if (v != 0)
                    return 0;
                continue;
            }
            CTileChannelSet* neighbour = GetState(column + i, row + j, 0);
            if (!neighbour || SolidValueOf(neighbour->GetPlane(c)) != v)
                return 0;
        }
    return 1;
}

int CTiledImage::IsUniformNeighbourhoodAtStamp(CIntPoint tile, int historyIndex, int c,
                                               std::uint8_t* value)
{
    CTile* centre = GetTilePlaneAtStamp(tile.x, tile.y, c, historyIndex);
    if (!centre || !centre->IsSolid())
        return 0;
    int v = centre->GetSolidValue();
    if (value)
        *value = static_cast<std::uint8_t>(v);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
        {
            CIntPoint p(tile.x + i, tile.y + j);
            if (!IsTileInGrid(p))
            {
                if (v != 0)
                    return 0;
                continue;
            }
            CTile* plane = GetTilePlaneAtStamp(p.x, p.y, c, historyIndex);
            if (!plane || !plane->IsSolid() || plane->GetSolidValue() != v)
                return 0;
        }
    return 1;
}

// --- single pixels ---------------------------------------------------------------------------

namespace
{

// One pixel of a tile at an image point; a solid tile answers without a block.
int ReadTilePixel(CTile* tile, CIntPoint point, std::uint8_t* value)
{
    if (tile->IsSolid())
    {
        *value = tile->GetSolidValue();
        return 1;
    }
    if (!tile->Lock())
        return 0;
    *value = tile->GetPixelAt(CTiledImage::PixelOffsetInTile(point));
    tile->Unlock();
    return 1;
}

} // namespace

int CTiledImage::ReadPixel(std::uint8_t* value, CIntPoint point, int c, int stamp)
{
    *value = 0;
    CIntPoint tile = TileOfPixel(point);
    if (!IsTileInGrid(tile))
        return 1;
    CTile* plane = GetTilePlaneAtStamp(tile.x, tile.y, c, stamp);
    if (!plane)
        return 1;
    return ReadTilePixel(plane, point, value);
}

int CTiledImage::ReadEffectiveMaskPixel(CIntPoint point, std::uint8_t* value)
{
    CIntPoint tile = TileOfPixel(point);
    if (!IsTileInGrid(tile))
        return 1;
    CTileChannelSet* state = GetStateAt(tile, 0);
    CTile* mask = nullptr;
    if (!state || !state->GetEffectiveMask(&mask))
        return 0;
    if (!mask)
    {
        *value = 255;
        return 1;
    }
    return ReadTilePixel(mask, point, value);
}

int CTiledImage::GetPixelColors(CIntPoint point, CColor* current, CColor* previous, int sampleSize,
                                const CColorTable* colorTable)
{
    CIntPoint tile = TileOfPixel(point);
    if (!IsTileInGrid(tile))
        return 1;
    CTileStateStack* stack = GetTileStackAt(tile);
    if (!stack)
        return 0;
    return stack->AverageColors(PixelOffsetInTile(point), current, previous, sampleSize,
                                colorTable);
}
