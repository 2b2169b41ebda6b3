// Whole-image changes of a composition (resize, quarter turn, colour mode, canvas), the
// recording loops over the selected objects, the Kiln-mode flips, the marks of the composite
// and the tile counts. A whole-image change either completes on every object or leaves every
// object as it was.
#include "kiln/document/composition.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/tiled_image.h"

#include <vector>

namespace
{

constexpr double QUARTER_TURN = 1.5707963267948966;

struct CObjectState
{
    CObjectLayer* m_object;
    CIntPoint m_position;
};

} // namespace

int CComposition::GetTransformInterpolation() const
{
    if (GetColorMode() == COLOR_MODE_INDEXED)
        return 0;
    IDocumentApplication* application = g_documentApplicationService.Require();
    return application ? application->GetBilinear() : 0;
}

// Transforms every object by m and moves it by place(); on the first failure every object
// already changed is transformed back and put back where it was.
template <class TPlace>
int CComposition::TransformAllObjects(const CMatrix2x2& m, TPlace place)
{
    const int interpolate = GetTransformInterpolation();
    std::vector<CObjectState> done;
    int cancelled = 0;
    int ok = 1;
    for (int i = 0; ok && !cancelled && i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        const CIntPoint position = object->GetPositionAtLevel(0);
        const CIntPoint size = object->GetSize();
        ok = object->TransformObjectLevels(m, interpolate, &cancelled) && !cancelled;
        if (ok)
        {
            done.push_back({object, position});
            object->SetPositionAtLevel(place(position, size), 0);
        }
    }
    if (ok && !cancelled)
        return 1;
    const CMatrix2x2 back = CMatrix2x2::Inverse(m);
    for (const CObjectState& state : done)
    {
        int ignored = 0;
        state.m_object->TransformObjectLevels(back, interpolate, &ignored);
        state.m_object->SetPositionAtLevel(state.m_position, 0);
    }
    return 0;
}

int CComposition::ResizeImage(CIntPoint size, int scaleObjects)
{
    if (!m_compositeImage)
        return 0;
    CObjectLayer* composite = MakeComposite(size.x, size.y, GetColorMode());
    if (!composite)
        return 0;
    const CIntPoint old = m_compositeImage->GetSize();
    if (scaleObjects)
    {
        CMatrix2x2 m;
        m.SetScale(CRealPoint(static_cast<double>(size.x) / old.x,
                              static_cast<double>(size.y) / old.y));
        auto place = [&](CIntPoint p, CIntPoint)
        {
            return CIntPoint(static_cast<int>(static_cast<long long>(p.x) * size.x / old.x),
                             static_cast<int>(static_cast<long long>(p.y) * size.y / old.y));
        };
        if (!TransformAllObjects(m, place))
        {
            delete composite;
            return 0;
        }
    }
    InstallComposite(composite);
    return 1;
}

int CComposition::ResizeImageWithUndo(CIntPoint size, int scaleObjects, IProgress* progress,
                                      CObjectList* undoList, int* cancelled)
{
    *cancelled = 0;
    if (!m_compositeImage)
        return 0;
    CObjectLayer* composite = MakeComposite(size.x, size.y, GetColorMode());
    if (!composite)
        return 0;
    const CIntPoint old = m_compositeImage->GetSize();
    int ok = 1;
    if (scaleObjects)
    {
        CMatrix2x2 m;
        m.SetScale(CRealPoint(static_cast<double>(size.x) / old.x,
                              static_cast<double>(size.y) / old.y));
        long long total = 0;
        for (int i = 0; i < GetObjectCount(); ++i)
            total += GetObject(i)->EstimateTransformSize(m);
        if (progress)
            progress->Begin("", total > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(total), 0);
        const int interpolate = GetTransformInterpolation();
        std::vector<CObjectState> done;
        for (int i = 0; ok && !*cancelled && i < GetObjectCount(); ++i)
        {
            CObjectLayer* object = GetObject(i);
            const CIntPoint position = object->GetPositionAtLevel(0);
            CObjectLayer* backup = nullptr;
            ok = object->TransformFromOriginal(m, interpolate, progress, cancelled, &backup);
            if (!ok || *cancelled)
                break;
            if (!undoList->Append(backup))
            {
                object->SwapLevelsWith(backup);
                object->SwapTransformWith(backup);
                delete backup;
                ok = 0;
                break;
            }
            done.push_back({object, position});
            object->SetPositionAtLevel(
                CIntPoint(static_cast<int>(static_cast<long long>(position.x) * size.x / old.x),
                          static_cast<int>(static_cast<long long>(position.y) * size.y / old.y)),
                0);
        }
        if (progress)
            progress->End();
        if (!ok || *cancelled)
        {
            // Every object changed so far gets its levels, matrix and place back.
            for (std::size_t k = 0; k < done.size(); ++k)
            {
                auto* backup = static_cast<CObjectLayer*>(undoList->GetAt(static_cast<int>(k)));
                if (!backup)
                    continue;
                done[k].m_object->SwapLevelsWith(backup);
                done[k].m_object->SwapTransformWith(backup);
                done[k].m_object->SetPositionAtLevel(done[k].m_position, 0);
            }
            undoList->RemoveAll(true);
        }
    }
    if (!ok || *cancelled)
    {
        delete composite;
        return ok;
    }
    InstallComposite(composite);
    return 1;
}

