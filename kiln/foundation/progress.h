// Nested progress reporting in the meter window, and the cancellation test long loops call.
#pragma once

#include <win32.h>

constexpr int MAX_PROGRESS_LEVELS = 3;

extern int g_progressLevel;
extern char g_progressTitles[MAX_PROGRESS_LEVELS][256];
extern int g_progressTotals[MAX_PROGRESS_LEVELS];
extern int g_progressCounts[MAX_PROGRESS_LEVELS];
extern int g_progressCancelled;
extern int g_progressNoCancel;

// Opens a level titled by a string-table text; see BeginProgressText.
int BeginProgress(UINT titleId, int total, int noCancel);
// Opens a level of `total` steps under `title` (a fourth nested level is ignored). The meter
// shows the innermost level's title and bar; 0 when no meter window can be made.
int BeginProgressText(const char* title, int total, int noCancel);
// One step of the innermost level; a step beyond its total does nothing.
void StepProgress();
// Closes the innermost level; the end of the outermost closes the meter.
void EndProgress();
// 1 when the user asked to stop: a stop seen by the meter during the current operation, or an
// Escape key waiting in the queue (left there). Other waiting keys are thrown away.
int PollUserCancel();

// The busy state of the application shell (busy cursor and its hooks), begun with the outermost
// level and ended with it; the shell sets them at start-up.
using ProgressBusyFn = void (*)();
void SetProgressBusyHooks(ProgressBusyFn begin, ProgressBusyFn end);
