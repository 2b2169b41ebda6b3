// What the window manager asks of the test harness.
#pragma once

#include <win32_harness.h>

namespace w32
{

// Runs the idle hook once; true when it queued something.
bool RunHeadlessIdleHook();
// Runs the flush hook, when there is one.
void RunHarnessFlushHook();
// Offers an open message box to the hook and the queued answers; 0 leaves it open.
int OfferMessageBox(const HarnessMessageBox& box);
void LogMessageBox(const HarnessMessageBox& box);
void LogBeep(UINT type);
// Applies a new screen size: the surface, the desktop, WM_DISPLAYCHANGE, a full repaint.
void ApplyScreenSize(int width, int height);

} // namespace w32
