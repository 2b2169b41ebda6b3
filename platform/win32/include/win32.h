// The platform layer's one public header: the Win32 names the programs are written against.
// Each part of the layer declares its own names in the header it owns.
#pragma once

#include "win32_types.h"
#include "win32_kernel.h"
#include "win32_resources.h"
#include "win32_gdi.h"
#include "win32_text.h"
#include "win32_user.h"
#include "win32_menus.h"
#include "win32_dialogs.h"
#include "win32_commdlg.h"
#include "win32_shell.h"
#include "win32_wintab.h"
#include "win32_twain.h"
