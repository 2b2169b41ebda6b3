// Whole-object passes over level 0 that change tile states in place: the colour histogram of
// the median cut, the mapping to a colour table by error diffusion, and the way back from
// indexes to colours. Each visits the tiles in rows, top to bottom and left to right, so that
// the diffusion's edge errors reach the tiles not yet mapped.
#include "kiln/document/object_layer.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <vector>

namespace
{

// The current state of a tile brought up to date; null on a failure.
CTileChannelSet* UpdatedState(CObjectLayer* object, CIntPoint tile)
{
    if (!object->UpdateTile(tile, 0, nullptr))
        return nullptr;
    CTileStateStack* stack = object->GetLevel0()->GetTileStackAt(tile);
    return stack ? stack->GetState(0) : nullptr;
}

// The tile's part inside the image, in the tile's own pixels.
CIntRect PartInside(CTiledImage* level, CIntPoint tile)
{
    const CIntPoint origin = CTiledImage::TileOrigin(tile);
    const CIntRect whole(origin.x, origin.y, origin.x + TILE_SIZE, origin.y + TILE_SIZE);
    return CIntRect::Subtract(CIntRect::Intersect(whole, level->GetPixelRect()), origin);
}

template <class TKernel>
int WalkLevel0(CObjectLayer* object, IProgress* progress, int* cancelled, TKernel kernel)
{
    *cancelled = 0;
    CTiledImage* level = object->GetLevel0();
    for (int r = 0; r < level->GetTileRows(); ++r)
        for (int c = 0; c < level->GetTileColumns(); ++c)
        {
            const CIntPoint tile(c, r);
            CTileChannelSet* state = UpdatedState(object, tile);
            if (!state || !kernel(tile, state, PartInside(level, tile)))
                return 0;
            *cancelled = PollUserCancel() ? 1 : 0;
            if (progress)
                progress->Step();
            if (*cancelled)
                return 1;
        }
    return 1;
}

} // namespace

int CObjectLayer::AccumulateColorHistogram(std::uint32_t* bins, IProgress* progress,
                                           int* cancelled)
{
    return WalkLevel0(this, progress, cancelled, [&](CIntPoint, CTileChannelSet* state,
                                                     const CIntRect& part)
                      { return state->AddToColorHistogram(bins, part); });
}

int CObjectLayer::ExpandIndexedTiles(int targetMode, const CColorTable& table, IProgress* progress,
                                     int* cancelled)
{
    return WalkLevel0(this, progress, cancelled, [&](CIntPoint, CTileChannelSet* state,
                                                     const CIntRect& part)
                      {
                          if (state->GetColorMode() != COLOR_MODE_INDEXED)
                              return 1;
                          return state->ConvertFromIndexed(part, table, targetMode);
                      });
}

int CObjectLayer::DiffuseTilesToPalette(const CColorTable& table, std::uint8_t* inverse,
                                        std::uint8_t* known, IProgress* progress, int* cancelled)
{
    *cancelled = 0;
    CTileStateStack* advanced = m_levels[0]->GetMostAdvancedTile();
    const int mode = advanced ? advanced->GetColorMode(0) : m_colorMode;
    if (mode != COLOR_MODE_RGB && mode != COLOR_MODE_INDEXED && mode != COLOR_MODE_GRAY &&
        !RecordModeConversion(COLOR_MODE_RGB, mode))
        return 0;
    std::vector<int> carryStore(3 * RIGHT_CARRY_ENTRIES + 3 * BOTTOM_CARRY_ENTRIES, 0);
    int* carries[6];
    for (int k = 0; k < 3; ++k)
    {
        carries[k] = carryStore.data() + k * RIGHT_CARRY_ENTRIES;
        carries[3 + k] = carryStore.data() + 3 * RIGHT_CARRY_ENTRIES + k * BOTTOM_CARRY_ENTRIES;
    }
    CTiledImage* level = m_levels[0];
    return WalkLevel0(
        this, progress, cancelled,
        [&](CIntPoint tile, CTileChannelSet* state, const CIntRect& part)
        {
            if (state->GetColorMode() == COLOR_MODE_INDEXED)
                return 1;
            const bool rgb = state->GetColorMode() == COLOR_MODE_RGB;
            if (!state->ConvertToIndexed(inverse, known, part, carries, table))
                return 0;
            if (!rgb)
                return 1;
            // The edge errors go right and down only: the tile below-right gets nothing.
            if (tile.x + 1 < level->GetTileColumns())
            {
                CTileChannelSet* right = UpdatedState(this, CIntPoint(tile.x + 1, tile.y));
                if (!right || !right->ApplyRightCarry(carries))
                    return 0;
            }
            if (tile.y + 1 < level->GetTileRows())
            {
                CTileChannelSet* below = UpdatedState(this, CIntPoint(tile.x, tile.y + 1));
                if (!below || !below->ApplyBottomCarry(carries + 3))
                    return 0;
            }
            return 1;
        });
}
