// Pictures on the clipboard: packed DIBs checked field by field, their pixels as RGB, bitmaps
// and palettes made from them, and the PNG and BMP files that other programs exchange.
#include <algorithm>
#include <cstring>

#include <png.h>

#include "platform/win32/dialogs/clipboard_internal.h"

namespace w32
{

namespace
{

constexpr long long MAX_PIXELS = 1LL << 28;
constexpr int MAX_SIDE = 65535;

DWORD Le32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

WORD Le16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

void Put32(std::vector<BYTE>& out, size_t at, DWORD v)
{
    out[at] = static_cast<BYTE>(v);
    out[at + 1] = static_cast<BYTE>(v >> 8);
    out[at + 2] = static_cast<BYTE>(v >> 16);
    out[at + 3] = static_cast<BYTE>(v >> 24);
}

void Put16(std::vector<BYTE>& out, size_t at, WORD v)
{
    out[at] = static_cast<BYTE>(v);
    out[at + 1] = static_cast<BYTE>(v >> 8);
}

int MaskShift(DWORD mask)
{
    if (!mask)
        return 0;
    int s = 0;
    while (!(mask & 1))
    {
        mask >>= 1;
        ++s;
    }
    return s;
}

BYTE MaskValue(DWORD pixel, DWORD mask)
{
    if (!mask)
        return 0;
    int shift = MaskShift(mask);
    DWORD m = mask >> shift;
    DWORD v = (pixel & mask) >> shift;
    return static_cast<BYTE>(m ? v * 255 / m : 0);
}

} // namespace

bool ParsePackedDib(const BYTE* dib, size_t size, CDibLayout* out)
{
    if (!dib || size < 40)
        return false;
    DWORD headerSize = Le32(dib);
    // The Windows headers, and the two with colour masks between the first and version 4; any
    // other size is no bitmap's.
    if ((headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
         headerSize != 124) ||
        headerSize > size)
        return false;
    int32_t width = static_cast<int32_t>(Le32(dib + 4));
    int32_t height = static_cast<int32_t>(Le32(dib + 8));
    WORD planes = Le16(dib + 12);
    WORD bitCount = Le16(dib + 14);
    DWORD compression = Le32(dib + 16);
    DWORD clrUsed = Le32(dib + 32);
    if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    long long rows = height < 0 ? -static_cast<long long>(height) : height;
    if (width > MAX_SIDE || rows > MAX_SIDE || width * rows > MAX_PIXELS)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return false;
    CDibLayout l;
    l.m_width = width;
    l.m_height = static_cast<int>(rows);
    l.m_bottomUp = height > 0;
    l.m_bitCount = bitCount;
    l.m_compression = compression;
    size_t at = headerSize;
    if (compression == BI_BITFIELDS)
    {
        if (bitCount != 16 && bitCount != 32)
            return false;
        if (headerSize >= 52)
        {
            l.m_masks[0] = Le32(dib + 40);
            l.m_masks[1] = Le32(dib + 44);
            l.m_masks[2] = Le32(dib + 48);
        }
        else
        {
            if (size < at + 12)
                return false;
            l.m_masks[0] = Le32(dib + at);
            l.m_masks[1] = Le32(dib + at + 4);
            l.m_masks[2] = Le32(dib + at + 8);
            at += 12;
        }
    }
    else if (compression == BI_RGB)
    {
        if (bitCount == 16)
        {
            l.m_masks[0] = 0x7C00;
            l.m_masks[1] = 0x03E0;
            l.m_masks[2] = 0x001F;
        }
        else if (bitCount == 32)
        {
            l.m_masks[0] = 0xFF0000;
            l.m_masks[1] = 0x00FF00;
            l.m_masks[2] = 0x0000FF;
        }
    }
    else
        return false;
    size_t colors = clrUsed;
    if (bitCount <= 8)
    {
        size_t most = size_t{1} << bitCount;
        if (colors == 0 || colors > most)
            colors = most;
    }
    else if (colors > 256)
        return false;
    l.m_colorsOffset = at;
    l.m_colorCount = colors;
    if (size - at < colors * 4)
        return false;
    at += colors * 4;
    l.m_bitsOffset = at;
    l.m_stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    if ((size - at) / l.m_stride < static_cast<size_t>(rows))
        return false;
    *out = l;
    return true;
}

bool DibToRgb(const BYTE* dib, size_t size, int* width, int* height, std::vector<BYTE>* rgb)
{
    CDibLayout l;
    if (!ParsePackedDib(dib, size, &l))
        return false;
    rgb->assign(static_cast<size_t>(l.m_width) * l.m_height * 3, 0);
    const BYTE* colors = dib + l.m_colorsOffset;
    for (int y = 0; y < l.m_height; ++y)
    {
        int sourceRow = l.m_bottomUp ? l.m_height - 1 - y : y;
        const BYTE* row = dib + l.m_bitsOffset + static_cast<size_t>(sourceRow) * l.m_stride;
        BYTE* to = rgb->data() + static_cast<size_t>(y) * l.m_width * 3;
        for (int x = 0; x < l.m_width; ++x, to += 3)
        {
            switch (l.m_bitCount)
            {
            case 1:
            case 4:
            case 8:
            {
                int bits = l.m_bitCount;
                size_t bit = static_cast<size_t>(x) * bits;
                int index =
                    (row[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1 << bits) - 1);
                if (static_cast<size_t>(index) < l.m_colorCount)
                {
                    const BYTE* q = colors + index * 4;
                    to[0] = q[2];
                    to[1] = q[1];
                    to[2] = q[0];
                }
                break;
            }
            case 16:
            {
                DWORD p = Le16(row + x * 2);
                to[0] = MaskValue(p, l.m_masks[0]);
                to[1] = MaskValue(p, l.m_masks[1]);
                to[2] = MaskValue(p, l.m_masks[2]);
                break;
            }
            case 24:
                to[0] = row[x * 3 + 2];
                to[1] = row[x * 3 + 1];
                to[2] = row[x * 3];
                break;
            default:
            {
                DWORD p = Le32(row + x * 4);
                to[0] = MaskValue(p, l.m_masks[0]);
                to[1] = MaskValue(p, l.m_masks[1]);
                to[2] = MaskValue(p, l.m_masks[2]);
                break;
            }
            }
        }
    }
    *width = l.m_width;
    *height = l.m_height;
    return true;
}

std::vector<BYTE> Dib24FromRgb(int width, int height, const BYTE* rgb)
{
    size_t stride = ((static_cast<size_t>(width) * 24 + 31) / 32) * 4;
    std::vector<BYTE> dib(40 + stride * height, 0);
    Put32(dib, 0, 40);
    Put32(dib, 4, static_cast<DWORD>(width));
    Put32(dib, 8, static_cast<DWORD>(height));
    Put16(dib, 12, 1);
    Put16(dib, 14, 24);
    Put32(dib, 16, BI_RGB);
    Put32(dib, 20, static_cast<DWORD>(stride * height));
    Put32(dib, 24, 2835); // 72 dpi
    Put32(dib, 28, 2835);
    for (int y = 0; y < height; ++y)
    {
        BYTE* row = dib.data() + 40 + static_cast<size_t>(height - 1 - y) * stride;
        const BYTE* from = rgb + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x)
        {
            row[x * 3] = from[x * 3 + 2];
            row[x * 3 + 1] = from[x * 3 + 1];
            row[x * 3 + 2] = from[x * 3];
        }
    }
    return dib;
}

