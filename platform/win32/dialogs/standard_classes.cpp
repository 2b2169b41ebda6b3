// The standard control classes exist in every program that links this part, as they do on
// Windows: the linker is told to keep this file (see CMakeLists.txt), and its initialiser
// registers them before main runs.
#include "platform/win32/dialogs/dialog_internal.h"

extern "C"
{
    // Referenced by the link options so that this object is always linked in.
    int w32_standard_controls_anchor = 0;
}

namespace
{

struct CRegistrar
{
    CRegistrar() { w32::RegisterStandardControls(); }
};

const CRegistrar g_registrar;

} // namespace
