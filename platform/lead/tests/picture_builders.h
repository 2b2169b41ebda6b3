// Test pictures and the files of each format written byte by byte, independently of the
// library's readers, so that a round trip compares two separate codings of the format.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/lead/picture.h"

namespace leadtest
{

using lead::Color;
using lead::Image;

// A picture with `colors` distinct colours (up to 1,024) in a pattern that differs on every row and column.
// Colour components are multiples of 8 plus their top bits, so 5-bit channels keep them exactly.
inline Image Pattern(int width, int height, int colors, bool indexed)
{
    Image image;
    image.width = width;
    image.height = height;
    image.indexed = indexed;
    std::vector<Color> palette;
    for (int i = 0; i < colors; ++i)
    {
        auto five = [](int v) {
            v &= 31;
            return static_cast<uint8_t>((v << 3) | (v >> 2));
        };
        palette.push_back(Color{five(i), five((i >> 5) + i * 3), five(i * 5 + 17 + (i >> 5))});
    }
    if (indexed)
        image.palette = palette;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            int index = (x * 3 + y * 5 + x * y) % colors;
            if (indexed)
                image.pixels.push_back(static_cast<uint8_t>(index));
            else
            {
                image.pixels.push_back(palette[index].b);
                image.pixels.push_back(palette[index].g);
                image.pixels.push_back(palette[index].r);
            }
        }
    return image;
}

inline void ExpectSamePixels(const Image& expected, const Image& actual, int tolerance = 0)
{
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    int worst = 0, wx = 0, wy = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
        {
            Color a = expected.At(x, y), b = actual.At(x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d > worst)
            {
                worst = d;
                wx = x;
                wy = y;
            }
        }
    EXPECT_LE(worst, tolerance) << "at " << wx << "," << wy;
}

