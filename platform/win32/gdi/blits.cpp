// Blits: BitBlt, StretchBlt, PatBlt, MaskBlt, SetDIBitsToDevice and StretchDIBits.

#include <algorithm>
#include <new>
#include <vector>

#include "platform/win32/gdi/blit_engine.h"
#include "platform/win32/gdi/dib.h"
#include "platform/win32/gdi/gdi_objects.h"
#include "platform/win32/gdi/paint.h"

namespace w32
{

namespace
{

class SurfaceSource : public RowSource
{
public:
    explicit SurfaceSource(const Surface& surface) : m_surface(surface)
    {
        m_width = surface.m_width;
        m_height = surface.m_height;
    }
    void Read(int y, int x0, int count, uint32_t* out) override
    {
        const uint32_t* row = m_surface.Row(y) + x0;
        for (int i = 0; i < count; ++i)
            out[i] = row[i] & PIXEL_MASK;
    }

private:
    const Surface& m_surface;
};

// A DIB whose stored scans `firstScan` .. `firstScan + scans - 1` are in `bits`.
class DibSource : public RowSource
{
public:
    DibSource(const DibFormat& format, const uint8_t* bits, int firstScan, int scans)
        : m_format(format), m_bits(bits), m_firstScan(firstScan), m_scans(scans)
    {
        m_width = format.width;
        m_height = format.height;
        m_dib = true;
    }
    // Row y counted from the top of the picture.
    bool HasRow(int y) const override
    {
        int scan = ScanOf(y);
        return scan >= m_firstScan && scan < m_firstScan + m_scans;
    }
    void Read(int y, int x0, int count, uint32_t* out) override
    {
        const uint8_t* row =
            m_bits + m_format.stride * static_cast<size_t>(ScanOf(y) - m_firstScan);
        ConvertDibRow(m_format, row, x0, count, out);
    }

private:
    int ScanOf(int y) const { return m_format.topDown ? y : m_format.height - 1 - y; }
    const DibFormat& m_format;
    const uint8_t* m_bits;
    int m_firstScan;
    int m_scans;
};

struct ColumnBlock
{
    int s0;
    int s1; // s1 <= s0: no source pixel
};

// Which source columns (or rows) feed destination column k of `d` from `s` source pixels.
ColumnBlock MapBlock(int k, int d, int s, bool block)
{
    long long kk = k;
    if (d == s)
        return ColumnBlock{k, k + 1};
    if (block && s > d)
    {
        int s0 = static_cast<int>(kk * s / d);
        int s1 = static_cast<int>((kk + 1) * s / d);
        return ColumnBlock{s0, std::max(s1, s0 + 1)};
    }
    int c = static_cast<int>(((2 * kk + 1) * s) / (2LL * d));
    return ColumnBlock{c, c + 1};
}

} // namespace

bool RunBlit(const BlitJob& job)
{
    DeviceContext* dst = job.dest;
    Surface* target = dst->Target();
    if (!target)
        return false;
    RECT dest = job.destDevice;
    int dw = dest.right - dest.left;
    int dh = dest.bottom - dest.top;
    if (dw <= 0 || dh <= 0)
        return true;
    RowSource* src = job.source;
    int sw = src ? job.sourceRect.right - job.sourceRect.left : dw;
    int sh = src ? job.sourceRect.bottom - job.sourceRect.top : dh;
    if (sw <= 0 || sh <= 0)
        return true;
    bool usesS = src && (Rop3UsesSource(job.code) || (job.mask && Rop3UsesSource(job.backCode)));
    bool usesP = Rop3UsesPattern(job.code) || (job.mask && Rop3UsesPattern(job.backCode));
    bool dstMono = target->m_monochrome;

    RECT surfaceDest{dest.left + dst->m_origin.x, dest.top + dst->m_origin.y,
                     dest.right + dst->m_origin.x, dest.bottom + dst->m_origin.y};
    Region clipped = dst->Clip().Intersected(surfaceDest);
    if (clipped.IsEmpty())
        return true;

    BrushInk ink;
    if (usesP)
        ink = MakeBrushInk(dst, dst->m_state.brush, true);
    uint32_t fg = dst->ResolveColor(dst->m_state.text.textColor);
    uint32_t bg = dst->ResolveColor(dst->m_state.text.bkColor);
    // How a source value becomes a value of the destination's kind.
    enum class Convert
    {
        None,
        MonoToColor,
        ColorToMono,
        Nearest
    } convert = Convert::None;
    if (usesS)
    {
        if (src->m_dib)
            convert = dstMono ? Convert::Nearest : Convert::None;
        else if (src->m_monochrome && !dstMono)
            convert = Convert::MonoToColor;
        else if (!src->m_monochrome && dstMono)
            convert = Convert::ColorToMono;
    }

    int mode = dst->m_state.stretchMode;
    bool block = mode != COLORONCOLOR;
    std::vector<ColumnBlock> cols(static_cast<size_t>(dw));
    int minCol = 0, maxCol = 0;
    if (usesS)
    {
        minCol = src->m_width;
        maxCol = 0;
        for (int i = 0; i < dw; ++i)
        {
            int k = job.mirrorX ? dw - 1 - i : i;
            ColumnBlock b = MapBlock(k, dw, sw, block);
            b.s0 = std::max(b.s0 + job.sourceRect.left, 0);
            b.s1 = std::min(b.s1 + job.sourceRect.left, src->m_width);
            cols[static_cast<size_t>(i)] = b;
            if (b.s1 > b.s0)
            {
                minCol = std::min(minCol, b.s0);
                maxCol = std::max(maxCol, b.s1);
            }
        }
        if (maxCol <= minCol)
            return true;
    }
    bool unstretched = usesS && dw == sw && dh == sh && !job.mirrorX && !job.mirrorY;
    bool direct = unstretched && job.code == 0xCC && !job.mask && convert == Convert::None;
    bool singleSamples = (sw <= dw || !block) && (sh <= dh || !block);
    bool sampled = usesS && !direct && singleSamples && job.code == 0xCC && !job.mask &&
                   convert == Convert::None;

    std::vector<uint32_t> rowBuffer(usesS ? static_cast<size_t>(maxCol - minCol) : 0);
    std::vector<uint32_t> sValues(static_cast<size_t>(dw));
    std::vector<uint32_t> sums(mode == HALFTONE ? static_cast<size_t>(dw) * 4 : 0);
    int cachedRow = -1;
    bool changed = false;

    const std::vector<RECT>& rects = clipped.Rects();
    size_t bandStart = 0;
    while (bandStart < rects.size())
    {
        size_t bandEnd = bandStart;
        while (bandEnd < rects.size() && rects[bandEnd].top == rects[bandStart].top)
            ++bandEnd;
        int top = rects[bandStart].top, bottom = rects[bandStart].bottom;
        int spanLeft = rects[bandStart].left - surfaceDest.left;
        int spanRight = rects[bandEnd - 1].right - surfaceDest.left;
        for (int y = top; y < bottom; ++y)
        {
            int j = y - surfaceDest.top;
            uint32_t* row = target->Row(y);
            bool haveSource = true;
            if (usesS)
            {
                int k = job.mirrorY ? dh - 1 - j : j;
                ColumnBlock rb = MapBlock(k, dh, sh, block);
                int r0 = std::max(rb.s0 + job.sourceRect.top, 0);
                int r1 = std::min(rb.s1 + job.sourceRect.top, src->m_height);
                if (direct)
                {
                    if (r1 <= r0 || !src->HasRow(r0))
                        continue;
                    for (size_t q = bandStart; q < bandEnd; ++q)
                    {
                        int x0 = rects[q].left, x1 = rects[q].right;
                        long long c =
                            static_cast<long long>(job.sourceRect.left) + (x0 - surfaceDest.left);
                        // Columns outside the source stay as they are.
                        if (c < 0)
                        {
                            x0 = static_cast<int>(x0 - c);
                            c = 0;
                        }
                        long long count = std::min<long long>(x1 - x0, src->m_width - c);
                        if (count <= 0)
                            continue;
                        src->Read(r0, static_cast<int>(c), static_cast<int>(count), row + x0);
                        changed = true;
                    }
                    continue;
                }
                if (sampled)
                {
                    // One source pixel for each destination pixel: straight copies.
                    if (r1 <= r0 || !src->HasRow(r0))
                        continue;
                    if (r0 != cachedRow)
                    {
                        src->Read(r0, minCol, maxCol - minCol, rowBuffer.data());
                        cachedRow = r0;
                    }
                    for (size_t q = bandStart; q < bandEnd; ++q)
                        for (int x = rects[q].left; x < rects[q].right; ++x)
                        {
                            const ColumnBlock& b = cols[static_cast<size_t>(x - surfaceDest.left)];
                            if (b.s1 > b.s0)
                                row[x] = rowBuffer[static_cast<size_t>(b.s0 - minCol)];
                        }
                    changed = true;
                    continue;
                }
                // Gather the source values of this row's columns over the block's rows.
                bool first = true;
                if (mode == HALFTONE)
                    std::fill(sums.begin(), sums.end(), 0u);
                for (int r = r0; r < r1; ++r)
                {
                    if (!src->HasRow(r))
                        continue;
                    if (r != cachedRow)
                    {
                        src->Read(r, minCol, maxCol - minCol, rowBuffer.data());
                        cachedRow = r;
                    }
                    for (int i = spanLeft; i < spanRight; ++i)
                    {
                        const ColumnBlock& b = cols[static_cast<size_t>(i)];
                        if (b.s1 <= b.s0)
                            continue;
                        const uint32_t* p = rowBuffer.data() + (b.s0 - minCol);
                        int n = b.s1 - b.s0;
                        uint32_t v = p[0];
                        if (mode == HALFTONE)
                        {
                            uint32_t* sum = sums.data() + static_cast<size_t>(i) * 4;
                            for (int q = 0; q < n; ++q)
                            {
                                sum[0] += (p[q] >> 16) & 0xFF;
                                sum[1] += (p[q] >> 8) & 0xFF;
                                sum[2] += p[q] & 0xFF;
                                sum[3] += 1;
                            }
                            continue;
                        }
                        if (mode == BLACKONWHITE)
                            for (int q = 1; q < n; ++q)
                                v &= p[q];
                        else if (mode == WHITEONBLACK)
                            for (int q = 1; q < n; ++q)
                                v |= p[q];
                        uint32_t& s = sValues[static_cast<size_t>(i)];
                        if (first || mode == COLORONCOLOR)
                            s = v;
                        else if (mode == BLACKONWHITE)
                            s &= v;
                        else
                            s |= v;
                    }
                    first = false;
                    if (mode == COLORONCOLOR)
                        break;
                }
                if (first)
                    haveSource = false;
                else if (mode == HALFTONE)
                    for (int i = spanLeft; i < spanRight; ++i)
                    {
                        const uint32_t* sum = sums.data() + static_cast<size_t>(i) * 4;
                        if (sum[3])
                            sValues[static_cast<size_t>(i)] = ((sum[0] / sum[3]) << 16) |
                                                              ((sum[1] / sum[3]) << 8) |
                                                              (sum[2] / sum[3]);
                    }
            }
            if (!haveSource)
                continue;
            int deviceY = y - dst->m_origin.y;
            for (size_t q = bandStart; q < bandEnd; ++q)
            {
                for (int x = rects[q].left; x < rects[q].right; ++x)
                {
                    int i = x - surfaceDest.left;
                    uint32_t s = 0;
                    if (usesS)
                    {
                        const ColumnBlock& b = cols[static_cast<size_t>(i)];
                        if (b.s1 <= b.s0)
                            continue;
                        s = sValues[static_cast<size_t>(i)];
                        switch (convert)
                        {
                        case Convert::MonoToColor:
                            s = s ? bg : fg;
                            break;
                        case Convert::ColorToMono:
                            s = s == job.sourceBk ? PIXEL_MASK : 0;
                            break;
                        case Convert::Nearest:
                            s = MonoPixel(s);
                            break;
                        case Convert::None:
                            break;
                        }
                    }
                    uint32_t p = 0;
                    if (usesP && !ink.At(x - dst->m_origin.x, deviceY, &p))
                        p = 0;
                    uint32_t code = job.code;
                    if (job.mask)
                    {
                        int mx = job.maskOrigin.x + i, my = job.maskOrigin.y + j;
                        bool fore = mx >= 0 && my >= 0 && mx < job.mask->m_width &&
                                    my < job.mask->m_height && (job.mask->Row(my)[mx] & PIXEL_MASK);
                        if (!fore)
                            code = job.backCode;
                    }
                    row[x] = ApplyRop3(code, p, s, row[x] & PIXEL_MASK);
                    changed = true;
                }
            }
        }
        bandStart = bandEnd;
    }
    if (changed)
        target->MarkChanged();
    return true;
}

namespace
{

// A logical rectangle given by corner and signed size, as a normalised device rectangle and
// whether it runs backwards.
void DeviceExtent(DeviceContext* dc, int x, int y, int w, int h, RECT* out, bool* mirrorX,
                  bool* mirrorY)
{
    POINT a = dc->ToDevice(POINT{x, y});
    POINT b = dc->ToDevice(POINT{static_cast<LONG>(static_cast<long long>(x) + w),
                                 static_cast<LONG>(static_cast<long long>(y) + h)});
    *mirrorX = b.x < a.x;
    *mirrorY = b.y < a.y;
    *out = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

BOOL BlitFromDc(HDC hdc, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int widthSource, int heightSource, DWORD rop, HBITMAP mask, int xMask, int yMask,
                bool stretch)
{
    DeviceContext* dst = DcFromHandle(hdc);
    if (!dst)
        return FALSE;
    BlitJob job;
    job.dest = dst;
    job.code = Rop3Code(rop);
    job.backCode = (rop >> 24) & 0xFF;
    bool mirrorX, mirrorY;
    DeviceExtent(dst, x, y, width, height, &job.destDevice, &mirrorX, &mirrorY);
    if (mask)
    {
        BitmapObject* m = FindBitmap(mask);
        if (!m || !m->m_surface.m_monochrome)
            return FALSE;
        job.mask = &m->m_surface;
        job.maskOrigin = POINT{xMask, yMask};
    }
    bool usesS = Rop3UsesSource(job.code) || (job.mask && Rop3UsesSource(job.backCode));
    if (!usesS)
    {
        job.mirrorX = job.mirrorY = false;
        return RunBlit(job) ? TRUE : FALSE;
    }
    DeviceContext* src = DcFromHandle(source);
    if (!src || !src->Target())
        return FALSE;
    RECT sourceDevice;
    bool sMirrorX, sMirrorY;
    DeviceExtent(src, xSource, ySource, widthSource, heightSource, &sourceDevice, &sMirrorX,
                 &sMirrorY);
    if (!stretch)
    {
        // Unstretched: same size in device pixels.
        sourceDevice.right = sourceDevice.left + (job.destDevice.right - job.destDevice.left);
        sourceDevice.bottom = sourceDevice.top + (job.destDevice.bottom - job.destDevice.top);
        sMirrorX = mirrorX;
        sMirrorY = mirrorY;
    }
    job.mirrorX = mirrorX != sMirrorX;
    job.mirrorY = mirrorY != sMirrorY;
    job.sourceRect =
        RECT{sourceDevice.left + src->m_origin.x, sourceDevice.top + src->m_origin.y,
             sourceDevice.right + src->m_origin.x, sourceDevice.bottom + src->m_origin.y};
    job.sourceBk = PixelFromColorref(src->ResolveColorref(src->m_state.text.bkColor));
    Surface* sourceSurface = src->Target();
    Surface copy;
    const Surface* readFrom = sourceSurface;
    if (sourceSurface == dst->Target())
    {
        // Overlapping copies within one surface read a snapshot of the source area.
        RECT area = RectIntersection(job.sourceRect,
                                     RECT{0, 0, sourceSurface->m_width, sourceSurface->m_height});
        if (RectIsEmpty(area))
            return TRUE;
        if (!copy.Resize(sourceSurface->m_width, sourceSurface->m_height, 0))
            return FALSE;
        copy.m_monochrome = sourceSurface->m_monochrome;
        for (int yy = area.top; yy < area.bottom; ++yy)
            std::copy(sourceSurface->Row(yy) + area.left, sourceSurface->Row(yy) + area.right,
                      copy.Row(yy) + area.left);
        readFrom = &copy;
    }
    SurfaceSource rows(*readFrom);
    rows.m_monochrome = readFrom->m_monochrome;
    job.source = &rows;
    return RunBlit(job) ? TRUE : FALSE;
}

} // namespace

} // namespace w32

using namespace w32;

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource,
                   int ySource, DWORD rop)
{
    return BlitFromDc(hdc, x, y, width, height, source, xSource, ySource, width, height, rop,
                      nullptr, 0, 0, false);
}

