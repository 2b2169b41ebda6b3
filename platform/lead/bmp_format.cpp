// Windows and OS/2 bitmaps: 1, 4, 8, 16, 24 and 32 bits, run-length 4 and 8, bit fields, rows
// bottom up or top down. The writer makes 8- and 24-bit files with the stamp trailer.

#include "platform/lead/picture.h"

#include <algorithm>
#include <cstring>

namespace lead
{

namespace
{

const size_t FILE_HEADER = 14;
const char TRAILER[8] = {'B', 'M', 'P', 'S', 'T', 'A', 'M', 'P'};

struct Mask
{
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    int bits = 0;
};

bool MakeMask(uint32_t mask, Mask* out)
{
    if (!mask)
        return false;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    uint32_t value = mask >> shift;
    if (value & (value + 1))
        return false; // not one contiguous run of bits
    out->mask = mask;
    out->shift = shift;
    out->max = value;
    out->bits = 0;
    while (out->bits < 32 && ((value >> out->bits) & 1))
        ++out->bits;
    return true;
}

// Narrow fields widen by repeating their bits, so 5-bit 31 is 255 and 5-bit 16 is 132.
uint8_t Extract(const Mask& m, uint32_t pixel)
{
    uint32_t v = (pixel & m.mask) >> m.shift;
    int bits = m.bits;
    if (bits >= 8)
        return static_cast<uint8_t>(v >> (bits - 8));
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8)
    {
        out = (out << bits) | v;
        filled += bits;
    }
    return static_cast<uint8_t>(out >> (filled - 8));
}

struct Header
{
    long long width = 0;
    long long height = 0; // positive
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = 0;
    size_t paletteOffset = 0;
    int paletteCount = 0;
    size_t paletteEntry = 4;
    uint32_t masks[3] = {0, 0, 0};
    bool hasMasks = false;
    size_t bitsOffset = 0;
};

int ParseHeader(Bytes file, Header* h)
{
    const uint8_t* p = file.data;
    if (file.size < FILE_HEADER + 12 || p[0] != 'B' || p[1] != 'M')
        return LEAD_ERROR_BAD_DATA;
    h->bitsOffset = Le32(p + 10);
    uint32_t headerSize = Le32(p + 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
        headerSize != 108 && headerSize != 124)
        return LEAD_ERROR_BAD_DATA;
    if (file.size < FILE_HEADER + headerSize)
        return LEAD_ERROR_BAD_DATA;
    const uint8_t* q = p + FILE_HEADER;
    if (headerSize == 12)
    {
        h->width = Le16(q + 4);
        h->height = Le16(q + 6);
        if (Le16(q + 8) != 1)
            return LEAD_ERROR_BAD_DATA;
        h->bitCount = Le16(q + 10);
        h->paletteEntry = 3;
        if (h->bitCount != 1 && h->bitCount != 4 && h->bitCount != 8 && h->bitCount != 24)
            return LEAD_ERROR_BAD_DATA;
    }
    else
    {
        h->width = static_cast<int32_t>(Le32(q + 4));
        long long height = static_cast<int32_t>(Le32(q + 8));
        h->topDown = height < 0;
        h->height = height < 0 ? -height : height;
        if (Le16(q + 12) != 1)
            return LEAD_ERROR_BAD_DATA;
        h->bitCount = Le16(q + 14);
        h->compression = Le32(q + 16);
        uint32_t used = Le32(q + 32);
        if (h->bitCount <= 8)
            h->paletteCount = static_cast<int>(used == 0 || used > (1u << h->bitCount)
                                                   ? (1u << h->bitCount)
                                                   : used);
        if (h->compression == BI_BITFIELDS)
        {
            size_t at = FILE_HEADER + 40;
            if (file.size < at + 12)
                return LEAD_ERROR_BAD_DATA;
            for (int i = 0; i < 3; ++i)
                h->masks[i] = Le32(p + at + 4 * i);
            h->hasMasks = true;
        }
    }
    if (h->bitCount != 1 && h->bitCount != 4 && h->bitCount != 8 && h->bitCount != 16 &&
        h->bitCount != 24 && h->bitCount != 32)
        return LEAD_ERROR_BAD_DATA;
    if (h->bitCount <= 8 && headerSize == 12)
    {
        // The old header has no count: the table runs up to the pixels, at most a full one.
        size_t room = h->bitsOffset > FILE_HEADER + 12 ? (h->bitsOffset - FILE_HEADER - 12) / 3 : 0;
        h->paletteCount = static_cast<int>(std::min<size_t>(room, static_cast<size_t>(1) << h->bitCount));
    }
    switch (h->compression)
    {
    case BI_RGB:
        break;
    case BI_RLE8:
        if (h->bitCount != 8 || h->topDown)
            return LEAD_ERROR_BAD_DATA;
        break;
    case BI_RLE4:
        if (h->bitCount != 4 || h->topDown)
            return LEAD_ERROR_BAD_DATA;
        break;
    case BI_BITFIELDS:
        if (h->bitCount != 16 && h->bitCount != 32)
            return LEAD_ERROR_BAD_DATA;
        break;
    default:
        return LEAD_ERROR_FILE_FORMAT; // embedded JPEG or PNG, or a compression we do not know
    }
    int rc = CheckSize(h->width, h->height);
    if (rc != LEAD_SUCCESS)
        return rc;
    h->paletteOffset = FILE_HEADER + headerSize + (h->hasMasks && headerSize == 40 ? 12 : 0);
    if (h->paletteOffset + h->paletteEntry * h->paletteCount > file.size)
        return LEAD_ERROR_BAD_DATA;
    if (h->bitsOffset < FILE_HEADER + headerSize || h->bitsOffset > file.size)
        return LEAD_ERROR_BAD_DATA;
    return LEAD_SUCCESS;
}

// Run-length data, rows from the bottom; pixels a run puts past a row's end are dropped.
int DecodeRle(Bytes file, const Header& h, Image* image)
{
    const uint8_t* p = file.data + h.bitsOffset;
    const uint8_t* end = file.data + file.size;
    bool four = h.compression == BI_RLE4;
    long long x = 0, y = 0;
    auto put = [&](uint8_t index) {
        if (x < h.width && y < h.height)
            image->Row(static_cast<int>(h.height - 1 - y))[x] = index;
        ++x;
    };
    while (y < h.height)
    {
        if (end - p < 2)
            return p == end ? LEAD_SUCCESS : LEAD_ERROR_BAD_DATA;
        int count = p[0], value = p[1];
        p += 2;
        if (count > 0)
        {
            for (int i = 0; i < count && x < h.width; ++i)
                put(four ? static_cast<uint8_t>((i & 1) ? (value & 0x0F) : (value >> 4))
                         : static_cast<uint8_t>(value));
            continue;
        }
        if (value == 0)
        {
            x = 0;
            ++y;
        }
        else if (value == 1)
            break;
        else if (value == 2)
        {
            if (end - p < 2)
                return LEAD_ERROR_BAD_DATA;
            x += p[0];
            y += p[1];
            p += 2;
        }
        else
        {
            size_t bytes = four ? (static_cast<size_t>(value) + 1) / 2 : static_cast<size_t>(value);
            size_t padded = (bytes + 1) & ~static_cast<size_t>(1);
            if (static_cast<size_t>(end - p) < bytes)
                return LEAD_ERROR_BAD_DATA;
            for (int i = 0; i < value; ++i)
                put(four ? static_cast<uint8_t>((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4))
                         : p[i]);
            p += std::min(padded, static_cast<size_t>(end - p));
        }
    }
    return LEAD_SUCCESS;
}

} // namespace

