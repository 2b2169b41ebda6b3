#include "kiln/app/shell_services.h"

#include <cstdio>
#include <string>

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/window_procs.h"
#include "kiln/color/separation_tables.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/ui/meter_window.h"
#include "kiln/ui/ui_shell.h"

namespace
{

std::string g_splashText;

// The status line along the bottom of the 504 x 312 front screen.
constexpr RECT SPLASH_STATUS_RECT = {12, 200, 492, 216};

class CShellServices final : public IBusyCursor,
                             public IMeterOwner,
                             public ISystemErrorDialog,
                             public ISplashStatus,
                             public ITileMemoryClient,
                             public IFileChangeListener,
                             public ICurrentTool,
                             public IUiShell
{
public:
    void BeginBusy() override { PushBusyCursor(); }
    void EndBusy() override { PopBusyCursor(); }
    HWND GetMeterOwner() override { return g_frameWindow; }
    int Run() override
    {
        ShowSystemErrorDialog();
        return 0;
    }
    void ShowSplashStatus(unsigned stringId) override { ::ShowSplashStatus(stringId); }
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

    bool IsFullScreen() override { return g_fullScreen != 0; }
    HWND GetFrameWindow() override { return g_frameWindow; }
    HWND GetActiveDocumentWindow() override
    {
        return g_mdiClient ? GetWindow(g_mdiClient, GW_CHILD) : nullptr;
    }
    void RefreshMenus() override
    {
        if (g_app)
            g_app->RefreshMenus();
    }
    HWND GetSplashWindow() override { return g_startupWindow; }
    HWND GetModelessDialog() override { return g_modelessDialog; }
    void ForgetModelessDialog() override
    {
        g_modelessDialog = nullptr;
        g_modelessDialogProc = nullptr;
    }
};

CShellServices g_shellServices;

} // namespace

void InstallShellServices()
{
    CShellServices* s = &g_shellServices;
    g_busyCursorService.Install(s);
    g_meterOwnerService.Install(s);
    g_systemErrorDialogService.Install(s);
    g_splashStatusService.Install(s);
    g_tileMemoryClientService.Install(s);
    g_fileChangeService.Install(s);
    g_currentToolService.Install(s);
    InstallUiShell(s);
}

void RemoveShellServices()
{
    InstallUiShell(nullptr);
    g_currentToolService.Remove();
    g_fileChangeService.Remove();
    g_tileMemoryClientService.Remove();
    g_splashStatusService.Remove();
    g_systemErrorDialogService.Remove();
    g_meterOwnerService.Remove();
    g_busyCursorService.Remove();
}

void ShowSplashStatus(UINT stringId)
{
    char text[256] = "";
    LoadResString(stringId, text, sizeof(text));
    g_splashText = std::string(text) + "...";
    if (!g_startupWindow)
        return;
    HDC dc = GetDC(g_startupWindow);
    DrawSplashStatus(dc);
    ReleaseDC(g_startupWindow, dc);
}

const char* GetSplashStatusText()
{
    return g_splashText.c_str();
}

void DrawSplashStatus(HDC dc)
{
    RECT r = SPLASH_STATUS_RECT;
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawTextA(dc, g_splashText.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}
