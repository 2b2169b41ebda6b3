#include "kiln/plugins/filter_host.h"

#include "kiln/plugins/buffer_procs.h"
#include "kiln/plugins/tests/filter_test_support.h"

#include <gtest/gtest.h>
#include <win32_harness.h>

#include <cstring>

namespace
{

using kiln_test::CCollectedErrors;
using kiln_test::CFilterTest;
using kiln_test::TestServices;

int Pattern(int x, int y, int c)
{
    return (x * 7 + y * 3 + c * 50) & 255;
}

class FilterHostTest : public CFilterTest
{
protected:
    // An RGB level of the pattern, with one extra channel when asked.
    CTiledImage* MakeLevel(int width, int height, int channels = 3, int mode = 0)
    {
        CObjectLayer* object = MakeObject(width, height, mode, channels);
        CTiledImage* level = object->GetLevel0();
        for (int c = 0; c < channels; ++c)
            PaintLevel(level, c, [c](int x, int y) { return Pattern(x, y, c); });
        return level;
    }
    int Run(CTiledImage* level, const CIntRect& rect, CFilterRunRecord* record,
            const char* menu = "Invert", int mode = 0, int offset = 0, int interruptible = 0)
    {
        m_stopped = -1;
        return RunFilterPlugIn(level, level->HasMask(), rect, Entry(menu), record, 0, interruptible,
                               &m_stopped, mode, offset);
    }
    // Whether every pixel of channel c is inverted inside the rectangle and kept outside it.
    void ExpectInvertedIn(CTiledImage* level, const CIntRect& rect, int c)
    {
        int wrong = 0;
        for (int y = 0; y < level->GetHeight(); ++y)
            for (int x = 0; x < level->GetWidth(); ++x)
            {
                const bool inside =
                    x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                const int want = inside ? 255 - Pattern(x, y, c) : Pattern(x, y, c);
                wrong += LevelPixel(level, x, y, c) != want;
            }
        EXPECT_EQ(wrong, 0) << "channel " << c;
    }
    void ExpectUntouched(CTiledImage* level, int channels = 3)
    {
        for (int c = 0; c < channels; ++c)
            ExpectInvertedIn(level, CIntRect(), c);
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int col = 0; col < level->GetTileColumns(); ++col)
                EXPECT_EQ(level->GetTileStampAt(col, r), 0);
    }

    CFilterParameterBlock* Block() { return MakeFilterParameterBlock(); }

    int m_stopped = -1;
};

TEST_F(FilterHostTest, SelectorsAndRecordFieldsOfARun)
{
    CTiledImage* level = MakeLevel(300, 200);
    m_host.m_resolution = 72.0;
    m_host.m_perCm = 1;
    m_host.m_foreground = CColor(10, 20, 30, 0);
    m_host.m_background = CColor(200, 210, 220, 0);
    CFilterRunRecord record(Block(), 0);
    ASSERT_TRUE(Run(level, level->GetPixelRect(), &record));
    EXPECT_EQ(m_stopped, 0);
    // 200 rows in bands of 50.
    EXPECT_EQ(Selectors(), (std::vector<int>{1, 2, 3, 4, 4, 4, 4, 5}));
    const FilterTestRun& run = Log()->runs[0];
    EXPECT_EQ(run.planes, 3);
    EXPECT_EQ(run.imageMode, PLUGIN_MODE_RGB);
    EXPECT_EQ(run.hostSig, KILN_HOST_SIGNATURE);
    EXPECT_EQ(run.imageHRes, 182 << 16);
    EXPECT_EQ(run.imageVRes, 182 << 16);
    EXPECT_EQ(run.sizeV, 200);
    EXPECT_EQ(run.sizeH, 300);
    EXPECT_EQ(run.filterBottom, 200);
    EXPECT_EQ(run.filterRight, 300);
    EXPECT_EQ(run.haveMask, 0);
    EXPECT_EQ(run.foreColor[0], 10);
    EXPECT_EQ(run.foreColor[2], 30);
    EXPECT_EQ(run.backColor[1], 210);
    EXPECT_EQ(run.background[2], 220);
    EXPECT_EQ(run.foreground[0], 10);
    EXPECT_TRUE(run.maxSpacePositive);
    EXPECT_TRUE(run.hadBufferProcs);
    EXPECT_TRUE(run.hadPlatformData);
    EXPECT_EQ(Log()->parameterRuns[0].autoMask, 1);
    EXPECT_EQ(record.GetParameterData()->m_obtained, 1);
    EXPECT_NE(record.GetParameterData()->m_parameters, nullptr);
    EXPECT_EQ(m_host.m_timerStops, 1);
    EXPECT_EQ(m_host.m_timerRestarts, 1);
    for (int c = 0; c < 3; ++c)
        ExpectInvertedIn(level, level->GetPixelRect(), c);
}

