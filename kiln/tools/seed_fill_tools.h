// The Bucket and the Wand as a click in a document window runs them: the refusals, the target
// object under the click and the window's part around the seed fill.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/progress.h"

class CComposition;
class CObjectLayer;

// What the tools need of the window that was clicked.
class ISeedFillWindow
{
public:
    // The warning box with the string of that id.
    virtual void ShowWarning(int stringId) = 0;
    // The system error dialog: a fill that failed part way.
    virtual void ShowSystemError() = 0;
    virtual void Beep() = 0;
    virtual void BeginBusyCursor() = 0;
    virtual void EndBusyCursor() = 0;
    // The document's undo record is cleared before an object edit.
    virtual void ClearDocumentUndo() = 0;
    // The Tools palette's painting colour in the colour mode.
    virtual CColor GetPaintColor(int colorMode) = 0;
    // The window's render job, or null.
    virtual IProgress* GetRenderJob() = 0;
    virtual int IsShiftDown() = 0;
    virtual int IsControlDown() = 0;
    // The object's area of the composite made again, the object repainted, every refresh flag
    // set.
    virtual void RecomposeObject(CObjectLayer* object) = 0;
    // The View menu's selection display on and the object outlines reset.
    virtual void ShowSelection() = 0;
    virtual void RefreshPalettesAndMenus() = 0;

protected:
    ~ISeedFillWindow() = default;
};

// Tolerance, opacity percent and anti-alias flag, read from the preferences at the press.
struct CSeedFillSettings
{
    int tolerance = 50;
    int opacity = 100;
    int antiAlias = 1;
};

enum SeedFillClick
{
    SEED_FILL_REFUSED,   // Kiln work mode or Index 256: warned, nothing changed
    SEED_FILL_NO_TARGET, // no selected, visible object under the click
    SEED_FILL_DONE,      // filled, stopped or failed; the object was recomposed
    // Wand: a plain click inside the selection floats it and drags it with the Select tool,
    // which the caller runs; nothing was changed.
    SEED_FILL_FLOAT_SELECTION,
};

// The topmost selected, visible object whose bounds hold the document point (full
// resolution), or null.
CObjectLayer* FindSeedFillTarget(CComposition* composition, CIntPoint point);

// point: the click in document pixels at full resolution.
SeedFillClick BucketTool(CComposition* composition, CIntPoint point,
                         const CSeedFillSettings& settings, ISeedFillWindow* window);
SeedFillClick WandTool(CComposition* composition, CIntPoint point,
                       const CSeedFillSettings& settings, ISeedFillWindow* window);
