// The geometry of a document window's paint: the grey surround of an image smaller than the
// view, and the part of an update rectangle that goes to the refresh queue.
#pragma once

#include "kiln/foundation/int_geometry.h"

// The grey bands around a zoomed image centred in the view rectangle, in the order top,
// bottom, left, right (each only when the view is larger on that axis); their count.
int ComputeSurroundBands(const CIntRect& view, CIntPoint zoomedSize, CIntRect bands[4]);

// The update rectangle grown by one pixel on every side (a magnified pixel may straddle its
// edge) within the visible image; empty when the update lies in the surround.
CIntRect QueuedPaintRect(const CIntRect& update, const CIntRect& visibleImage);
