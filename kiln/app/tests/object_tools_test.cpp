// The object tools driven by scripted mouse and key input on a document window of the running
// program: click selection, moves by outline and live, the drop into another document, the
// Resize, Rotate and Skew drags, the resize to a size and the Rotate tool's arrows, each with
// its document undo and redo in the Direct and the Kiln mode.
#include <win32.h>
#include <win32_harness.h>

#include <cmath>

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_conversion.h"
#include "kiln/dialogs/rotate_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/testing/program_session.h"
#include "kiln/document/text_block.h"
#include "kiln/foundation/string_items.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tools/text_raster.h"
#include "kiln/tools/text_tool.h"
#include "kiln/tools/tool_dispatch.h"

#include <cstdio>

using kiln_test::Drag;

namespace
{

constexpr double PI = 3.14159265358979323846;

class ObjectToolsTest : public kiln_test::CProgramDocumentTest
{
protected:
    // Text objects draw their tiles through the text rasteriser.
    void InstallStepServices() override
    {
        m_rasterizer = g_textRasterizerService.Get();
        g_textRasterizerService.Install(&GetTextRasterizer());
    }
    void RemoveStepServices() override
    {
        if (m_rasterizer)
            g_textRasterizerService.Install(m_rasterizer);
        else
            g_textRasterizerService.Remove();
    }
    ITextRasterizer* m_rasterizer = nullptr;

    // A white 400 x 300 image holding one object per rectangle (at the view level), bottom
    // first, none selected.
    CDocumentWindow* Open(std::initializer_list<CIntRect> objects, int kiln = 0,
                          CIntPoint client = CIntPoint(420, 320), int mode = COLOR_MODE_RGB)
    {
        auto* c = new CComposition(400, 300, 1, 300.0, 0, mode, MakeWhiteColor(mode), kiln,
                                   nullptr);
        for (const CIntRect& r : objects)
        {
            auto* object = new CObjectLayer(r.Width(), r.Height(), mode, MakeWhiteColor(mode),
                                            GetModeChannelCount(mode), 3, kiln);
            EXPECT_TRUE(object->IsValid());
            EXPECT_TRUE(c->AddObject(object, r.TopLeft()));
        }
        c->SetAllSelected(0);
        return OpenCompositionAtOneToOne(c, client);
    }
    static CObjectLayer* Object(CDocumentWindow* w, int i)
    {
        return w->GetComposition()->GetObject(i);
    }
    static CIntPoint At(CDocumentWindow* w, CIntPoint image) { return w->ImagePointToView(image); }
    static int UndoKind(CDocumentWindow* w)
    {
        return w->GetDocument()->GetUndoRecord()->m_kind;
    }
    static std::size_t Beeps() { return w32::HarnessBeepLog().size(); }
    // An arrow key with the Rotate tool, as the window's key input hands it on.
    static void Arrow(CDocumentWindow* w, int key, int alt = 0)
    {
        w->RotateByArrow(NudgeDegrees(key, alt));
    }
    // The drag between image points; the last point is given a few times, so that a look at a
    // key inside the loop cannot take the final move.
    static void DragImage(CDocumentWindow* w, CIntPoint from, std::initializer_list<CIntPoint> to)
    {
        std::vector<CIntPoint> points;
        for (CIntPoint p : to)
            points.push_back(At(w, p));
        if (!points.empty())
            for (int i = 0; i < 4; ++i)
                points.push_back(points.back());
        DragClient(w, At(w, from), points);
    }
    static void DragClient(CDocumentWindow* w, CIntPoint from, const std::vector<CIntPoint>& to)
    {
        kiln_test::Drag(w, from, to);
    }
};

// ---- click selection ----

TEST_F(ObjectToolsTest, ClickSelectsTheTopmostVisibleObjectAndShiftToggles)
{
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(20, 20, 120, 120), CIntRect(80, 80, 180, 180),
                                   CIntRect(150, 150, 250, 250)});
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_SELECT);
        CObjectLayer* a = Object(w, 0);
        CObjectLayer* b = Object(w, 1);
        CObjectLayer* top = Object(w, 2);
        top->SetVisible(0);

        // Where b lies over a, b is taken; the hidden top object is passed over.
        DragImage(w, CIntPoint(100, 100), {});
        EXPECT_FALSE(a->IsSelected());
        EXPECT_TRUE(b->IsSelected());
        DragImage(w, CIntPoint(160, 160), {});
        EXPECT_TRUE(b->IsSelected());
        EXPECT_FALSE(top->IsSelected());

        // A plain click on an unselected object selects it alone.
        DragImage(w, CIntPoint(30, 30), {});
        EXPECT_TRUE(a->IsSelected());
        EXPECT_FALSE(b->IsSelected());

        // Shift adds; Shift on the only selected object keeps it; Shift on one of two drops it.
        w32::HarnessKeyDown(VK_SHIFT);
        DragImage(w, CIntPoint(30, 30), {});
        EXPECT_TRUE(a->IsSelected());
        DragImage(w, CIntPoint(170, 170), {});
        EXPECT_TRUE(a->IsSelected());
        EXPECT_TRUE(b->IsSelected());
        DragImage(w, CIntPoint(30, 30), {});
        EXPECT_FALSE(a->IsSelected());
        EXPECT_TRUE(b->IsSelected());
        w32::HarnessKeyUp(VK_SHIFT);

        // A plain click on a selected one of two keeps both.
        a->SetSelected(1);
        DragImage(w, CIntPoint(30, 30), {});
        EXPECT_TRUE(a->IsSelected());
        EXPECT_TRUE(b->IsSelected());

        // Clicks move nothing and record nothing.
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(20, 20));
        EXPECT_EQ(b->GetPositionAtLevel(0), CIntPoint(80, 80));
        EXPECT_EQ(UndoKind(w), UNDO_NONE);
    });
}

