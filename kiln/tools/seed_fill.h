// The seed fill behind the Bucket and the Wand: the connected area of colours similar to the
// seed pixel, found on the unchanged level-0 tiles of an object and then painted from the
// collected spans, inside a checkpoint of the object's history so that its undo removes it.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/progress.h"

#include <cstdint>

class CObjectLayer;

// How a Wand fill meets the mask already there.
constexpr int WAND_COMBINE_REPLACE = 0;
constexpr int WAND_COMBINE_ADD = 1;
constexpr int WAND_COMBINE_SUBTRACT = 2;

// A pixel is similar when the sum of its channel differences is below tolerance x channels.
inline int IsSimilarColor(int sum, int tolerance, int channelCount)
{
    return sum < tolerance * channelCount ? 1 : 0;
}

// 0-255; the factor is 3 in every colour mode.
inline int AntiAliasWeight(int sum, int tolerance)
{
    const int range = 3 * tolerance;
    if (range <= 0 || sum >= range)
        return 0;
    const int w = (range - sum) * 255 / range;
    return w > 255 ? 255 : w;
}

inline std::uint8_t OpacityByte(int percent)
{
    return static_cast<std::uint8_t>((percent * 255 / 100) & 0xFF);
}

// Fills the area around seed (level-0 object pixels) with the colour's bytes. A seed outside
// the selection changes nothing and succeeds (the tool beeps). The seed is tested before the
// checkpoint is recorded, so a refused seed leaves no empty step. 1 on success, also when the fill
// was stopped through the progress job (*cancelled set; the fill's tile states and its checkpoint
// are dropped, so the object is as before). 0 on a failure (the seed outside the object, a tile or
// memory failure); what was painted stays, inside the checkpoint.
int FloodFillColor(CObjectLayer* object, CIntPoint seed, const CColor& fill, int colorMode,
                   int tolerance, int opacity, int antiAlias, IProgress* progress, int* cancelled);

// The Wand: the same area written into the mask plane, combined by WAND_COMBINE_*.
int FloodFillMask(CObjectLayer* object, CIntPoint seed, int colorMode, int tolerance, int opacity,
                  int antiAlias, IProgress* progress, int* cancelled, int combineMode);
