// The rest of the document window's input: the stylus eraser and the mouse move, what follows a
// key's own action, the edit keys, the Eraser's click, the Bucket and Wand clicks and the object
// pop-up menu of the right button.
#include "kiln/app/document_window.h"

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/render_job.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/app/window_procs.h"
#include "kiln/dialogs/object_dialogs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/paint/tablet.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/resources/command_ids.h"
#include "kiln/tools/input_rules.h"
#include "kiln/tools/seed_fill_tools.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/tools/tool_options.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr CursorId CURSOR_STYLUS_ERASER = 17;

// The fill's steps show in the window's render job; a stop is the user's (meter or Escape).
class CRenderJobProgress final : public IProgress
{
public:
    explicit CRenderJobProgress(CRenderJob* job) : m_job(job) {}
    int Begin(const char*, int total, int) override
    {
        m_job->Start();
        m_job->SetTotal(total);
        return 1;
    }
    void Step() override { m_job->Step(); }
    void End() override { m_job->End(); }
    int PollCancel() override { return PollUserCancel(); }

private:
    CRenderJob* m_job;
};

// What the Bucket and the Wand ask of the window that was clicked.
class CWindowSeedFill final : public ISeedFillWindow
{
public:
    explicit CWindowSeedFill(CDocumentWindow* window)
        : m_window(window), m_progress(window->GetRenderJob())
    {
    }
    void ShowWarning(int stringId) override { ShowErrorBox(static_cast<UINT>(stringId)); }
    void ShowSystemError() override { ReportSystemError(); }
    void Beep() override { SoundBeep(); }
    void BeginBusyCursor() override { PushBusyCursor(); }
    void EndBusyCursor() override { PopBusyCursor(); }
    void ClearDocumentUndo() override
    {
        if (CImageDocument* document = m_window->GetDocument())
            document->ClearUndo();
    }
    CColor GetPaintColor(int colorMode) override
    {
        CColor color;
        CComposition* c = m_window->GetComposition();
        if (IStrokePalettes* palettes = g_strokePalettesService.Require())
            palettes->GetPaintColorForMode(colorMode, c ? c->GetColorTable() : nullptr, &color);
        return color;
    }
    IProgress* GetRenderJob() override
    {
        return m_window->GetRenderJob() ? &m_progress : nullptr;
    }
    int IsShiftDown() override { return ::IsShiftDown(); }
    int IsControlDown() override { return ::IsControlDown(); }
    void RecomposeObject(CObjectLayer* object) override
    {
        if (CComposition* c = m_window->GetComposition())
            c->UpdateCompositeForObject(object, 1);
        m_window->InvalidateObject(object);
        m_window->RestartRenderJob();
        m_window->MarkAllRefreshes(1);
    }
    void ShowSelection() override
    {
        if (g_app)
            g_app->SetShowSelection(1);
        m_window->ResetObjectOutlines();
    }
    void RefreshPalettesAndMenus() override
    {
        if (g_app)
            g_app->RefreshMenus();
    }

private:
    CDocumentWindow* m_window;
    CRenderJobProgress m_progress;
};

// The modifier state that came with the key message being handled.
int HeldWithMessage(int virtualKey)
{
    return GetKeyState(virtualKey) < 0 ? 1 : 0;
}

} // namespace

void CDocumentWindow::UpdateStylusEraser()
{
    const int inverted = IsPenInverted();
    if (inverted < 0)
        return;
    const int tool = g_app ? g_app->GetCurrentTool() : TOOLNO_SELECT;
    g_stylusEraser = StylusEraserAfter(inverted, tool, g_stylusEraser);
    // The inverted stylus erases with the background colour; turned back over the Eraser it
    // paints with the foreground again.
    if (IStrokePalettes* palettes = g_strokePalettesService.Get())
    {
        if (g_stylusEraser)
            palettes->SetPaintWithBackground(1);
        else if (!inverted && tool == TOOLNO_ERASER)
            palettes->SetPaintWithBackground(0);
    }
    RefreshCursor();
}

