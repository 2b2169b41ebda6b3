// New objects made from the masked areas of the selected objects: the copies of Copy, Cut and
// Duplicate, and Float, which turns a selection into an object of its own. The mask travels
// with the pixels as one more channel.
#include "kiln/document/composition.h"

#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tiled_image.h"

#include <vector>

namespace
{

int UndoDepthForNewObjects()
{
    IDocumentApplication* application = g_documentApplicationService.Require();
    return (application ? application->GetUndoLevels() : 1) + 1;
}

int TileCount(CIntPoint size)
{
    return ((size.x + TILE_SIZE - 1) / TILE_SIZE) * ((size.y + TILE_SIZE - 1) / TILE_SIZE);
}

int ClampTotal(long long total)
{
    return total > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(total);
}

// The mask becomes a new channel `channel` marked as coverage, and the mask goes.
int RecordMaskAsChannel(CObjectLayer* object, int channel)
{
    return object->RecordMaskToChannel(0) && object->RecordSetChannelBit0(channel, 1) &&
           object->RecordRemoveMask();
}

// Every level-0 tile brought up to date, one progress step and one cancel poll a tile.
int UpdateLevel0Tiles(CObjectLayer* object, IProgress* progress, int* cancelled)
{
    CTiledImage* level = object->GetLevel0();
    for (int r = 0; r < level->GetTileRows(); ++r)
        for (int c = 0; c < level->GetTileColumns(); ++c)
        {
            if (!object->UpdateTile(CIntPoint(c, r), 0, nullptr))
                return 0;
            if (progress)
                progress->Step();
            if (PollUserCancel())
            {
                *cancelled = 1;
                return 1;
            }
        }
    return 1;
}

} // namespace

struct CComposition::CMaskedCopy
{
    CObjectLayer* m_source = nullptr;
    CIntRect m_bounds;
    int m_channels = 0;
    CObjectLayer* m_copy = nullptr;
    CIntPoint m_position;
};

void CComposition::DeleteCopies(std::vector<CMaskedCopy>& copies)
{
    for (CMaskedCopy& entry : copies)
    {
        delete entry.m_copy;
        entry.m_copy = nullptr;
    }
}

// The masked copies of the selected objects with a mask at the view level, each positioned over
// the pixels it came from; none on a failure or a cancel. *refused: the swap guard said no.
int CComposition::MakeMaskedCopies(std::vector<CMaskedCopy>* copies, IProgress* progress,
                                   int* cancelled, int* refused, int twoPasses)
{
    *refused = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsSelected() && GetObject(i)->HasMask(m_viewLevel))
        {
            CMaskedCopy entry;
            entry.m_source = GetObject(i);
            copies->push_back(entry);
        }
    if (copies->empty())
        return 1;
    long long total = 0;
    for (const CMaskedCopy& entry : *copies)
        total += (twoPasses ? 2LL : 1LL) * entry.m_source->GetLevel0TileCount();
    if (progress)
        progress->Begin("", ClampTotal(total), 0);
    int ok = 1;
    for (CMaskedCopy& entry : *copies)
    {
        if (!ok || *cancelled)
            break;
        ok = entry.m_source->GetMaskBounds(&entry.m_bounds, &entry.m_channels, 0, progress,
                                           cancelled);
        if (ok && !*cancelled && twoPasses)
            ok = UpdateLevel0Tiles(entry.m_source, progress, cancelled);
    }
    if (progress)
        progress->End();
    if (!ok || *cancelled)
        return ok;
    // An empty mask makes nothing.
    std::vector<CMaskedCopy> kept;
    for (const CMaskedCopy& entry : *copies)
        if (!entry.m_bounds.IsEmpty())
            kept.push_back(entry);
    copies->swap(kept);
    if (copies->empty())
        return 1;
    std::vector<CIntRect> rects;
    std::vector<int> counts;
    total = 0;
    for (const CMaskedCopy& entry : *copies)
    {
        rects.push_back(entry.m_bounds);
        counts.push_back(entry.m_channels);
        total += TileCount(entry.m_bounds.GetSize());
    }
    if (!CheckSwapForPyramids(static_cast<int>(rects.size()), rects.data(), counts.data()))
    {
        *refused = 1;
        copies->clear();
        return 0;
    }
    if (progress)
        progress->Begin("", ClampTotal(total), 0);
    const int undoDepth = UndoDepthForNewObjects();
    for (CMaskedCopy& entry : *copies)
    {
        if (!ok || *cancelled)
            break;
        const CIntPoint size = entry.m_bounds.GetSize();
        auto* copy = new CObjectLayer(size.x, size.y, GetColorMode(), m_backgroundColor,
                                      entry.m_channels, undoDepth, 0);
        if (!copy || !copy->IsValid())
        {
            delete copy;
            ok = 0;
            break;
        }
        entry.m_copy = copy;
        copy->SetLocked(0);
        copy->SetSelected(1);
        const CIntPoint topLeft(entry.m_bounds.left, entry.m_bounds.top);
        ok = RecordMaskAsChannel(copy, entry.m_channels);
        if (ok)
        {
            copy->SetLinkedObject(entry.m_source, topLeft);
            ok = UpdateLevel0Tiles(copy, progress, cancelled);
            // The source stays the composition's.
            copy->SetLinkedObject(nullptr, CIntPoint());
        }
        entry.m_position = CIntPoint::Add(topLeft, entry.m_source->GetPositionAtLevel(0));
        if (ok && !*cancelled)
            copy->KeepTilesAsStartingState();
    }
    if (progress)
        progress->End();
    if (!ok || *cancelled)
    {
        DeleteCopies(*copies);
        copies->clear();
    }
    return ok;
}

