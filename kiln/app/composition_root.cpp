#include "kiln/app/composition_root.h"
#include "kiln/app/palette_application.h"

#include "kiln/app/format_services.h"

#include "kiln/app/dab_stroke_shell.h"
#include "kiln/app/document_window.h"
#include "kiln/app/editor_dialog_services.h"
#include "kiln/app/plugin_host_services.h"

#include <algorithm>

#include "kiln/app/application.h"
#include "kiln/app/brush_services.h"
#include "kiln/app/document_shell.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/window_procs.h"
#include "kiln/app/select_menu.h"
#include "kiln/app/shell_services.h"
#include "kiln/app/stroke_brushes.h"
#include "kiln/app/tool_options_services.h"
#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/crop_options_dialog.h"
#include "kiln/dialogs/name_dialog.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/compositing.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_modes.h"
#include "kiln/document/document_output.h"
#include "kiln/document/document_save.h"
#include "kiln/document/image_document.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/object_strokes.h"
#include "kiln/document/object_transform.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/outline_source.h"
#include "kiln/document/pxd_file.h"
#include "kiln/document/selection_shell.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/formats/relink_sources.h"
#include "kiln/formats/save_image_dialog.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/nib_services.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/paint/gradient_set.h"
#include "kiln/paint/texture_set.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/paint/style_kernels.h"
#include "kiln/palettes/swatches_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/tools/tool_options.h"
#include "kiln/tools/text_raster.h"
#include "kiln/plugins/plugin_filter_operation.h"
#include "kiln/tiles/tile_startup.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/meter_window.h"
#include "kiln/ui/ui_services.h"
#include "kiln/ui/ui_shell.h"

namespace
{

struct CEngine
{
    bool m_running = false;
    // Made first and deleted last: the product table, the display gamma, the memory manager,
    // the contrast tables and the level globals are its parts.
    CTileMemory* m_tiles = nullptr;
    bool m_productTable = false;
    bool m_tileMemory = false;
    bool m_contrastTables = false;
    bool m_levelGlobals = false;
    bool m_dabScratchTiles = false;
    bool m_thumbnailBuffer = false;
    bool m_patternTile = false;
    COpenFileRegistry* m_openFiles = nullptr;
};

CEngine g_engine;

// The services whose implementations come with later subsystems; each one's start-up installs
// it here. Until then a step that needs one stops with the missing-service error.
// None is left.
const std::vector<CServiceSlotBase*> LATER_SERVICES;

void StopStartedParts()
{
    CEngine& e = g_engine;
    SetOpenFileRegistry(nullptr);
    delete e.m_openFiles;
    StopOperationTables();
    if (e.m_levelGlobals)
        ReleaseLevelGlobals();
    if (e.m_dabScratchTiles)
        FreeDabScratchTiles();
    if (e.m_patternTile)
        StopPatternTile();
    if (e.m_thumbnailBuffer)
        FreeThumbnailBuffer();
    if (e.m_tileMemory)
        ShutdownTileMemory();
    if (e.m_contrastTables)
        SaveSelectionColorAndFreeTables();
    if (e.m_productTable)
        FreeProductTable();
    delete e.m_tiles;
    e = CEngine();
}

} // namespace

namespace
{

// The application's load flag, which the Save Image dialog hands to the writers.
class CApplicationLoadFlag final : public ILoadFlagSource
{
public:
    int GetLoadFlag() override { return g_app ? g_app->GetLoadFlag() : 0; }
};
CApplicationLoadFlag g_applicationLoadFlag;

} // namespace

void InstallServices()
{
    g_loadFlagService.Install(&g_applicationLoadFlag);
    g_brushSetHostService.Install(&GetApplicationBrushSetHost());
    g_progressService.Install(&GetNestedProgress());
    g_progressMeterService.Install(&GetMeterWindowMeter());
    g_memoryReclaimerService.Install(&GetTileMemoryReclaimer());
    g_levelFillService.Install(&GetCompositingLevelFill());
    g_outlineSourceService.Install(&GetDocumentOutlineSource());
    g_levelFileSourceService.Install(&GetLrgLevelFileSource());
    g_renderedRowReleaseService.Install(&GetRenderedRowRelease());
    g_splashStatusService.Install(&GetSplashStatusLine());
    g_sourceFileQuestionService.Install(&GetFileDialogSourceQuestion());
    InstallShellServices();
    g_documentWindowsService.Install(GetDocumentWindowsImplementation());
    g_pxdSourceFilesService.Install(&GetFormatsPxdSourceFiles());
    g_kilnModeFilesService.Install(&GetFormatsKilnModeFiles());
    g_documentFileFormatsService.Install(&GetFormatsDocumentFiles());
    g_documentSaveDialogsService.Install(&GetFormatsDocumentSaveDialogs());
    g_objectFileDialogService.Install(&GetFormatsObjectFileDialog());
    g_cropOptionsService.Install(&GetCropOptionsDialog());
    g_documentShellService.Install(&GetApplicationDocumentShell());
    g_documentApplicationService.Install(&GetApplicationDocumentPreferences());
    g_selectionShellService.Install(&GetApplicationSelectionShell());
    InstallEditorDialogServices();
    InstallPlugInHostServices();
    g_immediateExitService.Install(&GetProcessImmediateExit());
    g_dabStrokeShellService.Install(&GetApplicationDabStrokeShell());
    g_strokeBrushesService.Install(&GetApplicationStrokeBrushes());
    g_brushEngineService.Install(&GetNibBrushEngine());
    g_brushFootprintService.Install(&GetNibFootprints());
    g_strokeDabRendererService.Install(&GetNibDabRenderer());
    g_brushStyleKernelsService.Install(GetBrushStyleKernels());
    InstallThumbnailServices();
    InstallGradientServices();
    g_textRasterizerService.Install(&GetTextRasterizer());
    InstallPaletteApplication();
    // What the layers below ask of the palettes; each answer finds its palette in the set the
    // start makes, and gives the stored or start values until then.
    g_strokePalettesService.Install(&GetToolsPaletteStrokeColors());
    InstallToolOptionsServices();
    g_swatchesColorsService.Install(&GetSwatchesColors());
    g_nameEntryService.Install(&GetNameDialog());
}

