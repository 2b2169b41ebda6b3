// The parameter dialog: one modeless dialog for every built-in operation that takes one to three
// numbers. Each number has a labelled box with a slider under it; the operation is previewed
// live (in the Preview palette for an RGB document when the preference asks for it, else in the
// document) and OK records it on the selected objects. On an indexed document the brightness,
// hue and balance operations change the colour table instead. Cancel leaves the document as it
// was: the objects, their modified flags, the undo record and the colour table.
#pragma once

#include <win32.h>

#include <cstdint>

class CDocumentWindow;
struct CFilterParamSpec;

// Template names and control ids; parameter i has the label 3i + 3 and the box 3i + 4.
constexpr const char* PARAMETER_DIALOG_ONE = "GENERAL_DIALOG_ONE";
constexpr const char* PARAMETER_DIALOG_TWO = "GENERAL_DIALOG_TWO";
constexpr const char* PARAMETER_DIALOG_THREE = "GENERAL_DIALOG_THREE";
constexpr int PARAMETER_DIALOG_MAX = 3;
constexpr int ParameterLabelId(int i)
{
    return 3 * i + 3;
}
constexpr int ParameterBoxId(int i)
{
    return 3 * i + 4;
}

// Opens the dialog over the frame window with the description (at most three parameters are
// shown; a key of 0 or -1 keeps no setting). 1 when it opened; 0 when another parameter dialog
// is open or the window has no document.
int ShowParameterDialog(CDocumentWindow* window, const CFilterParamSpec& spec);
// The open parameter dialog, or null.
HWND GetParameterDialog();
