#include "kiln/foundation/progress.h"

#include <cstdio>
#include <cstring>

#include <win32.h>

#include "kiln/foundation/messages.h"

int g_progressLevel = -1;
char g_progressTitles[MAX_PROGRESS_LEVELS][256];
int g_progressTotals[MAX_PROGRESS_LEVELS];
int g_progressCounts[MAX_PROGRESS_LEVELS];
int g_progressCancelled = 0;
int g_progressNoCancel = 0;

CServiceSlot<IProgress> g_progressService("progress");
CServiceSlot<IProgressMeter> g_progressMeterService("progress meter");
CServiceSlot<IBusyCursor> g_busyCursorService("busy cursor");

namespace
{

// A stop seen once stays seen until the outermost level ends; a later level's update must not
// clear it.
void NoteStop(int stopped)
{
    if (!g_progressCancelled)
        g_progressCancelled = stopped;
}

int UpdateMeter(const char* title, int count, int total, bool setTitle, int noCancel)
{
    IProgressMeter* meter = g_progressMeterService.Require();
    return meter ? meter->Update(title, count, total, setTitle, noCancel) : 0;
}

} // namespace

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
    g_progressNoCancel = noCancel;
    if (g_progressLevel >= MAX_PROGRESS_LEVELS - 1)
        return 1;
    ++g_progressLevel;
    std::snprintf(g_progressTitles[g_progressLevel], sizeof(g_progressTitles[0]), "%s",
                  title ? title : "");
    g_progressTotals[g_progressLevel] = total;
    g_progressCounts[g_progressLevel] = 0;
    NoteStop(meter->Update(g_progressTitles[g_progressLevel], 0, total, true, noCancel));
    if (g_progressLevel == 0)
        busy->BeginBusy();
    return 1;
}

void CNestedProgress::Step()
{
    if (g_progressLevel < 0)
        return;
    int level = g_progressLevel;
    if (g_progressCounts[level] >= g_progressTotals[level])
        return;
    ++g_progressCounts[level];
    NoteStop(UpdateMeter(g_progressTitles[level], g_progressCounts[level], g_progressTotals[level],
                         false, g_progressNoCancel));
}

void CNestedProgress::End()
{
    if (g_progressLevel < 0)
        return;
    int level = g_progressLevel;
    int stopped = 0;
    if (g_progressCounts[level] < g_progressTotals[level])
        stopped = UpdateMeter(g_progressTitles[level], g_progressTotals[level],
                              g_progressTotals[level], false, g_progressNoCancel);
    --g_progressLevel;
    if (g_progressLevel < 0)
    {
        if (IProgressMeter* meter = g_progressMeterService.Require())
            meter->Close();
        if (IBusyCursor* busy = g_busyCursorService.Require())
            busy->EndBusy();
        g_progressCancelled = 0;
        return;
    }
    // Back in the outer level: its own title and bar again.
    int outer = g_progressLevel;
    int again = UpdateMeter(g_progressTitles[outer], g_progressCounts[outer],
                            g_progressTotals[outer], true, g_progressNoCancel);
    NoteStop(stopped || again);
}

int CNestedProgress::PollCancel()
{
    if (g_progressCancelled)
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
