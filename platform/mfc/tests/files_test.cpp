#include <mfc.h>

#include "platform/win32/testing/other_savers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class CFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp != nullptr ? tmp : "/tmp") + "/mfc-files-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        m_folder = base;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Path(const char* name) const { return m_folder + "/" + name; }
    std::string Contents(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const std::string& path, const std::string& text) const
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string m_folder;
};
} // namespace

TEST_F(CFileTest, ModeValuesAreTheFrameworks)
{
    EXPECT_EQ(CFile::modeRead | CFile::shareExclusive, 0x10);
    EXPECT_EQ(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, 0x1012);
    EXPECT_EQ(CFile::modeRead | CFile::shareDenyNone, 0x40);
    EXPECT_EQ(CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone, 0x1042);
}

TEST_F(CFileTest, CreateWriteReadSeek)
{
    std::string path = Path("a.ppz");
    WriteFile(path, "old contents that are longer");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 0x1012));
    EXPECT_EQ(file.GetLength(), 0u); // truncated
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_EQ(file.Seek(6, CFile::begin), 6);
    char buffer[16] = {0};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 5u); // short at the end
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(file.Seek(-5, CFile::end), 6);
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
    file.Close();
    EXPECT_EQ(Contents(path), "hello");
    EXPECT_EQ(file.m_hFile, (int)CFile::hFileNull);
}

TEST_F(CFileTest, ReadModesDoNotCreateOrWrite)
{
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(Path("missing.ppz").c_str(), 0x10, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(file.Open(Path("missing.ppz").c_str(), 0x40, &error));
    EXPECT_NE(access(Path("missing.ppz").c_str(), F_OK), 0);

    WriteFile(Path("data.sty"), "abc");
    ASSERT_TRUE(file.Open(Path("data.sty").c_str(), 0x40));
    try
    {
        file.Write("x", 1);
        ADD_FAILURE() << "writing a file opened for reading";
    }
    catch (CFileException* e)
    {
        EXPECT_NE(e->m_cause, CFileException::none);
        e->Delete();
    }
    file.Close();
    EXPECT_EQ(Contents(Path("data.sty")), "abc");
}

TEST_F(CFileTest, AFileThatIsNotOpenRefusesEveryOperation)
{
    CFile file;
    EXPECT_FALSE(file.Open(Path("missing").c_str(), 0x40));
    for (int operation = 0; operation < 4; operation++)
    {
        try
        {
            char byte;
            if (operation == 0)
                file.Read(&byte, 1);
            else if (operation == 1)
                file.Write("x", 1);
            else if (operation == 2)
                file.GetLength();
            else
                CArchive ar(&file, CArchive::load);
            ADD_FAILURE() << "operation " << operation;
        }
        catch (CFileException* e)
        {
            EXPECT_EQ(e->m_cause, CFileException::invalidFile);
            e->Delete();
        }
    }
    file.Close(); // closing a closed file is nothing
}

TEST_F(CFileTest, ReadWriteCreateModeMakesTheFile)
{
    CFile file;
    ASSERT_TRUE(file.Open(Path("new.tpl").c_str(), 0x1042));
    file.Write("12345", 5);
    file.SeekToBegin();
    char buffer[5];
    EXPECT_EQ(file.Read(buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "12345");
}

TEST_F(CFileTest, NamesMatchWithoutCaseAndWithBackslashes)
{
    ASSERT_EQ(mkdir(Path("Art").c_str(), 0755), 0);
    WriteFile(Path("Art/Logo.WMF"), "wmf");
    CFile file;
    std::string asWindowsWrites = m_folder + "\\art\\logo.wmf";
    ASSERT_TRUE(file.Open(asWindowsWrites.c_str(), CFile::modeRead));
    char buffer[3];
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus(asWindowsWrites.c_str(), status));
    EXPECT_EQ(status.m_size, 3);
}

TEST_F(CFileTest, FoldersAreNotFiles)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(m_folder.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(m_folder.c_str(), status));
    EXPECT_TRUE(status.m_attribute & CFile::directory);
}

TEST_F(CFileTest, StatusOfFilesAndMissingPaths)
{
    WriteFile(Path("s.bus"), "0123456789");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(Path("s.bus").c_str(), status));
    EXPECT_EQ(status.m_size, 10);
    EXPECT_FALSE(status.m_attribute & CFile::directory);
    EXPECT_GT(status.m_mtime.GetTime(), 0);
    EXPECT_NE(std::string(status.m_szFullName).find("s.bus"), std::string::npos);
    EXPECT_FALSE(CFile::GetStatus(Path("nothing").c_str(), status));
    EXPECT_FALSE(CFile::GetStatus("", status));

    CFile file(Path("s.bus").c_str(), CFile::modeRead);
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, 10);
    EXPECT_EQ(file.GetFileName(), "s.bus");
}

