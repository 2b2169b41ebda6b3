// The shared drawing context: one device context that dialogs and controls draw through, taken
// from a window either held over a stretch of drawing (BeginControlDraw) or for one shape
// (BeginSharedDraw, which joins a held one), and the shapes drawn on it.
#pragma once

#include <win32.h>

#include <cstdint>

#include "kiln/foundation/int_geometry.h"

class CColor;

// Takes the window's device context as the shared DC and holds it until EndControlDraw.
HDC BeginControlDraw(HWND window);
void EndControlDraw(HWND window);
// The window's DC as the shared DC unless one is held (then that one), clipped to the shared
// clip rectangle when one is set. Nests.
HDC BeginSharedDraw(HWND window);
void EndSharedDraw();
HDC GetSharedDC();
// The clip rectangle of BeginSharedDraw (client coordinates); an empty one clips nothing.
void SetSharedClipRect(const CIntRect& rect);

// Channels 0, 1, 2 as red, green, blue.
void FillSharedRect(HWND window, const CIntRect& rect, const CColor& color);
void FillSharedEllipse(HWND window, const CIntRect& rect, COLORREF color);
// A solid outline of the pen width, black or the UI face colour; the lines run top, right,
// bottom, left, and (as on Windows NT) the closing line ends one pixel higher.
void DrawFrameRect(HWND window, const CIntRect& rect, int penWidth, bool black);
// An outline of the ellipse, black or the UI face colour, no fill; left and top one pixel
// smaller (as on Windows NT).
void DrawEllipseFrame(HWND window, const CIntRect& rect, int penWidth, bool black);
// White fill and one polyline through (left + i, bottom - values[i] - 1), i < width.
void DrawCurvePlot(HWND window, const CIntRect& rect, const std::uint8_t* values);

// Shapes on the shared DC (between a begin and an end).
void SharedMoveTo(CIntPoint p);
void SharedLineTo(CIntPoint p);
void SharedWhiteRect(const CIntRect& rect);
// One-pixel dotted lines in RGB 200, 200, 200 dividing the square into cells x cells.
void SharedDottedGrid(const CIntRect& square, int cells);
// An XOR ellipse with a black pen and a white brush.
void SharedXorEllipse(const CIntRect& rect);
// Rows of 24-bit pixels (blue, green, red), top-down, rowBytes apart, at a point.
void SharedDrawRows24(CIntPoint at, int width, int height, const std::uint8_t* rows, int rowBytes);
