#include "platform/win32/gdi/dib.h"

#include <cstring>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/gdi/gdi_objects.h"

namespace w32
{

namespace
{

bool MaskLayout(uint32_t mask, int* shift, int* bits)
{
    if (mask == 0)
        return false;
    int s = 0;
    while (!(mask & 1))
    {
        mask >>= 1;
        ++s;
    }
    int b = 0;
    while (mask & 1)
    {
        mask >>= 1;
        ++b;
    }
    // Masks must be one run of bits.
    if (mask != 0)
        return false;
    *shift = s;
    *bits = b;
    return true;
}

// A channel of `bits` bits widened to 8.
inline uint32_t Widen(uint32_t v, int bits)
{
    if (bits >= 8)
        return v >> (bits - 8);
    uint32_t r = 0;
    int have = 0;
    while (have < 8)
    {
        r = (r << bits) | v;
        have += bits;
    }
    return r >> (have - 8);
}

inline uint32_t FromMasks(const DibFormat& f, uint32_t v)
{
    uint32_t r = Widen((v & f.masks[0]) >> f.shifts[0], f.bits[0]);
    uint32_t g = Widen((v & f.masks[1]) >> f.shifts[1], f.bits[1]);
    uint32_t b = Widen((v & f.masks[2]) >> f.shifts[2], f.bits[2]);
    return (r << 16) | (g << 8) | b;
}

inline uint32_t ToMasks(const DibFormat& f, uint32_t pixel)
{
    uint32_t channel[3] = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i)
    {
        uint32_t c = f.bits[i] >= 8 ? channel[i] << (f.bits[i] - 8) : channel[i] >> (8 - f.bits[i]);
        v |= (c << f.shifts[i]) & f.masks[i];
    }
    return v;
}

} // namespace

bool ParseDibFormat(const BITMAPINFO* info, UINT usage, const PaletteObject* palette,
                    DibFormat* out)
{
    if (!info || !out || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Version 4 and 5 headers carry the same leading fields.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > MAX_DIB_HEADER_BYTES || h.biPlanes != 1)
        return false;
    if (h.biWidth <= 0 || h.biWidth > MAX_DIB_SIDE || h.biHeight == 0 ||
        h.biHeight < -MAX_DIB_SIDE || h.biHeight > MAX_DIB_SIDE)
        return false;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return false;
    // Masks follow a plain header or lie inside a longer one; a header between the two sizes
    // would have them reach past its end.
    if (h.biCompression == BI_BITFIELDS && h.biSize != sizeof(BITMAPINFOHEADER) &&
        h.biSize < sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD))
        return false;
    DibFormat& f = *out;
    f = DibFormat();
    f.width = h.biWidth;
    f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f.topDown = h.biHeight < 0;
    f.bitCount = bpp;
    f.compression = h.biCompression;
    f.stride = ((static_cast<size_t>(f.width) * bpp + 31) / 32) * 4;
    f.palIndices = usage == DIB_PAL_COLORS;

    const uint8_t* base = reinterpret_cast<const uint8_t*>(info);
    size_t tableOffset = h.biSize;
    if (h.biCompression == BI_BITFIELDS)
    {
        uint32_t masks[3];
        if (h.biSize == sizeof(BITMAPINFOHEADER))
        {
            std::memcpy(masks, base + h.biSize, sizeof(masks));
            tableOffset += sizeof(masks);
        }
        else
            std::memcpy(masks, base + sizeof(BITMAPINFOHEADER), sizeof(masks));
        for (int i = 0; i < 3; ++i)
        {
            if (!MaskLayout(masks[i], &f.shifts[i], &f.bits[i]))
                return false;
            f.masks[i] = masks[i];
        }
    }
    else if (bpp == 16)
    {
        const uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
        for (int i = 0; i < 3; ++i)
        {
            MaskLayout(masks[i], &f.shifts[i], &f.bits[i]);
            f.masks[i] = masks[i];
        }
    }

    DWORD used = h.biClrUsed;
    if (bpp <= 8)
    {
        DWORD most = 1u << bpp;
        if (used > most)
            return false;
        f.colorCount = used == 0 ? static_cast<int>(most) : static_cast<int>(used);
    }
    else
    {
        // An optional table for palette devices; only its size matters here.
        if (used > 256)
            return false;
        f.colorCount = 0;
        f.bitsOffset = tableOffset + used * (f.palIndices ? 2 : 4);
    }
    if (bpp <= 8)
    {
        if (f.palIndices)
        {
            if (!palette)
                palette = FindPalette(StockObject(DEFAULT_PALETTE));
            WORD index[256];
            std::memcpy(index, base + tableOffset, sizeof(WORD) * f.colorCount);
            for (int i = 0; i < f.colorCount; ++i)
                f.colors[i] = palette ? PixelFromColorref(palette->EntryColor(index[i])) : 0;
            f.bitsOffset = tableOffset + sizeof(WORD) * f.colorCount;
        }
        else
        {
            RGBQUAD quads[256];
            std::memcpy(quads, base + tableOffset, sizeof(RGBQUAD) * f.colorCount);
            for (int i = 0; i < f.colorCount; ++i)
                f.colors[i] = (static_cast<uint32_t>(quads[i].rgbRed) << 16) |
                              (static_cast<uint32_t>(quads[i].rgbGreen) << 8) | quads[i].rgbBlue;
            f.bitsOffset = tableOffset + sizeof(RGBQUAD) * f.colorCount;
        }
    }
    return true;
}

