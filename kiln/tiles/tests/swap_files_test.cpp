#include "tile_test_support.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/settings.h"

#include <fstream>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace
{

class SwapFilesTest : public CTileMemoryTest
{
protected:
    bool StartsTileMemory() const override { return false; }
    void TearDown() override
    {
        CloseSwapFiles();
        w32::SetTestDiskSpace(false, 0, 0);
        w32::SetTestMemoryStatus(nullptr);
        SetSwapDrive(nullptr, 1);
        SetSwapDrive(nullptr, 0);
        CTileMemoryTest::TearDown();
    }
    static std::string FolderName() { return "kiln-" + std::to_string(geteuid()); }
    std::vector<std::uint8_t> Block(std::uint8_t value)
    {
        return std::vector<std::uint8_t>(TILE_BLOCK_BYTES, value);
    }
    long FileSize(const std::string& path)
    {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
    }
    // Lets the free space and the page file read as given.
    void SetRoom(unsigned long long freeBytes, unsigned long long pageFileBytes)
    {
        w32::SetTestDiskSpace(true, freeBytes, freeBytes * 2);
        static MEMORYSTATUS status;
        status = MEMORYSTATUS{};
        status.dwLength = sizeof(status);
        status.dwTotalPageFile = static_cast<SIZE_T>(pageFileBytes);
        w32::SetTestMemoryStatus(&status);
        SetSwapDrive(m_scratch.Path().c_str(), 1);
        SetSwapDrive(m_scratch.Path().c_str(), 0);
    }
};

TEST_F(SwapFilesTest, EqualPathsOpenOnlyThePrimaryInAPrivateFolder)
{
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), PrimaryPath().c_str()));
    EXPECT_NE(GetPrimarySwapFile(), NO_FILE);
    EXPECT_EQ(GetSecondarySwapFile(), NO_FILE);
    std::string folder = PrivateFolder(m_scratch.Path());
    EXPECT_EQ(std::string(GetPrimarySwapPath()), folder + "/" + ProcessSwapName("Kiln.swp"));
    struct stat info;
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::lstat(GetPrimarySwapPath(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(SwapFilesTest, PathsDifferingOnlyInTheCaseOfTheNameOpenBoth)
{
    std::string secondary = m_scratch.File("kiln.swp");
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), secondary.c_str()));
    EXPECT_NE(GetPrimarySwapFile(), NO_FILE);
    EXPECT_NE(GetSecondarySwapFile(), NO_FILE);
    EXPECT_EQ(std::string(GetSecondarySwapPath()),
              PrivateFolder(m_scratch.Path()) + "/" + ProcessSwapName("kiln.swp"));
}

TEST_F(SwapFilesTest, ASecondaryThatCannotBeMadeIsReportedAndThePrimaryServesAlone)
{
    std::ofstream(m_scratch.File("plain")) << "not a folder";
    std::string secondary = m_scratch.File("plain/Kiln.swp");
    EXPECT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), secondary.c_str()));
    EXPECT_EQ(GetSecondarySwapFile(), NO_FILE);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Could not open secondary swap file '" +
                              PrivateFolder(m_scratch.File("plain")) + "/" +
                              ProcessSwapName("Kiln.swp") + "'\nThe folder " + FolderName() +
                              " cannot be used: Not a directory");
}

