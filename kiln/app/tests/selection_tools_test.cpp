// The marquees, the lasso and the Line tool driven by scripted mouse and keys on a real document
// window: the mask they leave, their undo and redo, the float on a press inside the selection.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/testing/program_session.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/tools/tool_options.h"

#include <initializer_list>
#include <vector>

namespace
{

class CFixedToolOptions final : public IToolOptions
{
public:
    void GetRectSettings(CToolSizeSettings* s) override { *s = m_rect; }
    void GetEllipseSettings(CToolSizeSettings* s) override { *s = m_ellipse; }
    void GetCropSettings(CToolSizeSettings* s) override { *s = CToolSizeSettings(); }
    int IsEraseFromUndo() override { return 0; }
    CToolSizeSettings m_rect;
    CToolSizeSettings m_ellipse;
};

class SelectionToolsTest : public kiln_test::CProgramDocumentTest
{
protected:
    void InstallStepServices() override
    {
        m_previousOptions = g_toolOptionsService.Get();
        g_toolOptionsService.Install(&m_options);
        m_previousErrors = g_systemErrorDialogService.Get();
        g_systemErrorDialogService.Install(&m_errors);
        if (m_quietProgress)
        {
            m_previousProgress = g_progressService.Get();
            g_progressService.Install(&m_progress);
        }
    }
    void RemoveStepServices() override
    {
        if (m_previousOptions)
            g_toolOptionsService.Install(m_previousOptions);
        else
            g_toolOptionsService.Remove();
        if (m_previousErrors)
            g_systemErrorDialogService.Install(m_previousErrors);
        else
            g_systemErrorDialogService.Remove();
        if (m_quietProgress)
        {
            if (m_previousProgress)
                g_progressService.Install(m_previousProgress);
            else
                g_progressService.Remove();
        }
        w32::HarnessKeyUp(VK_SHIFT);
        w32::HarnessKeyUp(VK_CONTROL);
        w32::HarnessKeyUp(VK_MENU);
        w32::HarnessPumpUntilIdle();
    }

    // A 400 x 300 document shown at 1:1 with one selected 300 x 200 white object at (20, 10).
    CDocumentWindow* Open(int kiln = 0)
    {
        CDocumentWindow* w = OpenComposition(
            new CComposition(400, 300, 1, 300.0, 0, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                             kiln, nullptr),
            CIntPoint(500, 400));
        if (!w)
            return nullptr;
        CComposition* c = w->GetComposition();
        m_object = new CObjectLayer(300, 200, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 5,
                                    kiln);
        EXPECT_TRUE(m_object->IsValid());
        EXPECT_EQ(c->AddObject(m_object, CIntPoint(20, 10)), 1);
        m_object->SetSelected(1);
        if (!kiln)
        {
            w->ZoomToStep(0);
        }
        w32::HarnessPumpUntilIdle();
        g_app->SetActiveDocument(w->GetDocument());
        return w;
    }
    // The client point of an image point at the view level.
    static CIntPoint At(CDocumentWindow* w, int x, int y)
    {
        return w->ImagePointToView(CIntPoint(x, y));
    }
    void DragImage(CDocumentWindow* w, CIntPoint from, std::initializer_list<CIntPoint> to)
    {
        std::vector<CIntPoint> points;
        for (CIntPoint p : to)
            points.push_back(At(w, p.x, p.y));
        const CIntPoint press = At(w, from.x, from.y);
        switch (points.size())
        {
        case 0:
            kiln_test::Drag(w, press, {});
            break;
        case 1:
            kiln_test::Drag(w, press, {points[0]});
            break;
        default:
            // Each move shown twice: the loop reads a key between two cursor readings.
            kiln_test::Drag(w, press, {points[0], points[0], points[1], points[1]});
            break;
        }
    }
    int MaskAt(int x, int y, int level = 0)
    {
        EXPECT_TRUE(UpdateLevelTiles(m_object, level));
        return kiln_test::LevelPixel(m_object->GetLevel(level), x, y, -1);
    }
    int CountMasked(CObjectLayer* object = nullptr)
    {
        if (!object)
            object = m_object;
        EXPECT_TRUE(UpdateLevelTiles(object, 0));
        int n = 0;
        const CIntPoint size = object->GetLevelSize(0);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                n += kiln_test::LevelPixel(object->GetLevel0(), x, y, -1) > 0;
        return n;
    }
    int HasMask()
    {
        EXPECT_TRUE(UpdateLevelTiles(m_object, 0));
        return m_object->HasMask(0);
    }

