// Key-table files (".kcb"): the input read as both directions of the separation model. A table
// that reads feeds the lookups and the conversions that use it; a refused one changes no grid.
#include "fuzz/support/fuzz_scratch.h"

#include "kiln/color/separation_tables.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

void Exercise()
{
    for (int v = 0; v < 256; v += 15)
    {
        std::uint16_t c, m, y, k, r, g, b;
        LookupRgbToCmy(static_cast<std::uint16_t>(v), static_cast<std::uint16_t>(255 - v),
                       static_cast<std::uint16_t>(v / 2), &c, &m, &y);
        RgbToCmyk(static_cast<std::uint16_t>(v), 40, 200, &c, &m, &y, &k);
        CmykToRgb(c, m, y, k, &r, &g, &b);
        LookupCmyToRgbEdit(static_cast<std::uint16_t>(v), 0, 128, 10, &r, &g, &b);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string path = fuzz::WriteScratchFile("input.kcb", data, size);
    std::unique_ptr<CSeparationTables> saved(new CSeparationTables(g_separationTables));

    int rgb = ReadKcbRgbFile(path.c_str());
    if (!rgb && std::memcmp(&saved->m_rgbToCmy, &g_separationTables.m_rgbToCmy,
                            sizeof(CGridSet)) != 0)
        std::abort(); // a refused table changed a grid
    int cmy = ReadKcbCmyFile(path.c_str());
    if (!cmy && (std::memcmp(&saved->m_cmyToRgb, &g_separationTables.m_cmyToRgb,
                             sizeof(CGridSet)) != 0 ||
                 std::memcmp(&saved->m_cmyToRgbEdit, &g_separationTables.m_cmyToRgbEdit,
                             sizeof(CGridSet)) != 0))
        std::abort();
    if (rgb != cmy)
        std::abort(); // both directions take the same file form
    if (rgb)
    {
        Exercise();
        std::string back = fuzz::ScratchFolder() + "/back.kcb";
        if (!WriteKcbRgbFile(back.c_str()))
            std::abort();
    }
    g_separationTables = *saved;
    return 0;
}
