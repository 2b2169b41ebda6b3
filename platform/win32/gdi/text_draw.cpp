#include "platform/win32/gdi/text_draw.h"

#include "platform/win32/gdi/font_object.h"
#include "platform/win32/gdi/text_output.h"

#include <algorithm>
#include <cstring>

namespace w32
{

namespace
{
struct Item
{
    DecodedChar c;
    bool underline = false;
};

bool IsBlank(const Item& item)
{
    return item.c.code == U' ' || item.c.code == U'\t';
}

class CLineMeasure
{
public:
    CLineMeasure(CRealizedFont& font, UINT format, int charExtra, int tabWidth)
        : m_font(font), m_expandTabs((format & DT_EXPANDTABS) != 0), m_charExtra(charExtra),
          m_tabWidth(std::max(1, tabWidth))
    {
    }

    // The width of an item that starts at x.
    long Width(const Item& item, long x) const
    {
        if (m_expandTabs && item.c.code == U'\t')
            return (x / m_tabWidth + 1) * m_tabWidth - x;
        return m_font.Advance(item.c.code) + m_charExtra;
    }

    long Measure(const std::vector<Item>& items, long x = 0) const
    {
        const long start = x;
        for (const Item& item : items)
            x += Width(item, x);
        return x - start;
    }

    bool ExpandTabs() const { return m_expandTabs; }

private:
    CRealizedFont& m_font;
    bool m_expandTabs;
    int m_charExtra;
    int m_tabWidth;
};

std::vector<Item> ApplyPrefixes(const std::vector<DecodedChar>& chars, UINT format)
{
    std::vector<Item> items;
    items.reserve(chars.size());
    const bool prefixes = !(format & DT_NOPREFIX);
    const bool showUnderline = !(format & DT_HIDEPREFIX);
    for (size_t i = 0; i < chars.size(); ++i)
    {
        Item item;
        item.c = chars[i];
        if (prefixes && chars[i].code == U'&')
        {
            if (i + 1 >= chars.size())
                break; // a lone '&' at the end shows nothing
            ++i;
            item.c = chars[i];
            // "&&" is one '&'; '&' before any other character underlines it.
            item.underline = chars[i].code != U'&' && showUnderline;
        }
        items.push_back(item);
    }
    return items;
}

DrawTextLine MakeLine(const std::vector<Item>& items, const CLineMeasure& measure)
{
    DrawTextLine line;
    DrawTextSegment segment;
    long x = 0;
    for (const Item& item : items)
    {
        if (measure.ExpandTabs() && item.c.code == U'\t')
        {
            if (!segment.chars.empty())
                line.segments.push_back(std::move(segment));
            segment = DrawTextSegment();
            x += measure.Width(item, x);
            segment.x = static_cast<int>(x);
            continue;
        }
        if (segment.chars.empty())
            segment.x = static_cast<int>(x);
        if (item.underline)
            segment.underlined.push_back(static_cast<int>(segment.chars.size()));
        segment.chars.push_back(item.c);
        x += measure.Width(item, x);
    }
    if (!segment.chars.empty())
        line.segments.push_back(std::move(segment));
    line.width = static_cast<int>(x);
    return line;
}
} // namespace

std::vector<DrawTextLine> LayoutDrawText(CRealizedFont& font, const char* text, int length,
                                         UINT format, int maxWidth, int charExtra, int tabWidth)
{
    std::vector<DrawTextLine> lines;
    const std::vector<Item> items = ApplyPrefixes(DecodeText(text, length), format);
    const CLineMeasure measure(font, format, charExtra, tabWidth);
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const bool wrap = (format & DT_WORDBREAK) && !singleLine;

    // Paragraphs end at CR LF, LF or CR; a single line shows none of them.
    std::vector<std::vector<Item>> paragraphs(1);
    for (size_t i = 0; i < items.size(); ++i)
    {
        const char32_t code = items[i].c.code;
        if (code == U'\r' || code == U'\n')
        {
            if (!singleLine)
            {
                if (code == U'\r' && i + 1 < items.size() && items[i + 1].c.code == U'\n')
                    ++i;
                paragraphs.emplace_back();
            }
            continue;
        }
        paragraphs.back().push_back(items[i]);
    }
    if (paragraphs.size() > 1 && paragraphs.back().empty())
        paragraphs.pop_back(); // a final line break starts no line of its own
    if (items.empty())
        return lines;

    for (const std::vector<Item>& paragraph : paragraphs)
    {
        if (!wrap)
        {
            lines.push_back(MakeLine(paragraph, measure));
            continue;
        }
        std::vector<Item> current;
        long width = 0;
        bool hasWord = false;
        size_t i = 0;
        while (i < paragraph.size())
        {
            size_t j = i;
            const bool blank = IsBlank(paragraph[i]);
            while (j < paragraph.size() && IsBlank(paragraph[j]) == blank)
                ++j;
            std::vector<Item> token(paragraph.begin() + static_cast<long>(i),
                                    paragraph.begin() + static_cast<long>(j));
            i = j;
            if (!blank && hasWord && width + measure.Measure(token, width) > maxWidth)
            {
                // Break before the word; the blanks at the break belong to neither line.
                while (!current.empty() && IsBlank(current.back()))
                    current.pop_back();
                lines.push_back(MakeLine(current, measure));
                current.clear();
                width = 0;
                hasWord = false;
            }
            width += measure.Measure(token, width);
            current.insert(current.end(), token.begin(), token.end());
            hasWord = hasWord || !blank;
        }
        lines.push_back(MakeLine(current, measure));
    }
    return lines;
}

} // namespace w32

