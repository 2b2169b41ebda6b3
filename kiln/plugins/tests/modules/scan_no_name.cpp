// A property list without a menu name: the module has nothing to show and is left out.
#include "kiln/plugins/tests/modules/scan_module.h"

namespace
{

scan_module::CPropertyList g_list = scan_module::CPropertyList()
                                        .Pascal(scan_module::KEY_CATEGORY, "Nameless")
                                        .Text(scan_module::KEY_ENTRY, "NamelessEntry");
const PlugInResource g_resources[] = {scan_module::PiPL(g_list)};

} // namespace

SCAN_MODULE_RESOURCES(g_resources)
SCAN_MODULE_ENTRY(NamelessEntry)
