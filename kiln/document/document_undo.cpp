#include "kiln/document/image_document.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/text_block.h"

#include <utility>
#include <vector>

namespace
{

// The copy an undo keeps of a path: a clone drops the name, which is the user's and must come
// back with the path.
CPathCollection* KeptPath(const CPathCollection& path)
{
    CPathCollection* copy = path.Clone();
    if (copy && path.GetName() && !copy->SetName(path.GetName()))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

} // namespace

namespace
{

IDocumentShell* Shell()
{
    return g_documentShellService.Require();
}

// The window's calls, or null without a window.
IDocumentWindows* WindowsOf(CDocumentWindow* window)
{
    return window ? g_documentWindowsService.Require() : nullptr;
}

// A new list sharing the objects of another; null when it cannot be made.
CObjectList* ShallowCopy(const CObjectList* list)
{
    CObjectList* copy = new CObjectList;
    if (copy && list && !copy->CopyFrom(*list))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

void DeleteShallow(CObjectList*& list)
{
    delete list;
    list = nullptr;
}

void DeleteWithObjects(CObjectList*& list)
{
    if (list)
        list->RemoveAll(true);
    delete list;
    list = nullptr;
}

bool InComposition(const CComposition* composition, const CObjectLayer* object)
{
    const CObjectList* list = composition->GetObjectList();
    return list && list->IndexOf(object) >= 0;
}

// Deletes the saved objects that the composition no longer holds (marking their areas first when
// asked), then the list.
void DeleteObjectsLeftOut(CComposition* composition, CObjectList*& saved, bool invalidate)
{
    if (!saved)
        return;
    for (int i = 0; i < saved->GetCount();)
    {
        CObjectLayer* object = saved->GetObjectAt(i);
        if (object && InComposition(composition, object))
        {
            ++i;
            continue;
        }
        if (object && invalidate)
            composition->UpdateCompositeForObject(object, 1);
        saved->RemoveAt(i, false);
        delete object;
    }
    DeleteShallow(saved);
}

// The objects of a list that the composition still holds, in list order.
std::vector<CObjectLayer*> HeldObjects(const CComposition* composition, const CObjectList* list)
{
    std::vector<CObjectLayer*> objects;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (InComposition(composition, list->GetObjectAt(i)))
            objects.push_back(list->GetObjectAt(i));
    return objects;
}

CObjectList* SelectedObjects(const CComposition* composition)
{
    CObjectList* list = new CObjectList;
    for (int i = 0; list && i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        if (object->IsSelected() && !list->Append(object))
        {
            delete list;
            return nullptr;
        }
    }
    return list;
}

} // namespace

// --- commands and tests ------------------------------------------------------------------------

int CImageDocument::CanUndo() const
{
    if (m_undo.m_kind == UNDO_NONE || m_undo.m_undone)
        return m_composition->CanUndoSelected() ? 1 : 0;
    return 1;
}

int CImageDocument::CanRedo() const
{
    if (m_undo.m_kind == UNDO_NONE)
        return m_composition->CanRedoSelected() ? 1 : 0;
    return m_undo.m_undone ? 1 : 0;
}

int CImageDocument::Undo()
{
    if (!CanUndo())
        return 1;
    if (m_undo.m_undone)
    {
        ClearUndo();
        return RunUndoStep(1);
    }
    int ok = RunUndoStep(1);
    if (m_undo.m_kind != UNDO_NONE)
    {
        // A step that failed has left a state that is neither before nor after the change:
        // neither Redo nor a second Undo may act on it.
        if (ok)
            m_undo.m_undone = 1;
        else
            ClearUndo();
    }
    return ok;
}

int CImageDocument::Redo()
{
    if (!CanRedo())
        return 1;
    int ok = RunUndoStep(0);
    if (m_undo.m_kind != UNDO_NONE && !ok)
        ClearUndo();
    m_undo.m_undone = 0;
    return ok;
}

void CImageDocument::ClearUndo()
{
    FreeUndoData();
    m_undo.m_kind = UNDO_NONE;
    if (m_composition)
        m_composition->DiscardRedoOfAllObjects();
    RefreshMemorySize();
    m_undo.m_undone = 0;
}

void CImageDocument::BeginObjectEdit()
{
    ClearUndo();
    m_composition->MarkObjectsModified(1);
}

// --- clearing ----------------------------------------------------------------------------------

void CImageDocument::FreeUndoData()
{
    CDocumentUndoRecord& r = m_undo;
    CComposition* c = m_composition;
    const bool undone = r.m_undone != 0;
    switch (r.m_kind)
    {
    case UNDO_IMAGE_MODE:
        if (c)
            c->SetUndoCountOfAllObjects(0);
        break;
    case UNDO_PATH_EDIT:
        delete r.m_savedPath;
        r.m_savedPath = nullptr;
        break;
    // Whether an object is still referenced is asked of the composition rather than read from
    // the undone flag, so that a step that failed half-way frees what it had taken out.
    case UNDO_DROP_OBJECTS:
        if (c)
            DeleteObjectsLeftOut(c, r.m_dropObjects, !undone);
        DeleteShallow(r.m_dropObjects);
        if (c)
            c->SetUndoCountOfAllObjects(0);
        break;
    case UNDO_FLOAT:
        for (int i = 0; c && i < c->GetObjectCount(); ++i)
        {
            CObjectLayer* object = c->GetObject(i);
            if (object->GetUndoCopy() && !InComposition(c, object->GetUndoCopy()))
                object->DeleteUndoCopy();
            // A floated object that stays is the composition's; the link would outlive it.
            object->SetUndoCopy(nullptr);
        }
        break;
    case UNDO_DELETE_OBJECTS:
        if (c)
            DeleteObjectsLeftOut(c, r.m_deleteObjects, !undone);
        DeleteShallow(r.m_deleteObjects);
        break;
    case UNDO_CROP_OBJECTS:
        // Either way one of the two lists is out of the composition: the originals while the
        // crop stands, the cropped objects once it is undone.
        if (c)
            DeleteObjectsLeftOut(c, r.m_cropObjects, false);
        DeleteShallow(r.m_cropObjects);
        break;
    case UNDO_TRANSFORM_BACKUP:
        delete r.m_backupObject;
        r.m_backupObject = nullptr;
        break;
    case UNDO_STACKING:
        DeleteShallow(r.m_stackingList);
        break;
    case UNDO_FLIP_OBJECT:
        DeleteWithObjects(r.m_flipBackups);
        break;
    case UNDO_REVERT:
        delete r.m_previousComposition;
        r.m_previousComposition = nullptr;
        break;
    case UNDO_ROTATE_OBJECT:
        DeleteWithObjects(r.m_rotateBackups);
        break;
    case UNDO_TO_DIRECT_MODE:
    case UNDO_TO_KILN_MODE:
        if (c)
            c->SetUndoCountOfAllObjects(0);
        DeleteWithObjects(r.m_kind == UNDO_TO_DIRECT_MODE ? r.m_toDirect.m_objects
                                                           : r.m_toKiln.m_objects);
        break;
    case UNDO_INDEXED_MODE:
        if (c)
        {
            c->SetUndoCountOfAllObjects(0);
            if (undone)
                c->SetColorTable(nullptr);
        }
        break;
    case UNDO_COLOR_MODE:
        if (c)
        {
            c->SetUndoCountOfAllObjects(0);
            if (!undone)
                c->SetColorTable(nullptr);
        }
        break;
    case UNDO_COLOR_TABLE:
        delete r.m_savedColorTable;
        r.m_savedColorTable = nullptr;
        break;
    case UNDO_RESIZE_OBJECTS:
        DeleteWithObjects(r.m_resizeBackups);
        break;
    default:
        break;
    }
    DeleteShallow(r.m_actedObjects);
}

// --- setters -----------------------------------------------------------------------------------

void CImageDocument::BeginRecord(int kind)
{
    ClearUndo();
    m_composition->MarkObjectsModified(1);
    m_undo.m_kind = static_cast<DocumentUndoKind>(kind);
}

int CImageDocument::RecordObjectListCopy(int kind, CObjectList** field)
{
    BeginRecord(kind);
    *field = ShallowCopy(m_composition->GetObjectList());
    return *field ? 1 : 0;
}

int CImageDocument::RecordImageModeUndo(int newColorMode)
{
    BeginRecord(UNDO_IMAGE_MODE);
    m_undo.m_previousColorMode = GetColorMode();
    m_undo.m_newColorMode = newColorMode;
    m_composition->SetUndoCountOfAllObjects(0);
    return 1;
}

int CImageDocument::RecordPathUndo()
{
    BeginRecord(UNDO_PATH_EDIT);
    CPathCollection* entry = m_composition->GetCurrentPathEntry();
    if (!entry)
        return 0;
    m_undo.m_savedPath = KeptPath(*entry);
    m_undo.m_pathIndex = m_composition->GetCurrentPathIndex();
    m_undo.m_pathCount = m_composition->GetPathList()->GetCount();
    return m_undo.m_savedPath ? 1 : 0;
}

int CImageDocument::RecordCropUndo(const CIntRect& crop)
{
    BeginRecord(UNDO_CROP);
    m_undo.m_cropRect = crop;
    if (const CObjectLayer* composite = m_composition->GetCompositeImage())
        m_undo.m_previousCompositeSize = composite->GetSize();
    if (IDocumentWindows* windows = WindowsOf(m_window))
        m_undo.m_previousClientSize = windows->GetClientSize(m_window);
    return 1;
}

int CImageDocument::RecordResizeUndo(CIntPoint previousSize, CIntPoint newSize, int objectsToo)
{
    BeginRecord(UNDO_RESIZE);
    m_undo.m_previousSize = previousSize;
    m_undo.m_newSize = newSize;
    m_undo.m_objectsToo = objectsToo;
    return 1;
}

int CImageDocument::RecordDropObjectsUndo()
{
    return RecordObjectListCopy(UNDO_DROP_OBJECTS, &m_undo.m_dropObjects);
}

int CImageDocument::RecordDropSelectionUndo()
{
    BeginRecord(UNDO_DROP_SELECTION);
    return 1;
}

int CImageDocument::RecordFloatUndo()
{
    BeginRecord(UNDO_FLOAT);
    for (int i = 0; i < m_composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = m_composition->GetObject(i);
        object->SnapshotAttributes();
        object->SetUndoCopy(nullptr);
    }
    return 1;
}

int CImageDocument::RecordDeleteObjectsUndo()
{
    return RecordObjectListCopy(UNDO_DELETE_OBJECTS, &m_undo.m_deleteObjects);
}

int CImageDocument::RecordCropObjectsUndo()
{
    return RecordObjectListCopy(UNDO_CROP_OBJECTS, &m_undo.m_cropObjects);
}

int CImageDocument::RecordTransformUndo(const CMatrix2x2& matrix, int interpolate,
                                        CObjectLayer* object)
{
    BeginRecord(UNDO_TRANSFORM);
    m_undo.m_transformPosition = object->GetPositionAtLevel(0);
    m_undo.m_transformMatrix = matrix;
    m_undo.m_transformInterpolate = interpolate;
    m_undo.m_hadUntransformedCopy = object->GetUntransformedCopy() ? 1 : 0;
    m_undo.m_transformObject = object;
    return 1;
}

int CImageDocument::RecordTransformBackupUndo(CObjectLayer* object, CObjectLayer* backup)
{
    BeginRecord(UNDO_TRANSFORM_BACKUP);
    m_undo.m_backupPosition = object ? object->GetPositionAtLevel(0) : CIntPoint();
    m_undo.m_backupTarget = object;
    m_undo.m_backupObject = backup;
    return 1;
}

int CImageDocument::RecordObjectPositionsUndo()
{
    BeginRecord(UNDO_OBJECT_ATTRIBUTES);
    for (int i = 0; i < m_composition->GetObjectCount(); ++i)
        m_composition->GetObject(i)->SnapshotAttributes();
    return 1;
}

int CImageDocument::RecordStackingUndo()
{
    return RecordObjectListCopy(UNDO_STACKING, &m_undo.m_stackingList);
}

int CImageDocument::RecordResizeObjectUndo(CIntPoint newSize, CRealPoint scale, int interpolate,
                                           CObjectLayer* object, int newTextSize,
                                           int previousTextSize)
{
    BeginRecord(UNDO_RESIZE_OBJECT);
    m_undo.m_newObjectSize = newSize;
    m_undo.m_scale = scale;
    m_undo.m_resizeInterpolate = interpolate;
    m_undo.m_resizeObject = object;
    m_undo.m_newTextSize = newTextSize;
    m_undo.m_previousTextSize = previousTextSize;
    if (object)
    {
        m_undo.m_previousObjectSize = object->GetSize();
        m_undo.m_resizePosition = object->GetPositionAtLevel(0);
    }
    return 1;
}

int CImageDocument::RecordFlipUndo(int interpolate, int vertical)
{
    BeginRecord(UNDO_FLIP);
    m_undo.m_flipInterpolate = interpolate;
    m_undo.m_flipVertical = vertical;
    m_undo.m_actedObjects = SelectedObjects(m_composition);
    return m_undo.m_actedObjects ? 1 : 0;
}

int CImageDocument::RecordFlipBackupsUndo(CObjectList* backups)
{
    BeginRecord(UNDO_FLIP_OBJECT);
    m_undo.m_flipBackups = backups;
    m_undo.m_actedObjects = SelectedObjects(m_composition);
    return m_undo.m_actedObjects ? 1 : 0;
}

int CImageDocument::RecordUntransformUndo()
{
    BeginRecord(UNDO_UNTRANSFORM);
    for (int i = 0; i < m_composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = m_composition->GetObject(i);
        object->SnapshotPosition();
        object->SaveTransform();
    }
    m_undo.m_actedObjects = SelectedObjects(m_composition);
    return m_undo.m_actedObjects ? 1 : 0;
}

int CImageDocument::RecordRevertUndo()
{
    BeginRecord(UNDO_REVERT);
    m_undo.m_previousComposition = m_composition;
    return 1;
}

int CImageDocument::RecordRotateUndo(int clockwise)
{
    BeginRecord(UNDO_ROTATE);
    m_undo.m_clockwise = clockwise;
    return 1;
}

int CImageDocument::RecordRotateBackupsUndo(CObjectList* backups)
{
    BeginRecord(UNDO_ROTATE_OBJECT);
    m_undo.m_rotateBackups = backups;
    return 1;
}

int CImageDocument::RecordToDirectModeUndo(CObjectList* previous, int zoom, CIntPoint a,
                                           CIntPoint b, int viewLevel, int fitLevel)
{
    BeginRecord(UNDO_TO_DIRECT_MODE);
    m_undo.m_toDirect = {previous, zoom, a, b, viewLevel, fitLevel};
    m_composition->SetUndoCountOfAllObjects(0);
    return 1;
}

int CImageDocument::RecordToKilnModeUndo(CObjectList* previous, int zoom, CIntPoint a,
                                         CIntPoint b, int viewLevel, int fitLevel)
{
    BeginRecord(UNDO_TO_KILN_MODE);
    m_undo.m_toKiln = {previous, zoom, a, b, viewLevel, fitLevel};
    m_composition->SetUndoCountOfAllObjects(0);
    return 1;
}

int CImageDocument::RecordIndexedModeUndo(int previousColorMode)
{
    BeginRecord(UNDO_INDEXED_MODE);
    m_undo.m_indexedPreviousMode = previousColorMode;
    return 1;
}

int CImageDocument::RecordColorModeUndo(int newColorMode)
{
    BeginRecord(UNDO_COLOR_MODE);
    m_undo.m_colorModeNew = newColorMode;
    return 1;
}

int CImageDocument::RecordColorTableUndo()
{
    BeginRecord(UNDO_COLOR_TABLE);
    const CColorTable* table = m_composition->GetColorTable();
    if (!table)
        return 1;
    m_undo.m_savedColorTable = table->Clone();
    return m_undo.m_savedColorTable ? 1 : 0;
}

int CImageDocument::RecordResizeBackupsUndo(CIntPoint previousSize, CIntPoint newSize,
                                            int objectsToo, CObjectList* backups)
{
    BeginRecord(UNDO_RESIZE_OBJECTS);
    m_undo.m_resizePreviousSize = previousSize;
    m_undo.m_resizeNewSize = newSize;
    m_undo.m_resizeObjectsToo = objectsToo;
    m_undo.m_resizeBackups = backups;
    return 1;
}

// --- the steps ---------------------------------------------------------------------------------

// Every object undoes or redoes one step and is marked for recompositing, up to the first
// failure.
int CImageDocument::StepObjectsHistory(int undo, int marked)
{
    for (int i = 0; i < m_composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = m_composition->GetObject(i);
        if (marked && !object->GetConversionMark())
            continue;
        int ok = undo ? object->Undo() : object->Redo();
        m_composition->UpdateCompositeForObject(object, 1);
        if (!ok)
            return 0;
    }
    return 1;
}

int CImageDocument::PutBackSavedObjects(CObjectList* saved)
{
    if (!saved)
        return 1;
    CObjectList* list = m_composition->GetObjectList();
    list->RemoveAll(false);
    return list->CopyFrom(*saved);
}

void CImageDocument::ExchangeObjectList(CObjectList** saved)
{
    if (!*saved)
        return;
    CObjectList* current = m_composition->GetObjectList();
    m_composition->SetObjectList(*saved);
    *saved = current;
}

int CImageDocument::ExchangeWorkMode(CDocumentWorkModeState* state, int toKiln)
{
    IDocumentShell* shell = Shell();
    IDocumentWindows* windows = WindowsOf(m_window);
    int ok = 0;
    const CObjectLayer* old = m_composition->GetCompositeImage();
    const int mode = GetColorMode();
    CObjectLayer* composite =
        old ? new CObjectLayer(old->GetLevel0Width(), old->GetLevel0Height(), mode,
                               MakeWhiteColor(mode), GetModeChannelCount(mode), 1, toKiln)
            : nullptr;
    if (composite && composite->IsValid() && composite->InitLevelTileMaps())
    {
        delete m_composition->GetCompositeImage();
        m_composition->SetCompositeImage(composite);
        ExchangeObjectList(&state->m_objects);
        if (toKiln)
        {
            m_composition->SetKilnMode(1);
            m_composition->SetFitLevel(state->m_fitLevel);
            m_composition->SetViewLevelRaw(state->m_viewLevel);
        }
        else
        {
            // The level setters act only in the Kiln mode.
            m_composition->SetFitLevel(0);
            m_composition->SetViewLevelRaw(0);
            m_composition->SetKilnMode(0);
        }
        if (windows)
        {
            int zoom = 0;
            CIntPoint a;
            CIntPoint b;
            windows->GetViewState(m_window, &zoom, &a, &b);
            windows->SetViewState(m_window, state->m_zoom, state->m_scrollA, state->m_scrollB);
            state->m_zoom = zoom;
            state->m_scrollA = a;
            state->m_scrollB = b;
            windows->UpdateScrollBars(m_window);
            windows->UpdateZoomMenuChecks(m_window);
        }
        ok = 1;
    }
    else
    {
        delete composite;
    }
    m_composition->RebuildBrushNib();
    if (shell)
        shell->NotifyWorkMode(IsKilnMode());
    return ok;
}

int CImageDocument::RunUndoStep(int undo)
{
    CDocumentUndoRecord& r = m_undo;
    CComposition* c = m_composition;
    IDocumentShell* shell = Shell();
    IDocumentWindows* windows = WindowsOf(m_window);
    int ok = 1;
    switch (r.m_kind)
    {
    case UNDO_NONE:
        ok = undo ? c->UndoSelectedObjects() : c->RedoSelectedObjects();
        RestartRenderJob();
        break;

    case UNDO_IMAGE_MODE:
    case UNDO_INDEXED_MODE:
    case UNDO_COLOR_MODE:
    {
        int mode = 0;
        bool showTable = false;
        if (r.m_kind == UNDO_IMAGE_MODE)
            mode = undo ? r.m_previousColorMode : r.m_newColorMode;
        else if (r.m_kind == UNDO_INDEXED_MODE)
            mode = undo ? r.m_indexedPreviousMode : COLOR_MODE_INDEXED;
        else
            mode = undo ? COLOR_MODE_INDEXED : r.m_colorModeNew;
        showTable = mode == COLOR_MODE_INDEXED;
        if (!c->SetColorMode(mode))
        {
            ok = 0;
            break;
        }
        ok = StepObjectsHistory(undo, 0);
        RestartRenderJob();
        if (windows)
            windows->UpdateZoomMenuChecks(m_window);
        if (shell)
        {
            shell->NotifyColorMode(GetColorMode());
            if (r.m_kind != UNDO_IMAGE_MODE)
                shell->SetSwatchesColorTable(showTable ? c->GetColorTable() : nullptr,
                                             showTable ? c->GetSwatchesShowColorTable() : 0);
        }
        break;
    }

    case UNDO_PATH_EDIT:
    {
        if (!r.m_savedPath)
            break;
        const bool shown = shell && shell->IsSelectionPathShown();
        if (shown)
            shell->DrawSelectionPath();
        CPathCollection* current = c->GetCurrentPathEntry();
        CPathCollection* keep = current ? KeptPath(*current) : nullptr;
        const bool insert = !current || c->GetPathList()->GetCount() != r.m_pathCount;
        ok = c->PutPath(r.m_pathIndex, r.m_savedPath, insert ? 1 : 0);
        if (!insert || !ok)
            delete r.m_savedPath;
        r.m_savedPath = keep;
        if (ok)
            c->SetCurrentPathIndex(r.m_pathIndex);
        if (shown)
            shell->DrawSelectionPath();
        if (shell)
            shell->RefreshPathsPalette();
        break;
    }

    case UNDO_CROP:
    {
        const CIntRect& crop = r.m_cropRect;
        if (undo)
        {
            ok = c->ResizeCanvas(r.m_previousCompositeSize, crop.TopLeft());
            if (!ok || !windows)
                break;
            CIntRect atView = CObjectLayer::ScaleIntRectToLevel(crop, c->GetViewLevel());
            CRealRect area = windows->ImageRectThroughView(m_window, atView);
            windows->SetPendingArea(m_window, &area);
            windows->SetClientSize(m_window, r.m_previousClientSize);
            windows->UpdateScrollBars(m_window);
        }
        else
        {
            ok = c->ResizeCanvas(crop.GetSize(), CIntPoint(-crop.left, -crop.top));
            if (!ok || !windows)
                break;
            windows->SetPendingArea(m_window, nullptr);
            windows->UpdateScrollBars(m_window);
            windows->FitWindowToImage(m_window);
        }
        break;
    }

    case UNDO_RESIZE:
        ok = c->ResizeImage(undo ? r.m_previousSize : r.m_newSize, r.m_objectsToo);
        if (ok && windows)
        {
            windows->UpdateScrollBars(m_window);
            windows->ResetObjectOutlines(m_window);
        }
        break;

    case UNDO_DROP_OBJECTS:
        if (undo)
        {
            ok = PutBackSavedObjects(r.m_dropObjects);
            if (!ok)
                break;
            for (int i = 0; i < c->GetObjectCount(); ++i)
            {
                CObjectLayer* object = c->GetObject(i);
                if (!object->GetConversionMark())
                    continue;
                object->Undo();
                object->SetSelected(0);
            }
            for (int i = 0; i < c->GetObjectCount(); ++i)
                if (c->GetObject(i)->IsSelected())
                    c->UpdateCompositeForObject(c->GetObject(i), 1);
            RestartRenderJob();
            RefreshMemorySize();
        }
        else
        {
            int cancelled = 0;
            ok = c->DropObjects(&cancelled) && !cancelled;
            RestartRenderJob();
            if (windows)
            {
                windows->SetMenuRefreshPending(m_window);
                windows->DrawObjectOutlines(m_window);
            }
        }
        break;

    case UNDO_DROP_SELECTION:
        ok = StepObjectsHistory(undo, 1);
        if (undo)
            RestartRenderJob();
        break;

    case UNDO_FLOAT:
    {
        std::vector<CObjectLayer*> sources;
        for (int i = 0; i < c->GetObjectCount(); ++i)
            if (c->GetObject(i)->GetUndoCopy())
                sources.push_back(c->GetObject(i));
        for (CObjectLayer* object : sources)
        {
            CObjectLayer* floated = object->GetUndoCopy();
            c->UpdateCompositeForObject(object, 1);
            c->UpdateCompositeForObject(floated, 1);
            if (undo)
                c->GetObjectList()->RemoveItem(floated, false);
            else if (!InComposition(c, floated) && !c->GetObjectList()->Append(floated))
                ok = 0;
            object->SwapWithSnapshot();
            if (!(undo ? object->Undo() : object->Redo()))
                ok = 0;
        }
        if (undo && shell)
            shell->RefreshObjectsPalette();
        if (undo && windows)
            windows->DrawObjectOutlines(m_window);
        break;
    }

    case UNDO_DELETE_OBJECTS:
        if (undo)
        {
            ok = PutBackSavedObjects(r.m_deleteObjects);
            for (int i = 0; ok && i < c->GetObjectCount(); ++i)
                if (c->GetObject(i)->IsSelected())
                    c->UpdateCompositeForObject(c->GetObject(i), 1);
            RefreshMemorySize();
        }
        else
        {
            c->DetachSelectedObjects();
        }
        break;

    case UNDO_CROP_OBJECTS:
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int i = 0; i < c->GetObjectCount(); ++i)
                if (c->GetObject(i)->IsSelected())
                    c->UpdateCompositeForObject(c->GetObject(i), 1);
            if (pass == 0)
                ExchangeObjectList(&r.m_cropObjects);
        }
        RefreshMemorySize();
        break;

