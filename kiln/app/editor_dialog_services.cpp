#include "kiln/app/editor_dialog_services.h"

#include <cstring>

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/document_window.h"
#include "kiln/app/edit_menu.h"
#include "kiln/app/live_preview.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/render_job.h"
#include "kiln/app/select_menu.h"
#include "kiln/app/size_dialog_services.h"
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/channel_ops_dialog.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/color_index_table_dialog.h"
#include "kiln/dialogs/curves_dialog.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/feather_dialog.h"
#include "kiln/dialogs/fill_dialog.h"
#include "kiln/dialogs/levels_dialog.h"
#include "kiln/dialogs/palette_dialog_answers.h"
#include "kiln/dialogs/rotate_dialog.h"
#include "kiln/dialogs/selective_color_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/messages.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/palettes/palette_dialogs.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/ui/window_helpers.h"

namespace
{

class CEditorDialogShell final : public IEditorDialogShell
{
public:
    // ---- document windows ----
    CImageDocument* GetWindowDocument(CDocumentWindow* window) override
    {
        return window ? window->GetDocument() : nullptr;
    }
    CDocumentWindow* GetActiveDocumentWindow() override
    {
        CImageDocument* document = g_app ? g_app->GetActiveDocument() : nullptr;
        return document ? document->GetView() : nullptr;
    }

    // ---- live preview and lookup-table adjustments ----
    void BeginLivePreview(CDocumentWindow* window, DialogPreviewCallback callback) override
    {
        window->BeginLivePreview(callback);
    }
    void UpdateLivePreview(CDocumentWindow* window) override { window->UpdateLivePreview(); }
    void EndLivePreview(CDocumentWindow* window, int cancel) override
    {
        window->EndLivePreview(cancel);
    }
    int ApplyChannelTables(CDocumentWindow* window, const CChannelLutSet& tables) override
    {
        return window->ApplyChannelTables(tables);
    }
    int ComputeHistogram(CDocumentWindow* window, long* histogram, int channel,
                         int* cancelled) override
    {
        return window->ComputeHistogram(histogram, channel, cancelled);
    }
    int HasCompositeChannel(CDocumentWindow* window) override
    {
        return window->HasCompositeChannel();
    }
    int GetAdjustmentChannelCount(CDocumentWindow* window) override
    {
        return window->GetAdjustmentChannelCount();
    }
    void RefreshAfterChange(CDocumentWindow* window, int menus, int document) override
    {
        window->InvalidateObjects(1);
        window->RestartRenderJob();
        if (menus)
            window->SetMenuRefreshPending(1);
        if (document)
            window->SetDocumentRefreshPending(1);
    }
    void UpdateWindowNow(CDocumentWindow* window) override { window->UpdateNow(); }
    int IsLivePreviewEnabled() override { return g_app ? g_app->IsLivePreviewEnabled() : 0; }
    CPreviewBox* GetPreviewBox() override
    {
        return g_app ? static_cast<CPreviewBox*>(g_app->GetPreviewBox()) : nullptr;
    }

    // ---- the modeless dialog ----
    void EnterDialogState(HWND dialog, DLGPROC procedure) override
    {
        if (!g_app || g_app->GetModelessDialog())
            return;
        g_app->SetModelessDialog(dialog, procedure);
        g_app->LockMenus(dialog);
    }
    void LeaveDialogState(HWND dialog) override
    {
        if (!g_app)
            return;
        if (g_app->GetModelessDialog() == dialog)
            g_app->SetModelessDialog(nullptr, nullptr);
        g_app->UnlockMenus(dialog);
    }
    void UpdateMenus() override
    {
        if (g_app)
            g_app->UpdateMenus();
    }

    // ---- the point pickers ----
    CursorHook GetEyedropperCursorHook() override
    {
        return g_app ? g_app->GetEyedropperCursorHook() : nullptr;
    }
    void SetEyedropperCursorHook(CursorHook hook) override
    {
        if (g_app)
            g_app->SetEyedropperCursorHook(hook);
    }

