// The colour dialogs on real documents of the running program: Modify > Color Index Table on an
// indexed document with OK and Edit > Undo, the eyedropper feeding it from the document, the
// GCR/UCR dialog on a CMYK document with undo, and the colour dialogs' shell answering from
// the active document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/color_index_table_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/tiles/state_stack.h"

namespace
{

using Pixels = std::vector<int>;

using kiln_test::AllPixels;

std::vector<int> Entry(const CColorTable* table, int i)
{
    const std::uint8_t* e = table->GetEntry(i);
    return {e[0], e[1], e[2]};
}

class ColorDialogsSessionTest : public kiln_test::CProgramDocumentTest
{
protected:
    // An open document at 1:1 of one selected object painted with a pattern per channel.
    CDocumentWindow* Open(int mode, int width = 120, int height = 80)
    {
        CColorTable* table = nullptr;
        if (mode == COLOR_MODE_INDEXED)
        {
            table = new CColorTable;
            table->SetGrayRamp();
        }
        auto* composition = new CComposition(width, height, 1, 300.0, 0, mode,
                                             MakeWhiteColor(mode), 0, table);
        auto* object = new CObjectLayer(width, height, mode, MakeWhiteColor(mode),
                                        GetModeChannelCount(mode), 3, 0);
        for (int c = 0; c < GetModeChannelCount(mode); ++c)
            PaintLevel(object->GetLevel(0), c,
                       [c](int x, int y) { return (x * (c + 1) + y * 3) & 255; });
        EXPECT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        CDocumentWindow* window = OpenCompositionAtOneToOne(composition, CIntPoint(300, 240));
        EXPECT_EQ(g_app->GetActiveDocument()->GetView(), window);
        return window;
    }
    // The command as the menu sends it, after the menu was brought up to date.
    static void Command(int id)
    {
        g_app->DisableMenus();
        g_app->UpdateMenus();
        g_app->RouteCommand(id);
        w32::HarnessPumpUntilIdle();
    }
    static void Press(HWND dialog, int id)
    {
        w32::HarnessClickItem(dialog, id);
        w32::HarnessPumpUntilIdle();
    }
};

TEST_F(ColorDialogsSessionTest, TheColorIndexTableWritesTheTableOnOkAndEditUndoTakesItBack)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_INDEXED);
        CImageDocument* document = g_app->GetActiveDocument();
        CComposition* c = document->GetComposition();
        const int tool = g_app->GetCurrentTool();
        g_app->DisableMenus();
        g_app->UpdateMenus();
        EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_MODIFY_COLOR_INDEX_TABLE))
            << "its dialog is there";
        Command(ID_MODIFY_COLOR_INDEX_TABLE);
        HWND d = GetColorIndexTableWindow();
        ASSERT_NE(d, nullptr) << "the command opens the dialog";
        EXPECT_EQ(g_app->GetModelessDialog(), d);
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_MODIFY_COLOR_INDEX_TABLE))
            << "the menus are grey while the dialog is open";
        EXPECT_EQ(g_app->GetCurrentTool(), 12) << "the eyedropper picks for the dialog";
        EXPECT_NE(g_app->GetColorSampleHook(), nullptr);

        // The eyedropper on the document: the pixel's index is the nearest entry of the ramp.
        const CIntPoint image(10, 5);
        kiln_test::Drag(w, w->ImagePointToView(image), {w->ImagePointToView(image)});
        EXPECT_EQ(GetColorIndexSelection(), 10 + 5 * 3);

        w32::HarnessTypeIntoItem(d, INDEX_RED, "250");
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(Entry(c->GetColorTable(), 25), (std::vector<int>{25, 25, 25})) << "not yet";
        EXPECT_FALSE(c->IsModified());
        Press(d, IDOK);
        EXPECT_EQ(GetColorIndexTableWindow(), nullptr);
        EXPECT_EQ(g_app->GetModelessDialog(), nullptr);
        EXPECT_EQ(g_app->GetCurrentTool(), tool) << "the tool is given back";
        EXPECT_EQ(Entry(c->GetColorTable(), 25), (std::vector<int>{250, 25, 25}));
        EXPECT_TRUE(c->IsModified());

        Command(ID_EDIT_UNDO);
        EXPECT_EQ(Entry(c->GetColorTable(), 25), (std::vector<int>{25, 25, 25}));
    });
}

