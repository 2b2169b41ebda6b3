// The composition root: what it installs, what is left for later subsystems, the engine started
// and stopped through it with no service missing, and the error of a service left out.
#include "kiln/app/composition_root.h"
#include "kiln/app/batch_services.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/name_dialog.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/ui/ui_shell.h"
#include "kiln/foundation/color_values.h"
#include "kiln/app/document_shell.h"
#include "kiln/app/format_services.h"
#include "kiln/document/image_document.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/pxd_file.h"
#include "kiln/document/outline_source.h"

#include "kiln/paint/stroke_palettes.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/tools/tool_options.h"
#include "kiln/app/tool_options_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kiln/document/compositing.h"
#include "kiln/document/image_document.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/formats/relink_sources.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/testing/engine_services.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tools/text_raster.h"
#include "kiln/ui/meter_window.h"
#include "kiln/document/document_modes.h"
#include "kiln/palettes/swatches_palette.h"

namespace
{

namespace fs = std::filesystem;

// The services whose subsystems are not built yet: what the root leaves out.
const std::vector<std::string> LATER_SERVICES = {};
// The application shell's own, installed with the rest.
const std::vector<std::string> SHELL_SERVICES = {
    "busy cursor",          "colour dialog shell", "current tool",       "file change listener",
    "frame window",         "system error dialog", "tile memory client", "ui shell",
};

class CompositionRootTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        StopEngine();
        kiln_test::InstallTestServices();
    }

    // Contrast.tbl where the program's resource folder would be, beside this test program.
    static void PlaceResourceFolder()
    {
        fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
        fs::path brushes = program / "Resource" / "brushes";
        fs::create_directories(brushes);
        fs::copy_file(fs::path(PROJECT_BINARY_ROOT) / "kiln/Resource/brushes/Contrast.tbl",
                      brushes / "Contrast.tbl", fs::copy_options::overwrite_existing);
    }
    static std::string SwapPath(const char* name)
    {
        const char* temp = std::getenv("TMPDIR");
        return std::string(temp && *temp ? temp : "/tmp") + "/" + name;
    }
};

