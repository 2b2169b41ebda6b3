// The display renderer: a level's tiles drawn into a band of the display buffer, with the
// display kernels' ordered dither when the screen runs with a palette.
#pragma once

#include "kiln/foundation/int_geometry.h"

#include <cstdint>

class CColor;
class CColorTable;
class CTiledImage;

// Draws the tiles of the level under a rectangle into a bottom-up DIB (24-bit blue, green, red,
// or 8-bit indices of the display palette's colour cube by ordered dither when paletteFlag is
// set). origin is a level pixel at zoom 0 and a point of the zoomed level otherwise (2^zoom
// times larger for zoom > 0, 2^-zoom times smaller for zoom < 0); the caller keeps the area
// inside the level. screenPoint, the client position of the DIB's top-left pixel, phases the
// dither. Absent tiles show fillColor (an index in mode 9). type (0 all channels, 1 one channel
// as grey, 2 one channel in its own colour), channel and alphaFlag (over white) only act at
// zoom 0 in 24 bits. Modes other than RGB, CMYK, grey and indexed leave the existing tiles'
// pixels alone. 0 when a tile's planes cannot be locked (the parts before it stay drawn).
int RenderToDib(CTiledImage* level, std::uint8_t* bits, int stride, CIntPoint size,
                CIntPoint screenPoint, CIntPoint origin, int zoom, int paletteFlag, int skipFlag,
                int colorMode, const CColor* fillColor, const CColorTable* colorTable, int type,
                int channel, int alphaFlag);