TEST_F(ObjectToolsTest, WithoutObjectSelectionAClickDragsTheCurrentSelection)
{
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(20, 20, 120, 120), CIntRect(200, 100, 300, 200)});
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_SELECT);
        m_application.m_objectSelection = 0;
        CObjectLayer* a = Object(w, 0);
        CObjectLayer* b = Object(w, 1);
        a->SetSelected(1);
        DragImage(w, CIntPoint(250, 150), {CIntPoint(260, 155), CIntPoint(270, 160)});
        EXPECT_TRUE(a->IsSelected());
        EXPECT_FALSE(b->IsSelected());
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(40, 30));
        EXPECT_EQ(b->GetPositionAtLevel(0), CIntPoint(200, 100));
        // Nothing under the press: nothing moves.
        DragImage(w, CIntPoint(350, 280), {CIntPoint(300, 250)});
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(40, 30));
        m_application.m_objectSelection = 1;
    });
}

// ---- moves ----

TEST_F(ObjectToolsTest, OutlineMoveRecordsThePositionsAndUndoes)
{
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(20, 20, 120, 120), CIntRect(150, 50, 250, 150)});
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_SELECT);
        CObjectLayer* a = Object(w, 0);
        CObjectLayer* b = Object(w, 1);
        a->SetSelected(1);
        // b is clicked and dragged alone.
        DragImage(w, CIntPoint(200, 100), {CIntPoint(210, 104), CIntPoint(230, 120)});
        EXPECT_FALSE(a->IsSelected());
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(20, 20));
        EXPECT_EQ(b->GetPositionAtLevel(0), CIntPoint(180, 70));
        EXPECT_EQ(UndoKind(w), UNDO_OBJECT_ATTRIBUTES);
        EXPECT_FALSE(w->GetComposition()->GetTransformOutlines());

        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(b->GetPositionAtLevel(0), CIntPoint(150, 50));
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_EQ(b->GetPositionAtLevel(0), CIntPoint(180, 70));

        // Both selected (Shift adds a) move together.
        w32::HarnessKeyDown(VK_SHIFT);
        DragImage(w, CIntPoint(30, 30), {});
        w32::HarnessKeyUp(VK_SHIFT);
        ASSERT_TRUE(a->IsSelected());
        ASSERT_TRUE(b->IsSelected());
        DragImage(w, CIntPoint(30, 30), {CIntPoint(25, 40)});
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(15, 30));
        EXPECT_EQ(b->GetPositionAtLevel(0), CIntPoint(175, 80));
    });
}

