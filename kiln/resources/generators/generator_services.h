// The services the resource generators install: a program run by the build has no free-space
// figure to refresh and no meter to show, and nobody can stop it.
#pragma once

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/progress.h"

class CGeneratorServices final : public IFileChangeListener, public IProgress
{
public:
    void OnFileChanged() override {}
    int Begin(const char*, int, int) override { return 1; }
    void Step() override {}
    void End() override {}
    int PollCancel() override { return 0; }
};

inline void InstallGeneratorServices()
{
    static CGeneratorServices services;
    g_fileChangeService.Install(&services);
    g_progressService.Install(&services);
}
