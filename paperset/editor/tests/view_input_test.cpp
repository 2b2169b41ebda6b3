// The view's mouse and keyboard on the running application, driven by posted input: picking
// and dragging objects with their undo copy, resizing by a corner, the rubber band, arrow keys
// with and without the grid, Tab navigation, guidelines dragged, picked up, drawn and their
// commands, snapping while the view is scrolled, and the cursors.
#include <gtest/gtest.h>

#include <mfc.h>

#include <initializer_list>

#include <win32_harness.h>

#include "app_fixture.h"
#include "editor_test_support.h"
#include "paperset/editor/cursors.h"
#include "paperset/editor/guidelines.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/editor/view_layout.h"
#include "paperset/model/group.h"
#include "paperset/model/project.h"
#include "paperset/model/shapes.h"
#include "paperset/model/tracker.h"
#include "paperset/resources/resource_ids.h"

using namespace w32;

namespace
{

class ViewInputTest : public editor_test::CAppFixture {
protected:
    void SetUp() override
    {
        editor_test::CAppFixture::SetUp();
        HarnessUseVirtualClock(true);
        ASSERT_TRUE(Start());
        m_view = View();
        ASSERT_NE(m_view, nullptr);
        LayOut(900, 700);
        ASSERT_NE(m_view, nullptr);
        m_page = m_view->GetCurrentProjectPage();
        ASSERT_NE(m_page, nullptr);
        // A page of the test's own boxes.
        m_view->ClearSelection();
        m_view->m_mode = CPapersetView::MODE_IDLE;
        m_page->DeleteAll();
        m_view->m_snapOn = FALSE;
        m_view->SetFocus();
        HarnessPumpUntilIdle();
    }

    void TearDown() override
    {
        HarnessUseVirtualClock(false);
        editor_test::CAppFixture::TearDown();
    }

    // The view's client area at `width` x `height` at 100%: the frame is sized until the scroll
    // bars, which come and go with the size, leave the client area as asked.
    void LayOut(int width, int height)
    {
        CMainFrame* frame = Frame();
        ASSERT_NE(frame, nullptr);
        frame->ShowWindow(SW_RESTORE);
        CRect window(0, 0, 1200, 1000);
        for (int i = 0; i < 4; ++i)
        {
            frame->MoveWindow(window);
            HarnessPumpUntilIdle();
            CRect client;
            m_view->GetClientRect(&client);
            if (client.Size() == CSize(width, height))
                break;
            window.right += width - client.Width();
            window.bottom += height - client.Height();
        }
        m_view->UseScreenResolution();
        m_view->ApplyReduction(1.0);
        m_view->RedrawRect(FALSE, CRect(0, 0, 0, 0));
        HarnessPumpUntilIdle();
    }

    // A box whose output rectangle is the given page pixels.
    CDrawable* AddBox(const CRect& pixels)
    {
        CRectangle* box = new CRectangle();
        box->SetBounds(CDoubleRect(1, 1, 2, 2));
        m_page->AddTail(box);
        m_page->UpdateOutput();
        box->SetOutputRect(CDoubleRect(pixels.left, pixels.top, pixels.right, pixels.bottom));
        box->UpdateBoundsFromOutput();
        m_page->UpdateOutput();
        EXPECT_EQ(box->GetPixelRect(), pixels);
        m_view->RedrawRect(FALSE, CRect(0, 0, 0, 0));
        HarnessPumpUntilIdle();
        return box;
    }

    // A page point as a screen point.
    CPoint Screen(CPoint page)
    {
        CPoint client = page + m_view->GetPageOriginPixels() - m_view->GetScrollPosition();
        m_view->ClientToScreen(&client);
        return client;
    }
    void Move(CPoint page)
    {
        CPoint s = Screen(page);
        HarnessMouseMove(s.x, s.y);
        HarnessPumpUntilIdle();
    }
    void Down(CPoint page)
    {
        // Far enough from the last press not to make a double click.
        HarnessAdvanceClock(1000);
        CPoint s = Screen(page);
        HarnessMouseDown(s.x, s.y);
        HarnessPumpUntilIdle();
    }
    void Up(CPoint page)
    {
        CPoint s = Screen(page);
        HarnessMouseUp(s.x, s.y);
        HarnessPumpUntilIdle();
    }
    void Click(CPoint page)
    {
        Move(page);
        Down(page);
        Up(page);
    }
    void Key(UINT vk)
    {
        HarnessKeyPress(vk);
        HarnessPumpUntilIdle();
    }

