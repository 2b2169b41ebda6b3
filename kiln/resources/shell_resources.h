// The application shell's resources: the frame's menu "AppMenu", its accelerators "AppAccel",
// the system error dialog CRASH_DIALOG and the About box FRONT_DIALOG.
#pragma once

#include <win32.h>

#include <cstddef>

#include "kiln/resources/command_ids.h"
#include "kiln/resources/resource_names.h"

// Registers them for the program's own module; only the first call registers.
void RegisterShellResources();

// The tables as command_table.txt gives them, for registering and for checks of the tables.
// The menu bar depth first, the Effects pop-up holding only its placeholder.
const w32::MenuTemplateItem* GetAppMenuItems(std::size_t* count);
const ACCEL* GetAppAccelerators(std::size_t* count);
// Every name of command_ids.h with its id or run of ids, in the table's order.
const CResourceName* GetKilnCommandNames(std::size_t* count);

// Position of the Window menu in the menu bar (the MDI client lists the documents there).
constexpr int WINDOW_MENU_POSITION = 6;

// The system error dialog's two buttons.
constexpr int CRASH_CONTINUE = IDOK;
constexpr int CRASH_EXIT = IDCANCEL;
