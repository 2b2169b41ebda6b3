#include "kiln/foundation/progress.h"

#include <cstdio>
#include <cstring>

#include <win32.h>

#include "kiln/foundation/messages.h"

CServiceSlot<IProgress> g_progressService("progress");
CServiceSlot<IProgressMeter> g_progressMeterService("progress meter");
CServiceSlot<IBusyCursor> g_busyCursorService("busy cursor");

namespace
{

int UpdateMeter(const char* title, int count, int total, bool setTitle, int noCancel)
{
    IProgressMeter* meter = g_progressMeterService.Require();
    return meter ? meter->Update(title, count, total, setTitle, noCancel) : 0;
}

} // namespace

void CNestedProgress::NoteStop(int stopped)
{
    if (!m_cancelled)
        m_cancelled = stopped;
}

CNestedProgress& GetNestedProgress()
{
    static CNestedProgress progress;
    return progress;
}

int CNestedProgress::Begin(const char* title, int total, int noCancel)
{
    IProgressMeter* meter = g_progressMeterService.Require();
    IBusyCursor* busy = g_busyCursorService.Require();
    if (!meter || !busy || !meter->Open(noCancel))
        return 0;
    m_noCancel = noCancel;
    if (m_level >= MAX_PROGRESS_LEVELS - 1)
        return 1;
    ++m_level;
    std::snprintf(m_titles[m_level], sizeof(m_titles[0]), "%s", title ? title : "");
    m_totals[m_level] = total;
    m_counts[m_level] = 0;
    NoteStop(meter->Update(m_titles[m_level], 0, total, true, noCancel));
    if (m_level == 0)
        busy->BeginBusy();
    return 1;
}

void CNestedProgress::Step()
{
    if (m_level < 0)
        return;
    int level = m_level;
    if (m_counts[level] >= m_totals[level])
        return;
    ++m_counts[level];
    NoteStop(UpdateMeter(m_titles[level], m_counts[level], m_totals[level], false, m_noCancel));
}

void CNestedProgress::End()
{
    if (m_level < 0)
        return;
    int level = m_level;
    int stopped = 0;
    if (m_counts[level] < m_totals[level])
        stopped = UpdateMeter(m_titles[level], m_totals[level], m_totals[level], false, m_noCancel);
    --m_level;
    if (m_level < 0)
    {
        if (IProgressMeter* meter = g_progressMeterService.Require())
            meter->Close();
        if (IBusyCursor* busy = g_busyCursorService.Require())
            busy->EndBusy();
        m_cancelled = 0;
        return;
    }
    // Back in the outer level: its own title and bar again.
    int outer = m_level;
    int again = UpdateMeter(m_titles[outer], m_counts[outer], m_totals[outer], true, m_noCancel);
    NoteStop(stopped || again);
}

int CNestedProgress::PollCancel()
{
    if (m_cancelled)
        return 1;
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE))
    {
        if (m.wParam != VK_ESCAPE)
            break;
        bool press = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_CHAR;
        if (press)
            return 1;
        // The release of an Escape handled before the work began is no stop, but must not hide
        // a fresh press queued behind it.
        PeekMessageA(&m, nullptr, m.message, m.message, PM_REMOVE);
    }
    while (PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    {
    }
    return 0;
}

int BeginProgress(unsigned titleId, int total, int noCancel)
{
    char title[256];
    LoadResString(titleId, title, sizeof(title));
    return BeginProgressText(title, total, noCancel);
}

int BeginProgressText(const char* title, int total, int noCancel)
{
    IProgress* progress = g_progressService.Require();
    return progress ? progress->Begin(title, total, noCancel) : 0;
}

void StepProgress()
{
    if (IProgress* progress = g_progressService.Require())
        progress->Step();
}

void EndProgress()
{
    if (IProgress* progress = g_progressService.Require())
        progress->End();
}

int PollUserCancel()
{
    IProgress* progress = g_progressService.Require();
    return progress ? progress->PollCancel() : 1;
}