// What another user (or an accident) may have put where the private swap folder goes: the start
// names the folder and what is wrong with it, and leaves it as it was.
TEST_F(SwapFilesTest, AnUnusablePrivateFolderIsNamedWithWhatIsWrongAndLeftAlone)
{
    const bool root = geteuid() == 0;
    constexpr uid_t OTHER_USER = 54321;
    struct Case
    {
        const char* name;
        bool needsRoot;
        std::function<void(const std::string& folder, const std::string& elsewhere)> arrange;
        std::string reason;
    };
    const Case cases[] = {
        {"a file", false,
         [](const std::string& folder, const std::string&)
         { std::ofstream(folder) << "not a folder"; },
         FolderName() + " is not a folder."},
        {"another user's folder", true,
         [](const std::string& folder, const std::string&)
         {
             ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
             std::ofstream(folder + "/Kiln.swp") << "theirs";
             ASSERT_EQ(::chown((folder + "/Kiln.swp").c_str(), OTHER_USER, OTHER_USER), 0);
             ASSERT_EQ(::chown(folder.c_str(), OTHER_USER, OTHER_USER), 0);
         },
         "The folder " + FolderName() + " belongs to another user."},
        {"a link to a folder of ours", false,
         [](const std::string& folder, const std::string& elsewhere)
         { ASSERT_EQ(::symlink(elsewhere.c_str(), folder.c_str()), 0); },
         "The folder " + FolderName() + " is a link; links are not followed."},
        {"another user's link", true,
         [](const std::string& folder, const std::string& elsewhere)
         {
             ASSERT_EQ(::symlink(elsewhere.c_str(), folder.c_str()), 0);
             ASSERT_EQ(::lchown(folder.c_str(), OTHER_USER, OTHER_USER), 0);
         },
         "The folder " + FolderName() + " is a link; links are not followed."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root)
            continue; // only root can give a folder to another user
        CScratchFolder base;
        CScratchFolder elsewhere;
        const std::string folder = PrivateFolder(base.Path());
        c.arrange(folder, elsewhere.Path());
        struct stat before;
        ASSERT_EQ(::lstat(folder.c_str(), &before), 0);
        m_boxes.clear();
        const std::string path = base.File("Kiln.swp");
        EXPECT_FALSE(OpenSwapFiles(path.c_str(), path.c_str()));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], "Could not open primary swap file '" + folder + "/" +
                                  ProcessSwapName("Kiln.swp") + "'\n" + c.reason);
        struct stat after;
        ASSERT_EQ(::lstat(folder.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path())) << "nothing made through a link";
        if (S_ISDIR(after.st_mode))
        {
            EXPECT_EQ(FileSize(folder + "/Kiln.swp"), 6) << "their file is not touched";
        }
        CloseSwapFiles();
    }
}