int CComposition::CopyMaskedAreas(CObjectList* list, IProgress* progress, int* cancelled)
{
    *cancelled = 0;
    std::vector<CMaskedCopy> copies;
    int refused = 0;
    if (!MakeMaskedCopies(&copies, progress, cancelled, &refused, 1))
        return 0;
    if (*cancelled)
        return 1;
    for (std::size_t k = 0; k < copies.size(); ++k)
    {
        if (!list->Append(copies[k].m_copy))
        {
            // All copies or none: the ones appended leave the caller's list again.
            for (std::size_t j = 0; j < k; ++j)
                list->RemoveItem(copies[j].m_copy, false);
            DeleteCopies(copies);
            return 0;
        }
        copies[k].m_copy->SetPositionAtLevel(copies[k].m_position, 0);
    }
    return 1;
}

int CComposition::CopyMaskedAreasLinked(CObjectList* list, const CIntRect& rect, int* cancelled)
{
    *cancelled = 0;
    const int undoDepth = UndoDepthForNewObjects();
    for (int i = 0; i < GetObjectCount() && !*cancelled; ++i)
    {
        CObjectLayer* source = GetObject(i);
        if (!source->IsSelected() || !source->HasMask(m_viewLevel))
            continue;
        const CIntRect overlap = CIntRect::Intersect(ObjectBoundsAtView(source), rect);
        if (overlap.IsEmpty())
            continue;
        CIntRect bounds;
        if (!source->GetUpdatedMaskBounds(overlap, m_viewLevel, &bounds))
            return 0;
        if (bounds.IsEmpty())
            continue;
        CTileStateStack* stack = source->GetLevel(m_viewLevel)->GetMostAdvancedTile();
        if (!stack)
            return 0;
        const int mode = stack->GetColorMode(0);
        const int channels = stack->GetChannelCount(0);
        CObjectLayer* copy = source->Clone(cancelled, 2, 1);
        if (!copy)
            return 0;
        if (*cancelled || !RecordMaskAsChannel(copy, channels))
        {
            delete copy;
            return 0;
        }
        copy->SetLocked(0);
        const CIntPoint size = CIntPoint::ScaleUpPow2(bounds.GetSize(), m_viewLevel);
        auto* object = new CObjectLayer(size.x, size.y, mode, source->GetBackgroundInMode(mode),
                                        channels + 1, undoDepth, m_kilnMode);
        if (!object || !object->IsValid())
        {
            delete object;
            delete copy;
            return 0;
        }
        object->SetLocked(0);
        object->SetSelected(1);
        object->SetLinkedObject(copy, CIntPoint::ScaleUpPow2(CIntPoint(bounds.left, bounds.top),
                                                             m_viewLevel));
        if (!list->Append(object))
        {
            delete object;
            return 0;
        }
    }
    return 1;
}

