// Conversions to int that saturate at the 32-bit limits instead of being undefined: the geometry
// types' truncation of doubles towards zero (0 for a NaN), and sums of tile counts and bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline std::int32_t SaturateToInt32(double v)
{
    if (std::isnan(v))
    {
        return 0;
    }
    if (v >= 2147483647.0)
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (v <= -2147483648.0)
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(v);
}

inline std::int32_t SaturateLongToInt32(long long v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (v < std::numeric_limits<std::int32_t>::min())
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(v);
}
