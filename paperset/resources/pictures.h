// The editor's drawn pictures: tool bar strips, tab pictures, the About picture and cursors.
#pragma once

#include "paperset/resources/picture_canvas.h"
#include "paperset/resources/resources.h"

// The strip of a bar: one image per button that is not a separator, in the bar's order.
CPictureCanvas DrawToolBarStrip(const PapersetToolBarLayout& layout);
// Whether a button command has a picture of its own.
bool HasButtonPicture(UINT id);

void RegisterPapersetPictures(HINSTANCE module);