void CComposition::SnapshotTileState()
{
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObject(i)->BeginStepCount();
    if (m_compositeImage)
        m_compositeImage->SaveChangedTileMaps();
}

int CComposition::RotateImage90(int clockwise)
{
    if (!m_compositeImage)
        return 0;
    const CIntPoint old = m_compositeImage->GetSize();
    CObjectLayer* composite = MakeComposite(old.y, old.x, GetColorMode());
    if (!composite)
        return 0;
    CMatrix2x2 m;
    m.SetRotation(clockwise ? QUARTER_TURN : -QUARTER_TURN);
    auto place = [&](CIntPoint p, CIntPoint s)
    {
        return clockwise ? CIntPoint(old.y - (s.y + p.y), p.x)
                         : CIntPoint(p.y, old.x - (s.x + p.x));
    };
    if (!TransformAllObjects(m, place))
    {
        delete composite;
        return 0;
    }
    InstallComposite(composite);
    return 1;
}

int CComposition::RebuildCompositeImage()
{
    if (!m_compositeImage)
        return 0;
    const CIntPoint old = m_compositeImage->GetSize();
    CObjectLayer* composite = MakeComposite(old.y, old.x, GetColorMode());
    if (!composite)
        return 0;
    InstallComposite(composite);
    return 1;
}

int CComposition::ConvertColorMode(int colorMode)
{
    const int oldMode = GetColorMode();
    CObjectLayer* oldComposite = m_compositeImage;
    // The old composite is kept until every object took its conversion.
    if (oldMode != colorMode)
    {
        if (!m_compositeImage)
            return 0;
        CIntPoint size = m_compositeImage->GetSize();
        CObjectLayer* composite = MakeComposite(size.x, size.y, colorMode);
        if (!composite)
            return 0;
        m_compositeImage = composite;
    }
    int ok = 1;
    int i = 0;
    for (; ok && i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->RecordCheckpoint(0))
        {
            ok = 0;
            break;
        }
        if (!object->RecordModeConversion(colorMode, oldMode))
        {
            object->DropLastStep();
            ok = 0;
            break;
        }
    }
    if (ok)
    {
        if (oldComposite != m_compositeImage)
            delete oldComposite;
        return 1;
    }
    // The objects converted so far lose their conversion step again.
    for (int k = 0; k < i; ++k)
        GetObject(k)->DropLastStep();
    if (oldComposite != m_compositeImage)
    {
        delete m_compositeImage;
        m_compositeImage = oldComposite;
    }
    return 0;
}

int CComposition::ResizeCanvas(CIntPoint size, CIntPoint offset)
{
    CObjectLayer* composite = MakeComposite(size.x, size.y, GetColorMode());
    if (!composite)
        return 0;
    InstallComposite(composite);
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObject(i)->MoveByAtLevel(offset, 0);
    return 1;
}

// --- recording on the selected objects ---------------------------------------------------------

template <class TRecord>
int CComposition::RecordOnSelected(TRecord record)
{
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected())
            continue;
        int ok = record(object);
        UpdateCompositeForObject(object, 1);
        if (!ok)
            return 0;
    }
    return 1;
}