HBITMAP BitmapFromPackedDib(const BYTE* dib, size_t size)
{
    int w = 0, h = 0;
    std::vector<BYTE> rgb;
    if (!DibToRgb(dib, size, &w, &h, &rgb))
        return nullptr;
    std::vector<BYTE> d24 = Dib24FromRgb(w, h, rgb.data());
    HDC screen = GetDC(nullptr);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(d24.data());
    HBITMAP bitmap =
        CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, d24.data() + 40, info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

HPALETTE PaletteFromPackedDib(const BYTE* dib, size_t size)
{
    CDibLayout l;
    if (!ParsePackedDib(dib, size, &l) || l.m_colorCount == 0)
        return nullptr;
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + l.m_colorCount * sizeof(PALETTEENTRY));
    LOGPALETTE* pal = reinterpret_cast<LOGPALETTE*>(storage.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(l.m_colorCount);
    for (size_t i = 0; i < l.m_colorCount; ++i)
    {
        const BYTE* q = dib + l.m_colorsOffset + i * 4;
        pal->palPalEntry[i].peRed = q[2];
        pal->palPalEntry[i].peGreen = q[1];
        pal->palPalEntry[i].peBlue = q[0];
        pal->palPalEntry[i].peFlags = 0;
    }
    return CreatePalette(pal);
}

bool PackedDibFromBitmap(HBITMAP bitmap, std::vector<BYTE>* dib)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    size_t stride = ((static_cast<size_t>(bm.bmWidth) * 24 + 31) / 32) * 4;
    dib->assign(40 + stride * bm.bmHeight, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    int got = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), dib->data() + 40, &info,
                        DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (got <= 0)
        return false;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(stride * bm.bmHeight);
    info.bmiHeader.biXPelsPerMeter = 2835;
    info.bmiHeader.biYPelsPerMeter = 2835;
    std::memcpy(dib->data(), &info.bmiHeader, 40);
    return true;
}

