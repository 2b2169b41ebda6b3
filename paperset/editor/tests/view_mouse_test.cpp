// The mouse code's arithmetic: page pixels, hover codes, resize handle steps and auto-scroll.
#include "editor_test_support.h"

#include "paperset/editor/guidelines.h"
#include "paperset/editor/view_mouse.h"

using namespace editor_test;

namespace
{

TEST(ViewMouse, ClientPointsBecomePagePixels)
{
    EXPECT_EQ(ClientToPagePixels(CPoint(100, 80), CPoint(30, 200), CPoint(51, 66)), CPoint(79, 214));
    EXPECT_EQ(ClientToPagePixels(CPoint(0, 0), CPoint(0, 0), CPoint(51, 66)), CPoint(-51, -66));
}

TEST(ViewMouse, HandlesComeBeforeGuidelinesInTheHoverCode)
{
    EXPECT_EQ(GetHoverCode(0, GUIDE_HIT_NONE), 0);
    EXPECT_EQ(GetHoverCode(0, GUIDE_HIT_HORIZONTAL), 11);
    EXPECT_EQ(GetHoverCode(0, GUIDE_HIT_VERTICAL), 12);
    EXPECT_EQ(GetHoverCode(5, GUIDE_HIT_VERTICAL), 5);
    EXPECT_EQ(GetHoverCode(10, GUIDE_HIT_HORIZONTAL), 10);
}

TEST(ViewMouse, CornerHandlesFollowTheHorizontalMotionOnly)
{
    const CPoint s(100, 100);
    // The top-left handle dragged 10 pixels left, whatever the vertical motion.
    for (int dy : {-40, 0, 25})
    {
        CResizeStep step = ComputeResizeStep(1, s, CPoint(90, 100 + dy));
        EXPECT_TRUE(step.setLeft && step.setTop && !step.setRight && !step.setBottom);
        EXPECT_EQ(step.left, 90);
        EXPECT_EQ(step.top, 90);
        EXPECT_EQ(step.next, CPoint(90, 90));
    }
    struct Case {
        int handle;
        CPoint p;
        BOOL l, t, r, b;
        int value1, value2;  // the first and second edge set, in left-top-right-bottom order
        CPoint next;
    } cases[] = {
        {3, CPoint(110, 50), FALSE, TRUE, TRUE, FALSE, 90, 110, CPoint(110, 90)},
        {5, CPoint(110, 50), FALSE, FALSE, TRUE, TRUE, 110, 110, CPoint(110, 110)},
        {7, CPoint(90, 50), TRUE, FALSE, FALSE, TRUE, 90, 110, CPoint(90, 110)},
        {2, CPoint(130, 70), FALSE, TRUE, FALSE, FALSE, 70, 0, CPoint(130, 70)},
        {4, CPoint(130, 70), FALSE, FALSE, TRUE, FALSE, 130, 0, CPoint(130, 70)},
        {6, CPoint(130, 70), FALSE, FALSE, FALSE, TRUE, 70, 0, CPoint(130, 70)},
        {8, CPoint(130, 70), TRUE, FALSE, FALSE, FALSE, 130, 0, CPoint(130, 70)},
    };
    for (const Case& c : cases)
    {
        CResizeStep step = ComputeResizeStep(c.handle, s, c.p);
        EXPECT_EQ(step.setLeft, c.l) << c.handle;
        EXPECT_EQ(step.setTop, c.t) << c.handle;
        EXPECT_EQ(step.setRight, c.r) << c.handle;
        EXPECT_EQ(step.setBottom, c.b) << c.handle;
        int values[4] = {step.left, step.top, step.right, step.bottom};
        BOOL set[4] = {step.setLeft, step.setTop, step.setRight, step.setBottom};
        int found[2] = {0, 0};
        int n = 0;
        for (int i = 0; i < 4; ++i)
            if (set[i] && n < 2)
                found[n++] = values[i];
        EXPECT_EQ(found[0], c.value1) << c.handle;
        EXPECT_EQ(found[1], c.value2) << c.handle;
        EXPECT_EQ(step.next, c.next) << c.handle;
    }
    CResizeStep none = ComputeResizeStep(9, s, CPoint(1, 1));
    EXPECT_FALSE(none.setLeft || none.setTop || none.setRight || none.setBottom);
    EXPECT_EQ(none.next, s);
}

TEST(ViewMouse, AutoScrollStepsFifteenOrTheExactDistanceOutside)
{
    const CRect client(0, 0, 400, 300);
    struct Case {
        CPoint point;
        BOOL exact;
        CSize step;
    } cases[] = {
        {CPoint(200, 150), FALSE, CSize(0, 0)},  {CPoint(400, 300), FALSE, CSize(0, 0)},
        {CPoint(401, 150), FALSE, CSize(15, 0)}, {CPoint(-5, -9), FALSE, CSize(-15, -15)},
        {CPoint(-5, 310), TRUE, CSize(-5, 10)},  {CPoint(450, 150), TRUE, CSize(50, 0)},
        {CPoint(200, -1), TRUE, CSize(0, -1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeAutoScroll(c.point, client, c.exact), c.step) << c.point.x << "," << c.point.y;
}

} // namespace
