// Scitex CT (HandShake continuous tone), 8 bits a separation.
//
// The 1,024-byte control block (comment, "CT"), the parameter block after it (units, channel
// count, colour model, physical height and width as Scitex floating-point text, pixel height
// and width as signed twelve-digit text) and from byte 2,048 the rows, each separation's row in
// turn, padded to an even length. Reading takes grey, CMYK and RGB; writing grey and CMYK with
// the size in inches for a resolution per inch and in millimetres for one per centimetre. The
// resolution is the pixel width over the physical width: per centimetre for a size in
// millimetres, per inch for one in inches. Inks are stored as
// Photoshop stores them, CMYK inverted (0 = full ink) and grey as grey (0 = black).
#include "kiln/formats/scitex_format.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/big_endian.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

constexpr int SCITEX_DATA = 2048;
constexpr int PARAMETERS = 1024;
constexpr int MODEL_RGB = 7;
constexpr int MODEL_GRAY = 8;
constexpr int MODEL_CMYK = 15;

// "+.dddddddde+dd": a signed fraction and a signed power of ten. Leniently read: any number of
// digits, the leading zero and the signs optional.
bool ParseScitexNumber(const char* text, int length, double* value)
{
    int at = 0;
    auto more = [&] { return at < length && text[at] != ' ' && text[at] != 0; };
    double sign = 1;
    if (more() && (text[at] == '+' || text[at] == '-'))
        sign = text[at++] == '-' ? -1 : 1;
    double mantissa = 0;
    int digits = 0;
    while (more() && text[at] >= '0' && text[at] <= '9')
    {
        mantissa = mantissa * 10 + (text[at++] - '0');
        ++digits;
    }
    int scale = 0;
    if (more() && text[at] == '.')
    {
        ++at;
        while (more() && text[at] >= '0' && text[at] <= '9')
        {
            mantissa = mantissa * 10 + (text[at++] - '0');
            ++digits;
            --scale;
        }
    }
    if (digits == 0)
        return false;
    int exponent = 0;
    if (more() && (text[at] == 'e' || text[at] == 'E'))
    {
        ++at;
        int expSign = 1;
        if (more() && (text[at] == '+' || text[at] == '-'))
            expSign = text[at++] == '-' ? -1 : 1;
        int expDigits = 0;
        while (more() && text[at] >= '0' && text[at] <= '9' && expDigits < 3)
        {
            exponent = exponent * 10 + (text[at++] - '0');
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
        exponent *= expSign;
    }
    if (more())
        return false;
    *value = sign * mantissa * std::pow(10.0, scale + exponent);
    return std::isfinite(*value);
}

// Writes the 14 characters and a NUL into out, which holds 32.
void FormatScitexNumber(double value, char* out)
{
    int exponent = 0;
    long long digits = 0;
    if (value > 0)
    {
        exponent = static_cast<int>(std::floor(std::log10(value))) + 1;
        digits = std::llround(value / std::pow(10.0, exponent) * 1e8);
        if (digits >= 100000000)
        {
            digits /= 10;
            ++exponent;
        }
    }
    std::snprintf(out, 32, "+.%08lld%c%c%02d", digits, 'e', exponent < 0 ? '-' : '+',
                  std::abs(exponent) % 100);
}

// A signed decimal of up to twelve characters, spaces around it allowed.
bool ParsePixelCount(const std::uint8_t* text, int* value)
{
    long long v = 0;
    int at = 0;
    while (at < 12 && text[at] == ' ')
        ++at;
    bool negative = at < 12 && text[at] == '-';
    if (at < 12 && (text[at] == '+' || text[at] == '-'))
        ++at;
    int digits = 0;
    while (at < 12 && text[at] >= '0' && text[at] <= '9')
    {
        v = v * 10 + (text[at++] - '0');
        ++digits;
    }
    while (at < 12 && (text[at] == ' ' || text[at] == 0))
        ++at;
    if (digits == 0 || at != 12 || negative || v <= 0 || v > MAX_IMAGE_SIDE)
        return false;
    *value = static_cast<int>(v);
    return true;
}

} // namespace

