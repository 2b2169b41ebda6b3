#include "kiln/foundation/paths.h"

#include "kiln/testing/files.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

struct PathCase
{
    const char* path;
    const char* name;
    const char* folder;
    const char* base;
};

TEST(PathsTest, NameAndFolderWithBothSeparators)
{
    const PathCase cases[] = {
        {"/home/user/picture.tif", "picture.tif", "/home/user/", "picture"},
        {"C:\\Kiln\\Resource\\brushes\\Default.brs", "Default.brs", "C:\\Kiln\\Resource\\brushes\\",
         "Default"},
        {"C:\\mixed/dir\\file.a.b", "file.a.b", "C:\\mixed/dir\\", "file"},
        {"dir/sub\\", "sub", "dir/sub\\", "sub"},
        {"picture.tif", "picture.tif", "", "picture"},
        {"", "", "", ""},
        // Characters outside letters, digits, blank, '-', '.' and '_' are part of names.
        {"/home/user/Scan (2) & more+.tif", "Scan (2) & more+.tif", "/home/user/",
         "Scan (2) & more+"},
        {"/home/us\xC3\xA9r/caf\xC3\xA9.png", "caf\xC3\xA9.png", "/home/us\xC3\xA9r/",
         "caf\xC3\xA9"},
        {"/bilder (alt)/a.tif", "a.tif", "/bilder (alt)/", "a"},
        {"C:name.tif", "C:name.tif", "C:", "C:name"},
        {"/", "", "/", ""},
    };
    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        char out[PATH_BUFFER] = "junk";
        GetFileNamePart(out, c.path);
        EXPECT_STREQ(out, c.name);
        GetFolderPart(out, c.path);
        EXPECT_STREQ(out, c.folder);
        EXPECT_EQ(GetFileBaseName(out, c.path), int(std::string(c.base).size()));
        EXPECT_STREQ(out, c.base);
    }
}

TEST(PathsTest, LongPathsAreCutToTheBuffer)
{
    std::string longPath = "/" + std::string(400, 'd') + "/" + std::string(300, 'n');
    char out[PATH_BUFFER];
    GetFolderPart(out, longPath.c_str());
    EXPECT_EQ(std::string(out), longPath.substr(0, PATH_BUFFER - 1));
    GetFileNamePart(out, longPath.c_str());
    EXPECT_EQ(std::string(out), std::string(PATH_BUFFER - 1, 'n'));
    GetFolderPart(out, nullptr);
    EXPECT_STREQ(out, "");
}

TEST(PathsTest, TempPathBesideIsANewFileInTheSameFolder)
{
    kiln_test::CScratchFolder scratch;
    for (std::string target : {scratch.Path() + "/document.pxd", scratch.Path() + "\\document.pxd"})
    {
        char out[PATH_BUFFER];
        ASSERT_EQ(MakeTempPathBeside(out, target.c_str()), 1);
        std::filesystem::path made(out);
        EXPECT_EQ(made.parent_path(), std::filesystem::path(scratch.Path()));
        EXPECT_TRUE(std::filesystem::exists(made));
        char second[PATH_BUFFER];
        ASSERT_EQ(MakeTempPathBeside(second, target.c_str()), 1);
        EXPECT_STRNE(out, second);
    }
    char out[PATH_BUFFER];
    EXPECT_EQ(MakeTempPathBeside(out, (scratch.Path() + "/missing/doc.pxd").c_str()), 0);
    EXPECT_STREQ(out, "");
}

// A file's last change set ten days back: older than any test process.
void MakeOld(const std::string& path)
{
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 10);
    std::filesystem::last_write_time(path, when);
}

TEST(PathsTest, TempPathBesideRemovesOnlyWhatKilledSavesLeft)
{
    kiln_test::CScratchFolder scratch;
    const std::string target = scratch.Path() + "/document.pxd";
    std::string killed = kiln_test::LeaveTemporaryOfKilledSave(target);
    ASSERT_FALSE(killed.empty());
    kiln_test::CLiveSaver live(target);
    ASSERT_FALSE(live.Temporary().empty());
    // The user's files, named like the temporaries of older versions.
    const char* users[] = {"KilnBackup", "KilnPhotos", "Kiln000000", "KilnAb12Cd",
                           "Kiln.ini.backup", "KilnAb12Cd.pxd"};
    for (const char* name : users)
    {
        std::ofstream(scratch.Path() + "/" + name) << "the user's";
        MakeOld(scratch.Path() + "/" + name);
    }
    MakeOld(live.Temporary());
    char out[PATH_BUFFER];
    ASSERT_EQ(MakeTempPathBeside(out, target.c_str()), 1);
    for (const char* name : users)
        EXPECT_EQ(kiln_test::ReadFileText(scratch.Path() + "/" + name), "the user's") << name;
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(live.Temporary()));
    EXPECT_TRUE(std::filesystem::exists(out));
}

