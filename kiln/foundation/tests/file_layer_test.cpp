#include "kiln/foundation/file_layer.h"
#include "kiln/testing/engine_services.h"

#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using kiln_test::ReadFileBytes;
using kiln_test::WriteFileBytes;

int g_notifications = 0;
class CCountingListener final : public IFileChangeListener
{
public:
    void OnFileChanged() override { ++g_notifications; }
};
CCountingListener g_countingListener;

class FileLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_notifications = 0;
        g_fileChangeService.Install(&g_countingListener);
    }
    void TearDown() override { kiln_test::InstallTestServices(); }

    // Writes through `write`, checks the bytes on disk, reads them back through `read`.
    template <typename Write, typename Read>
    void RoundTrip(Write write, const std::vector<unsigned char>& expected, Read read)
    {
        std::string path = m_scratch.File("value.bin");
        int handle;
        ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_CREATE), 1);
        EXPECT_EQ(write(handle), 1);
        FileClose(handle);
        EXPECT_EQ(ReadFileBytes(path), expected);
        ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);
        read(handle);
        FileClose(handle);
    }

    kiln_test::CScratchFolder m_scratch;
};

struct Int32Case
{
    std::int32_t value;
    int order;
    std::vector<unsigned char> bytes;
};

TEST_F(FileLayerTest, Int32InBothOrders)
{
    const Int32Case cases[] = {
        {258, ORDER_BIG_ENDIAN, {0x00, 0x00, 0x01, 0x02}},
        {33619968, ORDER_LITTLE_ENDIAN, {0x00, 0x00, 0x01, 0x02}},
        {-2, ORDER_LITTLE_ENDIAN, {0xFE, 0xFF, 0xFF, 0xFF}},
        {-2, ORDER_BIG_ENDIAN, {0xFF, 0xFF, 0xFF, 0xFE}},
        // Any order flag other than little-endian means big-endian.
        {0x01020304, 7, {0x01, 0x02, 0x03, 0x04}},
    };
    for (const Int32Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        RoundTrip([&](int h) { return FileWriteInt32(h, c.value, c.order); }, c.bytes,
                  [&](int h)
                  {
                      std::int32_t back = 0;
                      EXPECT_EQ(FileReadInt32(h, &back, c.order), 1);
                      EXPECT_EQ(back, c.value);
                  });
        RoundTrip([&](int h) { return FileWriteUInt32(h, std::uint32_t(c.value), c.order); },
                  c.bytes,
                  [&](int h)
                  {
                      std::uint32_t back = 0;
                      EXPECT_EQ(FileReadUInt32(h, &back, c.order), 1);
                      EXPECT_EQ(back, std::uint32_t(c.value));
                  });
        RoundTrip([&](int h) { return FileWriteLong(h, c.value, c.order); }, c.bytes,
                  [&](int h)
                  {
                      long back = 0;
                      EXPECT_EQ(FileReadLong(h, &back, c.order), 1);
                      EXPECT_EQ(back, c.value);
                  });
    }
}

