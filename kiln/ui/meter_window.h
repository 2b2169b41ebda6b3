// The progress meter: a small pop-up window with a title, a bar and a Stop button, which long
// operations update as they go (the nested progress reporting of the foundation drives it).
#pragma once

#include <win32.h>

#include "kiln/foundation/progress.h"
#include "kiln/foundation/service_slot.h"

// The Stop button's id inside the meter window.
constexpr int METER_STOP_ID = 1;

// Registers the window class "MeterClass".
void RegisterMeterClass();
// Makes the meter window when none exists: 300 x 80, centred on the screen, owned by the frame
// window, with its title and its Stop button (disabled when noCancel is non-zero). Returns 1.
int CreateMeterWindow(int noCancel);
// One update: 1 when the user stopped (the meter is then closed) or when no meter exists;
// otherwise draws count of total (with redrawFrame the frame, and the title while the title is
// still empty), closes the meter when count equals total, and returns 0. A stop is looked for
// only when noCancel is 0: Enter pressed on the meter, a press on Stop, or PollUserCancel.
int UpdateMeterWindow(const char* title, int count, int total, int redrawFrame, int noCancel);
// Destroys the meter window and unregisters its class.
void DestroyMeterWindow();

// The progress reporting's own update: as UpdateMeterWindow, but the title is replaced when
// setTitle is set (an inner level shows its own), the meter closes only when closeWhenFull and
// count equals total, and a missing meter is no stop: the result is 1 only for the user's stop.
int UpdateMeterProgress(const char* title, int count, int total, bool setTitle, bool closeWhenFull,
                        int noCancel);
bool MeterWindowExists();
HWND GetMeterWindow();

// The meter window as the nested progress shows itself in it (UpdateMeterProgress without
// closing when full).
IProgressMeter& GetMeterWindowMeter();
