#include "kiln/app/batch_services.h"

#include "kiln/app/composition_root.h"
#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/ui/ui_shell.h"

namespace
{

class CBatchServices final : public IProgress,
                             public IFileChangeListener,
                             public ITileMemoryClient,
                             public ISplashStatus,
                             public ICurrentTool
{
public:
    int Begin(const char*, int, int) override { return 1; }
    void Step() override {}
    void End() override {}
    int PollCancel() override { return 0; }
    void OnFileChanged() override {}
    void OnTileMemoryChanged() override {}
    void UpdateSwapSpaceDisplay() override {}
    int IsSwapCheckOn() override { return 1; }
    long GetOpenDocumentTiles() override { return 0; }
    void ShowSplashStatus(unsigned) override {}
    int GetCurrentTool() override { return -1; }
};

} // namespace

void InstallBatchServices()
{
    static CBatchServices services;
    InstallServices();
    g_progressService.Install(&services);
    g_fileChangeService.Install(&services);
    g_tileMemoryClientService.Install(&services);
    g_splashStatusService.Install(&services);
    g_currentToolService.Install(&services);
    g_uiShellService.Install(&GetNoUiShell());
    g_colorDialogShellService.Install(&GetNoDocumentColorDialogShell());
}
