#include "kiln/tools/seed_fill.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <string.h>

namespace
{

// One loaded tile of the fill: its planes locked, with the pixel addresses of each.
struct CFillTile
{
    int index = -1;
    std::uint64_t used = 0;
    int painted = 0;
    CTile* planes[4] = {};
    CTile* coverage = nullptr;
    // The Bucket's selection when it is a plane of the tile; the Wand's mask plane.
    CTile* mask = nullptr;
    // A selection combined from several planes lands in the one mask work tile that every tile
    // shares, so each loaded tile keeps its own copy.
    std::uint8_t* selectionCopy = nullptr;
    const std::uint8_t* selection = nullptr;
    std::uint8_t* color[4] = {};
    std::uint8_t* visited = nullptr;
    std::uint8_t* maskPixels = nullptr;
};

// The tiles a fill has locked, the least recently used given back first, and the per-tile note
// that its visited marks were cleared. Rows of the region cross the whole level and the search
// walks them one below the other, so two rows of tiles kept loaded spare most reloads.
class CFillTiles
{
public:
    CFillTiles(CObjectLayer* object, int channelCount, int wand)
        : m_object(object), m_level(object->GetLevel0()), m_channels(channelCount), m_wand(wand),
          m_columns(m_level->GetTileColumns()),
          m_prepared(static_cast<std::size_t>(m_level->GetTileCount()), 0)
    {
        // A quarter of the blocks that can be had now, so that the tiles the fill brings up to
        // date and copies still find theirs.
        const long perTile = channelCount + 2;
        const long blocks =
            static_cast<long>(GetTileBlocksLeft()) + GetSpareTileBlockCount() + GetIdleTileCount();
        long capacity = blocks / (4 * perTile);
        if (capacity > 2L * m_columns + 6)
            capacity = 2L * m_columns + 6;
        if (capacity < 2)
            capacity = 2;
        const std::size_t tileCount = static_cast<std::size_t>(m_level->GetTileCount());
        m_slots = static_cast<int*>(MemAlloc(tileCount * sizeof(int)));
        m_tiles = static_cast<CFillTile*>(
            MemAlloc(static_cast<std::size_t>(capacity) * sizeof(CFillTile)));
        if (!m_slots || !m_tiles)
            return;
        for (std::size_t i = 0; i < tileCount; ++i)
            m_slots[i] = -1;
        m_capacity = static_cast<int>(capacity);
        for (int i = 0; i < m_capacity; ++i)
            new (&m_tiles[i]) CFillTile;
    }
    ~CFillTiles()
    {
        for (int i = 0; i < m_capacity; ++i)
        {
            Release(&m_tiles[i]);
            if (m_tiles[i].selectionCopy)
                MemFree(m_tiles[i].selectionCopy);
        }
        MemFree(m_tiles);
        MemFree(m_slots);
    }
    int IsValid() const { return m_capacity > 0; }
    CFillTiles(const CFillTiles&) = delete;
    CFillTiles& operator=(const CFillTiles&) = delete;

    // The loaded tile of pixel (x, y), valid until the next call; null on a failure.
    CFillTile* At(int x, int y)
    {
        const int column = x >> 7;
        const int row = y >> 7;
        const int index = row * m_columns + column;
        const int slot = m_slots[index];
        if (slot >= 0)
        {
            CFillTile* t = &m_tiles[slot];
            t->used = ++m_clock;
            return t;
        }
        CFillTile* t = Vacant();
        if (Load(t, column, row, index))
            return t;
        // Short of blocks: with every other tile given back the fill needs no more than one
        // tile's worth, as it always could.
        for (int i = 0; i < m_capacity; ++i)
            Release(&m_tiles[i]);
        return Load(t, column, row, index) ? t : nullptr;
    }

private:
    CFillTile* Vacant()
    {
        CFillTile* oldest = &m_tiles[0];
        for (int i = 0; i < m_capacity; ++i)
        {
            CFillTile* t = &m_tiles[i];
            if (t->index < 0)
                return t;
            if (t->used < oldest->used)
                oldest = t;
        }
        Release(oldest);
        return oldest;
    }