TEST_F(ObjectToolsTest, MovesLeavingTheImageOrLockedObjectsChangeNothing)
{
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(20, 20, 120, 120)});
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_SELECT);
        CObjectLayer* a = Object(w, 0);
        const CIntRect view = w->GetViewRect();
        // Past the right edge of the window by far more than the object: cancelled.
        std::vector<CIntPoint> far = {At(w, CIntPoint(60, 60)) + CIntPoint(100, 0),
                                      CIntPoint(view.right + 500, view.top + 40)};
        DragClient(w, At(w, CIntPoint(50, 50)), far);
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(20, 20));
        EXPECT_EQ(UndoKind(w), UNDO_NONE);
        EXPECT_FALSE(w->GetComposition()->GetTransformOutlines());
        EXPECT_EQ(GetCurrentCursorId(), CURSOR_ARROW);

        // The same live.
        g_app->SetRealTimeDragging(1);
        DragClient(w, At(w, CIntPoint(50, 50)), far);
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(20, 20));
        EXPECT_EQ(UndoKind(w), UNDO_NONE);
        g_app->SetRealTimeDragging(0);

        // A locked selected object stays.
        a->SetLocked(1);
        DragImage(w, CIntPoint(50, 50), {CIntPoint(70, 70)});
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(20, 20));
        EXPECT_EQ(UndoKind(w), UNDO_NONE);
    });
}

TEST_F(ObjectToolsTest, OutsideTheImageTheDragShowsItsOwnCursor)
{
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(20, 20, 120, 120)});
        ASSERT_NE(w, nullptr);
        CComposition* c = w->GetComposition();
        CObjectLayer* a = Object(w, 0);
        a->SetSelected(1);
        c->SetTransformOutlines(1);
        CDocumentWindow* highlighted = nullptr;
        w->ShowDropTarget(w, &highlighted);
        EXPECT_NE(GetCurrentCursorId(), 33);
        a->SetOutline(CQuad::Offset(a->GetOutline(), CIntPoint(1000, 0)));
        w->ShowDropTarget(w, &highlighted);
        EXPECT_EQ(GetCurrentCursorId(), 33);
        w->ShowDropTarget(nullptr, &highlighted);
        EXPECT_EQ(GetCurrentCursorId(), 24);
        EXPECT_EQ(highlighted, nullptr);
        c->SetTransformOutlines(0);
    });
}

TEST_F(ObjectToolsTest, LiveMoveWithAltOrThePreferenceRecordsOnce)
{
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(20, 20, 120, 120)});
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_SELECT);
        CObjectLayer* a = Object(w, 0);
        w32::HarnessKeyDown(VK_MENU);
        DragImage(w, CIntPoint(50, 50), {CIntPoint(60, 55), CIntPoint(90, 70)});
        w32::HarnessKeyUp(VK_MENU);
        EXPECT_TRUE(a->IsSelected());
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(60, 40));
        EXPECT_EQ(UndoKind(w), UNDO_OBJECT_ATTRIBUTES);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(20, 20));
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(60, 40));

        g_app->SetRealTimeDragging(1);
        DragImage(w, CIntPoint(70, 50), {CIntPoint(50, 45)});
        g_app->SetRealTimeDragging(0);
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(40, 35));
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(60, 40));
    });
}

