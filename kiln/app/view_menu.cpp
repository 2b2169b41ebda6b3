// The View menu's commands and enabling.
#include "kiln/app/view_menu.h"

#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/resources/command_ids.h"
#include "kiln/ui/palette_base.h"
#include "kiln/ui/window_helpers.h"

#include <iterator>

namespace
{

CViewMenuHandler g_viewMenu;

CDocumentWindow* AsDocumentWindow(CWindow* window)
{
    return window && window->IsDocumentWindow() ? static_cast<CDocumentWindow*>(window) : nullptr;
}

CDocumentWindow* ActiveWindow(CApplication* app)
{
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    if (!document)
        return nullptr;
    if (document->GetView())
        return document->GetView();
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        if (CDocumentWindow* window = AsDocumentWindow(w))
            if (window->GetDocument() == document)
                return window;
    return nullptr;
}

void EnableItem(int id, bool enable)
{
    CApplicationBase::SetMenuEnabled(id, enable ? 1 : 0);
}

} // namespace

CViewMenuHandler* GetViewMenuHandler()
{
    return &g_viewMenu;
}

int CViewMenuHandler::HandleCommand(CApplication* app, int commandId)
{
    return HandleViewCommand(app, commandId);
}

void CViewMenuHandler::DisableMenu(CApplication*)
{
    DisableViewMenu();
    DisableEffectsMenu();
}

void CViewMenuHandler::UpdateMenu(CApplication* app)
{
    UpdateViewMenu(app);
    UpdateEffectsMenu(app);
}

namespace
{

void RunZoomIn(CApplication& app, int id) { SetZoomStep(&app, id - ID_ZOOM_IN_1); }
void RunZoomOut(CApplication& app, int id) { SetZoomStep(&app, -(id - ID_ZOOM_OUT_1)); }
void RunToolbar(CApplication& app, int) { ToggleToolbar(&app); }
void RunRulers(CApplication& app, int) { ToggleRulers(&app); }
void RunSelection(CApplication& app, int) { ToggleSelection(&app); }
void RunFullScreen(CApplication&, int) { SetFullScreen(); }

bool ZoomInFits(const CViewMenuState& s, int id)
{
    return IsZoomInItemEnabled(s.m_maxZoomIn, id - ID_ZOOM_IN_1);
}
bool AnyMask(const CViewMenuState& s, int) { return s.m_selectionHasMask; }
// The item shows and hides the Ribbon, which comes with the palettes.
bool RibbonThere(const CViewMenuState& s, int) { return s.m_ribbon; }
constexpr auto ALWAYS = AlwaysEnabled<CViewMenuState>;

const CViewCommandRow VIEW_ROWS[] = {
    {ID_ZOOM_IN_1, RunZoomIn, ZoomInFits, true},
    {ID_ZOOM_IN_2, RunZoomIn, ZoomInFits, true},
    {ID_ZOOM_IN_4, RunZoomIn, ZoomInFits, true},
    {ID_ZOOM_IN_8, RunZoomIn, ZoomInFits, true},
    {ID_ZOOM_IN_16, RunZoomIn, ZoomInFits, true},
    {ID_ZOOM_IN_32, RunZoomIn, ZoomInFits, true},
    {ID_ZOOM_IN_64, RunZoomIn, ZoomInFits, true},
    {ID_ZOOM_OUT_1, RunZoomOut, ALWAYS, true},
    {ID_ZOOM_OUT_2, RunZoomOut, ALWAYS, true},
    {ID_ZOOM_OUT_4, RunZoomOut, ALWAYS, true},
    {ID_ZOOM_OUT_8, RunZoomOut, ALWAYS, true},
    {ID_ZOOM_OUT_16, RunZoomOut, ALWAYS, true},
    {ID_ZOOM_OUT_32, RunZoomOut, ALWAYS, true},
    {ID_ZOOM_OUT_64, RunZoomOut, ALWAYS, true},
    {ID_VIEW_TOOLBAR, RunToolbar, RibbonThere, true},
    {ID_VIEW_RULERS, RunRulers, ALWAYS, true},
    {ID_VIEW_SELECTION, RunSelection, AnyMask, true},
    {ID_VIEW_FULL_SCREEN, RunFullScreen, nullptr, false},
};

} // namespace

const CViewCommandRow* GetViewMenuRows(std::size_t* count)
{
    if (count)
        *count = std::size(VIEW_ROWS);
    return VIEW_ROWS;
}

int HandleViewCommand(CApplication* app, int commandId)
{
    return app ? RunCommandRow(VIEW_ROWS, std::size(VIEW_ROWS), *app, commandId) : 0;
}

void DisableViewMenu()
{
    GreyCommandRows(VIEW_ROWS, std::size(VIEW_ROWS));
}

void UpdateViewMenu(CApplication* app)
{
    CViewMenuState state;
    CDocumentWindow* window = ActiveWindow(app);
    if (window)
    {
        state.m_maxZoomIn = window->MaxZoomIn(0);
        const CComposition* c = window->GetComposition();
        state.m_selectionHasMask = c && c->AnySelectedHasMask();
    }
    CPaletteBase* ribbon = app ? app->GetRibbon() : nullptr;
    state.m_ribbon = ribbon != nullptr;
    for (const CViewCommandRow& row : VIEW_ROWS)
    {
        // Without a document window only the Ribbon's item is brought up to date.
        if (!row.m_enabled || (!window && row.m_enabled != RibbonThere))
            continue;
        EnableItem(row.m_id, row.m_enabled(state, row.m_id));
    }
    CApplicationBase::SetMenuCheck(ID_VIEW_TOOLBAR, ribbon && ribbon->IsShown() ? 1 : 0);
}

void SetZoomStep(CApplication* app, int step)
{
    CDocumentWindow* window = ActiveWindow(app);
    if (!window)
    {
        SoundBeep();
        return;
    }
    window->ZoomToStep(step);
}

void ToggleRulers(CApplication* app)
{
    if (!app)
        return;
    app->SetShowRulers(!app->GetShowRulers());
    CApplicationBase::SetMenuCheck(ID_VIEW_RULERS, app->GetShowRulers());
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        if (CDocumentWindow* window = AsDocumentWindow(w))
        {
            window->UpdateScrollBars();
            window->InvalidateRect(window->GetClientArea());
        }
}

void ToggleSelection(CApplication* app)
{
    if (!app)
        return;
    app->SetShowSelection(!app->GetShowSelection());
    if (!app->GetActiveDocument())
    {
        SoundBeep();
        return;
    }
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        w->RedrawAll();
}

void ToggleToolbar(CApplication* app)
{
    CPaletteBase* ribbon = app ? app->GetRibbon() : nullptr;
    if (!ribbon)
        return;
    ribbon->Toggle();
    CWindow* host = ribbon->GetHostWindow();
    if (!host || !Shell().m_mdiClient || !Shell().m_frame)
        return;
    // The Ribbon's rectangle in the frame's client coordinates.
    RECT r{};
    GetWindowRect(host->GetHandle(), &r);
    POINT bottomRight = {r.right, r.bottom};
    ScreenToClient(Shell().m_frame, &bottomRight);
    RECT c{};
    GetClientRect(Shell().m_mdiClient, &c);
    const int width = c.right - c.left;
    const int height = c.bottom - c.top;
    if (host->IsVisible())
        MoveWindow(Shell().m_mdiClient, 0, bottomRight.y, width, height - bottomRight.y, TRUE);
    else
        MoveWindow(Shell().m_mdiClient, 0, 0, width, height + bottomRight.y, TRUE);
}
