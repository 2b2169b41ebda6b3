// The object tools of the document window: the Select tool's click selection and the drag of
// the selected objects (by their outlines or live, within the window or into another document
// window), the Resize, Rotate and Skew drags of a corner handle, the object tools' double
// clicks, the resize to a given size and the Rotate tool's arrow keys.
#include "kiln/app/document_window.h"

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/window_procs.h"
#include "kiln/dialogs/object_dialogs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/messages.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/command_ids.h"
#include "kiln/tools/object_tools.h"
#include "kiln/ui/window_helpers.h"

#include <cmath>

namespace
{

// Background refresh that goes on under a drag, a few entries a pass.
constexpr int DRAG_REFRESH_ENTRIES = 5;

// The drag's cursors: over no document window, back over this one with the objects outside
// the visible image, over another document window.
constexpr CursorId CURSOR_DROP_NOWHERE = 24;
constexpr CursorId CURSOR_DROP_OUTSIDE = 33;
constexpr CursorId CURSOR_DROP_OTHER = 40;

constexpr double PI = 3.14159265358979323846;

enum TransformKind
{
    TRANSFORM_RESIZE = 0,
    TRANSFORM_ROTATE = 1,
    TRANSFORM_SKEW = 2,
};

// The document window whose view holds the screen point, or null.
CDocumentWindow* DocumentWindowAt(CIntPoint screen)
{
    CWindow* window = FindDocumentWindowAt(screen);
    if (!window || !window->IsDocumentWindow())
        return nullptr;
    auto* document = static_cast<CDocumentWindow*>(window);
    return document->GetViewRect().ContainsPoint(document->ScreenToClientPoint(screen)) ? document
                                                                                        : nullptr;
}

void DrainUnderDrag(CRefreshQueue* queue)
{
    for (int i = 0; i < DRAG_REFRESH_ENTRIES && queue && !queue->IsEmpty(); ++i)
        queue->DrainStep();
}

// The view rectangle of what a drag moves: the outlines in outline mode, else the objects.
CIntRect DraggedView(const CDocumentWindow* window, const CComposition* c)
{
    return c->GetTransformOutlines() ? window->GetSelectedOutlinesBounds()
                                     : window->GetSelectedObjectsBounds();
}

bool DraggedOutside(const CDocumentWindow* window, const CComposition* c)
{
    return CIntRect::Intersect(DraggedView(window, c), window->GetVisibleImageArea()).IsEmpty();
}

void OffsetSelectedOutlines(CComposition* c, CIntPoint d)
{
    for (int i = 0; i < c->GetObjectCount(); ++i)
        if (CObjectLayer* object = c->GetObject(i); object->IsSelected())
            object->SetOutline(CQuad::Offset(object->GetOutline(), d));
}

} // namespace

void CDocumentWindow::SelectTool(CIntPoint point)
{
    if ((g_app && g_app->GetRealTimeDragging()) || IsAltDown())
        MoveObjectsLive(point);
    else
        MoveObjectsWithOutlines(point);
}

namespace
{

// Steps 1 and 2 of both moves: the click selection (not with Control) and the refusals. The
// frames the window shows follow the selection; the ants go until the move is over. 1 when
// the selected objects may be dragged.
int PrepareObjectMove(CDocumentWindow* w, CComposition* c, CIntPoint image)
{
    const int shift = IsShiftDown();
    const CIntRect ants = w->GetOutlinedObjectsBounds();
    if (!IsControlDown())
    {
        w->DrawObjectOutlines();
        const int hit = c->SelectObjectAt(image, shift);
        w->DrawObjectOutlines();
        if (!hit)
            return 0;
        w->SetObjectsRefreshPending(1);
        w->SetChannelsRefreshPending(1);
    }
    w->ResetObjectOutlines();
    if (!ants.IsEmpty())
        w->RedrawRectNow(ants);
    return c->CountSelectedObjects() > 0 && c->CountSelectedLockedObjects() == 0;
}

} // namespace

