// Double-to-int conversions of the geometry types: truncation towards zero that saturates at
// the 32-bit limits (and gives 0 for a NaN) instead of being undefined.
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
