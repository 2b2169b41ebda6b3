// Compiled into the test programs that link the application shell: the composition root's
// services, with the stand-ins of the layers below in place of the shell's own.
#include "kiln/app/composition_root.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/testing/engine_services.h"

namespace kiln_test
{
namespace
{

// Tests with documents put in their own colour dialog shell.
void InstallAppStandIns()
{
    g_colorDialogShellService.Install(&GetNoDocumentColorDialogShell());
}

CTestServiceLayer g_appLayer(TestLayer::App, &InstallServices, &InstallAppStandIns);

} // namespace
} // namespace kiln_test