BOOL WINAPI StretchBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource,
                       int ySource, int widthSource, int heightSource, DWORD rop)
{
    return BlitFromDc(hdc, x, y, width, height, source, xSource, ySource, widthSource, heightSource,
                      rop, nullptr, 0, 0, true);
}

BOOL WINAPI MaskBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource,
                    int ySource, HBITMAP mask, int xMask, int yMask, DWORD rop)
{
    if (!mask)
        return BlitFromDc(hdc, x, y, width, height, source, xSource, ySource, width, height,
                          rop & 0x00FFFFFF, nullptr, 0, 0, false);
    return BlitFromDc(hdc, x, y, width, height, source, xSource, ySource, width, height, rop, mask,
                      xMask, yMask, false);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    uint32_t code = Rop3Code(rop);
    if (Rop3UsesSource(code))
        return FALSE;
    return BlitFromDc(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop, nullptr, 0, 0, false);
}

int WINAPI SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSource,
                             int ySource, UINT startScan, UINT lines, const void* bits,
                             const BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !bits || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return 0;
    DibFormat format;
    if (!ParseDibFormat(info, usage, FindPalette(dc->m_state.palette), &format))
        return 0;
    if (startScan >= static_cast<UINT>(format.height) || lines == 0)
        return 0;
    int scans =
        static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(format.height) - startScan));
    DibSource source(format, static_cast<const uint8_t*>(bits), static_cast<int>(startScan), scans);
    BlitJob job;
    job.dest = dc;
    job.code = 0xCC;
    job.source = &source;
    // The destination is in device pixels from the logical origin, whatever the mapping mode.
    POINT origin = dc->ToDevice(POINT{x, y});
    int w = static_cast<int>(width), h = static_cast<int>(height);
    job.destDevice = RECT{
        origin.x, origin.y,
        static_cast<LONG>(std::min<long long>(0x7FFFFFFF, static_cast<long long>(origin.x) + w)),
        static_cast<LONG>(std::min<long long>(0x7FFFFFFF, static_cast<long long>(origin.y) + h))};
    // Bottom-up pictures measure ySource from the bottom edge.
    long long top = format.topDown ? ySource : static_cast<long long>(format.height) - ySource - h;
    if (top < -0x7FFFFFFFLL || top > 0x7FFFFFFFLL)
        return 0;
    job.sourceRect = RECT{
        xSource, static_cast<LONG>(top),
        static_cast<LONG>(std::min<long long>(0x7FFFFFFF, static_cast<long long>(xSource) + w)),
        static_cast<LONG>(std::min<long long>(0x7FFFFFFF, top + h))};
    if (!RunBlit(job))
        return 0;
    return scans;
}

