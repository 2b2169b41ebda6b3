// A memory DC with a white 32-bit bitmap for drawing text and reading the ink back.
#pragma once

#include "platform/win32/gdi/engine.h"

#include <win32.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace text_test
{

const std::uint32_t WHITE_PIXEL = 0xFFFFFF;

struct InkBox
{
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN; // inclusive
    int bottom = INT_MIN;
    int count = 0;
    bool Empty() const { return count == 0; }
};

class CTextCanvas
{
public:
    CTextCanvas(int width, int height) : m_width(width), m_height(height)
    {
        HDC screen = GetDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_dc = CreateCompatibleDC(nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        SetTextColor(m_dc, RGB(0, 0, 0));
        SetBkColor(m_dc, RGB(255, 255, 255));
        SetBkMode(m_dc, TRANSPARENT);
        Clear();
    }

    ~CTextCanvas()
    {
        if (m_oldFont)
            SelectObject(m_dc, m_oldFont);
        for (HFONT font : m_fonts)
            DeleteObject(font);
        SelectObject(m_dc, m_oldBitmap);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }

    CTextCanvas(const CTextCanvas&) = delete;
    CTextCanvas& operator=(const CTextCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Clear() { PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS); }

    // Makes a font, selects it and keeps it until the canvas goes.
    HFONT Use(const char* face, int height, int weight = FW_NORMAL, bool italic = false,
              bool underline = false, bool strikeOut = false, int escapement = 0)
    {
        HFONT font = CreateFontA(height, 0, escapement, escapement, weight, italic, underline,
                                 strikeOut, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
        m_fonts.push_back(font);
        HGDIOBJ old = SelectObject(m_dc, font);
        if (!m_oldFont)
            m_oldFont = old;
        return font;
    }

    std::uint32_t Pixel(int x, int y) const
    {
        const w32::Surface* s = w32::BitmapSurface(m_bitmap);
        return s->Row(y)[x] & 0xFFFFFF;
    }

    bool Inked(int x, int y) const { return Pixel(x, y) != WHITE_PIXEL; }

    InkBox Ink(int left = 0, int top = 0, int right = INT_MAX, int bottom = INT_MAX) const
    {
        InkBox box;
        right = std::min(right, m_width);
        bottom = std::min(bottom, m_height);
        for (int y = std::max(0, top); y < bottom; ++y)
            for (int x = std::max(0, left); x < right; ++x)
                if (Inked(x, y))
                {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
        return box;
    }

    std::vector<std::uint32_t> Pixels() const
    {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                out.push_back(Pixel(x, y));
        return out;
    }

    // The pixels of one row, inked or not, as a string of '#' and '.'.
    std::string Row(int y) const
    {
        std::string out;
        for (int x = 0; x < m_width; ++x)
            out += Inked(x, y) ? '#' : '.';
        return out;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    std::vector<HFONT> m_fonts;
};

inline SIZE Extent(HDC dc, const std::string& text)
{
    SIZE size{-1, -1};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

inline TEXTMETRICA Metrics(HDC dc)
{
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return tm;
}

} // namespace text_test