    // ---- the image size model, New Image, Resize Image and the object dialogs ----
    void GetBackgroundColor(int colorMode, const CColorTable* table, CColor* color) override
    {
        size_dialog_services::GetBackgroundColor(colorMode, table, color);
    }
    int BuildSwatchesColorTable(CColorTable* table) override
    {
        return size_dialog_services::BuildSwatchesColorTable(table);
    }
    int GetUndoLevels() override { return g_app ? g_app->GetUndoLevels() : 0; }
    int GetLockImage() override { return g_app ? g_app->GetLockImage() : 0; }
    int OpenNewDocument(CComposition* composition) override
    {
        return size_dialog_services::OpenNewDocument(composition);
    }
    CIntPoint GetRulerOrigin(CDocumentWindow* window) override
    {
        return window ? window->GetRulerOrigin() : CIntPoint();
    }
    void ResizeObjectTo(CDocumentWindow* window, CIntPoint size, CObjectLayer* object) override
    {
        window->ResizeObjectTo(size, object);
    }
    void DrawObjectOutlines(CDocumentWindow* window) override
    {
        if (window)
            window->DrawObjectOutlines();
    }
    void ResetObjectOutlines(CDocumentWindow* window) override
    {
        if (window)
            window->ResetObjectOutlines();
    }
    void InvalidateImageRect(CDocumentWindow* window, const CIntRect& rect) override
    {
        if (window)
            window->InvalidateRect(window->ImageRectToView(rect));
    }
    void InvalidateAllAndRefresh(CDocumentWindow* window) override
    {
        if (!window)
            return;
        window->InvalidateObjects(0);
        window->RestartRenderJob();
        window->MarkAllRefreshes(1);
    }
    void DrawRulers(CDocumentWindow* window) override
    {
        if (window)
            window->DrawRulers(window->GetClientArea());
    }
    void InvalidateObjectsList() override { size_dialog_services::InvalidateObjectsList(); }

    // ---- Levels ----
    bool GetLevelsChannelSelection(CDocumentWindow* window, CChannelSelection* selection) override
    {
        CComposition* c = window ? window->GetComposition() : nullptr;
        CObjectLayer* top = c ? c->GetTopSelectedObject() : nullptr;
        if (!top)
            return false;
        *selection = CChannelSelection();
        selection->m_mode = c->GetColorMode();
        selection->m_selectedObjects = c->CountSelectedObjects();
        selection->m_channelCount = top->GetChannelCount();
        // An object with no tile yet has every channel selected.
        const CTileStateStack* tile = window->GetObjectReferenceTile(top);
        for (int i = 0; i < selection->m_channelCount && i < 32; ++i)
            if (!tile || tile->IsChannelSelected(i))
                selection->m_selectedChannels |= 1u << i;
        return true;
    }
    int ComputeLevelsHistograms(CDocumentWindow* window, const int* channels, int count,
                                long* const* histograms, int* cancelled) override
    {
        *cancelled = 0;
        CRenderJob* job = window->GetRenderJob();
        const bool progress = !window->IsKilnMode() && job;
        if (progress)
        {
            const long tiles = window->CountSelectedObjectTiles() * count;
            job->SetTotal(tiles > 0x7fffffffL ? 0x7fffffff : static_cast<int>(tiles));
        }
        int result = 1;
        for (int k = 0; result && !*cancelled && k < count; ++k)
            result = window->ComputeHistogram(histograms[k], channels[k], cancelled);
        if (progress)
            job->End();
        return result;
    }
    void BeginAdjustmentEdit(CDocumentWindow* window) override
    {
        if (CImageDocument* document = window ? window->GetDocument() : nullptr)
            document->BeginObjectEdit();
    }

    // ---- the curve editor and Curves ----
    void SetDialogCursor(int cursor) override { SetCursorById(cursor); }
    int RecordPreviewChannelTables(CObjectLayer* preview, const CChannelLutSet& tables) override
    {
        CLookupTableStore* store = preview ? preview->GetLookupTables() : nullptr;
        if (!store || tables.GetCount() > LUT_BLOCK_INDICES)
            return 0;
        CLookupTableBlock block;
        std::memset(&block, 0, sizeof block);
        block.m_count = static_cast<std::int16_t>(tables.GetCount());
        if (!store->InternTables(tables, block.m_indices))
            return 0;
        return preview->RecordOperation(OP_APPLY_CHANNEL_TABLES, &block,
                                        static_cast<int>(sizeof block)) ? 1 : 0;
    }

