// What the modal dialogs of one box and its slider (Feather, Fill) do alike: the slider follows
// the mouse and the box, OK confirms and closes, Cancel closes, and closing frees the slider.
#pragma once

#include <win32.h>

class CDialogSlider;

// Answers every message but WM_INITDIALOG and WM_PAINT, which each dialog answers itself: the
// button pressed on the slider, the box's changes (not while opening), OK (confirm, then close)
// and Cancel, both of which end the dialog and free the slider, and the control colours.
INT_PTR HandleSliderDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                  CDialogSlider*& slider, bool opening, int boxId,
                                  void (*confirm)(HWND dialog));
