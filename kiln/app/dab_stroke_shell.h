// The application's answers to the dab core: the MinTabletPressure preference and the textures
// of the application's texture set.
#pragma once

#include "kiln/paint/dab_core.h"

IDabStrokeShell& GetApplicationDabStrokeShell();
