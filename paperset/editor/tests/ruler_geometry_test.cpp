// Rulers: ticks and labels in inches and centimetres, the zoom label, margin markers and the
// margin drag arithmetic, the extent marks, and a whole ruler painted into a memory DC.
#include "editor_test_support.h"

#include "paperset/editor/ruler_geometry.h"

#include "paperset/model/project_types.h"

#include <algorithm>

using namespace editor_test;

namespace
{

const CViewScale SCALE_120(1.0, 120);

TEST(RulerTicks, InchesAt120PixelsPerInchTickEvery15AndLabelEvery120)
{
    std::vector<CRulerTick> ticks = ComputeRulerTicks(TRUE, 0, 8.5, 0, 30, 100000, SCALE_120);
    ASSERT_EQ(ticks.size(), 69u);  // 8.5 / 0.125 + 1
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i].position, int(i) * 15);
    EXPECT_STREQ(ticks[0].label, "0 in");
    EXPECT_STREQ(ticks[8].label, "1");
    EXPECT_STREQ(ticks[16].label, "2");
    EXPECT_EQ(ticks[8].position, 120);
    // Labelled 0.45 D, half inch 0.4 D, quarter inch 0.35 D, eighths 0.3 D (truncated).
    EXPECT_EQ(ticks[8].length, 13);
    EXPECT_EQ(ticks[4].length, 12);
    EXPECT_EQ(ticks[2].length, 10);
    EXPECT_EQ(ticks[6].length, 10);
    EXPECT_EQ(ticks[1].length, 9);
    EXPECT_GT(ticks[4].length, ticks[2].length);
    for (const CRulerTick& tick : ticks)
        EXPECT_EQ(tick.labelled, !tick.label.IsEmpty());
}

TEST(RulerTicks, CentimetresLabelEveryTenthMillimetreTick)
{
    std::vector<CRulerTick> ticks = ComputeRulerTicks(TRUE, 1, 8.5, 10, 30, 100000, SCALE_120);
    ASSERT_EQ(ticks.size(), 216u);  // 215.9 mm + 1
    EXPECT_STREQ(ticks[0].label, "0 cm");
    EXPECT_STREQ(ticks[10].label, "1");
    EXPECT_STREQ(ticks[210].label, "21");
    EXPECT_EQ(ticks[10].position, int(10 * 120 / 25.4 + 10));
    for (size_t i = 0; i < ticks.size(); ++i)
    {
        EXPECT_EQ(ticks[i].labelled, i % 10 == 0);
        EXPECT_EQ(ticks[i].length, ticks[i].labelled ? 13 : 9) << i;
    }
}

TEST(RulerTicks, UnitsOtherThanOneAreInches)
{
    for (int units : {0, 2, -1})
    {
        CRulerScale scale = GetRulerScale(units);
        EXPECT_FALSE(scale.metric);
        EXPECT_DOUBLE_EQ(scale.step, 0.125);
        EXPECT_EQ(scale.labelEvery, 8);
    }
    EXPECT_TRUE(GetRulerScale(1).metric);
}

TEST(RulerTicks, LabelsFromTenOnStartFourPixelsFurtherLeft)
{
    std::vector<CRulerTick> ticks = ComputeRulerTicks(TRUE, 0, 12.0, 20, 30, 100000, SCALE_120);
    const CRulerTick& nine = ticks[72];
    const CRulerTick& ten = ticks[80];
    EXPECT_STREQ(nine.label, "9");
    EXPECT_STREQ(ten.label, "10");
    EXPECT_EQ(nine.labelAt, CPoint(nine.position - 2, 1));
    EXPECT_EQ(ten.labelAt, CPoint(ten.position - 6, 1));
}

