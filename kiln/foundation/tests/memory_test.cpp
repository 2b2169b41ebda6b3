#include "kiln/foundation/global_memory.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

// A heap that refuses its first `g_refusals` requests and hands out blocks full of 0xAB.
int g_refusals = 0;
int g_heapCalls = 0;
void* TestHeapAlloc(std::size_t size)
{
    ++g_heapCalls;
    if (g_refusals > 0)
    {
        --g_refusals;
        return nullptr;
    }
    void* block = std::malloc(size ? size : 1);
    std::memset(block, 0xAB, size);
    return block;
}

int g_retryAnswer = 0;
int g_retryCalls = 0;
int TestRetry()
{
    ++g_retryCalls;
    return g_retryAnswer;
}

class CTestReclaimer final : public IMemoryReclaimer
{
public:
    int ReleaseForAllocation() override { return TestRetry(); }
};
CTestReclaimer g_testReclaimer;

class MemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_refusals = 0;
        g_heapCalls = 0;
        g_retryAnswer = 0;
        g_retryCalls = 0;
        SetMemoryHeap(TestHeapAlloc, std::free);
        // No tile memory here: a refusal is final.
        g_memoryReclaimerService.Install(&kiln_test::g_nothingToReclaim);
    }
    void TearDown() override
    {
        SetMemoryHeap(nullptr, nullptr);
        kiln_test::InstallTestServices();
        w32::SetTestDiskSpace(false, 0, 0);
        w32::SetTestMemoryStatus(nullptr);
        SetSwapDrive(nullptr, 1);
        SetSwapDrive(nullptr, 0);
    }
};

TEST_F(MemoryTest, BlocksAreZeroFilledAndCounted)
{
    std::int32_t before = g_liveBlocks;
    for (std::size_t size : {std::size_t(1), std::size_t(100), std::size_t(70000)})
    {
        unsigned char* block = static_cast<unsigned char*>(MemAlloc(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(g_liveBlocks, before + 1);
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(block[i], 0) << "byte " << i;
        MemFree(block);
        EXPECT_EQ(g_liveBlocks, before);
    }
    MemFree(nullptr);
    EXPECT_EQ(g_liveBlocks, before);
    EXPECT_EQ(CheckLiveBlocksAtExit(), before > 0 ? 0 : 1);
}

TEST_F(MemoryTest, OneRetryThroughTheTileMemory)
{
    struct Case
    {
        const char* name;
        int refusals;
        bool hook;
        int hookAnswer;
        bool block;
        int heapCalls;
        int retryCalls;
    };
    const Case cases[] = {
        {"heap gives at once", 0, true, 1, true, 1, 0},
        {"tile memory frees a block", 1, true, 1, true, 2, 1},
        {"tile memory has nothing", 1, true, 0, false, 1, 1},
        {"no tile memory yet", 1, false, 0, false, 1, 0},
        {"never a second retry", 2, true, 1, false, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_refusals = c.refusals;
        g_heapCalls = 0;
        g_retryCalls = 0;
        g_retryAnswer = c.hookAnswer;
        if (c.hook)
            g_memoryReclaimerService.Install(&g_testReclaimer);
        else
            g_memoryReclaimerService.Install(&kiln_test::g_nothingToReclaim);
        std::int32_t before = g_liveBlocks;
        unsigned char* block = static_cast<unsigned char*>(MemAlloc(64));
        EXPECT_EQ(block != nullptr, c.block);
        EXPECT_EQ(g_heapCalls, c.heapCalls);
        EXPECT_EQ(g_retryCalls, c.retryCalls);
        EXPECT_EQ(g_liveBlocks, before + (c.block ? 1 : 0));
        if (block)
        {
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(block[i], 0);
        }
        MemFree(block);
    }
    EXPECT_EQ(g_memoryReclaimerService.Get(), &g_testReclaimer);
}

TEST_F(MemoryTest, ChunkedCopyAndFill)
{
    std::vector<unsigned char> source(70000);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<unsigned char>(i * 13 + i / 300);
    std::vector<unsigned char> target(70004, 0x55);
    CopyMemoryChunked(target.data() + 2, source.data(), 70000);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), target.begin() + 2));
    EXPECT_EQ(target[0], 0x55);
    EXPECT_EQ(target[70002], 0x55);

    FillMemoryChunked(target.data() + 1, 0x1C7, 70000); // only the byte of the value counts
    EXPECT_EQ(target[0], 0x55);
    EXPECT_EQ(target[1], 0xC7);
    EXPECT_EQ(target[70000], 0xC7);
    EXPECT_EQ(target[70001], source[69999]);
    EXPECT_EQ(target[70002], 0x55);

    std::vector<unsigned char> untouched = target;
    for (long count : {0L, -1L, -70000L})
    {
        CopyMemoryChunked(target.data(), source.data(), count);
        FillMemoryChunked(target.data(), 0, count);
        MoveMemoryBlock(target.data(), source.data(), count);
        FillMemoryBlock(target.data(), 0, count);
    }
    EXPECT_EQ(target, untouched);
}

