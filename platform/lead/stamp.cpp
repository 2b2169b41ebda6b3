// The stamp record (FORMAT-stamp.md): a small thumbnail that rides inside a picture file.

#include "platform/lead/picture.h"

#include <cstring>

namespace lead
{

namespace
{

const char SIGNATURE[6] = {'S', 'T', 'A', 'M', 'P', '\0'};
const int MAX_STAMP_SIDE = 128;
const size_t HEADER_BYTES = 14;

} // namespace

std::vector<uint8_t> EncodeStamp(const Image& thumbnail)
{
    std::vector<uint8_t> out;
    if (thumbnail.width <= 0 || thumbnail.height <= 0 || thumbnail.width > MAX_STAMP_SIDE ||
        thumbnail.height > MAX_STAMP_SIDE ||
        (thumbnail.indexed && (thumbnail.palette.empty() || thumbnail.palette.size() > 256)))
        return out;
    out.insert(out.end(), SIGNATURE, SIGNATURE + sizeof(SIGNATURE));
    out.push_back(1);
    out.push_back(thumbnail.indexed ? 8 : 24);
    PutLe16(out, static_cast<unsigned>(thumbnail.width));
    PutLe16(out, static_cast<unsigned>(thumbnail.height));
    PutLe16(out, thumbnail.indexed ? static_cast<unsigned>(thumbnail.palette.size()) : 0);
    if (thumbnail.indexed)
    {
        for (const Color& c : thumbnail.palette)
        {
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
    }
    out.insert(out.end(), thumbnail.pixels.begin(), thumbnail.pixels.end());
    return out;
}

bool DecodeStamp(Bytes record, Image* thumbnail)
{
    const uint8_t* p = record.data;
    if (!p || record.size < HEADER_BYTES || std::memcmp(p, SIGNATURE, sizeof(SIGNATURE)) != 0 ||
        p[6] != 1 || (p[7] != 8 && p[7] != 24))
        return false;
    bool indexed = p[7] == 8;
    int width = Le16(p + 8), height = Le16(p + 10), count = Le16(p + 12);
    if (width < 1 || height < 1 || width > MAX_STAMP_SIDE || height > MAX_STAMP_SIDE)
        return false;
    if (indexed ? (count < 1 || count > 256) : count != 0)
        return false;
    size_t pixelBytes = static_cast<size_t>(width) * height * (indexed ? 1 : 3);
    if (record.size != HEADER_BYTES + 3 * static_cast<size_t>(count) + pixelBytes)
        return false;
    Image image;
    if (Allocate(&image, width, height, indexed) != LEAD_SUCCESS)
        return false;
    const uint8_t* q = p + HEADER_BYTES;
    for (int i = 0; i < count; ++i, q += 3)
        image.palette.push_back(Color{q[0], q[1], q[2]});
    std::memcpy(image.pixels.data(), q, pixelBytes);
    if (indexed)
    {
        for (uint8_t index : image.pixels)
        {
            if (index >= count)
                return false;
        }
    }
    *thumbnail = std::move(image);
    return true;
}

} // namespace lead