TEST(RulerTicks, VerticalLabelsAreTwoWideAndRaisedButTheFirst)
{
    std::vector<CRulerTick> ticks = ComputeRulerTicks(FALSE, 0, 11.0, 40, 20, 100000, SCALE_120);
    ASSERT_EQ(ticks.size(), 89u);
    EXPECT_STREQ(ticks[0].label, " 0");
    EXPECT_EQ(ticks[0].labelAt, CPoint(1, 40));
    EXPECT_STREQ(ticks[8].label, " 1");
    EXPECT_EQ(ticks[8].labelAt, CPoint(1, 160 - 6));
    EXPECT_STREQ(ticks[80].label, "10");
    EXPECT_EQ(ticks[8].length, 9);  // 0.45 x 20
}

TEST(RulerTicks, TicksPastTheRulerAreLeftOutSoAHugePageCostsNothing)
{
    std::vector<CRulerTick> ticks = ComputeRulerTicks(TRUE, 0, 1.0e12, 0, 30, 600, SCALE_120);
    EXPECT_EQ(ticks.size(), 41u);
    EXPECT_TRUE(ComputeRulerTicks(TRUE, 0, -5.0, 0, 30, 600, SCALE_120).empty());
}

TEST(RulerZoomLabel, OnlyTheThreeFixedZoomsHaveAPercentage)
{
    struct Case {
        double reduction;
        const char* label;
    } cases[] = {{0.75, "75%"}, {1.0, "100%"}, {1.5, "150%"}, {0.9, "Fit to"}, {0.7500001, "Fit to"}, {2.0, "Fit to"}};
    for (const Case& c : cases)
        EXPECT_STREQ(GetZoomLabel(c.reduction), c.label) << c.reduction;
}

TEST(RulerMargins, DraggedPositionsSnapTowardZeroToAThirtySecondInch)
{
    struct Case {
        double in;
        double out;
    } cases[] = {{1.30, 1.28125}, {1.28125, 1.28125}, {0.03, 0.0}, {0.0, 0.0}, {-2.0, 0.0}, {0.5, 0.5}, {2.99, 2.96875}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SnapMarginPosition(c.in), c.out) << c.in;
}

TEST(RulerMargins, ADragStopsAtZeroAndAnEighthInchBeforeTheOtherMargin)
{
    const CDoublePoint letter(8.5, 11.0);
    const CDoubleRect one(1, 1, 1, 1);
    struct Case {
        BOOL horizontal;
        BOOL low;
        double pointer;
        CDoubleRect result;
    } cases[] = {
        {TRUE, TRUE, 1.30, CDoubleRect(1.28125, 1, 1, 1)},
        {TRUE, TRUE, -0.4, CDoubleRect(0, 1, 1, 1)},          // left of the page
        {TRUE, TRUE, 8.0, CDoubleRect(7.375, 1, 1, 1)},       // up to the right margin
        {TRUE, FALSE, 7.0, CDoubleRect(1, 1, 1.5, 1)},        // right margin from the right edge
        {TRUE, FALSE, 0.5, CDoubleRect(1, 1, 7.375, 1)},
        {TRUE, FALSE, 9.0, CDoubleRect(1, 1, 0, 1)},          // right of the page
        {FALSE, TRUE, 2.0, CDoubleRect(1, 2.0, 1, 1)},
        {FALSE, TRUE, 11.0, CDoubleRect(1, 9.875, 1, 1)},
        {FALSE, FALSE, 9.7, CDoubleRect(1, 1, 1, 1.28125)},
    };
    for (const Case& c : cases)
    {
        CDoubleRect m = DragMargin(one, letter, c.horizontal, c.low, c.pointer);
        EXPECT_DOUBLE_EQ(m.left, c.result.left) << c.pointer;
        EXPECT_DOUBLE_EQ(m.top, c.result.top) << c.pointer;
        EXPECT_DOUBLE_EQ(m.right, c.result.right) << c.pointer;
        EXPECT_DOUBLE_EQ(m.bottom, c.result.bottom) << c.pointer;
    }
    // A page narrower than its other margin still keeps the dragged margin at 0 or more.
    CDoubleRect narrow = DragMargin(CDoubleRect(0, 0, 2.0, 0), CDoublePoint(1.0, 1.0), TRUE, TRUE, 0.5);
    EXPECT_DOUBLE_EQ(narrow.left, 0.0);
}