TEST_F(ObjectToolsTest, DropIntoAnotherDocumentKeepsTheGrabOffset)
{
    RunWith([&] {
        CDocumentWindow* source = Open({CIntRect(20, 30, 120, 80)}, 0, CIntPoint(300, 240));
        ASSERT_NE(source, nullptr);
        CDocumentWindow* target = Open({}, 0, CIntPoint(300, 240));
        ASSERT_NE(target, nullptr);
        // Side by side, so that neither covers the other.
        MoveWindow(source->GetHandle(), 0, 0, 340, 290, TRUE);
        MoveWindow(target->GetHandle(), 400, 0, 340, 290, TRUE);
        w32::HarnessPumpUntilIdle();
        for (CDocumentWindow* w : {source, target})
        {
            w->ZoomToStep(0);
            w->SetScrollX(0);
            w->SetScrollY(0);
        }
        w32::HarnessPumpUntilIdle();
        g_app->SetCurrentTool(TOOLNO_SELECT);
        CObjectLayer* a = Object(source, 0);

        // Grabbed 15 right and 10 down of its corner, dropped at (200, 150) of the target.
        const CIntPoint grab(35, 40);
        const CIntPoint drop = target->ImagePointToView(CIntPoint(200, 150));
        const CIntPoint dropInSource =
            source->ScreenToClientPoint(target->ClientToScreenPoint(drop));
        std::vector<CIntPoint> path = {At(source, grab) + CIntPoint(50, 0), dropInSource,
                                       dropInSource, dropInSource};
        DragClient(source, At(source, grab), path);

        // The source is as it was, the target holds a selected copy placed by the grab.
        EXPECT_EQ(source->GetComposition()->GetObjectCount(), 1);
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(20, 30));
        EXPECT_EQ(UndoKind(source), UNDO_NONE);
        CComposition* tc = target->GetComposition();
        ASSERT_EQ(tc->GetObjectCount(), 1);
        CObjectLayer* copy = tc->GetObject(0);
        EXPECT_NE(copy, a);
        EXPECT_TRUE(copy->IsSelected());
        EXPECT_EQ(copy->GetPositionAtLevel(0), CIntPoint(185, 140));
        EXPECT_EQ(copy->GetSize(), CIntPoint(100, 50));
    });
}

TEST_F(ObjectToolsTest, LiveDropRecordsTheConversionToTheTargetsMode)
{
    RunWith([&] {
        CDocumentWindow* source = Open({CIntRect(20, 30, 120, 80)}, 0, CIntPoint(300, 240));
        ASSERT_NE(source, nullptr);
        CDocumentWindow* target = Open({CIntRect(0, 0, 10, 10)}, 0, CIntPoint(300, 240),
                                       COLOR_MODE_GRAY);
        ASSERT_NE(target, nullptr);
        MoveWindow(source->GetHandle(), 0, 0, 340, 290, TRUE);
        MoveWindow(target->GetHandle(), 400, 0, 340, 290, TRUE);
        w32::HarnessPumpUntilIdle();
        for (CDocumentWindow* w : {source, target})
        {
            w->ZoomToStep(0);
            w->SetScrollX(0);
            w->SetScrollY(0);
        }
        w32::HarnessPumpUntilIdle();
        g_app->SetCurrentTool(TOOLNO_SELECT);
        g_app->SetRealTimeDragging(1);
        CObjectLayer* a = Object(source, 0);
        CObjectLayer* old = Object(target, 0);
        old->SetSelected(1);

        const CIntPoint grab(21, 31);
        const CIntPoint drop = target->ImagePointToView(CIntPoint(50, 60));
        const CIntPoint dropInSource =
            source->ScreenToClientPoint(target->ClientToScreenPoint(drop));
        std::vector<CIntPoint> path = {At(source, grab) + CIntPoint(30, 10), dropInSource,
                                       dropInSource, dropInSource};
        DragClient(source, At(source, grab), path);
        g_app->SetRealTimeDragging(0);

        // The source's object went back where it was, unrecorded.
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(20, 30));
        EXPECT_EQ(UndoKind(source), UNDO_NONE);
        CComposition* tc = target->GetComposition();
        ASSERT_EQ(tc->GetObjectCount(), 2);
        CObjectLayer* copy = tc->GetObject(1);
        // The copy carries its conversion to grey as a recorded step.
        EXPECT_GT(copy->GetHistoryStep(), a->GetHistoryStep());
        EXPECT_EQ(copy->GetPositionAtLevel(0), CIntPoint(49, 59));
        // The target's own objects are deselected, the copy selected.
        EXPECT_FALSE(old->IsSelected());
        EXPECT_TRUE(copy->IsSelected());
    });
}