    case UNDO_TRANSFORM:
    {
        CObjectLayer* object = r.m_transformObject;
        if (!object)
            break;
        CIntPoint p = object->GetPositionAtLevel(0);
        c->UpdateCompositeForObject(object, 1);
        int cancelled = 0;
        if (!undo)
            ok = object->TransformObjectLevels(r.m_transformMatrix, r.m_transformInterpolate,
                                               &cancelled);
        else if (r.m_hadUntransformedCopy)
            ok = object->TransformObjectLevels(CMatrix2x2::Inverse(r.m_transformMatrix),
                                               r.m_transformInterpolate, &cancelled);
        else
            ok = object->RestoreUntransformedCopy();
        if (ok && !cancelled)
        {
            object->SetPositionAtLevel(r.m_transformPosition, 0);
            c->UpdateCompositeForObject(object, 1);
            r.m_transformPosition = p;
        }
        ok = ok && !cancelled;
        break;
    }

    case UNDO_TRANSFORM_BACKUP:
    {
        CObjectLayer* object = r.m_backupTarget;
        if (!object || !r.m_backupObject)
            break;
        CIntPoint p = object->GetPositionAtLevel(0);
        c->UpdateCompositeForObject(object, 1);
        if (windows)
            windows->InvalidateObject(m_window, object);
        object->SwapLevelsWith(r.m_backupObject);
        object->SwapTransformWith(r.m_backupObject);
        object->SetPositionAtLevel(r.m_backupPosition, 0);
        c->UpdateCompositeForObject(object, 1);
        r.m_backupPosition = p;
        if (windows)
        {
            windows->InvalidateObject(m_window, object);
            windows->DrawObjectOutlines(m_window);
        }
        break;
    }