TEST(PathsTest, TempPathBesideGoesBesideTheLinkedFileAndRefusesReadOnlyOnes)
{
    kiln_test::CScratchFolder scratch;
    scratch.MakeFolder("real");
    scratch.WriteFile("real/picture.tif", "old");
    std::filesystem::create_symlink("real/picture.tif", scratch.File("link.tif"));
    std::string made;
    ASSERT_EQ(MakeTempPathBeside(&made, scratch.File("link.tif").c_str()), 1);
    EXPECT_EQ(std::filesystem::path(made).parent_path(), std::filesystem::path(scratch.File("real")));
    std::filesystem::remove(made);
    scratch.WriteFile("locked.tif", "keep");
    std::filesystem::permissions(scratch.File("locked.tif"), std::filesystem::perms::owner_read);
    char out[PATH_BUFFER] = "junk";
    EXPECT_EQ(MakeTempPathBeside(out, scratch.File("locked.tif").c_str()), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(MakeTempPathBeside(&made, scratch.File("locked.tif").c_str()), 0);
    EXPECT_EQ(made, "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()),
                            std::filesystem::directory_iterator()),
              3);
}

TEST(PathsTest, TempPathBesideALongPathIsWholeOrNotMade)
{
    kiln_test::CScratchFolder scratch;
    std::string deep = std::string(120, 'a') + "/" + std::string(120, 'b');
    scratch.MakeFolder(deep);
    std::string target = scratch.File(deep + "/" + std::string(250, 'n'));
    ASSERT_GT(target.size(), PATH_BUFFER);
    std::string made;
    ASSERT_EQ(MakeTempPathBeside(&made, target.c_str()), 1);
    EXPECT_EQ(std::filesystem::path(made).parent_path(), std::filesystem::path(target).parent_path());
    EXPECT_TRUE(std::filesystem::exists(made));
    std::filesystem::remove(made);
    // A name cut to the buffer would be another file's: none is made.
    char out[PATH_BUFFER] = "junk";
    EXPECT_EQ(MakeTempPathBeside(out, target.c_str()), 0);
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(target).parent_path()));
}

TEST(PathsTest, ResourceFolderBesideTheProgram)
{
    char module[4096];
    DWORD length = GetModuleFileNameA(NULL, module, sizeof(module));
    ASSERT_GT(length, 0u);
    std::string program(module, length);
    std::string folder = program.substr(0, program.find_last_of('/') + 1);
    if (folder.size() + 40 >= PATH_BUFFER)
        GTEST_SKIP() << "the build folder is too deep for 256-byte paths";

    char out[PATH_BUFFER];
    GetResourceFolder(out);
    EXPECT_EQ(std::string(out), folder + "Resource/");

    struct Case
    {
        void (*getter)(char*);
        const char* name;
    };
    const Case cases[] = {
        {GetBitmapsFolder, "bitmaps"}, {GetFontsFolder, "fonts"},
        {GetKcbFolder, "kcb"},         {GetTextureFolder, "texture"},
        {GetBrushesFolder, "brushes"}, {GetGradientFolder, "gradient"},
        {GetColorsFolder, "colors"},
    };
    for (const Case& c : cases)
    {
        c.getter(out);
        EXPECT_EQ(std::string(out), folder + "Resource/" + c.name + "/");
    }
    GetHelpTextPath(out);
    EXPECT_EQ(std::string(out), folder + "Kilntext.txt");
}

// Sets an environment variable for the test and puts the old value back after it.
class CEnvironmentValue
{
public:
    CEnvironmentValue(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
        {
            m_had = true;
            m_old = old;
        }
        Set(value);
    }
    ~CEnvironmentValue()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }
    void Set(const char* value)
    {
        if (value)
            setenv(m_name, value, 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(PathsTest, TheUsersDocumentsAreTheXdgFolderElseDocumentsElseHome)
{
    kiln_test::CScratchFolder scratch("documents");
    const std::string home = scratch / "home";
    const std::string xdg = scratch / "papers";
    std::filesystem::create_directories(home);
    CEnvironmentValue homeValue("HOME", home.c_str());
    CEnvironmentValue documentsValue("XDG_DOCUMENTS_DIR", nullptr);
    char out[PATH_BUFFER] = "x";

    GetUserDocumentsFolder(out);
    EXPECT_EQ(std::string(out), home + "/") << "no Documents folder: the home folder";
    std::filesystem::create_directories(home + "/Documents");
    GetUserDocumentsFolder(out);
    EXPECT_EQ(std::string(out), home + "/Documents/");
    documentsValue.Set(xdg.c_str());
    GetUserDocumentsFolder(out);
    EXPECT_EQ(std::string(out), home + "/Documents/") << "a named folder that is not there";
    std::filesystem::create_directories(xdg);
    GetUserDocumentsFolder(out);
    EXPECT_EQ(std::string(out), xdg + "/");
    homeValue.Set(nullptr);
    documentsValue.Set(nullptr);
    GetUserDocumentsFolder(out);
    EXPECT_EQ(std::string(out), "");
}

} // namespace