// Swap files of other runs in the private folder: one that a run holds (its lock is taken) is
// never removed; the ones no run holds any more go when the next run starts.
TEST_F(SwapFilesTest, ARunRemovesOnlyTheSwapFilesNoRunHolds)
{
    const std::string folder = PrivateFolder(m_scratch.Path());
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string held = folder + "/Kiln-1.swp";
    const std::string left = folder + "/Kiln-2.swp";
    const std::string old = folder + "/Kiln.swp";
    const std::string other = folder + "/notes.txt";
    for (const std::string& path : {held, left, old, other})
        std::ofstream(path) << "slots";
    const int holder = ::open(held.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    EXPECT_EQ(FileSize(held), 5);
    EXPECT_EQ(FileSize(left), -1);
    EXPECT_EQ(FileSize(old), -1);
    EXPECT_EQ(FileSize(other), 5) << "only swap files are taken for abandoned";
    const std::string own = GetPrimarySwapPath();
    EXPECT_NE(own, held);
    // This run's own file is held as well.
    const int probe = ::open(own.c_str(), O_RDWR);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
    CloseSwapFiles();
    EXPECT_EQ(FileSize(own), -1);
    EXPECT_EQ(FileSize(held), 5);

    // Once its run has ended, the file is abandoned.
    ::close(holder);
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    EXPECT_EQ(FileSize(held), -1);
}

// Two kiln processes of one user with the same swap folder: each has its own file, the second
// start leaves the first one's file and slots alone, and each end removes only its own file.
TEST_F(SwapFilesTest, TwoRunsOfOneUserKeepTheirOwnSwapFiles)
{
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The first run: its swap file with one slot, until the second run is done.
        char go = 0;
        int ok = OpenSwapFiles(PrimaryPath().c_str(), "");
        std::vector<std::uint8_t> block(TILE_BLOCK_BYTES, 42);
        CSwapSlot* slot = ok ? WriteNewSwapSlot(block.data()) : nullptr;
        char answer = slot ? 1 : 0;
        if (::write(toParent[1], &answer, 1) != 1 || ::read(toChild[0], &go, 1) != 1)
            ::_exit(2);
        std::vector<std::uint8_t> back(TILE_BLOCK_BYTES, 0);
        const int same = slot && ReadSwapSlot(slot, back.data()) && back == block;
        if (go == 'c')
            CloseSwapFiles();
        ::_exit(same ? 0 : 1);
    }
    char answer = 0;
    ASSERT_EQ(::read(toParent[0], &answer, 1), 1);
    ASSERT_EQ(answer, 1);
    const std::string folder = PrivateFolder(m_scratch.Path());
    const std::string first = folder + "/Kiln-" + std::to_string(child) + ".swp";
    EXPECT_EQ(FileSize(first), TILE_BLOCK_BYTES);

    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    EXPECT_EQ(std::string(GetPrimarySwapPath()), folder + "/" + ProcessSwapName("Kiln.swp"));
    std::vector<std::uint8_t> block = Block(7);
    CSwapSlot* slot = WriteNewSwapSlot(block.data());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->m_offset, 0);
    EXPECT_EQ(FileSize(first), TILE_BLOCK_BYTES) << "the first run's file is still there";

    // The first run reads its slot back and ends in order.
    char go = 'c';
    ASSERT_EQ(::write(toChild[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "its slot was intact";
    EXPECT_EQ(FileSize(first), -1);
    EXPECT_EQ(FileSize(GetPrimarySwapPath()), TILE_BLOCK_BYTES) << "ours stays";
    ReleaseSwapSlot(slot);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(fd);

    // A run that dies without closing leaves its file, which the next start removes.
    const pid_t crashed = ::fork();
    ASSERT_GE(crashed, 0);
    if (crashed == 0)
        ::_exit(OpenSwapFiles(PrimaryPath().c_str(), "") ? 0 : 1);
    ASSERT_EQ(::waitpid(crashed, &status, 0), crashed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string leftOver = folder + "/Kiln-" + std::to_string(crashed) + ".swp";
    EXPECT_EQ(FileSize(leftOver), 0);
    CloseSwapFiles();
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    EXPECT_EQ(FileSize(leftOver), -1);
}

TEST_F(SwapFilesTest, AFileLeftByACrashedRunIsReplacedUnread)
{
    std::string folder = PrivateFolder(m_scratch.Path());
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    std::ofstream(folder + "/Kiln.swp") << std::string(50000, 'x');
    ASSERT_EQ(FileSize(folder + "/Kiln.swp"), 50000);
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    EXPECT_EQ(FileSize(GetPrimarySwapPath()), 0);
    EXPECT_EQ(FileSize(folder + "/Kiln.swp"), -1) << "no run holds it: it goes";
    // The first slot starts the file, not after the old contents.
    std::vector<std::uint8_t> block = Block(3);
    CSwapSlot* slot = WriteNewSwapSlot(block.data());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->m_offset, 0);
    // The folder that was too open is the user's alone again.
    struct stat info;
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ReleaseSwapSlot(slot);
}

TEST_F(SwapFilesTest, LinksAreNeverFollowed)
{
    std::string folder = PrivateFolder(m_scratch.Path());
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    std::string victim = m_scratch.File("victim");
    std::ofstream(victim) << "precious";
    ASSERT_EQ(::symlink(victim.c_str(), (folder + "/Kiln.swp").c_str()), 0);
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    struct stat info;
    ASSERT_EQ(::lstat(GetPrimarySwapPath(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    std::vector<std::uint8_t> block = Block(1);
    ReleaseSwapSlot(WriteNewSwapSlot(block.data()));
    EXPECT_EQ(FileSize(victim), 8);
    CloseSwapFiles();
    EXPECT_EQ(FileSize(victim), 8);

    // A private folder that is a link is refused as a whole.
    CScratchFolder elsewhere;
    std::string linked = PrivateFolder(elsewhere.Path());
    ASSERT_EQ(::symlink(m_scratch.Path().c_str(), linked.c_str()), 0);
    std::string path = elsewhere.File("Kiln.swp");
    EXPECT_FALSE(OpenSwapFiles(path.c_str(), path.c_str()));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Could not open primary swap file '" + linked + "/" +
                              ProcessSwapName("Kiln.swp") + "'\nThe folder " + FolderName() +
                              " is a link; links are not followed.");
}

TEST_F(SwapFilesTest, ReleasedSlotsAreReusedLastInFirstOut)
{
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    std::vector<std::uint8_t> a = Block(1), b = Block(2), c = Block(3);
    CSwapSlot* first = WriteNewSwapSlot(a.data());
    CSwapSlot* second = WriteNewSwapSlot(b.data());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_offset, 0);
    EXPECT_EQ(second->m_offset, TILE_BLOCK_BYTES);
    ReleaseSwapSlot(first);
    ReleaseSwapSlot(second);
    EXPECT_EQ(GetFreeSwapSlotCount(), 2);
    EXPECT_EQ(WriteNewSwapSlot(c.data()), second);
    EXPECT_EQ(WriteNewSwapSlot(c.data()), first);
    EXPECT_EQ(GetFreeSwapSlotCount(), 0);
    EXPECT_EQ(GetSwapGrowthBytes(), 2 * TILE_BLOCK_BYTES);
    std::vector<std::uint8_t> back(TILE_BLOCK_BYTES);
    ASSERT_TRUE(ReadSwapSlot(second, back.data()));
    EXPECT_EQ(back, c);
    EXPECT_EQ(FileSize(GetPrimarySwapPath()), 2 * TILE_BLOCK_BYTES);
    ReleaseSwapSlot(first);
    ReleaseSwapSlot(second);
}

TEST_F(SwapFilesTest, TheSecondaryTakesOverWhenThePrimaryCannotGrow)
{
    std::string secondary = m_scratch.File("other.swp");
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), secondary.c_str()));
    int primary = GetPrimarySwapFile();
    int saved = ::dup(primary);
    int broken = ::open("/dev/null", O_RDONLY);
    ::dup2(broken, primary);
    ::close(broken);
    std::vector<std::uint8_t> block = Block(5);
    CSwapSlot* slot = WriteNewSwapSlot(block.data());
    ::dup2(saved, primary);
    ::close(saved);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->m_file, GetSecondarySwapFile());
    EXPECT_EQ(slot->m_offset, 0);
    // The failed write did not move the primary's end: its next slot is still at 0.
    CSwapSlot* next = WriteNewSwapSlot(block.data());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_file, primary);
    EXPECT_EQ(next->m_offset, 0);
    ReleaseSwapSlot(slot);
    ReleaseSwapSlot(next);
}

