// The document's object commands: each guards, records its undo kind, runs one operation of the
// composition or of the selected objects, and refreshes the window.
#include "kiln/document/image_document.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/gradient.h"
#include "kiln/document/object_flips.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/kernels/fills.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/swap_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

IDocumentWindows* WindowsFor(CDocumentWindow* window)
{
    return window ? g_documentWindowsService.Require() : nullptr;
}

IDocumentShell* ShellService()
{
    return g_documentShellService.Get();
}

int TransformInterpolation(const CComposition* composition)
{
    if (composition->GetColorMode() == COLOR_MODE_INDEXED)
        return 0;
    IDocumentApplication* application = g_documentApplicationService.Require();
    return application ? application->GetBilinear() : 0;
}

// Deletes the backups of a list and the list.
void DeleteBackups(CObjectList* backups)
{
    if (!backups)
        return;
    backups->RemoveAll(true);
    delete backups;
}

// A point of the view at one level expressed at another.
CRealPoint ScaleBetweenLevels(CRealPoint p, int from, int to)
{
    const double factor = std::ldexp(1.0, from - to);
    return CRealPoint(p.x * factor, p.y * factor);
}

} // namespace

// --- fill, gradient, stroke ---------------------------------------------------------------------

int CImageDocument::FillWithColor(const CColor& color, int colorMode, int opacity)
{
    CComposition* c = m_composition;
    if (c->GetObjectCount() == 0 || !CommitTransforms() || !CheckSwapForSelectedObjects(this))
        return 1;
    ClearUndo();
    if (!c->CheckpointSelectedObjects(0))
        return 0;
    const int documentMode = GetColorMode();
    CColor converted;
    if (documentMode != COLOR_MODE_INDEXED)
    {
        ConvertColor(colorMode, color, documentMode, &converted);
    }
    else if (colorMode == COLOR_MODE_INDEXED)
    {
        converted = color;
    }
    else
    {
        // An indexed fill reads channel 0 only; the others keep the RGB values.
        ConvertColor(colorMode, color, COLOR_MODE_RGB, &converted);
        const CColorTable* table = c->GetColorTable();
        const int index = table
                              ? table->FindNearest(converted.GetChannel(0), converted.GetChannel(1),
                                                   converted.GetChannel(2))
                              : 0;
        converted.SetChannel(0, static_cast<std::uint16_t>(index));
    }
    CFillRecord fill{};
    converted.GetValues(fill.m_values);
    fill.m_opacity = static_cast<std::int16_t>(opacity);
    std::uint8_t bytes[FILL_RECORD_BYTES];
    WriteFillRecord(fill, bytes);
    const int ok = c->RecordOnSelectedObjects(OP_MODEL_CALLBACK_186, bytes, FILL_RECORD_BYTES);
    if (IDocumentWindows* windows = WindowsFor(m_window))
    {
        windows->InvalidateObjects(m_window, 1);
        windows->RestartRenderJob(m_window);
        windows->SetMenuRefreshPending(m_window);
        windows->SetDocumentRefreshPending(m_window);
    }
    return ok;
}

int CImageDocument::Clear()
{
    const int mode = GetColorMode();
    CColor color = MakeWhiteColor(mode);
    if (IDocumentShell* shell = ShellService())
        shell->GetToolsColorForMode(mode, m_composition->GetColorTable(), &color);
    return FillWithColor(color, mode, 255);
}

int CImageDocument::ApplyGradient(CRealPoint start, CRealPoint end, int mapFlag)
{
    if (!CommitTransforms() || !CheckSwapForSelectedObjects(this))
        return 1;
    ClearUndo();
    ICurrentGradient* source = g_currentGradientService.Require();
    if (!source)
        return 0;
    const CGradient* gradient = source->GetCurrentGradient();
    const int ok =
        gradient && m_composition->ApplyGradientToSelected(start, end, *gradient, mapFlag);
    if (IDocumentWindows* windows = WindowsFor(m_window))
    {
        windows->InvalidateObjects(m_window, 1);
        windows->RestartRenderJob(m_window);
        windows->SetMenuRefreshPending(m_window);
        windows->SetDocumentRefreshPending(m_window);
    }
    if (!ok)
        ReportSystemError();
    return ok;
}

