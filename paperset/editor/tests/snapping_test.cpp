// Snapping: a coordinate or a dragged selection onto guidelines first, then the grid with its
// accumulators, and the grid step that never falls to 0 pixels.
#include "editor_test_support.h"

#include "paperset/editor/snapping.h"

#include "paperset/model/selection.h"
#include "paperset/model/shapes.h"
#include "paperset/model/tracker.h"

using namespace editor_test;

namespace
{

const CViewScale SCALE_120(1.0, 120);
// 30 pixels at 120 pixels per inch.
const CDoublePoint GRID_30(0.25, 0.25);

// Shows the trackers as the view does: showing one lays its outline out again at its rectangle.
class CTrackerShowingHost : public CSelectionHost {
public:
    CRect SnapRect(const CRect& rect, int) override { return rect; }
    int SnapCoordinate(int value, BOOL, BOOL* snapping) override
    {
        *snapping = FALSE;
        return value;
    }
    void ShowTrackers(BOOL show) override
    {
        if (!show || !m_selection)
            return;
        m_selection->ForEachSelected(
            [](CDrawable* object, void*) {
                CTracker* t = object->GetTracker();
                t->Setup(t->GetRect(), t->GetAngle(), t->m_resolution, t->m_flags, t->GetRect(), FALSE, object);
            },
            nullptr);
    }
    int MovePointer(CPoint) override { return 0; }
    CPoint GetScrollPosition() override { return CPoint(0, 0); }
    void SetModified() override {}

    CSelection* m_selection = nullptr;
};

// One selected rectangle whose tracker sits at a given pixel rectangle.
class SnapTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_selection.m_role = SELECTION_LIVE;
        m_selection.AddToSelection(&m_object);
        m_selectionHost.m_selection = &m_selection;
        SetSelectionHost(&m_selectionHost);
    }
    void TearDown() override
    {
        SetSelectionHost(nullptr);
        m_selection.DeselectAll();
        EditorTest::TearDown();
    }
    void PlaceTracker(const CRect& rect)
    {
        m_object.SetOutputRect(CDoubleRect(rect.left, rect.top, rect.right, rect.bottom));
        m_object.CreateTracker();
        m_start = m_object.GetTracker()->GetRect();
        ASSERT_EQ(m_selection.GetTrackersRect(0, 0).TopLeft(), rect.TopLeft());
    }
    // A drag by (dx, dy) as the selection's dragging code proposes it.
    void Drag(CSnapContext& snap, int dx, int dy)
    {
        CRect proposed = m_selection.GetTrackersRect(0, 0);
        proposed.OffsetRect(dx, dy);
        snap.SnapMoveSelection(m_selection, proposed, FALSE);
    }
    CPoint Moved()
    {
        CRect now = m_object.GetTracker()->GetRect();
        return CPoint(now.left - m_start.left, now.top - m_start.top);
    }

    CTrackerShowingHost m_selectionHost;
    CRectangle m_object;
    CSelection m_selection;
    CRect m_start;
    CGuidelineSet m_guides;
    CPoint m_mark{0, 0};
};

TEST_F(SnapTest, OnTheGridSmallDragsAccumulateIntoWholeSteps)
{
    PlaceTracker(CRect(60, 90, 120, 150));
    CSnapContext snap(m_guides, TRUE, GRID_30, m_mark, 0.125, SCALE_120);
    Drag(snap, 10, 0);
    Drag(snap, 10, 0);
    EXPECT_EQ(Moved(), CPoint(0, 0));
    EXPECT_EQ(m_mark, CPoint(20, 0));
    Drag(snap, 10, 0);
    EXPECT_EQ(Moved(), CPoint(30, 0));
    EXPECT_EQ(m_mark, CPoint(0, 0));
}

TEST_F(SnapTest, OnTheGridOneLongDragMovesAtMostTwoSteps)
{
    struct Case {
        CPoint drag;
        CPoint moved;
    } cases[] = {
        {CPoint(70, 0), CPoint(60, 0)},
        {CPoint(0, -70), CPoint(0, -60)},
        {CPoint(60, 30), CPoint(30, 30)},  // exactly two steps is not more than two
        {CPoint(-45, 29), CPoint(-30, 0)},
    };
    for (const Case& c : cases)
    {
        PlaceTracker(CRect(60, 90, 120, 150));
        m_mark = CPoint(0, 0);
        CSnapContext snap(m_guides, TRUE, GRID_30, m_mark, 0.125, SCALE_120);
        Drag(snap, c.drag.x, c.drag.y);
        EXPECT_EQ(Moved(), c.moved) << c.drag.x << "," << c.drag.y;
    }
}

TEST_F(SnapTest, OffTheGridADragFirstMovesOntoTheNextGridLine)
{
    struct Case {
        int drag;
        int moved;
    } cases[] = {{1, 23}, {-1, -7}, {12, 23}, {0, 0}};
    for (const Case& c : cases)
    {
        PlaceTracker(CRect(37, 60, 97, 120));  // 7 pixels right of a grid line, on it vertically
        m_mark = CPoint(5, 5);
        CSnapContext snap(m_guides, TRUE, GRID_30, m_mark, 0.125, SCALE_120);
        Drag(snap, c.drag, 4);
        // The axis already on the grid takes its delta unchanged.
        EXPECT_EQ(Moved(), CPoint(c.moved, 4)) << c.drag;
        EXPECT_EQ(m_mark, CPoint(0, 0));
    }
}

