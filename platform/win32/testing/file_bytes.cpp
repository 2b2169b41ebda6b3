#include "platform/win32/testing/file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace w32test
{

Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}

bool WriteFileText(const std::string& path, const std::string& text)
{
    return WriteFileBytes(path, Bytes(text.begin(), text.end()));
}

bool FileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

void PutUInt16At(Bytes& bytes, std::size_t at, std::uint16_t value)
{
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutInt32At(Bytes& bytes, std::size_t at, std::int32_t value)
{
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes WithInt32At(Bytes bytes, std::size_t at, std::int32_t value)
{
    PutInt32At(bytes, at, value);
    return bytes;
}

std::int32_t Int32At(const Bytes& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= std::uint32_t(bytes.at(at + i)) << (8 * i);
    return static_cast<std::int32_t>(v);
}

void PutUInt16(Bytes& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutInt32(Bytes& bytes, std::int32_t value)
{
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutText(Bytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

Bytes Prefix(const Bytes& bytes, std::size_t length)
{
    return Bytes(bytes.begin(),
                 bytes.begin() + static_cast<std::ptrdiff_t>(std::min(length, bytes.size())));
}

std::string RectangleMetafile()
{
    std::string bytes;
    auto word = [&](unsigned v) {
        bytes.push_back(char(v & 0xFF));
        bytes.push_back(char((v >> 8) & 0xFF));
    };
    auto dword = [&](unsigned v) {
        word(v & 0xFFFF);
        word(v >> 16);
    };
    dword(0x9AC6CDD7u);
    word(0);
    word(0), word(0), word(1000), word(1000); // bounding box
    word(1000);                               // units per inch
    dword(0);
    word(0);                                  // checksum (not checked)
    word(1), word(9), word(0x0300);           // standard header
    dword(9 + 7 + 3);
    word(0);
    dword(7);
    word(0);
    dword(7), word(0x041B), word(900), word(900), word(100), word(100); // Rectangle
    dword(3), word(0);                                                    // end
    return bytes;
}

} // namespace w32test
