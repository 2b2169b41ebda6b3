// Modify > Curves on an open document of the running program: the dialog opens over the
// document, a node dragged in the graph previews in the document and OK keeps the pixels the
// curve gives, which Edit > Undo takes back; a Cancel after any preview leaves the document,
// its undo record and its objects' modified flags as they were.
#include <gtest/gtest.h>

#include <win32_harness.h>

#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/curve_editor.h"
#include "kiln/dialogs/curves_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/ui/controls.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/testing/program_session.h"
#include "kiln/tiles/tiled_image.h"

namespace
{

using Pixels = std::vector<int>;

using kiln_test::AllPixels;
using kiln_test::Pixel;

class CurvesCommandTest : public kiln_test::CProgramDocumentTest
{
protected:
    // One selected RGB object of 256 x 64 whose red is x, green 255 - x and blue y.
    CDocumentWindow* Open()
    {
        const int mode = COLOR_MODE_RGB;
        auto* composition =
            new CComposition(256, 64, 1, 300.0, 0, mode, MakeWhiteColor(mode), 0, nullptr);
        auto* object = new CObjectLayer(256, 64, mode, MakeWhiteColor(mode), 3, 3, 0);
        PaintLevel(object->GetLevel(0), 0, [](int x, int) { return x; });
        PaintLevel(object->GetLevel(0), 1, [](int x, int) { return 255 - x; });
        PaintLevel(object->GetLevel(0), 2, [](int, int y) { return y; });
        EXPECT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        return OpenComposition(composition, CIntPoint(300, 120));
    }
    static void Command(int id)
    {
        g_app->DisableMenus();
        g_app->UpdateMenus();
        g_app->RouteCommand(id);
        w32::HarnessPumpUntilIdle();
    }
    // A press at graph point `from` dragged to `to` before the release.
    static void DragInGraph(HWND d, CIntPoint from, CIntPoint to)
    {
        POINT a{from.x + 20, from.y + 45}, b{to.x + 20, to.y + 45};
        ClientToScreen(d, &a);
        ClientToScreen(d, &b);
        w32::HarnessMouseMove(a.x, a.y);
        w32::HarnessMouseDown(a.x, a.y);
        w32::HarnessMouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
        w32::HarnessMouseMove(b.x, b.y);
        w32::HarnessMouseUp(b.x, b.y);
        w32::HarnessPumpUntilIdle();
    }
    static void Press(HWND d, int id)
    {
        SendMessageA(d, WM_COMMAND, id, 0);
        w32::HarnessPumpUntilIdle();
    }
};

} // namespace

TEST_F(CurvesCommandTest, ANodeDraggedAndConfirmedGivesTheCurvesPixelsAndUndoTakesThemBack)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        CImageDocument* document = w->GetDocument();
        CObjectLayer* object = w->GetComposition()->GetObject(0);
        const Pixels before = AllPixels(object);
        g_app->DisableMenus();
        g_app->UpdateMenus();
        EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_MODIFY_CURVES)) << "its dialog is there";
        Command(ID_MODIFY_CURVES);
        HWND d = GetCurvesDialog();
        ASSERT_NE(d, nullptr) << "the command opens its dialog";
        ASSERT_FALSE(GetCurvesEditor()->IsPaletteMode());
        EXPECT_EQ(g_app->GetModelessDialog(), d);

        // The composite curve through (80, 40): 64 -> 107, 128 -> 192, 192 -> 230.
        DragInGraph(d, CIntPoint(80, 80), CIntPoint(80, 40));
        EXPECT_EQ(Pixel(object, 64, 0, 0), 107) << "the preview shows in the document";
        Press(d, IDOK);
        EXPECT_EQ(GetCurvesDialog(), nullptr);
        EXPECT_EQ(g_app->GetModelessDialog(), nullptr);
        EXPECT_EQ(Pixel(object, 64, 0, 0), 107);
        EXPECT_EQ(Pixel(object, 128, 0, 0), 192);
        EXPECT_EQ(Pixel(object, 192, 0, 0), 230);
        EXPECT_EQ(Pixel(object, 255, 0, 0), 255);
        EXPECT_EQ(Pixel(object, 191, 0, 1), 107) << "green 255 - 191 = 64";
        EXPECT_EQ(Pixel(object, 0, 0, 1), 255);
        EXPECT_EQ(Pixel(object, 0, 0, 2), 0);
        EXPECT_EQ(Pixel(object, 0, 0, 0), 0);
        EXPECT_EQ(w->GetComposition()->IsModified(), 1);
        ASSERT_TRUE(document->CanUndo());
        g_app->UndoDocument();
        EXPECT_EQ(AllPixels(object), before) << "Edit > Undo restores the pixels";
    });
}

TEST_F(CurvesCommandTest, ACancelAfterPreviewsLeavesTheDocumentItsUndoAndItsModifiedFlag)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        CImageDocument* document = w->GetDocument();
        CObjectLayer* object = w->GetComposition()->GetObject(0);
        Command(ID_MODIFY_FLIP_HORIZONTAL);
        const int kind = document->GetUndoRecord()->m_kind;
        w->GetComposition()->MarkObjectsModified(0);
        const Pixels before = AllPixels(object);
        const int step = object->GetHistoryStep();

        Command(ID_MODIFY_CURVES);
        HWND d = GetCurvesDialog();
        ASSERT_NE(d, nullptr);
        DragInGraph(d, CIntPoint(80, 80), CIntPoint(80, 40));
        EXPECT_NE(AllPixels(object), before) << "the preview is applied";
        DragInGraph(d, CIntPoint(80, 40), CIntPoint(80, 130));
        EXPECT_NE(AllPixels(object), before) << "and changed";
        Press(d, IDCANCEL);
        EXPECT_EQ(GetCurvesDialog(), nullptr);
        EXPECT_EQ(AllPixels(object), before);
        EXPECT_EQ(object->GetHistoryStep(), step);
        EXPECT_EQ(document->GetUndoRecord()->m_kind, kind) << "the undo record stays";
        EXPECT_EQ(w->GetComposition()->IsModified(), 0);
        // Undo still takes back the flip.
        ASSERT_TRUE(document->CanUndo());
        g_app->UndoDocument();
        EXPECT_EQ(Pixel(object, 0, 0, 0), 0);
    });
}

