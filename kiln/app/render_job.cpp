#include "kiln/app/render_job.h"

#include "kiln/document/compositing.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdio>

namespace
{

constexpr int RENDER_BUDGET = 5;

bool Usable(int budget)
{
    return budget == -1 || budget > 0;
}

} // namespace

int ProgressValue(int done, int total)
{
    if (total < 1)
        total = 1;
    const long long d = done;
    if (total <= 1000)
        return static_cast<int>(d * 95 / total + 5);
    if (total <= 10000)
        return static_cast<int>(d * 950 / total + 50);
    return static_cast<int>(d * 9500 / total + 500);
}

void FormatProgressValue(int value, int total, char* text, int size)
{
    if (total <= 1000)
        std::snprintf(text, size, "%ld %%", static_cast<long>(value));
    else if (total <= 10000)
        std::snprintf(text, size, "%ld.%ld %%", static_cast<long>(value / 10),
                      static_cast<long>(value % 10));
    else
        std::snprintf(text, size, "%ld.%02ld %%", static_cast<long>(value / 100),
                      static_cast<long>(value % 100));
}

void PendingRefreshes::Perform(IJobWindow* window)
{
    if (m_channels)
    {
        m_channels = 0;
        window->RefreshChannelsPalette();
    }
    if (m_view)
    {
        m_view = 0;
        window->RebuildObjectOutlines();
    }
    if (m_objects)
    {
        m_objects = 0;
        window->RefreshObjectsPalette();
    }
    if (m_menu)
    {
        m_menu = 0;
        window->RefreshMenus();
    }
    if (m_document)
    {
        m_document = 0;
        window->RefreshMemorySize();
    }
}

void CProgressCounter::Step(IJobWindow* window)
{
    ++m_done;
    const int value = ProgressValue(m_done, m_total);
    if (value == m_shownValue)
        return;
    m_shownValue = value;
    Show(window);
}

void CProgressCounter::Show(IJobWindow* window) const
{
    char text[32];
    FormatProgressValue(m_shownValue, m_total, text, sizeof text);
    window->SetProgressText(text);
}

CRenderJob::CRenderJob(IJobWindow* window) : m_window(window)
{
}

CRenderJob::~CRenderJob()
{
    delete m_ownedWindow;
}

int CRenderJob::Restart()
{
    if (m_window->IsKilnMode())
        return 1;
    m_objectIndex = 0;
    m_tileIndex = 0;
    m_active = 1;
    m_window->BeginWorkCount();
    m_progress.Reset();
    int result = 1;
    const int n = m_window->GetObjectCount();
    for (int i = 0; i < n && result; ++i)
    {
        const CIntPoint grid = m_window->GetObjectTileGrid(i);
        for (int row = 0; row < grid.y && result; ++row)
            for (int column = 0; column < grid.x && result; ++column)
                result = m_window->CountTileUpdate(i, CIntPoint(column, row), &m_progress.m_total);
    }
    // With nothing to do the total is 0, and a step would divide by it.
    if (m_progress.m_total == 0)
        m_progress.m_total = 1;
    Start();
    return result;
}

int CRenderJob::Advance(int interruptible, int* cancelled)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (!m_active || m_window->IsKilnMode())
        return 1;
    const int n = m_window->GetObjectCount();
    // Objects removed since the restart leave nothing to render.
    if (m_objectIndex >= n)
    {
        Finish();
        return 1;
    }
    int budget = RENDER_BUDGET;
    int result = 1;
    while (n > 0 && m_active && Usable(budget) && !*cancelled && result)
    {
        const CIntPoint grid = m_window->GetObjectTileGrid(m_objectIndex);
        const int columns = grid.x > 0 ? grid.x : 1;
        const CIntPoint tile(m_tileIndex % columns, m_tileIndex / columns);
        result = m_window->UpdateTile(m_objectIndex, tile, interruptible, cancelled, this, &budget);
        if (Usable(budget) && !*cancelled && result)
        {
            if (++m_tileIndex >= grid.x * grid.y)
            {
                m_tileIndex = 0;
                if (++m_objectIndex >= n)
                    Finish();
            }
        }
    }
    return result;
}

void CRenderJob::Finish()
{
    m_active = 0;
    const int n = m_window->GetObjectCount();
    for (int i = 0; i < n; ++i)
        m_window->ReleaseObjectHistory(i);
    End();
    m_pending.Perform(m_window);
}

void CRenderJob::Stop()
{
    m_active = 0;
    End();
}

void CRenderJob::Start()
{
    m_progress.Show(m_window);
}

void CRenderJob::SetTotal(int total)
{
    m_progress.Reset();
    m_progress.m_total = total == 0 ? 1 : total;
    m_progress.Show(m_window);
}

void CRenderJob::End()
{
    m_window->SetProgressText("");
}

void CRenderJob::Step()
{
    m_progress.Step(m_window);
}

// --- the composition's half of a job window -----------------------------------------------------

namespace
{

CObjectLayer* ObjectOf(CComposition* c, int i)
{
    return c ? c->GetObject(i) : nullptr;
}

} // namespace

int CCompositionJobWindow::IsKilnMode()
{
    CComposition* c = Composition();
    return c ? c->IsKilnMode() : 0;
}

void CCompositionJobWindow::BeginWorkCount()
{
    if (CComposition* c = Composition())
        c->SnapshotTileState();
}

int CCompositionJobWindow::GetObjectCount()
{
    CComposition* c = Composition();
    return c ? c->GetObjectCount() : 0;
}

CIntPoint CCompositionJobWindow::GetObjectTileGrid(int object)
{
    CObjectLayer* o = ObjectOf(Composition(), object);
    return o && o->GetLevel0() ? o->GetLevel0()->GetTileGridSize() : CIntPoint(0, 0);
}

int CCompositionJobWindow::CountTileUpdate(int object, CIntPoint tile, int* total)
{
    CObjectLayer* o = ObjectOf(Composition(), object);
    return o ? o->CountTileUpdateSteps(tile, 0, total) : 0;
}

int CCompositionJobWindow::UpdateTile(int object, CIntPoint tile, int interruptible, int* cancelled,
                                      IProgressJob* job, int* budget)
{
    CObjectLayer* o = ObjectOf(Composition(), object);
    if (!o)
        return 0;
    CJobProgress progress(job);
    return o->UpdateTileEx(tile, 0, interruptible, cancelled, &progress, budget);
}

void CCompositionJobWindow::ReleaseObjectHistory(int object)
{
    // The tiles keep their undo states, so Edit, Undo still has something to go back to.
    if (CObjectLayer* o = ObjectOf(Composition(), object))
        o->ReleaseAll();
}

int CCompositionJobWindow::GetViewLevel()
{
    CComposition* c = Composition();
    return c ? c->GetViewLevel() : 0;
}

int CCompositionJobWindow::GetOverviewLevel()
{
    CComposition* c = Composition();
    return c && c->IsKilnMode() ? c->GetFitLevel() : 0;
}

CIntPoint CCompositionJobWindow::GetViewLevelSize()
{
    CComposition* c = Composition();
    return c ? c->GetViewLevelSize() : CIntPoint(0, 0);
}

int CCompositionJobWindow::IsCompositeTileStale(CIntPoint tile)
{
    CComposition* c = Composition();
    if (!c || !c->GetCompositeImage())
        return 0;
    CTiledImage* level = c->GetCompositeImage()->GetLevel(c->GetViewLevel());
    return CLevelCompositor(level).CountPendingTiles(CTiledImage::GetTilePixelRect(tile)) > 0;
}
