// The view's layout numbers: page pixels, page offset, scroll sizes, shadow, snap grid marks,
// arrow-key offsets and the zoom levels.
#include "editor_test_support.h"

#include "paperset/editor/view_layout.h"

using namespace editor_test;

namespace
{

const CViewScale SCALE_120(1.0, 120);
const CDoubleRect LETTER(0, 0, 8.5, 11.0);

TEST(PageLayout, ALetterPageAt100PercentIn900By700)
{
    CRect p = GetPagePixelRect(LETTER, SCALE_120);
    EXPECT_EQ(p, CRect(0, 0, 1020, 1320));
    EXPECT_EQ(ComputeScrollSize(p, CRect(0, 0, 900, 700)), CSize(1122, 1452));
    CDoublePoint offset = ComputePageOffset(LETTER, CSize(900, 700), SCALE_120);
    EXPECT_EQ(RoundHalfUp(SCALE_120.Px(offset.x)), 51);
    EXPECT_EQ(RoundHalfUp(SCALE_120.Px(offset.y)), 66);
    EXPECT_EQ(GetPageShadowWidth(p), 20);
}

TEST(PageLayout, OriginsAndRedrawAreas)
{
    CDoublePoint offset(0.425, 0.55);
    EXPECT_EQ(GetPageOriginPixels(offset, SCALE_120), CPoint(51, 66));
    EXPECT_EQ(GetPageOriginPixels(CDoublePoint(0.1, 0.104), SCALE_120), CPoint(12, 12));  // 12.48 rounds down
    EXPECT_EQ(GetPageBitmapOrigin(CDoublePoint(120, 120), offset), CPoint(51, 66));
    EXPECT_EQ(GetPageBitmapOrigin(CDoublePoint(90, 90), CDoublePoint(0.99, 0.5)), CPoint(89, 45));
    EXPECT_EQ(GetRedrawArea(CRect(10, 20, 30, 40)), CRect(8, 18, 30, 40));
    EXPECT_EQ(PageToWindowRect(CRect(10, 20, 30, 40), CPoint(5, 100), CPoint(51, 66)), CRect(56, -14, 76, 6));
}

TEST(PageLayout, ALargeClientCentresThePageInTheClient)
{
    CRect p = GetPagePixelRect(LETTER, CViewScale(0.5, 120));
    EXPECT_EQ(p, CRect(0, 0, 510, 660));
    EXPECT_EQ(ComputeScrollSize(p, CRect(0, 0, 900, 700)), CSize(900, 726));
    CDoublePoint offset = ComputePageOffset(LETTER, CSize(900, 700), CViewScale(0.5, 120));
    // (900 - 510) / 2 = 195 and (726 - 660) / 2 = 33 pixels, back in inches at 50%.
    EXPECT_NEAR(offset.x, 195.0 / 60.0, 1e-9);
    EXPECT_NEAR(offset.y, 33.0 / 60.0, 1e-9);
}

TEST(PageLayout, TheShadowFallsBelowAndRightOnlyWhenThePageIsOffset)
{
    CRect p(0, 0, 100, 50);  // shadow 2 pixels
    {
        CCanvas canvas(200, 100);
        DrawPageShadow(canvas.dc(), CPoint(10, 10), p, CDoublePoint(0, 0));
        EXPECT_EQ(canvas.CountNotWhite(), 0);
    }
    CCanvas canvas(200, 100);
    DrawPageShadow(canvas.dc(), CPoint(10, 10), p, CDoublePoint(0.1, 0.1));
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    // Below the page: from G right of its left edge, G high.
    EXPECT_EQ(canvas.Pixel(50, 60), black);
    EXPECT_EQ(canvas.Pixel(50, 59), white);
    EXPECT_EQ(canvas.Pixel(50, 62), white);
    EXPECT_EQ(canvas.Pixel(11, 60), white);
    EXPECT_EQ(canvas.Pixel(12, 60), black);
    // Right of it: from G below its top, G wide.
    EXPECT_EQ(canvas.Pixel(110, 30), black);
    EXPECT_EQ(canvas.Pixel(109, 30), white);
    EXPECT_EQ(canvas.Pixel(112, 30), white);
    EXPECT_EQ(canvas.Pixel(110, 11), white);
    EXPECT_EQ(canvas.Pixel(110, 12), black);
    EXPECT_EQ(canvas.Pixel(50, 30), RGB(255, 255, 255));   // the page itself is not drawn
}

bool HasCross(CCanvas& canvas, int x, int y)
{
    const COLORREF red = RGB(255, 0, 0);
    return canvas.Pixel(x, y) == red && canvas.Pixel(x - 1, y) == red && canvas.Pixel(x, y - 1) == red;
}

TEST(SnapGrid, CrossesAtEveryGridPointOfThePage)
{
    CCanvas canvas(100, 100);
    DrawSnapGrid(canvas.dc(), CRect(0, 0, 95, 95), CDoublePoint(0.25, 0.25), SCALE_120, TRUE, TRUE);
    for (int x : {30, 60, 90})
        for (int y : {30, 60, 90})
            EXPECT_TRUE(HasCross(canvas, x, y)) << x << "," << y;
    EXPECT_EQ(canvas.Pixel(45, 45), RGB(255, 255, 255));
    // Three pixels per cross; those on the top row and the left column lose one outside.
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 16 * 3 - 8);
}