TEST_F(CompositionRootTest, InstallsWhatExistsAndLeavesOnlyTheLaterSubsystems)
{
    kiln_test::RemoveTestServices();
    InstallServices();
    EXPECT_EQ(g_progressService.Get(), &GetNestedProgress());
    EXPECT_EQ(g_progressMeterService.Get(), &GetMeterWindowMeter());
    EXPECT_EQ(g_memoryReclaimerService.Get(), &GetTileMemoryReclaimer());
    EXPECT_EQ(g_levelFillService.Get(), &GetCompositingLevelFill());
    EXPECT_EQ(g_outlineSourceService.Get(), &GetDocumentOutlineSource());
    EXPECT_EQ(g_levelFileSourceService.Get(), &GetLrgLevelFileSource());
    EXPECT_EQ(g_renderedRowReleaseService.Get(), &GetRenderedRowRelease());
    EXPECT_EQ(g_sourceFileQuestionService.Get(), &GetFileDialogSourceQuestion());
    EXPECT_EQ(g_pxdSourceFilesService.Get(), &GetFormatsPxdSourceFiles());
    EXPECT_EQ(g_kilnModeFilesService.Get(), &GetFormatsKilnModeFiles());
    EXPECT_EQ(g_documentShellService.Get(), &GetApplicationDocumentShell());
    EXPECT_EQ(g_toolOptionsService.Get(), &GetPaletteToolOptions());
    EXPECT_EQ(g_strokePalettesService.Get(), &GetToolsPaletteStrokeColors());
    EXPECT_EQ(g_textRasterizerService.Get(), &GetTextRasterizer());
    EXPECT_EQ(g_swatchesColorsService.Get(), &GetSwatchesColors());
    EXPECT_EQ(g_nameEntryService.Get(), &GetNameDialog());
    EXPECT_EQ(ListMissingServices(), LATER_SERVICES);
    EXPECT_EQ(ListLaterServices(), LATER_SERVICES);

    RemoveServices();
    std::vector<std::string> all = LATER_SERVICES;
    for (const char* name : {"application load flag", "brush engine", "brush footprints",
                             "brush set host", "brush style kernels", "crop options question",
                             "current gradient", "dab stroke shell", "document application",
                             "document save dialogs", "document shell", "document windows",
                             "editor dialog shell", "feather dialog", "fill dialog",
                             "filter registry", "immediate exit", "kiln mode files", "level fill",
                             "level file source", "memory reclaimer", "modify dialogs",
                             "object file dialog", "outline source", "palette application",
                             "palette dialogs", "plug-in host",
                             "progress", "progress meter",
                             "pxd source files", "rendered row release", "source file question",
                             "splash status", "selection shell", "stroke brushes",
                             "stroke dab renderer", "stroke palettes", "swatches colours",
                             "text rasterizer",
                             "thumbnail records", "thumbnails", "tool options"})
        all.emplace_back(name);
    all.emplace_back("name entry");
    all.insert(all.end(), SHELL_SERVICES.begin(), SHELL_SERVICES.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(ListMissingServices(), all) << "shut-down takes out everything it put in";
}

TEST_F(CompositionRootTest, EngineStartsAndStopsWithNoServiceMissing)
{
    PlaceResourceFolder();
    // The test set-up stands in for the shell's services; what is left, the services of the
    // later subsystems, only work this start does not do asks for (else it would stop here).
    const std::vector<std::string> leftOut = {};
    EXPECT_EQ(ListMissingServices(), leftOut);
    std::string primary = SwapPath("primary.swp");
    std::string secondary = SwapPath("secondary.swp");
    ASSERT_EQ(CTileMemory::Current(), nullptr);
    ASSERT_EQ(StartEngine(8192, primary.c_str(), secondary.c_str()), 1);
    EXPECT_TRUE(IsEngineRunning());
    ASSERT_NE(CTileMemory::Current(), nullptr) << "the start makes the tile memory";
    EXPECT_TRUE(CTileMemory::Current()->IsRunning());
    EXPECT_NE(CTileMemory::Current()->GetProductTable(), nullptr);
    ASSERT_NE(GetOperationRegistry(), nullptr);
    EXPECT_TRUE(GetOperationRegistry()->Contains(OP_CHANNEL_INVERT))
        << "the kernels' operations are registered before the registry is filled";
    EXPECT_TRUE(GetOperationRegistry()->Contains(OP_INVERT));
    EXPECT_NE(GetCompoundTable(), nullptr);
    EXPECT_NE(GetOpenFileRegistry(), nullptr);
    EXPECT_EQ(StartEngine(8192, primary.c_str(), secondary.c_str()), 1) << "a second start is none";

    StopEngine();
    EXPECT_FALSE(IsEngineRunning());
    EXPECT_EQ(CTileMemory::Current(), nullptr) << "the stop deletes it";
    EXPECT_EQ(GetOperationRegistry(), nullptr);
    EXPECT_EQ(GetCompoundTable(), nullptr);
    EXPECT_EQ(GetOpenFileRegistry(), nullptr);
    EXPECT_EQ(GetOperationFactory(OP_INVERT), nullptr);
    StopEngine(); // nothing left to stop
}

TEST_F(CompositionRootTest, AFailedStartStopsWhatHadStarted)
{
    // A swap folder that does not exist: the start fails at the tile memory, after the product
    // table and the gamma tables, and takes back what it made.
    int liveBlocks = g_liveBlocks;
    int liveHandles = g_liveGlobalHandles;
    std::string missing = SwapPath("no/such/folder/Kiln.swp");
    EXPECT_EQ(StartEngine(8192, missing.c_str(), missing.c_str()), 0);
    EXPECT_FALSE(IsEngineRunning());
    EXPECT_EQ(CTileMemory::Current(), nullptr);
    EXPECT_EQ(GetOperationRegistry(), nullptr);
    EXPECT_EQ(GetOpenFileRegistry(), nullptr);
    EXPECT_EQ(GetTileMemoryReclaimer().ReleaseForAllocation(), 0) << "the tile memory is down";
    EXPECT_EQ(g_liveBlocks, liveBlocks);
    EXPECT_EQ(g_liveGlobalHandles, liveHandles) << "the product table went again";
}

using CompositionRootDeathTest = CompositionRootTest;

TEST_F(CompositionRootDeathTest, AServiceLeftOutIsAClearInternalError)
{
#ifdef NDEBUG
    GTEST_SKIP() << "a missing service stops only a debug build; an optimised one shows a message";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            g_progressService.Remove();
            StepProgress();
        },
        "the service progress is not installed");
    EXPECT_DEATH(
        {
            g_systemErrorDialogService.Remove();
            ReportSystemError();
        },
        "the service system error dialog is not installed");
}

TEST_F(CompositionRootDeathTest, AnEmptyShellSlotIsAClearInternalError)
{
#ifdef NDEBUG
    GTEST_SKIP() << "a missing service stops only a debug build; an optimised one shows a message";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            g_uiShellService.Remove();
            GetUiShell()->RefreshMenus();
        },
        "the service ui shell is not installed");
    EXPECT_DEATH(
        {
            g_colorDialogShellService.Remove();
            GetColorDialogShell()->RedrawActiveDocument();
        },
        "the service colour dialog shell is not installed");
}

TEST_F(CompositionRootTest, ProgramsWithoutAUserInterfaceInstallTheNoShellAnswers)
{
    kiln_test::RemoveTestServices();
    InstallBatchServices();
    EXPECT_EQ(g_uiShellService.Get(), &GetNoUiShell());
    EXPECT_EQ(g_colorDialogShellService.Get(), &GetNoDocumentColorDialogShell());
    IUiShell* shell = GetUiShell();
    EXPECT_FALSE(shell->IsFullScreen());
    EXPECT_EQ(shell->GetStatusBarHeight(), 0);
    CColor color;
    EXPECT_FALSE(shell->GetPickerColor(0, &color));
    char path[64] = "";
    EXPECT_FALSE(GetColorDialogShell()->ChooseFileOfType(0, 0, path, sizeof path));
    EXPECT_FALSE(GetColorDialogShell()->IsActiveDocumentCmyk());
}

} // namespace
