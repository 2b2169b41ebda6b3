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

TEST(PathsTest, TempPathBesideRemovesStaleTemporariesOfKilnsPattern)
{
    kiln_test::CScratchFolder scratch;
    struct Leftover
    {
        const char* name;
        bool old;
        bool removed;
    } leftovers[] = {
        {"KilnAb12Cd", true, true},   {"Kiln000000", true, true},
        {"KilnQw34Er", false, false}, {"KilnAb12C", true, false},
        {"kilnAb12Cd", true, false},  {"KilnAb12Cd.pxd", true, false},
    };
    for (const Leftover& l : leftovers)
    {
        std::ofstream(scratch.Path() + "/" + l.name) << "left";
        if (l.old)
            MakeOld(scratch.Path() + "/" + l.name);
    }
    char out[PATH_BUFFER];
    ASSERT_EQ(MakeTempPathBeside(out, (scratch.Path() + "/document.pxd").c_str()), 1);
    for (const Leftover& l : leftovers)
        EXPECT_EQ(!std::filesystem::exists(scratch.Path() + "/" + l.name), l.removed) << l.name;
    EXPECT_TRUE(std::filesystem::exists(out));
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