    // ---- the parameter dialog, Selective Color and Channel Options ----
    void RedrawDocumentWindow(CDocumentWindow* window) override
    {
        if (window)
            window->RedrawAll();
    }
    void GetPickerColor(int colorMode, CColor* color) override
    {
        *color = CColor();
        const auto* picker =
            g_app ? static_cast<const CPickerPalette*>(g_app->GetPickerPalette()) : nullptr;
        if (picker)
            picker->GetColor(static_cast<ColorMode>(colorMode), color);
    }

    // ---- the channel operations, Rotate, Fill and Feather ----
    void GetChannelOpsSource(CDocumentWindow* window, int* colorMode, int* channels) override
    {
        *colorMode = 0;
        *channels = 0;
        CComposition* c = window ? window->GetComposition() : nullptr;
        if (!c)
            return;
        *colorMode = c->GetColorMode();
        if (c->CountSelectedObjects() != 1)
            return;
        CTileStateStack* reference = window->GetObjectReferenceTile(c->GetTopSelectedObject());
        *channels = reference ? reference->GetChannelCount(0) : 0;
    }
    void SetChannelsRefreshPending(CDocumentWindow* window) override
    {
        window->SetChannelsRefreshPending(1);
    }
    // Without the palettes, the colours every start begins with: black and white.
    void GetFillColor(int fillMode, int colorMode, const CColorTable* table,
                      CColor* color) override
    {
        const CPaletteSet& palettes = GetPalettes();
        if (fillMode == 0 && palettes.picker)
            palettes.picker->GetColorForMode(static_cast<ColorMode>(colorMode), color, table);
        else if (fillMode != 0 && palettes.tools)
            palettes.tools->GetColorForMode(colorMode, color, table);
        else
            RgbColorForMode(fillMode == 0 ? MakeBlackColor(COLOR_MODE_RGB)
                                          : MakeWhiteColor(COLOR_MODE_RGB),
                            colorMode, table, color);
    }

    // ---- the preference and sensitivity dialogs ----
    // The preferences belong to the application, which outlives every dialog.
    static CApplication* RequireApp()
    {
        if (!g_app)
            ReportMissingService("application");
        return g_app;
    }
    void SetBilinear(int flag) override
    {
        if (CApplication* app = RequireApp())
            app->SetBilinear(flag);
    }
    void SetLockImage(int flag) override
    {
        if (CApplication* app = RequireApp())
            app->SetLockImage(flag);
    }
    void SetAtmFontsOnly(int flag) override
    {
        if (CApplication* app = RequireApp())
            app->SetAtmFontsOnly(flag);
    }
    void SetRulerUnit(int unit) override
    {
        if (CApplication* app = RequireApp())
            app->SetRulerUnit(unit);
    }
    void SetUsePreviewBox(int flag) override
    {
        if (CApplication* app = RequireApp())
            app->SetUsePreviewBox(flag);
    }
    int GetScreenBitsPerPixel() override
    {
        HWND desktop = GetDesktopWindow();
        HDC dc = GetDC(desktop);
        const int bits = dc ? GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) : 0;
        if (dc)
            ReleaseDC(desktop, dc);
        return bits;
    }
    void RecompositeDocumentWindows() override
    {
        for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        {
            auto* window = dynamic_cast<CDocumentWindow*>(w);
            CComposition* composition = window ? window->GetComposition() : nullptr;
            if (!composition)
                continue;
            composition->UpdateCompositeForAllObjects(1);
            window->InvalidateAll();
            window->DrawRulers(window->GetClientArea());
        }
    }
    void SetUndoLevels(int levels) override
    {
        if (CApplication* app = RequireApp())
            app->SetUndoLevels(levels);
    }
    void MarkBrushSetsModified() override
    {
        CApplication* app = RequireApp();
        if (CBrushSetManager* sets = app ? app->GetBrushSetManager() : nullptr)
            sets->SetModified(1);
    }

    // ---- Custom Colors, the Color Index Table and Palette Options ----
    void RedrawAfterColorTableChange(CImageDocument* document) override
    {
        if (CDocumentWindow* window = document ? document->GetView() : nullptr)
        {
            window->RedrawAll();
            window->MarkAllRefreshes(1);
        }
    }
};

