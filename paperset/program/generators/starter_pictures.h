// The pre-printed stationery pictures of the starter paper styles and the missing-picture
// stand-in, as placeable metafiles made only of the records the program's clipart player
// draws: pens, solid brushes, rectangles, ellipses and polygons. Sizes are in inches.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>
#include <vector>

namespace starter_pictures
{

enum class Ornament
{
    Square,
    Diamond,
    Circle,
    Triangle,
    Leaf,
    Star
};

// Where a stock puts its band (letterheads: top or side; signs: top banner or grass at the
// foot), its stripe (cards) or its seal (certificates).
enum class Placement
{
    Top,
    Left,
    Bottom,
    Right
};

// One stock's look: the paper tint (white is left unpainted), the main and accent inks.
struct Design
{
    COLORREF tint;
    COLORREF main;
    COLORREF accent;
    Ornament ornament;
    Placement placement;
    bool doubleRule; // a second, finer frame inside the border
};

std::vector<uint8_t> Letterhead(double width, double height, const Design& design);
std::vector<uint8_t> Envelope(double width, double height, const Design& design);
std::vector<uint8_t> Card(double width, double height, const Design& design);
// A printable sheet of cards laid out as the card sheet lays them: centred, in a grid.
std::vector<uint8_t> CardSheet(double sheetWidth, double sheetHeight, double cardWidth,
                               double cardHeight, int columns, int rows, double spaceX,
                               double spaceY, const Design& design);
std::vector<uint8_t> Certificate(double width, double height, const Design& design);
std::vector<uint8_t> Sign(double width, double height, const Design& design);
// A light grey box with a diagonal cross.
std::vector<uint8_t> NotAvailable();
// A plain sheet with a faint edge: what "No Paper Style" shows in the paper lists.
std::vector<uint8_t> PlainPaper();

bool WritePicture(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace starter_pictures
