#include "kiln/plugins/filter_menu.h"
#include "kiln/plugins/host_component_registration.h"

void ReleasePlugInLists()
{
    FreeEffectsCommandMap();
}
