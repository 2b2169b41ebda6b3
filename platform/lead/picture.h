// The library's inside: a decoded picture, the readers and writers of each format, and the
// conversions between depths. Readers work on the whole file in memory and never trust it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <lead.h>

namespace lead
{

struct Color
{
    uint8_t b = 0, g = 0, r = 0;
    bool operator==(const Color& o) const { return b == o.b && g == o.g && r == o.r; }
};

// A decoded picture: rows top down, tightly packed; one palette index a pixel when indexed,
// else blue, green, red.
struct Image
{
    int width = 0;
    int height = 0;
    bool indexed = false;
    std::vector<Color> palette;
    std::vector<uint8_t> pixels;

    size_t PixelBytes() const { return indexed ? 1 : 3; }
    uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width * PixelBytes(); }
    const uint8_t* Row(int y) const
    {
        return pixels.data() + static_cast<size_t>(y) * width * PixelBytes();
    }
    Color At(int x, int y) const;
};

struct Info
{
    int format = LEAD_FORMAT_UNKNOWN;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool hasStamp = false;
};

struct Bytes
{
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Little- and big-endian fields; callers check the bounds first.
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t Be32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
void PutLe16(std::vector<uint8_t>& out, unsigned v);
void PutLe32(std::vector<uint8_t>& out, uint32_t v);

// LEAD_SUCCESS when width x height is within the library's bounds.
int CheckSize(long long width, long long height);
// Sizes the pixel buffer (zeroed); LEAD_ERROR_NO_MEMORY when it cannot.
int Allocate(Image* image, int width, int height, bool indexed);

// Grows a short palette with black so that every index of the picture names an entry.
void CoverIndices(Image* image);

// The format by content (never by the file's name).
int DetectFormat(Bytes file);

// Each reader fills `info` and, when `image` is given, decodes the pixels.
int ReadBmp(Bytes file, Info* info, Image* image);
int ReadTga(Bytes file, Info* info, Image* image);
int ReadPcx(Bytes file, Info* info, Image* image);
int ReadJpeg(Bytes file, Info* info, Image* image);
int ReadPng(Bytes file, Info* info, Image* image);
int ReadTiff(Bytes file, Info* info, Image* image);
// Any supported format by content; other formats give LEAD_ERROR_FILE_FORMAT.
int ReadPicture(Bytes file, Info* info, Image* image);

// The stamp record each format carries, when it carries one (empty otherwise).
Bytes FindBmpStamp(Bytes file);
Bytes FindJpegStamp(Bytes file);
Bytes FindPngStamp(Bytes file);
Bytes FindStamp(Bytes file);

// The stamp record of FORMAT-stamp.md.
std::vector<uint8_t> EncodeStamp(const Image& thumbnail);
bool DecodeStamp(Bytes record, Image* thumbnail);
// The picture reduced to fit the box, keeping its aspect ratio, true colour.
int ScaleToFit(const Image& image, int boxWidth, int boxHeight, Image* out);

// Writers: whole files in memory, the stamp record (possibly empty) inside.
int WriteBmp(const Image& image, const std::vector<uint8_t>& stamp, std::vector<uint8_t>* out);
int WriteJpeg(const Image& image, int quality, const std::vector<uint8_t>& stamp,
              std::vector<uint8_t>* out);
int WritePng(const Image& image, const std::vector<uint8_t>& stamp, std::vector<uint8_t>* out);

// Depth conversions: true colour from anything, and a palette picture of at most `colors`
// entries (exact when the picture has that few colours).
void ToTrueColor(const Image& image, Image* out);
int ToPalette(const Image& image, int colors, Image* out);

// The whole file, bounded; LEAD_ERROR_FILE_NOT_FOUND, _FILE_OPEN, _FILE_READ or _IMAGE_SIZE.
int ReadWholeFile(const char* path, std::vector<uint8_t>* out);
// Writes through a temporary file in the target's folder, renamed over the target.
int WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes);

// A fuzzing run of one format's reader over one input: information, pixels, the stamp, and the
// depth conversions of what it decoded.
void ExerciseReader(int format, Bytes file);

} // namespace lead
