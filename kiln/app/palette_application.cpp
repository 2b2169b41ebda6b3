// The application's side of what the palettes ask of it.
#include "kiln/app/palette_application.h"

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/document_window.h"
#include "kiln/document/composition.h"
#include "kiln/ui/window_helpers.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/document_window.h"
#include "kiln/document/object_palette_commands.h"
#include "kiln/palettes/channels_context.h"
#include "kiln/ui/window_helpers.h"

#include <memory>

namespace
{

// The window of a document, found among the open ones.
CDocumentWindow* WindowOf(CImageDocument* document)
{
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        if (auto* window = dynamic_cast<CDocumentWindow*>(w))
            if (document && window->GetDocument() == document)
                return window;
    return nullptr;
}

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

    // For Tool Options, Shape and the gradient editor:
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
    // For Objects and Channels:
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
    // For Paths and Mask:
    void RedrawFastMaskWindows() override
    {
        for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        {
            auto* window = dynamic_cast<CDocumentWindow*>(w);
            CComposition* c = window ? window->GetComposition() : nullptr;
            if (!c || c->GetMaskMode() != 1)
                continue;
            c->UpdateCompositeForMaskedObjects(1);
            window->InvalidateAll();
        }
    }
    IPathView* GetDocumentPathView(CImageDocument* document) override
    {
        return document ? WindowOf(document) : nullptr;
    }
    CImageDocument* GetDocumentAtScreenPoint(CIntPoint screen) override
    {
        auto* window = dynamic_cast<CDocumentWindow*>(FindDocumentWindowAt(screen));
        return window ? window->GetDocument() : nullptr;
    }
    void DrawDocumentFrame(CImageDocument* document) override
    {
        if (CDocumentWindow* window = WindowOf(document))
            window->DrawImageFrame();
    }
    void ActivateDocument(CImageDocument* document) override
    {
        // A document window is an MDI child: its client makes it the active one.
        if (CDocumentWindow* window = WindowOf(document))
            if (HWND hwnd = window->GetHandle())
                SendMessageA(GetParent(hwnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    // For Info, the status bar, the Ribbon and Preview:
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
    // For Brushes and Textures:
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
