// What the run-time's tests share: a scratch folder, whole-file reads and writes, and a pool
// with a key table that every test makes on the stack.
#pragma once

#include "kiln/plugins/component_dictionary.h"
#include "kiln/plugins/component_keys.h"
#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/component_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace component_test
{

typedef std::vector<unsigned char> Bytes;

// A folder of its own under TMPDIR, removed at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/runtime-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        const char* made = mkdtemp(buffer.data());
        m_path = made ? made : "";
    }
    ~ScratchFolder()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutInt32(Bytes& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(u >> (8 * i)));
}
inline void PutInt16(Bytes& out, std::int16_t v)
{
    const auto u = static_cast<std::uint16_t>(v);
    out.push_back(static_cast<unsigned char>(u));
    out.push_back(static_cast<unsigned char>(u >> 8));
}

// A pool and a key table for one test.
struct RuntimeFixture : ::testing::Test
{
    OvoPool* pool = nullptr;
    OvoKeyTable* keys = nullptr;
    ScratchFolder scratch;

    void SetUp() override
    {
        pool = OvoPool::Create();
        ASSERT_NE(pool, nullptr);
        ASSERT_EQ(OvoKeyTable::Create(&keys), OVO_OK);
        ASSERT_FALSE(scratch.Path().empty());
    }
    void TearDown() override
    {
        if (keys)
            keys->Destroy();
        if (pool)
            pool->Release();
    }

    // A stream over a file of the scratch folder, opened in the mode (none when it fails).
    OvoFileStream* OpenStream(const std::string& name, int mode)
    {
        OvoFileStream* stream = OvoFileStream::Create(pool, scratch.File(name).c_str());
        if (stream && stream->Open(mode) != OVO_OK)
        {
            stream->Release();
            return nullptr;
        }
        return stream;
    }
};

} // namespace component_test
