#include "kiln/paint/brush_sets.h"

CServiceSlot<IBrushSetHost> g_brushSetHostService("brush set host");
