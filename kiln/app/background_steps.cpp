// The 16 ms timer's background work over the document windows: the first window whose
// render job is active, or else whose refresh queue has work, gets one step; Escape during the
// step, or a render that cannot go on, undoes the change that started the work.
#include "kiln/app/application.h"

#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/render_job.h"
#include "kiln/document/image_document.h"
#include "kiln/foundation/messages.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/ui/window_helpers.h"

namespace
{

// The document windows in the MDI client's child order.
template <class TTest>
CDocumentWindow* FirstDocumentWindowWhere(TTest test)
{
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
    {
        CDocumentWindow* window = static_cast<CDocumentWindow*>(w);
        if (test(window))
            return window;
    }
    return nullptr;
}

bool HasQueuedWork(CDocumentWindow* window)
{
    return window->GetRefreshQueue() && !window->GetRefreshQueue()->IsEmpty();
}

bool IsRendering(CDocumentWindow* window)
{
    return window->GetRenderJob() && window->GetRenderJob()->IsActive();
}

} // namespace

int CApplication::AreRefreshQueuesIdle()
{
    return FirstDocumentWindowWhere(HasQueuedWork) ? 0 : 1;
}

int CApplication::AreRenderJobsIdle()
{
    return FirstDocumentWindowWhere(IsRendering) ? 0 : 1;
}

void CApplication::StepRefreshQueues()
{
    CDocumentWindow* window = FirstDocumentWindowWhere(HasQueuedWork);
    if (!window)
        return;
    int cancelled = 0;
    window->GetRefreshQueue()->DrainStep(1, &cancelled);
    if (!cancelled)
        return;
    CImageDocument* document = window->GetDocument();
    if (window->IsZoomPending())
    {
        // Returning to the whole-image zoom comes with the document's zoom command.
        window->SetZoomPending(0);
        return;
    }
    if (document && document->CanUndo())
    {
        // Escape while the picture catches up undoes the change that started the work.
        document->Undo();
        document->ClearUndo();
        window->MarkAllRefreshes(1);
        if (IsPreviewRefreshPending())
            window->SetMenuRefreshPending(0);
    }
}

void CApplication::StepRenderJobs()
{
    CDocumentWindow* window = FirstDocumentWindowWhere(IsRendering);
    if (!window)
        return;
    int cancelled = 0;
    CRenderJob* job = window->GetRenderJob();
    const int ok = job->Advance(1, &cancelled);
    CImageDocument* document = window->GetDocument();
    if (!ok && !cancelled)
    {
        // A tile that cannot be brought up to date now would fail on every later tick as well:
        // the job waits for the next change, and the change that needed the room goes back.
        job->Stop();
        if (!ReportSwapShortfall())
            ReportSystemError();
    }
    if ((cancelled || !ok) && document && document->CanUndo())
    {
        document->Undo();
        document->ClearUndo();
        window->RestartRenderJob();
        window->MarkAllRefreshes(1);
    }
}
