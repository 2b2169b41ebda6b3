// The progress meter window: its layout, the title and bar, closing when full, and the three
// ways the user stops it.
#include <win32.h>
#include <win32_harness.h>

#include <string>

#include "kiln/testing/engine_services.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/plain_window.h"
#include "kiln/ui/meter_window.h"

namespace
{

class MeterWindowTest : public kiln_test::CDialogScreenTest
{
protected:
    void TearDown() override
    {
        DestroyMeterWindow();
        CDialogScreenTest::TearDown();
    }
    static HWND Child(int index)
    {
        HWND c = GetWindow(GetMeterWindow(), GW_CHILD);
        for (int i = 0; c && i < index; ++i)
            c = GetWindow(c, GW_HWNDNEXT);
        return c;
    }
    static HWND Stop() { return GetDlgItem(GetMeterWindow(), METER_STOP_ID); }
    static HWND Title()
    {
        for (HWND c = GetWindow(GetMeterWindow(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (c != Stop())
                return c;
        return nullptr;
    }
    static std::string TitleText()
    {
        char text[256] = "";
        GetWindowTextA(Title(), text, sizeof(text));
        return text;
    }
    static void Open(int noCancel = 0)
    {
        RegisterMeterClass();
        ASSERT_EQ(CreateMeterWindow(noCancel), 1);
        w32::HarnessPumpUntilIdle();
    }
};

TEST_F(MeterWindowTest, TheMeterIsCentredWithItsTitleAndStopButton)
{
    Open();
    HWND meter = GetMeterWindow();
    ASSERT_NE(meter, nullptr);
    RECT r;
    GetWindowRect(meter, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 80);
    EXPECT_EQ(r.left, (640 - 300) / 2);
    EXPECT_EQ(r.top, (480 - 80) / 2);
    char cls[32];
    GetClassNameA(meter, cls, sizeof(cls));
    EXPECT_STREQ(cls, "MeterClass");
    ASSERT_NE(Stop(), nullptr);
    char text[32];
    GetWindowTextA(Stop(), text, sizeof(text));
    EXPECT_STREQ(text, "Stop");
    GetWindowRect(Stop(), &r);
    EXPECT_EQ(r.right - r.left, 70);
    EXPECT_EQ(r.bottom - r.top, 26);
    EXPECT_TRUE(IsWindowEnabled(Stop()));
    RECT t;
    GetWindowRect(Title(), &t);
    POINT origin{0, 0};
    ClientToScreen(meter, &origin);
    EXPECT_EQ(t.left - origin.x, 10);
    EXPECT_EQ(t.top - origin.y, 10);
    EXPECT_EQ(t.right - t.left, 200);
    EXPECT_EQ((HGDIOBJ)SendMessageA(Title(), WM_GETFONT, 0, 0), GetStockObject(ANSI_VAR_FONT));
    EXPECT_EQ(CreateMeterWindow(0), 1);
    EXPECT_EQ(GetMeterWindow(), meter) << "one meter at a time";
    DestroyMeterWindow();
    EXPECT_FALSE(MeterWindowExists());
    Open(1);
    EXPECT_FALSE(IsWindowEnabled(Stop())) << "an operation that cannot stop";
}

TEST_F(MeterWindowTest, TheFrameWindowOwnsTheMeter)
{
    HWND frame = kiln_test::MakePlainWindow("Frame");
    ASSERT_NE(frame, nullptr);
    kiln_test::TestServices().m_frameWindow.m_frame = frame;
    Open();
    EXPECT_EQ(GetWindow(GetMeterWindow(), GW_OWNER), frame);
    DestroyMeterWindow();
    kiln_test::TestServices().m_frameWindow.m_frame = nullptr;
    Open();
    EXPECT_EQ(GetWindow(GetMeterWindow(), GW_OWNER), nullptr) << "no frame, no owner";
    DestroyWindow(frame);
}

TEST_F(MeterWindowTest, UpdatesSetTheTitleOnceDrawTheBarAndCloseWhenFull)
{
    EXPECT_EQ(UpdateMeterWindow("x", 0, 1, 1, 0), 1) << "no meter";
    Open();
    EXPECT_EQ(UpdateMeterWindow("Reading File...", 0, 4, 1, 0), 0);
    EXPECT_EQ(TitleText(), "Reading File...");
    EXPECT_EQ(UpdateMeterWindow("Other", 1, 4, 1, 0), 0);
    EXPECT_EQ(TitleText(), "Reading File...") << "the first title stays";
    EXPECT_EQ(UpdateMeterWindow("Other", 2, 4, 0, 0), 0);
    w32::HarnessPumpUntilIdle();
    POINT origin{0, 0};
    ClientToScreen(GetMeterWindow(), &origin);
    // The bar's inner width is 196 pixels from x 12: half of it filled.
    EXPECT_EQ(w32::HarnessScreenPixel(origin.x + 14, origin.y + 48),
              GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(w32::HarnessScreenPixel(origin.x + 12 + 96, origin.y + 48),
              GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_NE(w32::HarnessScreenPixel(origin.x + 12 + 100, origin.y + 48),
              GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(UpdateMeterWindow("Other", 4, 4, 0, 0), 0);
    EXPECT_FALSE(MeterWindowExists()) << "full closes it";
    // The progress reporting's own update: a missing meter is no stop, the title follows.
    EXPECT_EQ(UpdateMeterProgress("x", 1, 2, true, true, 0), 0);
    Open();
    UpdateMeterProgress("Outer", 0, 2, true, false, 0);
    UpdateMeterProgress("Inner", 3, 3, true, false, 0);
    EXPECT_TRUE(MeterWindowExists()) << "full but not the end";
    EXPECT_EQ(TitleText(), "Inner");
    UpdateMeterProgress("Outer", 2, 2, true, true, 0);
    EXPECT_FALSE(MeterWindowExists());
}

TEST_F(MeterWindowTest, StopEnterAndEscapeStopTheOperation)
{
    struct Case
    {
        const char* how;
        void (*act)();
        int noCancel;
        int expected;
    };
    const Case cases[] = {
        {"Stop clicked",
         []
         {
             RECT r;
             GetWindowRect(GetDlgItem(GetMeterWindow(), METER_STOP_ID), &r);
             w32::HarnessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
         },
         0, 1},
        {"Stop held down",
         []
         {
             RECT r;
             GetWindowRect(GetDlgItem(GetMeterWindow(), METER_STOP_ID), &r);
             w32::HarnessMouseDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
         },
         0, 1},
        {"Enter on the meter", [] { w32::HarnessKeyPress(VK_RETURN); }, 0, 1},
        {"Escape", [] { w32::HarnessKeyPress(VK_ESCAPE); }, 0, 1},
        {"a click elsewhere", [] { w32::HarnessClick(5, 5); }, 0, 0},
        {"another key", [] { w32::HarnessKeyPress('A'); }, 0, 0},
        {"Escape when it cannot stop", [] { w32::HarnessKeyPress(VK_ESCAPE); }, 1, 0},
    };
    for (const Case& c : cases)
    {
        w32::HarnessReset();
        Open(c.noCancel);
        ASSERT_EQ(UpdateMeterWindow("Working", 0, 10, 1, c.noCancel), 0);
        c.act();
        EXPECT_EQ(UpdateMeterWindow("Working", 1, 10, 0, c.noCancel), c.expected) << c.how;
        EXPECT_EQ(MeterWindowExists(), c.expected == 0) << c.how;
        DestroyMeterWindow();
        w32::HarnessMouseUp(5, 5);
    }
}

} // namespace
