// The Eyedropper on a real document window: every sample handed to the application's colour
// sample hook, hovered (0) or picked (1), with the object and older colours.
#include <win32.h>
#include <win32_harness.h>

#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/tool_dispatch.h"

namespace
{

using kiln_test::PaintLevel;

struct CSample
{
    int mode;
    CColor object;
    CColor older;
    int picked;
};
std::vector<CSample> g_samples;

void RecordSample(int mode, const CColor& object, const CColor& older, int picked)
{
    g_samples.push_back({mode, object, older, picked});
}

class EyedropperToolTest : public kiln_test::CProgramDocumentTest
{
protected:
    void InstallStepServices() override
    {
        g_samples.clear();
        g_app->SetColorSampleHook(RecordSample);
        g_app->SetEyedropperRadius(0);
    }
    void RemoveStepServices() override { g_app->SetColorSampleHook(nullptr); }

    // A white 400 x 300 document at 1:1 with one selected object of 200 x 100 at (50, 40),
    // painted (200, 100, 50) and then filled (10, 20, 30) as a step of its history.
    CDocumentWindow* Open(int mode = COLOR_MODE_RGB)
    {
        CDocumentWindow* w = OpenWithSelectedObject(mode, nullptr, &m_object);
        if (!w)
            return nullptr;
        g_app->SetCurrentTool(TOOLNO_EYEDROPPER);
        return w;
    }
    void PaintAndFill(CDocumentWindow* w)
    {
        const int values[3] = {200, 100, 50};
        for (int c = 0; c < 3; ++c)
            PaintLevel(m_object->GetLevel0(), c, [&](int, int) { return values[c]; });
        ASSERT_EQ(w->GetDocument()->FillWithColor(CColor(10, 20, 30, 0), COLOR_MODE_RGB, 255), 1);
        int cancelled = 0;
        ASSERT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
    }
    static CIntPoint View(CDocumentWindow* w, int x, int y)
    {
        return w->ImagePointToView(CIntPoint(x, y));
    }
    // Pressed at the first point and released at the last; the window takes the press, and
    // its loop (when the press runs one) drops the mouse messages left queued. The rest go
    // too, so that the press never arrives twice.
    static void Press(CDocumentWindow* w, CIntPoint from, const std::vector<CIntPoint>& to,
                      bool loops = true)
    {
        kiln_test::QueueDrag(w, from, to, 3);
        w->OnButtonDown(from);
        MSG msg;
        if (loops)
        {
            EXPECT_FALSE(
                PeekMessageA(&msg, w->GetHandle(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
        }
        w->FlushMouseMessages();
        w32::HarnessPumpUntilIdle();
    }

    CObjectLayer* m_object = nullptr;
};

TEST_F(EyedropperToolTest, HoverHandsTheSampleOnAsHoveredAndAClickAsPicked)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            PaintAndFill(w);
            w->EyedropperHover(View(w, 60, 50));
            ASSERT_EQ(g_samples.size(), 1u);
            EXPECT_EQ(g_samples[0].picked, 0);
            EXPECT_EQ(g_samples[0].mode, COLOR_MODE_RGB);
            EXPECT_EQ(g_samples[0].object, CColor(10, 20, 30, 0));
            EXPECT_EQ(g_samples[0].older, CColor(200, 100, 50, 0)) << "one undo step back";

            g_samples.clear();
            Press(w, View(w, 60, 50), {View(w, 300, 250)});
            ASSERT_GE(g_samples.size(), 2u);
            for (const CSample& s : g_samples)
                EXPECT_EQ(s.picked, 1);
            EXPECT_EQ(g_samples.front().object, CColor(10, 20, 30, 0));
            // Dragged off the object: black of the mode, the older colour the composite's.
            EXPECT_EQ(g_samples.back().object, CColor(0, 0, 0, 0));
            CColor composite, object, older;
            ASSERT_TRUE(w->GetComposition()->SampleColorAt(CIntPoint(300, 250), &composite, &object,
                                                           &older, 0));
            EXPECT_EQ(g_samples.back().older, composite);
            EXPECT_TRUE(m_boxes.empty());
        });
}

TEST_F(EyedropperToolTest, AltWithAnotherToolPicksAndOutsideTheImageNothingIsSampled)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            PaintAndFill(w);
            g_app->SetCurrentTool(TOOLNO_GRADIENT);
            const int records = m_object->GetJournal()->GetCount();
            w32::HarnessKeyDown(VK_MENU);
            Press(w, View(w, 100, 60), {});
            w32::HarnessKeyUp(VK_MENU);
            w32::HarnessPumpUntilIdle();
            ASSERT_FALSE(g_samples.empty());
            EXPECT_EQ(g_samples.front().picked, 1);
            EXPECT_EQ(g_samples.front().object, CColor(10, 20, 30, 0));
            EXPECT_EQ(m_object->GetJournal()->GetCount(), records) << "no gradient was applied";

