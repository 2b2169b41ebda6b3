#include "kiln/foundation/worker_pool.h"

#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

TEST(WorkerPoolTest, RunsEveryIndexOnceForAnyWorkerCount)
{
    for (int workers : {1, 2, 4, 7})
    {
        CWorkerPool pool(workers);
        EXPECT_EQ(pool.GetWorkerCount(), workers);
        for (int count : {0, 1, 3, 100, 1000})
        {
            std::vector<int> hits(static_cast<std::size_t>(count), 0);
            pool.Run(count, [&](int i) { ++hits[static_cast<std::size_t>(i)]; });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(hits[static_cast<std::size_t>(i)], 1) << workers << " " << count;
        }
    }
}

TEST(WorkerPoolTest, UsesSeveralThreadsAndOnlyTheCallerWithOne)
{
    std::mutex mutex;
    std::set<std::thread::id> ids;
    auto record = [&](int)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard<std::mutex> lock(mutex);
        ids.insert(std::this_thread::get_id());
    };
    CWorkerPool one(1);
    one.Run(20, record);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(*ids.begin(), std::this_thread::get_id());
    ids.clear();
    CWorkerPool four(4);
    four.Run(64, record);
    EXPECT_GT(ids.size(), 1u);
    EXPECT_LE(ids.size(), 4u);
}

TEST(WorkerPoolTest, AWorkerCountBelowOneMeansOne)
{
    EXPECT_EQ(CWorkerPool(0).GetWorkerCount(), 1);
    EXPECT_EQ(CWorkerPool(-3).GetWorkerCount(), 1);
}

TEST(WorkerPoolTest, ATaskFailureReachesTheCallerAfterTheOthersFinish)
{
    CWorkerPool pool(3);
    std::atomic<int> done{0};
    EXPECT_THROW(pool.Run(50,
                          [&](int i)
                          {
                              if (i == 7)
                                  throw std::runtime_error("kernel");
                              ++done;
                          }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 49);
    // The pool is usable afterwards.
    std::atomic<int> again{0};
    pool.Run(10, [&](int) { ++again; });
    EXPECT_EQ(again.load(), 10);
}

TEST(WorkerPoolTest, ChoosingTheCountOnlyLowersTheCores)
{
    struct Case
    {
        int cores;
        int setting;
        const char* environment;
        int expected;
    };
    const Case cases[] = {
        {8, 0, nullptr, 8}, {8, 3, nullptr, 3}, {8, 16, nullptr, 8}, {8, 0, "2", 2},
        {8, 4, "6", 4},     {8, 4, "1", 1},     {8, 0, "0", 8},      {8, 0, "-2", 8},
        {8, 0, "x", 8},     {8, 0, "3x", 8},    {8, -1, "", 8},      {0, 0, nullptr, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWorkerCount(c.cores, c.setting, c.environment), c.expected)
            << c.cores << " " << c.setting << " " << (c.environment ? c.environment : "null");
}

TEST(WorkerPoolTest, TheSettingAndTheEnvironmentLowerTheProcessPool)
{
    char dummy[8];
    LoadResString(1001, dummy, sizeof(dummy));
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    unsetenv(WORKER_COUNT_VARIABLE);
    WriteSettingInt(2997, 0);
    SetTilePassWorkers(0);
    EXPECT_EQ(GetTilePassPool().GetWorkerCount(), cores);
    WriteSettingInt(2997, 1);
    SetTilePassWorkers(0);
    EXPECT_EQ(GetTilePassPool().GetWorkerCount(), 1);
    WriteSettingInt(2997, 0);
    setenv(WORKER_COUNT_VARIABLE, "1", 1);
    SetTilePassWorkers(0);
    EXPECT_EQ(GetTilePassPool().GetWorkerCount(), 1);
    unsetenv(WORKER_COUNT_VARIABLE);
    SetTilePassWorkers(3);
    EXPECT_EQ(GetTilePassPool().GetWorkerCount(), 3);
    SetTilePassWorkers(0);
}

} // namespace