TEST_F(FileLayerTest, Int16InBothOrders)
{
    struct Case
    {
        std::int16_t value;
        int order;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {0x0102, ORDER_LITTLE_ENDIAN, {0x02, 0x01}},
        {0x0102, ORDER_BIG_ENDIAN, {0x01, 0x02}},
        {-32768, ORDER_LITTLE_ENDIAN, {0x00, 0x80}},
        {-32768, ORDER_BIG_ENDIAN, {0x80, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        RoundTrip([&](int h) { return FileWriteInt16(h, c.value, c.order); }, c.bytes,
                  [&](int h)
                  {
                      std::int16_t back = 0;
                      EXPECT_EQ(FileReadInt16(h, &back, c.order), 1);
                      EXPECT_EQ(back, c.value);
                  });
        RoundTrip([&](int h) { return FileWriteUInt16(h, std::uint16_t(c.value), c.order); },
                  c.bytes,
                  [&](int h)
                  {
                      std::uint16_t back = 0;
                      EXPECT_EQ(FileReadUInt16(h, &back, c.order), 1);
                      EXPECT_EQ(back, std::uint16_t(c.value));
                  });
    }
}

TEST_F(FileLayerTest, FixedPointIs24Dot8TruncatedTowardZero)
{
    struct Case
    {
        double value;
        int order;
        std::vector<unsigned char> bytes;
        double readBack;
    };
    const Case cases[] = {
        {1.5, ORDER_LITTLE_ENDIAN, {0x80, 0x01, 0x00, 0x00}, 1.5},
        {1.5, ORDER_BIG_ENDIAN, {0x00, 0x00, 0x01, 0x80}, 1.5},
        {-1.5, ORDER_LITTLE_ENDIAN, {0x80, 0xFE, 0xFF, 0xFF}, -1.5},
        {0.999, ORDER_LITTLE_ENDIAN, {0xFF, 0x00, 0x00, 0x00}, 255 / 256.0},
        {-0.999, ORDER_LITTLE_ENDIAN, {0x01, 0xFF, 0xFF, 0xFF}, -255 / 256.0},
        // Reals beyond the 24-bit integer part saturate instead of wrapping.
        {1e12, ORDER_LITTLE_ENDIAN, {0xFF, 0xFF, 0xFF, 0x7F}, 2147483647 / 256.0},
        {-1e12, ORDER_LITTLE_ENDIAN, {0x00, 0x00, 0x00, 0x80}, -2147483648 / 256.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        RoundTrip([&](int h) { return FileWriteFixed(h, c.value, c.order); }, c.bytes,
                  [&](int h)
                  {
                      double back = 99;
                      EXPECT_EQ(FileReadFixed(h, &back, c.order), 1);
                      EXPECT_DOUBLE_EQ(back, c.readBack);
                  });
    }
}

TEST_F(FileLayerTest, BoolStoresOneForAnyNonZeroFlag)
{
    const std::pair<int, std::vector<unsigned char>> cases[] = {
        {7, {1, 0, 0, 0}}, {-1, {1, 0, 0, 0}}, {0, {0, 0, 0, 0}}};
    for (const auto& [flag, bytes] : cases)
    {
        RoundTrip([&](int h) { return FileWriteBool(h, flag, ORDER_LITTLE_ENDIAN); }, bytes,
                  [&](int h)
                  {
                      bool back = flag == 0;
                      EXPECT_EQ(FileReadBool(h, &back, ORDER_LITTLE_ENDIAN), 1);
                      EXPECT_EQ(back, flag != 0);
                  });
    }
    // Any stored non-zero value reads true.
    std::string path = m_scratch.File("bool.bin");
    WriteFileBytes(path, {0, 0, 0, 9});
    int handle;
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);
    bool back = false;
    EXPECT_EQ(FileReadBool(handle, &back, ORDER_BIG_ENDIAN), 1);
    EXPECT_TRUE(back);
    FileClose(handle);
}

TEST_F(FileLayerTest, NativeInt32IsLittleEndian)
{
    RoundTrip([](int h) { return FileWriteInt32Native(h, 0x11223344); }, {0x44, 0x33, 0x22, 0x11},
              [](int h)
              {
                  std::int32_t back = 0;
                  EXPECT_EQ(FileReadInt32Native(h, &back), 1);
                  EXPECT_EQ(back, 0x11223344);
              });
}

// Every typed reader fails on a file one byte short of its width; the ones that promise to leave
// their out-parameter alone (or set 0.0) do so.
TEST_F(FileLayerTest, ShortReadsFail)
{
    std::string path = m_scratch.File("short.bin");
    WriteFileBytes(path, {1, 2, 3});
    int handle;
    auto reopen = [&]
    {
        FileClose(handle);
        ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);
    };
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);

    std::int32_t i32 = 0;
    EXPECT_EQ(FileReadInt32(handle, &i32, ORDER_LITTLE_ENDIAN), 0);
    reopen();
    std::uint32_t u32 = 0;
    EXPECT_EQ(FileReadUInt32(handle, &u32, ORDER_BIG_ENDIAN), 0);
    reopen();
    long l = 77;
    EXPECT_EQ(FileReadLong(handle, &l, ORDER_LITTLE_ENDIAN), 0);
    EXPECT_EQ(l, 77);
    reopen();
    bool b = true;
    EXPECT_EQ(FileReadBool(handle, &b, ORDER_LITTLE_ENDIAN), 0);
    EXPECT_TRUE(b);
    reopen();
    std::int32_t native = 55;
    EXPECT_EQ(FileReadInt32Native(handle, &native), 0);
    EXPECT_EQ(native, 55);
    reopen();
    double fixed = 3.0;
    EXPECT_EQ(FileReadFixed(handle, &fixed, ORDER_LITTLE_ENDIAN), 0);
    EXPECT_EQ(fixed, 0.0);
    reopen();
    std::int32_t array[2];
    EXPECT_EQ(FileReadInt32Array(handle, array, 1, ORDER_LITTLE_ENDIAN), 0);
    reopen();
    unsigned char bytes[4];
    EXPECT_EQ(FileRead(handle, bytes, 4), 0);
    reopen();
    EXPECT_EQ(FileRead(handle, bytes, 3), 1);
    std::int16_t i16 = 0;
    EXPECT_EQ(FileReadInt16(handle, &i16, ORDER_LITTLE_ENDIAN), 0);
    std::uint16_t u16 = 0;
    EXPECT_EQ(FileReadUInt16(handle, &u16, ORDER_LITTLE_ENDIAN), 0);
    FileClose(handle);
}