    static CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    BOOL IsSelected(CDrawable* object) { return m_view->m_selection.HasChild(object); }

    CPapersetView* m_view = nullptr;
    CProject* m_page = nullptr;
};

TEST_F(ViewInputTest, AClickSelectsWithoutAnUndoCopy)
{
    CDrawable* box = AddBox(CRect(120, 120, 240, 200));
    Click(CPoint(180, 160));
    EXPECT_TRUE(IsSelected(box));
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_SELECT);
    EXPECT_EQ(m_view->m_undoCopy.m_action, -1);
    EXPECT_EQ(box->GetPixelRect(), CRect(120, 120, 240, 200));
}

TEST_F(ViewInputTest, ADragMovesTheObjectAndTheUndoCopyRestoresIt)
{
    CDrawable* box = AddBox(CRect(120, 120, 240, 200));
    CDoubleRect before = box->GetBounds();
    Move(CPoint(180, 160));
    Down(CPoint(180, 160));
    // The first motion turns the press into a move and takes the undo copy; the trackers follow
    // from there.
    Move(CPoint(182, 160));
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_MOVE);
    EXPECT_EQ(m_view->m_undoCopy.m_action, 2);
    EXPECT_EQ(std::string(m_view->m_undoCopy.m_label), "Move");
    EXPECT_EQ(box->GetPixelRect(), CRect(120, 120, 240, 200)) << "only the trackers move while dragging";
    Move(CPoint(200, 170));
    Move(CPoint(212, 180));
    EXPECT_EQ(m_view->m_selection.GetTrackersRect(0, 0).TopLeft(), CPoint(150, 140));
    Up(CPoint(212, 180));
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_SELECT);
    EXPECT_EQ(box->GetPixelRect(), CRect(150, 140, 270, 220));
    EXPECT_TRUE(m_view->IsModified());

    // The undo copy holds the box as it was, with the box as its source.
    ASSERT_EQ(m_view->m_undoCopy.m_sources.GetCount(), 1);
    EXPECT_EQ(m_view->m_undoCopy.m_sources.GetHead(), box);
    m_view->m_undoCopy.RestoreGeometry();
    m_page->UpdateOutput();
    EXPECT_EQ(box->GetBounds().left, before.left);
    EXPECT_EQ(box->GetBounds().top, before.top);
    EXPECT_EQ(box->GetPixelRect(), CRect(120, 120, 240, 200));
}

TEST_F(ViewInputTest, ACornerFollowsOnlyTheHorizontalMotion)
{
    struct Case {
        CPoint handle;
        int code;
        CPoint to;
        CRect expected;
    };
    const Case cases[] = {
        // Bottom-right 20 right, whatever the vertical motion: width and height grow by 20.
        {CPoint(240, 200), 5, CPoint(260, 250), CRect(120, 120, 260, 220)},
        // Top-left 10 left: the left edge 10 left and the top edge 10 up.
        {CPoint(120, 120), 1, CPoint(110, 160), CRect(110, 110, 240, 200)},
        // Right edge: only the right edge.
        {CPoint(240, 160), 4, CPoint(275, 190), CRect(120, 120, 275, 200)},
    };
    for (const Case& c : cases)
    {
        m_view->ClearSelection();
        m_view->m_mode = CPapersetView::MODE_IDLE;
        m_page->DeleteAll();
        CDrawable* box = AddBox(CRect(120, 120, 240, 200));
        Click(CPoint(180, 160));
        ASSERT_TRUE(IsSelected(box));
        Move(c.handle);
        EXPECT_EQ(m_view->m_hoverCode, c.code);
        Down(c.handle);
        EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_RESIZE);
        EXPECT_EQ(std::string(m_view->m_undoCopy.m_label), "Resize");
        Move(c.to);
        Up(c.to);
        EXPECT_EQ(box->GetPixelRect(), c.expected) << c.code;
    }
}

