// The dialog-item helpers kiln's dialogs share: reading and writing items' texts, numbers and
// check states, combo lists counted from 1, item places, dialog units and the shared colours.
#pragma once

#include <win32.h>

// Appends a text to a dialog combo box; the index of the new entry.
int AddComboString(HWND dialog, int id, const char* text);
// The combo box's selection counted from 1; 0 for none.
int GetComboSelection(HWND dialog, int id);
// Selects entry `entry` (from 1; 0 selects nothing).
void SetComboSelection(HWND dialog, int id, int entry);

// Moves the window to the centre of the screen without resizing it and gives it the focus.
void CenterWindowOnScreen(HWND window);
void EnableDialogItem(HWND dialog, int id, int enable);
void ShowDialogItem(HWND dialog, int id, int show);
void FocusWindow(HWND window);

// A button's check state; focuses the button first.
int GetDialogCheck(HWND dialog, int id);
// Focuses the button and sets its check state.
void SetDialogCheck(HWND dialog, int id, int state);

// The item's text (at most 256 characters, size included) into buffer.
void GetDialogItemText(HWND dialog, int id, char* buffer, int size);
// The item's text read with atol; 0 when it is no number.
long GetDialogItemLong(HWND dialog, int id);
// The item's text, the locale's decimal separator taken as '.', read with atof; no checks.
double GetDialogItemNumber(HWND dialog, int id);
// True and the value when the text is an integer (an empty text reads 0).
bool GetDialogItemInteger(HWND dialog, int id, int* value);
// True and the value when the text is a decimal number.
bool GetDialogItemDouble(HWND dialog, int id, double* value);
void SetDialogItemInt(HWND dialog, int id, int value);
// "%3.2f" with the locale's decimal separator.
void SetDialogItemFloat(HWND dialog, int id, double value);
// Sets the text only when it differs, so that an unchanged text sends no change notification.
void SetDialogItemTextIfChanged(HWND dialog, int id, const char* text);
// Focuses an edit item and selects all of its text.
void SelectDialogItemText(HWND dialog, int id);
// The window's text from a string-table text.
void SetWindowTextFromString(HWND window, UINT stringId);

// The item's rectangle in the dialog's client coordinates.
RECT GetDialogItemRect(HWND dialog, int id);
// A frame 2 pixels outside the item.
void DrawDialogItemFrame(HWND dialog, int id);
// The place of a dialog slider under two items: from the first's left edge - 2 to the second's
// right edge + 2, 2 pixels below them.
void GetSliderPlacement(HWND dialog, int firstId, int secondId, int* x, int* y, int* width);

// Keeps the system dialog base units for MapDialogPoint (at start-up; else on first use).
void RecordDialogBaseUnits();
// A point in dialog units, scaled by the system base units' width over height, to pixels of the
// dialog: x becomes the mapped width, y the mapped height.
void MapDialogPoint(HWND dialog, int* x, int* y);

// The shared handling of the colour messages a dialog procedure does not answer itself
// (WM_CTLCOLORBTN, WM_CTLCOLORDLG, WM_CTLCOLORSTATIC): the shared face brush and colour; a
// static 2 pixels high is drawn as a separator line and gets the null brush. *result (and the
// return value) is what the dialog procedure returns: the brush, or 0 for other messages.
INT_PTR HandleDialogCtlColor(WPARAM wParam, LPARAM lParam, INT_PTR* result, UINT message);

// Called after a combo box is filled; nothing is left to do.
void EndComboFill(HWND dialog, int id);
// True only for an optional sign followed by digits whose value lies in minimum..maximum (an
// empty text reads as 0); the value when true.
bool GetDialogIntInRange(HWND dialog, int id, int* value, int minimum, int maximum);
// The item as a decimal number (a comma counts as the point). Inside the range: true. Outside
// it: message 1041, the nearest bound written in ("%g") and selected, false. Not a number:
// message 1043 naming the range, false.
bool GetDialogItemDoubleInRange(HWND dialog, int id, double* value, double minimum,
                                double maximum);
// The item's horizontal centre and its top (flag set) or bottom edge, client coordinates.
void GetDialogItemEdgePoint(HWND dialog, int id, bool top, int* x, int* y);
// Fills the rectangle, right and bottom edges included, with the dialog background and draws
// the text at the point in the ANSI variable-width font, transparent.
void DrawTextInBox(HWND window, const RECT& rect, POINT at, const char* text);
// Drops trailing zeros of the fraction (and the point when only zeros follow it), then '.'
// becomes the locale's decimal separator; in place.
void TrimNumberText(char* text);
