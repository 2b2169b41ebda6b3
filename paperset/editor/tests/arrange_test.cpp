// Arrange commands on a small page of model objects: align to the page and to the first
// selected object, centre, bring to front and send to back, with the undo snapshot and the
// area to redraw.
#include "editor_test_support.h"

#include "paperset/editor/arrange.h"

#include "paperset/model/group.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/model/selection.h"
#include "paperset/model/shapes.h"
#include "paperset/model/tracker.h"

using namespace editor_test;

namespace
{

class ArrangeTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        CPaperStyle style;
        style.ps1 = CDoubleRect(0, 0, 8.5, 11.0);
        m_page.AttachPaperStyle(&style);
        m_page.SetBounds(CDoubleRect(0, 0, 8.5, 11.0));
        m_page.SetScale(CDoublePoint(120, 120));
        m_host.m_page = &m_page;
        m_a = Add(CDoubleRect(1.0, 1.0, 2.0, 1.5));
        m_b = Add(CDoubleRect(3.0, 2.0, 5.0, 3.0));
        m_c = Add(CDoubleRect(4.0, 5.0, 4.5, 7.0));
        m_page.UpdateOutput();
        m_selection.m_role = SELECTION_LIVE;
        m_undo.m_role = SELECTION_SNAPSHOT;
    }
    void TearDown() override
    {
        m_selection.DeselectAll();
        m_host.m_page = nullptr;
        EditorTest::TearDown();
    }
    CDrawable* Add(const CDoubleRect& rect)
    {
        CRectangle* shape = new CRectangle();
        shape->SetBounds(rect);
        m_page.AddTail(shape);
        return shape;
    }
    void Select(std::initializer_list<CDrawable*> objects)
    {
        m_selection.DeselectAll();
        for (CDrawable* object : objects)
            m_selection.AddToSelection(object);
    }
    int IndexOf(CDrawable* object) const
    {
        for (int i = 0; i < m_page.GetChildCount(); ++i)
            if (m_page.GetChild(i) == object)
                return i;
        return -1;
    }

    CSignProject m_page;
    CSelection m_selection;
    CSelection m_undo;
    CDrawable* m_a = nullptr;
    CDrawable* m_b = nullptr;
    CDrawable* m_c = nullptr;
};

void ExpectRect(const CDoubleRect& actual, const CDoubleRect& expected)
{
    EXPECT_DOUBLE_EQ(actual.left, expected.left);
    EXPECT_DOUBLE_EQ(actual.top, expected.top);
    EXPECT_DOUBLE_EQ(actual.right, expected.right);
    EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom);
}

TEST_F(ArrangeTest, OneObjectAlignsToThePageEdges)
{
    struct Case {
        int kind;
        CDoubleRect result;
    } cases[] = {
        {ALIGN_LEFT, CDoubleRect(0, 2, 2, 3)},
        {ALIGN_TOP, CDoubleRect(3, 0, 5, 1)},
        {ALIGN_RIGHT, CDoubleRect(6.5, 2, 8.5, 3)},  // the paper edge, not the margin
        {ALIGN_BOTTOM, CDoubleRect(3, 10, 5, 11)},
    };
    for (const Case& c : cases)
    {
        m_b->SetBounds(CDoubleRect(3.0, 2.0, 5.0, 3.0));
        m_page.SetMargins(CDoubleRect(1, 1, 1, 1));
        Select({m_b});
        AlignSelectionEdge(m_selection, m_undo, &m_page, c.kind, CPoint(0, 0));
        SCOPED_TRACE(c.kind);
        ExpectRect(GetPageRectOf(m_b), c.result);
    }
}

TEST_F(ArrangeTest, SeveralObjectsAlignToTheFirstSelected)
{
    Select({m_b, m_a, m_c});
    AlignSelectionEdge(m_selection, m_undo, &m_page, ALIGN_TOP, CPoint(0, 0));
    ExpectRect(GetPageRectOf(m_b), CDoubleRect(3.0, 2.0, 5.0, 3.0));
    ExpectRect(GetPageRectOf(m_a), CDoubleRect(1.0, 2.0, 2.0, 2.5));
    ExpectRect(GetPageRectOf(m_c), CDoubleRect(4.0, 2.0, 4.5, 4.0));
    AlignSelectionEdge(m_selection, m_undo, &m_page, ALIGN_RIGHT, CPoint(0, 0));
    EXPECT_DOUBLE_EQ(GetPageRectOf(m_a).right, 5.0);
    EXPECT_DOUBLE_EQ(GetPageRectOf(m_c).right, 5.0);
}

TEST_F(ArrangeTest, CentringUsesThePageForOneObjectAndTheFirstForSeveral)
{
    Select({m_b});
    CenterSelection(m_selection, m_undo, &m_page, ALIGN_CENTER_HORZ, CPoint(0, 0));
    ExpectRect(GetPageRectOf(m_b), CDoubleRect(3.25, 2.0, 5.25, 3.0));

    Select({m_b, m_a});
    CenterSelection(m_selection, m_undo, &m_page, ALIGN_CENTER_HORZ, CPoint(0, 0));
    ExpectRect(GetPageRectOf(m_a), CDoubleRect(3.75, 1.0, 4.75, 1.5));
    CenterSelection(m_selection, m_undo, &m_page, ALIGN_CENTER_VERT, CPoint(0, 0));
    ExpectRect(GetPageRectOf(m_a), CDoubleRect(3.75, 2.25, 4.75, 2.75));
    ExpectRect(GetPageRectOf(m_b), CDoubleRect(3.25, 2.0, 5.25, 3.0));
}

