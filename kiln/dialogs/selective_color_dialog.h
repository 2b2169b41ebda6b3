// Selective Color: a modeless dialog that shifts one range of colours of the selected objects
// (reds, yellows, greens, cyans, blues, magentas, whites or blacks) by a strength per colour
// channel, previewed live, and records the selective colour operation on OK. Cancel leaves the
// document as it was.
#pragma once

#include <win32.h>

class CDocumentWindow;

constexpr const char* SELECTIVE_COLOR_TEMPLATE = "SELCOL_DIALOG";
// Control ids: the colour range list, the channel labels and the strength boxes.
constexpr int SELCOL_RANGE_LIST = 3;
constexpr int SELCOL_FIRST_LABEL = 4;
constexpr int SELCOL_FIRST_BOX = 8;
constexpr int SELCOL_RANGE_COUNT = 8;

// Opens the dialog over the frame window; 1 when it opened, 0 for a composition that is neither
// RGB nor CMYK, a window without a document or while the dialog is open already.
int ShowSelectiveColorDialog(CDocumentWindow* window);
// The open dialog, or null.
HWND GetSelectiveColorDialog();
