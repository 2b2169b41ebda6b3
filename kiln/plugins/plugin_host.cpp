#include "kiln/plugins/plugin_host.h"

CServiceSlot<IPlugInHost> g_plugInHost("plug-in host");
