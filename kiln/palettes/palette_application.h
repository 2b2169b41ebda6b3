// What the palettes need of the application shell above them. The shell installs one object
// at start-up; without it the palettes show and edit but run no application command.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"

class CImageDocument;

class IPaletteApplication
{
public:
    // The Window-menu item of a palette.
    virtual void SetMenuCheck(int commandId, int flag) = 0;
    // After a palette was shown or hidden: the palettes' and menus' states follow.
    virtual void RefreshPalettesAndMenus() = 0;
    // Runs an application command as the menu would; 0 when it is greyed or unknown.
    virtual int RunCommand(int commandId) = 0;
    virtual void SetCurrentTool(int tool) = 0;
    virtual int GetCurrentTool() = 0;
    virtual CImageDocument* GetActiveDocument() = 0;

    // --- table and Tools palette ---
    // --- tool options, shape and gradients ---
    // --- objects and channels ---
    // --- paths and mask ---
    // --- info, status bar, ribbon and preview ---
    // The MDI client window's client height, where the status bar goes.
    virtual int GetMdiClientHeight() { return 0; }
    // The screen's size, the docked Ribbon's width.
    virtual CIntPoint GetScreenSize() { return CIntPoint(); }
    // Some document window is open.
    virtual bool HasDocumentWindow() { return false; }
    // The flag that asks the timer to grab and render the Preview palette again.
    virtual void SetPreviewRefreshPending(int /*flag*/) {}
    // --- picker and swatches ---
    // --- brushes and textures ---

protected:
    ~IPaletteApplication() = default;
};

extern CServiceSlot<IPaletteApplication> g_paletteApplicationService;

// The installed shell, or null (the missing-service error is reported once).
IPaletteApplication* GetPaletteApplication();
