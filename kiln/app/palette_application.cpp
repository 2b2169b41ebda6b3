// The application's side of what the palettes ask of it.
#include "kiln/app/palette_application.h"

#include "kiln/app/application.h"
#include "kiln/palettes/palette_application.h"
// --- objects and channels ---
#include "kiln/app/cursors.h"
#include "kiln/app/document_window.h"
#include "kiln/document/object_palette_commands.h"
#include "kiln/palettes/channels_context.h"
#include "kiln/ui/window_helpers.h"

#include <memory>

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
    CObjectPaletteCommands* GetObjectsController() override
    {
        static const std::unique_ptr<CObjectPaletteCommands> controller(
            CreateObjectPaletteCommands());
        return controller.get();
    }
    CChannelsContext* GetChannelsContext() override
    {
        static const std::unique_ptr<CChannelsContext> context(new (std::nothrow)
                                                                   CChannelsContext);
        return context.get();
    }
    void SetCursorById(int cursor) override { ::SetCursorById(cursor); }
    CDocumentWindow* GetDocumentWindowAt(CIntPoint screen) override
    {
        CWindow* window = FindDocumentWindowAt(screen);
        return window && window->IsDocumentWindow() ? static_cast<CDocumentWindow*>(window)
                                                     : nullptr;
    }
    void DrawImageFrame(CDocumentWindow* window) override
    {
        if (window)
            window->DrawImageFrame();
    }
    CTileStateStack* GetObjectReferenceTile(CDocumentWindow* window, CObjectLayer* object) override
    {
        return window ? window->GetObjectReferenceTile(object) : nullptr;
    }
    void SetChannelsRefreshPending(CDocumentWindow* window) override
    {
        if (window)
            window->SetChannelsRefreshPending(1);
    }
    void UpdateMenus() override
    {
        if (g_app)
            g_app->RefreshMenus();
    }
    // --- paths and mask ---
    // --- info, status bar, ribbon and preview ---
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
