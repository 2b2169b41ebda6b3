// The whole-level compositing of one object into a level of the composite image, tile by tile
// of the object, as the writers re-composite a level from scratch.
#include "kiln/formats/source_files.h"

#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/tiled_image.h"

int CompositeObjectIntoLevel(CObjectLayer* object, CTiledImage* compositeLevel, int level,
                             int* cancelled, int matteIndex)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (!object || !compositeLevel || level < 0 || level >= object->GetLevelCount())
        return 0;
    CLevelCompositor compositor(compositeLevel);
    CTiledImage* source = object->GetLevel(level);
    CIntRect bounds = object->GetBoundsAtLevel(level);
    for (int r = 0; r < source->GetTileRows(); ++r)
    {
        for (int c = 0; c < source->GetTileColumns(); ++c)
        {
            CIntPoint tile(c, r);
            int budget = -1;
            if (!object->UpdateTileEx(tile, level, 1, cancelled, nullptr, &budget) || *cancelled)
                return *cancelled ? 1 : 0;
            if (!compositor.CompositeSourceTile(object, level, tile, matteIndex))
                return 0;
            StepProgress();
            if (PollUserCancel())
            {
                *cancelled = 1;
                return 1;
            }
        }
        // A Kiln-mode object gives its finished rows back as it goes.
        ReleaseRenderedObjectRows(object, bounds.top + (r + 1) * TILE_SIZE - 1, level);
    }
    return 1;
}
