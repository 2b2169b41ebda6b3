// What every format shares: bounds, detection by content, depth conversions, scaling and the
// file I/O.

#include "platform/lead/picture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace lead
{

namespace
{

// A picture file larger than this is refused before it is read.
const long long MAX_FILE_BYTES = 512LL << 20;

uint32_t Key(Color c)
{
    return static_cast<uint32_t>(c.b) | (static_cast<uint32_t>(c.g) << 8) |
           (static_cast<uint32_t>(c.r) << 16);
}

int Distance(Color a, Color b)
{
    int db = a.b - b.b, dg = a.g - b.g, dr = a.r - b.r;
    return db * db + dg * dg + dr * dr;
}

// The colours of the picture, or false when there are more than `limit`.
bool DistinctColors(const Image& image, int limit, std::vector<Color>* colors)
{
    colors->clear();
    if (image.indexed)
    {
        std::vector<bool> used(256, false);
        for (uint8_t index : image.pixels)
            used[index] = true;
        std::unordered_map<uint32_t, int> seen;
        for (size_t i = 0; i < used.size(); ++i)
        {
            if (used[i] && i < image.palette.size() && seen.emplace(Key(image.palette[i]), 0).second)
            {
                if (static_cast<int>(colors->size()) == limit)
                    return false;
                colors->push_back(image.palette[i]);
            }
        }
        return true;
    }
    std::unordered_map<uint32_t, int> seen;
    const uint8_t* p = image.pixels.data();
    size_t count = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < count; ++i, p += 3)
    {
        Color c{p[0], p[1], p[2]};
        if (seen.emplace(Key(c), 0).second)
        {
            if (static_cast<int>(colors->size()) == limit)
                return false;
            colors->push_back(c);
        }
    }
    return true;
}

std::vector<Color> FixedPalette(int colors)
{
    std::vector<Color> palette;
    if (colors <= 2)
        return {Color{0, 0, 0}, Color{255, 255, 255}};
    if (colors <= 16)
    {
        // The sixteen colours of the classic display.
        static const uint8_t rgb[16][3] = {
            {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
            {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
            {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (const auto& c : rgb)
            palette.push_back(Color{c[2], c[1], c[0]});
        return palette;
    }
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back(Color{static_cast<uint8_t>(b * 51), static_cast<uint8_t>(g * 51),
                                        static_cast<uint8_t>(r * 51)});
    for (int i = 0; i < 40; ++i)
    {
        auto v = static_cast<uint8_t>((i + 1) * 255 / 41);
        palette.push_back(Color{v, v, v});
    }
    return palette;
}

uint8_t Nearest(const std::vector<Color>& palette, Color c)
{
    if (palette.size() == 256 && palette[0] == Color{0, 0, 0} && palette[215] == Color{255, 255, 255})
    {
        // The cube and grey ramp: the nearest cube entry and the nearest grey, the closer wins.
        auto level = [](uint8_t v) { return (v * 5 + 127) / 255; };
        int cube = level(c.r) * 36 + level(c.g) * 6 + level(c.b);
        int grey = ((c.r + c.g + c.b) / 3 * 41 + 127) / 255 - 1;
        if (grey < 0 || grey >= 40)
            return static_cast<uint8_t>(cube);
        return Distance(palette[216 + grey], c) < Distance(palette[cube], c)
                   ? static_cast<uint8_t>(216 + grey)
                   : static_cast<uint8_t>(cube);
    }
    int best = 0, bestDistance = Distance(palette[0], c);
    for (size_t i = 1; i < palette.size() && bestDistance; ++i)
    {
        int d = Distance(palette[i], c);
        if (d < bestDistance)
        {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace

Color Image::At(int x, int y) const
{
    const uint8_t* p = Row(y) + static_cast<size_t>(x) * PixelBytes();
    if (indexed)
        return *p < palette.size() ? palette[*p] : Color{};
    return Color{p[0], p[1], p[2]};
}

void CoverIndices(Image* image)
{
    if (!image->indexed)
        return;
    uint8_t highest = 0;
    for (uint8_t index : image->pixels)
        highest = std::max(highest, index);
    if (image->palette.size() <= highest)
        image->palette.resize(static_cast<size_t>(highest) + 1);
}

void PutLe16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int CheckSize(long long width, long long height)
{
    if (width <= 0 || height <= 0)
        return LEAD_ERROR_BAD_DATA;
    if (width > LEAD_MAX_SIDE || height > LEAD_MAX_SIDE || width * height > LEAD_MAX_PIXELS)
        return LEAD_ERROR_IMAGE_SIZE;
    return LEAD_SUCCESS;
}

int Allocate(Image* image, int width, int height, bool indexed)
{
    int rc = CheckSize(width, height);
    if (rc != LEAD_SUCCESS)
        return rc;
    image->width = width;
    image->height = height;
    image->indexed = indexed;
    try
    {
        image->pixels.assign(static_cast<size_t>(width) * height * (indexed ? 1 : 3), 0);
    }
    catch (const std::bad_alloc&)
    {
        image->pixels.clear();
        return LEAD_ERROR_NO_MEMORY;
    }
    return LEAD_SUCCESS;
}

int DetectFormat(Bytes file)
{
    const uint8_t* p = file.data;
    size_t n = file.size;
    if (n >= 2 && p[0] == 'B' && p[1] == 'M')
        return LEAD_FORMAT_BMP;
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return LEAD_FORMAT_JPEG;
    if (n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0)
        return LEAD_FORMAT_PNG;
    if (n >= 4 && (std::memcmp(p, "II*\0", 4) == 0 || std::memcmp(p, "MM\0*", 4) == 0))
        return LEAD_FORMAT_TIFF;
    if (n >= 128 && p[0] == 0x0A && p[1] <= 5 && p[1] != 1 && p[2] == 1)
        return LEAD_FORMAT_PCX;
    // Targa has no signature: only a header whose every field is one the format allows.
    if (n >= 18)
    {
        int mapType = p[1], type = p[2], depth = p[16];
        bool mapped = type == 1 || type == 9;
        bool typeOk = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
        bool mapOk = mapped ? mapType == 1 : mapType <= 1;
        int entry = p[7];
        bool entryOk = mapType == 0 || entry == 15 || entry == 16 || entry == 24 || entry == 32;
        bool depthOk = (type == 2 || type == 10) ? (depth == 15 || depth == 16 || depth == 24 ||
                                                    depth == 32)
                                                 : depth == 8;
        if (typeOk && mapOk && entryOk && depthOk && (p[17] & 0xC0) == 0 && Le16(p + 12) > 0 &&
            Le16(p + 14) > 0)
            return LEAD_FORMAT_TGA;
    }
    return LEAD_FORMAT_UNKNOWN;
}

int ReadPicture(Bytes file, Info* info, Image* image)
{
    Info local;
    Info* target = info ? info : &local;
    int rc;
    switch (DetectFormat(file))
    {
    case LEAD_FORMAT_BMP:
        rc = ReadBmp(file, target, image);
        break;
    case LEAD_FORMAT_JPEG:
        rc = ReadJpeg(file, target, image);
        break;
    case LEAD_FORMAT_PNG:
        rc = ReadPng(file, target, image);
        break;
    case LEAD_FORMAT_TIFF:
        rc = ReadTiff(file, target, image);
        break;
    case LEAD_FORMAT_PCX:
        rc = ReadPcx(file, target, image);
        break;
    case LEAD_FORMAT_TGA:
        rc = ReadTga(file, target, image);
        break;
    default:
        return LEAD_ERROR_FILE_FORMAT;
    }
    if (rc == LEAD_SUCCESS)
        target->hasStamp = FindStamp(file).size != 0;
    return rc;
}

Bytes FindStamp(Bytes file)
{
    Bytes record;
    switch (DetectFormat(file))
    {
    case LEAD_FORMAT_BMP:
        record = FindBmpStamp(file);
        break;
    case LEAD_FORMAT_JPEG:
        record = FindJpegStamp(file);
        break;
    case LEAD_FORMAT_PNG:
        record = FindPngStamp(file);
        break;
    default:
        return {};
    }
    Image check;
    if (record.size && !DecodeStamp(record, &check))
        return {};
    return record;
}

void ToTrueColor(const Image& image, Image* out)
{
    if (!image.indexed)
    {
        *out = image;
        return;
    }
    out->width = image.width;
    out->height = image.height;
    out->indexed = false;
    out->palette.clear();
    out->pixels.resize(image.pixels.size() * 3);
    uint8_t* d = out->pixels.data();
    for (uint8_t index : image.pixels)
    {
        Color c = index < image.palette.size() ? image.palette[index] : Color{};
        *d++ = c.b;
        *d++ = c.g;
        *d++ = c.r;
    }
}

int ToPalette(const Image& image, int colors, Image* out)
{
    std::vector<Color> palette;
    bool exact = DistinctColors(image, colors, &palette);
    if (exact && image.indexed && static_cast<int>(image.palette.size()) <= colors)
    {
        *out = image;
        return LEAD_SUCCESS;
    }
    if (!exact)
        palette = FixedPalette(colors);
    Image result;
    int rc = Allocate(&result, image.width, image.height, true);
    if (rc != LEAD_SUCCESS)
        return rc;
    result.palette = palette;
    std::unordered_map<uint32_t, uint8_t> cache;
    if (exact)
    {
        for (size_t i = 0; i < palette.size(); ++i)
            cache[Key(palette[i])] = static_cast<uint8_t>(i);
    }
    size_t count = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < count; ++i)
    {
        Color c;
        if (image.indexed)
            c = image.pixels[i] < image.palette.size() ? image.palette[image.pixels[i]] : Color{};
        else
            c = Color{image.pixels[3 * i], image.pixels[3 * i + 1], image.pixels[3 * i + 2]};
        if (exact)
            result.pixels[i] = cache[Key(c)];
        else if (colors <= 2)
            result.pixels[i] = (c.r * 299 + c.g * 587 + c.b * 114) >= 128000 ? 1 : 0;
        else
            result.pixels[i] = Nearest(palette, c);
    }
    *out = std::move(result);
    return LEAD_SUCCESS;
}

int ScaleToFit(const Image& image, int boxWidth, int boxHeight, Image* out)
{
    if (boxWidth <= 0 || boxHeight <= 0 || image.width <= 0 || image.height <= 0)
        return LEAD_ERROR_INV_PARAMETER;
    int w = image.width, h = image.height;
    if (w > boxWidth || h > boxHeight)
    {
        // The larger reduction of the two sides decides, so the picture fits both.
        if (static_cast<long long>(w) * boxHeight >= static_cast<long long>(h) * boxWidth)
        {
            h = static_cast<int>(std::max(1LL, static_cast<long long>(h) * boxWidth / w));
            w = boxWidth;
        }
        else
        {
            w = static_cast<int>(std::max(1LL, static_cast<long long>(w) * boxHeight / h));
            h = boxHeight;
        }
    }
    Image result;
    int rc = Allocate(&result, w, h, false);
    if (rc != LEAD_SUCCESS)
        return rc;
    for (int y = 0; y < h; ++y)
    {
        int y0 = static_cast<int>(static_cast<long long>(y) * image.height / h);
        int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * image.height / h));
        uint8_t* d = result.Row(y);
        for (int x = 0; x < w; ++x)
        {
            int x0 = static_cast<int>(static_cast<long long>(x) * image.width / w);
            int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * image.width / w));
            unsigned long long sb = 0, sg = 0, sr = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                {
                    Color c = image.At(sx, sy);
                    sb += c.b;
                    sg += c.g;
                    sr += c.r;
                    ++n;
                }
            *d++ = static_cast<uint8_t>((sb + n / 2) / n);
            *d++ = static_cast<uint8_t>((sg + n / 2) / n);
            *d++ = static_cast<uint8_t>((sr + n / 2) / n);
        }
    }
    *out = std::move(result);
    return LEAD_SUCCESS;
}

int ReadWholeFile(const char* path, std::vector<uint8_t>* out)
{
    if (!path || !*path)
        return LEAD_ERROR_INV_FILENAME;
    std::string resolved;
    if (!w32::ResolvePath(path, &resolved))
        return LEAD_ERROR_FILE_NOT_FOUND;
    int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? LEAD_ERROR_FILE_NOT_FOUND : LEAD_ERROR_FILE_OPEN;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return LEAD_ERROR_FILE_OPEN;
    }
    if (st.st_size > MAX_FILE_BYTES)
    {
        ::close(fd);
        return LEAD_ERROR_IMAGE_SIZE;
    }
    int rc = LEAD_SUCCESS;
    try
    {
        out->assign(static_cast<size_t>(st.st_size), 0);
    }
    catch (const std::bad_alloc&)
    {
        ::close(fd);
        return LEAD_ERROR_NO_MEMORY;
    }
    size_t done = 0;
    while (done < out->size())
    {
        ssize_t n = ::read(fd, out->data() + done, out->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            rc = LEAD_ERROR_FILE_READ;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return rc;
}

int WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    if (!path || !*path)
        return LEAD_ERROR_INV_FILENAME;
    std::string temporary;
    int fd = w32::OpenReplacement(path, &temporary);
    if (fd < 0)
        return LEAD_ERROR_FILE_WRITE;
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size())
    {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    bool renamed = false;
    ok = ok && w32::CommitReplacement(temporary.c_str(), path, 0, &renamed);
    if (!ok)
    {
        if (!renamed)
            ::unlink(temporary.c_str());
        return LEAD_ERROR_FILE_WRITE;
    }
    return LEAD_SUCCESS;
}

void ExerciseReader(int format, Bytes file)
{
    int (*read)(Bytes, Info*, Image*) = nullptr;
    Bytes (*stamp)(Bytes) = nullptr;
    switch (format)
    {
    case LEAD_FORMAT_BMP:
        read = ReadBmp;
        stamp = FindBmpStamp;
        break;
    case LEAD_FORMAT_JPEG:
        read = ReadJpeg;
        stamp = FindJpegStamp;
        break;
    case LEAD_FORMAT_PNG:
        read = ReadPng;
        stamp = FindPngStamp;
        break;
    case LEAD_FORMAT_TIFF:
        read = ReadTiff;
        break;
    case LEAD_FORMAT_TGA:
        read = ReadTga;
        break;
    case LEAD_FORMAT_PCX:
        read = ReadPcx;
        break;
    default:
        return;
    }
    Info info;
    Image image;
    read(file, &info, nullptr);
    if (read(file, &info, &image) == LEAD_SUCCESS)
    {
        if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * image.PixelBytes())
            __builtin_trap(); // a reader's promise broken
        if (static_cast<long long>(image.width) * image.height <= (1 << 20))
        {
            Image converted;
            ToPalette(image, 256, &converted);
            ToPalette(image, 16, &converted);
            ScaleToFit(image, 100, 100, &converted);
        }
    }
    if (stamp)
    {
        Image thumbnail;
        DecodeStamp(stamp(file), &thumbnail);
    }
    DetectFormat(file);
}

} // namespace lead
