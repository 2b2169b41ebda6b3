#include "paperset/resources/picture_canvas.h"

#include <cstdlib>
#include <cstring>

namespace
{

struct Glyph
{
    char m_char;
    const char* m_rows[7];
};

// 5 x 7 capitals; '#' marks a pixel.
const Glyph g_glyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};

const Glyph* FindGlyph(char c)
{
    for (const Glyph& glyph : g_glyphs)
        if (glyph.m_char == c)
            return &glyph;
    return nullptr;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

CPictureCanvas::CPictureCanvas(int width, int height, uint32_t fill)
    : m_width(width), m_height(height),
      m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill)
{
}

uint32_t CPictureCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void CPictureCanvas::Set(int x, int y, uint32_t color)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] =
        color;
}

void CPictureCanvas::FillRect(int left, int top, int right, int bottom, uint32_t color)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Set(x, y, color);
}

void CPictureCanvas::FrameRect(int left, int top, int right, int bottom, uint32_t color)
{
    Line(left, top, right - 1, top, color);
    Line(left, bottom - 1, right - 1, bottom - 1, color);
    Line(left, top, left, bottom - 1, color);
    Line(right - 1, top, right - 1, bottom - 1, color);
}

void CPictureCanvas::DottedRect(int left, int top, int right, int bottom, uint32_t color)
{
    for (int x = left; x < right; x += 2)
    {
        Set(x, top, color);
        Set(x, bottom - 1, color);
    }
    for (int y = top; y < bottom; y += 2)
    {
        Set(left, y, color);
        Set(right - 1, y, color);
    }
}

void CPictureCanvas::Line(int x0, int y0, int x1, int y1, uint32_t color)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;)
    {
        Set(x0, y0, color);
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * error;
        if (e2 >= dy)
        {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx)
        {
            error += dx;
            y0 += sy;
        }
    }
}

void CPictureCanvas::Disc(int cx, int cy, int radius, uint32_t color)
{
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius + radius)
                Set(cx + x, cy + y, color);
}

void CPictureCanvas::Circle(int cx, int cy, int radius, uint32_t color)
{
    int inner = (radius - 1) * (radius - 1) + (radius - 1);
    int outer = radius * radius + radius;
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
        {
            int d = x * x + y * y;
            if (d <= outer && d > inner)
                Set(cx + x, cy + y, color);
        }
}

int CPictureCanvas::Text(int x, int y, const char* text, int scale, uint32_t color, bool slant)
{
    for (const char* c = text; *c; ++c)
    {
        const Glyph* glyph = FindGlyph(*c);
        if (glyph)
            for (int row = 0; row < 7; ++row)
            {
                int lean = slant ? (6 - row) * scale / 3 : 0;
                for (int column = 0; column < 5; ++column)
                    if (glyph->m_rows[row][column] == '#')
                        FillRect(x + column * scale + lean, y + row * scale,
                                 x + (column + 1) * scale + lean, y + (row + 1) * scale, color);
            }
        x += 6 * scale;
    }
    return x;
}

void CPictureCanvas::Outline(uint32_t color)
{
    std::vector<uint32_t> before = m_pixels;
    auto opaque = [&](int x, int y)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        return (before[static_cast<size_t>(y) * static_cast<size_t>(m_width) +
                       static_cast<size_t>(x)] >>
                24) != 0;
    };
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (!opaque(x, y) &&
                (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
                Set(x, y, color);
}

std::vector<uint8_t> CPictureCanvas::PackedDib() const
{
    const uint32_t stride = (static_cast<uint32_t>(m_width) * 3 + 3) & ~3u;
    std::vector<uint8_t> out;
    out.reserve(40 + stride * static_cast<size_t>(m_height));
    PutLe(out, 40, 4);                              // biSize
    PutLe(out, static_cast<uint32_t>(m_width), 4);  // biWidth
    PutLe(out, static_cast<uint32_t>(m_height), 4); // biHeight: bottom-up
    PutLe(out, 1, 2);                               // biPlanes
    PutLe(out, 24, 2);                              // biBitCount
    PutLe(out, 0, 4);                               // biCompression: BI_RGB
    PutLe(out, stride * static_cast<uint32_t>(m_height), 4);
    PutLe(out, 3780, 4); // 96 dpi
    PutLe(out, 3780, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = m_height - 1; y >= 0; --y)
    {
        size_t start = out.size();
        for (int x = 0; x < m_width; ++x)
        {
            uint32_t p = Pixel(x, y);
            out.push_back(static_cast<uint8_t>(p));       // blue
            out.push_back(static_cast<uint8_t>(p >> 8));  // green
            out.push_back(static_cast<uint8_t>(p >> 16)); // red
        }
        out.resize(start + stride, 0);
    }
    return out;
}