TEST_F(ViewInputTest, TwoSelectedObjectsHaveNoResizeHandlesButEitherBodyMoves)
{
    CDrawable* a = AddBox(CRect(120, 120, 240, 200));
    CDrawable* b = AddBox(CRect(360, 120, 480, 200));
    Click(CPoint(180, 160));
    HarnessAdvanceClock(1000);
    CPoint s = Screen(CPoint(420, 160));
    HarnessKeyDown(VK_SHIFT);
    HarnessMouseMove(s.x, s.y);
    HarnessPumpUntilIdle();
    HarnessMouseDown(s.x, s.y);
    HarnessMouseUp(s.x, s.y);
    HarnessKeyUp(VK_SHIFT);
    HarnessPumpUntilIdle();
    ASSERT_TRUE(IsSelected(a));
    ASSERT_TRUE(IsSelected(b));
    Move(CPoint(240, 200));
    EXPECT_EQ(m_view->m_hoverCode, 0) << "no resize handle with two objects";
    Move(CPoint(420, 160));
    EXPECT_EQ(m_view->m_hoverCode, HANDLE_MOVE);
    Down(CPoint(420, 160));
    Move(CPoint(430, 165));
    Up(CPoint(430, 165));
    EXPECT_EQ(a->GetPixelRect(), CRect(130, 125, 250, 205));
    EXPECT_EQ(b->GetPixelRect(), CRect(370, 125, 490, 205));
}

TEST_F(ViewInputTest, TheRubberBandSelectsWholeTopLevelObjectsOnly)
{
    CDrawable* inside = AddBox(CRect(120, 120, 240, 200));
    CDrawable* partly = AddBox(CRect(300, 120, 420, 200));
    Click(CPoint(180, 160));
    ASSERT_TRUE(IsSelected(inside));
    // A press on empty page deselects everything and starts the band.
    Move(CPoint(100, 100));
    Down(CPoint(100, 100));
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_BAND);
    EXPECT_EQ(m_view->m_selection.CountObjects(), 0);
    Move(CPoint(200, 150));
    Move(CPoint(350, 260));
    Up(CPoint(350, 260));
    EXPECT_TRUE(IsSelected(inside));
    EXPECT_FALSE(IsSelected(partly));
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_SELECT);

    // A band around nothing leaves nothing selected.
    Move(CPoint(600, 500));
    Down(CPoint(600, 500));
    Move(CPoint(700, 560));
    Up(CPoint(700, 560));
    EXPECT_EQ(m_view->m_selection.CountObjects(), 0);
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_IDLE);
}

TEST_F(ViewInputTest, TheBandTakesAGroupWholeAndNeverWhatItHolds)
{
    CDrawable* a = AddBox(CRect(120, 120, 180, 160));
    CDrawable* b = AddBox(CRect(200, 120, 260, 160));
    m_view->SelectObject(a, 0);
    m_view->SelectObject(b, MK_SHIFT);
    m_view->GroupSelection();
    CDrawable* group = m_view->m_selection.GetFirstChild();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->IsKindOf(RUNTIME_CLASS(CGroup)));
    m_view->ClearSelection();
    m_view->m_mode = CPapersetView::MODE_IDLE;
    m_page->UpdateOutput();
    // Around one member only: nothing.
    Move(CPoint(110, 110));
    Down(CPoint(110, 110));
    Move(CPoint(190, 170));
    Up(CPoint(190, 170));
    EXPECT_EQ(m_view->m_selection.CountObjects(), 0);
    // Around the whole group: the group alone.
    Down(CPoint(110, 110));
    Move(CPoint(280, 180));
    Up(CPoint(280, 180));
    EXPECT_EQ(m_view->m_selection.CountObjects(), 1);
    EXPECT_TRUE(IsSelected(group));
}