TEST_F(ColorDialogsSessionTest, ACancelledColorIndexTableChangesNothing)
{
    RunWith([&] {
        Open(COLOR_MODE_INDEXED);
        CImageDocument* document = g_app->GetActiveDocument();
        CComposition* c = document->GetComposition();
        Command(ID_MODIFY_COLOR_INDEX_TABLE);
        HWND d = GetColorIndexTableWindow();
        ASSERT_NE(d, nullptr);
        w32::HarnessTypeIntoItem(d, INDEX_GREEN, "9");
        w32::HarnessPumpUntilIdle();
        Press(d, INDEX_SET_MATTE);
        Press(d, IDCANCEL);
        EXPECT_EQ(GetColorIndexTableWindow(), nullptr);
        EXPECT_EQ(g_app->GetModelessDialog(), nullptr);
        EXPECT_EQ(Entry(c->GetColorTable(), 0), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(c->GetColorTable()->GetMatteIndex(), NO_MATTE_INDEX);
        EXPECT_FALSE(document->CanUndo());
        EXPECT_FALSE(c->IsModified());
    });
}

TEST_F(ColorDialogsSessionTest, GcrUcrRecordsOnTheSelectedObjectsWithUndo)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_CMYK);
        CComposition* c = w->GetComposition();
        CObjectLayer* object = c->GetObject(0);
        const Pixels before = AllPixels(object);
        w32::HarnessQueueDialogScript([](const w32::HarnessDialog& d) {
            EXPECT_EQ(d.m_caption, "GCR/UCR");
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        Command(ID_MODIFY_GCR_UCR);
        const Pixels after = AllPixels(object);
        EXPECT_NE(after, before) << "black replaces the grey component";
        EXPECT_TRUE(c->IsModified());
        ASSERT_TRUE(object->CanUndo());
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(AllPixels(object), before);
    });
}

TEST_F(ColorDialogsSessionTest, GcrUcrWithoutASelectedObjectChangesNothing)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_CMYK);
        CComposition* c = w->GetComposition();
        CObjectLayer* object = c->GetObject(0);
        const Pixels before = AllPixels(object);
        object->SetSelected(0);
        c->MarkObjectsModified(0);
        const int undo = object->GetUndoCount();
        w32::HarnessQueueDialogScript(
            [](const w32::HarnessDialog& d) { w32::HarnessClickItem(d.m_hwnd, IDOK); });
        Command(ID_MODIFY_GCR_UCR);
        EXPECT_EQ(AllPixels(object), before);
        EXPECT_EQ(object->GetUndoCount(), undo);
        EXPECT_FALSE(c->IsModified());
        EXPECT_FALSE(g_app->GetActiveDocument()->CanUndo());
    });
}

TEST_F(ColorDialogsSessionTest, TheColorDialogShellAnswersFromTheActiveDocument)
{
    RunWith([&] {
        IColorDialogShell* shell = GetColorDialogShell();
        ASSERT_NE(shell, &GetNoDocumentColorDialogShell()) << "the application's shell";
        CDocumentWindow* rgb = Open(COLOR_MODE_RGB);
        EXPECT_FALSE(shell->IsActiveDocumentCmyk());
        CChannelSelection selection;
        ASSERT_TRUE(shell->GetChannelSelection(rgb, &selection));
        EXPECT_EQ(selection.m_mode, COLOR_MODE_RGB);
        EXPECT_EQ(selection.m_selectedObjects, 1);
        EXPECT_EQ(selection.m_channelCount, 3);
        EXPECT_EQ(selection.m_selectedChannels, 7u);
        EXPECT_FALSE(shell->GetChannelSelection(nullptr, &selection));

        CDocumentWindow* cmyk = Open(COLOR_MODE_CMYK);
        EXPECT_TRUE(shell->IsActiveDocumentCmyk());
        w32::HarnessPumpUntilIdle();
        HWND hwnd = cmyk->GetHandle();
        ValidateRect(hwnd, nullptr);
        RECT update{};
        EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
        shell->RedrawActiveDocument();
        EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE)) << "the inks preview redraws it";
        w32::HarnessPumpUntilIdle();
        CPickerPalette* picker = GetPalettes().picker;
        ASSERT_NE(picker, nullptr);
        ASSERT_NE(picker->GetHostWindow(), nullptr);
        HWND palette = picker->GetHostWindow()->GetHandle();
        ValidateRect(palette, nullptr);
        shell->RedrawAfterGammaChange();
        EXPECT_TRUE(GetUpdateRect(palette, &update, FALSE)) << "the Picker shows the new gamma";

        const int tool = g_app->GetCurrentTool();
        shell->SetCurrentTool(12);
        EXPECT_EQ(g_app->GetCurrentTool(), 12);
        EXPECT_EQ(shell->GetCurrentTool(), 12);
        ColorPickCallback pick = [](int, const CColor&, const CColor&, int) {};
        shell->SetColorPickCallback(pick);
        EXPECT_EQ(g_app->GetColorSampleHook(), pick);
        EXPECT_EQ(shell->GetColorPickCallback(), pick);
        shell->SetColorPickCallback(nullptr);
        shell->SetCurrentTool(tool);
    });
}

} // namespace
