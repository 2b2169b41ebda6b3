// A filter in a sub-folder (the recursive scan finds it) or in a folder whose name begins with
// "." (never scanned): the category and name come from the build.
#include "kiln/plugins/tests/modules/scan_module.h"

namespace
{

scan_module::CPropertyList g_list = scan_module::CPropertyList()
                                        .Pascal(scan_module::KEY_CATEGORY, SCAN_CATEGORY)
                                        .Pascal(scan_module::KEY_NAME, SCAN_NAME);
const PlugInResource g_resources[] = {scan_module::PiPL(g_list)};

} // namespace

SCAN_MODULE_RESOURCES(g_resources)
SCAN_MODULE_ENTRY(NestedEntry)