    case UNDO_OBJECT_ATTRIBUTES:
        for (int i = 0; i < c->GetObjectCount(); ++i)
        {
            CObjectLayer* object = c->GetObject(i);
            const bool changed = object->AttributesChangedSinceSnapshot() != 0;
            if (changed)
                c->UpdateCompositeForObject(object, 1);
            object->SwapWithSnapshot();
            if (changed)
                c->UpdateCompositeForObject(object, 1);
        }
        if (windows)
            windows->DrawObjectOutlines(m_window);
        if (shell)
            shell->RefreshObjectsPalette();
        break;

    case UNDO_STACKING:
        ExchangeObjectList(&r.m_stackingList);
        c->UpdateCompositeForAllObjects(1);
        break;

    case UNDO_RESIZE_OBJECT:
    {
        CObjectLayer* object = r.m_resizeObject;
        if (!object)
            break;
        CIntPoint p = object->GetPositionAtLevel(0);
        c->UpdateCompositeForObject(object, 1);
        if (CTextBlock* text = object->GetTextBlock())
            text->SetSize(undo ? r.m_previousTextSize : r.m_newTextSize);
        CRealPoint scale = undo ? CRealPoint(1.0 / r.m_scale.x, 1.0 / r.m_scale.y) : r.m_scale;
        ok = object->TransformObject(undo ? r.m_previousObjectSize : r.m_newObjectSize, scale,
                                     r.m_resizeInterpolate);
        if (ok)
        {
            object->SetPositionAtLevel(r.m_resizePosition, 0);
            c->UpdateCompositeForObject(object, 1);
            r.m_resizePosition = p;
        }
        break;
    }

