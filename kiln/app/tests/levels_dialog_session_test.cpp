// Modify > Levels on an open document in the running program: the dialog opened by its command,
// driven through its boxes and closed with OK, gives the pixels worked out by hand and Edit >
// Undo takes them back; a preview changed and cancelled leaves the document byte for byte as it
// was, with its undo record and changed flags.
#include <gtest/gtest.h>

#include <vector>

#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/modify_menu.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/levels_dialog.h"
#include "kiln/dialogs/levels_model.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/engine_test_support.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"

namespace
{

using Pixels = std::vector<int>;

using kiln_test::AllPixels;

int Painted(int x, int y, int c)
{
    return (x * (c + 1) + y * 3) & 255;
}

class LevelsSessionTest : public kiln_test::CProgramDocumentTest
{
protected:
    // An open RGB document of one selected object painted with a pattern per channel.
    CDocumentWindow* Open(int width = 120, int height = 90)
    {
        auto* composition = new CComposition(width, height, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        auto* object = new CObjectLayer(width, height, COLOR_MODE_RGB,
                                        MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0);
        for (int c = 0; c < 3; ++c)
            PaintLevel(object->GetLevel(0), c, [c](int x, int y) { return Painted(x, y, c); });
        EXPECT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        CDocumentWindow* window = OpenComposition(composition, CIntPoint(400, 300));
        w32::HarnessPumpUntilIdle();
        return window;
    }
    static CObjectLayer* Object(CDocumentWindow* window)
    {
        return window->GetComposition()->GetObject(0);
    }
    // The command as the menu sends it, after the menu was brought up to date.
    static void Command(int id)
    {
        g_app->DisableMenus();
        g_app->UpdateMenus();
        g_app->RouteCommand(id);
        w32::HarnessPumpUntilIdle();
    }
    static void Type(HWND d, int id, const char* text)
    {
        w32::HarnessTypeIntoItem(d, id, text);
        w32::HarnessPumpUntilIdle();
    }
    static void Press(HWND d, int id)
    {
        w32::HarnessClickItem(d, id);
        w32::HarnessPumpUntilIdle();
    }
};

} // namespace

TEST_F(LevelsSessionTest, OkGivesThePixelsWorkedByHandAndUndoTakesThemBack)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        CObjectLayer* object = Object(w);
        CImageDocument* document = g_app->GetActiveDocument();
        const Pixels before = AllPixels(object);
        g_app->DisableMenus();
        g_app->UpdateMenus();
        EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_MODIFY_LEVELS)) << "its dialog is there";

        Command(ID_MODIFY_LEVELS);
        HWND d = GetLevelsDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(g_app->GetModelessDialog(), d);
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_MODIFY_LEVELS)) << "menus locked";
        EXPECT_EQ(g_app->GetCurrentTool(), 12) << "the Eyedropper";
        Type(d, LEVELS_INPUT_WHITE, "200");
        Press(d, IDOK);
        EXPECT_EQ(GetLevelsDialog(), nullptr);
        EXPECT_EQ(g_app->GetModelessDialog(), nullptr);
        EXPECT_NE(g_app->GetCurrentTool(), 12) << "the tool before";

        // Input white 200: 200..255 become 255, below it v * 255 / 200.
        const Pixels after = AllPixels(object);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
        {
            const int v = before[i];
            const int expected = v >= 200 ? 255 : v * 255 / 200;
            ASSERT_EQ(after[i], expected) << i;
        }
        EXPECT_EQ(document->GetComposition()->IsModified(), 1);

        Command(ID_EDIT_UNDO);
        EXPECT_EQ(AllPixels(object), before);
        document->GetComposition()->MarkObjectsModified(0);
    });
}

TEST_F(LevelsSessionTest, AfterAModeChangeTheConfirmedLevelsAreStillUndone)
{
    // The document's undo record of a mode change keeps the objects' steps; beginning the edit
    // clears it, and must not take the Levels step's history with it.
    RunWith([&] {
        CDocumentWindow* w = Open();
        CImageDocument* document = g_app->GetActiveDocument();
        Command(ID_MODIFY_GRAY);
        ASSERT_EQ(document->GetColorMode(), COLOR_MODE_GRAY);
        ASSERT_EQ(document->GetUndoRecord()->m_kind, UNDO_IMAGE_MODE);
        CObjectLayer* object = Object(w);
        const Pixels before = AllPixels(object);

        Command(ID_MODIFY_LEVELS);
        HWND d = GetLevelsDialog();
        ASSERT_NE(d, nullptr);
        Type(d, LEVELS_INPUT_WHITE, "200");
        Press(d, IDOK);
        ASSERT_EQ(GetLevelsDialog(), nullptr);
        const Pixels after = AllPixels(object);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(after[i], before[i] >= 200 ? 255 : before[i] * 255 / 200) << i;

        Command(ID_EDIT_UNDO);
        EXPECT_EQ(AllPixels(object), before);
        document->GetComposition()->MarkObjectsModified(0);
    });
}

