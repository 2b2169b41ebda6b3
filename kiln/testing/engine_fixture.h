// A running engine for the tests that record, replay and composite: the shared tile memory,
// the level globals, and the engine's operation tables filled after the factories that a test
// registers.
#pragma once

#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/testing/tile_memory_fixture.h"
#include "kiln/tiles/tiled_image.h"

#include <gtest/gtest.h>

namespace kiln_test
{

class CEngineTest : public CTileMemoryTest
{
protected:
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(InitLevelGlobals());
        RegisterFactories();
        ASSERT_TRUE(StartOperationTables());
        m_registry = GetOperationRegistry();
        m_compounds = GetCompoundTable();
    }
    void TearDown() override
    {
        StopOperationTables();
        m_registry = nullptr;
        m_compounds = nullptr;
        ReleaseLevelGlobals();
        CTileMemoryTest::TearDown();
    }

    // Registrations a test needs before the registry is filled.
    virtual void RegisterFactories() {}

    COperationRegistry* m_registry = nullptr;
    CCompoundOperationTable* m_compounds = nullptr;
};

} // namespace kiln_test