void CDocumentWindow::MoveObjectsWithOutlines(CIntPoint point)
{
    CComposition* c = GetComposition();
    if (!c || !m_document)
        return;
    const CIntPoint press = point;
    if (PrepareObjectMove(this, c, ViewPointToImage(press)))
    {
        DrawObjectOutlines();
        c->SetTransformOutlines(1);
        DrawObjectOutlines();
        CIntPoint last = press;
        CDocumentWindow* highlighted = nullptr;
        while (IsLeftButtonDownNow())
        {
            CIntPoint cursor;
            CWindow::GetMousePosition(&cursor);
            if (cursor != last)
            {
                ShowDropTarget(DocumentWindowAt(ClientToScreenPoint(cursor)), &highlighted);
                const CIntPoint d = ViewPointToImage(cursor) - ViewPointToImage(last);
                DrawObjectOutlines();
                OffsetSelectedOutlines(c, d);
                DrawObjectOutlines();
                last = cursor;
            }
            DrainUnderDrag(m_refreshQueue);
        }
        if (highlighted)
            highlighted->DrawImageFrame();
        CDocumentWindow* target = DocumentWindowAt(ClientToScreenPoint(last));
        const bool outside = DraggedOutside(this, c);
        DrawObjectOutlines();
        c->SetTransformOutlines(0);
        if (target && target != this)
        {
            DrawObjectOutlines();
            DropObjectsInto(target, press, target->ScreenToClientPoint(ClientToScreenPoint(last)));
        }
        else if (last == press || outside)
        {
            // Nothing moved, or the objects would leave the visible image: cancelled.
            DrawObjectOutlines();
        }
        else
        {
            const CIntPoint d = ViewPointToImage(last) - ViewPointToImage(press);
            const CIntRect before = GetSelectedObjectsBounds();
            m_document->RecordObjectPositionsUndo();
            c->MoveSelectedObjects(d);
            RedrawTwoRectsNow(before, GetSelectedObjectsBounds());
        }
    }
    UpdateInfoPalette();
    SetObjectsRefreshPending(1);
    SetMenuRefreshPending(1);
    if (!RebuildObjectOutlines())
        ReportSystemError();
    SetCursorById(CURSOR_ARROW);
    m_document->RefreshMemorySize();
}

void CDocumentWindow::MoveObjectsLive(CIntPoint point)
{
    CComposition* c = GetComposition();
    if (!c || !m_document)
        return;
    const CIntPoint press = point;
    if (PrepareObjectMove(this, c, ViewPointToImage(press)))
    {
        CIntPoint last = press;
        CIntPoint total;
        CDocumentWindow* highlighted = nullptr;
        while (IsLeftButtonDownNow())
        {
            CIntPoint cursor;
            CWindow::GetMousePosition(&cursor);
            if (cursor != last)
            {
                ShowDropTarget(DocumentWindowAt(ClientToScreenPoint(cursor)), &highlighted);
                const CIntPoint d = ViewPointToImage(cursor) - ViewPointToImage(last);
                DrawObjectOutlines();
                ResetObjectOutlines();
                const CIntRect before = GetSelectedObjectsBounds();
                c->MoveSelectedObjects(d);
                total = total + d;
                // The repaint draws the frames again where they are now.
                RedrawTwoRectsNow(before, GetSelectedObjectsBounds());
                if (m_refreshQueue)
                    m_refreshQueue->DrainAll(1);
                last = cursor;
            }
        }
        if (highlighted)
            highlighted->DrawImageFrame();
        CDocumentWindow* target = DocumentWindowAt(ClientToScreenPoint(last));
        const bool outside = DraggedOutside(this, c);
        const CIntRect moved = GetSelectedObjectsBounds();
        DrawObjectOutlines();
        // The source keeps its objects where they were unless the move is recorded.
        c->MoveSelectedObjects(CIntPoint(0, 0) - total);
        if (target && target != this)
        {
            RedrawTwoRectsNow(moved, GetSelectedObjectsBounds());
            DropObjectsInto(target, press, target->ScreenToClientPoint(ClientToScreenPoint(last)));
        }
        else
        {
            if (total != CIntPoint(0, 0) && !outside)
            {
                m_document->RecordObjectPositionsUndo();
                c->MoveSelectedObjects(total);
            }
            RedrawTwoRectsNow(moved, GetSelectedObjectsBounds());
        }
        SetViewRefreshPending(1);
    }
    UpdateInfoPalette();
    SetObjectsRefreshPending(1);
    SetMenuRefreshPending(1);
    if (!RebuildObjectOutlines())
        ReportSystemError();
    SetCursorById(CURSOR_ARROW);
    m_document->RefreshMemorySize();
}

void CDocumentWindow::ShowDropTarget(CDocumentWindow* under, CDocumentWindow** highlighted)
{
    CComposition* c = GetComposition();
    if (!under)
    {
        SetCursorById(CURSOR_DROP_NOWHERE);
        if (*highlighted)
            (*highlighted)->DrawImageFrame();
        *highlighted = nullptr;
        return;
    }
    if (under == this)
    {
        if (c && DraggedOutside(this, c))
        {
            SetCursorById(CURSOR_DROP_OUTSIDE);
            if (*highlighted)
                (*highlighted)->DrawImageFrame();
            *highlighted = nullptr;
        }
        return;
    }
    SetCursorById(CURSOR_DROP_OTHER);
    if (*highlighted == under)
        return;
    if (*highlighted)
        (*highlighted)->DrawImageFrame();
    under->DrawImageFrame();
    *highlighted = under;
}

