// The file layer's positions and lengths past 2 and 4 GB, on a sparse file: seeking, telling,
// the length, and reads and writes at such positions.
#include "kiln/foundation/file_layer.h"

#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

TEST(LargeFileTest, PositionsPastFourGigabytesAreKept)
{
    kiln_test::CScratchFolder scratch;
    std::string path = scratch.Path() + "/sparse.bin";
    const std::int64_t far = (std::int64_t(5) << 30) + 17; // beyond 2^32 and 2^31
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_UPDATE));
    ASSERT_TRUE(FileSeek(file, far, SEEK_FROM_START));
    std::int64_t at = 0;
    ASSERT_TRUE(FileTell(file, &at));
    EXPECT_EQ(at, far);
    ASSERT_TRUE(FileWrite(file, "end", 3));
    std::int64_t length = 0;
    ASSERT_TRUE(FileGetLength(file, &length));
    EXPECT_EQ(length, far + 3);
    // A move back from the current position across the 4 GB mark.
    ASSERT_TRUE(FileSeek(file, -(std::int64_t(3) << 30), SEEK_FROM_CURRENT));
    ASSERT_TRUE(FileTell(file, &at));
    EXPECT_EQ(at, far + 3 - (std::int64_t(3) << 30));
    ASSERT_TRUE(FileWriteAt(file, "mid", 3, (std::int64_t(4) << 30) - 1));
    char text[4] = {};
    ASSERT_TRUE(FileReadAt(file, text, 3, far));
    EXPECT_STREQ(text, "end");
    ASSERT_TRUE(FileReadAt(file, text, 3, (std::int64_t(4) << 30) - 1));
    EXPECT_STREQ(text, "mid");
    ASSERT_TRUE(FileSeek(file, -3, SEEK_FROM_END));
    ASSERT_TRUE(FileTell(file, &at));
    EXPECT_EQ(at, far);
    // Past the end reads fail rather than wrap to a low position.
    EXPECT_FALSE(FileReadAt(file, text, 3, far + 1));
    ASSERT_TRUE(FileClose(file));
}

} // namespace
