// DrawTextA's layout: menu prefixes, tabs, line breaks and word wrapping, in device pixels.
#pragma once

#include "platform/win32/gdi/text_layout.h"

#include <vector>

namespace w32
{

// Characters drawn together: the text between two expanded tabs.
struct DrawTextSegment
{
    std::vector<DecodedChar> chars;
    std::vector<int> underlined; // indices into chars of the prefixed characters
    int x = 0;                   // from the start of the line
};

struct DrawTextLine
{
    std::vector<DrawTextSegment> segments;
    int width = 0;
};

// Lays the text out for DrawTextA's format flags (DT_TABSTOP already taken out of `format`)
// with lines at most maxWidth wide when DT_WORDBREAK applies; a word wider than that keeps
// its own line.
std::vector<DrawTextLine> LayoutDrawText(CRealizedFont& font, const char* text, int length,
                                         UINT format, int maxWidth, int charExtra, int tabWidth);

} // namespace w32