TEST_F(ViewInputTest, ArrowKeysMoveByOnePixelOrTheGridStepOnRelease)
{
    CDrawable* box = AddBox(CRect(121, 121, 241, 201));
    Click(CPoint(180, 160));
    ASSERT_TRUE(IsSelected(box));
    Key(VK_RIGHT);
    EXPECT_EQ(box->GetPixelRect(), CRect(122, 121, 242, 201));
    EXPECT_EQ(m_view->m_undoCopy.m_action, 2);
    EXPECT_EQ(std::string(m_view->m_undoCopy.m_label), "Move");
    Key(VK_UP);
    EXPECT_EQ(box->GetPixelRect(), CRect(122, 120, 242, 200));

    // Snapping to a grid of 1/16 inch: 7 pixels at 100% on 120 per inch (7.5 truncated). Off
    // the grid the first press goes onto it, then every press moves a whole step.
    m_view->m_snapOn = TRUE;
    m_view->m_snapSize = CDoublePoint(0.0625, 0.0625);
    Key(VK_RIGHT);
    EXPECT_EQ(box->GetPixelRect().left, 126);
    Key(VK_DOWN);
    EXPECT_EQ(box->GetPixelRect().top, 126);
    Key(VK_RIGHT);
    EXPECT_EQ(box->GetPixelRect().left, 133);
    Key(VK_DOWN);
    EXPECT_EQ(box->GetPixelRect().top, 133);
    Key(VK_LEFT);
    EXPECT_EQ(box->GetPixelRect(), CRect(126, 133, 246, 213));
}

TEST_F(ViewInputTest, AZeroGridStillMovesByWholePixels)
{
    // A grid size of 0 in the profile truncates to no step at all; the step is kept at 1.
    CDrawable* box = AddBox(CRect(120, 120, 240, 200));
    m_view->m_snapOn = TRUE;
    m_view->m_snapSize = CDoublePoint(0.0, 0.0);
    Move(CPoint(180, 160));
    Down(CPoint(180, 160));
    Move(CPoint(181, 160));
    for (int x = 182; x <= 184; ++x)
        Move(CPoint(x, 161));
    Up(CPoint(184, 161));
    EXPECT_EQ(box->GetPixelRect(), CRect(123, 121, 243, 201));
    Key(VK_RIGHT);
    EXPECT_EQ(box->GetPixelRect().left, 124);
    // And resizing an edge on that grid.
    Move(CPoint(244, 161));
    ASSERT_EQ(m_view->m_hoverCode, 4);
    Down(CPoint(244, 161));
    Move(CPoint(280, 161));
    Up(CPoint(280, 161));
    EXPECT_EQ(box->GetPixelRect().right, 280);
}

TEST_F(ViewInputTest, ResizingOnTheGridLandsOnGridLines)
{
    CDrawable* box = AddBox(CRect(120, 120, 240, 200));
    m_view->m_snapOn = TRUE;
    m_view->m_snapSize = CDoublePoint(0.25, 0.25); // 30 pixels
    Click(CPoint(180, 160));
    Move(CPoint(240, 160));
    ASSERT_EQ(m_view->m_hoverCode, 4);
    Down(CPoint(240, 160));
    Move(CPoint(275, 160));
    Up(CPoint(275, 160));
    EXPECT_EQ(box->GetPixelRect().right, 270);

    // Without the grid an edge near a vertical guideline (3 inches, 360 pixels) goes onto it.
    m_view->m_snapOn = FALSE;
    m_view->m_guides.Add(3.0, FALSE);
    Move(CPoint(270, 160));
    ASSERT_EQ(m_view->m_hoverCode, 4);
    Down(CPoint(270, 160));
    Move(CPoint(350, 160));
    Up(CPoint(350, 160));
    EXPECT_EQ(box->GetPixelRect().right, 360);
}

