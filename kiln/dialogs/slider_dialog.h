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

// The same for the modal dialogs whose sliders (if any) each follow a typed box and whose OK
// applies what they show (the General, Memory and Minimum Tablet Pressure preferences, the brush
// sensitivities): boxIds[i] is the box of sliders[i]; OK moves the focus off the boxes, then
// applies, and ends the dialog only when apply gives true; OK and Cancel call closed (which
// frees the sliders; may be null) as the dialog ends. Nothing happens while opening.
INT_PTR HandleSliderBoxesMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                 std::span<CDialogSlider* const> sliders,
                                 std::span<const int> boxIds, bool opening,
                                 bool (*apply)(HWND dialog), void (*closed)());