TEST_F(FileLayerTest, CountsAboveSixtyFourKMoveInFull)
{
    std::string path = m_scratch.File("big.bin");
    std::vector<unsigned char> data(100000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7 + i / 256);
    int handle;
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_CREATE), 1);
    EXPECT_EQ(FileWrite(handle, data.data(), long(data.size())), 1);
    FileClose(handle);
    EXPECT_EQ(ReadFileBytes(path), data);

    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);
    std::vector<unsigned char> back(data.size());
    EXPECT_EQ(FileRead(handle, back.data(), long(back.size())), 1);
    EXPECT_EQ(back, data);
    long position = 0;
    EXPECT_EQ(FileTell(handle, &position), 1);
    EXPECT_EQ(position, 100000);
    FileClose(handle);
}

TEST_F(FileLayerTest, Int32ArraysAboveSixtyFourKInBothOrders)
{
    for (int order : {ORDER_LITTLE_ENDIAN, ORDER_BIG_ENDIAN})
    {
        SCOPED_TRACE(order);
        std::vector<std::int32_t> values(20000);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = std::int32_t(i * 0x01010101u + 0x00020003u);
        const std::vector<std::int32_t> original = values;
        std::string path = m_scratch.File("array.bin");
        int handle;
        ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_CREATE), 1);
        EXPECT_EQ(FileWriteInt32Array(handle, values.data(), long(values.size()), order), 1);
        FileClose(handle);
        EXPECT_EQ(values, original) << "the caller's array comes back unchanged";

        std::vector<unsigned char> bytes = ReadFileBytes(path);
        ASSERT_EQ(bytes.size(), 80000u);
        std::uint32_t v1 = std::uint32_t(original[1]);
        if (order == ORDER_LITTLE_ENDIAN)
            EXPECT_EQ(bytes[4], v1 & 0xFF);
        else
            EXPECT_EQ(bytes[4], v1 >> 24);

        std::vector<std::int32_t> back(values.size());
        ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);
        EXPECT_EQ(FileReadInt32Array(handle, back.data(), long(back.size()), order), 1);
        FileClose(handle);
        EXPECT_EQ(back, original);
    }
}