TEST_F(SwapFilesTest, SlotsThatFindNoRoomAreCountedUntilTheyAreReported)
{
    std::string secondary = m_scratch.File("other.swp");
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), secondary.c_str()));
    std::vector<std::uint8_t> block = Block(7);
    CSwapSlot* held = WriteNewSwapSlot(block.data());
    ASSERT_NE(held, nullptr);
    // Neither file may grow: the primary is full and so is the secondary.
    SetSwapSizeLimit(TILE_BLOCK_BYTES);
    EXPECT_EQ(WriteNewSwapSlot(block.data()), nullptr);
    EXPECT_EQ(WriteNewSwapSlot(block.data()), nullptr);
    EXPECT_EQ(GetUnstoredSwapTiles(), 2);
    EXPECT_EQ(GetSwapGrowthBytes(), TILE_BLOCK_BYTES);
    // A freed slot still takes a tile without growing.
    ReleaseSwapSlot(held);
    held = WriteNewSwapSlot(block.data());
    ASSERT_NE(held, nullptr);
    // A rewrite that fails in place counts as well.
    {
        int file = GetPrimarySwapFile();
        int saved = ::dup(file);
        int broken = ::open("/dev/null", O_RDONLY);
        ::dup2(broken, file);
        ::close(broken);
        EXPECT_EQ(WriteSwapSlot(held, block.data()), 0);
        ::dup2(saved, file);
        ::close(saved);
    }
    EXPECT_EQ(GetUnstoredSwapTiles(), 3);
    EXPECT_TRUE(m_boxes.empty());

    // With the disk itself short, the room the open documents lack is missing as well.
    struct Case
    {
        long unstored;
        unsigned long long freeBytes;
        long openDocumentTiles;
        const char* message;
    };
    const Case cases[] = {
        {3, 160ull * 1024, 4,
         "Insufficient Swap disk space to complete operation. An additional 48 K is required"},
        {1, 0, 100,
         "Insufficient Swap disk space to complete operation. An additional 1 M is required"},
        {1, 0, 63,
         "Insufficient Swap disk space to complete operation. An additional 1024 K is required"},
    };
    bool first = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        if (!first)
        {
            for (long i = 0; i < c.unstored; ++i)
                EXPECT_EQ(WriteNewSwapSlot(block.data()), nullptr);
        }
        first = false;
        SetRoom(c.freeBytes, 0);
        kiln_test::TilesTestServices().m_tileMemoryClient.m_openDocumentTiles = c.openDocumentTiles;
        m_boxes.clear();
        EXPECT_EQ(ReportSwapShortfall(), 1);
        EXPECT_EQ(m_boxes, std::vector<std::string>{c.message});
        EXPECT_EQ(GetUnstoredSwapTiles(), 0);
    }
    // Reported whatever the swap check option says; nothing more once reported.
    kiln_test::TilesTestServices().m_tileMemoryClient.m_swapCheckOn = 0;
    EXPECT_EQ(WriteNewSwapSlot(block.data()), nullptr);
    m_boxes.clear();
    EXPECT_EQ(ReportSwapShortfall(), 1);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(ReportSwapShortfall(), 0);
    EXPECT_EQ(m_boxes.size(), 1u);
    kiln_test::TilesTestServices().m_tileMemoryClient.m_openDocumentTiles = 0;
    ReleaseSwapSlot(held);
}

