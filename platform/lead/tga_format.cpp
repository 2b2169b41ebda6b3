// Targa: colour-mapped, true-colour and grey pictures, uncompressed or run-length, from either
// origin.

#include "platform/lead/picture.h"

#include <algorithm>
#include <cstring>

namespace lead
{

namespace
{

const size_t HEADER = 18;

Color Entry(const uint8_t* p, int bits)
{
    if (bits == 15 || bits == 16)
    {
        unsigned v = Le16(p);
        auto five = [](unsigned x) { return static_cast<uint8_t>((x << 3) | (x >> 2)); };
        return Color{five(v & 31), five((v >> 5) & 31), five((v >> 10) & 31)};
    }
    return Color{p[0], p[1], p[2]};
}

} // namespace

int ReadTga(Bytes file, Info* info, Image* image)
{
    const uint8_t* p = file.data;
    if (file.size < HEADER)
        return LEAD_ERROR_BAD_DATA;
    int idLength = p[0], mapType = p[1], type = p[2];
    int mapFirst = Le16(p + 3), mapLength = Le16(p + 5), mapBits = p[7];
    int width = Le16(p + 12), height = Le16(p + 14), depth = p[16], descriptor = p[17];
    bool mapped = type == 1 || type == 9, grey = type == 3 || type == 11;
    bool rle = type >= 9;
    if (!(type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11))
        return LEAD_ERROR_BAD_DATA;
    if (mapType > 1 || (mapped && mapType != 1))
        return LEAD_ERROR_BAD_DATA;
    if (mapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
        return LEAD_ERROR_BAD_DATA;
    if ((mapped || grey) ? depth != 8
                         : (depth != 15 && depth != 16 && depth != 24 && depth != 32))
        return LEAD_ERROR_BAD_DATA;
    if (descriptor & 0xC0)
        return LEAD_ERROR_BAD_DATA; // interleaved rows
    int rc = CheckSize(width, height);
    if (rc != LEAD_SUCCESS)
        return rc;
    size_t mapBytes = mapType == 1 ? static_cast<size_t>(mapLength) * ((mapBits + 7) / 8) : 0;
    size_t dataOffset = HEADER + idLength + mapBytes;
    if (dataOffset > file.size)
        return LEAD_ERROR_BAD_DATA;
    size_t bytesPer = (depth + 7) / 8;
    size_t count = static_cast<size_t>(width) * height;
    size_t available = file.size - dataOffset;
    // A run packet gives at most 128 pixels, so the data bounds the size before allocating.
    if (rle ? available * 128 < count : available < count * bytesPer)
        return LEAD_ERROR_BAD_DATA;
    info->format = LEAD_FORMAT_TGA;
    info->width = width;
    info->height = height;
    info->bitsPerPixel = depth == 15 ? 16 : depth;
    if (!image)
        return LEAD_SUCCESS;

    Image result;
    rc = Allocate(&result, width, height, mapped || grey);
    if (rc != LEAD_SUCCESS)
        return rc;
    if (mapped)
    {
        result.palette.assign(static_cast<size_t>(std::min(256, mapFirst + mapLength)), Color{});
        size_t entryBytes = (mapBits + 7) / 8;
        for (int i = 0; i < mapLength; ++i)
        {
            int index = mapFirst + i;
            if (index < 256)
                result.palette[index] =
                    Entry(p + HEADER + idLength + entryBytes * static_cast<size_t>(i), mapBits);
        }
    }
    else if (grey)
    {
        for (int i = 0; i < 256; ++i)
            result.palette.push_back(
                Color{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    }
    bool top = descriptor & 0x20, rightToLeft = descriptor & 0x10;
    auto store = [&](size_t k, const uint8_t* s) {
        int r = static_cast<int>(k / width), c = static_cast<int>(k % width);
        int y = top ? r : height - 1 - r;
        int x = rightToLeft ? width - 1 - c : c;
        uint8_t* d = result.Row(y) + static_cast<size_t>(x) * result.PixelBytes();
        if (result.indexed)
            *d = s[0];
        else
        {
            Color c2 = Entry(s, depth);
            d[0] = c2.b;
            d[1] = c2.g;
            d[2] = c2.r;
        }
    };
    const uint8_t* s = file.data + dataOffset;
    const uint8_t* end = file.data + file.size;
    size_t k = 0;
    if (!rle)
    {
        for (; k < count; ++k, s += bytesPer)
            store(k, s);
    }
    else
    {
        while (k < count)
        {
            if (s >= end)
                return LEAD_ERROR_BAD_DATA;
            int header = *s++;
            size_t n = static_cast<size_t>(header & 0x7F) + 1;
            bool run = header & 0x80;
            size_t need = run ? bytesPer : bytesPer * n;
            if (static_cast<size_t>(end - s) < need)
                return LEAD_ERROR_BAD_DATA;
            for (size_t i = 0; i < n && k < count; ++i, ++k)
                store(k, run ? s : s + i * bytesPer);
            s += need;
        }
    }
    CoverIndices(&result);
    *image = std::move(result);
    return LEAD_SUCCESS;
}

} // namespace lead