int ReadScitex(const char* path, IImageSink* sink)
{
    CByteReader in;
    if (!in.Open(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t control[82];
    if (!in.Read(control, sizeof control) || control[80] != 'C' || control[81] != 'T')
        return FILE_INVALID_FORMAT;
    std::uint8_t p[56];
    if (!in.Seek(PARAMETERS) || !in.Read(p, sizeof p))
        return FILE_CORRUPTED;
    bool inches = p[0] == 1;
    int channels = p[1];
    int model = U16BE(p + 2);
    CImageHeader header;
    int base = 0;
    switch (model)
    {
    case MODEL_GRAY:
        header.m_colorMode = COLOR_MODE_GRAY;
        base = 1;
        break;
    case MODEL_RGB:
        header.m_colorMode = COLOR_MODE_RGB;
        base = 3;
        break;
    case MODEL_CMYK:
        header.m_colorMode = COLOR_MODE_CMYK;
        base = 4;
        break;
    default:
        return FILE_INVALID_FORMAT;
    }
    if (channels != base || p[0] > 1)
        return FILE_CORRUPTED;
    int height = 0;
    int width = 0;
    if (!ParsePixelCount(p + 0x20, &height) || !ParsePixelCount(p + 0x2C, &width))
        return FILE_CORRUPTED;
    // The physical size only sets the resolution: a size that cannot be read leaves 72 dpi.
    double physicalWidth = 0;
    header.m_resolution = 72;
    header.m_resolutionUnit = RES_PER_INCH;
    if (ParseScitexNumber(reinterpret_cast<const char*>(p + 0x12), 14, &physicalWidth) &&
        physicalWidth > 0)
    {
        double perUnit = width / physicalWidth;
        double resolution = inches ? perUnit : perUnit * 10;
        if (resolution > 0 && resolution < 1e6)
        {
            header.m_resolution = resolution;
            header.m_resolutionUnit = inches ? RES_PER_INCH : RES_PER_CM;
        }
    }
    header.m_width = width;
    header.m_height = height;
    header.m_planes = channels;
    std::int64_t rowBytes = static_cast<std::int64_t>((width + 1) & ~1) * channels;
    if (!in.Seek(SCITEX_DATA) || rowBytes * height > in.Remaining())
        return FILE_CORRUPTED;
    int r = sink->BeginImage(header);
    if (r != FILE_OK)
        return r;
    bool invert = model == MODEL_CMYK;
    std::vector<std::uint8_t> row(static_cast<std::size_t>((width + 1) & ~1));
    for (int y = 0; y < height; ++y)
    {
        if (sink->IsCancelled())
            return FILE_CANCELLED;
        for (int c = 0; c < channels; ++c)
        {
            if (!in.Read(row.data(), row.size()))
                return FILE_CORRUPTED;
            if (invert)
                for (std::uint8_t& b : row)
                    b = static_cast<std::uint8_t>(255 - b);
            if ((r = sink->PutRow(y, c, row.data())) != FILE_OK)
                return r;
        }
    }
    return FILE_OK;
}

int WriteScitex(const char* path, const CImageHeader& header, IImageSource* source,
                const CWriteOptions&)
{
    bool cmyk = header.m_colorMode == COLOR_MODE_CMYK && header.m_planes == 4;
    bool gray = header.m_colorMode == COLOR_MODE_GRAY && header.m_planes == 1;
    if (!(cmyk || gray) || header.m_width <= 0 || header.m_height <= 0)
        return FILE_INVALID_FORMAT;
    bool inches = header.m_resolutionUnit != RES_PER_CM;
    double perUnit = inches ? header.m_resolution : header.m_resolution / 10.0;
    if (!(perUnit > 0) || !std::isfinite(perUnit))
    {
        inches = true;
        perUnit = 72;
    }
    std::vector<std::uint8_t> block(SCITEX_DATA, 0);
    std::fill(block.begin(), block.begin() + 80, ' ');
    block[80] = 'C';
    block[81] = 'T';
    std::uint8_t* p = block.data() + PARAMETERS;
    p[0] = inches ? 1 : 0;
    p[1] = static_cast<std::uint8_t>(header.m_planes);
    p[2] = 0;
    p[3] = static_cast<std::uint8_t>(cmyk ? MODEL_CMYK : MODEL_GRAY);
    char text[32];
    FormatScitexNumber(header.m_height / perUnit, text);
    std::memcpy(p + 0x04, text, 14);
    FormatScitexNumber(header.m_width / perUnit, text);
    std::memcpy(p + 0x12, text, 14);
    char count[16];
    std::snprintf(count, sizeof count, "%+012d", header.m_height);
    std::memcpy(p + 0x20, count, 12);
    std::snprintf(count, sizeof count, "%+012d", header.m_width);
    std::memcpy(p + 0x2C, count, 12);
    CByteWriter out;
    if (!out.Create(path))
        return FILE_CANNOT_OPEN;
    if (!out.Write(block.data(), block.size()))
        return FILE_CANNOT_WRITE;
    std::vector<std::uint8_t> row(static_cast<std::size_t>((header.m_width + 1) & ~1), 0);
    for (int y = 0; y < header.m_height; ++y)
    {
        if (source->IsCancelled())
            return FILE_CANCELLED;
        for (int c = 0; c < header.m_planes; ++c)
        {
            int r = source->GetRow(y, c, row.data());
            if (r != FILE_OK)
                return r;
            if (cmyk)
                for (int x = 0; x < header.m_width; ++x)
                    row[static_cast<std::size_t>(x)] =
                        static_cast<std::uint8_t>(255 - row[static_cast<std::size_t>(x)]);
            if (header.m_width & 1)
                row.back() = 0;
            if (!out.Write(row.data(), row.size()))
                return FILE_CANNOT_WRITE;
        }
    }
    return out.Close() ? FILE_OK : FILE_CANNOT_WRITE;
}