TEST_F(FilterHostTest, TheBufferProceduresAreThereWithoutTheScan)
{
    g_plugInBufferProcs = {};
    CTiledImage* level = MakeLevel(64, 64);
    CFilterRunRecord record(Block(), 0);
    ASSERT_TRUE(Run(level, level->GetPixelRect(), &record));
    EXPECT_TRUE(Log()->runs[0].hadBufferProcs);
    EXPECT_EQ(g_plugInBufferProcs.numBufferProcs, 5);
}

TEST_F(FilterHostTest, BandsInvertExactlyTheFilterRectangle)
{
    CTiledImage* level = MakeLevel(300, 260);
    Control()->bandRows = 17;
    const CIntRect rect(40, 30, 250, 200);
    CFilterRunRecord record(Block(), 0);
    ASSERT_TRUE(Run(level, rect, &record));
    EXPECT_EQ(Log()->continueCalls, 10); // 170 rows in bands of 17
    for (int c = 0; c < 3; ++c)
        ExpectInvertedIn(level, rect, c);
    // The tiles the output touched are past the record.
    EXPECT_EQ(level->GetTileStampAt(0, 0), 1);
    EXPECT_EQ(level->GetTileStampAt(0, 2), 0);
}

TEST_F(FilterHostTest, AdvanceStateMovesTheBandsItself)
{
    CTiledImage* level = MakeLevel(200, 150);
    Control()->useAdvanceState = 1;
    Control()->bandRows = 40;
    CFilterRunRecord record(Block(), 0);
    ASSERT_TRUE(Run(level, level->GetPixelRect(), &record));
    EXPECT_EQ(Log()->continueCalls, 0);
    for (int c = 0; c < 3; ++c)
        ExpectInvertedIn(level, level->GetPixelRect(), c);
}

TEST_F(FilterHostTest, EmptyRectanglesAfterStartGetNoContinue)
{
    CTiledImage* level = MakeLevel(100, 100);
    Control()->emptyAtStart = 1;
    CFilterRunRecord record(Block(), 0);
    ASSERT_TRUE(Run(level, level->GetPixelRect(), &record));
    EXPECT_EQ(Selectors(), (std::vector<int>{1, 2, 3, 5}));
    ExpectUntouched(level);
}

TEST_F(FilterHostTest, TheSelectionMaskMixesTheOutputUnlessTheModuleClearedAutoMask)
{
    for (int clear : {0, 1})
    {
        SCOPED_TRACE(clear);
        Log()->selectorCount = 0;
        Control()->clearAutoMask = clear;
        CTiledImage* level = MakeLevel(140, 60);
        // Left half selected, a band half selected, the rest not.
        PaintLevel(level, -1, [](int x, int) { return x < 50 ? 255 : x < 100 ? 128 : 0; });
        ASSERT_TRUE(level->HasMask());
        CFilterRunRecord record(Block(), 0);
        ASSERT_TRUE(Run(level, level->GetPixelRect(), &record));
        EXPECT_EQ(Log()->runs[Log()->runCount - 1].haveMask, 1);
        EXPECT_EQ(record.GetParameterData()->m_hostWord, clear ? 0 : 1);
        for (int x : {10, 70, 120})
        {
            const int old = Pattern(x, 5, 1);
            const int inverted = 255 - old;
            const int m = x < 50 ? 255 : x < 100 ? 128 : 0;
            const int want = clear ? inverted : (m * inverted + (255 - m) * old) / 255;
            EXPECT_NEAR(LevelPixel(level, x, 5, 1), want, 1) << x;
        }
    }
}