inline void Put16(std::vector<uint8_t>& b, unsigned v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Set16(std::vector<uint8_t>& b, size_t at, unsigned v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline unsigned To555(Color c) { return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3); }

struct BmpOptions
{
    int bits = 24;          // 1, 4, 8 (palette pictures), 16, 24, 32
    int headerSize = 40;    // 12, 40 or 124
    bool topDown = false;
    bool rle = false;       // RLE8 at 8 bits, RLE4 at 4 bits
    bool bitfields = false; // 16 bits as 5-6-5, 32 bits as explicit masks
};

inline std::vector<uint8_t> RleRow(const Image& image, int y, bool four)
{
    std::vector<uint8_t> out;
    const uint8_t* row = image.Row(y);
    int x = 0;
    while (x < image.width)
    {
        int n = 1;
        while (x + n < image.width && n < 255 && row[x + n] == row[x])
            ++n;
        if (n == 1 && !four && x + 3 <= image.width)
        {
            // Absolute mode for three literal pixels, padded to a word.
            out.insert(out.end(), {0, 3, row[x], row[x + 1], row[x + 2], 0});
            x += 3;
            continue;
        }
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(four ? static_cast<uint8_t>((row[x] << 4) | row[x]) : row[x]);
        x += n;
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

inline std::vector<uint8_t> BuildBmp(const Image& image, const BmpOptions& o)
{
    std::vector<uint8_t> b = {'B', 'M'};
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    bool indexed = o.bits <= 8;
    int colors = indexed ? static_cast<int>(image.palette.size()) : 0;
    Put32(b, static_cast<uint32_t>(o.headerSize));
    int height = o.topDown ? -image.height : image.height;
    uint32_t compression = o.rle ? (o.bits == 8 ? 1 : 2) : (o.bitfields ? 3 : 0);
    if (o.headerSize == 12)
    {
        Put16(b, static_cast<unsigned>(image.width));
        Put16(b, static_cast<unsigned>(image.height));
        Put16(b, 1);
        Put16(b, static_cast<unsigned>(o.bits));
    }
    else
    {
        Put32(b, static_cast<uint32_t>(image.width));
        Put32(b, static_cast<uint32_t>(height));
        Put16(b, 1);
        Put16(b, static_cast<unsigned>(o.bits));
        Put32(b, compression);
        Put32(b, 0);
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, static_cast<uint32_t>(colors));
        Put32(b, 0);
    }
    uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    if (o.bits == 32)
    {
        masks[0] = 0x0000FF00; // red in the second byte, to prove the masks are used
        masks[1] = 0x00FF0000;
        masks[2] = 0xFF000000;
    }
    if (o.bitfields)
    {
        for (uint32_t m : masks)
            Put32(b, m);
        if (o.headerSize == 124)
            b.resize(b.size() + 124 - 52, 0);
    }
    else if (o.headerSize == 124)
        b.resize(b.size() + 124 - 40, 0);
    for (int i = 0; i < colors; ++i)
    {
        b.push_back(image.palette[i].b);
        b.push_back(image.palette[i].g);
        b.push_back(image.palette[i].r);
        if (o.headerSize != 12)
            b.push_back(0);
    }
    Set32(b, 10, static_cast<uint32_t>(b.size()));
    size_t stride = ((static_cast<size_t>(image.width) * o.bits + 31) / 32) * 4;
    for (int r = 0; r < image.height; ++r)
    {
        int y = o.topDown ? r : image.height - 1 - r;
        if (o.rle)
        {
            std::vector<uint8_t> row = RleRow(image, y, o.bits == 4);
            b.insert(b.end(), row.begin(), row.end());
            continue;
        }
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x)
        {
            Color c = image.At(x, y);
            uint8_t index = indexed ? image.Row(y)[x] : 0;
            switch (o.bits)
            {
            case 1:
                row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
                break;
            case 8:
                row[x] = index;
                break;
            case 16:
            {
                unsigned v = o.bitfields ? ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)
                                         : To555(c);
                row[2 * x] = static_cast<uint8_t>(v);
                row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            case 24:
                row[3 * x] = c.b;
                row[3 * x + 1] = c.g;
                row[3 * x + 2] = c.r;
                break;
            default:
                if (o.bitfields)
                {
                    row[4 * x + 1] = c.r;
                    row[4 * x + 2] = c.g;
                    row[4 * x + 3] = c.b;
                }
                else
                {
                    row[4 * x] = c.b;
                    row[4 * x + 1] = c.g;
                    row[4 * x + 2] = c.r;
                }
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    if (o.rle)
    {
        b.push_back(0);
        b.push_back(1);
    }
    Set32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

struct TgaOptions
{
    int type = 2;  // 1, 2, 3, 9, 10, 11
    int depth = 24;
    bool top = false;
    bool rightToLeft = false;
    int idLength = 0;
};

inline std::vector<uint8_t> BuildTga(const Image& image, const TgaOptions& o)
{
    bool mapped = o.type == 1 || o.type == 9;
    bool rle = o.type >= 9;
    std::vector<uint8_t> b;
    b.push_back(static_cast<uint8_t>(o.idLength));
    b.push_back(mapped ? 1 : 0);
    b.push_back(static_cast<uint8_t>(o.type));
    Put16(b, 0);
    Put16(b, mapped ? static_cast<unsigned>(image.palette.size()) : 0);
    b.push_back(mapped ? 24 : 0);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, static_cast<unsigned>(image.width));
    Put16(b, static_cast<unsigned>(image.height));
    b.push_back(static_cast<uint8_t>(o.depth));
    b.push_back(static_cast<uint8_t>((o.top ? 0x20 : 0) | (o.rightToLeft ? 0x10 : 0)));
    for (int i = 0; i < o.idLength; ++i)
        b.push_back(static_cast<uint8_t>('a' + i % 26));
    if (mapped)
    {
        for (const Color& c : image.palette)
            b.insert(b.end(), {c.b, c.g, c.r});
    }
    std::vector<std::vector<uint8_t>> pixels;
    for (int r = 0; r < image.height; ++r)
    {
        int y = o.top ? r : image.height - 1 - r;
        for (int c = 0; c < image.width; ++c)
        {
            int x = o.rightToLeft ? image.width - 1 - c : c;
            Color col = image.At(x, y);
            std::vector<uint8_t> p;
            if (mapped)
                p = {image.Row(y)[x]};
            else if (o.type == 3 || o.type == 11)
                p = {col.g};
            else if (o.depth == 16 || o.depth == 15)
            {
                unsigned v = To555(col);
                p = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
            }
            else if (o.depth == 24)
                p = {col.b, col.g, col.r};
            else
                p = {col.b, col.g, col.r, 255};
            pixels.push_back(p);
        }
    }
    if (!rle)
    {
        for (auto& p : pixels)
            b.insert(b.end(), p.begin(), p.end());
        return b;
    }
    // Runs of equal pixels as run packets, the rest as raw packets; packets cross rows.
    size_t i = 0;
    while (i < pixels.size())
    {
        size_t n = 1;
        while (i + n < pixels.size() && n < 128 && pixels[i + n] == pixels[i])
            ++n;
        if (n > 1)
        {
            b.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
            b.insert(b.end(), pixels[i].begin(), pixels[i].end());
            i += n;
            continue;
        }
        size_t raw = 1;
        while (i + raw < pixels.size() && raw < 128 &&
               !(i + raw + 1 < pixels.size() && pixels[i + raw] == pixels[i + raw + 1]))
            ++raw;
        b.push_back(static_cast<uint8_t>(raw - 1));
        for (size_t k = 0; k < raw; ++k)
            b.insert(b.end(), pixels[i + k].begin(), pixels[i + k].end());
        i += raw;
    }
    return b;
}

struct PcxOptions
{
    int bits = 8;
    int planes = 1;
};

inline void PcxRun(std::vector<uint8_t>& b, const std::vector<uint8_t>& bytes)
{
    size_t i = 0;
    while (i < bytes.size())
    {
        size_t n = 1;
        while (i + n < bytes.size() && n < 63 && bytes[i + n] == bytes[i])
            ++n;
        if (n > 1 || bytes[i] >= 0xC0)
        {
            b.push_back(static_cast<uint8_t>(0xC0 | n));
            b.push_back(bytes[i]);
        }
        else
            b.push_back(bytes[i]);
        i += n;
    }
}

inline std::vector<uint8_t> BuildPcx(const Image& image, const PcxOptions& o)
{
    std::vector<uint8_t> b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = static_cast<uint8_t>(o.bits);
    Set16(b, 4, 0);
    Set16(b, 6, 0);
    Set16(b, 8, static_cast<unsigned>(image.width - 1));
    Set16(b, 10, static_cast<unsigned>(image.height - 1));
    int bytesPerLine = ((image.width * o.bits + 7) / 8 + 1) & ~1;
    b[65] = static_cast<uint8_t>(o.planes);
    Set16(b, 66, static_cast<unsigned>(bytesPerLine));
    bool sixteen = (o.bits == 1 && o.planes == 4) || o.bits == 4;
    if (sixteen)
    {
        for (size_t i = 0; i < image.palette.size() && i < 16; ++i)
        {
            b[16 + 3 * i] = image.palette[i].r;
            b[16 + 3 * i + 1] = image.palette[i].g;
            b[16 + 3 * i + 2] = image.palette[i].b;
        }
    }
    std::vector<uint8_t> data;
    for (int y = 0; y < image.height; ++y)
    {
        std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine) * o.planes, 0);
        for (int x = 0; x < image.width; ++x)
        {
            Color c = image.At(x, y);
            uint8_t index = image.indexed ? image.Row(y)[x] : 0;
            if (o.bits == 8 && o.planes == 1)
                line[x] = index;
            else if (o.bits == 8)
            {
                line[x] = c.r;
                line[bytesPerLine + x] = c.g;
                line[2 * bytesPerLine + x] = c.b;
                if (o.planes == 4)
                    line[3 * bytesPerLine + x] = 255;
            }
            else if (o.bits == 4)
                line[x / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
            else
                for (int p = 0; p < o.planes; ++p)
                    if ((index >> p) & 1)
                        line[p * bytesPerLine + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        data.insert(data.end(), line.begin(), line.end());
    }
    PcxRun(b, data);
    if (o.bits == 8 && o.planes == 1)
    {
        b.push_back(0x0C);
        for (int i = 0; i < 256; ++i)
        {
            Color c = i < static_cast<int>(image.palette.size()) ? image.palette[i] : Color{};
            b.insert(b.end(), {c.r, c.g, c.b});
        }
    }
    return b;
}


// A JPEG file as libjpeg writes it: `row(y)` gives each row's samples, `configure` sets what the
// file needs beyond the defaults (quality, progression, a scan script).
inline std::vector<uint8_t> LibJpegFile(int width, int height, int components,
                                        J_COLOR_SPACE space,
                                        const std::function<const uint8_t*(int)>& row,
                                        const std::function<void(jpeg_compress_struct&)>& configure)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    if (configure)
        configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(row(static_cast<int>(cinfo.next_scanline)))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

} // namespace leadtest
