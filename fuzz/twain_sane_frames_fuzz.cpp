// Feeds the frame assembly what a SANE device could send: up to four frames, each with its
// parameters (format, last frame, depth, pixels and bytes per line, lines) and its bytes.
//
// Input: a frame count byte, then per frame 12 bytes of parameters - format, last frame, depth,
// pixels per line (16-bit), bytes per line (signed 16-bit), lines (signed 16-bit), data length
// (16-bit), 2 reserved - and the data (all numbers little-endian).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/twain/twain_internal.h"

namespace
{

constexpr size_t LARGEST_INPUT = 1 << 18;

unsigned U16(const uint8_t* p)
{
    return static_cast<unsigned>(p[0] | (p[1] << 8));
}

int S16(const uint8_t* p)
{
    return static_cast<int16_t>(U16(p));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > LARGEST_INPUT)
        return 0;
    size_t count = 1 + data[0] % 4;
    size_t at = 1;
    std::vector<w32::twain::CSaneFrame> frames;
    for (size_t i = 0; i < count && at + 12 <= size; ++i)
    {
        const uint8_t* h = data + at;
        w32::twain::CSaneFrame f;
        int format = h[0] % 20;
        std::memcpy(&f.parameters.format, &format, sizeof(format));
        f.parameters.last_frame = h[1] & 1;
        f.parameters.depth = h[2];
        f.parameters.pixels_per_line = static_cast<SANE_Int>(U16(h + 3));
        f.parameters.bytes_per_line = S16(h + 5);
        f.parameters.lines = S16(h + 7);
        size_t length = U16(h + 9);
        at += 12;
        length = std::min(length, size - at);
        f.bytes.assign(data + at, data + at + length);
        at += length;
        frames.push_back(std::move(f));
    }
    w32::twain::CTwainImage image;
    std::string error;
    if (w32::twain::AssembleSaneFrames(frames, &image, &error))
    {
        // What the transfer will read must be there.
        if (image.width < 1 || image.height < 1 || image.bytesPerRow == 0 ||
            image.data.size() != size_t(image.bytesPerRow) * image.TotalRows())
            std::abort();
    }
    else if (error.empty())
        std::abort();
    return 0;
}
