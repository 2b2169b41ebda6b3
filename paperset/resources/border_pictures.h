// The pictures of the Border page's preset buttons.
#pragma once

#include <win32.h>

#include "paperset/resources/picture_canvas.h"

// kind 0 no border, 1 box, 2 drop border; focused adds the dotted focus frame.
CPictureCanvas DrawBorderPreset(int kind, bool focused);

void RegisterBorderPictures(HINSTANCE module);
