// Reads a fuzzed template database the way a project type's ".tpl" file is loaded.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "paperset_fuzz_support.h"

namespace
{
constexpr size_t LARGEST_INPUT = 1 << 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_INPUT)
        return 0;
    paperset_fuzz::InstallQuietModel();
    CMemFile input(data, (UINT)size);
    std::vector<CObject*> templates;
    try
    {
        CArchive ar(&input, CArchive::load);
        ReadDatabaseObjects(ar, RUNTIME_CLASS(CProject), templates);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    for (CObject* object : templates)
    {
        CProject* project = static_cast<CProject*>(object);
        (void)project->GetName();
        (void)project->GetCurrentPage();
        delete project;
    }
    return 0;
}