TEST_F(SnapTest, WithTheGridOffTheDragIsTakenAsItIs)
{
    PlaceTracker(CRect(37, 61, 97, 121));
    CSnapContext snap(m_guides, FALSE, GRID_30, m_mark, 0.125, SCALE_120);
    Drag(snap, 3, -2);
    EXPECT_EQ(Moved(), CPoint(3, -2));
}

TEST_F(SnapTest, AnEdgeNearAGuidelineJumpsOntoItBeforeTheGrid)
{
    m_guides.Add(1.0, FALSE);  // x = 120
    m_guides.Add(2.0, TRUE);   // y = 240
    struct Case {
        CRect tracker;
        CPoint drag;
        CPoint moved;
    } cases[] = {
        // Left edge 0.1 inch from the vertical guideline after the drag: snaps onto it.
        {CRect(100, 10, 160, 70), CPoint(8, 0), CPoint(20, 0)},
        // 0.13 inch away: no guideline; the grid then takes the move (on grid? no: off grid).
        {CRect(104, 10, 164, 70), CPoint(0, 0), CPoint(0, 0)},
        // The right edge snaps when the left does not.
        {CRect(40, 10, 110, 70), CPoint(2, 0), CPoint(10, 0)},
        // The bottom edge onto the horizontal guideline.
        {CRect(300, 170, 360, 230), CPoint(0, 3), CPoint(0, 10)},
    };
    for (const Case& c : cases)
    {
        PlaceTracker(c.tracker);
        CSnapContext snap(m_guides, FALSE, GRID_30, m_mark, GUIDE_SNAP_DEFAULT * 0.00001, SCALE_120);
        Drag(snap, c.drag.x, c.drag.y);
        EXPECT_EQ(Moved(), c.moved) << c.tracker.left;
    }
}

TEST_F(SnapTest, HiddenGuidelinesAreNotSnappedTo)
{
    m_guides.Add(1.0, FALSE);
    m_guides.m_shown = 0;
    PlaceTracker(CRect(100, 10, 160, 70));
    CSnapContext snap(m_guides, FALSE, GRID_30, m_mark, 0.125, SCALE_120);
    Drag(snap, 8, 0);
    EXPECT_EQ(Moved(), CPoint(8, 0));
}

TEST(SnapCoordinate, GuidelineThenGridTowardZeroThenUnchanged)
{
    CGuidelineSet guides;
    guides.Add(1.0, TRUE);  // y = 120
    CPoint mark(0, 0);
    CSnapContext gridOn(guides, TRUE, CDoublePoint(0.25, 0.5), mark, 0.125, SCALE_120);
    CSnapContext gridOff(guides, FALSE, CDoublePoint(0.25, 0.5), mark, 0.125, SCALE_120);
    EXPECT_EQ(gridOn.SnapCoordinate(110, TRUE), 120);    // onto the horizontal guideline
    EXPECT_EQ(gridOn.SnapCoordinate(110, FALSE), 90);    // no vertical guideline: grid of 30
    EXPECT_EQ(gridOn.SnapCoordinate(200, TRUE), 180);    // grid of 60 on y
    EXPECT_EQ(gridOn.SnapCoordinate(-37, FALSE), -30);   // truncation toward zero
    EXPECT_EQ(gridOff.SnapCoordinate(200, TRUE), 200);
    EXPECT_EQ(gridOff.SnapCoordinate(125, TRUE), 120);
}

TEST(GridStep, NeverFallsBelowOnePixel)
{
    struct Case {
        CDoublePoint grid;
        CViewScale scale;
        CSize step;
    } cases[] = {
        {CDoublePoint(0.25, 0.25), CViewScale(1.0, 120), CSize(30, 30)},
        {CDoublePoint(0.0625, 0.0625), CViewScale(1.0, 120), CSize(7, 7)},
        {CDoublePoint(0.0625, 0.0625), CViewScale(0.1, 120), CSize(1, 1)},  // 0.75 px
        {CDoublePoint(0.0, 0.25), CViewScale(1.0, 120), CSize(1, 30)},      // SnapWidth 0
        {CDoublePoint(-1.0, 0.0), CViewScale(1.0, 120), CSize(1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridStepPixels(c.grid, c.scale), c.step);
}

TEST_F(SnapTest, AZeroGridStepDividesByOnePixelInsteadOfZero)
{
    // A zero snap size (or one that truncates to 0 pixels) snaps to every pixel.
    for (CDoublePoint grid : {CDoublePoint(0, 0), CDoublePoint(0.0625, 0.0625)})
    {
        CViewScale tiny(0.05, 120);
        CSnapContext snap(m_guides, TRUE, grid, m_mark, 0.125, tiny);
        EXPECT_EQ(snap.SnapCoordinate(37, TRUE), 37);
        EXPECT_EQ(snap.SnapCoordinate(-37, FALSE), -37);
        PlaceTracker(CRect(37, 61, 97, 121));
        m_mark = CPoint(0, 0);
        Drag(snap, 1, 1);
        EXPECT_EQ(Moved(), CPoint(1, 1));
    }
}

} // namespace