TEST_F(ViewInputTest, TabWalksThePageAndWraps)
{
    CDrawable* a = AddBox(CRect(120, 120, 180, 160));
    CDrawable* b = AddBox(CRect(240, 120, 300, 160));
    CDrawable* c = AddBox(CRect(360, 120, 420, 160));
    struct Step {
        BOOL backward;
        CDrawable* expected;
    };
    const Step steps[] = {{FALSE, a}, {FALSE, b}, {FALSE, c}, {FALSE, a}, {TRUE, c}, {TRUE, b}};
    for (const Step& step : steps)
    {
        if (step.backward)
            HarnessKeyChord({VK_SHIFT}, VK_TAB);
        else
            HarnessKeyPress(VK_TAB);
        HarnessPumpUntilIdle();
        EXPECT_EQ(m_view->m_selection.CountObjects(), 1);
        EXPECT_TRUE(IsSelected(step.expected));
        EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_SELECT);
    }
}

TEST_F(ViewInputTest, EscapeDeselects)
{
    CDrawable* box = AddBox(CRect(120, 120, 240, 200));
    Click(CPoint(180, 160));
    ASSERT_TRUE(IsSelected(box));
    Key(VK_ESCAPE);
    EXPECT_EQ(m_view->m_selection.CountObjects(), 0);
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_IDLE);
}

TEST_F(ViewInputTest, AGuidelineIsDraggedOutPickedUpAndMoved)
{
    // A drag from a ruler starts the view's guide mode.
    m_view->BeginGuidelineDrag(TRUE);
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_GUIDE);
    EXPECT_EQ(m_view->m_hoverCode, HOVER_HORZ_GUIDE);
    Move(CPoint(400, 200));
    Move(CPoint(400, 240));
    EXPECT_EQ(m_view->m_guides.m_dragPos, 240);
    Up(CPoint(400, 240));
    ASSERT_EQ(m_view->m_guides.GetCount(TRUE), 1);
    EXPECT_EQ(m_view->m_guides.GetValue(TRUE, 0), 20000u);
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_IDLE);
    EXPECT_EQ(m_view->m_guides.m_dragPos, -1);

    // Hovering over it shows the guideline code; a press picks it up and it moves.
    Move(CPoint(500, 245));
    EXPECT_EQ(m_view->m_hoverCode, HOVER_HORZ_GUIDE);
    Down(CPoint(500, 245));
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_GUIDE);
    EXPECT_EQ(m_view->m_guides.GetCount(TRUE), 0);
    Move(CPoint(500, 300));
    Move(CPoint(500, 360));
    Up(CPoint(500, 360));
    ASSERT_EQ(m_view->m_guides.GetCount(TRUE), 1);
    EXPECT_EQ(m_view->m_guides.GetValue(TRUE, 0), 30000u);

    // A click on it without motion keeps it where it was taken.
    Move(CPoint(500, 360));
    Down(CPoint(500, 360));
    Up(CPoint(500, 360));
    ASSERT_EQ(m_view->m_guides.GetCount(TRUE), 1);
    EXPECT_EQ(m_view->m_guides.GetValue(TRUE, 0), 30000u);

    // A vertical one released off the page is dropped.
    m_view->BeginGuidelineDrag(FALSE);
    Move(CPoint(-20, 300));
    Up(CPoint(-20, 300));
    EXPECT_EQ(m_view->m_guides.GetCount(FALSE), 0);
    EXPECT_EQ(m_view->m_guides.GetCount(TRUE), 1);
}

TEST_F(ViewInputTest, TheViewDrawsItsGuidelinesOverThePage)
{
    m_view->m_guides.Add(2.0, TRUE);
    m_view->m_guides.Add(3.0, FALSE);
    editor_test::CCanvas canvas(1122, 1452);
    m_view->DrawScreen(canvas.dc());
    CPoint origin = m_view->GetPageOriginPixels();
    EXPECT_GT(canvas.CountInRow(origin.y + 240, RGB(0, 0, 255)), 300);
    EXPECT_GT(canvas.CountInColumn(origin.x + 360, RGB(0, 0, 255)), 300);
    EXPECT_EQ(canvas.CountInRow(origin.y + 250, RGB(0, 0, 255)), 0);

    m_view->m_guides.m_shown = 0;
    editor_test::CCanvas hidden(1122, 1452);
    m_view->DrawScreen(hidden.dc());
    EXPECT_EQ(hidden.CountInRow(origin.y + 240, RGB(0, 0, 255)), 0);
}

