// Text blocks of the text tool's tests and the same text drawn straight through the platform's
// GDI, to hold the rasteriser's tiles against.
#pragma once

#include "kiln/color/color_modes.h"
#include "kiln/document/text_block.h"
#include "kiln/foundation/string_items.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace text_test
{

constexpr const char* FACE = "Liberation Sans";

// A block of lines split at carriage returns.
inline CTextBlock* MakeBlock(const char* text, int size, int style = 0,
                             int alignment = TEXT_ALIGN_LEFT, int margin = 10,
                             int mode = COLOR_MODE_RGB)
{
    auto* lines = new CTextLines;
    EXPECT_TRUE(lines->SplitLines(text));
    return new CTextBlock(lines, FACE, static_cast<std::uint16_t>(style), size, alignment, mode,
                          MakeBlackColor(mode), margin);
}

// A monochrome picture the platform drew: true where a pixel is text (black).
struct CPicture
{
    int width = 0;
    int height = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<std::size_t>(y) * width + x];
    }
    int InkCount() const
    {
        int n = 0;
        for (bool b : ink)
            n += b;
        return n;
    }
};

struct CRun
{
    int x;
    int y;
    std::string text;
};

inline LOGFONTA FontOf(int height, int style)
{
    LOGFONTA font{};
    std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", FACE);
    font.lfHeight = -height;
    font.lfWeight = (style & TEXT_STYLE_BOLD) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (style & TEXT_STYLE_ITALIC) ? 1 : 0;
    font.lfUnderline = (style & TEXT_STYLE_UNDERLINE) ? 1 : 0;
    return font;
}

// The line height and the widths of texts in the face at a character height.
struct CFontMeasure
{
    int lineHeight = 0;
    std::vector<int> widths;
};
inline CFontMeasure MeasureWith(int height, int style, const std::vector<std::string>& texts)
{
    CFontMeasure m;
    HDC screen = GetDC(nullptr);
    const LOGFONTA lf = FontOf(height, style);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(screen, &tm);
    m.lineHeight = tm.tmHeight;
    for (const std::string& t : texts)
    {
        SIZE size{};
        GetTextExtentPointA(screen, t.c_str(), static_cast<int>(t.size()), &size);
        m.widths.push_back(size.cx);
    }
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return m;
}

// The runs drawn by TextOutA on white into a monochrome memory bitmap.
inline CPicture DrawRuns(int width, int height, int fontHeight, int style,
                         const std::vector<CRun>& runs)
{
    CPicture p;
    p.width = width;
    p.height = height;
    p.ink.assign(static_cast<std::size_t>(width) * height, false);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    const LOGFONTA lf = FontOf(fontHeight, style);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    for (const CRun& r : runs)
        TextOutA(dc, r.x, r.y, r.text.c_str(), static_cast<int>(r.text.size()));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.ink[static_cast<std::size_t>(y) * width + x] = (GetPixel(dc, x, y) & 0xFFFFFF) == 0;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return p;
}

} // namespace text_test
