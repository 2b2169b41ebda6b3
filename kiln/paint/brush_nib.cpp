// CBrushNib: construction, upkeep, tables, accessors and the sub-pixel placement.
#include "kiln/paint/brush_nib.h"