    CFixedToolOptions m_options;
    IToolOptions* m_previousOptions = nullptr;
    kiln_test::CTestSystemErrorDialog m_errors;
    ISystemErrorDialog* m_previousErrors = nullptr;
    // A progress that shows nothing and so takes none of the scripted input while it works.
    bool m_quietProgress = false;
    kiln_test::CTestProgress m_progress;
    IProgress* m_previousProgress = nullptr;
    CObjectLayer* m_object = nullptr;
};

TEST_F(SelectionToolsTest, ARectangleDragSelectsItsPixelsWithUndoAndRedo)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        const int step = m_object->GetHistoryStep();
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        // Image (60, 50) - (100, 80) is the object's (40, 40) - (80, 70).
        EXPECT_EQ(CountMasked(), 40 * 30);
        EXPECT_EQ(MaskAt(40, 40), 255);
        EXPECT_EQ(MaskAt(79, 69), 255);
        EXPECT_EQ(MaskAt(80, 50), 0);
        EXPECT_EQ(MaskAt(50, 70), 0);
        EXPECT_EQ(MaskAt(39, 50), 0);
        EXPECT_GT(m_object->GetHistoryStep(), step);
        EXPECT_EQ(g_app->GetShowSelection(), 1) << "the selection is shown";
        EXPECT_TRUE(m_object->IsModified());

        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_FALSE(HasMask());
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_EQ(CountMasked(), 40 * 30);
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(SelectionToolsTest, ShiftAddsWithoutSquaringAndControlSubtracts)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        ASSERT_EQ(CountMasked(), 1200);

        w32::HarnessKeyDown(VK_SHIFT);
        DragImage(w, {150, 50}, {{160, 55}, {180, 60}});
        w32::HarnessKeyUp(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        // 30 x 10, not a square: the first one stays.
        EXPECT_EQ(CountMasked(), 1200 + 300);
        EXPECT_EQ(MaskAt(130, 40), 255);
        EXPECT_EQ(MaskAt(159, 49), 255);
        EXPECT_EQ(MaskAt(140, 55), 0);

        w32::HarnessKeyDown(VK_CONTROL);
        DragImage(w, {60, 50}, {{70, 60}, {80, 80}});
        w32::HarnessKeyUp(VK_CONTROL);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(CountMasked(), 1500 - 600);
        EXPECT_EQ(MaskAt(45, 50), 0);
        EXPECT_EQ(MaskAt(65, 50), 255);

        // Each drag is one step back.
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(CountMasked(), 1500);
    });
}

TEST_F(SelectionToolsTest, ShiftWithoutASelectionSquares)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        w32::HarnessKeyDown(VK_SHIFT);
        DragImage(w, {60, 50}, {{80, 60}, {100, 60}});
        w32::HarnessKeyUp(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(CountMasked(), 40 * 40);
        EXPECT_EQ(MaskAt(79, 79), 255);
    });
}

TEST_F(SelectionToolsTest, TheFixedRatioFollowsTheToolOptions)
{
    m_options.m_rect.mode = 1;
    m_options.m_rect.width = 200;
    m_options.m_rect.height = 100;
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        // 40 left and 10 down: 40 x 20 towards the lower left.
        DragImage(w, {100, 50}, {{80, 55}, {60, 60}});
        EXPECT_EQ(CountMasked(), 40 * 20);
        EXPECT_EQ(MaskAt(40, 40), 255);
        EXPECT_EQ(MaskAt(79, 59), 255);
        EXPECT_EQ(MaskAt(79, 60), 0);
    });
}