int CComposition::ApplyToSelectedObjects(int id, const std::int32_t* values, int count)
{
    return RecordOnSelected([&](CObjectLayer* o) { return o->RecordOperationInts(id, values, count); });
}

int CComposition::RecordOnSelectedObjects(int id, const void* data, int length)
{
    return RecordOnSelected([&](CObjectLayer* o) { return o->RecordOperation(id, data, length); });
}

int CComposition::UndoSelectedObjects()
{
    return RecordOnSelected([](CObjectLayer* o) { return o->Undo(); });
}

int CComposition::RedoSelectedObjects()
{
    return RecordOnSelected([](CObjectLayer* o) { return o->Redo(); });
}

void CComposition::DiscardRedoOfAllObjects()
{
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObject(i)->DiscardRedo();
}

int CComposition::FlipSelected(int horizontal, int interpolate)
{
    CMatrix2x2 m;
    if (horizontal)
        m.SetFlipHorizontal();
    else
        m.SetFlipVertical();
    int cancelled = 0;
    int ok = 1;
    std::vector<CObjectLayer*> flipped;
    for (int i = 0; ok && !cancelled && i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected())
            continue;
        UpdateCompositeForObject(object, 1);
        ok = object->TransformObjectLevels(m, interpolate, &cancelled);
        UpdateCompositeForObject(object, 1);
        if (ok && !cancelled)
            flipped.push_back(object);
    }
    if (ok && !cancelled)
        return 1;
    // All or none: a flip is its own inverse, so the objects already flipped flip back.
    for (CObjectLayer* object : flipped)
    {
        int ignored = 0;
        object->TransformObjectLevels(m, interpolate, &ignored);
        UpdateCompositeForObject(object, 1);
    }
    return 0;
}

int CComposition::FlipSelectedHorizontal(int interpolate)
{
    return FlipSelected(1, interpolate);
}

int CComposition::FlipSelectedVertical(int interpolate)
{
    return FlipSelected(0, interpolate);
}

void CComposition::DiscardLevelTiles(int level)
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (level < GetObject(i)->GetLevelCount())
            GetObject(i)->DiscardLevelTiles(level);
}

// --- marks -------------------------------------------------------------------------------------

void CComposition::UpdateCompositeForAllObjects(int alsoComposite)
{
    for (int i = 0; i < GetObjectCount(); ++i)
        UpdateCompositeForObject(GetObject(i), alsoComposite);
}

void CComposition::UpdateCompositeForMaskedObjects(int alsoComposite)
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->HasMask(m_viewLevel))
            UpdateCompositeForObject(GetObject(i), alsoComposite);
}

void CComposition::MarkCompositeDirty()
{
    MarkCompositeRectDirty(GetViewLevelRect(), 1);
}

void CComposition::MarkCompositeRectDirty(const CIntRect& rect, int alsoComposite)
{
    if (m_compositeImage)
        CLevelCompositor(m_compositeImage->GetLevel(m_viewLevel))
            .InvalidateRect(rect, alsoComposite != 0);
}

void CComposition::ResetCompositeLevel()
{
    if (m_compositeImage)
        CLevelCompositor(m_compositeImage->GetLevel(m_viewLevel)).DiscardAllTiles();
}

void CComposition::ResetCompositeOutside(const CIntRect& rect)
{
    if (m_compositeImage)
        CLevelCompositor(m_compositeImage->GetLevel(m_viewLevel)).DiscardTilesOutside(rect);
}

// --- counts ------------------------------------------------------------------------------------

long CComposition::CountSelectedTiles() const
{
    long n = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsSelected())
            n += GetObject(i)->GetLevel0TileCount();
    return n;
}

long CComposition::CountAllTiles() const
{
    long n = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
        n += GetObject(i)->GetLevel0TileCount();
    return n;
}

long CComposition::GetCompositeTileCount(int level) const
{
    if (!m_compositeImage || level < 0 || level >= m_compositeImage->GetLevelCount())
        return 0;
    CTiledImage* image = m_compositeImage->GetLevel(level);
    return static_cast<long>(image->GetTileColumns()) * image->GetTileRows();
}