TEST_F(CurvesCommandTest, WithThePreviewPaletteTheDocumentChangesOnlyOnOk)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        CObjectLayer* object = w->GetComposition()->GetObject(0);
        const Pixels before = AllPixels(object);
        const int usePreview = g_app->GetUsePreviewBox();
        g_app->SetUsePreviewBox(1);
        ASSERT_EQ(g_app->IsLivePreviewEnabled(), 1);
        auto* box = static_cast<CPreviewBox*>(g_app->GetPreviewBox());
        ASSERT_NE(box, nullptr);
        // The palette grabs a screen of grey 64 when the dialog opens.
        HDC screen = GetDC(nullptr);
        RECT all{0, 0, 4000, 4000};
        HBRUSH grey = CreateSolidBrush(RGB(64, 64, 64));
        FillRect(screen, &all, grey);
        DeleteObject(grey);
        ReleaseDC(nullptr, screen);
        g_app->DisableMenus();
        g_app->UpdateMenus();
        g_app->RouteCommand(ID_MODIFY_CURVES);
        HWND d = GetCurvesDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(GetCurvesEditor()->IsPaletteMode()) << "an RGB document with its composite";
        EXPECT_NE(box->GetRenderCallback(), nullptr);
        CRgbaBitmap* picture = box->GetPicture()->GetBitmap();
        auto shown = [picture] {
            EXPECT_TRUE(picture->Lock());
            const std::uint8_t* p = picture->PixelAddress(CIntPoint(100, 50));
            std::vector<int> rgb{p[2], p[1], p[0]};
            picture->Unlock();
            return rgb;
        };
        EXPECT_EQ(shown(), (std::vector<int>{64, 64, 64}));
        DragInGraph(d, CIntPoint(80, 80), CIntPoint(80, 40));
        EXPECT_EQ(shown(), (std::vector<int>{107, 107, 107})) << "the curve in the palette";
        EXPECT_EQ(AllPixels(object), before) << "and not in the document";
        Press(d, IDOK);
        EXPECT_EQ(box->GetRenderCallback(), nullptr);
        EXPECT_EQ(Pixel(object, 64, 0, 0), 107);
        EXPECT_EQ(Pixel(object, 128, 0, 0), 192);
        EXPECT_EQ(Pixel(object, 191, 0, 1), 107);
        g_app->UndoDocument();
        EXPECT_EQ(AllPixels(object), before);
        g_app->SetUsePreviewBox(usePreview);
    });
}

TEST_F(CurvesCommandTest, TheBlackPointEyedropperPicksFromTheDocumentAndGivesTheToolBack)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        w->ZoomToStep(0);
        w32::HarnessPumpUntilIdle();
        CObjectLayer* object = w->GetComposition()->GetObject(0);
        g_app->SetEyedropperRadius(0);
        const int tool = g_app->GetCurrentTool();
        Command(ID_MODIFY_CURVES);
        HWND d = GetCurvesDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(g_app->GetCurrentTool(), CURVES_EYEDROPPER_TOOL);
        EXPECT_EQ(g_app->GetEyedropperPickHook(), &CurvesEyedropperCallback);
        CCurvesDialogLayout layout;
        ASSERT_TRUE(GetCurvesDialogLayout(&layout));
        POINT button{(layout.m_blackPoint.left + layout.m_blackPoint.right) / 2,
                     (layout.m_blackPoint.top + layout.m_blackPoint.bottom) / 2};
        ClientToScreen(d, &button);
        w32::HarnessMouseMove(button.x, button.y);
        w32::HarnessClick(button.x, button.y);
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(GetCurvesEditor()->GetPickMode(), CURVE_PICK_BLACK);

        // A click on red 51 (green 204, blue 0) sets each channel's black point.
        const CIntPoint at = w->ImagePointToView(CIntPoint(51, 0));
        kiln_test::QueueDrag(w, at, {}, 3);
        w->OnButtonDown(at);
        w->FlushMouseMessages();
        w32::HarnessPumpUntilIdle();
        const CCurveNode* first = GetCurvesEditor()->GetCurve(1).First();
        EXPECT_EQ(first->x, 32.0);
        EXPECT_EQ(first->y, 160.0);
        Press(d, IDOK);
        EXPECT_EQ(g_app->GetCurrentTool(), tool);
        EXPECT_NE(g_app->GetEyedropperPickHook(), &CurvesEyedropperCallback);
        EXPECT_EQ(Pixel(object, 51, 0, 0), 0);
        EXPECT_EQ(Pixel(object, 52, 0, 0), 1);
        EXPECT_EQ(Pixel(object, 128, 0, 0), 96);
        EXPECT_EQ(Pixel(object, 255, 0, 0), 255);
        EXPECT_EQ(Pixel(object, 51, 0, 1), 0) << "green 204 is its black point";
        EXPECT_EQ(Pixel(object, 0, 0, 1), 255);
    });
}
