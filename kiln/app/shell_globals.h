// The shell's window and menu handles, set by the start-up and cleared at its end. The
// application object and the window procedures both reach the frame through them.
#pragma once

#include <win32.h>

extern HWND g_frameWindow;
extern HWND g_mdiClient;
extern HMENU g_appMenu;
// The current modeless dialog and its dialog procedure (null: none).
extern HWND g_modelessDialog;
extern DLGPROC g_modelessDialogProc;
// A TWAIN source is enabled: the loop offers it every message first.
extern int g_twainEnabled;
extern UINT_PTR g_timerId;
// The registered "CmdLineMsg".
extern UINT g_cmdLineMessage;
extern HWND g_startupWindow;
extern HFONT g_uiFont;
extern HPALETTE g_displayPalette;
extern HINSTANCE g_instance;
extern HACCEL g_appAccelerators;