bool ParsePackedDib(const void* data, size_t size, DibFormat* out, const uint8_t** bits)
{
    if (!data || !out || !bits || size < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof(h));
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > MAX_DIB_HEADER_BYTES || h.biSize > size)
        return false;
    // The colour table must lie inside the data before the header is read any further.
    size_t tableEnd = h.biSize;
    if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER))
        tableEnd += 12;
    if (h.biBitCount <= 8)
    {
        if (h.biClrUsed > 256)
            return false;
        tableEnd += 4 * static_cast<size_t>(h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount));
    }
    else
    {
        if (h.biClrUsed > 256)
            return false;
        tableEnd += 4 * static_cast<size_t>(h.biClrUsed);
    }
    if (tableEnd > size)
        return false;
    if (!ParseDibFormat(static_cast<const BITMAPINFO*>(data), DIB_RGB_COLORS, nullptr, out))
        return false;
    if (out->bitsOffset > size || out->ImageBytes() > size - out->bitsOffset)
        return false;
    *bits = static_cast<const uint8_t*>(data) + out->bitsOffset;
    return true;
}

void ConvertDibRow(const DibFormat& f, const uint8_t* row, int x0, int count, uint32_t* out)
{
    switch (f.bitCount)
    {
    case 1:
        for (int i = 0; i < count; ++i)
        {
            int x = x0 + i;
            out[i] = f.colors[(row[x >> 3] >> (7 - (x & 7))) & 1];
        }
        break;
    case 4:
        for (int i = 0; i < count; ++i)
        {
            int x = x0 + i;
            uint8_t b = row[x >> 1];
            out[i] = f.colors[(x & 1) ? (b & 0x0F) : (b >> 4)];
        }
        break;
    case 8:
        for (int i = 0; i < count; ++i)
            out[i] = f.colors[row[x0 + i]];
        break;
    case 16:
    {
        const uint8_t* p = row + static_cast<size_t>(x0) * 2;
        for (int i = 0; i < count; ++i, p += 2)
            out[i] = FromMasks(f, static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8));
        break;
    }
    case 24:
    {
        const uint8_t* p = row + static_cast<size_t>(x0) * 3;
        for (int i = 0; i < count; ++i, p += 3)
            out[i] =
                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        break;
    }
    case 32:
    {
        const uint8_t* p = row + static_cast<size_t>(x0) * 4;
        if (f.compression == BI_RGB)
            for (int i = 0; i < count; ++i, p += 4)
                out[i] =
                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        else
            for (int i = 0; i < count; ++i, p += 4)
            {
                uint32_t v;
                std::memcpy(&v, p, 4);
                out[i] = FromMasks(f, v);
            }
        break;
    }
    default:
        break;
    }
}

uint8_t DibRowPacker::Index(uint32_t pixel)
{
    auto it = m_cache.find(pixel);
    if (it != m_cache.end())
        return it->second;
    int best = 0;
    long bestDistance = -1;
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    for (int i = 0; i < m_format.colorCount; ++i)
    {
        uint32_t c = m_format.colors[i];
        int dr = static_cast<int>((c >> 16) & 0xFF) - r;
        int dg = static_cast<int>((c >> 8) & 0xFF) - g;
        int db = static_cast<int>(c & 0xFF) - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    uint8_t index = static_cast<uint8_t>(best);
    if (m_cache.size() < 65536)
        m_cache.emplace(pixel, index);
    return index;
}

void DibRowPacker::Pack(const uint32_t* pixels, int count, uint8_t* row)
{
    const DibFormat& f = m_format;
    switch (f.bitCount)
    {
    case 1:
        std::memset(row, 0, (static_cast<size_t>(count) + 7) / 8);
        for (int x = 0; x < count; ++x)
            if (Index(pixels[x] & 0xFFFFFF) & 1)
                row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        break;
    case 4:
        std::memset(row, 0, (static_cast<size_t>(count) + 1) / 2);
        for (int x = 0; x < count; ++x)
            row[x >> 1] |=
                static_cast<uint8_t>((Index(pixels[x] & 0xFFFFFF) & 0x0F) << ((x & 1) ? 0 : 4));
        break;
    case 8:
        for (int x = 0; x < count; ++x)
            row[x] = Index(pixels[x] & 0xFFFFFF);
        break;
    case 16:
        for (int x = 0; x < count; ++x)
        {
            uint32_t v = ToMasks(f, pixels[x]);
            row[2 * x] = static_cast<uint8_t>(v);
            row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        }
        break;
    case 24:
        for (int x = 0; x < count; ++x)
        {
            uint32_t p = pixels[x];
            row[3 * x] = static_cast<uint8_t>(p);
            row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
        }
        break;
    case 32:
        for (int x = 0; x < count; ++x)
        {
            uint32_t v = f.compression == BI_RGB ? (pixels[x] & 0xFFFFFF) : ToMasks(f, pixels[x]);
            std::memcpy(row + 4 * static_cast<size_t>(x), &v, 4);
        }
        break;
    default:
        break;
    }
}

} // namespace w32
