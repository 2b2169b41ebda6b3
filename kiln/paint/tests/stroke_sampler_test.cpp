#include "kiln/paint/stroke_sampler.h"

#include <gtest/gtest.h>

#include "kiln/paint/tablet.h"
#include "platform/win32/testing/scripted_tablet.h"

namespace
{

// A window whose client points are document points, with a pointer the test moves.
class CScriptedWindow final : public IStrokeWindow
{
public:
    CIntPoint ViewPointToImage(CIntPoint view) const override
    {
        return CIntPoint(view.x + m_offset.x, view.y + m_offset.y);
    }
    CIntPoint ImagePointToView(CIntPoint image) const override
    {
        return CIntPoint(image.x - m_offset.x, image.y - m_offset.y);
    }
    CIntPoint GetCursorInClient() const override { return m_cursor; }

    CIntPoint m_cursor;
    CIntPoint m_offset;
};

class CScriptedInput final : public IStrokeInput
{
public:
    std::int32_t GetMilliseconds() override { return m_now; }
    CIntPoint GetCursorPos() override { return CIntPoint(); }
    int IsShiftDown() override { return m_shift; }
    int IsLeftButtonDown() override { return 1; }
    int IsCapsLockOn() override { return 0; }

    std::int32_t m_now = 1000;
    int m_shift = 0;
};

class StrokeSamplerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetStrokeInput(&m_input);
        ASSERT_EQ(m_sampler.Create(STROKE_SAMPLER_CAPACITY), 1);
    }
    void TearDown() override { SetStrokeInput(nullptr); }

    // Begins at the client point with a footprint of 6 x 6 (samples sit 3 pixels up and left).
    CStrokeSample Begin(CIntPoint at)
    {
        m_window.m_cursor = at;
        CStrokeSample first;
        m_sampler.Begin(&first, at, &m_window, nullptr, 0, CIntPoint(6, 6));
        return first;
    }
    void MoveTo(int x, int y, int ms)
    {
        m_window.m_cursor = CIntPoint(x, y);
        m_input.m_now += ms;
        m_sampler.AddSample(1);
    }
    CStrokeSample PopOne()
    {
        CStrokeSample s;
        EXPECT_EQ(m_sampler.Pop(&s), 1);
        return s;
    }

    CScriptedWindow m_window;
    CScriptedInput m_input;
    CStrokeSampler m_sampler;
};

TEST_F(StrokeSamplerTest, BeginGivesTheDabCornerUnderThePointerAtRest)
{
    m_window.m_offset = CIntPoint(100, 50);
    CStrokeSample first = Begin(CIntPoint(10, 20));
    EXPECT_DOUBLE_EQ(first.m_point.x, 107.0);
    EXPECT_DOUBLE_EQ(first.m_point.y, 67.0);
    EXPECT_EQ(first.m_pressure, 0);
    EXPECT_EQ(first.m_speed, 0);
    EXPECT_EQ(first.m_horizontal, 0);
    EXPECT_EQ(first.m_vertical, 0);
    EXPECT_TRUE(m_sampler.IsEmpty());
    // Back to the dab's centre in client points.
    CIntPoint centre = m_sampler.SampleToView(first.m_point);
    EXPECT_EQ(centre.x, 10);
    EXPECT_EQ(centre.y, 20);
}

TEST_F(StrokeSamplerTest, PointerAtRestAddsNothing)
{
    Begin(CIntPoint(10, 10));
    MoveTo(10, 10, 5);
    EXPECT_TRUE(m_sampler.IsEmpty());
    CStrokeSample s;
    EXPECT_EQ(m_sampler.Pop(&s), 0);
}

TEST_F(StrokeSamplerTest, SpeedIsSmoothedAQuarterAtATime)
{
    // 1 pixel every 10 ms is 100 pixels a second: 25, 43.75, 57.8125.
    Begin(CIntPoint(0, 0));
    MoveTo(1, 0, 10);
    MoveTo(2, 0, 10);
    MoveTo(3, 0, 10);
    EXPECT_EQ(PopOne().m_speed, 25);
    EXPECT_EQ(PopOne().m_speed, 43);
    EXPECT_EQ(PopOne().m_speed, 57);
    EXPECT_DOUBLE_EQ(m_sampler.GetSmoothedSpeed(), 57.8125);
}

