#include <win32.h>

#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/other_savers.h"
#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using w32test::CScratchFolder;

class Profile : public ::testing::Test
{
protected:
    std::string Path(const char* name = "test.ini") const { return m_dir / name; }

    std::string Get(const char* section, const char* key, const char* def = "",
                    const char* name = "test.ini")
    {
        char buffer[256];
        std::memset(buffer, '#', sizeof(buffer));
        DWORD n =
            GetPrivateProfileStringA(section, key, def, buffer, sizeof(buffer), Path(name).c_str());
        EXPECT_EQ(n, std::strlen(buffer));
        return buffer;
    }

    std::vector<std::string> List(const char* section, DWORD size = 1024)
    {
        std::vector<char> buffer(size, '#');
        DWORD n = GetPrivateProfileStringA(section, nullptr, "ignored", buffer.data(), size,
                                           Path().c_str());
        std::vector<std::string> names;
        size_t pos = 0;
        while (pos < n && buffer[pos] != '\0')
        {
            names.emplace_back(buffer.data() + pos);
            pos += names.back().size() + 1;
        }
        return names;
    }

    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        DIR* dir = opendir(m_dir.Path().c_str());
        while (dirent* entry = readdir(dir))
        {
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
                names.push_back(entry->d_name);
        }
        closedir(dir);
        return names;
    }

    CScratchFolder m_dir;
};

