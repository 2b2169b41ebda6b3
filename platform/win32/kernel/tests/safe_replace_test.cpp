// Whole-file saves through a temporary beside the file: only what a save of this program left
// behind is ever cleaned up, read-only files are refused, links stay links, and names as long
// as the folder allows save.
#include <win32.h>

#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/other_savers.h"
#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

using w32test::CScratchFolder;

// One whole save of `text` to `target`; false with the last error when it failed.
bool Save(const std::string& target, const std::string& text, unsigned flags = 0)
{
    std::string temporary;
    int fd = w32::OpenReplacement(target.c_str(), &temporary, flags);
    if (fd < 0)
        return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = close(fd) == 0 && ok;
    bool renamed = false;
    ok = ok && w32::CommitReplacement(temporary.c_str(), target.c_str(), flags, &renamed);
    if (!renamed)
        unlink(temporary.c_str());
    return ok;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A last change ten days back: older than any process of the test.
void MakeOld(const std::string& path)
{
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 10);
    std::filesystem::last_write_time(path, when);
}

// The temporary's name with one of its dash-separated fields replaced (0: the machine, 1: the
// boot, 2: the process, 3: its start).
std::string WithField(const std::string& name, int field, const std::string& value)
{
    std::size_t start = name.find('-') + 1;
    for (int i = 0; i < field; ++i)
        start = name.find('-', start) + 1;
    std::size_t end = name.find('-', start);
    return name.substr(0, start) + value + name.substr(end);
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

TEST(SafeReplaceTest, UserFilesThatLookLikeTemporariesSurviveASave)
{
    CScratchFolder dir;
    std::string killed = NameOf(w32test::LeaveTemporaryOfKilledSave(dir / "doc.pxd"));
    ASSERT_TRUE(w32::IsReplacementTemporaryName(killed.c_str())) << killed;
    ASSERT_EQ(unlink((dir / killed).c_str()), 0);
    const std::string lookalikes[] = {
        // Names of the older temporary patterns that users also give their files.
        "KilnBackup", "KilnPhotos", "Kiln000000", "Kiln.ini.backup", "test.ini.Ab12Yz",
        ".test.ini.Ab12Yz", ".doc.pxd.Xy98Zw", ".lead-Ab12Cd", ".png-Ab12Cd",
        // Near misses of the present pattern.
        ".partial-", ".partial-1234", killed + "x", killed.substr(0, killed.size() - 1),
        killed.substr(1), WithField(killed, 0, "ABCDEF12"), WithField(killed, 2, "0123"),
        WithField(killed, 2, "0"), WithField(killed, 3, "x1")};
    for (const std::string& name : lookalikes)
    {
        dir.WriteFile(name, "the user's own");
        MakeOld(dir / name);
    }
    ASSERT_TRUE(Save(dir / "doc.pxd", "new"));
    for (const std::string& name : lookalikes)
        EXPECT_EQ(dir.ReadFile(name), "the user's own") << name;
    EXPECT_EQ(dir.ReadFile("doc.pxd"), "new");
}

TEST(SafeReplaceTest, TemporariesOfSavesWhoseProcessIsGoneAreRemoved)
{
    CScratchFolder dir;
    dir.WriteFile("doc.pxd", "old");
    std::string left = w32test::LeaveTemporaryOfKilledSave(dir / "doc.pxd");
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(w32test::ReadFileText(left), "half a file");
    std::string name = NameOf(left);
    struct Case
    {
        std::string name;
        bool removed;
    } cases[] = {
        {name, true},
        // An earlier boot of this machine: no process of it still runs.
        {WithField(name, 1, "00000000") == name ? WithField(name, 1, "00000001")
                                                : WithField(name, 1, "00000000"),
         true},
        // Another machine sharing the folder: its processes cannot be seen from here.
        {WithField(name, 0, "00000000") == name ? WithField(name, 0, "00000001")
                                                : WithField(name, 0, "00000000"),
         false},
        // A live process of another start is another process under a reused number.
        {WithField(WithField(name, 2, std::to_string(getpid())), 3, "1"), true},
    };
    for (const Case& c : cases)
    {
        if (c.name != name)
        {
            ASSERT_EQ(link(left.c_str(), (dir / c.name).c_str()), 0) << c.name;
        }
    }
    // A folder of that name is nobody's temporary file.
    std::string folderName = WithField(name, 2, "999999999");
    dir.MakeFolder(folderName);
    ASSERT_TRUE(Save(dir / "other.txt", "text"));
    for (const Case& c : cases)
        EXPECT_EQ(!w32test::FileExists(dir / c.name), c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / folderName));
    EXPECT_EQ(dir.ReadFile("doc.pxd"), "old");
}

