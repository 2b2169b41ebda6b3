// What a canvas tool gives the document window's drag loop: the state of its XOR feedback for
// each cursor position and the drawing of it.
#pragma once

#include "kiln/foundation/int_geometry.h"

// What Track found for the cursor of a pass.
enum DragTrack
{
    DRAG_SAME = 0,     // the feedback shown stays
    DRAG_CHANGED = 1,  // the feedback shown goes and the new one is drawn
    DRAG_STOP = -1     // the loop ends now (the feedback shown is removed)
};

class IToolDragFeedback
{
public:
    virtual ~IToolDragFeedback() = default;
    // The cursor of this pass in client coordinates; the new state waits for Accept.
    virtual int Track(CIntPoint cursor) = 0;
    // The state Track found becomes the one shown.
    virtual void Accept() = 0;
    // XORs the shown state; drawing it twice removes it. May draw nothing.
    virtual void Draw() = 0;
};