int ReadBmp(Bytes file, Info* info, Image* image)
{
    Header h;
    int rc = ParseHeader(file, &h);
    if (rc != LEAD_SUCCESS)
        return rc;
    Mask masks[3];
    if (h.bitCount == 16 || h.bitCount == 32)
    {
        uint32_t defaults16[3] = {0x7C00, 0x03E0, 0x001F};
        uint32_t defaults32[3] = {0xFF0000, 0xFF00, 0xFF};
        for (int i = 0; i < 3; ++i)
        {
            uint32_t m = h.hasMasks ? h.masks[i] : (h.bitCount == 16 ? defaults16[i] : defaults32[i]);
            if (h.bitCount == 16 && m > 0xFFFF)
                return LEAD_ERROR_BAD_DATA;
            if (!MakeMask(m, &masks[i]))
                return LEAD_ERROR_BAD_DATA;
        }
    }
    size_t stride = ((static_cast<size_t>(h.width) * h.bitCount + 31) / 32) * 4;
    size_t rowBytes = (static_cast<size_t>(h.width) * h.bitCount + 7) / 8;
    if (h.compression == BI_RGB || h.compression == BI_BITFIELDS)
    {
        size_t available = file.size - h.bitsOffset;
        if (stride * (h.height - 1) + rowBytes > available)
            return LEAD_ERROR_BAD_DATA;
    }
    info->format = LEAD_FORMAT_BMP;
    info->width = static_cast<int>(h.width);
    info->height = static_cast<int>(h.height);
    info->bitsPerPixel = h.bitCount;
    if (!image)
        return LEAD_SUCCESS;

    bool indexed = h.bitCount <= 8;
    Image result;
    rc = Allocate(&result, static_cast<int>(h.width), static_cast<int>(h.height), indexed);
    if (rc != LEAD_SUCCESS)
        return rc;
    if (indexed)
    {
        const uint8_t* e = file.data + h.paletteOffset;
        for (int i = 0; i < h.paletteCount; ++i, e += h.paletteEntry)
            result.palette.push_back(Color{e[0], e[1], e[2]});
    }
    if (h.compression == BI_RLE4 || h.compression == BI_RLE8)
    {
        rc = DecodeRle(file, h, &result);
        if (rc != LEAD_SUCCESS)
            return rc;
        CoverIndices(&result); // indices beyond a short colour table show black
        *image = std::move(result);
        return LEAD_SUCCESS;
    }
    for (long long row = 0; row < h.height; ++row)
    {
        const uint8_t* s = file.data + h.bitsOffset + stride * row;
        int y = static_cast<int>(h.topDown ? row : h.height - 1 - row);
        uint8_t* d = result.Row(y);
        for (long long x = 0; x < h.width; ++x)
        {
            switch (h.bitCount)
            {
            case 1:
                d[x] = (s[x >> 3] >> (7 - (x & 7))) & 1;
                break;
            case 4:
                d[x] = (x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4);
                break;
            case 8:
                d[x] = s[x];
                break;
            case 24:
                std::memcpy(d + 3 * x, s + 3 * x, 3);
                break;
            default:
            {
                uint32_t v = h.bitCount == 16 ? Le16(s + 2 * x) : Le32(s + 4 * x);
                d[3 * x] = Extract(masks[2], v);
                d[3 * x + 1] = Extract(masks[1], v);
                d[3 * x + 2] = Extract(masks[0], v);
            }
            }
        }
    }
    CoverIndices(&result);
    *image = std::move(result);
    return LEAD_SUCCESS;
}

