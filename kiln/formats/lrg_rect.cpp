// A rectangle of an object written as an LRG file: the rectangle's rows are copied band by band
// into a level the writer owns, which lets each band go once it is reduced and written.
#include "kiln/formats/lrg_rect.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/lrg_internal.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/progress.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <vector>

namespace
{

// Brings the object's tiles under source rows [top, bottom) and columns [left, right) up to date.
int UpdateSourceBand(CObjectLayer* object, int left, int right, int top, int bottom)
{
    for (int r = top / TILE_SIZE; r <= (bottom - 1) / TILE_SIZE; ++r)
        for (int c = left / TILE_SIZE; c <= (right - 1) / TILE_SIZE; ++c)
            if (!object->UpdateTile(CIntPoint(c, r), 0, nullptr))
                return 0;
    return 1;
}

int WriteRect(const char* path, int loadFlag, int resolutionUnit, double resolution, int* cancelled,
              CObjectLayer* object, const CIntRect& area, const CColorTable* colorTable)
{
    CTiledImage* source = object->GetLevel0();
    CTileStateStack* stack = source->FindMostAdvancedTile(nullptr, nullptr);
    if (!stack || !stack->GetState(0))
        return FILE_CANNOT_READ;
    const int planes = stack->GetChannelCount(0);
    const int mode = stack->GetColorMode(0);
    CLrgChannelRecord channels(planes, mode);
    if (!channels.IsValid())
        return FILE_OUT_OF_MEMORY;
    channels.TakeFromChannelSet(*stack->GetState(0));
    const int w = area.Width();
    const int h = area.Height();
    std::vector<std::uint8_t> row;
    try
    {
        row.resize(static_cast<std::size_t>(w));
    }
    catch (...)
    {
        return FILE_OUT_OF_MEMORY;
    }
    auto* level = new CTiledImage(w, h, planes, mode, MakeWhiteColor(mode), 1);
    if (!level || !level->IsValid())
    {
        delete level;
        return FILE_OUT_OF_MEMORY;
    }
    CLrgWriter writer;
    int result =
        writer.Begin(path, level, true, true, LRG_MAX_LEVELS, channels, resolutionUnit, resolution,
                     loadFlag, mode == COLOR_MODE_INDEXED ? colorTable : nullptr);
    if (result != FILE_OK)
        return result;
    long total = 0;
    for (int i = 0; i < writer.GetPyramid().GetLevelCount(); ++i)
        total += writer.GetPyramid().GetLevel(i)->GetTileCount();
    BeginProgress(IDS_WRITING_FILE, static_cast<int>(total), 0);
    for (int r = 0; r < level->GetTileRows() && result == FILE_OK; ++r)
    {
        int top = r * TILE_SIZE;
        int bottom = top + TILE_SIZE < h ? top + TILE_SIZE : h;
        if (!UpdateSourceBand(object, area.left, area.right, area.top + top, area.top + bottom))
            result = FILE_CANNOT_READ;
        for (int y = top; y < bottom && result == FILE_OK; ++y)
            for (int c = 0; c < planes && result == FILE_OK; ++c)
            {
                if (!source->GetRowSegmentPacked(area.left, area.top + y, c, w, row.data()))
                    result = FILE_CANNOT_READ;
                else if (!level->PutRow(y, c, row.data()))
                    result = FILE_OUT_OF_MEMORY;
            }
        if (result == FILE_OK)
            result = writer.FinishTileRow(r);
        if (result == FILE_OK && PollUserCancel())
        {
            *cancelled = 1;
            result = FILE_CANCELLED;
        }
    }
    if (result == FILE_OK)
        result = writer.Finish();
    EndProgress();
    if (result != FILE_OK)
        writer.Abandon();
    return result;
}

} // namespace

int WriteLrgRect(const char* path, int loadFlag, int resolutionUnit, double resolution,
                 int* cancelled, int wholeObject, CObjectLayer* object, const CIntRect* rect,
                 const CColorTable* colorTable, int* result)
{
    int localCancel = 0;
    int localResult = FILE_OK;
    if (!cancelled)
        cancelled = &localCancel;
    if (!result)
        result = &localResult;
    *cancelled = 0;
    *result = FILE_CANNOT_WRITE;
    if (!path || !object || !object->IsValid())
        return 0;
    CTiledImage* source = object->GetLevel0();
    CIntRect whole(0, 0, source->GetWidth(), source->GetHeight());
    CIntRect area = wholeObject || !rect ? whole : CIntRect::Intersect(*rect, whole);
    if (area.IsEmpty())
        return 0;
    *result =
        WriteRect(path, loadFlag, resolutionUnit, resolution, cancelled, object, area, colorTable);
    return *result == FILE_OK;
}