            // Zoomed out the image covers only part of the view.
            g_app->SetCurrentTool(TOOLNO_EYEDROPPER);
            w->ZoomToStep(-1);
            w32::HarnessPumpUntilIdle();
            g_samples.clear();
            const CIntPoint beyond = View(w, 400, 300) + CIntPoint(8, 8);
            ASSERT_TRUE(w->GetViewRect().ContainsPoint(beyond));
            w->EyedropperHover(beyond);
            EXPECT_TRUE(g_samples.empty());
            w->EyedropperHover(View(w, 60, 50));
            EXPECT_EQ(g_samples.size(), 1u);
        });
}

TEST_F(EyedropperToolTest, WithoutAHookOrPickerThePressIsRefusedAndHoverShowsNothing)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            g_app->SetColorSampleHook(nullptr);
            // A start whose Picker could not be made.
            CPickerPalette* picker = GetPalettes().picker;
            GetPalettes().picker = nullptr;
            const size_t beeps = w32::HarnessBeepLog().size();
            Press(w, View(w, 60, 50), {View(w, 70, 55)}, false);
            EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
            w->EyedropperHover(View(w, 60, 50));
            EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
            EXPECT_TRUE(g_samples.empty());
            EXPECT_TRUE(m_boxes.empty());
            GetPalettes().picker = picker;
        });
}

TEST_F(EyedropperToolTest, APressPutsTheCompositeIntoThePickerAndTheForeground)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            CPickerPalette* picker = GetPalettes().picker;
            ASSERT_NE(picker, nullptr);
            ASSERT_NE(GetPalettes().tools, nullptr);
            PaintAndFill(w);
            // The composite the Eyedropper reads is the one the window shows.
            w->InvalidateAll();
            w32::HarnessPumpUntilIdle();
            w->GetRefreshQueue()->DrainAll(1);
            g_app->SetColorSampleHook(nullptr);
            const size_t beeps = w32::HarnessBeepLog().size();
            w->EyedropperHover(View(w, 60, 50));
            CColor rgb;
            picker->GetColor(COLOR_MODE_RGB, &rgb);
            EXPECT_EQ(rgb, CColor(0, 0, 0, 0)) << "hovering leaves the Picker alone";
            Press(w, View(w, 60, 50), {View(w, 61, 50), View(w, 60, 50)});
            EXPECT_EQ(w32::HarnessBeepLog().size(), beeps);
            // The filled object shows 10, 20, 30: the Picker's RGB rows and the foreground.
            int v[4];
            picker->GetSliderValues(v);
            EXPECT_EQ(v[0], 10);
            EXPECT_EQ(v[1], 20);
            EXPECT_EQ(v[2], 30);
            CColor foreground;
            GetPalettes().tools->GetForegroundColor(COLOR_MODE_RGB, &foreground);
            EXPECT_EQ(foreground, CColor(10, 20, 30, 0));
            // In HSB the same colour: hue 240 + 60 x (10 - 20) / 20 = 210 degrees (209 after the
            // 16-bit hue and the truncating degrees), saturation 20 / 30, brightness 30 / 255.
            picker->SetModel(PICKER_MODEL_HSB);
            picker->GetSliderValues(v);
            EXPECT_EQ(v[0], 209);
            EXPECT_EQ(v[1], 66);
            EXPECT_EQ(v[2], 11);
            // A press on the white paper beside the object picks white.
            Press(w, View(w, 300, 250), {View(w, 301, 250)});
            picker->GetColor(COLOR_MODE_RGB, &rgb);
            EXPECT_EQ(rgb, CColor(255, 255, 255, 0));
        });
}

TEST_F(EyedropperToolTest, TheRadiusAveragesTheSquareAroundThePoint)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            // Object columns left of 20 dark, from it on light.
            PaintLevel(m_object->GetLevel0(), 0, [](int x, int) { return x < 20 ? 0 : 90; });
            w->EyedropperHover(View(w, 70, 60));
            g_app->SetEyedropperRadius(2);
            w->EyedropperHover(View(w, 70, 60));
            ASSERT_EQ(g_samples.size(), 2u);
            EXPECT_EQ(g_samples[0].object.GetChannel(0), 90);
            EXPECT_EQ(g_samples[1].object.GetChannel(0), 60);
        });
}

TEST_F(EyedropperToolTest, AnIndexDocumentHandsItsColoursOnAsRgb)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(COLOR_MODE_INDEXED);
            ASSERT_NE(w, nullptr);
            auto* table = new CColorTable;
            table->SetGrayRamp();
            table->SetEntry(42, 255, 0, 0);
            w->GetComposition()->SetColorTable(table);
            PaintLevel(m_object->GetLevel0(), 0, [](int, int) { return 42; });
            w->EyedropperHover(View(w, 60, 50));
            ASSERT_EQ(g_samples.size(), 1u);
            EXPECT_EQ(g_samples[0].mode, COLOR_MODE_RGB);
            EXPECT_EQ(g_samples[0].object, CColor(255, 0, 0, 0));
        });
}

} // namespace
