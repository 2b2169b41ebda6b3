#include "kiln/app/document_shell.h"

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/document/image_document.h"

#include <win32.h>

namespace
{

// The palettes a document refreshes (brush, Shape, Tools, Channels, Objects, Paths, Swatches,
// status information, the selection path) come with their subsystems; until then their calls
// change nothing.
class CApplicationDocumentShell final : public IDocumentShell
{
public:
    CImageDocument* GetActiveDocument() override
    {
        return g_app ? g_app->GetActiveDocument() : nullptr;
    }
    void SetActiveDocument(CImageDocument* document) override
    {
        if (g_app)
            g_app->SetActiveDocument(document);
    }
    int IsFrameMinimized() override { return g_frameWindow && IsIconic(g_frameWindow) ? 1 : 0; }
    CIntPoint GetMdiClientSize() override { return CApplicationBase::GetMdiClientSize(); }
    CIntPoint GetDialogFrameSize() override
    {
        return CIntPoint(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
    }
    int GetCaptionHeight() override { return GetSystemMetrics(SM_CYCAPTION); }
    void ShowFrameMaximized() override
    {
        if (!g_frameWindow)
            return;
        ShowWindow(g_frameWindow, SW_SHOWMAXIMIZED);
        SetForegroundWindow(g_frameWindow);
    }
    int GetShowRulers() override { return g_app ? g_app->GetShowRulers() : 0; }
    void UpdateFreeMemoryDisplay() override
    {
        if (g_app)
            g_app->UpdateSwapDisplay();
    }
    void UpdateMenus() override
    {
        if (g_app)
            g_app->RefreshMenus();
    }
    void CheckColorModeItem(int colorMode) override
    {
        if (g_app)
            g_app->CheckColorModeItem(colorMode);
    }
    void ClearColorModeChecks() override
    {
        if (g_app)
            g_app->ClearColorModeChecks();
    }
    void CheckWorkModeItem(int kilnMode) override
    {
        if (g_app)
            g_app->CheckWorkModeItem(kilnMode);
    }
    void ClearWorkModeChecks() override
    {
        if (g_app)
            g_app->ClearWorkModeChecks();
    }
    void NotifyColorMode(int colorMode) override { CheckColorModeItem(colorMode); }
    void NotifyWorkMode(int kilnMode) override { CheckWorkModeItem(kilnMode); }
    void SetBrushLevel(int) override {}
    void UpdateShapeSize() override {}
    void SetMaskModeButton(int) override {}
    void RefreshChannelsPalette() override {}
    void RefreshObjectsPalette() override {}
    void RefreshPathsPalette() override {}
    void SetSwatchesColorTable(CColorTable*, int) override {}
    void ClearStatusInfo() override {}
    int IsSelectionPathShown() override { return 0; }
    void DrawSelectionPath() override {}
};

CApplicationDocumentShell g_applicationDocumentShell;

} // namespace

IDocumentShell& GetApplicationDocumentShell()
{
    return g_applicationDocumentShell;
}