bool EncodePng(int width, int height, const BYTE* rgb, std::vector<BYTE>* png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb, 0, nullptr))
        return false;
    png->resize(size);
    if (!png_image_write_to_memory(&image, png->data(), &size, 0, rgb, 0, nullptr))
    {
        png->clear();
        return false;
    }
    png->resize(size);
    return true;
}

namespace
{

// No chunk but the image data is larger than this in a picture worth pasting.
constexpr size_t MAX_PNG_CHUNK = 16u << 20;

DWORD Be32(const BYTE* p)
{
    return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) |
           (static_cast<DWORD>(p[2]) << 8) | static_cast<DWORD>(p[3]);
}

// libpng reads every chunk but the image data whole into memory, and its simplified reader
// gives no way to limit that: the chunks are walked first, and a file with one longer than the
// limit or than the bytes left, or with too little image data for its size, is not handed on.
bool PngChunksFit(const BYTE* data, size_t size)
{
    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 + 25 || std::memcmp(data, signature, 8) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
    int depth = data[24], type = data[25];
    if (type > 6 || channels[type] == 0 || depth == 0 || depth > 16)
        return false;
    unsigned long long raw = static_cast<unsigned long long>(Be32(data + 16)) * Be32(data + 20) *
                             channels[type] * depth / 8;
    unsigned long long imageData = 0;
    for (size_t at = 8; size - at >= 12;)
    {
        size_t length = Be32(data + at);
        bool idat = std::memcmp(data + at + 4, "IDAT", 4) == 0;
        if (length > size - at - 12 || (!idat && length > MAX_PNG_CHUNK))
            return false;
        if (idat)
            imageData += length;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            break;
        at += 12 + length;
    }
    // Deflate packs at most about 1,032 to 1.
    return imageData > 0 && raw / 1100 <= imageData;
}

} // namespace

bool DecodePng(const BYTE* data, size_t size, int* width, int* height, std::vector<BYTE>* rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!data || !PngChunksFit(data, size) || !png_image_begin_read_from_memory(&image, data, size))
        return false;
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE ||
        image.height > MAX_SIDE || static_cast<long long>(image.width) * image.height > MAX_PIXELS)
    {
        png_image_free(&image);
        return false;
    }
    // Transparent pixels are laid on white, as a picture pasted into a document would show.
    image.format = PNG_FORMAT_RGB;
    png_color background{255, 255, 255};
    rgb->assign(static_cast<size_t>(image.width) * image.height * 3, 0);
    if (!png_image_finish_read(&image, &background, rgb->data(), 0, nullptr))
    {
        png_image_free(&image);
        rgb->clear();
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}

std::vector<BYTE> BmpFileFromPackedDib(const std::vector<BYTE>& dib)
{
    CDibLayout l;
    if (!ParsePackedDib(dib.data(), dib.size(), &l))
        return {};
    std::vector<BYTE> file(14 + dib.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<DWORD>(file.size()));
    Put32(file, 10, static_cast<DWORD>(14 + l.m_bitsOffset));
    std::memcpy(file.data() + 14, dib.data(), dib.size());
    return file;
}

bool PackedDibFromBmpFile(const BYTE* bmp, size_t size, std::vector<BYTE>* dib)
{
    if (!bmp || size < 14 + 40 || bmp[0] != 'B' || bmp[1] != 'M')
        return false;
    DWORD bitsAt = Le32(bmp + 10);
    const BYTE* info = bmp + 14;
    size_t infoRoom = size - 14;
    DWORD headerSize = Le32(info);
    if (headerSize < 40 || headerSize > infoRoom)
        return false;
    CDibLayout l;
    if (bitsAt < 14 || bitsAt > size)
        return false;
    size_t tableEnd = 0;
    {
        // Parse with the bits placed right after the table, then move them there.
        std::vector<BYTE> head(info, info + std::min<size_t>(infoRoom, bitsAt - 14));
        DWORD bitCount = Le16(info + 14);
        size_t stride = ((static_cast<size_t>(Le32(info + 4)) * bitCount + 31) / 32) * 4;
        int32_t h = static_cast<int32_t>(Le32(info + 8));
        long long rows = h < 0 ? -static_cast<long long>(h) : h;
        if (stride == 0 || rows <= 0 || rows > MAX_SIDE || stride > (1u << 20))
            return false;
        size_t bitsSize = stride * static_cast<size_t>(rows);
        if (size - bitsAt < bitsSize)
            return false;
        head.insert(head.end(), bmp + bitsAt, bmp + bitsAt + bitsSize);
        if (!ParsePackedDib(head.data(), head.size(), &l))
            return false;
        tableEnd = l.m_bitsOffset;
        if (tableEnd > bitsAt - 14)
            return false;
        dib->assign(info, info + tableEnd);
        dib->insert(dib->end(), bmp + bitsAt, bmp + bitsAt + bitsSize);
    }
    return ParsePackedDib(dib->data(), dib->size(), &l);
}

} // namespace w32
