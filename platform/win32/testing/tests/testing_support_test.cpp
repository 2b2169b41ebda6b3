// The platform's test support: scratch folders go with everything in them, file bytes read
// back as written, and the byte patchers write little-endian fields where they are asked to.
#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace
{

using w32test::Bytes;
using w32test::CScratchFolder;

TEST(ScratchFolderTest, TwoFoldersAreDistinctAndGoWithLockedContents)
{
    std::string path;
    {
        CScratchFolder a("pair");
        CScratchFolder b("pair");
        ASSERT_FALSE(a.Path().empty());
        ASSERT_NE(a.Path(), b.Path());
        EXPECT_TRUE(std::filesystem::is_directory(a.Path()));
        a.MakeFolder("inner/deeper");
        a.WriteFile("inner/deeper/file.txt", "text");
        EXPECT_EQ(a.ReadFile("inner/deeper/file.txt"), "text");
        EXPECT_EQ(a / "x", a.Path() + "/x");
        // A folder without rights, as tests of failing writes leave them.
        ASSERT_EQ(::chmod(a.File("inner").c_str(), 0), 0);
        path = a.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FileBytesTest, BytesAndTextReadBackAsWritten)
{
    CScratchFolder folder;
    const Bytes bytes = {0, 1, 0xFF, 0x80, 0};
    ASSERT_TRUE(w32test::WriteFileBytes(folder.File("b"), bytes));
    EXPECT_EQ(w32test::ReadFileBytes(folder.File("b")), bytes);
    ASSERT_TRUE(w32test::WriteFileText(folder.File("t"), "a\r\nb"));
    EXPECT_EQ(w32test::ReadFileText(folder.File("t")), "a\r\nb");
    EXPECT_TRUE(w32test::FileExists(folder.File("t")));
    EXPECT_FALSE(w32test::FileExists(folder.File("none")));
    EXPECT_TRUE(w32test::ReadFileBytes(folder.File("none")).empty());
    EXPECT_FALSE(w32test::WriteFileBytes(folder.File("no/such/folder"), bytes));
}

TEST(BytePatchersTest, FieldsAreLittleEndianInPlaceAndAtTheEnd)
{
    Bytes bytes;
    w32test::PutUInt16(bytes, 0x1234);
    w32test::PutInt32(bytes, -2);
    w32test::PutText(bytes, "ok");
    EXPECT_EQ(bytes, (Bytes{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 'o', 'k'}));
    w32test::PutInt32At(bytes, 1, 0x0A0B0C0D);
    w32test::PutUInt16At(bytes, 6, 0xBEEF);
    EXPECT_EQ(bytes, (Bytes{0x34, 0x0D, 0x0C, 0x0B, 0x0A, 0xFF, 0xEF, 0xBE}));
    EXPECT_EQ(w32test::Int32At(bytes, 1), 0x0A0B0C0D);
    EXPECT_THROW(w32test::PutInt32At(bytes, 5, 1), std::out_of_range);
    EXPECT_EQ(w32test::Prefix(bytes, 3), (Bytes{0x34, 0x0D, 0x0C}));
    EXPECT_EQ(w32test::Prefix(bytes, 0), Bytes{});
    EXPECT_EQ(w32test::Prefix(bytes, 100), bytes);
}

} // namespace