TEST_F(FileLayerTest, BlockTransfersStopAtTheFirstShortPiece)
{
    std::string path = m_scratch.File("block.bin");
    std::vector<unsigned char> data(40000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i % 251);
    int handle;
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_CREATE), 1);
    EXPECT_EQ(FileWriteBlock(handle, data.data(), long(data.size())), 1);
    FileClose(handle);
    EXPECT_EQ(ReadFileBytes(path), data);

    std::vector<unsigned char> back(data.size());
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);
    EXPECT_EQ(FileReadBlock(handle, back.data(), long(back.size())), 1);
    EXPECT_EQ(back, data);
    FileClose(handle);

    // 20,000 bytes: the second piece of 16,384 comes back short and the read fails.
    data.resize(20000);
    WriteFileBytes(path, data);
    std::fill(back.begin(), back.end(), 0xEE);
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);
    EXPECT_EQ(FileReadBlock(handle, back.data(), 40000), 0);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 16384, back.begin()));
    EXPECT_EQ(back[32768], 0xEE) << "no third piece";
    FileClose(handle);

    // A count of 0 or less transfers nothing and succeeds.
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);
    EXPECT_EQ(FileReadBlock(handle, back.data(), 0), 1);
    EXPECT_EQ(FileReadBlock(handle, back.data(), -5), 1);
    FileClose(handle);
}

TEST_F(FileLayerTest, NegativeCountsAreRefused)
{
    std::string path = m_scratch.File("neg.bin");
    WriteFileBytes(path, {1, 2, 3, 4, 5, 6, 7, 8});
    int handle;
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_UPDATE), 1);
    unsigned char bytes[8];
    std::int32_t values[2];
    EXPECT_EQ(FileRead(handle, bytes, -1), 0);
    EXPECT_EQ(FileWrite(handle, bytes, -1), 0);
    EXPECT_EQ(FileReadInt32Array(handle, values, -1, ORDER_LITTLE_ENDIAN), 0);
    EXPECT_EQ(FileWriteInt32Array(handle, values, -1, ORDER_BIG_ENDIAN), 0);
    EXPECT_EQ(FileRead(handle, bytes, 0), 1);
    FileClose(handle);
    EXPECT_EQ(ReadFileBytes(path).size(), 8u);
}

TEST_F(FileLayerTest, OpenModes)
{
    std::string path = m_scratch.File("modes.bin");
    WriteFileBytes(path, {1, 2, 3, 4});
    int handle = 0;

    // Update keeps the contents and starts at 0.
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_UPDATE), 1);
    long position = -5;
    EXPECT_EQ(FileTell(handle, &position), 1);
    EXPECT_EQ(position, 0);
    unsigned char first = 0;
    EXPECT_EQ(FileRead(handle, &first, 1), 1);
    EXPECT_EQ(first, 1);
    unsigned char nine = 9;
    EXPECT_EQ(FileWrite(handle, &nine, 1), 1);
    FileClose(handle);
    EXPECT_EQ(ReadFileBytes(path), (std::vector<unsigned char>{1, 9, 3, 4}));

    // Create truncates; its handle is write-only.
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_CREATE), 1);
    EXPECT_EQ(FileRead(handle, &first, 1), 0);
    FileClose(handle);
    EXPECT_TRUE(ReadFileBytes(path).empty());

    // Read opens only what exists and cannot write.
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_READ), 1);
    EXPECT_EQ(FileWrite(handle, &nine, 1), 0);
    FileClose(handle);

    std::string missing = m_scratch.File("missing.bin");
    EXPECT_EQ(FileOpen(&handle, missing.c_str(), OPEN_READ), 0);
    EXPECT_EQ(handle, NO_FILE);
    // Update makes a missing file.
    ASSERT_EQ(FileOpen(&handle, missing.c_str(), OPEN_UPDATE), 1);
    FileClose(handle);
    EXPECT_EQ(FileExists(missing.c_str()), 1);

    // Unknown modes, folders and a null path open nothing.
    EXPECT_EQ(FileOpen(&handle, path.c_str(), 4), 0);
    EXPECT_EQ(handle, NO_FILE);
    EXPECT_EQ(FileOpen(&handle, m_scratch.Path().c_str(), OPEN_READ), 0);
    EXPECT_EQ(FileOpen(&handle, nullptr, OPEN_READ), 0);
}