class CEnableRecord : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_enabled = on;
        m_bEnableChanged = TRUE;
    }
    BOOL m_enabled = -1;
};

TEST_F(ViewInputTest, GuidelineCommandsAddAtMarginsRemoveAllAndGreyAsTheyShould)
{
    auto enabled = [&](UINT id)
    {
        CEnableRecord ui;
        ui.m_nID = id;
        ui.DoUpdate(Frame(), TRUE);
        return ui.m_enabled;
    };
    EXPECT_TRUE(enabled(ID_ADD_GUIDELINES_AT_MARGINS));
    EXPECT_FALSE(enabled(ID_REMOVE_ALL_GUIDELINES));

    Command(ID_ADD_GUIDELINES_AT_MARGINS);
    CDoubleRect p = m_page->GetPageRect();
    CDoubleRect m = m_page->GetMargins();
    ASSERT_EQ(m_view->m_guides.GetCount(FALSE), 2);
    ASSERT_EQ(m_view->m_guides.GetCount(TRUE), 2);
    EXPECT_NEAR(m_view->m_guides.GetInches(FALSE, 0), p.left + m.left, 0.0001);
    EXPECT_NEAR(m_view->m_guides.GetInches(FALSE, 1), p.right - m.right, 0.0001);
    EXPECT_NEAR(m_view->m_guides.GetInches(TRUE, 0), p.top + m.top, 0.0001);
    EXPECT_NEAR(m_view->m_guides.GetInches(TRUE, 1), p.bottom - m.bottom, 0.0001);
    EXPECT_FALSE(enabled(ID_ADD_GUIDELINES_AT_MARGINS));
    EXPECT_TRUE(enabled(ID_REMOVE_ALL_GUIDELINES));

    // Remove Guideline takes the one the context menu found and leaves the margins mark.
    m_view->m_guides.m_menuIndex = 0;
    m_view->m_guides.m_dragHorizontal = 1;
    Command(ID_REMOVE_GUIDELINE);
    EXPECT_EQ(m_view->m_guides.GetCount(TRUE), 1);
    EXPECT_EQ(m_view->m_guides.m_menuIndex, -1);
    EXPECT_FALSE(enabled(ID_ADD_GUIDELINES_AT_MARGINS));

    Command(ID_REMOVE_ALL_GUIDELINES);
    EXPECT_FALSE(m_view->m_guides.HasAny());
    EXPECT_TRUE(enabled(ID_ADD_GUIDELINES_AT_MARGINS));
    EXPECT_FALSE(enabled(ID_REMOVE_ALL_GUIDELINES));
}

TEST_F(ViewInputTest, AScrolledDragSnapsOntoAGuidelineAndHitsTheHandles)
{
    m_view->ScrollToPosition(CPoint(100, 60));
    HarnessPumpUntilIdle();
    ASSERT_EQ(m_view->GetScrollPosition(), CPoint(100, 60));
    // A vertical guideline at 3 inches: 360 page pixels.
    m_view->m_guides.Add(3.0, FALSE);
    CDrawable* box = AddBox(CRect(240, 240, 300, 300));
    Click(CPoint(270, 270));
    ASSERT_TRUE(IsSelected(box));
    // The handles answer at their page points whatever the scroll.
    Move(CPoint(300, 300));
    EXPECT_EQ(m_view->m_hoverCode, 5);
    Move(CPoint(270, 270));
    EXPECT_EQ(m_view->m_hoverCode, HANDLE_MOVE);
    Down(CPoint(270, 270));
    Move(CPoint(271, 270));
    // The right edge comes within the snap tolerance (15 pixels) of the guideline.
    Move(CPoint(321, 270));
    Up(CPoint(321, 270));
    EXPECT_EQ(box->GetPixelRect().right, 360);
    EXPECT_EQ(box->GetPixelRect().top, 240);
}

