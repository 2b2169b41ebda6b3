// The swap folders the Memory Preferences lists offer: mount-table lines read with their
// escapes and bad lines passed over, pseudo file systems left out, the order temporary, home,
// mounts with each folder once, only folders where a file can be made, and free space in 64
// bits.
#include "kiln/dialogs/swap_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kiln/testing/files.h"

namespace
{

TEST(SwapFoldersTest, MountLinesAreReadWithTheirEscapes)
{
    struct CCase
    {
        const char* line;
        bool good;
        const char* device;
        const char* folder;
        const char* type;
    };
    const CCase cases[] = {
        {"/dev/sda1 / ext4 rw,relatime 0 0", true, "/dev/sda1", "/", "ext4"},
        {"/dev/sdb1 /media/My\\040Disk vfat rw 0 0", true, "/dev/sdb1", "/media/My Disk", "vfat"},
        {"server:/x /mnt/a\\011b\\134c nfs rw 0 0", true, "server:/x", "/mnt/a\tb\\c", "nfs"},
        {"/dev/sdc1 /mnt/new\\012line ext4 rw 0 0", true, "/dev/sdc1", "/mnt/new\nline", "ext4"},
        {"tmpfs\t/tmp  tmpfs rw 0 0", true, "tmpfs", "/tmp", "tmpfs"},
        // Only three fields are needed.
        {"none /data xfs", true, "none", "/data", "xfs"},
        {"", false, "", "", ""},
        {"   ", false, "", "", ""},
        {"/dev/sda1", false, "", "", ""},
        {"/dev/sda1 /", false, "", "", ""},
        {"/dev/sda1 relative ext4 rw 0 0", false, "", "", ""},
        {"/dev/sda1 /bad\\04 ext4 rw 0 0", false, "", "", ""},
        {"/dev/sda1 /bad\\ ext4 rw 0 0", false, "", "", ""},
        {"/dev/sda1 /bad\\089 ext4 rw 0 0", false, "", "", ""},
        {"/dev/sda1 /bad\\000nul ext4 rw 0 0", false, "", "", ""},
        {"/dev/sda1 /end\\", false, "", "", ""},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        CMountEntry entry;
        entry.m_folder = "untouched";
        ASSERT_EQ(ParseMountLine(c.line, &entry), c.good);
        if (!c.good)
        {
            EXPECT_EQ(entry.m_folder, "untouched") << "a bad line leaves the entry alone";
            continue;
        }
        EXPECT_EQ(entry.m_device, c.device);
        EXPECT_EQ(entry.m_folder, c.folder);
        EXPECT_EQ(entry.m_type, c.type);
    }
}

TEST(SwapFoldersTest, ATablePassesOverItsBadLines)
{
    const std::string table = "/dev/sda1 / ext4 rw 0 0\n"
                              "garbage\n"
                              "\n"
                              "/dev/sdb1 /home\\040x ext4 rw 0 0\r\n"
                              "/dev/sdc1 /bad\\9 ext4 rw 0 0\n"
                              "/dev/sdd1 /last xfs rw 0 0";
    const std::vector<CMountEntry> entries = ParseMountTable(table);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_folder, "/");
    EXPECT_EQ(entries[1].m_folder, "/home x");
    EXPECT_EQ(entries[2].m_folder, "/last") << "a last line without its new line counts";
    EXPECT_TRUE(ParseMountTable("").empty());
}

TEST(SwapFoldersTest, PseudoFileSystemsAreNoSwapFolders)
{
    struct CCase
    {
        const char* type;
        const char* folder;
        bool pseudo;
    };
    const CCase cases[] = {
        {"proc", "/proc", true},
        {"sysfs", "/sys", true},
        {"devpts", "/dev/pts", true},
        {"cgroup2", "/sys/fs/cgroup", true},
        {"cgroup", "/cgroup", true},
        {"mqueue", "/mqueue", true},
        {"tmpfs", "/run", true},
        {"tmpfs", "/run/user/1000", true},
        {"tmpfs", "/dev/shm", true},
        {"ext4", "/proc/sys/fs/binfmt_misc", true},
        {"tmpfs", "/tmp", false},
        {"tmpfs", "/running", false},
        {"vfat", "/run/media/me/STICK", false},
        {"ext4", "/", false},
        {"overlay", "/", false},
        {"xfs", "/devices", false},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.folder);
        EXPECT_EQ(IsPseudoMount(CMountEntry{"x", c.folder, c.type}), c.pseudo);
    }
}