TEST(SnapGrid, CrossesCloserThanSixPixelsToTheLastAreSkipped)
{
    // 1/16 inch at 50%: 3.75 pixels, truncated to 3.
    CCanvas canvas(40, 40);
    DrawSnapGrid(canvas.dc(), CRect(0, 0, 36, 36), CDoublePoint(0.0625, 0.0625), CViewScale(0.5, 120), TRUE, TRUE);
    EXPECT_TRUE(HasCross(canvas, 6, 6));
    EXPECT_TRUE(HasCross(canvas, 12, 18));
    EXPECT_FALSE(HasCross(canvas, 3, 3));
    EXPECT_FALSE(HasCross(canvas, 6, 3));
    EXPECT_FALSE(HasCross(canvas, 9, 6));
}

TEST(SnapGrid, NothingWhileSnappingOrItsDisplayIsOff)
{
    CCanvas canvas(60, 60);
    DrawSnapGrid(canvas.dc(), CRect(0, 0, 60, 60), CDoublePoint(0.25, 0.25), SCALE_120, FALSE, TRUE);
    DrawSnapGrid(canvas.dc(), CRect(0, 0, 60, 60), CDoublePoint(0.25, 0.25), SCALE_120, TRUE, FALSE);
    EXPECT_EQ(canvas.CountNotWhite(), 0);
}

TEST(SnapGrid, AStepThatTruncatesToZeroDrawsWithOnePixelSteps)
{
    for (CDoublePoint grid : {CDoublePoint(0, 0), CDoublePoint(0.0625, 0.0625)})
    {
        CCanvas canvas(30, 30);
        DrawSnapGrid(canvas.dc(), CRect(0, 0, 24, 24), grid, CViewScale(0.05, 120), TRUE, TRUE);
        EXPECT_TRUE(HasCross(canvas, 6, 6));
        EXPECT_TRUE(HasCross(canvas, 12, 12));
        EXPECT_FALSE(HasCross(canvas, 3, 3));
    }
}

