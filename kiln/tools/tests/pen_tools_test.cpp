// The pen tools' presses on a scripted window: the paths and anchors they leave, and a screen
// that keeps every inverting drawing so that what shows after a press can be compared with the
// collection drawn afresh.
#include <gtest/gtest.h>

#include "kiln/document/path_collection.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/tools/pen_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using pen_tools::AddNodeToolPress;
using pen_tools::DeletePathSelection;
using pen_tools::PenToolPress;
using pen_tools::SelectNodeToolPress;

// One poll of the button: where the cursor is then and, when given, a change of Alt.
struct CFrame
{
    CIntPoint cursor;
    std::optional<bool> alt;
};

// Inverting drawing: the same figure drawn twice is gone.
class CXorScreen
{
public:
    void Toggle(const std::string& figure)
    {
        if (!m_figures.erase(figure))
            m_figures[figure] = 1;
    }
    bool IsEmpty() const { return m_figures.empty(); }
    void Clear() { m_figures.clear(); }
    const std::map<std::string, int>& Figures() const { return m_figures; }

private:
    std::map<std::string, int> m_figures;
};

std::string PointsText(const std::vector<CIntPoint>& points)
{
    std::ostringstream text;
    for (CIntPoint p : points)
        text << " " << p.x << "," << p.y;
    return text.str();
}

// A polyline inverts the same pixels whichever end it starts from.
std::string PolylineFigure(std::vector<CIntPoint> points)
{
    std::vector<CIntPoint> reversed(points.rbegin(), points.rend());
    const std::string a = PointsText(points), b = PointsText(reversed);
    return "P" + std::min(a, b);
}

std::string RectFigure(char kind, const CIntRect& r)
{
    std::ostringstream text;
    text << kind << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    return text.str();
}

// Image pixels are client pixels less the scroll position.
class CScriptedWindow final : public IPenToolWindow
{
public:
    // --- drawing ---
    CIntPoint DocumentPointToView(CRealPoint p) const override
    {
        return CIntPoint(static_cast<std::int32_t>(p.x) - m_scroll.x,
                         static_cast<std::int32_t>(p.y) - m_scroll.y);
    }
    CIntRect GetContentRect() const override { return CIntRect(0, 0, 400, 300); }
    CIntRect GetClientRect() const override { return CIntRect(0, 0, 420, 320); }
    void BeginPathDrawing() override { ++m_depth; }
    void EndPathDrawing() override
    {
        --m_depth;
        EXPECT_GE(m_depth, 0);
    }
    void SaveDrawState() override { ++m_saves; }
    void RestoreDrawState() override
    {
        --m_saves;
        EXPECT_GE(m_saves, 0);
    }
    void SetClip(const CIntRect&) override {}
    void IntersectClip(const CIntRect&) override {}
    void ExcludeClip(const CIntRect&) override {}
    void DrawXorLine(CIntPoint from, CIntPoint to) override
    {
        m_screen.Toggle("L" + std::min(PointsText({from, to}), PointsText({to, from})));
    }
    void DrawXorRect(const CIntRect& rect) override { m_screen.Toggle(RectFigure('R', rect)); }
    void InvertRectAt(const CIntRect& rect) override { m_screen.Toggle(RectFigure('I', rect)); }
    void DrawXorEllipsePen(const CIntRect& rect, int) override
    {
        m_screen.Toggle(RectFigure('E', rect));
    }
    void DrawXorPolyline(const CIntPoint* points, int count) override
    {
        m_screen.Toggle(PolylineFigure(std::vector<CIntPoint>(points, points + count)));
    }

    // --- the document ---
    CPathCollection* GetCurrentPathCollection() override { return m_collection.get(); }
    bool AddPathCollection() override
    {
        ++m_collectionsAdded;
        m_collection = std::make_unique<CPathCollection>();
        return true;
    }
    bool RecordPathUndo() override
    {
        ++m_undoRecords;
        if (!m_undoSucceeds || !m_collection)
            return false;
        if (!m_undoKeepsCopy)
            return true;
        m_undo.reset(m_collection->Clone());
        return m_undo != nullptr;
    }
    void ReportSystemError() override { ++m_systemErrors; }
    void RefreshMenuState() override { ++m_menuRefreshes; }

