// PCX: monochrome, 16 colours in four planes or packed, 256 colours with the closing palette,
// and 24-bit in three planes (a fourth plane of coverage is skipped), run-length coded.

#include "platform/lead/picture.h"

#include <cstring>

namespace lead
{

namespace
{

const size_t HEADER = 128;
const size_t CLOSING_PALETTE = 769;

// The run-length stream; runs may cross from one scan line into the next.
class RunReader
{
public:
    RunReader(const uint8_t* p, const uint8_t* end) : m_p(p), m_end(end) {}
    bool Next(uint8_t* out)
    {
        while (m_count == 0)
        {
            if (m_p >= m_end)
                return false;
            uint8_t b = *m_p++;
            if ((b & 0xC0) == 0xC0)
            {
                if (m_p >= m_end)
                    return false;
                m_count = b & 0x3F; // a run of none is skipped
                m_value = *m_p++;
            }
            else
            {
                m_value = b;
                m_count = 1;
            }
        }
        --m_count;
        *out = m_value;
        return true;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
    int m_count = 0;
    uint8_t m_value = 0;
};

} // namespace

int ReadPcx(Bytes file, Info* info, Image* image)
{
    const uint8_t* p = file.data;
    if (file.size < HEADER || p[0] != 0x0A || p[2] != 1)
        return LEAD_ERROR_BAD_DATA;
    int bits = p[3], planes = p[65], bytesPerLine = Le16(p + 66);
    int xMin = Le16(p + 4), yMin = Le16(p + 6), xMax = Le16(p + 8), yMax = Le16(p + 10);
    if (xMax < xMin || yMax < yMin)
        return LEAD_ERROR_BAD_DATA;
    int width = xMax - xMin + 1, height = yMax - yMin + 1;
    bool supported = (bits == 1 && (planes == 1 || planes == 4)) || (bits == 4 && planes == 1) ||
                     (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
    if (!supported)
        return LEAD_ERROR_BAD_DATA;
    int rc = CheckSize(width, height);
    if (rc != LEAD_SUCCESS)
        return rc;
    if (bytesPerLine < (static_cast<long long>(width) * bits + 7) / 8)
        return LEAD_ERROR_BAD_DATA;
    size_t end = file.size;
    bool closing = false;
    if (bits == 8 && planes == 1 && file.size >= HEADER + CLOSING_PALETTE &&
        p[file.size - CLOSING_PALETTE] == 0x0C)
    {
        closing = true;
        end = file.size - CLOSING_PALETTE;
    }
    size_t scan = static_cast<size_t>(planes) * bytesPerLine;
    // A two-byte run gives at most 63 bytes: the data bounds the picture before allocating.
    if ((end - HEADER) * 63 < scan * height)
        return LEAD_ERROR_BAD_DATA;
    info->format = LEAD_FORMAT_PCX;
    info->width = width;
    info->height = height;
    info->bitsPerPixel = bits * planes;
    if (!image)
        return LEAD_SUCCESS;

    bool indexed = planes == 1 || bits == 1;
    Image result;
    rc = Allocate(&result, width, height, indexed);
    if (rc != LEAD_SUCCESS)
        return rc;
    if (bits == 8 && planes == 1)
    {
        for (int i = 0; i < 256; ++i)
        {
            if (closing)
            {
                const uint8_t* e = p + file.size - 768 + 3 * i;
                result.palette.push_back(Color{e[2], e[1], e[0]});
            }
            else
                result.palette.push_back(Color{static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                               static_cast<uint8_t>(i)});
        }
    }
    else if (bits == 1 && planes == 1)
        result.palette = {Color{0, 0, 0}, Color{255, 255, 255}};
    else if (indexed)
    {
        for (int i = 0; i < 16; ++i)
            result.palette.push_back(Color{p[16 + 3 * i + 2], p[16 + 3 * i + 1], p[16 + 3 * i]});
    }
    std::vector<uint8_t> line(scan);
    RunReader runs(p + HEADER, p + end);
    for (int y = 0; y < height; ++y)
    {
        for (size_t i = 0; i < scan; ++i)
        {
            if (!runs.Next(&line[i]))
                return LEAD_ERROR_BAD_DATA;
        }
        uint8_t* d = result.Row(y);
        for (int x = 0; x < width; ++x)
        {
            if (bits == 8 && planes == 1)
                d[x] = line[x];
            else if (bits == 8)
            {
                d[3 * x] = line[2 * static_cast<size_t>(bytesPerLine) + x];
                d[3 * x + 1] = line[static_cast<size_t>(bytesPerLine) + x];
                d[3 * x + 2] = line[x];
            }
            else if (bits == 4)
                d[x] = (x & 1) ? (line[x >> 1] & 0x0F) : (line[x >> 1] >> 4);
            else
            {
                uint8_t index = 0;
                for (int plane = 0; plane < planes; ++plane)
                    index |= ((line[static_cast<size_t>(plane) * bytesPerLine + (x >> 3)] >>
                               (7 - (x & 7))) & 1) << plane;
                d[x] = index;
            }
        }
    }
    *image = std::move(result);
    return LEAD_SUCCESS;
}

} // namespace lead
