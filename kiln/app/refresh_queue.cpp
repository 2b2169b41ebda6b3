#include "kiln/app/refresh_queue.h"

#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstdio>

namespace
{

constexpr int DRAIN_BUDGET = 5;

bool Usable(int budget)
{
    return budget == -1 || budget > 0;
}

} // namespace

CRefreshQueue::CRefreshQueue(IJobWindow* window) : m_window(window)
{
}

CRefreshQueue::~CRefreshQueue()
{
    FreeList(m_first);
    FreeList(m_batchFirst);
    delete m_ownedWindow;
}

void CRefreshQueue::FreeList(RefreshEntry* first)
{
    while (first)
    {
        RefreshEntry* next = first->next;
        ReturnRectNode(first);
        first = next;
    }
}

int CRefreshQueue::GetCount() const
{
    int n = 0;
    for (const RefreshEntry* e = m_first; e; e = e->next)
        ++n;
    return n;
}

int CRefreshQueue::AddRegion(const CIntRect& viewRect, int progressive)
{
    int ok = 1;
    // Entries the new rectangle covers are drawn by it.
    RefreshEntry* previous = nullptr;
    for (RefreshEntry* e = m_first; e;)
    {
        RefreshEntry* next = e->next;
        if (viewRect.ContainsRect(e->rect))
        {
            (previous ? previous->next : m_first) = next;
            if (m_last == e)
                m_last = previous;
            ReturnRectNode(e);
        }
        else
            previous = e;
        e = next;
    }

    const int level = m_window->GetViewLevel();
    const CIntRect client = m_window->GetClientRect();
    CIntRect r = m_window->ViewRectToImage(viewRect);
    const CIntPoint size = m_window->GetViewLevelSize();
    const CIntRect imageRect(0, 0, size.x, size.y);
    const int zoom = m_window->GetZoom();
    // A magnified pixel may straddle the rectangle's edge.
    if (zoom > 0)
        r = CIntRect::Intersect(r.Inflate(zoom, zoom), imageRect);

    const int columns = TilesForPixels(size.x);
    const int rows = TilesForPixels(size.y);
    const int x0 = std::max(0, CTiledImage::TileColumnOf(r.left));
    const int y0 = std::max(0, CTiledImage::TileRowOf(r.top));
    const int x1 = std::min(columns - 1, CTiledImage::TileColumnOf(r.right - 1));
    const int y1 = std::min(rows - 1, CTiledImage::TileRowOf(r.bottom - 1));
    const int overview = m_window->GetOverviewLevel();
    BeginBatch();

    enum Pass
    {
        CURRENT,
        OVERVIEW,
        STALE
    };
    auto pass = [&](Pass kind)
    {
        if (r.IsEmpty())
            return;
        for (int y = y0; y <= y1 && ok; ++y)
            for (int x = x0; x <= x1 && ok; ++x)
            {
                const CIntPoint tile(x, y);
                const bool stale = m_window->IsCompositeTileStale(tile) != 0;
                if (stale != (kind != CURRENT))
                    continue;
                const CIntRect part = CIntRect::Intersect(CTiledImage::GetTilePixelRect(tile), r);
                if (part.IsEmpty())
                    continue;
                CIntRect view = m_window->ImageRectToView(part);
                // The coarse preview is drawn whole: its pixels are larger than the tile's.
                if (kind != OVERVIEW)
                {
                    view = CIntRect::Intersect(view, client);
                    if (view.IsEmpty())
                        continue;
                }
                if (!AddToBatch(view, kind == OVERVIEW ? overview : level))
                    ok = 0;
            }
    };
    pass(CURRENT);
    if (ok && m_window->IsKilnMode() && progressive && level < overview)
        pass(OVERVIEW);
    if (ok)
        pass(STALE);
    CommitBatch();
    Start();
    return ok;
}

