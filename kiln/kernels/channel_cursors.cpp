#include "kiln/kernels/channel_cursors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

inline std::uint8_t Clamp(int v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

} // namespace

void AddBytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = static_cast<std::uint8_t>(std::min(255, dst[i] + src[i]));
}

void AddBytesWithOffset(std::uint8_t* dst, const std::uint8_t* src, int n, int offset)
{
    // Offsets from records may be anything; beyond +-510 the result no longer depends on them.
    offset = std::clamp(offset, -1024, 1024);
    for (int i = 0; i < n; ++i)
        dst[i] = Clamp(dst[i] + src[i] + offset);
}

void AddConstantBytes(std::uint8_t* dst, std::uint8_t v, int n)
{
    if (v == 0 || n <= 0)
        return;
    if (v == 255)
    {
        std::memset(dst, 255, static_cast<std::size_t>(n));
        return;
    }
    for (int i = 0; i < n; ++i)
        dst[i] = static_cast<std::uint8_t>(std::min(255, dst[i] + v));
}

void SubtractConstantBytes(std::uint8_t* dst, int v, int n)
{
    v = std::clamp(v, -1024, 1024);
    for (int i = 0; i < n; ++i)
        dst[i] = Clamp(dst[i] - v);
}

void SubtractBytesWithOffset(std::uint8_t* dst, const std::uint8_t* src, int n, int offset)
{
    offset = std::clamp(offset, -1024, 1024);
    for (int i = 0; i < n; ++i)
        dst[i] = Clamp(dst[i] + offset - src[i]);
}

void DifferenceBytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = static_cast<std::uint8_t>(std::abs(dst[i] - src[i]));
}

void DifferenceConstantBytes(std::uint8_t* dst, std::uint8_t v, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = static_cast<std::uint8_t>(std::abs(dst[i] - v));
}

void MaxBytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = std::max(dst[i], src[i]);
}

void MaxConstantBytes(std::uint8_t* dst, std::uint8_t v, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = std::max(dst[i], v);
}

void MinBytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = std::min(dst[i], src[i]);
}

void MinConstantBytes(std::uint8_t* dst, std::uint8_t v, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = std::min(dst[i], v);
}

void ScaleBytes(std::uint8_t* dst, std::uint8_t v, int n)
{
    if (v == 255 || n <= 0)
        return;
    if (v == 0)
    {
        std::memset(dst, 0, static_cast<std::size_t>(n));
        return;
    }
    const std::uint8_t* tv = ProductTable() + (v << 8);
    for (int i = 0; i < n; ++i)
        dst[i] = tv[dst[i]];
}

void MultiplyBytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    const std::uint8_t* table = ProductTable();
    for (int i = 0; i < n; ++i)
        dst[i] = table[(dst[i] << 8) | src[i]];
}

void BlendBytes(std::uint8_t* dst, const std::uint8_t* src, std::uint8_t w, int n)
{
    const std::uint8_t* tw = ProductTable() + (w << 8);
    const std::uint8_t* tnw = ProductTable() + ((255 - w) << 8);
    for (int i = 0; i < n; ++i)
        dst[i] = static_cast<std::uint8_t>(tnw[dst[i]] + tw[src[i]]);
}

void BlendConstantBytes(std::uint8_t* dst, std::uint8_t v, std::uint8_t w, int n)
{
    const int tv = ProductTable()[(w << 8) | v];
    const std::uint8_t* tnw = ProductTable() + ((255 - w) << 8);
    for (int i = 0; i < n; ++i)
        dst[i] = static_cast<std::uint8_t>(tv + tnw[dst[i]]);
}