TEST_F(SwapFilesTest, CloseDeletesBothFiles)
{
    std::string secondary = m_scratch.File("other.swp");
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), secondary.c_str()));
    std::string a = GetPrimarySwapPath();
    std::string b = GetSecondarySwapPath();
    CloseSwapFiles();
    EXPECT_EQ(FileSize(a), -1);
    EXPECT_EQ(FileSize(b), -1);
    EXPECT_EQ(GetPrimarySwapFile(), NO_FILE);
}

TEST_F(SwapFilesTest, CheckSwapSpaceNamesTheMissingRoom)
{
    struct Case
    {
        long needed;
        long available;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {165, 100, 0,
         "Insufficient Swap disk space to complete operation. An additional 1 M is required"},
        {164, 100, 0,
         "Insufficient Swap disk space to complete operation. An additional 1024 K is required"},
        {101, 100, 0,
         "Insufficient Swap disk space to complete operation. An additional 16 K is required"},
        {100, 100, 1, nullptr},
        {0, -5, 0,
         "Insufficient Swap disk space to complete operation. An additional 80 K is required"},
        {64 * 100 + 10, 10, 0,
         "Insufficient Swap disk space to complete operation. An additional 100 M is required"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.needed);
        m_boxes.clear();
        EXPECT_EQ(CheckSwapSpace(c.needed, c.available), c.result);
        if (c.message)
        {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0], c.message);
        }
        else
        {
            EXPECT_TRUE(m_boxes.empty());
        }
    }
    kiln_test::TilesTestServices().m_tileMemoryClient.m_swapCheckOn = 0;
    m_boxes.clear();
    EXPECT_EQ(CheckSwapSpace(1000, 0), 1);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(SwapFilesTest, CapacityCountsFreeRoomAndFreeSlotsAndSaturates)
{
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    SetRoom(160ull * 1024, 0);
    EXPECT_EQ(GetSwapCapacityTiles(), 10);
    std::vector<std::uint8_t> block = Block(1);
    ReleaseSwapSlot(WriteNewSwapSlot(block.data()));
    EXPECT_EQ(GetSwapCapacityTiles(), 11);

    // A huge free volume must not turn into a shortage.
    SetRoom(64ull << 40, 8ull << 30);
    long capacity = GetSwapCapacityTiles();
    EXPECT_GT(capacity, 100000000L);
    EXPECT_EQ(CheckSwapSpace(1000000, GetAvailableSwapTiles()), 1);
    EXPECT_TRUE(m_boxes.empty());

    // The open documents' tiles are spoken for.
    SetRoom(160ull * 1024, 0);
    kiln_test::TilesTestServices().m_tileMemoryClient.m_openDocumentTiles = 4;
    EXPECT_EQ(GetAvailableSwapTiles(), 11 - 4);
}