TEST_F(FilterHostTest, AnExtraChannelRunsAsOneGreyPlane)
{
    CTiledImage* level = MakeLevel(90, 90, 4);
    CFilterRunRecord record(Block(), 0);
    ASSERT_TRUE(Run(level, level->GetPixelRect(), &record, "Invert", 2, 3));
    EXPECT_EQ(Log()->runs[0].planes, 1);
    EXPECT_EQ(Log()->runs[0].imageMode, PLUGIN_MODE_GRAY);
    for (int c = 0; c < 3; ++c)
        ExpectInvertedIn(level, CIntRect(), c);
    ExpectInvertedIn(level, level->GetPixelRect(), 3);
}

TEST_F(FilterHostTest, ARecordWithoutParametersAsksOnceOnTheDummyImage)
{
    CTiledImage* level = MakeLevel(120, 80);
    CFilterRunRecord record; // as read from a document
    ASSERT_TRUE(Run(level, level->GetPixelRect(), &record));
    ASSERT_NE(record.GetParameterData(), nullptr);
    ASSERT_TRUE(Run(level, level->GetPixelRect(), &record));
    EXPECT_EQ(Log()->parameterCalls, 1);
    EXPECT_EQ(Log()->parameterRuns[0].sizeV, 300);
    EXPECT_EQ(Log()->parameterRuns[0].sizeH, 300);
    EXPECT_EQ(Log()->parameterRuns[0].imageHRes, 300 << 16);
    EXPECT_EQ(Log()->parameterRuns[0].hostSig, 0u);
    EXPECT_EQ(Log()->parameterRuns[0].foreColor[0], 255);
    // Both runs got the kept handle.
    EXPECT_EQ(Log()->runs[1].parameters, Log()->runs[0].parameters);
    EXPECT_EQ(Selectors(), (std::vector<int>{1, 2, 3, 4, 4, 5, 2, 3, 4, 4, 5}));
}

TEST_F(FilterHostTest, ARepeatWithTheKeptBlockAsksNoParametersAndKeepsItsMasking)
{
    Control()->clearAutoMask = 1;
    CTiledImage* first = MakeLevel(100, 60);
    CFilterRunRecord record(Block(), 0);
    ASSERT_TRUE(Run(first, first->GetPixelRect(), &record));
    // The repeat's record: the same block, flag 1.
    CFilterRunRecord repeat(record.GetParameterData(), 1);
    CTiledImage* second = MakeLevel(100, 60);
    PaintLevel(second, -1, [](int, int) { return 0; });
    ASSERT_TRUE(Run(second, second->GetPixelRect(), &repeat));
    EXPECT_EQ(Log()->parameterCalls, 1);
    EXPECT_EQ(Selectors(), (std::vector<int>{1, 2, 3, 4, 4, 5, 2, 3, 4, 4, 5}));
    // The module chose unmasked output once; the repeat keeps that, also under a mask of 0.
    EXPECT_EQ(Log()->runs[1].autoMask, 0);
    ExpectInvertedIn(second, second->GetPixelRect(), 0);
}