    case UNDO_FLIP:
    {
        // The objects flipped by the command, whatever is selected now.
        CMatrix2x2 flip;
        if (r.m_flipVertical)
            flip.SetFlipVertical();
        else
            flip.SetFlipHorizontal();
        int cancelled = 0;
        for (CObjectLayer* object : HeldObjects(c, r.m_actedObjects))
        {
            c->UpdateCompositeForObject(object, 1);
            ok = object->TransformObjectLevels(flip, r.m_flipInterpolate, &cancelled);
            c->UpdateCompositeForObject(object, 1);
            if (!ok || cancelled)
                break;
        }
        ok = ok && !cancelled;
        break;
    }

    case UNDO_FLIP_OBJECT:
    {
        if (!r.m_flipBackups || !r.m_actedObjects)
            break;
        // Each backup belongs to the object it was made from, by position in the record.
        for (int i = 0; i < r.m_actedObjects->GetCount() && i < r.m_flipBackups->GetCount(); ++i)
        {
            CObjectLayer* object = r.m_actedObjects->GetObjectAt(i);
            CObjectLayer* backup = r.m_flipBackups->GetObjectAt(i);
            if (!backup || !InComposition(c, object))
                continue;
            object->SwapLevelsWith(backup);
            c->UpdateCompositeForObject(object, 1);
            if (windows)
                windows->InvalidateObject(m_window, object);
        }
        break;
    }

