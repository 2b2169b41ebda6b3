// Nested progress in the meter window: counting steps, three levels deep with the title and bar
// of the innermost, the meter closing only at the end of the outermost level, stops by Escape
// and by the Stop button, a missing meter that is never a stop, and the cancellation test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "kiln/foundation/progress.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/ui/meter_window.h"

namespace
{

int g_busyBegins = 0;
int g_busyEnds = 0;

class CCountingBusyCursor final : public IBusyCursor
{
public:
    void BeginBusy() override { ++g_busyBegins; }
    void EndBusy() override { ++g_busyEnds; }
};
CCountingBusyCursor g_countingBusyCursor;

class ProgressTest : public kiln_test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        g_busyBegins = g_busyEnds = 0;
        g_progressService.Install(&GetNestedProgress());
        g_progressMeterService.Install(&GetMeterWindowMeter());
        g_busyCursorService.Install(&g_countingBusyCursor);
    }
    void TearDown() override
    {
        while (GetNestedProgress().GetLevel() >= 0)
            EndProgress();
        DestroyMeterWindow();
        kiln_test::InstallTestServices();
        CHeadlessScreenTest::TearDown();
    }
    static std::string MeterTitle()
    {
        HWND meter = GetMeterWindow();
        HWND stop = GetDlgItem(meter, METER_STOP_ID);
        for (HWND c = GetWindow(meter, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (c != stop)
            {
                char text[256] = "";
                GetWindowTextA(c, text, sizeof(text));
                return text;
            }
        return "(no meter)";
    }
    static void ClickStop()
    {
        RECT r;
        GetWindowRect(GetDlgItem(GetMeterWindow(), METER_STOP_ID), &r);
        w32::HarnessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

TEST_F(ProgressTest, StepsCountUpToTheTotalAndNoFurther)
{
    StepProgress();
    EndProgress();
    EXPECT_EQ(GetNestedProgress().GetLevel(), -1) << "nothing open, nothing done";
    ASSERT_EQ(BeginProgressText("Counting", 3, 0), 1);
    EXPECT_EQ(GetNestedProgress().GetLevel(), 0);
    for (int i = 0; i < 5; ++i)
        StepProgress();
    EXPECT_EQ(GetNestedProgress().GetCount(0), 3);
    EXPECT_TRUE(MeterWindowExists()) << "full, but the level is still open";
    EndProgress();
    EXPECT_EQ(GetNestedProgress().GetLevel(), -1);
    EXPECT_FALSE(MeterWindowExists());
    EXPECT_EQ(g_busyBegins, 1);
    EXPECT_EQ(g_busyEnds, 1);
}

TEST_F(ProgressTest, ThreeLevelsShowTheInnermostAndOnlyTheOutermostEndCloses)
{
    ASSERT_EQ(BeginProgressText("Saving", 2, 0), 1);
    EXPECT_EQ(MeterTitle(), "Saving");
    HWND meter = GetMeterWindow();
    ASSERT_EQ(BeginProgressText("Rendering", 3, 0), 1);
    EXPECT_EQ(MeterTitle(), "Rendering");
    ASSERT_EQ(BeginProgressText("Compressing", 1, 0), 1);
    EXPECT_EQ(MeterTitle(), "Compressing");
    EXPECT_EQ(GetNestedProgress().GetLevel(), 2);
    EXPECT_EQ(BeginProgressText("Fourth", 9, 0), 1);
    EXPECT_EQ(GetNestedProgress().GetLevel(), 2) << "a fourth level is not opened";
    StepProgress();
    EXPECT_EQ(GetNestedProgress().GetCount(2), 1);
    EndProgress();
    EXPECT_EQ(GetMeterWindow(), meter) << "the inner level's end keeps the meter";
    EXPECT_EQ(MeterTitle(), "Rendering") << "the outer title comes back";
    StepProgress();
    StepProgress();
    StepProgress();
    EndProgress();
    EXPECT_EQ(GetMeterWindow(), meter);
    EXPECT_EQ(MeterTitle(), "Saving");
    StepProgress();
    EXPECT_EQ(PollUserCancel(), 0);
    EXPECT_EQ(GetNestedProgress().IsCancelled(), 0) << "no level's end was taken for a stop";
    EndProgress();
    EXPECT_FALSE(MeterWindowExists());
    EXPECT_EQ(g_busyBegins, 1);
    EXPECT_EQ(g_busyEnds, 1);
}

TEST_F(ProgressTest, EscapeOrStopThreeLevelsDeepStopsTheWholeOperation)
{
    struct Case
    {
        const char* how;
        void (*act)();
    };
    const Case cases[] = {{"Escape", [] { w32::HarnessKeyPress(VK_ESCAPE); }},
                          {"Stop", [] { ClickStop(); }}};
    for (const Case& c : cases)
    {
        BeginProgressText("One", 10, 0);
        BeginProgressText("Two", 10, 0);
        BeginProgressText("Three", 10, 0);
        StepProgress();
        EXPECT_EQ(PollUserCancel(), 0) << c.how;
        c.act();
        StepProgress();
        EXPECT_EQ(GetNestedProgress().IsCancelled(), 1) << c.how;
        EXPECT_FALSE(MeterWindowExists()) << "a stop closes the meter";
        EXPECT_EQ(PollUserCancel(), 1) << c.how;
        // The levels wind down; the stop holds until the outermost ends.
        EndProgress();
        EXPECT_EQ(PollUserCancel(), 1) << c.how;
        BeginProgressText("Late", 2, 0);
        StepProgress();
        EXPECT_EQ(GetNestedProgress().IsCancelled(), 1) << "a later level does not clear the stop";
        EndProgress();
        EndProgress();
        EndProgress();
        EXPECT_EQ(GetNestedProgress().GetLevel(), -1);
        EXPECT_EQ(GetNestedProgress().IsCancelled(), 0);
        w32::HarnessPumpUntilIdle(); // the Escape still waiting goes to the program
        EXPECT_EQ(PollUserCancel(), 0) << c.how;
    }
}

TEST_F(ProgressTest, AMissingMeterIsNeverTakenForAStop)
{
    BeginProgressText("Outer", 4, 0);
    BeginProgressText("Inner", 2, 0);
    DestroyMeterWindow();
    StepProgress();
    StepProgress();
    EndProgress();
    StepProgress();
    EXPECT_EQ(GetNestedProgress().IsCancelled(), 0);
    EXPECT_EQ(PollUserCancel(), 0);
    EndProgress();
}

TEST_F(ProgressTest, AnOperationThatCannotStopIgnoresTheMetersStops)
{
    BeginProgressText("Fixed", 5, 1);
    HWND stop = GetDlgItem(GetMeterWindow(), METER_STOP_ID);
    EXPECT_FALSE(IsWindowEnabled(stop));
    w32::HarnessKeyPress(VK_RETURN);
    StepProgress();
    EXPECT_EQ(GetNestedProgress().IsCancelled(), 0);
    EXPECT_TRUE(MeterWindowExists());
    EndProgress();
}

TEST_F(ProgressTest, PollUserCancelLeavesEscapeQueuedAndDropsOtherKeys)
{
    HWND w = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
    SetFocus(w);
    w32::HarnessPumpUntilIdle();
    w32::HarnessKeyPress('A');
    w32::HarnessKeyPress('B');
    EXPECT_EQ(PollUserCancel(), 0);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE))
        << "keys typed during the work are thrown away";
    w32::HarnessKeyPress(VK_ESCAPE);
    EXPECT_EQ(PollUserCancel(), 1);
    EXPECT_EQ(PollUserCancel(), 1);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(VK_ESCAPE)) << "left in the queue";
    while (PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    {
    }

    // An Escape release first in the queue is no stop, and a press behind it still counts.
    struct Case
    {
        std::vector<UINT> queued; // messages with VK_ESCAPE, in order
        int expected;
    };
    const Case cases[] = {
        {{WM_KEYUP}, 0},
        {{WM_KEYUP, WM_KEYDOWN}, 1},
        {{WM_KEYUP, WM_KEYUP, WM_CHAR}, 1},
        {{WM_SYSKEYDOWN}, 1},
    };
    for (const Case& c : cases)
    {
        for (UINT message : c.queued)
            PostMessageA(w, message, VK_ESCAPE, 0);
        EXPECT_EQ(PollUserCancel(), c.expected) << c.queued.size();
        while (PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        {
        }
    }
    DestroyWindow(w);
}

TEST_F(ProgressTest, ATitleFromTheStringTableAndNoMeterMeansNoLevel)
{
    ASSERT_EQ(BeginProgress(3005, 1, 0), 1);
    EXPECT_EQ(MeterTitle(), "Reading File...");
    EndProgress();
}

} // namespace
