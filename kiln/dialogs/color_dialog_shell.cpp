#include "kiln/dialogs/color_dialog_shell.h"

namespace
{

class CHarmlessColorDialogShell final : public IColorDialogShell
{
};

CHarmlessColorDialogShell g_harmless;
IColorDialogShell* g_shell = nullptr;

} // namespace

void InstallColorDialogShell(IColorDialogShell* shell)
{
    g_shell = shell;
}

IColorDialogShell* GetColorDialogShell()
{
    return g_shell ? g_shell : &g_harmless;
}
