#include <win32.h>

#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

using w32test::CScratchFolder;

// Restores the current folder when a test has moved it.
class CCurrentFolderGuard
{
public:
    CCurrentFolderGuard()
    {
        if (!getcwd(m_saved, sizeof(m_saved)))
            m_saved[0] = '\0';
    }
    ~CCurrentFolderGuard()
    {
        if (m_saved[0])
            (void)chdir(m_saved);
    }

private:
    char m_saved[4096];
};

std::string RealPath(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    std::string out = real ? real : path;
    std::free(real);
    return out;
}

TEST(CurrentFolder, SetAcceptsBackslashesAndWrongCase)
{
    CScratchFolder dir;
    dir.MakeFolder("Work/Deep");
    CCurrentFolderGuard guard;
    std::string given = dir.Path() + "\\work\\DEEP";
    ASSERT_TRUE(SetCurrentDirectoryA(given.c_str()));
    char buffer[4096];
    DWORD n = GetCurrentDirectoryA(sizeof(buffer), buffer);
    EXPECT_EQ(std::string(buffer), RealPath(dir / "Work/Deep"));
    EXPECT_EQ(n, std::strlen(buffer));

    // Too small: the size needed, NUL included, and the buffer untouched.
    char small[4] = "xyz";
    EXPECT_EQ(GetCurrentDirectoryA(sizeof(small), small), n + 1);
    EXPECT_STREQ(small, "xyz");
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), n + 1);
}

