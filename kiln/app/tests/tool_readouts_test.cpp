// What the canvas tools show in the palettes the start made: the Info palette's extent during
// the marquee, lasso, Line and Resize drags and its angle during Rotate, Control with a digit
// choosing a channel in the Channels palette, and the status bar's plain tool help after a
// mouse move.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/palettes/channels_context.h"
#include "kiln/palettes/channels_palette.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/testing/program_session.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/tools/input_rules.h"
#include "kiln/tools/tool_dispatch.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int KEY_DIGIT_1 = 41;
constexpr int KEY_DIGIT_0 = 50;

class ToolReadoutsTest : public kiln_test::CProgramDocumentTest
{
protected:
    void RemoveStepServices() override
    {
        w32::HarnessSetFlushHook(nullptr);
        w32::HarnessKeyUp(VK_SHIFT);
        w32::HarnessKeyUp(VK_CONTROL);
        w32::HarnessKeyUp(VK_MENU);
        w32::HarnessPumpUntilIdle();
    }
    // A 400 x 300 image at 1:1 holding one selected 300 x 200 object at (20, 10).
    CDocumentWindow* Open(int zoomStep = 0, int kiln = 0)
    {
        auto* c = new CComposition(400, 300, 1, 300.0, 0, COLOR_MODE_RGB,
                                   MakeWhiteColor(COLOR_MODE_RGB), kiln, nullptr);
        m_object = new CObjectLayer(300, 200, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 5,
                                    kiln);
        EXPECT_TRUE(m_object->IsValid());
        EXPECT_EQ(c->AddObject(m_object, CIntPoint(20, 10)), 1);
        m_object->SetSelected(1);
        CDocumentWindow* w = OpenComposition(c, CIntPoint(500, 400));
        if (!w)
            return nullptr;
        w->ZoomToStep(zoomStep);
        w32::HarnessPumpUntilIdle();
        g_app->SetActiveDocument(w->GetDocument());
        return w;
    }
    // The extent the Info palette shows at each of the drag's flushes, without repeats.
    void RecordExtents()
    {
        m_extents.clear();
        w32::HarnessSetFlushHook(
            [this]
            {
                CInfoPalette* info = GetPalettes().info;
                if (!info)
                    return;
                const std::pair<int, int> e(info->GetFieldValue(INFO_FIELD_DELTA_X),
                                            info->GetFieldValue(INFO_FIELD_DELTA_Y));
                if (m_extents.empty() || m_extents.back() != e)
                    m_extents.push_back(e);
            });
    }
    // Image points of the view level; each point held for two readings.
    static void DragImage(CDocumentWindow* w, CIntPoint from, std::initializer_list<CIntPoint> to)
    {
        std::vector<CIntPoint> points;
        for (CIntPoint p : to)
        {
            points.push_back(w->ImagePointToView(p));
            points.push_back(w->ImagePointToView(p));
        }
        kiln_test::Drag(w, w->ImagePointToView(from), points);
    }
    static std::pair<int, int> Extent()
    {
        CInfoPalette* info = GetPalettes().info;
        return {info->GetFieldValue(INFO_FIELD_DELTA_X), info->GetFieldValue(INFO_FIELD_DELTA_Y)};
    }
    static std::pair<int, int> Ext(int x, int y) { return {x, y}; }

    bool HasMask()
    {
        EXPECT_TRUE(UpdateLevelTiles(m_object, 0));
        return m_object->HasMask(0);
    }

    CObjectLayer* m_object = nullptr;
    std::vector<std::pair<int, int>> m_extents;
};

TEST_F(ToolReadoutsTest, TheMarqueesShowTheirSizeWhileDraggingAndAfter)
{
    RunWith([&] {
        ASSERT_NE(GetPalettes().info, nullptr);
        for (int tool : {TOOLNO_RECT_MARQUEE, TOOLNO_ELLIPSE_MARQUEE})
        {
            SCOPED_TRACE(tool);
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            g_app->SetCurrentTool(tool);
            GetPalettes().info->SetDelta(-1, -1);
            // (60, 50) to (80, 60) is 20 x 10, then to (100, 80) 40 x 30.
            DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
            EXPECT_EQ(Extent(), Ext(40, 30));
            EXPECT_TRUE(HasMask());
            ASSERT_TRUE(w->GetDocument()->Undo());
            EXPECT_FALSE(HasMask());
        }
    });
}

TEST_F(ToolReadoutsTest, TheMarqueeSizeFollowsTheDragNotTheFurthestPoint)
{
    RunWith([&] {
        ASSERT_NE(GetPalettes().info, nullptr);
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        // Out to 40 x 30 and back to 20 x 10; leftward and up from the anchor reads 30 x 20.
        DragImage(w, {60, 50}, {{100, 80}, {80, 60}});
        EXPECT_EQ(Extent(), Ext(20, 10));
        DragImage(w, {160, 150}, {{140, 140}, {130, 130}});
        EXPECT_EQ(Extent(), Ext(30, 20));
    });
}

TEST_F(ToolReadoutsTest, AtHalfSizeTheMarqueeShowsFullResolutionPixels)
{
    RunWith([&] {
        ASSERT_NE(GetPalettes().info, nullptr);
        // One step out in the Kiln mode is view level 1: 20 x 15 view pixels are 40 x 30 of
        // the object.
        CDocumentWindow* w = Open(-1, 1);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GetComposition()->GetViewLevel(), 1);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {30, 25}, {{40, 30}, {50, 40}});
        EXPECT_EQ(Extent(), Ext(40, 30));
    });
}

