// The composition's compositing entry points: the render passes around full-resolution output,
// the passes over rectangles, rows and whole levels of the composite, the bringing up to date
// of the objects' tiles and the conversion of a Kiln-mode document's pixels to Direct mode.
#include "kiln/document/composition.h"

#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/kernels/display_render.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

namespace
{

// The tiles of a rectangle whose update or composite is pending.
int CountStale(CTiledImage* level, const CIntRect& rect)
{
    return CLevelCompositor(level).CountPendingTiles(rect);
}

} // namespace

int CComposition::BeginRenderPass()
{
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsVisible())
            continue;
        if (!object->BeginFullResolutionReplay())
        {
            // The objects already begun, and the one that stopped part-way, leave the replay
            // again, so no history stays retyped and no depth stays lowered.
            for (int k = 0; k <= i; ++k)
                if (GetObject(k)->IsVisible())
                    GetObject(k)->EndFullResolutionReplay();
            return 0;
        }
    }
    return 1;
}

int CComposition::EndRenderPass()
{
    int ok = 1;
    for (int i = 0; ok && i < GetObjectCount(); ++i)
        if (GetObject(i)->IsVisible())
            ok = GetObject(i)->EndFullResolutionReplay();
    return ok;
}

int CComposition::RenderRect(const CIntRect& rect, int level, int* cancelled)
{
    *cancelled = 0;
    if (!m_compositeImage || level < 0 || level >= m_compositeImage->GetLevelCount())
        return 0;
    CTiledImage* image = m_compositeImage->GetLevel(level);
    int stale = CountStale(image, rect);
    if (stale == 0)
        return 1;
    if (!BeginRenderPass())
        return 0;
    BeginProgress(IDS_UPDATING_COMPOSITE, stale, 0);
    int ok =
        CLevelCompositor(image).RenderRect(rect, m_objects, level, m_backgroundColor, m_maskMode, 1,
                                           cancelled, nullptr, nullptr, GetMatteIndex());
    EndProgress();
    int ended = EndRenderPass();
    return ok && ended;
}

int CComposition::RecompositeRect(const CIntRect& rect, int pollCancel, int* cancelled,
                                  const CObjectList* objects, int* budget)
{
    *cancelled = 0;
    if (!m_compositeImage)
        return 0;
    CTiledImage* image = m_compositeImage->GetLevel(m_viewLevel);
    if (CountStale(image, rect) == 0)
        return 1;
    return CLevelCompositor(image).RenderRect(rect, objects ? objects : m_objects, m_viewLevel,
                                              m_backgroundColor, m_maskMode, pollCancel, cancelled,
                                              nullptr, budget, GetMatteIndex());
}

int CComposition::RenderViewToDib(std::uint8_t* bits, int stride, CIntPoint size,
                                  CIntPoint screenPoint, CIntPoint origin, int zoom,
                                  int paletteFlag, int skipFlag)
{
    CTiledImage* image = m_compositeImage ? m_compositeImage->GetLevel(m_viewLevel) : nullptr;
    if (!image)
        return 0;
    return RenderToDib(image, bits, stride, size, screenPoint, origin, zoom, paletteFlag, skipFlag,
                       GetColorMode(), &m_backgroundColor, m_colorTable, 0, 0, 0);
}

int CComposition::CompositeViewRectNow(const CIntRect& rect)
{
    if (!m_compositeImage)
        return 0;
    CTiledImage* image = m_compositeImage->GetLevel(m_viewLevel);
    CLevelCompositor compositor(image);
    compositor.InvalidateRect(rect, true);
    int cancelled = 0;
    return compositor.RenderRect(rect, m_objects, m_viewLevel, m_backgroundColor, m_maskMode, 0,
                                 &cancelled, nullptr, nullptr, GetMatteIndex());
}

int CComposition::RecompositeLevel(int level, int* cancelled)
{
    *cancelled = 0;
    if (!m_compositeImage || level < 0 || level >= m_compositeImage->GetLevelCount())
        return 0;
    if (!ReplayObjectsAtLevel(level, cancelled) || *cancelled)
        return *cancelled ? 1 : 0;
    CTiledImage* image = m_compositeImage->GetLevel(level);
    CLevelCompositor compositor(image);
    const CIntRect all = image->GetPixelRect();
    compositor.InvalidateRect(all, true);
    BeginProgress(IDS_UPDATING_COMPOSITE, CountStale(image, all), 0);
    int ok = compositor.RenderRect(all, m_objects, level, m_backgroundColor, 0, 1, cancelled,
                                   nullptr, nullptr, GetMatteIndex());
    EndProgress();
    return ok;
}

int CComposition::ReplayObjectsAtLevel(int level, int* cancelled)
{
    *cancelled = 0;
    const int n = GetObjectCount();
    BeginProgress(IDS_UPDATING_COMPOSITE, n, 0);
    int ok = 1;
    for (int i = 0; i < n && ok && !*cancelled; ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (object && object->IsVisible() && level >= 0 && level < object->GetLevelCount())
            ok = object->UpdateLevel(level, 1, cancelled);
        StepProgress();
    }
    EndProgress();
    return ok;
}

int CComposition::CompositeLevelRowSpan(int level, int row, int first, int last, int* cancelled,
                                        int keepObjectTiles)
{
    *cancelled = 0;
    if (!m_compositeImage || level < 0 || level >= m_compositeImage->GetLevelCount())
        return 0;
    CTiledImage* image = m_compositeImage->GetLevel(level);
    CLevelCompositor compositor(image);
    // The rows written out are the normal composite, also while the view shows the fast mask.
    if (m_maskMode)
        compositor.InvalidateTileRowSpan(row, first, last, true);
    return compositor.RenderTileRowSpan(row, first, last, m_objects, level, m_backgroundColor, 0, 1,
                                        cancelled, keepObjectTiles, GetMatteIndex());
}