CEditorDialogShell g_editorDialogShell;

// The Modify menu's dialogs, every one of which is there.
class CEditorModifyDialogs final : public IModifyDialogs
{
public:
    int HasDialog(int) override { return 1; }

    // ---- the image size model, New Image, Resize Image and the object dialogs ----
    int ShowResizeImageDialog(CImageDocument* document) override
    {
        return ::ShowResizeImageDialog(document);
    }

    void ShowResizeObjectDialog(CDocumentWindow* window, CObjectLayer* object) override
    {
        if (!::ShowResizeObjectDialog(window, object))
            ReportSystemError();
    }

    // ---- Levels ----
    void ShowLevelsDialog(CDocumentWindow* window) override { ::ShowLevelsDialog(window); }

    // ---- the curve editor and Curves ----
    void ShowCurvesDialog(CDocumentWindow* window) override { ::ShowCurvesDialog(window); }

    // ---- the parameter dialog, Selective Color and Channel Options ----
    void ShowSelectiveColorDialog(CDocumentWindow* window) override
    {
        ::ShowSelectiveColorDialog(window);
    }

    // ---- the channel operations, Rotate, Fill and Feather ----
    void ShowChannelOpsDialog(CDocumentWindow* window, int title, int operation) override
    {
        if (!::ShowChannelOpsDialog(window, title, operation))
            ReportSystemError();
    }

    void ShowRotateDialog(CImageDocument* document, CObjectLayer* object) override
    {
        if (!::ShowRotateDialog(document, object))
            ReportSystemError();
    }

    // ---- Custom Colors, the Color Index Table and Palette Options ----
    int ShowPaletteOptionsDialog(int* choice) override
    {
        return ::ShowPaletteOptionsDialog(choice, 0);
    }

    void ShowColorIndexTableDialog(CImageDocument* document) override
    {
        ::ShowColorIndexTableDialog(document);
    }

    // ---- the colour dialogs ----
    void ShowGcrUcrDialog() override { Absent().ShowGcrUcrDialog(); }

private:
    static IModifyDialogs& Absent() { return GetAbsentModifyDialogs(); }
};

CEditorModifyDialogs g_editorModifyDialogs;

// ---- the channel operations, Rotate, Fill and Feather ----
class CEditorFillDialog final : public IFillDialog
{
public:
    void ShowFillDialog(CImageDocument* document) override
    {
        if (!::ShowFillDialog(document))
            ReportSystemError();
    }
};
CEditorFillDialog g_editorFillDialog;

class CEditorFeatherDialog final : public IFeatherDialog
{
public:
    void ShowFeatherDialog() override
    {
        if (!::ShowFeatherDialog())
            ReportSystemError();
    }
};
CEditorFeatherDialog g_editorFeatherDialog;

} // namespace

void InstallEditorDialogServices()
{
    g_editorDialogShellService.Install(&g_editorDialogShell);
    g_modifyDialogsService.Install(&g_editorModifyDialogs);
    g_paletteDialogsService.Install(&GetPaletteDialogAnswers());
    // ---- the image size model, New Image, Resize Image and the object dialogs ----

    // ---- Levels ----

    // ---- the curve editor and Curves ----

    // ---- the parameter dialog, Selective Color and Channel Options ----

    // ---- the channel operations, Rotate, Fill and Feather ----
    g_fillDialogService.Install(&g_editorFillDialog);
    g_featherDialogService.Install(&g_editorFeatherDialog);

    // ---- the preference and sensitivity dialogs ----

    // ---- Custom Colors, the Color Index Table and Palette Options ----
}

void RemoveEditorDialogServices()
{
    // ---- the image size model, New Image, Resize Image and the object dialogs ----

    // ---- Levels ----

    // ---- the curve editor and Curves ----

    // ---- the parameter dialog, Selective Color and Channel Options ----

    // ---- the channel operations, Rotate, Fill and Feather ----
    g_featherDialogService.Remove();
    g_fillDialogService.Remove();

    // ---- the preference and sensitivity dialogs ----

    // ---- Custom Colors, the Color Index Table and Palette Options ----

    g_paletteDialogsService.Remove();
    g_modifyDialogsService.Remove();
    g_editorDialogShellService.Remove();
}
