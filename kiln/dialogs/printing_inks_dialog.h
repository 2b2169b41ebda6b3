// The Printing Inks dialog (INKS_DIALOG): seven swatches for the colours the inks and their
// overprints print as, three gray-balance gammas, a live preview on the active CMYK document,
// Load..., Save..., Reset; OK rebuilds the tables and writes Default.inks. Cancel gives back
// the tables the dialog opened with.
#pragma once

#include <win32.h>

// 1, or 0 when the dialog cannot be created.
int ShowPrintingInksDialog();
INT_PTR CALLBACK PrintingInksDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog's item ids.
constexpr int INKS_PREVIEW = 3;
constexpr int INKS_LOAD = 4;
constexpr int INKS_SAVE = 5;
constexpr int INKS_RED = 9;
constexpr int INKS_GREEN = 10;
constexpr int INKS_BLUE = 11;
constexpr int INKS_CYAN_GAMMA = 15;
constexpr int INKS_MAGENTA_GAMMA = 16;
constexpr int INKS_YELLOW_GAMMA = 17;
constexpr int INKS_RESET = 33;

// The open dialog's swatch rectangles in the order C, M, Y, CM, CY, MY, CMY (client pixels)
// and the selected one; false when no dialog is open.
bool GetInksDialogSwatch(int index, RECT* rect);
int GetInksDialogSelectedSwatch();
// The open dialog's gamma slider (0 cyan, 1 magenta, 2 yellow): thumb position and width.
bool GetInksDialogGammaSlider(int index, int* position, int* width);

void RegisterPrintingInksDialog();
