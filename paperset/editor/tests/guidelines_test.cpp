// Guidelines: storage in 1/10000 inch, hit testing with its tolerances, drawing, dragging,
// adding at the margins and removing.
#include "editor_test_support.h"

#include "paperset/editor/editor_profile.h"
#include "paperset/editor/guidelines.h"

#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"

using namespace editor_test;

namespace
{

const CViewScale SCALE_120(1.0, 120);

TEST(GuidelineSet, PositionsAreStoredAsTruncatedTenThousandthsOfAnInch)
{
    CGuidelineSet guides;
    EXPECT_EQ(guides.m_shown, 1u);
    EXPECT_EQ(guides.m_dragPos, -1);
    EXPECT_EQ(guides.m_menuIndex, -1);
    EXPECT_EQ(guides.m_horz.GetSize(), 10);
    struct Case {
        double inches;
        DWORD stored;
    } cases[] = {{2.5, 25000}, {0.00009, 0}, {1.23456, 12345}, {11.0, 110000}};
    for (const Case& c : cases)
        ASSERT_TRUE(guides.Add(c.inches, TRUE));
    ASSERT_EQ(guides.GetCount(TRUE), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(guides.GetValue(TRUE, i), cases[i].stored) << cases[i].inches;
    EXPECT_EQ(guides.GetCount(FALSE), 0);
    // Unsigned storage: a negative position is refused.
    EXPECT_FALSE(guides.Add(-0.5, FALSE));
    EXPECT_EQ(guides.GetCount(FALSE), 0);
}

TEST(GuidelineSet, ArraysGrowPastTheirFirstTenElements)
{
    CGuidelineSet guides;
    for (int i = 0; i < 25; ++i)
        guides.Add(i * 0.5, FALSE);
    ASSERT_EQ(guides.GetCount(FALSE), 25);
    EXPECT_EQ(guides.GetValue(FALSE, 24), 120000u);
}

TEST(GuidelineSet, RemoveClosesTheGapAndIgnoresIndexesOutsideTheCount)
{
    CGuidelineSet guides;
    for (double v : {1.0, 2.0, 3.0})
        guides.Add(v, TRUE);
    guides.Remove(TRUE, 0);
    ASSERT_EQ(guides.GetCount(TRUE), 2);
    EXPECT_EQ(guides.GetValue(TRUE, 0), 20000u);
    EXPECT_EQ(guides.GetValue(TRUE, 1), 30000u);
    guides.Remove(TRUE, 2);
    guides.Remove(TRUE, -1);
    guides.Remove(FALSE, 0);
    EXPECT_EQ(guides.GetCount(TRUE), 2);
    guides.RemoveAll();
    EXPECT_FALSE(guides.HasAny());
    EXPECT_EQ(guides.m_horz.GetSize(), 10);
}

TEST(GuidelineSet, HitTestUsesTheEighthInchOrTheSnapTolerance)
{
    CGuidelineSet guides;
    guides.Add(1.0, TRUE);   // y = 120 px
    guides.Add(2.0, FALSE);  // x = 240 px
    struct Case {
        CPoint point;
        BOOL snap;
        double snapTolerance;
        int hit;
    } cases[] = {
        {CPoint(5000, 120), FALSE, 0.0, GUIDE_HIT_HORIZONTAL},
        {CPoint(5000, 134), FALSE, 0.0, GUIDE_HIT_HORIZONTAL},  // 0.1167 inch away
        {CPoint(5000, 135), FALSE, 0.0, GUIDE_HIT_NONE},        // exactly 0.125: not within
        {CPoint(5000, 106), FALSE, 0.0, GUIDE_HIT_HORIZONTAL},
        {CPoint(253, 5000), FALSE, 0.0, GUIDE_HIT_VERTICAL},
        {CPoint(5000, 130), TRUE, 0.05, GUIDE_HIT_NONE},        // 0.083 inch, tolerance 0.05
        {CPoint(5000, 125), TRUE, 0.05, GUIDE_HIT_HORIZONTAL},
        {CPoint(5000, 134), TRUE, GUIDE_SNAP_DEFAULT * 0.00001, GUIDE_HIT_HORIZONTAL},
        // Horizontal guidelines are tested first.
        {CPoint(240, 120), FALSE, 0.0, GUIDE_HIT_HORIZONTAL},
    };
    for (const Case& c : cases)
    {
        int index = -7;
        EXPECT_EQ(guides.HitTest(c.point, &index, c.snap, c.snapTolerance, SCALE_120), c.hit)
            << c.point.x << "," << c.point.y;
        if (c.hit != GUIDE_HIT_NONE)
        {
            EXPECT_EQ(index, 0);
        }
    }
}

TEST(GuidelineSet, TheFirstAddedOfTwoNearGuidelinesIsHit)
{
    CGuidelineSet guides;
    guides.Add(1.05, TRUE);
    guides.Add(1.0, TRUE);
    int index = -1;
    ASSERT_EQ(guides.HitTest(CPoint(0, 124), &index, FALSE, 0.0, SCALE_120), GUIDE_HIT_HORIZONTAL);
    EXPECT_EQ(index, 0);
}

TEST(GuidelineSet, HiddenGuidelinesAreKeptButNeverHit)
{
    CGuidelineSet guides;
    guides.Add(1.0, TRUE);
    guides.m_shown = 0;
    int index = -1;
    EXPECT_EQ(guides.HitTest(CPoint(0, 120), &index, FALSE, 0.0, SCALE_120), GUIDE_HIT_NONE);
    EXPECT_EQ(guides.GetCount(TRUE), 1);
    CCanvas canvas(50, 200);
    guides.Draw(canvas.dc(), CRect(0, 0, 50, 200), CDoublePoint(0, 0), CPoint(0, 0), SCALE_120);
    EXPECT_EQ(canvas.CountNotWhite(), 0);
}

TEST(GuidelineSet, DragStartShowsTheGuidelinesAndNamesTheCursorOfItsKind)
{
    CGuidelineSet guides;
    guides.m_shown = 0;
    EXPECT_EQ(guides.BeginDrag(TRUE), HOVER_HORZ_GUIDE);
    EXPECT_EQ(guides.m_shown, 1u);
    EXPECT_EQ(guides.m_dragHorizontal, 1);
    // Released at 300 pixels: 2.5 inches at 100%, 1.6666 inches at 150%.
    ASSERT_TRUE(guides.AddAtPixel(300, SCALE_120));
    ASSERT_TRUE(guides.AddAtPixel(300, CViewScale(1.5, 120)));
    EXPECT_EQ(guides.GetValue(TRUE, 0), 25000u);
    EXPECT_EQ(guides.GetValue(TRUE, 1), 16666u);
    EXPECT_EQ(guides.BeginDrag(FALSE), HOVER_VERT_GUIDE);
    EXPECT_EQ(guides.m_dragHorizontal, 0);
    ASSERT_TRUE(guides.AddAtPixel(60, SCALE_120));
    EXPECT_EQ(guides.GetValue(FALSE, 0), 5000u);
    // A release is accepted only on the page.
    const CSize page(1020, 1320);
    EXPECT_TRUE(guides.IsOnPage(0, page));
    EXPECT_TRUE(guides.IsOnPage(1019, page));
    EXPECT_FALSE(guides.IsOnPage(1020, page));
    EXPECT_FALSE(guides.IsOnPage(-1, page));
    guides.BeginDrag(TRUE);
    EXPECT_TRUE(guides.IsOnPage(1300, page));
}

TEST(GuidelineSet, DrawsDottedBlueLinesAtThePageOffsetLessTheScroll)
{
    CGuidelineSet guides;
    guides.Add(0.5, TRUE);   // y = px(0.25 + 0.5) - 10 = 80
    guides.Add(1.0, FALSE);  // x = px(0.25 + 1.0) - 0 = 150
    CCanvas canvas(200, 200);
    guides.Draw(canvas.dc(), CRect(0, 0, 200, 200), CDoublePoint(0.25, 0.25), CPoint(0, 10), SCALE_120);
    const COLORREF blue = RGB(0, 0, 255);
    int row = canvas.CountInRow(80, blue);
    int column = canvas.CountInColumn(150, blue);
    // Dotted: many pixels along the line, but not all of them.
    EXPECT_GT(row, 40);
    EXPECT_LT(row, 200);
    EXPECT_GT(column, 40);
    EXPECT_LT(column, 200);
    EXPECT_EQ(canvas.Count(blue), row + column - (canvas.Pixel(150, 80) == blue ? 1 : 0));
}

TEST(GuidelineSet, FeedbackDrawsOnlyWhileADragRuns)
{
    CGuidelineSet guides;
    CCanvas canvas(100, 100);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = canvas.dc()->SelectObject(&pen);
    guides.BeginDrag(TRUE);
    guides.DrawFeedback(canvas.dc(), CRect(0, 0, 100, 100), CPoint(5, 7));
    EXPECT_EQ(canvas.CountNotWhite(), 0);
    guides.m_dragPos = 30;
    guides.DrawFeedback(canvas.dc(), CRect(0, 0, 100, 100), CPoint(5, 7));
    EXPECT_EQ(canvas.CountInRow(37, RGB(0, 0, 0)), 100);
    guides.BeginDrag(FALSE);
    guides.DrawFeedback(canvas.dc(), CRect(0, 0, 100, 100), CPoint(5, 7));
    EXPECT_EQ(canvas.CountInColumn(35, RGB(0, 0, 0)), 100);
    canvas.dc()->SelectObject(old);
}

class GuidelineCommandsTest : public EditorTest {
};

TEST_F(GuidelineCommandsTest, MarginGuidelinesOfALetterPageAndTheirUpdateRules)
{
    CSignProject page;
    CPaperStyle style;
    style.ps1 = CDoubleRect(0, 0, 8.5, 11.0);
    page.AttachPaperStyle(&style);
    page.SetMargins(CDoubleRect(1, 1, 1, 1));
    CGuidelineSet guides;
    EXPECT_TRUE(CanAddGuidelinesAtMargins());
    EXPECT_FALSE(CanRemoveAllGuidelines(guides));

    AddGuidelinesAtMargins(guides, &page);
    ASSERT_EQ(guides.GetCount(FALSE), 2);
    ASSERT_EQ(guides.GetCount(TRUE), 2);
    EXPECT_EQ(guides.GetValue(FALSE, 0), 10000u);
    EXPECT_EQ(guides.GetValue(FALSE, 1), 75000u);
    EXPECT_EQ(guides.GetValue(TRUE, 0), 10000u);
    EXPECT_EQ(guides.GetValue(TRUE, 1), 100000u);
    EXPECT_EQ(ReadProfileInt("Settings", "AddedMarginGuides", 0), 1);
    EXPECT_FALSE(CanAddGuidelinesAtMargins());
    EXPECT_TRUE(CanRemoveAllGuidelines(guides));

    // Remove Guideline leaves the setting; Remove All clears it.
    guides.m_menuIndex = 1;
    guides.m_dragHorizontal = 0;
    RemoveMenuGuideline(guides);
    EXPECT_EQ(guides.m_menuIndex, -1);
    ASSERT_EQ(guides.GetCount(FALSE), 1);
    EXPECT_EQ(guides.GetValue(FALSE, 0), 10000u);
    EXPECT_FALSE(CanAddGuidelinesAtMargins());
    RemoveMenuGuideline(guides);
    EXPECT_EQ(guides.GetCount(FALSE), 1);

    RemoveAllGuidelines(guides);
    EXPECT_FALSE(guides.HasAny());
    EXPECT_TRUE(CanAddGuidelinesAtMargins());
    EXPECT_EQ(ReadProfileInt("Settings", "AddedMarginGuides", 1), 0);
}

TEST_F(GuidelineCommandsTest, SnapToleranceComesFromGuideSnapInHundredThousandths)
{
    EXPECT_DOUBLE_EQ(GetGuideSnapTolerance(), 0.125);
    WriteProfileInt("Preference", "GuideSnap", 5000);
    EXPECT_DOUBLE_EQ(GetGuideSnapTolerance(), 0.05);
}

} // namespace
