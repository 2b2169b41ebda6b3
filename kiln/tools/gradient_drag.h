// The Gradient tool's geometry: the feedback a drag shows for the current gradient's shape and
// the two image points the gradient is applied between.
#pragma once

#include "kiln/foundation/int_geometry.h"

// The shapes of a gradient (the Tool Options palette's popup order).
enum GradientShape
{
    GRADIENT_SHAPE_LINE = 0,
    GRADIENT_SHAPE_ELLIPSE = 1,
    GRADIENT_SHAPE_RECTANGLE = 2,
    GRADIENT_SHAPE_CONE = 3,
    GRADIENT_SHAPE_DIAMOND = 4,
    GRADIENT_SHAPE_HYPERBOLA = 5,
    GRADIENT_SHAPE_PINCH = 6,
    GRADIENT_SHAPE_SATIN = 7,
    GRADIENT_SHAPE_FOLDS = 8
};

// What a drag shows: a line from the press to the cursor, a box (an ellipse or a rectangle in
// it) or nothing, the Cone applying at the press at once.
enum GradientFeedbackKind
{
    GRADIENT_FEEDBACK_LINE = 0,
    GRADIENT_FEEDBACK_ELLIPSE = 1,
    GRADIENT_FEEDBACK_RECTANGLE = 2,
    GRADIENT_FEEDBACK_NONE = 3
};
GradientFeedbackKind GradientFeedbackFor(int shape);

// Shift on a box: the cursor moves to the diagonal through the press, down-right or up-left
// when both offsets have the same sign (a zero offset counts as differing), else the other.
CIntPoint SquareBoxCorner(CIntPoint press, CIntPoint cursor);
// Shift on a line: horizontal when the horizontal offset is the larger, else vertical.
CIntPoint SnapLineEnd(CIntPoint press, CIntPoint cursor);

// The shape shown for the press and the cursor (client coordinates) with the modifiers: a
// line from `from` to `to`, or a box between them (not normalised).
struct CGradientDragShape
{
    int shape = GRADIENT_SHAPE_LINE;
    GradientFeedbackKind kind = GRADIENT_FEEDBACK_NONE;
    CIntPoint from;
    CIntPoint to;

    bool operator==(const CGradientDragShape& o) const
    {
        return shape == o.shape && kind == o.kind && from == o.from && to == o.to;
    }
    bool operator!=(const CGradientDragShape& o) const { return !(*this == o); }
};
CGradientDragShape GradientDragShape(int shape, CIntPoint press, CIntPoint cursor, bool shift,
                                     bool alt);

// The points the gradient goes between, from the shape's two ends already in image pixels:
// the Line keeps its direction and applies when the client ends differ; every other shape
// (also those that show a line) applies from the box's top-left to its bottom-right when
// those differ; the Cone always, at the press. 0 when nothing is applied.
int GradientApplyPoints(const CGradientDragShape& shown, CIntPoint imageFrom, CIntPoint imageTo,
                        CIntPoint* start, CIntPoint* end);