int CImageDocument::StrokeCurrentPath()
{
    CComposition* c = m_composition;
    const CPathCollection* path = c->GetCurrentPathEntry();
    if (c->GetObjectCount() == 0 || !path || !CommitTransforms() ||
        !CheckSwapForSelectedObjects(this))
        return 1;
    ClearUndo();
    int ok = 1;
    if (!path->IsEmpty())
        ok = c->StrokePathOnSelected();
    if (IDocumentWindows* windows = WindowsFor(m_window))
    {
        windows->InvalidateObjects(m_window, 1);
        windows->RestartRenderJob(m_window);
        windows->MarkAllRefreshes(m_window);
    }
    return ok;
}

// --- delete -----------------------------------------------------------------------------------

int CImageDocument::DeleteSelectedObjects()
{
    CComposition* c = m_composition;
    if (c->CountSelectedObjects() == 0)
        return 1;
    if (!RecordDeleteObjectsUndo())
    {
        ClearUndo();
        ReportSystemError();
        return 0;
    }
    c->DetachSelectedObjects();
    if (IDocumentWindows* windows = WindowsFor(m_window))
    {
        windows->InvalidateAll(m_window);
        windows->MarkAllRefreshes(m_window);
    }
    return 1;
}

// --- flips ------------------------------------------------------------------------------------

namespace
{

// Flips the selected objects through the render job, each keeping a backup of its previous
// levels; a failure or a stop puts every object back.
int FlipSelectedExactly(CComposition* c, int vertical, IProgress* progress, int* cancelled,
                        CObjectList* backups)
{
    int ok = 1;
    std::vector<CObjectLayer*> flipped;
    for (int i = 0; ok && !*cancelled && i < c->GetObjectCount(); ++i)
    {
        CObjectLayer* object = c->GetObject(i);
        if (!object->IsSelected())
            continue;
        CObjectLayer* backup = nullptr;
        ok = vertical ? FlipObjectVertical(object, progress, cancelled, &backup)
                      : FlipObjectHorizontal(object, progress, cancelled, &backup);
        if (!ok || *cancelled)
        {
            delete backup;
            break;
        }
        if (!backups->Append(backup))
        {
            object->SwapLevelsWith(backup);
            delete backup;
            ok = 0;
            break;
        }
        flipped.push_back(object);
        c->UpdateCompositeForObject(object, 1);
    }
    if (ok && !*cancelled)
        return 1;
    for (std::size_t k = 0; k < flipped.size(); ++k)
    {
        flipped[k]->SwapLevelsWith(backups->GetObjectAt(static_cast<int>(k)));
        c->UpdateCompositeForObject(flipped[k], 1);
    }
    backups->RemoveAll(true);
    return ok;
}

} // namespace

int RunFlip(CImageDocument* document, int vertical)
{
    CComposition* c = document->GetComposition();
    CDocumentWindow* window = document->GetView();
    IDocumentWindows* windows = WindowsFor(window);
    int ok = 1;
    if (c->IsKilnMode())
    {
        const int interpolate = TransformInterpolation(c);
        if (!CheckSwapForComposition(c) || c->CountSelectedObjects() == 0)
            return 1;
        if (windows)
            windows->ResetObjectOutlines(window);
        ok = vertical ? c->FlipSelectedVertical(interpolate)
                      : c->FlipSelectedHorizontal(interpolate);
        // Recorded only once every selected object was flipped: undo flips them all again.
        if (ok)
            ok = document->RecordFlipUndo(interpolate, vertical);
        if (!ok)
            document->ClearUndo();
    }
    else
    {
        if (!CheckSwapForSelectedFullSize(c))
            return 1;
        auto* backups = new CObjectList;
        if (windows)
            windows->ResetObjectOutlines(window);
        IProgress* progress =
            windows ? windows->BeginJobProgress(window, c->CountSelectedTiles()) : nullptr;
        int cancelled = 0;
        ok = FlipSelectedExactly(c, vertical, progress, &cancelled, backups);
        if (ok && !cancelled)
        {
            ok = document->RecordFlipBackupsUndo(backups);
            if (!ok)
                document->ClearUndo();
        }
        else
        {
            DeleteBackups(backups);
        }
        if (windows)
            windows->EndJobProgress(window);
    }
    if (windows)
    {
        windows->InvalidateAll(window);
        windows->MarkAllRefreshes(window);
    }
    return ok;
}