TEST_F(ViewInputTest, TheCursorFollowsTheHoverCodeAndTheMode)
{
    CDrawable* box = AddBox(CRect(120, 120, 240, 200));
    Click(CPoint(180, 160));
    ASSERT_TRUE(IsSelected(box));
    struct Case {
        CPoint at;
        LPCSTR system;
        UINT program;
    };
    const Case cases[] = {
        {CPoint(240, 200), IDC_SIZENWSE, 0},
        {CPoint(180, 120), IDC_SIZENS, 0},
        {CPoint(240, 120), IDC_SIZENESW, 0},
        {CPoint(120, 160), IDC_SIZEWE, 0},
        {CPoint(180, 160), IDC_ARROW, 0},
    };
    for (const Case& c : cases)
    {
        // The cursor is asked for before the move is taken: the second message shows it.
        Move(c.at);
        Move(c.at);
        EXPECT_EQ(::GetCursor(), LoadCursorById((UINT)(ULONG_PTR)c.system)) << c.at.x << "," << c.at.y;
    }
    // The rotation handle, a quarter inch right of the box.
    Move(CPoint(270, 160));
    Move(CPoint(270, 160));
    EXPECT_EQ(m_view->m_hoverCode, HANDLE_ROTATE);
    EXPECT_EQ(::GetCursor(), LoadCursorById(IDC_ROTATE));
    m_view->m_mode = CPapersetView::MODE_INSERT_ARMED;
    Move(CPoint(600, 600));
    EXPECT_EQ(::GetCursor(), LoadCursorById(IDC_PLACING));
}

TEST_F(ViewInputTest, TheRotationHandleTurnsTheObject)
{
    CDrawable* box = AddBox(CRect(120, 120, 240, 200));
    Click(CPoint(180, 160));
    Move(CPoint(270, 160));
    ASSERT_EQ(m_view->m_hoverCode, HANDLE_ROTATE);
    Down(CPoint(270, 160));
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_ROTATE);
    EXPECT_EQ(std::string(m_view->m_undoCopy.m_label), "Rotate");
    // Straight above the centre: 90 degrees.
    Move(CPoint(180, 60));
    Up(CPoint(180, 60));
    EXPECT_DOUBLE_EQ(box->GetAngle(), 90.0);
}

TEST_F(ViewInputTest, AMoveOutsideTheWindowScrollsAndLeavesTheTrackers)
{
    CDrawable* box = AddBox(CRect(120, 120, 240, 200));
    m_view->m_zoomLevel = ZOOM_100;
    Move(CPoint(180, 160));
    Down(CPoint(180, 160));
    Move(CPoint(181, 160));
    CRect trackers = m_view->m_selection.GetTrackersRect(0, 0);
    ASSERT_EQ(m_view->GetScrollPosition(), CPoint(0, 0));
    // Below and right of the client area (the button is held: the view has the mouse).
    CRect client;
    m_view->GetClientRect(&client);
    CPoint outside(client.right + 40, client.bottom + 40);
    m_view->ClientToScreen(&outside);
    HarnessMouseMove(outside.x, outside.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(15, 15));
    EXPECT_EQ(m_view->m_selection.GetTrackersRect(0, 0), trackers);
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_MOVE);
    // At fit to window nothing scrolls.
    m_view->m_zoomLevel = ZOOM_FIT;
    HarnessMouseMove(outside.x + 1, outside.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(15, 15));
    HarnessMouseUp(outside.x + 1, outside.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_SELECT);
    (void)box;
}