void CDocumentWindow::RefreshCursor(int afterKey)
{
    CIntRect rect;
    CursorId id = CURSOR_ARROW;
    int found = 0;
    if (afterKey)
    {
        // Live looks at the keys would take the next keys of a chord before the chord's own
        // message has been handled.
        const DWORD position = GetMessagePos();
        POINT p{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
        ScreenToClient(GetHandle(), &p);
        found = PickCursor(CIntPoint(p.x, p.y), 1, &rect, &id);
    }
    else
    {
        found = GetCursor(&rect, &id);
    }
    if (!found)
        return;
    if (g_stylusEraser)
        id = CURSOR_STYLUS_ERASER;
    if (id != -1)
        SetCursorById(id);
}

int CDocumentWindow::OnMouseMove(CIntPoint point)
{
    UpdateStylusEraser();
    const int tool = g_app ? EffectiveTool(g_app->GetCurrentTool(), g_stylusEraser) : TOOLNO_SELECT;
    ShowInfoAtPoint(point);
    UpdateRulerMarks(point);
    RunMoveTool(tool, point);
    // A modifier's help stays until its key goes up.
    if (CStatusBarPalette* bar = GetPalettes().statusBar)
        if (!IsControlDown() && !IsShiftDown() && !IsAltDown())
            bar->ShowToolHelp(KEY_HELP_PLAIN);
    return 1;
}

void CDocumentWindow::RunMoveTool(int tool, CIntPoint point)
{
    if (tool == TOOLNO_EYEDROPPER)
    {
        EyedropperHover(point);
        return;
    }
    if (tool != TOOLNO_BRUSH || !g_app)
        return;
    if (IsAltDown())
    {
        // Nothing while the button is up: the routine would drop the mouse messages queued.
        if (IsLeftButtonDownNow())
            EyedropperTool(point);
        return;
    }
    // A pen pressed onto the tablet paints without a button message. The stroke's colour is the
    // Tools palette's: without the palettes no stroke starts.
    if (IsTabletActive() && g_strokePalettesService.IsInstalled() &&
        GetTabletPressure() > g_app->GetMinTabletPressure() && GetViewRect().ContainsPoint(point))
        PaintStroke(point, PAINT_BRUSH);
}

void CDocumentWindow::OnKey(KeyCode key, int)
{
    if (!g_app)
        return;
    RunKeyAction(key);
    const int arrangeKey = key == TOOLKEY_F4 || key == TOOLKEY_F5;
    switch (MdiArrangeForKey(key, arrangeKey && IsShiftDown()))
    {
    case MDI_ARRANGE_TILE:
        PostMessageA(Shell().m_mdiClient, WM_MDITILE, 0, 0);
        return;
    case MDI_ARRANGE_CASCADE:
        PostMessageA(Shell().m_mdiClient, WM_MDICASCADE, 0, 0);
        return;
    default:
        break;
    }
    RefreshCursor(1);
    const int state = KeyHelpState(HeldWithMessage(VK_CONTROL), HeldWithMessage(VK_SHIFT),
                                   HeldWithMessage(VK_MENU));
    CToolsPalette* tools = GetPalettes().tools;
    CStatusBarPalette* bar = GetPalettes().statusBar;
    if (tools && bar)
        bar->ShowToolHelp(tools->GetToolHelpId(state) == -1 ? KEY_HELP_PLAIN : state);
    const int size = FunctionKeyBrushSize(key);
    CBrushDescriptor* brush = g_app->GetCurrentBrush();
    if (state == KEY_HELP_PLAIN && size > 0 && brush)
    {
        brush->SetParam(BRUSH_PARAM_SIZE, size);
        g_app->OnCurrentBrushChanged();
    }
}

void CDocumentWindow::OnKeyUp(KeyCode)
{
    if (GetPalettes().tools)
        if (CStatusBarPalette* bar = GetPalettes().statusBar)
            bar->ShowToolHelp(KEY_HELP_PLAIN);
}

int CDocumentWindow::RunEditKey(KeyCode key)
{
    switch (key)
    {
    case INPUTKEY_DELETE:
    case INPUTKEY_BACKSPACE:
        // The selected anchors of a pen tool go first; the fill only when the paths left it.
        if (!HandlePathDeleteKey(key))
            FillSelectedWithBackground();
        return 1;
    case TOOLKEY_TAB:
        g_app->ToggleAllPalettes();
        return 1;
    case LetterKey('F'):
        SetFullScreen();
        return 1;
    case LetterKey('D'):
    case LetterKey('X'):
    case LetterKey('Q'):
        RunToolsPaletteKey(key);
        return 1;
    default:
        return 0;
    }
}

void CDocumentWindow::RunToolsPaletteKey(KeyCode key)
{
    // The default colours, the swap and the mask mode are the Tools palette's.
    CToolsPalette* tools = GetPalettes().tools;
    if (!tools)
    {
        SoundBeep();
        return;
    }
    if (key == LetterKey('D'))
    {
        tools->ToggleDefaultColors();
        return;
    }
    if (key == LetterKey('X'))
    {
        tools->SwapColors();
        return;
    }
    if (!m_document)
        return;
    if (m_document->GetMaskMode() == 1)
    {
        tools->RestoreSavedColors();
        tools->SetMaskMode(0);
        m_document->SetMaskMode(0);
    }
    else
    {
        tools->SaveColorsAndSetDefaults();
        tools->SetMaskMode(1);
        m_document->SetMaskMode(1);
    }
    InvalidateAll();
    MarkAllRefreshes(1);
}

void CDocumentWindow::FillSelectedWithBackground()
{
    if (!m_document)
        return;
    // The colour is the Tools palette's; Alt's colour is the Picker's.
    if (!g_strokePalettesService.IsInstalled() || IsAltDown())
    {
        SoundBeep();
        return;
    }
    if (!m_document->Clear())
        ReportSystemError();
    if (g_app)
        g_app->RefreshMenus();
}

void CDocumentWindow::EraserPress(CIntPoint point, int fromUndo)
{
    // A stroke takes the Tools palette's colour and flags: without the palettes none starts.
    if (!g_strokePalettesService.IsInstalled())
    {
        SoundBeep();
        return;
    }
    if (fromUndo)
    {
        CComposition* c = GetComposition();
        if (c && c->CanUndoSelected())
            PaintStroke(point, PAINT_ERASE_FROM_UNDO);
        return;
    }
    g_strokePalettesService.Get()->SetPaintWithBackground(1);
    PaintStroke(point, PAINT_BRUSH);
}

void CDocumentWindow::SeedFillPress(CIntPoint point, int wand)
{
    CComposition* c = GetComposition();
    if (!c || !g_app)
        return;
    // The Bucket's colour is the Tools palette's.
    if (!wand && !g_strokePalettesService.IsInstalled())
    {
        SoundBeep();
        return;
    }
    const CRealPoint image = ViewPointToImageReal(point);
    const CIntPoint seed(static_cast<int>(image.x), static_cast<int>(image.y));
    CSeedFillSettings settings;
    CWindowSeedFill window(this);
    if (!wand)
    {
        settings.tolerance = g_app->GetBucketTolerance();
        settings.opacity = g_app->GetBucketOpacity();
        settings.antiAlias = g_app->GetBucketAntiAlias();
        BucketTool(c, seed, settings, &window);
        return;
    }
    settings.tolerance = g_app->GetWandTolerance();
    settings.opacity = g_app->GetWandOpacity();
    settings.antiAlias = g_app->GetWandAntiAlias();
    // A plain click inside the selection floats it and drags it as the marquees do.
    if (WandTool(c, seed, settings, &window) == SEED_FILL_FLOAT_SELECTION)
        FloatAndDragSelection(point);
}

void CDocumentWindow::OnRightButtonDown(CIntPoint point)
{
    CComposition* c = GetComposition();
    if (m_objectMenuTarget || !c)
        return;
    c->SelectObjectAt(ViewPointToImage(point), 0);
    UpdateInfoPalette();
    if (g_app)
        g_app->RefreshMenus();
    ResetObjectOutlines();
    if (m_document)
        m_document->RefreshMemorySize();
}

void CDocumentWindow::OnRightButtonUp(CIntPoint point)
{
    ShowObjectMenu(point);
}

void CDocumentWindow::ShowObjectMenu(CIntPoint point)
{
    CComposition* c = GetComposition();
    if (!c)
        return;
    if (!m_objectMenuTarget)
        m_objectMenuTarget = c->HitTestSelectedObject(ViewPointToImage(point));
    if (!m_objectMenuTarget)
        return;
    CPopupMenu menu(point);
    for (int id : OBJECT_MENU_ITEMS)
    {
        if (id)
            menu.AppendMenuString(id);
        else
            menu.AppendSeparator();
    }
    menu.SetDefaultItem(ObjectMenuDefaultItem());
    const int command = menu.Track(this);
    if (command)
        OnObjectMenuCommand(command);
}

int CDocumentWindow::OnObjectMenuCommand(int id)
{
    int command = 0;
    const ObjectMenuRoute route = RouteObjectMenuCommand(id, &command);
    CMenuHandler* handler = nullptr;
    if (g_app && route == OBJECT_MENU_EDIT)
        handler = g_app->GetMenuHandler(MenuHandlerSlot::Edit);
    else if (g_app && route == OBJECT_MENU_MODIFY)
        handler = g_app->GetMenuHandler(MenuHandlerSlot::Modify);
    if (handler)
        handler->HandleCommand(g_app, command);
    if (route == OBJECT_MENU_DELETE && g_app)
    {
        if (CImageDocument* active = g_app->GetActiveDocument())
        {
            if (!active->DeleteSelectedObjects())
                ReportSystemError();
            g_app->RefreshMenus();
            // The Objects palette's row 0 is selected again once that palette is there.
            UpdateInfoPalette();
            g_app->RefreshMenus();
            ResetObjectOutlines();
            active->RefreshMemorySize();
        }
    }
    if (route == OBJECT_MENU_PROPERTIES && m_objectMenuTarget)
    {
        CObjectLayer* target = m_objectMenuTarget;
        m_objectMenuTarget = nullptr;
        if (!ShowObjectOptionsDialog(target))
            ReportSystemError();
    }
    m_objectMenuTarget = nullptr;
    return 1;
}
