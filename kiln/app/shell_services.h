// What the lower layers ask of the application shell: the busy cursor, the frame window,
// the system error dialog, the application's memory figures and file
// notifications, the current tool and the toolkit's view of the frame. The composition root
// installs them with the other services.
#pragma once

#include <win32.h>

void InstallShellServices();
void RemoveShellServices();
