// The two background jobs of a document window share one progress interface: the render job
// that brings every object's full-resolution tiles to the end of its history in the Direct
// mode, and the refresh queue (refresh_queue.h) that draws the window's damaged rectangles.
// Both reach their window, its composition and the rest of the shell only through
// IJobWindow, so that they run headless against a stand-in.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/progress.h"

class CDocumentWindow;

// Slot order: Start, SetTotal, End, Step. Owners delete the concrete class directly.
class IProgressJob
{
public:
    virtual void Start() = 0;
    virtual void SetTotal(int total) = 0;
    virtual void End() = 0;
    virtual void Step() = 0;

protected:
    ~IProgressJob() = default;
};

// The tile updates report through IProgress: this forwards their steps to a job.
class CJobProgress final : public IProgress
{
public:
    explicit CJobProgress(IProgressJob* job) : m_job(job) {}
    int Begin(const char*, int, int) override { return 1; }
    void Step() override
    {
        if (m_job)
            m_job->Step();
    }
    void End() override {}
    int PollCancel() override { return 0; }

private:
    IProgressJob* m_job;
};

// What the jobs ask of their document window. Rectangles are in client coordinates unless
// said otherwise; "image" rectangles are pixels of the composite's view level.
class IJobWindow
{
public:
    virtual ~IJobWindow() = default;

    // --- the composition ---
    virtual int IsKilnMode() = 0;
    // Every object's and the composite's tile stamps copied into their dry-run copies.
    virtual void BeginWorkCount() = 0;
    virtual int GetObjectCount() = 0;
    // Columns and rows of the object's level 0.
    virtual CIntPoint GetObjectTileGrid(int object) = 0;
    // Adds the operation executions the tile of level 0 still needs to *total.
    virtual int CountTileUpdate(int object, CIntPoint tile, int* total) = 0;
    // Brings the tile of level 0 up to date within *budget, one Step of the job per execution.
    virtual int UpdateTile(int object, CIntPoint tile, int interruptible, int* cancelled,
                           IProgressJob* job, int* budget) = 0;
    // The object's history and tables go; its tiles become its starting state.
    virtual void ReleaseObjectHistory(int object) = 0;
    virtual int GetViewLevel() = 0;
    // The level at which the whole image fits the window (0 in the Direct mode).
    virtual int GetOverviewLevel() = 0;
    // The composite's size at the view level.
    virtual CIntPoint GetViewLevelSize() = 0;
    // The composite tile at the view level still waits for its objects.
    virtual int IsCompositeTileStale(CIntPoint tile) = 0;

    // --- the window ---
    virtual CIntRect GetClientRect() = 0;
    // Positive when magnified.
    virtual int GetZoom() = 0;
    virtual CIntRect ViewRectToImage(const CIntRect& rect) = 0;
    virtual CIntRect ImageRectToView(const CIntRect& rect) = 0;
    virtual int RenderRectAtLevel(const CIntRect& rect, int level, int* budget, int compute,
                                  int interruptible, int* cancelled) = 0;
    virtual int PrepareRectAtLevel(const CIntRect& rect, int level, int* counter) = 0;
    virtual void IntersectClip(const CIntRect& rect) = 0;
    // The progress text of the window's status information; "" clears it.
    virtual void SetProgressText(const char* text) = 0;

    // --- the status bar's progress strip ---
    virtual int HasStatusBar() = 0;
    virtual void BeginProgressBar(int total) = 0;
    virtual void StepProgressBar() = 0;
    virtual void RepaintStatusBar() = 0;

    // --- the refreshes a job performs when it ends ---
    virtual void RefreshChannelsPalette() = 0;
    virtual void RebuildObjectOutlines() = 0;
    virtual void RefreshObjectsPalette() = 0;
    virtual void RefreshMenus() = 0;
    virtual void RefreshMemorySize() = 0;
};

class CComposition;