TEST_F(SelectionToolsTest, AFixedSizeFollowsTheCursorAndAltCentresIt)
{
    m_options.m_ellipse.mode = 2;
    m_options.m_ellipse.width = 60;
    m_options.m_ellipse.height = 40;
    m_options.m_rect = m_options.m_ellipse;
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {30, 30}, {{60, 40}, {100, 50}});
        // Its top left where the button went up.
        EXPECT_EQ(CountMasked(), 60 * 40);
        EXPECT_EQ(MaskAt(80, 40), 255);
        EXPECT_EQ(MaskAt(139, 79), 255);
        EXPECT_EQ(MaskAt(79, 40), 0);

        w32::HarnessKeyDown(VK_MENU);
        // Alt is one more key read at the press.
        DragImage(w, {200, 150}, {{200, 150}, {200, 150}});
        w32::HarnessKeyUp(VK_MENU);
        w32::HarnessPumpUntilIdle();
        // Centred on (200, 150): the object's (150, 120) - (210, 160).
        EXPECT_EQ(CountMasked(), 60 * 40);
        EXPECT_EQ(MaskAt(150, 120), 255);
        EXPECT_EQ(MaskAt(209, 159), 255);
        EXPECT_EQ(MaskAt(149, 140), 0);
    });
}

TEST_F(SelectionToolsTest, ADragBeyondTheViewScrollsAndTheRectangleFollows)
{
    RunWith([&] {
        CDocumentWindow* w = OpenComposition(
            new CComposition(2000, 1600, 1, 300.0, 0, COLOR_MODE_RGB,
                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr),
            CIntPoint(500, 400));
        ASSERT_NE(w, nullptr);
        CComposition* c = w->GetComposition();
        m_object = new CObjectLayer(1900, 1500, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3,
                                    5, 0);
        ASSERT_EQ(c->AddObject(m_object, CIntPoint(20, 10)), 1);
        m_object->SetSelected(1);
        w->ZoomToStep(0);
        w->SetScrollX(0);
        w->SetScrollY(0);
        w32::HarnessPumpUntilIdle();
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        const CIntRect view = w->GetViewRect();
        ASSERT_GT(w->GetScrollRange().x, 400);
        const CIntPoint press(view.left + 100, view.top + 100);
        const CIntPoint beyond(view.right + 20, view.top + 150);
        const CIntPoint step = w->GetAutoScrollDelta(view, beyond);
        ASSERT_GT(step.x, 0);
        ASSERT_EQ(step.y, 0);
        const CIntPoint anchor = w->ViewPointToImage(press);
        kiln_test::Drag(w, press, {beyond, beyond, beyond, beyond, beyond, beyond});
        const int scrolled = w->GetScrollPosition().x;
        EXPECT_GT(scrolled, 0);
        EXPECT_EQ(scrolled % step.x, 0) << "by the overshoot a pass";
        EXPECT_EQ(w->GetScrollPosition().y, 0);
        // The last rectangle was taken before the last pass scrolled.
        const int right = w->ViewPointToImage(beyond).x - step.x;
        const int bottom = w->ViewPointToImage(beyond).y;
        ASSERT_TRUE(UpdateLevelTiles(m_object, 0));
        CIntPoint local = m_object->DocumentToLocal(anchor, 0);
        EXPECT_EQ(MaskAt(local.x, local.y), 255);
        EXPECT_EQ(MaskAt(right - 1 - 20, local.y + 10), 255);
        EXPECT_EQ(MaskAt(right - 20, local.y + 10), 0);
        EXPECT_EQ(MaskAt(local.x + 10, bottom - 1 - 10), 255);
        EXPECT_EQ(MaskAt(local.x + 10, bottom - 10), 0);
    });
}

