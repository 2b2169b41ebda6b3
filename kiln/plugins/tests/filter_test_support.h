// What the filter tests share: the engine with operation 13, a filter registry of the test
// modules, the host stand-in, and each module held open so that its log can be read.
#pragma once

#include "kiln/foundation/messages.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/plugins/filter_host.h"
#include "kiln/plugins/plugin_filter_operation.h"
#include "kiln/plugins/tests/modules/filter_test_log.h"
#include "kiln/plugins/tests/plugin_host_stand_in.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"

#include <dlfcn.h>

#include <map>
#include <string>
#include <vector>

namespace kiln_test
{

inline std::string FilterModulePath(const char* name)
{
    return std::string(KILN_TEST_MODULE_DIR) + "/filter/" + name + ".8BF";
}

// The texts of the error boxes shown while it lives.
class CCollectedErrors final : public IErrorCollector
{
public:
    CCollectedErrors() { m_previous = SetErrorCollector(this); }
    ~CCollectedErrors() { SetErrorCollector(m_previous); }
    void CollectError(const char* text) override { m_texts.emplace_back(text); }
    std::vector<std::string> m_texts;

private:
    IErrorCollector* m_previous = nullptr;
};

class CFilterTest : public CEngineFixture
{
protected:
    void RegisterMore() override { ASSERT_TRUE(RegisterPlugInFilterOperation()); }
    void SetUp() override
    {
        CEngineFixture::SetUp();
        if (HasFatalFailure())
            return;
        g_filterRegistry.Install(&m_filters);
        g_plugInHost.Install(&m_host);
        for (const char* name : {"Invert", "Cancel", "Failing", "WildRects"})
        {
            void* module = dlopen(FilterModulePath(name).c_str(), RTLD_NOW);
            ASSERT_NE(module, nullptr) << dlerror();
            m_modules[name] = module;
            reinterpret_cast<void (*)()>(dlsym(module, "FilterTestReset"))();
        }
        const char* menus[] = {"Invert", "Cancel...", "Failing", "Wild Rects"};
        const char* files[] = {"Invert", "Cancel", "Failing", "WildRects"};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(m_filters.AddFilter("Test", menus[i], FilterModulePath(files[i]).c_str(), 0,
                                            nullptr, "FilterMain"));
    }
    void TearDown() override
    {
        g_plugInHost.Remove();
        g_filterRegistry.Remove();
        m_filters.Clear();
        ReleaseFilterParameterBlocks();
        for (auto& [name, module] : m_modules)
            dlclose(module);
        m_modules.clear();
        CEngineFixture::TearDown();
    }

    FilterTestLog* Log(const char* module = "Invert")
    {
        return reinterpret_cast<FilterTestLog* (*)()>(
            dlsym(m_modules[module], "FilterTestGetLog"))();
    }
    FilterTestControl* Control(const char* module = "Invert")
    {
        return reinterpret_cast<FilterTestControl* (*)()>(
            dlsym(m_modules[module], "FilterTestGetControl"))();
    }
    const CPlugInEntry* Entry(const char* menu = "Invert")
    {
        return m_filters.FindFilter("Test", menu);
    }
    std::vector<int> Selectors(const char* module = "Invert")
    {
        FilterTestLog* log = Log(module);
        return std::vector<int>(log->selectors, log->selectors + log->selectorCount);
    }

    CFilterCategoryList m_filters;
    CPlugInHostStandIn m_host;
    std::map<std::string, void*> m_modules;
};

} // namespace kiln_test
