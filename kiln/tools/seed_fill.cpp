#include "kiln/tools/seed_fill.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdlib>
#include <vector>

namespace
{

// The one tile a fill has locked, and the per-tile note that its visited marks were cleared.
class CFillCursor
{
public:
    CFillCursor(CObjectLayer* object, int channelCount, int useMask, int wand)
        : m_object(object), m_level(object->GetLevel0()), m_channels(channelCount),
          m_useMask(useMask), m_wand(wand),
          m_prepared(static_cast<std::size_t>(m_level->GetTileCount()), 0)
    {
    }
    ~CFillCursor() { Release(0); }
    CFillCursor(const CFillCursor&) = delete;
    CFillCursor& operator=(const CFillCursor&) = delete;

    // Makes the tile of pixel p current; 0 on a failure.
    int MoveTo(int x, int y)
    {
        const int column = x >> 7;
        const int row = y >> 7;
        if (m_state && column == m_column && row == m_row)
            return 1;
        Release(1);
        return Load(column, row);
    }

    std::uint8_t* Channel(int c, int x, int y) const
    {
        return m_planes[c]->GetPixelPtr(x & 127, y & 127);
    }
    std::uint8_t& Visited(int x, int y) const { return *m_coverage->GetPixelPtr(x & 127, y & 127); }
    int MaskValue(int x, int y) const { return m_mask ? m_mask->GetPixel(x & 127, y & 127) : 255; }
    std::uint8_t* WandMask(int x, int y) const
    {
        return m_maskPlane->GetPixelPtr(x & 127, y & 127);
    }
    int HasSelection() const { return m_mask != nullptr; }

    // The search pass is over: the marks stay, the colours were only read.
    void EndSearch() { m_painting = 1; }
    void Release(int markChanged)
    {
        if (!m_state)
            return;
        for (int c = 0; c < m_channels; ++c)
            if (m_planes[c])
            {
                if (markChanged && m_painting && !m_wand)
                    m_planes[c]->MarkDirty();
                m_planes[c]->Unlock();
            }
        if (m_maskPlane)
        {
            if (markChanged && m_painting)
                m_maskPlane->MarkDirty();
            m_maskPlane->Unlock();
        }
        if (m_mask && m_mask != m_maskPlane)
            m_mask->Unlock();
        if (m_coverage)
        {
            if (markChanged)
                m_coverage->MarkDirty();
            m_coverage->Unlock();
        }
        m_state = nullptr;
        m_mask = m_maskPlane = m_coverage = nullptr;
        for (CTile*& plane : m_planes)
            plane = nullptr;
    }

private:
    int Load(int column, int row)
    {
        if (!m_object->UpdateTile(CIntPoint(column, row), 0, nullptr))
            return 0;
        CTileStateStack* stack = m_level->GetTileStack(column, row);
        if (!stack || !stack->EnsurePreviousCopy())
            return 0;
        CTileChannelSet* state = stack->GetState(0);
        if (!state || !state->EnsureCoveragePlane())
            return 0;
        const std::size_t index =
            static_cast<std::size_t>(row) * m_level->GetTileColumns() + column;
        if (!m_prepared[index])
        {
            state->ClearCoveragePlane();
            if (!state->EnsureCoveragePlane())
                return 0;
            m_prepared[index] = 1;
        }
        m_state = state;
        m_column = column;
        m_row = row;
        m_coverage = state->GetCoveragePlane();
        if (!m_coverage || !m_coverage->Lock())
        {
            m_coverage = nullptr;
            Release(0);
            return 0;
        }
        for (int c = 0; c < m_channels; ++c)
        {
            if (!state->EnsurePlane(c) || !state->GetPlane(c) || !state->GetPlane(c)->Lock())
            {
                Release(0);
                return 0;
            }
            m_planes[c] = state->GetPlane(c);
        }
        if (m_wand)
        {
            CTile* mask = state->GetMaskPlane();
            if (!mask || !mask->Lock())
            {
                Release(0);
                return 0;
            }
            m_maskPlane = mask;
        }
        else if (m_useMask)
        {
            CTile* mask = nullptr;
            if (!state->GetEffectiveMask(&mask))
            {
                Release(0);
                return 0;
            }
            if (mask && !mask->Lock())
            {
                Release(0);
                return 0;
            }
            m_mask = mask;
        }
        return 1;
    }

    CObjectLayer* m_object;
    CTiledImage* m_level;
    int m_channels;
    int m_useMask;
    int m_wand;
    int m_painting = 0;
    std::vector<char> m_prepared;
    CTileChannelSet* m_state = nullptr;
    int m_column = 0;
    int m_row = 0;
    CTile* m_planes[4] = {};
    CTile* m_coverage = nullptr;
    CTile* m_mask = nullptr;
    CTile* m_maskPlane = nullptr;
};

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

class CSeedFill
{
public:
    CSeedFill(CObjectLayer* object, const CFillSettings& s, IProgress* progress, int* cancelled)
        : m_object(object), m_s(s), m_cursor(object, s.channels, !s.wand, s.wand),
          m_progress(progress), m_cancelled(cancelled)
    {
        m_width = object->GetLevel0()->GetWidth();
        m_height = object->GetLevel0()->GetHeight();
    }

