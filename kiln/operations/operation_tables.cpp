#include "kiln/operations/operation_registry.h"

#include "kiln/operations/compound_operations.h"

namespace
{

struct COperationTables
{
    COperationRegistry* m_registry = nullptr;
    CCompoundOperationTable* m_compounds = nullptr;
};

COperationTables g_tables;

} // namespace

int StartOperationTables()
{
    COperationTables& t = g_tables;
    if (t.m_registry)
        return 1;
    t.m_registry = new COperationRegistry;
    t.m_compounds = new CCompoundOperationTable;
    if (!t.m_registry || !t.m_compounds || !t.m_registry->FillBuiltins() ||
        !t.m_compounds->FillBuiltins())
    {
        delete t.m_registry;
        delete t.m_compounds;
        t = COperationTables();
        return 0;
    }
    SetOperationRegistry(t.m_registry);
    SetCompoundTable(t.m_compounds);
    return 1;
}

void StopOperationTables()
{
    COperationTables& t = g_tables;
    SetCompoundTable(nullptr);
    SetOperationRegistry(nullptr);
    delete t.m_compounds;
    delete t.m_registry;
    t = COperationTables();
    ClearOperationFactories();
}
