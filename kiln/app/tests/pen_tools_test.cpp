// The pen tools on a document window in the running program: scripted clicks and drags, the
// delete key, and the path undo of each press.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/path_collection.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/tool_dispatch.h"

#include <vector>

using kiln_test::Drag;

namespace
{

constexpr KeyCode DELETE_KEY = 39;
constexpr KeyCode BACKSPACE_KEY = 34;

class PenToolsWindowTest : public kiln_test::CProgramDocumentTest
{
protected:
    CDocumentWindow* Open() { return OpenWhiteImage(COLOR_MODE_RGB); }
    // Image pixel to the client point that shows it.
    static CIntPoint At(CDocumentWindow* w, int x, int y)
    {
        return w->ImagePointToView(CIntPoint(x, y));
    }
    static void Click(CDocumentWindow* w, CIntPoint p) { Drag(w, p, {}); }
    static const CPath* FirstPath(CDocumentWindow* w)
    {
        const CPathCollection* c = w->GetCurrentPathEntry();
        return c ? c->GetPath(0) : nullptr;
    }
    static std::vector<CRealPoint> Anchors(const CPath* path)
    {
        std::vector<CRealPoint> points;
        for (int i = 0; path && i < path->GetCount(); ++i)
            points.push_back(path->GetAnchor(i)->GetAnchor());
        return points;
    }
    // Three pen clicks: an open path through (100, 100), (200, 100), (200, 200).
    void DrawOpenPath(CDocumentWindow* w)
    {
        g_app->SetCurrentTool(TOOLNO_PEN);
        Click(w, At(w, 100, 100));
        Click(w, At(w, 200, 100));
        Click(w, At(w, 200, 200));
    }
    const std::vector<CRealPoint> m_open{{100, 100}, {200, 100}, {200, 200}};
};

TEST_F(PenToolsWindowTest, PenClicksMakeAPathAndAClickOnItsFirstAnchorClosesIt)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->ViewPointToImage(At(w, 100, 100)), CIntPoint(100, 100));
        ASSERT_EQ(w->GetCurrentPathEntry(), nullptr);
        DrawOpenPath(w);
        CComposition* c = w->GetComposition();
        EXPECT_EQ(c->GetPathList()->GetCount(), 1);
        ASSERT_NE(FirstPath(w), nullptr);
        EXPECT_EQ(w->GetCurrentPathEntry()->GetCount(), 1);
        EXPECT_EQ(Anchors(FirstPath(w)), m_open);
        EXPECT_FALSE(FirstPath(w)->IsClosed());
        EXPECT_TRUE(FirstPath(w)->GetAnchor(2)->IsSelected());

        Click(w, At(w, 101, 99));
        EXPECT_EQ(Anchors(FirstPath(w)), m_open);
        EXPECT_TRUE(FirstPath(w)->IsClosed());
        EXPECT_TRUE(FirstPath(w)->GetAnchor(0)->IsSelected());

        // The undo takes back the one press; the redo does it again.
        ASSERT_TRUE(w->GetDocument()->Undo());
        ASSERT_NE(FirstPath(w), nullptr);
        EXPECT_EQ(Anchors(FirstPath(w)), m_open);
        EXPECT_FALSE(FirstPath(w)->IsClosed());
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_TRUE(FirstPath(w)->IsClosed());
        EXPECT_EQ(c->GetPathList()->GetCount(), 1);
        EXPECT_TRUE(w32::HarnessBeepLog().empty());
    });
}

TEST_F(PenToolsWindowTest, UndoOfTheFirstPenClickLeavesTheNewCollectionEmpty)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_PEN);
        Click(w, At(w, 50, 60));
        ASSERT_NE(FirstPath(w), nullptr);
        EXPECT_EQ(Anchors(FirstPath(w)), (std::vector<CRealPoint>{{50, 60}}));
        ASSERT_TRUE(w->GetDocument()->Undo());
        ASSERT_NE(w->GetCurrentPathEntry(), nullptr);
        EXPECT_EQ(w->GetCurrentPathEntry()->GetCount(), 0);
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_EQ(Anchors(FirstPath(w)), (std::vector<CRealPoint>{{50, 60}}));
    });
}

