// The refresh queue over a stand-in window: which rectangles a region queues and in what
// order, the counting phase, draining within a budget, and the refreshes at the end.
#include "kiln/app/refresh_queue.h"

#include "kiln/app/tests/fake_job_window.h"
#include "kiln/testing/refusing_heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using kiln_test::CFakeJobWindow;

struct Entry
{
    CIntRect rect;
    int level;
};

// The queue's entries, first to last, taken by draining it into the log.
std::vector<Entry> Entries(CRefreshQueue& queue, CFakeJobWindow& window)
{
    window.m_renders.clear();
    queue.DrainAll(0);
    std::vector<Entry> entries;
    for (const auto& r : window.m_renders)
        entries.push_back({r.rect, r.level});
    return entries;
}

class RefreshQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetRectNodePool(); }
    void TearDown() override { FreeRectNodePool(); }
    CFakeJobWindow m_window;
};

TEST_F(RefreshQueueTest, CurrentTilesComeFirstThenStaleAndNewerBeforeOlder)
{
    // 512 x 512: a 4 x 4 grid; tiles (1, 0) and (0, 1) wait for their objects.
    m_window.m_stale = {{1, 0}, {0, 1}};
    CRefreshQueue queue(&m_window);
    ASSERT_EQ(queue.AddRegion(CIntRect(400, 400, 500, 500), 1), 1);
    ASSERT_EQ(queue.AddRegion(CIntRect(0, 0, 256, 256), 1), 1);
    ASSERT_EQ(queue.GetCount(), 5);
    const std::vector<Entry> entries = Entries(queue, m_window);
    const std::vector<CIntRect> expected = {
        CIntRect(0, 0, 128, 128),     CIntRect(128, 128, 256, 256), // up to date
        CIntRect(128, 0, 256, 128),   CIntRect(0, 128, 128, 256),   // stale
        CIntRect(400, 400, 500, 500),                               // the older region
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(entries[i].rect, expected[i]) << i;
        EXPECT_EQ(entries[i].level, 0) << i;
    }
}

TEST_F(RefreshQueueTest, RegionDropsTheEntriesItContainsAtAnyLevel)
{
    CRefreshQueue queue(&m_window);
    m_window.m_viewLevel = 2;
    ASSERT_TRUE(queue.AddRegion(CIntRect(10, 10, 20, 20), 0));
    m_window.m_viewLevel = 0;
    ASSERT_TRUE(queue.AddRegion(CIntRect(300, 300, 310, 310), 0));
    ASSERT_EQ(queue.GetCount(), 2);
    // Touching edges still count as inside; the entry outside stays, behind the new one.
    ASSERT_TRUE(queue.AddRegion(CIntRect(10, 10, 20, 20), 0));
    ASSERT_EQ(queue.GetCount(), 2);
    ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 128, 128), 0));
    const std::vector<Entry> entries = Entries(queue, m_window);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rect, CIntRect(0, 0, 128, 128));
    EXPECT_EQ(entries[1].rect, CIntRect(300, 300, 310, 310));
}

TEST_F(RefreshQueueTest, OverviewEntriesOnlyInKilnModeProgressiveAndFinerThanOverview)
{
    struct Case
    {
        int kiln;
        int progressive;
        int viewLevel;
        int overview;
        bool overviewEntries;
    };
    const Case cases[] = {
        {1, 1, 0, 2, true},  {0, 1, 0, 2, false}, {1, 0, 0, 2, false},
        {1, 1, 2, 2, false}, {1, 1, 3, 2, false},
    };
    for (const Case& c : cases)
    {
        CFakeJobWindow window;
        window.m_kiln = c.kiln;
        window.m_viewLevel = c.viewLevel;
        window.m_overviewLevel = c.overview;
        window.m_stale = {{0, 0}, {1, 0}};
        CRefreshQueue queue(&window);
        ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 384, 100), c.progressive));
        const std::vector<Entry> entries = Entries(queue, window);
        std::vector<int> levels;
        for (const Entry& e : entries)
            levels.push_back(e.level);
        const int v = c.viewLevel;
        const std::vector<int> expected = c.overviewEntries
                                              ? std::vector<int>{v, c.overview, c.overview, v, v}
                                              : std::vector<int>{v, v, v};
        EXPECT_EQ(levels, expected) << c.kiln << c.progressive << c.viewLevel;
    }
}