int CImageDocument::FlipHorizontal()
{
    return RunFlip(this, 0);
}

int CImageDocument::FlipVertical()
{
    return RunFlip(this, 1);
}

// --- quarter turns ----------------------------------------------------------------------------

int CImageDocument::Rotate90(int clockwise)
{
    CComposition* c = m_composition;
    IDocumentWindows* windows = WindowsFor(m_window);
    if (c->IsKilnMode())
    {
        if (!CheckSwapForComposition(c))
            return 1;
        // The turn puts every object back when one of them fails; only a whole turn is
        // recorded, so that undo never turns objects that were not turned.
        if (!c->RotateImage90(clockwise))
        {
            ClearUndo();
            return 0;
        }
        RecordRotateUndo(clockwise);
        if (windows)
        {
            windows->UpdateScrollBars(m_window);
            windows->ResetObjectOutlines(m_window);
            windows->InvalidateAll(m_window);
            windows->MarkAllRefreshes(m_window);
        }
        return 1;
    }
    if (!CheckSwapForSelectedFullSize(c) || !c->GetCompositeImage())
        return 1;
    const CIntPoint canvas = c->GetCompositeImage()->GetSize();
    auto* backups = new CObjectList;
    if (windows)
        windows->ResetObjectOutlines(m_window);
    IProgress* progress =
        windows ? windows->BeginJobProgress(m_window, c->CountAllTiles()) : nullptr;
    int ok = 1;
    int cancelled = 0;
    int turned = 0;
    for (; ok && !cancelled && turned < c->GetObjectCount(); ++turned)
    {
        CObjectLayer* object = c->GetObject(turned);
        const CIntPoint size = object->GetSize();
        c->UpdateCompositeForObject(object, 1);
        CObjectLayer* backup = nullptr;
        ok = RotateObject90(object, progress, &cancelled, &backup, clockwise);
        if (!ok || cancelled)
        {
            delete backup;
            break;
        }
        if (!backups->Append(backup))
        {
            object->SwapLevelsWith(backup);
            delete backup;
            ok = 0;
            break;
        }
        const CIntPoint p = object->GetPositionAtLevel(0);
        object->SnapshotPosition();
        object->SetPositionAtLevel(clockwise ? CIntPoint(canvas.y - size.y - p.y, p.x)
                                             : CIntPoint(p.y, canvas.x - size.x - p.x),
                                   0);
        c->UpdateCompositeForObject(object, 1);
    }
    auto putBack = [&]()
    {
        for (int i = 0; i < backups->GetCount(); ++i)
        {
            CObjectLayer* object = c->GetObject(i);
            c->UpdateCompositeForObject(object, 1);
            object->SwapLevelsWith(backups->GetObjectAt(i));
            object->SetPositionAtLevel(object->GetSavedPosition(), 0);
            c->UpdateCompositeForObject(object, 1);
        }
        DeleteBackups(backups);
    };
    if (!ok || cancelled)
    {
        putBack();
    }
    else if (c->RebuildCompositeImage())
    {
        if (windows)
            windows->UpdateScrollBars(m_window);
        RecordRotateBackupsUndo(backups);
    }
    else
    {
        putBack();
        ok = 0;
    }
    if (windows)
    {
        windows->EndJobProgress(m_window);
        windows->InvalidateAll(m_window);
        windows->MarkAllRefreshes(m_window);
    }
    return ok;
}

