// The canvas tools read the Tool Options palette: the gradient tool applies the gradient the
// editor shows, saved or not, and the marquee, crop and eraser settings come from its pages;
// without the palette the stored settings and the set's current gradient answer.
#include <win32.h>
#include <win32_harness.h>

#include <cstdint>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/tool_options_services.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/document/gradient.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/gradient_set.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/shape_palette.h"
#include "kiln/palettes/tool_options_palette.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/tools/tool_options.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"

namespace
{

class ToolOptionsServicesTest : public kiln_test::CProgramDocumentTest
{
protected:
    // The palette the start would make, known to the tools through the palette set.
    void MakePalette()
    {
        m_palette = CreateToolOptionsPalette(11351);
        ASSERT_NE(m_palette, nullptr);
        GetPalettes().toolOptions = m_palette;
    }
    void DropPalette()
    {
        GetPalettes().toolOptions = nullptr;
        delete m_palette;
        m_palette = nullptr;
    }
    int Pixel(CObjectLayer* object, int x, int y, int c)
    {
        int cancelled = 0;
        EXPECT_TRUE(object->UpdateLevel(0, 0, &cancelled));
        return kiln_test::LevelPixel(object->GetLevel0(), x, y, c);
    }

    CToolOptionsPalette* m_palette = nullptr;
};

TEST_F(ToolOptionsServicesTest, TheGradientToolAppliesTheEditorsUnsavedGradient)
{
    RunWith(
        [&]
        {
            EXPECT_EQ(g_toolOptionsService.Get(), &GetPaletteToolOptions());
            CGradientSet* set = g_app->GetGradientSet();
            ASSERT_NE(set, nullptr);
            ASSERT_GT(set->GetCount(), 0) << "the starter set";
            MakePalette();
            m_palette->LoadEditor();
            // Edited only: entry i red i, green 40, blue 255 - i.
            auto* ramp = static_cast<CColorRamp*>(m_palette->GetControl(68));
            ramp->SetModeRaw(COLOR_MODE_RGB);
            for (int i = 0; i < GRADIENT_ENTRIES; ++i)
                ramp->SetColor(i, CColor(i, 40, 255 - i, 0));
            auto* opacity = static_cast<CColorRamp*>(m_palette->GetControl(69));
            for (int i = 0; i < GRADIENT_ENTRIES; ++i)
                opacity->SetColor(i, CColor(255, 0, 0, 0));
            m_palette->OnMenuCommand(3180); // Line
            m_palette->OnMenuCommand(3201); // Blend
            const CGradient* current = g_currentGradientService.Get()->GetCurrentGradient();
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(current->GetColor(10)[0], 10);
            EXPECT_EQ(current->GetShape(), 0);
            EXPECT_NE(set->GetGradient(set->GetCurrentIndex())->GetColor(10)[1], 40)
                << "the set's gradient is not changed";

            auto* c = new CComposition(400, 300, 1, 300.0, 0, COLOR_MODE_RGB,
                                       MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
            CDocumentWindow* w = OpenComposition(c, CIntPoint(420, 320));
            ASSERT_NE(w, nullptr);
            auto* object =
                new CObjectLayer(400, 300, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0);
            object->SetFillSource(1);
            ASSERT_EQ(c->AddObject(object, CIntPoint(0, 0)), 1);
            object->SetSelected(1);
            w->ZoomToStep(0);
            w32::HarnessPumpUntilIdle();
            w->GetRefreshQueue()->DrainAll(1);
            g_app->SetCurrentTool(TOOLNO_GRADIENT);
            const CIntPoint from = w->ImagePointToView(CIntPoint(100, 50));
            // The cursor rests at every point, so that the tool's loop reads each one.
            kiln_test::QueueDrag(
                w, from,
                {w->ImagePointToView(CIntPoint(120, 52)), w->ImagePointToView(CIntPoint(150, 50))},
                4, 5);
            w->OnButtonDown(from);
            w->FlushMouseMessages();
            w32::HarnessPumpUntilIdle();
            EXPECT_EQ(Pixel(object, 90, 10, 0), 0) << "entry 0 before the start";
            EXPECT_EQ(Pixel(object, 90, 10, 1), 40);
            EXPECT_EQ(Pixel(object, 160, 10, 0), 255) << "entry 255 beyond the end";
            EXPECT_EQ(Pixel(object, 160, 10, 2), 0);
            ASSERT_TRUE(w->GetDocument()->Undo());
            EXPECT_EQ(Pixel(object, 90, 10, 1), 255) << "white again";
            DropPalette();
        });
}

TEST_F(ToolOptionsServicesTest, TheToolsReadThePagesAndWithoutThePaletteTheStoredSettings)
{
    RunWith(
        [&]
        {
            IToolOptions* options = g_toolOptionsService.Get();
            ASSERT_NE(options, nullptr);
            CToolSizeSettings stored;
            options->GetRectSettings(&stored);
            CToolSizeSettings fromStore;
            GetStoredToolOptions().GetRectSettings(&fromStore);
            EXPECT_EQ(stored.mode, fromStore.mode);
            EXPECT_EQ(stored.width, fromStore.width);
            MakePalette();
            m_palette->GetControl(82)->SetValue(1, false);
            m_palette->GetControl(89)->SetValue(640, false);
            m_palette->OnControlNotify(89);
            EXPECT_EQ(options->IsEraseFromUndo(), 1);
            CToolSizeSettings crop;
            options->GetCropSettings(&crop);
            EXPECT_EQ(crop.width, 640);
            DropPalette();
            EXPECT_EQ(options->IsEraseFromUndo(), GetStoredToolOptions().IsEraseFromUndo());
        });
}

TEST_F(ToolOptionsServicesTest, ThePalettesShowTheCurrentBrushAndEditItInPlace)
{
    RunWith(
        [&]
        {
            CBrushDescriptor* brush = g_app->GetCurrentBrush();
            ASSERT_NE(brush, nullptr);
            MakePalette();
            CBrushShapePalette* shape = CreateBrushShapePalette(11352);
            ASSERT_NE(shape, nullptr);
            GetPalettes().shape = shape;
            brush->SetParam(BRUSH_PARAM_SIZE, 14);
            brush->SetParam(BRUSH_PARAM_FLOW, 33);
            brush->SetParam(BRUSH_PARAM_STYLE, 1);
            g_app->OnCurrentBrushChanged();
            EXPECT_EQ(m_palette->GetBrush(), brush);
            EXPECT_EQ(shape->GetBrush(), brush);
            EXPECT_EQ(shape->GetControl(5)->GetValue(), 14);
            EXPECT_EQ(m_palette->GetControl(15)->GetValue(), 33);
            EXPECT_EQ(m_palette->GetControl(9)->GetValue(), 2) << "Fast";

            // Edits through the pages' controls, as their notifications carry them.
            shape->GetControl(11)->SetValue(22, false);
            shape->OnControlNotify(11);
            m_palette->GetControl(16)->SetValue(70, false);
            m_palette->OnControlNotify(16);
            EXPECT_EQ(brush->GetParam(BRUSH_PARAM_SIZE), 22);
            EXPECT_EQ(brush->GetParam(BRUSH_PARAM_FLOW), 70);

            // The stroke's nib copies the current brush at its start (PrepareLiveNib).
            EXPECT_EQ(g_app->GetCurrentBrush(), brush);
            GetPalettes().shape = nullptr;
            delete shape;
            DropPalette();
        });
}

TEST_F(ToolOptionsServicesTest, AGroupWindowShownWithThePaletteInFrontShowsTheToolsPage)
{
    RunWith(
        [&]
        {
            MakePalette();
            auto* group = new CPaletteGroupWindow(CIntRect(10, 10, 220, 160), true);
            ASSERT_NE(group->GetHandle(), nullptr);
            group->AddPalette(m_palette);
            g_app->SetCurrentTool(TOOLNO_STAMP);
            EXPECT_EQ(m_palette->GetPageTool(), -1);
            group->Show();
            w32::HarnessPumpUntilIdle();
            EXPECT_EQ(m_palette->GetPageTool(), TOOLNO_STAMP);
            EXPECT_TRUE(m_palette->GetControl(81)->IsVisible()) << "Aligned";
            EXPECT_FALSE(m_palette->GetControl(82)->IsVisible());
            GetPalettes().toolOptions = nullptr;
            m_palette = nullptr;
            delete group;
        });
}

} // namespace
