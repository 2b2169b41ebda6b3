#include "kiln/ui/ui_shell.h"

namespace
{

class CNoShell final : public IUiShell
{
};

CNoShell g_noShell;

} // namespace

CServiceSlot<IUiShell> g_uiShellService("ui shell");

IUiShell& GetNoUiShell()
{
    return g_noShell;
}

IUiShell* GetUiShell()
{
    IUiShell* shell = g_uiShellService.Require();
    return shell ? shell : &g_noShell;
}
