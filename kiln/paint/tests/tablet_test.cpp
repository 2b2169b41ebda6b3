#include "kiln/paint/tablet.h"

#include <gtest/gtest.h>

#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "platform/win32/testing/scripted_tablet.h"

namespace
{

class TabletTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CloseTablet();
        WriteSettingDouble(IDS_KEY_MIN_TABLET_PRESSURE, 16.0);
    }
};

TEST_F(TabletTest, NoTabletManagerLeavesTheTabletInactive)
{
    w32::TabletScriptNoTablet();
    OpenTablet(nullptr);
    EXPECT_EQ(IsTabletActive(), 0);
    EXPECT_EQ(GetTabletMaxPressure(), 0);
    EXPECT_EQ(GetTabletPressure(), 0);
    EXPECT_EQ(IsPenInverted(), -1);
    EXPECT_EQ(GetTabletFlags(), 0);
    w32::TabletScriptEnd();
}

TEST_F(TabletTest, ZeroPressureRangeLeavesTheTabletInactive)
{
    w32test::CScriptedTablet tablet(100, 100);
    OpenTablet(nullptr);
    EXPECT_EQ(IsTabletActive(), 0);
    tablet.QueuePen(300);
    EXPECT_EQ(GetTabletPressure(), 0);
}

TEST_F(TabletTest, PressureIsAboveTheAxisMinimum)
{
    w32test::CScriptedTablet tablet(100, 1123);
    OpenTablet(nullptr);
    ASSERT_EQ(IsTabletActive(), 1);
    EXPECT_EQ(GetTabletMaxPressure(), 1023);
    tablet.QueuePen(120);
    EXPECT_EQ(GetTabletPressure(), 20);
    // No packet since: the last value.
    EXPECT_EQ(GetTabletPressure(), 20);
}

struct MinimumCase
{
    double setting;
    UINT packet;
    int pressure;
};

class TabletMinimumTest : public TabletTest, public ::testing::WithParamInterface<MinimumCase>
{
};

TEST_P(TabletMinimumTest, BelowMinTabletPressureIsNone)
{
    const MinimumCase& c = GetParam();
    WriteSettingDouble(IDS_KEY_MIN_TABLET_PRESSURE, c.setting);
    w32test::CScriptedTablet tablet(100, 1123);
    OpenTablet(nullptr);
    tablet.QueuePen(c.packet);
    EXPECT_EQ(GetTabletPressure(), c.pressure);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabletMinimumTest,
                         ::testing::Values(MinimumCase{16.0, 120, 20}, MinimumCase{25.0, 120, 0},
                                           MinimumCase{20.0, 120, 20}, // at the minimum: kept
                                           MinimumCase{20.9, 120, 20}, // truncated to 20
                                           MinimumCase{16.0, 115, 0}));

TEST_F(TabletTest, PressureAveragesTheQueuedPackets)
{
    w32test::CScriptedTablet tablet(100, 1123);
    OpenTablet(nullptr);
    tablet.QueuePen(110);
    tablet.QueuePen(130);
    tablet.QueuePen(151);
    EXPECT_EQ(GetTabletPressure(), 30); // 391 / 3 = 130
    EXPECT_EQ(tablet.QueuedPackets(), 0);
}

TEST_F(TabletTest, PressureAveragesAtMostThirtyTwoPackets)
{
    w32test::CScriptedTablet tablet(0, 1023);
    OpenTablet(nullptr);
    // The context holds 32: the eight oldest give way.
    for (int i = 0; i < 8; ++i)
        tablet.QueuePen(1000);
    for (int i = 0; i < 32; ++i)
        tablet.QueuePen(200);
    EXPECT_EQ(tablet.QueuedPackets(), TABLET_QUEUE_SIZE);
    EXPECT_EQ(GetTabletPressure(), 200);
}

TEST_F(TabletTest, EraserEndIsThePenTurnedOver)
{
    w32test::CScriptedTablet tablet(0, 1023);
    OpenTablet(nullptr);
    EXPECT_EQ(IsPenInverted(), -1); // no packet yet
    tablet.QueueEraser(400);
    EXPECT_EQ(IsPenInverted(), 1);
    tablet.QueuePen(400);
    EXPECT_EQ(IsPenInverted(), 0);
    // The first packet tells.
    tablet.QueueEraser(400);
    tablet.QueuePen(400);
    EXPECT_EQ(IsPenInverted(), 1);
}

TEST_F(TabletTest, PenEndIsUnknownWithoutAnOrientationAxis)
{
    w32test::CScriptedTablet tablet(0, 1023, false);
    OpenTablet(nullptr);
    tablet.QueueEraser(400);
    EXPECT_EQ(IsPenInverted(), -1);
}

TEST_F(TabletTest, CloseLeavesTheTabletInactive)
{
    w32test::CScriptedTablet tablet(0, 1023);
    OpenTablet(nullptr);
    tablet.QueuePen(500);
    EXPECT_EQ(GetTabletPressure(), 500);
    CloseTablet();
    EXPECT_EQ(IsTabletActive(), 0);
    EXPECT_EQ(GetTabletMaxPressure(), 0);
    tablet.QueuePen(700);
    EXPECT_EQ(GetTabletPressure(), 0);
}

} // namespace
