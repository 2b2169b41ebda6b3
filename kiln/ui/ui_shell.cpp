#include "kiln/ui/ui_shell.h"

namespace
{

class CNoShell final : public IUiShell
{
};

CNoShell g_noShell;
IUiShell* g_uiShell = nullptr;

} // namespace

void InstallUiShell(IUiShell* shell)
{
    g_uiShell = shell;
}

IUiShell* GetUiShell()
{
    return g_uiShell ? g_uiShell : &g_noShell;
}