void CDocumentWindow::DropObjectsInto(CDocumentWindow* target, CIntPoint press, CIntPoint drop)
{
    CComposition* c = GetComposition();
    CImageDocument* targetDocument = target->GetDocument();
    CComposition* tc = target->GetComposition();
    if (!c || !m_document || !targetDocument || !tc)
        return;
    CObjectList sources;
    for (int i = 0; i < c->GetObjectCount(); ++i)
        if (c->GetObject(i)->IsSelected() && !sources.Append(c->GetObject(i)))
        {
            sources.RemoveAll(false);
            ReportSystemError();
            return;
        }
    CObjectList copies;
    int cancelled = 0;
    IDocumentWindows* windows = GetDocumentWindowsImplementation();
    IProgress* progress = windows ? windows->BeginJobProgress(this, sources.GetCount()) : nullptr;
    const int ok = targetDocument->ConvertObjectsMode(
        &sources, c->GetColorMode(), c->IsKilnMode(), c->GetColorTable(), &copies,
        tc->GetColorMode(), tc->IsKilnMode(), tc->GetColorTable(), tc->GetResolutionUnit(),
        tc->GetResolution(), &cancelled, progress);
    if (windows)
        windows->EndJobProgress(this);
    sources.RemoveAll(false);
    if (!ok || cancelled || !CheckSwapForObjectList(&copies))
    {
        copies.RemoveAll(true);
        if (!ok && !cancelled)
            ReportSystemError();
        return;
    }
    // The copies keep the offset of the grab point.
    const CIntPoint from = ViewPointToImage(press);
    const CIntPoint to = target->ViewPointToImage(drop);
    for (int i = 0; i < copies.GetCount(); ++i)
    {
        CObjectLayer* copy = copies.GetObjectAt(i);
        copy->MoveByAtLevel(CIntPoint(0, 0) - from, c->GetViewLevel());
        copy->MoveByAtLevel(to, tc->GetViewLevel());
    }
    target->Activate();
    if (!tc->AddObjectList(&copies))
        ReportSystemError();
    copies.RemoveAll(true);
    ResetObjectOutlines();
    RedrawAllNow();
    target->ResetObjectOutlines();
    target->RedrawAllNow();
    target->UpdateInfoPalette();
    target->MarkAllRefreshes(1);
    targetDocument->RefreshMemorySize();
    target->RestartRenderJob();
}

// ---- the transform tools ----

void CDocumentWindow::ResizeTool(CIntPoint point)
{
    TransformToolDrag(point, TRANSFORM_RESIZE);
}

void CDocumentWindow::RotateTool(CIntPoint point)
{
    TransformToolDrag(point, TRANSFORM_ROTATE);
}

void CDocumentWindow::SkewTool(CIntPoint point)
{
    TransformToolDrag(point, TRANSFORM_SKEW);
}

void CDocumentWindow::TransformToolDrag(CIntPoint point, int kind)
{
    CComposition* c = GetComposition();
    if (!c || !m_document)
        return;
    int corner = 0;
    CObjectLayer* object = c->HitTestCornerHandle(ViewPointToImage(point), &corner);
    if (!object || object->IsLocked())
    {
        SoundBeep();
        return;
    }
    DrawObjectOutlines();
    c->SetTransformOutlines(1);
    DrawObjectOutlines();
    ConfineCursorToImage();
    const CQuad pressOutline = object->GetOutline();
    const CRealPoint center = pressOutline.GetCenter();
    const CRealPoint pressSize = OutlineSize(pressOutline);
    const CRealPoint pressCorner = pressOutline.m_corners[corner];
    CMatrix2x2 total;
    CIntPoint last = ViewPointToImage(point);
    while (IsLeftButtonDownNow())
    {
        CIntPoint cursor;
        CWindow::GetMousePosition(&cursor);
        const CIntPoint image = ViewPointToImage(cursor);
        if (image != last)
        {
            last = image;
            const CQuad current = object->GetOutline();
            CMatrix2x2 step;
            int changed = 0;
            if (kind == TRANSFORM_RESIZE)
            {
                CRealPoint scale;
                changed = ResizeStepScale(current, corner, image, IsShiftDown(), pressSize, &scale);
                step.SetScale(scale);
                step = CMatrix2x2::Multiply(step, total);
            }
            else if (kind == TRANSFORM_ROTATE)
            {
                double angle = 0;
                changed = RotateStepAngle(center, current.m_corners[corner], image, &angle) &&
                          angle != 0.0;
                step.SetRotation(angle);
                step = CMatrix2x2::Multiply(step, total);
            }
            else
            {
                double factor = 0;
                changed = SkewStepFactor(current, corner, pressCorner, image, &factor);
                step.SetShear(CRealPoint(2.0 * factor, 0.0));
            }
            if (changed)
            {
                DrawObjectOutlines();
                total = step;
                object->SetOutline(TransformOutlineAboutCenter(pressOutline, total));
                DrawObjectOutlines();
                ShowTransformReadout(object, kind, center, pressCorner, image);
            }
        }
        DrainUnderDrag(m_refreshQueue);
    }
    DrawObjectOutlines();
    ReleaseCursor();
    c->SetTransformOutlines(0);
    FinishObjectTransform(object, total, kind == TRANSFORM_RESIZE);
}

