// Measuring text of the default font face on the screen, for laying out palettes and dialogs.
#pragma once

#include <win32.h>

// Face flags of the measuring functions.
constexpr int FONT_FLAG_BOLD = 1;
constexpr int FONT_FLAG_ITALIC = 2;

// LOGPIXELSX of the screen.
int GetScreenDpiX();
// The line height (tmHeight) of the default face at a character height of `size` pixels; 0 when
// the font cannot be made.
int GetFontHeight(int flags, int size);
// The width in pixels of the text in that font; 0 when the font cannot be made or the measure
// fails.
int GetTextWidth(const char* text, int flags, int size);
// The same for a string-table text.
int GetStringWidth(UINT stringId, int flags, int size);
