// The application's answers to the plug-in hosting (kiln/plugins/plugin_host.h). Installed and
// removed by the composition root.
#pragma once

void InstallPlugInHostServices();
void RemovePlugInHostServices();
