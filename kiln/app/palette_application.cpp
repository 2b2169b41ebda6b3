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
    CBrushDescriptor* GetCurrentBrush() override { return g_app ? g_app->GetCurrentBrush() : nullptr; }
    void SetSelectObject(int flag) override
    {
        if (g_app)
            g_app->SetSelectObjectOnClick(flag);
    }
    void SetRealTimeDragging(int flag) override
    {
        if (g_app)
            g_app->SetRealTimeDragging(flag);
    }
    int GetBucketTolerance() override { return g_app ? g_app->GetBucketTolerance() : 50; }
    int GetBucketOpacity() override { return g_app ? g_app->GetBucketOpacity() : 100; }
    int GetBucketAntiAlias() override { return g_app ? g_app->GetBucketAntiAlias() : 1; }
    int GetWandTolerance() override { return g_app ? g_app->GetWandTolerance() : 50; }
    int GetWandOpacity() override { return g_app ? g_app->GetWandOpacity() : 100; }
    int GetWandAntiAlias() override { return g_app ? g_app->GetWandAntiAlias() : 1; }
    void SetBucketTolerance(int value) override
    {
        if (g_app)
            g_app->SetBucketTolerance(value);
    }
    void SetBucketOpacity(int value) override
    {
        if (g_app)
            g_app->SetBucketOpacity(value);
    }
    void SetBucketAntiAlias(int flag) override
    {
        if (g_app)
            g_app->SetBucketAntiAlias(flag);
    }
    void SetWandTolerance(int value) override
    {
        if (g_app)
            g_app->SetWandTolerance(value);
    }
    void SetWandOpacity(int value) override
    {
        if (g_app)
            g_app->SetWandOpacity(value);
    }
    void SetWandAntiAlias(int flag) override
    {
        if (g_app)
            g_app->SetWandAntiAlias(flag);
    }
    void SetEyedropperRadius(int radius) override
    {
        if (g_app)
            g_app->SetEyedropperRadius(radius);
    }
    int LoadDefaultGradientSet() override { return g_app ? g_app->LoadDefaultGradientSet() : 0; }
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
