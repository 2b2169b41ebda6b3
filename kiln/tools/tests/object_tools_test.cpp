// The object tools' steps worked by hand: resize corners and aspect, rotation angles and the
// readout, skew factors, outlines turned about their centre and the scale to a size.
#include <gtest/gtest.h>

#include <cmath>

#include "kiln/tools/object_tools.h"

namespace
{

constexpr double PI = 3.14159265358979323846;

// A 200 x 100 object at (50, 40): corners (50, 40), (50, 139), (249, 139), (249, 40).
CQuad Outline200x100()
{
    return CQuad(CIntRect(50, 40, 250, 140));
}

TEST(ObjectToolsTest, OutlineSizeCountsTheOuterPixels)
{
    const CRealPoint s = OutlineSize(Outline200x100());
    EXPECT_DOUBLE_EQ(s.x, 200.0);
    EXPECT_DOUBLE_EQ(s.y, 100.0);
}

TEST(ObjectToolsTest, ResizeGrowsAwayFromTheCentreAtEveryCorner)
{
    const CQuad q = Outline200x100();
    struct Case
    {
        int corner;
        CRealPoint cursor;
        double sx;
        double sy;
    };
    // Each corner dragged 10 outwards and 5 inwards: the outline grows by twice the first and
    // shrinks by twice the second.
    const Case cases[] = {
        {CORNER_TOP_LEFT, CRealPoint(40, 45), 220.0 / 200.0, 90.0 / 100.0},
        {CORNER_BOTTOM_LEFT, CRealPoint(40, 134), 220.0 / 200.0, 90.0 / 100.0},
        {CORNER_BOTTOM_RIGHT, CRealPoint(259, 134), 220.0 / 200.0, 90.0 / 100.0},
        {CORNER_TOP_RIGHT, CRealPoint(259, 45), 220.0 / 200.0, 90.0 / 100.0},
        {CORNER_BOTTOM_RIGHT, CRealPoint(249, 139), 1.0, 1.0},
    };
    for (const Case& k : cases)
    {
        CRealPoint scale;
        ASSERT_TRUE(ResizeStepScale(q, k.corner, k.cursor, 0, OutlineSize(q), &scale)) << k.corner;
        EXPECT_DOUBLE_EQ(scale.x, k.sx) << k.corner;
        EXPECT_DOUBLE_EQ(scale.y, k.sy) << k.corner;
    }
}

TEST(ObjectToolsTest, ResizeWithShiftKeepsThePressAspect)
{
    // Bottom-right dragged 20 to the right: 200 x 100 becomes 240 x 120.
    const CQuad q = Outline200x100();
    CRealPoint scale;
    ASSERT_TRUE(
        ResizeStepScale(q, CORNER_BOTTOM_RIGHT, CRealPoint(269, 139), 1, OutlineSize(q), &scale));
    EXPECT_DOUBLE_EQ(scale.x, 1.2);
    EXPECT_DOUBLE_EQ(scale.y, 1.2);
    // Without Shift only the width grows.
    ASSERT_TRUE(
        ResizeStepScale(q, CORNER_BOTTOM_RIGHT, CRealPoint(269, 139), 0, OutlineSize(q), &scale));
    EXPECT_DOUBLE_EQ(scale.x, 1.2);
    EXPECT_DOUBLE_EQ(scale.y, 1.0);
    // A press outline of no width: the width follows the height, to none, which is refused.
    EXPECT_FALSE(ResizeStepScale(q, CORNER_BOTTOM_RIGHT, CRealPoint(249, 149), 1,
                                 CRealPoint(0.0, 100.0), &scale));
    // A press outline of no size at all keeps no aspect.
    ASSERT_TRUE(ResizeStepScale(q, CORNER_BOTTOM_RIGHT, CRealPoint(269, 149), 1,
                                CRealPoint(0.0, 0.0), &scale));
    EXPECT_DOUBLE_EQ(scale.x, 1.2);
    EXPECT_DOUBLE_EQ(scale.y, 1.2);
    ASSERT_TRUE(ResizeStepScale(q, CORNER_BOTTOM_RIGHT, CRealPoint(269, 139), 1,
                                CRealPoint(0.0, 0.0), &scale));
    EXPECT_DOUBLE_EQ(scale.y, 1.0);
}

TEST(ObjectToolsTest, ResizeRefusesASizeOfNoneOrLess)
{
    const CQuad q = Outline200x100();
    CRealPoint scale(7, 7);
    // The right side pulled 100 past the left: the width would be 0.
    EXPECT_FALSE(
        ResizeStepScale(q, CORNER_BOTTOM_RIGHT, CRealPoint(149, 139), 0, OutlineSize(q), &scale));
    EXPECT_FALSE(
        ResizeStepScale(q, CORNER_TOP_LEFT, CRealPoint(50, 100), 0, OutlineSize(q), &scale));
    EXPECT_DOUBLE_EQ(scale.x, 7.0);
}

TEST(ObjectToolsTest, RotateStepIsTheSignedAngleSeenFromTheCentre)
{
    const CRealPoint c(100, 100);
    struct Case
    {
        CRealPoint corner;
        CRealPoint cursor;
        double angle;
    };
    // Image y grows downwards: from right to down is a positive quarter turn.
    const Case cases[] = {
        {CRealPoint(150, 100), CRealPoint(100, 130), PI / 2},
        {CRealPoint(150, 100), CRealPoint(100, 70), -PI / 2},
        {CRealPoint(150, 150), CRealPoint(100, 200), PI / 4},
        {CRealPoint(150, 100), CRealPoint(400, 100), 0.0},
    };
    for (const Case& k : cases)
    {
        double angle = 99;
        ASSERT_TRUE(RotateStepAngle(c, k.corner, k.cursor, &angle));
        EXPECT_NEAR(angle, k.angle, 1e-12);
    }
    double angle = 99;
    EXPECT_FALSE(RotateStepAngle(c, c, CRealPoint(10, 10), &angle));
    EXPECT_FALSE(RotateStepAngle(c, CRealPoint(10, 10), c, &angle));
    EXPECT_EQ(angle, 99);
}

TEST(ObjectToolsTest, RotationReadoutUsesThreePointOneFourAndTruncates)
{
    EXPECT_EQ(RotationReadoutDegrees(PI / 2), 90);   // 90.04
    EXPECT_EQ(RotationReadoutDegrees(PI), 180);      // 180.09
    EXPECT_EQ(RotationReadoutDegrees(3.14 / 4), 45); // exactly 45
    EXPECT_EQ(RotationReadoutDegrees(0.0174), 0);    // 0.997
    EXPECT_EQ(RotationReadoutDegrees(-PI / 2), -90);
}

TEST(ObjectToolsTest, TurnedOutlineKeepsItsCentre)
{
    const CQuad q = Outline200x100();
    CMatrix2x2 quarter;
    quarter.SetRotation(PI / 2);
    const CQuad t = TransformOutlineAboutCenter(q, quarter);
    EXPECT_DOUBLE_EQ(t.GetCenter().x, 149.5);
    EXPECT_DOUBLE_EQ(t.GetCenter().y, 89.5);
    // The top-left corner (-99.5, -49.5) from the centre turns to (49.5, -99.5).
    EXPECT_NEAR(t.m_corners[0].x, 199.0, 1e-9);
    EXPECT_NEAR(t.m_corners[0].y, -10.0, 1e-9);
    const CRealPoint s = OutlineSize(t);
    EXPECT_NEAR(s.x, 100.0, 1e-9);
    EXPECT_NEAR(s.y, 200.0, 1e-9);
}

TEST(ObjectToolsTest, SkewFactorFollowsTheCursorAndMirrorsAtTheTop)
{
    const CQuad q = Outline200x100();
    struct Case
    {
        int corner;
        double dx;
        double factor;
    };
    const Case cases[] = {
        {CORNER_BOTTOM_RIGHT, 20, 0.2},
        {CORNER_BOTTOM_LEFT, -10, -0.1},
        {CORNER_TOP_LEFT, 20, -0.2},
        {CORNER_TOP_RIGHT, -30, 0.3},
    };
    for (const Case& k : cases)
    {
        const CRealPoint press = q.m_corners[k.corner];
        double f = 0;
        ASSERT_TRUE(
            SkewStepFactor(q, k.corner, press, CRealPoint(press.x + k.dx, press.y + 7), &f));
        EXPECT_DOUBLE_EQ(f, k.factor) << k.corner;
        // The shear by twice the factor takes the dragged corner along with the cursor.
        CMatrix2x2 shear;
        shear.SetShear(CRealPoint(2 * f, 0));
        const CQuad t = TransformOutlineAboutCenter(q, shear);
        EXPECT_NEAR(t.m_corners[k.corner].x - press.x, k.dx * 99.0 / 100.0, 1e-9) << k.corner;
        EXPECT_DOUBLE_EQ(t.m_corners[k.corner].y, press.y);
    }
    double f = 5;
    EXPECT_FALSE(SkewStepFactor(q, CORNER_BOTTOM_RIGHT, q.m_corners[2], q.m_corners[2], &f));
    EXPECT_EQ(f, 5);
}

TEST(ObjectToolsTest, ScaleToSizeWorksAtTheViewLevel)
{
    const CQuad q = Outline200x100();
    CRealPoint s = ScaleToSize(CIntPoint(300, 50), 0, q);
    EXPECT_DOUBLE_EQ(s.x, 1.5);
    EXPECT_DOUBLE_EQ(s.y, 0.5);
    // At level 1 the full-resolution 800 x 400 is 400 x 200 at the view level.
    s = ScaleToSize(CIntPoint(800, 400), 1, q);
    EXPECT_DOUBLE_EQ(s.x, 2.0);
    EXPECT_DOUBLE_EQ(s.y, 2.0);
}

TEST(ObjectToolsTest, CommitOfNothingChangesNothing)
{
    EXPECT_EQ(CommitObjectTransform(nullptr, nullptr, CMatrix2x2()), 1);
}

} // namespace

namespace
{

TEST(ObjectToolsTest, TextSizeFollowsTheSmallerFactorTruncatedToAtLeastOne)
{
    struct Case
    {
        int size;
        CRealPoint scale;
        int expected;
    };
    const Case cases[] = {
        {50, CRealPoint(1.2, 1.3), 60}, {50, CRealPoint(2.0, 0.5), 25},
        {7, CRealPoint(1.1, 1.1), 7},   {10, CRealPoint(0.05, 1.0), 1},
        {1, CRealPoint(0.5, 0.5), 1},   {33, CRealPoint(1.5, 1.5), 49},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ScaledTextSize(k.size, k.scale), k.expected) << k.size;
}

} // namespace