TEST_F(FileLayerTest, BackslashesAndWrongCaseFindTheFile)
{
    std::filesystem::create_directory(m_scratch.File("Sub"));
    WriteFileBytes(m_scratch.File("Sub/Data.BIN"), {5, 6});
    std::string windowsStyle = m_scratch.Path() + "\\sub\\data.bin";
    int handle;
    ASSERT_EQ(FileOpen(&handle, windowsStyle.c_str(), OPEN_READ), 1);
    unsigned char bytes[2] = {};
    EXPECT_EQ(FileRead(handle, bytes, 2), 1);
    EXPECT_EQ(bytes[1], 6);
    FileClose(handle);
    EXPECT_EQ(FileExists(windowsStyle.c_str()), 1);
    EXPECT_EQ(FileRename(windowsStyle.c_str(), (m_scratch.Path() + "\\Sub\\Moved.bin").c_str()), 1);
    EXPECT_TRUE(std::filesystem::exists(m_scratch.File("Sub/Moved.bin")));
    EXPECT_EQ(FileDelete((m_scratch.Path() + "/SUB/moved.BIN").c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(m_scratch.File("Sub/Moved.bin")));
}

TEST_F(FileLayerTest, CloseExistsAndDeleteNotifyRenameDoesNot)
{
    std::string path = m_scratch.File("notify.bin");
    EXPECT_EQ(FileExists(path.c_str()), 0);
    EXPECT_EQ(g_notifications, 0) << "a missing file is not opened, so nothing closes";

    int handle;
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_CREATE), 1);
    EXPECT_EQ(g_notifications, 0);
    EXPECT_EQ(FileClose(handle), 1);
    EXPECT_EQ(g_notifications, 1);

    EXPECT_EQ(FileExists(path.c_str()), 1);
    EXPECT_EQ(g_notifications, 2);

    std::string renamed = m_scratch.File("renamed.bin");
    EXPECT_EQ(FileRename(path.c_str(), renamed.c_str()), 1);
    EXPECT_EQ(g_notifications, 2);
    EXPECT_EQ(FileRename(path.c_str(), renamed.c_str()), 0);

    EXPECT_EQ(FileDelete(renamed.c_str()), 1);
    EXPECT_EQ(g_notifications, 3);
    // A failed delete or close still refreshes the figure.
    EXPECT_EQ(FileDelete(renamed.c_str()), 0);
    EXPECT_EQ(g_notifications, 4);
    EXPECT_EQ(FileClose(NO_FILE), 0);
    EXPECT_EQ(g_notifications, 5);
}

using FileLayerDeathTest = FileLayerTest;

TEST_F(FileLayerDeathTest, ANotificationWithoutItsListenerStopsADebugBuild)
{
#ifdef NDEBUG
    GTEST_SKIP() << "a missing service stops only a debug build; an optimised one shows a message";
#endif
    std::string path = m_scratch.File("gone.bin");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            g_fileChangeService.Remove();
            FileDelete(path.c_str());
        },
        "file change listener is not installed");
}

TEST_F(FileLayerTest, SeekTellAndPositionedTransfers)
{
    std::string path = m_scratch.File("seek.bin");
    WriteFileBytes(path, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    int handle;
    ASSERT_EQ(FileOpen(&handle, path.c_str(), OPEN_UPDATE), 1);

    struct Case
    {
        long offset;
        int origin;
        long position;
    };
    const Case cases[] = {{4, SEEK_FROM_START, 4},
                          {2, SEEK_FROM_CURRENT, 6},
                          {-3, SEEK_FROM_CURRENT, 3},
                          {-1, SEEK_FROM_END, 9},
                          {0, SEEK_FROM_END, 10}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(FileSeek(handle, c.offset, c.origin), 1);
        long position = -1;
        EXPECT_EQ(FileTell(handle, &position), 1);
        EXPECT_EQ(position, c.position);
    }
    EXPECT_EQ(FileSeek(handle, -20, SEEK_FROM_START), 0);
    EXPECT_EQ(FileSeek(handle, 0, 3), 0);

    unsigned char byte = 0;
    EXPECT_EQ(FileReadAt(handle, &byte, 1, 7), 1);
    EXPECT_EQ(byte, 7);
    byte = 0xAA;
    EXPECT_EQ(FileWriteAt(handle, &byte, 1, 2), 1);
    EXPECT_EQ(FileReadAt(handle, &byte, 1, -1), 0) << "a failed seek transfers nothing";
    EXPECT_EQ(FileWriteAt(handle, &byte, 1, -1), 0);

    long length = 0;
    EXPECT_EQ(FileGetLength(handle, &length), 1);
    EXPECT_EQ(length, 10);
    FileClose(handle);
    EXPECT_EQ(ReadFileBytes(path)[2], 0xAA);

    long position = 0;
    EXPECT_EQ(FileTell(NO_FILE, &position), 0);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(FileSeek(NO_FILE, 0, SEEK_FROM_START), 0);
    EXPECT_EQ(FileGetLength(NO_FILE, &length), 0);
}

} // namespace

