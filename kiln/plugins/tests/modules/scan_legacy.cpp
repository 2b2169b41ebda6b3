// A module without a property list: its category in "PIMI" and one "_8BFM" per filter; the
// third resource is of another kind and adds nothing.
#include "kiln/plugins/tests/modules/scan_module.h"

namespace
{

const char g_category[] = "\0\0Distort";
const char g_twirl[] = "\3\0Twirl";
const char g_pinch[] = "\3\0&Pinch...";
const char g_other[] = "\2\0Not a filter";
const PlugInResource g_resources[] = {
    {"PIMI", MAKEINTRESOURCEA(1), g_category, sizeof(g_category)},
    {"_8BFM", MAKEINTRESOURCEA(1), g_twirl, sizeof(g_twirl)},
    {"_8BFM", MAKEINTRESOURCEA(2), g_pinch, sizeof(g_pinch)},
    {"_8BFM", MAKEINTRESOURCEA(3), g_other, sizeof(g_other)},
};

} // namespace

SCAN_MODULE_RESOURCES(g_resources)
SCAN_MODULE_ENTRY(ENTRYPOINT1)
SCAN_MODULE_ENTRY(ENTRYPOINT2)
