// Compiled into the test programs that link the application shell: the composition root's
// services, with the stand-ins of the layers below in place of the shell's own.
#include "kiln/app/composition_root.h"
#include "kiln/testing/engine_services.h"

namespace kiln_test
{
namespace
{

CTestServiceLayer g_appLayer(TestLayer::App, &InstallServices, nullptr);

} // namespace
} // namespace kiln_test
