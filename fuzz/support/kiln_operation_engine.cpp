#include "fuzz/support/kiln_engine.h"

#include "kiln/document/object_layer.h"
#include "kiln/kernels/compositing.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/pixel_callback_operations.h"

#include <cstdlib>

namespace fuzz {
namespace {

COperationRegistry* g_registry = nullptr;
CCompoundOperationTable* g_compounds = nullptr;

void StopOperationEngine()
{
    SetOperationRegistry(nullptr);
    SetCompoundTable(nullptr);
    delete g_registry;
    delete g_compounds;
    ClearOperationFactories();
}

}  // namespace

void StartOperationEngine()
{
    if (g_registry)
        return;
    StartTileEngine();
    InstallCompositingHooks();
    RegisterObjectLayerHooks();
    if (!RegisterToneAndMaskOperations() || !RegisterFilterOperations())
        std::abort();
    g_registry = new COperationRegistry;
    g_compounds = new CCompoundOperationTable;
    if (!g_registry || !g_registry->FillBuiltins() || !g_compounds || !g_compounds->FillBuiltins())
        std::abort();
    SetOperationRegistry(g_registry);
    SetCompoundTable(g_compounds);
    std::atexit(StopOperationEngine);
}

}  // namespace fuzz