TEST_F(FilterHostTest, ModuleErrorsAreExplainedAndTheLevelRestored)
{
    struct Case
    {
        int result;
        int atContinue;
        const char* text;
    } cases[] = {
        {FILTER_BAD_PARAMETERS, 0, "Bad parameters passed to plug-in"},
        {FILTER_BAD_MODE, 0, "Plug-in cannot run in this color mode"},
        {FILTER_BAD_PARAMETERS, 1, "Bad parameters passed to plug-in"},
        {FILTER_BAD_MODE, 1, "Plug-in cannot run in this color mode"},
        {-1, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.result << " " << c.atContinue);
        FilterTestControl* control = Control("Failing");
        control->prepareResult = c.atContinue ? 0 : c.result;
        control->continueResult = c.atContinue ? c.result : 0;
        Log("Failing")->continueCalls = 0;
        CTiledImage* level = MakeLevel(100, 300);
        CCollectedErrors errors;
        CFilterRunRecord record(Block(), 0);
        EXPECT_FALSE(Run(level, level->GetPixelRect(), &record, "Failing"));
        EXPECT_EQ(m_stopped, 0);
        if (c.text)
            EXPECT_EQ(errors.m_texts, std::vector<std::string>{c.text});
        else
            EXPECT_TRUE(errors.m_texts.empty());
        ExpectUntouched(level);
    }
}

TEST_F(FilterHostTest, AnInterruptibleStopLeavesNoTrace)
{
    CTiledImage* level = MakeLevel(100, 100);
    Control()->neverEnd = 1;
    TestServices().m_progress.m_stopFromPoll = TestServices().m_progress.m_polls + 5;
    CFilterRunRecord record(Block(), 0);
    EXPECT_TRUE(Run(level, level->GetPixelRect(), &record, "Invert", 0, 0, 1));
    EXPECT_EQ(m_stopped, 1);
    EXPECT_GE(Log()->abortPolls, 1);
    EXPECT_EQ(Selectors().back(), FILTER_SELECTOR_FINISH);
    TestServices().m_progress.m_stopFromPoll = 0;
    ExpectUntouched(level);
}

TEST_F(FilterHostTest, ARunThatMayNotBeInterruptedIgnoresAStopRequest)
{
    CTiledImage* level = MakeLevel(100, 100);
    Control()->callProgress = 1;
    TestServices().m_progress.m_stopFromPoll = 1;
    CFilterRunRecord record(Block(), 0);
    EXPECT_TRUE(Run(level, level->GetPixelRect(), &record));
    TestServices().m_progress.m_stopFromPoll = 0;
    EXPECT_EQ(m_stopped, 0);
    ExpectInvertedIn(level, level->GetPixelRect(), 0);
    EXPECT_EQ(TestServices().m_progress.m_ends, TestServices().m_progress.m_begins);
}

TEST_F(FilterHostTest, ACancelledParametersCallAppliesNothing)
{
    CTiledImage* level = MakeLevel(100, 100);
    CFilterRunRecord record(Block(), 0);
    EXPECT_TRUE(Run(level, level->GetPixelRect(), &record, "Cancel..."));
    EXPECT_EQ(m_stopped, 1);
    EXPECT_EQ(Selectors("Cancel"), std::vector<int>{1});
    EXPECT_EQ(record.GetParameterData()->m_obtained, 0);
    ExpectUntouched(level);
    // Nothing was obtained, so the next run asks again.
    EXPECT_TRUE(Run(level, level->GetPixelRect(), &record, "Cancel..."));
    EXPECT_EQ(Log("Cancel")->parameterCalls, 2);
}

TEST_F(FilterHostTest, ADummyParametersCallCancelledStopsTheRun)
{
    CTiledImage* level = MakeLevel(100, 100);
    CFilterRunRecord record;
    EXPECT_TRUE(Run(level, level->GetPixelRect(), &record, "Cancel..."));
    EXPECT_EQ(m_stopped, 1);
    EXPECT_EQ(record.GetParameterData(), nullptr);
    ExpectUntouched(level);
}

TEST_F(FilterHostTest, RectanglesAndPlanesOutsideTheLevelFailTheRun)
{
    for (int wild = 1; wild <= 5; ++wild)
    {
        SCOPED_TRACE(wild);
        Control("WildRects")->wildRects = wild;
        CTiledImage* level = MakeLevel(80, 120);
        // The mask makes maskRect count.
        if (wild == 5)
            PaintLevel(level, -1, [](int, int) { return 255; });
        CFilterRunRecord record(Block(), 0);
        EXPECT_FALSE(Run(level, level->GetPixelRect(), &record, "Wild Rects"));
        EXPECT_EQ(Log("WildRects")->continueCalls, 0);
        if (wild != 5)
            ExpectUntouched(level);
    }
}

