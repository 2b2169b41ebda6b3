// The pictures of the Color Fill page's preset buttons: one per fill style, raised ("F1U" to
// "F4U") and pressed ("F1D" to "F4D", drawn a pixel lower right).
#pragma once

#include <win32.h>

#include "paperset/resources/picture_canvas.h"

// Fill style 1 to 4 (solid, vertical ramp, radial, conical) on the button face; `shift` 1 for
// the pressed picture.
CPictureCanvas DrawFillPresetPicture(int style, int shift);

void RegisterEffectPictures(HINSTANCE module);