TEST_F(StrokeSamplerTest, SpeedIsAtMost255)
{
    Begin(CIntPoint(0, 0));
    MoveTo(100, 0, 1); // 100,000 pixels a second
    EXPECT_EQ(PopOne().m_speed, 255);
}

TEST_F(StrokeSamplerTest, SameMillisecondKeepsTheSpeedButTurnsTheDirection)
{
    Begin(CIntPoint(0, 0));
    MoveTo(1, 0, 10);
    MoveTo(1, 1, 0);
    CStrokeSample a = PopOne();
    CStrokeSample b = PopOne();
    EXPECT_EQ(a.m_speed, 25);
    EXPECT_EQ(b.m_speed, 25);
    EXPECT_EQ(b.m_horizontal, 99);
    EXPECT_EQ(b.m_vertical, 11);
}

TEST_F(StrokeSamplerTest, DirectionTakesTheFirstMoveThenATenthOfEachMove)
{
    // Right, then down three times: (0.9 d + 0.1 u) normalised each time.
    Begin(CIntPoint(0, 0));
    MoveTo(5, 0, 10);
    MoveTo(5, 1, 10);
    MoveTo(5, 2, 10);
    MoveTo(5, 3, 10);
    const int expected[4][2] = {{100, 0}, {99, 11}, {97, 21}, {94, 31}};
    for (const auto& e : expected)
    {
        CStrokeSample s = PopOne();
        EXPECT_EQ(s.m_horizontal, e[0]);
        EXPECT_EQ(s.m_vertical, e[1]);
    }
}

TEST_F(StrokeSamplerTest, DirectionComponentsTruncateTowardsZero)
{
    Begin(CIntPoint(10, 10));
    MoveTo(7, 6, 10); // (-3, -4) / 5
    CStrokeSample s = PopOne();
    EXPECT_EQ(s.m_horizontal, -60);
    EXPECT_EQ(s.m_vertical, -80);
}

struct AxisLockCase
{
    int dx;
    int dy;
    int lock;
    double x; // second sample, after a move of (+4, +2)
    double y;
};

class StrokeSamplerAxisLockTest : public StrokeSamplerTest,
                                  public ::testing::WithParamInterface<AxisLockCase>
{
};

