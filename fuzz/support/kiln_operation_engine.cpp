#include "fuzz/support/kiln_engine.h"

#include "kiln/document/object_layer.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"

#include <cstdlib>

namespace fuzz {
namespace {

bool g_operationsRunning = false;

void StopOperationEngine()
{
    StopOperationTables();
}

}  // namespace

void StartOperationEngine()
{
    if (g_operationsRunning)
        return;
    StartTileEngine();
    if (!RegisterToneAndMaskOperations() || !RegisterFilterOperations() || !StartOperationTables())
        std::abort();
    g_operationsRunning = true;
    std::atexit(StopOperationEngine);
}

}  // namespace fuzz