TEST_F(Profile, WriteCreatesFileSectionAndKey)
{
    EXPECT_TRUE(WritePrivateProfileStringA("Main", "Units", "2", Path().c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("Main", "Gamma", "1.800000", Path().c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("Window", "Frame", "1,2,3,4", Path().c_str()));
    EXPECT_EQ(m_dir.ReadFile("test.ini"),
              "[Main]\nUnits=2\nGamma=1.800000\n\n[Window]\nFrame=1,2,3,4\n");
    EXPECT_EQ(Get("Main", "Units"), "2");
    EXPECT_EQ(Get("Window", "Frame"), "1,2,3,4");
    // Replaced whole: no temporary file is left behind.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"test.ini"});
}

TEST_F(Profile, WriteKeepsEveryOtherLine)
{
    const std::string original = "; settings written by hand\r\n"
                                 "stray line before any section\r\n"
                                 "[Main]\r\n"
                                 "; the unit of the rulers\r\n"
                                 "Units = 1\r\n"
                                 "Gamma=2.2\r\n"
                                 "\r\n"
                                 "[Paths]\r\n"
                                 "Swap=/tmp\r\n"
                                 "garbage without equals\r\n";
    m_dir.WriteFile("test.ini", original);
    ASSERT_TRUE(WritePrivateProfileStringA("main", "UNITS", "3", Path().c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "Added", "yes", Path().c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("New", "Key", "v", Path().c_str()));
    EXPECT_EQ(m_dir.ReadFile("test.ini"), "; settings written by hand\r\n"
                                          "stray line before any section\r\n"
                                          "[Main]\r\n"
                                          "; the unit of the rulers\r\n"
                                          "Units=3\r\n"
                                          "Gamma=2.2\r\n"
                                          "Added=yes\r\n"
                                          "\r\n"
                                          "[Paths]\r\n"
                                          "Swap=/tmp\r\n"
                                          "garbage without equals\r\n"
                                          "\r\n"
                                          "[New]\r\n"
                                          "Key=v\r\n");
}

TEST_F(Profile, NamesCompareWithoutCase)
{
    m_dir.WriteFile("test.ini", "[Main]\nSwapPrimary=C:\\\n");
    EXPECT_EQ(Get("MAIN", "swapprimary"), "C:\\");
    EXPECT_EQ(Get("main", "SwapPrimary"), "C:\\");
    EXPECT_EQ(Get("Main", "SwapPrimar", "none"), "none");
    EXPECT_EQ(Get("Mai", "SwapPrimary", "none"), "none");
}

struct ValueCase
{
    const char* line;
    const char* value;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << "'" << c.line << "'";
}

class ProfileValues : public Profile, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(ProfileValues, TrimmedAndUnquoted)
{
    m_dir.WriteFile("test.ini", std::string("[S]\n") + GetParam().line + "\n");
    EXPECT_EQ(Get("S", "k", "default"), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileValues,
    ::testing::Values(ValueCase{"k=v", "v"}, ValueCase{"  k  =  v w  ", "v w"},
                      ValueCase{"k\t=\tv\t", "v"}, ValueCase{"k=\"quoted\"", "quoted"},
                      ValueCase{"k='single'", "single"}, ValueCase{"k=\"  keeps  \"", "  keeps  "},
                      ValueCase{"k=\"unbalanced", "\"unbalanced"},
                      ValueCase{"k=\"mixed'", "\"mixed'"}, ValueCase{"k=\"", "\""},
                      ValueCase{"k=a=b", "a=b"}, ValueCase{"k=", ""}, ValueCase{"k=   ", ""},
                      ValueCase{"K=upper", "upper"}, ValueCase{";k=comment", "default"},
                      ValueCase{"k", "default"},
                      ValueCase{"k=\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}));

TEST_F(Profile, DefaultsWhenAbsent)
{
    m_dir.WriteFile("test.ini", "[Main]\nEmpty=\n");
    EXPECT_EQ(Get("Main", "Empty", "default"), ""); // present but empty is not absent
    EXPECT_EQ(Get("Main", "Missing", "default"), "default");
    EXPECT_EQ(Get("Main", "Missing", "trailing   "), "trailing");
    char buffer[16] = "garbage";
    EXPECT_EQ(GetPrivateProfileStringA("Main", "Missing", nullptr, buffer, sizeof(buffer),
                                       Path().c_str()),
              0u);
    EXPECT_STREQ(buffer, "");
    // A missing file gives the default too, and says so.
    EXPECT_EQ(Get("Main", "Units", "7", "absent.ini"), "7");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Profile, ValueTruncation)
{
    m_dir.WriteFile("test.ini", "[S]\nk=abcdefgh\nu=ab\xC3\xA9\xC3\xA9\n");
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 5, Path().c_str()), 4u);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 1, Path().c_str()), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 0, Path().c_str()), 0u);
    // Never half a character: "ab" and the first two-byte character fit in 5 bytes.
    EXPECT_EQ(GetPrivateProfileStringA("S", "u", "", buffer, 5, Path().c_str()), 4u);
    EXPECT_STREQ(buffer, "ab\xC3\xA9");
    EXPECT_EQ(GetPrivateProfileStringA("S", "u", "", buffer, 6, Path().c_str()), 4u);
    EXPECT_STREQ(buffer, "ab\xC3\xA9");
    // The default is cut the same way.
    EXPECT_EQ(GetPrivateProfileStringA("S", "x", "123456789", buffer, 4, Path().c_str()), 3u);
    EXPECT_STREQ(buffer, "123");
}

TEST_F(Profile, ListsSectionsAndKeys)
{
    m_dir.WriteFile("test.ini", "[Main]\na=1\nB=2\n; c=3\n[Other]\nx=1\n[main]\na=again\nd=4\n");
    using V = std::vector<std::string>;
    EXPECT_EQ(List(nullptr), (V{"Main", "Other"}));
    EXPECT_EQ(List("MAIN"), (V{"a", "B", "d"}));
    EXPECT_EQ(List("Other"), (V{"x"}));
    EXPECT_TRUE(List("None").empty());

    char buffer[32];
    std::memset(buffer, '#', sizeof(buffer));
    DWORD n =
        GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, sizeof(buffer), Path().c_str());
    EXPECT_EQ(n, 11u); // "Main\0Other\0" before the closing NUL
    EXPECT_EQ(std::memcmp(buffer, "Main\0Other\0\0", 12), 0);
}

TEST_F(Profile, ListTruncation)
{
    m_dir.WriteFile("test.ini", "[Alpha]\n[Beta]\n[Gamma]\n");
    char buffer[16];
    std::memset(buffer, '#', sizeof(buffer));
    // "Alpha\0Beta\0Gamma\0\0" needs 18: cut to 14 bytes of text and two NULs.
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, 16, Path().c_str());
    EXPECT_EQ(n, 14u);
    EXPECT_EQ(std::memcmp(buffer, "Alpha\0Beta\0Gam\0\0", 16), 0);

    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, 2, Path().c_str()), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
    EXPECT_EQ(buffer[2], '#');
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, 1, Path().c_str()), 0u);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(Profile, DeletesKeysAndSections)
{
    m_dir.WriteFile("test.ini", "[A]\nk=1\nj=2\n[B]\nx=1\n[a]\nk=3\n");
    EXPECT_TRUE(WritePrivateProfileStringA("a", "K", nullptr, Path().c_str()));
    EXPECT_EQ(m_dir.ReadFile("test.ini"), "[A]\nj=2\n[B]\nx=1\n[a]\nk=3\n");
    EXPECT_EQ(Get("A", "k", "gone"), "3"); // the second section of that name still has one
    EXPECT_TRUE(WritePrivateProfileStringA("A", nullptr, nullptr, Path().c_str()));
    EXPECT_EQ(m_dir.ReadFile("test.ini"), "[B]\nx=1\n");
    // Deleting what is not there changes nothing and succeeds.
    EXPECT_TRUE(WritePrivateProfileStringA("B", "none", nullptr, Path().c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("None", nullptr, nullptr, Path().c_str()));
    EXPECT_EQ(m_dir.ReadFile("test.ini"), "[B]\nx=1\n");
    // And never creates a file.
    EXPECT_TRUE(WritePrivateProfileStringA("B", "x", nullptr, Path("other.ini").c_str()));
    EXPECT_EQ(access(Path("other.ini").c_str(), F_OK), -1);
}

struct IntCase
{
    const char* value; // null: no such key
    INT def;
    UINT expected;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << "'" << (c.value ? c.value : "(absent)") << "'";
}

class ProfileInts : public Profile, public ::testing::WithParamInterface<IntCase>
{
};

TEST_P(ProfileInts, ParsesLeadingNumber)
{
    const IntCase& c = GetParam();
    m_dir.WriteFile("test.ini", c.value ? std::string("[S]\nk=") + c.value + "\n" : "[S]\n");
    EXPECT_EQ(GetPrivateProfileIntA("S", "K", c.def, Path().c_str()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileInts,
                         ::testing::Values(IntCase{"42", 0, 42u}, IntCase{"  17  ", 0, 17u},
                                           IntCase{"-7", 0, static_cast<UINT>(-7)},
                                           IntCase{"+5", 0, 5u}, IntCase{"0x1F", 0, 31u},
                                           IntCase{"12abc", 0, 12u}, IntCase{"abc", 9, 0u},
                                           IntCase{"", 9, 9u}, IntCase{nullptr, 9, 9u},
                                           IntCase{nullptr, -1, static_cast<UINT>(-1)},
                                           IntCase{"4294967297", 0, 1u},
                                           IntCase{"\"23\"", 0, 23u}));

TEST_F(Profile, BareNameLivesInTheWindowsFolder)
{
    std::string saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    w32::SetProgramName("kiln");
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "Units", "1", "Kiln.ini"));
    EXPECT_EQ(m_dir.ReadFile("config/kiln/Kiln.ini"), "[Main]\nUnits=1\n");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileStringA("Main", "Units", "", buffer, sizeof(buffer), "KILN.INI"),
              1u);
    EXPECT_STREQ(buffer, "1");
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Units", 0, "kiln.ini"), 1u);
    w32::SetProgramName(nullptr);
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST_F(Profile, PathsWithBackslashesAndWrongCase)
{
    m_dir.MakeFolder("Settings");
    m_dir.WriteFile("Settings/Paper.INI", "[Debug]\nShowSplash=0\n");
    std::string given = m_dir.Path() + "\\settings\\paper.ini";
    EXPECT_EQ(GetPrivateProfileIntA("Debug", "ShowSplash", 1, given.c_str()), 0u);
    ASSERT_TRUE(WritePrivateProfileStringA("Debug", "ShowSplash", "1", given.c_str()));
    EXPECT_EQ(m_dir.ReadFile("Settings/Paper.INI"), "[Debug]\nShowSplash=1\n");
}

TEST_F(Profile, ReplaceKeepsModeAndLinks)
{
    m_dir.WriteFile("real.ini", "[S]\nk=1\n");
    ASSERT_EQ(chmod(Path("real.ini").c_str(), 0640), 0);
    ASSERT_EQ(symlink(Path("real.ini").c_str(), Path("link.ini").c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", Path("link.ini").c_str()));
    struct stat st;
    ASSERT_EQ(lstat(Path("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(Path("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(m_dir.ReadFile("real.ini"), "[S]\nk=2\n");
}

TEST_F(Profile, RefusedWritesLeaveTheFileAlone)
{
    m_dir.WriteFile("test.ini", "[S]\nk=1\n");
    struct Refused
    {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "k", "line\nbreak"}, {"S", "k\r", "v"},   {"S]x", "k", "v"},
        {"S", "a=b", "v"},         {"", "k", "v"},      {"S", "", "v"},
        {"S", "  ", "v"},          {nullptr, "k", "v"}, {"S\n[Evil]", "k", "v"},
        // Written as a comment or a section line, such keys could never be read back.
        {"S", ";k", "v"},          {"S", " \t;k", "v"}, {"S", "[Evil]", "v"},
        {"S", "  [k", "v"},
    };
    for (const Refused& c : cases)
    {
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, Path().c_str()))
            << (c.section ? c.section : "(null)") << " / " << (c.key ? c.key : "(null)");
    }
    EXPECT_EQ(m_dir.ReadFile("test.ini"), "[S]\nk=1\n");
    // All three null only flushes.
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, Path().c_str()));
    // No folder to write into.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", Path("missing/x.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(Profile, AWriteRemovesWhatKilledWritesLeftAndNoFileOfTheUser)
{
    m_dir.WriteFile("test.ini", "[S]\nk=old\n");
    std::string killed = w32test::LeaveTemporaryOfKilledSave(Path());
    ASSERT_FALSE(killed.empty());
    // Files of the user with names like temporaries of other programs or other times.
    const char* lookalikes[] = {"test.ini.Ab12Yz", "test.ini.ZZZZZZ", "Kiln.ini.backup",
                                "test.ini.bak", ".test.ini.Ab12Yz"};
    time_t longAgo = std::time(nullptr) - 10 * 24 * 3600;
    for (const char* name : lookalikes)
    {
        m_dir.WriteFile(name, "[S]\nk=mine\n");
        struct timeval times[2] = {{longAgo, 0}, {longAgo, 0}};
        ASSERT_EQ(utimes(Path(name).c_str(), times), 0);
    }
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "new", Path().c_str()));
    for (const char* name : lookalikes)
        EXPECT_EQ(m_dir.ReadFile(name), "[S]\nk=mine\n") << name;
    EXPECT_FALSE(w32test::FileExists(killed));
    EXPECT_EQ(Get("S", "k"), "new");
}

