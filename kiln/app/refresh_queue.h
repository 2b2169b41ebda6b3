// CRefreshQueue: a document window's queue of client rectangles still to be drawn, each with
// the resolution level to draw it at. Painting only queues; the timer work and the canvas tools
// drain it a few operation executions at a time.
#pragma once

#include "kiln/app/render_job.h"
#include "kiln/foundation/rect_node_pool.h"

// A queued rectangle and its level are a node of the shared free list.
using RefreshEntry = RectNode;

// Unlimited work budget.
constexpr int UNLIMITED_BUDGET = -1;

class CRefreshQueue final : public IProgressJob
{
public:
    // Empty, every counter and flag 0. The window is not owned.
    explicit CRefreshQueue(IJobWindow* window);
    // Makes and owns a job window over the document window.
    explicit CRefreshQueue(CDocumentWindow* window);
    // Returns every node to the free list.
    ~CRefreshQueue();
    CRefreshQueue(const CRefreshQueue&) = delete;
    CRefreshQueue& operator=(const CRefreshQueue&) = delete;

    // Queues the client rectangle cut per composite tile, up-to-date tiles first, then (Kiln
    // mode, progressive, view level finer than the overview) the stale tiles at the overview
    // level, then the stale tiles at the view level, all in front of older entries. Entries
    // inside the rectangle are dropped first. 0 when a node could not be had; what was built
    // is queued anyway.
    int AddRegion(const CIntRect& viewRect, int progressive);

    // The counting phase: the work of every entry.
    void Start() override;
    void SetTotal(int total) override;
    void End() override;
    void Step() override;

    // Draws the first entry within the budget; the entry stays first when the budget ran out
    // or the user cancelled, and leaves otherwise (also after a failure).
    int Drain(int budget, int compute, int interruptible, int* cancelled);
    int DrainStep();
    int DrainStep(int interruptible, int* cancelled);
    int DrainAll(int compute);

    int IsEmpty() const { return m_first == nullptr; }
    // Nothing when empty.
    void PeekFirst(CIntRect& rect, int& level) const;
    void PopFirst();
    // Without the end actions.
    void Clear();
    void ClipToFirst();
    int GetCount() const;

    void BeginBatch();
    // 0 when no node could be had.
    int AddToBatch(const CIntRect& rect, int level);
    void CommitBatch();

    void SetChannelsRefreshPending(int flag) { m_pending.m_channels = flag; }
    void SetViewRefreshPending(int flag) { m_pending.m_view = flag; }
    void SetObjectsRefreshPending(int flag) { m_pending.m_objects = flag; }
    void SetMenuRefreshPending(int flag) { m_pending.m_menu = flag; }
    void SetDocumentRefreshPending(int flag) { m_pending.m_document = flag; }
    void SetZoomPending(int flag) { m_zoomPending = flag; }
    int IsZoomPending() const { return m_zoomPending; }
    void SetAlwaysCount(int flag) { m_alwaysCount = flag; }
    int GetAlwaysCount() const { return m_alwaysCount; }

    int GetTotal() const { return m_progress.m_total; }
    int GetDone() const { return m_progress.m_done; }

private:
    void StepCounting(int weight);
    static void FreeList(RefreshEntry* first);

    IJobWindow* m_window;
    RefreshEntry* m_first = nullptr;
    RefreshEntry* m_last = nullptr;
    RefreshEntry* m_batchFirst = nullptr;
    RefreshEntry* m_batchLast = nullptr;
    PendingRefreshes m_pending;
    CProgressCounter m_progress;
    int m_weightTotal = 0;
    int m_weightDone = 0;
    int m_weightShown = 0;
    int m_zoomPending = 0;
    int m_alwaysCount = 0;
    IJobWindow* m_ownedWindow = nullptr;
};
