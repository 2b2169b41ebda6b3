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
    for (CObject* object : paperset_fuzz::ReadFuzzedDatabase(data, size, RUNTIME_CLASS(CProject)))
    {
        CProject* project = static_cast<CProject*>(object);
        (void)project->GetName();
        (void)project->GetCurrentPage();
        delete project;
    }
    return 0;
}
