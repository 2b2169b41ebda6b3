#include "kiln/ui/ui_shell.h"

namespace
{

class CNoShell final : public IUiShell
{
};

CNoShell g_noShell;

} // namespace

CServiceSlot<IUiShell> g_uiShellService("ui shell");

void InstallUiShell(IUiShell* shell)
{
    if (shell)
        g_uiShellService.Install(shell);
    else
        g_uiShellService.Remove();
}

IUiShell* GetUiShell()
{
    IUiShell* shell = g_uiShellService.Get();
    return shell ? shell : &g_noShell;
}