// ---- transforms ----

class ObjectTransformTest : public ObjectToolsTest,
                            public ::testing::WithParamInterface<int>
{
};

TEST_P(ObjectTransformTest, ResizeWithShiftKeepsTheAspectAndUndoes)
{
    const int kiln = GetParam();
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)}, kiln);
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        a->SetSelected(1);
        g_app->SetCurrentTool(TOOLNO_RESIZE);
        w32::HarnessKeyDown(VK_SHIFT);
        DragImage(w, CIntPoint(249, 139), {CIntPoint(259, 139), CIntPoint(269, 139)});
        w32::HarnessKeyUp(VK_SHIFT);
        EXPECT_EQ(a->GetSize(), CIntPoint(240, 120));
        EXPECT_EQ(UndoKind(w), kiln ? UNDO_TRANSFORM : UNDO_TRANSFORM_BACKUP);
        // The centre (149.5, 89.5) stays within the truncation of the offset.
        const CIntPoint p = a->GetPositionAtLevel(0);
        EXPECT_NEAR(p.x + 119.5, 149.5, 1.0);
        EXPECT_NEAR(p.y + 59.5, 89.5, 1.0);
        EXPECT_FALSE(w->GetComposition()->GetTransformOutlines());

        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(a->GetSize(), CIntPoint(200, 100));
        EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(50, 40));
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_EQ(a->GetSize(), CIntPoint(240, 120));
        EXPECT_EQ(a->GetPositionAtLevel(0), p);
    });
}

TEST_P(ObjectTransformTest, ResizeWithoutShiftFollowsBothAxes)
{
    const int kiln = GetParam();
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)}, kiln);
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        a->SetSelected(1);
        g_app->SetCurrentTool(TOOLNO_RESIZE);
        // The top-left corner pulled 25 out and 10 out: 250 x 120.
        DragImage(w, CIntPoint(50, 40), {CIntPoint(25, 30)});
        EXPECT_EQ(a->GetSize(), CIntPoint(250, 120));
        ASSERT_TRUE(w->GetDocument()->Undo());
        // The bottom-left corner pulled 10 in and 10 out: 180 x 120.
        DragImage(w, CIntPoint(50, 139), {CIntPoint(60, 149)});
        EXPECT_EQ(a->GetSize(), CIntPoint(180, 120));
    });
}

TEST_P(ObjectTransformTest, RotateAQuarterTurnByDraggingACorner)
{
    const int kiln = GetParam();
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)}, kiln);
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        a->SetSelected(1);
        g_app->SetCurrentTool(TOOLNO_ROTATE);
        // The top-right corner (249, 40) is (99.5, -49.5) from the centre (149.5, 89.5); a
        // quarter turn takes it to (49.5, 99.5), that is (199, 189).
        DragImage(w, CIntPoint(249, 40), {CIntPoint(199, 189)});
        EXPECT_EQ(a->GetSize(), CIntPoint(100, 200));
        const CMatrix2x2 m = a->GetTransform();
        EXPECT_NEAR(m.a11, 0.0, 1e-9);
        EXPECT_NEAR(m.a21, 1.0, 1e-9);
        EXPECT_EQ(UndoKind(w), kiln ? UNDO_TRANSFORM : UNDO_TRANSFORM_BACKUP);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(a->GetSize(), CIntPoint(200, 100));
        EXPECT_TRUE(a->GetTransform().IsIdentity());
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_EQ(a->GetSize(), CIntPoint(100, 200));
    });
}

TEST_P(ObjectTransformTest, RotateInStepsAddsThemUp)
{
    const int kiln = GetParam();
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)}, kiln);
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        a->SetSelected(1);
        g_app->SetCurrentTool(TOOLNO_ROTATE);
        DragImage(w, CIntPoint(249, 40),
                  {CIntPoint(260, 80), CIntPoint(240, 150), CIntPoint(199, 189)});
        const CMatrix2x2 m = a->GetTransform();
        EXPECT_NEAR(std::atan2(m.a21, m.a11), PI / 2, 1e-9);
        EXPECT_NEAR(a->GetSize().x, 100, 1);
        EXPECT_NEAR(a->GetSize().y, 200, 1);
    });
}

