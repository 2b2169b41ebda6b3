// kiln's test support: the refusing heap refuses exactly what it is armed to refuse and gives
// MemAlloc back its own heap, the stream file returns what a writer wrote and hands a reader the
// bytes it is given, and the engine set-up runs the parts of the layers a program links in the
// order of the layers.
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using kiln_test::Bytes;
using kiln_test::CRefusingHeap;

// Which of n requests of `size` bytes the heap grants, in order.
std::vector<bool> Grants(int n, std::size_t size = 16)
{
    std::vector<bool> granted;
    for (int i = 0; i < n; ++i)
    {
        void* block = MemAlloc(size);
        granted.push_back(block != nullptr);
        MemFree(block);
    }
    return granted;
}

class RefusingHeapTest : public ::testing::Test
{
protected:
    void SetUp() override { g_memoryReclaimerService.Install(&kiln_test::g_nothingToReclaim); }
    void TearDown() override
    {
        CRefusingHeap::Remove();
        kiln_test::InstallTestServices();
    }
};

TEST_F(RefusingHeapTest, RefusesTheArmedRequestsAndCountsThem)
{
    CRefusingHeap::Install();
    EXPECT_EQ(Grants(3), (std::vector<bool>{true, true, true}));
    CRefusingHeap::RefuseAfter(2, 2);
    EXPECT_EQ(Grants(6), (std::vector<bool>{true, true, false, false, true, true}));
    EXPECT_EQ(CRefusingHeap::Refusals(), 2);
    CRefusingHeap::RefuseAll();
    EXPECT_EQ(Grants(3), (std::vector<bool>{false, false, false}));
    CRefusingHeap::RefuseSize(100);
    EXPECT_EQ(Grants(1, 99), std::vector<bool>{true});
    EXPECT_EQ(Grants(1, 100), std::vector<bool>{false});
    CRefusingHeap::Disarm();
    EXPECT_EQ(Grants(1, 100), std::vector<bool>{true});
    EXPECT_EQ(CRefusingHeap::Refusals(), 6);
    CRefusingHeap::Install();
    EXPECT_EQ(CRefusingHeap::Refusals(), 0);
}

TEST_F(RefusingHeapTest, AScopedHeapRefusesAfterItsAllowanceAndLeavesTheDefaultHeap)
{
    {
        CRefusingHeap heap(2);
        EXPECT_EQ(Grants(4), (std::vector<bool>{true, true, false, false}));
    }
    EXPECT_EQ(Grants(4), (std::vector<bool>{true, true, true, true}));
}

TEST(StreamFileTest, WrittenBytesReadBackDamagedOrWhole)
{
    kiln_test::CStreamFile stream;
    const Bytes written = stream.Written(
        [](int file)
        {
            return FileWriteInt32(file, 0x01020304, ORDER_LITTLE_ENDIAN) &&
                   FileWriteInt32(file, -1, ORDER_LITTLE_ENDIAN);
        });
    EXPECT_EQ(written, (Bytes{4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(stream.Handle(), NO_FILE);

    auto readFirst = [](int file)
    {
        std::int32_t value = 0;
        return FileReadInt32(file, &value, ORDER_LITTLE_ENDIAN) ? value : -99;
    };
    EXPECT_EQ(stream.ReadBack(written, readFirst), 0x01020304);
    Bytes patched = written;
    kiln_test::PutInt32At(patched, 0, 77);
    EXPECT_EQ(stream.ReadBack(patched, readFirst), 77);
    EXPECT_EQ(stream.ReadBack(kiln_test::Prefix(written, 3), readFirst), -99);
    EXPECT_EQ(stream.Handle(), NO_FILE);
    EXPECT_EQ(kiln_test::ReadFileBytes(stream.Path()), kiln_test::Prefix(written, 3));
}

// A part of a layer above the foundation, registered as a layer's support registers its own.
std::vector<std::string> g_partCalls;

class CAboveReclaimer final : public IMemoryReclaimer
{
public:
    int ReleaseForAllocation() override { return 0; }
};
CAboveReclaimer g_aboveReclaimer;
// What the application installs in place of the foundation's stand-in; the stand-in wins.
kiln_test::CTestProgress g_aboveProgress;

void InstallAboveServices()
{
    g_partCalls.push_back(g_memoryReclaimerService.Get() == &kiln_test::g_nothingToReclaim
                              ? "services over the foundation's"
                              : "services");
    g_memoryReclaimerService.Install(&g_aboveReclaimer);
    g_progressService.Install(&g_aboveProgress);
}

void InstallAboveStandIns()
{
    g_partCalls.push_back(g_progressService.Get() == &kiln_test::TestServices().m_progress
                              ? "stand-ins after the foundation's"
                              : "stand-ins");
}

kiln_test::CTestServiceLayer g_aboveLayer(kiln_test::TestLayer::Color, &InstallAboveServices,
                                          &InstallAboveStandIns);

TEST(EngineSetUpTest, ALayersServicesGoOverTheLayersBelowAndTheStandInsComeLast)
{
    g_partCalls.clear();
    kiln_test::InstallTestServices();
    EXPECT_EQ(g_partCalls, (std::vector<std::string>{"services over the foundation's",
                                                     "stand-ins after the foundation's"}));
    EXPECT_EQ(g_memoryReclaimerService.Get(), &g_aboveReclaimer);
    EXPECT_EQ(g_progressService.Get(), &kiln_test::TestServices().m_progress);
    EXPECT_EQ(g_systemErrorDialogService.Get(), &kiln_test::TestServices().m_systemErrorDialog);
}

TEST(EngineSetUpTest, RemovingTakesOutEveryService)
{
    kiln_test::RemoveTestServices();
    EXPECT_EQ(g_memoryReclaimerService.Get(), nullptr);
    EXPECT_EQ(g_progressService.Get(), nullptr);
    kiln_test::InstallTestServices();
    EXPECT_EQ(g_progressService.Get(), &kiln_test::TestServices().m_progress);
}

} // namespace
