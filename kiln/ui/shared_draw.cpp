#include "kiln/ui/shared_draw.h"

#include <algorithm>
#include <vector>

#include "kiln/foundation/color_values.h"
#include "kiln/ui/ui_colors.h"

namespace
{

struct SharedState
{
    HDC dc = nullptr;
    HWND window = nullptr;
    bool held = false;
    int nesting = 0; // BeginSharedDraw calls open
    bool saved = false;
    CIntRect clip;
};

SharedState g_shared;

void Shape(HWND window, HPEN pen, HBRUSH brush, void (*draw)(HDC, const CIntRect&, const void*),
           const CIntRect& rect, const void* extra)
{
    HDC dc = BeginSharedDraw(window);
    if (!dc)
    {
        if (pen)
            DeleteObject(pen);
        if (brush)
            DeleteObject(brush);
        return;
    }
    HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush =
        SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    draw(dc, rect, extra);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    if (pen)
        DeleteObject(pen);
    if (brush)
        DeleteObject(brush);
    EndSharedDraw();
}

} // namespace

HDC BeginControlDraw(HWND window)
{
    if (g_shared.held)
        return g_shared.dc;
    g_shared.dc = GetDC(window);
    g_shared.window = window;
    g_shared.held = g_shared.dc != nullptr;
    return g_shared.dc;
}

void EndControlDraw(HWND window)
{
    if (!g_shared.held || window != g_shared.window)
        return;
    ReleaseDC(g_shared.window, g_shared.dc);
    g_shared = SharedState{nullptr, nullptr, false, 0, false, g_shared.clip};
}

HDC BeginSharedDraw(HWND window)
{
    if (g_shared.nesting++ > 0)
        return g_shared.dc;
    if (!g_shared.held)
    {
        g_shared.dc = GetDC(window);
        g_shared.window = window;
        if (!g_shared.dc)
        {
            g_shared.nesting = 0;
            return nullptr;
        }
    }
    g_shared.saved = !g_shared.clip.IsEmpty();
    if (g_shared.saved)
    {
        SaveDC(g_shared.dc);
        IntersectClipRect(g_shared.dc, g_shared.clip.left, g_shared.clip.top, g_shared.clip.right,
                          g_shared.clip.bottom);
    }
    return g_shared.dc;
}

void EndSharedDraw()
{
    if (g_shared.nesting <= 0 || --g_shared.nesting > 0)
        return;
    if (g_shared.saved)
        RestoreDC(g_shared.dc, -1);
    g_shared.saved = false;
    if (!g_shared.held)
    {
        ReleaseDC(g_shared.window, g_shared.dc);
        g_shared.dc = nullptr;
        g_shared.window = nullptr;
    }
}

HDC GetSharedDC()
{
    return g_shared.dc;
}

void SetSharedClipRect(const CIntRect& rect)
{
    g_shared.clip = rect;
}

void FillSharedRect(HWND window, const CIntRect& rect, const CColor& color)
{
    HDC dc = BeginSharedDraw(window);
    if (!dc)
        return;
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    HBRUSH brush = CreateSolidBrush(RGB(color.GetChannel(0) & 0xFF, color.GetChannel(1) & 0xFF,
                                        color.GetChannel(2) & 0xFF));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EndSharedDraw();
}

void FillSharedEllipse(HWND window, const CIntRect& rect, COLORREF color)
{
    Shape(window, nullptr, CreateSolidBrush(color),
          [](HDC dc, const CIntRect& r, const void*) {
              // No outline: a null pen leaves the right and bottom edges, so reach one further.
              Ellipse(dc, r.left, r.top, r.right + 1, r.bottom + 1);
          },
          rect, nullptr);
}

void DrawFrameRect(HWND window, const CIntRect& rect, int penWidth, bool black)
{
    COLORREF color = black ? RGB(0, 0, 0) : g_uiFaceColor;
    Shape(window, CreatePen(PS_SOLID, std::max(1, penWidth), color), nullptr,
          [](HDC dc, const CIntRect& r, const void*) {
              MoveToEx(dc, r.left, r.top, nullptr);
              LineTo(dc, r.right, r.top);
              LineTo(dc, r.right, r.bottom);
              LineTo(dc, r.left, r.bottom);
              LineTo(dc, r.left, r.top - 1);
          },
          rect, nullptr);
}

void DrawEllipseFrame(HWND window, const CIntRect& rect, int penWidth, bool black)
{
    COLORREF color = black ? RGB(0, 0, 0) : g_uiFaceColor;
    Shape(window, CreatePen(PS_SOLID, std::max(1, penWidth), color), nullptr,
          [](HDC dc, const CIntRect& r, const void*) {
              Ellipse(dc, r.left - 1, r.top - 1, r.right, r.bottom);
          },
          rect, nullptr);
}

void DrawCurvePlot(HWND window, const CIntRect& rect, const std::uint8_t* values)
{
    if (!values || rect.Width() <= 0)
        return;
    HDC dc = BeginSharedDraw(window);
    if (!dc)
        return;
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    std::vector<POINT> pts(static_cast<std::size_t>(rect.Width()));
    for (int i = 0; i < rect.Width(); ++i)
        pts[i] = POINT{rect.left + i, rect.bottom - values[i] - 1};
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    Polyline(dc, pts.data(), static_cast<int>(pts.size()));
    if (!pts.empty())
        SetPixel(dc, pts.back().x, pts.back().y, RGB(0, 0, 0));
    SelectObject(dc, old);
    EndSharedDraw();
}

void SharedMoveTo(CIntPoint p)
{
    if (g_shared.dc)
        MoveToEx(g_shared.dc, p.x, p.y, nullptr);
}

void SharedLineTo(CIntPoint p)
{
    if (g_shared.dc)
        LineTo(g_shared.dc, p.x, p.y);
}

void SharedWhiteRect(const CIntRect& rect)
{
    if (!g_shared.dc)
        return;
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    FillRect(g_shared.dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void SharedDottedGrid(const CIntRect& square, int cells)
{
    HDC dc = g_shared.dc;
    if (!dc || cells < 2)
        return;
    HPEN pen = CreatePen(PS_DOT, 1, RGB(200, 200, 200));
    HGDIOBJ old = SelectObject(dc, pen);
    int oldBk = SetBkMode(dc, TRANSPARENT);
    for (int i = 1; i < cells; ++i)
    {
        int x = square.left + square.Width() * i / cells;
        int y = square.top + square.Height() * i / cells;
        MoveToEx(dc, x, square.top, nullptr);
        LineTo(dc, x, square.bottom);
        MoveToEx(dc, square.left, y, nullptr);
        LineTo(dc, square.right, y);
    }
    SetBkMode(dc, oldBk);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void SharedXorEllipse(const CIntRect& rect)
{
    HDC dc = g_shared.dc;
    if (!dc)
        return;
    int oldRop = SetROP2(dc, R2_XORPEN);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SetROP2(dc, oldRop);
}

void SharedDrawRows24(CIntPoint at, int width, int height, const std::uint8_t* rows, int rowBytes)
{
    if (!g_shared.dc || !rows || width <= 0 || height <= 0 || rowBytes < width * 3)
        return;
    // The device wants rows padded to four bytes.
    int padded = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(padded) * height);
    for (int y = 0; y < height; ++y)
        std::copy(rows + static_cast<std::size_t>(y) * rowBytes,
                  rows + static_cast<std::size_t>(y) * rowBytes + width * 3,
                  buffer.begin() + static_cast<std::ptrdiff_t>(y) * padded);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(g_shared.dc, at.x, at.y, width, height, 0, 0, width, height, buffer.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}
