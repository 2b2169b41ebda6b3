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

namespace
{

// The shared drag, after which the window's queued button messages are dropped: the window
// has had the press already, and a pen press that comes again adds a second anchor.
void Drag(CDocumentWindow* w, CIntPoint from, std::initializer_list<CIntPoint> to)
{
    const CIntPoint f = w->ClientToScreenPoint(from);
    w32::HarnessMouseMove(f.x, f.y);
    w32::HarnessMouseDown(f.x, f.y);
    // The looks at the keys before the loop take these.
    for (int i = 0; i < 5; ++i)
        w32::HarnessMouseMove(f.x, f.y);
    CIntPoint last = f;
    for (CIntPoint p : to)
    {
        last = w->ClientToScreenPoint(p);
        w32::HarnessMouseMove(last.x, last.y);
    }
    w32::HarnessMouseUp(last.x, last.y);
    while (!w->IsLeftButtonDownNow())
    {
    }
    w->OnButtonDown(from);
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_REMOVE))
    {
    }
    w32::HarnessPumpUntilIdle();
}

constexpr KeyCode DELETE_KEY = 39;
constexpr KeyCode BACKSPACE_KEY = 34;

class PenToolsWindowTest : public kiln_test::CProgramDocumentTest
{
protected:
    CDocumentWindow* Open()
    {
        CDocumentWindow* w = OpenComposition(
            new CComposition(400, 300, 1, 300.0, 0, COLOR_MODE_RGB,
                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr),
            CIntPoint(500, 400));
        if (w)
        {
            w->ZoomToStep(0);
            w32::HarnessPumpUntilIdle();
        }
        return w;
    }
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

        w->OnKey(DELETE_KEY, 0);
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

} // namespace
