// Compiled into the test programs that link the colour layer.
#include "kiln/testing/color_test_services.h"

#include "kiln/testing/engine_services.h"

namespace kiln_test
{
namespace
{

void InstallColorStandIns()
{
    CColorTestServices& s = ColorTestServices();
    s = CColorTestServices();
    g_splashStatusService.Install(&s.m_splashStatus);
}

CTestServiceLayer g_colorLayer(TestLayer::Color, nullptr, &InstallColorStandIns);

} // namespace

CColorTestServices& ColorTestServices()
{
    static CColorTestServices services;
    return services;
}

} // namespace kiln_test
