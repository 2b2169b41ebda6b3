// Reads a fuzzed paper style database the way a vendor's ".sty" file is loaded.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "paperset/model/paper_style.h"
#include "paperset_fuzz_support.h"

namespace
{
constexpr size_t LARGEST_INPUT = 1 << 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_INPUT)
        return 0;
    for (CObject* style : paperset_fuzz::ReadFuzzedDatabase(data, size, RUNTIME_CLASS(CPaperStyle)))
    {
        // Every style read can be written as a record line and read back.
        CPaperStyle copy;
        copy.ParseRecord(static_cast<CPaperStyle*>(style)->FormatRecord());
        delete style;
    }
    return 0;
}