TEST_F(PenToolsWindowTest, APenDragPullsTheNewAnchorsHandles)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_PEN);
        const CIntPoint p = At(w, 100, 100);
        Drag(w, p,
             {p + CIntPoint(5, 0), p + CIntPoint(20, 10), p + CIntPoint(30, 20),
              p + CIntPoint(30, 20)});
        ASSERT_NE(FirstPath(w), nullptr);
        const CAnchorPoint* a = FirstPath(w)->GetAnchor(0);
        EXPECT_EQ(a->GetAnchor(), CRealPoint(100, 100));
        EXPECT_EQ(a->GetOutHandle(), CRealPoint(30, 20));
        EXPECT_EQ(a->GetInHandle(), CRealPoint(-30, -20));
    });
}

TEST_F(PenToolsWindowTest, AddNodeInsertsAnAnchorIntoTheSegmentUnderTheClick)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        DrawOpenPath(w);
        g_app->SetCurrentTool(TOOLNO_PEN_ADD_NODE);
        Click(w, At(w, 200, 150));
        ASSERT_NE(FirstPath(w), nullptr);
        EXPECT_EQ(Anchors(FirstPath(w)),
                  (std::vector<CRealPoint>{{100, 100}, {200, 100}, {200, 150}, {200, 200}}));
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(Anchors(FirstPath(w)), m_open);
    });
}

TEST_F(PenToolsWindowTest, TheSelectNodeBandSelectsAndDeleteRemovesTheSelectedAnchors)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        DrawOpenPath(w);
        g_app->SetCurrentTool(TOOLNO_PEN_SELECT);
        // Points on the band's top and left edges, away from the path.
        const CIntPoint top = w->ClientToScreenPoint(At(w, 200, 50));
        const CIntPoint left = w->ClientToScreenPoint(At(w, 150, 80));
        const COLORREF topBefore = w32::HarnessScreenPixel(top.x, top.y);
        const COLORREF leftBefore = w32::HarnessScreenPixel(left.x, left.y);
        const CIntPoint from = At(w, 150, 50);
        Drag(w, from, {At(w, 220, 120), At(w, 250, 150), At(w, 250, 150)});
        // The band is gone from the screen.
        EXPECT_EQ(w32::HarnessScreenPixel(top.x, top.y), topBefore);
        EXPECT_EQ(w32::HarnessScreenPixel(left.x, left.y), leftBefore);
        ASSERT_NE(FirstPath(w), nullptr);
        const CPath* path = FirstPath(w);
        EXPECT_FALSE(path->GetAnchor(0)->IsSelected());
        EXPECT_TRUE(path->GetAnchor(1)->IsSelected());
        EXPECT_FALSE(path->GetAnchor(2)->IsSelected());

        EXPECT_TRUE(w->HandlePathDeleteKey(DELETE_KEY));
        EXPECT_EQ(Anchors(FirstPath(w)), (std::vector<CRealPoint>{{100, 100}, {200, 200}}));
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(Anchors(FirstPath(w)), m_open);
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_EQ(Anchors(FirstPath(w)), (std::vector<CRealPoint>{{100, 100}, {200, 200}}));
    });
}

TEST_F(PenToolsWindowTest, BackspaceWithAnotherToolLeavesThePaths)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        DrawOpenPath(w);
        g_app->SetCurrentTool(TOOLNO_HAND);
        EXPECT_FALSE(w->HandlePathDeleteKey(BACKSPACE_KEY));
        EXPECT_EQ(Anchors(FirstPath(w)), m_open);
        g_app->SetCurrentTool(TOOLNO_PEN_ADD_NODE);
        EXPECT_TRUE(w->HandlePathDeleteKey(BACKSPACE_KEY));
        // The last anchor was selected alone: it goes and the new last one is selected.
        EXPECT_EQ(Anchors(FirstPath(w)), (std::vector<CRealPoint>{{100, 100}, {200, 100}}));
        EXPECT_TRUE(FirstPath(w)->GetAnchor(1)->IsSelected());
        EXPECT_FALSE(w->HandlePathDeleteKey(TOOLKEY_TAB));
    });
}

