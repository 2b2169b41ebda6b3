#include "kiln/app/plugin_host_services.h"

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/plugins/plugin_host.h"
#include "kiln/ui/ui_services.h"

namespace
{

class CApplicationPlugInHost final : public IPlugInHost
{
public:
    // ---- common ----
    HWND GetFrameWindow() override { return Shell().m_frame; }
    HWND GetMdiClient() override { return Shell().m_mdiClient; }
    void DisableForModal() override
    {
        if (g_app)
            g_app->DisableMenus();
        DisableUiForModal();
    }
    void EnableAfterModal() override
    {
        EnableUiAfterModal();
        if (g_app)
            g_app->UpdateMenus();
    }

    // ---- filters ----

    // ---- acquire ----

    // ---- twain ----
    void SetTwainEnabled(int flag) override
    {
        if (g_app)
            g_app->SetTwainEnabled(flag);
    }
};

CApplicationPlugInHost g_applicationPlugInHost;

} // namespace

void InstallPlugInHostServices()
{
    g_plugInHost.Install(&g_applicationPlugInHost);
}

void RemovePlugInHostServices()
{
    g_plugInHost.Remove();
}
