#include "kiln/formats/document_lrg.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/compositing.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/lrg_internal.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

namespace
{

int ClampToInt(long n)
{
    return n > 0x7fffffffL ? 0x7fffffff : static_cast<int>(n);
}

// The rows written were composited for the file; the view composites its own again.
void ResetCompositeMarks(CObjectLayer* composite)
{
    for (int i = 0; i < composite->GetLevelCount(); ++i)
    {
        CLevelCompositor compositor(composite->GetLevel(i));
        if (compositor.HasMaps())
            compositor.ResetTileState(true);
    }
}

int WriteRows(CComposition* composition, CLrgWriter* writer, const char* path, int loadFlag,
              int* cancelled, int keepTiles)
{
    CObjectLayer* composite = composition->GetCompositeImage();
    CTiledImage* level0 = composite->GetLevel0();
    for (int r = 0; r < level0->GetTileRows(); ++r)
    {
        if (!composition->CompositeLevelRow(0, r, cancelled, keepTiles))
        {
            if (!*cancelled)
                ReportWriteResult(FILE_OUT_OF_MEMORY, path);
            return 0;
        }
        if (*cancelled)
            return 0;
        if (r == 0)
        {
            // The channels of the file are those the compositing gave the first tile.
            CTileStateStack* stack = level0->FindMostAdvancedTile(nullptr, nullptr);
            const int mode = composition->GetColorMode();
            CLrgChannelRecord channels(GetModeChannelCount(mode), mode);
            if (stack && stack->GetState(0) &&
                stack->GetChannelCount(0) == channels.GetChannelCount())
                channels.TakeFromChannelSet(*stack->GetState(0));
            int result =
                writer->Begin(path, level0, false, false, LRG_MAX_LEVELS, channels,
                              composition->GetResolutionUnit(), composition->GetResolution(),
                              loadFlag, mode == COLOR_MODE_INDEXED ? composition->GetColorTable()
                                                                   : nullptr);
            if (result != FILE_OK)
            {
                ReportWriteResult(result, path);
                return 0;
            }
            writer->SetPathBlock(composition->GetCurrentPathEntry());
        }
        if (const int result = writer->FinishTileRow(r); result != FILE_OK)
        {
            ReportWriteResult(result, path);
            return 0;
        }
        for (int c = 0; c < level0->GetTileColumns(); ++c)
            StepProgress();
        if (PollUserCancel())
            *cancelled = 1;
        if (*cancelled)
            return 0;
    }
    const int result = writer->Finish();
    ReportWriteResult(result, path);
    return result == FILE_OK;
}

} // namespace

int WriteDocumentAsLrg(CComposition* composition, const char* path, int loadFlag, int* cancelled,
                       int keepTiles)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (!composition || !composition->GetCompositeImage() || !path || !*path)
        return 0;
    CObjectLayer* composite = composition->GetCompositeImage();
    ClearFileError();
    if (!composition->BeginRenderPass())
    {
        ReportWriteResult(FILE_OUT_OF_MEMORY, path);
        return 0;
    }
    const long total = composite->GetLevel0TileCount() +
                       (composite->GetTotalTileCount() - composite->GetLevel0TileCount()) *
                           GetModeChannelCount(composition->GetColorMode());
    BeginProgress(IDS_WRITING_FILE, ClampToInt(total), 0);
    CLrgWriter writer;
    int ok = WriteRows(composition, &writer, path, loadFlag, cancelled, keepTiles) && !*cancelled;
    if (!ok)
        writer.Abandon();
    ResetCompositeMarks(composite);
    int ended = composition->EndRenderPass();
    EndProgress();
    if (!keepTiles)
        composition->DiscardLevelTiles(0);
    if (ok && !ended)
        ReportWriteResult(FILE_OUT_OF_MEMORY, path);
    if (!ok || !ended)
        return 0;
    SetFileTypeInfo(path, FILE_FORMAT_LRG);
    // The preview hook keeps nothing, so nothing is drawn for it.
    StoreFilePreview(nullptr, path);
    return 1;
}
