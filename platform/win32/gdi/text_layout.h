// Placing a line of characters of a realised font and composing it into a coverage mask, in
// device pixels. The GDI text functions draw and measure through these, so that a measured
// extent is always the advance of the drawn glyphs.
#pragma once

#include "platform/win32/gdi/font_engine.h"
#include "platform/win32/gdi/text_decode.h"

#include <cstdint>
#include <vector>

namespace w32
{

struct RunOptions
{
    int charExtra = 0;  // added after every character
    int breakExtra = 0; // spread over the spaces of the run (SetTextJustification)
    int breakCount = 0;
    // Advances per source byte (ExtTextOutA's lpDx); a character's advance is the sum of the
    // entries of its bytes. When given, the spacing above is not applied.
    const int* dx = nullptr;
    int dxCount = 0;
};

struct RunGlyph
{
    char32_t code = 0;
    int pen = 0; // start along the baseline
    int advance = 0;
};

struct TextRun
{
    std::vector<RunGlyph> glyphs;
    int extent = 0; // the sum of the advances
};

TextRun LayoutRun(CRealizedFont& font, const std::vector<DecodedChar>& chars,
                  const RunOptions& options);

// A stripe along the baseline: [start, end) along it and rows [top, bottom) across it, y
// growing downwards from the baseline. Underline, strike-out and the opaque cell are stripes.
struct Band
{
    int start = 0;
    int end = 0;
    int top = 0;
    int bottom = 0;
};

// An 8-bit coverage mask (0 or 1) at device position (x, y).
struct TextMask
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool At(int px, int py) const
    {
        return px >= x && py >= y && px < x + width && py < y + height &&
               bits[static_cast<size_t>(py - y) * width + (px - x)] != 0;
    }
};

// The run's glyphs (when withGlyphs) and the bands, with the baseline starting at device
// (originX, originY) and turned by the font's escapement; only the part inside clip is kept.
TextMask ComposeRun(CRealizedFont& font, const TextRun& run, int originX, int originY,
                    const std::vector<Band>& bands, const RECT& clip, bool withGlyphs = true);

// The underline and strike-out bands that the font itself asks for over [0, extent).
std::vector<Band> FontLineBands(const FontMetrics& metrics, int extent);

} // namespace w32