TEST_F(ArrangeTest, CenterPageStacksEverySelectedObjectAtThePageCentre)
{
    Select({m_a, m_b, m_c});
    CenterSelection(m_selection, m_undo, &m_page, ALIGN_CENTER, CPoint(0, 0));
    for (CDrawable* object : {m_a, m_b, m_c})
    {
        CDoublePoint centre = GetPageRectOf(object).CenterPoint();
        EXPECT_DOUBLE_EQ(centre.x, 4.25);
        EXPECT_DOUBLE_EQ(centre.y, 5.5);
    }
}

TEST_F(ArrangeTest, AligningTakesAnUndoSnapshotThatPutsEverythingBack)
{
    Select({m_a, m_b});
    AlignSelectionEdge(m_selection, m_undo, &m_page, ALIGN_LEFT, CPoint(0, 0));
    EXPECT_STREQ(m_undo.m_label, "Align");
    EXPECT_EQ(m_undo.m_action, 2);
    EXPECT_EQ(m_undo.CountObjects(), 2);
    EXPECT_DOUBLE_EQ(GetPageRectOf(m_b).left, 1.0);
    m_undo.RestoreGeometry();
    ExpectRect(GetPageRectOf(m_b), CDoubleRect(3.0, 2.0, 5.0, 3.0));
    ExpectRect(GetPageRectOf(m_a), CDoubleRect(1.0, 1.0, 2.0, 1.5));
}

TEST_F(ArrangeTest, AnObjectAlreadyInPlaceStillTakesTheSnapshot)
{
    Select({m_a});
    AlignSelectionToValue(m_selection, m_undo, &m_page, 1.0, ALIGN_LEFT, CPoint(0, 0));
    ExpectRect(GetPageRectOf(m_a), CDoubleRect(1.0, 1.0, 2.0, 1.5));
    EXPECT_EQ(m_undo.CountObjects(), 1);
    EXPECT_STREQ(m_undo.m_label, "Align");
}

TEST_F(ArrangeTest, TrackersFollowTheAlignedObjectsAndTheRedrawCoversBothPlaces)
{
    Select({m_b});
    CRect before = m_b->GetTracker()->GetRect();
    CRect redraw = AlignSelectionEdge(m_selection, m_undo, &m_page, ALIGN_RIGHT, CPoint(0, 0));
    CRect after = m_b->GetTracker()->GetRect();
    // The tracker is the new output rectangle, rounded: further right, at the same height.
    EXPECT_EQ(after, m_b->GetOutputRect().ToRect());
    EXPECT_GT(after.left, before.left + 300);
    EXPECT_EQ(after.top, before.top);
    CRect both;
    both.UnionRect(&before, &after);
    CRect covered;
    covered.IntersectRect(&redraw, &both);
    EXPECT_EQ(covered, both);
}

TEST_F(ArrangeTest, FrontAndBackReorderWithoutAnUndo)
{
    Select({m_a});
    AlignSelectionEdge(m_selection, m_undo, &m_page, ALIGN_TOP, CPoint(0, 0));
    ASSERT_EQ(m_undo.CountObjects(), 1);
    BringSelectionToFront(m_selection, m_undo, CPoint(0, 0));
    EXPECT_EQ(IndexOf(m_a), 2);
    EXPECT_EQ(m_undo.CountObjects(), 0);
    EXPECT_EQ(m_undo.m_sources.GetCount(), 0);
    SendSelectionToBack(m_selection, m_undo, CPoint(0, 0));
    EXPECT_EQ(IndexOf(m_a), 0);
    Select({m_c, m_b});
    SendSelectionToBack(m_selection, m_undo, CPoint(0, 0));
    EXPECT_EQ(IndexOf(m_b), 0);
    EXPECT_EQ(IndexOf(m_c), 1);
    EXPECT_EQ(IndexOf(m_a), 2);
}

TEST_F(ArrangeTest, AGroupStaysWhenBroughtToFrontButGoesToTheBack)
{
    Select({m_a, m_b});
    CGroup* group = new CGroup(&m_page);  // a, b moved into a group appended to the page
    m_selection.DeselectAll();
    ASSERT_EQ(m_page.GetChildCount(), 2);
    // Put the group first, then bring it to the front: it stays where it is.
    Select({group});
    SendSelectionToBack(m_selection, m_undo, CPoint(0, 0));
    ASSERT_EQ(IndexOf(group), 0);
    BringSelectionToFront(m_selection, m_undo, CPoint(0, 0));
    EXPECT_EQ(IndexOf(group), 0);
    EXPECT_EQ(IndexOf(m_c), 1);
}

TEST_F(ArrangeTest, AnObjectAloneInItsListDoesNotMove)
{
    CSignProject lone;
    CRectangle* only = new CRectangle();
    only->SetBounds(CDoubleRect(1, 1, 2, 2));
    lone.AddTail(only);
    m_selection.DeselectAll();
    m_selection.AddToSelection(only);
    BringSelectionToFront(m_selection, m_undo, CPoint(0, 0));
    SendSelectionToBack(m_selection, m_undo, CPoint(0, 0));
    EXPECT_EQ(lone.GetChildCount(), 1);
    EXPECT_EQ(lone.GetChild(0), only);
    m_selection.DeselectAll();
}

TEST_F(ArrangeTest, CommandsAreEnabledOnlyWithASelection)
{
    EXPECT_FALSE(CanArrangeSelection(m_selection));
    Select({m_c});
    EXPECT_TRUE(CanArrangeSelection(m_selection));
}

} // namespace
