// What the lower layers ask of the application shell: the busy cursor, the owner of the meter,
// the system error dialog, the splash status line, the application's memory figures and file
// notifications, the current tool and the toolkit's view of the frame. The composition root
// installs them with the other services.
#pragma once

#include <win32.h>

void InstallShellServices();
void RemoveShellServices();

// A string-table text with "..." on the start-up window's status line (nothing without one).
void ShowSplashStatus(UINT stringId);
// The text shown last, for the start-up window's repaint.
const char* GetSplashStatusText();
// Draws the status line into a device context of the start-up window.
void DrawSplashStatus(HDC dc);
