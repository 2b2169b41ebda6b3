// The application's side of the plug-in hosting for this folder's tests: no windows, the modal
// bracket counted, and every other question failing the test unless the test's recorder,
// derived from this, answers it.
#pragma once

#include <gtest/gtest.h>

#include "kiln/plugins/plugin_host.h"

namespace kiln_test
{

class CPlugInHostStandIn : public IPlugInHost
{
public:
    // ---- common ----
    HWND GetFrameWindow() override { return nullptr; }
    HWND GetMdiClient() override { return nullptr; }
    void DisableForModal() override { ++m_modalDepth; ++m_disables; }
    void EnableAfterModal() override { --m_modalDepth; }

    // ---- filters ----

    // ---- acquire ----

    // ---- twain ----
    void SetTwainEnabled(int flag) override { m_twainEnabled = flag; }
    int m_twainEnabled = 0;

    int m_modalDepth = 0;
    int m_disables = 0;

protected:
    static int Unexpected()
    {
        ADD_FAILURE() << "the plug-in hosting asked the application something the test does not "
                         "expect";
        return 0;
    }
};

// Installs the stand-in for the lifetime of the object.
class CInstalledPlugInHost
{
public:
    explicit CInstalledPlugInHost(IPlugInHost* host) { g_plugInHost.Install(host); }
    ~CInstalledPlugInHost() { g_plugInHost.Remove(); }
    CInstalledPlugInHost(const CInstalledPlugInHost&) = delete;
    CInstalledPlugInHost& operator=(const CInstalledPlugInHost&) = delete;
};

} // namespace kiln_test
