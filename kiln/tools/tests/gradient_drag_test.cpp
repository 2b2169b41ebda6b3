// The Gradient tool's shapes and apply points against cases worked by hand.
#include "kiln/tools/gradient_drag.h"

#include <gtest/gtest.h>

namespace
{

TEST(GradientDrag, EachShapeShowsItsFeedback)
{
    const GradientFeedbackKind expected[] = {
        GRADIENT_FEEDBACK_LINE, GRADIENT_FEEDBACK_ELLIPSE, GRADIENT_FEEDBACK_RECTANGLE,
        GRADIENT_FEEDBACK_NONE, GRADIENT_FEEDBACK_LINE,    GRADIENT_FEEDBACK_LINE,
        GRADIENT_FEEDBACK_LINE, GRADIENT_FEEDBACK_LINE,    GRADIENT_FEEDBACK_LINE};
    for (int shape = 0; shape < 9; ++shape)
        EXPECT_EQ(GradientFeedbackFor(shape), expected[shape]) << shape;
}

struct PointCase
{
    CIntPoint press;
    CIntPoint cursor;
    CIntPoint expected;
};

TEST(GradientDrag, ShiftSquaresTheBoxOnTheDiagonalOfTheOffsets)
{
    const PointCase cases[] = {
        // Both offsets positive or both negative: the down-right or up-left diagonal.
        {{10, 10}, {20, 15}, {20, 20}},
        {{10, 10}, {4, 1}, {4, 4}},
        // Differing signs: the other diagonal.
        {{10, 10}, {20, 5}, {20, 0}},
        {{10, 10}, {4, 30}, {4, 16}},
        // A zero offset counts as differing.
        {{10, 10}, {25, 10}, {25, -5}},
        {{10, 10}, {10, 40}, {10, 10}},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(SquareBoxCorner(c.press, c.cursor), c.expected)
            << c.cursor.x << "," << c.cursor.y;
}

TEST(GradientDrag, ShiftSnapsALineToTheLargerOffsetAndEqualOffsetsToVertical)
{
    const PointCase cases[] = {
        {{50, 50}, {90, 60}, {90, 50}},
        {{50, 50}, {10, 45}, {10, 50}},
        {{50, 50}, {55, 10}, {50, 10}},
        {{50, 50}, {80, 80}, {50, 80}},
        {{50, 50}, {20, 80}, {50, 80}},
        {{50, 50}, {50, 50}, {50, 50}},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(SnapLineEnd(c.press, c.cursor), c.expected) << c.cursor.x << "," << c.cursor.y;
}

struct ShapeCase
{
    int shape;
    bool shift;
    bool alt;
    GradientFeedbackKind kind;
    CIntPoint from;
    CIntPoint to;
};

TEST(GradientDrag, TheShapeFollowsTheModifiers)
{
    const CIntPoint press(100, 100);
    const CIntPoint cursor(130, 110);
    const ShapeCase cases[] = {
        {GRADIENT_SHAPE_LINE, false, false, GRADIENT_FEEDBACK_LINE, {100, 100}, {130, 110}},
        {GRADIENT_SHAPE_LINE, true, false, GRADIENT_FEEDBACK_LINE, {100, 100}, {130, 100}},
        // Alt means nothing to a line.
        {GRADIENT_SHAPE_DIAMOND, false, true, GRADIENT_FEEDBACK_LINE, {100, 100}, {130, 110}},
        {GRADIENT_SHAPE_FOLDS, true, false, GRADIENT_FEEDBACK_LINE, {100, 100}, {130, 100}},
        {GRADIENT_SHAPE_ELLIPSE, false, false, GRADIENT_FEEDBACK_ELLIPSE, {100, 100}, {130, 110}},
        // Alt centres the box on the press.
        {GRADIENT_SHAPE_ELLIPSE, false, true, GRADIENT_FEEDBACK_ELLIPSE, {70, 90}, {130, 110}},
        {GRADIENT_SHAPE_RECTANGLE, true, false, GRADIENT_FEEDBACK_RECTANGLE, {100, 100},
         {130, 130}},
        // Both: the square first, then centred.
        {GRADIENT_SHAPE_RECTANGLE, true, true, GRADIENT_FEEDBACK_RECTANGLE, {70, 70}, {130, 130}},
        {GRADIENT_SHAPE_CONE, true, true, GRADIENT_FEEDBACK_NONE, {100, 100}, {100, 100}},
    };
    for (const ShapeCase& c : cases)
    {
        const CGradientDragShape s = GradientDragShape(c.shape, press, cursor, c.shift, c.alt);
        EXPECT_EQ(s.kind, c.kind) << c.shape;
        EXPECT_EQ(s.from, c.from) << c.shape << " " << c.shift << c.alt;
        EXPECT_EQ(s.to, c.to) << c.shape << " " << c.shift << c.alt;
    }
}

TEST(GradientDrag, ALineKeepsItsDirectionAndADiamondIsNormalised)
{
    CIntPoint start;
    CIntPoint end;
    // Dragged from right to left and upwards.
    const CGradientDragShape line =
        GradientDragShape(GRADIENT_SHAPE_LINE, {200, 150}, {40, 20}, false, false);
    ASSERT_EQ(GradientApplyPoints(line, {400, 300}, {80, 40}, &start, &end), 1);
    EXPECT_EQ(start, CIntPoint(400, 300));
    EXPECT_EQ(end, CIntPoint(80, 40));

    // The Diamond shows a line but applies over its box.
    const CGradientDragShape diamond =
        GradientDragShape(GRADIENT_SHAPE_DIAMOND, {200, 150}, {40, 20}, false, false);
    EXPECT_EQ(diamond.kind, GRADIENT_FEEDBACK_LINE);
    ASSERT_EQ(GradientApplyPoints(diamond, {400, 300}, {80, 40}, &start, &end), 1);
    EXPECT_EQ(start, CIntPoint(80, 40));
    EXPECT_EQ(end, CIntPoint(400, 300));

    const CGradientDragShape ellipse =
        GradientDragShape(GRADIENT_SHAPE_ELLIPSE, {200, 150}, {220, 100}, false, false);
    ASSERT_EQ(GradientApplyPoints(ellipse, {400, 300}, {440, 200}, &start, &end), 1);
    EXPECT_EQ(start, CIntPoint(400, 200));
    EXPECT_EQ(end, CIntPoint(440, 300));
}

TEST(GradientDrag, AClickWithoutADragAppliesOnlyTheCone)
{
    CIntPoint start(-1, -1);
    CIntPoint end(-1, -1);
    for (int shape = 0; shape < 9; ++shape)
    {
        const CGradientDragShape s = GradientDragShape(shape, {60, 70}, {60, 70}, false, false);
        const int applied = GradientApplyPoints(s, {120, 140}, {120, 140}, &start, &end);
        EXPECT_EQ(applied, shape == GRADIENT_SHAPE_CONE ? 1 : 0) << shape;
    }
    const CGradientDragShape cone =
        GradientDragShape(GRADIENT_SHAPE_CONE, {60, 70}, {90, 95}, false, false);
    ASSERT_EQ(GradientApplyPoints(cone, {120, 140}, {120, 140}, &start, &end), 1);
    EXPECT_EQ(start, CIntPoint(120, 140));
    EXPECT_EQ(end, CIntPoint(120, 140));
    // A line moved in the view but landing on one image pixel still applies; a box that
    // shrinks to one image point does not.
    const CGradientDragShape line =
        GradientDragShape(GRADIENT_SHAPE_LINE, {60, 70}, {61, 70}, false, false);
    EXPECT_EQ(GradientApplyPoints(line, {30, 35}, {30, 35}, &start, &end), 1);
    const CGradientDragShape box =
        GradientDragShape(GRADIENT_SHAPE_RECTANGLE, {60, 70}, {61, 71}, false, false);
    EXPECT_EQ(GradientApplyPoints(box, {30, 35}, {30, 35}, &start, &end), 0);
}

} // namespace
