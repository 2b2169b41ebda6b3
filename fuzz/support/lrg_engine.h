// What opening and writing LRG files needs beside the running tile memory: an open-file
// registry, started once per fuzz or seed program and gone again at exit.
#pragma once

#include "fuzz/support/kiln_engine.h"
#include "kiln/document/open_file_registry.h"

#include <cstdlib>

inline COpenFileRegistry*& LrgEngineRegistry()
{
    static COpenFileRegistry* registry = nullptr;
    return registry;
}

// Leak checks then see only what a run left behind.
inline void StopLrgEngine()
{
    SetOpenFileRegistry(nullptr);
    delete LrgEngineRegistry();
    LrgEngineRegistry() = nullptr;
}

inline void EnsureLrgEngine()
{
    static const bool started = []
    {
        fuzz::StartTileEngine();
        LrgEngineRegistry() = new COpenFileRegistry;
        SetOpenFileRegistry(LrgEngineRegistry());
        std::atexit(StopLrgEngine);
        return true;
    }();
    (void)started;
}