TEST_F(FilterHostTest, AModuleThatCannotBeLoadedSaysSo)
{
    ASSERT_TRUE(m_filters.AddFilter("Test", "Gone", "/nonexistent/Gone.8BF", 0, nullptr, ""));
    ASSERT_TRUE(m_filters.AddFilter("Test", "No Entry",
                                    kiln_test::FilterModulePath("Invert").c_str(), 7, nullptr, ""));
    for (const char* menu : {"Gone", "No Entry"})
    {
        CTiledImage* level = MakeLevel(50, 50);
        CCollectedErrors errors;
        CFilterRunRecord record(Block(), 0);
        EXPECT_FALSE(Run(level, level->GetPixelRect(), &record, menu));
        EXPECT_EQ(errors.m_texts, std::vector<std::string>{"Cannot load resource."});
        ExpectUntouched(level);
    }
}

// The module's dialog is the program's own: the user's amount gives the tint, Cancel nothing.
TEST_F(FilterHostTest, TheTintModulesDialogTakesTheAmountOrIsCancelled)
{
    ASSERT_TRUE(m_filters.AddFilter("Test", "Tint...", kiln_test::FilterModulePath("Tint").c_str(),
                                    0, nullptr, "TintMain"));
    m_host.m_foreground = CColor(255, 255, 255, 0);
    for (bool ok : {false, true})
    {
        SCOPED_TRACE(ok);
        CTiledImage* level = MakeLevel(40, 30);
        std::string caption;
        w32::HarnessQueueDialogScript(
            [&](const w32::HarnessDialog& d)
            {
                caption = d.m_caption;
                w32::HarnessTypeIntoItem(d.m_hwnd, 101, "40");
                w32::HarnessClickItem(d.m_hwnd, ok ? IDOK : IDCANCEL);
            });
        CFilterRunRecord record(Block(), 0);
        EXPECT_TRUE(Run(level, level->GetPixelRect(), &record, "Tint..."));
        EXPECT_EQ(caption, "Tint");
        EXPECT_EQ(m_stopped, ok ? 0 : 1);
        if (!ok)
        {
            ExpectUntouched(level);
            continue;
        }
        const int old = Pattern(7, 3, 1);
        EXPECT_EQ(LevelPixel(level, 7, 3, 1), old + (255 - old) * 40 / 100);
    }
}

TEST(FilterDisplayPixels, BandsHoldAtMost57344Bytes)
{
    EXPECT_EQ(FilterDisplayBandRows(1), 57344 / 4);
    EXPECT_EQ(FilterDisplayBandRows(100), 57344 / 300);
    EXPECT_EQ(FilterDisplayBandRows(30000), 1);
}

TEST(FilterDisplayPixels, AMapTooSmallForTheRectangleIsNotRead)
{
    std::uint8_t pixels[4 * 3] = {};
    PSPixelMap map = {};
    map.boundsBottom = 2;
    map.boundsRight = 2;
    map.imageMode = PLUGIN_MODE_RGB;
    map.rowBytes = 6;
    map.colBytes = 3;
    map.baseAddr = pixels;
    PIRect big{0, 0, 5, 5};
    int dc = 0;
    // Past the bounds, and rows shorter than the pixels read from them: nothing drawn or read.
    EXPECT_EQ(FilterDisplayPixels(&map, &big, 0, 0, &dc), 0);
    map.rowBytes = 4;
    PIRect fits{0, 0, 2, 2};
    EXPECT_EQ(FilterDisplayPixels(&map, &fits, 0, 0, &dc), 0);
    EXPECT_EQ(FilterDisplayPixels(nullptr, &fits, 0, 0, &dc), 0);
}

} // namespace