    // --- input ---
    bool IsLeftButtonDown() override
    {
        if (m_next >= m_frames.size())
            return false;
        const CFrame& f = m_frames[m_next++];
        m_cursor = f.cursor;
        if (f.alt)
            m_alt = *f.alt;
        return true;
    }
    bool IsShiftDown() override { return m_shift; }
    bool IsAltDown() override { return m_alt; }
    bool IsControlDown() override { return m_control; }
    CIntPoint GetCursorPosition() override { return m_cursor; }

    CRealPoint ViewPointToImageReal(CIntPoint p) const override
    {
        return CRealPoint(p.x + m_scroll.x, p.y + m_scroll.y);
    }
    CIntPoint ViewPointToImage(CIntPoint p) const override { return p + m_scroll; }
    CIntRect ImageRectToView(const CIntRect& r) const override
    {
        return CIntRect(r.left - m_scroll.x, r.top - m_scroll.y, r.right - m_scroll.x,
                        r.bottom - m_scroll.y);
    }

    // A repaint of the whole view: what was inverted there is gone, the paths are drawn again
    // as the window's repaint does, then the feedback.
    void RefreshStep(void (*feedback)(void* context), void* context) override
    {
        ++m_refreshSteps;
        if (!m_repaintOnStep)
            return;
        m_screen.Clear();
        if (m_collection)
            m_collection->DrawAll(this, GetContentRect());
        if (feedback)
            feedback(context);
    }
    CIntPoint GetAutoScrollDelta(CIntPoint cursor) override
    {
        const CIntRect v = GetContentRect();
        CIntPoint d;
        if (cursor.x > v.right)
            d.x = std::min(cursor.x - v.right, m_scrollRange.x - m_scroll.x);
        if (cursor.y > v.bottom)
            d.y = std::min(cursor.y - v.bottom, m_scrollRange.y - m_scroll.y);
        return d;
    }
    void ScrollBy(CIntPoint delta) override
    {
        // Everything inverted moves with the pixels: it must all have been taken away first.
        EXPECT_TRUE(m_screen.IsEmpty());
        m_scroll = m_scroll + delta;
        m_scrolls.push_back(delta);
    }

    // --- the test's side ---
    void Press(void (*press)(IPenToolWindow*, CIntPoint), CIntPoint click,
               std::vector<CFrame> frames = {})
    {
        m_frames = std::move(frames);
        m_next = 0;
        m_cursor = click;
        press(this, click);
        EXPECT_EQ(m_depth, 0);
        EXPECT_EQ(m_saves, 0);
    }
    // The screen the collection shows when drawn afresh.
    std::map<std::string, int> Fresh()
    {
        CScriptedWindow fresh;
        fresh.m_scroll = m_scroll;
        if (m_collection)
            m_collection->DrawAll(&fresh, GetContentRect());
        return fresh.m_screen.Figures();
    }
    void ShowCollection()
    {
        m_screen.Clear();
        if (m_collection)
            m_collection->DrawAll(this, GetContentRect());
    }

    std::unique_ptr<CPathCollection> m_collection;
    std::unique_ptr<CPathCollection> m_undo;
    CXorScreen m_screen;
    std::vector<CFrame> m_frames;
    std::size_t m_next = 0;
    CIntPoint m_cursor;
    CIntPoint m_scroll;
    CIntPoint m_scrollRange{0, 0};
    std::vector<CIntPoint> m_scrolls;
    bool m_shift = false, m_alt = false, m_control = false;
    bool m_undoSucceeds = true;
    // Off where the copy itself could not be had.
    bool m_undoKeepsCopy = true;
    bool m_repaintOnStep = false;
    int m_depth = 0, m_saves = 0;
    int m_undoRecords = 0, m_systemErrors = 0, m_menuRefreshes = 0, m_collectionsAdded = 0;
    int m_refreshSteps = 0;
};

CPath* AddPath(CPathCollection* collection, std::initializer_list<CRealPoint> points,
               bool closed = false)
{
    auto* path = new CPath;
    for (CRealPoint p : points)
        EXPECT_TRUE(path->InsertAnchor(p, path->GetCount()));
    path->SetClosed(closed ? 1 : 0);
    path->SetEnded(closed ? 1 : 0);
    EXPECT_TRUE(collection->AppendPath(path));
    return path;
}

std::vector<CRealPoint> Anchors(const CPath* path)
{
    std::vector<CRealPoint> points;
    for (int i = 0; i < path->GetCount(); ++i)
        points.push_back(path->GetAnchor(i)->GetAnchor());
    return points;
}

std::vector<int> Selected(const CPath* path)
{
    std::vector<int> indices;
    for (int i = 0; i < path->GetCount(); ++i)
        if (path->GetAnchor(i)->IsSelected())
            indices.push_back(i);
    return indices;
}

