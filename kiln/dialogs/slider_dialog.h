// What the dialogs with sliders do alike. The modal dialogs of one box and its slider (Feather,
// Fill): the slider follows the mouse and the box, OK confirms and closes, Cancel closes, and
// closing frees the slider. Painting and freeing the sliders serves the parameter and Selective
// Color dialogs too.
#pragma once

#include <win32.h>

#include <span>

class CDialogSlider;

// Draws each slider (null ones are skipped) between BeginPaint and EndPaint.
void PaintDialogSliders(HWND dialog, std::span<CDialogSlider* const> sliders);
// Offers a WM_LBUTTONDOWN's point to each slider in turn (null ones are skipped); the one that
// took the press and followed its drag, or null.
CDialogSlider* PressDialogSliders(LPARAM lParam, std::span<CDialogSlider* const> sliders);
// Deletes each slider and leaves its place null.
void FreeDialogSliders(std::span<CDialogSlider*> sliders);

// Answers every message but WM_INITDIALOG and WM_PAINT, which each dialog answers itself: the
// button pressed on the slider, the box's changes (not while opening), OK (confirm, then close)
// and Cancel, both of which end the dialog and free the slider, and the control colours.
INT_PTR HandleSliderDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                  CDialogSlider*& slider, bool opening, int boxId,
                                  void (*confirm)(HWND dialog));