TEST_P(StrokeSamplerAxisLockTest, FirstMoveWithShiftChoosesTheAxis)
{
    const AxisLockCase& c = GetParam();
    m_input.m_shift = 1;
    Begin(CIntPoint(20, 20)); // sample (17, 17)
    MoveTo(20 + c.dx, 20 + c.dy, 10);
    EXPECT_EQ(m_sampler.GetAxisLock(), c.lock);
    MoveTo(24 + c.dx, 22 + c.dy, 10);
    PopOne();
    CStrokeSample s = PopOne();
    EXPECT_DOUBLE_EQ(s.m_point.x, c.x);
    EXPECT_DOUBLE_EQ(s.m_point.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrokeSamplerAxisLockTest,
    ::testing::Values(AxisLockCase{3, 1, 1, 24.0, 17.0},    // wider: a horizontal stroke, y held
                      AxisLockCase{1, 3, 2, 17.0, 22.0},    // taller: a vertical stroke, x held
                      AxisLockCase{3, 3, 2, 17.0, 22.0},    // a tie: vertical, x held
                      AxisLockCase{-2, 2, 2, 17.0, 21.0})); // a tie against the axes

TEST_F(StrokeSamplerTest, LockedMoveAlongTheHeldAxisAddsNothing)
{
    m_input.m_shift = 1;
    Begin(CIntPoint(20, 20));
    MoveTo(25, 21, 10); // horizontal lock: (22, 17)
    MoveTo(25, 30, 10); // straight down: stays (22, 17)
    PopOne();
    EXPECT_TRUE(m_sampler.IsEmpty());
}

TEST_F(StrokeSamplerTest, ReleasingShiftClearsTheLockAtTheNextSample)
{
    m_input.m_shift = 1;
    Begin(CIntPoint(20, 20));
    MoveTo(25, 21, 10);
    EXPECT_EQ(m_sampler.GetAxisLock(), 1);
    m_input.m_shift = 0;
    MoveTo(26, 30, 10);
    EXPECT_EQ(m_sampler.GetAxisLock(), 0);
    PopOne();
    CStrokeSample s = PopOne();
    EXPECT_DOUBLE_EQ(s.m_point.x, 23.0);
    EXPECT_DOUBLE_EQ(s.m_point.y, 27.0);
}

TEST_F(StrokeSamplerTest, ShiftLocksNothingWhenTheCallerForbidsIt)
{
    m_input.m_shift = 1;
    Begin(CIntPoint(20, 20));
    m_window.m_cursor = CIntPoint(25, 21);
    m_input.m_now += 10;
    m_sampler.AddSample(0);
    EXPECT_EQ(m_sampler.GetAxisLock(), 0);
    CStrokeSample s = PopOne();
    EXPECT_DOUBLE_EQ(s.m_point.y, 18.0);
}

TEST_F(StrokeSamplerTest, FullRingDropsTheNewestUntilTheDispatcherPops)
{
    Begin(CIntPoint(0, 0));
    for (int i = 1; i <= 300; ++i)
        MoveTo(i, 0, 10);
    // 255 held; the last point stays at the last sample that went in.
    EXPECT_DOUBLE_EQ(m_sampler.GetLastPoint().x, 255.0 - 3.0);
    int count = 0;
    CStrokeSample s;
    double lastX = 0.0;
    while (m_sampler.Pop(&s))
    {
        lastX = s.m_point.x;
        ++count;
    }
    EXPECT_EQ(count, STROKE_SAMPLER_CAPACITY - 1);
    EXPECT_DOUBLE_EQ(lastX, 252.0);
    MoveTo(400, 0, 10);
    EXPECT_EQ(PopOne().m_point.x, 397.0);
}

TEST_F(StrokeSamplerTest, BeginEmptiesTheRingAndRestartsSpeedAndDirection)
{
    Begin(CIntPoint(0, 0));
    MoveTo(10, 0, 10);
    Begin(CIntPoint(50, 50));
    EXPECT_TRUE(m_sampler.IsEmpty());
    EXPECT_DOUBLE_EQ(m_sampler.GetSmoothedSpeed(), 0.0);
    MoveTo(50, 51, 10);
    CStrokeSample s = PopOne();
    EXPECT_EQ(s.m_horizontal, 0);
    EXPECT_EQ(s.m_vertical, 100);
    EXPECT_EQ(s.m_speed, 25);
}

TEST_F(StrokeSamplerTest, SamplesCarryTheTabletPressure)
{
    w32test::CScriptedTablet tablet(100, 1123);
    OpenTablet(nullptr);
    tablet.QueuePen(300);
    CStrokeSample first = Begin(CIntPoint(0, 0));
    EXPECT_EQ(first.m_pressure, 200);
    tablet.QueuePen(140);
    tablet.QueuePen(160);
    MoveTo(1, 0, 10);
    // No packet since: the last pressure.
    MoveTo(2, 0, 10);
    CloseTablet();
    EXPECT_EQ(PopOne().m_pressure, 50);
    EXPECT_EQ(PopOne().m_pressure, 50);
}

TEST_F(StrokeSamplerTest, SpeedScaleIsAtLeastOne)
{
    EXPECT_EQ(m_sampler.GetSpeedScale(), 255);
    m_sampler.SetSpeedScale(0);
    EXPECT_EQ(m_sampler.GetSpeedScale(), 1);
}

} // namespace
