// Compiled into the test programs that link the toolkit: the meter window behind the nested
// progress.
#include "kiln/foundation/progress.h"
#include "kiln/testing/engine_services.h"
#include "kiln/ui/meter_window.h"
#include "kiln/ui/ui_shell.h"

namespace kiln_test
{
namespace
{

void InstallUiServices()
{
    g_progressMeterService.Install(&GetMeterWindowMeter());
}

// Tests with a frame put in their own shell.
void InstallUiStandIns()
{
    g_uiShellService.Install(&GetNoUiShell());
}

CTestServiceLayer g_uiLayer(TestLayer::Ui, &InstallUiServices, &InstallUiStandIns);

} // namespace
} // namespace kiln_test