// The composition's half of a job window: objects, tiles, levels and histories of the
// composition that Composition() names (null: none).
class CCompositionJobWindow : public IJobWindow
{
public:
    int IsKilnMode() override;
    void BeginWorkCount() override;
    int GetObjectCount() override;
    CIntPoint GetObjectTileGrid(int object) override;
    int CountTileUpdate(int object, CIntPoint tile, int* total) override;
    int UpdateTile(int object, CIntPoint tile, int interruptible, int* cancelled, IProgressJob* job,
                   int* budget) override;
    // The computed pixels stay as the object's starting state; the records go, the tiles'
    // undo states stay (CObjectLayer::ReleaseAll).
    void ReleaseObjectHistory(int object) override;
    int GetViewLevel() override;
    // The fit level in the Kiln mode.
    int GetOverviewLevel() override;
    CIntPoint GetViewLevelSize() override;
    int IsCompositeTileStale(CIntPoint tile) override;

protected:
    virtual CComposition* Composition() = 0;
};

// The job window over a real document window; the caller owns it.
IJobWindow* MakeDocumentJobWindow(CDocumentWindow* window);

// The percentage of `done` of `total` work units, with the finer steps of larger totals: whole
// per cents up to 1000 units, tenths up to 10000, hundredths above, each from 5 % up (the first
// 5 % belong to counting). A total below 1 counts as 1.
int ProgressValue(int done, int total);
// The text of a value for that total into text (at least 32 bytes).
void FormatProgressValue(int value, int total, char* text, int size);

// The five refreshes the user interface may wait for while a job runs, performed in a fixed
// order when the job ends, each only when asked and then cleared.
struct PendingRefreshes
{
    int m_channels = 0;
    int m_view = 0;
    int m_objects = 0;
    int m_document = 0;
    int m_menu = 0;

    void Perform(IJobWindow* window);
};

// The percentage state shared by both jobs: shows a text only when its value changes.
class CProgressCounter
{
public:
    void Reset()
    {
        m_total = 0;
        m_done = 0;
        m_shownValue = 0;
    }
    // One more unit done; the new text goes to the window when the value changed.
    void Step(IJobWindow* window);
    // The text for the value shown now.
    void Show(IJobWindow* window) const;

    int m_total = 0;
    int m_done = 0;
    int m_shownValue = 0;
};

class CRenderJob final : public IProgressJob
{
public:
    // Inactive, every counter and flag 0. The window is not owned.
    explicit CRenderJob(IJobWindow* window);
    // Makes and owns a job window over the document window.
    explicit CRenderJob(CDocumentWindow* window);
    ~CRenderJob();
    CRenderJob(const CRenderJob&) = delete;
    CRenderJob& operator=(const CRenderJob&) = delete;

    // Direct mode only: counts the work ahead and starts from the first tile of the first
    // object; 0 when a count failed. Does nothing (1) in the Kiln mode.
    int Restart();
    // Up to 5 operation executions; 1, or 0 when a tile update failed (the same tile is tried
    // again next time).
    int Advance(int interruptible, int* cancelled);
    // Releases every object's history, clears the text and performs the pending refreshes.
    void Finish();
    // Gives up the work where it stands: inactive, the text cleared, nothing released; the
    // next Restart counts and starts again.
    void Stop();
    int IsActive() const { return m_active; }

    void Start() override;
    // A total of 0 counts as 1.
    void SetTotal(int total) override;
    void End() override;
    void Step() override;

    void SetViewRefreshPending(int flag) { m_pending.m_view = flag; }
    void SetMenuRefreshPending(int flag) { m_pending.m_menu = flag; }
    void SetDocumentRefreshPending(int flag) { m_pending.m_document = flag; }
    void SetChannelsRefreshPending(int flag) { m_pending.m_channels = flag; }
    void SetObjectsRefreshPending(int flag) { m_pending.m_objects = flag; }

    int GetObjectIndex() const { return m_objectIndex; }
    int GetTileIndex() const { return m_tileIndex; }
    int GetTotal() const { return m_progress.m_total; }
    int GetDone() const { return m_progress.m_done; }

private:
    int m_active = 0;
    int m_objectIndex = 0;
    int m_tileIndex = 0;
    CProgressCounter m_progress;
    PendingRefreshes m_pending;
    IJobWindow* m_window;
    IJobWindow* m_ownedWindow = nullptr;
};
