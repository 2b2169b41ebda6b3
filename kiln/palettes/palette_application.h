// What the palettes need of the application shell above them. The shell installs one object
// at start-up; without it the palettes show and edit but run no application command.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"

class CBrushSetManager;
class CImageDocument;
class IPathView;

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
    // Without the application's windows these draw and find nothing.
    // The windows in fast-mask mode show their masks again in the selection colour.
    virtual void RedrawFastMaskWindows() {}
    // The path drawing of the document's window, null without one.
    virtual IPathView* GetDocumentPathView(CImageDocument* /*document*/) { return nullptr; }
    // The document whose window lies under the screen point, or null.
    virtual CImageDocument* GetDocumentAtScreenPoint(CIntPoint /*screen*/) { return nullptr; }
    // The inverted frame around the document's image (a second call erases it).
    virtual void DrawDocumentFrame(CImageDocument* /*document*/) {}
    virtual void ActivateDocument(CImageDocument* /*document*/) {}
    // --- info, status bar, ribbon and preview ---
    // --- picker and swatches ---
    // --- brushes and textures ---
    // The brush sets the Brushes palette shows; null when there are none.
    virtual CBrushSetManager* GetBrushSetManager() { return nullptr; }

protected:
    ~IPaletteApplication() = default;
};

extern CServiceSlot<IPaletteApplication> g_paletteApplicationService;

// The installed shell, or null (the missing-service error is reported once).
IPaletteApplication* GetPaletteApplication();
