// The View menu's handler (zoom steps, Toolbar, Rulers, Selection, Full Screen) and the
// enabling of the Effects menu.
#pragma once

#include <win32.h>

#include "kiln/app/application.h"
#include "kiln/app/command_rows.h"
#include "kiln/resources/command_ids.h"

// The Effects menu's first item before a filter has run.
constexpr int ID_LAST_PLUG_IN_UNSET = 65535;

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

// What the Effects menu's enabling depends on.
struct CEffectsMenuState
{
    bool hasDocument = false;
    int colorMode = 0;
    int selectedObjects = 0;
    int kilnMode = 0;
    int itemCount = 0;       // of the pop-up
    int categoryCount = 0;   // filter categories
    int builtInCount = 0;    // built-in categories among them
    bool hasLastFilter = false;
    bool lastFilterBuiltIn = false;
    int lastFilterCommand = ID_LAST_PLUG_IN_UNSET;
};
// Item i of the pop-up: 1 enabled, 0 greyed.
int EffectsItemState(const CEffectsMenuState& state, int index);

// Pop-up 5 of the menu bar, or 6 when a maximised document window adds its items (10 or more).
int GetEffectsMenuPosition(int menuBarItemCount);
int GetEffectsMenuPosition();
void DisableEffectsMenu();
void UpdateEffectsMenu(CApplication* app);
