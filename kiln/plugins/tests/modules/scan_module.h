// What the test modules share: their property lists built as a module stores them, the
// exported resource table and, for the scan's modules, a trivial entry point it never calls.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scan_module
{

constexpr std::uint32_t KEY_CATEGORY = 0x63617467u; // 'catg'
constexpr std::uint32_t KEY_NAME = 0x6E616D65u;     // 'name'
constexpr std::uint32_t KEY_ENTRY = 0x77783836u;    // 'wx86'
constexpr std::uint32_t KEY_KIND = 0x6B696E64u;     // 'kind', not read by the scan

// Two bytes, a version, the count and the properties, each property's data padded to 4 bytes.
class CPropertyList
{
public:
    // `count` 0 takes the number of properties added.
    explicit CPropertyList(std::uint32_t count = 0) : m_count(count) {}

    CPropertyList& Pascal(std::uint32_t key, const std::string& text)
    {
        std::string data(1, static_cast<char>(text.size()));
        return Property(key, data + text);
    }
    CPropertyList& Text(std::uint32_t key, const std::string& text)
    {
        return Property(key, text + std::string(1, '\0'));
    }
    // `length` is what the property says of itself; 0 takes the data's.
    CPropertyList& Property(std::uint32_t key, const std::string& data, std::uint32_t length = 0)
    {
        Put(0x3842494Du);
        Put(key);
        Put(0);
        Put(length ? length : static_cast<std::uint32_t>(data.size()));
        m_properties.insert(m_properties.end(), data.begin(), data.end());
        while (m_properties.size() % 4 != 0)
            m_properties.push_back(0);
        ++m_added;
        return *this;
    }
    // The whole resource; built once, so the table may point into it.
    const std::vector<unsigned char>& Bytes()
    {
        if (m_bytes.empty())
        {
            m_bytes = {0, 0, 1, 0, 0, 0};
            const std::uint32_t count = m_count ? m_count : m_added;
            for (int i = 0; i < 4; ++i)
                m_bytes.push_back(static_cast<unsigned char>(count >> (8 * i)));
            m_bytes.insert(m_bytes.end(), m_properties.begin(), m_properties.end());
        }
        return m_bytes;
    }

private:
    void Put(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_properties.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    std::uint32_t m_count;
    std::uint32_t m_added = 0;
    std::vector<unsigned char> m_properties;
    std::vector<unsigned char> m_bytes;
};

inline PlugInResource PiPL(CPropertyList& list)
{
    const auto& bytes = list.Bytes();
    return {"PiPL", MAKEINTRESOURCEA(16000), bytes.data(), static_cast<unsigned long>(bytes.size())};
}

} // namespace scan_module

// The module's resources: an array of PlugInResource named `array`.
#define SCAN_MODULE_RESOURCES(array)                                                           \
    extern "C" {                                                                               \
    extern const struct PlugInResourceTable PlugInResourceTable;                               \
    const struct PlugInResourceTable PlugInResourceTable = {sizeof(array) / sizeof(array[0]),  \
                                                            array};                            \
    }

// A filter entry point that does nothing.
#define SCAN_MODULE_ENTRY(name)                                                                \
    extern "C" __attribute__((visibility("default"))) void name(                               \
        std::int16_t, void*, std::intptr_t*, std::int16_t* result)                           \
    {                                                                                          \
        if (result)                                                                            \
            *result = 0;                                                                       \
    }
