#include "kiln/foundation/progress.h"

#include <cstdio>
#include <cstring>

#include "kiln/foundation/messages.h"
#include "kiln/ui/meter_window.h"

int g_progressLevel = -1;
char g_progressTitles[MAX_PROGRESS_LEVELS][256];
int g_progressTotals[MAX_PROGRESS_LEVELS];
int g_progressCounts[MAX_PROGRESS_LEVELS];
int g_progressCancelled = 0;
int g_progressNoCancel = 0;

namespace
{

ProgressBusyFn g_busyBegin = nullptr;
ProgressBusyFn g_busyEnd = nullptr;

// A stop seen once stays seen until the outermost level ends; a later level's update must not
// clear it.
void NoteStop(int stopped)
{
    if (!g_progressCancelled)
        g_progressCancelled = stopped;
}

} // namespace

void SetProgressBusyHooks(ProgressBusyFn begin, ProgressBusyFn end)
{
    g_busyBegin = begin;
    g_busyEnd = end;
}

int BeginProgress(UINT titleId, int total, int noCancel)
{
    char title[256];
    LoadResString(titleId, title, sizeof(title));
    return BeginProgressText(title, total, noCancel);
}

int BeginProgressText(const char* title, int total, int noCancel)
{
    RegisterMeterClass();
    CreateMeterWindow(noCancel);
    if (!MeterWindowExists())
        return 0;
    g_progressNoCancel = noCancel;
    if (g_progressLevel >= MAX_PROGRESS_LEVELS - 1)
        return 1;
    ++g_progressLevel;
    std::snprintf(g_progressTitles[g_progressLevel], sizeof(g_progressTitles[0]), "%s",
                  title ? title : "");
    g_progressTotals[g_progressLevel] = total;
    g_progressCounts[g_progressLevel] = 0;
    NoteStop(
        UpdateMeterProgress(g_progressTitles[g_progressLevel], 0, total, true, false, noCancel));
    if (g_progressLevel == 0 && g_busyBegin)
        g_busyBegin();
    return 1;
}

void StepProgress()
{
    if (g_progressLevel < 0)
        return;
    int level = g_progressLevel;
    if (g_progressCounts[level] >= g_progressTotals[level])
        return;
    ++g_progressCounts[level];
    NoteStop(UpdateMeterProgress(g_progressTitles[level], g_progressCounts[level],
                                 g_progressTotals[level], false, false, g_progressNoCancel));
}

void EndProgress()
{
    if (g_progressLevel < 0)
        return;
    int level = g_progressLevel;
    int stopped = 0;
    if (g_progressCounts[level] < g_progressTotals[level])
        stopped = UpdateMeterProgress(g_progressTitles[level], g_progressTotals[level],
                                      g_progressTotals[level], false, false, g_progressNoCancel);
    --g_progressLevel;
    if (g_progressLevel < 0)
    {
        DestroyMeterWindow();
        if (g_busyEnd)
            g_busyEnd();
        g_progressCancelled = 0;
        return;
    }
    // Back in the outer level: its own title and bar again.
    int outer = g_progressLevel;
    int again = UpdateMeterProgress(g_progressTitles[outer], g_progressCounts[outer],
                                    g_progressTotals[outer], true, false, g_progressNoCancel);
    NoteStop(stopped || again);
}

int PollUserCancel()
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
