#include "kiln/app/shell_globals.h"

HWND g_frameWindow = nullptr;
HWND g_mdiClient = nullptr;
HMENU g_appMenu = nullptr;
HWND g_modelessDialog = nullptr;
DLGPROC g_modelessDialogProc = nullptr;
int g_twainEnabled = 0;
UINT_PTR g_timerId = 0;
UINT g_cmdLineMessage = 0;
HWND g_startupWindow = nullptr;
HFONT g_uiFont = nullptr;
HPALETTE g_displayPalette = nullptr;
HINSTANCE g_instance = nullptr;
HACCEL g_appAccelerators = nullptr;
