// Putting pixels on a DC's target: mix modes, raster operations and brush inks.
#pragma once

#include <cstdint>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/region.h"

namespace w32
{

constexpr uint32_t PIXEL_MASK = 0x00FFFFFF;

inline uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dst)
{
    uint32_t r;
    switch (rop2)
    {
    case R2_BLACK:
        r = 0;
        break;
    case R2_NOTMERGEPEN:
        r = ~(pen | dst);
        break;
    case R2_MASKNOTPEN:
        r = ~pen & dst;
        break;
    case R2_NOTCOPYPEN:
        r = ~pen;
        break;
    case R2_MASKPENNOT:
        r = pen & ~dst;
        break;
    case R2_NOT:
        r = ~dst;
        break;
    case R2_XORPEN:
        r = pen ^ dst;
        break;
    case R2_NOTMASKPEN:
        r = ~(pen & dst);
        break;
    case R2_MASKPEN:
        r = pen & dst;
        break;
    case R2_NOTXORPEN:
        r = ~(pen ^ dst);
        break;
    case R2_NOP:
        r = dst;
        break;
    case R2_MERGENOTPEN:
        r = ~pen | dst;
        break;
    case R2_MERGEPENNOT:
        r = pen | ~dst;
        break;
    case R2_MERGEPEN:
        r = pen | dst;
        break;
    case R2_WHITE:
        r = 0xFFFFFFFF;
        break;
    case R2_COPYPEN:
    default:
        r = pen;
        break;
    }
    return r & PIXEL_MASK;
}

// The ternary raster operation `code` (the byte in bits 16-23 of a ROP): bit (P*4 + S*2 + D)
// of the code is the result for those pattern, source and destination bits.
inline uint32_t ApplyRop3(uint32_t code, uint32_t p, uint32_t s, uint32_t d)
{
    switch (code)
    {
    case 0x00:
        return 0;
    case 0xFF:
        return PIXEL_MASK;
    case 0xCC:
        return s & PIXEL_MASK;
    case 0x88:
        return s & d & PIXEL_MASK;
    case 0xEE:
        return (s | d) & PIXEL_MASK;
    case 0x66:
        return (s ^ d) & PIXEL_MASK;
    case 0x33:
        return ~s & PIXEL_MASK;
    case 0x44:
        return s & ~d & PIXEL_MASK;
    case 0x11:
        return ~(s | d) & PIXEL_MASK;
    case 0xC0:
        return p & s & PIXEL_MASK;
    case 0xBB:
        return (~s | d) & PIXEL_MASK;
    case 0xF0:
        return p & PIXEL_MASK;
    case 0xFB:
        return (p | ~s | d) & PIXEL_MASK;
    case 0x5A:
        return (p ^ d) & PIXEL_MASK;
    case 0x55:
        return ~d & PIXEL_MASK;
    case 0xAA:
        return d & PIXEL_MASK;
    default:
        break;
    }
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (code & (1u << i))
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r & PIXEL_MASK;
}
inline uint32_t Rop3Code(DWORD rop)
{
    return (rop >> 16) & 0xFF;
}
inline bool Rop3UsesSource(uint32_t code)
{
    return ((code >> 2) & 0x33) != (code & 0x33);
}
inline bool Rop3UsesPattern(uint32_t code)
{
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}
inline bool Rop3UsesDest(uint32_t code)
{
    return ((code >> 1) & 0x55) != (code & 0x55);
}

// A brush made ready for one DC: colours resolved for its target.
struct BrushInk
{
    enum class InkMode
    {
        Null,
        Solid,
        Hatch,
        Pattern
    };
    InkMode mode = InkMode::Null;
    uint32_t color = 0;
    uint32_t bk = 0;
    bool transparentGaps = false;
    uint8_t hatch[8] = {};
    const Surface* pattern = nullptr;
    bool patternMono = false;
    uint32_t patternFg = 0; // monochrome patterns: 0 bits
    uint32_t patternBg = 0; // and 1 bits
    bool quantize = false;  // monochrome target: pattern colours to black or white
    int orgX = 0;
    int orgY = 0;

    // The ink at device pixel (x, y); false where it leaves the pixel alone.
    bool At(int x, int y, uint32_t* out) const
    {
        switch (mode)
        {
        case InkMode::Solid:
            *out = color;
            return true;
        case InkMode::Hatch:
        {
            int px = (x - orgX) & 7;
            int py = (y - orgY) & 7;
            if (hatch[py] & (0x80 >> px))
            {
                *out = color;
                return true;
            }
            if (transparentGaps)
                return false;
            *out = bk;
            return true;
        }
        case InkMode::Pattern:
        {
            int w = pattern->m_width, h = pattern->m_height;
            int px = (x - orgX) % w;
            int py = (y - orgY) % h;
            if (px < 0)
                px += w;
            if (py < 0)
                py += h;
            uint32_t v = pattern->Row(py)[px] & PIXEL_MASK;
            if (patternMono)
                v = v ? patternBg : patternFg;
            else if (quantize)
                v = MonoPixel(v);
            *out = v;
            return true;
        }
        case InkMode::Null:
        default:
            return false;
        }
    }
};

// `forBlit` inks paint hatch gaps in the background colour whatever the background mode.
BrushInk MakeBrushInk(DeviceContext* dc, HBRUSH brush, bool forBlit);

// Paints a device-coordinate region or rectangle with a brush ink through the DC's clipping.
void PaintInkRegion(DeviceContext* dc, const Region& deviceRegion, const BrushInk& ink, int rop2);
void PaintInkRect(DeviceContext* dc, const RECT& deviceRect, const BrushInk& ink, int rop2);
// Applies a ternary operation without a source (PatBlt, InvertRect) over a device region.
void PaintPatternRop(DeviceContext* dc, const Region& deviceRegion, const BrushInk& ink,
                     uint32_t code);

// Sets single device pixels through the DC's clipping (cosmetic lines, SetPixel).
class PixelPainter
{
public:
    explicit PixelPainter(DeviceContext* dc);
    ~PixelPainter();
    bool Valid() const { return m_surface != nullptr; }
    // True when (x, y) is drawable.
    bool Visible(int x, int y) const;
    void Plot(int x, int y, uint32_t color, int rop2)
    {
        if (!Visible(x, y))
            return;
        uint32_t* p = m_surface->Row(y + m_origin.y) + (x + m_origin.x);
        *p = ApplyRop2(rop2, color, *p & PIXEL_MASK);
        m_changed = true;
    }

private:
    Surface* m_surface = nullptr;
    const Region* m_clip = nullptr;
    RECT m_simple{};
    bool m_isSimple = false;
    POINT m_origin{0, 0};
    bool m_changed = false;
};

} // namespace w32