TEST_F(SelectionToolsTest, TheEllipseMarqueeSelectsTheInscribedEllipse)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_ELLIPSE_MARQUEE);
        DragImage(w, {40, 30}, {{100, 60}, {140, 90}});
        // The object's (20, 20) - (120, 80).
        EXPECT_EQ(MaskAt(70, 50), 255);
        EXPECT_EQ(MaskAt(23, 50), 255);
        EXPECT_EQ(MaskAt(21, 21), 0);
        EXPECT_EQ(MaskAt(118, 78), 0);
        const int n = CountMasked();
        EXPECT_GT(n, 4712);
        EXPECT_LT(n, 4967);
    });
}

TEST_F(SelectionToolsTest, ARecordingThatFailsOpensTheSystemErrorDialogAndLeavesTheHistory)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        const int step = m_object->GetHistoryStep();
        {
            // The outline cannot be made.
            kiln_test::CRefusingHeap heap(0);
            DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        }
        EXPECT_EQ(m_errors.m_runs, 1);
        EXPECT_EQ(m_object->GetHistoryStep(), step);
        EXPECT_FALSE(HasMask());
        // And the next one works.
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        EXPECT_EQ(CountMasked(), 1200);
        EXPECT_EQ(m_errors.m_runs, 1);
    });
}

TEST_F(SelectionToolsTest, AClickWithoutADragSelectsNone)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        ASSERT_EQ(CountMasked(), 1200);
        DragImage(w, {200, 150}, {});
        EXPECT_FALSE(HasMask());
        EXPECT_EQ(CountMasked(), 0);
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(SelectionToolsTest, AMarqueeBesideTheObjectSelectsNone)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        ASSERT_EQ(CountMasked(), 1200);
        const int objects = w->GetComposition()->GetObjectCount();
        DragImage(w, {340, 230}, {{360, 250}, {390, 290}});
        EXPECT_FALSE(HasMask());
        EXPECT_EQ(w->GetComposition()->GetObjectCount(), objects);
    });
}

// Every pixel of the window's view as the screen shows it.
std::vector<COLORREF> ViewPixels(CDocumentWindow* w)
{
    std::vector<COLORREF> pixels;
    const CIntRect view = w->GetViewRect();
    for (int y = view.top; y < view.bottom; ++y)
        for (int x = view.left; x < view.right; ++x)
        {
            const CIntPoint s = w->ClientToScreenPoint(CIntPoint(x, y));
            pixels.push_back(w32::HarnessScreenPixel(s.x, s.y));
        }
    return pixels;
}