TEST_F(Profile, AReadOnlyFileIsNotReplaced)
{
    m_dir.WriteFile("test.ini", "[S]\nk=1\n");
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
    ASSERT_EQ(symlink(Path().c_str(), Path("link.ini").c_str()), 0);
    for (const char* name : {"test.ini", "link.ini"})
    {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "2", Path(name).c_str())) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << name;
    }
    EXPECT_EQ(m_dir.ReadFile("test.ini"), "[S]\nk=1\n");
    EXPECT_EQ(FolderEntries().size(), 2u);
}

TEST_F(Profile, NamesAsLongAsTheFolderAllowsAreWritten)
{
    std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
    m_dir.MakeFolder(deep);
    for (std::string name : {std::string(250, 'n'), std::string(255, 'x'),
                             deep + "/" + std::string(100, 'f') + ".ini"})
    {
        SCOPED_TRACE(name.size());
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", Path(name.c_str()).c_str()));
        EXPECT_EQ(m_dir.ReadFile(name), "[S]\nk=v\n");
    }
}

TEST_F(Profile, MalformedFilesReadSafely)
{
    std::string junk = "[unterminated\nk=1\n=novalue\n[]\nempty=section\n[  Spaced  ]\n"
                       "  key  = v \n";
    junk += std::string(100000, 'x') + "=long\n";
    junk += std::string("\0\x01\xFF[bin]=\x80\n", 11);
    junk += "[Last]\nno newline=at end";
    m_dir.WriteFile("test.ini", junk);
    EXPECT_EQ(Get("unterminated", "k"), "1");
    EXPECT_EQ(Get("", "empty"), "section");
    EXPECT_EQ(Get("Spaced", "key"), "v");
    EXPECT_EQ(Get("Last", "no newline"), "at end");
    EXPECT_EQ(GetPrivateProfileIntA("Spaced", "missing", 5, Path().c_str()), 5u);
    // A write keeps all of it and adds one line.
    ASSERT_TRUE(WritePrivateProfileStringA("Last", "added", "1", Path().c_str()));
    EXPECT_EQ(m_dir.ReadFile("test.ini"), junk + "\nadded=1\n");
}

TEST_F(Profile, OversizedFileIsNotASettingsFile)
{
    m_dir.WriteFile("big.ini", "[S]\nk=1\n");
    ASSERT_EQ(truncate(Path("big.ini").c_str(), 17 * 1024 * 1024), 0);
    EXPECT_EQ(Get("S", "k", "default", "big.ini"), "default");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "2", Path("big.ini").c_str()));
    struct stat st;
    ASSERT_EQ(stat(Path("big.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 17 * 1024 * 1024);
}

TEST_F(Profile, FolderInsteadOfFile)
{
    m_dir.MakeFolder("dir.ini");
    EXPECT_EQ(Get("S", "k", "default", "dir.ini"), "default");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", Path("dir.ini").c_str()));
}

} // namespace