TEST(RulerMargins, TheMarginLineIsInvertedSoDrawingItTwiceRestoresTheView)
{
    CCanvas canvas(200, 150);
    const CRect client(0, 0, 200, 150);
    DrawMarginLine(canvas.dc(), client, 1.0, TRUE, CPoint(20, 10), SCALE_120);
    // At px(1.0) = 120 from the page origin's x; the whole view height.
    int column = canvas.CountInColumn(140, RGB(0, 0, 0));
    EXPECT_GT(column, 30);
    EXPECT_EQ(canvas.CountNotWhite(), column);
    EXPECT_EQ(canvas.dc()->GetROP2(), R2_COPYPEN);
    DrawMarginLine(canvas.dc(), client, 1.0, TRUE, CPoint(20, 10), SCALE_120);
    EXPECT_EQ(canvas.CountNotWhite(), 0);
    DrawMarginLine(canvas.dc(), client, 0.5, FALSE, CPoint(20, 10), SCALE_120);
    EXPECT_GT(canvas.CountInRow(70, RGB(0, 0, 0)), 30);
}

TEST(RulerMargins, PressesTakeTheMarkersWithinTheirSize)
{
    const CRect client(0, 0, 1000, 24);
    const int a = 8;  // client height 24 / 3
    int low = GetLowMarkerPosition(100, 1.0, SCALE_120);
    int high = GetHighMarkerPosition(100, 8.5, 1.0, SCALE_120);
    EXPECT_EQ(low, 220);
    EXPECT_EQ(high, 1000);
    EXPECT_EQ(HitTestMarginMarkers(CPoint(215, 10), client, TRUE, low, high, a), RULER_HIT_LOW);
    EXPECT_EQ(HitTestMarginMarkers(CPoint(228, 10), client, TRUE, low, high, a), 0);
    EXPECT_EQ(HitTestMarginMarkers(CPoint(995, 3), client, TRUE, low, high, a), RULER_HIT_HIGH);
    EXPECT_EQ(HitTestMarginMarkers(CPoint(500, 10), client, TRUE, low, high, a), 0);
    // Markers closer than two sizes are both taken.
    EXPECT_EQ(HitTestMarginMarkers(CPoint(225, 10), client, TRUE, 220, 230, a), RULER_HIT_LOW | RULER_HIT_HIGH);
    const CRect vclient(0, 0, 24, 1000);
    EXPECT_EQ(HitTestMarginMarkers(CPoint(10, 222), vclient, FALSE, 220, 900, a), RULER_HIT_LOW);
}

TEST(RulerMarkers, ARedTriangleAtTheMarkerPosition)
{
    CCanvas canvas(60, 30);
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = canvas.dc()->SelectObject(&white);
    DrawMarginMarker(canvas.dc(), CRect(30, 0, 30, 24), TRUE, 8);
    canvas.dc()->SelectObject(oldBrush);
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_EQ(canvas.Pixel(30, 16), red);  // the apex
    EXPECT_EQ(canvas.Pixel(23, 24), red);  // along the base
    EXPECT_EQ(canvas.Pixel(30, 10), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Count(red) + canvas.Count(RGB(255, 255, 255)), 60 * 30);
}

