// The five dynamics formulas that turn one stroke sample into the varying values of one dab.
// CBrushNib's Dynamic* operations apply them to the nib's descriptor; they are free functions
// here so that each formula can be checked on its own.
#pragma once

#include "kiln/foundation/real_geometry.h"

#include <cstdint>

class CBrushDescriptor;
class CColor;

// One sample as the dab core prepares it. Pressure is above the tablet's minimum, rescaled to
// 0..pressure range; speed 0-255; horizontal and vertical the smoothed direction in percent;
// raw pressure 0 without a tablet; tablet whether a tablet is active.
struct CDynamicsInput
{
    int pressure = 0;
    int speed = 0;
    int horizontal = 0;
    int vertical = 0;
    int pressureRange = 0;
    int rawPressure = 0;
    int tablet = 0;
};

// Each draw of the formulas calls this; the program's generator in painting.
using DynamicsRandom = int (*)();

// 0 .. Num Sizes - 1; the rotation index with angle-only dynamics.
int ComputeSizeVariant(const CBrushDescriptor& d, const CDynamicsInput& in, DynamicsRandom draw);
// 0-255 from Concentration and row 2.
std::uint8_t ComputeConcentration(const CBrushDescriptor& d, const CDynamicsInput& in,
                                  DynamicsRandom draw);
// 0-255 from Blackness and row 3.
std::uint8_t ComputeBlackness(const CBrushDescriptor& d, const CDynamicsInput& in,
                              DynamicsRandom draw);
// The offset added to the dab position; range is the scatter range in pixels.
CRealPoint ComputeScatter(const CBrushDescriptor& d, const CDynamicsInput& in, int range,
                          DynamicsRandom draw);
// The dab colour in the color mode's channels (16 bits each): the stroke colour unchanged in
// indexed mode or without colour dynamics, else varied in HLS.
void ComputeDabColor(const CBrushDescriptor& d, std::uint16_t* out, const CColor& strokeColor,
                     int colorMode, const CDynamicsInput& in, DynamicsRandom draw);