TEST_F(MemoryTest, OverlappingCopiesBehaveAsMoves)
{
    for (long shift : {1L, -1L, 40000L, -40000L})
    {
        SCOPED_TRACE(shift);
        std::vector<unsigned char> buffer(200000);
        for (std::size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = static_cast<unsigned char>(i % 253);
        std::vector<unsigned char> expected = buffer;
        long from = 40000;
        long count = 50000;
        std::memmove(expected.data() + from + shift, expected.data() + from, count);

        std::vector<unsigned char> moved = buffer;
        MoveMemoryBlock(moved.data() + from + shift, moved.data() + from, count);
        EXPECT_EQ(moved, expected);
        std::vector<unsigned char> chunked = buffer;
        // Front to back in pieces: a copy to a higher address over its own source would repeat
        // pieces, so only the downward and disjoint cases are a plain copy.
        if (shift < 0 || shift >= count)
        {
            CopyMemoryChunked(chunked.data() + from + shift, chunked.data() + from, count);
            EXPECT_EQ(chunked, expected);
        }
    }
}

TEST_F(MemoryTest, GlobalHandlesAreCounted)
{
    std::int32_t before = g_liveGlobalHandles;
    HGLOBAL handle = AllocGlobal(100000);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(g_liveGlobalHandles, before + 1);
    unsigned char* bytes = static_cast<unsigned char*>(LockGlobal(handle));
    ASSERT_NE(bytes, nullptr);
    bytes[99999] = 7;
    EXPECT_EQ(UnlockGlobal(handle), FALSE) << "the last unlock reports the block unlocked";
    FreeGlobal(&handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(g_liveGlobalHandles, before);
    FreeGlobal(&handle);
    EXPECT_EQ(g_liveGlobalHandles, before);
    FreeGlobal(nullptr);
}

TEST_F(MemoryTest, MemoryStatusInKB)
{
    MEMORYSTATUS status = {};
    status.dwLength = sizeof(status);
    status.dwTotalPageFile = SIZE_T(8) << 30;
    status.dwAvailVirtual = SIZE_T(3) << 30;
    w32::SetTestMemoryStatus(&status);
    EXPECT_EQ(GetTotalPageFileKB(), 8u << 20);
    EXPECT_EQ(GetAvailVirtualKB(), 3 << 20);

    // A 64-bit address space reports more than a signed 32-bit KB count holds.
    status.dwAvailVirtual = SIZE_T(1) << 46;
    w32::SetTestMemoryStatus(&status);
    EXPECT_EQ(GetAvailVirtualKB(), INT32_MAX);
}

TEST_F(MemoryTest, FreeSpaceSaturatesInsteadOfOverflowing)
{
    struct Case
    {
        DWORD freeClusters;
        DWORD bytesPerSector;
        DWORD sectorsPerCluster;
        std::int32_t kb;
    };
    const Case cases[] = {
        {0, 512, 8, 0},
        {1, 512, 1, 0}, // half a KB truncates toward zero
        {3, 512, 2, 3},
        {1000, 4096, 1, 4000},
        {0x7FFFFFFF, 1024, 1, INT32_MAX},
        {0xFFFFFFFF, 4096, 8, INT32_MAX}, // 128 TB
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeClustersToKB(c.freeClusters, c.bytesPerSector, c.sectorsPerCluster), c.kb)
            << c.freeClusters << " x " << c.bytesPerSector << " x " << c.sectorsPerCluster;
}

TEST_F(MemoryTest, SwapDrivesAndFreeSwapSpace)
{
    kiln_test::CScratchFolder scratch;
    MEMORYSTATUS status = {};
    status.dwLength = sizeof(status);
    status.dwTotalPageFile = SIZE_T(1) << 30; // 1,048,576 KB
    w32::SetTestMemoryStatus(&status);
    w32::SetTestDiskSpace(true, 10ull << 20, 100ull << 20); // 10,240 KB free

    std::string folder = scratch.Path() + "/";
    EXPECT_EQ(SetSwapDrive(folder.c_str(), 1), 1);
    EXPECT_EQ(SetSwapDrive(folder.c_str(), 0), 1);
    EXPECT_EQ(std::string(g_primarySwapDrive), folder.substr(0, 2));
    EXPECT_EQ(g_primarySwapDrive[2], 0);
    // One volume counts once, plus the page file.
    EXPECT_EQ(GetFreeSwapKB(), 10240 + 1048576);

    // A swap folder not made yet is measured on the volume it will be made on.
    std::string later = scratch.Path() + "/not/yet/";
    SetSwapDrive(later.c_str(), 1);
    EXPECT_EQ(GetFreeSwapKB(), 10240 + 1048576);

    // Terabytes free saturate rather than wrap negative.
    w32::SetTestDiskSpace(true, 16ull << 40, 32ull << 40);
    EXPECT_EQ(GetFreeSwapKB(), INT32_MAX);

    // Drive texts as Windows paths keep their rule: the same text counts once.
    SetSwapDrive("C:\\swap", 1);
    SetSwapDrive("C:\\other", 0);
    EXPECT_EQ(std::string(g_secondarySwapDrive), "C:");
}

TEST_F(MemoryTest, DriveFreeSpaceLeavesTheCurrentFolder)
{
    kiln_test::CScratchFolder scratch;
    w32::SetTestDiskSpace(true, 5ull << 20, 50ull << 20);
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);

    std::string target = scratch.Path() + "/picture.tif";
    EXPECT_EQ(GetDriveFreeKB(target.c_str()), 5120);
    std::string windowsStyle = scratch.Path() + "\\picture.tif";
    EXPECT_EQ(GetDriveFreeKB(windowsStyle.c_str()), 5120);
    EXPECT_EQ(GetDriveFreeKB("C:\\picture.tif"), 5120) << "no connection for a drive path";
    EXPECT_EQ(GetDriveFreeKB(nullptr), 0);

    char after[4096];
    ASSERT_NE(getcwd(after, sizeof(after)), nullptr);
    EXPECT_STREQ(after, before);
}

TEST_F(MemoryTest, PrimarySwapDrive)
{
    kiln_test::CScratchFolder scratch;
    SetSwapDrive("C:\\swap\\", 1);
    EXPECT_EQ(IsOnPrimarySwapDrive("c:\\pictures\\a.tif"), 1);
    EXPECT_EQ(IsOnPrimarySwapDrive("D:\\pictures\\a.tif"), 0);

    SetSwapDrive((scratch.Path() + "/").c_str(), 1);
    EXPECT_EQ(IsOnPrimarySwapDrive((scratch.Path() + "/sub/a.tif").c_str()), 1);
    EXPECT_EQ(IsOnPrimarySwapDrive(nullptr), 0);
}

} // namespace
