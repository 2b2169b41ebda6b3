// The platform's test support: scratch folders go with everything in them, file bytes read
// back as written, the byte patchers write little-endian fields where they are asked to, and
// scripted message boxes take their answers in turn.
#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"
#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <win32.h>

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
    EXPECT_EQ(w32test::WithInt32At(bytes, 2, -1),
              (Bytes{0x34, 0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE}));
    EXPECT_EQ(w32test::Int32At(bytes, 2), static_cast<std::int32_t>(0xFF0A0B0C)) << "unchanged";
    EXPECT_THROW(w32test::PutInt32At(bytes, 5, 1), std::out_of_range);
    EXPECT_EQ(w32test::Prefix(bytes, 3), (Bytes{0x34, 0x0D, 0x0C}));
    EXPECT_EQ(w32test::Prefix(bytes, 0), Bytes{});
    EXPECT_EQ(w32test::Prefix(bytes, 100), bytes);
}

using MessageBoxScriptTest = w32test::CHeadlessScreenTest;

TEST_F(MessageBoxScriptTest, AnswersInTurnThenEntersButtonAndRecordsEveryBox)
{
    std::vector<w32::HarnessMessageBox> boxes;
    std::vector<int> answers{IDNO, IDCANCEL};
    w32test::ScriptMessageBoxes(&boxes, &answers);
    EXPECT_EQ(MessageBoxA(nullptr, "first", "Caption", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "second", "Caption", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "third", "Caption", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO)
        << "the script used up, Enter's button";
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].m_text, "first");
    EXPECT_EQ(boxes[2].m_caption, "Caption");

    std::vector<std::string> texts;
    w32test::ScriptMessageBoxes(&texts);
    EXPECT_EQ(MessageBoxA(nullptr, "fourth", "Caption", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(texts, std::vector<std::string>{"fourth"});
    EXPECT_EQ(boxes.size(), 3u) << "the later script replaces the first";
}

} // namespace
