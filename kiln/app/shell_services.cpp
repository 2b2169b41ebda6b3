#include "kiln/app/shell_services.h"

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/window_procs.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/palettes/tool_options_palette.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/ui/meter_window.h"
#include "kiln/ui/ui_shell.h"

#include <cstring>

namespace
{

class CShellServices final : public IBusyCursor,
                             public IFrameWindow,
                             public ISystemErrorDialog,
                             public ITileMemoryClient,
                             public IFileChangeListener,
                             public ICurrentTool,
                             public IUiShell,
                             public IColorDialogShell
{
public:
    void BeginBusy() override { PushBusyCursor(); }
    void EndBusy() override { PopBusyCursor(); }
    HWND GetFrameWindow() override { return Shell().m_frame; }
    int Run() override
    {
        // An operation that failed because the swap could not grow is the swap's to explain.
        if (ReportSwapShortfall())
            return 0;
        ShowSystemErrorDialog();
        return 0;
    }
    void OnTileMemoryChanged() override
    {
        if (g_app)
            g_app->OnTileMemoryChanged();
    }
    void UpdateSwapSpaceDisplay() override
    {
        if (g_app)
            g_app->ShowSwapCapacity();
    }
    int IsSwapCheckOn() override { return g_app ? g_app->GetSwapCheck() : 0; }
    long GetOpenDocumentTiles() override { return g_app ? g_app->GetDocumentsMemorySize() : 0; }
    void OnFileChanged() override
    {
        if (g_app)
            g_app->UpdateSwapDisplay();
    }
    int GetCurrentTool() override { return g_app ? g_app->GetCurrentTool() : TOOL_SELECT; }
    // The point pickers of the colour and tone dialogs make the Eyedropper current and take
    // its samples while they are open.
    void SetCurrentTool(int tool) override
    {
        if (g_app)
            g_app->SetCurrentTool(tool);
    }
    ColorPickCallback GetColorPickCallback() override
    {
        return g_app ? g_app->GetColorSampleHook() : nullptr;
    }
    void SetColorPickCallback(ColorPickCallback callback) override
    {
        if (g_app)
            g_app->SetColorSampleHook(callback);
    }

    bool IsFullScreen() override { return g_app && g_app->GetFullScreenState().m_on != 0; }
    HWND GetActiveDocumentWindow() override
    {
        return Shell().m_mdiClient ? GetWindow(Shell().m_mdiClient, GW_CHILD) : nullptr;
    }
    void RefreshMenus() override
    {
        if (g_app)
            g_app->RefreshMenus();
    }
    // For Info, the status bar, the Ribbon and Preview:
    int GetStatusBarHeight() override
    {
        CStatusBarPalette* bar = GetPalettes().statusBar;
        return bar ? bar->GetFrameRect().Height() : 0;
    }
    void ShowHelpText(const char* text) override
    {
        CStatusBarPalette* bar = GetPalettes().statusBar;
        if (!bar)
            return;
        if (text && *text)
            bar->SetMessage(text, false);
        else
            bar->ShowReady();
    }
    // The readout belongs to the image under the pointer; over a palette there is none.
    void OnPointerOverPalette() override
    {
        if (CInfoPalette* info = GetPalettes().info)
            if (info->AreFieldsShown())
                info->ShowFields(false);
    }

    // The double-clicked tool button's first click made its tool current.
    void ShowToolPalettes() override
    {
        if (g_app)
            g_app->ShowToolPalettes(g_app->GetCurrentTool());
    }
    bool GetPickerColor(int colorMode, CColor* color) override
    {
        CPickerPalette* picker = GetPalettes().picker;
        if (!picker || !color)
            return false;
        picker->GetColor(colorMode, color);
        return true;
    }
    void SetPickerColor(int colorMode, const CColor& color) override
    {
        if (CPickerPalette* picker = GetPalettes().picker)
        {
            picker->SetColor(colorMode, color);
            picker->RedrawPlane();
        }
    }
    void ShowPickerPalette() override
    {
        if (CPickerPalette* picker = GetPalettes().picker)
            picker->ShowAsFrontTab();
    }
    // The Tool Options palette shows its current tool's page with that page's child windows.
    bool ShowToolOptionsPage(CPane* pane) override
    {
        CToolOptionsPalette* options = GetPalettes().toolOptions;
        if (!options || pane != options)
            return false;
        options->SelectToolPage(g_app ? g_app->GetCurrentTool() : TOOL_SELECT, 1);
        return true;
    }
    HWND GetSplashWindow() override { return Shell().m_startupWindow; }
    HWND GetModelessDialog() override { return GetAppModelessDialog(); }
    void ForgetModelessDialog() override
    {
        if (g_app)
            g_app->SetModelessDialog(nullptr, nullptr);
    }

    bool ChooseFileOfType(int fileType, int save, char* path, int size) override
    {
        if (!path || size <= 0)
            return false;
        // The dialogs fill a buffer of their own size; the caller's may be smaller.
        char chosen[256] = "";
        std::strncpy(chosen, path, sizeof(chosen) - 1);
        int type = fileType;
        int ok = save ? ShowSaveAsDialogForType(chosen, fileType)
                      : ShowLoadFileDialog(chosen, &type, 0);
        std::size_t length = std::strlen(chosen);
        if (!ok || type != fileType || !chosen[0] || length >= static_cast<std::size_t>(size))
            return false;
        std::memcpy(path, chosen, length + 1);
        return true;
    }
};

CShellServices g_shellServices;

} // namespace

void InstallShellServices()
{
    CShellServices* s = &g_shellServices;
    g_busyCursorService.Install(s);
    g_frameWindowService.Install(s);
    g_systemErrorDialogService.Install(s);
    g_tileMemoryClientService.Install(s);
    g_fileChangeService.Install(s);
    g_currentToolService.Install(s);
    g_uiShellService.Install(s);
    // The colour dialogs' questions have their no-document answers until documents have
    // windows.
    g_colorDialogShellService.Install(s);
}

void RemoveShellServices()
{
    g_colorDialogShellService.Remove();
    g_uiShellService.Remove();
    g_currentToolService.Remove();
    g_fileChangeService.Remove();
    g_tileMemoryClientService.Remove();
    g_systemErrorDialogService.Remove();
    g_frameWindowService.Remove();
    g_busyCursorService.Remove();
}