    // The visited marks always count as changed; the colour planes (the Wand: the mask plane)
    // once pixels of the tile were painted.
    void Release(CFillTile* t)
    {
        if (t->index < 0)
            return;
        Unlock(t, 1);
    }
    void Unlock(CFillTile* t, int markChanged)
    {
        for (int c = 0; c < m_channels; ++c)
            if (t->planes[c])
            {
                if (markChanged && t->painted && !m_wand)
                    t->planes[c]->MarkDirty();
                t->planes[c]->Unlock();
            }
        if (t->mask)
        {
            if (markChanged && t->painted && m_wand)
                t->mask->MarkDirty();
            t->mask->Unlock();
        }
        if (t->coverage)
        {
            if (markChanged)
                t->coverage->MarkDirty();
            t->coverage->Unlock();
        }
        if (t->index >= 0)
            m_slots[t->index] = -1;
        t->index = -1;
        t->painted = 0;
        t->mask = t->coverage = nullptr;
        for (CTile*& plane : t->planes)
            plane = nullptr;
        t->selection = nullptr;
    }
    int Fail(CFillTile* t)
    {
        Unlock(t, 0);
        return 0;
    }

    int Load(CFillTile* t, int column, int row, int index)
    {
        if (!m_object->UpdateTile(CIntPoint(column, row), 0, nullptr))
            return 0;
        CTileStateStack* stack = m_level->GetTileStack(column, row);
        if (!stack || !stack->EnsurePreviousCopy())
            return 0;
        CTileChannelSet* state = stack->GetState(0);
        if (!state || !state->EnsureCoveragePlane())
            return 0;
        if (!m_prepared[static_cast<std::size_t>(index)])
        {
            state->ClearCoveragePlane();
            if (!state->EnsureCoveragePlane())
                return 0;
            m_prepared[static_cast<std::size_t>(index)] = 1;
        }
        CTile* coverage = state->GetCoveragePlane();
        if (!coverage || !coverage->Lock())
            return 0;
        t->coverage = coverage;
        t->visited = coverage->GetData();
        for (int c = 0; c < m_channels; ++c)
        {
            if (!state->EnsurePlane(c) || !state->GetPlane(c) || !state->GetPlane(c)->Lock())
                return Fail(t);
            t->planes[c] = state->GetPlane(c);
            t->color[c] = t->planes[c]->GetData();
        }
        if (m_wand)
        {
            CTile* mask = state->GetMaskPlane();
            if (!mask || !mask->Lock())
                return Fail(t);
            t->mask = mask;
            t->maskPixels = mask->GetData();
        }
        else
        {
            CTile* mask = nullptr;
            if (!state->GetEffectiveMask(&mask))
                return Fail(t);
            if (mask && mask == GetMaskWorkTile())
            {
                if (!t->selectionCopy)
                    t->selectionCopy = static_cast<std::uint8_t*>(MemAlloc(TILE_BLOCK_BYTES));
                if (!t->selectionCopy)
                    return Fail(t);
                std::memcpy(t->selectionCopy, mask->GetData(), TILE_BLOCK_BYTES);
                t->selection = t->selectionCopy;
            }
            else if (mask)
            {
                if (!mask->Lock())
                    return Fail(t);
                t->mask = mask;
                t->selection = mask->GetData();
            }
        }
        t->index = index;
        t->used = ++m_clock;
        m_slots[index] = static_cast<int>(t - m_tiles);
        return 1;
    }