// A selected anchor is a shown one, as the tools leave it.
void Select(CPath* path, int i)
{
    path->GetAnchor(i)->SetSelected(1);
    path->GetAnchor(i)->SetShown(1);
}

void ExpectPoint(CRealPoint actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

class PenToolsTest : public ::testing::Test
{
protected:
    // The collection starts shown, as the window shows it with a pen tool current.
    CPathCollection* Collection()
    {
        if (!w.m_collection)
            w.m_collection = std::make_unique<CPathCollection>();
        return w.m_collection.get();
    }
    void Shown() { w.ShowCollection(); }
    void ExpectScreenMatchesPaths() { EXPECT_EQ(w.m_screen.Figures(), w.Fresh()); }

    CScriptedWindow w;
};

// --- pen ---

TEST_F(PenToolsTest, FirstClickMakesACollectionAndAPathAndTheSecondExtendsIt)
{
    w.Press(PenToolPress, CIntPoint(50, 60));
    ASSERT_NE(w.m_collection, nullptr);
    EXPECT_EQ(w.m_collectionsAdded, 1);
    ASSERT_EQ(w.m_collection->GetCount(), 1);
    const CPath* path = w.m_collection->GetPath(0);
    ASSERT_EQ(path->GetCount(), 1);
    ExpectPoint(path->GetAnchor(0)->GetAnchor(), 50, 60);
    EXPECT_EQ(Selected(path), std::vector<int>{0});
    ExpectScreenMatchesPaths();

    w.Press(PenToolPress, CIntPoint(150, 60));
    EXPECT_EQ(w.m_collectionsAdded, 1);
    ASSERT_EQ(w.m_collection->GetCount(), 1);
    ASSERT_EQ(path->GetCount(), 2);
    ExpectPoint(path->GetAnchor(1)->GetAnchor(), 150, 60);
    EXPECT_EQ(Selected(path), std::vector<int>{1});
    EXPECT_FALSE(path->IsClosed());
    // Shown again after the press, and the neighbour's facing handle taken away.
    EXPECT_TRUE(path->GetAnchor(0)->IsShown());
    EXPECT_FALSE(path->GetAnchor(0)->GetShowOutHandle());
    ExpectScreenMatchesPaths();
    EXPECT_EQ(w.m_undoRecords, 2);
    EXPECT_EQ(w.m_menuRefreshes, 2);
    EXPECT_EQ(w.m_systemErrors, 0);
    // The undo record of the second press holds the one-anchor path.
    ASSERT_NE(w.m_undo, nullptr);
    EXPECT_EQ(w.m_undo->GetPath(0)->GetCount(), 1);
}

struct CloseCase
{
    const char* name;
    CIntPoint click;
    int hit;
};

class PenCloseTest : public PenToolsTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(PenCloseTest, AClickOnAnEndAnchorClosesTheActivePath)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}, {200, 200}});
    Select(path, 2);
    Shown();
    w.Press(PenToolPress, GetParam().click);
    ASSERT_EQ(w.m_collection->GetCount(), 1);
    EXPECT_EQ(path->GetCount(), 3);
    EXPECT_TRUE(path->IsClosed());
    EXPECT_TRUE(path->IsEnded());
    EXPECT_TRUE(path->IsActive());
    EXPECT_EQ(Selected(path), std::vector<int>{GetParam().hit});
    EXPECT_TRUE(path->GetAnchor(1)->GetShowInHandle());
    EXPECT_TRUE(path->GetAnchor(2)->GetShowOutHandle());
    ExpectScreenMatchesPaths();

    // An ended path takes no more anchors: the next click starts a path of its own.
    w.Press(PenToolPress, CIntPoint(300, 250));
    ASSERT_EQ(w.m_collection->GetCount(), 2);
    EXPECT_EQ(path->GetCount(), 3);
    EXPECT_EQ(w.m_collection->GetPath(1)->GetCount(), 1);
    // The closed path is no longer active, so it shows no anchors.
    EXPECT_FALSE(path->IsActive());
    ExpectScreenMatchesPaths();
}

