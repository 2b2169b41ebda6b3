// What the palettes need of the application shell above them. The shell installs one object
// at start-up; without it the palettes show and edit but run no application command.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"

class CBrushDescriptor;
class CBrushSetManager;
class CImageDocument;
class CChannelsContext;
class CDocumentWindow;
class CObjectLayer;
class CObjectPaletteCommands;
class CTileStateStack;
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

    // For Tool Options, Shape and the gradient editor:
    // The application's current brush (null before the start made it); the brush sets are
    // GetBrushSetManager's below.
    virtual CBrushDescriptor* GetCurrentBrush() = 0;
    // The settings the Arrow, Bucket, Wand and Eyedropper pages edit.
    virtual void SetSelectObject(int flag) = 0;
    virtual void SetRealTimeDragging(int flag) = 0;
    virtual int GetBucketTolerance() = 0;
    virtual int GetBucketOpacity() = 0;
    virtual int GetBucketAntiAlias() = 0;
    virtual int GetWandTolerance() = 0;
    virtual int GetWandOpacity() = 0;
    virtual int GetWandAntiAlias() = 0;
    virtual void SetBucketTolerance(int value) = 0;
    virtual void SetBucketOpacity(int value) = 0;
    virtual void SetBucketAntiAlias(int flag) = 0;
    virtual void SetWandTolerance(int value) = 0;
    virtual void SetWandOpacity(int value) = 0;
    virtual void SetWandAntiAlias(int flag) = 0;
    virtual void SetEyedropperRadius(int radius) = 0;
    // Replaces the application's gradient set with the one of "Default.grd"; 1 when replaced.
    virtual int LoadDefaultGradientSet() = 0;
    // For Objects and Channels:
    // The application's objects controller and channels context; they live for the run.
    virtual CObjectPaletteCommands* GetObjectsController() = 0;
    virtual CChannelsContext* GetChannelsContext() = 0;
    virtual void SetCursorById(int cursor) = 0;
    // The document window whose client area holds the screen point, or null.
    virtual CDocumentWindow* GetDocumentWindowAt(CIntPoint screen) = 0;
    // The drop-target frame inside a document window; a second call erases it.
    virtual void DrawImageFrame(CDocumentWindow* window) = 0;
    // The most recent tile state of the object's current level in the window, or null.
    virtual CTileStateStack* GetObjectReferenceTile(CDocumentWindow* window,
                                                    CObjectLayer* object) = 0;
    virtual void SetChannelsRefreshPending(CDocumentWindow* window) = 0;
    virtual void UpdateMenus() = 0;
    // For Paths and Mask:
    // The windows in fast-mask mode show their masks again in the selection colour.
    virtual void RedrawFastMaskWindows() = 0;
    // The path drawing of the document's window, null without one.
    virtual IPathView* GetDocumentPathView(CImageDocument* document) = 0;
    // The document whose window lies under the screen point, or null.
    virtual CImageDocument* GetDocumentAtScreenPoint(CIntPoint screen) = 0;
    // The inverted frame around the document's image (a second call erases it).
    virtual void DrawDocumentFrame(CImageDocument* document) = 0;
    virtual void ActivateDocument(CImageDocument* document) = 0;
    // For Info, the status bar, the Ribbon and Preview:
    // The MDI client window's client height, where the status bar goes.
    virtual int GetMdiClientHeight() = 0;
    // The screen's size, the docked Ribbon's width.
    virtual CIntPoint GetScreenSize() = 0;
    // Some document window is open.
    virtual bool HasDocumentWindow() = 0;
    // The flag that asks the timer to grab and render the Preview palette again.
    virtual void SetPreviewRefreshPending(int flag) = 0;
    // For Brushes and Textures:
    // The brush sets the Brushes palette shows; null when there are none.
    virtual CBrushSetManager* GetBrushSetManager() = 0;

protected:
    ~IPaletteApplication() = default;
};

extern CServiceSlot<IPaletteApplication> g_paletteApplicationService;

// The installed shell, or null (the missing-service error is reported once).
IPaletteApplication* GetPaletteApplication();
