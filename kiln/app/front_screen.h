// The front screen: the picture with the product's texts that fills the start-up window while
// the program starts, and the same picture as the modal About box, where the credits scroll.
#pragma once

#include <win32.h>

// Draws the front screen during the window's WM_PAINT.
void PaintFrontScreen(HWND window);
// The About box (Help menu).
void ShowFrontScreen();
INT_PTR CALLBACK FrontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Set while the About box is open: only then do the credits scroll.
extern int g_frontScrollCredits;