void RemoveServices()
{
    g_swatchesColorsService.Remove();
    RemoveToolOptionsServices();
    g_nameEntryService.Remove();
    RemovePaletteApplication();
    g_textRasterizerService.Remove();
    g_strokePalettesService.Remove();
    g_toolOptionsService.Remove();
    g_dabStrokeShellService.Remove();
    RemoveGradientServices();
    RemoveThumbnailServices();
    g_strokeBrushesService.Remove();
    g_strokeDabRendererService.Remove();
    g_brushFootprintService.Remove();
    g_brushEngineService.Remove();
    g_brushStyleKernelsService.Remove();
    g_selectionShellService.Remove();
    RemovePlugInHostServices();
    RemoveEditorDialogServices();
    g_immediateExitService.Remove();
    g_loadFlagService.Remove();
    g_documentSaveDialogsService.Remove();
    g_objectFileDialogService.Remove();
    g_cropOptionsService.Remove();
    g_documentApplicationService.Remove();
    g_documentShellService.Remove();
    g_kilnModeFilesService.Remove();
    g_pxdSourceFilesService.Remove();
    g_documentWindowsService.Remove();
    RemoveShellServices();
    g_sourceFileQuestionService.Remove();
    g_splashStatusService.Remove();
    g_renderedRowReleaseService.Remove();
    g_levelFileSourceService.Remove();
    g_outlineSourceService.Remove();
    g_levelFillService.Remove();
    g_memoryReclaimerService.Remove();
    g_progressMeterService.Remove();
    g_progressService.Remove();
    g_brushSetHostService.Remove();
}

std::vector<std::string> ListLaterServices()
{
    std::vector<std::string> names;
    for (const CServiceSlotBase* slot : LATER_SERVICES)
        names.emplace_back(slot->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListMissingServices()
{
    std::vector<std::string> missing;
    for (const CServiceSlotBase* slot = CServiceSlotBase::First(); slot; slot = slot->Next())
        if (!slot->IsInstalled())
            missing.emplace_back(slot->GetName());
    std::sort(missing.begin(), missing.end());
    return missing;
}

int StartEngine(long budgetKB, const char* primarySwapPath, const char* secondarySwapPath)
{
    CEngine& e = g_engine;
    if (e.m_running)
        return 1;
    e.m_tiles = new CTileMemory;
    bool ok = e.m_tiles && (e.m_productTable = BuildProductTable() != 0);
    if (ok)
    {
        StartDisplayGamma();
        ok = e.m_tileMemory = StartTileMemory(budgetKB, primarySwapPath, secondarySwapPath) != 0;
    }
    ok = ok && (e.m_contrastTables = StartContrastTables() != 0);
    ok = ok && (e.m_levelGlobals = InitLevelGlobals() != 0);
    if (ok)
        BuildFalloffTable();
    ok = ok && (e.m_dabScratchTiles = CreateDabScratchTiles() != 0);
    ok = ok && (e.m_thumbnailBuffer = AllocThumbnailBuffer() != 0);
    ok = ok && (e.m_patternTile = StartPatternTile() != 0);
    ok = ok && RegisterToneAndMaskOperations() && RegisterFilterOperations();
    ok = ok && RegisterStrokeOperations();
    ok = ok && RegisterPlugInFilterOperation();
    ok = ok && StartOperationTables();
    ok = ok && (e.m_openFiles = new COpenFileRegistry);
    if (!ok)
    {
        StopStartedParts();
        return 0;
    }
    SetOpenFileRegistry(e.m_openFiles);
    e.m_running = true;
    return 1;
}

void StopEngine()
{
    if (g_engine.m_running)
        StopStartedParts();
}

bool IsEngineRunning()
{
    return g_engine.m_running;
}
