// The drag loop every canvas tool runs its XOR feedback in.
#include "kiln/app/document_window.h"

#include "kiln/app/refresh_queue.h"
#include "kiln/tools/drag_feedback.h"

int CDocumentWindow::RunToolDrag(IToolDragFeedback* feedback)
{
    const CIntRect view = GetViewRect();
    // The clip is taken only around the feedback: reading the cursor also moves the ruler
    // marks, which lie outside the view.
    auto drawClipped = [&](bool remove) {
        PushDC();
        IntersectClip(view);
        if (remove)
            feedback->Draw();
        else
        {
            feedback->Accept();
            feedback->Draw();
        }
        PopDC();
    };
    BeginDraw();
    bool shown = false;
    int finished = 1;
    while (IsLeftButtonDownNow())
    {
        CIntPoint cursor;
        GetMousePosition(&cursor);
        const int track = feedback->Track(cursor);
        if (track == DRAG_STOP)
        {
            finished = 0;
            break;
        }
        if (track == DRAG_CHANGED)
        {
            if (shown)
                drawClipped(true);
            drawClipped(false);
            shown = true;
        }
        if (m_refreshQueue && !m_refreshQueue->IsEmpty())
        {
            // The repaint overwrites the feedback only inside the entry's rectangle, so it is
            // drawn again there alone.
            PushDC();
            m_refreshQueue->ClipToFirst();
            m_refreshQueue->DrainStep();
            IntersectClip(view);
            if (shown)
                feedback->Draw();
            PopDC();
        }
    }
    if (shown)
        drawClipped(true);
    EndDraw();
    // The loop polled the button and the moves itself: their queued messages are done with.
    FlushMouseMessages();
    return finished;
}
