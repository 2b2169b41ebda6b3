#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../testing/xvfb_server.h"
#include "../wintab_pens.h"
#include "win32.h"

namespace
{

constexpr WTPKT PACKET_DATA = PK_CURSOR | PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE |
                              PK_TANGENT_PRESSURE | PK_ORIENTATION;

LOGCONTEXTA SystemContext()
{
    LOGCONTEXTA c;
    std::memset(&c, 0, sizeof(c));
    WTInfoA(WTI_DEFSYSCTX, 0, &c);
    c.lcPktData = PACKET_DATA;
    c.lcMoveMask = PACKET_DATA;
    return c;
}

struct PenCase
{
    double pressure;
    double tiltX;
    double tiltY;
    bool eraser;
    UINT normalPressure;
    int altitude;
    int azimuth;
};

class PenValuatorTest : public ::testing::TestWithParam<PenCase>
{
};

// A pen of pressure range 0..2047 (the wacom driver's; libinput's is 0..65535).
TEST_P(PenValuatorTest, ValuatorsBecomeAPacket)
{
    const PenCase& c = GetParam();
    PACKET p = w32::PenValuatorPacket(c.pressure, 0.0, 2047.0, c.tiltX, c.tiltY, c.eraser, 1);
    EXPECT_EQ(p.pkNormalPressure, c.normalPressure);
    EXPECT_EQ(p.pkOrientation.orAltitude, c.altitude);
    EXPECT_EQ(p.pkOrientation.orAzimuth, c.azimuth);
    EXPECT_EQ(p.pkCursor, c.eraser ? 2u : 1u);
    EXPECT_EQ(p.pkButtons, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PenValuatorTest,
    ::testing::Values(PenCase{0.0, 0, 0, false, 0, 900, 0},
                      PenCase{2047.0, 0, 0, false, 1023, 900, 0},
                      PenCase{1023.5, 0, 0, false, 512, 900, 0},  // 511.5 rounds up
                      PenCase{4000.0, 0, 0, false, 1023, 900, 0}, // beyond the range
                      PenCase{-5.0, 0, 0, false, 0, 900, 0},
                      PenCase{1000.0, 30, 40, false, 500, 400, 1431}, // tilt 50: 40 degrees up
                      PenCase{1000.0, 0, 0, true, 500, -900, 0},      // the eraser end
                      PenCase{1000.0, 90, 90, true, 500, -1, 1350},   // flat: still negative
                      PenCase{1000.0, -64, 0, false, 500, 260, 2700}));

TEST(PenNameTest, EraserDevicesAreToldByName)
{
    EXPECT_TRUE(w32::ContainsEraser("Wacom Intuos Pro M Pen eraser"));
    EXPECT_TRUE(w32::ContainsEraser("Wacom One Pen Display Eraser (0x1234)"));
    EXPECT_TRUE(w32::ContainsEraser("ERASER"));
    EXPECT_FALSE(w32::ContainsEraser("Wacom Intuos Pro M Pen stylus"));
    EXPECT_FALSE(w32::ContainsEraser("STYLUS"));
}

class WintabTest : public ::testing::Test
{
protected:
    void TearDown() override { w32::TabletScriptEnd(); }
};

TEST(WintabPacketTest, PacketLayoutIsThirtySixBytes)
{
    EXPECT_EQ(PACKET_DATA, 0x1DE0u);
    EXPECT_EQ(sizeof(PACKET), 36u);
    EXPECT_EQ(offsetof(PACKET, pkNormalPressure), 16u);
    EXPECT_EQ(offsetof(PACKET, pkOrientation) + offsetof(ORIENTATION, orAltitude), 28u);
    EXPECT_EQ(sizeof(AXIS), 16u);
}

TEST_F(WintabTest, NoTabletManagerAnswersNothing)
{
    w32::TabletScriptNoTablet();
    EXPECT_EQ(WTInfoA(0, 0, nullptr), 0u);
    AXIS axis{};
    EXPECT_EQ(WTInfoA(WTI_DEVICES, DVC_NPRESSURE, &axis), 0u);
    LOGCONTEXTA c = SystemContext();
    EXPECT_EQ(WTOpenA(nullptr, &c, TRUE), nullptr);
}

TEST_F(WintabTest, ScriptedTabletReportsItsAxes)
{
    w32::TabletScriptBegin(12, 1035, true);
    EXPECT_NE(WTInfoA(0, 0, nullptr), 0u);
    AXIS axis{};
    EXPECT_EQ(WTInfoA(WTI_DEVICES, DVC_NPRESSURE, &axis), sizeof(AXIS));
    EXPECT_EQ(axis.axMin, 12);
    EXPECT_EQ(axis.axMax, 1035);
    AXIS orientation[3] = {};
    EXPECT_EQ(WTInfoA(WTI_DEVICES, DVC_ORIENTATION, orientation), 3 * sizeof(AXIS));
    EXPECT_LT(orientation[1].axMin, 0);
    UINT nameSize = WTInfoA(WTI_DEVICES, DVC_NAME, nullptr);
    ASSERT_GT(nameSize, 1u);
    std::string name(nameSize, '\0');
    EXPECT_EQ(WTInfoA(WTI_DEVICES, DVC_NAME, name.data()), nameSize);
    EXPECT_EQ(name.back(), '\0');
    LOGCONTEXTA c{};
    EXPECT_EQ(WTInfoA(WTI_DEFSYSCTX, 0, &c), sizeof(LOGCONTEXTA));
    EXPECT_NE(c.lcOptions & CXO_SYSTEM, 0u);
    EXPECT_EQ(WTInfoA(77, 0, &c), 0u);
}

TEST_F(WintabTest, NoOrientationAxisAnswersZero)
{
    w32::TabletScriptBegin(0, 1023, false);
    AXIS orientation[3] = {};
    EXPECT_EQ(WTInfoA(WTI_DEVICES, DVC_ORIENTATION, orientation), 0u);
}

TEST_F(WintabTest, PacketsLeaveTheQueueOldestFirst)
{
    w32::TabletScriptBegin(0, 1023, true);
    LOGCONTEXTA c = SystemContext();
    HCTX context = WTOpenA(nullptr, &c, TRUE);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(WTQueueSizeSet(context, 32), TRUE);
    w32::TabletScriptQueuePacket(10, 900);
    w32::TabletScriptQueuePacket(20, -900);
    w32::TabletScriptQueuePacket(30, 450);
    PACKET packets[32];
    EXPECT_EQ(WTPacketsGet(context, 2, packets), 2);
    EXPECT_EQ(packets[0].pkNormalPressure, 10u);
    EXPECT_EQ(packets[0].pkOrientation.orAltitude, 900);
    EXPECT_EQ(packets[1].pkNormalPressure, 20u);
    EXPECT_EQ(packets[1].pkOrientation.orAltitude, -900);
    EXPECT_EQ(WTPacketsGet(context, 32, packets), 1);
    EXPECT_EQ(packets[0].pkNormalPressure, 30u);
    EXPECT_EQ(WTPacketsGet(context, 32, packets), 0);
    EXPECT_EQ(WTClose(context), TRUE);
    EXPECT_EQ(WTClose(context), FALSE);
    EXPECT_EQ(WTPacketsGet(context, 32, packets), 0);
}

TEST_F(WintabTest, FullQueueKeepsTheNewestPackets)
{
    w32::TabletScriptBegin(0, 1023, true);
    LOGCONTEXTA c = SystemContext();
    HCTX context = WTOpenA(nullptr, &c, TRUE);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(WTQueueSizeSet(context, 4), TRUE);
    for (UINT p = 1; p <= 6; ++p)
        w32::TabletScriptQueuePacket(p, 900);
    PACKET packets[8];
    ASSERT_EQ(WTPacketsGet(context, 8, packets), 4);
    EXPECT_EQ(packets[0].pkNormalPressure, 3u);
    EXPECT_EQ(packets[3].pkNormalPressure, 6u);
    EXPECT_EQ(WTQueueSizeSet(context, 0), FALSE);
    WTClose(context);
}

TEST_F(WintabTest, DisabledContextQueuesNothing)
{
    w32::TabletScriptBegin(0, 1023, true);
    LOGCONTEXTA c = SystemContext();
    HCTX context = WTOpenA(nullptr, &c, FALSE);
    ASSERT_NE(context, nullptr);
    w32::TabletScriptQueuePacket(10, 900);
    PACKET packets[4];
    EXPECT_EQ(WTPacketsGet(context, 4, packets), 0);
    WTClose(context);
}

TEST_F(WintabTest, OtherPacketLayoutsAreRefused)
{
    w32::TabletScriptBegin(0, 1023, true);
    LOGCONTEXTA c = SystemContext();
    c.lcPktData = PK_X | PK_Y;
    EXPECT_EQ(WTOpenA(nullptr, &c, TRUE), nullptr);
    EXPECT_EQ(WTOpenA(nullptr, nullptr, TRUE), nullptr);
}

TEST_F(WintabTest, EndingTheScriptClosesItsContexts)
{
    w32::TabletScriptBegin(0, 1023, true);
    LOGCONTEXTA c = SystemContext();
    HCTX context = WTOpenA(nullptr, &c, TRUE);
    ASSERT_NE(context, nullptr);
    w32::TabletScriptEnd();
    EXPECT_EQ(WTClose(context), FALSE);
}

// The X server's input extension is the tablet manager: contexts open without a pen, and a
// server without pens (Xvfb has only its core and XTEST devices) queues no packet for mouse
// movement.
TEST_F(WintabTest, ServerWithoutPensOpensAContextThatStaysEmpty)
{
    w32test::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << "Xvfb is not installed";
    setenv("DISPLAY", server.Name().c_str(), 1);
    EXPECT_NE(WTInfoA(0, 0, nullptr), 0u);
    AXIS axis{};
    ASSERT_EQ(WTInfoA(WTI_DEVICES, DVC_NPRESSURE, &axis), sizeof(AXIS));
    EXPECT_EQ(axis.axMin, 0);
    EXPECT_EQ(axis.axMax, 1023);
    LOGCONTEXTA c = SystemContext();
    HCTX context = WTOpenA(nullptr, &c, TRUE);
    ASSERT_NE(context, nullptr);
    PACKET packets[32];
    EXPECT_EQ(WTPacketsGet(context, 32, packets), 0);
    EXPECT_EQ(WTClose(context), TRUE);
    w32::TabletScriptEnd();
    unsetenv("DISPLAY");
}

} // namespace
