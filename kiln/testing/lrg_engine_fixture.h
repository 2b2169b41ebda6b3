// A running engine whose levels may be backed by LRG files: an open file registry of the test's
// own (the formats' part of the test set-up already makes the LRG files the levels' source).
#pragma once

#include "kiln/document/open_file_registry.h"
#include "kiln/testing/engine_fixture.h"

#include <memory>

namespace kiln_test
{

class CLrgEngineTest : public CEngineTest
{
protected:
    void SetUp() override
    {
        CEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_openFiles = std::make_unique<COpenFileRegistry>();
        SetOpenFileRegistry(m_openFiles.get());
    }
    void TearDown() override
    {
        SetOpenFileRegistry(nullptr);
        m_openFiles.reset();
        CEngineTest::TearDown();
    }

    std::unique_ptr<COpenFileRegistry> m_openFiles;
};

} // namespace kiln_test
