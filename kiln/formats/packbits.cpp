#include "kiln/formats/packbits.h"

#include <cstring>

bool UnpackBitsRow(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                   std::size_t outSize, std::size_t unit)
{
    std::size_t at = 0;
    std::size_t filled = 0;
    while (filled < outSize)
    {
        if (at >= inSize)
            return false;
        int n = static_cast<std::int8_t>(in[at++]);
        if (n >= 0)
        {
            std::size_t count = (static_cast<std::size_t>(n) + 1) * unit;
            if (count > inSize - at || count > outSize - filled)
                return false;
            std::memcpy(out + filled, in + at, count);
            at += count;
            filled += count;
        }
        else if (n != -128) // -128 is a no-op by convention
        {
            std::size_t count = static_cast<std::size_t>(1 - n) * unit;
            if (inSize - at < unit || count > outSize - filled)
                return false;
            for (std::size_t i = 0; i < count; i += unit)
                std::memcpy(out + filled + i, in + at, unit);
            at += unit;
            filled += count;
        }
    }
    return true;
}

void PackBitsRow(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out)
{
    std::size_t x = 0;
    while (x < size)
    {
        std::size_t run = 1;
        while (x + run < size && run < 128 && in[x + run] == in[x])
            ++run;
        if (run >= 3 || (run == 2 && x + run == size))
        {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(in[x]);
            x += run;
            continue;
        }
        // A literal stretch ends where a run of three begins.
        std::size_t count = 0;
        while (x + count < size && count < 128)
        {
            if (x + count + 2 < size && in[x + count] == in[x + count + 1] &&
                in[x + count] == in[x + count + 2])
                break;
            ++count;
        }
        out.push_back(static_cast<std::uint8_t>(count - 1));
        out.insert(out.end(), in + x, in + x + count);
        x += count;
    }
}
