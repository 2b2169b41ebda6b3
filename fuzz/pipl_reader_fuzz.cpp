// A module's property list ("PiPL" 16000): the input is the whole resource. The reader takes
// only a header it has whole, stays inside the bytes whatever the count and lengths say, and
// leaves every text it took terminated inside its field.
#include "kiln/plugins/module_scan.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past its end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    CPiPLProperties properties;
    const int read = ReadPiPL(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &properties);
    if (read != (size >= 10 ? 1 : 0))
        std::abort();
    for (const char* text : {properties.category, properties.name, properties.entryName})
        if (std::memchr(text, 0, PIPL_TEXT_SIZE) == nullptr)
            std::abort();
    if ((!properties.hasCategory && properties.category[0]) ||
        (!properties.hasName && properties.name[0]) ||
        (!properties.hasEntryName && properties.entryName[0]))
        std::abort();
    return 0;
}
