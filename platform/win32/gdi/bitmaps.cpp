// Bitmaps: creation, device-dependent bits and device-independent rows.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/dib.h"
#include "platform/win32/gdi/gdi_objects.h"

namespace w32
{

namespace
{

HBITMAP AddBitmap(std::unique_ptr<BitmapObject> bitmap)
{
    if (!bitmap)
        return nullptr;
    return static_cast<HBITMAP>(AddGdiObject(std::move(bitmap)));
}

// A zero width or height gives a 1 x 1 monochrome bitmap, as Windows does.
HBITMAP NewBitmap(int width, int height, int bitsPixel)
{
    if (width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return AddBitmap(MakeBitmapObject(1, 1, 1));
    return AddBitmap(MakeBitmapObject(width, height, bitsPixel));
}

// The depth of bitmaps made compatible with a DC.
int CompatibleDepth(DeviceContext* dc)
{
    if (dc && dc->m_kind == DeviceContext::DcKind::Memory)
    {
        BitmapObject* selected = FindBitmap(dc->m_bitmap);
        if (selected && selected->m_bitsPixel == 1)
            return 1;
    }
    return 32;
}

// Device-dependent bits: rows of WidthBytes(), top row first; monochrome 1 = white.
void UnpackBits(BitmapObject& b, const uint8_t* bits, size_t size)
{
    size_t stride = static_cast<size_t>(b.WidthBytes());
    Surface& s = b.m_surface;
    for (int y = 0; y < s.m_height; ++y)
    {
        size_t rowStart = stride * static_cast<size_t>(y);
        if (rowStart >= size)
            break;
        const uint8_t* row = bits + rowStart;
        size_t avail = std::min(stride, size - rowStart);
        uint32_t* out = s.Row(y);
        for (int x = 0; x < s.m_width; ++x)
        {
            switch (b.m_bitsPixel)
            {
            case 1:
                if (static_cast<size_t>(x >> 3) < avail)
                    out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
                break;
            case 24:
                if (static_cast<size_t>(x) * 3 + 2 < avail)
                    out[x] = (static_cast<uint32_t>(row[3 * x + 2]) << 16) |
                             (static_cast<uint32_t>(row[3 * x + 1]) << 8) | row[3 * x];
                break;
            default:
                if (static_cast<size_t>(x) * 4 + 3 < avail)
                    out[x] = (static_cast<uint32_t>(row[4 * x + 2]) << 16) |
                             (static_cast<uint32_t>(row[4 * x + 1]) << 8) | row[4 * x];
                break;
            }
        }
    }
    s.MarkChanged();
}

void PackBits(const BitmapObject& b, uint8_t* bits, size_t size)
{
    size_t stride = static_cast<size_t>(b.WidthBytes());
    std::vector<uint8_t> row(stride);
    const Surface& s = b.m_surface;
    for (int y = 0; y < s.m_height; ++y)
    {
        size_t rowStart = stride * static_cast<size_t>(y);
        if (rowStart >= size)
            break;
        std::fill(row.begin(), row.end(), 0);
        const uint32_t* in = s.Row(y);
        for (int x = 0; x < s.m_width; ++x)
        {
            uint32_t p = in[x];
            switch (b.m_bitsPixel)
            {
            case 1:
                if (p & 0xFFFFFF)
                    row[static_cast<size_t>(x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
                break;
            case 24:
                row[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(p);
                row[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(p >> 8);
                row[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(p >> 16);
                break;
            default:
                row[4 * static_cast<size_t>(x)] = static_cast<uint8_t>(p);
                row[4 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(p >> 8);
                row[4 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(p >> 16);
                row[4 * static_cast<size_t>(x) + 3] = 0;
                break;
            }
        }
        std::memcpy(bits + rowStart, row.data(), std::min(stride, size - rowStart));
    }
}

// Writes DIB scans start .. start+lines-1 into the bitmap; scan 0 is the bottom row of a
// bottom-up DIB and the top row of a top-down one. Returns the scans written.
int StoreDibScans(BitmapObject& b, const DibFormat& f, const uint8_t* bits, UINT start, UINT lines)
{
    Surface& s = b.m_surface;
    int written = 0;
    std::vector<uint32_t> row(static_cast<size_t>(f.width));
    int width = std::min(f.width, s.m_width);
    for (UINT i = 0; i < lines; ++i)
    {
        long long scan = static_cast<long long>(start) + i;
        if (scan >= f.height)
            break;
        long long y = f.topDown ? scan : static_cast<long long>(s.m_height) - 1 - scan;
        if (y < 0 || y >= s.m_height)
            continue;
        ConvertDibRow(f, bits + f.stride * i, 0, f.width, row.data());
        uint32_t* out = s.Row(static_cast<int>(y));
        for (int x = 0; x < width; ++x)
            out[x] = s.m_monochrome ? MonoPixel(row[static_cast<size_t>(x)])
                                    : row[static_cast<size_t>(x)];
        ++written;
    }
    if (written)
        s.MarkChanged();
    return written;
}

// The colour table GetDIBits writes for a depth of 8 bits or less.
void DefaultTable(DeviceContext* dc, const BitmapObject& b, int bitCount, RGBQUAD* table, int count)
{
    const PALETTEENTRY vga[16] = {
        {0, 0, 0, 0},       {128, 0, 0, 0},   {0, 128, 0, 0},   {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0}, {0, 128, 128, 0}, {128, 128, 128, 0},
        {192, 192, 192, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},   {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0}};
    for (int i = 0; i < count; ++i)
        table[i] = RGBQUAD{0, 0, 0, 0};
    if (bitCount == 1 || b.m_bitsPixel == 1)
    {
        table[count - 1] = RGBQUAD{255, 255, 255, 0};
        return;
    }
    if (bitCount == 4)
    {
        for (int i = 0; i < 16 && i < count; ++i)
            table[i] = RGBQUAD{vga[i].peBlue, vga[i].peGreen, vga[i].peRed, 0};
        return;
    }
    PaletteObject* palette = FindPalette(dc->m_state.palette);
    if (!palette)
        palette = FindPalette(StockObject(DEFAULT_PALETTE));
    for (int i = 0; i < count && palette && i < static_cast<int>(palette->m_entries.size()); ++i)
    {
        const PALETTEENTRY& e = palette->m_entries[static_cast<size_t>(i)];
        table[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
    }
}

} // namespace

Surface* BitmapSurface(HBITMAP bitmap)
{
    BitmapObject* b = FindBitmap(bitmap);
    return b ? &b->m_surface : nullptr;
}

} // namespace w32

using namespace w32;

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    if (planes != 1 || (bitCount != 1 && bitCount != 24 && bitCount != 32))
        return nullptr;
    HBITMAP handle = NewBitmap(width, height, static_cast<int>(bitCount));
    BitmapObject* b = FindBitmap(handle);
    if (b && bits && width > 0 && height > 0)
        UnpackBits(*b, static_cast<const uint8_t*>(bits),
                   static_cast<size_t>(b->WidthBytes()) * static_cast<size_t>(height));
    return handle;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap)
        return nullptr;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return nullptr;
    return NewBitmap(width, height, CompatibleDepth(dc));
}

HBITMAP WINAPI CreateDiscardableBitmap(HDC hdc, int width, int height)
{
    return CreateCompatibleBitmap(hdc, width, height);
}

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if ((hdc && !dc) || !header)
        return nullptr;
    LONG width = header->biWidth;
    LONG height = header->biHeight;
    if (width <= 0 || height == 0 || height < -MAX_DIB_SIDE || height > MAX_DIB_SIDE)
        return nullptr;
    if (height < 0)
        height = -height;
    DibFormat format;
    bool initialise = (init & CBM_INIT) != 0;
    if (initialise)
    {
        PaletteObject* palette = dc ? FindPalette(dc->m_state.palette) : nullptr;
        if (!bits || !ParseDibFormat(info, usage, palette, &format))
            return nullptr;
    }
    HBITMAP handle = NewBitmap(width, height, CompatibleDepth(dc));
    BitmapObject* b = FindBitmap(handle);
    if (b && initialise)
        StoreDibScans(*b, format, static_cast<const uint8_t*>(bits), 0,
                      static_cast<UINT>(format.height));
    return handle;
}

LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits)
{
    BitmapObject* b = FindBitmap(bitmap);
    if (!b)
        return 0;
    long long total = static_cast<long long>(b->WidthBytes()) * b->m_surface.m_height;
    if (!bits)
        return static_cast<LONG>(std::min<long long>(total, 0x7FFFFFFF));
    if (size <= 0)
        return 0;
    long long n = std::min<long long>(size, total);
    PackBits(*b, static_cast<uint8_t*>(bits), static_cast<size_t>(n));
    return static_cast<LONG>(n);
}

LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    BitmapObject* b = FindBitmap(bitmap);
    if (!b || !bits || b->m_stock)
        return 0;
    long long total = static_cast<long long>(b->WidthBytes()) * b->m_surface.m_height;
    long long n = std::min<long long>(size, total);
    UnpackBits(*b, static_cast<const uint8_t*>(bits), static_cast<size_t>(n));
    return static_cast<LONG>(n);
}

int WINAPI GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                     LPBITMAPINFO info, UINT usage)
{
    DeviceContext* dc = DcFromHandle(hdc);
    BitmapObject* b = FindBitmap(bitmap);
    if (!dc || !b || !info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // The colour table is written at info + biSize: a size no header has (the largest, the
    // version 5 header, is 124 bytes) would put it anywhere past the caller's block.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > MAX_DIB_HEADER_BYTES)
        return 0;
    const Surface& s = b->m_surface;
    if (h.biBitCount == 0)
    {
        // Only the header is asked for: the bitmap's own format, without a colour table.
        h.biWidth = s.m_width;
        h.biHeight = s.m_height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(b->m_bitsPixel);
        h.biCompression = BI_RGB;
        h.biSizeImage =
            static_cast<DWORD>(((static_cast<size_t>(s.m_width) * b->m_bitsPixel + 31) / 32) * 4 *
                               static_cast<size_t>(s.m_height));
        h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
        h.biClrUsed = h.biClrImportant = 0;
        return s.m_height;
    }
    int bitCount = h.biBitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return 0;
    if (bitCount <= 8)
    {
        // Write the colour table first; the rows are matched against it.
        int count = 1 << bitCount;
        h.biClrUsed = 0;
        uint8_t* table = reinterpret_cast<uint8_t*>(info) + h.biSize;
        std::vector<RGBQUAD> quads(static_cast<size_t>(count));
        DefaultTable(dc, *b, bitCount, quads.data(), count);
        if (usage == DIB_PAL_COLORS)
        {
            std::vector<WORD> indices(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
                indices[static_cast<size_t>(i)] = static_cast<WORD>(i);
            std::memcpy(table, indices.data(), indices.size() * sizeof(WORD));
        }
        else
            std::memcpy(table, quads.data(), quads.size() * sizeof(RGBQUAD));
    }
    if (h.biWidth == 0)
        h.biWidth = s.m_width;
    if (h.biHeight == 0)
        h.biHeight = s.m_height;
    DibFormat format;
    if (!ParseDibFormat(info, usage, FindPalette(dc->m_state.palette), &format))
        return 0;
    h.biSizeImage = static_cast<DWORD>(std::min<size_t>(format.ImageBytes(), 0xFFFFFFFFu));
    if (!bits)
        return s.m_height;
    DibRowPacker packer(format);
    std::vector<uint32_t> pixels(static_cast<size_t>(format.width), 0);
    int copied = 0;
    int width = std::min(format.width, s.m_width);
    for (UINT i = 0; i < lines; ++i)
    {
        long long scan = static_cast<long long>(start) + i;
        long long y = format.topDown ? scan : static_cast<long long>(s.m_height) - 1 - scan;
        if (y < 0 || y >= s.m_height)
            break;
        const uint32_t* in = s.Row(static_cast<int>(y));
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(x)] = in[x] & 0xFFFFFF;
        uint8_t* row = static_cast<uint8_t*>(bits) + format.stride * i;
        std::memset(row, 0, format.stride);
        packer.Pack(pixels.data(), format.width, row);
        ++copied;
    }
    return copied;
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    const void* data = nullptr;
    size_t size = 0;
    if (!name || !FindResourceData(instance, RT_BITMAP, name, &data, &size))
        return nullptr;
    DibFormat format;
    const uint8_t* bits = nullptr;
    if (!ParsePackedDib(data, size, &format, &bits))
        return nullptr;
    // Two-colour pictures stay monochrome; the rest match the screen.
    HBITMAP handle = NewBitmap(format.width, format.height, format.bitCount == 1 ? 1 : 32);
    BitmapObject* b = FindBitmap(handle);
    if (b)
        StoreDibScans(*b, format, bits, 0, static_cast<UINT>(format.height));
    return handle;
}

int WINAPI SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                     const BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = DcFromHandle(hdc);
    BitmapObject* b = FindBitmap(bitmap);
    if ((hdc && !dc) || !b || b->m_stock || !bits)
        return 0;
    DibFormat format;
    if (!ParseDibFormat(info, usage, dc ? FindPalette(dc->m_state.palette) : nullptr, &format))
        return 0;
    return StoreDibScans(*b, format, static_cast<const uint8_t*>(bits), start, lines);
}