    CObjectLayer* m_object;
    CTiledImage* m_level;
    int m_channels;
    int m_wand;
    int m_columns;
    std::uint64_t m_clock = 0;
    std::vector<char> m_prepared;
    // Per tile of the level: its entry in m_tiles, or -1.
    int* m_slots = nullptr;
    CFillTile* m_tiles = nullptr;
    int m_capacity = 0;
};

// The colour test of a row of one tile, per channel count and with or without a selection.
// Sums stay below 4 x 255, so the test runs in 16-bit lanes: a limit above every sum passes all.
struct CPixelTest
{
    std::uint8_t seed[4] = {};
    std::uint16_t limit = 0;
};

inline std::uint16_t SumLimit(int tolerance, int channelCount)
{
    const int limit = tolerance * channelCount;
    return static_cast<std::uint16_t>(limit < 0 ? 0 : limit > 4 * 255 + 1 ? 4 * 255 + 1 : limit);
}

// Whether pixel i is refused by its colour or the selection (WithVisited: or its visited mark).
template <int Channels, bool Selected, bool WithVisited>
inline unsigned RefusedAt(const CFillTile& t, const CPixelTest& test, int i)
{
    std::uint16_t sum = 0;
    for (int c = 0; c < Channels; ++c)
    {
        const std::uint8_t v = t.color[c][i];
        const std::uint8_t s = test.seed[c];
        sum = static_cast<std::uint16_t>(sum + static_cast<std::uint8_t>(v > s ? v - s : s - v));
    }
    unsigned refused = sum >= test.limit;
    if (WithVisited)
        refused |= t.visited[i];
    if (Selected)
        refused |= t.selection[i] == 0;
    return refused;
}

constexpr int PIXEL_GROUP = 16;

template <int Channels, bool Selected, bool WithVisited>
inline unsigned AnyRefused(const CFillTile& t, const CPixelTest& test, int i)
{
    unsigned any = 0;
    for (int k = 0; k < PIXEL_GROUP; ++k)
        any |= RefusedAt<Channels, Selected, WithVisited>(t, test, i + k);
    return any;
}

template <int Channels, bool Selected>
inline unsigned AllRefused(const CFillTile& t, const CPixelTest& test, int i)
{
    unsigned all = 1;
    for (int k = 0; k < PIXEL_GROUP; ++k)
        all &= RefusedAt<Channels, Selected, true>(t, test, i + k);
    return all;
}

// The first pixel of [i, end) (offsets in one row of the tile) that is not fillable, else end.
// The visited marks are found first, then the colours are tested up to the first of them a
// group at a time, as most pixels of a row answer alike.
template <int Channels, bool Selected>
int FindRefused(const CFillTile& t, const CPixelTest& test, int i, int end)
{
    const void* mark = std::memchr(t.visited + i, 1, static_cast<std::size_t>(end - i));
    if (mark)
        end = static_cast<int>(static_cast<const std::uint8_t*>(mark) - t.visited);
    for (; i + PIXEL_GROUP <= end; i += PIXEL_GROUP)
        if (AnyRefused<Channels, Selected, false>(t, test, i))
            break;
    for (; i < end; ++i)
        if (RefusedAt<Channels, Selected, false>(t, test, i))
            return i;
    return end;
}

// The first fillable pixel of [i, end), else end; visited pixels are passed over first.
template <int Channels, bool Selected>
int FindFillable(const CFillTile& t, const CPixelTest& test, int i, int end)
{
    const void* open = std::memchr(t.visited + i, 0, static_cast<std::size_t>(end - i));
    if (!open)
        return end;
    i = static_cast<int>(static_cast<const std::uint8_t*>(open) - t.visited);
    for (; i + PIXEL_GROUP <= end; i += PIXEL_GROUP)
        if (!AllRefused<Channels, Selected>(t, test, i))
            break;
    for (; i < end; ++i)
        if (!RefusedAt<Channels, Selected, true>(t, test, i))
            return i;
    return end;
}

// The start of the fillable pixels that end at end - 1, no lower than start: the last visited
// mark bounds the colours read, as for the way right.
template <int Channels, bool Selected>
int FindFillableFrom(const CFillTile& t, const CPixelTest& test, int start, int end)
{
    const void* mark = ::memrchr(t.visited + start, 1, static_cast<std::size_t>(end - start));
    if (mark)
        start = static_cast<int>(static_cast<const std::uint8_t*>(mark) - t.visited) + 1;
    int i = end;
    for (; i - PIXEL_GROUP >= start; i -= PIXEL_GROUP)
        if (AnyRefused<Channels, Selected, false>(t, test, i - PIXEL_GROUP))
            break;
    for (; i > start; --i)
        if (RefusedAt<Channels, Selected, false>(t, test, i - 1))
            return i;
    return start;
}

struct CFillSettings
{
    int wand = 0;
    int channels = 3;
    int tolerance = 0;
    int antiAlias = 0;
    std::uint8_t opacity = 255;
    std::uint8_t fill[4] = {};
    int combine = WAND_COMBINE_REPLACE;
};

// Where a run of row y ends its overlap with a run of a neighbour row: those x get a seed.
struct CSeedList
{
    int count = 0;
    int x[TILE_SIZE] = {};
};

class CSeedFill
{
public:
    CSeedFill(CObjectLayer* object, const CFillSettings& s, IProgress* progress, int* cancelled)
        : m_object(object), m_s(s), m_tiles(object, s.channels, s.wand), m_progress(progress),
          m_cancelled(cancelled)
    {
        m_width = object->GetLevel0()->GetWidth();
        m_height = object->GetLevel0()->GetHeight();
        m_test.limit = SumLimit(s.tolerance, s.channels);
        for (int sum = 0; sum <= 4 * 255; ++sum)
            m_weights[sum] = static_cast<std::uint8_t>(AntiAliasWeight(sum, s.tolerance));
    }

