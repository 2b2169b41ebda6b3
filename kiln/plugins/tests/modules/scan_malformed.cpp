// A property list that claims more than it holds: a count of 40 and, after the menu name, a
// category whose length runs far past the resource's end. What came before it is kept.
#include "kiln/plugins/tests/modules/scan_module.h"

namespace
{

scan_module::CPropertyList g_list = scan_module::CPropertyList(40)
                                        .Pascal(scan_module::KEY_NAME, "Broken Tail")
                                        .Property(scan_module::KEY_CATEGORY, "\3Far", 4000);
const PlugInResource g_resources[] = {scan_module::PiPL(g_list)};

} // namespace

SCAN_MODULE_RESOURCES(g_resources)
SCAN_MODULE_ENTRY(BrokenEntry)
