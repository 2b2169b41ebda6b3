#include "platform/win32/gdi/text_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace w32
{

namespace
{
struct Box
{
    long left = LONG_MAX;
    long top = LONG_MAX;
    long right = LONG_MIN;
    long bottom = LONG_MIN;

    void Add(long x0, long y0, long x1, long y1)
    {
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
    bool Empty() const { return left >= right || top >= bottom; }
};

long Clamp(long value)
{
    // Keeps every coordinate far from overflow whatever the font size and text length.
    return std::clamp<long>(value, -(1L << 28), 1L << 28);
}
} // namespace

TextRun LayoutRun(CRealizedFont& font, const std::vector<DecodedChar>& chars,
                  const RunOptions& options)
{
    TextRun run;
    run.glyphs.reserve(chars.size());
    long pen = 0;
    int breaksSeen = 0;
    const bool justify = !options.dx && options.breakCount > 0;
    const int perBreak = justify ? options.breakExtra / options.breakCount : 0;
    const int remainder = justify ? options.breakExtra % options.breakCount : 0;
    for (const DecodedChar& c : chars)
    {
        RunGlyph g;
        g.code = c.code;
        g.pen = static_cast<int>(Clamp(pen));
        if (options.dx)
        {
            long advance = 0;
            bool given = false;
            for (int b = c.offset; b < c.offset + c.length; ++b)
            {
                if (b >= 0 && b < options.dxCount)
                {
                    advance += options.dx[b];
                    given = true;
                }
            }
            g.advance = given ? static_cast<int>(Clamp(advance)) : font.Advance(c.code);
        }
        else
        {
            long advance = static_cast<long>(font.Advance(c.code)) + options.charExtra;
            if (justify && c.code == U' ')
            {
                advance += perBreak;
                if (remainder > 0 && breaksSeen < remainder)
                    advance += 1;
                else if (remainder < 0 && breaksSeen < -remainder)
                    advance -= 1;
                ++breaksSeen;
            }
            g.advance = static_cast<int>(Clamp(advance));
        }
        pen = Clamp(pen + g.advance);
        run.glyphs.push_back(g);
    }
    run.extent = static_cast<int>(pen);
    return run;
}

std::vector<Band> FontLineBands(const FontMetrics& metrics, int extent)
{
    std::vector<Band> bands;
    if (metrics.underline)
        bands.push_back(
            {0, extent, metrics.underlineTop, metrics.underlineTop + metrics.underlineThickness});
    if (metrics.strikeOut)
        bands.push_back(
            {0, extent, metrics.strikeOutTop, metrics.strikeOutTop + metrics.strikeOutThickness});
    return bands;
}

TextMask ComposeRun(CRealizedFont& font, const TextRun& run, int originX, int originY,
                    const std::vector<Band>& bands, const RECT& clip, bool withGlyphs)
{
    TextMask mask;
    const bool rotated = font.Rotated();
    const double c = std::cos(font.Angle());
    const double s = std::sin(font.Angle());
    auto penPoint = [&](int pen, long* x, long* y)
    {
        if (rotated)
        {
            *x = originX + std::lround(pen * c);
            *y = originY - std::lround(pen * s);
        }
        else
        {
            *x = static_cast<long>(originX) + pen;
            *y = originY;
        }
    };

    // The bounds of everything, so the mask is no bigger than what shows.
    Box box;
    if (withGlyphs)
    {
        for (const RunGlyph& g : run.glyphs)
        {
            const GlyphImage& image = font.Glyph(g.code);
            if (image.width == 0)
                continue;
            long px = 0, py = 0;
            penPoint(g.pen, &px, &py);
            box.Add(px + image.left, py + image.top, px + image.left + image.width,
                    py + image.top + image.rows);
        }
    }
    for (const Band& b : bands)
    {
        if (b.start >= b.end || b.top >= b.bottom)
            continue;
        const double corners[4][2] = {{double(b.start), double(b.top)},
                                      {double(b.end), double(b.top)},
                                      {double(b.start), double(b.bottom)},
                                      {double(b.end), double(b.bottom)}};
        for (const auto& corner : corners)
        {
            // along * u + across * v with u = (c, -s) and v = (s, c)
            const double x = originX + corner[0] * c + corner[1] * s;
            const double y = originY - corner[0] * s + corner[1] * c;
            box.Add(std::lround(std::floor(x)) - 1, std::lround(std::floor(y)) - 1,
                    std::lround(std::ceil(x)) + 1, std::lround(std::ceil(y)) + 1);
        }
    }
    box.left = std::max<long>(box.left, clip.left);
    box.top = std::max<long>(box.top, clip.top);
    box.right = std::min<long>(box.right, clip.right);
    box.bottom = std::min<long>(box.bottom, clip.bottom);
    if (box.Empty())
        return mask;
    mask.x = static_cast<int>(box.left);
    mask.y = static_cast<int>(box.top);
    mask.width = static_cast<int>(box.right - box.left);
    mask.height = static_cast<int>(box.bottom - box.top);
    mask.bits.assign(static_cast<size_t>(mask.width) * mask.height, 0);

    for (const Band& b : bands)
    {
        if (b.start >= b.end || b.top >= b.bottom)
            continue;
        if (!rotated)
        {
            const long x0 = std::max<long>(box.left, static_cast<long>(originX) + b.start);
            const long x1 = std::min<long>(box.right, static_cast<long>(originX) + b.end);
            const long y0 = std::max<long>(box.top, static_cast<long>(originY) + b.top);
            const long y1 = std::min<long>(box.bottom, static_cast<long>(originY) + b.bottom);
            for (long y = y0; y < y1; ++y)
                for (long x = x0; x < x1; ++x)
                    mask.bits[static_cast<size_t>(y - box.top) * mask.width + (x - box.left)] = 1;
            continue;
        }
        for (long y = box.top; y < box.bottom; ++y)
        {
            for (long x = box.left; x < box.right; ++x)
            {
                const double dx = x + 0.5 - originX;
                const double dy = y + 0.5 - originY;
                const double along = dx * c - dy * s;
                const double across = dx * s + dy * c;
                if (along >= b.start && along < b.end && across >= b.top && across < b.bottom)
                    mask.bits[static_cast<size_t>(y - box.top) * mask.width + (x - box.left)] = 1;
            }
        }
    }

    if (withGlyphs)
    {
        for (const RunGlyph& g : run.glyphs)
        {
            const GlyphImage& image = font.Glyph(g.code);
            if (image.width == 0)
                continue;
            long px = 0, py = 0;
            penPoint(g.pen, &px, &py);
            const long gx = px + image.left;
            const long gy = py + image.top;
            const long y0 = std::max(box.top, gy);
            const long y1 = std::min(box.bottom, gy + image.rows);
            const long x0 = std::max(box.left, gx);
            const long x1 = std::min(box.right, gx + image.width);
            for (long y = y0; y < y1; ++y)
            {
                std::uint8_t* row =
                    mask.bits.data() + static_cast<size_t>(y - box.top) * mask.width;
                for (long x = x0; x < x1; ++x)
                    if (image.Ink(static_cast<int>(x - gx), static_cast<int>(y - gy)))
                        row[x - box.left] = 1;
            }
        }
    }
    return mask;
}

} // namespace w32