TEST_F(ViewInputTest, ADoubleClickSelectsAGroupAloneAndHandsAShapeToItsEditing)
{
    CDrawable* a = AddBox(CRect(120, 120, 180, 160));
    CDrawable* b = AddBox(CRect(200, 120, 260, 160));
    CDrawable* lone = AddBox(CRect(400, 120, 460, 160));
    m_view->SelectObject(a, 0);
    m_view->SelectObject(b, MK_SHIFT);
    m_view->GroupSelection();
    CDrawable* group = m_view->m_selection.GetFirstChild();
    ASSERT_TRUE(group && group->IsKindOf(RUNTIME_CLASS(CGroup)));
    m_view->ClearSelection();
    m_view->m_mode = CPapersetView::MODE_IDLE;
    m_page->UpdateOutput();
    Click(CPoint(430, 140));
    ASSERT_TRUE(IsSelected(lone));

    HarnessAdvanceClock(1000);
    CPoint s = Screen(CPoint(150, 140));
    HarnessMouseMove(s.x, s.y);
    HarnessDoubleClick(s.x, s.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_view->m_selection.CountObjects(), 1);
    EXPECT_TRUE(IsSelected(group));

    // A shape's double click goes to its properties: the click selects nothing itself.
    HarnessAdvanceClock(1000);
    s = Screen(CPoint(430, 140));
    HarnessMouseMove(s.x, s.y);
    HarnessDoubleClick(s.x, s.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_view->m_selection.CountObjects(), 0);
}

TEST_F(ViewInputTest, TheBandLeavesNoTraceOnTheScreen)
{
    AddBox(CRect(120, 120, 240, 200));
    CPoint corner = Screen(CPoint(300, 300));
    COLORREF before = HarnessScreenPixel(corner.x, corner.y + 20);
    Move(CPoint(300, 300));
    Down(CPoint(300, 300));
    Move(CPoint(400, 400));
    EXPECT_NE(HarnessScreenPixel(corner.x, corner.y + 20), before) << "the band is drawn";
    Up(CPoint(400, 400));
    EXPECT_EQ(HarnessScreenPixel(corner.x, corner.y + 20), before);
}

TEST_F(ViewInputTest, ADraggedObjectLeavesNoHandlesBehindOnceDeselected)
{
    CRectangle* box = new CRectangle();
    box->SetBounds(CDoubleRect(1, 1, 2, 1.6));
    m_page->AddTail(box);
    m_page->UpdateOutput();
    m_view->RedrawAll();
    HarnessPumpUntilIdle();
    CRect at = box->GetPixelRect();
    CPoint grab((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    // The handles, the rotation handle included, reach well past the areas redrawn.
    CPoint from = Screen(CPoint(at.left - 40, at.top - 40));
    CPoint to = Screen(CPoint(at.right + 260, at.bottom + 120));
    auto screen = [&]
    {
        std::vector<COLORREF> pixels;
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x)
                pixels.push_back(HarnessScreenPixel(x, y));
        return pixels;
    };
    Click(grab);
    ASSERT_EQ(m_view->m_selection.CountObjects(), 1);
    Move(grab);
    Down(grab);
    for (int step = 1; step <= 5; ++step)
        Move(grab + CPoint(step * 20, step * 12));
    Up(grab + CPoint(100, 60));
    ASSERT_NE(box->GetPixelRect(), at) << "the box moved";
    std::vector<COLORREF> selected = screen();
    m_view->ClearSelection();
    HarnessPumpUntilIdle();
    std::vector<COLORREF> left = screen();
    EXPECT_NE(selected, left) << "the moved box showed its handles";
    m_view->RedrawAll();
    HarnessPumpUntilIdle();
    EXPECT_EQ(left, screen()) << "the window shows exactly the page";
}

TEST_F(ViewInputTest, WithoutAProjectTheMouseDoesNothing)
{
    CDrawable* box = AddBox(CRect(120, 120, 240, 200));
    (void)box;
    m_view->ReplaceProject(nullptr);
    Move(CPoint(180, 160));
    Down(CPoint(180, 160));
    Up(CPoint(180, 160));
    EXPECT_EQ(m_view->m_mode, CPapersetView::MODE_IDLE);
    EXPECT_EQ(m_view->m_selection.CountObjects(), 0);
}

} // namespace