TEST_F(CFileTest, ThrowingConstructorRenameRemove)
{
    try
    {
        CFile file(Path("absent").c_str(), CFile::modeRead);
        ADD_FAILURE();
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
    WriteFile(Path("one"), "1");
    CFile::Rename(Path("one").c_str(), Path("two").c_str());
    EXPECT_EQ(Contents(Path("two")), "1");
    CFile::Remove(Path("two").c_str());
    EXPECT_NE(access(Path("two").c_str(), F_OK), 0);
    try
    {
        CFile::Remove(Path("two").c_str());
        ADD_FAILURE();
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

TEST_F(CFileTest, SafeSaveReplacesOnlyOnCommit)
{
    std::string target = Path("project.ppz");
    WriteFile(target, "previous");
    {
        mfc::SafeSaveFile file;
        ASSERT_TRUE(file.Open(target.c_str()));
        file.Write("half", 4);
        EXPECT_EQ(Contents(target), "previous");
        // Destroyed without Commit: the old file stays, the temporary goes.
    }
    EXPECT_EQ(Contents(target), "previous");
    {
        mfc::SafeSaveFile file;
        ASSERT_TRUE(file.Open(target.c_str()));
        CArchive ar(&file, CArchive::store);
        ar << CString("new");
        ar.Close();
        file.Commit();
    }
    EXPECT_EQ(Contents(target), std::string("\x03new", 4));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
    {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1); // no temporary file left behind
}

TEST_F(CFileTest, SafeSaveIntoAMissingFolderFails)
{
    mfc::SafeSaveFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Path("no/such/folder.ppz").c_str(), CFile::modeCreate, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
}

TEST_F(CFileTest, SafeSaveCleansWhatKilledSavesLeftAndNothingElse)
{
    std::string target = Path("project.ppz");
    WriteFile(target, "previous");
    std::string killed = w32test::LeaveTemporaryOfKilledSave(target);
    ASSERT_FALSE(killed.empty());
    // The names the older temporaries had, and a user's files named alike.
    const char* lookalikes[] = {".project.ppz.Ab12Cd", ".project.ppz.ZZZZZZ", "project.ppz.bak"};
    for (const char* name : lookalikes)
    {
        WriteFile(Path(name), "the user's");
        std::filesystem::last_write_time(
            Path(name), std::filesystem::file_time_type::clock::now() - std::chrono::hours(240));
    }
    {
        mfc::SafeSaveFile file;
        ASSERT_TRUE(file.Open(target.c_str()));
        file.Write("new", 3);
        file.Commit();
    }
    EXPECT_EQ(Contents(target), "new");
    EXPECT_FALSE(std::filesystem::exists(killed));
    for (const char* name : lookalikes)
        EXPECT_EQ(Contents(Path(name)), "the user's") << name;
}

TEST_F(CFileTest, SafeSaveRefusesAReadOnlyFileAndFollowsLinks)
{
    std::string locked = Path("locked.ppz");
    WriteFile(locked, "keep");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    {
        mfc::SafeSaveFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(locked.c_str(), CFile::modeCreate, &error));
        EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    }
    EXPECT_EQ(Contents(locked), "keep");
    std::filesystem::create_directory(Path("real"));
    WriteFile(Path("real/doc.ppz"), "old");
    ASSERT_EQ(symlink("real/doc.ppz", Path("link.ppz").c_str()), 0);
    {
        mfc::SafeSaveFile file;
        ASSERT_TRUE(file.Open(Path("link.ppz").c_str()));
        file.Write("new", 3);
        file.Commit();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.ppz")));
    EXPECT_EQ(Contents(Path("real/doc.ppz")), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("real")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(CFileTest, SafeSaveTakesNamesAsLongAsTheFolderAllows)
{
    for (int length : {248, 250, 255})
    {
        std::string target = Path(std::string(static_cast<std::size_t>(length), 'n').c_str());
        mfc::SafeSaveFile file;
        ASSERT_TRUE(file.Open(target.c_str())) << length;
        file.Write("abc", 3);
        file.Commit();
        EXPECT_EQ(Contents(target), "abc") << length;
    }
}

TEST_F(CFileTest, AFailedSafeSaveCommitRemovesItsTemporary)
{
    std::filesystem::create_directory(Path("sub"));
    std::string target = Path("sub/project.ppz");
    {
        mfc::SafeSaveFile file;
        ASSERT_TRUE(file.Open(target.c_str()));
        file.Write("new", 3);
        // The target's place turns into a folder, which no file can be renamed over.
        std::filesystem::create_directory(target);
        std::filesystem::create_directory(target + "/inside");
        EXPECT_THROW(
            {
                try
                {
                    file.Commit();
                }
                catch (CFileException* e)
                {
                    e->Delete();
                    throw 1;
                }
            },
            int);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("sub")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(CMemFileTest, GrowsAndSeeks)
{
    CMemFile file;
    file.Write("abcdef", 6);
    file.Seek(2, CFile::begin);
    file.Write("XY", 2);
    EXPECT_EQ(file.GetLength(), 6u);
    file.Seek(10, CFile::begin);
    file.Write("!", 1); // past the end: the gap is zero
    EXPECT_EQ(file.GetLength(), 11u);
    EXPECT_EQ(std::string((const char*)file.GetBytes(), 11), std::string("abXYef\0\0\0\0!", 11));
    try
    {
        file.Seek(-1, CFile::begin);
        ADD_FAILURE();
    }
    catch (CFileException* e)
    {
        e->Delete();
    }
}