TEST(ArrowKeys, OffsetsByTheRepeatCountInPixelsOrGridSteps)
{
    CSize grid = GetArrowKeyStep(TRUE, CDoublePoint(0.0625, 0.0625), SCALE_120);
    EXPECT_EQ(grid, CSize(7, 7));  // 7.5 truncated
    EXPECT_EQ(GetArrowKeyStep(FALSE, CDoublePoint(0.0625, 0.0625), SCALE_120), CSize(1, 1));
    struct Case {
        UINT key;
        int repeat;
        CSize step;
        CPoint offset;
    } cases[] = {
        {VK_RIGHT, 1, CSize(7, 7), CPoint(7, 0)},   {VK_LEFT, 3, CSize(7, 5), CPoint(-21, 0)},
        {VK_UP, 2, CSize(7, 5), CPoint(0, -10)},    {VK_DOWN, 1, CSize(1, 1), CPoint(0, 1)},
        {VK_RIGHT, 2, CSize(0, 0), CPoint(2, 0)},   {VK_UP, 1, CSize(0, -3), CPoint(0, -1)},
        {VK_RETURN, 4, CSize(7, 7), CPoint(0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrowKeyOffset(c.key, c.repeat, c.step), c.offset) << c.key;
    // A snap step that truncates to 0 still moves a pixel per press.
    CSize zero = GetArrowKeyStep(TRUE, CDoublePoint(0.0625, 0.0625), CViewScale(0.05, 120));
    EXPECT_EQ(ArrowKeyOffset(VK_RIGHT, 1, zero), CPoint(1, 0));
}

TEST(Zoom, FitReductionIsNinetyPercentOfTheTighterAxis)
{
    EXPECT_DOUBLE_EQ(GetFitReduction(&LETTER, CSize(1020, 1320), 120), 0.9);
    EXPECT_DOUBLE_EQ(GetFitReduction(&LETTER, CSize(2040, 1320), 120), 0.9);
    EXPECT_DOUBLE_EQ(GetFitReduction(&LETTER, CSize(1020, 2640), 120), 0.9);
    EXPECT_DOUBLE_EQ(GetFitReduction(&LETTER, CSize(510, 1320), 120), 0.45);
    CDoubleRect card(0, 0, 3.5, 2.0);
    EXPECT_DOUBLE_EQ(GetFitReduction(&card, CSize(840, 840), 120), 0.9 * 840 / 420);
    // Without a page, or with an empty page rectangle, the letter page is fitted.
    EXPECT_DOUBLE_EQ(GetFitReduction(nullptr, CSize(1020, 1320), 120), 0.9);
    CDoubleRect empty(0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(GetFitReduction(&empty, CSize(1020, 1320), 120), 0.9);
}

TEST(Zoom, TheFitLevelTakesItsPlaceAmongTheFixedZooms)
{
    struct Case {
        double fit;
        int order[4];
    } cases[] = {
        {0.5, {0, 1, 2, 3}},  {0.8, {1, 0, 2, 3}}, {1.2, {1, 2, 0, 3}}, {0.75, {1, 2, 3, 0}},
        {1.0, {1, 2, 3, 0}},  {1.5, {1, 2, 3, 0}}, {2.5, {1, 2, 3, 0}},
    };
    for (const Case& c : cases)
    {
        int order[4];
        GetZoomOrder(c.fit, order);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(order[i], c.order[i]) << c.fit << " at " << i;
    }
}

TEST(Zoom, StepsUpAndDownStopAtTheEnds)
{
    // A fit of exactly 1.0: 75%, 100%, 150%, Fit To.
    EXPECT_EQ(GetNextZoomLevel(ZOOM_FIT, 1.0), ZOOM_FIT);
    EXPECT_EQ(GetPrevZoomLevel(ZOOM_75, 1.0), ZOOM_75);
    EXPECT_EQ(GetNextZoomLevel(ZOOM_75, 1.0), ZOOM_100);
    EXPECT_EQ(GetNextZoomLevel(ZOOM_150, 1.0), ZOOM_FIT);
    EXPECT_EQ(GetPrevZoomLevel(ZOOM_FIT, 1.0), ZOOM_150);
    // A small fit comes first.
    EXPECT_EQ(GetPrevZoomLevel(ZOOM_FIT, 0.4), ZOOM_FIT);
    EXPECT_EQ(GetNextZoomLevel(ZOOM_FIT, 0.4), ZOOM_75);
    EXPECT_EQ(GetNextZoomLevel(ZOOM_75, 0.9), ZOOM_FIT);
    EXPECT_EQ(GetNextZoomLevel(ZOOM_FIT, 0.9), ZOOM_100);
    // A level that is none of the four stays.
    EXPECT_EQ(GetNextZoomLevel(7, 0.9), 7);
}

TEST(Zoom, EachLevelAppliesItsReduction)
{
    double r = -1;
    EXPECT_TRUE(GetZoomReduction(ZOOM_FIT, 0.63, &r));
    EXPECT_DOUBLE_EQ(r, 0.63);
    EXPECT_TRUE(GetZoomReduction(ZOOM_75, 0.63, &r));
    EXPECT_DOUBLE_EQ(r, 0.75);
    EXPECT_TRUE(GetZoomReduction(ZOOM_100, 0.63, &r));
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_TRUE(GetZoomReduction(ZOOM_150, 0.63, &r));
    EXPECT_DOUBLE_EQ(r, 1.5);
    r = -1;
    EXPECT_FALSE(GetZoomReduction(4, 0.63, &r));
    EXPECT_DOUBLE_EQ(r, -1);
}

} // namespace
