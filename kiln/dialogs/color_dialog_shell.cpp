#include "kiln/dialogs/color_dialog_shell.h"

namespace
{

class CNoDocumentShell final : public IColorDialogShell
{
};

CNoDocumentShell g_noDocuments;

} // namespace

CServiceSlot<IColorDialogShell> g_colorDialogShellService("colour dialog shell");

IColorDialogShell& GetNoDocumentColorDialogShell()
{
    return g_noDocuments;
}

IColorDialogShell* GetColorDialogShell()
{
    IColorDialogShell* shell = g_colorDialogShellService.Require();
    return shell ? shell : &g_noDocuments;
}
