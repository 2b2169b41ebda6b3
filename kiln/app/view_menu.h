// The View menu's handler (zoom steps, Toolbar, Rulers, Selection, Full Screen); its menu
// steps carry the Effects menu's along.
#pragma once

#include <win32.h>

#include "kiln/app/application.h"
#include "kiln/app/command_rows.h"
#include "kiln/app/effects_menu.h"
#include "kiln/resources/command_ids.h"

class CViewMenuHandler final : public CMenuHandler
{
public:
    int HandleCommand(CApplication* app, int commandId) override;
    void DisableMenu(CApplication* app) override;
    void UpdateMenu(CApplication* app) override;
};

// The handler the application starts with.
CViewMenuHandler* GetViewMenuHandler();

// 1 when the id is a View command (carried out), else 0.
int HandleViewCommand(CApplication* app, int commandId);
void DisableViewMenu();
void UpdateViewMenu(CApplication* app);

// What the View menu's enabling depends on.
struct CViewMenuState
{
    int m_maxZoomIn = 0;  // of the active document window
    bool m_selectionHasMask = false;
    bool m_ribbon = false;
};

// The View menu's rows: what HandleViewCommand dispatches through and DisableViewMenu and
// UpdateViewMenu grey and enable from.
using CViewCommandRow = CCommandRow<CViewMenuState>;
const CViewCommandRow* GetViewMenuRows(std::size_t* count);

// With no active document a beep.
void SetZoomStep(CApplication* app, int step);
void ToggleRulers(CApplication* app);
void ToggleSelection(CApplication* app);
void ToggleToolbar(CApplication* app);

// Zoom In item i (0 = " 1 : 1" .. 6 = "64 : 1") is enabled when MaxZoomIn(0) allows it.
bool IsZoomInItemEnabled(int maxZoomIn, int index);
