// A TWAIN source's description of its image and of one memory-transfer block: the input's
// bytes, little-endian, fill the figures the source gives. Whatever they are, an accepted
// block lies inside the image, its rows inside the block's memory and its columns inside the
// bytes of a row, and a planar block names a plane of the image.
#include "kiln/plugins/twain_acquire.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

class CFigures
{
public:
    CFigures(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    std::uint64_t Take(int bytes)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i, ++m_at)
            if (m_at < m_size)
                v |= static_cast<std::uint64_t>(m_data[m_at]) << (8 * i);
        return v;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFigures f(data, size);
    TW_IMAGEINFO info{};
    info.ImageWidth = static_cast<TW_INT32>(f.Take(4));
    info.ImageLength = static_cast<TW_INT32>(f.Take(4));
    info.SamplesPerPixel = static_cast<TW_INT16>(f.Take(2));
    info.Planar = static_cast<TW_BOOL>(f.Take(1) & 1);
    info.PixelType = static_cast<TW_INT16>(f.Take(2));
    TW_IMAGEMEMXFER block{};
    block.BytesPerRow = static_cast<TW_UINT32>(f.Take(4));
    block.Columns = static_cast<TW_UINT32>(f.Take(4));
    block.Rows = static_cast<TW_UINT32>(f.Take(4));
    block.XOffset = static_cast<TW_UINT32>(f.Take(4));
    block.YOffset = static_cast<TW_UINT32>(f.Take(4));
    const std::uint64_t length = f.Take(4);
    const auto received = static_cast<std::int64_t>(f.Take(8));

    TwainBlockPlace place;
    if (!PlaceTwainBlock(info, block, length, received, &place))
        return 0;
    const CIntRect r = place.rect;
    if (r.right <= r.left || r.bottom <= r.top)
        return 0;
    const std::int64_t columns = r.right - r.left;
    const std::int64_t rows = r.bottom - r.top;
    if (r.left < 0 || r.top < 0 || r.right > info.ImageWidth || r.bottom > info.ImageLength)
        std::abort(); // outside the image
    if (static_cast<std::uint64_t>(rows) * block.BytesPerRow > length)
        std::abort(); // past the block's memory
    std::int64_t rowBytes = columns;
    if (info.PixelType == TWPT_BW)
        rowBytes = (columns + 7) / 8;
    else if (!info.Planar)
        rowBytes = columns * info.SamplesPerPixel;
    if (rowBytes > static_cast<std::int64_t>(block.BytesPerRow))
        std::abort(); // past a row's bytes
    if (info.Planar && (place.plane < 0 || place.plane >= info.SamplesPerPixel))
        std::abort(); // no plane of the image
    if (!info.Planar && place.plane != 0)
        std::abort();
    return 0;
}