TEST(SwapFoldersTest, CandidatesComeTemporaryHomeThenMountsEachOnce)
{
    const std::vector<CMountEntry> mounts = ParseMountTable("/dev/sda1 / ext4 rw 0 0\n"
                                                            "proc /proc proc rw 0 0\n"
                                                            "tmpfs /tmp tmpfs rw 0 0\n"
                                                            "/dev/sdb1 /home/me ext4 rw 0 0\n"
                                                            "/dev/sdc1 /data xfs rw 0 0\n"
                                                            "/dev/sdc1 /data xfs rw 0 0\n");
    EXPECT_EQ(ListSwapFolderCandidates("/tmp/", "/home/me", mounts),
              (std::vector<std::string>{"/tmp/", "/home/me/", "/", "/data/"}));
    EXPECT_EQ(ListSwapFolderCandidates("/tmp/", "", {}), (std::vector<std::string>{"/tmp/"}))
        << "no home folder is offered without one";
    const std::string tooLong = "/" + std::string(300, 'x');
    EXPECT_EQ(ListSwapFolderCandidates("/tmp/", tooLong, {}),
              (std::vector<std::string>{"/tmp/"}))
        << "a folder too long for a setting cannot be stored";
}

TEST(SwapFoldersTest, TheTemporaryFolderIsTheSwapsDefault)
{
    const char* saved = std::getenv("TMPDIR");
    const std::string keep = saved ? saved : "";
    setenv("TMPDIR", "/var/scratch", 1);
    EXPECT_EQ(GetTemporarySwapFolder(), "/var/scratch/");
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(GetTemporarySwapFolder(), "/tmp/");
    setenv("TMPDIR", ("/" + std::string(300, 'y')).c_str(), 1);
    EXPECT_EQ(GetTemporarySwapFolder(), "/tmp/");
    if (saved)
        setenv("TMPDIR", keep.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(SwapFoldersTest, OnlyFoldersWhereAFileCanBeMadeAreListedWithTheirFreeSpace)
{
    kiln_test::CScratchFolder temporary("swap-temp");
    kiln_test::CScratchFolder home("swap-home");
    const std::string missing = temporary.Path() + "/not-there";
    const std::string table = "/dev/x " + missing + " ext4 rw 0 0\n" + "/dev/y " + home.Path() +
                              " ext4 rw 0 0\n";
    const std::vector<CSwapFolder> folders = ListSwapFolders(temporary.Path(), home.Path(), table);
    ASSERT_EQ(folders.size(), 2u) << "the missing folder is not offered, the home folder once";
    EXPECT_EQ(folders[0].m_folder, temporary.Path() + "/");
    EXPECT_EQ(folders[1].m_folder, home.Path() + "/");
    for (const CSwapFolder& folder : folders)
    {
        EXPECT_TRUE(folder.m_freeKnown);
        EXPECT_GT(folder.m_freeBytes, 0u);
    }
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path())) << "the probe file is gone";
    EXPECT_FALSE(CanCreateFileIn(missing));
    EXPECT_FALSE(CanCreateFileIn(""));
    std::uint64_t bytes = 0;
    EXPECT_FALSE(GetFolderFreeBytes(missing, &bytes));
}

TEST(SwapFoldersTest, TheSystemListStartsWithTheTemporaryFolder)
{
    const std::vector<CSwapFolder> folders = ListSystemSwapFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders[0].m_folder, GetTemporarySwapFolder());
}

} // namespace
