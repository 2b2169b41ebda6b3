#include "kiln/paint/stroke_dabs.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class CDabLog final : public IStrokeDabSink
{
public:
    int StampDab(CStrokeSample* sample, int* variant) override
    {
        m_dabs.push_back(*sample);
        *variant = m_variant;
        return static_cast<int>(m_dabs.size()) != m_failAt;
    }
    int AfterDab(const CStrokeSample&, int spacingZero) override
    {
        m_after.push_back(spacingZero);
        return 1;
    }

    std::vector<CStrokeSample> m_dabs;
    std::vector<int> m_after;
    int m_variant = 0;
    int m_failAt = -1;
};

CStrokeSample Sample(double x, double y, int pressure = 0, int speed = 0, int horizontal = 0,
                     int vertical = 0)
{
    CStrokeSample s;
    s.m_point = CRealPoint(x, y);
    s.m_pressure = pressure;
    s.m_speed = speed;
    s.m_horizontal = horizontal;
    s.m_vertical = vertical;
    return s;
}

struct FlowCase
{
    int flow;
    int ms;
};

class FlowIntervalTest : public ::testing::TestWithParam<FlowCase>
{
};

TEST_P(FlowIntervalTest, IsTheLineThroughSixtyAndOne)
{
    EXPECT_EQ(FlowIntervalMs(GetParam().flow), GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowIntervalTest,
                         ::testing::Values(FlowCase{1, 60}, FlowCase{50, 30}, FlowCase{100, 1},
                                           FlowCase{0, 60}, FlowCase{75, 15}));

TEST(StrokeDabWalkerTest, SpacingFifteenAtSizeSixStepsOnePixelFromAFourPixelThreshold)
{
    // Size 6 at Spacing 15 spaces 0.9 pixels, raised to 1.0 in the table; Smoothing 4.
    const double spacings[] = {1.0};
    CStrokeDabSettings settings;
    settings.m_spacing = 15;
    settings.m_smoothing = 4;
    settings.m_variantSpacings = spacings;
    settings.m_variantCount = 1;
    CStrokeDabWalker walker;
    walker.Begin(Sample(0, 0), settings);
    EXPECT_DOUBLE_EQ(walker.GetThreshold(), 4.0);
    CDabLog log;
    ASSERT_EQ(walker.TakeSample(Sample(3, 0), &log), 1);
    EXPECT_TRUE(log.m_dabs.empty()) << "3 pixels are short of the threshold";
    ASSERT_EQ(walker.TakeSample(Sample(10, 0), &log), 1);
    ASSERT_EQ(log.m_dabs.size(), 7u) << "from 10 pixels away until less than 4 remain";
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_DOUBLE_EQ(log.m_dabs[i].m_point.x, i + 1.0);
        EXPECT_DOUBLE_EQ(log.m_dabs[i].m_point.y, 0.0);
    }
    ASSERT_EQ(walker.TakeSample(Sample(12, 0), &log), 1);
    ASSERT_EQ(log.m_dabs.size(), 9u);
    EXPECT_DOUBLE_EQ(log.m_dabs[7].m_point.x, 8.0);
    EXPECT_DOUBLE_EQ(log.m_dabs[8].m_point.x, 9.0);
    EXPECT_DOUBLE_EQ(walker.GetLastDab().x, 9.0);
    for (int after : log.m_after)
        EXPECT_EQ(after, 0);
}

TEST(StrokeDabWalkerTest, SpacingOfTheVariantJustStamped)
{
    const double spacings[] = {4.0, 2.0};
    CStrokeDabSettings settings;
    settings.m_spacing = 25;
    settings.m_variantSpacings = spacings;
    settings.m_variantCount = 2;
    CStrokeDabWalker walker;
    walker.Begin(Sample(0, 0), settings);
    CDabLog log;
    log.m_variant = 1;
    ASSERT_EQ(walker.TakeSample(Sample(0, 10), &log), 1);
    // 4 (variant 0 before any dab), then 2 while at least the threshold (4) remains.
    ASSERT_EQ(log.m_dabs.size(), 3u);
    EXPECT_DOUBLE_EQ(log.m_dabs[0].m_point.y, 4.0);
    EXPECT_DOUBLE_EQ(log.m_dabs[1].m_point.y, 6.0);
    EXPECT_DOUBLE_EQ(log.m_dabs[2].m_point.y, 8.0);
}