TEST(CurrentFolder, SetFailsForMissingFoldersAndFiles)
{
    CScratchFolder dir;
    dir.WriteFile("plain.txt", "x");
    CCurrentFolderGuard guard;
    EXPECT_FALSE(SetCurrentDirectoryA((dir / "missing").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryA((dir / "gone/missing").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryA((dir / "plain.txt").c_str()));
    // A drive letter names nothing here, so the probe for a free letter finds one.
    EXPECT_FALSE(SetCurrentDirectoryA("Q:"));
    EXPECT_FALSE(SetCurrentDirectoryA(nullptr));
    EXPECT_FALSE(SetCurrentDirectoryA(""));
}

struct FullPathCase
{
    const char* input;
    const char* expected; // relative to the current folder unless it starts with '/'
    const char* filePart; // null when there is none, "*" for the current folder's own name
};

void PrintTo(const FullPathCase& c, std::ostream* os)
{
    *os << "'" << c.input << "'";
}

class FullPathName : public ::testing::TestWithParam<FullPathCase>
{
};

TEST_P(FullPathName, ExpandsAsWindowsDoes)
{
    const FullPathCase& c = GetParam();
    CScratchFolder dir;
    CCurrentFolderGuard guard;
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    std::string cwd = RealPath(dir.Path());
    std::string expected = c.expected[0] == '/' ? c.expected : cwd + "/" + c.expected;
    if (std::string(c.expected).empty())
        expected = cwd;

    char buffer[4096];
    LPSTR filePart = reinterpret_cast<LPSTR>(1);
    DWORD n = GetFullPathNameA(c.input, sizeof(buffer), buffer, &filePart);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(n, expected.size());
    if (c.filePart)
    {
        std::string part = c.filePart;
        if (part == "*")
            part = cwd.substr(cwd.find_last_of('/') + 1);
        ASSERT_NE(filePart, nullptr);
        EXPECT_EQ(std::string(filePart), part);
    }
    else
        EXPECT_EQ(filePart, nullptr);

    // One byte short: the size needed with the NUL.
    char small[4096];
    EXPECT_EQ(GetFullPathNameA(c.input, static_cast<DWORD>(expected.size()), small, nullptr),
              expected.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FullPathName,
    ::testing::Values(FullPathCase{"swap.tmp", "swap.tmp", "swap.tmp"},
                      FullPathCase{"sub\\file.dat", "sub/file.dat", "file.dat"},
                      FullPathCase{".\\notavail.wmf", "notavail.wmf", "notavail.wmf"},
                      FullPathCase{"a/b/../c", "a/c", "c"}, FullPathCase{"a/./b//c", "a/b/c", "c"},
                      FullPathCase{"folder\\", "folder/", nullptr}, FullPathCase{".", "", "*"},
                      FullPathCase{"sub\\..", "", "*"},
                      FullPathCase{"/tmp/x/../y.txt", "/tmp/y.txt", "y.txt"},
                      FullPathCase{"\\usr\\share", "/usr/share", "share"},
                      FullPathCase{"/../../etc", "/etc", "etc"}, FullPathCase{"/", "/", nullptr}));

TEST(FullPathName, RejectsEmptyNames)
{
    char buffer[64];
    EXPECT_EQ(GetFullPathNameA("", sizeof(buffer), buffer, nullptr), 0u);
    EXPECT_EQ(GetFullPathNameA(nullptr, sizeof(buffer), buffer, nullptr), 0u);
}

TEST(FileAttributes, KindsAndErrors)
{
    CScratchFolder dir;
    dir.MakeFolder("Resource");
    dir.WriteFile("Kiln.ini", "[Main]\n");
    dir.WriteFile("locked.dat", "x");
    ASSERT_EQ(chmod((dir / "locked.dat").c_str(), 0444), 0);

    EXPECT_EQ(GetFileAttributesA((dir / "Resource").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesA((dir.Path() + "\\resource\\").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesA((dir / "KILN.INI").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA((dir / "locked.dat").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

    EXPECT_EQ(GetFileAttributesA((dir / "missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA((dir / "gone/missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA(""), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

std::vector<std::string> FindAll(const std::string& spec, DWORD* error = nullptr)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(spec.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
    {
        if (error)
            *error = GetLastError();
        return names;
    }
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
}

class FindFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir.MakeFolder("Plugins/Sub");
        m_dir.WriteFile("Plugins/Blur.8BF", "12345");
        m_dir.WriteFile("Plugins/sharpen.8bf", "");
        m_dir.WriteFile("Plugins/Scan.8BA", "abc");
        m_dir.WriteFile("Plugins/readme", "r");
    }
    CScratchFolder m_dir;
};

TEST_F(FindFiles, ListsMatchesInNameOrder)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(FindAll(m_dir / "Plugins/*.8bf"), (V{"Blur.8BF", "sharpen.8bf"}));
    EXPECT_EQ(FindAll(m_dir.Path() + "\\plugins\\*.8BA"), (V{"Scan.8BA"}));
    EXPECT_EQ(FindAll(m_dir / "Plugins/*.*"),
              (V{".", "..", "Blur.8BF", "readme", "Scan.8BA", "sharpen.8bf", "Sub"}));
    EXPECT_EQ(FindAll(m_dir / "Plugins/*."), (V{".", "..", "readme", "Sub"}));
    EXPECT_EQ(FindAll(m_dir / "Plugins/BLUR.8bf"), (V{"Blur.8BF"}));
    // '?' may stand for nothing at the end of a name, but never crosses a dot.
    EXPECT_EQ(FindAll(m_dir / "Plugins/s?????????"), (V{"Sub"}));
    EXPECT_EQ(FindAll(m_dir / "Plugins/s*.8?f"), (V{"sharpen.8bf"}));
}

TEST_F(FindFiles, ReportsAttributesSizeAndTime)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((m_dir / "Plugins/Blur.8BF").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    struct stat st;
    ASSERT_EQ(stat((m_dir / "Plugins/Blur.8BF").c_str(), &st), 0);
    ULONGLONG ticks =
        (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    EXPECT_EQ(ticks / 10000000ull - 11644473600ull, static_cast<ULONGLONG>(st.st_mtim.tv_sec));
    EXPECT_TRUE(FindClose(find));

    find = FindFirstFileA((m_dir / "Plugins/Sub").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(FindClose(find));
}

TEST_F(FindFiles, FailuresAndStaleHandles)
{
    DWORD error = 0;
    EXPECT_TRUE(FindAll(m_dir / "Plugins/*.xyz", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(FindAll(m_dir / "Nowhere/*.*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(FindAll(m_dir / "Plugins/", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((m_dir / "Plugins/*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindNextFileA(find, &data));
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x4444))));
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("*", nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(FindFiles, RelativeSpecsSearchTheCurrentFolder)
{
    CCurrentFolderGuard guard;
    ASSERT_EQ(chdir((m_dir / "Plugins").c_str()), 0);
    EXPECT_EQ(FindAll("*.8ba"), std::vector<std::string>{"Scan.8BA"});
    EXPECT_EQ(FindAll("sub\\*").size(), 2u); // "." and ".."
}

class WindowsFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv("XDG_CONFIG_HOME"))
            m_savedConfig = value;
        if (const char* value = std::getenv("HOME"))
            m_savedHome = value;
    }
    void TearDown() override
    {
        setenv("XDG_CONFIG_HOME", m_savedConfig.c_str(), 1);
        setenv("HOME", m_savedHome.c_str(), 1);
        w32::SetProgramName(nullptr);
    }
    CScratchFolder m_dir;
    std::string m_savedConfig;
    std::string m_savedHome;
};

TEST_F(WindowsFolder, IsTheProgramsConfigurationFolderMadeOnDemand)
{
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    w32::SetProgramName("kiln");
    char buffer[MAX_PATH];
    UINT n = GetWindowsDirectoryA(buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer), m_dir / "config/kiln");
    EXPECT_EQ(n, std::strlen(buffer));
    struct stat st;
    ASSERT_EQ(stat(buffer, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    char small[5];
    EXPECT_EQ(GetWindowsDirectoryA(small, sizeof(small)), n + 1);
}

TEST_F(WindowsFolder, FallsBackToHomeConfig)
{
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (m_dir / "home").c_str(), 1);
    w32::SetProgramName("paperset");
    char buffer[MAX_PATH];
    GetWindowsDirectoryA(buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer), m_dir / "home/.config/paperset");

    // A relative configuration folder is not one.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    GetWindowsDirectoryA(buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer), m_dir / "home/.config/paperset");
}

TEST_F(WindowsFolder, DefaultsToTheExecutablesName)
{
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    EXPECT_EQ(w32::GetProgramName(), "test-platform-win32-kernel");
    w32::SetProgramName("a/b");
    EXPECT_EQ(w32::GetProgramName(), "a_b"); // never a path
}

TEST(TempPath, FromTmpdirWithTrailingSlash)
{
    std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    char buffer[MAX_PATH];
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(GetTempPathA(sizeof(buffer), buffer), 9u);
    EXPECT_STREQ(buffer, "/var/tmp/");
    setenv("TMPDIR", "/scratch/", 1);
    GetTempPathA(sizeof(buffer), buffer);
    EXPECT_STREQ(buffer, "/scratch/");
    unsetenv("TMPDIR");
    GetTempPathA(sizeof(buffer), buffer);
    EXPECT_STREQ(buffer, "/tmp/");
    EXPECT_EQ(GetTempPathA(3, buffer), 6u);
    if (!saved.empty())
        setenv("TMPDIR", saved.c_str(), 1);
}

struct DiskCase
{
    ULONGLONG blockSize, freeBlocks, totalBlocks;
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
};

void PrintTo(const DiskCase& c, std::ostream* os)
{
    *os << c.blockSize << "x" << c.totalBlocks;
}

class DiskFigures : public ::testing::TestWithParam<DiskCase>
{
};

TEST_P(DiskFigures, ProductsRightCountsSaturated)
{
    const DiskCase& c = GetParam();
    w32::DiskFigures f = w32::ComputeDiskFigures(c.blockSize, c.freeBlocks, c.totalBlocks);
    EXPECT_EQ(f.sectorsPerCluster, c.sectorsPerCluster);
    EXPECT_EQ(f.bytesPerSector, c.bytesPerSector);
    EXPECT_EQ(f.freeClusters, c.freeClusters);
    EXPECT_EQ(f.totalClusters, c.totalClusters);
}

constexpr ULONGLONG TB = 1ull << 40;

INSTANTIATE_TEST_SUITE_P(
    Table, DiskFigures,
    ::testing::Values(
        // An ordinary 4 KB-block volume.
        DiskCase{4096, 1000, 5000, 8, 512, 1000, 5000},
        // 512-byte blocks.
        DiskCase{512, 7, 9, 1, 512, 7, 9},
        // Odd block sizes stay whole sectors.
        DiskCase{1000, 3, 4, 1, 1000, 3, 4},
        // 32 TB of 4 KB blocks: the cluster doubles so the count fits.
        DiskCase{4096, (32 * TB) / 4096, (32 * TB) / 4096, 32, 512, 0x80000000u, 0x80000000u},
        // Just past the 32-bit count.
        DiskCase{512, 0x100000000ull, 0x100000000ull, 2, 512, 0x80000000u, 0x80000000u},
        // More than even the largest cluster can count: saturated, never wrapped.
        DiskCase{4096, ~0ull, ~0ull, 4194304, 512, 0xFFFFFFFFu, 0xFFFFFFFFu},
        // No block size: nothing to report.
        DiskCase{0, 10, 10, 1, 512, 0, 0},
        // A damaged report with more free than total still fits both.
        DiskCase{512, 0x200000000ull, 5, 4, 512, 0x80000000u, 1}));

TEST(DiskFreeSpace, MatchesTheVolume)
{
    CScratchFolder dir;
    DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA(dir.Path().c_str(), &spc, &bps, &freeClusters, &total));
    struct statvfs vfs;
    ASSERT_EQ(statvfs(dir.Path().c_str(), &vfs), 0);
    ULONGLONG block = vfs.f_frsize;
    ULONGLONG reportedTotal = ULONGLONG(spc) * bps * total;
    if (ULONGLONG(vfs.f_blocks) * block / (ULONGLONG(spc) * bps) < 0xFFFFFFFFull)
    {
        EXPECT_EQ(reportedTotal, ULONGLONG(vfs.f_blocks) * block);
    }
    EXPECT_LE(freeClusters, total);

    // No root: the current folder's volume.
    EXPECT_TRUE(GetDiskFreeSpaceA(nullptr, &spc, &bps, &freeClusters, &total));
    EXPECT_FALSE(
        GetDiskFreeSpaceA((dir / "missing/folder").c_str(), &spc, &bps, &freeClusters, &total));
}

TEST(DiskFreeSpace, TestOverrideSaturates)
{
    DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
    w32::SetTestDiskSpace(true, 5460ull * 1024, 10000ull * 1024);
    ASSERT_TRUE(GetDiskFreeSpaceA(nullptr, &spc, &bps, &freeClusters, &total));
    EXPECT_EQ(ULONGLONG(spc) * bps * freeClusters, 5460ull * 1024);
    EXPECT_EQ(ULONGLONG(spc) * bps * total, 10000ull * 1024);

    w32::SetTestDiskSpace(true, ~0ull, ~0ull);
    ASSERT_TRUE(GetDiskFreeSpaceA(nullptr, &spc, &bps, &freeClusters, &total));
    EXPECT_EQ(freeClusters, 0xFFFFFFFFu);
    EXPECT_EQ(total, 0xFFFFFFFFu);
    w32::SetTestDiskSpace(false, 0, 0);
}

TEST(DriveType, FoldersAreFixedDrives)
{
    CScratchFolder dir;
    EXPECT_EQ(GetDriveTypeA(dir.Path().c_str()), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA(nullptr), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA((dir / "none").c_str()), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST(FileOperations, CreateMoveDelete)
{
    CScratchFolder dir;
    EXPECT_TRUE(CreateDirectoryA((dir / "New").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA((dir / "NEW").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryA((dir / "a/b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    dir.WriteFile("New/one.txt", "1");
    dir.WriteFile("two.txt", "2");
    EXPECT_TRUE(MoveFileA((dir.Path() + "\\new\\ONE.txt").c_str(), (dir / "moved.txt").c_str()));
    EXPECT_EQ(dir.ReadFile("moved.txt"), "1");
    EXPECT_FALSE(MoveFileA((dir / "moved.txt").c_str(), (dir / "TWO.TXT").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(dir.ReadFile("two.txt"), "2"); // never replaced
    EXPECT_FALSE(MoveFileA((dir / "absent").c_str(), (dir / "x").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_TRUE(DeleteFileA((dir / "MOVED.TXT").c_str()));
    EXPECT_FALSE(DeleteFileA((dir / "moved.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileA((dir / "New").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(OpenFileExist, FindsFilesOnly)
{
    CScratchFolder dir;
    dir.WriteFile("Kiln.ini", "");
    dir.MakeFolder("Folder");
    OFSTRUCT ofs;
    EXPECT_NE(OpenFile((dir / "kiln.INI").c_str(), &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(ofs.cBytes, sizeof(OFSTRUCT));
    std::string full = dir / "Kiln.ini";
    if (full.size() < OFS_MAXPATHNAME)
    {
        EXPECT_EQ(std::string(ofs.szPathName), full);
    }
    EXPECT_EQ(OpenFile((dir / "missing.ini").c_str(), &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenFile((dir / "Folder").c_str(), &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFile(nullptr, &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFile((dir / "Kiln.ini").c_str(), &ofs, OF_READ), HFILE_ERROR);
}

} // namespace
