// The shell's window and menu handles, set by the start-up and cleared at its end. The
// application object and the window procedures both reach the frame through them.
#pragma once

#include <win32.h>

extern HWND g_frameWindow;
extern HWND g_mdiClient;
extern HMENU g_appMenu;
