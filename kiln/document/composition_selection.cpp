// The composition's operations on the selected objects: the mask loops, undo, Untransform,
// the click that selects an object, Drop Objects and Drop Selection.
#include "kiln/document/composition.h"

#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/resources/string_ids.h"

#include <vector>

namespace
{

int ClampTotal(long long total)
{
    return total > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(total);
}

} // namespace

template <class TRecord>
int CComposition::MaskOnSelected(int needsMask, TRecord record)
{
    const int flag = m_maskMode != 0 ? 1 : 0;
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected() || (needsMask && !object->HasMask(m_viewLevel)))
            continue;
        int ok = record(object);
        UpdateCompositeForObject(object, flag);
        if (!ok)
            return 0;
    }
    return 1;
}

int CComposition::SelectAllInSelected()
{
    return MaskOnSelected(0, [](CObjectLayer* o) { return o->RecordFillMask(255); });
}

int CComposition::SelectColorRangeInSelected(const std::uint8_t* record)
{
    return MaskOnSelected(0, [&](CObjectLayer* o) { return o->RecordSelectColorRange(record); });
}

int CComposition::FeatherSelected(int radius)
{
    return MaskOnSelected(0, [&](CObjectLayer* o) { return o->RecordFeather(m_viewLevel, radius); });
}

int CComposition::InvertMaskOfSelected()
{
    return MaskOnSelected(1, [](CObjectLayer* o) { return o->RecordInvertMask(); });
}

int CComposition::RemoveMaskOfSelected()
{
    return MaskOnSelected(1, [](CObjectLayer* o) { return o->RecordRemoveMask(); });
}

int CComposition::MaskSelectedFromPath(int mode)
{
    CPathCollection* path = GetCurrentPathEntry();
    if (!path)
        return 1;
    return MaskOnSelected(0, [&](CObjectLayer* o) { return o->RecordMaskFromPathCollection(path, mode); });
}

int CComposition::ChannelToMaskOfTop(int channel, int mode)
{
    if (CObjectLayer* top = GetTopSelectedObject())
    {
        top->RecordChannelToMask(channel, mode);
        UpdateCompositeForObject(top, m_maskMode != 0 ? 1 : 0);
    }
    return 1;
}

int CComposition::MaskToChannelOfTop(int channel)
{
    CObjectLayer* top = GetTopSelectedObject();
    if (!top)
        return 1;
    int ok = top->RecordMaskToChannel(channel);
    UpdateCompositeForObject(top, 1);
    return ok;
}

int CComposition::UntransformSelected()
{
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected() || !object->GetUntransformedCopy())
            continue;
        const CIntPoint before = object->GetSize();
        UpdateCompositeForObject(object, 1);
        if (!object->RestoreUntransformedCopy())
            return 0;
        const CIntPoint after = object->GetSize();
        // The object keeps its centre.
        object->MoveByAtLevel(CIntPoint((before.x - after.x) / 2, (before.y - after.y) / 2), 0);
        UpdateCompositeForObject(object, 1);
    }
    return 1;
}

int CComposition::SelectObjectAt(CIntPoint point, int extend)
{
    CObjectLayer* hit = nullptr;
    for (int i = GetObjectCount() - 1; i >= 0 && !hit; --i)
        if (GetObject(i)->IsVisible() && GetObject(i)->ContainsPoint(point, m_viewLevel))
            hit = GetObject(i);
    if (!hit)
        return 0;
    IDocumentApplication* application = g_documentApplicationService.Require();
    if (!application || !application->GetObjectSelection())
        return 1;
    if (extend)
    {
        // The only selected object stays selected.
        if (!(hit->IsSelected() && CountSelectedObjects() == 1))
            hit->SetSelected(hit->IsSelected() ? 0 : 1);
    }
    else if (!hit->IsSelected())
    {
        DeselectAllObjects();
        hit->SetSelected(1);
    }
    return 1;
}

long long CComposition::GatherDropTargets(int maskedOnly, std::vector<CObjectLayer*>* targets)
{
    // The marks tell the document's undo which objects the drop changed.
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObject(i)->SetConversionMark(0);
    long long total = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected() || (maskedOnly && !object->HasMask(0)))
            continue;
        if (CObjectLayer* target = FindDropTarget(i))
        {
            total += target->CountOverlapTiles(object);
            if (!target->GetConversionMark())
                targets->push_back(target);
            target->SetConversionMark(1);
        }
    }
    return total;
}

CObjectLayer* CComposition::FindDropTarget(int i) const
{
    CObjectLayer* object = GetObject(i);
    const CIntRect bounds = object->GetBoundsAtLevel(0);
    for (int j = i - 1; j >= 0; --j)
    {
        CObjectLayer* below = GetObject(j);
        if (!below->IsSelected() && CIntRect::Intersects(below->GetBoundsAtLevel(0), bounds))
            return below;
    }
    return nullptr;
}

int CComposition::DropObjects(int* cancelled)
{
    *cancelled = 0;
    if (m_kilnMode)
        return 1;
    std::vector<CObjectLayer*> targets;
    const long long total = GatherDropTargets(0, &targets);
    if (total == 0)
        return 1;
    for (CObjectLayer* target : targets)
        if (!target->RecordCheckpoint(0))
            return 0;
    BeginProgress(IDS_UPDATING_COMPOSITE, ClampTotal(total), 0);
    std::vector<CObjectLayer*> dropped;
    int ok = 1;
    for (int i = 0; ok && !*cancelled && i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected())
            continue;
        CObjectLayer* target = FindDropTarget(i);
        if (!target)
            continue;
        ok = target->CompositeObject(object, nullptr, cancelled, GetMatteIndex());
        if (ok)
            dropped.push_back(object);
    }
    EndProgress();
    if (!ok || *cancelled)
    {
        for (CObjectLayer* target : targets)
            target->Undo();
        return ok;
    }
    for (CObjectLayer* object : dropped)
    {
        UpdateCompositeForObject(object, 1);
        // The document's undo record owns the dropped objects.
        m_objects->RemoveItem(object, false);
    }
    for (CObjectLayer* target : targets)
        target->SetSelected(1);
    return 1;
}

int CComposition::DropSelection(int* cancelled)
{
    *cancelled = 0;
    if (m_kilnMode)
        return 1;
    std::vector<CObjectLayer*> targets;
    const long long total = GatherDropTargets(1, &targets);
    if (total == 0)
        return 1;
    for (CObjectLayer* target : targets)
        if (!target->RecordCheckpoint(0) || !target->RecordFillMask(0))
            return 0;
    BeginProgress(IDS_UPDATING_COMPOSITE, ClampTotal(total), 0);
    int ok = 1;
    for (int i = 0; ok && !*cancelled && i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected() || !object->HasMask(0))
            continue;
        if (CObjectLayer* target = FindDropTarget(i))
            ok = target->CopyObjectMask(object, nullptr, cancelled);
    }
    EndProgress();
    if (!ok || *cancelled)
    {
        for (CObjectLayer* target : targets)
            target->Undo();
        return ok;
    }
    for (CObjectLayer* target : targets)
        UpdateCompositeForObject(target, 1);
    return 1;
}