INSTANTIATE_TEST_SUITE_P(Ends, PenCloseTest,
                         ::testing::Values(CloseCase{"First", {102, 98}, 0},
                                           CloseCase{"Last", {199, 202}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PenToolsTest, WithTheFirstAnchorSelectedAloneTheNewAnchorGoesBeforeIt)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Select(path, 0);
    Shown();
    w.Press(PenToolPress, CIntPoint(50, 150));
    ASSERT_EQ(path->GetCount(), 3);
    ExpectPoint(path->GetAnchor(0)->GetAnchor(), 50, 150);
    ExpectPoint(path->GetAnchor(1)->GetAnchor(), 100, 100);
    EXPECT_EQ(Selected(path), std::vector<int>{0});
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, AClickOnASegmentInsertsAnAnchorAtTheClickWithTheHalvesFitted)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Shown();
    w.Press(PenToolPress, CIntPoint(150, 102));
    ASSERT_EQ(path->GetCount(), 3);
    ExpectPoint(path->GetAnchor(1)->GetAnchor(), 150, 102);
    EXPECT_EQ(Selected(path), std::vector<int>{1});
    // t = 0.5 on the line without handles, where B(t).x = 100 + 100 (3t^2 - 2t^3): the halves
    // are fitted through B(1/6).x = 107.41, B(1/3).x = 125.93 and B(2/3), B(5/6) likewise.
    ExpectPoint(path->GetAnchor(0)->GetOutHandle(), 25.0 / 3.0, 1);
    ExpectPoint(path->GetAnchor(1)->GetInHandle(), -100.0 / 3.0, -4);
    ExpectPoint(path->GetAnchor(1)->GetOutHandle(), 100.0 / 3.0, -4);
    ExpectPoint(path->GetAnchor(2)->GetInHandle(), -25.0 / 3.0, 1);
    EXPECT_EQ(w.m_undoRecords, 1);
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, AClickOnASegmentWhoseEndIsSelectedAloneExtendsThePath)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Select(path, 1);
    Shown();
    w.Press(PenToolPress, CIntPoint(150, 102));
    ASSERT_EQ(path->GetCount(), 3);
    ExpectPoint(path->GetAnchor(2)->GetAnchor(), 150, 102);
    ExpectPoint(path->GetAnchor(0)->GetOutHandle(), 0, 0);
    EXPECT_EQ(Selected(path), std::vector<int>{2});
    ExpectScreenMatchesPaths();
}

struct PullCase
{
    const char* name;
    std::vector<CFrame> frames;
    CRealPoint out;
    CRealPoint in;
};

class PenPullTest : public PenToolsTest, public ::testing::WithParamInterface<PullCase>
{
};

TEST_P(PenPullTest, TheNewAnchorsHandlesFollowTheDragOutOfItsBox)
{
    w.Press(PenToolPress, CIntPoint(100, 100), GetParam().frames);
    ASSERT_NE(w.m_collection, nullptr);
    const CAnchorPoint* a = w.m_collection->GetPath(0)->GetAnchor(0);
    ExpectPoint(a->GetAnchor(), 100, 100);
    ExpectPoint(a->GetOutHandle(), GetParam().out.x, GetParam().out.y);
    ExpectPoint(a->GetInHandle(), GetParam().in.x, GetParam().in.y);
    ExpectScreenMatchesPaths();
}