    int Run(CIntPoint seed)
    {
        if (!m_tiles.IsValid() || !m_seeds.Init() || !m_spans.Init() ||
            !m_seeds.Push(seed.x, seed.y))
            return 0;
        CFillTile* t = m_tiles.At(seed.x, seed.y);
        if (!t)
            return 0;
        const int i = Offset(seed.x, seed.y);
        for (int c = 0; c < m_s.channels; ++c)
            m_test.seed[c] = t->color[c][i];
        if (!m_s.wand && t->selection && t->selection[i] == 0)
            return 1;
        if (!Search())
            return 0;
        return Paint();
    }

private:
    static int Offset(int x, int y) { return ((y & 127) << 7) | (x & 127); }
    // The end of the tile column of x, within the level.
    int TileEnd(int x) const
    {
        const int end = (x | 127) + 1;
        return end < m_width ? end : m_width;
    }

    // Runs scan<channels, selected>() for the fill's channel count and the tile's selection.
    template <typename Scan>
    int WithLayout(const CFillTile* t, Scan scan) const
    {
        const bool selected = t->selection != nullptr;
        switch (m_s.channels)
        {
        case 1:
            return selected ? scan.template operator()<1, true>()
                            : scan.template operator()<1, false>();
        case 2:
            return selected ? scan.template operator()<2, true>()
                            : scan.template operator()<2, false>();
        case 3:
            return selected ? scan.template operator()<3, true>()
                            : scan.template operator()<3, false>();
        default:
            return selected ? scan.template operator()<4, true>()
                            : scan.template operator()<4, false>();
        }
    }
    // Offsets i to end lie in one row of the tile.
    int FirstRefused(const CFillTile* t, int i, int end) const
    {
        return WithLayout(t,
                          [&]<int C, bool S>() { return FindRefused<C, S>(*t, m_test, i, end); });
    }
    int FirstFillable(const CFillTile* t, int i, int end) const
    {
        return WithLayout(t,
                          [&]<int C, bool S>() { return FindFillable<C, S>(*t, m_test, i, end); });
    }
    int FillableFrom(const CFillTile* t, int start, int end) const
    {
        return WithLayout(t, [&]<int C, bool S>()
                          { return FindFillableFrom<C, S>(*t, m_test, start, end); });
    }

    // 1 fillable, 0 not, -1 a failure.
    int Fillable(int x, int y)
    {
        const CFillTile* t = m_tiles.At(x, y);
        if (!t)
            return -1;
        const int i = Offset(x, y);
        return WithLayout(t, [&]<int C, bool S>()
                          { return RefusedAt<C, S, true>(*t, m_test, i) ? 0 : 1; });
    }

    // Counts n pixels; the cancel poll and the progress step come every image width of them.
    // n never takes the count past the width. 0 when the fill was stopped.
    int Count(int n)
    {
        m_counted += n;
        if (m_counted < m_width)
            return 1;
        m_counted = 0;
        if (m_progress)
        {
            m_progress->Step();
            if (m_progress->PollCancel())
            {
                *m_cancelled = 1;
                return 0;
            }
        }
        return 1;
    }

