// Curves (CURVES_DIALOG): the modeless host of the curve editor. Each channel entry has a curve
// in the 160 x 160 graph; five mode buttons, the node boxes with their arrows (mode 2), two
// eyedropper buttons that set a curve's end points from a picked colour, Load... and Save... of
// a ".crv" file. The result is previewed in the Preview palette or in the document; OK records
// the tables on the selected objects as one step each, Cancel leaves them as they were.
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"

class CColor;
class CCurveEditor;
class CDocumentWindow;

// Item ids.
constexpr int CURVES_LOAD = 3;
constexpr int CURVES_SAVE = 4;
constexpr int CURVES_CHANNEL = 5;
constexpr int CURVES_INPUT_FIRST = 8;
constexpr int CURVES_OUTPUT_FIRST = 13;
constexpr int CURVES_CHANNEL_LABEL = 50;

// The Eyedropper tool the dialog makes current while it is open.
constexpr int CURVES_EYEDROPPER_TOOL = 12;

// Opens the dialog over the window's document when it holds an object and is not indexed;
// otherwise (or when a Curves dialog is open already) a beep. Always 1.
int ShowCurvesDialog(CDocumentWindow* window);
INT_PTR CALLBACK CurvesDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void RegisterCurvesDialog();

// The open dialog, for the tests and the message loop; null when none is open.
HWND GetCurvesDialog();
CCurveEditor* GetCurvesEditor();

// The places of the dialog's drawn buttons, in its client area, once it is open.
struct CCurvesDialogLayout
{
    CIntRect m_modeButtons[5];
    CIntRect m_blackPoint;
    CIntRect m_whitePoint;
    // Per node i: the up and down arrows of Input box i, then of Output box i.
    CIntRect m_inputUp[5], m_inputDown[5], m_outputUp[5], m_outputDown[5];
    int m_shortHeight = 0;
    int m_tallHeight = 0;
};
bool GetCurvesDialogLayout(CCurvesDialogLayout* layout);

// The eyedropper's samples while the dialog is open (the pick callback it installs).
void CurvesEyedropperCallback(int colorMode, const CColor& current, const CColor& earlier,
                              int pressed);
// The Eyedropper's cursor while the dialog is open.
void CurvesCursorCallback(int* cursor);