TEST_F(ToolReadoutsTest, TheLineShowsTheBoxBetweenItsEnds)
{
    RunWith([&] {
        ASSERT_NE(GetPalettes().info, nullptr);
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_LINE);
        // Leftward and up still reads as a size: 50 x 20.
        DragImage(w, {150, 100}, {{120, 90}, {100, 80}});
        EXPECT_EQ(Extent(), Ext(50, 20));
    });
}

TEST_F(ToolReadoutsTest, TheFreehandLassoShowsItsBoundingBox)
{
    RunWith([&] {
        ASSERT_NE(GetPalettes().info, nullptr);
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_LASSO);
        GetPalettes().info->SetDelta(-1, -1);
        // Points (100, 100), (130, 90), (110, 140): the box is 30 x 50. The loop looks at the
        // keys between readings, so each point is held a while.
        DragImage(w, {100, 100}, {{130, 90}, {130, 90}, {110, 140}, {110, 140}});
        EXPECT_EQ(Extent(), Ext(30, 50));
    });
}

TEST_F(ToolReadoutsTest, ResizeShowsTheNewSizeAndRotateTheAngle)
{
    RunWith([&] {
        CInfoPalette* info = GetPalettes().info;
        ASSERT_NE(info, nullptr);
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RESIZE);
        // The outline runs from pixel (20, 10) to pixel (319, 209): 299 x 199. Its bottom-right
        // corner pulled by (5, 3) and then by (5, 2) from where it went: each side grows twice
        // that, 309 x 205 and then 319 x 209.
        DragImage(w, {319, 209}, {{324, 212}, {329, 214}});
        EXPECT_EQ(Extent(), Ext(319, 209));
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(m_object->GetSize(), CIntPoint(300, 200));
        w32::HarnessPumpUntilIdle();

        g_app->SetCurrentTool(TOOLNO_ROTATE);
        info->SetAngle(0.0);
        // The centre is (169.5, 109.5); the top-right corner (319, 10) is (149.5, -99.5) from it
        // and a quarter turn takes it to (99.5, 149.5), that is (269, 259): 90 degrees.
        DragImage(w, {319, 10}, {{269, 259}});
        EXPECT_EQ(info->GetFieldValue(INFO_FIELD_ANGLE), 90);
        EXPECT_EQ(m_object->GetSize(), CIntPoint(200, 300));
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(m_object->GetSize(), CIntPoint(300, 200));
    });
}

TEST_F(ToolReadoutsTest, WithoutTheInfoPaletteTheDragsStillWork)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        CInfoPalette* started = GetPalettes().info;
        GetPalettes().info = nullptr;
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        DragImage(w, {60, 50}, {{80, 60}, {100, 80}});
        g_app->SetCurrentTool(TOOLNO_ROTATE);
        DragImage(w, {319, 10}, {{269, 259}});
        GetPalettes().info = started;
        EXPECT_TRUE(HasMask());
        EXPECT_EQ(m_object->GetSize(), CIntPoint(200, 300));
    });
}

TEST_F(ToolReadoutsTest, ControlWithADigitSelectsThatChannelOnly)
{
    RunWith([&] {
        ASSERT_NE(GetPalettes().channels, nullptr);
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        // Each colour channel's selected and viewed marks ("sv", "--"), once replayed.
        auto marks = [&]
        {
            w32::HarnessPumpUntilIdle();
            EXPECT_TRUE(UpdateLevelTiles(m_object, 0));
            CTileStateStack* s = m_object->GetLevel0()->GetMostAdvancedTile();
            std::string text;
            for (int c = 0; c < 3; ++c)
                text += std::string(c ? " " : "") + (s->IsChannelSelected(c) ? 's' : '-') +
                        (s->TestChannelMask3(c) ? 'v' : '-');
            return text;
        };
        ASSERT_EQ(marks(), "sv sv sv");
        // Rows: RGB, Red, Green, Blue.
        w32::HarnessKeyDown(VK_CONTROL);
        w32::HarnessPumpUntilIdle();
        w->OnKey(KEY_DIGIT_1 + 1, 0);
        EXPECT_EQ(marks(), "-- sv --");
        // 9 is past the last row: the Blue one.
        w->OnKey(KEY_DIGIT_1 + 8, 0);
        EXPECT_EQ(marks(), "-- -- sv");
        w->OnKey(KEY_DIGIT_0, 0);
        EXPECT_EQ(marks(), "sv sv sv");
        w->OnKey(KEY_DIGIT_1, 0);
        EXPECT_EQ(marks(), "sv -- --");
        w32::HarnessKeyUp(VK_CONTROL);
        w32::HarnessPumpUntilIdle();
        // Without Control a digit chooses no channel.
        w->OnKey(KEY_DIGIT_1 + 1, 0);
        EXPECT_EQ(marks(), "sv -- --");
    });
}

TEST_F(ToolReadoutsTest, AMouseMoveWithoutModifiersShowsThePlainToolHelp)
{
    RunWith([&] {
        CStatusBarPalette* bar = GetPalettes().statusBar;
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(GetPalettes().tools, nullptr);
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_RECT_MARQUEE);
        bar->ShowToolHelp(KEY_HELP_PLAIN);
        const std::string plain = bar->GetMessage();
        ASSERT_FALSE(plain.empty());
        ASSERT_NE(plain, "Ready");

        // The key's own message shows its help; what the move does comes after it.
        w32::HarnessKeyDown(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        bar->SetMessage("elsewhere", true);
        w->OnMouseMove(w->ImagePointToView(CIntPoint(50, 50)));
        EXPECT_EQ(bar->GetMessage(), "elsewhere") << "a modifier's help stays";
        w32::HarnessKeyUp(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        w->OnMouseMove(w->ImagePointToView(CIntPoint(51, 50)));
        EXPECT_EQ(bar->GetMessage(), plain);
    });
}

} // namespace
