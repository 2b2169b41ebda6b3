// Compiled into every kiln test program: the engine's services are in place before the first
// test and gone after the last.
#include "kiln/testing/engine_services.h"

#include <gtest/gtest.h>

namespace
{

class CEngineServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { kiln_test::InstallTestServices(); }
    void TearDown() override { kiln_test::RemoveTestServices(); }
};

[[maybe_unused]] ::testing::Environment* const g_engineServicesEnvironment =
    ::testing::AddGlobalTestEnvironment(new CEngineServicesEnvironment);

} // namespace
