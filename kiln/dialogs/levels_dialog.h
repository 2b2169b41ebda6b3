// The Levels dialog (LEVELS_DIALOG, modeless) and its Options dialog (LEVELS_OPTIONS_DIALOG,
// modal): per channel entry an input black, gamma and white and an output black and white over
// the selected objects' histogram, previewed live in the Preview palette or the document, and
// recorded as one channel-table step on every selected object on OK.
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"

class CDocumentWindow;
class CLevelsModel;

// Control ids of LEVELS_DIALOG.
constexpr int LEVELS_LOAD = 3;
constexpr int LEVELS_SAVE = 4;
constexpr int LEVELS_AUTO = 5;
constexpr int LEVELS_OPTIONS = 6;
constexpr int LEVELS_CHANNEL = 8;
constexpr int LEVELS_INPUT_BLACK = 10;
constexpr int LEVELS_INPUT_WHITE = 11;
constexpr int LEVELS_OUTPUT_BLACK = 13;
constexpr int LEVELS_OUTPUT_WHITE = 14;
constexpr int LEVELS_GAMMA = 16;
constexpr int LEVELS_HISTOGRAM_FRAME = 17;
// Control ids of LEVELS_OPTIONS_DIALOG.
constexpr int LEVELS_OPTIONS_BLACK = 4;
constexpr int LEVELS_OPTIONS_WHITE = 7;

// The places the dialog draws and takes presses at, in client pixels.
constexpr int LEVELS_HISTOGRAM_LEFT = 30;
constexpr int LEVELS_HISTOGRAM_TOP = 40;
constexpr int LEVELS_HISTOGRAM_BOTTOM = 140;
const CIntPoint LEVELS_INPUT_SLIDER(30, 156);
const CIntPoint LEVELS_OUTPUT_SLIDER(30, 223);
const CIntRect LEVELS_BLACK_POINT_BUTTON(326, 199, 342, 215);
const CIntRect LEVELS_WHITE_POINT_BUTTON(347, 199, 363, 215);

// Opens the dialog on the window's selected objects. An indexed document beeps; a histogram
// pass that fails or is cancelled opens nothing. Always 1.
int ShowLevelsDialog(CDocumentWindow* window);
// The Auto cut-offs (settings LevelBlackPt and LevelWhitePt); 1 when confirmed.
int ShowLevelsOptionsDialog();

// The open dialog, its entries and the entry shown; null and -1 when none is open.
HWND GetLevelsDialog();
const CLevelsModel* GetLevelsDialogModel();
int GetLevelsDialogEntry();
// The input slider's black end, gamma marker and white end, the output slider's ends.
void GetLevelsDialogSliders(int input[3], int output[2]);