TEST(StrokeDabWalkerTest, DabsBetweenTwoSamplesTakeValuesBetweenThem)
{
    const double spacings[] = {4.0};
    CStrokeDabSettings settings;
    settings.m_spacing = 50;
    settings.m_variantSpacings = spacings;
    settings.m_variantCount = 1;
    CStrokeDabWalker walker;
    walker.Begin(Sample(0, 0), settings);
    CDabLog log;
    ASSERT_EQ(walker.TakeSample(Sample(1, 0, 0, 0, 0, 0), &log), 1);
    ASSERT_TRUE(log.m_dabs.empty());
    ASSERT_EQ(walker.TakeSample(Sample(9, 0, 0, 0, 100, -100), &log), 1);
    // seg 8; L 9 then 5: t = 1, then 5/8 (three eighths of the new values).
    ASSERT_EQ(log.m_dabs.size(), 2u);
    EXPECT_DOUBLE_EQ(log.m_dabs[0].m_point.x, 4.0);
    EXPECT_EQ(log.m_dabs[0].m_horizontal, 0);
    EXPECT_EQ(log.m_dabs[0].m_vertical, 0);
    EXPECT_DOUBLE_EQ(log.m_dabs[1].m_point.x, 8.0);
    EXPECT_EQ(log.m_dabs[1].m_horizontal, 37);
    EXPECT_EQ(log.m_dabs[1].m_vertical, -37);
    // The flow dab repeats the last dab.
    EXPECT_DOUBLE_EQ(walker.GetCurrent()->m_point.x, 8.0);
}

TEST(StrokeDabWalkerTest, SampleWithoutMovementMakesNoDab)
{
    const double spacings[] = {1.0};
    CStrokeDabSettings settings;
    settings.m_spacing = 10;
    settings.m_variantSpacings = spacings;
    settings.m_variantCount = 1;
    CStrokeDabWalker walker;
    walker.Begin(Sample(0, 0), settings);
    CDabLog log;
    ASSERT_EQ(walker.TakeSample(Sample(0.5, 0), &log), 1);
    ASSERT_EQ(log.m_dabs.size(), 0u);
    // Far enough from the last dab, but no movement since the previous sample.
    CStrokeDabWalker still;
    still.Begin(Sample(0, 0), settings);
    CDabLog stillLog;
    ASSERT_EQ(still.TakeSample(Sample(0, 0), &stillLog), 1);
    EXPECT_TRUE(stillLog.m_dabs.empty());
    // The flow dab then repeats the sample popped.
    EXPECT_DOUBLE_EQ(walker.GetCurrent()->m_point.x, 0.5);
}

TEST(StrokeDabWalkerTest, SpacingZeroMakesEverySampleADabAtItsRawValues)
{
    CStrokeDabSettings settings;
    settings.m_spacing = 0;
    settings.m_maxPressure = 1023;
    CStrokeDabWalker walker;
    walker.Begin(Sample(0, 0), settings);
    CDabLog log;
    ASSERT_EQ(walker.TakeSample(Sample(0.25, 0, 300, 40, 7, 8), &log), 1);
    ASSERT_EQ(walker.TakeSample(Sample(0.25, 0, 500, 60, 9, 10), &log), 1);
    ASSERT_EQ(log.m_dabs.size(), 2u);
    EXPECT_DOUBLE_EQ(log.m_dabs[0].m_point.x, 0.25);
    EXPECT_EQ(log.m_dabs[0].m_pressure, 300);
    EXPECT_EQ(log.m_dabs[0].m_speed, 40);
    EXPECT_EQ(log.m_dabs[1].m_pressure, 500);
    EXPECT_EQ(log.m_dabs[1].m_horizontal, 9);
    ASSERT_EQ(log.m_after.size(), 2u);
    EXPECT_EQ(log.m_after[0], 1);
}

