// For the tests of the prepress formats: big-endian values appended to files built byte by
// byte, and a fixture that writes them into its own scratch folder.
#pragma once

#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

class CFormatFileTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_scratch.Path() + "/" + name; }
    // The bytes as a file of that name; its path.
    std::string Write(const std::string& name, const kiln_test::Bytes& bytes) const
    {
        std::string path = Path(name);
        kiln_test::WriteFileBytes(path, bytes);
        return path;
    }

    kiln_test::CScratchFolder m_scratch;
};

} // namespace formats_test
