// The application's side of the plug-in hosting for this folder's tests: no windows, the modal
// bracket counted, and every other question failing the test unless the test's recorder,
// derived from this, answers it.
#pragma once

#include <gtest/gtest.h>

#include "kiln/document/composition.h"
#include "kiln/foundation/color_values.h"
#include "kiln/plugins/plugin_host.h"

#include <memory>
#include <vector>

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
    int GetFilterColors(int, CColor* foreground, CColor* background) override
    {
        if (!m_colorsAnswered)
            return Unexpected();
        *foreground = m_foreground;
        *background = m_background;
        return 1;
    }
    int GetActiveResolution(double* resolution, int* perCm) override
    {
        *resolution = m_resolution;
        *perCm = m_perCm;
        return m_hasDocument;
    }
    void StopBackgroundTimer() override { ++m_timerStops; }
    void RestartBackgroundTimer() override { ++m_timerRestarts; }

    // ---- acquire ----
    int GetLockImage() override { return m_lockImage; }
    // The composition kept as an opened document, or refused (and deleted) when told to.
    int OpenAcquiredDocument(CComposition* composition) override
    {
        if (m_refuseDocuments)
        {
            delete composition;
            return 0;
        }
        m_acquiredDocuments.emplace_back(composition);
        return 1;
    }
    int m_lockImage = 0;
    int m_refuseDocuments = 0;
    // Cleared by the test before its tile memory goes.
    std::vector<std::unique_ptr<CComposition>> m_acquiredDocuments;

    // ---- twain ----
    void SetTwainEnabled(int flag) override { m_twainEnabled = flag; }
    int m_twainEnabled = 0;

    // ---- host components ----
    int GetToolColors(int, CColor*, CColor*) override { return Unexpected(); }

    int m_modalDepth = 0;
    int m_disables = 0;
    // Filters: colours in the asked mode, the document's resolution, the timer's pauses.
    bool m_colorsAnswered = true;
    CColor m_foreground;
    CColor m_background;
    double m_resolution = 72.0;
    int m_perCm = 0;
    int m_hasDocument = 1;
    int m_timerStops = 0;
    int m_timerRestarts = 0;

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
