// The mean colour of an object's pixels under a dab, which the colour dynamics of recorded
// strokes start from.
#include "kiln/paint/brush_nib.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

std::uint64_t SumTileRect(const CTile* tile, int x, int y, int width, int height)
{
    std::uint64_t sum = 0;
    for (int row = 0; row < height; ++row)
    {
        const std::uint8_t* p = tile->GetPixelPtr(x, y + row);
        for (int column = 0; column < width; ++column)
            sum += p[column];
    }
    return sum;
}

} // namespace

void CBrushNib::MeanOfTileRect(std::int16_t* out, int width, int height, CTile* tile, int x, int y)
{
    if (width <= 0 || height <= 0)
    {
        *out = 0;
        return;
    }
    const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
    *out = static_cast<std::int16_t>(SumTileRect(tile, x, y, width, height) / count);
}

int CBrushNib::SampleMeanUnderDab(CObjectLayer* object, CIntPoint tile, CRealPoint position,
                                  std::int16_t* out, int level, int colorMode)
{
    CTiledImage* image = object->GetLevel(level);
    const CIntPoint base(static_cast<std::int32_t>(std::floor(position.x)),
                         static_cast<std::int32_t>(std::floor(position.y)));
    const CIntRect tileRect = CTiledImage::GetTilePixelRect(tile);
    const CIntPoint footprint = GetFootprint(level);
    // The part of the tile under the dab, in dab coordinates.
    const CIntRect part =
        CIntRect::Intersect(CIntRect(tileRect.left - base.x, tileRect.top - base.y,
                                     tileRect.right - base.x, tileRect.bottom - base.y),
                            CIntRect(0, 0, footprint.x, footprint.y));
    if (part.IsEmpty())
        return 1;
    CTileStateStack* stack = image->GetTileStackAt(tile);
    if (!stack)
        return 0;
    // While a step is being recorded its state 1 holds the pixels before the step.
    const int state = object->GetUndoCount() != 0 ? 1 : 0;
    const int channels = std::min(stack->GetChannelCount(state), GetModeChannelCount(colorMode));
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
    for (int c = 0; c < channels; ++c)
    {
        CTile* plane = stack->GetPlane(c, state);
        if (!plane || !plane->Lock())
            return 0;
        // The footprint's 128-pixel blocks, rows then columns, summed together.
        std::uint64_t sum = 0;
        for (int by = part.top >> 7; by <= (part.bottom - 1) >> 7; ++by)
        {
            const int top = std::max(part.top, by << 7);
            const int bottom = std::min(part.bottom, (by + 1) << 7);
            for (int bx = part.left >> 7; bx <= (part.right - 1) >> 7; ++bx)
            {
                const int left = std::max(part.left, bx << 7);
                const int right = std::min(part.right, (bx + 1) << 7);
                sum += SumTileRect(plane, left + base.x - tileRect.left,
                                   top + base.y - tileRect.top, right - left, bottom - top);
            }
        }
        plane->Unlock();
        out[c] = static_cast<std::int16_t>(sum / count);
    }
    return 1;
}
