// The application's side of what the palettes ask of it.
#include "kiln/app/palette_application.h"

#include "kiln/app/application.h"
#include "kiln/palettes/palette_application.h"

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
    // --- picker and swatches ---
    // --- brushes and textures ---
    CBrushSetManager* GetBrushSetManager() override
    {
        return g_app ? g_app->GetBrushSetManager() : nullptr;
    }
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