    case UNDO_UNTRANSFORM:
    {
        const int indexed = GetColorMode() == COLOR_MODE_INDEXED;
        int cancelled = 0;
        for (CObjectLayer* object : HeldObjects(c, r.m_actedObjects))
        {
            CIntPoint q = object->GetSavedPosition();
            object->SnapshotPosition();
            c->UpdateCompositeForObject(object, 1);
            if (undo)
                ok = object->TransformObjectLevels(object->GetSavedTransform(),
                                                   indexed ? 0 : object->GetInterpolation(),
                                                   &cancelled);
            else
                ok = object->RestoreUntransformedCopy();
            if (ok && !cancelled)
            {
                object->SetPositionAtLevel(q, 0);
                c->UpdateCompositeForObject(object, 1);
            }
            if (!ok || cancelled)
                break;
        }
        ok = ok && !cancelled;
        break;
    }

    case UNDO_REVERT:
        if (!r.m_previousComposition)
            break;
        std::swap(m_composition, r.m_previousComposition);
        c = m_composition;
        if (windows)
        {
            windows->UpdateScrollBars(m_window);
            windows->UpdateZoomMenuChecks(m_window);
        }
        if (shell)
        {
            shell->RefreshPathsPalette();
            shell->SetMaskModeButton(c->GetMaskMode());
        }
        break;

