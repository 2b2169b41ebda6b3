// The View menu's commands and enabling, and the Effects menu's enabling.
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

HMENU EffectsPopup()
{
    return Shell().m_menu ? GetSubMenu(Shell().m_menu, GetEffectsMenuPosition()) : nullptr;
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

int HandleViewCommand(CApplication* app, int commandId)
{
    if (commandId >= ID_ZOOM_IN_1 && commandId <= ID_ZOOM_IN_1 + MAX_ZOOM_STEP)
        SetZoomStep(app, commandId - ID_ZOOM_IN_1);
    else if (commandId >= ID_ZOOM_OUT_1 && commandId <= ID_ZOOM_OUT_1 + MAX_ZOOM_STEP)
        SetZoomStep(app, -(commandId - ID_ZOOM_OUT_1));
    else if (commandId == ID_VIEW_TOOLBAR)
        ToggleToolbar(app);
    else if (commandId == ID_VIEW_RULERS)
        ToggleRulers(app);
    else if (commandId == ID_VIEW_SELECTION)
        ToggleSelection(app);
    else if (commandId == ID_VIEW_FULL_SCREEN)
        SetFullScreen();
    else
        return 0;
    return 1;
}

void DisableViewMenu()
{
    for (int i = 0; i <= MAX_ZOOM_STEP; ++i)
    {
        EnableItem(ID_ZOOM_IN_1 + i, false);
        EnableItem(ID_ZOOM_OUT_1 + i, false);
    }
    EnableItem(ID_VIEW_TOOLBAR, false);
    EnableItem(ID_VIEW_RULERS, false);
    EnableItem(ID_VIEW_SELECTION, false);
}

void UpdateViewMenu(CApplication* app)
{
    if (CDocumentWindow* window = ActiveWindow(app))
    {
        const int rc = window->MaxZoomIn(0);
        for (int i = 0; i <= MAX_ZOOM_STEP; ++i)
        {
            EnableItem(ID_ZOOM_IN_1 + i, IsZoomInItemEnabled(rc, i));
            EnableItem(ID_ZOOM_OUT_1 + i, true);
        }
        EnableItem(ID_VIEW_RULERS, true);
        const CComposition* c = window->GetComposition();
        EnableItem(ID_VIEW_SELECTION, c && c->AnySelectedHasMask());
    }
    CPaletteBase* ribbon = app ? app->GetRibbon() : nullptr;
    // The item shows and hides the Ribbon, which comes with the palettes.
    EnableItem(ID_VIEW_TOOLBAR, ribbon != nullptr);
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

// ---- Effects ----

int GetEffectsMenuPosition()
{
    return GetEffectsMenuPosition(Shell().m_menu ? GetMenuItemCount(Shell().m_menu) : 0);
}

void DisableEffectsMenu()
{
    HMENU popup = EffectsPopup();
    if (!popup)
        return;
    const int n = GetMenuItemCount(popup);
    for (int i = 0; i < n; ++i)
        EnableMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
}

void UpdateEffectsMenu(CApplication* app)
{
    HMENU popup = EffectsPopup();
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    if (!popup || !document || !document->GetComposition())
        return;
    CEffectsMenuState s;
    s.hasDocument = true;
    s.colorMode = document->GetColorMode();
    s.selectedObjects = document->GetComposition()->CountSelectedObjects();
    s.kilnMode = document->IsKilnMode();
    s.itemCount = GetMenuItemCount(popup);
    // The filter categories and the last-run filter come with the plug-in hosting; until
    // then every category is a built-in one and no filter has run.
    s.categoryCount = s.itemCount > 0 ? s.itemCount - 1 : 0;
    s.builtInCount = s.categoryCount;
    s.lastFilterCommand = static_cast<int>(GetMenuItemID(popup, 0));
    for (int i = 0; i < s.itemCount; ++i)
    {
        if (i == 0 && !s.hasLastFilter)
            continue;
        EnableMenuItem(popup, static_cast<UINT>(i),
                       MF_BYPOSITION | (EffectsItemState(s, i) ? MF_ENABLED : MF_GRAYED));
    }
}
