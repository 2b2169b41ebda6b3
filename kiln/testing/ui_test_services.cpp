// Compiled into the test programs that link the toolkit.
#include "kiln/testing/ui_test_services.h"

#include "kiln/foundation/progress.h"
#include "kiln/testing/engine_services.h"

namespace kiln_test
{
namespace
{

void InstallUiServices()
{
    g_progressMeterService.Install(&GetMeterWindowMeter());
}

CTestServiceLayer g_uiLayer(TestLayer::Ui, &InstallUiServices, nullptr);

} // namespace
} // namespace kiln_test
