// Big-endian values appended to test files built byte by byte.
#pragma once

#include "kiln/testing/files.h"

#include <cstdint>

namespace formats_test
{

inline void Be16(kiln_test::Bytes& b, unsigned v)
{
    b.insert(b.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

inline void Be32(kiln_test::Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                       static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

inline void Append(kiln_test::Bytes& b, const kiln_test::Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
}

} // namespace formats_test