TEST(SafeReplaceTest, TemporariesOfSavesUnderWayStay)
{
    CScratchFolder dir;
    // This process's own, not yet committed.
    std::string own;
    int fd = w32::OpenReplacement((dir / "mine.pxd").c_str(), &own);
    ASSERT_GE(fd, 0);
    close(fd);
    w32test::CLiveSaver other(dir / "theirs.pxd");
    ASSERT_FALSE(other.Temporary().empty());
    dir.WriteFile("doc.pxd", "old");
    MakeOld(own);
    MakeOld(other.Temporary());
    ASSERT_TRUE(Save(dir / "doc.pxd", "new"));
    EXPECT_TRUE(w32test::FileExists(own));
    EXPECT_EQ(w32test::ReadFileText(other.Temporary()), "a save under way");
    // Once that process has ended, its temporary is a leftover like any other.
    other.Finish();
    ASSERT_TRUE(Save(dir / "doc.pxd", "newer"));
    EXPECT_FALSE(w32test::FileExists(other.Temporary()));
    EXPECT_TRUE(w32test::FileExists(own));
    unlink(own.c_str());
}

TEST(SafeReplaceTest, ReadOnlyTargetsAndFoldersAreRefusedAndStayAsTheyWere)
{
    CScratchFolder dir;
    dir.WriteFile("locked.ini", "keep");
    ASSERT_EQ(chmod((dir / "locked.ini").c_str(), 0444), 0);
    ASSERT_EQ(symlink((dir / "locked.ini").c_str(), (dir / "link.ini").c_str()), 0);
    dir.MakeFolder("folder");
    for (const char* name : {"locked.ini", "link.ini", "folder"})
    {
        SetLastError(0);
        EXPECT_FALSE(Save(dir / name, "new")) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << name;
        EXPECT_EQ(errno, EACCES) << name;
    }
    EXPECT_EQ(dir.ReadFile("locked.ini"), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(Entries(dir.Path()).size(), 3u); // no temporary left
}

TEST(SafeReplaceTest, ALinkStaysAndTheFileItNamesGetsTheNewBytes)
{
    CScratchFolder dir;
    dir.MakeFolder("real");
    dir.MakeFolder("links");
    dir.WriteFile("real/doc.txt", "old");
    ASSERT_EQ(chmod((dir / "real/doc.txt").c_str(), 0640), 0);
    struct Case
    {
        const char* link;
        const char* pointsTo; // as written in the link
    } cases[] = {
        {"links/absolute.txt", nullptr},
        {"links/relative.txt", "../real/doc.txt"},
        {"links/chain.txt", "relative.txt"},
    };
    for (const Case& c : cases)
    {
        std::string to = c.pointsTo ? c.pointsTo : dir / "real/doc.txt";
        ASSERT_EQ(symlink(to.c_str(), (dir / c.link).c_str()), 0) << c.link;
    }
    for (const Case& c : cases)
    {
        std::string text = std::string("through ") + c.link;
        ASSERT_TRUE(Save(dir / c.link, text)) << c.link;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / c.link)) << c.link;
        EXPECT_EQ(dir.ReadFile("real/doc.txt"), text);
        struct stat st;
        ASSERT_EQ(stat((dir / "real/doc.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(Entries(dir / "real").size(), 1u);
    EXPECT_EQ(Entries(dir / "links").size(), 3u);
    // A link to a file not yet there makes that file.
    ASSERT_EQ(symlink("made.txt", (dir / "links/dangling.txt").c_str()), 0);
    ASSERT_TRUE(Save(dir / "links/dangling.txt", "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "links/dangling.txt"));
    EXPECT_EQ(dir.ReadFile("links/made.txt"), "made");
    // A file the program names itself may have the link replaced instead.
    ASSERT_TRUE(Save(dir / "links/absolute.txt", "own", w32::REPLACE_LINK_ITSELF));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "links/absolute.txt"));
    EXPECT_EQ(dir.ReadFile("links/absolute.txt"), "own");
    EXPECT_EQ(dir.ReadFile("real/doc.txt"), "through links/chain.txt");
}

TEST(SafeReplaceTest, NamesAsLongAsTheFolderAllowsSave)
{
    CScratchFolder dir;
    // Deep folders make a path longer than the 255 bytes a name may have.
    std::string deep = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" +
                       std::string(100, 'c');
    dir.MakeFolder(deep);
    const std::string targets[] = {
        dir / std::string(250, 'n'),
        dir / (std::string(251, 'm') + ".pxd"),
        dir / (deep + "/picture.tif"),
        dir / (deep + "/" + std::string(255, 'p')),
    };
    for (const std::string& target : targets)
    {
        SCOPED_TRACE(target.size());
        ASSERT_TRUE(Save(target, "first"));
        ASSERT_TRUE(Save(target, "second"));
        EXPECT_EQ(w32test::ReadFileText(target), "second");
    }
    EXPECT_EQ(Entries(dir.Path()).size(), 3u);
    EXPECT_EQ(Entries(dir / deep).size(), 2u);
}

TEST(SafeReplaceTest, ModesOfReplacedAndNewFiles)
{
    CScratchFolder dir;
    dir.WriteFile("shared.txt", "old");
    ASSERT_EQ(chmod((dir / "shared.txt").c_str(), 0664), 0);
    ASSERT_TRUE(Save(dir / "shared.txt", "new"));
    struct stat st;
    ASSERT_EQ(stat((dir / "shared.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    mode_t mask = umask(022);
    ASSERT_TRUE(Save(dir / "fresh.txt", "new"));
    umask(mask);
    ASSERT_EQ(stat((dir / "fresh.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(SafeReplaceTest, AFailedCommitLeavesTheTargetAndSaysWhetherItWasReplaced)
{
    CScratchFolder dir;
    dir.WriteFile("doc.txt", "old");
    bool renamed = true;
    // A temporary that is gone cannot be flushed.
    EXPECT_FALSE(w32::CommitReplacement((dir / ".partial-gone").c_str(),
                                        (dir / "doc.txt").c_str(), 0, &renamed));
    EXPECT_FALSE(renamed);
    // A folder that went away between making the temporary and the rename.
    dir.MakeFolder("sub");
    std::string temporary;
    int fd = w32::OpenReplacement((dir / "sub/doc.txt").c_str(), &temporary);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string moved = dir / "elsewhere.tmp";
    ASSERT_EQ(rename(temporary.c_str(), moved.c_str()), 0);
    ASSERT_EQ(rmdir((dir / "sub").c_str()), 0);
    renamed = true;
    EXPECT_FALSE(w32::CommitReplacement(moved.c_str(), (dir / "sub/doc.txt").c_str(), 0,
                                        &renamed));
    EXPECT_FALSE(renamed);
    EXPECT_EQ(dir.ReadFile("doc.txt"), "old");
    // No target, no temporary: refused before anything is made.
    EXPECT_LT(w32::OpenReplacement("", &temporary), 0);
    EXPECT_FALSE(w32::CommitReplacement(nullptr, (dir / "doc.txt").c_str()));
}

TEST(SafeReplaceTest, AScratchTemporaryIsOfTheSameKindAndStaysWhileItsMakerRuns)
{
    CScratchFolder dir;
    std::string temporary;
    int fd = w32::OpenTemporaryIn((dir.Path() + "/").c_str(), &temporary);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(temporary.rfind(dir.Path() + "/", 0), 0u) << temporary;
    EXPECT_TRUE(w32::IsReplacementTemporaryName(NameOf(temporary).c_str()));
    ASSERT_TRUE(Save(dir / "doc.txt", "text"));
    EXPECT_TRUE(w32test::FileExists(temporary));
    EXPECT_LT(w32::OpenTemporaryIn((dir / "missing").c_str(), &temporary), 0);
    EXPECT_EQ(temporary, "");
}

} // namespace