Bytes FindBmpStamp(Bytes file)
{
    if (file.size < FILE_HEADER + 12 ||
        std::memcmp(file.data + file.size - sizeof(TRAILER), TRAILER, sizeof(TRAILER)) != 0)
        return {};
    uint32_t length = Le32(file.data + file.size - sizeof(TRAILER) - 4);
    if (length > file.size - sizeof(TRAILER) - 4 - FILE_HEADER)
        return {};
    return Bytes{file.data + file.size - sizeof(TRAILER) - 4 - length, length};
}

int WriteBmp(const Image& image, const std::vector<uint8_t>& stamp, std::vector<uint8_t>* out)
{
    if (CheckSize(image.width, image.height) != LEAD_SUCCESS ||
        (image.indexed && image.palette.size() > 256))
        return LEAD_ERROR_INV_PARAMETER;
    int bits = image.indexed ? 8 : 24;
    size_t stride = ((static_cast<size_t>(image.width) * bits + 31) / 32) * 4;
    size_t colors = image.indexed ? image.palette.size() : 0;
    size_t offset = FILE_HEADER + 40 + 4 * colors;
    size_t imageBytes = stride * image.height;
    size_t total = offset + imageBytes + (stamp.empty() ? 0 : stamp.size() + 4 + sizeof(TRAILER));
    if (total > 0xFFFFFFFFu)
        return LEAD_ERROR_IMAGE_SIZE;
    std::vector<uint8_t> b;
    b.reserve(total);
    b.push_back('B');
    b.push_back('M');
    PutLe32(b, static_cast<uint32_t>(total));
    PutLe32(b, 0);
    PutLe32(b, static_cast<uint32_t>(offset));
    PutLe32(b, 40);
    PutLe32(b, static_cast<uint32_t>(image.width));
    PutLe32(b, static_cast<uint32_t>(image.height));
    PutLe16(b, 1);
    PutLe16(b, static_cast<unsigned>(bits));
    PutLe32(b, BI_RGB);
    PutLe32(b, static_cast<uint32_t>(imageBytes));
    PutLe32(b, 2835); // 72 dots an inch
    PutLe32(b, 2835);
    PutLe32(b, static_cast<uint32_t>(colors));
    PutLe32(b, 0);
    for (size_t i = 0; i < colors; ++i)
    {
        b.push_back(image.palette[i].b);
        b.push_back(image.palette[i].g);
        b.push_back(image.palette[i].r);
        b.push_back(0);
    }
    size_t rowBytes = static_cast<size_t>(image.width) * image.PixelBytes();
    for (int y = image.height - 1; y >= 0; --y)
    {
        const uint8_t* row = image.Row(y);
        b.insert(b.end(), row, row + rowBytes);
        b.insert(b.end(), stride - rowBytes, 0);
    }
    if (!stamp.empty())
    {
        b.insert(b.end(), stamp.begin(), stamp.end());
        PutLe32(b, static_cast<uint32_t>(stamp.size()));
        b.insert(b.end(), TRAILER, TRAILER + sizeof(TRAILER));
    }
    *out = std::move(b);
    return LEAD_SUCCESS;
}

} // namespace lead