    // The seeds that pixels [x0, x1) of row y give row ny: one at the last pixel of each run of
    // row ny that overlaps the run of row y, ending at runEnd. Pixels of row y from x1 on are not
    // visited yet, so whether x1 still belongs to the run is known without reading it, except at
    // the tile's end. 0 on a failure.
    int NeighbourSeeds(int x0, int x1, int runEnd, int y, int ny, CSeedList* list)
    {
        list->count = 0;
        const CFillTile* t = m_tiles.At(x0, ny);
        if (!t)
            return 0;
        const int left = x0 & ~127;
        const int row = (ny & 127) << 7;
        const int end = row + (x1 - left);
        int i = row + (x0 - left);
        while (i < end)
        {
            i = FirstFillable(t, i, end);
            if (i >= end)
                break;
            i = FirstRefused(t, i, end);
            const int last = left + (i - row) - 1;
            if (i < end || last == m_width - 1)
            {
                list->x[list->count++] = last;
                continue;
            }
            int right = x1 < runEnd ? 1 : 0;
            if (x1 == runEnd && runEnd == TileEnd(x1 - 1) && runEnd < m_width)
            {
                right = Fillable(x1, y);
                if (right < 0)
                    return 0;
            }
            int diagonal = 0;
            if (right)
            {
                diagonal = Fillable(x1, ny);
                if (diagonal < 0)
                    return 0;
            }
            if (!(right && diagonal))
                list->x[list->count++] = last;
        }
        return 1;
    }

    // Visits pixels [x0, x1) of row y, all fillable, in one tile: marks them and pushes the
    // seeds of the rows above and below in the order of x, above first. 0 on a failure.
    int VisitPixels(int x0, int x1, int runEnd, int y)
    {
        CFillTile* t = m_tiles.At(x0, y);
        if (!t)
            return 0;
        std::memset(t->visited + Offset(x0, y), 1, static_cast<std::size_t>(x1 - x0));
        if (y > 0 && !NeighbourSeeds(x0, x1, runEnd, y, y - 1, &m_above))
            return 0;
        if (y < m_height - 1 && !NeighbourSeeds(x0, x1, runEnd, y, y + 1, &m_below))
            return 0;
        const int above = y > 0 ? m_above.count : 0;
        const int below = y < m_height - 1 ? m_below.count : 0;
        int a = 0;
        int b = 0;
        while (a < above || b < below)
        {
            const int pushed = a < above && (b >= below || m_above.x[a] <= m_below.x[b])
                                   ? m_seeds.Push(m_above.x[a++], y - 1)
                                   : m_seeds.Push(m_below.x[b++], y + 1);
            if (!pushed)
                return 0;
        }
        return 1;
    }

    int Search()
    {
        while (!*m_cancelled && m_seeds.IsNotEmpty())
        {
            std::int32_t x = 0;
            std::int32_t y = 0;
            m_seeds.Pop(&x, &y);
            const int f = Fillable(x, y);
            if (f < 0)
                return 0;
            if (!f)
                continue;
            // The walk to the right does not read [x, known] again: the way left found them
            // fillable, and only the walk marks pixels of this row.
            const int known = x;
            while (x > 0)
            {
                const CFillTile* t = m_tiles.At(x - 1, y);
                if (!t)
                    return 0;
                const int rowStart = (y & 127) << 7;
                const int tileStart = (x - 1) & ~127;
                const int from = FillableFrom(t, rowStart, rowStart + (x - 1 - tileStart) + 1);
                x = tileStart + (from - rowStart);
                if (x > tileStart)
                    break;
            }
            if (!m_spans.Push(x, y))
                return 0;
            int stopped = 0;
            while (!stopped && x <= m_width - 1)
            {
                const CFillTile* t = m_tiles.At(x, y);
                if (!t)
                    return 0;
                const int tileEnd = TileEnd(x);
                int runEnd = tileEnd;
                if (tileEnd - 1 > known)
                {
                    const int from = std::max(x, known + 1);
                    const int i = Offset(from, y);
                    runEnd = from + (FirstRefused(t, i, i + (tileEnd - from)) - i);
                }
                if (runEnd == x)
                    break;
                while (x < runEnd)
                {
                    const int n = std::min(runEnd - x, m_width - m_counted);
                    if (!VisitPixels(x, x + n, runEnd, y))
                        return 0;
                    x += n;
                    if (!Count(n))
                    {
                        stopped = 1;
                        break;
                    }
                }
                if (runEnd < tileEnd)
                    break;
            }
            if (!m_spans.Push(x - 1, y))
                return 0;
        }
        return 1;
    }

