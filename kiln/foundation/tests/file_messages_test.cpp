#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "platform/win32/testing/message_box_script.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

class FileMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessReset();
        w32test::ScriptMessageBoxes(&m_boxes);
        ClearFileError();
    }
    void TearDown() override
    {
        w32::HarnessReset();
        kiln_test::InstallTestServices();
    }

    std::string ErrorText(UINT fallback)
    {
        char text[256];
        GetFileErrorText(text, sizeof text, fallback);
        return text;
    }

    kiln_test::CScratchFolder m_scratch;
    std::vector<std::string> m_boxes;
};

TEST_F(FileMessagesTest, TheMessagesNameTheFileAndGiveTheReasonOnTheNextLine)
{
    ReportOpenFailure("/somewhere/photo.tif", "The file is damaged and cannot be read.");
    ReportWriteFailure("/somewhere/photo.png", "No space left on device");
    EXPECT_EQ(m_boxes, (std::vector<std::string>{
                           "Cannot open 'photo.tif'.\nThe file is damaged and cannot be read.",
                           "Cannot write 'photo.png'.\nNo space left on device"}));
}

TEST_F(FileMessagesTest, ATemporaryIsShownByTheNameOfTheFileItBecomes)
{
    {
        CShownFileName shown("/somewhere/photo.png.a1b2c3", "/somewhere/photo.png");
        {
            CShownFileName inner("/somewhere/x.lrg.000000", "/somewhere/x.lrg");
            ReportWriteFailure("/somewhere/photo.png.a1b2c3", "full");
            ReportWriteFailure("/somewhere/x.lrg.000000", "full");
        }
        ReportWriteFailure("/somewhere/x.lrg.000000", "full");
    }
    ReportWriteFailure("/somewhere/photo.png.a1b2c3", "full");
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"Cannot write 'photo.png'.\nfull",
                                                 "Cannot write 'x.lrg'.\nfull",
                                                 "Cannot write 'x.lrg.000000'.\nfull",
                                                 "Cannot write 'photo.png.a1b2c3'.\nfull"}));
}

// The file layer keeps the system's reason of its last failure, and only of a failure.
TEST_F(FileMessagesTest, TheFileLayerKeepsTheReasonOfItsLastFailure)
{
    EXPECT_EQ(GetFileError(), 0);
    EXPECT_EQ(ErrorText(IDS_FILE_NOT_WRITTEN), "The file cannot be written.");

    int handle = NO_FILE;
    const std::string missing = m_scratch.File("missing/photo.tif");
    EXPECT_FALSE(FileOpen(&handle, missing.c_str(), OPEN_READ));
    EXPECT_EQ(GetFileError(), ENOENT);
    EXPECT_EQ(ErrorText(IDS_FILE_NOT_OPENED), std::strerror(ENOENT));

    // Cleaning up after a failure keeps its reason.
    EXPECT_FALSE(FileExists(m_scratch.File("other").c_str()));
    EXPECT_FALSE(FileDelete(m_scratch.File("other").c_str()));
    EXPECT_EQ(GetFileError(), ENOENT);

    EXPECT_FALSE(FileOpen(&handle, m_scratch.Path().c_str(), OPEN_READ)) << "a folder";
    EXPECT_EQ(GetFileError(), EISDIR);

    ASSERT_TRUE(FileOpen(&handle, "/dev/full", OPEN_UPDATE));
    const char bytes[4] = {1, 2, 3, 4};
    EXPECT_FALSE(FileWrite(handle, bytes, sizeof bytes));
    EXPECT_EQ(GetFileError(), ENOSPC);
    FileClose(handle);

    const std::string shortFile = m_scratch.File("short");
    std::ofstream(shortFile) << "ab";
    ASSERT_TRUE(FileOpen(&handle, shortFile.c_str(), OPEN_READ));
    char in[4];
    EXPECT_FALSE(FileRead(handle, in, sizeof in));
    EXPECT_EQ(GetFileError(), 0) << "the end of the file has no system reason";
    FileClose(handle);

    EXPECT_FALSE(FileRename(missing.c_str(), shortFile.c_str()));
    EXPECT_EQ(GetFileError(), ENOENT);
    ClearFileError();
    EXPECT_EQ(GetFileError(), 0);
}

} // namespace
