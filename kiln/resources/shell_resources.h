// The application shell's resources: the frame's menu "AppMenu", its accelerators "AppAccel",
// the system error dialog CRASH_DIALOG and the About box FRONT_DIALOG.
#pragma once

#include <win32.h>

// Registers them for the program's own module; only the first call registers.
void RegisterShellResources();

// Position of the Window menu in the menu bar (the MDI client lists the documents there).
constexpr int WINDOW_MENU_POSITION = 6;

// The system error dialog's two buttons.
constexpr int CRASH_CONTINUE = IDOK;
constexpr int CRASH_EXIT = IDCANCEL;
