#include "fuzz/support/kiln_document_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "kiln/resources/string_ids.h"

#include "kiln/app/composition_root.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/pxd_file.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {
namespace {

class CQuietProgress final : public IProgress
{
public:
    int Begin(const char*, int, int) override { return 1; }
    void Step() override {}
    void End() override {}
    int PollCancel() override { return 0; }
};

class CNoBusyCursor final : public IBusyCursor
{
public:
    void BeginBusy() override {}
    void EndBusy() override {}
};

class CNoFileChanges final : public IFileChangeListener
{
public:
    void OnFileChanged() override {}
};

class CNoErrorDialog final : public ISystemErrorDialog
{
public:
    int Run() override { return 0; }
};

class CNoMemoryClient final : public ITileMemoryClient
{
public:
    void OnTileMemoryChanged() override {}
    void UpdateSwapSpaceDisplay() override {}
    int IsSwapCheckOn() override { return 0; }
    long GetOpenDocumentTiles() override { return 0; }
};

class CNoTool final : public ICurrentTool
{
public:
    int GetCurrentTool() override { return -1; }
};

class CFakeApplication final : public IDocumentApplication
{
public:
    CBrushNib* MakeBrushNib(int) override { return reinterpret_cast<CBrushNib*>(&m_byte); }
    int MakesBrushNibs() override { return 1; }
    void DeleteBrushNib(CBrushNib*) override {}
    int GetBilinear() override { return 0; }
    int GetObjectSelection() override { return 1; }
    int GetUndoLevels() override { return 1; }
    char m_byte = 0;
};

class CNoThumbnailRecords final : public IThumbnailRecords
{
public:
    int WriteThumbnail(CThumbnail*, int) override { return 0; }
    CThumbnail* ReadThumbnail(int) override { return nullptr; }
};

class CNoSourceFiles final : public IPxdSourceFiles
{
public:
    int RelinkPxdSources(CPxdRecord*, const char*) override { return 0; }
    CObjectLayer* OpenImageFileAsObject(const char*, int, int, int, int) override
    {
        return nullptr;
    }
};

// Brushes cannot be read here: a brush table that holds one fails its read.
class CNoBrushes final : public IBrushEngine
{
public:
    CBrushNib* MakeNib(const CBrushDescriptor*, int) override { return nullptr; }
    void DeleteNib(CBrushNib*) override {}
    int BuildDabCaches(CBrushNib*) override { return 0; }
    void ReleaseDabCaches(CBrushNib*) override {}
    CBrushDescriptor* GetDescriptor(CBrushNib*) override { return nullptr; }
    int DescriptorsEqual(const CBrushDescriptor*, const CBrushDescriptor*) override { return 0; }
    void PremultiplyTransform(CBrushDescriptor*, const CMatrix2x2&) override {}
    long DabCacheTiles(CBrushNib*) override { return 0; }
    CBrushDescriptor* NewDescriptor() override { return nullptr; }
    void DeleteDescriptor(CBrushDescriptor*) override {}
    int ReadDescriptor(CBrushDescriptor*, int) override { return 0; }
    int WriteDescriptor(const CBrushDescriptor*, int) override { return 0; }
};

CTileMemory* g_tiles = nullptr;
COperationRegistry* g_registry = nullptr;
CCompoundOperationTable* g_compounds = nullptr;

// Everything the start made is given back at exit, so that the leak check sees only the
// inputs' work.
void StopEngine()
{
    SetOperationRegistry(nullptr);
    SetCompoundTable(nullptr);
    delete g_registry;
    delete g_compounds;
    ClearOperationFactories();
    ReleaseLevelGlobals();
    g_tiles->Shutdown();
    FreeUnitColorLists();
    g_tiles->FreeProductTable();
    delete g_tiles;
    g_tiles = nullptr;
    RemoveServices();
}

void Require(int ok, const char* what)
{
    if (!ok)
    {
        std::fprintf(stderr, "fuzz engine: %s failed\n", what);
        std::abort();
    }
}

}  // namespace

void StartKilnDocumentEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    static CQuietProgress progress;
    static CNoBusyCursor busy;
    static CNoFileChanges files;
    static CNoErrorDialog errors;
    static CNoMemoryClient memory;
    static CNoTool tool;
    static CFakeApplication nibs;
    static CNoThumbnailRecords thumbnails;
    static CNoSourceFiles sources;
    static CNoBrushes brushes;
    InstallServices();
    g_progressService.Install(&progress);
    g_busyCursorService.Install(&busy);
    g_fileChangeService.Install(&files);
    g_systemErrorDialogService.Install(&errors);
    g_tileMemoryClientService.Install(&memory);
    g_currentToolService.Install(&tool);
    g_documentApplicationService.Install(&nibs);
    g_thumbnailRecordsService.Install(&thumbnails);
    g_pxdSourceFilesService.Install(&sources);
    g_brushEngineService.Install(&brushes);

    const std::string swap = ScratchFolder() + "/Kiln.swp";
    g_tiles = new CTileMemory;
    Require(g_tiles->BuildProductTable(), "product table");
    Require(BuildUnitColorLists(), "unit colours");
    Require(g_tiles->Init(16384, swap.c_str(), swap.c_str()), "tile memory");
    Require(InitLevelGlobals(), "level globals");
    Require(RegisterToneAndMaskOperations(), "operations");
    g_registry = new COperationRegistry;
    Require(g_registry->FillBuiltins(), "registry");
    SetOperationRegistry(g_registry);
    g_compounds = new CCompoundOperationTable;
    Require(g_compounds->FillBuiltins(), "compound table");
    SetCompoundTable(g_compounds);
    std::atexit(StopEngine);
    // The readers' refusals show message boxes; the first one sets up the font engine's caches,
    // which live as long as the process and must not count against the first input.
    ShowErrorBox(IDS_CANNOT_READ_FILE);
}

}  // namespace fuzz
