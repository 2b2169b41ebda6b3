// Counted GDI wrappers: every device context and GDI object kiln makes goes through these, so
// that the live counts show what is still held.
#pragma once

#include <win32.h>

#include <cstdint>

// Device contexts and objects made by the creating wrappers less those given back through the
// releasing ones; never below 0. Diagnostic only.
extern std::int32_t g_liveGdiObjects;
// GdiSaveDC calls less GdiRestoreDC calls.
extern std::int32_t g_savedDcDepth;

// Device contexts.
HDC GdiGetDC(HWND window);
HDC GdiCreateCompatibleDC(HDC dc);
BOOL GdiDeleteDC(HDC dc);
int GdiReleaseDC(HWND window, HDC dc);
int GdiSaveDC(HDC dc);
BOOL GdiRestoreDC(HDC dc, int saved);

// Objects.
BOOL GdiDeleteObject(HGDIOBJ object);
HBITMAP GdiCreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
HBITMAP GdiCreateBitmapIndirect(const BITMAP* bitmap);
HBITMAP GdiCreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP GdiCreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                          const BITMAPINFO* info, UINT usage);
HBITMAP GdiCreateDiscardableBitmap(HDC dc, int width, int height);
HBITMAP GdiLoadBitmap(HINSTANCE instance, LPCSTR name);
HPEN GdiCreatePen(int style, int width, COLORREF colour);
HPEN GdiCreatePenIndirect(const LOGPEN* logPen);
HBRUSH GdiCreateBrushIndirect(const LOGBRUSH* logBrush);
HBRUSH GdiCreateHatchBrush(int hatch, COLORREF colour);
HBRUSH GdiCreatePatternBrush(HBITMAP bitmap);
HBRUSH GdiCreateSolidBrush(COLORREF colour);
HRGN GdiCreateEllipticRgn(int left, int top, int right, int bottom);
HRGN GdiCreateEllipticRgnIndirect(const RECT* rect);
HRGN GdiCreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN GdiCreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
HRGN GdiCreateRectRgn(int left, int top, int right, int bottom);
HRGN GdiCreateRectRgnIndirect(const RECT* rect);
HFONT GdiCreateFont(int height, int width, int escapement, int orientation, int weight, int italic,
                    int underline, int strikeOut, int charSet, int outPrecision, int clipPrecision,
                    int quality, int pitchAndFamily, LPCSTR faceName);
HFONT GdiCreateFontIndirect(const LOGFONT* logFont);

// Device-independent bitmaps, shared by the display bands and the clipboard's pictures.
// Bytes per DIB row, computed in 64 bits: rows are padded to whole 32-bit words.
std::int64_t DibStride(std::int64_t width, int bitCount);
// A bottom-up, uncompressed, one-plane header of width x height pixels.
void FillBitmapInfoHeader(BITMAPINFOHEADER* header, int width, int height, int bitCount,
                          std::int64_t imageSize);
