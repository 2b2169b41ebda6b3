// The shell as the documents of the running program's tests see it: the active document and
// the MDI client of the application, nothing else.
#pragma once

#include "kiln/app/application.h"
#include "kiln/document/image_document.h"

class CTestDocumentShell final : public IDocumentShell
{
public:
    CImageDocument* GetActiveDocument() override { return g_app ? g_app->GetActiveDocument() : nullptr; }
    void SetActiveDocument(CImageDocument* document) override
    {
        if (g_app)
            g_app->SetActiveDocument(document);
    }
    int IsFrameMinimized() override { return 0; }
    CIntPoint GetMdiClientSize() override { return CApplicationBase::GetMdiClientSize(); }
    CIntPoint GetDialogFrameSize() override { return CIntPoint(4, 4); }
    int GetCaptionHeight() override { return 18; }
    void ShowFrameMaximized() override {}
    int GetShowRulers() override { return g_app ? g_app->GetShowRulers() : 0; }
    HWND GetFrameWindow() override { return nullptr; }
    void UpdateFreeMemoryDisplay() override {}
    void UpdateMenus() override {}
    void CheckColorModeItem(int) override {}
    void ClearColorModeChecks() override {}
    void CheckWorkModeItem(int) override {}
    void ClearWorkModeChecks() override {}
    void NotifyColorMode(int) override {}
    void NotifyWorkMode(int) override {}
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