INSTANTIATE_TEST_SUITE_P(
    Drags, PenPullTest,
    ::testing::Values(
        // Three pixels each way stay inside the box: a corner.
        PullCase{"InsideTheBox", {{{103, 97}}, {{97, 103}}, {{103, 103}}}, {0, 0}, {0, 0}},
        // Leaving the box only starts the drag; the next move pulls.
        PullCase{"OneMoveOut", {{{104, 100}}}, {0, 0}, {0, 0}},
        PullCase{"Pulled", {{{104, 100}}, {{120, 95}}, {{130, 90}}}, {30, -10}, {-30, 10}},
        PullCase{"AltMovesOnlyTheOutHandle",
                 {{{104, 100}}, {{120, 95}, false}, {{130, 90}, true}},
                 {30, -10},
                 {-20, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PenToolsTest, ANewPathIsTheOnlyActiveOneUnlessShiftIsHeld)
{
    for (bool shift : {false, true})
    {
        w.m_collection.reset();
        CPath* old = AddPath(Collection(), {{100, 100}, {200, 100}});
        Shown();
        w.m_shift = shift;
        w.Press(PenToolPress, CIntPoint(300, 250));
        ASSERT_EQ(w.m_collection->GetCount(), 2) << shift;
        EXPECT_TRUE(w.m_collection->GetPath(1)->IsActive()) << shift;
        EXPECT_EQ(old->IsActive() != 0, shift);
        // Only the active paths show their anchors.
        EXPECT_EQ(old->GetAnchor(0)->IsShown() != 0, shift);
        ExpectScreenMatchesPaths();
    }
}

TEST_F(PenToolsTest, PenRefusalsReportAndChangeNothing)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Shown();
    w.m_undoSucceeds = false;
    w.Press(PenToolPress, CIntPoint(300, 200));
    EXPECT_EQ(w.m_systemErrors, 1);
    EXPECT_EQ(path->GetCount(), 2);
    ExpectScreenMatchesPaths();
}

// Anchors cannot be had: the collection stays as it was at that point.
class PenToolsWithoutAnchorsTest : public PenToolsTest
{
protected:
    void SetUp() override
    {
        kiln_test::CRefusingHeap::Install();
        w.m_undoKeepsCopy = false;
    }
    void TearDown() override { kiln_test::CRefusingHeap::Remove(); }
    static void RefuseAnchors() { kiln_test::CRefusingHeap::RefuseSize(sizeof(CAnchorPoint)); }
};

TEST_F(PenToolsWithoutAnchorsTest, AnExtensionThatCannotHaveItsAnchorReportsAndChangesNothing)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Select(path, 1);
    Shown();
    RefuseAnchors();
    w.Press(PenToolPress, CIntPoint(300, 200), {{{320, 220}}});
    EXPECT_EQ(w.m_systemErrors, 1);
    EXPECT_EQ(w.m_collection->GetCount(), 1);
    EXPECT_EQ(Anchors(path), (std::vector<CRealPoint>{{100, 100}, {200, 100}}));
    EXPECT_EQ(Selected(path), std::vector<int>{1});
    EXPECT_GT(kiln_test::CRefusingHeap::Refusals(), 0);
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsWithoutAnchorsTest, ASplitThatCannotHaveItsAnchorLeavesTheSegment)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Shown();
    RefuseAnchors();
    // The pen says why; the add-node tool leaves it at that.
    w.Press(PenToolPress, CIntPoint(150, 102), {{{160, 120}}});
    EXPECT_EQ(w.m_systemErrors, 1);
    w.Press(AddNodeToolPress, CIntPoint(150, 102));
    EXPECT_EQ(w.m_systemErrors, 1);
    EXPECT_EQ(Anchors(path), (std::vector<CRealPoint>{{100, 100}, {200, 100}}));
    ExpectPoint(path->GetAnchor(0)->GetOutHandle(), 0, 0);
    ExpectPoint(path->GetAnchor(1)->GetInHandle(), 0, 0);
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsWithoutAnchorsTest, AnAltDragThatCannotCopyLeavesNoCopyAndMovesThePath)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    path->SetActive(0);
    Shown();
    RefuseAnchors();
    w.m_alt = true;
    w.Press(SelectNodeToolPress, CIntPoint(150, 100), {{{160, 110}}, {{170, 120}}});
    // No copy: the path it would have been made from is the active one and follows.
    ASSERT_EQ(w.m_collection->GetCount(), 1);
    EXPECT_EQ(Anchors(path), (std::vector<CRealPoint>{{120, 120}, {220, 120}}));
    ExpectScreenMatchesPaths();
}

// --- add node ---

TEST_F(PenToolsTest, AddNodeInsertsIntoTheSegmentWithoutSelectingOrDragging)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    path->GetAnchor(0)->SetSelected(1);
    path->GetAnchor(0)->SetShown(1);
    path->GetAnchor(1)->SetShown(1);
    Shown();
    w.Press(AddNodeToolPress, CIntPoint(150, 102), {{{180, 150}}, {{190, 160}}});
    ASSERT_EQ(path->GetCount(), 3);
    ExpectPoint(path->GetAnchor(1)->GetAnchor(), 150, 102);
    ExpectPoint(path->GetAnchor(1)->GetOutHandle(), 100.0 / 3.0, -4);
    EXPECT_EQ(Selected(path), std::vector<int>{0});
    EXPECT_FALSE(path->GetAnchor(1)->IsShown());
    EXPECT_EQ(w.m_undoRecords, 1);
    ExpectScreenMatchesPaths();
}

struct DeleteNodeCase
{
    const char* name;
    std::vector<CRealPoint> anchors;
    bool closed;
    CIntPoint click;
    int paths;
    std::vector<CRealPoint> left;
    bool closedAfter;
};

class AddNodeDeleteTest : public PenToolsTest,
                          public ::testing::WithParamInterface<DeleteNodeCase>
{
};

