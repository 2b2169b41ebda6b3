// Finding kiln's document windows and palettes, the cursor, and the state of the keyboard
// modifiers and the mouse button. Document windows are MDI children of class "%s:Comp" and
// palettes children of the frame of class "%s:Panel" (the product title in place of %s); the
// window object lives in the first window word.
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"

class CWindow;

CWindow* FirstDocumentWindow();
CWindow* NextDocumentWindow(CWindow* window);
CWindow* FirstPalette();
CWindow* NextPalette(CWindow* window);
// The first document window (or visible palette), in window order, whose client area holds the
// screen point, right and bottom edges included.
CWindow* FindDocumentWindowAt(CIntPoint screen);
CWindow* FindPaletteAt(CIntPoint screen);

CIntPoint GetCursorPoint();
// Takes the waiting messages, mouse messages left out, so that the host's input moves on while
// a loop polls the mouse button.
void PumpWaitingMessages();
// (frame width / 2, frame height / 5) - size / 2: a window of that size centred across the frame.
CIntPoint GetCenteredPlacement(CIntPoint size);
// Destroys the start-up window ("%s:Front").
void DestroyStartupWindow();

int IsCapsLockOn();
int IsAltDown();
int IsControlDown();
int IsShiftDown();
int IsSpaceDown();
int IsLeftButtonDown();