TEST_F(SwapFilesTest, PyramidGuardsCountTilesOfEveryLevel)
{
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    // 300 x 200, 2 planes, 3 levels: 3 x 2 + 2 x 1 + 1 x 1 tiles per plane = 9, times 2 = 18.
    SetRoom(18ull * 16 * 1024, 0);
    EXPECT_EQ(CheckSwapForPyramid(CIntPoint(300, 200), 2, 3), 1);
    SetRoom(17ull * 16 * 1024, 0);
    m_boxes.clear();
    EXPECT_EQ(CheckSwapForPyramid(CIntPoint(300, 200), 2, 3), 0);
    EXPECT_EQ(m_boxes.size(), 1u);

    // (count + 1) x the tiles of each rectangle: 2 x 4 + 1 x 1 = 9.
    const CIntRect rects[2] = {CIntRect(0, 0, 256, 256), CIntRect(10, 10, 20, 20)};
    const int counts[2] = {1, 0};
    SetRoom(9ull * 16 * 1024, 0);
    EXPECT_EQ(CheckSwapForPyramids(2, rects, counts), 1);
    SetRoom(8ull * 16 * 1024, 0);
    EXPECT_EQ(CheckSwapForPyramids(2, rects, counts), 0);
}

TEST_F(SwapFilesTest, SwapPathsComeFromTheSettingsOrTheTemporaryFolder)
{
    char primary[300];
    char secondary[300];
    std::string temp = m_scratch.File("temp");
    ::setenv("TMPDIR", temp.c_str(), 1);
    WriteSettingRaw(2993, "");
    ASSERT_TRUE(BuildSwapPaths(primary, secondary, sizeof(primary)));
    EXPECT_EQ(std::string(primary), temp + "/Kiln.swp");
    EXPECT_EQ(std::string(secondary), temp + "/Kiln.swp");

    std::string folder = m_scratch.File("swapdisk");
    WriteSettingRaw(2993, folder.c_str());
    WriteSettingRaw(2994, (folder + "/second/").c_str());
    ASSERT_TRUE(BuildSwapPaths(primary, secondary, sizeof(primary)));
    EXPECT_EQ(std::string(primary), folder + "/Kiln.swp");
    EXPECT_EQ(std::string(secondary), folder + "/second/Kiln.swp");
    EXPECT_FALSE(BuildSwapPaths(primary, secondary, 10));
    WriteSettingRaw(2993, "");
    WriteSettingRaw(2994, "");
    ::unsetenv("TMPDIR");
}

} // namespace

