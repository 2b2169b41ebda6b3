// A native module whose resources are its exported table: ids and strings for types and names.
#include <win32.h>

namespace
{

const unsigned char g_list[] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
const char g_first[] = "first";
const char g_second[] = "second";
const char g_shadowed[] = "shadowed";
const char g_named[] = "named";

const PlugInResource g_resources[] = {
    {"PiPL", MAKEINTRESOURCEA(16000), g_list, sizeof(g_list)},
    {"_8BFM", MAKEINTRESOURCEA(1), g_first, sizeof(g_first)},
    {"_8BFM", "#2", g_second, sizeof(g_second)},
    {"_8BFM", MAKEINTRESOURCEA(2), g_shadowed, sizeof(g_shadowed)},
    {RT_RCDATA, "Named", g_named, sizeof(g_named)},
    {nullptr, "Broken", g_named, sizeof(g_named)},
};

} // namespace

extern "C" {
extern const struct PlugInResourceTable PlugInResourceTable;
const struct PlugInResourceTable PlugInResourceTable = {sizeof(g_resources) / sizeof(g_resources[0]),
                                                        g_resources};
}
