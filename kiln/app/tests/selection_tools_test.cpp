// The marquees, the lasso and the Line tool driven by scripted mouse and keys on a real document
// window: the mask they leave, their undo and redo, the float on a press inside the selection.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/testing/program_session.h"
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
    }
    void RemoveStepServices() override
    {
        if (m_previousOptions)
            g_toolOptionsService.Install(m_previousOptions);
        else
            g_toolOptionsService.Remove();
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

TEST_F(SelectionToolsTest, APlainPressInsideTheSelectionFloatsAndDragsIt)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        ASSERT_EQ(CountMasked(), 1200);
        CComposition* c = w->GetComposition();
        ASSERT_EQ(c->GetObjectCount(), 1);

        // The float reads the input while it works (its progress looks for Escape): the
        // scripted release has come by the time the drag begins, so nothing moves.
        DragImage(w, {70, 60}, {{90, 70}, {100, 80}});
        ASSERT_EQ(c->GetObjectCount(), 2);
        CObjectLayer* floated = c->GetObject(1);
        EXPECT_TRUE(floated->IsSelected());
        EXPECT_FALSE(m_object->IsSelected());
        EXPECT_EQ(floated->GetLevelSize(0), CIntPoint(40, 30));
        EXPECT_EQ(floated->GetPositionAtLevel(0), CIntPoint(60, 50)) << "at the selection's place";
        EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_SELECT) << "the Select tool drags it on";
        // The document's undo takes the float back.
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(c->GetObjectCount(), 1);
        EXPECT_TRUE(m_boxes.empty());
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
    });
}

} // namespace
