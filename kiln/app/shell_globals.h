// The shell's window and menu handles, set by the start-up and cleared at its end. The
// application object and the window procedures both reach the frame through them. They are made
// before the application object and the frame is destroyed after it, so they are not its
// members; what lives only while the application runs is the application's.
#pragma once

#include <win32.h>

extern HWND g_frameWindow;
extern HWND g_mdiClient;
extern HMENU g_appMenu;
// The registered "CmdLineMsg".
extern UINT g_cmdLineMessage;
extern HWND g_startupWindow;
extern HFONT g_uiFont;
extern HPALETTE g_displayPalette;
extern HINSTANCE g_instance;
extern HACCEL g_appAccelerators;
