// The small dialogs of the separation model and the display: the black generation curve, grey
// component replacement or under colour removal, and the monitor gamma. Each is modal, owned by
// the frame window and centred; each returns 1, or 0 when the dialog cannot be created.
#pragma once

#include <win32.h>

int ShowBlackDialog();
int ShowGcrUcrDialog();
int ShowGammaDialog();

INT_PTR CALLBACK BlackDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GcrUcrDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GammaDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The gamma fields take numbers from this range only.
constexpr double MIN_DISPLAY_GAMMA = 0.5;
constexpr double MAX_DISPLAY_GAMMA = 3.0;

// Registers the three templates (done by the Show functions on first use).
void RegisterColorSettingsDialogs();
