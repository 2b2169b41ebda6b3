// The document window's mouse and key input: the left click by tool and modifiers, the tool
// keys and zoom keys, and the Hand's scroll drag.
#include "kiln/app/document_window.h"

#include "kiln/app/application.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/palettes/channels_palette.h"
#include "kiln/palettes/mask_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/paths_palette.h"
#include "kiln/tools/input_rules.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/tools/tool_options.h"
#include "kiln/ui/window_helpers.h"

namespace
{

// Background refresh that goes on under a drag, a few entries a pass.
constexpr int DRAG_REFRESH_ENTRIES = 5;

// The brush paints the mask by the Mask palette's colours in the fast-mask mode once one of
// them is switched on.
int BrushPaintMode(const CComposition* composition)
{
    const CMaskPalette* mask = GetPalettes().mask;
    return mask && mask->HasMaskColors() && composition &&
                   composition->GetMaskMode() == MASK_MODE_QUICK
               ? PAINT_MASK_BRUSH
               : PAINT_BRUSH;
}

} // namespace

void CDocumentWindow::OnButtonDown(CIntPoint point)
{
    if (IStrokePalettes* palettes = g_strokePalettesService.Get())
        palettes->SetPaintWithBackground(0);
    UpdateStylusEraser();
    if (IsInRulerCorner(point))
    {
        DragRulerOrigin(point);
        return;
    }
    const bool inView = GetViewRect().ContainsPoint(point);
    if (IsSpaceDown())
    {
        if (inView && (IsControlDown() || IsAltDown()))
            ZoomToolGesture(point);
        else
            HandTool(point);
        return;
    }
    if (inView)
        PressTool(point);
}

void CDocumentWindow::OnDoubleClick(CIntPoint point)
{
    if (IsInRulerCorner(point))
    {
        if (m_rulerOrigin != CIntPoint(0, 0))
        {
            m_rulerOrigin = CIntPoint(0, 0);
            DrawRulers(GetClientArea());
        }
        return;
    }
    if (!g_app || !GetViewRect().ContainsPoint(point) || IsControlDown() || IsAltDown())
        return;
    switch (g_app->GetCurrentTool())
    {
    case TOOLNO_ZOOM:
        ZoomToolGesture(point);
        break;
    case TOOLNO_SELECT:
        ObjectOptionsAt(point);
        break;
    case TOOLNO_RESIZE:
        ResizeDialogAt(point);
        break;
    case TOOLNO_ROTATE:
        RotateDialogAt(point);
        break;
    default:
        break;
    }
}

void CDocumentWindow::PressTool(CIntPoint point)
{
    if (!g_app)
        return;
    IToolOptions* options = g_toolOptionsService.Get();
    const ToolPress press =
        ChooseToolPress(EffectiveTool(g_app->GetCurrentTool(), g_stylusEraser), IsAltDown(),
                        IsControlDown(), options ? options->IsEraseFromUndo() : 0);
    switch (press)
    {
    case PRESS_ZOOM:
        ZoomToolGesture(point);
        break;
    case PRESS_HAND:
        HandTool(point);
        break;
    case PRESS_PAINT:
    case PRESS_STAMP:
        // A live stroke paints with the Tools palette's colour: until the palettes are there
        // the press is refused like a tool whose routine is not there yet.
        if (!g_strokePalettesService.IsInstalled())
        {
            SoundBeep();
            break;
        }
        PaintStroke(point, press == PRESS_PAINT ? BrushPaintMode(GetComposition()) : PAINT_STAMP);
        break;
    case PRESS_STAMP_SOURCE:
        SetStampSource(point);
        break;
    case PRESS_RECT_MARQUEE:
        RectMarqueeTool(point);
        break;
    case PRESS_ELLIPSE_MARQUEE:
        EllipseMarqueeTool(point);
        break;
    case PRESS_LASSO:
        LassoTool(point);
        break;
    case PRESS_LINE:
        LineTool(point);
        break;
    case PRESS_CROP:
        CropTool(point);
        break;
    case PRESS_GRADIENT:
        GradientTool(point);
        break;
    case PRESS_EYEDROPPER:
        // The picked colour goes to the Picker palette and a dialog's colour sample hook; with
        // neither there nothing takes it.
        if (!g_app->GetColorSampleHook() && !GetPalettes().picker)
        {
            SoundBeep();
            break;
        }
        EyedropperTool(point);
        break;
    case PRESS_SELECT:
        SelectTool(point);
        break;
    case PRESS_RESIZE:
        ResizeTool(point);
        break;
    case PRESS_ROTATE:
        RotateTool(point);
        break;
    case PRESS_SKEW:
        SkewTool(point);
        break;
    case PRESS_PEN:
        PenToolPress(point);
        break;
    case PRESS_PEN_ADD_NODE:
        AddNodeToolPress(point);
        break;
    case PRESS_PEN_SELECT_NODE:
        SelectNodeToolPress(point);
        break;
    case PRESS_TEXT:
        // The text takes the Tools palette's colour: refused until the palettes are there.
        if (!g_strokePalettesService.IsInstalled())
        {
            SoundBeep();
            break;
        }
        ShowTextDialog(point);
        break;
    case PRESS_BUCKET:
    case PRESS_WAND:
        SeedFillPress(point, press == PRESS_WAND);
        break;
    case PRESS_ERASE:
    case PRESS_ERASE_UNDO:
        EraserPress(point, press == PRESS_ERASE_UNDO);
        break;
    default:
        // The routines of the other tools are not there yet.
        SoundBeep();
        break;
    }
}