void CRefreshQueue::Start()
{
    m_window->BeginWorkCount();
    m_progress.Reset();
    m_progress.Show(m_window);
    const int overview = m_window->GetOverviewLevel();
    const int kiln = m_window->IsKilnMode();
    m_weightTotal = 0;
    m_weightDone = 0;
    m_weightShown = 0;
    auto weightOf = [overview](int level)
    { return level < overview ? 1 << std::min(30, overview - level) : 1; };
    if (kiln)
        for (RefreshEntry* e = m_first; e; e = e->next)
            m_weightTotal += weightOf(e->level);
    for (RefreshEntry* e = m_first; e; e = e->next)
    {
        if (kiln || m_alwaysCount)
        {
            m_window->PrepareRectAtLevel(e->rect, e->level, &m_progress.m_total);
            StepCounting(kiln ? weightOf(e->level) : 1);
        }
        ++m_progress.m_total;
    }
    if (m_window->HasStatusBar())
        m_window->BeginProgressBar(m_progress.m_total);
}

void CRefreshQueue::StepCounting(int weight)
{
    if (m_weightTotal <= 0)
        return;
    m_weightDone += weight;
    const int value = static_cast<int>(static_cast<long long>(m_weightDone) * 50 / m_weightTotal);
    if (value == m_weightShown)
        return;
    m_weightShown = value;
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%ld %%", static_cast<long>(value / 10),
                  static_cast<long>(value % 10));
    m_window->SetProgressText(text);
}

void CRefreshQueue::SetTotal(int)
{
}

void CRefreshQueue::End()
{
    m_window->SetProgressText("");
    if (m_window->HasStatusBar())
        m_window->RepaintStatusBar();
}

void CRefreshQueue::Step()
{
    m_progress.Step(m_window);
    if (m_window->HasStatusBar())
        m_window->StepProgressBar();
}

int CRefreshQueue::Drain(int budget, int compute, int interruptible, int* cancelled)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (IsEmpty())
        return 1;
    CIntRect rect;
    int level = 0;
    PeekFirst(rect, level);
    int b = budget;
    const int result =
        m_window->RenderRectAtLevel(rect, level, &b, compute, interruptible, cancelled);
    if (!Usable(b) || *cancelled)
        return result;
    PopFirst();
    Step();
    if (IsEmpty())
    {
        m_pending.Perform(m_window);
        End();
        m_zoomPending = 0;
    }
    return result;
}

int CRefreshQueue::DrainStep()
{
    int cancelled = 0;
    return Drain(DRAIN_BUDGET, 1, 0, &cancelled);
}

int CRefreshQueue::DrainStep(int interruptible, int* cancelled)
{
    return Drain(DRAIN_BUDGET, 1, interruptible, cancelled);
}

int CRefreshQueue::DrainAll(int compute)
{
    int result = 1;
    int cancelled = 0;
    while (!IsEmpty() && result && !cancelled)
        result = Drain(UNLIMITED_BUDGET, compute, 0, &cancelled);
    return result;
}

void CRefreshQueue::PeekFirst(CIntRect& rect, int& level) const
{
    if (!m_first)
        return;
    rect = m_first->rect;
    level = m_first->level;
}

void CRefreshQueue::PopFirst()
{
    RefreshEntry* first = m_first;
    if (!first)
        return;
    m_first = first->next;
    if (!m_first)
        m_last = nullptr;
    ReturnRectNode(first);
}

void CRefreshQueue::Clear()
{
    FreeList(m_first);
    m_first = nullptr;
    m_last = nullptr;
}

void CRefreshQueue::ClipToFirst()
{
    if (m_first)
        m_window->IntersectClip(m_first->rect);
}

void CRefreshQueue::BeginBatch()
{
    FreeList(m_batchFirst);
    m_batchFirst = nullptr;
    m_batchLast = nullptr;
}

int CRefreshQueue::AddToBatch(const CIntRect& rect, int level)
{
    RefreshEntry* node = TakeRectNode();
    if (!node)
        return 0;
    node->rect = rect;
    node->level = level;
    node->next = nullptr;
    (m_batchLast ? m_batchLast->next : m_batchFirst) = node;
    m_batchLast = node;
    return 1;
}

void CRefreshQueue::CommitBatch()
{
    if (!m_batchFirst)
        return;
    m_batchLast->next = m_first;
    if (!m_first)
        m_last = m_batchLast;
    m_first = m_batchFirst;
    m_batchFirst = nullptr;
    m_batchLast = nullptr;
}
