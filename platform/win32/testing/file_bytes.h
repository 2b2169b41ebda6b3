// Files read and written past the code under test, and the byte patchers that build
// damaged copies of what a writer produced: little-endian fields put at an offset or
// appended, and truncations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace w32test
{

using Bytes = std::vector<std::uint8_t>;

// The whole file; empty when it cannot be read.
Bytes ReadFileBytes(const std::string& path);
std::string ReadFileText(const std::string& path);
// Replaces the file; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const Bytes& bytes);
bool WriteFileText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);

// A placeable metafile, 1000 units to the inch over one inch square, holding one rectangle
// (100, 100)-(900, 900) drawn with the default pen and brush.
std::string RectangleMetafile();

// Little-endian fields over the bytes at `at`; the bytes must already reach that far.
void PutUInt16At(Bytes& bytes, std::size_t at, std::uint16_t value);
void PutInt32At(Bytes& bytes, std::size_t at, std::int32_t value);
std::int32_t Int32At(const Bytes& bytes, std::size_t at);
// A copy of the bytes with one field changed, for a table of damaged cases.
Bytes WithInt32At(Bytes bytes, std::size_t at, std::int32_t value);

// Little-endian fields and text added at the end.
void PutUInt16(Bytes& bytes, std::uint16_t value);
void PutInt32(Bytes& bytes, std::int32_t value);
void PutText(Bytes& bytes, const std::string& text);

// The first `length` bytes (all of them when there are fewer).
Bytes Prefix(const Bytes& bytes, std::size_t length);

} // namespace w32test
