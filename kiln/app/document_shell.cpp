#include "kiln/app/document_shell.h"

#include <win32.h>

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/palettes/channels_palette.h"
#include "kiln/palettes/objects_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/paths_palette.h"
#include "kiln/palettes/shape_palette.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/palettes/swatches_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/ui/window_helpers.h"

#include <cstdint>

namespace
{

// The palettes come with their own subsystem; until then their calls do nothing.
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
    int IsFrameMinimized() override
    {
        return Shell().m_frame ? ::IsFrameMinimized(Shell().m_frame) : 0;
    }
    CIntPoint GetMdiClientSize() override { return CApplicationBase::GetMdiClientSize(); }
    CIntPoint GetDialogFrameSize() override
    {
        return CIntPoint(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
    }
    int GetCaptionHeight() override { return GetSystemMetrics(SM_CYCAPTION); }
    void ShowFrameMaximized() override
    {
        if (!Shell().m_frame)
            return;
        ShowWindow(Shell().m_frame, SW_SHOWMAXIMIZED);
        SetForegroundWindow(Shell().m_frame);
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
    // The menus' checks above are all the application keeps of the modes.
    void NotifyColorMode(int) override {}
    void NotifyWorkMode(int) override {}

    // For Tool Options, Shape and the gradient editor:
    // The current brush keeps its own size scale; the Shape palette shows it in pixels.
    void SetBrushLevel(int) override {}
    void UpdateShapeSize() override
    {
        if (CBrushShapePalette* shape = GetPalettes().shape)
            shape->ShowSizeInPixels();
    }

    // For Objects and Channels:
    void RefreshChannelsPalette() override
    {
        if (CChannelsPalette* palette = GetPalettes().channels)
            palette->Refresh();
    }
    void RefreshObjectsPalette() override
    {
        if (CObjectsPalette* palette = GetPalettes().objects)
            palette->Refresh();
    }

    // For Paths and Mask:
    void RefreshPathsPalette() override
    {
        if (CPathsPalette* paths = GetPalettes().paths)
        {
            paths->Refresh();
            // A palette behind another tab keeps its menu in step all the same.
            if (!paths->IsFrontTab())
                paths->RefreshList();
        }
    }

    // For Picker and Swatches:
    void SetSwatchesColorTable(CColorTable* table, int showTable) override
    {
        if (CSwatchesPalette* swatches = GetPalettes().swatches)
            swatches->SyncWithColorTable(table, showTable);
    }

    // For Info, the status bar, the Ribbon and Preview:
    void ClearStatusInfo() override
    {
        if (CStatusBarPalette* bar = GetPalettes().statusBar)
            bar->DrawInfoText(nullptr);
    }

    int IsSelectionPathShown() override { return g_app ? g_app->GetShowSelectionPath() : 0; }
    void DrawSelectionPath() override
    {
        if (g_app)
            g_app->DrawSelectionPaths();
    }

    // For the Tools palette:
    void SetMaskModeButton(int maskMode) override
    {
        if (CToolsPalette* tools = GetPalettes().tools)
            tools->SetMaskMode(maskMode);
    }
    // The Tools palette's background swatch, which Clear fills with; without the palette the
    // swatch's colour without saved settings, RGB white.
    void GetToolsColorForMode(int colorMode, CColorTable* table, CColor* color) override
    {
        if (CToolsPalette* tools = GetPalettes().tools)
            tools->GetColorForMode(colorMode, color, table);
        else
            RgbColorForMode(MakeWhiteColor(COLOR_MODE_RGB), colorMode, table, color);
    }

    int IsShiftDown() override { return ::IsShiftDown(); }
};

// The preferences the compositions read, and their live nibs made from the application's
// current brush; before the application has a current brush a composition keeps none.
class CApplicationDocumentPreferences final : public IDocumentApplication
{
public:
    CBrushNib* MakeBrushNib(int kilnMode) override
    {
        const CBrushDescriptor* brush = g_app ? g_app->GetCurrentBrush() : nullptr;
        if (!brush)
            return nullptr;
        CBrushNib* nib = new CBrushNib(*brush, kilnMode);
        if (nib && !nib->IsValid())
        {
            delete nib;
            nib = nullptr;
        }
        return nib;
    }
    int MakesBrushNibs() override { return g_app && g_app->GetCurrentBrush() ? 1 : 0; }
    void DeleteBrushNib(CBrushNib* nib) override { delete nib; }
    int GetBilinear() override { return g_app ? g_app->GetBilinear() : 1; }
    int GetObjectSelection() override { return g_app ? g_app->GetSelectObjectOnClick() : 1; }
    int GetUndoLevels() override { return g_app ? g_app->GetUndoLevels() : 1; }
};

CApplicationDocumentShell g_documentShell;
CApplicationDocumentPreferences g_documentPreferences;

} // namespace

IDocumentShell& GetApplicationDocumentShell()
{
    return g_documentShell;
}

IDocumentApplication& GetApplicationDocumentPreferences()
{
    return g_documentPreferences;
}