// The screen around the path, image pixels (80, 80) to (240, 240).
std::vector<COLORREF> ScreenAroundPath(CDocumentWindow* w)
{
    std::vector<COLORREF> pixels;
    for (int y = 80; y <= 240; ++y)
        for (int x = 80; x <= 240; ++x)
        {
            const CIntPoint p = w->ClientToScreenPoint(w->ImagePointToView(CIntPoint(x, y)));
            pixels.push_back(w32::HarnessScreenPixel(p.x, p.y));
        }
    return pixels;
}

TEST_F(PenToolsWindowTest, AnAnchorDraggedAwayAndBackLeavesTheScreenAsItWas)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        DrawOpenPath(w);
        const std::vector<COLORREF> before = ScreenAroundPath(w);
        // The path shows: the segment's pixels are inverted.
        const CIntPoint onSegment = w->ClientToScreenPoint(At(w, 150, 100));
        EXPECT_NE(w32::HarnessScreenPixel(onSegment.x, onSegment.y), RGB(255, 255, 255));

        g_app->SetCurrentTool(TOOLNO_PEN_SELECT);
        const CIntPoint p = At(w, 200, 200);
        Drag(w, p, {p + CIntPoint(15, 10), p + CIntPoint(30, 20), p + CIntPoint(10, 5), p, p});
        EXPECT_EQ(Anchors(FirstPath(w)), m_open);
        EXPECT_TRUE(ScreenAroundPath(w) == before);
    });
}

TEST_F(PenToolsWindowTest, ControlWithThePenDragsTheOutHandleOfACornerAnchor)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        DrawOpenPath(w);
        w32::HarnessKeyDown(VK_CONTROL);
        w32::HarnessPumpUntilIdle();
        const CIntPoint p = At(w, 200, 100);
        Drag(w, p, {p + CIntPoint(10, 10), p + CIntPoint(20, 30), p + CIntPoint(20, 30)});
        w32::HarnessKeyUp(VK_CONTROL);
        w32::HarnessPumpUntilIdle();
        const CPath* path = FirstPath(w);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(Anchors(path), m_open);
        EXPECT_EQ(path->GetAnchor(1)->GetOutHandle(), CRealPoint(20, 30));
        EXPECT_EQ(path->GetAnchor(1)->GetInHandle(), CRealPoint(0, 0));
        EXPECT_TRUE(path->GetAnchor(1)->IsSelected());
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(FirstPath(w)->GetAnchor(1)->GetOutHandle(), CRealPoint(0, 0));
    });
}

TEST_F(PenToolsWindowTest, AnAnchorDraggedPastTheViewScrollsAndFollowsTheCursor)
{
    RunWith([&] {
        CDocumentWindow* w = OpenComposition(
            new CComposition(2000, 1600, 1, 300.0, 0, COLOR_MODE_RGB,
                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr),
            CIntPoint(500, 400));
        ASSERT_NE(w, nullptr);
        w->ZoomToStep(0);
        w32::HarnessPumpUntilIdle();
        ASSERT_GT(w->GetScrollRange().x, 200);
        w->SetScrollX(0);
        w->SetScrollY(0);
        w32::HarnessPumpUntilIdle();
        DrawOpenPath(w);
        g_app->SetCurrentTool(TOOLNO_PEN_SELECT);
        const CIntPoint press = At(w, 200, 200);
        const CRealPoint pressImage = w->ViewPointToImageReal(press);
        const CIntRect view = w->GetViewRect();
        const CIntPoint outside(view.right + 20, press.y);
        Drag(w, press, {press + CIntPoint(10, 0), outside, outside, outside});
        EXPECT_GT(w->GetScrollPosition().x, 0);
        EXPECT_EQ(w->GetScrollPosition().y, 0);
        const CRealPoint moved = w->ViewPointToImageReal(outside) - pressImage;
        const CPath* path = FirstPath(w);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->GetAnchor(2)->GetAnchor(), CRealPoint(200, 200) + moved);
        EXPECT_EQ(path->GetAnchor(1)->GetAnchor(), CRealPoint(200, 100));
    });
}

} // namespace