// --- arbitrary rotation and untransform -------------------------------------------------------

int CImageDocument::TransformObject(double angle, CObjectLayer* object)
{
    CMatrix2x2 rotation;
    rotation.SetRotation(angle);
    return TransformObject(rotation, object);
}

int CImageDocument::TransformObject(const CMatrix2x2& rotation, CObjectLayer* object)
{
    CComposition* c = m_composition;
    IDocumentWindows* windows = WindowsFor(m_window);
    if (!object)
        return 1;
    const int interpolate = TransformInterpolation(c);
    const CRealPoint offset = CMatrix2x2::TransformCenteringOffset(
        object->GetUntransformedLevelSize(c->GetViewLevel()), object->GetTransform(), rotation);
    const CIntPoint move(static_cast<int>(offset.x), static_cast<int>(offset.y));
    const long estimate = object->EstimateTransformSize(rotation);
    int ok = 1;
    if (!IsKilnMode())
    {
        ClearUndo();
        if (!CheckSwapSpace(estimate, GetAvailableSwapTiles()))
            return 1;
        IProgress* progress = windows ? windows->BeginJobProgress(m_window, estimate) : nullptr;
        if (windows)
            windows->ResetObjectOutlines(m_window);
        c->UpdateCompositeForObject(object, 1);
        int cancelled = 0;
        CObjectLayer* backup = nullptr;
        const int done =
            object->TransformFromOriginal(rotation, interpolate, progress, &cancelled, &backup);
        if (done && !cancelled && backup)
        {
            RecordTransformBackupUndo(object, backup);
            object->MoveByAtLevel(move, c->GetViewLevel());
            c->UpdateCompositeForObject(object, 1);
        }
        else
        {
            delete backup;
            if (!done && !cancelled)
                ReportSystemError();
        }
        if (windows)
            windows->EndJobProgress(m_window);
    }
    else
    {
        if (!CheckSwapSpace(estimate, GetAvailableSwapTiles()))
            return 1;
        RecordTransformUndo(rotation, interpolate, object);
        c->UpdateCompositeForObject(object, 1);
        if (windows)
            windows->ResetObjectOutlines(m_window);
        int cancelled = 0;
        ok = object->TransformObjectLevels(rotation, interpolate, &cancelled) && !cancelled;
        if (ok)
        {
            object->MoveByAtLevel(move, c->GetViewLevel());
            c->UpdateCompositeForObject(object, 1);
        }
        else
        {
            // The object is as it was: an undo of the record would turn it back anyway.
            ClearUndo();
        }
    }
    if (windows)
    {
        windows->InvalidateAll(m_window);
        windows->MarkAllRefreshes(m_window);
    }
    return ok;
}

int CImageDocument::Untransform()
{
    CComposition* c = m_composition;
    if (!IsKilnMode() || !CheckSwapForComposition(c) || c->CountSelectedObjects() == 0)
        return 1;
    int ok = RecordUntransformUndo();
    if (ok)
        ok = c->UntransformSelected();
    if (!ok)
    {
        // Objects before the failing one are untransformed, the rest are not: the record
        // would transform both again on undo.
        ClearUndo();
        ReportSystemError();
    }
    if (IDocumentWindows* windows = WindowsFor(m_window))
    {
        windows->InvalidateAll(m_window);
        windows->MarkAllRefreshes(m_window);
    }
    return ok;
}

int CImageDocument::HasUntransformedCopies() const
{
    if (!IsKilnMode())
        return 0;
    for (int i = 0; i < m_composition->GetObjectCount(); ++i)
        if (m_composition->GetObject(i)->GetUntransformedCopy())
            return 1;
    return 0;
}

// --- resize -----------------------------------------------------------------------------------