TEST_P(AddNodeDeleteTest, AltDeletesTheAnchorUnderTheClick)
{
    const DeleteNodeCase& c = GetParam();
    CPath* path = new CPath;
    for (CRealPoint p : c.anchors)
        ASSERT_TRUE(path->InsertAnchor(p, path->GetCount()));
    path->SetClosed(c.closed);
    ASSERT_TRUE(Collection()->AppendPath(path));
    Shown();
    w.m_alt = true;
    w.Press(AddNodeToolPress, c.click);
    ASSERT_EQ(w.m_collection->GetCount(), c.paths);
    if (c.paths == 1)
    {
        EXPECT_EQ(Anchors(path), c.left);
        EXPECT_EQ(path->IsClosed() != 0, c.closedAfter);
    }
    EXPECT_EQ(w.m_systemErrors, 0);
    ExpectScreenMatchesPaths();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddNodeDeleteTest,
    ::testing::Values(
        DeleteNodeCase{"TwoAnchorsLoseThePath", {{100, 100}, {200, 100}}, false, {200, 101}, 0,
                       {}, false},
        DeleteNodeCase{"ClosedThreeOpens",
                       {{100, 100}, {200, 100}, {150, 200}},
                       true,
                       {201, 99},
                       1,
                       {{100, 100}, {150, 200}},
                       false},
        DeleteNodeCase{"MiddleOfFourJoins",
                       {{100, 100}, {200, 100}, {200, 200}, {100, 200}},
                       false,
                       {199, 101},
                       1,
                       {{100, 100}, {200, 200}, {100, 200}},
                       false},
        DeleteNodeCase{"FirstOfClosedFourRejoins",
                       {{100, 100}, {200, 100}, {200, 200}, {100, 200}},
                       true,
                       {100, 100},
                       1,
                       {{200, 100}, {200, 200}, {100, 200}},
                       true},
        DeleteNodeCase{"OneAnchorPath", {{100, 100}}, false, {101, 101}, 0, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PenToolsTest, AddNodeWithoutACollectionOrUndoReportsAnError)
{
    w.Press(AddNodeToolPress, CIntPoint(10, 10));
    EXPECT_EQ(w.m_systemErrors, 1);
    AddPath(Collection(), {{100, 100}, {200, 100}});
    w.m_undoSucceeds = false;
    w.Press(AddNodeToolPress, CIntPoint(150, 100));
    EXPECT_EQ(w.m_systemErrors, 2);
    EXPECT_EQ(w.m_collection->GetPath(0)->GetCount(), 2);
}

// --- select node ---

TEST_F(PenToolsTest, ControlOnAnAnchorWithHandlesAwaySelectsItWithoutMovingIt)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    path->GetAnchor(0)->SetInHandle(CRealPoint(-30, 0));
    path->GetAnchor(0)->SetOutHandle(CRealPoint(30, 0));
    Shown();
    w.m_control = true;
    w.Press(SelectNodeToolPress, CIntPoint(100, 100), {{{120, 140}}, {{130, 150}}});
    EXPECT_EQ(Selected(path), std::vector<int>{0});
    ExpectPoint(path->GetAnchor(0)->GetAnchor(), 100, 100);
    ExpectPoint(path->GetAnchor(0)->GetOutHandle(), 30, 0);
    EXPECT_TRUE(path->GetAnchor(1)->IsShown());
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, ControlOnAnAnchorWithZeroHandlesDragsItsOutHandle)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Shown();
    w.m_control = true;
    w.Press(SelectNodeToolPress, CIntPoint(100, 100), {{{110, 120}}, {{120, 140}}});
    ExpectPoint(path->GetAnchor(0)->GetAnchor(), 100, 100);
    ExpectPoint(path->GetAnchor(0)->GetOutHandle(), 20, 40);
    ExpectPoint(path->GetAnchor(0)->GetInHandle(), 0, 0);
    EXPECT_GT(w.m_refreshSteps, 0);
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, ShiftClickOnASelectedAnchorDeselectsIt)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}, {200, 200}});
    for (int i : {0, 1})
    {
        path->GetAnchor(i)->SetSelected(1);
        path->GetAnchor(i)->SetShown(1);
    }
    Shown();
    w.m_shift = true;
    w.Press(SelectNodeToolPress, CIntPoint(200, 100));
    EXPECT_EQ(Selected(path), std::vector<int>{0});
    ExpectPoint(path->GetAnchor(1)->GetAnchor(), 200, 100);
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, APlainClickOnOneOfSeveralSelectedAnchorsKeepsThemAndTheDragMovesAll)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}, {200, 200}});
    for (int i : {0, 1})
    {
        path->GetAnchor(i)->SetSelected(1);
        path->GetAnchor(i)->SetShown(1);
    }
    Shown();
    w.Press(SelectNodeToolPress, CIntPoint(201, 101), {{{205, 110}}, {{211, 121}}});
    EXPECT_EQ(Selected(path), (std::vector<int>{0, 1}));
    ExpectPoint(path->GetAnchor(0)->GetAnchor(), 110, 120);
    ExpectPoint(path->GetAnchor(1)->GetAnchor(), 210, 120);
    ExpectPoint(path->GetAnchor(2)->GetAnchor(), 200, 200);
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, APlainClickOnAnUnselectedAnchorSelectsItAlone)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}, {200, 200}});
    path->GetAnchor(0)->SetSelected(1);
    path->GetAnchor(0)->SetShown(1);
    Shown();
    w.Press(SelectNodeToolPress, CIntPoint(200, 100));
    EXPECT_EQ(Selected(path), std::vector<int>{1});
    // Every anchor of the active path is shown after the press.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(path->GetAnchor(i)->IsShown()) << i;
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, DraggingAHandleOfASymmetricalAnchorTurnsTheOtherKeepingItsLength)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    CAnchorPoint* a = path->GetAnchor(0);
    a->SetKind(ANCHOR_SYMMETRICAL);
    a->SetInHandle(CRealPoint(-10, 0));
    a->SetOutHandle(CRealPoint(10, 0));
    Shown();
    w.Press(SelectNodeToolPress, CIntPoint(111, 100), {{{105, 110}}, {{100, 120}}});
    ExpectPoint(a->GetOutHandle(), 0, 20);
    ExpectPoint(a->GetInHandle(), 0, -10);
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(Selected(path), std::vector<int>{0});
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, AltDragOnAStraightSegmentOfTheActivePathBendsItByTheMidpointRule)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Shown();
    w.m_alt = true;
    w.Press(SelectNodeToolPress, CIntPoint(150, 100), {{{150, 120}}, {{150, 140}}});
    ExpectPoint(path->GetAnchor(0)->GetOutHandle(), 25, 40);
    ExpectPoint(path->GetAnchor(1)->GetInHandle(), -25, 40);
    ExpectPoint(path->GetAnchor(0)->GetAnchor(), 100, 100);
    EXPECT_EQ(w.m_collection->GetCount(), 1);
    EXPECT_FALSE(path->GetAnchor(0)->GetShowOutHandle());
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, AltDragOnAPathThatIsNotActiveMovesACopyAndLeavesThePath)
{
    CPath* active = AddPath(Collection(), {{50, 50}, {50, 250}});
    CPath* other = AddPath(Collection(), {{100, 100}, {200, 100}});
    other->SetActive(0);
    Shown();
    w.m_alt = true;
    w.Press(SelectNodeToolPress, CIntPoint(150, 100), {{{155, 110}}, {{160, 120}}});
    ASSERT_EQ(w.m_collection->GetCount(), 3);
    EXPECT_EQ(Anchors(other), (std::vector<CRealPoint>{{100, 100}, {200, 100}}));
    EXPECT_FALSE(other->IsActive());
    EXPECT_FALSE(active->IsActive());
    const CPath* copy = w.m_collection->GetPath(2);
    EXPECT_EQ(Anchors(copy), (std::vector<CRealPoint>{{110, 120}, {210, 120}}));
    EXPECT_TRUE(copy->IsActive());
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, ADragOnASegmentMovesTheActivePaths)
{
    CPath* first = AddPath(Collection(), {{50, 50}, {50, 250}});
    CPath* second = AddPath(Collection(), {{100, 100}, {200, 100}});
    first->SetActive(0);
    Shown();
    w.Press(SelectNodeToolPress, CIntPoint(150, 100), {{{140, 105}}, {{130, 110}}});
    EXPECT_EQ(Anchors(second), (std::vector<CRealPoint>{{80, 110}, {180, 110}}));
    EXPECT_EQ(Anchors(first), (std::vector<CRealPoint>{{50, 50}, {50, 250}}));
    EXPECT_TRUE(second->GetAnchor(0)->IsShown());
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, AnAnchorOfAPathThatIsNotActiveIsTakenAsItsSegment)
{
    CPath* active = AddPath(Collection(), {{50, 50}, {50, 250}});
    CPath* other = AddPath(Collection(), {{100, 100}, {200, 100}});
    other->SetActive(0);
    Shown();
    w.Press(SelectNodeToolPress, CIntPoint(200, 100), {{{210, 100}}, {{220, 110}}});
    EXPECT_TRUE(other->IsActive());
    EXPECT_FALSE(active->IsActive());
    EXPECT_TRUE(Selected(other).empty());
    EXPECT_EQ(Anchors(other), (std::vector<CRealPoint>{{120, 110}, {220, 110}}));
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, TheRubberBandSelectsTheAnchorsInsideIt)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    path->GetAnchor(3)->SetSelected(1);
    path->GetAnchor(3)->SetShown(1);
    Shown();
    w.Press(SelectNodeToolPress, CIntPoint(150, 50), {{{180, 120}}, {{250, 150}}});
    EXPECT_EQ(Selected(path), std::vector<int>{1});
    EXPECT_TRUE(path->IsActive());
    ExpectScreenMatchesPaths();

    // With Shift the band adds to the selection (toggling what it covers).
    w.m_shift = true;
    w.Press(SelectNodeToolPress, CIntPoint(50, 150), {{{150, 250}}});
    EXPECT_EQ(Selected(path), (std::vector<int>{1, 3}));
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, TheRubberBandComesBackWhereTheRefreshRepaints)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Shown();
    w.m_repaintOnStep = true;
    w.Press(SelectNodeToolPress, CIntPoint(150, 50), {{{180, 120}}, {{250, 150}}, {{250, 150}}});
    EXPECT_EQ(Selected(path), std::vector<int>{1});
    // Had the band not been drawn again after a repaint, erasing it would leave it behind.
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, ABandDraggedPastTheEdgeScrollsWithinTheRange)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {420, 100}});
    Shown();
    w.m_scrollRange = CIntPoint(30, 0);
    w.Press(SelectNodeToolPress, CIntPoint(300, 50), {{{410, 150}}, {{420, 150}}, {{420, 150}}});
    ASSERT_FALSE(w.m_scrolls.empty());
    EXPECT_EQ(w.m_scroll.x, 30);
    EXPECT_EQ(w.m_scroll.y, 0);
    // The band reaches image x 450 at the last pass: the far anchor is inside.
    EXPECT_EQ(Selected(path), std::vector<int>{1});
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, SelectNodeWithoutACollectionOrUndoDoesNothing)
{
    w.Press(SelectNodeToolPress, CIntPoint(10, 10));
    EXPECT_EQ(w.m_systemErrors, 0);
    EXPECT_EQ(w.m_menuRefreshes, 0);
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}});
    Shown();
    w.m_undoSucceeds = false;
    w.Press(SelectNodeToolPress, CIntPoint(150, 100), {{{160, 120}}});
    EXPECT_EQ(Anchors(path), (std::vector<CRealPoint>{{100, 100}, {200, 100}}));
    EXPECT_EQ(w.m_systemErrors, 0);
}

