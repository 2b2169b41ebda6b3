// The part of kiln's engine that opening and writing LRG files needs, started once per fuzz or
// seed program: tile memory with its swap file in the scratch folder, the level globals and an
// open-file registry.
#pragma once

#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/kiln_services.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/foundation/color_values.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdlib>
#include <string>

inline COpenFileRegistry*& LrgEngineRegistry()
{
    static COpenFileRegistry* registry = nullptr;
    return registry;
}

// Everything the start made goes again when the program ends, so that leak checks see only
// what a run left behind.
inline void StopLrgEngine()
{
    SetOpenFileRegistry(nullptr);
    delete LrgEngineRegistry();
    LrgEngineRegistry() = nullptr;
    ReleaseLevelGlobals();
    ShutdownTileMemory();
    FreeUnitColorLists();
    FreeProductTable();
}

inline void EnsureLrgEngine()
{
    static const bool started = []
    {
        EnsureKilnServices();
        std::string swap = fuzz::ScratchFolder() + "/lrg.swp";
        if (!BuildProductTable() || !BuildUnitColorLists() ||
            !InitTileMemory(4096, swap.c_str(), swap.c_str()) || !InitLevelGlobals())
            std::abort();
        LrgEngineRegistry() = new COpenFileRegistry;
        SetOpenFileRegistry(LrgEngineRegistry());
        std::atexit(StopLrgEngine);
        return true;
    }();
    (void)started;
}
