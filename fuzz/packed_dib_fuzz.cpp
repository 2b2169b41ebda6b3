// A packed DIB offered by another program: an accepted layout lies wholly inside the block.
#include "kiln/document/system_clipboard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that a read past it is caught.
    std::vector<std::uint8_t> block(data, data + size);
    CPackedDibLayout layout;
    if (!ReadPackedDibLayout(block.data(), static_cast<std::int64_t>(block.size()), &layout))
        return 0;
    const std::int64_t stride =
        (static_cast<std::int64_t>(layout.m_width) * layout.m_bitCount + 31) / 32 * 4;
    const std::int64_t end = layout.m_bitsOffset + stride * layout.m_height;
    if (layout.m_width <= 0 || layout.m_height <= 0 || end > static_cast<std::int64_t>(size))
        std::abort(); // an accepted layout reaches past the block
    volatile std::uint8_t last = block[static_cast<std::size_t>(end - 1)];
    (void)last;
    return 0;
}
