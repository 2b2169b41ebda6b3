// The pen, add-node and select-node tools: each press edits the current path collection of the
// document that was clicked and tracks the mouse itself until the button is released. The
// press first keeps the collection as the document's undo record; every later change goes
// straight into the live collection and is drawn inverting, so each change sits between an
// erase (a draw of the old state) and a draw of the new one.
#pragma once

#include "kiln/document/path_view.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"

class CPathCollection;

// What the pen tools need of the window that was clicked, beyond drawing the paths.
class IPenToolWindow : public IPathView
{
public:
    // The composition's current path collection, or null.
    virtual CPathCollection* GetCurrentPathCollection() = 0;
    // A new empty collection appended to the composition's paths and made current; false
    // (nothing changed) out of memory.
    virtual bool AddPathCollection() = 0;
    // The current collection kept as the document's one undo record; false when it cannot be.
    virtual bool RecordPathUndo() = 0;
    virtual void ReportSystemError() = 0;
    virtual void RefreshMenuState() = 0;

    // Live input: the asynchronous key and button state at the moment of the call.
    virtual bool IsLeftButtonDown() = 0;
    virtual bool IsShiftDown() = 0;
    virtual bool IsAltDown() = 0;
    virtual bool IsControlDown() = 0;
    // The cursor in client coordinates.
    virtual CIntPoint GetCursorPosition() = 0;

    // Client point to full-resolution image pixels, real and truncated; image rectangle to
    // client rectangle.
    virtual CRealPoint ViewPointToImageReal(CIntPoint p) const = 0;
    virtual CIntPoint ViewPointToImage(CIntPoint p) const = 0;
    virtual CIntRect ImageRectToView(const CIntRect& r) const = 0;

    // One step of the window's background refresh. When it repaints part of the window the
    // feedback is drawn again clipped to that part (a repaint overwrote it there); the
    // feedback may be null.
    virtual void RefreshStep(void (*feedback)(void* context), void* context) = 0;
    // How far the view scrolls for a cursor outside the content rectangle, within the scroll
    // range, and the scroll itself.
    virtual CIntPoint GetAutoScrollDelta(CIntPoint cursor) = 0;
    virtual void ScrollBy(CIntPoint delta) = 0;

protected:
    ~IPenToolWindow() = default;
};

namespace pen_tools
{

// The pen: closes an active path on its first or last anchor, splits a segment of an active
// path, or adds an anchor to the path that can be extended (or to a new one), then lets the
// new anchor's handles be pulled.
void PenToolPress(IPenToolWindow* window, CIntPoint click);
// Without Alt an anchor goes into the segment under the click; with Alt the anchor under the
// click goes (a path left with fewer than two anchors goes with it).
void AddNodeToolPress(IPenToolWindow* window, CIntPoint click);
// Selects and moves anchors, drags handles, reshapes segments (Alt), moves or duplicates
// (Alt) paths, or selects anchors with a rubber band on an empty place.
void SelectNodeToolPress(IPenToolWindow* window, CIntPoint click);
// The delete key of the pen tools: the selected anchors go, and the active paths without a
// selected anchor. False when the undo record fails, so that the key falls through.
bool DeletePathSelection(IPenToolWindow* window);

// The parts the presses share.
// A drag out of the anchor's image box pulls its out-handle along the drag and the in-handle
// opposite (only the out-handle while Alt is held); a plain click leaves it as it is.
void DragNewHandles(IPenToolWindow* window, CIntPoint click, int path, int anchor);
// The handle end nearer the click follows the cursor; a symmetrical anchor turns its other
// handle opposite, keeping that handle's length.
void DragAnchorHandle(IPenToolWindow* window, CIntPoint click, int path, int anchor);
// Shift toggles the anchor; a plain click selects it alone unless it is selected already (so
// that a group of selected anchors can be dragged by any of them).
void SelectAnchorOnClick(IPenToolWindow* window, int path, int anchor);

} // namespace pen_tools