int CComposition::FloatSelectionKiln(const CIntRect& rect, int* cancelled)
{
    *cancelled = 0;
    if (m_maskMode != 0)
        return 1;
    const int undoDepth = UndoDepthForNewObjects();
    const int countBefore = GetObjectCount();
    int floated = 0;
    int ok = 1;
    for (int i = 0; ok && !*cancelled && i < countBefore; ++i)
    {
        CObjectLayer* source = GetObject(i);
        if (!source->IsSelected() || !source->HasMask(m_viewLevel) ||
            !CIntRect::Intersects(ObjectBoundsAtView(source), rect))
            continue;
        CIntRect bounds;
        if (!source->GetUpdatedMaskBounds(rect, m_viewLevel, &bounds))
        {
            ok = 0;
            break;
        }
        if (bounds.IsEmpty())
            continue;
        const CIntPoint size = CIntPoint::ScaleUpPow2(bounds.GetSize(), m_viewLevel);
        CTileStateStack* stack = source->GetLevel(m_viewLevel)->GetMostAdvancedTile();
        if (!stack)
        {
            ok = 0;
            break;
        }
        const int mode = stack->GetColorMode(0);
        const int channels = stack->GetChannelCount(0);
        if (!CheckSwapForPyramid(size, channels + 1, KILN_LEVEL_COUNT))
            continue;
        CObjectLayer* clone = source->Clone(cancelled, 2, 1);
        if (!clone)
        {
            ok = 0;
            break;
        }
        if (*cancelled || !clone->RecordMaskToChannel(0) || !clone->RecordRemoveMask())
        {
            delete clone;
            ok = *cancelled ? 1 : 0;
            break;
        }
        auto* object = new CObjectLayer(size.x, size.y, mode, source->GetBackgroundInMode(mode),
                                        channels + 1, undoDepth, 1);
        if (!object || !object->IsValid())
        {
            delete object;
            delete clone;
            ok = 0;
            break;
        }
        object->SetLocked(0);
        object->SetSelected(1);
        const CIntPoint offset = CIntPoint::ScaleUpPow2(CIntPoint(bounds.left, bounds.top),
                                                        m_viewLevel);
        if (!object->RecordSetChannelBit0(channels, 1))
        {
            delete object;
            delete clone;
            ok = 0;
            break;
        }
        object->SetLinkedObject(clone, offset);
        if (!AddObject(object, CIntPoint::Add(source->GetPositionAtLevel(0), offset)))
        {
            delete object;
            ok = 0;
            break;
        }
        // Last, once nothing can fail: the source gives up its mask.
        if (!source->RecordRemoveMask())
        {
            ok = 0;
            break;
        }
        UpdateCompositeForObject(source, 1);
        source->SetUndoCopy(object);
        object->StoreSizeForNewImage();
        ++floated;
    }
    if (floated)
    {
        DeselectAllObjects();
        for (int i = countBefore; i < GetObjectCount(); ++i)
            GetObject(i)->SetSelected(1);
    }
    return ok;
}

int CComposition::FloatSelectionDirect(IProgress* progress, int* cancelled)
{
    *cancelled = 0;
    std::vector<CMaskedCopy> copies;
    int refused = 0;
    int ok = MakeMaskedCopies(&copies, progress, cancelled, &refused, 0);
    if (refused)
        return 1;
    if (!ok || *cancelled || copies.empty())
        return ok;
    DeselectAllObjects();
    for (CMaskedCopy& entry : copies)
    {
        if (!entry.m_source->RecordRemoveMask())
            ok = 0;
        UpdateCompositeForObject(entry.m_source, 1);
    }
    for (CMaskedCopy& entry : copies)
    {
        if (!entry.m_copy)
            continue;
        if (AddObject(entry.m_copy, entry.m_position))
        {
            // The document's undo of the float takes the new object out through this link.
            entry.m_source->SetUndoCopy(entry.m_copy);
            entry.m_copy = nullptr;
        }
        else
            ok = 0;
    }
    DeleteCopies(copies);
    return ok;
}