TEST_F(RefreshQueueTest, OverviewEntriesAreNotClippedToTheClient)
{
    m_window.m_kiln = 1;
    m_window.m_overviewLevel = 1;
    m_window.m_client = CIntRect(0, 0, 100, 100);
    m_window.m_stale = {{0, 0}};
    CRefreshQueue queue(&m_window);
    ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 200, 200), 1));
    const std::vector<Entry> entries = Entries(queue, m_window);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rect, CIntRect(0, 0, 128, 128));
    EXPECT_EQ(entries[0].level, 1);
    EXPECT_EQ(entries[1].rect, CIntRect(0, 0, 100, 100));
}

TEST_F(RefreshQueueTest, MagnifiedRegionGrowsByTheZoomWithinTheImage)
{
    // At 4:1 one image pixel is 16 client pixels; a rectangle ending at a tile edge reaches
    // into the next tile by the growth, and never beyond the image.
    m_window.m_zoom = 4;
    m_window.m_size = CIntPoint(256, 128);
    m_window.m_client = CIntRect(0, 0, 4096, 4096);
    CRefreshQueue queue(&m_window);
    ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 128 * 16, 16), 0));
    const std::vector<Entry> entries = Entries(queue, m_window);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rect, CIntRect(0, 0, 128 * 16, 5 * 16));
    EXPECT_EQ(entries[1].rect, CIntRect(128 * 16, 0, 132 * 16, 5 * 16));
}

TEST_F(RefreshQueueTest, ProgressTextsSwitchFinenessAtTheirTotals)
{
    struct Case
    {
        int done;
        int total;
        const char* text;
    };
    const Case cases[] = {
        {1, 20, "9 %"},
        {20, 20, "100 %"},
        {1000, 1000, "100 %"},
        {1, 1000, "5 %"},
        {1, 1001, "5.0 %"},
        {1001, 1001, "100.0 %"},
        {10000, 10000, "100.0 %"},
        {5000, 10000, "52.5 %"},
        {1, 10001, "5.00 %"},
        {10001, 10001, "100.00 %"},
        {5000, 10001, "52.49 %"},
        {0, 0, "5 %"},
    };
    for (const Case& c : cases)
    {
        char text[32];
        FormatProgressValue(ProgressValue(c.done, c.total), c.total, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.done << "/" << c.total;
    }
}

TEST_F(RefreshQueueTest, DrainShowsEachValueOnceFromTheTextForZero)
{
    CRefreshQueue queue(&m_window);
    // 20 entries of 128 x 128 at level 0 in a 5 x 4 grid.
    m_window.m_size = CIntPoint(640, 512);
    m_window.m_client = CIntRect(0, 0, 640, 512);
    ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 640, 512), 0));
    ASSERT_EQ(queue.GetTotal(), 20);
    ASSERT_EQ(m_window.m_texts.back(), "0 %");
    m_window.m_texts.clear();
    queue.DrainAll(1);
    ASSERT_EQ(m_window.m_texts.size(), 21u); // 20 values, then the clear
    EXPECT_EQ(m_window.m_texts.front(), "9 %");
    EXPECT_EQ(m_window.m_texts[19], "100 %");
    EXPECT_EQ(m_window.m_texts.back(), "");
}

TEST_F(RefreshQueueTest, CountingPhaseShowsZeroToFivePerCentInKilnModeOnly)
{
    for (int kiln : {1, 0})
    {
        CFakeJobWindow window;
        window.m_kiln = kiln;
        window.m_overviewLevel = 1;
        window.m_prepareWork = 3;
        window.m_stale = {{0, 0}};
        CRefreshQueue queue(&window);
        ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 256, 128), 1));
        // Weights 2 (current, level 0), 1 (overview) and 2 (stale, level 0) of 5.
        const std::vector<std::string> expected =
            kiln ? std::vector<std::string>{"0 %", "2.0 %", "3.0 %", "5.0 %"}
                 : std::vector<std::string>{"0 %"};
        EXPECT_EQ(window.m_texts, expected) << kiln;
        // The entries count themselves, and in the Kiln mode their work as well.
        EXPECT_EQ(queue.GetTotal(), kiln ? 3 * 3 + 3 : 2) << kiln;
    }
}