TEST_P(ObjectTransformTest, SkewShearsByTheCornerDistance)
{
    const int kiln = GetParam();
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)}, kiln);
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        a->SetSelected(1);
        g_app->SetCurrentTool(TOOLNO_SKEW);
        // Bottom-right 20 to the right over a height of 100: the shear is 2 x 0.2.
        DragImage(w, CIntPoint(249, 139), {CIntPoint(259, 150), CIntPoint(269, 120)});
        const CMatrix2x2 m = a->GetTransform();
        EXPECT_DOUBLE_EQ(m.a11, 1.0);
        EXPECT_DOUBLE_EQ(m.a12, 0.4);
        EXPECT_DOUBLE_EQ(m.a21, 0.0);
        EXPECT_DOUBLE_EQ(m.a22, 1.0);
        EXPECT_EQ(a->GetSize().y, 100);
        EXPECT_NEAR(a->GetSize().x, 240, 1);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(a->GetSize(), CIntPoint(200, 100));
        // The top-left corner dragged to the right shears the other way.
        DragImage(w, CIntPoint(50, 40), {CIntPoint(70, 40)});
        EXPECT_DOUBLE_EQ(a->GetTransform().a12, -0.4);
    });
}

TEST_P(ObjectTransformTest, TransformPressesWithoutADragOrAHandleLeaveNothing)
{
    const int kiln = GetParam();
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)}, kiln);
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        a->SetSelected(1);
        for (int tool : {TOOLNO_RESIZE, TOOLNO_ROTATE, TOOLNO_SKEW})
        {
            g_app->SetCurrentTool(tool);
            // On a handle, released where it was pressed.
            DragImage(w, CIntPoint(249, 139), {});
            // Off every handle: refused with a beep.
            const std::size_t beeps = Beeps();
            DragImage(w, CIntPoint(150, 90), {CIntPoint(170, 100)});
            EXPECT_EQ(Beeps(), beeps + 1) << tool;
            EXPECT_EQ(a->GetSize(), CIntPoint(200, 100)) << tool;
            EXPECT_EQ(a->GetPositionAtLevel(0), CIntPoint(50, 40)) << tool;
            EXPECT_TRUE(a->GetTransform().IsIdentity()) << tool;
            EXPECT_EQ(UndoKind(w), UNDO_NONE) << tool;
            EXPECT_FALSE(w->GetComposition()->GetTransformOutlines()) << tool;
        }
        // A locked object has no handles.
        a->SetLocked(1);
        g_app->SetCurrentTool(TOOLNO_RESIZE);
        const std::size_t beeps = Beeps();
        DragImage(w, CIntPoint(249, 139), {CIntPoint(269, 139)});
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_EQ(a->GetSize(), CIntPoint(200, 100));
    });
}

TEST_P(ObjectTransformTest, ResizeObjectToAGivenSize)
{
    const int kiln = GetParam();
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)}, kiln);
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        a->SetSelected(1);
        w->ResizeObjectTo(CIntPoint(300, 50), a);
        EXPECT_EQ(a->GetSize(), CIntPoint(300, 50));
        EXPECT_EQ(UndoKind(w), kiln ? UNDO_TRANSFORM : UNDO_TRANSFORM_BACKUP);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(a->GetSize(), CIntPoint(200, 100));
    });
}

