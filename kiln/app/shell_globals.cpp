#include "kiln/app/shell_globals.h"

HWND g_frameWindow = nullptr;
HWND g_mdiClient = nullptr;
HMENU g_appMenu = nullptr;
UINT g_cmdLineMessage = 0;
HWND g_startupWindow = nullptr;
HFONT g_uiFont = nullptr;
HPALETTE g_displayPalette = nullptr;
HINSTANCE g_instance = nullptr;
HACCEL g_appAccelerators = nullptr;