    case UNDO_ROTATE:
        ok = c->RotateImage90(undo ? !r.m_clockwise : r.m_clockwise);
        if (ok && windows)
        {
            windows->UpdateScrollBars(m_window);
            windows->ResetObjectOutlines(m_window);
        }
        break;

    case UNDO_ROTATE_OBJECT:
        if (!r.m_rotateBackups)
            break;
        ok = c->RebuildCompositeImage();
        if (!ok)
            break;
        for (int i = 0; i < c->GetObjectCount() && i < r.m_rotateBackups->GetCount(); ++i)
        {
            CObjectLayer* object = c->GetObject(i);
            CObjectLayer* backup = r.m_rotateBackups->GetObjectAt(i);
            if (!backup)
                continue;
            object->SwapLevelsWith(backup);
            CIntPoint q = object->GetSavedPosition();
            object->SnapshotPosition();
            object->SetPositionAtLevel(q, 0);
        }
        if (windows)
            windows->UpdateScrollBars(m_window);
        break;

    case UNDO_TO_DIRECT_MODE:
        ok = ExchangeWorkMode(&r.m_toDirect, undo);
        break;

    case UNDO_TO_KILN_MODE:
        ok = ExchangeWorkMode(&r.m_toKiln, !undo);
        break;

    case UNDO_COLOR_TABLE:
    {
        const CColorTable* current = c->GetColorTable();
        CColorTable* keep = current ? current->Clone() : nullptr;
        if (current && !keep)
        {
            ok = 0;
            break;
        }
        c->SetColorTable(r.m_savedColorTable);
        r.m_savedColorTable = keep;
        break;
    }

