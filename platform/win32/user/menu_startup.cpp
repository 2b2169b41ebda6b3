// What the menus, MDI, inter-process parts and standard controls put in place when the window
// manager starts.
#include "platform/win32/user/ipc_internal.h"
#include "platform/win32/user/mdi_internal.h"
#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/wm_hooks.h"

#include <win32.h>

namespace w32
{

void StartWindowManagerParts()
{
    InstallMenuHooks();
    EnsurePopupMenuClass();
    EnsureMdiClientClass();
    InstallRemoteHooks();
    // The control classes exist from the start in every program, as they do on Windows.
    RegisterStandardControls();
}

} // namespace w32
