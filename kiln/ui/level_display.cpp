#include "kiln/ui/level_display.h"

#include "kiln/foundation/memory.h"
#include "kiln/kernels/display_render.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>

std::uint8_t* g_displayBuffer = nullptr;

int AllocDisplayBuffer()
{
    if (g_displayBuffer)
        return 1;
    g_displayBuffer = static_cast<std::uint8_t*>(MemAlloc(DISPLAY_BUFFER_BYTES));
    return g_displayBuffer ? 1 : 0;
}

int FreeDisplayBuffer()
{
    if (!g_displayBuffer)
        return 0;
    MemFree(g_displayBuffer);
    g_displayBuffer = nullptr;
    return 1;
}

int RowsPerBand(int stride)
{
    return stride > 0 ? DISPLAY_BUFFER_BYTES / stride : 0;
}

int MaxBandWidth(int bitCount)
{
    return bitCount > 0 ? DISPLAY_BUFFER_BYTES * 8 / bitCount : 0;
}

void FillIdentityIndexTable(CPaletteBitmapInfo* info)
{
    for (int i = 0; i < 256; ++i)
        info->m_indices[i] = static_cast<WORD>(i);
}

namespace
{

int Scaled(long long v, double scale)
{
    return static_cast<int>(std::trunc(static_cast<double>(v) * scale));
}

} // namespace

int DrawToDC(CTiledImage* level, int type, int channel, const CPrintTarget& target,
             const CIntRect& rect, CIntPoint origin, const CColor* fill, int colorMode,
             const CColorTable* colorTable, double scale)
{
    if (!level)
        return 0;
    const CIntRect r = CIntRect::Intersect(rect, level->GetPixelRect());
    if (r.IsEmpty())
        return 1;
    if (!AllocDisplayBuffer())
        return 0;
    const CIntRect d(Scaled(r.left, scale), Scaled(r.top, scale), Scaled(r.right, scale),
                     Scaled(r.bottom, scale));
    const int w = r.Width();
    // A row wider than the buffer would give bands of no rows: such rectangles go in strips.
    const int stripWidth = MaxBandWidth(24);
    BITMAPINFO info{};
    for (int x0 = 0; x0 < w; x0 += stripWidth)
    {
        const int sw = std::min(stripWidth, w - x0);
        const bool lastStrip = x0 + sw == w;
        const int stride = static_cast<int>(DibStride(sw, 24));
        const int rowsPerBand = RowsPerBand(stride);
        const int left = d.left - origin.x + Scaled(x0, scale);
        const int right = lastStrip ? d.right - origin.x : d.left - origin.x + Scaled(x0 + sw, scale);
        for (int k = 0, y0 = 0; y0 < r.Height(); ++k, y0 += rowsPerBand)
        {
            const int n = std::min(rowsPerBand, r.Height() - y0);
            const bool lastBand = y0 + n == r.Height();
            const int top = d.top - origin.y + Scaled(static_cast<long long>(k) * rowsPerBand, scale);
            const int bottom = lastBand ? d.bottom - origin.y
                                        : d.top - origin.y +
                                              Scaled(static_cast<long long>(k + 1) * rowsPerBand,
                                                     scale);
            FillBitmapInfoHeader(&info.bmiHeader, sw, n, 24, stride * n);
            if (!RenderToDib(level, g_displayBuffer, stride, CIntPoint(sw, n), CIntPoint(left, top),
                             CIntPoint(r.left + x0, r.top + y0), 0, 0, 0, colorMode, fill,
                             colorTable, type, channel, 0))
                return 0;
            if (StretchDIBits(target.m_dc, left, top, right - left, bottom - top, 0, 0, sw, n,
                              g_displayBuffer, &info, DIB_RGB_COLORS, SRCCOPY) <= 0)
                return 0;
        }
    }
    return 1;
}