    case UNDO_RESIZE_OBJECTS:
    {
        const int mode = GetColorMode();
        CIntPoint size = r.m_resizePreviousSize;
        CObjectLayer* composite = new CObjectLayer(size.x, size.y, mode, MakeWhiteColor(mode),
                                                   GetModeChannelCount(mode), 1, 0);
        if (!composite || !composite->IsValid() || !composite->InitLevelTileMaps())
        {
            delete composite;
            ok = 0;
            break;
        }
        delete c->GetCompositeImage();
        c->SetCompositeImage(composite);
        std::swap(r.m_resizePreviousSize, r.m_resizeNewSize);
        if (r.m_resizeObjectsToo && r.m_resizeBackups)
            for (int i = 0; i < c->GetObjectCount() && i < r.m_resizeBackups->GetCount(); ++i)
                if (CObjectLayer* backup = r.m_resizeBackups->GetObjectAt(i))
                    c->GetObject(i)->SwapLevelsWith(backup);
        if (windows)
        {
            windows->UpdateScrollBars(m_window);
            windows->ResetObjectOutlines(m_window);
        }
        break;
    }

    default:
        break;
    }
    FinishStep();
    return ok;
}

void CImageDocument::FinishStep()
{
    if (IDocumentWindows* windows = WindowsOf(m_window))
    {
        windows->InvalidateAll(m_window);
        windows->MarkAllRefreshes(m_window);
    }
    if (IDocumentShell* shell = Shell())
        shell->UpdateMenus();
}
