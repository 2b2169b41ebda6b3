// A property list without a category: its filter goes under "Other".
#include "kiln/plugins/tests/modules/scan_module.h"

namespace
{

scan_module::CPropertyList g_list = scan_module::CPropertyList()
                                        .Pascal(scan_module::KEY_NAME, "Plain")
                                        .Text(scan_module::KEY_ENTRY, "PlainEntry");
const PlugInResource g_resources[] = {scan_module::PiPL(g_list)};

} // namespace

SCAN_MODULE_RESOURCES(g_resources)
SCAN_MODULE_ENTRY(PlainEntry)