namespace
{

// A whole file written through a temporary beside it, as every kiln writer does.
int WriteWhole(const std::string& path, const std::string& text)
{
    return ReplaceFileThrough(path.c_str(), [&](int file) {
        return FileWrite(file, text.data(), static_cast<long>(text.size()));
    });
}

int CountEntries(const std::string& folder)
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder),
                                          std::filesystem::directory_iterator()));
}

TEST_F(FileLayerTest, ReplacedFilesKeepLinksAndModesAndReadOnlyOnesStay)
{
    m_scratch.MakeFolder("real");
    m_scratch.MakeFolder("links");
    m_scratch.WriteFile("real/table.kcb", "old");
    std::filesystem::permissions(m_scratch.File("real/table.kcb"),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read);
    std::filesystem::create_symlink("../real/table.kcb", m_scratch.File("links/table.kcb"));
    ASSERT_EQ(WriteWhole(m_scratch.File("links/table.kcb"), "new"), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(m_scratch.File("links/table.kcb")));
    EXPECT_EQ(m_scratch.ReadFile("real/table.kcb"), "new");
    EXPECT_EQ(std::filesystem::status(m_scratch.File("real/table.kcb")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(CountEntries(m_scratch.File("real")), 1);
    EXPECT_EQ(CountEntries(m_scratch.File("links")), 1);

    m_scratch.WriteFile("locked.ink", "keep");
    std::filesystem::permissions(m_scratch.File("locked.ink"), std::filesystem::perms::owner_read);
    EXPECT_EQ(WriteWhole(m_scratch.File("locked.ink"), "new"), 0);
    EXPECT_EQ(m_scratch.ReadFile("locked.ink"), "keep");

    // Paths longer than 255 bytes are written where they say.
    std::string deep = std::string(150, 'd') + "/" + std::string(150, 'e');
    m_scratch.MakeFolder(deep);
    std::string far = m_scratch.File(deep + "/" + std::string(250, 'f'));
    ASSERT_EQ(WriteWhole(far, "far"), 1);
    EXPECT_EQ(kiln_test::ReadFileText(far), "far");
    EXPECT_EQ(CountEntries(m_scratch.File(deep)), 1);
}

TEST_F(FileLayerTest, AFailedReplacementLeavesTheTemporaryOnlyWhenItIsTheFileNow)
{
    m_scratch.WriteFile("doc.pxd", "old");
    int replaced = 1;
    EXPECT_EQ(FileReplaceWithTemporary(m_scratch.File("missing.tmp").c_str(),
                                       m_scratch.File("doc.pxd").c_str(), &replaced),
              0);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(m_scratch.ReadFile("doc.pxd"), "old");
    // A writer that fails leaves the old file and no temporary.
    EXPECT_EQ(ReplaceFileThrough(m_scratch.File("doc.pxd").c_str(), [](int) { return 0; }), 0);
    EXPECT_EQ(m_scratch.ReadFile("doc.pxd"), "old");
    EXPECT_EQ(CountEntries(m_scratch.Path()), 1);
}

} // namespace