int CImageDocument::ResizeImage(CIntPoint size, int objectsToo)
{
    CComposition* c = m_composition;
    IDocumentWindows* windows = WindowsFor(m_window);
    if (!c->GetCompositeImage())
        return 0;
    const CIntPoint old = c->GetCompositeImage()->GetSize();
    if (size == old)
        return 1;
    if (size.x <= 0 || size.y <= 0)
        return 0;
    CMatrix2x2 scale;
    scale.SetScale(
        CRealPoint(static_cast<double>(size.x) / old.x, static_cast<double>(size.y) / old.y));
    if (!CheckSwapForCompositionResize(c, size, objectsToo ? &scale : nullptr))
        return 0;
    int ok = 1;
    if (IsKilnMode())
    {
        // The composition puts every object back when one fails; only a whole resize is
        // recorded.
        ok = c->ResizeImage(size, objectsToo);
        if (ok)
            RecordResizeUndo(old, size, objectsToo);
        else
            ClearUndo();
    }
    else
    {
        auto* backups = new CObjectList;
        IProgress* progress = windows ? windows->BeginJobProgress(m_window, 0) : nullptr;
        int cancelled = 0;
        ok = c->ResizeImageWithUndo(size, objectsToo, progress, backups, &cancelled);
        if (windows)
            windows->EndJobProgress(m_window);
        if (!ok || cancelled)
        {
            DeleteBackups(backups);
            ok = ok || cancelled ? 1 : 0;
            c->MarkObjectsModified(1);
            return ok;
        }
        RecordResizeBackupsUndo(old, size, objectsToo, backups);
    }
    if (ok && windows)
    {
        windows->UpdateScrollBars(m_window);
        windows->ResetObjectOutlines(m_window);
        windows->InvalidateAll(m_window);
        windows->FitWindowToImage(m_window);
        windows->MarkAllRefreshes(m_window);
    }
    c->MarkObjectsModified(1);
    return ok;
}

// --- align, arrange, moves --------------------------------------------------------------------

namespace
{

// Positions (align) or stacking (arrange) of the selected objects.
int RunArrangement(CImageDocument* document, void (CComposition::*operation)(), int stacking)
{
    CComposition* c = document->GetComposition();
    if (c->CountSelectedObjects() == 0)
        return 1;
    const int recorded =
        stacking ? document->RecordStackingUndo() : document->RecordObjectPositionsUndo();
    if (!recorded)
    {
        document->ClearUndo();
        return 0;
    }
    CDocumentWindow* window = document->GetView();
    IDocumentWindows* windows = WindowsFor(window);
    if (windows)
        windows->ResetObjectOutlines(window);
    (c->*operation)();
    if (windows)
    {
        windows->InvalidateAll(window);
        if (stacking)
            windows->MarkAllRefreshes(window);
        else
            windows->SetViewRefreshPending(window);
    }
    return 1;
}

} // namespace

int CImageDocument::AlignLeft()
{
    return RunArrangement(this, &CComposition::AlignLeft, 0);
}

int CImageDocument::AlignRight()
{
    return RunArrangement(this, &CComposition::AlignRight, 0);
}

int CImageDocument::AlignTop()
{
    return RunArrangement(this, &CComposition::AlignTop, 0);
}

int CImageDocument::AlignBottom()
{
    return RunArrangement(this, &CComposition::AlignBottom, 0);
}

int CImageDocument::AlignCenter()
{
    return RunArrangement(this, &CComposition::AlignCenter, 0);
}

int CImageDocument::CenterToPage()
{
    return RunArrangement(this, &CComposition::CenterToPage, 0);
}

int CImageDocument::BringToFront()
{
    return RunArrangement(this, &CComposition::BringToFront, 1);
}

int CImageDocument::MoveForward()
{
    return RunArrangement(this, &CComposition::MoveForward, 1);
}

int CImageDocument::MoveBackward()
{
    return RunArrangement(this, &CComposition::MoveBackward, 1);
}

int CImageDocument::SendToBack()
{
    return RunArrangement(this, &CComposition::SendToBack, 1);
}

