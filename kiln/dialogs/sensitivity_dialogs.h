// The brush dynamics dialogs of the Tool Options palette's sensitivity menu: Size Sensitivity
// (the brush's Minimum Size and Num Sizes) and Sensitivity (which targets of the dynamics
// table one input column drives, and by how much). Each is modal over the frame window,
// centred on the screen, edits the given brush in place on OK and leaves it alone on Cancel;
// each answers true unless the dialog could not be made (or there is no brush).
#pragma once

class CBrushDescriptor;

bool ShowSizeSensitivityDialog(CBrushDescriptor* brush);
// column: the input, 0 pressure, 1 speed, 2 horizontal, 3 vertical, 4 random.
bool ShowSensitivityDialog(CBrushDescriptor* brush, int column);