using namespace w32;

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !lprc || (!lpchText && cchText != 0))
        return 0;
    const int length = cchText < 0 ? static_cast<int>(strnlen(lpchText, 1u << 30)) : cchText;
    std::shared_ptr<CRealizedFont> font = RealizeDcFont(dc);
    if (!font)
        return 0;
    const FontMetrics& metrics = font->Metrics();
    const DcScale scale = DcScale::Of(dc);

    // With DT_TABSTOP the second byte is the tab size in characters, not flags.
    int tabChars = 8;
    if (format & DT_TABSTOP)
    {
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        if (tabChars == 0)
            tabChars = 8;
        format &= ~0xFF00u;
    }
    const RunOptions spacing = [&]
    {
        RunOptions options;
        options.charExtra = DcSpacing(dc).charExtra;
        return options;
    }();
    const int maxWidth = scale.ToDeviceX(static_cast<long>(lprc->right) - lprc->left);
    const std::vector<DrawTextLine> lines =
        LayoutDrawText(*font, lpchText, length, format, maxWidth, spacing.charExtra,
                       tabChars * metrics.aveCharWidth);

    int lineHeight = metrics.height;
    if (format & DT_EXTERNALLEADING)
        lineHeight += metrics.externalLeading;
    const int lineHeightLogical = scale.ToLogicalY(lineHeight);
    const int totalHeight = lineHeightLogical * static_cast<int>(lines.size());
    int widest = 0;
    for (const DrawTextLine& line : lines)
        widest = std::max(widest, line.width);

    if (format & DT_CALCRECT)
    {
        lprc->right = lprc->left + scale.ToLogicalX(widest);
        lprc->bottom = lprc->top + totalHeight;
        return totalHeight;
    }

    const bool singleLine = (format & DT_SINGLELINE) != 0;
    LONG top = lprc->top;
    if (singleLine && (format & DT_VCENTER))
        top = (lprc->top + lprc->bottom - totalHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        top = lprc->bottom - totalHeight;

    RunDrawing drawing;
    drawing.align = TA_LEFT | TA_TOP;
    drawing.options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    drawing.rect = lprc;
    drawing.glyphs = !(format & DT_PREFIXONLY);
    LONG y = top;
    for (const DrawTextLine& line : lines)
    {
        const int width = scale.ToLogicalX(line.width);
        LONG x = lprc->left;
        if (format & DT_CENTER)
            x = (lprc->left + lprc->right - width) / 2;
        else if (format & DT_RIGHT)
            x = lprc->right - width;
        for (const DrawTextSegment& segment : line.segments)
        {
            drawing.underlined = segment.underlined;
            DrawRun(dc, x + scale.ToLogicalX(segment.x), y, segment.chars, spacing, drawing);
        }
        y += lineHeightLogical;
    }
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM)))
        return top + totalHeight - lprc->top;
    return totalHeight;
}
