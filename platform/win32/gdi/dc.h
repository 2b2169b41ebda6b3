// What text drawing needs of a device context. Device coordinates are the DC's own pixel
// coordinates (a window DC's (0, 0) is the window's or client area's top-left corner).
#pragma once

#include <cstdint>

#include <win32.h>

namespace w32
{

class DeviceContext;

// Null for a handle that is not a live DC.
DeviceContext* DcFromHandle(HDC hdc);

// The DC's text attributes. SetTextColor, SetBkColor and SetBkMode (the core's) write them;
// the font is changed only through SelectObject, which keeps the font's selection count.
struct TextState
{
    HFONT font;
    COLORREF textColor;
    COLORREF bkColor;
    int bkMode; // TRANSPARENT or OPAQUE
    UINT textAlign;
    int charExtra;
    int breakExtra;
    int breakCount;
};

TextState& DcTextState(DeviceContext* dc);

// Current position in logical coordinates (MoveToEx, LineTo, TA_UPDATECP).
POINT DcCurrentPosition(DeviceContext* dc);
void DcSetCurrentPosition(DeviceContext* dc, POINT logical);

POINT DcLogicalToDevice(DeviceContext* dc, POINT logical);
POINT DcDeviceToLogical(DeviceContext* dc, POINT device);
// Logical lengths to device lengths (sign kept); 1:1 in MM_TEXT.
int DcLogicalWidthToDevice(DeviceContext* dc, int width);
int DcLogicalHeightToDevice(DeviceContext* dc, int height);

// Paints `color` where mask != 0 (8-bit mask of w x h, rows `pitch` bytes apart) with its
// top-left at device (x, y), through the DC's clipping and the surface bounds. A COLORREF from
// PALETTEINDEX is taken through the selected palette; a monochrome target takes the nearer of
// black and white.
void DcPaintMask(DeviceContext* dc, int x, int y, int w, int h, const uint8_t* mask, int pitch,
                 COLORREF color);
// Fills a device rectangle (right and bottom excluded) with `color`, clipped.
void DcFillDeviceRect(DeviceContext* dc, const RECT& deviceRect, COLORREF color);
// The bounding box of the visible, clipped area in device coordinates; false when nothing of the
// DC can be drawn on.
bool DcGetClipBoxDevice(DeviceContext* dc, RECT* out);
// Resolution used to size fonts (LOGPIXELSY of the DC's device).
int DcLogPixelsY(DeviceContext* dc);

} // namespace w32