void CDocumentWindow::HandTool(CIntPoint press)
{
    ConfineCursorToImage();
    CIntPoint previous = press;
    while (IsLeftButtonDownNow())
    {
        CIntPoint cursor;
        // The button test has taken the pointer's next move.
        CWindow::GetMousePosition(&cursor);
        if (cursor != previous)
        {
            const CIntPoint d = ClampedHandScroll(previous, cursor, m_scrollPos, m_scrollRange);
            if (d != CIntPoint(0, 0))
            {
                ResetObjectOutlines();
                SetViewRefreshPending(1);
                ScrollBy(d);
                UpdateWindow(GetHandle());
            }
            previous = cursor;
        }
        for (int i = 0; i < DRAG_REFRESH_ENTRIES && m_refreshQueue && !m_refreshQueue->IsEmpty();
             ++i)
            m_refreshQueue->DrainStep();
    }
    ReleaseCursor();
}

void CDocumentWindow::SetStampSource(CIntPoint point)
{
    CComposition* c = GetComposition();
    if (!c)
        return;
    const CIntPoint image = ViewPointToImage(point);
    const int level = c->GetViewLevel();
    CObjectLayer* hit = nullptr;
    for (int i = c->GetObjectCount() - 1; i >= 0 && !hit; --i)
    {
        CObjectLayer* object = c->GetObject(i);
        if (object->IsSelected() && object->IsVisible() &&
            object->GetBoundsAtLevel(level).ContainsPoint(image))
            hit = object;
    }
    if (!hit)
        return;
    if (IsKilnMode())
    {
        DrawObjectOutlines();
        hit->SetAnchorA(hit->DocumentToLocal(image, level), level);
        DrawObjectOutlines();
        return;
    }
    // One source for the composition: the markers of the others go with their anchors.
    DrawStampAnchors();
    for (int i = 0; i < c->GetObjectCount(); ++i)
        c->GetObject(i)->SetHasAnchorA(0);
    hit->SetAnchorA(hit->DocumentToLocal(image, level), level);
    DrawStampAnchors();
}

int CDocumentWindow::RunChannelKey(KeyCode key)
{
    // 1-9 come as 41-49 and 0 as 50; the palette clamps the row to the channels there are.
    constexpr int KEY_DIGIT_1 = 41;
    constexpr int KEY_DIGIT_0 = 50;
    if (key < KEY_DIGIT_1 || key > KEY_DIGIT_0 || !IsControlDown())
        return 0;
    if (CChannelsPalette* channels = GetPalettes().channels)
        channels->SelectOnlyRow(key == KEY_DIGIT_0 ? 0 : key - KEY_DIGIT_1 + 1);
    return 1;
}

void CDocumentWindow::RunKeyAction(KeyCode key)
{
    CIntPoint nudge;
    if (NudgeOffset(key, IsShiftDown(), &nudge))
    {
        CComposition* c = GetComposition();
        if (!m_document || !c || c->CountSelectedObjects() == 0)
            return;
        if (g_app->GetCurrentTool() == TOOLNO_ROTATE)
            RotateByArrow(NudgeDegrees(key, IsAltDown()));
        else
            m_document->MoveSelectedObjects(nudge);
        return;
    }
    const int tool = ToolForKey(key, g_app->GetCurrentTool());
    if (tool >= 0)
    {
        // The Paths palette's pen buttons follow: pressed for the Pen, released for the rest.
        if (CPathsPalette* paths = GetPalettes().paths)
            paths->SyncToolButtons(tool == TOOLNO_PEN ? TOOLNO_PEN : -1);
        g_app->SelectToolByPalette(tool);
        // A tool chosen by key leaves the Paths palette's pen buttons, but the pen's own.
        if (CPathsPalette* paths = GetPalettes().paths)
            paths->SyncToolButtons(tool == TOOLNO_PEN ? TOOLNO_PEN : -1);
        return;
    }
    if (RunEditKey(key))
        return;
    if (RunChannelKey(key))
        return;
    CComposition* c = GetComposition();
    int step = 0;
    if (c && ZoomStepForKey(key, m_zoom - c->GetViewLevel(), &step))
        ZoomToStep(step);
}
