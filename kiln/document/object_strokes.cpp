// Brushed strokes recorded into an object: the live dab record, and the generated strokes along
// paths and lines with their dab walk.
#include "kiln/document/object_strokes.h"

CServiceSlot<IStrokeBrushes> g_strokeBrushesService("stroke brushes");
