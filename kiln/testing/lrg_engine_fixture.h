// A running engine whose levels may be backed by LRG files: an open file registry of the test's
// own, and the LRG files as the levels' file source.
#pragma once

#include "kiln/document/open_file_registry.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/testing/engine_fixture.h"
#include "kiln/tiles/tile_services.h"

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
        g_levelFileSourceService.Install(&GetLrgLevelFileSource());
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
