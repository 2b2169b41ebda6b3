#include "kiln/tools/seed_fill_tools.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/tools/seed_fill.h"

namespace
{

int Refused(CComposition* composition, ISeedFillWindow* window, int indexId, int kilnId)
{
    if (composition->GetColorMode() == COLOR_MODE_INDEXED)
    {
        window->ShowWarning(indexId);
        return 1;
    }
    if (composition->IsKilnMode())
    {
        window->ShowWarning(kilnId);
        return 1;
    }
    return 0;
}

// A failed fill still shows what it painted before it failed.
void Finish(CComposition* composition, CObjectLayer* target, int result, ISeedFillWindow* window)
{
    window->EndBusyCursor();
    if (!result)
        window->ShowSystemError();
    window->RecomposeObject(target);
    composition->MarkObjectsModified(1);
    window->RefreshPalettesAndMenus();
}

} // namespace

CObjectLayer* FindSeedFillTarget(CComposition* composition, CIntPoint point)
{
    for (int i = composition->GetObjectCount() - 1; i >= 0; --i)
    {
        CObjectLayer* object = composition->GetObject(i);
        if (object->IsSelected() && object->IsVisible() && object->ContainsPoint(point, 0))
            return object;
    }
    return nullptr;
}

SeedFillClick BucketTool(CComposition* composition, CIntPoint point,
                         const CSeedFillSettings& settings, ISeedFillWindow* window)
{
    if (Refused(composition, window, IDS_BUCKET_INDEX_MODE, IDS_BUCKET_KILN_MODE))
        return SEED_FILL_REFUSED;
    CObjectLayer* target = FindSeedFillTarget(composition, point);
    if (!target)
    {
        window->RefreshPalettesAndMenus();
        return SEED_FILL_NO_TARGET;
    }
    window->ClearDocumentUndo();
    window->BeginBusyCursor();
    const int mode = composition->GetColorMode();
    const int step = target->GetHistoryStep();
    int cancelled = 0;
    const int result =
        FloodFillColor(target, target->DocumentToLocal(point, 0), window->GetPaintColor(mode), mode,
                       settings.tolerance, settings.opacity, settings.antiAlias,
                       window->GetRenderJob(), &cancelled);
    // Only a seed outside the selection succeeds without a step.
    if (result && !cancelled && target->GetHistoryStep() == step)
        window->Beep();
    Finish(composition, target, result, window);
    return SEED_FILL_DONE;
}

SeedFillClick WandTool(CComposition* composition, CIntPoint point,
                       const CSeedFillSettings& settings, ISeedFillWindow* window)
{
    if (Refused(composition, window, IDS_WAND_INDEX_MODE, IDS_WAND_KILN_MODE))
        return SEED_FILL_REFUSED;
    CObjectLayer* target = FindSeedFillTarget(composition, point);
    if (!target)
    {
        window->RefreshPalettesAndMenus();
        return SEED_FILL_NO_TARGET;
    }
    const int hasMask = target->HasMask(0);
    const int shift = window->IsShiftDown();
    int combine = WAND_COMBINE_REPLACE;
    if (hasMask && shift)
        combine = WAND_COMBINE_ADD;
    else if (hasMask && window->IsControlDown())
        combine = WAND_COMBINE_SUBTRACT;
    const CIntPoint local = target->DocumentToLocal(point, 0);
    if (hasMask && !shift && combine == WAND_COMBINE_REPLACE &&
        target->GetLevel0()->ContainsPixel(local) &&
        target->UpdateTile(CTiledImage::TileOfPixel(local), 0, nullptr) &&
        target->IsMaskedAt(0, local))
        return SEED_FILL_FLOAT_SELECTION;
    window->ClearDocumentUndo();
    window->BeginBusyCursor();
    const int mode = composition->GetColorMode();
    int cancelled = 0;
    const int result =
        FloodFillMask(target, local, mode, settings.tolerance, settings.opacity, settings.antiAlias,
                      window->GetRenderJob(), &cancelled, combine);
    if (result)
        window->ShowSelection();
    Finish(composition, target, result, window);
    return SEED_FILL_DONE;
}