TEST(RulerExtent, MarksAreInvertedAndTakenAwayByMinusOne)
{
    CCanvas canvas(200, 24);
    const CRect client(0, 0, 200, 24);
    CRulerExtentMarks marks;
    EXPECT_FALSE(marks.IsShown());
    marks.Show(canvas.dc(), CRect(40, 5, 90, 50), CPoint(10, 0), client, TRUE);
    EXPECT_EQ(marks.m_extentRect, CRect(50, 0, 100, 24));
    const COLORREF black = RGB(0, 0, 0);
    for (int x : {49, 50, 51, 99, 100, 101})
    {
        EXPECT_EQ(canvas.Pixel(x, 20), black) << x;
        EXPECT_EQ(canvas.Pixel(x, 5), RGB(255, 255, 255)) << x;  // only the lower half
    }
    EXPECT_EQ(canvas.Pixel(75, 20), RGB(255, 255, 255));
    // Moving the marks erases the old ones.
    marks.Show(canvas.dc(), CRect(60, 5, 70, 50), CPoint(10, 0), client, TRUE);
    EXPECT_EQ(canvas.Pixel(50, 20), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(70, 20), black);
    marks.Show(canvas.dc(), CRect(-1, -1, -1, -1), CPoint(10, 0), client, TRUE);
    EXPECT_FALSE(marks.IsShown());
    EXPECT_EQ(canvas.CountNotWhite(), 0);
    // Taking away marks that are not there draws nothing.
    marks.Show(canvas.dc(), CRect(-1, -1, -1, -1), CPoint(10, 0), client, TRUE);
    EXPECT_EQ(canvas.CountNotWhite(), 0);
}

TEST(RulerExtent, VerticalMarksAreHorizontalLinesInTheRightHalf)
{
    CCanvas canvas(24, 200);
    CRulerExtentMarks marks;
    marks.Show(canvas.dc(), CRect(5, 30, 50, 80), CPoint(0, 4), CRect(0, 0, 24, 200), FALSE);
    EXPECT_EQ(marks.m_extentRect, CRect(0, 34, 24, 84));
    EXPECT_EQ(canvas.Pixel(20, 34), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(20, 85), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(5, 34), RGB(255, 255, 255));
}

class RulerPaintTest : public EditorTest {
};

TEST_F(RulerPaintTest, PaintsTicksLabelsZoomAndMarkersOnlyWithAPageAndAnOrigin)
{
    CSignProject page;
    page.SetBounds(CDoubleRect(0, 0, 8.5, 11.0));
    page.SetMargins(CDoubleRect(1, 1, 1, 1));
    const CRect client(0, 0, 1300, 30);
    {
        CCanvas canvas(1300, 30);
        PaintRuler(canvas.dc(), client, TRUE, nullptr, CPoint(100, 50), 0, 1.0, 10, SCALE_120);
        PaintRuler(canvas.dc(), client, TRUE, &page, CPoint(0, 0), 0, 1.0, 10, SCALE_120);
        EXPECT_EQ(canvas.CountNotWhite(), 0);
    }
    CCanvas canvas(1300, 30);
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = canvas.dc()->SelectObject(&white);
    PaintRuler(canvas.dc(), client, TRUE, &page, CPoint(100, 50), 0, 1.0, 10, SCALE_120);
    canvas.dc()->SelectObject(oldBrush);
    const COLORREF black = RGB(0, 0, 0);
    // The eighth-inch tick at 115 runs 9 pixels up from the bottom edge (30, left out, to 21).
    EXPECT_EQ(canvas.Pixel(115, 29), black);
    EXPECT_EQ(canvas.Pixel(115, 22), black);
    EXPECT_EQ(canvas.Pixel(115, 21), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(116, 29), RGB(255, 255, 255));
    // Labels: some text near the top at the inch ticks and the zoom label at the left.
    auto inkIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += canvas.Pixel(x, y) != RGB(255, 255, 255);
        return n;
    };
    EXPECT_GT(inkIn(336, 350, 0, 14), 0);  // "2" at 340 - 2
    EXPECT_GT(inkIn(5, 40, 2, 14), 0);     // "100%"
    // Red margin markers at 100 + 120 and 100 + 900, apex a = 10 above the bottom.
    EXPECT_EQ(canvas.Pixel(220, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(1000, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(221, 21), RGB(255, 0, 0));
}

} // namespace