int CComposition::CompositeLevelRow(int level, int row, int* cancelled, int keepObjectTiles)
{
    if (!m_compositeImage || level < 0 || level >= m_compositeImage->GetLevelCount())
        return 0;
    return CompositeLevelRowSpan(level, row, 0,
                                 m_compositeImage->GetLevel(level)->GetTileColumns() - 1, cancelled,
                                 keepObjectTiles);
}

int CComposition::UpdateObjects(int selectedOnly)
{
    if (!m_kilnMode)
        return 1;
    long total = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (selectedOnly && !object->IsSelected())
            continue;
        for (int n = 0; n < object->GetLevelCount(); ++n)
        {
            CTiledImage* level = object->GetLevel(n);
            for (int r = 0; r < level->GetTileRows(); ++r)
                for (int c = 0; c < level->GetTileColumns(); ++c)
                {
                    int steps = 0;
                    if (object->CountTileUpdateSteps(CIntPoint(c, r), n, &steps) && steps > 0)
                        ++total;
                }
        }
    }
    if (total == 0)
        return 1;
    BeginProgress(IDS_UPDATING_COMPOSITE,
                  total > 0x7fffffffL ? 0x7fffffff : static_cast<int>(total), 0);
    int ok = 1, cancelled = 0;
    for (int i = 0; ok && !cancelled && i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (selectedOnly && !object->IsSelected())
            continue;
        for (int n = 0; ok && !cancelled && n < object->GetLevelCount(); ++n)
        {
            CTiledImage* level = object->GetLevel(n);
            for (int r = 0; ok && !cancelled && r < level->GetTileRows(); ++r)
                for (int c = 0; ok && !cancelled && c < level->GetTileColumns(); ++c)
                {
                    int steps = 0;
                    if (!object->CountTileUpdateSteps(CIntPoint(c, r), n, &steps) || steps == 0)
                        continue;
                    int budget = -1;
                    ok = object->UpdateTileEx(CIntPoint(c, r), n, 1, &cancelled, nullptr, &budget);
                    StepProgress();
                }
        }
    }
    EndProgress();
    return ok && !cancelled;
}

int CComposition::UpdateSelectedObjects()
{
    return UpdateObjects(1);
}

int CComposition::UpdateAllObjects()
{
    return UpdateObjects(0);
}

int ConvertToDirectMode(CComposition* composition, int* cancelled)
{
    *cancelled = 0;
    long total = 0;
    for (int i = 0; i < composition->GetObjectCount(); ++i)
        total += composition->GetObject(i)->GetLevel0TileCount();
    if (total == 0)
        return 1;
    BeginProgress(IDS_CONVERTING_TO_DIRECT,
                  total > 0x7fffffffL ? 0x7fffffff : static_cast<int>(total), 0);
    int ok = 1;
    for (int i = 0; ok && !*cancelled && i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        CTiledImage* level = object->GetLevel0();
        for (int r = 0; ok && !*cancelled && r < level->GetTileRows(); ++r)
            for (int c = 0; ok && !*cancelled && c < level->GetTileColumns(); ++c)
            {
                int budget = -1;
                ok = object->UpdateTileEx(CIntPoint(c, r), 0, 1, cancelled, nullptr, &budget);
                if (ok && !*cancelled)
                {
                    CTileStateStack* stack = level->GetTileStackAt(CIntPoint(c, r));
                    ok = stack && stack->DetachFromFile();
                }
                StepProgress();
                if (ok && !*cancelled)
                    *cancelled = PollUserCancel();
            }
    }
    EndProgress();
    return ok && !*cancelled;
}

int CComposition::SwitchToDirectObjects(CObjectList** oldList)
{
    *oldList = nullptr;
    auto* copies = new CObjectList;
    if (!copies)
        return 0;
    auto discard = [&]()
    {
        copies->RemoveAll(true);
        delete copies;
        return 0;
    };
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* copy = GetObject(i)->CreateBlankCopy(0);
        if (!copy)
            return discard();
        copy->SetFillSource(1);
        if (!copies->Append(copy))
        {
            delete copy;
            return discard();
        }
    }
    const CIntPoint size = m_compositeImage ? m_compositeImage->GetSize() : CIntPoint();
    const int kilnMode = m_kilnMode;
    m_kilnMode = 0;
    CObjectLayer* composite = MakeComposite(size.x, size.y, GetColorMode());
    m_kilnMode = kilnMode;
    if (!composite)
        return discard();
    // The nib first: once the objects are switched nothing may fail.
    CBrushNib* nib = nullptr;
    if (!MakeBrushNibFor(0, &nib))
    {
        delete composite;
        return discard();
    }
    CObjectList* old = m_objects;
    MarkObjectsModified(1);
    InstallComposite(composite);
    m_kilnMode = 0;
    m_viewLevel = 0;
    m_fitLevel = 0;
    m_objects = copies;
    for (int i = 0; i < old->GetCount(); ++i)
    {
        CObjectLayer* before = old->GetObjectAt(i);
        CObjectLayer* copy = copies->GetObjectAt(i);
        // The copy takes the computed tiles as its pixels before any record.
        copy->GetLevel0()->SwapTiles(before->GetLevel0());
        copy->KeepTilesAsStartingState();
        before->GetLevel0()->ClearStamps();
        UpdateCompositeForObject(copy, 1);
    }
    *oldList = old;
    ReplaceBrushNib(nib);
    return 1;
}
