#include "kiln/tools/gradient_drag.h"

#include <cstdlib>

GradientFeedbackKind GradientFeedbackFor(int shape)
{
    switch (shape)
    {
    case GRADIENT_SHAPE_ELLIPSE:
        return GRADIENT_FEEDBACK_ELLIPSE;
    case GRADIENT_SHAPE_RECTANGLE:
        return GRADIENT_FEEDBACK_RECTANGLE;
    case GRADIENT_SHAPE_CONE:
        return GRADIENT_FEEDBACK_NONE;
    default:
        return GRADIENT_FEEDBACK_LINE;
    }
}

CIntPoint SquareBoxCorner(CIntPoint press, CIntPoint cursor)
{
    const int dx = cursor.x - press.x;
    const int dy = cursor.y - press.y;
    const bool sameSign = (dx > 0 && dy > 0) || (dx < 0 && dy < 0);
    return CIntPoint(cursor.x, sameSign ? press.y + dx : press.y - dx);
}

CIntPoint SnapLineEnd(CIntPoint press, CIntPoint cursor)
{
    if (std::abs(cursor.x - press.x) > std::abs(cursor.y - press.y))
        return CIntPoint(cursor.x, press.y);
    return CIntPoint(press.x, cursor.y);
}

CGradientDragShape GradientDragShape(int shape, CIntPoint press, CIntPoint cursor, bool shift,
                                     bool alt)
{
    CGradientDragShape s;
    s.shape = shape;
    s.kind = GradientFeedbackFor(shape);
    switch (s.kind)
    {
    case GRADIENT_FEEDBACK_NONE:
        s.from = press;
        s.to = press;
        break;
    case GRADIENT_FEEDBACK_LINE:
        s.from = press;
        s.to = shift ? SnapLineEnd(press, cursor) : cursor;
        break;
    default:
    {
        const CIntPoint c = shift ? SquareBoxCorner(press, cursor) : cursor;
        s.from = alt ? CIntPoint(2 * press.x - c.x, 2 * press.y - c.y) : press;
        s.to = c;
        break;
    }
    }
    return s;
}

int GradientApplyPoints(const CGradientDragShape& shown, CIntPoint imageFrom, CIntPoint imageTo,
                        CIntPoint* start, CIntPoint* end)
{
    switch (shown.shape)
    {
    case GRADIENT_SHAPE_CONE:
        *start = imageFrom;
        *end = imageFrom;
        return 1;
    case GRADIENT_SHAPE_LINE:
        if (shown.from == shown.to)
            return 0;
        *start = imageFrom;
        *end = imageTo;
        return 1;
    default:
    {
        const CIntRect box(imageFrom, imageTo);
        if (box.TopLeft() == box.BottomRight())
            return 0;
        *start = box.TopLeft();
        *end = box.BottomRight();
        return 1;
    }
    }
}