void CDocumentWindow::ShowTransformReadout(const CObjectLayer* object, int kind,
                                           CRealPoint center, CRealPoint pressCorner,
                                           CIntPoint cursor)
{
    CInfoPalette* info = GetPalettes().info;
    CComposition* c = GetComposition();
    if (!info || !c)
        return;
    if (kind == TRANSFORM_RESIZE)
    {
        const CRealPoint size = CObjectLayer::ScalePointFromLevel(
            OutlineSize(object->GetOutline()), c->GetViewLevel());
        info->SetDelta(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    else if (kind == TRANSFORM_ROTATE)
    {
        // The whole turn since the press, not the last step.
        double angle = 0;
        if (RotateStepAngle(center, pressCorner, cursor, &angle))
            info->SetAngle(angle);
    }
}

void CDocumentWindow::FinishObjectTransform(CObjectLayer* object, const CMatrix2x2& matrix,
                                            int resize)
{
    const int text = resize && IsKilnMode() && object->GetTextBlock();
    if (!(text ? CommitTextObjectResize(m_document, object, matrix)
               : CommitObjectTransform(m_document, object, matrix)))
        ReportSystemError();
    ResetObjectOutlines();
    MarkAllRefreshes(1);
    RedrawAllNow();
    if (!BuildObjectOutlines())
        ReportSystemError();
}

void CDocumentWindow::ResizeObjectTo(CIntPoint size, CObjectLayer* object)
{
    CComposition* c = GetComposition();
    if (!c || !m_document || !object)
        return;
    const int level = c->GetViewLevel();
    CMatrix2x2 scale;
    scale.SetScale(ScaleToSize(size, level, object->GetDocumentBounds(level)));
    DrawObjectOutlines();
    FinishObjectTransform(object, scale, 1);
}

void CDocumentWindow::RotateByArrow(int degrees)
{
    CComposition* c = GetComposition();
    if (!c || !m_document || c->CountSelectedLockedObjects() >= c->CountSelectedObjects())
        return;
    CObjectLayer* object = c->GetTopSelectedObject();
    DrawObjectOutlines();
    if (!m_document->TransformObject(degrees * PI / 180.0, object))
        ReportSystemError();
    ResetObjectOutlines();
    MarkAllRefreshes(1);
    RedrawAllNow();
    if (!BuildObjectOutlines())
        ReportSystemError();
}

// ---- double clicks ----

void CDocumentWindow::ObjectOptionsAt(CIntPoint point)
{
    CComposition* c = GetComposition();
    CObjectLayer* object = c ? c->HitTestSelectedObject(ViewPointToImage(point)) : nullptr;
    if (!object)
        return;
    if (!ShowObjectOptionsDialog(object))
        ReportSystemError();
}

void CDocumentWindow::ResizeDialogAt(CIntPoint point)
{
    CComposition* c = GetComposition();
    CObjectLayer* object = c ? c->GetTopVisibleObjectAt(ViewPointToImage(point)) : nullptr;
    if (!object)
        return;
    if (!IsModifyDialogThere(ID_MODIFY_RESIZE_OBJECT))
    {
        SoundBeep();
        return;
    }
    GetModifyDialogs().ShowResizeObjectDialog(this, object);
}

void CDocumentWindow::RotateDialogAt(CIntPoint point)
{
    CComposition* c = GetComposition();
    CObjectLayer* object = c ? c->GetTopVisibleObjectAt(ViewPointToImage(point)) : nullptr;
    if (!object || !m_document)
        return;
    if (!IsModifyDialogThere(ID_MODIFY_ROTATE_ARBITRARY))
    {
        SoundBeep();
        return;
    }
    GetModifyDialogs().ShowRotateDialog(m_document, object);
}
