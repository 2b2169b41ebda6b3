// The text of a text object: its measure, its font at each level and the coverage of each of
// its tiles, drawn by GDI into a monochrome bitmap. The object's pixels are never painted: the
// tiled image asks for a tile's coverage when it makes the tile.
#pragma once

#include "kiln/foundation/int_geometry.h"

#include <win32.h>

#include <cstdint>

class CTextBlock;
class CTile;
class ITextRasterizer;

// Anti-aliased text is drawn at four times the size and read back 4 x 4 samples a pixel.
constexpr int TEXT_SUPERSAMPLING = 4;
// A line is drawn from a buffer of this many bytes, its terminator included.
constexpr int TEXT_LINE_BUFFER = 255;

// The character height of the block's font at a level: the size halved `level` times, four
// times that when supersampled, at least 1, truncated.
int GetTextBlockFontHeight(const CTextBlock* block, int level, bool supersampled);
// The block's font at a level, made through the counted GDI wrappers; the caller deletes it
// with GdiDeleteObject. Null when it cannot be made.
HFONT CreateTextBlockFont(const CTextBlock* block, int level, bool supersampled);

// The width of the widest non-blank line in the font selected into the device context.
int GetWidestTextLine(HDC dc, const CTextBlock* block);
// The lines in the selected font, line i at origin.y + i * tmHeight, placed along x by the
// block's alignment against the widest line; blank lines take their place undrawn.
void DrawTextBlockLines(HDC dc, const CTextBlock* block, CIntPoint origin);

// The pixel size an object needs to hold the text at full resolution, margin included: the
// largest of the levels' measures scaled up to level 0, over the levels whose size stays at
// least 8 pixels.
CIntPoint MeasureTextBlock(const CTextBlock* block, int levelCount);

// The coverage of a pixel whose 16 samples hold `whiteSamples` background samples.
std::uint8_t GetSupersampledCoverage(int whiteSamples);

// Fills the 128 x 128 plane with the coverage of the block's text (0 background, 255 text) for
// tile (column, row) of level `level`; sharp, or 4 x 4 anti-aliased when the block asks for it
// outside the indexed mode. 0, the plane unchanged, when the plane cannot be locked or the bits
// cannot be held.
int RasteriseTextTile(CTile* tile, int column, int row, int level, const CTextBlock* block);

// The rasteriser as the tiled image asks for it.
ITextRasterizer& GetTextRasterizer();
