// The Tools palette's colours as they stand at start-up: the foreground black (every start
// begins with it) and the background white, with the paint-with-background flag. The tools and
// live strokes paint with them until the palette, which lets the user change them, takes over.
#pragma once

#include "kiln/paint/stroke_palettes.h"

IStrokePalettes& GetStartToolColors();
