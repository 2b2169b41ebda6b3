#include "kiln/foundation/gdi_wrappers.h"

std::int32_t g_liveGdiObjects = 0;
std::int32_t g_savedDcDepth = 0;

namespace
{

// Creations count whether or not they succeeded.
template <class T>
T Counted(T handle)
{
    ++g_liveGdiObjects;
    return handle;
}

// A release first takes the handle off the count; a null handle is not counted off.
void Uncount(const void* handle)
{
    if (handle && g_liveGdiObjects > 0)
        --g_liveGdiObjects;
}

} // namespace

HDC GdiGetDC(HWND window)
{
    return Counted(GetDC(window));
}

HDC GdiCreateCompatibleDC(HDC dc)
{
    return Counted(CreateCompatibleDC(dc));
}

BOOL GdiDeleteDC(HDC dc)
{
    Uncount(dc);
    return DeleteDC(dc);
}

int GdiReleaseDC(HWND window, HDC dc)
{
    if (!dc)
        return 0;
    Uncount(dc);
    return ReleaseDC(window, dc);
}

int GdiSaveDC(HDC dc)
{
    ++g_savedDcDepth;
    return SaveDC(dc);
}

BOOL GdiRestoreDC(HDC dc, int saved)
{
    --g_savedDcDepth;
    return RestoreDC(dc, saved);
}

BOOL GdiDeleteObject(HGDIOBJ object)
{
    Uncount(object);
    return DeleteObject(object);
}

HBITMAP GdiCreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    return Counted(CreateBitmap(width, height, planes, bitCount, bits));
}

HBITMAP GdiCreateBitmapIndirect(const BITMAP* bitmap)
{
    return Counted(CreateBitmapIndirect(bitmap));
}

HBITMAP GdiCreateCompatibleBitmap(HDC dc, int width, int height)
{
    return Counted(CreateCompatibleBitmap(dc, width, height));
}

HBITMAP GdiCreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                          const BITMAPINFO* info, UINT usage)
{
    return Counted(CreateDIBitmap(dc, header, init, bits, info, usage));
}

HBITMAP GdiCreateDiscardableBitmap(HDC dc, int width, int height)
{
    return Counted(CreateDiscardableBitmap(dc, width, height));
}

HBITMAP GdiLoadBitmap(HINSTANCE instance, LPCSTR name)
{
    return Counted(LoadBitmapA(instance, name));
}

HPEN GdiCreatePen(int style, int width, COLORREF colour)
{
    return Counted(CreatePen(style, width, colour));
}

HPEN GdiCreatePenIndirect(const LOGPEN* logPen)
{
    return Counted(CreatePenIndirect(logPen));
}

HBRUSH GdiCreateBrushIndirect(const LOGBRUSH* logBrush)
{
    return Counted(CreateBrushIndirect(logBrush));
}

HBRUSH GdiCreateHatchBrush(int hatch, COLORREF colour)
{
    return Counted(CreateHatchBrush(hatch, colour));
}

HBRUSH GdiCreatePatternBrush(HBITMAP bitmap)
{
    return Counted(CreatePatternBrush(bitmap));
}

HBRUSH GdiCreateSolidBrush(COLORREF colour)
{
    return Counted(CreateSolidBrush(colour));
}

HRGN GdiCreateEllipticRgn(int left, int top, int right, int bottom)
{
    return Counted(CreateEllipticRgn(left, top, right, bottom));
}

HRGN GdiCreateEllipticRgnIndirect(const RECT* rect)
{
    return Counted(CreateEllipticRgnIndirect(rect));
}

HRGN GdiCreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return Counted(CreatePolygonRgn(points, count, fillMode));
}

HRGN GdiCreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    return Counted(CreatePolyPolygonRgn(points, counts, polygons, fillMode));
}

HRGN GdiCreateRectRgn(int left, int top, int right, int bottom)
{
    return Counted(CreateRectRgn(left, top, right, bottom));
}

HRGN GdiCreateRectRgnIndirect(const RECT* rect)
{
    return Counted(CreateRectRgnIndirect(rect));
}

HFONT GdiCreateFont(int height, int width, int escapement, int orientation, int weight, int italic,
                    int underline, int strikeOut, int charSet, int outPrecision, int clipPrecision,
                    int quality, int pitchAndFamily, LPCSTR faceName)
{
    // The eight byte-sized fields go through as bytes.
    return Counted(CreateFontA(
        height, width, escapement, orientation, weight, static_cast<BYTE>(italic),
        static_cast<BYTE>(underline), static_cast<BYTE>(strikeOut), static_cast<BYTE>(charSet),
        static_cast<BYTE>(outPrecision), static_cast<BYTE>(clipPrecision),
        static_cast<BYTE>(quality), static_cast<BYTE>(pitchAndFamily), faceName));
}

HFONT GdiCreateFontIndirect(const LOGFONT* logFont)
{
    return Counted(CreateFontIndirectA(logFont));
}

std::int64_t DibStride(std::int64_t width, int bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

void FillBitmapInfoHeader(BITMAPINFOHEADER* header, int width, int height, int bitCount,
                          std::int64_t imageSize)
{
    *header = BITMAPINFOHEADER{};
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bitCount);
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(imageSize);
}