TEST_F(SelectionToolsTest, TheFeedbackGoesWithoutATrace)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        w->GetRefreshQueue()->DrainAll(1);
        w32::HarnessPumpUntilIdle();
        const std::vector<COLORREF> before = ViewPixels(w);
        // Each ends beside the object and so changes nothing.
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {340, 230}, {{360, 250}, {390, 290}});
        g_app->SetCurrentTool(TOOLNO_ELLIPSE_MARQUEE);
        DragImage(w, {340, 230}, {{300, 250}, {390, 290}});
        g_app->SetCurrentTool(TOOLNO_LASSO);
        kiln_test::Drag(w, At(w, 340, 230),
                        {At(w, 380, 230), At(w, 380, 230), At(w, 380, 230), At(w, 380, 280),
                         At(w, 380, 280), At(w, 380, 280), At(w, 340, 280), At(w, 340, 280)});
        // Back where it began: no stroke.
        g_app->SetCurrentTool(TOOLNO_LINE);
        const int step = m_object->GetHistoryStep();
        DragImage(w, {100, 100}, {{150, 120}, {100, 100}});
        EXPECT_EQ(m_object->GetHistoryStep(), step);
        w32::HarnessPumpUntilIdle();
        const std::vector<COLORREF> after = ViewPixels(w);
        ASSERT_EQ(after.size(), before.size());
        int changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            changed += after[i] != before[i];
        EXPECT_EQ(changed, 0);
        EXPECT_FALSE(HasMask());
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(SelectionToolsTest, APlainPressInsideTheSelectionFloatsAndDragsIt)
{
    m_quietProgress = true;
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        ASSERT_EQ(CountMasked(), 1200);
        CComposition* c = w->GetComposition();
        ASSERT_EQ(c->GetObjectCount(), 1);

        const CIntPoint end = At(w, 100, 80);
        kiln_test::Drag(w, At(w, 70, 60),
                        {At(w, 90, 70), At(w, 90, 70), end, end, end, end, end, end, end, end});
        ASSERT_EQ(c->GetObjectCount(), 2);
        CObjectLayer* floated = c->GetObject(1);
        EXPECT_TRUE(floated->IsSelected());
        EXPECT_FALSE(m_object->IsSelected());
        EXPECT_EQ(floated->GetLevelSize(0), CIntPoint(40, 30));
        EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_SELECT) << "the Select tool drags it on";
        // Made at the selection's place and dragged by (30, 20) at once.
        EXPECT_EQ(floated->GetPositionAtLevel(0), CIntPoint(60 + 30, 50 + 20));
        // The document's undo takes the move back, the object's own one the float's pixels.
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(floated->GetPositionAtLevel(0), CIntPoint(60, 50));
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(SelectionToolsTest, ShiftInsideTheSelectionAddsInsteadOfFloating)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        // The selection is there once its tiles have caught up with the record.
        ASSERT_EQ(CountMasked(), 1200);
        w32::HarnessKeyDown(VK_SHIFT);
        DragImage(w, {90, 70}, {{100, 75}, {120, 90}});
        w32::HarnessKeyUp(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(w->GetComposition()->GetObjectCount(), 1);
        EXPECT_EQ(CountMasked(), 1200 + 30 * 20 - 10 * 10);
    });
}

TEST_F(SelectionToolsTest, InTheFastMaskAPressInsideStartsANewMarquee)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        CComposition* c = w->GetComposition();
        c->SetMaskMode(1);
        DragImage(w, {70, 60}, {{80, 65}, {90, 70}});
        EXPECT_EQ(c->GetObjectCount(), 1);
        EXPECT_EQ(CountMasked(), 20 * 10);
        EXPECT_EQ(MaskAt(50, 50), 255);
        c->SetMaskMode(0);
    });
}

TEST_F(SelectionToolsTest, TheLassoSelectsInsideItsOutline)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_LASSO);
        const int step = m_object->GetHistoryStep();
        std::vector<CIntPoint> corners = {At(w, 120, 50), At(w, 120, 110), At(w, 60, 110),
                                          At(w, 60, 50)};
        // Each corner held for a few readings, as a hand would.
        kiln_test::Drag(w, At(w, 60, 50),
                        {corners[0], corners[0], corners[0], corners[0], corners[1], corners[1],
                         corners[1], corners[1], corners[2], corners[2], corners[2], corners[2],
                         corners[3], corners[3], corners[3], corners[3]});
        EXPECT_GT(m_object->GetHistoryStep(), step);
        // The object's (40, 40) - (100, 100).
        EXPECT_EQ(MaskAt(70, 70), 255);
        EXPECT_EQ(MaskAt(42, 42), 255);
        EXPECT_EQ(MaskAt(97, 97), 255);
        EXPECT_EQ(MaskAt(30, 70), 0);
        EXPECT_EQ(MaskAt(110, 70), 0);
        EXPECT_EQ(MaskAt(70, 110), 0);
        const int n = CountMasked();
        EXPECT_GE(n, 60 * 60);
        EXPECT_LE(n, 61 * 61);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_FALSE(HasMask());
    });
}

