// What the Select commands and the Objects palette's commands ask of the windows, the palettes
// and the dialogs beyond IDocumentWindows and IDocumentShell. The application installs it at
// start-up; a palette or dialog that does not exist makes its call do nothing.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"

#include <cstdint>

class CDocumentWindow;
class CImageDocument;

class ISelectionShell
{
public:
    // The Tool Options page and the Tools palette follow the tool.
    virtual void SelectTool(int tool) = 0;
    // The Paths palette's pen buttons follow the current tool.
    virtual void SyncPathsToolButtons() = 0;
    // The Mask palette's colour-range record for the colour mode (zeroed first); 0 without the
    // palette.
    virtual int GetMaskSettings(int colorMode, std::uint8_t* record) = 0;

    // The window's client rectangle around the outlined objects; empty when none.
    virtual CIntRect GetOutlinedObjectsBounds(CDocumentWindow* window) = 0;
    // Invalidates an image rectangle at the view level in the window.
    virtual void InvalidateImageRect(CDocumentWindow* window, const CIntRect& rect) = 0;
    // A screen point in image coordinates at the view level of the window.
    virtual CIntPoint ScreenPointToImage(CDocumentWindow* window, CIntPoint screen) = 0;
    virtual CImageDocument* GetWindowDocument(CDocumentWindow* window) = 0;
    // The modal New Object dialog.
    virtual void ShowNewObjectDialog(int* colorMode, double resolution, int resolutionUnit) = 0;

protected:
    ~ISelectionShell() = default;
};

extern CServiceSlot<ISelectionShell> g_selectionShellService;
