#include "kiln/plugins/tests/component_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using component_test::Bytes;
using component_test::ReadBytes;
using component_test::WriteBytes;

typedef component_test::RuntimeFixture FileStreamTest;

TEST_F(FileStreamTest, ReportsItsErrorCodes)
{
    WriteBytes(scratch.File("three"), {1, 2, 3});
    OvoFileStream* stream = OvoFileStream::Create(pool, scratch.File("three").c_str());
    ASSERT_NE(stream, nullptr);
    unsigned char b[4] = {};
    EXPECT_EQ(stream->Close(), OVO_E_NOT_OPEN);
    EXPECT_EQ(stream->Read(b, 1), OVO_E_ACCESS);
    EXPECT_EQ(stream->Open(3), OVO_E_ACCESS);
    EXPECT_EQ(stream->Open(-1), OVO_E_ACCESS);
    ASSERT_EQ(stream->Open(OvoFileStream::MODE_READ), OVO_OK);
    EXPECT_EQ(stream->Open(OvoFileStream::MODE_READ), OVO_E_ALREADY_OPEN);
    EXPECT_EQ(stream->Write(b, 1), OVO_E_ACCESS);
    EXPECT_EQ(stream->Read(b, 2), OVO_OK);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(stream->Read(b, 2), OVO_E_END_OF_FILE);
    EXPECT_EQ(stream->Seek(0x80000000ll), OVO_E_SEEK_RANGE);
    EXPECT_EQ(stream->Seek(-0x80000001ll), OVO_E_SEEK_RANGE);
    EXPECT_EQ(stream->Seek(1), OVO_OK);
    EXPECT_EQ(stream->Read(b, 1), OVO_OK);
    EXPECT_EQ(b[0], 2);
    std::int64_t end = 0;
    EXPECT_EQ(stream->SeekEnd(&end), OVO_OK);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(stream->Read(b, 1), OVO_E_END_OF_FILE);
    // A second stream of an open file is refused.
    OvoFileStream* other = OvoFileStream::Create(pool, scratch.File("three").c_str());
    EXPECT_EQ(other->Open(OvoFileStream::MODE_READ), OVO_E_ACCESS);
    other->Release();
    EXPECT_EQ(stream->Close(), OVO_OK);
    stream->Release();

    OvoFileStream* missing = OvoFileStream::Create(pool, scratch.File("missing").c_str());
    EXPECT_EQ(missing->Open(OvoFileStream::MODE_READ), OVO_E_READ_WRITE);
    missing->Release();
    OvoFileStream* folder = OvoFileStream::Create(pool, scratch.Path().c_str());
    EXPECT_EQ(folder->Open(OvoFileStream::MODE_WRITE), OVO_E_READ_WRITE);
    folder->Release();
}

TEST_F(FileStreamTest, WritesGatherAndGoStraightWhenLarge)
{
    OvoFileStream* stream = OpenStream("written", OvoFileStream::MODE_WRITE);
    ASSERT_NE(stream, nullptr);
    unsigned char b[1] = {};
    EXPECT_EQ(stream->Read(b, 1), OVO_E_ACCESS);
    Bytes big(0x9000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i * 7);
    EXPECT_EQ(stream->Write("ab", 2), OVO_OK);
    std::int64_t at = -1;
    EXPECT_EQ(stream->Tell(&at), OVO_OK);
    EXPECT_EQ(at, 0); // waiting bytes do not count
    EXPECT_EQ(stream->Write(big.data(), static_cast<std::uint32_t>(big.size())), OVO_OK);
    EXPECT_EQ(stream->Write("cd", 2), OVO_OK);
    EXPECT_EQ(stream->Flush(), OVO_OK);
    EXPECT_EQ(stream->Close(), OVO_OK);
    stream->Release();
    Bytes expected = {'a', 'b'};
    expected.insert(expected.end(), big.begin(), big.end());
    expected.push_back('c');
    expected.push_back('d');
    EXPECT_EQ(ReadBytes(scratch.File("written")), expected);
}

TEST_F(FileStreamTest, ReadAndWriteModeWritesWhereReadingStopped)
{
    WriteBytes(scratch.File("update"), {1, 2, 3, 4, 5});
    OvoFileStream* stream = OpenStream("update", OvoFileStream::MODE_READ_WRITE);
    ASSERT_NE(stream, nullptr);
    unsigned char b[2] = {};
    ASSERT_EQ(stream->Read(b, 2), OVO_OK);
    std::uint64_t left = 0;
    EXPECT_EQ(stream->GetRemaining(&left), OVO_OK);
    EXPECT_EQ(left, 3u);
    ASSERT_EQ(stream->Write("\x09", 1), OVO_OK);
    ASSERT_EQ(stream->Read(b, 1), OVO_OK);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(stream->Close(), OVO_OK);
    stream->Release();
    EXPECT_EQ(ReadBytes(scratch.File("update")), (Bytes{1, 2, 9, 4, 5}));
}

TEST_F(FileStreamTest, ReleaseClosesAnOpenStream)
{
    OvoFileStream* stream = OpenStream("closing", OvoFileStream::MODE_WRITE);
    ASSERT_NE(stream, nullptr);
    stream->Write("xyz", 3);
    void* out = nullptr;
    EXPECT_EQ(stream->QueryInterface(IID_IUnknown, &out), OVO_E_NO_INTERFACE);
    EXPECT_EQ(stream->Release(), 0u);
    EXPECT_EQ(ReadBytes(scratch.File("closing")), (Bytes{'x', 'y', 'z'}));
}

} // namespace
