// The key numbers the window procedures hand to the window objects and to the palette keys.
#pragma once

#include <win32.h>

#include "kiln/ui/ui_shell.h"

// For WM_KEYDOWN and WM_KEYUP; keys without a number of their own are 40.
KeyCode TranslateVirtualKey(WPARAM virtualKey);
// For WM_CHAR: the key number and the character as a signed byte.
void TranslateCharKey(WPARAM character, KeyCode* code, int* ch);
