// Helpers shared by the control bar sources: the bars' window class, the classic-look drawing
// and the layout order of a frame's bars.
#pragma once

#include "mfc.h"

namespace mfc_bars
{

// The window class of every bar: arrow cursor, button-face background, double clicks.
LPCTSTR BarClassName();

void FillSolid(HDC hdc, const RECT& rect, COLORREF color);
// One-pixel frame: top and left in one colour, bottom and right in the other.
void Draw3dRect(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);

// The text of string nID (empty when there is none).
CString LoadResString(UINT nID);

// The program's floating frames need a way back to the dock bars: the side of a frame whose
// docking zone holds the screen point, among the sides dwDockStyle allows; 0 when none.
UINT DockBarAtPoint(CFrameWnd* pFrame, DWORD dwDockStyle, POINT screenPoint);

// A frame lays its dock bars out first (top, bottom, left, right), then its other bars: a new
// bar goes under the dock bars in the frame's z-order, which is the layout's order.
void PlaceAfterDockBars(CFrameWnd* pFrame, HWND hWndBar);

} // namespace mfc_bars