int CImageDocument::MoveSelectedObjects(CIntPoint offset)
{
    CComposition* c = m_composition;
    if (c->CountSelectedLockedObjects() >= c->CountSelectedObjects())
        return 1;
    RecordObjectPositionsUndo();
    c->MoveSelectedUnlocked(offset);
    if (IDocumentWindows* windows = WindowsFor(m_window))
    {
        windows->ResetObjectOutlines(m_window);
        windows->InvalidateAll(m_window);
        windows->SetViewRefreshPending(m_window);
    }
    return 1;
}

int CImageDocument::MoveSelectedObjectsTo(int index)
{
    CComposition* c = m_composition;
    if (c->CountSelectedObjects() == 0)
        return 1;
    if (!RecordStackingUndo())
    {
        ClearUndo();
        return 0;
    }
    c->MoveSelectedBelowObject(index);
    if (IDocumentWindows* windows = WindowsFor(m_window))
    {
        windows->InvalidateAll(m_window);
        windows->MarkAllRefreshes(m_window);
    }
    return 1;
}

// --- mask mode, zoom, undo depth --------------------------------------------------------------

void CImageDocument::SetMaskMode(int mode)
{
    CComposition* c = m_composition;
    if (c->GetMaskMode() == mode)
        return;
    c->SetMaskMode(mode);
    c->UpdateCompositeForAllObjects(1);
    if (IDocumentWindows* windows = WindowsFor(m_window))
    {
        windows->ResetObjectOutlines(m_window);
        windows->RepaintNow(m_window);
        windows->SetViewRefreshPending(m_window);
        windows->SetMenuRefreshPending(m_window);
    }
}

namespace
{

// What follows a change of zoom or level: the window redrawn, its readouts and the brush.
void FinishZoomChange(CImageDocument* document, IDocumentWindows* windows)
{
    CDocumentWindow* window = document->GetView();
    windows->MarkRenderState(window);
    windows->ResetObjectOutlines(window);
    windows->InvalidateAll(window);
    windows->SetViewRefreshPending(window);
    windows->UpdateZoomMenuChecks(window);
    if (IDocumentShell* shell = ShellService())
    {
        shell->SetBrushLevel(document->GetComposition()->GetViewLevel());
        shell->UpdateShapeSize();
    }
}

} // namespace

void CImageDocument::SetZoom(int zoom)
{
    CComposition* c = m_composition;
    IDocumentWindows* windows = WindowsFor(m_window);
    const int oldLevel = c->GetViewLevel();
    CRealPoint centre = windows ? windows->GetViewCenterInImage(m_window) : CRealPoint();
    int windowZoom = zoom;
    if (IsKilnMode())
    {
        const int level = zoom > 0 ? 0 : -zoom;
        windowZoom = zoom > 0 ? zoom : 0;
        c->SetViewLevel(level);
    }
    if (!windows)
        return;
    centre = ScaleBetweenLevels(centre, oldLevel, c->GetViewLevel());
    windows->SetZoomAbout(m_window, windowZoom, centre);
    FinishZoomChange(this, windows);
}

void CImageDocument::BalanceZoomAndLevel()
{
    CComposition* c = m_composition;
    IDocumentWindows* windows = WindowsFor(m_window);
    if (!windows)
        return;
    int zoom = windows->GetZoom(m_window);
    const int oldLevel = c->GetViewLevel();
    int level = oldLevel;
    IDocumentShell* shell = ShellService();
    if (IsKilnMode() && !(shell && shell->IsShiftDown()))
    {
        if (zoom > 0)
        {
            const int m = std::min(level, zoom);
            level -= m;
            zoom -= m;
        }
        else if (zoom < 0)
        {
            const int a = std::max(0, std::min(c->GetLevelCount() - 1 - level, -zoom));
            level += a;
            zoom += a;
        }
    }
    const CRealPoint corner = windows->GetViewTopLeftInImage(m_window);
    c->SetViewLevel(level);
    windows->SetZoomKeepingTopLeft(m_window, zoom,
                                   ScaleBetweenLevels(corner, oldLevel, c->GetViewLevel()));
    FinishZoomChange(this, windows);
}

int CImageDocument::SetUndoDepth(int depth)
{
    return m_composition->SetUndoLimitOfAllObjects(depth);
}