// --- delete ---

TEST_F(PenToolsTest, DeleteRemovesTheSelectedAnchorsAndPathsLeftTooShort)
{
    CPath* kept = AddPath(Collection(), {{100, 100}, {200, 100}, {200, 200}});
    CPath* lost = AddPath(Collection(), {{300, 100}, {300, 200}});
    kept->GetAnchor(1)->SetSelected(1);
    lost->GetAnchor(0)->SetSelected(1);
    Shown();
    EXPECT_TRUE(DeletePathSelection(&w));
    ASSERT_EQ(w.m_collection->GetCount(), 1);
    EXPECT_EQ(Anchors(w.m_collection->GetPath(0)),
              (std::vector<CRealPoint>{{100, 100}, {200, 200}}));
    EXPECT_EQ(w.m_undoRecords, 1);
    EXPECT_EQ(w.m_menuRefreshes, 1);
    ExpectScreenMatchesPaths();
}

TEST_F(PenToolsTest, DeleteIsNotHandledWhenTheUndoCannotBeRecorded)
{
    CPath* path = AddPath(Collection(), {{100, 100}, {200, 100}, {200, 200}});
    path->GetAnchor(1)->SetSelected(1);
    w.m_undoSucceeds = false;
    EXPECT_FALSE(DeletePathSelection(&w));
    EXPECT_EQ(path->GetCount(), 3);
    w.m_collection.reset();
    EXPECT_FALSE(DeletePathSelection(&w));
}

} // namespace
