// Compiled into the test programs that link the toolkit.
#include "kiln/testing/ui_test_services.h"

#include "kiln/foundation/progress.h"
#include "kiln/testing/engine_services.h"

namespace kiln_test
{
namespace
{

CTestMeterOwner g_meterOwner;

void InstallUiServices()
{
    g_progressMeterService.Install(&GetMeterWindowMeter());
}

void InstallUiStandIns()
{
    g_meterOwnerService.Install(&g_meterOwner);
}

CTestServiceLayer g_uiLayer(TestLayer::Ui, &InstallUiServices, &InstallUiStandIns);

} // namespace

HWND CTestMeterOwner::GetMeterOwner()
{
    return GetActiveWindow();
}

} // namespace kiln_test
