// Compiled into every program that links the dialog manager: the control classes exist from the
// window manager's start, as they do on Windows, and the harness reset clears the dialogs' state.
#include "platform/win32/user/wm_hooks.h"

#include <win32.h>
#include <win32_harness.h>

namespace
{

const bool g_dialogManagerPartAdded = [] {
    w32::WindowManagerPart part;
    part.m_start = [] { w32::RegisterStandardControls(); };
    part.m_harnessReset = [] { w32::HarnessResetDialogs(); };
    w32::AddWindowManagerPart(part);
    return true;
}();

} // namespace
