// The document window's rulers: where their ticks and labels go in pixels, inches and
// centimetres at any zoom, and the drawing of the two bands.
#pragma once

#include "kiln/foundation/int_geometry.h"

#include <vector>

class CWindow;

// The white band of a ruler; the next pixel is its black border line, and both together are
// the ruler's thickness in the window.
constexpr int RULER_BAND = 14;

enum RulerUnit
{
    RULER_PIXELS = 0,
    RULER_INCHES = 1,
    RULER_CENTIMETRES = 2
};

enum RulerTickKind
{
    RULER_TICK_MINOR,
    RULER_TICK_MIDDLE,
    RULER_TICK_MAJOR
};

// Tick lengths from the inner edge; a major tick crosses the band.
constexpr int RULER_MINOR_LENGTH = 3;
constexpr int RULER_MIDDLE_LENGTH = 5;

struct RulerTick
{
    // Screen pixels from the band's inner start (the client edge plus RULER_BAND).
    int offset;
    int kind;
    // A major tick's value: image pixels, or whole inches or centimetres.
    long label;
};

struct RulerScale
{
    int unit = RULER_PIXELS;
    // The display exponent relative to full resolution: 2^rel screen pixels per image pixel.
    int rel = 0;
    double ppi = 72.0;
    double ppcm = 72.0 / 2.54;
};

// The inch or centimetre step in full-resolution pixels, doubled until it spans at least 5
// screen pixels, and the label multiplier that doubled with it.
struct RulerUnitStep
{
    double step;
    int multiplier;
    int majorEvery;
    int middleEvery;
};
RulerUnitStep ComputeRulerUnitStep(const RulerScale& scale);

// The ticks of one ruler. corner: the full-resolution image coordinate at the view's corner
// along the ruler; origin: the ruler origin there; length: the band's length beyond the corner
// box (client width or height less RULER_BAND).
void ComputeRulerTicks(const RulerScale& scale, int corner, int origin, int length,
                       std::vector<RulerTick>* ticks);

// Within the window's current clip: the white bands (inside the update rectangle), their black
// border lines, the origin cross of the corner box, and the ticks and labels of both rulers.
// corner and origin are full-resolution image points.
void DrawRulerBands(CWindow& window, const CIntRect& client, const CIntRect& update,
                    const RulerScale& scale, CIntPoint corner, CIntPoint origin);
