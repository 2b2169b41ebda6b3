#include "kiln/app/editor_dialog_services.h"

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/size_dialog_services.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/palette_dialog_answers.h"
#include "kiln/document/image_document.h"
#include "kiln/palettes/palette_dialogs.h"
#include "kiln/palettes/preview_box.h"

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

    // ---- the curve editor and Curves ----

    // ---- the parameter dialog, Selective Color and Channel Options ----

    // ---- the channel operations, Rotate, Fill and Feather ----

    // ---- the preference and sensitivity dialogs ----

    // ---- Custom Colors, the Color Index Table and Palette Options ----
};

CEditorDialogShell g_editorDialogShell;

// The Modify menu's dialogs. Each group's entries answer as a dialog that is not there until
// the group's dialogs are built.
class CEditorModifyDialogs final : public IModifyDialogs
{
public:
    int HasDialog(int commandId) override
    {
        switch (commandId)
        {
        // the image size model, New Image, Resize Image and the object dialogs
        case ID_MODIFY_RESIZE_DOCUMENT:
        case ID_MODIFY_RESIZE_OBJECT:
            return 1;

        // Levels
        case ID_MODIFY_LEVELS:
            return Absent().HasDialog(commandId);

        // the curve editor and Curves
        case ID_MODIFY_CURVES:
            return Absent().HasDialog(commandId);

        // the parameter dialog, Selective Color and Channel Options
        case ID_MODIFY_SELECTIVE_COLOR:
            return Absent().HasDialog(commandId);

        // the channel operations, Rotate, Fill and Feather
        case ID_MODIFY_ROTATE_ARBITRARY:
            return Absent().HasDialog(commandId);

        // Custom Colors, the Color Index Table and Palette Options
        case ID_MODIFY_INDEXED:
            return 1;
        case ID_MODIFY_COLOR_INDEX_TABLE:
            return Absent().HasDialog(commandId);

        default:
            if (commandId >= ID_MODIFY_CHANNEL_FIRST && commandId <= ID_MODIFY_CHANNEL_LAST)
                return Absent().HasDialog(commandId);
            return Absent().HasDialog(commandId);
        }
    }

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
    void ShowLevelsDialog(CDocumentWindow* window) override
    {
        Absent().ShowLevelsDialog(window);
    }

    // ---- the curve editor and Curves ----
    void ShowCurvesDialog(CDocumentWindow* window) override
    {
        Absent().ShowCurvesDialog(window);
    }

    // ---- the parameter dialog, Selective Color and Channel Options ----
    void ShowSelectiveColorDialog(CDocumentWindow* window) override
    {
        Absent().ShowSelectiveColorDialog(window);
    }

    // ---- the channel operations, Rotate, Fill and Feather ----
    void ShowChannelOpsDialog(CDocumentWindow* window, int title, int operation) override
    {
        Absent().ShowChannelOpsDialog(window, title, operation);
    }

    void ShowRotateDialog(CImageDocument* document, CObjectLayer* object) override
    {
        Absent().ShowRotateDialog(document, object);
    }

    // ---- Custom Colors, the Color Index Table and Palette Options ----
    int ShowPaletteOptionsDialog(int* choice) override
    {
        return ::ShowPaletteOptionsDialog(choice, 0);
    }

    void ShowColorIndexTableDialog(CImageDocument* document) override
    {
        Absent().ShowColorIndexTableDialog(document);
    }

    // ---- the colour dialogs ----
    void ShowGcrUcrDialog() override { Absent().ShowGcrUcrDialog(); }

private:
    static IModifyDialogs& Absent() { return GetAbsentModifyDialogs(); }
};

CEditorModifyDialogs g_editorModifyDialogs;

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

    // ---- the preference and sensitivity dialogs ----

    // ---- Custom Colors, the Color Index Table and Palette Options ----

    g_paletteDialogsService.Remove();
    g_modifyDialogsService.Remove();
    g_editorDialogShellService.Remove();
}