int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSource, int ySource,
                         int widthSource, int heightSource, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !bits)
        return 0;
    DibFormat format;
    if (!ParseDibFormat(info, usage, FindPalette(dc->m_state.palette), &format))
        return 0;
    DibSource source(format, static_cast<const uint8_t*>(bits), 0, format.height);
    BlitJob job;
    job.dest = dc;
    job.code = Rop3Code(rop);
    job.source = Rop3UsesSource(job.code) ? &source : nullptr;
    bool mirrorX, mirrorY;
    DeviceExtent(dc, x, y, width, height, &job.destDevice, &mirrorX, &mirrorY);
    long long sx0 = xSource, sx1 = static_cast<long long>(xSource) + widthSource;
    long long sy0 = ySource, sy1 = static_cast<long long>(ySource) + heightSource;
    bool sMirrorX = sx1 < sx0, sMirrorY = sy1 < sy0;
    if (sMirrorX)
        std::swap(sx0, sx1);
    if (sMirrorY)
        std::swap(sy0, sy1);
    if (!format.topDown)
    {
        // Bottom-up pictures measure ySource from the bottom edge.
        long long top = format.height - sy1;
        sy1 = format.height - sy0;
        sy0 = top;
    }
    if (sx0 < -0x7FFFFFFFLL || sx1 > 0x7FFFFFFFLL || sy0 < -0x7FFFFFFFLL || sy1 > 0x7FFFFFFFLL)
        return 0;
    job.sourceRect = RECT{static_cast<LONG>(sx0), static_cast<LONG>(sy0), static_cast<LONG>(sx1),
                          static_cast<LONG>(sy1)};
    job.mirrorX = mirrorX != sMirrorX;
    job.mirrorY = mirrorY != sMirrorY;
    if (!RunBlit(job))
        return 0;
    return static_cast<int>(sy1 - sy0);
}