TEST_P(ObjectTransformTest, ArrowsWithTheRotateToolTurnByOneOrFiveDegrees)
{
    const int kiln = GetParam();
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140), CIntRect(10, 10, 30, 30)}, kiln);
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        CObjectLayer* b = Object(w, 1);
        g_app->SetCurrentTool(TOOLNO_ROTATE);
        // Nothing selected: nothing turns.
        Arrow(w, TOOLKEY_RIGHT);
        EXPECT_TRUE(a->GetTransform().IsIdentity());
        EXPECT_EQ(UndoKind(w), UNDO_NONE);

        a->SetSelected(1);
        auto angle = [&] { return std::atan2(a->GetTransform().a21, a->GetTransform().a11); };
        Arrow(w, TOOLKEY_RIGHT);
        EXPECT_NEAR(angle(), PI / 180, 1e-9);
        EXPECT_EQ(UndoKind(w), kiln ? UNDO_TRANSFORM : UNDO_TRANSFORM_BACKUP);
        Arrow(w, TOOLKEY_UP);
        EXPECT_NEAR(angle(), 0.0, 1e-9);
        Arrow(w, TOOLKEY_LEFT, 1);
        EXPECT_NEAR(angle(), -5 * PI / 180, 1e-9);
        Arrow(w, TOOLKEY_DOWN, 1);
        Arrow(w, TOOLKEY_DOWN, 1);
        EXPECT_NEAR(angle(), 5 * PI / 180, 1e-9);
        EXPECT_EQ(a->GetPositionAtLevel(0).x < 50, true);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_NEAR(angle(), 0.0, 1e-9);

        // Only the top selected object turns; the arrows move nothing.
        b->SetSelected(1);
        Arrow(w, TOOLKEY_RIGHT);
        EXPECT_TRUE(std::fabs(std::atan2(b->GetTransform().a21, b->GetTransform().a11) -
                              PI / 180) < 1e-9);
        EXPECT_EQ(b->GetPositionAtLevel(0).x <= 10, true);
        // Every selected object locked: nothing turns.
        a->SetLocked(1);
        b->SetLocked(1);
        const CMatrix2x2 before = b->GetTransform();
        Arrow(w, TOOLKEY_RIGHT);
        EXPECT_TRUE(CMatrix2x2::Equals(b->GetTransform(), before));
    });
}

TEST_P(ObjectTransformTest, MovesUndoAndRedoInEitherMode)
{
    const int kiln = GetParam();
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)}, kiln);
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        g_app->SetCurrentTool(TOOLNO_SELECT);
        for (int live : {0, 1})
        {
            g_app->SetRealTimeDragging(live);
            const CIntPoint start = a->GetPositionAtLevel(0);
            DragImage(w, CIntPoint(100, 100), {CIntPoint(90, 110), CIntPoint(80, 120)});
            EXPECT_EQ(a->GetPositionAtLevel(0), start + CIntPoint(-20, 20)) << live;
            EXPECT_EQ(UndoKind(w), UNDO_OBJECT_ATTRIBUTES) << live;
            ASSERT_TRUE(w->GetDocument()->Undo());
            EXPECT_EQ(a->GetPositionAtLevel(0), start) << live;
            ASSERT_TRUE(w->GetDocument()->Redo());
            EXPECT_EQ(a->GetPositionAtLevel(0), start + CIntPoint(-20, 20)) << live;
        }
        g_app->SetRealTimeDragging(0);
    });
}

INSTANTIATE_TEST_SUITE_P(DirectAndKiln, ObjectTransformTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param ? std::string("Kiln") : std::string("Direct"); });

