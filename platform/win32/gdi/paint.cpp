#include "platform/win32/gdi/paint.h"

#include <algorithm>

#include "platform/win32/gdi/gdi_objects.h"

namespace w32
{

namespace
{

// 8 x 8 hatch patterns, one byte a row, the leftmost pixel in the high bit.
const uint8_t HATCHES[6][8] = {
    {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

// Calls f(row pointer, x0, x1, y) for each surface span of `deviceRegion` inside the clip.
template <class F>
bool ForEachClippedSpan(DeviceContext* dc, const Region& deviceRegion, F&& f)
{
    Surface* surface = dc->Target();
    if (!surface || deviceRegion.IsEmpty())
        return false;
    Region area = deviceRegion;
    area.Offset(dc->m_origin.x, dc->m_origin.y);
    Region clipped = Region::Combine(area, dc->Clip(), RGN_AND);
    for (const RECT& r : clipped.Rects())
        for (int y = r.top; y < r.bottom; ++y)
            f(surface->Row(y), r.left, r.right, y);
    if (!clipped.IsEmpty())
        surface->MarkChanged();
    return true;
}

void InkSpan(const BrushInk& ink, int rop2, uint32_t* row, int x0, int x1, int y, POINT origin)
{
    if (rop2 == R2_NOP)
        return;
    if (ink.mode == BrushInk::InkMode::Solid && rop2 == R2_COPYPEN)
    {
        std::fill(row + x0, row + x1, ink.color);
        return;
    }
    int dy = y - origin.y;
    for (int x = x0; x < x1; ++x)
    {
        uint32_t c;
        if (ink.At(x - origin.x, dy, &c))
            row[x] = ApplyRop2(rop2, c, row[x] & PIXEL_MASK);
    }
}

} // namespace

BrushInk MakeBrushInk(DeviceContext* dc, HBRUSH handle, bool forBlit)
{
    BrushInk ink;
    BrushObject* brush = FindBrush(handle);
    if (!brush || brush->m_style == BS_NULL)
        return ink;
    ink.orgX = dc->m_state.brushOrg.x;
    ink.orgY = dc->m_state.brushOrg.y;
    switch (brush->m_style)
    {
    case BS_SOLID:
        ink.mode = BrushInk::InkMode::Solid;
        ink.color = dc->ResolveColor(brush->m_dcBrush ? dc->m_state.dcBrushColor : brush->m_color);
        break;
    case BS_HATCHED:
        ink.mode = BrushInk::InkMode::Hatch;
        ink.color = dc->ResolveColor(brush->m_color);
        ink.bk = dc->ResolveColor(dc->m_state.text.bkColor);
        ink.transparentGaps = !forBlit && dc->m_state.text.bkMode == TRANSPARENT;
        std::copy(HATCHES[brush->m_hatch], HATCHES[brush->m_hatch] + 8, ink.hatch);
        break;
    case BS_PATTERN:
    case BS_DIBPATTERNPT:
        if (!brush->m_pattern || brush->m_pattern->m_width <= 0)
            return ink;
        ink.mode = BrushInk::InkMode::Pattern;
        ink.pattern = brush->m_pattern.get();
        ink.patternMono = brush->m_pattern->m_monochrome;
        // Monochrome patterns take the DC's text colour for 0 bits and background for 1 bits.
        ink.patternFg = dc->ResolveColor(dc->m_state.text.textColor);
        ink.patternBg = dc->ResolveColor(dc->m_state.text.bkColor);
        ink.quantize = dc->Monochrome();
        break;
    default:
        break;
    }
    return ink;
}

void PaintInkRegion(DeviceContext* dc, const Region& deviceRegion, const BrushInk& ink, int rop2)
{
    if (ink.mode == BrushInk::InkMode::Null)
        return;
    POINT origin = dc->m_origin;
    ForEachClippedSpan(dc, deviceRegion,
                       [&](uint32_t* row, int x0, int x1, int y)
                       { InkSpan(ink, rop2, row, x0, x1, y, origin); });
}

void PaintInkRect(DeviceContext* dc, const RECT& deviceRect, const BrushInk& ink, int rop2)
{
    Surface* surface = dc->Target();
    if (!surface || ink.mode == BrushInk::InkMode::Null || RectIsEmpty(deviceRect))
        return;
    POINT origin = dc->m_origin;
    RECT area{deviceRect.left + origin.x, deviceRect.top + origin.y, deviceRect.right + origin.x,
              deviceRect.bottom + origin.y};
    bool changed = false;
    // Straight through the clip rectangles: the hot path of every background fill.
    for (const RECT& c : dc->Clip().Rects())
    {
        if (c.top >= area.bottom)
            break;
        RECT r = RectIntersection(c, area);
        if (RectIsEmpty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y)
            InkSpan(ink, rop2, surface->Row(y), r.left, r.right, y, origin);
        changed = true;
    }
    if (changed)
        surface->MarkChanged();
}

void PaintPatternRop(DeviceContext* dc, const Region& deviceRegion, const BrushInk& ink,
                     uint32_t code)
{
    POINT origin = dc->m_origin;
    bool usesPattern = Rop3UsesPattern(code);
    ForEachClippedSpan(dc, deviceRegion,
                       [&](uint32_t* row, int x0, int x1, int y)
                       {
                           int dy = y - origin.y;
                           for (int x = x0; x < x1; ++x)
                           {
                               uint32_t p = 0;
                               if (usesPattern && !ink.At(x - origin.x, dy, &p))
                                   p = 0;
                               row[x] = ApplyRop3(code, p, 0, row[x] & PIXEL_MASK);
                           }
                       });
}

PixelPainter::PixelPainter(DeviceContext* dc)
{
    m_surface = dc->Target();
    if (!m_surface)
        return;
    m_clip = &dc->Clip();
    m_origin = dc->m_origin;
    m_isSimple = m_clip->Rects().size() == 1;
    if (m_isSimple)
        m_simple = m_clip->Rects()[0];
    if (m_clip->IsEmpty())
        m_surface = nullptr;
}

PixelPainter::~PixelPainter()
{
    if (m_surface && m_changed)
        m_surface->MarkChanged();
}

bool PixelPainter::Visible(int x, int y) const
{
    if (!m_surface)
        return false;
    long long sx = static_cast<long long>(x) + m_origin.x;
    long long sy = static_cast<long long>(y) + m_origin.y;
    if (m_isSimple)
        return sx >= m_simple.left && sx < m_simple.right && sy >= m_simple.top &&
               sy < m_simple.bottom;
    if (sx < -0x7FFFFFFFLL || sx > 0x7FFFFFFFLL || sy < -0x7FFFFFFFLL || sy > 0x7FFFFFFFLL)
        return false;
    return m_clip->Contains(static_cast<int>(sx), static_cast<int>(sy));
}

} // namespace w32
