// The two dialogs that edit the separation model grid point by grid point: RGB to CMY
// (RGB2CMY_DIALOG, KilnRGB.kcb) and CMY to RGB (CMY2RGB_DIALOG, KilnCMY.kcb). Each shows one
// slice of its grid set as a 9 x 9 board of swatches with nine slice buttons under it, three
// sliders for the selected cell, Load..., Save... and Auto. OK stores the cells and writes the
// resource folder's table file.
#pragma once

#include <win32.h>

// Both return 1, or 0 when the dialog cannot be created.
int ShowRgbToCmyTableDialog();
int ShowCmyToRgbTableDialog();

INT_PTR CALLBACK RgbToCmyTableDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CmyToRgbTableDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialogs' item ids.
constexpr int TABLE_LOAD = 3;
constexpr int TABLE_SAVE = 4;
constexpr int TABLE_AUTO = 5;
constexpr int TABLE_OUTPUT_0 = 9;
constexpr int TABLE_OUTPUT_1 = 10;
constexpr int TABLE_OUTPUT_2 = 11;
constexpr int TABLE_READOUT_0 = 15;
constexpr int TABLE_READOUT_1 = 16;
constexpr int TABLE_READOUT_2 = 17;

// The board's geometry in pixels, once a dialog is open (for the tests and the pick).
struct CTableDialogLayout
{
    int m_boardLeft, m_boardTop, m_cellWidth, m_cellHeight;
    int m_sliceLeft, m_sliceTop, m_sliceWidth, m_sliceHeight;
};
bool GetTableDialogLayout(CTableDialogLayout* layout);
// The open dialog's selected cell index (0..80) and slice (0..8); false when none is open.
bool GetTableDialogSelection(int* cell, int* slice);

void RegisterSeparationTableDialogs();
