#include "kiln/dialogs/color_dialog_shell.h"

namespace
{

class CNoDocumentShell final : public IColorDialogShell
{
};

CNoDocumentShell g_noDocuments;

} // namespace

CServiceSlot<IColorDialogShell> g_colorDialogShellService("colour dialog shell");

void InstallColorDialogShell(IColorDialogShell* shell)
{
    if (shell)
        g_colorDialogShellService.Install(shell);
    else
        g_colorDialogShellService.Remove();
}

IColorDialogShell* GetColorDialogShell()
{
    IColorDialogShell* shell = g_colorDialogShellService.Get();
    return shell ? shell : &g_noDocuments;
}