    // Pixels [x0, x1) of row y, in one tile.
    void PaintPixels(CFillTile* t, int x0, int x1, int y)
    {
        const std::uint8_t* T = ProductTable();
        auto product = [T](int a, int b) { return T[(a << 8) | b]; };
        const int i0 = Offset(x0, y);
        const int n = x1 - x0;
        auto weight = [this, t](int i)
        {
            int sum = 0;
            for (int c = 0; c < m_s.channels; ++c)
                sum += std::abs(static_cast<int>(t->color[c][i]) - m_test.seed[c]);
            return static_cast<int>(m_weights[sum]);
        };
        t->painted = 1;
        if (m_s.wand)
        {
            std::uint8_t* mask = t->maskPixels + i0;
            if (!m_s.antiAlias && m_s.combine == WAND_COMBINE_REPLACE)
            {
                std::memset(mask, m_s.opacity, static_cast<std::size_t>(n));
                return;
            }
            for (int k = 0; k < n; ++k)
            {
                int v = m_s.opacity;
                if (m_s.antiAlias)
                    v = product(v, weight(i0 + k));
                if (m_s.combine == WAND_COMBINE_ADD)
                    mask[k] = static_cast<std::uint8_t>(v > mask[k] ? v : mask[k]);
                else if (m_s.combine == WAND_COMBINE_SUBTRACT)
                    mask[k] = static_cast<std::uint8_t>(v < mask[k] ? mask[k] - v : 0);
                else
                    mask[k] = static_cast<std::uint8_t>(v);
            }
            return;
        }
        if (!t->selection && !m_s.antiAlias)
        {
            const int a = m_s.opacity;
            if (a == 0)
                return;
            for (int c = 0; c < m_s.channels; ++c)
            {
                std::uint8_t* p = t->color[c] + i0;
                if (a == 255)
                {
                    std::memset(p, m_s.fill[c], static_cast<std::size_t>(n));
                    continue;
                }
                const int add = product(a, m_s.fill[c]);
                const std::uint8_t* keep = T + ((255 - a) << 8);
                for (int k = 0; k < n; ++k)
                    p[k] = static_cast<std::uint8_t>(add + keep[p[k]]);
            }
            return;
        }
        for (int k = 0; k < n; ++k)
        {
            const int i = i0 + k;
            int a = m_s.opacity;
            if (t->selection)
                a = product(a, t->selection[i]);
            if (a == 0)
                continue;
            if (m_s.antiAlias)
            {
                a = product(a, weight(i));
                if (a == 0)
                    continue;
            }
            for (int c = 0; c < m_s.channels; ++c)
            {
                std::uint8_t* p = t->color[c] + i;
                *p =
                    !m_s.antiAlias && a == 255
                        ? m_s.fill[c]
                        : static_cast<std::uint8_t>(product(a, m_s.fill[c]) + product(255 - a, *p));
            }
        }
    }

    int Paint()
    {
        while (!*m_cancelled && m_spans.IsNotEmpty())
        {
            std::int32_t x0 = 0;
            std::int32_t x1 = 0;
            std::int32_t y = 0;
            m_spans.Pop(&x1, &y);
            m_spans.Pop(&x0, &y);
            int x = x0;
            while (x <= x1)
            {
                CFillTile* t = m_tiles.At(x, y);
                if (!t)
                    return 0;
                const int end = std::min(x1 + 1, TileEnd(x));
                const int n = std::min(end - x, m_width - m_counted);
                PaintPixels(t, x, x + n, y);
                x += n;
                if (!Count(n))
                    break;
            }
        }
        return 1;
    }

