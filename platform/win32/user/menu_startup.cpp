// What the menus, MDI and inter-process parts put in place when the window manager starts.
#include "platform/win32/user/ipc_internal.h"
#include "platform/win32/user/mdi_internal.h"
#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/wm_hooks.h"

namespace w32
{

void StartWindowManagerParts()
{
    InstallMenuHooks();
    EnsurePopupMenuClass();
    EnsureMdiClientClass();
    InstallRemoteHooks();
}

} // namespace w32
