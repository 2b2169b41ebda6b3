#include "kiln/app/shell_globals.h"

HWND g_frameWindow = nullptr;
HWND g_mdiClient = nullptr;
HMENU g_appMenu = nullptr;
