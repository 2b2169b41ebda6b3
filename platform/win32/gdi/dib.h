// Device-independent bitmap rows: reading a BITMAPINFO, converting rows to surface pixels and
// packing surface pixels into rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include <win32.h>

namespace w32
{

class PaletteObject;

struct DibFormat
{
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    size_t stride = 0;     // bytes per row, DWORD aligned
    size_t bitsOffset = 0; // from the start of the BITMAPINFO to where a packed DIB's bits start
    int colorCount = 0;    // entries in the colour table
    bool palIndices = false;
    uint32_t colors[256] = {}; // surface pixels of the colour table; unused entries black
    uint32_t masks[3] = {};    // red, green, blue masks of 16- and 32-bit rows
    int shifts[3] = {};
    int bits[3] = {};

    size_t ImageBytes() const { return stride * static_cast<size_t>(height); }
};

// The largest BITMAPINFO header, the version 5 one.
constexpr DWORD MAX_DIB_HEADER_BYTES = 124;

// Largest DIB width and height accepted.
constexpr int MAX_DIB_SIDE = 1 << 24;

// Reads and checks the header and colour table. DIB_PAL_COLORS tables index `palette` (the
// default palette when null). False for anything malformed or unsupported.
bool ParseDibFormat(const BITMAPINFO* info, UINT usage, const PaletteObject* palette,
                    DibFormat* out);

// A packed DIB (header, colour table, bits) of `size` bytes, as bitmap resources and the
// clipboard hold them: every part checked against the size. *bits points into `data`.
bool ParsePackedDib(const void* data, size_t size, DibFormat* out, const uint8_t** bits);

// Row `y` counted from the top of the picture.
inline const uint8_t* DibRowPointer(const DibFormat& f, const uint8_t* bits, int y)
{
    int stored = f.topDown ? y : f.height - 1 - y;
    return bits + f.stride * static_cast<size_t>(stored);
}
inline uint8_t* DibRowPointer(const DibFormat& f, uint8_t* bits, int y)
{
    int stored = f.topDown ? y : f.height - 1 - y;
    return bits + f.stride * static_cast<size_t>(stored);
}

// Pixels x0 .. x0+count-1 of a stored row as surface pixels.
void ConvertDibRow(const DibFormat& f, const uint8_t* row, int x0, int count, uint32_t* out);

// Writes surface pixels as a DIB row of the format (colour tables matched by nearest entry).
class DibRowPacker
{
public:
    explicit DibRowPacker(const DibFormat& format) : m_format(format) {}
    void Pack(const uint32_t* pixels, int count, uint8_t* row);

private:
    uint8_t Index(uint32_t pixel);
    const DibFormat& m_format;
    std::unordered_map<uint32_t, uint8_t> m_cache;
};

} // namespace w32
