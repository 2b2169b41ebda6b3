// The Direct-mode render job over a stand-in window: counting, five executions a call, the
// tile that keeps its place when the budget ends in it, and the release at the end.
#include "kiln/app/render_job.h"

#include "kiln/app/tests/fake_job_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using kiln_test::CFakeJobWindow;

TEST(RenderJobTest, KilnModeDoesNothing)
{
    CFakeJobWindow window;
    window.m_kiln = 1;
    window.AddObject(CIntPoint(2, 2), 3);
    CRenderJob job(&window);
    EXPECT_EQ(job.Restart(), 1);
    EXPECT_FALSE(job.IsActive());
    EXPECT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_EQ(window.m_workCounts, 0);
    EXPECT_TRUE(window.m_updates.empty());
    EXPECT_TRUE(window.m_texts.empty());
}

TEST(RenderJobTest, RestartCountsEveryTileOfEveryObject)
{
    CFakeJobWindow window;
    window.AddObject(CIntPoint(2, 1), 3);
    window.AddObject(CIntPoint(1, 3), 2);
    CRenderJob job(&window);
    ASSERT_EQ(job.Restart(), 1);
    EXPECT_TRUE(job.IsActive());
    EXPECT_EQ(window.m_workCounts, 1);
    EXPECT_EQ(job.GetTotal(), 2 * 3 + 3 * 2);
    EXPECT_EQ(window.m_texts, std::vector<std::string>{"0 %"});
}

TEST(RenderJobTest, AdvanceRunsFiveExecutionsAndKeepsAnUnfinishedTile)
{
    CFakeJobWindow window;
    window.AddObject(CIntPoint(2, 1), 3);
    window.AddObject(CIntPoint(1, 1), 4);
    CRenderJob job(&window);
    ASSERT_EQ(job.Restart(), 1);
    // Tile 0 takes 3, tile 1 the other 2 of its 3: it stays current.
    ASSERT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_EQ(job.GetDone(), 5);
    EXPECT_EQ(job.GetObjectIndex(), 0);
    EXPECT_EQ(job.GetTileIndex(), 1);
    // Its last execution, then 4 of the next object's tile, which ends with the budget.
    ASSERT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_EQ(job.GetDone(), 10);
    EXPECT_EQ(job.GetObjectIndex(), 1);
    EXPECT_TRUE(job.IsActive());
    ASSERT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_FALSE(job.IsActive());
    const std::vector<std::pair<int, int>> updates = {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 0}};
    EXPECT_EQ(window.m_updates, updates);
    EXPECT_EQ(window.m_texts.back(), "");
}

TEST(RenderJobTest, FinishReleasesEachHistoryOnceAndRefreshesInOrder)
{
    CFakeJobWindow window;
    window.AddObject(CIntPoint(1, 1), 1);
    window.AddObject(CIntPoint(1, 1), 1);
    window.AddObject(CIntPoint(1, 1), 0);
    CRenderJob job(&window);
    job.SetMenuRefreshPending(1);
    job.SetDocumentRefreshPending(1);
    job.SetViewRefreshPending(1);
    job.SetObjectsRefreshPending(1);
    job.SetChannelsRefreshPending(1);
    ASSERT_EQ(job.Restart(), 1);
    ASSERT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_FALSE(job.IsActive());
    const std::vector<std::string> log = {"release 0", "release 1", "release 2", "channels",
                                          "view",      "objects",   "menu",      "document"};
    EXPECT_EQ(window.m_log, log);
    for (const auto& o : window.m_objects)
        EXPECT_EQ(o.releases, 1);
    // Further calls do nothing until the next restart.
    window.m_log.clear();
    EXPECT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_TRUE(window.m_log.empty());
}

TEST(RenderJobTest, NothingToDoCountsAsATotalOfOne)
{
    CFakeJobWindow window;
    window.AddObject(CIntPoint(2, 2), 0);
    CRenderJob job(&window);
    ASSERT_EQ(job.Restart(), 1);
    EXPECT_EQ(job.GetTotal(), 1);
    // A step now has a total to divide by.
    job.Step();
    EXPECT_EQ(window.m_texts.back(), "100 %");
    job.SetTotal(0);
    EXPECT_EQ(job.GetTotal(), 1);
}

TEST(RenderJobTest, FailedCountOrUpdateStopsAndRetriesTheSameTile)
{
    CFakeJobWindow window;
    window.AddObject(CIntPoint(3, 1), 1);
    window.m_failCount = 1;
    CRenderJob job(&window);
    EXPECT_EQ(job.Restart(), 0);
    EXPECT_TRUE(job.IsActive());
    window.m_failCount = 0;
    ASSERT_EQ(job.Restart(), 1);
    window.m_failUpdate = 1;
    EXPECT_EQ(job.Advance(1, nullptr), 0);
    EXPECT_EQ(job.GetTileIndex(), 0);
    window.m_failUpdate = 0;
    EXPECT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_FALSE(job.IsActive());
    const std::vector<std::pair<int, int>> updates = {{0, 0}, {0, 0}, {0, 1}, {0, 2}};
    EXPECT_EQ(window.m_updates, updates);
}

TEST(RenderJobTest, StopLeavesTheWorkUndoneUntilTheNextRestart)
{
    CFakeJobWindow window;
    window.AddObject(CIntPoint(3, 1), 1);
    CRenderJob job(&window);
    ASSERT_EQ(job.Restart(), 1);
    window.m_failUpdate = 1;
    EXPECT_EQ(job.Advance(1, nullptr), 0);
    job.Stop();
    EXPECT_FALSE(job.IsActive());
    EXPECT_EQ(window.m_texts.back(), "");
    EXPECT_EQ(window.m_objects[0].releases, 0) << "nothing is released before the work is done";
    window.m_failUpdate = 0;
    EXPECT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_EQ(window.m_updates.size(), 1u) << "a stopped job does no work";
    ASSERT_EQ(job.Restart(), 1);
    EXPECT_TRUE(job.IsActive());
    EXPECT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_FALSE(job.IsActive());
}

TEST(RenderJobTest, RestartWhileActiveStartsOver)
{
    CFakeJobWindow window;
    window.AddObject(CIntPoint(4, 1), 2);
    CRenderJob job(&window);
    ASSERT_EQ(job.Restart(), 1);
    ASSERT_EQ(job.Advance(1, nullptr), 1);
    EXPECT_EQ(job.GetTileIndex(), 2);
    ASSERT_EQ(job.Restart(), 1);
    EXPECT_EQ(job.GetTileIndex(), 0);
    EXPECT_EQ(job.GetObjectIndex(), 0);
    EXPECT_EQ(job.GetDone(), 0);
    EXPECT_EQ(job.GetTotal(), 1 + 2);
}

} // namespace
