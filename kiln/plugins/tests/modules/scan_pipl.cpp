// A filter described by its property list: category and menu name of odd lengths, so that only
// a walk that pads each property finds the entry point name after them.
#include "kiln/plugins/tests/modules/scan_module.h"

namespace
{

scan_module::CPropertyList g_list = scan_module::CPropertyList()
                                        .Property(scan_module::KEY_KIND, "8BFM")
                                        .Pascal(scan_module::KEY_CATEGORY, "Blur")
                                        .Pascal(scan_module::KEY_NAME, "Soft Focus")
                                        .Text(scan_module::KEY_ENTRY, "SoftFocusEntry");
const PlugInResource g_resources[] = {scan_module::PiPL(g_list)};

} // namespace

SCAN_MODULE_RESOURCES(g_resources)
SCAN_MODULE_ENTRY(SoftFocusEntry)
