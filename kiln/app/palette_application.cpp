// The application's side of what the palettes ask of it.
#include "kiln/app/palette_application.h"

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/ui/window_helpers.h"

namespace
{

class CApplicationPalettes final : public IPaletteApplication
{
public:
    void SetMenuCheck(int commandId, int flag) override
    {
        CApplicationBase::SetMenuCheck(commandId, flag);
    }
    void RefreshPalettesAndMenus() override
    {
        if (g_app)
            g_app->RefreshMenus();
    }
    int RunCommand(int commandId) override
    {
        if (!g_app || CApplicationBase::IsCommandGreyed(commandId))
            return 0;
        return g_app->RouteCommand(commandId);
    }
    void SetCurrentTool(int tool) override
    {
        if (g_app)
            g_app->SetCurrentTool(tool);
    }
    int GetCurrentTool() override { return g_app ? g_app->GetCurrentTool() : TOOL_SELECT; }
    CImageDocument* GetActiveDocument() override
    {
        return g_app ? g_app->GetActiveDocument() : nullptr;
    }

    // --- table and Tools palette ---
    // --- tool options, shape and gradients ---
    // --- objects and channels ---
    // --- paths and mask ---
    // --- info, status bar, ribbon and preview ---
    int GetMdiClientHeight() override
    {
        RECT r{};
        if (!Shell().m_mdiClient || !GetClientRect(Shell().m_mdiClient, &r))
            return 0;
        return r.bottom - r.top;
    }
    CIntPoint GetScreenSize() override { return CApplicationBase::GetScreenSize(); }
    bool HasDocumentWindow() override { return FirstDocumentWindow() != nullptr; }
    void SetPreviewRefreshPending(int flag) override
    {
        if (g_app)
            g_app->SetPreviewRefreshPending(flag);
    }
    // --- picker and swatches ---
    // --- brushes and textures ---
};

CApplicationPalettes g_applicationPalettes;

} // namespace

void InstallPaletteApplication()
{
    g_paletteApplicationService.Install(&g_applicationPalettes);
}

void RemovePaletteApplication()
{
    g_paletteApplicationService.Remove();
}