TEST_F(RefreshQueueTest, AlwaysCountCountsTheWorkWithoutTheCountingText)
{
    m_window.m_prepareWork = 4;
    CRefreshQueue queue(&m_window);
    queue.SetAlwaysCount(1);
    ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 128, 128), 0));
    EXPECT_EQ(queue.GetTotal(), 5);
    EXPECT_EQ(m_window.m_texts, std::vector<std::string>{"0 %"});
}

TEST_F(RefreshQueueTest, DrainOutOfBudgetOrCancelledKeepsItsEntry)
{
    CRefreshQueue queue(&m_window);
    ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 10, 10), 0));
    m_window.m_renderCost = 5;
    int cancelled = 0;
    EXPECT_EQ(queue.DrainStep(1, &cancelled), 1);
    EXPECT_EQ(queue.GetCount(), 1);
    m_window.m_renderCost = 0;
    m_window.m_cancelRender = 1;
    queue.DrainStep(1, &cancelled);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(queue.GetCount(), 1);
    m_window.m_cancelRender = 0;
    // A failure with budget left still drops the entry.
    m_window.m_renderResult = 0;
    EXPECT_EQ(queue.DrainStep(1, &cancelled), 0);
    EXPECT_TRUE(queue.IsEmpty());
    ASSERT_EQ(m_window.m_renders.size(), 3u);
    for (const auto& r : m_window.m_renders)
    {
        EXPECT_EQ(r.rect, CIntRect(0, 0, 10, 10));
        EXPECT_EQ(r.budget, 5);
    }
}

TEST_F(RefreshQueueTest, PendingRefreshesRunInOrderWhenTheLastEntryLeaves)
{
    m_window.m_statusBar = 1;
    CRefreshQueue queue(&m_window);
    // An empty queue performs nothing.
    queue.SetMenuRefreshPending(1);
    EXPECT_EQ(queue.DrainStep(), 1);
    EXPECT_TRUE(m_window.m_log.empty());
    ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 256, 10), 0));
    queue.SetDocumentRefreshPending(1);
    queue.SetObjectsRefreshPending(1);
    queue.SetViewRefreshPending(1);
    queue.SetChannelsRefreshPending(1);
    queue.SetZoomPending(1);
    queue.DrainStep();
    EXPECT_TRUE(m_window.m_log.empty());
    EXPECT_TRUE(queue.IsZoomPending());
    queue.DrainStep();
    const std::vector<std::string> order = {"channels", "view",     "objects",
                                            "menu",     "document", "status bar"};
    EXPECT_EQ(m_window.m_log, order);
    EXPECT_FALSE(queue.IsZoomPending());
    EXPECT_EQ(m_window.m_barTotals, std::vector<int>{2});
    EXPECT_EQ(m_window.m_barSteps, 2);
    // Each flag was cleared when performed.
    m_window.m_log.clear();
    ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 10, 10), 0));
    queue.DrainStep();
    EXPECT_EQ(m_window.m_log, std::vector<std::string>{"status bar"});
}

TEST_F(RefreshQueueTest, ClearAndClipToFirst)
{
    CRefreshQueue queue(&m_window);
    queue.ClipToFirst();
    EXPECT_TRUE(m_window.m_clips.empty());
    ASSERT_TRUE(queue.AddRegion(CIntRect(5, 6, 7, 8), 0));
    queue.ClipToFirst();
    ASSERT_EQ(m_window.m_clips.size(), 1u);
    EXPECT_EQ(m_window.m_clips[0], CIntRect(5, 6, 7, 8));
    queue.SetMenuRefreshPending(1);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_TRUE(m_window.m_log.empty());
}

TEST_F(RefreshQueueTest, NoNodeQueuesWhatWasBuiltAndFails)
{
    CRefreshQueue queue(&m_window);
    // Two nodes on the free list, then the heap refuses.
    ASSERT_TRUE(queue.AddRegion(CIntRect(0, 0, 256, 10), 0));
    queue.Clear();
    kiln_test::CRefusingHeap heap(0);
    EXPECT_EQ(queue.AddRegion(CIntRect(0, 0, 384, 10), 0), 0);
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.GetTotal(), 2);
}

} // namespace
