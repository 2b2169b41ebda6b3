// What the palettes need of the application shell above them. The shell installs one object
// at start-up; without it the palettes show and edit but run no application command.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"

class CImageDocument;
// --- objects and channels ---
class CChannelsContext;
class CDocumentWindow;
class CObjectLayer;
class CObjectPaletteCommands;
class CTileStateStack;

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
    // The application's objects controller and channels context; they live for the run.
    virtual CObjectPaletteCommands* GetObjectsController() { return nullptr; }
    virtual CChannelsContext* GetChannelsContext() { return nullptr; }
    virtual void SetCursorById(int /*cursor*/) {}
    // The document window whose client area holds the screen point, or null.
    virtual CDocumentWindow* GetDocumentWindowAt(CIntPoint /*screen*/) { return nullptr; }
    // The drop-target frame inside a document window; a second call erases it.
    virtual void DrawImageFrame(CDocumentWindow* /*window*/) {}
    // The most recent tile state of the object's current level in the window, or null.
    virtual CTileStateStack* GetObjectReferenceTile(CDocumentWindow* /*window*/,
                                                    CObjectLayer* /*object*/)
    {
        return nullptr;
    }
    virtual void SetChannelsRefreshPending(CDocumentWindow* /*window*/) {}
    virtual void UpdateMenus() {}
    // --- paths and mask ---
    // --- info, status bar, ribbon and preview ---
    // --- picker and swatches ---
    // --- brushes and textures ---

protected:
    ~IPaletteApplication() = default;
};

extern CServiceSlot<IPaletteApplication> g_paletteApplicationService;

// The installed shell, or null (the missing-service error is reported once).
IPaletteApplication* GetPaletteApplication();
