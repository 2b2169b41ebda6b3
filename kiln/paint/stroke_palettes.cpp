#include "kiln/paint/stroke_palettes.h"

CServiceSlot<IStrokePalettes> g_strokePalettesService("stroke palettes");
