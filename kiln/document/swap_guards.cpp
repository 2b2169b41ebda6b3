// The swap-space guards over documents, compositions and objects: the estimate each command
// needs, against the tiles the swap room still has.
#include "kiln/document/swap_guards.h"

#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/saturate.h"
#include "kiln/tiles/swap_files.h"

namespace
{

// What each guard sums over the objects.
enum class Estimate
{
    Push,
    PushWithSpare,
    PushWithMask,
    PushPlus,
    Memory,
    FullSize,
    Unlinked,
    Unlink,
};

long ObjectEstimate(CObjectLayer* object, Estimate kind, int flag = 0)
{
    if (!object)
        return 0;
    switch (kind)
    {
    case Estimate::Push: return object->EstimateStepMemory();
    case Estimate::PushWithSpare: return object->EstimateFilterMemory();
    case Estimate::PushWithMask: return object->EstimateMaskMemory();
    case Estimate::PushPlus: return object->EstimateFilterMemoryEx(flag);
    case Estimate::Memory: return object->GetObjectMemorySize();
    case Estimate::FullSize: return object->EstimateLevel0Copy();
    case Estimate::Unlinked: return object->EstimateUntransformedCopy();
    case Estimate::Unlink: return object->EstimateUntransformRestore();
    }
    return 0;
}

long SumEstimates(CComposition* composition, int selectedOnly, Estimate kind, int flag = 0)
{
    if (!composition)
        return 0;
    long long sum = 0;
    for (int i = 0; i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        if (!selectedOnly || object->IsSelected())
            sum += ObjectEstimate(object, kind, flag);
    }
    return SaturateLongToInt32(sum);
}

// The steps before a guard over the selected objects of a document: the redo steps of every
// object go, and with refresh the document's memory size is taken again so they count.
CComposition* Prepare(CImageDocument* document, bool refresh)
{
    if (!document)
        return nullptr;
    CComposition* composition = document->GetComposition();
    if (composition)
        composition->DiscardRedoOfAllObjects();
    if (refresh)
        document->RefreshMemorySize();
    return composition;
}

int DocumentGuard(CImageDocument* document, bool refresh, Estimate kind, int flag = 0)
{
    CComposition* composition = Prepare(document, refresh);
    long available = GetAvailableSwapTiles();
    return CheckSwapSpace(SumEstimates(composition, 1, kind, flag), available);
}

} // namespace

long CompositionMemoryTiles(const CComposition* composition)
{
    long n = composition->GetCompositeImage()
                 ? composition->GetCompositeImage()->GetObjectMemorySize()
                 : 0;
    for (int i = 0; i < composition->GetObjectCount(); ++i)
        n += composition->GetObject(i)->GetObjectMemorySize();
    return n;
}

int CheckSwapForSelectedObjects(CImageDocument* document)
{
    return DocumentGuard(document, true, Estimate::Push);
}

int CheckSwapForFilterRun(CImageDocument* document)
{
    return DocumentGuard(document, false, Estimate::PushWithSpare);
}

int CheckSwapForSelectedMasks(CImageDocument* document)
{
    return DocumentGuard(document, true, Estimate::PushWithMask);
}

int CheckSwapForObject(CImageDocument* document, CObjectLayer* object)
{
    Prepare(document, true);
    long available = GetAvailableSwapTiles();
    return CheckSwapSpace(ObjectEstimate(object, Estimate::PushWithMask), available);
}

int CheckSwapForSelectedChannels(CImageDocument* document, int flag)
{
    return DocumentGuard(document, true, Estimate::PushPlus, flag);
}

int CheckSwapForObjectList(CPointerList* objects)
{
    long available = GetAvailableSwapTiles();
    long long needed = 0;
    if (objects)
        for (int i = 0; i < objects->GetCount(); ++i)
            needed += static_cast<CObjectLayer*>(objects->GetAt(i))->GetObjectMemorySize();
    return CheckSwapSpace(SaturateLongToInt32(needed), available);
}

int CheckSwapForObjectCopy(CObjectLayer* object)
{
    long available = GetAvailableSwapTiles();
    return CheckSwapSpace(ObjectEstimate(object, Estimate::Memory), available);
}

int CheckSwapForSelectedFullSize(CComposition* composition)
{
    long available = GetAvailableSwapTiles();
    return CheckSwapSpace(SumEstimates(composition, 1, Estimate::FullSize), available);
}

int CheckSwapForComposition(CComposition* composition)
{
    long available = GetAvailableSwapTiles();
    long needed = composition ? CompositionMemoryTiles(composition) : 0;
    return CheckSwapSpace(needed, available);
}

int CheckSwapForCompositionResize(CComposition* composition, CIntPoint newSize,
                                  const CMatrix2x2* transform)
{
    long available = GetAvailableSwapTiles();
    long long needed = 0;
    if (composition)
    {
        if (const CObjectLayer* composite = composition->GetCompositeImage())
            needed += composite->EstimateResizeGrowth(newSize);
        if (transform)
        {
            long long sum = 0;
            for (int i = 0; i < composition->GetObjectCount(); ++i)
                sum += composition->GetObject(i)->EstimateTransformMemory(*transform);
            needed += SaturateLongToInt32(sum);
        }
    }
    if (needed < 0)
        needed = 0;
    return CheckSwapSpace(SaturateLongToInt32(needed), available);
}

int CheckSwapForObjectCrop(CObjectLayer* object, const CIntRect& rect)
{
    long available = GetAvailableSwapTiles();
    long needed = object ? object->EstimateRenderMemory(rect) : 0;
    return CheckSwapSpace(needed, available);
}

int CheckSwapForResize(long first, long)
{
    long available = GetAvailableSwapTiles();
    return CheckSwapSpace(first, available);
}

int CheckSwapForResizeAlt(long, long second)
{
    long available = GetAvailableSwapTiles();
    return CheckSwapSpace(second, available);
}

int CheckSwapForUnlinkedObjects(CComposition* composition, int selectedOnly)
{
    long available = GetAvailableSwapTiles();
    return CheckSwapSpace(SumEstimates(composition, selectedOnly ? 1 : 0, Estimate::Unlinked),
                          available);
}

int CheckSwapForUnlinkSelected(CComposition* composition)
{
    long available = GetAvailableSwapTiles();
    long needed = SumEstimates(composition, 1, Estimate::Unlink);
    if (needed < 0)
        needed = 0;
    return CheckSwapSpace(needed, available);
}

int CheckSwapForObjectNewSize(CObjectLayer* object, CIntPoint newSize)
{
    long available = GetAvailableSwapTiles();
    long needed = object ? object->EstimateResizeMemory(newSize) : 0;
    return CheckSwapSpace(needed, available);
}