    int Run(CIntPoint seed)
    {
        if (!m_seeds.Init() || !m_spans.Init() || !m_seeds.Push(seed.x, seed.y))
            return 0;
        if (!m_cursor.MoveTo(seed.x, seed.y))
            return 0;
        for (int c = 0; c < m_s.channels; ++c)
            m_seed[c] = *m_cursor.Channel(c, seed.x, seed.y);
        if (!m_s.wand && m_cursor.MaskValue(seed.x, seed.y) == 0)
            return 1;
        if (!Search())
            return 0;
        m_cursor.EndSearch();
        return Paint();
    }

private:
    int Sum(int x, int y) const
    {
        int sum = 0;
        for (int c = 0; c < m_s.channels; ++c)
            sum += std::abs(static_cast<int>(*m_cursor.Channel(c, x, y)) - m_seed[c]);
        return sum;
    }
    // 1 fillable, 0 not, -1 a failure.
    int Fillable(int x, int y)
    {
        if (!m_cursor.MoveTo(x, y))
            return -1;
        if (m_cursor.Visited(x, y))
            return 0;
        if (!m_s.wand && m_cursor.MaskValue(x, y) == 0)
            return 0;
        return IsSimilarColor(Sum(x, y), m_s.tolerance, m_s.channels);
    }
    int Count()
    {
        if (++m_counted < m_width)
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
    // Pushes (x, ny) once per run of row ny that overlaps the run being walked.
    int Neighbour(int x, int ny, int* fail)
    {
        const int here = Fillable(x, ny);
        if (here < 0)
            return *fail = 1, 0;
        if (!here)
            return 1;
        if (x < m_width - 1)
        {
            const int right = Fillable(x + 1, m_y);
            const int diagonal = right > 0 ? Fillable(x + 1, ny) : 0;
            if (right < 0 || diagonal < 0)
                return *fail = 1, 0;
            if (right && diagonal)
                return 1;
        }
        if (!m_seeds.Push(x, ny))
            return *fail = 1, 0;
        return 1;
    }
    int Search()
    {
        while (!*m_cancelled && m_seeds.IsNotEmpty())
        {
            std::int32_t x = 0;
            std::int32_t y = 0;
            m_seeds.Pop(&x, &y);
            int f = Fillable(x, y);
            if (f < 0)
                return 0;
            if (!f)
                continue;
            m_y = y;
            while (x > 0 && (f = Fillable(x - 1, y)) > 0)
                --x;
            if (f < 0 || !m_spans.Push(x, y))
                return 0;
            while (x <= m_width - 1)
            {
                f = Fillable(x, y);
                if (f < 0)
                    return 0;
                if (!f)
                    break;
                m_cursor.Visited(x, y) = 1;
                int fail = 0;
                if (y > 0 && !Neighbour(x, y - 1, &fail))
                    return 0;
                if (y < m_height - 1 && !Neighbour(x, y + 1, &fail))
                    return 0;
                if (!m_cursor.MoveTo(x, y))
                    return 0;
                ++x;
                if (!Count())
                    break;
            }
            if (!m_spans.Push(x - 1, y))
                return 0;
        }
        return 1;
    }
    void PaintPixel(int x, int y)
    {
        const std::uint8_t* T = ProductTable();
        auto product = [T](int a, int b) { return T[(a << 8) | b]; };
        if (m_s.wand)
        {
            int v = m_s.opacity;
            if (m_s.antiAlias)
                v = product(v, AntiAliasWeight(Sum(x, y), m_s.tolerance));
            std::uint8_t* mask = m_cursor.WandMask(x, y);
            if (m_s.combine == WAND_COMBINE_ADD)
                *mask = static_cast<std::uint8_t>(v > *mask ? v : *mask);
            else if (m_s.combine == WAND_COMBINE_SUBTRACT)
                *mask = static_cast<std::uint8_t>(v < *mask ? *mask - v : 0);
            else
                *mask = static_cast<std::uint8_t>(v);
            return;
        }
        int a = m_s.opacity;
        if (m_cursor.HasSelection())
            a = product(a, m_cursor.MaskValue(x, y));
        if (a == 0)
            return;
        if (m_s.antiAlias)
        {
            a = product(a, AntiAliasWeight(Sum(x, y), m_s.tolerance));
            if (a == 0)
                return;
        }
        for (int c = 0; c < m_s.channels; ++c)
        {
            std::uint8_t* p = m_cursor.Channel(c, x, y);
            *p = !m_s.antiAlias && a == 255
                     ? m_s.fill[c]
                     : static_cast<std::uint8_t>(product(a, m_s.fill[c]) + product(255 - a, *p));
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
            for (int x = x0; x <= x1; ++x)
            {
                if (!m_cursor.MoveTo(x, y))
                    return 0;
                PaintPixel(x, y);
                if (!Count())
                    break;
            }
        }
        return 1;
    }

    CObjectLayer* m_object;
    CFillSettings m_s;
    CFillCursor m_cursor;
    IProgress* m_progress;
    int* m_cancelled;
    CCoordStack m_seeds;
    CCoordStack m_spans;
    int m_seed[4] = {};
    int m_width = 0;
    int m_height = 0;
    int m_y = 0;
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