// The slot bookkeeping alone, far past 2 GB and 4 GB, without writing a byte.
TEST(SwapSlotBookTest, CountsEverySlotPastTwoAndFourGigabytes)
{
    struct Case
    {
        const char* name;
        std::int64_t primarySlots;
        std::int64_t secondarySlots;
    };
    const std::int64_t twoGigabytes = std::int64_t(1) << 31;
    const std::int64_t slotsOfTwo = twoGigabytes / TILE_BLOCK_BYTES;
    const Case cases[] = {
        {"just below 2 GB", slotsOfTwo - 1, 0},
        {"2 GB exactly", slotsOfTwo, 0},
        {"one slot past 2 GB", slotsOfTwo + 1, 0},
        {"past 2 GB over both files", slotsOfTwo / 2 + 7, slotsOfTwo / 2 + 9},
        {"past 4 GB in the primary", 2 * slotsOfTwo + 3, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSwapSlotBook book;
        std::int64_t lastOffset = -1;
        for (std::int64_t i = 0; i < c.primarySlots; ++i)
        {
            ASSERT_TRUE(book.NextSlotOffset(CSwapSlotBook::PRIMARY, &lastOffset));
            book.AddSlot(CSwapSlotBook::PRIMARY);
        }
        for (std::int64_t i = 0; i < c.secondarySlots; ++i)
            book.AddSlot(CSwapSlotBook::SECONDARY);
        const std::int64_t primaryBytes = c.primarySlots * TILE_BLOCK_BYTES;
        const std::int64_t secondaryBytes = c.secondarySlots * TILE_BLOCK_BYTES;
        EXPECT_EQ(lastOffset, primaryBytes - TILE_BLOCK_BYTES);
        EXPECT_EQ(book.GetEnd(CSwapSlotBook::PRIMARY), primaryBytes);
        EXPECT_EQ(book.GetEnd(CSwapSlotBook::SECONDARY), secondaryBytes);
        EXPECT_EQ(book.GetHeldBytes(), primaryBytes + secondaryBytes);
        EXPECT_EQ(book.GetGrowthBytes(), primaryBytes + secondaryBytes);
        EXPECT_EQ(book.GetAppendedSlots(), c.primarySlots + c.secondarySlots);
        // Closing a file takes its slots away; opening afresh takes the growth away.
        book.ClearFile(CSwapSlotBook::PRIMARY);
        EXPECT_EQ(book.GetHeldBytes(), secondaryBytes);
        book.ClearGrowth();
        EXPECT_EQ(book.GetGrowthBytes(), 0);
    }
}

TEST(SwapSlotBookTest, ALimitPastTwoGigabytesIsReachedExactly)
{
    const std::int64_t limit = (std::int64_t(3) << 30) + 5 * TILE_BLOCK_BYTES + 100;
    CSwapSlotBook book;
    book.SetSizeLimit(limit);
    std::int64_t offset = -1, slots = 0;
    // The two files fill together, alternately, until neither may take another slot.
    for (int file = 0;; file ^= 1, ++slots)
    {
        if (!book.NextSlotOffset(file, &offset))
        {
            EXPECT_FALSE(book.NextSlotOffset(file ^ 1, &offset));
            break;
        }
        book.AddSlot(file);
    }
    EXPECT_EQ(slots, limit / TILE_BLOCK_BYTES);
    EXPECT_EQ(book.GetHeldBytes(), slots * TILE_BLOCK_BYTES);
    EXPECT_EQ(book.GetGrowthBytes(), slots * TILE_BLOCK_BYTES);
    EXPECT_GT(book.GetGrowthBytes(), std::int64_t(3) << 30);
    // Without a limit the offsets stop only where 64 bits do.
    book.SetSizeLimit(-1);
    EXPECT_TRUE(book.NextSlotOffset(CSwapSlotBook::PRIMARY, &offset));
    EXPECT_EQ(offset, book.GetEnd(CSwapSlotBook::PRIMARY));
}

TEST_F(SwapFilesTest, ASlotPastFourGigabytesKeepsItsOffsetInASparseFile)
{
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    const std::int64_t offsets[] = {(std::int64_t(1) << 31) + TILE_BLOCK_BYTES,
                                    (std::int64_t(5) << 30) + 3 * TILE_BLOCK_BYTES};
    for (std::int64_t offset : offsets)
    {
        SCOPED_TRACE(offset);
        CSwapSlot slot{offset, GetPrimarySwapFile(), nullptr};
        std::vector<std::uint8_t> block = Block(static_cast<std::uint8_t>(offset >> 14));
        ASSERT_EQ(WriteSwapSlot(&slot, block.data()), 1);
        std::vector<std::uint8_t> back(TILE_BLOCK_BYTES);
        ASSERT_EQ(ReadSwapSlot(&slot, back.data()), 1);
        EXPECT_EQ(back, block);
        struct stat info;
        ASSERT_EQ(::stat(GetPrimarySwapPath(), &info), 0);
        EXPECT_EQ(static_cast<std::int64_t>(info.st_size), offset + TILE_BLOCK_BYTES);
    }
}

TEST_F(SwapFilesTest, GuardsNeedingMoreThanTwoBillionTilesNameTheWholeShortfall)
{
    ASSERT_TRUE(OpenSwapFiles(PrimaryPath().c_str(), ""));
    SetRoom(0, 0);
    // 15,625,000 x 15,625,000 tiles of one plane: 244,140,625,000,000 tiles, 64 to the MB.
    const CIntRect rects[1] = {CIntRect(0, 0, 2000000000, 2000000000)};
    const int counts[1] = {0};
    m_boxes.clear();
    EXPECT_EQ(CheckSwapForPyramids(1, rects, counts), 0);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Insufficient Swap disk space to complete "
                                                "operation. An additional 3814697265625 M is "
                                                "required"});
    const std::int64_t needed = std::int64_t(3) << 31;
    m_boxes.clear();
    EXPECT_EQ(CheckSwapSpace(needed, needed - 1), 0);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Insufficient Swap disk space to complete "
                                                "operation. An additional 16 K is required"});
    EXPECT_EQ(CheckSwapSpace(needed, needed), 1);
}