TEST_F(SelectionToolsTest, WithShiftHeldTheLassoTakesAVertexAtEachClick)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_LASSO);
        auto at = [&](int x, int y) { return w->ClientToScreenPoint(At(w, x, y)); };
        auto moves = [](CIntPoint p, int n) {
            for (int i = 0; i < n; ++i)
                w32::HarnessMouseMove(p.x, p.y);
        };
        const CIntPoint a = at(60, 50), b = at(120, 50), c = at(120, 110), d = at(60, 110);
        const CIntPoint off = at(200, 150);
        w32::HarnessKeyDown(VK_SHIFT);
        w32::HarnessMouseMove(a.x, a.y);
        w32::HarnessMouseDown(a.x, a.y);
        // The press reads the keys a few times before the loop begins.
        moves(a, 20);
        // Held down while moving to b: b is a vertex; released there.
        moves(b, 4);
        w32::HarnessMouseUp(b.x, b.y);
        // A move with the button up is only the rubber line.
        moves(off, 4);
        moves(c, 4);
        w32::HarnessMouseDown(c.x, c.y);
        moves(c, 4);
        w32::HarnessMouseUp(c.x, c.y);
        moves(d, 4);
        w32::HarnessMouseDown(d.x, d.y);
        moves(d, 4);
        w32::HarnessMouseUp(d.x, d.y);
        moves(d, 4);
        w32::HarnessKeyUp(VK_SHIFT);
        while (!w->IsLeftButtonDownNow())
        {
        }
        w->OnButtonDown(At(w, 60, 50));
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(w32::HarnessPendingInput(), 0u);
        // The object's (40, 40) - (100, 100), with no corner at the point passed with the
        // button up.
        EXPECT_EQ(MaskAt(70, 70), 255);
        EXPECT_EQ(MaskAt(97, 42), 255);
        EXPECT_EQ(MaskAt(42, 97), 255);
        EXPECT_EQ(MaskAt(110, 70), 0);
        EXPECT_EQ(MaskAt(150, 120), 0);
        const int n = CountMasked();
        EXPECT_GE(n, 60 * 60);
        EXPECT_LE(n, 61 * 61);
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(SelectionToolsTest, AtViewLevelOneTheLassoIsRecordedAtFullResolution)
{
    RunWith([&] {
        CDocumentWindow* w = Open(1);
        ASSERT_NE(w, nullptr);
        w->ZoomToStep(-1);
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(w->GetComposition()->GetViewLevel(), 1);
        g_app->SetCurrentTool(TOOLNO_LASSO);
        std::vector<CIntPoint> corners = {At(w, 60, 25), At(w, 60, 55), At(w, 30, 55),
                                          At(w, 30, 25)};
        kiln_test::Drag(w, At(w, 30, 25),
                        {corners[0], corners[0], corners[0], corners[0], corners[1], corners[1],
                         corners[1], corners[1], corners[2], corners[2], corners[2], corners[2],
                         corners[3], corners[3], corners[3], corners[3]});
        // Level 1 (30, 25) - (60, 55) is the object's (40, 40) - (100, 100).
        EXPECT_EQ(MaskAt(70, 70), 255);
        EXPECT_EQ(MaskAt(42, 42), 255);
        EXPECT_EQ(MaskAt(97, 97), 255);
        EXPECT_EQ(MaskAt(30, 70), 0);
        EXPECT_EQ(MaskAt(110, 70), 0);
        const int n = CountMasked();
        EXPECT_GE(n, 60 * 60);
        EXPECT_LE(n, 61 * 61);
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(SelectionToolsTest, ALassoOutsideTheObjectRecordsNothing)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_LASSO);
        const int step = m_object->GetHistoryStep();
        const int undo = m_object->GetUndoCount();
        kiln_test::Drag(w, At(w, 340, 230),
                        {At(w, 380, 230), At(w, 380, 230), At(w, 380, 230), At(w, 380, 280),
                         At(w, 380, 280), At(w, 380, 280), At(w, 340, 280), At(w, 340, 280)});
        EXPECT_EQ(m_object->GetHistoryStep(), step);
        EXPECT_EQ(m_object->GetUndoCount(), undo);
        EXPECT_FALSE(HasMask());
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(SelectionToolsTest, InTheKilnModeTheMarqueeRecordsAtTheViewLevel)
{
    RunWith([&] {
        CDocumentWindow* w = Open(1);
        ASSERT_NE(w, nullptr);
        CComposition* c = w->GetComposition();
        ASSERT_TRUE(c->IsKilnMode());
        g_app->SetShowSelection(0);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        const int level = c->GetViewLevel();
        const CIntPoint at = m_object->GetPositionAtLevel(level);
        DragImage(w, at + CIntPoint(10, 10), {at + CIntPoint(20, 15), at + CIntPoint(30, 20)});
        // 20 x 10 pixels of the view level.
        EXPECT_EQ(CountMasked(), (20 << level) * (10 << level));
        EXPECT_EQ(MaskAt(10 << level, 10 << level), 255);
        EXPECT_EQ(g_app->GetShowSelection(), 1);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_FALSE(HasMask());
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(SelectionToolsTest, AFixedSizeAtViewLevelOneIsHalvedOnTheScreenAndWholeInTheObject)
{
    m_options.m_rect.mode = 2;
    m_options.m_rect.width = 100;
    m_options.m_rect.height = 50;
    RunWith([&] {
        CDocumentWindow* w = Open(1);
        ASSERT_NE(w, nullptr);
        CComposition* c = w->GetComposition();
        w->ZoomToStep(-1);
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(c->GetViewLevel(), 1);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        // The object is at (10, 5) of level 1; the press and release at (30, 25).
        DragImage(w, {30, 25}, {{30, 25}, {30, 25}});
        // 50 x 25 pixels of level 1 from (30, 25): the object's (40, 40) - (140, 90).
        EXPECT_EQ(CountMasked(), 100 * 50);
        EXPECT_EQ(MaskAt(40, 40), 255);
        EXPECT_EQ(MaskAt(139, 89), 255);
        EXPECT_EQ(MaskAt(140, 89), 0);
        EXPECT_EQ(MaskAt(20, 20, 1), 255);
        EXPECT_EQ(MaskAt(69, 44, 1), 255);
        EXPECT_EQ(MaskAt(80, 44, 1), 0);
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(SelectionToolsTest, TheLineStrokesTheSelectedObjects)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_LINE);
        const int step = m_object->GetHistoryStep();
        // A press without a drag strokes nothing.
        DragImage(w, {60, 50}, {});
        EXPECT_EQ(m_object->GetHistoryStep(), step);

        // A light grey the black line shows on.
        for (int c = 0; c < 3; ++c)
            kiln_test::PaintLevel(m_object->GetLevel0(), c, [](int, int) { return 200; });
        auto pixel = [&](int x, int y) {
            EXPECT_TRUE(UpdateLevelTiles(m_object, 0));
            return kiln_test::LevelPixel(m_object->GetLevel0(), x, y, 0);
        };
        ASSERT_EQ(pixel(90, 40), 200);
        DragImage(w, {60, 50}, {{100, 50}, {160, 50}});
        EXPECT_GT(m_object->GetHistoryStep(), step);
        // The Picker's black along the object's (40, 40) - (140, 40), nothing beside it.
        EXPECT_LT(pixel(90, 40), 150);
        EXPECT_LT(pixel(41, 40), 200);
        EXPECT_LT(pixel(139, 40), 200);
        EXPECT_EQ(pixel(90, 50), 200);
        EXPECT_EQ(pixel(30, 40), 200);
        EXPECT_EQ(pixel(150, 40), 200);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(pixel(90, 40), 200);
        ASSERT_TRUE(w->GetDocument()->Redo());
        EXPECT_LT(pixel(90, 40), 150);
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

} // namespace