TEST(StrokeDabWalkerTest, PressureClimbsByTheRiseAndFallsByOne)
{
    CStrokeDabSettings settings;
    settings.m_smoothing = 4; // rise 0.9604
    settings.m_maxPressure = 2;
    CStrokeDabWalker walker;
    walker.Begin(Sample(0, 0), settings);
    EXPECT_DOUBLE_EQ(walker.GetRise(), 1.0 - 0.0396);
    CDabLog log;
    walker.TakeSample(Sample(1, 0, 500), &log);
    EXPECT_DOUBLE_EQ(walker.GetSmoothedPressure(), 0.9604);
    EXPECT_EQ(walker.GetPreviousPressure(), 0);
    walker.TakeSample(Sample(2, 0, 500), &log);
    EXPECT_DOUBLE_EQ(walker.GetSmoothedPressure(), 1.9208);
    EXPECT_EQ(walker.GetPreviousPressure(), 1);
    walker.TakeSample(Sample(3, 0, 500), &log);
    EXPECT_DOUBLE_EQ(walker.GetSmoothedPressure(), 2.0) << "at most the tablet's range";
    // Equal to the previous (2): falls by one.
    walker.TakeSample(Sample(4, 0, 2), &log);
    EXPECT_DOUBLE_EQ(walker.GetSmoothedPressure(), 1.0);
    walker.TakeSample(Sample(5, 0, 0), &log);
    walker.TakeSample(Sample(6, 0, 0), &log);
    EXPECT_DOUBLE_EQ(walker.GetSmoothedPressure(), 0.0) << "at least 0";
}

TEST(StrokeDabWalkerTest, SpeedMovesBySpeedStepWithinTheScale)
{
    CStrokeDabSettings settings;
    settings.m_smoothing = 10; // step 3 - 0.297
    settings.m_speedScale = 5;
    CStrokeDabWalker walker;
    walker.Begin(Sample(0, 0, 0, 0), settings);
    EXPECT_DOUBLE_EQ(walker.GetSpeedStep(), 3.0 - 0.297);
    CDabLog log;
    walker.TakeSample(Sample(1, 0, 0, 200), &log);
    EXPECT_DOUBLE_EQ(walker.GetSmoothedSpeed(), 2.703);
    walker.TakeSample(Sample(2, 0, 0, 200), &log);
    EXPECT_DOUBLE_EQ(walker.GetSmoothedSpeed(), 5.0);
    walker.TakeSample(Sample(3, 0, 0, 0), &log);
    EXPECT_DOUBLE_EQ(walker.GetSmoothedSpeed(), 5.0 - 2.703);
    walker.TakeSample(Sample(4, 0, 0, 0), &log);
    EXPECT_DOUBLE_EQ(walker.GetSmoothedSpeed(), 0.0);
}

TEST(StrokeDabWalkerTest, FailedDabEndsTheWalk)
{
    const double spacings[] = {1.0};
    CStrokeDabSettings settings;
    settings.m_spacing = 10;
    settings.m_variantSpacings = spacings;
    settings.m_variantCount = 1;
    CStrokeDabWalker walker;
    walker.Begin(Sample(0, 0), settings);
    CDabLog log;
    log.m_failAt = 3;
    EXPECT_EQ(walker.TakeSample(Sample(20, 0), &log), 0);
    EXPECT_EQ(log.m_dabs.size(), 3u);
    EXPECT_EQ(log.m_after.size(), 3u);
}

} // namespace
