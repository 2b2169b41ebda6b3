// A small drawing surface for the editor's own button pictures and cursors: 0xAARRGGBB pixels,
// top-down rows, with the few shapes the pictures need and a 5 x 7 capital-letter font.
#pragma once

#include <cstdint>
#include <vector>

class CPictureCanvas
{
public:
    CPictureCanvas(int width, int height, uint32_t fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t Pixel(int x, int y) const;
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }

    void Set(int x, int y, uint32_t color);
    // Right and bottom edges excluded.
    void FillRect(int left, int top, int right, int bottom, uint32_t color);
    void FrameRect(int left, int top, int right, int bottom, uint32_t color);
    void DottedRect(int left, int top, int right, int bottom, uint32_t color);
    void Line(int x0, int y0, int x1, int y1, uint32_t color);
    void Disc(int cx, int cy, int radius, uint32_t color);
    void Circle(int cx, int cy, int radius, uint32_t color);
    // Capitals, digits, blank and a few signs; `slant` leans the rows to the right (italics).
    // Returns the x after the text.
    int Text(int x, int y, const char* text, int scale, uint32_t color, bool slant = false);
    // Every transparent pixel next to an opaque one takes `color` (a cursor's outline).
    void Outline(uint32_t color);

    // The pixels as a packed device-independent bitmap: a BITMAPINFOHEADER and 24-bit rows,
    // bottom-up, each padded to four bytes.
    std::vector<uint8_t> PackedDib() const;

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
};
