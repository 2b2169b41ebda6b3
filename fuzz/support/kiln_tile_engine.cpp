#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"

#include "kiln/app/batch_services.h"

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdlib>
#include <string>

namespace fuzz {
namespace {

CTileMemory* g_tiles = nullptr;

void StopTileEngine()
{
    ReleaseLevelGlobals();
    g_tiles->Shutdown();
    FreeUnitColorLists();
    g_tiles->FreeProductTable();
    delete g_tiles;
    g_tiles = nullptr;
}

}  // namespace

void StartTileEngine()
{
    if (g_tiles)
        return;
    InstallBatchServices();
    std::string swap = ScratchFolder() + "/Kiln.swp";
    // 256 blocks beside the work tiles: big inputs spill to the swap file as real ones do.
    g_tiles = new CTileMemory;
    if (!g_tiles->BuildProductTable() || !BuildUnitColorLists() ||
        !g_tiles->Init((256 + 8) * 16, swap.c_str(), swap.c_str()) || !InitLevelGlobals())
        std::abort();
    std::atexit(StopTileEngine);
}

int OpenInput(const std::uint8_t* data, std::size_t size)
{
    std::string path = WriteScratchFile("input", data, size);
    int file = NO_FILE;
    if (!FileOpen(&file, path.c_str(), OPEN_READ))
        std::abort();
    return file;
}

}  // namespace fuzz
