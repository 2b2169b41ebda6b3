// The Custom Colors dialog: a browser of the colour books' pages of named process colours; OK
// hands the chosen colour, in CMYK, to the Picker palette.
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"

class CColor;
class CPickerPalette;

// Control ids of CUSTOM_DIALOG.
constexpr int CUSTOM_ABOUT = 3;
constexpr int CUSTOM_NOTICE = 4;
constexpr int CUSTOM_BOOKS = 5;
constexpr int CUSTOM_LIST_TOP_LEFT = 6;
constexpr int CUSTOM_UPPER_TOP_LEFT = 7;
constexpr int CUSTOM_LOWER_TOP_LEFT = 8;
constexpr int CUSTOM_NAME = 10;
constexpr int CUSTOM_CYAN = 15;
constexpr int CUSTOM_MAGENTA = 16;
constexpr int CUSTOM_YELLOW = 17;
constexpr int CUSTOM_BLACK = 18;
constexpr int CUSTOM_LIST_BOTTOM = 19;
constexpr int CUSTOM_PREVIEW_RIGHT = 20;
constexpr int CUSTOM_KEYS = 21;

// Runs the dialog modally over the frame window, opened with the Picker's colour in RGB: 1, or
// 0 when it could not be shown. OK sets the Picker's colour itself; Cancel changes nothing.
int ShowCustomColorsDialog(CPickerPalette* picker, const CColor& rgb);
INT_PTR CALLBACK CustomColorsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void RegisterCustomColorsDialog();

// What the open dialog shows, for its tests; false or -1 when it is not open or has no book.
bool GetCustomColorsListRect(CIntRect* rect);
// The row's hit and frame rectangle in the dialog's client area.
bool GetColorBookRowRect(int row, CIntRect* rect);
int GetCustomColorsRow();
int GetCustomColorsPage();
int GetCustomColorsBook();
