// Fixtures of the value-type tests: a scratch file for stream forms, and a heap that refuses on
// demand for the allocation-failure paths.
#pragma once

#include "kiln/testing/engine_services.h"
#include "kiln/tiles/tile.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

namespace values_test
{

using Bytes = std::vector<std::uint8_t>;

// One file in a fresh folder under the test program's scratch folder; both go with the fixture.
class CStreamFile
{
public:
    CStreamFile()
    {
        std::string pattern = std::string(TEST_BINARY_DIR) + "/values-XXXXXX";
        if (::mkdtemp(pattern.data()))
        {
            m_folder = pattern;
            m_path = m_folder + "/stream.bin";
        }
    }
    ~CStreamFile()
    {
        Close();
        if (!m_folder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    CStreamFile(const CStreamFile&) = delete;
    CStreamFile& operator=(const CStreamFile&) = delete;

    const std::string& Path() const { return m_path; }
    int Handle() const { return m_handle; }

    int OpenForWrite()
    {
        Close();
        return FileOpen(&m_handle, m_path.c_str(), OPEN_CREATE);
    }
    int OpenForRead()
    {
        Close();
        return FileOpen(&m_handle, m_path.c_str(), OPEN_READ);
    }
    void Close()
    {
        if (m_handle != NO_FILE)
        {
            FileClose(m_handle);
            m_handle = NO_FILE;
        }
    }

    // The file's bytes, read past the file layer.
    Bytes Contents()
    {
        Close();
        std::ifstream in(m_path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces the file by these bytes and opens it for reading.
    int Load(const Bytes& bytes)
    {
        Close();
        {
            std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        return OpenForRead();
    }

    // What write(handle) puts in a new file; fails the test when write reports a failure.
    template <class TWrite>
    Bytes Written(TWrite write)
    {
        EXPECT_EQ(1, OpenForWrite());
        EXPECT_EQ(1, write(m_handle));
        return Contents();
    }

private:
    std::string m_folder;
    std::string m_path;
    int m_handle = NO_FILE;
};

// Little-endian builders for expected stream bytes.
inline void PutInt32(Bytes& bytes, std::int32_t value)
{
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
    {
        bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

inline void PutUInt16(Bytes& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutText(Bytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

inline Bytes Prefix(const Bytes& bytes, std::size_t length)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// A heap that hands out the first `allowed` blocks asked for and then refuses every request
// until it is given a new allowance. Installed for the life of the object.
class CRefusingHeap
{
public:
    explicit CRefusingHeap(int allowed)
    {
        s_allowed = allowed;
        SetMemoryHeap(Allocate, std::free);
        // The tile memory is not running in these tests: a refusal is final.
        g_memoryReclaimerService.Install(&GetTileMemoryReclaimer());
    }
    ~CRefusingHeap()
    {
        SetMemoryHeap(nullptr, nullptr);
        kiln_test::InstallTestServices();
    }
    CRefusingHeap(const CRefusingHeap&) = delete;
    CRefusingHeap& operator=(const CRefusingHeap&) = delete;

    static void Allow(int allowed) { s_allowed = allowed; }

private:
    static void* Allocate(std::size_t size)
    {
        if (s_allowed <= 0)
        {
            return nullptr;
        }
        --s_allowed;
        return std::malloc(size ? size : 1);
    }

    static inline int s_allowed = 0;
};

} // namespace values_test
