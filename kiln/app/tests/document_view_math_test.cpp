// The document window's arithmetic: zoom limits, zoom steps, centring, scroll limits,
// auto-scroll, the zoom tool, window placement, the cursor table and the bounded status copy.
#include "kiln/app/document_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace doc_view;

namespace
{

TEST(MaxZoomForSide, KeepsTheZoomedSideWithinTheLimit)
{
    struct Case
    {
        int side;
        int expected;
    } cases[] = {
        {20000, 0}, {100, 6},   {70000, -2}, {40000, -1}, {5000, 2}, {32767, 0},
        {32768, -1}, {16383, 1}, {16384, 0}, {1, 6},     {0, 0},    {256, 6},
        {512, 5},   {600000, -5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaxZoomForSide(c.side), c.expected) << c.side;
}

TEST(CentringOffset, CentresOnlyAnAxisSmallerThanTheView)
{
    EXPECT_EQ(CentringOffset(CIntPoint(400, 300), CIntPoint(101, 300)), CIntPoint(149, 0));
    EXPECT_EQ(CentringOffset(CIntPoint(400, 300), CIntPoint(800, 100)), CIntPoint(0, 100));
    EXPECT_EQ(CentringOffset(CIntPoint(400, 300), CIntPoint(400, 299)), CIntPoint(0, 0));
}

TEST(ComputeScrollLimits, RangeOnlyWhereTheImageExceedsTheWindow)
{
    CIntPoint range, page;
    // Rulers shown: the view is the client less 15; the page and range follow the view.
    ComputeScrollLimits(CIntPoint(1000, 200), CIntPoint(415, 315), CIntPoint(400, 300), &range,
                        &page);
    EXPECT_EQ(range, CIntPoint(600, 0));
    EXPECT_EQ(page, CIntPoint(400, 300));
    ComputeScrollLimits(CIntPoint(1000, 1000), CIntPoint(418, 318), CIntPoint(403, 303), &range,
                        &page);
    EXPECT_EQ(range, CIntPoint(597, 697));
    EXPECT_EQ(page, CIntPoint(400, 300));
    // Fits the window without bars although not the view: no range.
    ComputeScrollLimits(CIntPoint(410, 310), CIntPoint(415, 315), CIntPoint(400, 300), &range,
                        &page);
    EXPECT_EQ(range, CIntPoint(0, 0));
}

TEST(ClampScroll, ToTheRangeThenToZero)
{
    EXPECT_EQ(ClampScroll(CIntPoint(700, -5), CIntPoint(600, 50)), CIntPoint(600, 0));
    EXPECT_EQ(ClampScroll(CIntPoint(10, 10), CIntPoint(0, 0)), CIntPoint(0, 0));
    EXPECT_EQ(ClampScroll(CIntPoint(10, 20), CIntPoint(-3, 30)), CIntPoint(0, 20));
}

TEST(AutoScrollDelta, ScrollsTowardThePointerWithinTheRange)
{
    const CIntRect view(15, 15, 415, 315);
    struct Case
    {
        CIntPoint p, pos, range, expected;
    } cases[] = {
        {{5, 100}, {100, 0}, {600, 0}, {-10, 0}},
        {{5, 100}, {4, 0}, {600, 0}, {-4, 0}},
        {{5, 100}, {0, 0}, {600, 0}, {0, 0}},
        {{430, 100}, {590, 0}, {600, 0}, {10, 0}},
        {{430, 100}, {595, 0}, {600, 0}, {5, 0}},
        {{430, 330}, {0, 0}, {600, 50}, {15, 15}},
        {{200, 0}, {0, 40}, {0, 50}, {0, -15}},
        {{200, 200}, {100, 20}, {600, 50}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoScrollDelta(view, c.p, c.pos, c.range), c.expected) << c.p << c.pos;
}

TEST(ZoomTool, NinePixelWideOrTenHighDragIsAClick)
{
    EXPECT_FALSE(IsZoomDragRect(ZoomRubberRect(CIntPoint(100, 100), CIntPoint(109, 150), false)));
    EXPECT_FALSE(IsZoomDragRect(ZoomRubberRect(CIntPoint(100, 100), CIntPoint(150, 110), false)));
    EXPECT_TRUE(IsZoomDragRect(ZoomRubberRect(CIntPoint(100, 100), CIntPoint(110, 111), false)));
    // Dragging up and left counts the same.
    EXPECT_TRUE(IsZoomDragRect(ZoomRubberRect(CIntPoint(100, 100), CIntPoint(90, 89), false)));
    // With Alt the rectangle is centred on the press.
    EXPECT_EQ(ZoomRubberRect(CIntPoint(100, 100), CIntPoint(110, 120), true),
              CIntRect(90, 80, 110, 120));
}

TEST(ZoomTool, DragStepsHalveTheLargerRatio)
{
    struct Case
    {
        CIntPoint view, rect;
        int steps;
    } cases[] = {
        {{400, 300}, {400, 300}, 1}, {{400, 300}, {200, 300}, 1}, {{400, 300}, {133, 300}, 2},
        {{400, 300}, {100, 290}, 2}, {{400, 300}, {50, 290}, 3},  {{400, 300}, {500, 400}, 0},
        {{400, 300}, {10, 11}, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomDragSteps(c.view, c.rect), c.steps) << c.rect;
}

TEST(ZoomTool, TargetZoomAndLevel)
{
    struct Case
    {
        const char* name;
        ZoomToolInput in;
        int zoom, level;
    };
    auto make = [](int zoom, int level, int kiln, bool alt, bool shift, bool drag, int steps,
                   int maxIn) {
        ZoomToolInput in;
        in.zoom = zoom;
        in.level = level;
        in.levelCount = kiln ? 7 : 1;
        in.kilnMode = kiln;
        in.alt = alt;
        in.shift = shift;
        in.drag = drag;
        in.dragSteps = steps;
        in.maxZoomIn = maxIn;
        return in;
    };
    const Case cases[] = {
        {"click zooms in", make(0, 0, 0, false, false, false, 0, 6), 1, 0},
        {"alt click zooms out", make(0, 0, 0, true, false, false, 0, 6), -1, 0},
        {"alt never drags", make(0, 0, 0, true, false, true, 3, 6), -1, 0},
        {"drag adds its steps", make(1, 0, 0, false, false, true, 3, 6), 4, 0},
        {"limited by MaxZoomIn", make(0, 0, 0, false, false, true, 4, 2), 2, 0},
        {"never below 1:64", make(-6, 0, 0, true, false, false, 0, 6), -6, 0},
        {"kiln zoom out takes a level", make(0, 2, 1, true, false, false, 0, 6), 0, 3},
        {"kiln with shift keeps the level", make(0, 2, 1, true, true, false, 0, 6), -1, 2},
        {"kiln 1:64 at the coarsest level stays", make(0, 6, 1, true, false, false, 0, 6), 0, 6},
        {"kiln to the coarsest level", make(0, 5, 1, true, false, false, 0, 6), 0, 6},
        {"kiln past the coarsest level", make(-2, 4, 1, true, false, false, 0, 6), 0, 6},
        {"kiln past it with shift", make(-1, 5, 1, true, true, false, 0, 6), -1, 5},
        {"kiln zoom in stays at the level", make(0, 3, 1, false, false, false, 0, 6), 1, 3},
    };
    for (const Case& c : cases)
    {
        int zoom = 99, level = 99;
        ZoomToolTarget(c.in, &zoom, &level);
        EXPECT_EQ(zoom, c.zoom) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
    }
}

TEST(NextCascadePosition, TenWindowsThenStartOver)
{
    g_cascadeCount = 0;
    g_cascadeOffset = CIntPoint(0, 0);
    EXPECT_EQ(NextCascadePosition(false, 600, 300), CIntPoint(2, 2));
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(NextCascadePosition(true, 600, 300), CIntPoint(2 + 10 * (i - 1), 2 + 10 * (i - 1)));
    EXPECT_EQ(g_cascadeCount, 10);
    // The eleventh starts over.
    EXPECT_EQ(NextCascadePosition(true, 600, 300), CIntPoint(2, 2));
    EXPECT_EQ(g_cascadeCount, 1);
    // Taller than the MDI client: right only, not counted.
    EXPECT_EQ(NextCascadePosition(true, 600, 700), CIntPoint(12, 2));
    EXPECT_EQ(g_cascadeCount, 1);
    // No window open: back to the start whatever the count.
    EXPECT_EQ(NextCascadePosition(false, 600, 300), CIntPoint(2, 2));
}

TEST(ChooseCursor, ToolTable)
{
    struct Case
    {
        int tool;
        CursorId normal, alt;
    } cases[] = {
        {0, 1, 1},    {1, 12, 14},  {2, 8, 8},    {3, 6, 6},    {4, 15, 15},  {5, 18, 18},
        {6, 16, 16},  {7, 17, 17},  {8, 9, 14},   {9, 10, 14},  {10, 7, 7},   {11, 21, 14},
        {12, 14, 14}, {13, 13, 37}, {14, 4, 14},  {15, 2, 2},   {16, 5, 14},  {17, 29, 28},
        {18, 27, 27}, {19, 31, 31}, {20, 3, 14},  {21, 42, 14},
    };
    for (const Case& c : cases)
    {
        CursorQuery q;
        q.tool = c.tool;
        EXPECT_EQ(ChooseCursor(q), c.normal) << c.tool;
        q.alt = true;
        EXPECT_EQ(ChooseCursor(q), c.alt) << c.tool;
    }
}

TEST(ChooseCursor, ModifiersHooksAndStrokes)
{
    CursorQuery q;
    q.tool = 14;
    q.capsLock = true;
    EXPECT_EQ(ChooseCursor(q), 21);
    q.adjustmentDialogOpen = true;
    EXPECT_EQ(ChooseCursor(q), 4);
    q = CursorQuery();
    q.tool = 0;
    q.space = true;
    EXPECT_EQ(ChooseCursor(q), 18);
    q.ctrl = true;
    EXPECT_EQ(ChooseCursor(q), 13);
    q.alt = true;
    EXPECT_EQ(ChooseCursor(q), 37);
    q.ctrl = false;
    EXPECT_EQ(ChooseCursor(q), 37);

    q = CursorQuery();
    q.tool = 4;
    q.ctrl = true;
    EXPECT_EQ(ChooseCursor(q), 27);
    q.tool = 17;
    q.alt = true;
    EXPECT_EQ(ChooseCursor(q), 27);
    q.ctrl = false;
    EXPECT_EQ(ChooseCursor(q), 28);

    q = CursorQuery();
    q.tool = 12;
    q.hasEyedropperHook = true;
    q.eyedropperHookCursor = 34;
    EXPECT_EQ(ChooseCursor(q), 34);
    q.tool = 19;
    q.hasDragPreview = true;
    q.dragPreviewCursor = 23;
    EXPECT_EQ(ChooseCursor(q), 23);

    q = CursorQuery();
    q.tool = 14;
    q.strokeInProgress = true;
    EXPECT_EQ(ChooseCursor(q), -1);
    // Alt gives the eyedropper, which a stroke leaves alone.
    q.alt = true;
    EXPECT_EQ(ChooseCursor(q), 14);
}

TEST(CopyBoundedText, NeverWritesPastTheBuffer)
{
    char buffer[STATUS_TEXT_SIZE + 8];
    std::memset(buffer, 'x', sizeof(buffer));
    const std::string longText(1000, 'a');
    CopyBoundedText(buffer, STATUS_TEXT_SIZE, longText.c_str());
    EXPECT_EQ(std::strlen(buffer), STATUS_TEXT_SIZE - 1);
    EXPECT_EQ(buffer[STATUS_TEXT_SIZE], 'x');
    CopyBoundedText(buffer, STATUS_TEXT_SIZE, "12%");
    EXPECT_STREQ(buffer, "12%");
    CopyBoundedText(buffer, STATUS_TEXT_SIZE, nullptr);
    EXPECT_STREQ(buffer, "");
}

TEST(ShiftBy, NegativeCountsShiftRightArithmetically)
{
    EXPECT_EQ(ShiftBy(5, 2), 20);
    EXPECT_EQ(ShiftBy(20, -2), 5);
    EXPECT_EQ(ShiftBy(-5, -1), -3);
    EXPECT_EQ(ShiftBy(CIntPoint(-8, 8), -3), CIntPoint(-1, 1));
}

TEST(ToPercent, IntegerPercentOf255)
{
    EXPECT_EQ(ToPercent(255), 100);
    EXPECT_EQ(ToPercent(128), 50);
    EXPECT_EQ(ToPercent(1), 0);
    EXPECT_EQ(ToPercent(0), 0);
}

} // namespace

namespace
{

TEST(AnchoredScroll, TheAnchorEndsUnderThePoint)
{
    struct Case
    {
        CRealPoint anchor;
        int level, zoom;
        CIntPoint origin, scroll, point, range;
    } cases[] = {
        {{1000.0, 800.0}, 0, 1, {15, 15}, {0, 0}, {200, 150}, {5000, 5000}},
        {{1000.0, 800.0}, 2, 0, {0, 0}, {40, 40}, {200, 150}, {5000, 5000}},
        {{1000.0, 800.0}, 0, -2, {0, 0}, {900, 0}, {100, 100}, {5000, 5000}},
        {{3333.0, 1700.0}, 3, 2, {15, 15}, {12, 7}, {321, 123}, {50000, 50000}},
    };
    for (const Case& c : cases)
    {
        const CIntPoint scroll =
            AnchoredScroll(c.anchor, c.level, c.zoom, c.origin, c.scroll, c.point, c.range);
        const CRealPoint back = ViewToImageReal(c.point, c.origin, scroll, c.zoom, c.level);
        // Within one screen pixel's worth of image.
        const double tolerance = std::ldexp(1.0, c.level - c.zoom);
        EXPECT_NEAR(back.x, c.anchor.x, tolerance) << c.level << " " << c.zoom;
        EXPECT_NEAR(back.y, c.anchor.y, tolerance) << c.level << " " << c.zoom;
    }
}

TEST(AnchoredScroll, ClampedAtTheImageEdges)
{
    EXPECT_EQ(AnchoredScroll(CRealPoint(0.0, 0.0), 0, 1, CIntPoint(), CIntPoint(), CIntPoint(200, 150),
                             CIntPoint(600, 600)),
              CIntPoint(0, 0));
    EXPECT_EQ(AnchoredScroll(CRealPoint(5000.0, 5000.0), 0, 1, CIntPoint(), CIntPoint(),
                             CIntPoint(10, 10), CIntPoint(600, 400)),
              CIntPoint(600, 400));
}

TEST(ViewToImageReal, RoundTripsThroughLevelsAndZoom)
{
    // 1:4 at level 2 with zoom 0: one client pixel is four image pixels.
    EXPECT_EQ(ViewToImageReal(CIntPoint(25, 15), CIntPoint(15, 15), CIntPoint(5, 0), 0, 2),
              CRealPoint(60.0, 0.0));
    // 4:1 at level 0.
    EXPECT_EQ(ViewToImageReal(CIntPoint(15, 23), CIntPoint(15, 15), CIntPoint(0, 0), 2, 0),
              CRealPoint(0.0, 2.0));
    EXPECT_EQ(ImageRealToView(CRealPoint(60.0, 0.0), CIntPoint(15, 15), CIntPoint(5, 0), 0, 2),
              CIntPoint(25, 15));
}

} // namespace
