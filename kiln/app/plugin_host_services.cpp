#include "kiln/app/plugin_host_services.h"

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/size_dialog_services.h"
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
    int GetLockImage() override { return g_app ? g_app->GetLockImage() : 0; }
    int OpenAcquiredDocument(CComposition* composition) override
    {
        return size_dialog_services::OpenNewDocument(composition);
    }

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