    CObjectLayer* m_object;
    CFillSettings m_s;
    CFillTiles m_tiles;
    IProgress* m_progress;
    int* m_cancelled;
    CCoordStack m_seeds;
    CCoordStack m_spans;
    CPixelTest m_test;
    std::uint8_t m_weights[4 * 255 + 1] = {};
    CSeedList m_above;
    CSeedList m_below;
    int m_width = 0;
    int m_height = 0;
    int m_counted = 0;
};

// The visited marks of every tile cleared after the fill; 0 when a tile cannot be had.
int ClearVisitedMarks(CObjectLayer* object)
{
    CTiledImage* level = object->GetLevel0();
    for (int row = 0; row < level->GetTileRows(); ++row)
        for (int column = 0; column < level->GetTileColumns(); ++column)
        {
            if (!object->UpdateTile(CIntPoint(column, row), 0, nullptr) ||
                !level->GetState(column, row, 0))
                return 0;
            level->ClearCoveragePlane(column, row);
        }
    return 1;
}

int RunFill(CObjectLayer* object, CIntPoint seed, const CFillSettings& s, IProgress* progress,
            int* cancelled)
{
    if (progress)
        progress->Begin("", 2 * object->GetLevel0()->GetHeight(), 0);
    int result = 0;
    {
        CSeedFill fill(object, s, progress, cancelled);
        result = fill.Run(seed);
    }
    if (!ClearVisitedMarks(object))
        result = 0;
    // A stopped fill leaves no change behind: its tile states go with its checkpoint.
    if (*cancelled && !object->DropLastStep())
        result = 0;
    if (progress)
        progress->End();
    return result;
}

int SeedInLevel(CObjectLayer* object, CIntPoint seed)
{
    return object && object->GetLevel0() && object->GetLevel0()->ContainsPixel(seed) ? 1 : 0;
}

// Whether the seed lies in the selection (always without one).
int SeedSelection(CObjectLayer* object, CIntPoint seed, int* selected)
{
    const CIntPoint tile = CTiledImage::TileOfPixel(seed);
    if (!object->UpdateTile(tile, 0, nullptr))
        return 0;
    CTileChannelSet* state = object->GetLevel0()->GetStateAt(tile, 0);
    CTile* mask = nullptr;
    if (!state || !state->GetEffectiveMask(&mask))
        return 0;
    *selected = 1;
    if (mask)
    {
        if (!mask->Lock())
            return 0;
        const CIntPoint p = CTiledImage::PixelOffsetInTile(seed);
        *selected = mask->GetPixel(p.x, p.y) != 0;
        mask->Unlock();
    }
    return 1;
}

} // namespace

int FloodFillColor(CObjectLayer* object, CIntPoint seed, const CColor& fill, int colorMode,
                   int tolerance, int opacity, int antiAlias, IProgress* progress, int* cancelled)
{
    *cancelled = 0;
    if (!SeedInLevel(object, seed))
        return 0;
    CFillSettings s;
    s.channels = GetModeChannelCount(colorMode);
    s.tolerance = tolerance;
    s.antiAlias = antiAlias;
    s.opacity = OpacityByte(opacity);
    for (int c = 0; c < 4; ++c)
        s.fill[c] = static_cast<std::uint8_t>(fill.m_values[c]);
    if (s.channels < 1 || s.channels > 4)
        return 0;
    int selected = 0;
    if (!SeedSelection(object, seed, &selected))
        return 0;
    if (!selected)
        return 1;
    if (!object->RecordCheckpoint(1))
        return 0;
    return RunFill(object, seed, s, progress, cancelled);
}

int FloodFillMask(CObjectLayer* object, CIntPoint seed, int colorMode, int tolerance, int opacity,
                  int antiAlias, IProgress* progress, int* cancelled, int combineMode)
{
    *cancelled = 0;
    if (!SeedInLevel(object, seed))
        return 0;
    CFillSettings s;
    s.wand = 1;
    s.channels = GetModeChannelCount(colorMode);
    s.tolerance = tolerance;
    s.antiAlias = antiAlias;
    s.opacity = OpacityByte(opacity);
    s.combine = combineMode;
    if (s.channels < 1 || s.channels > 4)
        return 0;
    int clearMask = 1;
    if (combineMode != WAND_COMBINE_REPLACE)
    {
        if (!object->UpdateTile(CIntPoint(0, 0), 0, nullptr))
            return 0;
        CTileChannelSet* first = object->GetLevel0()->GetState(0, 0, 0);
        clearMask = !(first && first->GetMaskPlane());
    }
    if (!object->RecordCheckpoint(1))
        return 0;
    if (clearMask && !object->RecordFillMask(0))
        return 0;
    return RunFill(object, seed, s, progress, cancelled);
}
