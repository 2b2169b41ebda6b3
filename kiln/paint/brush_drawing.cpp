// A brush tip drawn into a picture: the brush palettes' and the brush set thumbnails' view of a
// brush.
#include "kiln/paint/brush_nib.h"

#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/dab_cache.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/tiles/tile.h"

#include <algorithm>

int DrawBrush(CRgbaBitmap* bitmap, const CBrushDescriptor& descriptor, int* factor, int limit,
              std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (factor)
        *factor = 1;
    if (!bitmap || !bitmap->Lock())
        return 0;
    // The tip at its own size, without an object's transform or the view's size scale.
    CBrushDescriptor tip(descriptor);
    tip.SetSizeScale(0);
    tip.SetTransform(CMatrix2x2());
    const int limitSize = std::max(1, limit);
    while (tip.GetParam(BRUSH_PARAM_SIZE) > limitSize)
    {
        tip.SetParam(BRUSH_PARAM_SIZE, tip.GetParam(BRUSH_PARAM_SIZE) / 2);
        if (factor)
            *factor *= 2;
    }
    const CIntPoint size = bitmap->GetSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            std::uint8_t* p = bitmap->PixelAddress(CIntPoint(x, y));
            p[0] = blue;
            p[1] = green;
            p[2] = red;
            p[3] = 255;
        }
    CDabCache cache(&tip, tip.GetParam(BRUSH_PARAM_SOFT_EDGE), 1, 1);
    int ok = cache.IsValid() && cache.EnsureLevel(0);
    const CIntPoint area = cache.GetAreaSize(0);
    const CIntPoint origin((size.x - area.x) / 2, (size.y - area.y) / 2);
    const CIntPoint grid = cache.GetTileGrid(0);
    for (int row = 0; ok && row < grid.y; ++row)
        for (int column = 0; ok && column < grid.x; ++column)
        {
            CTile* cell = cache.GetTile(0, column, row, 0);
            if (!cell || !cell->Lock())
            {
                ok = 0;
                break;
            }
            for (int y = 0; y < TILE_SIZE; ++y)
                for (int x = 0; x < TILE_SIZE; ++x)
                {
                    const CIntPoint at(origin.x + column * TILE_SIZE + x,
                                       origin.y + row * TILE_SIZE + y);
                    if (at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y)
                        continue;
                    // The tip in black over the background.
                    const int keep = 255 - cell->GetPixel(x, y);
                    std::uint8_t* p = bitmap->PixelAddress(at);
                    for (int c = 0; c < 3; ++c)
                        p[c] = ProductOf(keep, p[c]);
                }
            cell->Unlock();
        }
    bitmap->Unlock();
    return ok;
}