TEST_F(ObjectToolsTest, ResizingATextObjectInTheKilnModeSetsItsTextAgain)
{
    RunWith([&] {
        CDocumentWindow* w = Open({}, 1);
        ASSERT_NE(w, nullptr);
        CComposition* c = w->GetComposition();
        CTextEntry entry;
        entry.settings = {1, 40, TEXT_UNIT_PIXELS, 0, TEXT_ALIGN_LEFT, 5};
        std::snprintf(entry.faceName, sizeof entry.faceName, "%s", "Liberation Sans");
        entry.lines = new CTextLines;
        ASSERT_TRUE(entry.lines->SplitLines("Kiln"));
        CObjectLayer* text = MakeTextObject(c, &entry, MakeBlackColor(COLOR_MODE_RGB));
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(c->AddObject(text, CIntPoint(40, 50)));
        text->SetSelected(1);
        w->RedrawAllNow();
        const CIntPoint before = text->GetSize();
        ASSERT_EQ(text->GetTextBlock()->GetSize(), 40);

        // The bottom-right corner dragged a quarter of the width outwards with Shift: one and
        // a half times the size, so a text of 60 measured again.
        g_app->SetCurrentTool(TOOLNO_RESIZE);
        const CIntPoint corner = CIntPoint(40, 50) + before - CIntPoint(1, 1);
        const int dx = before.x / 4;
        w32::HarnessKeyDown(VK_SHIFT);
        DragImage(w, corner, {corner + CIntPoint(dx, 0)});
        w32::HarnessKeyUp(VK_SHIFT);
        const double scale = static_cast<double>(before.x + 2 * dx) / before.x;
        const int expected = static_cast<int>(40 * scale);
        EXPECT_EQ(text->GetTextBlock()->GetSize(), expected);
        EXPECT_EQ(text->GetSize(), MeasureTextBlock(text->GetTextBlock(), 7));
        EXPECT_GT(text->GetSize().x, before.x);
        EXPECT_TRUE(text->GetTransform().IsIdentity());
        EXPECT_EQ(UndoKind(w), UNDO_RESIZE_OBJECT);
        const CIntPoint after = text->GetSize();
        const CIntPoint placed = text->GetPositionAtLevel(0);

        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(text->GetTextBlock()->GetSize(), 40);
        EXPECT_EQ(text->GetSize(), before);
        EXPECT_EQ(text->GetPositionAtLevel(0), CIntPoint(40, 50));
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_EQ(text->GetTextBlock()->GetSize(), expected);
        EXPECT_EQ(text->GetSize(), after);
        EXPECT_EQ(text->GetPositionAtLevel(0), placed);

        // Turning it resamples as any other object.
        g_app->SetCurrentTool(TOOLNO_ROTATE);
        Arrow(w, TOOLKEY_RIGHT);
        EXPECT_EQ(UndoKind(w), UNDO_TRANSFORM);
        EXPECT_FALSE(text->GetTransform().IsIdentity());
    });
}

// ---- double clicks ----

TEST_F(ObjectToolsTest, ADoubleClickOverNoObjectOrAnUnselectedOneOpensNothing)
{
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)});
        ASSERT_NE(w, nullptr);
        CObjectLayer* a = Object(w, 0);
        // Each tool's dialog opens only over an object (size_dialogs_test.cpp and the Rotate
        // test below open them).
        for (int tool : {TOOLNO_SELECT, TOOLNO_RESIZE, TOOLNO_ROTATE})
        {
            g_app->SetCurrentTool(tool);
            a->SetSelected(1);
            const std::size_t beeps = Beeps();
            w->OnDoubleClick(At(w, CIntPoint(300, 250)));
            EXPECT_EQ(Beeps(), beeps) << tool;
            EXPECT_EQ(a->GetSize(), CIntPoint(200, 100));
        }
        // The options dialog looks only at selected objects.
        g_app->SetCurrentTool(TOOLNO_SELECT);
        a->SetSelected(0);
        const std::size_t beeps = Beeps();
        w->OnDoubleClick(At(w, CIntPoint(100, 100)));
        EXPECT_EQ(Beeps(), beeps);
    });
}

TEST_F(ObjectToolsTest, ARotateDoubleClickTurnsTheObjectUnderItThroughTheRotateDialog)
{
    std::vector<std::string> opened;
    RunWith([&] {
        CDocumentWindow* w = Open({CIntRect(50, 40, 250, 140)});
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_ROTATE);
        const std::size_t beeps = Beeps();
        // Over no object nothing opens.
        w->OnDoubleClick(At(w, CIntPoint(300, 250)));
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            opened.push_back(d.m_caption);
            SetDlgItemTextA(d.m_hwnd, ROTATE_ANGLE, "90");
            w32::HarnessClickItem(d.m_hwnd, ROTATE_CW);
            w32::HarnessPumpUntilIdle();
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        w->OnDoubleClick(At(w, CIntPoint(100, 100)));
        EXPECT_EQ(Beeps(), beeps);
        EXPECT_EQ(Object(w, 0)->GetSize(), CIntPoint(100, 200)) << "a quarter turn";
    });
    EXPECT_EQ(opened, std::vector<std::string>{"Rotate"});
}

} // namespace