TEST_F(LevelsSessionTest, APreviewChangedAndCancelledLeavesTheDocumentAsItWas)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        CObjectLayer* object = Object(w);
        CImageDocument* document = g_app->GetActiveDocument();
        // An undo record of the document's own, and no change since.
        Command(ID_MODIFY_FLIP_HORIZONTAL);
        const int kind = document->GetUndoRecord()->m_kind;
        ASSERT_NE(kind, 0);
        document->GetComposition()->MarkObjectsModified(0);
        const Pixels before = AllPixels(object);
        const int step = object->GetHistoryStep();
        const int undoCount = object->GetUndoCount();
        const int tool = g_app->GetCurrentTool();

        Command(ID_MODIFY_LEVELS);
        HWND d = GetLevelsDialog();
        ASSERT_NE(d, nullptr);
        Type(d, LEVELS_INPUT_WHITE, "200");
        EXPECT_NE(AllPixels(object), before) << "the document shows the preview";
        Type(d, LEVELS_GAMMA, "2.5");
        Type(d, LEVELS_OUTPUT_BLACK, "30");
        const Pixels previewed = AllPixels(object);
        EXPECT_EQ(previewed[0], GetLevelsDialogModel()->GetTables().GetTable(0)[before[0]]);
        Press(d, IDCANCEL);
        EXPECT_EQ(GetLevelsDialog(), nullptr);

        EXPECT_EQ(AllPixels(object), before);
        EXPECT_EQ(document->GetUndoRecord()->m_kind, kind) << "the undo record stays";
        EXPECT_EQ(document->GetComposition()->IsModified(), 0) << "nothing marked changed";
        EXPECT_EQ(object->GetHistoryStep(), step);
        EXPECT_EQ(object->GetUndoCount(), undoCount);
        EXPECT_EQ(g_app->GetCurrentTool(), tool);
        EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_MODIFY_LEVELS)) << "menus back";
        // The flip is still what Undo takes back.
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(AllPixels(object)[0], before[119]);
        document->GetComposition()->MarkObjectsModified(0);
    });
}

TEST_F(LevelsSessionTest, TheEyedropperPicksTheBlackPointFromTheDocument)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        CObjectLayer* object = Object(w);
        Command(ID_MODIFY_LEVELS);
        HWND d = GetLevelsDialog();
        ASSERT_NE(d, nullptr);
        POINT button{LEVELS_BLACK_POINT_BUTTON.left + 8, LEVELS_BLACK_POINT_BUTTON.top + 8};
        ClientToScreen(d, &button);
        w32::HarnessClick(button.x, button.y);
        w32::HarnessPumpUntilIdle();
        // The Eyedropper's sample as the tool hands it on: pixel (40, 10).
        const CColor sample(static_cast<std::uint16_t>(Painted(40, 10, 0)),
                            static_cast<std::uint16_t>(Painted(40, 10, 1)),
                            static_cast<std::uint16_t>(Painted(40, 10, 2)), std::uint16_t{0});
        g_app->NotifyColorSampled(COLOR_MODE_RGB, sample, sample, 1);
        const CLevelsModel* model = GetLevelsDialogModel();
        EXPECT_EQ(model->GetEntry(1).m_inputBlack, Painted(40, 10, 0));
        EXPECT_EQ(model->GetEntry(2).m_inputBlack, Painted(40, 10, 1));
        EXPECT_EQ(model->GetEntry(3).m_inputBlack, Painted(40, 10, 2));
        Press(d, IDOK);
        EXPECT_EQ(AllPixels(object)[10 * 120 + 40], 0) << "red at the picked point is black";
        g_app->GetActiveDocument()->GetComposition()->MarkObjectsModified(0);
    });
}

TEST_F(LevelsSessionTest, WithThePreviewPaletteTheDocumentChangesOnlyOnOk)
{
    RunWith([&] {
        ASSERT_NE(g_app->GetPreviewBox(), nullptr);
        g_app->SetUsePreviewBox(1);
        ASSERT_EQ(g_app->IsLivePreviewEnabled(), 1) << "a deep enough screen";
        CDocumentWindow* w = Open();
        CObjectLayer* object = Object(w);
        CImageDocument* document = g_app->GetActiveDocument();
        auto* box = static_cast<CPreviewBox*>(g_app->GetPreviewBox());
        const Pixels before = AllPixels(object);
        const int step = object->GetHistoryStep();

        // Cancelled: the palette showed it, the document never did.
        Command(ID_MODIFY_LEVELS);
        HWND d = GetLevelsDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_NE(box->GetRenderCallback(), nullptr);
        Type(d, LEVELS_INPUT_WHITE, "200");
        EXPECT_EQ(AllPixels(object), before);
        EXPECT_EQ(object->GetHistoryStep(), step);
        Press(d, IDCANCEL);
        EXPECT_EQ(box->GetRenderCallback(), nullptr);
        EXPECT_EQ(AllPixels(object), before);
        EXPECT_EQ(document->GetComposition()->IsModified(), 0);

        // Confirmed: one step on the document with the palette's settings.
        Command(ID_MODIFY_LEVELS);
        d = GetLevelsDialog();
        ASSERT_NE(d, nullptr);
        Type(d, LEVELS_INPUT_WHITE, "200");
        Press(d, IDOK);
        EXPECT_EQ(box->GetRenderCallback(), nullptr);
        const Pixels after = AllPixels(object);
        for (std::size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(after[i], before[i] >= 200 ? 255 : before[i] * 255 / 200) << i;
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(AllPixels(object), before);
        g_app->SetUsePreviewBox(0);
        document->GetComposition()->MarkObjectsModified(0);
    });
}
