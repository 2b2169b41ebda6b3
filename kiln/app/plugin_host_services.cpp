#include "kiln/app/plugin_host_services.h"

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/size_dialog_services.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/palettes/tools_palette.h"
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
    int GetFilterColors(int colorMode, CColor* foreground, CColor* background) override
    {
        const auto* picker =
            g_app ? static_cast<const CPickerPalette*>(g_app->GetPickerPalette()) : nullptr;
        const auto* tools =
            g_app ? static_cast<const CToolsPalette*>(g_app->GetToolbar()) : nullptr;
        if (!picker || !tools)
            return 0;
        picker->GetColor(colorMode, foreground);
        tools->GetColor(colorMode, background);
        return 1;
    }
    int GetActiveResolution(double* resolution, int* perCm) override
    {
        CImageDocument* document = g_app ? g_app->GetActiveDocument() : nullptr;
        if (!document || !document->GetComposition())
            return 0;
        *resolution = document->GetComposition()->GetResolution();
        *perCm = document->GetComposition()->GetResolutionUnit();
        return 1;
    }
    void StopBackgroundTimer() override
    {
        if (Shell().m_backgroundTimer)
            KillTimer(nullptr, Shell().m_backgroundTimer);
        m_timerStopped = Shell().m_backgroundTimer != 0;
        Shell().m_backgroundTimer = 0;
    }
    void RestartBackgroundTimer() override
    {
        if (m_timerStopped)
            Shell().m_backgroundTimer = SetTimer(nullptr, 0, 16, TimerProc);
        m_timerStopped = false;
    }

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

    // ---- host components ----
    int GetToolColors(int colorMode, CColor* foreground, CColor* background) override
    {
        auto* tools = g_app ? static_cast<CToolsPalette*>(g_app->GetToolbar()) : nullptr;
        if (!tools)
            return 0;
        tools->GetForegroundColor(colorMode, foreground);
        tools->GetColor(colorMode, background);
        return 1;
    }

private:
    // ---- filters ----
    // Only a timer that ran before the module is started again.
    bool m_timerStopped = false;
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
